/*
 * Checks that caricaTraduzioniQt makes Qt's own dialogs, menus, buttons and number formats
 * Italian. Each test opens a standard Qt widget, using the non-native file dialog so the texts
 * come from Qt. It gathers the visible texts with ampersands stripped and looks for the Italian
 * wording and for the absence of the English. The tests share the application object and its
 * installed translators, and the locale test expects an Italian system locale.
 */
#include "base/ui/traduzione_qt.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Strips accelerator ampersands so the comparisons match the plain word.
QStringList testiPulsanti(const QWidget& w)
{
    QStringList testi;
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        testi.append(b->text().remove(u'&'));
    return testi;
}

QStringList testiEtichette(const QWidget& w)
{
    QStringList testi;
    for (const QLabel* l : w.findChildren<QLabel*>())
        testi.append(l->text().remove(u'&'));
    return testi;
}

TEST(TraduzioneQt, Issue19_QtsOwnFileDialogSpeaksItalian)
{
    // The test program loaded them at start, as the program does; a second call is harmless.
    ASSERT_TRUE(base::ui::caricaTraduzioniQt(*qApp));
    // Loading twice still leaves a single translator named qtbase_it under the application, so
    // repeated calls do not stack translators.
    EXPECT_EQ(qApp->findChildren<QTranslator*>(u"qtbase_it"_s).size(), 1);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFileDialog dialogo(nullptr, u"Apri file"_s, dir.path());
    // Without this option the platform's native dialog could be used, and its texts would not come
    // from Qt's translations.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.show();
    QCoreApplication::processEvents();
    const QStringList pulsanti = testiPulsanti(dialogo);
    EXPECT_TRUE(pulsanti.contains(u"Annulla"_s)) << pulsanti.join(u'|').toStdString();
    EXPECT_TRUE(pulsanti.contains(u"Apri"_s)) << pulsanti.join(u'|').toStdString();
    EXPECT_FALSE(pulsanti.contains(u"Cancel"_s));
    const QStringList etichette = testiEtichette(dialogo);
    EXPECT_FALSE(etichette.contains(u"Look in:"_s)) << etichette.join(u'|').toStdString();
    dialogo.close();
}

// Issue 72: the file dialog showed a folder's kind as "Folder" and dates as "14 Dec".
TEST(TraduzioneQt, Issue72_TheFileDialogsKindsAndDatesAreItalian)
{
    EXPECT_EQ(QLocale::system().language(), QLocale::Italian);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"Archivi"_s));
    QFileDialog dialogo(nullptr, u"Apri file"_s, dir.path());
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setViewMode(QFileDialog::Detail);
    dialogo.show();
    auto* modello = dialogo.findChild<QFileSystemModel*>();
    ASSERT_NE(modello, nullptr);
    QModelIndex cartella;
    // The file system model fills in asynchronously, so the loop waits up to 200 steps of 10 ms,
    // two seconds, until the folder's row exists and its date column is filled.
    for (int i = 0; i < 200 && !cartella.isValid(); ++i) {
        QTest::qWait(10);
        cartella = modello->index(QDir(dir.path()).filePath(u"Archivi"_s));
        if (cartella.isValid() && modello->data(cartella.siblingAtColumn(3)).toString().isEmpty())
            cartella = {};
    }
    ASSERT_TRUE(cartella.isValid());
    // Column 2 is the kind and column 3 the modification date, which is compared with the Italian
    // short format of the same time.
    EXPECT_EQ(modello->data(cartella.siblingAtColumn(2)).toString(), u"Cartella"_s);
    const QDateTime modificata = QFileInfo(modello->filePath(cartella)).lastModified();
    EXPECT_EQ(modello->data(cartella.siblingAtColumn(3)).toString(),
              QLocale(QLocale::Italian, QLocale::Italy).toString(modificata, QLocale::ShortFormat));
    for (int c = 0; c < modello->columnCount(); ++c)
        EXPECT_NE(modello->headerData(c, Qt::Horizontal).toString(), u"Date Modified"_s);
    dialogo.close();
}

TEST(TraduzioneQt, Issue19_ContextMenusAndStandardButtonsSpeakItalian)
{
    QLineEdit campo;
    campo.setText(u"testo"_s);
    // Each entry's shortcut text after a tab is cut off below, so only the action's name is
    // compared.
    const std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList voci;
    for (const QAction* a : menu->actions())
        voci.append(a->text().remove(u'&').section(u'\t', 0, 0));
    EXPECT_FALSE(voci.contains(u"Undo"_s)) << voci.join(u'|').toStdString();
    EXPECT_FALSE(voci.contains(u"Select All"_s)) << voci.join(u'|').toStdString();

    QDialogButtonBox pulsanti(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(pulsanti.button(QDialogButtonBox::Cancel)->text().remove(u'&'), u"Annulla"_s);
}

TEST(TraduzioneQt, Issue19_QtFormatsNumbersTheItalianWay)
{
    // Resetting the default locale to C first shows that the load itself sets the Italian default;
    // grouping 24682152 with dots gives 24.682.152.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(base::ui::caricaTraduzioniQt(*qApp));
    EXPECT_EQ(QLocale().toString(24682152), u"24.682.152"_s);
    EXPECT_EQ(QLocale().language(), QLocale::Italian);
}

}  // namespace

namespace {

// Gathers button texts, group titles, labels, tab names and every child's tooltip, then drops
// empty strings so widgets without text add nothing.
QStringList testiVisibili(const QWidget& w)
{
    QStringList testi;
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        testi.append(b->text().remove(u'&'));
    for (const QGroupBox* g : w.findChildren<QGroupBox*>())
        testi.append(g->title().remove(u'&'));
    for (const QLabel* l : w.findChildren<QLabel*>())
        testi.append(l->text().remove(u'&'));
    for (const QTabWidget* t : w.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            testi.append(t->tabText(i).remove(u'&'));
    for (const QWidget* f : w.findChildren<QWidget*>())
        testi.append(f->toolTip());
    testi.removeAll(QString());
    return testi;
}

// Issue 85: the print dialog showed "Pages", "Double Sided Printing" and its choices, and the
// printer properties the tab "Advanced", in English.
TEST(TraduzioneQt, Issue85_QtsPrintDialogAndPrinterPropertiesSpeakItalian)
{
    ASSERT_TRUE(base::ui::caricaTraduzioniQt(*qApp));
    QPrinter stampante;
    QPrintDialog dialogo(&stampante);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialogo.show();
    QCoreApplication::processEvents();
    QStringList proprieta;
    // Queued before the click because the test relies on the properties dialog opening modally,
    // with click() returning only after it closes. The timer fires inside that nested loop,
    // records the texts of the modal widget other than the print dialog, and closes it.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w != &dialogo) {
            proprieta = testiVisibili(*w);
            w->close();
        }
    });
    auto* pulsante = dialogo.findChild<QPushButton*>(u"properties"_s);
    ASSERT_NE(pulsante, nullptr);
    pulsante->click();
    const QStringList testi = testiVisibili(dialogo);
    ASSERT_TRUE(testi.contains(u"Stampa tutto"_s)) << testi.join(u'|').toStdString();
    ASSERT_TRUE(proprieta.contains(u"Pagina"_s)) << proprieta.join(u'|').toStdString();
    for (const QString& inglese : {u"Pages"_s, u"Double Sided Printing"_s, u"Off"_s,
                                   u"Long side binding"_s, u"Short side binding"_s, u"Advanced"_s,
                                   u"There are conflicts in some options. Please fix them."_s}) {
        EXPECT_FALSE(testi.contains(inglese)) << inglese.toStdString();
        EXPECT_FALSE(proprieta.contains(inglese)) << inglese.toStdString();
    }
    EXPECT_TRUE(testi.contains(u"Pagine"_s)) << testi.join(u'|').toStdString();
    EXPECT_TRUE(testi.contains(u"Stampa fronte/retro"_s)) << testi.join(u'|').toStdString();
    EXPECT_TRUE(proprieta.contains(u"Avanzate"_s)) << proprieta.join(u'|').toStdString();
    // No text may start with the English hint on specifying pages.
    for (const QString& t : testi)
        EXPECT_FALSE(t.startsWith(u"Specify pages"_s));
    dialogo.close();

    // What it says of a page range typed wrong, and of a file it cannot write.
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Invalid Pages Definition"),
              u"Pagine indicate non valide"_s);
    // Only checks that this message has some translation, unlike the one above, whose exact
    // Italian wording is checked.
    EXPECT_NE(QCoreApplication::translate("QPrintDialog",
                                          "File %1 is not writable.\nPlease choose a different "
                                          "file name."),
              u"File %1 is not writable.\nPlease choose a different file name."_s);
}

}  // namespace

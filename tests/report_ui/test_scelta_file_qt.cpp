/*
 * Drives the program's Qt file and folder dialogs through report::serviziFile().dialogoFile and
 * report::ScegliCartella, both of which block until the dialog closes. Each test therefore
 * schedules a probe on a timer before making the call. The probe finds the QFileDialog among the
 * active modal widgets, inspects or operates it, and closes it. The test then checks what the
 * blocking call returned and what the probe recorded. Global state is reset at the start and end
 * of each test, and the report UI is installed before any dialog is opened.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "platform/state_reset.h"
#include "report/scelta_file.h"
#include "report/ui/installa.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

/// Runs azione on the file dialog once it is open, then closes it.
void sceltaFileQtQuandoAperto(std::function<void(QFileDialog&)> azione, int tentativi = 400)
{
    // The 5 ms single-shot timer fires inside the dialog's own event loop, because the call under
    // test has not returned yet. Each retry schedules a new 5 ms timer, so 400 tries wait at least
    // about two seconds for the dialog to appear.
    QTimer::singleShot(5, [azione, tentativi] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            azione(*d);
            // Rejecting makes the dialog return as cancelled, so the call under test gives an
            // empty result. The callers check for that empty result.
            d->reject();
        } else if (tentativi > 0) {
            // The action and the decremented count are copied into the next timer. At zero the
            // probe stops silently, which leaves the caller's "seen" flag false.
            sceltaFileQtQuandoAperto(azione, tentativi - 1);
        }
    });
}

TEST(SceltaFileQt, Issue72_EveryColumnOfTheFileDialogShowsItsWholeHeading)
{
    // Starting from reset state means the dialog does not pick up folders or settings left by
    // earlier tests.
    platform::resetAllState();
    report::ui::installa();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One file whose extension matches the ".Pdp" pattern, so the folder view has a row to lay
    // out.
    QFile f(dir.filePath(u"Fattura Def.Pdp"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // Both the open form and the save form are checked, and SCOPED_TRACE tells which one failed.
    for (const bool salva : {false, true}) {
        SCOPED_TRACE(salva);
        report::RichiestaFile r;
        r.titolo = u"Prova"_s;
        r.cartella = dir.path();
        // The filter text is a caption, a bar, then patterns separated by semicolons.
        r.filtro = u"File Parametri|*.Pdp;*.pdp"_s;
        r.salva = salva;
        bool visto = false;
        sceltaFileQtQuandoAperto([&visto](QFileDialog& d) {
            // "treeView" is the object name of the detail view inside Qt's own file dialog. An
            // ASSERT inside this lambda returns only from the lambda, so the dialog is still
            // rejected at the caller and the test fails through the flag.
            auto* vista = d.findChild<QTreeView*>(u"treeView"_s);
            ASSERT_NE(vista, nullptr);
            // Pending events run first, so the header has the section sizes it gets once the
            // dialog is shown before they are measured.
            QCoreApplication::processEvents();
            const QHeaderView* h = vista->header();
            // Column 0, the name column, is skipped. Every other column must be at least as wide
            // as its size hint, so that its heading is not cut.
            for (int c = 1; c < h->count(); ++c) {
                SCOPED_TRACE(h->model()->headerData(c, Qt::Horizontal).toString().toStdString());
                EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c));
                std::fprintf(stderr, "DBG %s %d %d %d\n",
                             qPrintable(h->model()->headerData(c, Qt::Horizontal).toString()),
                             h->sectionSize(c), h->sectionSizeHint(c),
                             h->fontMetrics().horizontalAdvance(
                                 h->model()->headerData(c, Qt::Horizontal).toString()));
            }
            // Wide enough to show the name beside them.
            const QRect area = d.screen()->availableGeometry();
            // The width bound follows the screen. On a 1920-pixel-wide area it is min(900, 1880) =
            // 900; on an 800-pixel area it is 760.
            EXPECT_GE(d.width(), std::min(900, area.width() - 40));
            visto = true;
        });
        EXPECT_TRUE(report::serviziFile().dialogoFile(r).isEmpty());
        // The flag proves the probe actually ran. Without it, a dialog that was never found would
        // pass every EXPECT inside the lambda.
        EXPECT_TRUE(visto);
    }
    platform::resetAllState();
}

/// The names the dialog lists in its folder: waits until primo is there (the folder is read
/// in the background), then lets a filter just chosen take effect.
QStringList nomiElencati(QFileDialog& d, const QString& primo)
{
    // "listView" is the list-mode view of the dialog. Without it an empty list is returned, which
    // then fails the caller's comparison.
    auto* vista = d.findChild<QListView*>(u"listView"_s);
    if (!vista)
        return {};
    QStringList nomi;
    QElapsedTimer tempo;
    tempo.start();
    // Polls for up to 10 s, processing events for at most 20 ms per round. Each round rebuilds the
    // names from the view's model under its root index.
    while (tempo.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        nomi.clear();
        const QAbstractItemModel* m = vista->model();
        for (int i = 0; i < m->rowCount(vista->rootIndex()); ++i)
            nomi += m->index(i, 0, vista->rootIndex()).data().toString();
        // The loop ends once primo is listed. If it never appears, the loop times out and returns
        // whatever is listed.
        if (nomi.contains(primo))
            break;
    }
    // A filter chosen is applied on the dialog's next sort.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The names are read again after the extra event rounds, so a filter change made just before
    // is reflected.
    nomi.clear();
    const QAbstractItemModel* m = vista->model();
    for (int i = 0; i < m->rowCount(vista->rootIndex()); ++i)
        nomi += m->index(i, 0, vista->rootIndex()).data().toString();
    // Sorting makes the result independent of the view's own order.
    nomi.sort();
    return nomi;
}

// "*.*" stays in the filter box as the program writes it and lists every file, also a name
// without a dot; the other filters keep to their patterns.
TEST(SceltaFileQt, Issue99_AllFilesShowsItsOwnCaptionAndListsNamesWithoutADot)
{
    platform::resetAllState();
    report::ui::installa();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One file has no dot in its name. When "*.*" lists it, that shows the pattern is taken as
    // every file, not only names containing a dot.
    for (const QString& nome : {u"LEGGIMI"_s, u"a.pdf"_s, u"b.txt"_s}) {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each QFile closes when it goes out of scope at the end of its round.
        f.write("x");
    }
    const QStringList tutti = {u"LEGGIMI"_s, u"a.pdf"_s, u"b.txt"_s};
    // voci holds the expected combo captions in order. elencati holds the expected sorted names
    // for each filter, in the same order.
    struct Caso {
        QString nome;
        QString filtro;
        bool salva;
        bool piu;
        QStringList voci;
        std::vector<QStringList> elencati;  // by filter
    };
    // The first case is a multi-file open with a lone "*.*" filter. The second is an open with two
    // filters. The third is a save whose caption already contains "*.*" and still gets " (*.*)"
    // appended.
    const std::vector<Caso> casi = {
        {u"Aggiungi"_s, u"All files (*.*)|*.*"_s, false, true, {u"All files (*.*)"_s}, {tutti}},
        {u"open"_s,
         u"Testi|*.txt|All files (*.*)|*.*"_s,
         false,
         false,
         {u"Testi (*.txt)"_s, u"All files (*.*)"_s},
         {{u"b.txt"_s}, tutti}},
        {u"save"_s,
         u"Testi|*.txt|Tutti *.*|*.*"_s,
         true,
         false,
         {u"Testi (*.txt)"_s, u"Tutti *.* (*.*)"_s},
         {{u"b.txt"_s}, tutti}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        report::RichiestaFile r;
        r.titolo = u"Aggiungi"_s;
        r.cartella = dir.path();
        r.filtro = c.filtro;
        r.salva = c.salva;
        QStringList scelti;
        // Giving r.scelti asks for several files. Only the first case does this.
        if (c.piu)
            r.scelti = &scelti;
        QStringList voci;
        std::vector<QStringList> elencati;
        sceltaFileQtQuandoAperto([&](QFileDialog& d) {
            auto* tipi = d.findChild<QComboBox*>(u"fileTypeCombo"_s);
            ASSERT_NE(tipi, nullptr);
            for (int i = 0; i < tipi->count(); ++i)
                voci += tipi->itemText(i);
            // Entry 0 is listed as the dialog opens; each later entry is selected first and then
            // listed.
            for (int i = 0; i < tipi->count(); ++i) {
                if (i > 0) {
                    // As the user picks it from the list.
                    tipi->setCurrentIndex(i);
                    // setCurrentIndex does not emit activated or textActivated, so both are
                    // emitted by hand to reach the dialog's reaction to a user choice.
                    emit tipi->activated(i);
                    emit tipi->textActivated(tipi->itemText(i));
                }
                // b.txt passes every filter in these cases, so waiting for it waits only for the
                // folder to be read.
                elencati.push_back(nomiElencati(d, u"b.txt"_s));
            }
        });
        EXPECT_TRUE(report::serviziFile().dialogoFile(r).isEmpty());
        EXPECT_EQ(voci, c.voci);
        // For example, the open case expects {b.txt} for the text filter and {LEGGIMI, a.pdf,
        // b.txt} for "*.*".
        EXPECT_EQ(elencati, c.elencati);
    }
    platform::resetAllState();
}

// With the legacy folder choice the open dialog proposes "Nome" in the start folder; the user
// opens another folder and confirms the name, which exists nowhere, and gets that folder.
TEST(SceltaFileQt, Issue98_TheLegacyFolderChoiceTakesTheFolderOfTheProposedName)
{
    platform::resetAllState();
    report::ui::installa();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"inizio"_s));
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"altra"_s));
    // CartellaDati gets a trailing slash, matching the slash-ended folder strings this code
    // compares against.
    base::cartelle().CartellaDati = dir.path() + u"/"_s;
    // This flag selects the folder choice made through an open dialog with a proposed name, which
    // the checks below expect.
    base::impostazioni().SelCartellePrecOk = true;
    QString nomeProposto;
    QString cartellaIniziale;
    QString titolo;
    bool avvisoChiuso = false;
    // aspetta is a std::function so the lambda can call itself. It is captured by reference, which
    // holds because ScegliCartella blocks inside this scope until the dialog closes.
    std::function<void(int)> aspetta = [&](int tentativi) {
        // tentativi is captured by value, because the timer fires after this call of aspetta has
        // returned.
        QTimer::singleShot(5, [&, tentativi] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) {
                if (tentativi > 0)
                    aspetta(tentativi - 1);
                return;
            }
            titolo = d->windowTitle();
            // absolutePath gives a form comparable with dir.filePath("inizio") in the checks
            // below.
            cartellaIniziale = QDir(d->directory()).absolutePath();
            if (auto* nome = d->findChild<QLineEdit*>(u"fileNameEdit"_s))
                nomeProposto = nome->text();
            // Moving to another folder before confirming shows whether the result follows the
            // dialog's current folder rather than the start folder.
            d->setDirectory(dir.filePath(u"altra"_s));
            // A dialog that wants an existing file answers with a warning: close it, so the
            // test fails instead of waiting.
            QTimer::singleShot(50, [&avvisoChiuso] {
                // This timer runs inside the loop of any warning box that accept opens. Closing
                // the box lets accept return, and the flag lets the test fail instead of hanging.
                if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    avvisoChiuso = true;
                    m->reject();
                }
            });
            // accept is virtual, so the call still reaches the file dialog's own accept, which
            // checks the typed name.
            static_cast<QDialog*>(d)->accept();
            // If the dialog refused the name and stayed open, rejecting it lets ScegliCartella
            // return so the checks below can report the failure.
            if (d->isVisible())
                d->reject();
        });
    };
    aspetta(400);
    // The start folder is passed with a trailing slash, and the expected result is the other
    // folder with a trailing slash.
    EXPECT_EQ(report::ScegliCartella(dir.filePath(u"inizio"_s) + u"/"_s, u"Cartella dati"_s),
              dir.filePath(u"altra"_s) + u"/"_s);
    EXPECT_EQ(titolo, u"Cartella dati"_s);
    EXPECT_EQ(nomeProposto, u"Nome"_s);
    EXPECT_EQ(cartellaIniziale, dir.filePath(u"inizio"_s));
    EXPECT_FALSE(avvisoChiuso);
    platform::resetAllState();
}

}  // namespace

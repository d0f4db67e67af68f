/*
 * Drives the firm-data window for electronic invoices only through its public widgets. Each test
 * builds the form over a data file in a fresh temporary folder, finds fields by object name and
 * checks three things: what the window shows, what it writes to the file, and what it reports
 * through a recording presenter. SetUp resets global state and installs the presenter before any
 * form is built, and TearDown removes it again, so messages from one test never reach another. The
 * helpers turn a numeric value code into a two-digit object name, so code 8 becomes
 * "Ed_DittaFE08".
 */
#include "base/presenter.h"
#include "docprint/ditta_fe.h"
#include "docprint/ui/form_ditta_fe.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"
#include "support/tab_order.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

class FormDittaFETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary folder could not be created, m_file would point nowhere usable, so the
        // test stops before any form is built.
        ASSERT_TRUE(m_dir.isValid());
        // Each test starts from cleared global state, whatever an earlier test left behind.
        platform::resetAllState();
        // Messages the form shows are captured in m_rec, which the tests read back through texts()
        // after clearing it.
        base::setPresenter(&m_rec);
        // The file does not exist yet, so a form built now meets a new firm unless the test writes
        // the file first.
        m_file = m_dir.filePath(u"DatiDittaFE.dat"_s);
    }
    void TearDown() override
    {
        // The recorder is unhooked before m_rec is destroyed with the fixture, so no global
        // pointer outlives it.
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    // Finds the line edit for a value code and returns null when that code is held by another
    // widget type, such as a combo box or a check box.
    static QLineEdit* testo(const QWidget& f, int codice)
    {
        return f.findChild<QLineEdit*>(u"Ed_DittaFE"_s +
                                       QString::number(codice).rightJustified(2, u'0'));
    }
    // The same lookup for any widget type, so combo boxes and check boxes can also be reached by
    // their code.
    template <typename T>
    static T* campo(const QWidget& f, int codice)
    {
        return f.findChild<T*>(u"Ed_DittaFE"_s + QString::number(codice).rightJustified(2, u'0'));
    }
    // Reads the caption that the form layout pairs with a field. Precondition: the field's parent
    // is laid out by a QFormLayout and the paired label is a QLabel.
    static QString didascalia(QWidget* campo)
    {
        auto* modulo = qobject_cast<QFormLayout*>(campo->parentWidget()->layout());
        return qobject_cast<QLabel*>(modulo->labelForField(campo))->text();
    }

    // Owns the folder for the data file; QTemporaryDir removes it with the fixture.
    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    QString m_file;
};

}  // namespace

TEST_F(FormDittaFETest, EveryValueHasItsCaptionAndANewFirmStartsInItaly)
{
    TFormDittaFE f(m_file, true);
    struct Caso {
        int codice;
        QString didascalia;
    };
    for (const Caso& k : std::vector<Caso>{{1, u"Sog. che Trasmette - Paese"_s},
                                           {8, u"Mitt - Regime Fiscale"_s},
                                           {9, u"Mitt - Persona Fisica"_s},
                                           {12, u"Mitt - Rag. Sociale"_s},
                                           {22, u"Mitt - Soci"_s},
                                           {23, u"Mitt - In Liquidazione"_s},
                                           {33, u"Rif. Amministrazione"_s},
                                           {39, u"P.R. - Nazione"_s},
                                           {47, u"Rapp - Rag. Sociale"_s}}) {
        // Attaches the code to any failure inside the loop, so a wrong caption names its code.
        SCOPED_TRACE(k.codice);
        auto* w = campo<QWidget>(f, k.codice);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(didascalia(w), k.didascalia);
    }
    // The fields are counted rather than asserted one by one, so a single expectation reports how
    // many codes from 1 to valoriDittaFE lack a widget.
    int campi = 0;
    for (int codice = 1; codice <= valoriDittaFE; ++codice)
        campi += campo<QWidget>(f, codice) != nullptr;
    EXPECT_EQ(campi, valoriDittaFE);
    EXPECT_EQ(f.findChildren<QGroupBox*>().size(), 6);
    // When no file exists, the form starts a new firm with "IT" in codes 1, 5 and 18, while code
    // 40 stays empty.
    for (int codice : {1, 5, 18})
        EXPECT_EQ(testo(f, codice)->text(), u"IT"_s);
    EXPECT_TRUE(testo(f, 40)->text().isEmpty());
    // Index 18 is the last of the 19 entries; the next test selects it and reads it back as RF19.
    EXPECT_EQ(campo<QComboBox>(f, 8)->count(), 19);
    EXPECT_TRUE(campo<QComboBox>(f, 8)->itemText(18).startsWith(u"RF19"_s));
}

TEST_F(FormDittaFETest, EditedValuesAreSavedWholeAndShownAgain)
{
    {
        // The form lives in its own block, so it is destroyed before the file is read back.
        TFormDittaFE f(m_file, true);
        testo(f, 6)->setText(u"01234567890"_s);
        testo(f, 12)->setText(u"Ferramenta Rossi s.n.c."_s);
        testo(f, 20)->setText(u"123456"_s);
        // Combo and check box values are saved as codes. Index 18 of code 8 comes back as RF19,
        // index 1 of codes 22 and 23 as SM and LN, and the ticked box 9 as S.
        campo<QComboBox>(f, 8)->setCurrentIndex(18);
        campo<QComboBox>(f, 22)->setCurrentIndex(1);
        campo<QComboBox>(f, 23)->setCurrentIndex(1);
        campo<QCheckBox>(f, 9)->setChecked(true);
        f.findChild<QPushButton*>(u"BitBtn_Salva"_s)->click();
        EXPECT_TRUE(f.salvato());
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    DatiDittaFE d;
    ASSERT_TRUE(CaricaDatiDittaFE(m_file, d).ok);
    EXPECT_EQ(d.valore(6), u"01234567890"_s);
    // Code 5 was never edited, yet it is saved as IT: the new-firm default is written along with
    // the edited values.
    EXPECT_EQ(ValoreDittaFE(d, 5), u"IT"_s);
    EXPECT_EQ(ValoreDittaFE(d, 8), u"RF19"_s);
    EXPECT_EQ(ValoreDittaFE(d, 9), u"S"_s);
    EXPECT_EQ(ValoreDittaFE(d, 22), u"SM"_s);
    EXPECT_EQ(ValoreDittaFE(d, 23), u"LN"_s);
    // The file holds exactly the bytes that BytesDatiDittaFE builds from the data read back, so
    // the save adds nothing else.
    EXPECT_EQ(testsupport::readBytes(m_file), BytesDatiDittaFE(d));

    // A second form over the same file must show every edited value again and hold data equal to
    // what was read.
    TFormDittaFE g(m_file, true);
    EXPECT_EQ(testo(g, 12)->text(), u"Ferramenta Rossi s.n.c."_s);
    EXPECT_EQ(testo(g, 20)->text(), u"123456"_s);
    EXPECT_EQ(campo<QComboBox>(g, 8)->currentIndex(), 18);
    EXPECT_EQ(campo<QComboBox>(g, 22)->currentIndex(), 1);
    EXPECT_EQ(campo<QComboBox>(g, 23)->currentIndex(), 1);
    EXPECT_TRUE(campo<QCheckBox>(g, 9)->isChecked());
    EXPECT_EQ(g.dati(), d);
}

TEST_F(FormDittaFETest, WithoutTheRightTheSettingsAreOnlyShown)
{
    DatiDittaFE d;
    d.imposta(12, u"Ditta"_s);
    // The file is written directly, not through the form, so its bytes can be compared after the
    // attempt to save.
    ASSERT_TRUE(SalvaDatiDittaFE(m_file, d).ok);
    const QByteArray prima = testsupport::readBytes(m_file);
    TFormDittaFE f(m_file, false);
    EXPECT_EQ(testo(f, 12)->text(), u"Ditta"_s);
    EXPECT_TRUE(testo(f, 12)->isReadOnly());
    EXPECT_FALSE(campo<QComboBox>(f, 8)->isEnabled());
    EXPECT_FALSE(campo<QCheckBox>(f, 9)->isEnabled());
    auto* salva = f.findChild<QPushButton*>(u"BitBtn_Salva"_s);
    EXPECT_FALSE(salva->isEnabled());
    EXPECT_EQ(f.findChild<QPushButton*>(u"BitBtn_Annulla"_s)->text(), u"Chiudi"_s);
    // A disabled QPushButton ignores click(), so this checks that nothing else in the form saves
    // in read-only mode.
    salva->click();
    EXPECT_FALSE(f.salvato());
    EXPECT_EQ(testsupport::readBytes(m_file), prima);
}

TEST_F(FormDittaFETest, ASaveOnAFullDiskSaysSoAndKeepsTheOldFile)
{
    DatiDittaFE d;
    d.imposta(12, u"Ditta"_s);
    ASSERT_TRUE(SalvaDatiDittaFE(m_file, d).ok);
    const QByteArray prima = testsupport::readBytes(m_file);
    TFormDittaFE f(m_file, true);
    f.show();
    // 300 characters make the new record need more bytes than the old file holds.
    testo(f, 12)->setText(QString(300, u'R'));
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would end the test process. With the signal
    // ignored, the write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit normale{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &normale), 0);
    rlimit stretto = normale;
    // The size limit is set to the old file's size, so rewriting the same data would fit while the
    // longer record cannot.
    stretto.rlim_cur = rlim_t(prima.size());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &stretto), 0);
    // Only the messages of the save itself are checked.
    m_rec.clear();
    f.findChild<QPushButton*>(u"BitBtn_Salva"_s)->click();
    // The limit and the signal handler are restored before any expectation, so a failing check
    // cannot leave them set for later tests.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &normale), 0);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(f.salvato());
    EXPECT_TRUE(f.isVisible());
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_TRUE(m_rec.texts().back().contains(u"Errore nel salvataggio di "_s + m_file))
        << m_rec.texts().join(u'|').toStdString();
    // The old bytes are still there: the failed save did not cut the file short.
    EXPECT_EQ(testsupport::readBytes(m_file), prima);
}

TEST_F(FormDittaFETest, TheWindowOpensWithoutAHorizontalScrollBarWithinTheScreen)
{
    // Both the editable and the read-only layouts are checked.
    for (const bool modifica : {true, false}) {
        SCOPED_TRACE(modifica);
        TFormDittaFE f(m_file, modifica);
        f.show();
        // Lets the layouts settle, so the widths measured below are the real ones.
        QApplication::processEvents();
        auto* area = f.findChild<QScrollArea*>(u"ScrollBox_DittaFE"_s);
        ASSERT_NE(area, nullptr);
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
            << "content " << area->widget()->width() << " viewport " << area->viewport()->width();
        // The frame, title bar included, must fit within 1366 pixels of width, and the window
        // within 768 of height.
        EXPECT_LE(f.frameGeometry().width(), 1366);
        EXPECT_LE(f.height(), 768);
    }
}

TEST_F(FormDittaFETest, EscClosesAndTabWalksTheValuesInOrder)
{
    TFormDittaFE f(m_file, true);
    f.show();
    QApplication::processEvents();
    // Tab goes from each value to the next one of its group.
    const std::vector<std::string> passi = testsupport::tabWalk(testo(f, 1), 3);
    // Starting from code 1, three Tab presses must reach codes 2, 3 and 4 in that order.
    EXPECT_EQ(passi, (std::vector<std::string>{"Ed_DittaFE02", "Ed_DittaFE03", "Ed_DittaFE04"}));
    // Esc rejects the dialog without saving.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    // Nothing was saved, so the data file was never created.
    EXPECT_FALSE(QFileInfo::exists(m_file));
}

// A value is typed with up to 200 characters; a longer one the file holds (an e-mail address
// may have 256) was shown cut and saved so. It now stays whole.
TEST_F(FormDittaFETest, Issue109_ALongerValueFromTheFileIsShownAndSavedWhole)
{
    // 240 letters plus the 11 characters of "@esempio.it" make 251, which is over the 200 a typed
    // value keeps.
    const QString lungo = QString(240, u'a') + u"@esempio.it"_s;
    DatiDittaFE d;
    d.imposta(4, lungo);
    d.imposta(12, u"Ferramenta Rossi s.n.c."_s);
    ASSERT_TRUE(SalvaDatiDittaFE(m_file, d).ok);
    {
        TFormDittaFE f(m_file, true);
        EXPECT_EQ(testo(f, 4)->text(), lungo);
        // Another field is edited so that a real save happens; the long value must come through it
        // untouched.
        testo(f, 12)->setText(u"Ferramenta Bianchi s.r.l."_s);
        f.findChild<QPushButton*>(u"BitBtn_Salva"_s)->click();
        EXPECT_TRUE(f.salvato());
    }
    DatiDittaFE letto;
    ASSERT_TRUE(CaricaDatiDittaFE(m_file, letto).ok);
    EXPECT_EQ(letto.valore(4), lungo);
    EXPECT_EQ(letto.valore(12), u"Ferramenta Bianchi s.r.l."_s);
    // A value typed anew keeps to 200 characters.
    TFormDittaFE g(m_file, true);
    QLineEdit* email = testo(g, 4);
    email->setFocus();
    email->selectAll();
    // The typed text replaces the whole selection, and the ten keystrokes past 200 are dropped.
    QTest::keyClicks(email, QString(210, u'b'));
    EXPECT_EQ(email->text(), QString(200, u'b'));
}

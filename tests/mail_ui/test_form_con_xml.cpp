/*
 * Tests for the modal archiving window opened by mail::ui::ApriDatiArchiviazioneFE. Each test
 * drives the window through a CopioneModale script keyed by the form name "FormConXml". The script
 * reads, types into and clicks the window's named controls while it is up. Afterwards the test
 * checks the call's result, the messages the recording presenter collected, and the record file in
 * the year folder. The fixture points the program's folders at a fresh temporary directory, fixes
 * the working date and installs the mail services. It also supplies one fixed current document,
 * and answers to the window's questions are queued in the presenter before each call.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/percorsi_condivisi.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "mail/archivio_fe.h"
#include "mail/fattura_fixture.h"
#include "mail/file_cdx.h"
#include "mail/installa.h"
#include "mail/ui/form_con_xml.h"
#include "mail/ui/installa.h"
#include "platform/state_reset.h"
#include "report/scelta_file.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"
#include "support/control.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace Qt::StringLiterals;
using testreport::CopioneModale;
using testsupport::control;

namespace {

// Each test starts from a reset global state with its own temporary directory. Questions and
// messages from the window reach m_presenter, which answers them in the order given in
// m_presenter.answers.
class FormConXml : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path set below lives under this directory, so the test stops here if it could not
        // be created.
        ASSERT_TRUE(m_dir.isValid());
        // The reset comes before the folders are assigned, so nothing left by an earlier test
        // overrides them.
        platform::resetAllState();
        base::Cartelle& c = base::cartelle();
        // The base ends in a slash because every other folder is built by appending to it
        // directly.
        c.CartellaBase = m_dir.path() + u'/';
        c.CartellaDati = c.CartellaBase;
        c.CartellaAltri = c.CartellaBase + u"Altri/"_s;
        c.CartellaDatiSys = c.CartellaBase + u"Sys/"_s;
        c.CartellaTmp = c.CartellaBase + u"Tmp/"_s;
        c.CartellaXmlFatture = c.CartellaBase + u"Xml/"_s;
        c.CartellaPdfDocumenti = c.CartellaBase + u"Pdf/"_s;
        // Only the system, temporary and invoice-XML folders are created; the year folder
        // Anno_2024 is made by the tests that need it beforehand, or by the window itself.
        for (const QString& d : {c.CartellaDatiSys, c.CartellaTmp, c.CartellaXmlFatture})
            QDir().mkpath(d);
        // The working date 08/03/2024 is what the transmission-date button writes into phase 3, as
        // the first save test checks.
        base::StatoDate& d = base::statoDate();
        d.GiornoLavoro = 8;
        d.MeseLavoro = 3;
        d.AnnoLavoro = 2024;
        mail::installa();
        mail::ui::installa();
        // The document's number 15 and date 5 March 2024 appear in the window as "15" and
        // "05/03/2024". nfXml gives the XML name "IT01234567890_00001.xml" and the prefix that
        // notification files must share to be found.
        m_doc.sigla = u"FT"_s;
        m_doc.anno = 2024;
        m_doc.serie = u"A"_s;
        m_doc.numero = u"15"_s;
        m_doc.cliente = u"Rossi-Bianchi S.r.l."_s;
        m_doc.data = QDate(2024, 3, 5);
        m_doc.partitaIva = u"01234567890"_s;
        m_doc.nfXml = u"IT01234567890_00001"_s;
        m_doc.fatturaPaOk = true;
        // The lambda returns a copy of m_doc on each call, so the window always sees the fixture's
        // document and never a saved one.
        mail::serviziArchivioFE().DocumentoCorrenteFE = [this] {
            return std::optional<mail::DocumentoFE>(m_doc);
        };
    }
    // Reset again so the folders, services and flags a test changed do not reach the next test.
    void TearDown() override { platform::resetAllState(); }

    // Built from the current CartellaXmlFatture, so a test that repoints that folder gets a
    // matching year folder.
    QString cartellaAnno() const { return base::cartelle().CartellaXmlFatture + u"Anno_2024"_s; }
    // The record file the window reads and writes for m_doc: the year folder plus the name
    // NomeFileArchivioFE gives.
    QString record() const { return cartellaAnno() + u'/' + mail::NomeFileArchivioFE(m_doc); }

    QTemporaryDir m_dir;
    mail::DocumentoFE m_doc;
    base::RecordingPresenter m_presenter;
    // Declared after m_presenter, so it is constructed after it and destroyed before it, and never
    // refers to a presenter that is gone.
    base::ScopedPresenter m_guard{&m_presenter};
};

// With no document provider the window never opens, and the first argument alone sets the result.
// Between the two calls exactly one entry reaches the presenter.
TEST_F(FormConXml, WithoutTheDocumentStoreNothingOpens)
{
    mail::serviziArchivioFE().DocumentoCorrenteFE = nullptr;
    EXPECT_TRUE(mail::ui::ApriDatiArchiviazioneFE(true, true));
    EXPECT_FALSE(mail::ui::ApriDatiArchiviazioneFE(false, true));
    EXPECT_EQ(m_presenter.entries.size(), 1u);
}

TEST_F(FormConXml, ANewRecordStartsFromTheDocumentAndSavesItsNotifications)
{
    ASSERT_TRUE(QDir().mkpath(cartellaAnno()));
    // Both names start with the document's nfXml, so "SpeedButton1" can find them; only the part
    // after it differs.
    testsupport::writeBytes(cartellaAnno() + u"/IT01234567890_00001_RC_001.xml"_s, "<x/>");
    testsupport::writeBytes(cartellaAnno() + u"/IT01234567890_00001_NS_002.xml"_s, "<x/>");
    CopioneModale copione(
        {{u"FormConXml"_s, [](QWidget* w) {
              EXPECT_EQ(w->windowTitle(),
                        u"Dati relativi all’emissione e archiviazione del "
                        u"documento"_s);
              EXPECT_EQ(control<QLineEdit>(w, "Ed_Fs1_Numr")->text(), u"15"_s);
              EXPECT_EQ(control<QLineEdit>(w, "Ed_Fs1_Data")->text(), u"05/03/2024"_s);
              EXPECT_EQ(control<QLineEdit>(w, "Ed_Fs1_File")->text(), u"IT01234567890_00001.xml"_s);
              EXPECT_TRUE(control<QCheckBox>(w, "CheckBox_Fs1")->isChecked());
              EXPECT_EQ(control<QCheckBox>(w, "CheckBox_Fs1")->text(),
                        u"Fase 1 - Emissione del documento digitale (Xml) N.15 "
                        u"Anno 2024 di Rossi-Bianchi S.r.l."_s);
              // A record with no notifications shows 8 grid rows.
              EXPECT_EQ(control<QTableWidget>(w, "StringGrid_Fs4")->rowCount(), 8);
              // Searching fills the grid from the files in the year folder: the NS file lands on
              // row 0, the RC file on row 1, with its type described in column 4.
              control<QPushButton>(w, "SpeedButton1")->click();
              auto* g = control<QTableWidget>(w, "StringGrid_Fs4");
              EXPECT_EQ(g->item(0, 3)->text(), u"IT01234567890_00001_NS_002.xml"_s);
              EXPECT_EQ(g->item(1, 4)->text(), u"RC - Ricevuta di consegna"_s);
              // Finding notifications ticks phase 4 by itself.
              EXPECT_TRUE(control<QCheckBox>(w, "CheckBox_Fs4")->isChecked());
              control<QCheckBox>(w, "CheckBox_Fs3")->setChecked(true);
              // This fills "Ed_Fs3_DataTra" with the working date, saved below as "08/03/2024".
              control<QPushButton>(w, "BitBtn_Fs3_DataTra")->click();
              control<QPushButton>(w, "BitBtn1_Sav")->click();
          }}});
    // With both arguments false the call returns true once the record has been saved.
    EXPECT_TRUE(mail::ui::ApriDatiArchiviazioneFE(false, false));
    EXPECT_TRUE(copione.finito());
    mail::RecordFE r;
    mail::LetturaRecordFE l;
    ASSERT_TRUE(mail::CaricaRecordFE(record(), r, l).ok);
    EXPECT_TRUE(r.fase3);
    EXPECT_EQ(r.dataTrasmissione, u"08/03/2024"_s);
    // Both found files count as used notification rows.
    EXPECT_EQ(mail::RigheNotificheUsate(r), 2);
    // The RC row (second) holds "3" in its third field, the same value the grid-row test writes
    // for RC files.
    EXPECT_EQ(r.righe[1][2], u"3"_s);
    // Saved again unchanged, the file keeps its bytes and its rows.
    const QByteArray prima = testsupport::readBytes(record());
    // Reopened, the grid has 8 rows plus the 2 saved notifications: 10.
    CopioneModale ancora({{u"FormConXml"_s, [](QWidget* w) {
                               EXPECT_EQ(control<QTableWidget>(w, "StringGrid_Fs4")->rowCount(),
                                         10);
                               control<QPushButton>(w, "BitBtn1_Sav")->click();
                           }}});
    EXPECT_TRUE(mail::ui::ApriDatiArchiviazioneFE(false, false));
    // Saving an unchanged record reproduces it byte for byte.
    EXPECT_EQ(testsupport::readBytes(record()), prima);
}

// Notifications found by "Cerca notifiche" showed their names cut ("IT012345678...") until
// "Adatta colonne": the columns are fitted again once the rows are in.
TEST_F(FormConXml, Issue99_FoundNotificationsShowTheirWholeNames)
{
    ASSERT_TRUE(QDir().mkpath(cartellaAnno()));
    testsupport::writeBytes(cartellaAnno() + u"/IT01234567890_00001_RC_001.xml"_s, "<x/>");
    // Filled inside the script and checked only after the window has closed.
    int larghezza = 0;
    int testo = 0;
    CopioneModale copione({{u"FormConXml"_s, [&](QWidget* w) {
                                control<QPushButton>(w, "SpeedButton1")->click();
                                auto* g = control<QTableWidget>(w, "StringGrid_Fs4");
                                ASSERT_NE(g->item(0, 3), nullptr);
                                larghezza = g->columnWidth(3);
                                // The pixel width the whole file name needs in the grid's font.
                                testo = g->fontMetrics().horizontalAdvance(g->item(0, 3)->text());
                                control<QPushButton>(w, "BitBtn2_Esci")->click();
                            }}});
    // Searching counts as a change, so "Esci" asks whether to save; "No" closes without writing.
    m_presenter.answers = {base::RispostaNo};
    (void)mail::ui::ApriDatiArchiviazioneFE(false, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_GT(testo, 0);
    // Column 3 must be at least as wide as its text, so the name shows uncut.
    EXPECT_GE(larghezza, testo);
}

TEST_F(FormConXml, EscWithChangesAsksAndNoKeepsTheFile)
{
    CopioneModale copione({{u"FormConXml"_s, [](QWidget* w) {
                                // Editing the date marks the window changed, so Esc asks before
                                // closing.
                                control<QLineEdit>(w, "Ed_Fs1_Data")->setText(u"06/03/2024"_s);
                                QTest::keyClick(w, Qt::Key_Escape);
                            }}});
    // The answer given to the closing question; with it the call returns false and writes nothing.
    m_presenter.answers = {2};
    EXPECT_FALSE(mail::ui::ApriDatiArchiviazioneFE(false, false));
    EXPECT_TRUE(copione.finito());
    // The question asked is the one about saving the changes.
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"Salvare le modifiche"_s));
    EXPECT_FALSE(QFileInfo::exists(record()));
}

// A double click on the information pane shows its help text in the program's text viewer,
// as its hint promises.
TEST_F(FormConXml, Issue99_ADoubleClickOnTheInformationPaneEnlargesIt)
{
    // With this flag on, the window shows RTF help in its information pane.
    base::ultima().MostraInfoRtf = true;
    // The help file for this form and its grid is written under the path PercorsoRtfHelp gives, so
    // the pane has text to load.
    const QString aiuto = base::PercorsoRtfHelp(u"FormConXml"_s, 402);
    QDir().mkpath(QFileInfo(aiuto).absolutePath());
    testsupport::writeBytes(aiuto, "{\\rtf1\\ansi La data della notifica\\par}");
    QStringList visti;
    // The viewer is replaced to record each call. The last flag adds "|word", so the expected
    // string also checks that it came false.
    shell::serviziPrincipale().VisualizzaFileRtf = [&](const QString& file, const QString& titolo,
                                                       bool, bool, bool parola) {
        visti.append(file + u'|' + titolo + (parola ? u"|word"_s : QString()));
    };
    QString mostrato;
    CopioneModale copione({{u"FormConXml"_s, [&](QWidget* w) {
                                auto* info = control<QTextEdit>(w, "RichEdit1");
                                EXPECT_EQ(info->toolTip(),
                                          u"Fare doppio clic per ingrandire l'Help"_s);
                                // Selecting a grid cell loads that cell's help into the pane; the
                                // plain text is read before the double click.
                                control<QTableWidget>(w, "StringGrid_Fs4")->setCurrentCell(0, 1);
                                mostrato = info->toPlainText();
                                // A QTextEdit takes its mouse events on its viewport, so the
                                // double click goes there.
                                QTest::mouseDClick(info->viewport(), Qt::LeftButton);
                                QTest::keyClick(w, Qt::Key_Escape);
                            }}});
    EXPECT_FALSE(mail::ui::ApriDatiArchiviazioneFE(false, false));
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(mostrato, u"La data della notifica"_s);
    // Exactly one viewer call, with the help file and the title "Help".
    EXPECT_EQ(visti, QStringList{aiuto + u"|Help"_s});
}

// A record file the window cannot read counts as a record of no notifications: its grid
// gets the rows such a record gives, numbered.
TEST_F(FormConXml, Issue99_TheNotificationGridHasTheRowsTheRecordGives)
{
    struct Caso {
        QString nome;
        // -1 leaves no record file, and -2 puts a regular file where the year folder's parent
        // would be. In both cases no record can be read.
        int notifiche;  // rows in the record file; -1 no file, -2 no year folder (its file still
                        // read and logged by its whole path)
        int righe;
    };
    // Rows are 8 plus one per notification in the record: 0 gives 8, 3 gives 11. A missing or
    // unreachable record gives the 8 of an empty one.
    const std::vector<Caso> casi = {{u"no record file"_s, -1, 8},
                                    {u"no notifications"_s, 0, 8},
                                    {u"three notifications"_s, 3, 11},
                                    {u"year folder not made"_s, -2, 8}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        // Set back each case, because the -2 case repoints it and later cases would inherit that
        // path.
        base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
        // Each case starts with no year folder, so no earlier case's record is read.
        QDir(cartellaAnno()).removeRecursively();
        if (c.notifiche == -2) {
            // A file where the year folder's parent should be.
            testsupport::writeBytes(m_dir.path() + u"/NonCartella"_s, "x");
            base::cartelle().CartellaXmlFatture = m_dir.path() + u"/NonCartella/Xml/"_s;
        }
        if (c.notifiche >= 0) {
            ASSERT_TRUE(QDir().mkpath(cartellaAnno()));
            mail::RecordFE r;
            for (int i = 0; i < c.notifiche; ++i)
                r.righe.push_back(
                    {QString::number(i + 1), u"08/03/2024"_s, u"3"_s,
                     u"IT01234567890_00001_RC_00"_s + QString::number(i + 1) + u".xml"_s,
                     QString()});
            // The record is written with the real save routine, so the window reads it as its own.
            ASSERT_TRUE(mail::SalvaArchivioFE(record(), r));
        }
        int righe = -1;
        QString ultimoNumero;
        CopioneModale copione({{u"FormConXml"_s, [&](QWidget* w) {
                                    auto* g = control<QTableWidget>(w, "StringGrid_Fs4");
                                    righe = g->rowCount();
                                    // Rows are numbered from 1 in column 0, so the last row's
                                    // number equals the row count, e.g. "11" for three
                                    // notifications.
                                    if (righe > 0 && g->item(righe - 1, 0))
                                        ultimoNumero = g->item(righe - 1, 0)->text();
                                    control<QPushButton>(w, "BitBtn2_Esci")->click();
                                }}});
        // The answer keeps any closing question from writing a record over the case's setup.
        m_presenter.answers = {base::RispostaNo};
        (void)mail::ui::ApriDatiArchiviazioneFE(false, false);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(righe, c.righe);
        EXPECT_EQ(ultimoNumero, QString::number(c.righe));
    }
}

// Each phase panel is as high as its tick says, phase 4 higher for its grid, all a fifth
// more with enlarged fonts; the inner panel holds the five, the folder box and 30 pixels.
TEST_F(FormConXml, Issue99_PhasePanelsTakeTheHeightsOfTheirTicks)
{
    // Kept so the desktop font can be restored after each case.
    const QFont prima = QApplication::font();
    struct Caso {
        QString nome;
        double punti;  // the desktop's font size, 0 as it is
        std::array<int, 5> altezze;
        std::array<int, 5> altezzeFase4;  // after ticking phase 4
    };
    // Standard fonts give 90 for phase 1 and 30 for the others, or 219 for a ticked phase 4. At
    // 1.25 times the font size each height grows by a fifth: 90 to 108, 30 to 36, and 219 × 1.2 =
    // 262.8 to 263.
    const std::vector<Caso> casi = {
        {u"standard fonts"_s, 0, {90, 30, 30, 30, 30}, {90, 30, 30, 219, 30}},
        {u"enlarged fonts"_s,
         prima.pointSizeF() * 1.25,
         {108, 36, 36, 36, 36},
         {108, 36, 36, 263, 36}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        QFont carattere = prima;
        if (c.punti > 0)
            carattere.setPointSizeF(c.punti);
        QApplication::setFont(carattere);
        std::array<int, 5> altezze{};
        std::array<int, 5> altezzeFase4{};
        int interno = 0;
        int atteso = 0;
        QStringList stretti;
        // Records the five panel heights in a. It sets atteso to 30 plus the folder box's size
        // hint plus the five heights, for comparison with the inner panel. It notes in stretti
        // each panel whose visible group box overflows the panel or is shorter than its minimum
        // hint.
        const auto misura = [&](QWidget* w, std::array<int, 5>& a) {
            // Lets the layout settle, so heights are read after a tick has resized the panels.
            QApplication::processEvents();
            atteso = 30 + control<QGroupBox>(w, "GroupBox_Dir")->sizeHint().height();
            for (int n = 1; n <= 5; ++n) {
                const QString numero = QString::number(n);
                auto* pannello = w->findChild<QWidget*>(u"Panel_Fs"_s + numero);
                ASSERT_NE(pannello, nullptr);
                a[std::size_t(n - 1)] = pannello->height();
                atteso += pannello->height();
                // What a ticked panel shows fits in it.
                auto* gruppo = w->findChild<QGroupBox*>(u"GroupBox_Fs"_s + numero);
                // A box that reaches beyond its panel would be clipped.
                if (gruppo->isVisible() && gruppo->geometry().bottom() >= pannello->height() + 1)
                    stretti += numero;
                // A box squeezed below its minimum size hint cannot show all its controls.
                if (gruppo->isVisible() && gruppo->height() < gruppo->minimumSizeHint().height())
                    stretti += numero;
            }
            interno = w->findChild<QWidget*>(u"Panel_Int"_s)->height();
        };
        CopioneModale copione({{u"FormConXml"_s, [&](QWidget* w) {
                                    misura(w, altezze);
                                    EXPECT_EQ(interno, atteso);
                                    // Ticking phase 4 must grow its panel and the inner panel by
                                    // the same amount.
                                    control<QCheckBox>(w, "CheckBox_Fs4")->setChecked(true);
                                    misura(w, altezzeFase4);
                                    EXPECT_EQ(interno, atteso);
                                    QTest::keyClick(w, Qt::Key_Escape);
                                }}});
        m_presenter.answers = {base::RispostaNo};
        (void)mail::ui::ApriDatiArchiviazioneFE(false, false);
        // Restored as soon as the window has closed, before the checks and before the next case
        // sets its own font.
        QApplication::setFont(prima);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(altezze, c.altezze);
        EXPECT_EQ(altezzeFase4, c.altezzeFase4);
        // Lists the phase numbers whose contents did not fit, if any.
        EXPECT_TRUE(stretti.isEmpty()) << stretti.join(u' ').toStdString();
    }
}

// The record file's read and write checks go to the diagnostic log with their names and
// the real I/O code: a missing record reads as code 2, a year folder gone writes as code 3.
TEST_F(FormConXml, Issue99_TheRecordFileChecksAreLoggedWithTheirCodes)
{
    // In diagnostic mode the I/O checks are written to ErrDebug.dat in the system folder.
    base::statoLogIO().diagnosticMode = true;
    const QString registro = base::cartelle().CartellaDatiSys + u"ErrDebug.dat"_s;
    CopioneModale copione({{u"FormConXml"_s, [&](QWidget* w) {
                                // The year folder exists while the window is open. Removing it
                                // makes the save fail and leaves the record missing.
                                ASSERT_TRUE(QDir(cartellaAnno()).removeRecursively());
                                // Ticking a phase gives the window a change to save.
                                control<QCheckBox>(w, "CheckBox_Fs3")->setChecked(true);
                                control<QPushButton>(w, "BitBtn1_Sav")->click();
                            }}});
    // The failed save makes the call return false.
    EXPECT_FALSE(mail::ui::ApriDatiArchiviazioneFE(false, false));
    EXPECT_TRUE(copione.finito());
    const QString log = QString::fromLatin1(testsupport::readBytes(registro));
    // The read line carries the record's full path and code 2; the write line carries code 3 and
    // no path.
    EXPECT_TRUE(log.contains(u"@ read CaricaDa >>> "_s + record() + u" Errore IO  = 2"_s))
        << log.toStdString();
    EXPECT_TRUE(log.contains(u"@ write SalvaIn Errore IO  = 3"_s)) << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(record()));
}

TEST_F(FormConXml, YearFolderGetsTheShippedStyleSheets)
{
    // The help folder is the folder of PercorsoHelp's path. The stylesheets shipped in the source
    // tree's help folder are copied into it.
    const QString help = QFileInfo(base::PercorsoHelp(u"x"_s)).path();
    ASSERT_TRUE(QDir().mkpath(help));
    const QDir sorgente(testsupport::sourceRoot() + u"/help"_s);
    for (const QString& f : sorgente.entryList({u"*.xsl"_s}, QDir::Files))
        ASSERT_TRUE(QFile::copy(sorgente.filePath(f), help + u'/' + f));
    CopioneModale copione(
        {{u"FormConXml"_s, [](QWidget* w) {
              // The shown folder is the year folder, created by the window on opening.
              EXPECT_TRUE(control<QLineEdit>(w, "Ed_Dir_Att")->text().endsWith(u"Anno_2024"_s));
              control<QPushButton>(w, "BitBtn2_Esci")->click();
          }}});
    (void)mail::ui::ApriDatiArchiviazioneFE(false, false);
    EXPECT_TRUE(copione.finito());
    // Closed with no change and nothing saved, the year folder holds only the stylesheets.
    const QStringList fogli = QDir(cartellaAnno()).entryList(QDir::Files);
    EXPECT_TRUE(fogli.contains(u"AT_v1.1.xsl"_s)) << fogli.join(u',').toStdString();
    EXPECT_TRUE(fogli.contains(u"fatturapa_v1.2.xsl"_s));
    for (const QString& f : fogli)
        EXPECT_TRUE(f.endsWith(u".xsl"_s)) << f.toStdString();
}

}  // namespace

// A record there that could not be read whole shows what was read (or the document's values)
// and is written over only when the user says so at "Salva".
// Issue 109: the phase-1 caption named the number stored in the record, so a document whose
// number changed since showed its old number above the field that offers to update it.
TEST_F(FormConXml, Issue109_ThePhaseOneCaptionNamesTheDocumentsOwnNumber)
{
    ASSERT_TRUE(QDir().mkpath(cartellaAnno()));
    mail::RecordFE r;
    // The stored number 14 differs from the document's 15.
    r.numero = u"14"_s;
    r.data = u"05/03/2024"_s;
    r.fase1 = true;
    ASSERT_TRUE(mail::SalvaArchivioFE(record(), r));
    CopioneModale copione({{u"FormConXml"_s, [](QWidget* w) {
                                // The field shows the record's number, while the caption above it
                                // names the document's.
                                EXPECT_EQ(control<QLineEdit>(w, "Ed_Fs1_Numr")->text(), u"14"_s);
                                EXPECT_EQ(control<QCheckBox>(w, "CheckBox_Fs1")->text(),
                                          u"Fase 1 - Emissione del documento digitale (Xml) N.15 "
                                          u"Anno 2024 di Rossi-Bianchi S.r.l."_s);
                                // Closed with no change, so no question is asked.
                                w->close();
                            }}});
    (void)mail::ui::ApriDatiArchiviazioneFE(false, false);
    EXPECT_TRUE(copione.finito());
}

TEST_F(FormConXml, Issue106_ARecordNotReadWholeIsSavedOverOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(cartellaAnno()));
    // Every damaged record is tried with both answers to the replace question.
    for (const fatturatest::RecordDanneggiato& caso : fatturatest::recordDanneggiati()) {
        for (const int risposta : {base::RispostaNo, base::RispostaSi}) {
            SCOPED_TRACE(caso.caso);
            SCOPED_TRACE(risposta);
            // Rewritten each round, since a "Sì" round replaces it.
            caso.scrivi(record());
            // What a "No" round must leave untouched.
            const QByteArray prima = testsupport::readBytes(record());
            m_presenter.clear();
            // The same error again within moments is not shown twice.
            base::statoMessaggi().UltimoErrore.clear();
            m_presenter.answers = {risposta};
            QStringList testi;
            // Ticking phase 5 and saving raises the replace question. The texts are taken right
            // after "Salva", before any closing question is added.
            CopioneModale copione({{u"FormConXml"_s, [this, &testi](QWidget* w) {
                                        control<QCheckBox>(w, "CheckBox_Fs5")->setChecked(true);
                                        control<QPushButton>(w, "BitBtn1_Sav")->click();
                                        testi = m_presenter.texts();
                                        // "No" keeps the window open: closed without saving.
                                        if (w->isVisible()) {
                                            m_presenter.answers = {base::RispostaNo};
                                            control<QPushButton>(w, "BitBtn2_Esci")->click();
                                        }
                                    }}});
            // The call reports a save only when the user agreed to replace the file.
            EXPECT_EQ(mail::ui::ApriDatiArchiviazioneFE(false, false),
                      risposta == base::RispostaSi);
            EXPECT_TRUE(copione.finito());
            // The read failure was reported first, either naming the file or as wrong numeric
            // data.
            EXPECT_TRUE(testi.join(u'\n').contains(u"Lettura file "_s + record()) ||
                        testi.join(u'\n').contains(u"Dati numerici errati"_s))
                << testi.join(u'\n').toStdString();
            ASSERT_FALSE(testi.isEmpty());
            // The last message is the replace question, naming the record's full path.
            EXPECT_TRUE(testi.back().startsWith(u"Il file "_s + record()))
                << testi.back().toStdString();
            EXPECT_TRUE(testi.back().endsWith(u": sostituirlo con i dati mostrati?"_s));
            if (risposta == base::RispostaNo) {
                EXPECT_EQ(testsupport::readBytes(record()), prima);
            } else {
                mail::RecordFE r;
                // After "Sì" the file reads back whole, with phase 5 set.
                ASSERT_EQ(mail::LeggiArchivioFE(record(), m_doc, r),
                          mail::LetturaArchivioFE::Letto);
                EXPECT_TRUE(r.fase5);
            }
        }
    }
}

// The question before replacing a record read only in part came once the window had closed:
// "No" dropped what the user had typed. It is asked at "Salva" and at the closing question's
// "Sì", with the window still open; "No" keeps the window and what was typed, the file as it
// was.
TEST_F(FormConXml, Issue109_NoToReplacingARecordReadInPartKeepsTheWindowAndWhatWasTyped)
{
    ASSERT_TRUE(QDir().mkpath(cartellaAnno()));
    for (const fatturatest::RecordDanneggiato& caso : fatturatest::recordDanneggiati()) {
        SCOPED_TRACE(caso.caso);
        caso.scrivi(record());
        const QByteArray prima = testsupport::readBytes(record());
        m_presenter.clear();
        base::statoMessaggi().UltimoErrore.clear();
        // True when the presenter's last text is the question about replacing the record.
        const auto domanda = [this] {
            const QStringList testi = m_presenter.texts();
            return !testi.isEmpty() && testi.back().startsWith(u"Il file "_s + record()) &&
                   testi.back().endsWith(u": sostituirlo con i dati mostrati?"_s);
        };
        CopioneModale copione(
            {{u"FormConXml"_s, [&](QWidget* w) {
                  control<QCheckBox>(w, "CheckBox_Fs5")->setChecked(true);
                  control<QLineEdit>(w, "Ed_Fs5_Data")->setText(u"10/03/2024"_s);
                  // "Salva", then "No" to replacing the file.
                  m_presenter.clear();
                  m_presenter.answers = {base::RispostaNo};
                  control<QPushButton>(w, "BitBtn1_Sav")->click();
                  EXPECT_TRUE(domanda()) << m_presenter.texts().join(u'\n').toStdString();
                  EXPECT_TRUE(w->isVisible());
                  EXPECT_EQ(testsupport::readBytes(record()), prima);
                  // "Esci": "Sì" to saving the changes, "No" to replacing.
                  m_presenter.clear();
                  // The first answer goes to the save question and the second to the replace
                  // question, so exactly two texts are expected.
                  m_presenter.answers = {base::RispostaSi, base::RispostaNo};
                  control<QPushButton>(w, "BitBtn2_Esci")->click();
                  EXPECT_EQ(m_presenter.texts().size(), 2);
                  EXPECT_TRUE(domanda()) << m_presenter.texts().join(u'\n').toStdString();
                  EXPECT_TRUE(w->isVisible());
                  EXPECT_EQ(testsupport::readBytes(record()), prima);
                  // Both the tick and the typed date survive the refused replacement.
                  EXPECT_TRUE(control<QCheckBox>(w, "CheckBox_Fs5")->isChecked());
                  EXPECT_EQ(control<QLineEdit>(w, "Ed_Fs5_Data")->text(), u"10/03/2024"_s);
                  // "Salva" again, "Sì": what was typed is written.
                  m_presenter.answers = {base::RispostaSi};
                  // The single "Sì" answers the replace question, and the save closes the window.
                  control<QPushButton>(w, "BitBtn1_Sav")->click();
              }}});
        EXPECT_TRUE(mail::ui::ApriDatiArchiviazioneFE(false, false));
        EXPECT_TRUE(copione.finito());
        mail::RecordFE r;
        ASSERT_EQ(mail::LeggiArchivioFE(record(), m_doc, r), mail::LetturaArchivioFE::Letto);
        EXPECT_TRUE(r.fase5);
        // The saved phase-5 date is the one typed before the two refusals.
        EXPECT_EQ(r.dataValidazione, u"10/03/2024"_s);
    }
}

// Issue 108: the date boxes took any text: "31/02" typed in "Trasmesso in data" was saved as
// typed without a word. A text that is no date is said ("Data ... errata"), kept in its box
// and never saved; an empty box stays allowed, a date is stored as dd/mm/yyyy.
TEST_F(FormConXml, Issue108_ADateTypedWrongIsSaidAndNeverSaved)
{
    struct Caso {
        const char* casella;
        int fase;
        QString digitato;
        bool accettato;
        // The line is counted from 1 in the CRLF-split file. Its 0 appears only with a refused
        // date, so it is never used as an index.
        int riga;  // the record line the box is saved to
        QString salvato;
    };
    // 31/02 and 30/02/2026 are no dates, while 29/02/2024 is (a leap year). "5/3/2026" is stored
    // padded as "05/03/2026", and an empty box is saved empty.
    const std::vector<Caso> casi = {
        {"Ed_Fs3_DataTra", 3, u"31/02/2026"_s, false, 10, {}},
        {"Ed_Fs3_DataTra", 3, u"1x/05/2026"_s, false, 10, {}},
        {"Ed_Fs3_DataTra", 3, u"03/2026"_s, false, 10, {}},
        {"Ed_Fs3_DataTra", 3, u"abc"_s, false, 10, {}},
        {"Ed_Fs3_DataTra", 3, u""_s, true, 10, u""_s},
        {"Ed_Fs3_DataTra", 3, u"5/3/2026"_s, true, 10, u"05/03/2026"_s},
        {"Ed_Fs1_Data", 1, u"31/02/2026"_s, false, 4, {}},
        {"Ed_Fs2_Data", 2, u"30/02/2026"_s, false, 8, {}},
        {"Ed_Fs2_Data", 2, u"29/02/2024"_s, true, 8, u"29/02/2024"_s},
        {"Ed_Fs4_DataNot", 4, u"32/01/2026"_s, false, 0, {}},
        {"Ed_Fs5_Data", 5, u"1x/05/2026"_s, false, 15, {}},
        {"Ed_Fs5_Data", 5, u""_s, true, 15, u""_s},
    };
    ASSERT_TRUE(QDir().mkpath(cartellaAnno()));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.casella);
        SCOPED_TRACE(c.digitato.toStdString());
        // Each case starts with no record, so the existence check reflects this case only.
        QFile::remove(record());
        m_presenter.clear();
        base::statoMessaggi().UltimoErrore.clear();
        bool apertaDopoSalva = false;
        QString testoDopo;
        CopioneModale copione({{u"FormConXml"_s, [&](QWidget* w) {
                                    // The box's phase is ticked so its value is part of what
                                    // "Salva" checks.
                                    control<QCheckBox>(
                                        w, ("CheckBox_Fs" + std::to_string(c.fase)).c_str())
                                        ->setChecked(true);
                                    auto* e = control<QLineEdit>(w, c.casella);
                                    // The box is cleared and the text typed key by key, so the
                                    // window receives it as user input.
                                    e->setFocus();
                                    e->selectAll();
                                    QTest::keyClick(e, Qt::Key_Delete);
                                    QTest::keyClicks(e, c.digitato);
                                    control<QPushButton>(w, "BitBtn1_Sav")->click();
                                    // A refused date keeps the window open and the text as typed;
                                    // the window is then left with "No" to saving.
                                    apertaDopoSalva = w->isVisible();
                                    testoDopo = e->text();
                                    if (apertaDopoSalva) {
                                        m_presenter.answers = {base::RispostaNo};
                                        control<QPushButton>(w, "BitBtn2_Esci")->click();
                                    }
                                }}});
        // The result is true only when "Salva" wrote the record and closed the window.
        const bool salvato = mail::ui::ApriDatiArchiviazioneFE(false, false);
        EXPECT_TRUE(copione.finito());
        const QString testi = m_presenter.texts().join(u" | "_s);
        // The message quotes the text exactly as typed.
        const QString errore = u"Data \""_s + c.digitato + u"\" errata"_s;
        if (!c.accettato) {
            EXPECT_TRUE(apertaDopoSalva);
            EXPECT_EQ(testoDopo, c.digitato);
            EXPECT_TRUE(testi.contains(errore)) << testi.toStdString();
            EXPECT_FALSE(salvato);
            EXPECT_FALSE(QFileInfo::exists(record()));
            continue;
        }
        EXPECT_FALSE(testi.contains(u"errata"_s)) << testi.toStdString();
        EXPECT_TRUE(salvato);
        const QStringList righe =
            QString::fromUtf8(testsupport::readBytes(record())).split(u"\r\n"_s);
        // The record file has at least the 15 lines the cases index.
        ASSERT_GE(righe.size(), 15);
        // The box's value appears on its line exactly as stored.
        EXPECT_EQ(righe[c.riga - 1], c.salvato);
    }
}

// Issue 108: a notification date typed in the grid is read as the date boxes are: a text
// that is no date is said, kept in its cell and never saved.
TEST_F(FormConXml, Issue108_ANotificationDateTypedWrongInTheGridIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(cartellaAnno()));
    QString cella;
    bool aperta = false;
    CopioneModale copione({{u"FormConXml"_s, [&](QWidget* w) {
                                control<QCheckBox>(w, "CheckBox_Fs4")->setChecked(true);
                                auto* g = control<QTableWidget>(w, "StringGrid_Fs4");
                                g->setFocus();
                                // Column 1 of row 0 is the notification's date cell.
                                g->setCurrentCell(0, 1);
                                // Typing on the grid opens the cell editor holding "3"; the rest
                                // is typed into that editor, making "31/02/2026".
                                QTest::keyClicks(g, u"3"_s);
                                // The cell editor is a QLineEdit child of the grid's viewport.
                                auto* editor = g->viewport()->findChild<QLineEdit*>();
                                ASSERT_NE(editor, nullptr);
                                QTest::keyClicks(editor, u"1/02/2026"_s);
                                QTest::keyClick(editor, Qt::Key_Return);
                                // Lets the committed edit reach the cell before it is read.
                                QCoreApplication::processEvents();
                                cella = g->item(0, 1) ? g->item(0, 1)->text() : QString();
                                // Saving with the refused date leaves the window open; "Esci" with
                                // "No" then closes it unsaved.
                                control<QPushButton>(w, "BitBtn1_Sav")->click();
                                aperta = w->isVisible();
                                m_presenter.answers = {base::RispostaNo};
                                control<QPushButton>(w, "BitBtn2_Esci")->click();
                            }}});
    EXPECT_FALSE(mail::ui::ApriDatiArchiviazioneFE(false, false));
    EXPECT_TRUE(copione.finito());
    // The wrong date stays in its cell as typed.
    EXPECT_EQ(cella, u"31/02/2026"_s);
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"Data \"31/02/2026\" errata"_s))
        << m_presenter.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(QFileInfo::exists(record()));
}

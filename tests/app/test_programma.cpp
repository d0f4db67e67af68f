/*
 * Drives the whole program on a prepared installation, from start-up through the account selector,
 * menu commands, translation of the kept windows and closing, down to the single-instance refusal.
 * The Programma fixture builds on Form1Fixture: it installs the application's services, sends
 * every dialog to the recording presenter and collects the addresses the program asks to open.
 * avviaProgramma creates the start-up forms and waits for the start to finish. Modal windows are
 * then scripted by name with CopioneModale while menu entries are triggered. ProgrammaProcessi
 * reruns this same test binary, filtered to ProgrammaFiglio.Processo, on the same base folder, and
 * reads the child's exit code.
 */
#include "app/programma.h"
#include "base/cartelle.h"
#include "base/traduzione.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/ui/form_pcodmov.h"
#include "mail/ui/form_editor_lettere.h"
#include "platform/cp1252.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/form_tabell.h"
#include "report_ui/copione_modale.h"
#include "shell_ui/form1_fixture.h"
#include "support/control.h"
#include "support/digita_cella.h"
#include "support/print_qstring.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::control;

namespace {

// The table dialog stays with its module for the whole run; it goes before the
// application object does.
class LiberaFinestreDellaCorsa : public ::testing::Environment {
public:
    // Runs once after every test of the binary; the environment is registered through
    // AddGlobalTestEnvironment, so gtest owns it and calls this before the program's own teardown.
    void TearDown() override { report::ui::LiberaFormTabell(); }
};
// Kept only so that the registration happens during static initialisation, before any test runs.
const auto* const liberaFinestre =
    ::testing::AddGlobalTestEnvironment(new LiberaFinestreDellaCorsa);

// Set by avviaFiglio; the child test skips itself unless it is present.
const char* const kVarFiglio = "VVO_TEST_PROGRAMMA";
// The path the child takes as its executable path, so the parent can start it as the same copy or
// as a copy elsewhere.
const char* const kVarEseguibile = "VVO_TEST_PROGRAMMA_ESEGUIBILE";

class Programma : public form1test::Form1Fixture {
protected:
    // Order matters: the base fixture prepares its state first, then the services are installed,
    // and only then are the presenter and the address opener replaced, so installation cannot
    // overwrite them.
    void SetUp() override
    {
        Form1Fixture::SetUp();
        app::installaServizi();
        // The application's dialogs are replaced by the recorder of the test.
        base::setPresenter(&presenter);
        // Folder commands append their address here instead of opening anything;
        // FolderCommandsExploreTheirFolders reads the list back.
        shell::serviziPrincipale().apriIndirizzo = [this](const QString& a) { aperti.append(a); };
    }
    void TearDown() override
    {
        // The start-up windows are released before the base fixture's own teardown runs.
        forms = {};
        Form1Fixture::TearDown();
    }

    /// "Conti.Dat" with the given pairs (Windows-1252, CR LF).
    void scriviConti(const std::vector<std::pair<QString, QString>>& conti)
    {
        // Each account takes two lines, code then description, both encoded as Windows-1252 with
        // CR LF endings. The file is opened WriteOnly, so any existing list is replaced. An ASSERT
        // here returns only from this helper, not from the calling test.
        QByteArray out;
        for (const auto& [codice, descrizione] : conti)
            out += platform::encodeCp1252(codice) + "\r\n" + platform::encodeCp1252(descrizione) +
                   "\r\n";
        QFile f(m_base + u"Dati/Archivi/Conti.Dat"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(out);
    }

    // Waits until the start has finished or the main window has hidden itself, for instance when
    // the start is refused; callers check avvioCompletato. The returned window is owned by forms
    // and lives until forms is reset.
    shell::ui::TForm1& avviaProgramma()
    {
        forms = app::creaFormAvvio();
        forms.Form1->show();
        attendi([this] { return forms.Form1->avvioCompletato() || !forms.Form1->isVisible(); });
        return *forms.Form1;
    }

    app::FormAvvio forms;
    QStringList aperti;
};

TEST_F(Programma, SelectorIsFilledFromTheAccountList)
{
    preparaInstallazione();
    scriviConti({{u"CS001"_s, u"Cassa"_s},
                 {u"BS002"_s, u"Banca Sella"_s},
                 {u"CS003"_s, u"  "_s},
                 {u"PN004"_s, u"Carta prepagata"_s},
                 {u"CS005"_s, u"Attività città"_s}});
    // The selector is filled from the list written just above, not from the installation's own
    // list.
    shell::ui::TForm1& f = avviaProgramma();
    ASSERT_TRUE(f.avvioCompletato());

    QStringList voci;
    for (int i = 0; i < control<QComboBox>(f, "ComboBox1")->count(); ++i)
        voci.append(control<QComboBox>(f, "ComboBox1")->itemText(i));
    // Entries are sorted by description, and CS003, whose description is only blanks, is left out
    // of the four shown.
    EXPECT_EQ(voci, (QStringList{u"Attività città"_s, u"Banca Sella"_s, u"Carta prepagata"_s,
                                 u"Cassa"_s}));
    // The active account of the last-use state is selected and made active.
    EXPECT_EQ(control<QComboBox>(f, "ComboBox1")->currentText(), u"Cassa"_s);
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"01"_s);
    EXPECT_EQ(cashbook::statoContoAttivo().MeseAttivo, 1);
    EXPECT_EQ(cashbook::statoContoAttivo().AnnoAttivo, 2024);

    // The user's choice becomes the active account and is kept for the next run.
    control<QComboBox>(f, "ComboBox1")
        ->setCurrentIndex(control<QComboBox>(f, "ComboBox1")->findText(u"Banca Sella"_s));
    f.ComboBox1Change();
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"02"_s);
    // Closing waits until the start's "Versione" dialog has reached the recorder.
    attendi([this] { return modali.contains(u"Versione"_s); });
    ASSERT_TRUE(f.close());
    // The in-memory state is cleared so that LeggiUltima can only report what closing wrote to
    // disk.
    base::ultima() = {};
    base::LeggiUltima();
    EXPECT_EQ(base::ultima().DesContoAttivo, u"Banca Sella"_s);
    EXPECT_EQ(base::ultima().NumContoAttivo, u"02"_s);
}

TEST_F(Programma, QuickAccountButtonsWorkOnTheAccountList)
{
    preparaInstallazione();
    shell::ui::TForm1& f = avviaProgramma();
    // The quick buttons choose an account of the installation's list by its description, "Banca"
    // or "Cassa".
    ASSERT_TRUE(f.pulsante(u"ToolButton_TrBanca"_s)->isEnabled());
    f.pulsante(u"ToolButton_TrBanca"_s)->click();
    EXPECT_EQ(control<QComboBox>(f, "ComboBox1")->currentText(), u"Banca"_s);
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Banca"_s);
    f.pulsante(u"ToolButton_TrCassa"_s)->click();
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa"_s);
}

TEST_F(Programma, StartUpFormsAreCreatedInTheirOrder)
{
    QStringList ordine;
    // Each replaced creator records its name, so the list shows the order in which creaFormAvvio
    // asks for the forms.
    app::creatoriForm().FormAnteprimaSt = [&ordine] {
        ordine.append(u"FormAnteprimaSt"_s);
        return std::make_unique<QWidget>();
    };
    QWidget tabelle;
    // This creator hands back a raw pointer to a widget on the test's stack, while the other two
    // return owned widgets.
    app::creatoriForm().FormTabell = [&ordine, &tabelle] {
        ordine.append(u"FormTabell"_s);
        return &tabelle;
    };
    app::creatoriForm().FormFtDesc = [&ordine] {
        ordine.append(u"FormFtDesc"_s);
        return std::make_unique<QWidget>();
    };
    forms = app::creaFormAvvio();
    ASSERT_TRUE(forms.Form1);
    // The main window's creation ran the start-up before the other forms were made.
    EXPECT_FALSE(base::cartelle().CartellaDati.isEmpty());
    EXPECT_EQ(ordine, (QStringList{u"FormAnteprimaSt"_s, u"FormTabell"_s, u"FormFtDesc"_s}));
    EXPECT_TRUE(forms.FormAnteprimaSt && forms.FormFtDesc);
    EXPECT_EQ(forms.FormTabell, &tabelle);
    EXPECT_FALSE(forms.FormFtDesc->isVisible());
    // Reset before tabelle goes out of scope, since forms.FormTabell points at it.
    forms = {};
}

TEST_F(Programma, InstalledServicesCreateTheSharedWindowsAtStart)
{
    // With no creators replaced, the installed services make the shared windows, which are the
    // same objects the report module hands out.
    forms = app::creaFormAvvio();
    ASSERT_TRUE(forms.FormAnteprimaSt && forms.FormTabell && forms.FormFtDesc);
    EXPECT_EQ(forms.FormAnteprimaSt.get(), report::ui::FormAnteprimaSt());
    EXPECT_EQ(forms.FormTabell, report::ui::FormTabell());
    EXPECT_EQ(forms.FormFtDesc->objectName(), u"FormFtDesc"_s);
    for (const QWidget* w : {forms.FormAnteprimaSt.get(), forms.FormTabell, forms.FormFtDesc.get()})
        EXPECT_FALSE(w->isVisible());
    // The table dialog's grid gives the programs' grids their base font size.
    forms.Form1->show();
    attendi([this] { return forms.Form1->avvioCompletato(); });
    // Start-up copies the point size of the table dialog's grid into the program state, from which
    // the program's grids take their base font size.
    EXPECT_EQ(
        shell::statoProgramma().CarattereBaseTabelle,
        control<QTableWidget>(report::ui::FormTabell(), "StringGrid1_Vis")->font().pointSize());
}

// The windows kept for the whole run are translated once per language, not at every showing:
// with a dictionary whose translations are keys again, a second showing does not translate the
// translation.
TEST_F(Programma, Issue88_TheWindowsKeptForTheRunAreTranslatedOncePerLanguage)
{
    avviaProgramma();
    QWidget* lettere = &mail::ui::editorLettere();
    QFile lingua(base::cartelle().CartellaDatiSys + u"Lingua.dat"_s);
    ASSERT_TRUE(lingua.open(QIODevice::WriteOnly));
    // The language file names language 2 for LeggiLingua to pick up.
    lingua.write("2\r\n");
    lingua.close();
    base::LeggiLingua();  // as the start reads it
    QFile dizionario(base::cartelle().CartellaDati + u"dizionario_kvz.DAT"_s);
    ASSERT_TRUE(dizionario.open(QIODevice::WriteOnly));
    // Each key's translation is itself a key: "Salva" gives "Salva uno" once, and "Salva due" if
    // that result were translated again.
    dizionario.write(
        "Salva|Salva uno\r\nSalva uno|Salva due\r\n"
        "Esci|Esci uno\r\nEsci uno|Esci due\r\n");
    dizionario.close();
    // Translation is switched on for the test and switched off again after the loop.
    base::statoTraduzione().attivaPerTest = true;

    struct Caso {
        const char* finestra;
        QWidget* w;
        QString testo;  // the text shown by one control, as translated
        std::function<QString()> leggi;
    };
    QWidget* ftDesc = forms.FormFtDesc.get();
    QWidget* anteprima = forms.FormAnteprimaSt.get();
    const std::vector<Caso> casi = {
        {"FormFtDesc", ftDesc, u"Salva uno"_s,
         [ftDesc] { return control<QPushButton>(ftDesc, "ButtonSalva")->text(); }},
        {"FormAnteprimaSt", anteprima, u"Esci uno"_s,
         [anteprima] { return control<QPushButton>(anteprima, "BitBtnEsci")->text(); }},
        {"EditorMainForm", lettere, u"Esci uno"_s,
         [lettere] { return lettere->findChild<QAction*>(u"Esci1"_s)->text(); }},
    };
    // Each window is shown twice, and both showings must show the one-step translation; a second
    // translation would show the "due" text.
    for (const Caso& c : casi) {
        for (int volta = 1; volta <= 2; ++volta) {
            c.w->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(c.leggi().toStdString(), c.testo.toStdString())
                << c.finestra << " showing " << volta;
            c.w->hide();
        }
    }
    base::statoTraduzione().attivaPerTest = false;
    // The letter editor is not among the start-up forms, so it is released here.
    mail::ui::LiberaEditorLettere();
}

TEST_F(Programma, ClosingWritesGeometryAndFine)
{
    shell::ui::TForm1& f = avviaProgramma();
    ASSERT_TRUE(f.avvioCompletato());
    attendi([this] { return modali.contains(u"Versione"_s); });
    ASSERT_TRUE(f.close());
    // Closing writes the window geometry as five lines, and the last access-log line carries the
    // "| Fine:" mark.
    EXPECT_EQ(leggi(percorsoPos()).size(), 5);
    const QStringList log = leggi(percorsoLogAccessi());
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(u"| Fine:"_s)) << log.last().toStdString();
}

TEST_F(Programma, FolderCommandsExploreTheirFolders)
{
    shell::ui::TForm1& f = avviaProgramma();
    // Programma1 opens the program folder and ApriCartellaDati1 the archive folder; the addresses
    // come as file URLs and are turned back into local paths.
    f.voce(u"Programma1"_s)->trigger();
    f.voce(u"ApriCartellaDati1"_s)->trigger();
    ASSERT_EQ(aperti.size(), 2);
    EXPECT_EQ(QUrl(aperti[0]).toLocalFile(), base::cartelle().CartellaProgramma);
    EXPECT_EQ(QUrl(aperti[1]).toLocalFile(), m_base + u"Dati/Archivi/"_s);
}

TEST_F(Programma, Issue84_ProgramLogShowsTheLinesOfTheRunJustEnded)
{
    preparaInstallazione();
    const QString log = m_base + u"Dati/Archivi/Varidiro2_PnCn.dat"_s;
    {
        shell::ui::TForm1& f = avviaProgramma();
        ASSERT_TRUE(f.avvioCompletato());
        attendi([this] { return modali.contains(u"Versione"_s); });
        fermaChiusuraModali();
        // A row typed into this month's sheet and saved with its " Ok ".
        testreport::CopioneModale copione({{u"FormpScheda"_s, [](QWidget* w) {
                                                auto* griglia = w->findChild<QTableView*>();
                                                griglia->setFocus();
                                                QTest::keyClicks(griglia, u"3"_s);
                                                QTest::keyClick(QApplication::focusWidget(),
                                                                Qt::Key_Return);
                                                control<QToolButton>(*w, "ToolButton11")->click();
                                            }}});
        f.voce(u"Meseatt1"_s)->trigger();
        ASSERT_TRUE(copione.finito());
        // The line waits in memory until the program ends.
        EXPECT_FALSE(QFile::exists(log));
        ASSERT_TRUE(f.close());
    }
    const QStringList righe = leggi(log);
    // After closing, the log holds exactly the one line written for the saved sheet.
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe[0].endsWith(u"Mod. Scheda di Gennaio 2024 - Cassa"_s))
        << righe[0].toStdString();

    // The next run: "Log Programma" shows the line of the run just ended.
    forms = {};
    azzera();
    app::installaServizi();
    base::setPresenter(&presenter);
    QString mostrato;
    testreport::CopioneModale copione({{u"AboutBox"_s, [](QWidget* w) { w->close(); }},
                                       {u"FormAgg"_s, [&mostrato](QWidget* w) {
                                            mostrato =
                                                control<QPlainTextEdit>(*w, "Memo1")->toPlainText();
                                            w->close();
                                        }}});
    shell::ui::TForm1& f = avviaProgramma();
    ASSERT_TRUE(f.avvioCompletato());
    // Both flags must be set and the quick commands refreshed before "Logprogramma1" can run.
    shell::statoProgramma().ComandiRiservatiOk = true;
    shell::statoProgramma().logProgrammaAmmessoOk = true;
    f.AggiornaComandiRapidi();
    f.voce(u"Logprogramma1"_s)->trigger();
    ASSERT_TRUE(copione.finito());
    EXPECT_TRUE(mostrato.contains(u"Mod. Scheda di Gennaio 2024 - Cassa"_s))
        << mostrato.toStdString();
}

// Issue 78: the installation keeps the cash-book folder as ".Archivi/", relative to the data
// folder; the accounts list counted an account's movements from the working directory, found
// none, and "Cancella" took an account with movements off the list without a word.
TEST_F(Programma, Issue78_ContiCancellaAsksAboutTheMovementsOfTheInstallationsAccount)
{
    preparaInstallazione();
    QByteArray movimenti;
    // The first argument is built as day + 35 × month + 500 × year; for the first day that is 1 +
    // 35 + 1012000 = 1012036. Three movements, days 1 to 3, go into the month file that the
    // expected message counts as 01/2024 of account 02.
    for (int giorno = 1; giorno <= 3; ++giorno)
        movimenti +=
            cashbook::formatMovement(giorno + 35 * 1 + 500 * 2024, 10, u"m"_s, u"E0001"_s, giorno);
    QFile mese(m_base + u"Dati/Archivi/m0100002.24"_s);
    ASSERT_TRUE(mese.open(QIODevice::WriteOnly));
    mese.write(movimenti);
    mese.close();
    shell::ui::TForm1& f = avviaProgramma();
    ASSERT_TRUE(f.avvioCompletato());
    attendi([this] { return modali.contains(u"Versione"_s); });
    fermaChiusuraModali();
    presenter.clear();
    // The single question asked receives answer 0; the text read back from the grid afterwards
    // shows the row still in place.
    presenter.answers = {0};
    QString banca;
    testreport::CopioneModale copione({{u"FormpConti"_s, [&banca](QWidget* w) {
                                            auto* griglia =
                                                w->findChild<QTableWidget*>(u"StringGrid1"_s);
                                            // Row 1, column 1 is the description of account 02,
                                            // "Banca".
                                            griglia->setCurrentCell(1, 1);
                                            control<QPushButton>(*w, "SpeedButton1")->click();
                                            banca = griglia->item(1, 1)->text();
                                            // Left with nothing saved and nothing asked.
                                            static_cast<QDialog*>(w)->done(QDialog::Rejected);
                                        }}});
    f.voce(u"Conti1"_s)->trigger();
    ASSERT_TRUE(copione.finito());
    // The movement warning must be the only message shown.
    ASSERT_EQ(presenter.entries.size(), 1u) << presenter.texts().join(u'|').toStdString();
    EXPECT_TRUE(presenter.entries[0].text.startsWith(
        u"Il conto 02 \"Banca\" ha 3 movimenti registrati: 01/2024 (3)."_s))
        << presenter.entries[0].text.toStdString();
    EXPECT_EQ(banca, u"Banca"_s);
}

// The movement-code editor of the menu works on the active account's codes of the
// installation: a code typed there is in its file once saved.
TEST_F(Programma, CodiciMovimentoEditsTheActiveAccountsCodesOfTheInstallation)
{
    preparaInstallazione();
    shell::ui::TForm1& f = avviaProgramma();
    ASSERT_TRUE(f.avvioCompletato());
    attendi([this] { return modali.contains(u"Versione"_s); });
    fermaChiusuraModali();
    QString codice;
    testreport::CopioneModale copione(
        {{u"FormpCodMov"_s, [&codice](QWidget* w) {
              auto* editor = qobject_cast<cashbook::ui::TFormpCodMov*>(w);
              QTableWidget* e = editor->grigliaEntrate();
              int riga = 0;
              // Finds the first income row whose code cell is missing or empty, where the new code
              // is typed.
              while (riga < e->rowCount() && e->item(riga, 0) &&
                     !e->item(riga, 0)->text().isEmpty())
                  ++riga;
              // Typed keys reach the window the user sees: it is active first.
              QApplication::setActiveWindow(w);
              // If the window cannot become active, the dialog is rejected and codice stays empty,
              // so the check on its first letter fails instead of the test hanging.
              if (!QTest::qWaitForWindowActive(w)) {
                  static_cast<QDialog*>(w)->done(QDialog::Rejected);
                  return;
              }
              e->setFocus();
              e->setCurrentCell(riga, 0);
              QTest::keyClicks(e, u"e"_s);
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
              QCoreApplication::processEvents();
              codice = e->item(riga, 0)->text();
              // BitBtn1 saves; a window still visible afterwards is rejected so the script always
              // ends.
              control<QPushButton>(*w, "BitBtn1")->click();
              if (w->isVisible())
                  static_cast<QDialog*>(w)->done(QDialog::Rejected);
          }}});
    f.voce(u"CodiciMovimento1"_s)->trigger();
    ASSERT_TRUE(copione.finito());
    ASSERT_TRUE(codice.startsWith(u'E')) << codice.toStdString();
    QFile file(m_base + u"Dati/Archivi/CodCassa.cmv"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray letto = file.readAll();
    // The saved file keeps the installation's first code at its head, and the newly typed code
    // stands as a line of its own.
    EXPECT_TRUE(letto.startsWith("E0001\r\nIncasso vendite\r\n")) << letto.constData();
    EXPECT_TRUE(letto.contains("\r\n" + codice.toLatin1() + "\r\n")) << letto.constData();
}

// "Cassa" renamed in "Conti": the active account was kept by its old description, so the main
// window's account box went blank, also after a restart, and "Apri" opened a sheet titled with
// the old name. The active account follows its rename.
TEST_F(Programma, Issue107_TheActiveAccountFollowsItsRename)
{
    preparaInstallazione();
    shell::ui::TForm1& f = avviaProgramma();
    ASSERT_TRUE(f.avvioCompletato());
    attendi([this] { return modali.contains(u"Versione"_s); });
    fermaChiusuraModali();
    presenter.clear();
    auto* conto = control<QComboBox>(f, "ComboBox1");
    ASSERT_EQ(conto->currentText(), u"Cassa"_s);
    QString scelta;
    QString scheda;
    testreport::CopioneModale copione(
        {{u"FormpConti"_s,
          [](QWidget* w) {
              // The dialog is made active first so that the typed keys reach the grid.
              auto* griglia = w->findChild<QTableWidget*>(u"StringGrid1"_s);
              QApplication::setActiveWindow(w);
              // Row 1, "Descrizione" (column 0 is the fixed "N.").
              if (!testsupport::digitaCella(griglia, 0, 1, u"Cassa contanti"_s))
                  ADD_FAILURE() << "no editor on the description";
              control<QPushButton>(*w, "BitBtn1")->click();
              if (w->isVisible())
                  static_cast<QDialog*>(w)->done(QDialog::Rejected);
          }},
         {u"FormpScSche"_s,
          [&scelta](QWidget* w) {
              scelta = control<QComboBox>(*w, "ComboBox1")->currentText();
              control<QPushButton>(*w, "BitBtn1")->click();
          }},
         {u"FormpScheda"_s, [&scheda](QWidget* w) {
              scheda = w->windowTitle();
              static_cast<QDialog*>(w)->done(QDialog::Rejected);
          }}});
    f.voce(u"Conti1"_s)->trigger();
    // Once the account dialog has closed, the selector and the active-account state both carry the
    // new name under the same number "01".
    EXPECT_EQ(conto->currentText(), u"Cassa contanti"_s);
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa contanti"_s);
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"01"_s);
    // Opening a sheet first asks through FormpScSche, whose choice must show the new name, then
    // shows FormpScheda titled with it.
    f.voce(u"ApriScheda1"_s)->trigger();
    ASSERT_TRUE(copione.finito());
    EXPECT_EQ(scelta, u"Cassa contanti"_s);
    EXPECT_TRUE(scheda.endsWith(u" - Cassa contanti"_s)) << scheda.toStdString();
    // The rename and the opening of the sheet must not raise any message.
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'|').toStdString();
    ASSERT_TRUE(f.close());
    base::ultima() = {};
    base::LeggiUltima();
    EXPECT_EQ(base::ultima().DesContoAttivo, u"Cassa contanti"_s);
}

// The last run's active account renamed meanwhile (at another workstation): the start takes
// its name from the account list.
TEST_F(Programma, Issue107_TheStartTakesTheActiveAccountsNameFromTheList)
{
    preparaInstallazione();
    // The list renames account CS001 while the last-use state still holds "Cassa".
    scriviConti({{u"CS001"_s, u"Cassa contanti"_s}, {u"BS002"_s, u"Banca"_s}});
    shell::ui::TForm1& f = avviaProgramma();
    ASSERT_TRUE(f.avvioCompletato());
    EXPECT_EQ(base::ultima().DesContoAttivo, u"Cassa"_s) << "the last run's name";
    EXPECT_EQ(control<QComboBox>(f, "ComboBox1")->currentText(), u"Cassa contanti"_s);
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa contanti"_s);
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"01"_s);
}

// The second process of the two-process tests: starts the program on the shared base
// folder and reports through its exit code whether it was refused (3) or ran (0).
TEST(ProgrammaFiglio, Processo)
{
    if (qEnvironmentVariable(kVarFiglio).isEmpty())
        GTEST_SKIP() << "run by the two-process tests only";
    // A fixed date keeps the child's start independent of the real day.
    base::statoDate().oggiFisso = QDate(2024, 1, 15);
    base::statoAvvio().executablePath = qEnvironmentVariable(kVarEseguibile);
    app::installaServizi();
    base::RecordingPresenter presenter;
    base::setPresenter(&presenter);
    bool rifiutato = false;
    {
        // The forms are created and destroyed inside this block, so they are gone before the
        // presenter is detached. Refusal counts only when the forced-close flag is set and the
        // refusal text is the single message shown.
        app::FormAvvio forms = app::creaFormAvvio();
        rifiutato = base::statoAvvio().ChiusuraForzataOk &&
                    presenter.texts() == QStringList{u"Esiste già una copia in esecuzione"_s};
    }
    base::setPresenter(nullptr);
    // The single-instance hold is released before the process ends.
    shell::rilasciaIstanzaUnica();
    // std::_Exit ends at once without destructors or exit handlers, so the exit code is exactly 3
    // or 0 and gtest's own result code does not replace it.
    std::_Exit(rifiutato ? 3 : 0);
}

class ProgrammaProcessi : public Programma {
protected:
    // Returns -1 if the child has not finished within 60 seconds and -2 if it did not exit
    // normally, otherwise its exit code. The child runs offscreen on the same base folder, and its
    // output is forwarded to this process's console.
    int avviaFiglio(const QString& eseguibile)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kVarFiglio), u"1"_s);
        env.insert(QString::fromLatin1(kVarEseguibile), eseguibile);
        env.insert(u"VVO_BASE"_s, m_base);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=ProgrammaFiglio.Processo"_s});
        if (!p.waitForFinished(60000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
};

TEST_F(ProgrammaProcessi, SecondStartIsRefusedAndACopyElsewhereRuns)
{
    preparaInstallazione();
    shell::ui::TForm1& f = avviaProgramma();
    ASSERT_TRUE(f.avvioCompletato());
    const QStringList log = leggi(percorsoLogAccessi());

    // This process already runs the program, so a second start of the same executable is refused
    // and writes nothing to the access log.
    EXPECT_EQ(avviaFiglio(m_eseguibile), 3);
    EXPECT_EQ(leggi(percorsoLogAccessi()), log);  // the refused copy logged nothing

    // A path in a sibling folder with the "-2" suffix; a file is written there first, then a copy
    // started from that path must run.
    const QString altrove = QFileInfo(m_eseguibile).absolutePath() + u"-2/primanota"_s;
    scrivi(altrove, {u"x"_s});
    EXPECT_EQ(avviaFiglio(altrove), 0);
}

}  // namespace

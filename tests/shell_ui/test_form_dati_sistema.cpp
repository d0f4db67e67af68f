/*
 * Drives the system-settings dialog TFormDatSys with QTest clicks and keystrokes, then checks what
 * reaches the settings, last-use, shared and folder files, the in-memory settings and the messages
 * recorded in the fixture's rec. Modal runs queue their actions with quandoApertoDatiSistema
 * before calling shell::ui::ApriDatiSistema, which returns true after OK and false after Annulla.
 * Other tests build the dialog directly and call show so that visibility and layout apply. Pages
 * are chosen by numeric code through AttivaPaginaCodice, because clic insists that the control is
 * visible and enabled. The FormDatiSistema fixture saves the settings files and clears rec before
 * each test.
 */
#include "base/avvio.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/multiutente.h"
#include "base/parametri_test_env.h"
#include "base/percorsi_condivisi.h"
#include "base/ultima.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell/ui/gruppo_radio.h"
#include "support/control.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using parametritest::readBytes;
using parametritest::readLines;
using shell::ui::TFormDatSys;
using testsupport::control;

namespace {

/// Runs azione on the settings dialog once it is shown modally.
void quandoApertoDatiSistema(std::function<void(TFormDatSys&)> azione)
{
    // The zero-delay timer fires only when the event loop runs again, which happens inside the
    // modal loop that ApriDatiSistema starts, so this must be called before that call. The action
    // has to close the dialog itself, since the modal call returns only then.
    QTimer::singleShot(0, [azione] {
        // activeModalWidget is the dialog at that moment. An ASSERT here leaves only the lambda,
        // so a missing dialog fails the test without running the action.
        auto* d = qobject_cast<TFormDatSys*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        azione(*d);
    });
}

// Clicks the way a user would, but first fails the test if the button is hidden or disabled, where
// a mouse click would have no effect and the later checks would mislead.
void clic(QAbstractButton* b)
{
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // A check box takes clicks on its box and text only, not on the rest of its row.
    const QPoint punto =
        qobject_cast<QCheckBox*>(b) ? QPoint(6, b->height() / 2) : b->rect().center();
    // Example: a check box 200 px wide and 20 high is clicked at (6, 10), on its box, while a push
    // button is clicked at its centre.
    QTest::mouseClick(b, Qt::LeftButton, {}, punto);
}

// Replaces the whole text. selectAll makes the first typed key overwrite the old contents, and
// keyClicks sends real key events so the field's editing handlers run as they do for typing.
void scrivi(QLineEdit* e, const QString& testo)
{
    e->selectAll();
    QTest::keyClicks(e, testo);
}

// Shared by every test here: dir, rec and the readBytes/readLines helpers come from
// AmbienteParametri. rec keeps the messages shown (entries, texts) and the replies given to
// questions (answers).
class FormDatiSistema : public parametritest::AmbienteParametri {
protected:
    void SetUp() override
    {
        AmbienteParametri::SetUp();
        // The PDF and XML folders point inside dir so tests can tell whether OK keeps them or
        // moves them to the server folder. ModoCartelle 1, which some tests set instead, is the
        // mode that ticks the default-folders box.
        base::cartelle().CartellaPdfDocumenti = dir.path() + u"/Documenti/"_s;
        base::cartelle().CartellaXmlFatture = dir.path() + u"/Fatture/"_s;
        base::impostazioni().ModoCartelle = 2;
        // Saving both files now gives every test files on disk whose lines and bytes it can
        // compare afterwards.
        ASSERT_TRUE(base::ScriviSys());
        ASSERT_TRUE(base::ScriviUltima());
        // The shared data file exists only once the dialog has saved it.
        QFile::remove(base::PercorsoMulti());
        // Messages recorded during setup would otherwise count against the tests' checks that no
        // message was shown.
        rec.clear();
    }

    // Raw bytes of the system folders file, compared whole to show that Annulla left it untouched.
    QByteArray cartelleSistema() const { return readBytes(base::PercorsoCartelleSistema()); }
};

TEST_F(FormDatiSistema, OkWritesTheSettingsTheUserChanged)
{
    // Entry 59 must start as 1 so that unticking its box shows up as a change.
    const QStringList sysPrima = readLines(base::PercorsoFileSys());
    ASSERT_EQ(sysPrima.at(59), u"1"_s);  // "Stampare la data odiena nelle stampe"
    quandoApertoDatiSistema([](TFormDatSys& d) {
        // Each control sits on a page chosen by its code, and clic needs it visible, so the
        // matching page is activated before each group of edits: 90 for the date box, 60 for
        // signature and heading, 70 for the quick account.
        d.AttivaPaginaCodice(90);
        clic(control<QCheckBox>(d, "CheckBoxStampaData"));
        d.AttivaPaginaCodice(60);
        scrivi(control<QLineEdit>(d, "EditFirma1"), u"Il titolare"_s);
        scrivi(control<QLineEdit>(d, "EditRiga1"), u"Studio Bianchi"_s);
        d.AttivaPaginaCodice(70);
        scrivi(control<QLineEdit>(d, "EditContoRapido1"), u"Posta"_s);
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    // True because the dialog was closed with OK.
    EXPECT_TRUE(shell::ui::ApriDatiSistema(0));

    const QStringList sys = readLines(base::PercorsoFileSys());
    // A false flag is written as an empty line, so entry 59 goes from 1 to empty.
    EXPECT_EQ(sys.at(59), QString());
    EXPECT_TRUE(sys.contains(u"Il titolare"_s));
    // The quick-account name is kept in the last-use file, not in the settings file.
    EXPECT_TRUE(readLines(base::PercorsoUltima()).contains(u"Posta"_s));
    // SetUp removed the shared file, so its RigheMulti lines exist only because OK wrote it.
    EXPECT_EQ(readLines(base::PercorsoMulti()).size(), base::RigheMulti);
    // The first heading line lands as the first line of the studio heading file.
    EXPECT_EQ(readLines(shell::PercorsoIntestazioneStudio()).value(0), u"Studio Bianchi"_s);
    EXPECT_FALSE(base::impostazioni().StampaDataOk);
    // A plain save shows no message and asks no question.
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
}

TEST_F(FormDatiSistema, CancelLeavesEveryFileAsItWasEvenAfterRestoringTheDefaults)
{
    // Non-default values are saved first, so restoring the defaults visibly changes them in the
    // dialog: the signature becomes empty, as checked below.
    base::impostazioni().Firma1 = u"Firma salvata"_s;
    base::impostazioni().SeparatoreMigliaia = 0;
    ASSERT_TRUE(base::ScriviSys());
    ASSERT_TRUE(base::ScriviMulti());
    // Byte snapshots of all four files, compared after Annulla to show that nothing was written,
    // not even by the restore.
    const QByteArray sys = readBytes(base::PercorsoFileSys());
    const QByteArray multi = readBytes(base::PercorsoMulti());
    const QByteArray ultima = readBytes(base::PercorsoUltima());
    const QByteArray cartelle = cartelleSistema();
    rec.answers = {1};  // "Si" to the restore question

    quandoApertoDatiSistema([](TFormDatSys& d) {
        d.AttivaPaginaCodice(90);
        // The restore button shows only while the reserved-commands box is ticked, so it is ticked
        // first. That tick must not outlive the cancelled dialog either.
        clic(control<QCheckBox>(d, "CheckBoxComandiRiservati"));
        clic(control<QPushButton>(d, "BitBtnRipristina"));
        d.AttivaPaginaCodice(60);
        EXPECT_TRUE(control<QLineEdit>(d, "EditFirma1")->text().isEmpty());
        scrivi(control<QLineEdit>(d, "EditFirma1"), u"Da buttare"_s);
        clic(control<QPushButton>(d, "BitBtnAnnulla"));
    });
    // False because the dialog was closed with Annulla.
    EXPECT_FALSE(shell::ui::ApriDatiSistema(0));

    // The only recorded entry is the restore question answered through rec.answers; Annulla asks
    // nothing.
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].text, u"Confermi \"Ripristino\" parametri di default"_s);
    EXPECT_EQ(readBytes(base::PercorsoFileSys()), sys);
    EXPECT_EQ(readBytes(base::PercorsoMulti()), multi);
    EXPECT_EQ(readBytes(base::PercorsoUltima()), ultima);
    EXPECT_EQ(cartelleSistema(), cartelle);
    // The in-memory settings are also back to the saved values, not just the files.
    EXPECT_EQ(base::impostazioni().Firma1, u"Firma salvata"_s);
    EXPECT_EQ(base::impostazioni().SeparatoreMigliaia, 0);
    EXPECT_FALSE(shell::statoProgramma().ComandiRiservatiOk);
}

TEST_F(FormDatiSistema, Issue22_OkKeepsThePdfAndXmlFolders)
{
    // An OK with nothing changed must leave both folders where SetUp put them.
    quandoApertoDatiSistema([](TFormDatSys& d) { clic(control<QPushButton>(d, "BitBtnOk")); });
    ASSERT_TRUE(shell::ui::ApriDatiSistema(0));
    EXPECT_EQ(base::cartelle().CartellaPdfDocumenti, dir.path() + u"/Documenti/"_s);
    EXPECT_EQ(base::cartelle().CartellaXmlFatture, dir.path() + u"/Fatture/"_s);
    // The system folders file lists each folder as a whole line.
    const QStringList righe = readLines(base::PercorsoCartelleSistema());
    EXPECT_TRUE(righe.contains(dir.path() + u"/Documenti/"_s)) << righe.join(u'|').toStdString();
    EXPECT_TRUE(righe.contains(dir.path() + u"/Fatture/"_s)) << righe.join(u'|').toStdString();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();

    // A new server folder takes them along and asks for a restart.
    const QString nuovo = dir.path() + u"/Nuovo/"_s;
    // Page 41 holds the server-folder field; changing it is what triggers the restart message
    // checked below.
    quandoApertoDatiSistema([nuovo](TFormDatSys& d) {
        d.AttivaPaginaCodice(41);
        scrivi(control<QLineEdit>(d, "EditCartellaServer"), nuovo);
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    ASSERT_TRUE(shell::ui::ApriDatiSistema(0));
    EXPECT_EQ(base::cartelle().CartellaPdfDocumenti, nuovo);
    EXPECT_EQ(base::cartelle().CartellaXmlFatture, nuovo);
    EXPECT_TRUE(rec.texts().contains(
        u"Uscire e rientrare nel programma per consentire il caricamento dei dati"_s));
}

TEST_F(FormDatiSistema, Issue84_ABackupIntervalOfZeroAndAFontIncreaseOf19AreKept)
{
    // Types a number into a spin box and leaves it with Tab, as a user would, so the value goes
    // through the same end-of-editing path. It fails first if the spin box is hidden on its page.
    const auto scriviNumero = [](TFormDatSys& d, const char* nome, const QString& testo) {
        auto* n = control<QSpinBox>(d, nome);
        ASSERT_TRUE(n->isVisible()) << nome;
        n->setFocus();
        n->selectAll();
        QTest::keyClicks(n, testo);
        QTest::keyClick(n, Qt::Key_Tab);
    };
    // Backups and folder 1 are turned on so that SpinEditGiorni1 shows on page 51. The interval
    // starts at 7, so setting 0 is a visible change.
    base::impostazioni().SalvataggioOk = true;
    base::impostazioni().SalvaCartella1Ok = true;
    base::impostazioni().GiorniSalvataggio1 = 7;
    ASSERT_TRUE(base::ScriviSys());
    quandoApertoDatiSistema([&](TFormDatSys& d) {
        d.AttivaPaginaCodice(51);
        scriviNumero(d, "SpinEditGiorni1", u"0"_s);
        d.AttivaPaginaCodice(92);
        scriviNumero(d, "SpinEditCarattereTabelle", u"19"_s);
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    ASSERT_TRUE(shell::ui::ApriDatiSistema(0));
    EXPECT_EQ(base::impostazioni().GiorniSalvataggio1, 0);
    EXPECT_EQ(base::impostazioni().CarattereTabelle, 19);
    QStringList sys = readLines(base::PercorsoFileSys());
    EXPECT_EQ(sys.value(48), QString());  // line 49: an integer 0 is an empty line
    EXPECT_EQ(sys.value(103), u"19"_s);   // line 104

    // Opened again, the dialog shows them as they were saved and OK keeps them.
    quandoApertoDatiSistema([](TFormDatSys& d) {
        // Reopening reloads the dialog from the saved file, so the spin boxes show exactly what
        // the first OK wrote.
        d.AttivaPaginaCodice(51);
        EXPECT_EQ(control<QSpinBox>(d, "SpinEditGiorni1")->value(), 0);
        d.AttivaPaginaCodice(92);
        EXPECT_EQ(control<QSpinBox>(d, "SpinEditCarattereTabelle")->value(), 19);
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    ASSERT_TRUE(shell::ui::ApriDatiSistema(0));
    EXPECT_EQ(base::impostazioni().GiorniSalvataggio1, 0);
    sys = readLines(base::PercorsoFileSys());
    EXPECT_EQ(sys.value(48), QString());
    EXPECT_EQ(sys.value(103), u"19"_s);
}

TEST_F(FormDatiSistema, Issue84_WithTheDefaultFoldersOkPutsThePdfAndXmlFoldersOnTheServer)
{
    // Mode 1 is the one where the default-folders box starts ticked. The PDF folder from SetUp
    // differs from the server folder, so a move can be observed.
    base::impostazioni().ModoCartelle = 1;
    ASSERT_TRUE(base::ScriviSys());
    const QString server = base::cartelle().CartellaServer;
    ASSERT_NE(base::cartelle().CartellaPdfDocumenti, server);
    quandoApertoDatiSistema([](TFormDatSys& d) {
        d.AttivaPaginaCodice(41);
        EXPECT_TRUE(control<QCheckBox>(d, "CheckBoxCartelleDefault")->isChecked());
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    ASSERT_TRUE(shell::ui::ApriDatiSistema(0));
    // With the box ticked, OK moves both folders to the server folder. Unlike a change of server
    // folder, this asks for no restart, as the empty rec shows.
    EXPECT_EQ(base::cartelle().CartellaPdfDocumenti, server);
    EXPECT_EQ(base::cartelle().CartellaXmlFatture, server);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
}

// A number kept in the settings file beyond what its spin box offers is shown as it is and
// kept by "OK": the dialog never changes a setting the user did not touch.
TEST_F(FormDatiSistema, Issue88_ANumberBeyondItsSpinBoxIsKeptByOk)
{
    // Each value lies beyond its spin box. Page 51 is never opened, so the backup interval also
    // checks a value held by a control the user never saw.
    base::Impostazioni& imp = base::impostazioni();
    imp.SalvataggioOk = true;
    imp.SalvaCartella1Ok = true;
    imp.GiorniSalvataggio1 = 1500;
    imp.CarattereStampa = 24;
    imp.MargineSxTab = 30;
    imp.MargineDxTab = 25;
    ASSERT_TRUE(base::ScriviSys());
    quandoApertoDatiSistema([](TFormDatSys& d) {
        d.AttivaPaginaCodice(92);
        EXPECT_EQ(control<QSpinBox>(d, "SpinEditCarattereStampa")->value(), 24);
        EXPECT_EQ(control<QSpinBox>(d, "SpinEditMargineSx")->value(), 30);
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    ASSERT_TRUE(shell::ui::ApriDatiSistema(0));
    // All four values come back unchanged, in memory and at entries 18, 48 and 114 of the settings
    // file.
    EXPECT_EQ(imp.GiorniSalvataggio1, 1500);
    EXPECT_EQ(imp.CarattereStampa, 24);
    EXPECT_EQ(imp.MargineSxTab, 30);
    EXPECT_EQ(imp.MargineDxTab, 25);
    const QStringList sys = readLines(base::PercorsoFileSys());
    EXPECT_EQ(sys.value(18), u"24"_s);    // line 19
    EXPECT_EQ(sys.value(48), u"1500"_s);  // line 49
    EXPECT_EQ(sys.value(114), u"30"_s);   // line 115
}

TEST_F(FormDatiSistema, Issue84_TheMonthlyFolderBoxExplainsItself)
{
    // Built directly rather than opened modally, and shown so that the page's controls are laid
    // out and visible.
    TFormDatSys d(0);
    d.show();
    d.AttivaPaginaCodice(51);
    EXPECT_EQ(control<QCheckBox>(d, "CheckBoxCartella3Mensile")->toolTip(),
              u"Viene creata una cartella differente per ogni mese"_s);
}

TEST_F(FormDatiSistema, SearchingSalvaListsTheBackupPagesCaptions)
{
    base::ultima().UltimoSalvataggio1 = base::ChiaveData(10, 1, 2026);  // its date shows
    TFormDatSys d(0);
    d.show();
    auto* schede = control<QTabWidget>(d, "PageControlSinistra");
    // Index 1 of the left tab widget holds the search field and its result list.
    schede->setCurrentIndex(1);
    // Typing alone fills the result list; no Enter is needed.
    QTest::keyClicks(control<QLineEdit>(d, "EditCerca"), u"salva"_s);
    auto* risultati = control<QListWidget>(d, "ListBoxCerca");
    QStringList trovate;
    for (int i = 0; i < risultati->count(); ++i)
        trovate.append(risultati->item(i)->text());
    for (const QString& attesa :
         {u"Salvataggio (backup)"_s, u"Effettuare il salvataggio dei dati"_s,
          u"Ultimo salvataggio su questa cartella effettuato il"_s})
        EXPECT_TRUE(trovate.contains(attesa)) << trovate.join(u'|').toStdString();
    // Every listed caption must itself contain the typed text, in any letter case.
    for (const QString& t : trovate)
        EXPECT_TRUE(t.contains(u"salva"_s, Qt::CaseInsensitive)) << t.toStdString();

    // Enter in the search opens the first result and leaves the dialog open.
    QTest::keyClick(control<QLineEdit>(d, "EditCerca"), Qt::Key_Return);
    // Enter opens a page rather than acting as the default OK button, so the dialog stays shown.
    EXPECT_TRUE(d.isVisible());
    // 50 is the backup page, reached through the first result.
    EXPECT_EQ(d.paginaAttiva(), 50);

    const int ultima =
        int(trovate.indexOf(u"Ultimo salvataggio su questa cartella effettuato il"_s));
    // Clicking a row opens the page of that caption and fills Label_cf with its tree path; this
    // caption belongs to the backup-folders page 51.
    QTest::mouseClick(risultati->viewport(), Qt::LeftButton, {},
                      risultati->visualItemRect(risultati->item(ultima)).center());
    EXPECT_EQ(d.paginaAttiva(), 51);
    EXPECT_EQ(control<QLabel>(d, "Label_cf")->text(), u"Salvataggio -> Cartelle di salvataggio"_s);

    // Hidden controls leave the index: with backups off their group is gone.
    d.AttivaPaginaCodice(50);
    // Unticking backups hides GroupBoxSalvare. CercaImpostazione then reruns the search, so the
    // list reflects what now shows.
    clic(control<QCheckBox>(d, "CheckBoxSalvataggio"));
    EXPECT_FALSE(control<QGroupBox>(d, "GroupBoxSalvare")->isVisibleTo(&d));
    d.CercaImpostazione();
    trovate.clear();
    for (int i = 0; i < risultati->count(); ++i)
        trovate.append(risultati->item(i)->text());
    // A caption inside the hidden group drops out, while the box's own caption stays.
    EXPECT_FALSE(trovate.contains(u"All'avvio del programma"_s));
    EXPECT_TRUE(trovate.contains(u"Effettuare il salvataggio dei dati"_s));
}

TEST_F(FormDatiSistema, Issue88_ArrowKeysInTheSearchResultsOpenTheirPage)
{
    base::ultima().UltimoSalvataggio1 = base::ChiaveData(10, 1, 2026);  // its date shows
    TFormDatSys d(0);
    d.show();
    control<QTabWidget>(d, "PageControlSinistra")->setCurrentIndex(1);
    QTest::keyClicks(control<QLineEdit>(d, "EditCerca"), u"salva"_s);
    auto* risultati = control<QListWidget>(d, "ListBoxCerca");
    // The page shown before the list gets focus, kept to check that focusing alone opens nothing.
    const int pagina = d.paginaAttiva();
    // Focusing the list makes a row current by itself: that opens nothing.
    risultati->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.paginaAttiva(), pagina);
    int ultima = -1;
    for (int i = 0; i < risultati->count(); ++i) {
        if (risultati->item(i)->text() == u"Ultimo salvataggio su questa cartella effettuato il"_s)
            ultima = i;
    }
    // The target row needs a row above it so that Down can reach it from there.
    ASSERT_GT(ultima, 0);
    // The row above is made current first and page 30 is activated afterwards, so any page change
    // seen after Down comes only from the key.
    risultati->setCurrentRow(ultima - 1);
    d.AttivaPaginaCodice(30);
    QTest::keyClick(risultati, Qt::Key_Down);
    EXPECT_EQ(d.paginaAttiva(), 51);
    EXPECT_EQ(control<QLabel>(d, "Label_cf")->text(), u"Salvataggio -> Cartelle di salvataggio"_s);
    // Home jumps to the first result, which opens the backup page 50.
    QTest::keyClick(risultati, Qt::Key_Home);
    EXPECT_EQ(d.paginaAttiva(), 50);
}

TEST_F(FormDatiSistema, TheMultiUserModeShowsOnlyTheFolderPages)
{
    // With argument 2 the tree has a single top node, and its Cartelle child is current and shows
    // page 41. Argument 0, below, gives six top nodes and opens on page 90.
    TFormDatSys d(2);
    d.show();
    auto* albero = control<QTreeWidget>(d, "TreeView1");
    ASSERT_EQ(albero->topLevelItemCount(), 1);
    EXPECT_EQ(albero->topLevelItem(0)->text(0), u"Multiutenza"_s);
    EXPECT_EQ(albero->currentItem()->text(0), u"Cartelle"_s);
    EXPECT_EQ(d.paginaAttiva(), 41);
    EXPECT_EQ(control<QLabel>(d, "Label_cf")->text(), u"Cartelle"_s);

    TFormDatSys tutto(0);
    tutto.show();
    EXPECT_EQ(control<QTreeWidget>(tutto, "TreeView1")->topLevelItemCount(), 6);
    EXPECT_EQ(tutto.paginaAttiva(), 90);
}

TEST_F(FormDatiSistema, ModifyAndReservedBoxesGateTheirControls)
{
    TFormDatSys d(0);
    d.show();
    // One row of the table: the gated control, the box that gates it, whether that box toggles
    // visibility (true) or the enabled state, and the page both are on.
    struct Caso {
        const char* controllo;
        const char* casella;
        bool visibilita;  // else enabling
        int pagina;
    };
    const std::vector<Caso> casi = {
        {"CheckBoxTouchScreen", "CheckBoxModifica", false, 92},
        {"EditNumProgrPN", "CheckBoxModifica", false, 70},
        {"CheckBoxTronca", "CheckBoxModifica", false, 30},
        {"EditFattoreScalaPdf", "CheckBoxComandiRiservati", true, 90},
        {"BitBtnRipristina", "CheckBoxComandiRiservati", true, 90},
        {"SpinEditOra", "CheckBoxSalvaGiorno", true, 50},
        {"ComboBoxScala", "CheckBoxScalaFinestre", true, 92},
        {"EditCartellaSalvataggio2", "CheckBoxCartella2", true, 51},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.controllo);
        d.AttivaPaginaCodice(c.pagina);
        auto* w = control<QWidget>(d, c.controllo);
        auto* casella = control<QCheckBox>(d, c.casella);
        // CheckBoxScalaFinestre responds only with CheckBoxModifica ticked, and click does nothing
        // on a disabled box. Modifica is therefore ticked for this case and unticked afterwards,
        // leaving later cases as they were.
        if (std::string(c.casella) == "CheckBoxScalaFinestre")
            clic(control<QCheckBox>(d, "CheckBoxModifica"));
        // isVisibleTo checks only the parent chain up to the dialog, so a control on the active
        // page counts as visible.
        const auto stato = [&] { return c.visibilita ? w->isVisibleTo(&d) : w->isEnabled(); };
        const bool prima = stato();
        // The gated state must match the box from the start, and then follow two toggles, there
        // and back.
        EXPECT_EQ(prima, casella->isChecked());
        // click is used rather than clic: it skips the visibility asserts, and on an enabled box
        // it toggles just the same.
        casella->click();
        EXPECT_EQ(stato(), !prima);
        casella->click();
        EXPECT_EQ(stato(), prima);
        if (std::string(c.casella) == "CheckBoxScalaFinestre")
            clic(control<QCheckBox>(d, "CheckBoxModifica"));
    }
}

TEST_F(FormDatiSistema, WindowSizeAndPictureCodesReachTheSettings)
{
    quandoApertoDatiSistema([](TFormDatSys& d) {
        d.AttivaPaginaCodice(92);
        // Ticking Modifica makes the scale box usable. The scale box is ticked only if it is not
        // already, since a second click would untick it.
        clic(control<QCheckBox>(d, "CheckBoxModifica"));
        auto* scala = control<QCheckBox>(d, "CheckBoxScalaFinestre");
        if (!scala->isChecked())
            clic(scala);
        auto* lista = control<QComboBox>(d, "ComboBoxScala");
        lista->setCurrentIndex(lista->findText(u"150%"_s));
        d.AttivaPaginaCodice(31);
        // The rounding button opens TFormArroSc modally and blocks inside it, so the choice of
        // ButtonNessuno is queued before the click and runs inside that nested modal loop.
        QTimer::singleShot(0, [] {
            auto* arro = qobject_cast<shell::ui::TFormArroSc*>(QApplication::activeModalWidget());
            ASSERT_NE(arro, nullptr);
            clic(control<QPushButton>(arro, "ButtonNessuno"));
        });
        clic(control<QPushButton>(d, "ButtonArrQuantita"));
        // The field must show the same description that DescrizioneArrotondamento gives for type
        // 0, the type picked by ButtonNessuno, as the saved TipoArrQuantita of 0 confirms.
        EXPECT_EQ(control<QLineEdit>(d, "EditArrQuantita")->text(), [] {
            QString t;
            shell::DescrizioneArrotondamento(0, t);
            return t;
        }());
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    ASSERT_TRUE(shell::ui::ApriDatiSistema(0));
    EXPECT_EQ(base::impostazioni().ScalaFinestre, 150);
    EXPECT_TRUE(base::impostazioni().ScalaFinestreOk);
    EXPECT_EQ(base::impostazioni().TipoArrQuantita, 0);
}

TEST_F(FormDatiSistema, TheCounterButtonWritesTheNumberAtOnce)
{
    std::vector<bool> salvataggi;
    // The save hook is replaced by a recorder, so the test sees each save and its forzato flag
    // without the counter being written anywhere.
    base::serviziAvvio().SaveNumProgrPNota = [&](bool forzato) { salvataggi.push_back(forzato); };
    base::statoRoutineVarie().NumProgrPN = 1200;
    TFormDatSys d(0);
    d.show();
    d.AttivaPaginaCodice(70);
    auto* numero = control<QLineEdit>(d, "EditNumProgrPN");
    EXPECT_EQ(numero->text(), u"1200"_s);
    // The counter is read-only until Modifica is ticked.
    EXPECT_FALSE(numero->isEnabled());
    clic(control<QCheckBox>(d, "CheckBoxModifica"));
    scrivi(numero, u"3000"_s);
    // The button stores 3000 at once and calls the save hook once with forzato true, without any
    // OK.
    clic(control<QPushButton>(d, "ButtonAggiornaNumProgr"));
    EXPECT_EQ(base::statoRoutineVarie().NumProgrPN, 3000);
    EXPECT_EQ(salvataggi, std::vector<bool>{true});
}

TEST_F(FormDatiSistema, ClosingRewritesAnExistingSearchFileWithEveryCaption)
{
    // Search file 3 is rewritten on closing only if it already exists. The first dialog checks
    // that a missing file is not created.
    const QString cerca = base::PercorsoMemoCerca(3);
    base::impostazioni().SalvataggioOk = false;  // its boxes are hidden, yet listed
    ASSERT_TRUE(base::ScriviSys());
    {
        TFormDatSys d(0);
        d.show();
        d.reject();
    }
    EXPECT_FALSE(QFile::exists(cerca));

    ASSERT_TRUE(QDir().mkpath(QFileInfo(cerca).absolutePath()));
    // An empty file is enough to make the next close write into it.
    parametritest::writeLines(cerca, {});
    {
        TFormDatSys d(0);
        d.show();
        d.reject();
    }
    const QStringList righe = readLines(cerca);
    // Each line holds the caption, the tree path and a last field, joined by a bar with three
    // spaces on each side. Captions of hidden controls are listed here, unlike in the live search.
    EXPECT_TRUE(righe.contains(u"All'avvio del programma   |   Salvataggio (backup)   |   1"_s))
        << righe.join(u'|').toStdString();
    EXPECT_TRUE(righe.contains(u"Firma 1   |   Personalizza -> Dati Utente   |   1"_s));
}

TEST_F(FormDatiSistema, HelpPaneShowsThePageTextAndEnlargesIt)
{
    // Help text for page 90, the page that a dialog built with 0 opens on, so the pane loads it at
    // once.
    const QString aiuto = base::PercorsoRtfHelp(u"FormDatSys"_s, 90);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(aiuto).absolutePath()));
    testsupport::writeBytes(aiuto, "{\\rtf1\\ansi Personalizza la stampa\\par Seconda riga\\par}");
    QStringList aperti;
    // The RTF viewer is replaced by a recorder that joins the file, the title and the three flags
    // as digits.
    shell::serviziPrincipale().VisualizzaFileRtf = [&](const QString& file, const QString& titolo,
                                                       bool stampa, bool modifica, bool word) {
        aperti.append(file + u'|' + titolo + u'|' + QString::number(stampa) +
                      QString::number(modifica) + QString::number(word));
    };
    TFormDatSys d(0);
    d.show();
    EXPECT_EQ(d.paginaAttiva(), 90);
    EXPECT_TRUE(
        control<QTextEdit>(d, "RichEdit1")->toPlainText().startsWith(u"Personalizza la stampa"_s));
    clic(control<QPushButton>(d, "SpeedButtonIngrandisci"));
    // The enlarge button opens the page's help file with the title Help, stampa and modifica true
    // and word false: the flags true, true, false become 110.
    EXPECT_EQ(aperti, QStringList{aiuto + u"|Help|110"_s});
}

// Unticking "Info" wrote the setting that enables every information pane, so OK switched off
// the panes of the other windows. The box shows or hides this dialog's pane only.
TEST_F(FormDatiSistema, Issue108_TheInfoBoxLeavesTheOtherWindowsInformationPanesOn)
{
    // Line 190 of the last-use file keeps the setting.
    base::ultima().MostraInfoRtf = false;
    // Writing the file once with each value and reading entry 189 gives both forms of the setting.
    // They must differ, or the final check could not tell them apart.
    ASSERT_TRUE(base::ScriviUltima());
    const QString spento = readLines(base::PercorsoUltima()).value(189);
    base::ultima().MostraInfoRtf = true;
    ASSERT_TRUE(base::ScriviUltima());
    const QString acceso = readLines(base::PercorsoUltima()).value(189);
    ASSERT_NE(spento, acceso);
    quandoApertoDatiSistema([](TFormDatSys& d) {
        // Unticking Info hides only this dialog's pane.
        clic(control<QCheckBox>(d, "CheckBoxHelp"));
        EXPECT_FALSE(control<QTextEdit>(d, "RichEdit1")->isVisible());
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    EXPECT_TRUE(shell::ui::ApriDatiSistema(0));
    // After OK the shared setting stays on, both in memory and in the last-use file.
    EXPECT_TRUE(base::ultima().MostraInfoRtf);
    EXPECT_EQ(readLines(base::PercorsoUltima()).value(189), acceso);
}

// The settings dialog's help pane skipped the colour the other information panes give a local
// text ("(Locale)" as its second or third line).
TEST_F(FormDatiSistema, Issue108_ALocalHelpTextTakesTheTooltipColour)
{
    struct Caso {
        int tag;
        QByteArray testo;
        bool locale;
    };
    // Two local texts, with (Locale) on the second and on the third line, and one plain text last,
    // so the pane must also return to the window colour after a local text.
    const std::vector<Caso> casi{
        {90, "{\\rtf1\\ansi Personalizza\\par (Locale)\\par Testo dello studio\\par}", true},
        {92, "{\\rtf1\\ansi Interfaccia\\par Riga\\par (Locale)\\par}", true},
        {30, "{\\rtf1\\ansi Arrotondamenti\\par Testo\\par}", false},
    };
    for (const Caso& c : casi) {
        const QString aiuto = base::PercorsoRtfHelp(u"FormDatSys"_s, c.tag);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(aiuto).absolutePath()));
        testsupport::writeBytes(aiuto, c.testo);
    }
    TFormDatSys d(0);
    d.show();
    auto* pannello = control<QTextEdit>(d, "RichEdit1");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tag);
        d.AttivaPaginaCodice(c.tag);
        // MostraHelpTag loads the text for the tag. The pane's Base colour becomes the tooltip
        // colour for a local text and the normal colour otherwise.
        d.MostraHelpTag(c.tag);
        EXPECT_EQ(pannello->palette().color(QPalette::Base),
                  QApplication::palette().color(c.locale ? QPalette::ToolTipBase : QPalette::Base));
    }
}

// A page without a help text, or the pane switched off, turned the pane back to the window
// colour after a local text: the colour changes only when a text loads.
TEST_F(FormDatiSistema, Issue109_AHelpTextThatDoesNotLoadLeavesThePaneColour)
{
    const QString aiuto = base::PercorsoRtfHelp(u"FormDatSys"_s, 90);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(aiuto).absolutePath()));
    testsupport::writeBytes(aiuto, "{\\rtf1\\ansi Personalizza\\par (Locale)\\par Testo\\par}");
    // Page 92 gets no help file, so that it reaches the not-loaded case.
    QFile::remove(base::PercorsoRtfHelp(u"FormDatSys"_s, 92));
    TFormDatSys d(0);
    d.show();
    auto* pannello = control<QTextEdit>(d, "RichEdit1");
    const QColor locale = QApplication::palette().color(QPalette::ToolTipBase);
    // The two palette colours must differ, otherwise the colour checks would pass whatever the
    // dialog did.
    ASSERT_NE(locale, QApplication::palette().color(QPalette::Base));
    d.AttivaPaginaCodice(90);
    d.MostraHelpTag(90);
    // Starting state: the local text of page 90 has set the tooltip colour.
    ASSERT_EQ(pannello->palette().color(QPalette::Base), locale);
    // A page without its text: only the path shows.
    d.AttivaPaginaCodice(92);
    d.MostraHelpTag(92);
    EXPECT_EQ(pannello->toPlainText(), base::PercorsoRtfHelp(u"FormDatSys"_s, 92));
    EXPECT_EQ(pannello->palette().color(QPalette::Base), locale);
    // "Info" unticked and ticked again on that page.
    clic(control<QCheckBox>(d, "CheckBoxHelp"));
    // Unticking and ticking Info again loads nothing, so the colour stays.
    clic(control<QCheckBox>(d, "CheckBoxHelp"));
    EXPECT_EQ(pannello->palette().color(QPalette::Base), locale);
}

// "Ultimo salvataggio su questa cartella effettuato il" was found by the search while no last
// backup date showed. Like every caption it is listed only while it shows.
TEST_F(FormDatiSistema, Issue108_TheLastBackupCaptionIsSearchableOnlyWhileADateShows)
{
    // Folder 2 starts unticked and folder 1 has a zero date, so no last-backup date shows; only
    // folder 2 has a date to show once ticked.
    base::impostazioni().SalvaCartella2Ok = false;
    base::ultima().UltimoSalvataggio1 = 0;  // never backed up
    base::ultima().UltimoSalvataggio2 = base::ChiaveData(10, 1, 2026);
    TFormDatSys d(0);
    d.show();
    control<QTabWidget>(d, "PageControlSinistra")->setCurrentIndex(1);
    QTest::keyClicks(control<QLineEdit>(d, "EditCerca"), u"ultimo"_s);
    auto* risultati = control<QListWidget>(d, "ListBoxCerca");
    const auto trovata = [risultati] {
        for (int i = 0; i < risultati->count(); ++i) {
            if (risultati->item(i)->text() ==
                u"Ultimo salvataggio su questa cartella effettuato il"_s)
                return true;
        }
        return false;
    };
    // With no date shown, the caption is not among the results for ultimo.
    EXPECT_FALSE(trovata());

    // "Cartella 2", backed up on 10/01/2026, ticked: its date shows, and the caption is found.
    d.AttivaPaginaCodice(51);
    clic(control<QCheckBox>(d, "CheckBoxCartella2"));
    ASSERT_TRUE(control<QWidget>(d, "DateTimePicker2")->isVisibleTo(&d));
    // CercaImpostazione reruns the search for the current text now that the date shows.
    d.CercaImpostazione();
    EXPECT_TRUE(trovata());
}

// The firm's heading lines were read as eight empty lines from a file that was there and could
// not be read, and a change to one of them wrote the eight over it. It is said so, and
// written over only when the user agrees.
TEST_F(FormDatiSistema, Issue106_HeadingLinesNotReadAreWrittenOverOnlyWhenAsked)
{
    // A folder in the file's place: there, and no line can be read from it.
    const QString file = shell::PercorsoIntestazioneStudio();
    // mkpath creates a directory at the heading file's own path.
    ASSERT_TRUE(QDir().mkpath(file));
    // The reply No goes to the overwrite question.
    rec.answers = {base::RispostaNo};
    quandoApertoDatiSistema([](TFormDatSys& d) {
        d.AttivaPaginaCodice(60);
        // An unreadable file leaves the heading fields empty.
        EXPECT_TRUE(control<QLineEdit>(d, "EditRiga1")->text().isEmpty());
        scrivi(control<QLineEdit>(d, "EditRiga1"), u"Studio Bianchi"_s);
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    EXPECT_TRUE(shell::ui::ApriDatiSistema(0));
    const QStringList testi = rec.texts();
    // Exactly two messages: the read error, then the question answered No.
    ASSERT_EQ(testi.size(), 2) << testi.join(u'|').toStdString();
    EXPECT_TRUE(testi[0].startsWith(u"Errore: Lettura file "_s + file)) << testi[0].toStdString();
    EXPECT_EQ(testi[1], u"Il file "_s + file +
                            u" non è stato letto: sostituirlo con le righe dei Dati Utente"_s);
    EXPECT_TRUE(QFileInfo(file).isDir()) << "nothing was written over it";
}

TEST_F(FormDatiSistema, HintsWithTheMarkLoadTheirHelpText)
{
    TFormDatSys d(0);
    d.show();
    auto* pannello = control<QTextEdit>(d, "RichEdit1");
    auto* qualunque = control<QPushButton>(d, "BitBtnOk");
    // Any control's tooltip works: the § mark followed by a number gives the help number to load.
    qualunque->setToolTip(u"Riga di aiuto §8002"_s);
    // A ToolTip help event sent straight to the button triggers what hovering would.
    QHelpEvent evento(QEvent::ToolTip, QPoint(2, 2), qualunque->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(qualunque, &evento);
    EXPECT_EQ(d.ultimoHelp(), 8002);
    // No file exists for 8002, so the pane shows the path, which ends with the dialog name and the
    // number.
    EXPECT_TRUE(pannello->toPlainText().endsWith(u"FormDatSys8002.rtf"_s))
        << pannello->toPlainText().toStdString();
}

}  // namespace

// Tab goes through each page as it is laid out, row by row and left to right within a row;
// the captions before controls share one column, as do the controls after them.
TEST_F(FormDatiSistema, TabFollowsTheLayoutAndCaptionsShareAColumn)
{
    // A fixed size keeps the layout the same for the position checks.
    TFormDatSys d(0);
    d.resize(1100, 760);
    d.show();
    // Modifica and the five boxes are ticked so that the controls they gate are visible and
    // enabled and take part in the order being checked.
    control<QCheckBox>(d, "CheckBoxModifica")->setChecked(true);
    for (const char* c : {"CheckBoxSalvataggio", "CheckBoxSalvaGiorno", "CheckBoxCartella1",
                          "CheckBoxColoriFinestre", "CheckBoxComandiRiservati"}) {
        if (!control<QCheckBox>(d, c)->isChecked())
            control<QCheckBox>(d, c)->click();
    }
    for (int codice : shell::CodiciPagine) {
        SCOPED_TRACE(codice);
        // AttivaPaginaCodice returns true for each code in CodiciPagine.
        ASSERT_TRUE(d.AttivaPaginaCodice(codice));
        QApplication::processEvents();
        // Each page widget is named TabSheet followed by its code, for example TabSheet92.
        auto* pagina = control<QWidget>(d, ("TabSheet" + std::to_string(codice)).c_str());
        std::vector<QWidget*> ordine;
        // Walks the focus chain from the dialog back round to it, keeping only the widgets Tab
        // would stop at on this page.
        for (QWidget* w = d.nextInFocusChain(); w != &d; w = w->nextInFocusChain()) {
            auto* radio = qobject_cast<QAbstractButton*>(w);
            // Spin boxes and combo boxes contain their own line edits; those inner children are
            // skipped so that each control counts once.
            const bool interno = qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                                 qobject_cast<QComboBox*>(w->parentWidget());
            // Unchecked radio buttons of an exclusive group are skipped, since Tab enters a group
            // at its checked button.
            if (w != pagina && pagina->isAncestorOf(w) && w->isVisibleTo(pagina) &&
                w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !interno &&
                !(radio && radio->autoExclusive() && !radio->isChecked()))
                ordine.push_back(w);
        }
        ASSERT_FALSE(ordine.empty());
        for (std::size_t i = 1; i < ordine.size(); ++i) {
            const QPoint a = ordine[i - 1]->mapTo(pagina, ordine[i - 1]->rect().center());
            const QPoint b = ordine[i]->mapTo(pagina, ordine[i]->rect().center());
            SCOPED_TRACE(ordine[i - 1]->objectName().toStdString() + " -> " +
                         ordine[i]->objectName().toStdString());
            // The next centre must be more than 6 px lower, or level within 6 px and further
            // right. Example: centres (100,40) then (20,44) differ by 4 in y while x goes back, so
            // this fails; (20,50) is 10 lower and passes.
            EXPECT_TRUE(b.y() > a.y() + 6 || (std::abs(b.y() - a.y()) <= 6 && b.x() > a.x()));
        }
    }

    d.AttivaPaginaCodice(92);
    QApplication::processEvents();
    // Left edge of a named widget, in dialog coordinates.
    const auto sinistra = [&](const char* nome) {
        auto* w = control<QWidget>(d, nome);
        return w->mapTo(&d, QPoint(0, 0)).x();
    };
    for (const char* l :
         {"LabelSpinEditCarattereTabelle", "LabelSpinEditAltezzaRighe", "LabelMargini",
          "LabelPanelColoreClienti", "LabelSpinEditCarattereStampa"})
        EXPECT_EQ(sinistra(l), sinistra("LabelComboBoxApertura")) << l;
    // The margins row's sx label sits in the controls column, after its caption LabelMargini in
    // the caption column.
    for (const char* c :
         {"SpinEditCarattereTabelle", "SpinEditAltezzaRighe", "LabelSpinEditMargineSx",
          "PanelColoreClienti", "SpinEditCarattereStampa"})
        EXPECT_EQ(sinistra(c), sinistra("ComboBoxApertura")) << c;
    EXPECT_EQ(control<QLabel>(d, "LabelSpinEditMargineSx")->text(), u"sx"_s);
    EXPECT_EQ(control<QLabel>(d, "LabelSpinEditMargineDx")->text(), u"dx"_s);

    // Radio groups take the width of their page; the name field says what it wants.
    d.AttivaPaginaCodice(80);
    QApplication::processEvents();
    // Both radio groups span the width of the page, so their widths match.
    EXPECT_EQ(control<QWidget>(d, "RadioGroupConvDescrizioni")->width(),
              control<QWidget>(d, "RadioGroupDopoPdf")->width());
    EXPECT_EQ(control<QLineEdit>(d, "EditNomePostazione")->placeholderText(),
              u"Inserire il Nome utente"_s);
}

TEST_F(FormDatiSistema, ShowingTheResetButtonMovesNoOtherButton)
{
    TFormDatSys d(0);
    // Fixed size for stable geometry, page 90 active and the reserved box unticked, so the reset
    // button starts hidden.
    d.resize(1000, 700);
    d.show();
    ASSERT_TRUE(d.AttivaPaginaCodice(90));
    QApplication::processEvents();
    auto* riservati = control<QCheckBox>(d, "CheckBoxComandiRiservati");
    if (riservati->isChecked())
        clic(riservati);
    QApplication::processEvents();
    auto* ripristina = control<QPushButton>(d, "BitBtnRipristina");
    ASSERT_FALSE(ripristina->isVisibleTo(&d));

    // The dialog's bottom row, whose rectangles must not move.
    const std::vector<const char*> riga = {"CheckBoxModifica", "BitBtnOk",
                                           "BitBtnHelp",       "BitBtnAnnulla",
                                           "CheckBoxHelp",     "SpeedButtonIngrandisci"};
    const auto posti = [&] {
        std::vector<QRect> r;
        for (const char* nome : riga) {
            auto* w = control<QWidget>(d, nome);
            r.push_back(QRect(w->mapTo(&d, QPoint(0, 0)), w->size()));
        }
        return r;
    };
    const std::vector<QRect> prima = posti();
    // OK's rectangle before the reset button appears.
    const QRect ok = prima[1];

    clic(riservati);
    QApplication::processEvents();
    ASSERT_TRUE(ripristina->isVisibleTo(&d));
    const std::vector<QRect> dopo = posti();
    for (std::size_t i = 0; i < riga.size(); ++i)
        EXPECT_EQ(dopo[i], prima[i]) << riga[i];
    // A click where OK was still lands on OK, never on the reset.
    EXPECT_FALSE(QRect(ripristina->mapTo(&d, QPoint(0, 0)), ripristina->size()).intersects(ok));
    // childAt the old centre of OK must still return OK.
    EXPECT_EQ(d.childAt(ok.center()), control<QWidget>(d, "BitBtnOk"));

    clic(riservati);
    QApplication::processEvents();
    EXPECT_FALSE(ripristina->isVisibleTo(&d));
    // Unticking puts every rectangle back where it was.
    EXPECT_EQ(posti(), prima);
}

// The support and update addresses were reachable only by editing brvSys.dat by hand, while
// "Aggiornamenti online" told users to set them in this dialog.
TEST_F(FormDatiSistema, Issue71_SupportAndUpdateAddressesAreSetOnThePersonalisePage)
{
    quandoApertoDatiSistema([](TFormDatSys& d) {
        d.AttivaPaginaCodice(90);
        QApplication::processEvents();
        auto* riquadro = control<QGroupBox>(d, "GroupBoxAssistenza");
        // The assistance group shows on page 90 without any reserved box ticked.
        EXPECT_TRUE(riquadro->isVisibleTo(&d));
        EXPECT_EQ(riquadro->title(), u" Assistenza e aggiornamenti "_s);
        scrivi(control<QLineEdit>(d, "EditSitoAssistenza"), u"www.assistenza.test"_s);
        scrivi(control<QLineEdit>(d, "EditEmailAssistenza"), u"aiuto@assistenza.test"_s);
        scrivi(control<QLineEdit>(d, "EditIndirizzoAggiornamenti"),
               u"https://assistenza.test/aggiornamenti/"_s);
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    EXPECT_TRUE(shell::ui::ApriDatiSistema(0));

    const QStringList sys = readLines(base::PercorsoFileSys());
    // Entries 330, 331 and 339 of the settings file hold the site, the e-mail and the update
    // address.
    EXPECT_EQ(sys.value(330), u"www.assistenza.test"_s);
    EXPECT_EQ(sys.value(331), u"aiuto@assistenza.test"_s);
    EXPECT_EQ(sys.value(339), u"https://assistenza.test/aggiornamenti/"_s);
    // The accessor functions and the print footer read the new values at once.
    EXPECT_EQ(shell::IndirizzoEmailAssistenza(), u"aiuto@assistenza.test"_s);
    EXPECT_FALSE(shell::IndirizzoPaginaAggiornamenti().isEmpty());
    EXPECT_EQ(base::PiedeStampa(), u"Stampato con Varidiro - www.assistenza.test"_s);

    // Searching for the page's words finds the new captions.
    quandoApertoDatiSistema([](TFormDatSys& d) {
        EXPECT_EQ(control<QLineEdit>(d, "EditSitoAssistenza")->text(), u"www.assistenza.test"_s);
        // The search field is typed into directly. Results are trimmed because captions such as
        // the group title carry blanks, so " Assistenza e aggiornamenti " becomes "Assistenza e
        // aggiornamenti".
        scrivi(control<QLineEdit>(d, "EditCerca"), u"aggiornamenti"_s);
        const QStringList attese = {u"Assistenza e aggiornamenti"_s,
                                    u"Indirizzo degli aggiornamenti"_s};
        QStringList trovate;
        auto* lista = control<QListWidget>(d, "ListBoxCerca");
        for (int i = 0; i < lista->count(); ++i)
            trovate.append(lista->item(i)->text().trimmed());
        for (const QString& a : attese)
            EXPECT_TRUE(trovate.contains(a)) << trovate.join(u'|').toStdString();
        clic(control<QPushButton>(d, "BitBtnAnnulla"));
    });
    // False because this dialog was closed with Annulla.
    EXPECT_FALSE(shell::ui::ApriDatiSistema(0));
}

// Ticking "Attiva tutti i comandi riservati del programma" showed two rows above the others
// of its page, which jumped down under the mouse.
TEST_F(FormDatiSistema, Issue71_ShowingTheReservedControlsMovesNoOtherRowOfTheirPage)
{
    TFormDatSys d(0);
    d.resize(1000, 700);
    d.show();
    ASSERT_TRUE(d.AttivaPaginaCodice(90));
    QApplication::processEvents();
    auto* riservati = control<QCheckBox>(d, "CheckBoxComandiRiservati");
    if (riservati->isChecked())
        clic(riservati);
    QApplication::processEvents();
    auto* scala = control<QWidget>(d, "EditFattoreScalaPdf");
    ASSERT_FALSE(scala->isVisibleTo(&d));

    auto* pagina = control<QWidget>(d, "TabSheet90");
    std::vector<QWidget*> altri;
    // Every named, visible widget of page 90 except Qt's own qt_ children. At least 8 are required
    // so that the check means something.
    for (QWidget* w : pagina->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && w->isVisibleTo(pagina) &&
            !w->objectName().startsWith(u"qt_"_s))
            altri.push_back(w);
    }
    ASSERT_GE(altri.size(), 8u);
    const auto posti = [&] {
        std::vector<QRect> r;
        for (QWidget* w : altri)
            r.push_back(QRect(w->mapTo(pagina, QPoint(0, 0)), w->size()));
        return r;
    };
    const std::vector<QRect> prima = posti();

    clic(riservati);
    QApplication::processEvents();
    // Both reserved rows now show, and every widget collected before must keep its rectangle.
    ASSERT_TRUE(scala->isVisibleTo(&d));
    ASSERT_TRUE(control<QWidget>(d, "CheckBoxConversione")->isVisibleTo(&d));
    const std::vector<QRect> dopo = posti();
    for (std::size_t i = 0; i < altri.size(); ++i)
        EXPECT_EQ(dopo[i], prima[i]) << altri[i]->objectName().toStdString();
}

namespace {

// A "Cartella Server" holding a cash book but no slot table gets one on a network, without
// which every lock and the exit said "Rete non disponibile, riprovare (1)". A folder already
// in use keeps its tables. (A folder that is not there is not made: issue 87.)
TEST_F(FormDatiSistema, Issue80_ANewServerFolderOnANetworkGetsItsSlotTable)
{
    // Multi-user mode is on as workstation 1 in mode 1. CreaRecMultiUt builds the tables of the
    // current server folder, and ScriviSys saves the settings.
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    base::impostazioni().ModoCartelle = 1;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    ASSERT_TRUE(base::ScriviSys());

    const QString nuovo = dir.path() + u"/Nuovo/"_s;
    ASSERT_TRUE(QDir().mkpath(nuovo));
    // The new folder gets the two data files copied from the source tree's data folder, but no
    // slot tables.
    const QString dati = testsupport::sourceRoot() + u"/data/"_s;
    for (const QString& file : {u"Conti.Dat"_s, u"CodCassa.cmv"_s})
        ASSERT_TRUE(QFile::copy(dati + file, nuovo + file));
    quandoApertoDatiSistema([nuovo](TFormDatSys& d) {
        d.AttivaPaginaCodice(41);
        scrivi(control<QLineEdit>(d, "EditCartellaServer"), nuovo);
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    ASSERT_TRUE(shell::ui::ApriDatiSistema(0));
    ASSERT_EQ(base::cartelle().CartellaServer, nuovo);
    for (const char* file : {"InfoMu.dat", "InfoMuCf.dat"})
        EXPECT_TRUE(QFileInfo::exists(nuovo + QString::fromLatin1(file))) << file;
    // The table must hold NumRecordInfoMu records of 4 bytes each.
    EXPECT_EQ(QFileInfo(nuovo + u"InfoMu.dat"_s).size(), qint64(base::NumRecordInfoMu) * 4);

    // The program goes on, and at "Fine", on the new folder without a word about the network.
    rec.clear();
    // Locking and releasing slot 5 and refreshing this workstation's presence all return 0 on the
    // new folder and record no message.
    EXPECT_EQ(base::BloccaSlotMultiUt(5, false), 0);
    EXPECT_EQ(base::LiberaSlotMultiUt(5, false, false), 0);
    bool forza = true;
    EXPECT_EQ(base::AggiornaPresenzaPostazione(forza), 0);
    base::LiberaPresenzaPostazione();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();

    // Back to a folder in use: its slot table is not reset under the other workstations.
    const QString vecchio = dir.path() + u"/Server/"_s;
    // Changing four bytes at offset 24 gives the old table contents of its own, so the byte
    // comparison after OK shows whether switching back rewrote it.
    QFile tabella(vecchio + u"InfoMu.dat"_s);
    ASSERT_TRUE(tabella.open(QIODevice::ReadWrite));
    ASSERT_TRUE(tabella.seek(4 * 6));
    tabella.write(QByteArray("\x01\x00\x00\x00", 4));
    tabella.close();
    const QByteArray prima = readBytes(vecchio + u"InfoMu.dat"_s);
    quandoApertoDatiSistema([vecchio](TFormDatSys& d) {
        d.AttivaPaginaCodice(41);
        scrivi(control<QLineEdit>(d, "EditCartellaServer"), vecchio);
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    ASSERT_TRUE(shell::ui::ApriDatiSistema(0));
    // Switching back left those bytes as they were.
    EXPECT_EQ(readBytes(vecchio + u"InfoMu.dat"_s), prima);
}

}  // namespace

namespace {

// On a network too, a server folder that is not there is neither made nor given a slot
// table, a cash book or shared files; the folder is saved for the next start, which asks.
TEST_F(FormDatiSistema, Issue87_AMissingServerFolderIsNotMadeOnANetworkEither)
{
    // startingData points at the source tree's data folder, yet none of its files may reach the
    // missing folder.
    base::statoAvvio().startingData = testsupport::sourceRoot() + u"/data"_s;
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    ASSERT_TRUE(base::ScriviSys());

    const QString manca = dir.path() + u"/Manca/Server/"_s;
    quandoApertoDatiSistema([manca](TFormDatSys& d) {
        d.AttivaPaginaCodice(41);
        scrivi(control<QLineEdit>(d, "EditCartellaServer"), manca);
        clic(control<QPushButton>(d, "BitBtnOk"));
    });
    ASSERT_TRUE(shell::ui::ApriDatiSistema(0));
    // Not even the parent folder Manca was made.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"/Manca"_s));
    // The chosen folder is still saved as the first line of the system folders file.
    EXPECT_EQ(readLines(base::PercorsoCartelleSistema()).value(0), manca);
    // The restart message is the only one shown.
    EXPECT_EQ(
        rec.texts(),
        QStringList{u"Uscire e rientrare nel programma per consentire il caricamento dei dati"_s});
}

}  // namespace

namespace {

// After a search result showed its page, the tree still marked "Personalizza": a click on it
// showed nothing, so the tree and the page disagreed until another node was chosen.
TEST_F(FormDatiSistema, Issue98_AClickOnTheNodeAlreadySelectedShowsItsPage)
{
    TFormDatSys d(0);
    d.show();
    // The dialog is made the active window so that focus changes in the tree behave as they do for
    // a user.
    QApplication::setActiveWindow(&d);
    auto* albero = control<QTreeWidget>(d, "TreeView1");
    ASSERT_TRUE(albero->currentItem());
    EXPECT_EQ(albero->currentItem()->text(0), u"Personalizza"_s);
    EXPECT_EQ(d.paginaAttiva(), 90);

    auto* schede = control<QTabWidget>(d, "PageControlSinistra");
    schede->setCurrentIndex(1);
    QTest::keyClicks(control<QLineEdit>(d, "EditCerca"), u"salva"_s);
    auto* risultati = control<QListWidget>(d, "ListBoxCerca");
    ASSERT_GT(risultati->count(), 0);
    // Clicking the first result opens page 50, while the tree's current node stays Personalizza.
    QTest::mouseClick(risultati->viewport(), Qt::LeftButton, {},
                      risultati->visualItemRect(risultati->item(0)).center());
    ASSERT_EQ(d.paginaAttiva(), 50);

    schede->setCurrentIndex(0);
    // A click on the node that is already current must show its page again.
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {},
                      albero->visualItemRect(albero->currentItem()).center());
    EXPECT_EQ(d.paginaAttiva(), 90);
    EXPECT_EQ(control<QLabel>(d, "Label_cf")->text(), u"Personalizza"_s);

    // Enter on the node shows it too, and the focus arriving at the tree shows nothing.
    d.AttivaPaginaCodice(50);
    // Focus arriving by Tab keeps page 50; only Enter shows the node's page.
    albero->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(d.paginaAttiva(), 50);
    QTest::keyClick(albero, Qt::Key_Return);
    EXPECT_EQ(d.paginaAttiva(), 90);
}

// The search listed the data folder by the caption of the multi-user mode, "Cartella Server",
// which a single-user installation never shows; the search file it rewrites did the same.
TEST_F(FormDatiSistema, Issue98_TheSearchListsTheFolderByTheCaptionItShows)
{
    const QString cerca = base::PercorsoMemoCerca(3);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cerca).absolutePath()));
    // Runs once for each mode. The search file is emptied each time so that closing rewrites it.
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-user" : "single-user");
        base::impostazioni().MultiutenteOk = multi;
        parametritest::writeLines(cerca, {});
        // The caption shown on page 41 depends on the mode; the other caption must appear neither
        // in the results nor in the file.
        const QString mostrata = multi ? u"Cartella Server"_s : u"Cartella Dati"_s;
        const QString altra = multi ? u"Cartella Dati"_s : u"Cartella Server"_s;
        {
            TFormDatSys d(0);
            d.show();
            d.AttivaPaginaCodice(41);
            EXPECT_EQ(control<QLabel>(d, "LabelEditCartellaServer")->text(), mostrata);
            control<QTabWidget>(d, "PageControlSinistra")->setCurrentIndex(1);
            QTest::keyClicks(control<QLineEdit>(d, "EditCerca"), u"cartella"_s);
            auto* risultati = control<QListWidget>(d, "ListBoxCerca");
            QStringList trovate;
            for (int i = 0; i < risultati->count(); ++i)
                trovate.append(risultati->item(i)->text());
            EXPECT_TRUE(trovate.contains(mostrata)) << trovate.join(u'|').toStdString();
            EXPECT_FALSE(trovate.contains(altra)) << trovate.join(u'|').toStdString();
            // Closing with reject rewrites the existing search file.
            d.reject();
        }
        const QStringList righe = readLines(cerca);
        EXPECT_TRUE(righe.contains(mostrata + u"   |   Archivi -> Cartelle   |   1"_s))
            << righe.join(u'|').toStdString();
        EXPECT_FALSE(righe.contains(altra + u"   |   Archivi -> Cartelle   |   1"_s));
    }
}

}  // namespace

TEST_F(FormDatiSistema, Issue98_TheOpeningModesReadWithTheirBlanks)
{
    QStringList voci;
    quandoApertoDatiSistema([&voci](TFormDatSys& d) {
        d.AttivaPaginaCodice(92);
        // The item texts are collected while the dialog is open and compared after it closes.
        auto* lista = control<QComboBox>(d, "ComboBoxApertura");
        for (int i = 0; i < lista->count(); ++i)
            voci << lista->itemText(i);
        clic(control<QPushButton>(d, "BitBtnAnnulla"));
    });
    // The result is not checked, because the dialog is closed with Annulla.
    shell::ui::ApriDatiSistema(0);
    // Leading and trailing blanks are part of each item text and are compared exactly.
    EXPECT_EQ(voci, QStringList({u" nello schermo principale "_s, u" nella finestra principale"_s,
                                 u" libera"_s, u" nel 1° e/o 2° schermo"_s,
                                 u" agganciate alla principale"_s}));
}

/*
 * Exercises the main window TForm1 through the Form1Fixture: each test replaces callbacks in
 * ServiziPrincipale with lambdas that record their calls in local variables or fixture fields,
 * starts the window with avvia(), and then checks captions, status-bar panels, menu entries and
 * their enabled or visible state, timers, and the files the window writes (access log, position
 * file, presence record). The fixture fields conti, contoAttivo and schedaUnica feed the account
 * stubs that SetUp installs. The fields attivati, mesi and schede hold what the window asked for.
 * Tests set these fields and the stubs before avvia() when the start-up itself must see them.
 */
#include "base/impostazioni_sistema.h"
#include "base/testo.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell/ui/menu.h"
#include "shell_ui/form1_fixture.h"
#include "support/control.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell;
using namespace shell::ui;

namespace {

class Form1 : public form1test::Form1Fixture {
protected:
    // Runs the fixture's own SetUp first and only then assigns the account callbacks, so these
    // four assignments come after any setup that fixture does.
    void SetUp() override
    {
        Form1Fixture::SetUp();
        // The cash book as the window sees it, without the cash book.
        ServiziPrincipale& s = serviziPrincipale();
        // Each lambda captures this and reads the fields on every call, so a test that changes
        // conti or contoAttivo changes what the window sees on its next query.
        s.descrizioniConti = [this] { return conti; };
        // schedaUnica travels with the active account's name; setting it to true makes the current
        // account a single-sheet one (see the single-sheet test).
        s.contoAttivo = [this] { return ContoAttivoPrincipale{contoAttivo, schedaUnica}; };
        // Every request is logged, including an empty name, but only a non-empty name becomes the
        // active account; attivati therefore keeps the exact order of activations.
        s.AttivaContoDaDescrizione = [this](const QString& d) {
            attivati.append(d);
            if (!d.isEmpty())
                contoAttivo = d;
        };
        // The window's index is 1-based: n = 2 returns conti[1] ("Banca" by default), and an
        // out-of-range n gives an empty QString through QStringList::value.
        s.DescrizioneContoN = [this](int n) { return conti.value(n - 1); };
    }

    // Returns the object names of the menu's actions in their menu order, which lets the menu
    // tests compare structure rather than captions.
    static QStringList nomiVoci(const QMenu* menu)
    {
        QStringList nomi;
        for (const QAction* a : menu->actions())
            nomi.append(a->objectName());
        return nomi;
    }

    QString pannello(int i) const
    {
        // Panels are found by object name "StatusBar1_Panel" plus the index; the qPrintable buffer
        // lives until the end of the full expression, which is long enough for the lookup.
        return control<QLabel>(finestra, qPrintable(u"StatusBar1_Panel"_s + QString::number(i)))
            ->text();
    }

    // The month commands need both of these callbacks; a test that skips this helper sees them
    // disabled.
    void installaMesi()
    {
        ServiziPrincipale& s = serviziPrincipale();
        // Records every (month, year) the window makes active, in call order.
        s.impostaMeseAttivo = [this](int mese, int anno) { mesi.emplace_back(mese, anno); };
        // Counts sheet openings and always reports success.
        s.ApriSchedaMensile = [this] {
            ++schede;
            return true;
        };
    }

    // Two accounts by default; tests overwrite the list before avvia() when the start-up must list
    // other accounts.
    QStringList conti = {u"Cassa"_s, u"Banca"_s};
    QString contoAttivo = u"Cassa"_s;
    bool schedaUnica = false;
    QStringList attivati;
    std::vector<std::pair<int, int>> mesi;
    int schede = 0;
};

// The blank "  " entry is left out of the selector and the rest come out sorted, while the account
// reported active stays selected and is activated once at start.
TEST_F(Form1, StartShowsCaptionStatusBarAndTheActiveAccount)
{
    conti = {u"Cassa"_s, u"  "_s, u"Banca Intesa"_s, u"Auto"_s};
    TForm1& f = avvia();
    ASSERT_TRUE(f.avvioCompletato());

    EXPECT_EQ(f.windowTitle(), u"Varidiro 2 - Varidiro Veziz Orur"_s);
    EXPECT_EQ(pannello(0), u" Versione: Monoutente del "_s + DataProgramma());
    EXPECT_FALSE(DataProgramma().isEmpty());
    EXPECT_EQ(pannello(1), u" Origine: "_s + base::cartelle().CartellaProgramma);
    EXPECT_EQ(pannello(2), u" Lavoro: "_s + base::cartelle().CartellaPrimaNota);
    EXPECT_EQ(base::ultima().DataProgrammaUltima, DataProgramma());

    QStringList voci;
    for (int i = 0; i < control<QComboBox>(f, "ComboBox1")->count(); ++i)
        voci.append(control<QComboBox>(f, "ComboBox1")->itemText(i));
    EXPECT_EQ(voci, (QStringList{u"Auto"_s, u"Banca Intesa"_s, u"Cassa"_s}));
    EXPECT_EQ(control<QComboBox>(f, "ComboBox1")->currentText(), u"Cassa"_s);
    EXPECT_EQ(attivati.value(0), u"Cassa"_s);

    // After a normal start the access log holds exactly one line, the start entry; the closing
    // test expects a second one.
    const QStringList log = leggi(percorsoLogAccessi());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(u"| Inizio:"_s)) << log[0].toStdString();
    // The about box shows at the first activation, as the settings ask by default.
    EXPECT_TRUE(attendi([this] { return modali.contains(u"Versione"_s); }));
    // The first-activation flag is already cleared once the about box has been shown.
    EXPECT_FALSE(statoProgramma().PrimaAttivazioneOk);
    EXPECT_FALSE(statoAttesa().mostrata);
}

TEST_F(Form1, MultiUserCaptionStatusBarAndUnlockCommand)
{
    preparaInstallazione();
    // The file's single line "3" is the user count that appears as "Utente 1-3" in the caption and
    // "3 utenti" in panel 0.
    scrivi(m_base + u"Dati/Sys/Multiutente.dat"_s, {u"3"_s});
    TForm1& f = avvia();
    ASSERT_TRUE(f.avvioCompletato());
    EXPECT_EQ(f.windowTitle(), u"Varidiro 2 - Varidiro Veziz Orur - Utente 1-3 "_s);
    EXPECT_EQ(pannello(0), u" Versione: Multiutente 3 utenti del "_s + DataProgramma());
    // With no workstation name set the title keeps a trailing space after the product name.
    EXPECT_EQ(statoProgramma().TitoloApplicazione, u"Varidiro "_s);
    // The wait result is ignored here; the next line does the actual check.
    attendi([&f] { return f.voce(u"SbloccaArchivi1"_s)->isVisible(); });
    EXPECT_TRUE(f.voce(u"SbloccaArchivi1"_s)->isVisible());
}

// In multi-user mode the application's title names the workstation. It was made Qt's display
// name, which X11 appends to every window's caption ("Versione — Varidiro Cassa 2", an
// untitled box "  — Varidiro Cassa 2"): Qt's display name stays as it was, and the main
// window's caption names the workstation (issue 97).
TEST_F(Form1, Issue97_InMultiUserModeQtsDisplayNameStaysAndTheMainCaptionNamesTheWorkstation)
{
    preparaInstallazione();
    scrivi(m_base + u"Dati/Sys/Multiutente.dat"_s, {u"3"_s});
    TForm1& f = avvia();
    ASSERT_TRUE(f.avvioCompletato());
    const QString nomeQt = QGuiApplication::applicationDisplayName();
    // Changing only the setting and then refreshing the state shows how a new workstation name
    // reaches the title and the caption.
    base::impostazioni().NomePostazione = u"Cassa 2"_s;
    f.AggiornaStatoProgramma(false);
    EXPECT_EQ(statoProgramma().TitoloApplicazione, u"Varidiro Cassa 2"_s);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), nomeQt);
    EXPECT_FALSE(QGuiApplication::applicationDisplayName().contains(u"Cassa 2"_s));
    EXPECT_TRUE(f.windowTitle().contains(u"Utente 1-3 Cassa 2"_s)) << f.windowTitle().toStdString();
    // Restores Qt's application display name so later tests in the same process start from an
    // empty one.
    QGuiApplication::setApplicationDisplayName(QString());
}

// In multi-user mode the task-bar title (the product's name and the workstation's) was kept
// and never shown: it is the main window's icon text. Alone on a machine the task bar shows
// the caption.
TEST_F(Form1, Issue108_InMultiUserModeTheTaskBarNamesTheWorkstation)
{
    // Both rounds reinstall and delete Multiutente.dat, so the single-user round never inherits
    // the file. Each round closes its window so the next avvia() starts a fresh one.
    for (const bool multiutente : {false, true}) {
        SCOPED_TRACE(multiutente);
        preparaInstallazione();
        QFile::remove(m_base + u"Dati/Sys/Multiutente.dat"_s);
        if (multiutente)
            scrivi(m_base + u"Dati/Sys/Multiutente.dat"_s, {u"3"_s});
        TForm1& f = avvia();
        ASSERT_TRUE(f.avvioCompletato());
        EXPECT_EQ(f.windowIconText(), multiutente ? u"Varidiro "_s : QString());
        base::impostazioni().NomePostazione = u"Cassa 2"_s;
        f.AggiornaStatoProgramma(false);
        EXPECT_EQ(f.windowIconText(), multiutente ? u"Varidiro Cassa 2"_s : QString());
        f.close();
    }
}

// Another running workstation writes its token into this workstation's presence record.
void occupaPresenza(std::int32_t token)
{
    QFile f(base::PercorsoInfoMu());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(4 * base::impostazioni().NumPostazione));
    const char byte[4] = {char(token & 0xFF), char((token >> 8) & 0xFF), char((token >> 16) & 0xFF),
                          char((token >> 24) & 0xFF)};
    ASSERT_EQ(f.write(byte, 4), 4);
    base::statoMultiutente().ProssimaPresenza = 0;
}

// A token other than this copy's own (its token + 1) in its presence record means another
// workstation uses the same code.
TEST_F(Form1, DuplicateWorkstationCodeOpensTheSettingsAndClosesWhenStillTaken)
{
    preparaInstallazione();
    scrivi(m_base + u"Dati/Sys/Multiutente.dat"_s, {u"2"_s});
    bool cambiaCodice = true;
    std::vector<int> modi;
    // Records each mode the settings dialog is opened with. While cambiaCodice is true, the stub
    // writes 0 into the record to simulate choosing a free code.
    serviziPrincipale().ApriDatiSistema = [&](int modo) {
        modi.push_back(modo);
        if (cambiaCodice)
            occupaPresenza(0);  // the user picked a free code
        return true;
    };
    TForm1& f = avvia();
    ASSERT_TRUE(f.avvioCompletato());
    ASSERT_FALSE(base::statoMultiutente().ForzaPresenza);

    // Clears earlier messages so only the duplicate-code warning is looked for.
    presenter.clear();
    occupaPresenza(base::statoMultiutente().TokenPresenza + 1);
    // First check: the dialog opens in mode 2, the stub frees the record, and the update returns
    // false with the window still open.
    EXPECT_FALSE(f.AggiornaStatoProgramma(false));
    EXPECT_TRUE(
        presenter.texts().join(u'\n').contains(u"Codice identificativo utente duplicato"_s));
    EXPECT_EQ(modi, std::vector<int>{2});
    EXPECT_TRUE(f.isVisible());

    // Second round: the dialog opens again but leaves the record taken. Before the check, the
    // message clock is moved a minute ahead. The update then returns true and the window closes.
    cambiaCodice = false;
    occupaPresenza(base::statoMultiutente().TokenPresenza + 1);
    base::statoMessaggi().now = [] { return QDateTime::currentDateTime().addSecs(60); };
    EXPECT_TRUE(f.AggiornaStatoProgramma(false));
    EXPECT_EQ(modi.size(), 2u);
    EXPECT_TRUE(attendi([&f] { return !f.isVisible(); }));
    // The code is the other workstation's: this copy leaves its record and logs no exit.
    EXPECT_FALSE(leggi(percorsoLogAccessi()).join(u'\n').contains(u"Fine:"_s));
}

// The fixture's working date is in January 2024, so the current month is January and the previous
// one December 2023. The toolbar caption for December is cut to seven characters ("Dicembr").
TEST_F(Form1, MonthCommandsOfJanuary2024)
{
    installaMesi();
    TForm1& f = avvia();
    EXPECT_EQ(f.voce(u"Meseatt1"_s)->text(), u"P.N. di Gennaio"_s);
    EXPECT_EQ(f.pulsante(u"ToolButton_Meseatt1"_s)->text(), u"Gennaio"_s);
    EXPECT_EQ(f.pulsante(u"ToolButton_Meseatt1"_s)->toolTip(),
              u"Visualizza la scheda di Prima Nota del mese di Gennaio"_s);
    EXPECT_EQ(f.voce(u"Meseprec1"_s)->text(), u"P.N. di Dicembre"_s);
    EXPECT_EQ(f.pulsante(u"ToolButton_Meseprec1"_s)->text(), u"Dicembr"_s);
    // Entry k is k + 1 months back: _01 is two months back (November 2023), _12 is thirteen back
    // (December 2022). The p0k1 actions carry the same captions.
    EXPECT_EQ(f.voce(u"Mesiprecedenti1_01"_s)->text(), u"Novembre 2023"_s);
    EXPECT_EQ(f.voce(u"Mesiprecedenti1_12"_s)->text(), u"Dicembre 2022"_s);
    EXPECT_EQ(f.voce(u"p011"_s)->text(), u"Novembre 2023"_s);
    EXPECT_EQ(f.voce(u"p121"_s)->text(), u"Dicembre 2022"_s);

    // Entry k opens the sheet k + 1 months back; the current month is the working one.
    f.voce(u"Mesiprecedenti1_01"_s)->trigger();
    f.voce(u"Mesiprecedenti1_12"_s)->trigger();
    f.voce(u"p031"_s)->trigger();
    f.voce(u"Meseprec1"_s)->trigger();
    f.pulsante(u"ToolButton_Meseatt1"_s)->click();
    // Traced: _01 → (11, 2023), _12 → (12, 2022), p031 → four months back (9, 2023), Meseprec →
    // (12, 2023), Meseatt → (1, 2024). Each of the five commands also opened a sheet, hence schede
    // == 5.
    const std::vector<std::pair<int, int>> attesi = {
        {11, 2023}, {12, 2022}, {9, 2023}, {12, 2023}, {1, 2024}};
    EXPECT_EQ(mesi, attesi);
    EXPECT_EQ(schede, 5);
}

TEST_F(Form1, MonthCommandsStayDisabledWithoutTheMonthlySheet)
{
    // Without installaMesi every month command, the sheet command and monthly balances stay
    // disabled, yet the caption of the current month is still filled in.
    TForm1& f = avvia();
    for (const QString& nome : {u"Meseatt1"_s, u"Meseprec1"_s, u"Mesiprecedenti1_01"_s, u"p121"_s,
                                u"ApriScheda1"_s, u"SaldiMensili1"_s}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_FALSE(f.voce(nome)->isEnabled());
    }
    EXPECT_FALSE(f.pulsante(u"ToolButton_Mesiprecedenti1"_s)->isEnabled());
    EXPECT_EQ(f.voce(u"Meseatt1"_s)->text(), u"P.N. di Gennaio"_s);
}

TEST_F(Form1, SingleSheetAccountDisablesCurrentAndPreviousMonthAndMonthlyBalances)
{
    installaMesi();
    // Gives the monthly-balances command a service so that its later disabled state comes only
    // from the single-sheet account.
    serviziPrincipale().ApriSaldiMensili = [] {};
    conti = {u"Cassa"_s, u"Mutuo"_s};
    TForm1& f = avvia();
    EXPECT_TRUE(f.voce(u"Meseatt1"_s)->isEnabled());

    // The flag is read through the contoAttivo stub on the next query, so it must be set before
    // the selector change is handled.
    schedaUnica = true;
    control<QComboBox>(f, "ComboBox1")
        ->setCurrentIndex(control<QComboBox>(f, "ComboBox1")->findText(u"Mutuo"_s));
    // The change handler is called directly after the index is set, so the new account is
    // activated and the commands are re-evaluated.
    f.ComboBox1Change();
    EXPECT_EQ(attivati.last(), u"Mutuo"_s);
    for (const QString& nome : {u"Meseatt1"_s, u"Meseprec1"_s, u"SaldiMensili1"_s}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_FALSE(f.voce(nome)->isEnabled());
        EXPECT_FALSE(f.pulsante(u"ToolButton_"_s + nome)->isEnabled());
    }
    // Older months stay available for a single-sheet account; only the current month, the previous
    // month and monthly balances are turned off.
    EXPECT_TRUE(f.voce(u"Mesiprecedenti1_01"_s)->isEnabled());
    EXPECT_TRUE(f.voce(u"p011"_s)->isEnabled());
}

TEST_F(Form1, MenusHoldEveryEntryInOrder)
{
    TForm1& f = avvia();
    // Each top-level menu with its entries in menu order; a missing, extra or reordered entry
    // fails the comparison.
    const std::vector<std::pair<QMenu*, QStringList>> attesi = {
        {control<QMenu>(f, "Pnota1"),
         {u"ScegliConto1"_s, u"ApriScheda1"_s, u"Mesiprecedenti1"_s, u"Meseprec1"_s, u"Meseatt1"_s,
          u"RegMultipla1"_s, u"CodiciMovimento1"_s, u"Conti1"_s, u"Modcodicidaa1"_s,
          u"Cancella1"_s}},
        {control<QMenu>(f, "Analisi1"),
         {u"Ricerca1"_s, u"Grafici1"_s, u"Bilancio1"_s, u"SaldiMensili1"_s, u"SaldiTotali1"_s,
          u"PrimaNota1"_s}},
        {control<QMenu>(f, "Utilit1"),
         {u"DatiSistema1"_s, u"Calcolatrice2"_s, u"Lettere1"_s, u"FatturaElettronica1"_s,
          u"SalvataggioPeriodico1"_s, u"Logprogramma1"_s, u"ControlloAccessi1"_s,
          u"SbloccaArchivi1"_s, u"Mettiinpausa1"_s, u"ApriCartella1"_s}},
        {control<QMenu>(f, "Help1"),
         {u"AvviaTeleassistenza1"_s, u"Versione1"_s, u"AssistenzaTelefonica1"_s,
          u"Aggiornamentionline1"_s, u"ComeutilizzarlosuunachiavettaUSB1"_s,
          u"ComedisinstallareilProgramma1"_s, u"Aggiornamenti1"_s, u"Manuale1"_s,
          u"ManualeinPDF1"_s}},
    };
    for (const auto& [menu, voci] : attesi) {
        SCOPED_TRACE(menu->objectName().toStdString());
        EXPECT_EQ(nomiVoci(menu), voci);
    }
    EXPECT_EQ(control<QMenu>(f, "Pnota1")->title(), u"&Prima Nota"_s);
    EXPECT_EQ(control<QMenu>(f, "Analisi1")->title(), u"&Ricerca-Analisi"_s);
    EXPECT_EQ(control<QMenu>(f, "Utilit1")->title(), u"&Utilità"_s);
    EXPECT_EQ(control<QMenu>(f, "Help1")->title(), u"&Help"_s);
    // The folder submenu has four entries and the months-back submenu twelve, matching
    // Mesiprecedenti1_01 to _12.
    EXPECT_EQ(f.voce(u"ApriCartella1"_s)->menu()->actions().size(), 4);
    EXPECT_EQ(
        nomiVoci(f.voce(u"FatturaElettronica1"_s)->menu()),
        (QStringList{u"ParametriFirma1"_s, u"ParametriPec1"_s, u"DatiDittaFE1"_s,
                     u"StampaFatture1"_s, u"EsportaFatture1"_s, u"CreaXmlFatture1"_s,
                     u"StampaDdt1"_s, u"EsportaDdt1"_s, u"StampaOrdini1"_s, u"EsportaOrdini1"_s}));
    EXPECT_EQ(f.voce(u"Mesiprecedenti1"_s)->menu()->actions().size(), 12);
    EXPECT_EQ(f.voce(u"Mettiinpausa1"_s)->shortcut(), QKeySequence(u"Ctrl+Z"_s));
    EXPECT_EQ(f.voce(u"Manuale1"_s)->shortcut(), QKeySequence(u"Ctrl+M"_s));
    EXPECT_EQ(f.voce(u"AvviaTeleassistenza1"_s)->shortcut(), QKeySequence(u"F12"_s));
    EXPECT_EQ(f.pulsante(u"ToolButton_RegMultipla1"_s)->text(), u"Reg.P.N."_s);
}

TEST_F(Form1, Issue88_EveryMenuEntryHasItsCaption)
{
    TForm1& f = avvia();
    // Expected caption for each entry, including the & that marks its keyboard accelerator; an
    // entry missing from the window stops its case at the ASSERT_NE.
    const std::vector<std::pair<QString, QString>> attese = {
        {u"ScegliConto1"_s, u"&Scegli Conto"_s},
        {u"ApriScheda1"_s, u"&Apri Scheda di P.N."_s},
        {u"Mesiprecedenti1"_s, u"Scheda P.N. mesi precedenti"_s},
        {u"RegMultipla1"_s, u"Registrazioni di P.N."_s},
        {u"CodiciMovimento1"_s, u"Codici Mo&vimento"_s},
        {u"Conti1"_s, u"&Conti"_s},
        {u"Modcodicidaa1"_s, u"Modifica da ... a"_s},
        {u"Cancella1"_s, u"Cancella"_s},
        {u"Ricerca1"_s, u"&Ricerca"_s},
        {u"Grafici1"_s, u"&Grafici"_s},
        {u"Bilancio1"_s, u"&Bilancio"_s},
        {u"SaldiMensili1"_s, u"Saldi &Mensili"_s},
        {u"SaldiTotali1"_s, u"&Totali Conti"_s},
        {u"PrimaNota1"_s, u"&Riepilogo"_s},
        {u"DatiSistema1"_s, u"&Dati Sistema"_s},
        {u"Calcolatrice2"_s, u"Calcolatrice"_s},
        {u"SalvataggioPeriodico1"_s, u"&Salvataggio Dati"_s},
        {u"Logprogramma1"_s, u"Log Programma"_s},
        {u"ControlloAccessi1"_s, u"Controllo Accessi"_s},
        {u"SbloccaArchivi1"_s, u"Sblocca Archivi"_s},
        {u"Mettiinpausa1"_s, u"Metti in Pausa"_s},
        {u"ApriCartella1"_s, u"Apri Cartella ..."_s},
        {u"Livellosuperiore1"_s, u"Livello superiore"_s},
        {u"Programma1"_s, u"Programma"_s},
        {u"ApriCartellaDati1"_s, u"Archivi"_s},
        {u"diScambioPdf1"_s, u"di Scambio (Pdf)"_s},
        {u"AvviaTeleassistenza1"_s, u"Avvia Teleassistenza"_s},
        {u"Versione1"_s, u"&Versione"_s},
        {u"AssistenzaTelefonica1"_s, u"Assistenza Telefonica"_s},
        {u"Aggiornamentionline1"_s, u"Aggiornamenti online"_s},
        {u"ComeutilizzarlosuunachiavettaUSB1"_s, u"Come utilizzarlo su una chiavetta USB"_s},
        {u"ComedisinstallareilProgramma1"_s, u"Come disinstallare il Programma"_s},
        {u"Aggiornamenti1"_s, u"&Aggiornamenti"_s},
        {u"Manuale1"_s, u"Manuale"_s},
        {u"ManualeinPDF1"_s, u"Manuale in \"PDF\""_s},
    };
    for (const auto& [nome, testo] : attese) {
        SCOPED_TRACE(nome.toStdString());
        ASSERT_NE(f.voce(nome), nullptr);
        EXPECT_EQ(f.voce(nome)->text(), testo);
    }
}

// Table-driven: each case installs one service, refreshes availability, triggers the menu entry
// and, when a toolbar button exists for it, clicks that too; each action must produce exactly one
// recorded call. Cases with an empty installer reuse the service from the case before them
// (Cancella uses ApriModificaRapida in mode 2, ParametriPec uses the invoice phases in mode 7, the
// export and print variants share ApriStampaDocumento), so the order of casi matters.
TEST_F(Form1, CommandsRunTheirRoutinesAndAreDisabledWithoutOne)
{
    ServiziPrincipale& s = serviziPrincipale();
    QStringList chiamate;
    struct Caso {
        QString comando;
        std::function<void()> installa;
        QString attesa;
    };
    // The produced lambda captures the name by value and the call list by reference, so it stays
    // valid for the whole test.
    const auto registra = [&chiamate](const QString& nome) {
        return [&chiamate, nome] { chiamate.append(nome); };
    };
    const std::vector<Caso> casi = {
        {u"Ricerca1"_s, [&] { s.ApriRicerca = registra(u"Ricerca"_s); }, u"Ricerca"_s},
        {u"Grafici1"_s, [&] { s.ApriAnalisiDati = registra(u"Analisi"_s); }, u"Analisi"_s},
        {u"Bilancio1"_s, [&] { s.ApriBilancio = registra(u"Bilancio"_s); }, u"Bilancio"_s},
        {u"SaldiTotali1"_s, [&] { s.ApriSaldiTotali = registra(u"Totali"_s); }, u"Totali"_s},
        {u"PrimaNota1"_s, [&] { s.ApriRiepilogoPrimaNota = registra(u"Riepilogo"_s); },
         u"Riepilogo"_s},
        {u"Calcolatrice2"_s,
         [&] {
             s.ApriCalcolatrice = [&chiamate](const QString& testo, bool riporta) {
                 // The bool prints as 0 or 1: "Calcolatrice [] 0" means an empty starting text and
                 // no value carried back.
                 chiamate.append(u"Calcolatrice [%1] %2"_s.arg(testo).arg(riporta));
                 return testo;
             };
         },
         u"Calcolatrice [] 0"_s},
        {u"SalvataggioPeriodico1"_s, [&] { s.ApriSalvataggioDati = registra(u"Salva"_s); },
         u"Salva"_s},
        {u"Manuale1"_s, [&] { s.ApriManuale = registra(u"Manuale"_s); }, u"Manuale"_s},
        {u"Aggiornamenti1"_s,
         [&] {
             s.VisualizzaFileRtf = [&chiamate](const QString&, const QString& titolo, bool,
                                               bool modifica, bool) {
                 // The updates notes must open read-only.
                 EXPECT_FALSE(modifica);
                 chiamate.append(titolo);
             };
         },
         u"Aggiornamenti"_s},
        {u"RegMultipla1"_s, [&] { s.ApriRegistrazioniMultiple = registra(u"Multipla"_s); },
         u"Multipla"_s},
        {u"CodiciMovimento1"_s,
         [&] {
             s.ApriCodiciMovimento = [&chiamate](int modo, bool ripiego) {
                 chiamate.append(u"Codici %1 %2"_s.arg(modo).arg(ripiego));
                 return false;
             };
         },
         u"Codici 1 0"_s},
        {u"Modcodicidaa1"_s,
         [&] {
             // The trailing QString& result is ignored by this stub.
             s.ApriModificaRapida = [&chiamate](const QString& c, bool chiedi, int modo, QString&) {
                 chiamate.append(u"Modifica [%1] %2 %3"_s.arg(c).arg(chiedi).arg(modo));
             };
         },
         u"Modifica [] 1 0"_s},
        {u"Cancella1"_s, [] {}, u"Modifica [] 1 2"_s},
        {u"ParametriFirma1"_s,
         [&] {
             s.ApriFasiFatturaElettronica = [&chiamate](int modo) {
                 chiamate.append(u"Fasi %1"_s.arg(modo));
                 return false;
             };
         },
         u"Fasi 6"_s},
        {u"ParametriPec1"_s, [] {}, u"Fasi 7"_s},
        {u"DatiDittaFE1"_s, [&] { s.ApriDatiDittaFE = registra(u"Ditta FE"_s); }, u"Ditta FE"_s},
        {u"StampaFatture1"_s,
         [&] {
             s.ApriStampaDocumento = [&chiamate](int tipo, int modo) {
                 chiamate.append(u"Stampa %1 %2"_s.arg(tipo).arg(modo));
             };
         },
         u"Stampa 1 1"_s},
        {u"EsportaFatture1"_s, [] {}, u"Stampa 1 0"_s},
        {u"CreaXmlFatture1"_s, [] {}, u"Stampa 1 3"_s},
        {u"StampaDdt1"_s, [] {}, u"Stampa 2 1"_s},
        {u"EsportaDdt1"_s, [] {}, u"Stampa 2 0"_s},
        {u"StampaOrdini1"_s, [] {}, u"Stampa 3 1"_s},
        {u"EsportaOrdini1"_s, [] {}, u"Stampa 3 0"_s},
        {u"ScegliConto1"_s,
         [&] {
             s.ScegliContoAttivo = [&chiamate](bool titolo) {
                 chiamate.append(u"Scegli %1"_s.arg(titolo));
                 return true;
             };
         },
         u"Scegli 1"_s},
    };
    // The window starts after the table is built but before any case installs its service.
    TForm1& f = avvia();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando.toStdString());
        c.installa();
        f.aggiornaDisponibilita();
        ASSERT_TRUE(f.voce(c.comando)->isEnabled());
        chiamate.clear();
        f.voce(c.comando)->trigger();
        EXPECT_EQ(chiamate, QStringList{c.attesa});
        // pulsante returns null when the command has no toolbar button; then only the menu entry
        // is checked.
        if (QToolButton* b = f.pulsante(u"ToolButton_"_s + c.comando)) {
            EXPECT_TRUE(b->isEnabled());
            chiamate.clear();
            b->click();
            EXPECT_EQ(chiamate, QStringList{c.attesa});
        }
    }
    // The registrations over several accounts make the selector's account active again.
    attivati.clear();
    f.voce(u"RegMultipla1"_s)->trigger();
    EXPECT_EQ(attivati, QStringList{control<QComboBox>(f, "ComboBox1")->currentText()});

    // Clearing every callback, including the account stubs from SetUp, must leave every command of
    // the table disabled.
    s = {};
    f.aggiornaDisponibilita();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando.toStdString());
        EXPECT_FALSE(f.voce(c.comando)->isEnabled());
    }
}

TEST_F(Form1, AccountListChangesRefillTheSelector)
{
    bool cambiata = false;
    // Appends "Carta" on every call, even when reporting no change, so the list grows while the
    // selector is refilled only when the dialog returns true.
    serviziPrincipale().ApriListaConti = [&] {
        conti.append(u"Carta"_s);
        return cambiata;
    };
    TForm1& f = avvia();
    ASSERT_EQ(control<QComboBox>(f, "ComboBox1")->count(), 2);
    f.voce(u"Conti1"_s)->trigger();
    EXPECT_EQ(control<QComboBox>(f, "ComboBox1")->count(), 2);  // closed without changes

    cambiata = true;
    f.pulsante(u"ToolButton_Conti1"_s)->click();
    // Traced: two accounts + "Carta" from the first call + "Carta" from the second = 4 entries,
    // and the previously active account stays selected.
    ASSERT_EQ(control<QComboBox>(f, "ComboBox1")->count(), 4);
    EXPECT_EQ(control<QComboBox>(f, "ComboBox1")->currentText(), u"Cassa"_s);
}

TEST_F(Form1, QuickAccountButtonsMakeTheirAccountActive)
{
    installaMesi();
    TForm1& f = avvia();
    // Quick button 2 maps to account number 2, which the 1-based DescrizioneContoN stub resolves
    // to "Banca".
    base::ultima().ContoRapido2 = 2;
    f.pulsante(u"ToolButton_TrBanca"_s)->click();
    EXPECT_EQ(attivati.last(), u"Banca"_s);
    EXPECT_EQ(control<QComboBox>(f, "ComboBox1")->currentText(), u"Banca"_s);
    EXPECT_EQ(schede, 0);  // "Aprire anche la scheda" is off

    // With the open-sheet option on, a quick button also opens the sheet of the current month, (1,
    // 2024).
    base::ultima().ApriSchedaRapidaOk = true;
    base::ultima().ContoRapido1 = 1;
    f.pulsante(u"ToolButton_TrCassa"_s)->click();
    EXPECT_EQ(control<QComboBox>(f, "ComboBox1")->currentText(), u"Cassa"_s);
    EXPECT_EQ(schede, 1);
    EXPECT_EQ(mesi.back(), std::make_pair(1, 2024));
}

TEST_F(Form1, QuickCaptionsAndReservedCommands)
{
    preparaInstallazione();
    TForm1& f = avvia();
    // Quick captions are cut to 12 characters with TroncaConPuntini; an empty caption leaves the
    // button text empty.
    base::ultima().ScrittaContoRapido1 = u"Cassa contanti ufficio"_s;
    base::ultima().ScrittaContoRapido2 = QString();
    // Both flags are switched on together and then off together, so the check covers their
    // combination; remote assistance stays visible in both states.
    statoProgramma().ComandiRiservatiOk = true;
    statoUtenti().ControlloAccessiOk = true;
    f.AggiornaComandiRapidi();
    EXPECT_EQ(f.pulsante(u"ToolButton_TrCassa"_s)->text(),
              base::TroncaConPuntini(u"Cassa contanti ufficio"_s, 12));
    EXPECT_EQ(f.pulsante(u"ToolButton_TrBanca"_s)->text(), QString());
    EXPECT_TRUE(f.voce(u"Logprogramma1"_s)->isVisible());
    EXPECT_TRUE(f.voce(u"Mettiinpausa1"_s)->isVisible());

    statoProgramma().ComandiRiservatiOk = false;
    statoUtenti().ControlloAccessiOk = false;
    f.AggiornaComandiRapidi();
    EXPECT_FALSE(f.voce(u"Logprogramma1"_s)->isVisible());
    EXPECT_FALSE(f.voce(u"Mettiinpausa1"_s)->isVisible());
    EXPECT_TRUE(f.voce(u"AvviaTeleassistenza1"_s)->isVisible());
}

TEST_F(Form1, ClosingWritesGeometryFineAndRunsTheExitBackup)
{
    int salvataggi = 0;
    // The exit backup must run unforced and exactly once.
    serviziPrincipale().SalvataggioPeriodico = [&](bool forzato) {
        EXPECT_FALSE(forzato);
        ++salvataggi;
    };
    TForm1& f = avvia();
    // Waits for the about box from the first activation before resizing and closing.
    attendi([this] { return modali.contains(u"Versione"_s); });
    f.resize(900, 640);
    f.move(30, 40);
    ASSERT_TRUE(f.close());
    EXPECT_EQ(salvataggi, 1);
    EXPECT_FALSE(statoProgramma().ProgrammaAttivoOk);
    // The position file lists width, height, then y before x, and a final 0.
    EXPECT_EQ(leggi(percorsoPos()),
              (QStringList{QString::number(f.width()), QString::number(f.height()),
                           QString::number(f.y()), QString::number(f.x()), u"0"_s}));
    const QStringList log = leggi(percorsoLogAccessi());
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].contains(u"| Fine:"_s)) << log[1].toStdString();
    EXPECT_TRUE(QFile::exists(base::PercorsoUltima()));
}

// The forced-stop flag is set before the window is shown, so showing it makes it close by itself:
// no backup, no position file and an empty access log.
TEST_F(Form1, StoppedRunClosesItselfWithoutLeavingAnything)
{
    int salvataggi = 0;
    serviziPrincipale().SalvataggioPeriodico = [&](bool) { ++salvataggi; };
    finestra = std::make_unique<TForm1>();
    base::statoAvvio().ChiusuraForzataOk = true;
    finestra->show();
    EXPECT_TRUE(attendi([this] { return !finestra->isVisible(); }));
    EXPECT_EQ(salvataggi, 0);
    EXPECT_FALSE(QFile::exists(percorsoPos()));
    EXPECT_TRUE(leggi(percorsoLogAccessi()).isEmpty());
}

TEST_F(Form1, StartIsRefusedWhileAnotherCopyOfTheExecutableRuns)
{
    preparaInstallazione();
    // Holding the single-instance lock for this same executable path makes the window's
    // constructor refuse the start.
    IstanzaUnica altraCopia(m_eseguibile);
    ASSERT_TRUE(altraCopia.acquisita());
    int salvataggi = 0;
    serviziPrincipale().SalvataggioPeriodico = [&](bool) { ++salvataggi; };

    finestra = std::make_unique<TForm1>();
    // Exactly one message, with no beep, and no wait window.
    EXPECT_EQ(presenter.texts(), QStringList{u"Esiste già una copia in esecuzione"_s});
    EXPECT_EQ(presenter.beeps, 0);
    EXPECT_TRUE(base::statoAvvio().ChiusuraForzataOk);
    EXPECT_FALSE(statoAttesa().mostrata);
    // The start-up initialisation did not run.
    EXPECT_TRUE(base::cartelle().CartellaDati.isEmpty());
    finestra->show();
    EXPECT_TRUE(attendi([this] { return !finestra->isVisible(); }));
    EXPECT_EQ(salvataggi, 0);
    // Unlike the forced stop after a normal construction, here no access log file exists at all.
    EXPECT_FALSE(QFile::exists(percorsoLogAccessi()));
    EXPECT_FALSE(QFile::exists(percorsoPos()));
}

TEST_F(Form1, CopiesInOtherFoldersRunSideBySide)
{
    // A lock held for a different path does not block this copy.
    IstanzaUnica altraCartella(m_eseguibile + u"-altrove/primanota"_s);
    ASSERT_TRUE(altraCartella.acquisita());
    TForm1& f = avvia();
    EXPECT_TRUE(f.avvioCompletato());
    EXPECT_FALSE(base::statoAvvio().ChiusuraForzataOk);
}

TEST_F(Form1, BackupAtStartRunsWhileTheWaitWindowIsOpen)
{
    preparaInstallazione();
    impostaCartelle();
    // The start-up backup option is written to the system file and then wiped from memory, so the
    // window can only learn it by reading the file at start.
    base::impostazioni().SalvaAvvioOk = true;
    ASSERT_TRUE(base::ScriviSys());
    base::impostazioni() = {};
    QStringList durante;
    // Records the wait window's message at the moment the backup runs, or "chiusa" when no wait
    // window is up.
    serviziPrincipale().SalvataggioPeriodico = [&](bool) {
        durante.append(statoAttesa().mostrata && statoAttesa().finestra
                           ? control<QLabel>(statoAttesa().finestra, "LabelMessaggio")->text()
                           : u"chiusa"_s);
    };
    // The backup runs within the constructor, before the window is ever shown.
    finestra = std::make_unique<TForm1>();
    EXPECT_EQ(durante, QStringList{u"Avvio programma"_s});
    EXPECT_FALSE(finestra->isVisible());
}

TEST_F(Form1, DailyBackupRunsOnceAtTheFirstTickFromItsTime)
{
    int salvataggi = 0;
    serviziPrincipale().SalvataggioPeriodico = [&](bool) { ++salvataggi; };
    TForm1& f = avvia();
    EXPECT_FALSE(control<QTimer>(f, "Timer1")->isActive());  // off in the default settings

    base::impostazioni().SalvaGiornoOk = true;
    // Backup time 13:30, checked on ticks of 300000 ms, i.e. five minutes.
    base::impostazioni().OraSalvataggio = 13;
    base::impostazioni().MinutiSalvataggio = 30;
    QTime ora(13, 29, 59);
    statoProgramma().ora = [&ora] { return ora; };
    f.ArmaSalvataggioGiornaliero(true);
    EXPECT_TRUE(control<QTimer>(f, "Timer1")->isActive());
    EXPECT_EQ(control<QTimer>(f, "Timer1")->interval(), 300000);
    // Traced: at 13:29:59 the time has not come, so no backup; at 13:35:00 it has, so one backup
    // runs, the timer stops and the armed flag clears; a further tick does nothing.
    f.Timer1Timer();
    EXPECT_EQ(salvataggi, 0);
    ora = QTime(13, 35, 0);
    f.Timer1Timer();
    EXPECT_EQ(salvataggi, 1);
    EXPECT_FALSE(control<QTimer>(f, "Timer1")->isActive());
    EXPECT_FALSE(statoProgramma().SalvataggioGiornoArmatoOk);
    f.Timer1Timer();
    EXPECT_EQ(salvataggi, 1);
}

// "Annulla" in the settings dialog re-armed the daily backup, which then ran a second time
// the same day. Saved settings arm it again, but not on a day it already ran.
TEST_F(Form1, Issue109_TheDailyBackupRunsAtMostOnceADayWhateverTheSettingsDialogAnswers)
{
    int salvataggi = 0;
    serviziPrincipale().SalvataggioPeriodico = [&](bool) { ++salvataggi; };
    // Uses the real settings dialog so that the OK and Annulla buttons decide what happens.
    serviziPrincipale().ApriDatiSistema = [](int modo) { return ui::ApriDatiSistema(modo); };
    TForm1& f = avvia();
    ASSERT_TRUE(f.avvioCompletato());
    base::impostazioni().SalvaGiornoOk = true;
    base::impostazioni().OraSalvataggio = 13;
    base::impostazioni().MinutiSalvataggio = 30;
    ASSERT_TRUE(base::ScriviSys());
    statoProgramma().ora = [] { return QTime(13, 35, 0); };
    f.ArmaSalvataggioGiornaliero(true);
    f.Timer1Timer();
    ASSERT_EQ(salvataggi, 1);

    // The dialog answers with the button; any other window is closed as before.
    fermaChiusuraModali();
    QString pulsante;
    QTimer risponde;
    risponde.setInterval(10);
    // Every 10 ms: on the settings form click the button named by pulsante, close any other modal
    // window.
    QObject::connect(&risponde, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (auto* b = w->findChild<QPushButton*>(pulsante); w->objectName() == u"FormDatSys"_s && b)
            b->click();
        else
            w->close();
    });
    risponde.start();
    struct Caso {
        const char* nome;
        QString pulsante;
        // Offset from the day the first backup ran.
        int giorni;  // days after the backup ran
        bool armato;
    };
    const std::vector<Caso> casi = {
        {"Annulla the same day", u"BitBtnAnnulla"_s, 0, false},
        {"OK the same day", u"BitBtnOk"_s, 0, false},
        {"Annulla the next day", u"BitBtnAnnulla"_s, 1, false},
        {"OK the next day", u"BitBtnOk"_s, 1, true},
    };
    // Taken once before the loop, so each case's offset counts from the backup day instead of
    // piling up.
    const QDate giorno = base::statoDate().oggiFisso;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        base::statoDate().oggiFisso = giorno.addDays(c.giorni);
        pulsante = c.pulsante;
        f.voce(u"DatiSistema1"_s)->trigger();
        // Only OK on a later day re-arms; the tick that follows runs the second backup, bringing
        // salvataggi to 2 only in that last case.
        EXPECT_EQ(control<QTimer>(f, "Timer1")->isActive(), c.armato);
        f.Timer1Timer();
        EXPECT_EQ(salvataggi, c.armato ? 2 : 1);
    }
    risponde.stop();
}

TEST_F(Form1, LoginKeepsTheMenusDisabledAndACancelClosesTheWindow)
{
    preparaInstallazione();
    impostaCartelle();
    // Writes one user with a password and a 26-character access string to the key file, then
    // clears the in-memory users and folders, so the window must read them back from disk.
    statoUtenti().ControlloAccessiOk = true;
    statoUtenti().NomiUtenti[1] = u"MARIO"_s;
    impostaPasswordUtente(1, u"PW"_s);
    statoUtenti().AccessiUtente[1] = QString(26, u'L');
    ASSERT_TRUE(ScriviPkey());
    statoUtenti() = {};
    base::cartelle() = {};

    std::vector<bool> menuDurante;
    bool conferma = false;
    // Records whether any of Prima Nota, Utilità or Help is enabled while the credentials are
    // asked; the analysis menu is expected enabled at that moment.
    statoAccessi().chiediCredenziali = [&](QString& nome, QString& password) {
        menuDurante.push_back(control<QMenu>(finestra, "Pnota1")->menuAction()->isEnabled() ||
                              control<QMenu>(finestra, "Utilit1")->menuAction()->isEnabled() ||
                              control<QMenu>(finestra, "Help1")->menuAction()->isEnabled());
        EXPECT_TRUE(control<QMenu>(finestra, "Analisi1")->menuAction()->isEnabled());
        nome = u"MARIO"_s;
        password = u"PW"_s;
        return conferma;
    };
    avvia();
    EXPECT_FALSE(finestra->isVisible());
    // Exactly one prompt, with those three menus all disabled during it.
    EXPECT_EQ(menuDurante, std::vector<bool>{false});
    EXPECT_TRUE(QFile::exists(percorsoPos()));  // a refused login still closes normally

    // Releases the single-instance lock kept from the first run, so the second avvia() is not
    // refused.
    shell::rilasciaIstanzaUnica();
    conferma = true;
    avvia();
    ASSERT_TRUE(finestra->avvioCompletato());
    EXPECT_TRUE(control<QMenu>(finestra, "Pnota1")->menuAction()->isEnabled());
    EXPECT_TRUE(finestra->voce(u"Mettiinpausa1"_s)->isVisible());
    EXPECT_EQ(statoAccessi().UtenteCorrente, u"MARIO"_s);

    // A pause that ends in a refused login closes the window.
    conferma = false;
    // With conferma reset, the login that ends the pause is refused and the window must close.
    attendi([this] { return modali.contains(u"Versione"_s); });
    finestra->voce(u"Mettiinpausa1"_s)->trigger();
    EXPECT_FALSE(finestra->isVisible());
}

TEST_F(Form1, ShortWindowHidesTheBackgroundAndTheLogo)
{
    TForm1& f = avvia();
    // At 900 x 650 the logo and background image are shown.
    f.resize(900, 650);
    QApplication::processEvents();
    EXPECT_TRUE(control<QLabel>(f, "Image_tarvo")->isVisible());
    EXPECT_TRUE(control<QLabel>(f, "Image1")->isVisibleTo(control<QWidget>(f, "Panel1")));
    // The new height removes the panel's current height and adds twice the logo's height, so only
    // about two logo heights of panel remain and both images are hidden.
    f.resize(900, f.height() - control<QWidget>(f, "Panel1")->height() +
                      control<QLabel>(f, "Image_tarvo")->height() * 2);
    QApplication::processEvents();
    EXPECT_FALSE(control<QLabel>(f, "Image_tarvo")->isVisible());
    EXPECT_FALSE(control<QLabel>(f, "Image1")->isVisibleTo(control<QWidget>(f, "Panel1")));
}

TEST_F(Form1, ActivationPastMidnightMovesTheWorkingDate)
{
    TForm1& f = avvia();
    // The fixture's working day is 15; moving the fixed "today" to 16 January simulates an
    // activation after midnight.
    ASSERT_EQ(base::statoDate().GiornoLavoro, 15);
    base::statoDate().oggiFisso = QDate(2024, 1, 16);
    // A date change alone returns false, keeps the window open and leaves the caption as it was.
    EXPECT_FALSE(f.AggiornaStatoProgramma(false));
    EXPECT_EQ(base::statoDate().GiornoLavoro, 16);
    EXPECT_EQ(f.windowTitle(), u"Varidiro 2 - Varidiro Veziz Orur"_s);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Form1, ActivationCheckClosesTheWindowOnAForcedStop)
{
    TForm1& f = avvia();
    ASSERT_TRUE(f.avvioCompletato());
    base::statoAvvio().ChiusuraForzataOk = true;
    // A forced stop makes the check return true and close the window without writing the position
    // file.
    EXPECT_TRUE(f.AggiornaStatoProgramma(false));
    EXPECT_TRUE(attendi([&f] { return !f.isVisible(); }));
    EXPECT_FALSE(QFile::exists(percorsoPos()));
}

}  // namespace

// The entry was disabled with a reason nobody could see: a disabled entry shows no hint.
TEST_F(Form1, Issue71_OnlineUpdateWithoutAnAddressSaysWhereToSetIt)
{
    QStringList aperti;
    // Records any address opened, so the test can prove none was opened.
    serviziPrincipale().apriIndirizzo = [&aperti](const QString& a) { aperti.append(a); };
    TForm1& f = avvia();
    f.aggiornaDisponibilita();
    QAction* voce = f.voce(u"Aggiornamentionline1"_s);
    const QString motivo =
        u"Nessun indirizzo per gli aggiornamenti: impostarlo in Utilità > "
        u"Dati Sistema, pagina Personalizza, \"Indirizzo degli aggiornamenti\""_s;
    // Without an address the entry stays enabled and its status tip carries the reason.
    EXPECT_TRUE(voce->isEnabled());
    EXPECT_EQ(voce->statusTip(), motivo);
    presenter.entries.clear();
    // Triggering it only shows the reason as a warning; nothing is opened and the window stays.
    voce->trigger();
    EXPECT_EQ(presenter.texts(), QStringList{u"Attenzione: "_s + motivo});
    EXPECT_TRUE(aperti.isEmpty());
    EXPECT_TRUE(f.isVisible());

    base::impostazioni().indirizzoAggiornamenti = u"https://aggiornamenti.test/"_s;
    // Once an address is set, the refresh clears the status tip and the entry stays enabled.
    f.aggiornaDisponibilita();
    EXPECT_TRUE(voce->isEnabled());
    EXPECT_EQ(voce->statusTip(), QString());
}

/*
 * The program's main window: it builds the menus, the toolbar with its account selector, a central
 * column of divider and background panel, the status bar and a five-minute timer, then wires the
 * commands to handlers, mostly through runGuarded. Start-up runs in order: the constructor builds,
 * registers the window as principale and creates its contract, and FormCreate sets up the program.
 * The first show runs FormShow, which defers the login to finishStart. Only once m_avvioCompletato
 * is set does activation do its work. A close runs FormClose once, guarded by m_chiusa, and saves
 * the position the contract gives back.
 */
#include "shell/ui/form1.h"

#include "base/avvio.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "base/ui/entry_point.h"
#include "base/ui/form_info.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/comandi_principale.h"
#include "shell/dati_sistema.h"
#include "shell/istanza.h"
#include "shell/posizione_finestre.h"
#include "shell/principale.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_about.h"
#include "shell/ui/form_messaggio.h"
#include "shell/ui/menu.h"
#include "shell/ui/parti_principale.h"
#include "shell/utenti.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <tuple>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// Period in milliseconds (300000 ms = 5 minutes) at which Timer1Timer checks whether the daily
// backup is due.
constexpr int kIntervalloTimer = 300000;
// Size given in the constructor before build() and before the window contract exists.
constexpr int kLarghezzaProgetto = 1000;
constexpr int kAltezzaProgetto = 700;

// The services are function members that may be empty, so callers test each one before calling it,
// as FormShow and CaricaComboConti do.
const ServiziPrincipale& servizi()
{
    return serviziPrincipale();
}

}  // namespace

// Exact, case-sensitive match. When the text is absent the current index is left unchanged and
// false is returned. For example, "Cassa" in ["Banca", "Cassa"] sets index 1.
bool SelezionaTestoCombo(const QString& testo, QComboBox* combo)
{
    const int i = combo->findText(testo, Qt::MatchExactly);
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    return true;
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Varidiro Veziz Orur"_s);
    resize(kLarghezzaProgetto, kAltezzaProgetto);
    build();
    // Registered before the contract and FormCreate, so that helpers reading
    // statoUiFinestre().principale, such as ambienteSchermo, already see this window.
    statoUiFinestre().principale = this;
    m_contratto = new ContrattoFinestra(this, u"Form1"_s, ContrattoFinestra::Tipo::Principale);
    // The main window writes its position file itself, on every normal close.
    m_contratto->salvareOra = [] { return false; };
    // Runs last, once the contract exists. It can return early, leaving the window built but the
    // program not initialised.
    FormCreate();
}

TForm1::~TForm1()
{
    // Cleared only while it still points here, so a registration made by another window is kept.
    if (statoUiFinestre().principale == this)
        statoUiFinestre().principale = nullptr;
}

// Looks up a menu action by command name, or returns nullptr when none was built by that name.
QAction* TForm1::voce(const QString& nome) const
{
    const auto it = m_comandi.voci.find(nome);
    return it == m_comandi.voci.end() ? nullptr : it->second;
}

// Looks up a toolbar button by its full name, e.g. "ToolButton_Meseatt1", or returns nullptr.
QToolButton* TForm1::pulsante(const QString& nome) const
{
    const auto it = m_comandi.pulsanti.find(nome);
    return it == m_comandi.pulsanti.end() ? nullptr : it->second;
}

void TForm1::build()
{
    // Both builders fill m_comandi. connectCommands and connectMonths look up its actions and
    // buttons, so they must run after both.
    buildMenus();
    buildToolBar();

    auto* centro = new QWidget(this);
    auto* colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    m_splitter1 = new DivisoreSfumato(centro);
    m_panel1 = new SfondoPrincipale(centro);
    colonna->addWidget(m_splitter1);
    // Stretch 1 gives the panel all remaining height; the divider keeps its own.
    colonna->addWidget(m_panel1, 1);
    setCentralWidget(centro);
    connect(m_panel1->pulsanteFine(), &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(m_panel1, &SfondoPrincipale::versioneRichiesta, this,
            [this] { runGuarded("Versione1", [this] { Versione1Click(); }); });
    connect(m_panel1, &SfondoPrincipale::ridimensionato, this, [this] { FormResize(); });

    m_statusBar1 = new BarraStatoPrincipale(this);
    setStatusBar(m_statusBar1);

    // Created stopped; only ArmaSalvataggioGiornaliero starts it.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(u"Timer1"_s);
    m_timer1->setInterval(kIntervalloTimer);
    connect(m_timer1, &QTimer::timeout, this,
            [this] { runGuarded("Timer1", [this] { Timer1Timer(); }); });

    connectCommands();
    connectMonths();
}

void TForm1::buildMenus()
{
    costruisciMenuPrincipale(menuBar(), this, m_comandi);
    // Relies on costruisciMenuPrincipale filling menu in this order: Prima nota, Analisi, Utilità,
    // Help.
    m_pnota1 = m_comandi.menu[0];
    m_analisi1 = m_comandi.menu[1];
    m_utilit1 = m_comandi.menu[2];
    m_help1 = m_comandi.menu[3];
    m_popupMenu1 = m_comandi.popupMesi;
}

void TForm1::buildToolBar()
{
    m_toolBar1 = addToolBar(u"ToolBar1"_s);
    m_toolBar1->setObjectName(u"ToolBar1"_s);
    m_toolBar1->setMovable(false);
    m_toolBar1->setFloatable(false);
    m_toolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar1->setIconSize(QSize(24, 24));
    costruisciPulsanti(m_toolBar1, m_comandi);

    // The account selector comes first, so a narrow window never hides it.
    m_comboBox1 = new QComboBox(m_toolBar1);
    m_comboBox1->setObjectName(u"ComboBox1"_s);
    m_comboBox1->setToolTip(u"Conto Attivo"_s);
    m_comboBox1->setMaxVisibleItems(44);
    m_comboBox1->setMinimumWidth(180);
    m_comboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // nullptr on an empty toolbar, in which case Qt appends the combo at the end instead of
    // inserting it first.
    QAction* primo = m_toolBar1->actions().value(0);
    m_toolBar1->insertWidget(primo, m_comboBox1);
    m_toolBar1->insertSeparator(primo);
    // activated fires only on a user's choice, not on setCurrentIndex, so CaricaComboConti and
    // SelezionaContoAttivoCombo never trigger ComboBox1Change.
    connect(m_comboBox1, &QComboBox::activated, this,
            [this] { runGuarded("ComboBox1Change", [this] { ComboBox1Change(); }); });
}

void TForm1::connectCommands()
{
    // Without a handler of the window's own the command runs its routine alone.
    const auto collega = [this](const QString& nome, QMenu* menu,
                                void (TForm1::*gestore)() = nullptr) {
        // The name, captured by value, labels the command for runGuarded. The temporary Latin-1
        // bytes live until runGuarded returns.
        collegaComando(m_comandi, this, nome, menu, [this, gestore, nome] {
            runGuarded(nome.toLatin1().constData(), [this, gestore, nome] {
                if (gestore)
                    (this->*gestore)();
                else
                    EseguiComandoPrincipale(nome);
            });
        });
    };
    collega(u"ScegliConto1"_s, m_pnota1, &TForm1::ScegliConto1Click);
    collega(u"ApriScheda1"_s, m_pnota1, &TForm1::ApriScheda1Click);
    collega(u"Meseprec1"_s, m_pnota1);
    collega(u"Meseatt1"_s, m_pnota1);
    collega(u"RegMultipla1"_s, m_pnota1, &TForm1::RegMultipla1Click);
    collega(u"CodiciMovimento1"_s, m_pnota1);
    collega(u"Conti1"_s, m_pnota1, &TForm1::Conti1Click);
    collega(u"Modcodicidaa1"_s, m_pnota1);
    collega(u"Cancella1"_s, m_pnota1);
    collega(u"Ricerca1"_s, nullptr);
    collega(u"Grafici1"_s, nullptr);
    collega(u"Bilancio1"_s, nullptr);
    collega(u"SaldiMensili1"_s, nullptr, &TForm1::SaldiMensili1Click);
    collega(u"SaldiTotali1"_s, nullptr);
    collega(u"PrimaNota1"_s, nullptr);
    collega(u"DatiSistema1"_s, m_utilit1, &TForm1::DatiSistema1Click);
    collega(u"Calcolatrice2"_s, m_utilit1);
    collega(u"Lettere1"_s, m_utilit1);
    collega(u"ParametriFirma1"_s, m_utilit1);
    collega(u"ParametriPec1"_s, m_utilit1);
    collega(u"DatiDittaFE1"_s, m_utilit1);
    collega(u"StampaFatture1"_s, m_utilit1);
    collega(u"EsportaFatture1"_s, m_utilit1);
    collega(u"CreaXmlFatture1"_s, m_utilit1);
    collega(u"StampaDdt1"_s, m_utilit1);
    collega(u"EsportaDdt1"_s, m_utilit1);
    collega(u"StampaOrdini1"_s, m_utilit1);
    collega(u"EsportaOrdini1"_s, m_utilit1);
    collega(u"SalvataggioPeriodico1"_s, m_utilit1);
    collega(u"Logprogramma1"_s, m_utilit1, &TForm1::Logprogramma1Click);
    collega(u"ControlloAccessi1"_s, m_utilit1, &TForm1::ControlloAccessi1Click);
    collega(u"SbloccaArchivi1"_s, m_utilit1);
    collega(u"Mettiinpausa1"_s, m_utilit1, &TForm1::Mettiinpausa1Click);
    collega(u"Livellosuperiore1"_s, m_utilit1);
    collega(u"Programma1"_s, m_utilit1);
    collega(u"ApriCartellaDati1"_s, m_utilit1);
    collega(u"diScambioPdf1"_s, m_utilit1);
    collega(u"AvviaTeleassistenza1"_s, m_help1);
    collega(u"Versione1"_s, m_help1, &TForm1::Versione1Click);
    collega(u"Aggiornamentionline1"_s, m_help1, &TForm1::Aggiornamentionline1Click);
    collega(u"Aggiornamenti1"_s, m_help1, &TForm1::Aggiornamenti1Click);
    collega(u"Manuale1"_s, m_help1);
    collega(u"ManualeinPDF1"_s, m_help1);
    // The information topics, each with the name its missing file is reported by.
    const std::array<std::tuple<QString, int, QString>, 3> informazioni{
        {{u"AssistenzaTelefonica1"_s, 3, u"Assistenza Telefonica"_s},
         {u"ComeutilizzarlosuunachiavettaUSB1"_s, 8, u"Come utilizzarlo su una chiavetta USB"_s},
         {u"ComedisinstallareilProgramma1"_s, 7, u"Come disinstallare"_s}}};
    // Each topic number is passed unchanged to MostraInformazioni, with the message shown when its
    // file is missing.
    for (const auto& voce : informazioni) {
        // Named copies: clang 14 cannot capture structured bindings in a lambda.
        const QString nome = std::get<0>(voce);
        const int argomento = std::get<1>(voce);
        const QString testo = std::get<2>(voce);
        collegaComando(m_comandi, this, nome, m_help1, [this, nome, argomento, testo] {
            runGuarded(nome.toLatin1().constData(), [&] {
                base::ui::MostraInformazioni(argomento, u"File \""_s + testo + u"\" non trovato"_s,
                                             QString(), QString(), false);
            });
        });
    }
}

void TForm1::connectMonths()
{
    for (int k = 1; k <= 12; ++k) {
        // Entry k opens the card k + 1 months back: k = 1 calls ApriSchedaMesiPrima(2), and k = 12
        // calls ApriSchedaMesiPrima(13).
        const auto apri = [this, k] {
            runGuarded("Mesiprecedenti1", [k] { ApriSchedaMesiPrima(k + 1); });
        };
        connect(voce(nomeVoceMesiPrecedenti(k)), &QAction::triggered, this, [this, apri] {
            // The menu entry acts only while the Prima nota menu is enabled, which
            // AbilitaMenuPrincipali(true) does after the login. A trigger before then is ignored.
            if (m_pnota1->menuAction()->isEnabled())
                apri();
        });
        // The popup entries run without that check.
        connect(voce(nomePopupMesi(k)), &QAction::triggered, this, apri);
    }
    connect(pulsante(u"ToolButton_TrCassa"_s), &QToolButton::clicked, this,
            [this] { runGuarded("ToolButton_TrCassa", [this] { ToolButton_TrCassaClick(); }); });
    connect(pulsante(u"ToolButton_TrBanca"_s), &QToolButton::clicked, this,
            [this] { runGuarded("ToolButton_TrBanca", [this] { ToolButton_TrBancaClick(); }); });
}

void TForm1::runGuarded(const char* comando, const std::function<void()>& azione)
{
    // No exception leaves a command: it is shown as an error and the window stays.
    base::ui::entryPoint(azione, QString::fromLatin1(comando));
}

// A command's action and button share its name, the button with the "ToolButton_" prefix, e.g.
// "Meseatt1" and "ToolButton_Meseatt1". Either may be missing and is then skipped.
void TForm1::setCommandEnabled(const QString& nome, bool abilitata)
{
    if (QAction* a = voce(nome))
        a->setEnabled(abilitata);
    if (QToolButton* b = pulsante(u"ToolButton_"_s + nome))
        b->setEnabled(abilitata);
}

void TForm1::aggiornaDisponibilita()
{
    for (const auto& [nome, azione] : m_comandi.voci) {
        azione->setEnabled(ComandoDisponibile(nome));
        const QString motivo = MotivoComandoNonDisponibile(nome);
        // The vvoMotivo property marks the actions whose tips this loop set. A reason sets the
        // tips and marks the action. An empty reason later clears them and the mark, and after
        // that the action is left alone. Tips of never-marked actions are not overwritten with
        // empty text.
        if (!motivo.isEmpty() || azione->property("vvoMotivo").toBool()) {
            azione->setToolTip(motivo);
            azione->setStatusTip(motivo);
            azione->setProperty("vvoMotivo", !motivo.isEmpty());
        }
    }
    for (const auto& [nome, b] : m_comandi.pulsanti) {
        // The quick-account buttons are looked up by their full name; the others by the name less
        // the 11-character prefix: "ToolButton_Conti1" becomes "Conti1".
        const QString comando =
            nome.startsWith(u"ToolButton_Tr"_s) ? nome : nome.mid(int(qstrlen("ToolButton_")));
        b->setEnabled(ComandoDisponibile(comando));
    }
    // Last, because the month commands also depend on the active account and override the plain
    // availability just set.
    AbilitaComandiMese();
}

// Creation

void TForm1::FormCreate()
{
    statoProgramma().ProgrammaCassaOk = true;
    // On failure nothing below runs: no theme, title, backup or timer.
    if (!AcquisisciIstanzaPrincipale())
        return;
    statoFinestre().ColoreForm = ColoreNeutro;
    // Written before applicaColoriTema, which applies the theme colours to the window and its
    // controls.
    base::impostazioni().ColoreChiaro = 0xF0FBFF;
    base::impostazioni().ColoreScuro = 0x4080FF;
    applicaColoriTema(this);
    ApriAttesaTr(u"Avvio programma"_s);
    if (!InizializzaPrincipale())
        return;
    updateTitle();
    SalvataggioAutomatico(base::impostazioni().SalvaAvvioOk);
    // Whether the timer is armed is decided from the current time at start.
    ArmaSalvataggioGiornaliero(SalvataggioGiornalieroDaArmare(oraCorrente()));
    AggiornaComandiRapidi();
}

// Showing and activation

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only; later shows after a hide skip it.
    if (m_mostrata)
        return;
    m_mostrata = true;
    runGuarded("FormShow", [this] { FormShow(); });
}

void TForm1::FormShow()
{
    // A forced close or a duplicate user queues a close instead of continuing the start.
    if (base::statoAvvio().ChiusuraForzataOk || AggiornaStatoProgramma(false)) {
        closeSoon();
        return;
    }
    if (servizi().carattereGrigliaTabelle)
        statoProgramma().CarattereBaseTabelle = servizi().carattereGrigliaTabelle();
    AdattaSfondo();
    PosizionaPulsanteFine();
    aggiornaDisponibilita();
    CaricaComboConti();
    AggiornaMenuMesi();
    AbilitaMenuPrincipali(false);
    // The login runs once the window is on the screen.
    QTimer::singleShot(0, this, [this] { runGuarded("FormShow", [this] { finishStart(); }); });
}

void TForm1::finishStart()
{
    // Set by closeEvent if a queued close ran between the show and this call.
    if (m_chiusa)
        return;
    if (!AccessoIniziale(false)) {
        ChiudiAttesa();
        close();
        return;
    }
    AbilitaMenuPrincipali(true);
    AggiornaComandiRapidi();
    PosizionaPulsanteFine();
    SelezionaContoAttivoCombo();
    // When no account matched, the combo stays at index -1 and its empty text is what is passed
    // on.
    if (servizi().AttivaContoDaDescrizione)
        servizi().AttivaContoDaDescrizione(m_comboBox1->currentText());
    AggiornaBarraStato();
    ChiudiAttesa();

    ScriviImpostazioniPrimoAvvio();
    if (QAction* pdf = voce(u"ManualeinPDF1"_s))
        pdf->setVisible(platform::existsNoCase(base::PercorsoManualePdf()));
    AggiornaMenuHelp();
    aggiornaDisponibilita();
    m_avvioCompletato = true;
    // Activations during the login returned early in FormActivate, so the pending one is run now.
    if (isActiveWindow())
        FormActivate();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // ActivationChange also fires when focus is lost. Only gaining it, on a window not closing,
    // runs FormActivate.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_chiusa)
        runGuarded("FormActivate", [this] { FormActivate(); });
}

void TForm1::FormActivate()
{
    // Before the login the window is not the desk yet; the login's end runs it.
    if (!m_avvioCompletato)
        return;
    updateTitle();
    if (base::statoAvvio().ChiusuraForzataOk || AggiornaStatoProgramma(false))
        return;
    AggiornaMenuUtilita();
    StatoProgramma& s = statoProgramma();
    if (s.PrimaAttivazioneOk) {
        // Cleared first: closing the box activates the window again.
        s.PrimaAttivazioneOk = false;
        if (base::ultima().MostraVersioneAvvioOk)
            ApriVersione();
        // A wait box opened and closed at once on the first activation.
        ApriAttesaTr(u"Inizio"_s);
        ChiudiAttesa();
    }
}

// Returns true when the program must close, a close having been queued; false otherwise. The
// argument is not used.
bool TForm1::AggiornaStatoProgramma(bool)
{
    if (base::statoAvvio().ChiusuraForzataOk) {
        closeSoon();
        return true;
    }
    // The forced-close flag is read again after ControllaUtenteDuplicato, so a forced close raised
    // during that check also closes.
    if (ControllaUtenteDuplicato() || base::statoAvvio().ChiusuraForzataOk) {
        closeSoon();
        return true;
    }
    base::ImpostaDataLavoro();
    updateTitle();
    AggiornaSfondo();
    const base::Impostazioni& imp = base::impostazioni();
    // Not Qt's display name: X11 would append it to every caption. The main window's caption
    // names the workstation already.
    if (imp.MultiutenteOk)
        statoProgramma().TitoloApplicazione = NomeProgramma() + u' ' + imp.NomePostazione;
    // The task bar shows it as the main window's icon text; alone on a machine the task bar
    // shows the caption.
    setWindowIconText(imp.MultiutenteOk ? statoProgramma().TitoloApplicazione : QString());
    // Read once per run; MultiLettoOk marks that it was done.
    if (!base::statoCondivise().MultiLettoOk)
        base::LeggiMulti();
    return false;
}

void TForm1::updateTitle()
{
    setWindowTitle(TitoloPrincipale());
}

void TForm1::closeSoon()
{
    ChiudiAttesa();
    // Queued, so the close happens after the current show or activation handler returns rather
    // than inside it. The wait box is closed first so it is not left on screen.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Resizing and the background

void TForm1::FormResize()
{
    // Resizes before the program is active, or during a forced close, are ignored.
    if (base::statoAvvio().ChiusuraForzataOk || !statoProgramma().ProgrammaAttivoOk)
        return;
    AdattaSfondo();
    AggiornaSfondo();
}

void TForm1::AdattaSfondo()
{
    m_panel1->adatta();
}

void TForm1::AggiornaSfondo()
{
    m_panel1->aggiorna();
}

void TForm1::PosizionaPulsanteFine()
{
    m_panel1->posizionaPulsanteFine();
}

// Captions, menus, selector, status bar

void TForm1::AbilitaMenuPrincipali(bool abilita)
{
    // The Analisi menu is not included and keeps its state.
    for (QMenu* m : {m_pnota1, m_utilit1, m_help1})
        m->menuAction()->setEnabled(abilita);
}

void TForm1::AggiornaMenuUtilita()
{
    if (QAction* a = voce(u"SbloccaArchivi1"_s))
        a->setVisible(base::impostazioni().MultiutenteOk);
    // The codes command's icon depends on whether GestioneCodiciMov is 1; the menu action and the
    // button get the same icon.
    const QIcon icona = style()->standardIcon(base::impostazioni().GestioneCodiciMov == 1
                                                  ? QStyle::SP_DirIcon
                                                  : QStyle::SP_FileDialogInfoView);
    voce(u"CodiciMovimento1"_s)->setIcon(icona);
    pulsante(u"ToolButton_CodiciMovimento1"_s)->setIcon(icona);
}

void TForm1::AggiornaComandiRapidi()
{
    const base::Ultima& u = base::ultima();
    // Captions cut to 12 characters with dots.
    pulsante(u"ToolButton_TrCassa"_s)->setText(base::TroncaConPuntini(u.ScrittaContoRapido1, 12));
    pulsante(u"ToolButton_TrBanca"_s)->setText(base::TroncaConPuntini(u.ScrittaContoRapido2, 12));
    voce(u"Logprogramma1"_s)->setVisible(statoProgramma().ComandiRiservatiOk);
    voce(u"Mettiinpausa1"_s)->setVisible(statoUtenti().ControlloAccessiOk);
    voce(u"AvviaTeleassistenza1"_s)->setVisible(true);
}

void TForm1::AggiornaMenuHelp()
{
    // In the store version the update entries and the USB and uninstall topics are hidden.
    const bool store = base::EsisteVersStore();
    for (const QString& nome :
         {u"Aggiornamenti1"_s, u"Aggiornamentionline1"_s, u"ComeutilizzarlosuunachiavettaUSB1"_s,
          u"ComedisinstallareilProgramma1"_s})
        voce(nome)->setVisible(!store);
    voce(u"AssistenzaTelefonica1"_s)->setVisible(true);
}

void TForm1::AggiornaBarraStato()
{
    m_statusBar1->mostra(
        {TestoVersioneBarraStato(), TestoOrigineBarraStato(), TestoLavoroBarraStato()});
    // The program date, with its suffix, is stored in ultima along with the status text.
    base::ultima().DataProgrammaUltima = DataProgrammaConSuffisso();
}

void TForm1::CaricaComboConti()
{
    m_comboBox1->clear();
    // Without a descriptions service the combo stays empty.
    if (servizi().descrizioniConti)
        m_comboBox1->addItems(VociSelettoreConti(servizi().descrizioniConti()));
    // Nothing is chosen until the active account is selected.
    m_comboBox1->setCurrentIndex(-1);
}

void TForm1::SelezionaContoAttivoCombo()
{
    if (servizi().contoAttivo)
        SelezionaTestoCombo(servizi().contoAttivo().DesContoAttivo, m_comboBox1);
}

void TForm1::ComboBox1Change()
{
    if (servizi().AttivaContoDaDescrizione)
        servizi().AttivaContoDaDescrizione(m_comboBox1->currentText());
    AbilitaComandiMese();
}

void TForm1::AbilitaComandiMese()
{
    // A single-card active account disables the month commands. Without a contoAttivo service
    // unica is false and availability alone decides.
    const bool unica = servizi().contoAttivo && servizi().contoAttivo().SchedaUnicaOk;
    for (const QString& nome : {u"Meseatt1"_s, u"Meseprec1"_s, u"SaldiMensili1"_s})
        setCommandEnabled(nome, !unica && ComandoDisponibile(nome));
}

void TForm1::AttivaContoRapido(int numero)
{
    const ServiziPrincipale& s = servizi();
    // With either service missing nothing changes, not even the combo.
    if (!s.DescrizioneContoN || !s.AttivaContoDaDescrizione)
        return;
    s.AttivaContoDaDescrizione(s.DescrizioneContoN(numero));
    SelezionaContoAttivoCombo();
    AbilitaComandiMese();
}

void TForm1::AggiornaMenuMesi()
{
    AbilitaComandiMese();
    const base::StatoDate& d = base::statoDate();
    const TestiMesi t = CalcolaTestiMesi(d.MeseLavoro, d.AnnoLavoro);
    voce(u"Meseatt1"_s)->setText(t.meseAttuale);
    QToolButton* att = pulsante(u"ToolButton_Meseatt1"_s);
    att->setToolTip(t.suggerimentoAttuale);
    att->setText(t.pulsanteAttuale);
    voce(u"Meseprec1"_s)->setText(t.mesePrecedente);
    QToolButton* prec = pulsante(u"ToolButton_Meseprec1"_s);
    prec->setToolTip(t.suggerimentoPrecedente);
    prec->setText(t.pulsantePrecedente);
    for (int k = 1; k <= 12; ++k) {
        // mesiPrima holds twelve captions: k = 1 reads index 0 and k = 12 reads index 11. The menu
        // and the popup entries get the same text.
        voce(nomeVoceMesiPrecedenti(k))->setText(t.mesiPrima[std::size_t(k - 1)]);
        voce(nomePopupMesi(k))->setText(t.mesiPrima[std::size_t(k - 1)]);
    }
}

// The daily backup

void TForm1::ArmaSalvataggioGiornaliero(bool armato)
{
    // The flag is stored even when the daily backup setting is off. The timer runs only when both
    // are true.
    statoProgramma().SalvataggioGiornoArmatoOk = armato;
    if (armato && base::impostazioni().SalvaGiornoOk)
        m_timer1->start();
    else
        m_timer1->stop();
}

void TForm1::Timer1Timer()
{
    if (!SalvataggioGiornalieroDovuto(oraCorrente()))
        return;
    // Disarmed and stopped before the backup, so a long backup is not started again by a later
    // tick.
    ArmaSalvataggioGiornaliero(false);
    statoProgramma().SalvataggioGiornoEseguito = base::dataOrologio();
    // The false argument is passed to the periodic backup service.
    if (servizi().SalvataggioPeriodico)
        servizi().SalvataggioPeriodico(false);
}

// Closing

void TForm1::closeEvent(QCloseEvent* event)
{
    // m_chiusa makes FormClose run once even when a queued close and a user's close both arrive.
    // It also stops activation work.
    if (!m_chiusa) {
        m_chiusa = true;
        runGuarded("FormClose", [this] { FormClose(); });
    }
    // Accepted even if FormClose threw, since runGuarded reports the error and returns.
    event->accept();
}

void TForm1::FormClose()
{
    // Stopped first so no backup starts during shutdown.
    m_timer1->stop();
    ChiudiAttesa();
    // A stopped run leaves no backup, shut-down work or geometry behind.
    if (base::statoAvvio().ChiusuraForzataOk)
        return;
    ChiusuraPrincipale();
    SalvaPosizionePrincipale();
}

void TForm1::SalvaPosizionePrincipale()
{
    // A position file that cannot be written is skipped without a message.
    const QPoint angolo = m_contratto->angoloDaSalvare();
    // The size, the contract's corner (y before x) and its scale ratios are saved. The result is
    // discarded.
    static_cast<void>(shell::SalvaPosizionePrincipale({width(), height(), angolo.y(), angolo.x()},
                                                      m_contratto->rapportoLarghezza(),
                                                      m_contratto->rapportoAltezza()));
}

}  // namespace shell::ui

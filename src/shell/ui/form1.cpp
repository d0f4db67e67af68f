#include "shell/ui/form1.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "base/ui/entry_point.h"
#include "base/ui/form_info.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/istanza.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_about.h"
#include "shell/ui/form_dati_password.h"
#include "shell/ui/form_messaggio.h"
#include "shell/ui/menu.h"
#include "shell/utenti.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

constexpr int kIntervalloTimer = 300000;
constexpr int kMargineAngoli = 8;
constexpr int kAltezzaSfondoAlta = 544;
constexpr int kLarghezzaProgetto = 1000;
constexpr int kAltezzaProgetto = 700;
constexpr quint32 kColoreFine = 0x903B09;
constexpr quint32 kInizioDivisore = 0xF0FBFF;
constexpr quint32 kFineDivisore = 0x4080FF;

int arrotonda(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

// The panel that fills the window: a vertical gradient in the theme colours.
class PannelloSfondo : public QWidget {
public:
    explicit PannelloSfondo(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, coloreQt(base::impostazioni().ColoreChiaro));
        g.setColorAt(1, coloreQt(base::impostazioni().ColoreScuro));
        p.fillRect(rect(), g);
    }
};

// The divider under the toolbar.
class DivisoreGradiente : public QWidget {
public:
    explicit DivisoreGradiente(QWidget* parent) : QWidget(parent) { setFixedHeight(4); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, coloreQt(kInizioDivisore));
        g.setColorAt(1, coloreQt(kFineDivisore));
        p.fillRect(rect(), g);
    }
};

const ServiziPrincipale& servizi()
{
    return serviziPrincipale();
}

}  // namespace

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
    costruisci();
    statoUiFinestre().principale = this;
    m_contratto = new ContrattoFinestra(this, u"Form1"_s, ContrattoFinestra::Tipo::Principale);
    // The main window writes its position file itself, on every normal close.
    m_contratto->salvareOra = [] { return false; };
    FormCreate();
}

TForm1::~TForm1()
{
    if (statoUiFinestre().principale == this)
        statoUiFinestre().principale = nullptr;
}

QAction* TForm1::voce(const QString& nome) const
{
    const auto it = m_comandi.voci.find(nome);
    return it == m_comandi.voci.end() ? nullptr : it->second;
}

QToolButton* TForm1::pulsante(const QString& nome) const
{
    const auto it = m_comandi.pulsanti.find(nome);
    return it == m_comandi.pulsanti.end() ? nullptr : it->second;
}

void TForm1::costruisci()
{
    costruisciMenu();
    costruisciBarra();

    auto* centro = new QWidget(this);
    auto* colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    Splitter1 = new DivisoreGradiente(centro);
    Splitter1->setObjectName(u"Splitter1"_s);
    Panel1 = new PannelloSfondo(centro);
    Panel1->setObjectName(u"Panel1"_s);
    colonna->addWidget(Splitter1);
    colonna->addWidget(Panel1, 1);
    setCentralWidget(centro);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(u"Image1"_s);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAttribute(Qt::WA_TranslucentBackground);

    // No logo picture comes with the program: the logo is the product's name.
    Image_tarvo = new QLabel(NomeProgramma() + u' ' + VersioneProgramma(), Panel1);
    Image_tarvo->setObjectName(u"Image_tarvo"_s);
    QFont logo(u"Times New Roman"_s);
    logo.setPixelSize(34);
    logo.setItalic(true);
    logo.setBold(true);
    Image_tarvo->setFont(logo);
    Image_tarvo->setStyleSheet(u"color: navy;"_s);
    Image_tarvo->setCursor(Qt::PointingHandCursor);
    Image_tarvo->adjustSize();

    BitBtn1 = new QPushButton(u"F i n e"_s, Panel1);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(coloreQt(kColoreFine).name()));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BitBtn1->setMinimumSize(110, 36);
    BitBtn1->adjustSize();
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    const std::array<int, 3> larghezze = {255, 50, 50};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(StatusBar1);
        l->setObjectName(u"StatusBar1_Panel"_s + QString::number(i));
        l->setStyleSheet(u"color: blue;"_s);
        l->setMinimumWidth(larghezze[std::size_t(i)]);
        StatusBar1->addWidget(l, i == 2 ? 1 : 0);
        pannelliStato[std::size_t(i)] = l;
    }
    setStatusBar(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(kIntervalloTimer);
    connect(Timer1, &QTimer::timeout, this,
            [this] { esegui("Timer1", [this] { Timer1Timer(); }); });

    Panel1->installEventFilter(this);
    Image1->installEventFilter(this);
    Image_tarvo->installEventFilter(this);
    collegaComandi();
}

void TForm1::costruisciMenu()
{
    costruisciMenuPrincipale(menuBar(), this, m_comandi);
    Pnota1 = m_comandi.menu[0];
    Analisi1 = m_comandi.menu[1];
    Utilit1 = m_comandi.menu[2];
    Help1 = m_comandi.menu[3];
    PopupMenu1 = m_comandi.popupMesi;
}

void TForm1::costruisciBarra()
{
    ToolBar1 = addToolBar(u"ToolBar1"_s);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    costruisciPulsanti(ToolBar1, m_comandi);

    // The account selector comes first, so a narrow window never hides it.
    ComboBox1 = new QComboBox(ToolBar1);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setToolTip(u"Conto Attivo"_s);
    ComboBox1->setMaxVisibleItems(44);
    ComboBox1->setMinimumWidth(180);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QAction* primo = ToolBar1->actions().value(0);
    ToolBar1->insertWidget(primo, ComboBox1);
    ToolBar1->insertSeparator(primo);
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { esegui("ComboBox1Change", [this] { ComboBox1Change(); }); });
}

void TForm1::collegaComandi()
{
    // The menus switched off during the login keep their shortcuts off too.
    const auto collega = [this](const QString& nome, QMenu* menu, void (TForm1::*gestore)()) {
        QAction* a = voce(nome);
        Q_ASSERT(a);
        const QByteArray comando = nome.toLatin1();
        connect(a, &QAction::triggered, this, [this, menu, gestore, comando] {
            if (menu && !menu->menuAction()->isEnabled())
                return;
            esegui(comando.constData(), [this, gestore] { (this->*gestore)(); });
        });
        if (QToolButton* b = pulsante(u"ToolButton_"_s + nome)) {
            connect(b, &QToolButton::clicked, this, [this, gestore, comando] {
                esegui(comando.constData(), [this, gestore] { (this->*gestore)(); });
            });
        }
    };
    collega(u"ScegliConto1"_s, Pnota1, &TForm1::ScegliConto1Click);
    collega(u"ApriScheda1"_s, Pnota1, &TForm1::ApriScheda1Click);
    collega(u"Meseprec1"_s, Pnota1, &TForm1::Meseprec1Click);
    collega(u"Meseatt1"_s, Pnota1, &TForm1::Meseatt1Click);
    collega(u"RegMultipla1"_s, Pnota1, &TForm1::RegMultipla1Click);
    collega(u"CodiciMovimento1"_s, Pnota1, &TForm1::CodiciMovimento1Click);
    collega(u"Conti1"_s, Pnota1, &TForm1::Conti1Click);
    collega(u"Modcodicidaa1"_s, Pnota1, &TForm1::Modcodicidaa1Click);
    collega(u"Cancella1"_s, Pnota1, &TForm1::Cancella1Click);
    collega(u"Ricerca1"_s, nullptr, &TForm1::Ricerca1Click);
    collega(u"Grafici1"_s, nullptr, &TForm1::Grafici1Click);
    collega(u"Bilancio1"_s, nullptr, &TForm1::Bilancio1Click);
    collega(u"SaldiMensili1"_s, nullptr, &TForm1::SaldiMensili1Click);
    collega(u"SaldiTotali1"_s, nullptr, &TForm1::SaldiTotali1Click);
    collega(u"PrimaNota1"_s, nullptr, &TForm1::PrimaNota1Click);
    collega(u"DatiSistema1"_s, Utilit1, &TForm1::DatiSistema1Click);
    collega(u"Calcolatrice2"_s, Utilit1, &TForm1::Calcolatrice2Click);
    collega(u"SalvataggioPeriodico1"_s, Utilit1, &TForm1::SalvataggioPeriodico1Click);
    collega(u"Logprogramma1"_s, Utilit1, &TForm1::Logprogramma1Click);
    collega(u"ControlloAccessi1"_s, Utilit1, &TForm1::ControlloAccessi1Click);
    collega(u"SbloccaArchivi1"_s, Utilit1, &TForm1::SbloccaArchivi1Click);
    collega(u"Mettiinpausa1"_s, Utilit1, &TForm1::Mettiinpausa1Click);
    collega(u"Livellosuperiore1"_s, Utilit1, &TForm1::Livellosuperiore1Click);
    collega(u"Programma1"_s, Utilit1, &TForm1::Programma1Click);
    collega(u"ApriCartellaDati1"_s, Utilit1, &TForm1::ApriCartellaDati1Click);
    collega(u"diScambioPdf1"_s, Utilit1, &TForm1::diScambioPdf1Click);
    collega(u"AvviaTeleassistenza1"_s, Help1, &TForm1::AvviaTeleassistenza1Click);
    collega(u"Versione1"_s, Help1, &TForm1::Versione1Click);
    collega(u"AssistenzaTelefonica1"_s, Help1, &TForm1::AssistenzaTelefonica1Click);
    collega(u"Aggiornamentionline1"_s, Help1, &TForm1::Aggiornamentionline1Click);
    collega(u"ComeutilizzarlosuunachiavettaUSB1"_s, Help1,
            &TForm1::ComeutilizzarlosuunachiavettaUSB1Click);
    collega(u"ComedisinstallareilProgramma1"_s, Help1, &TForm1::ComedisinstallareilProgramma1Click);
    collega(u"Aggiornamenti1"_s, Help1, &TForm1::Aggiornamenti1Click);
    collega(u"Manuale1"_s, Help1, &TForm1::Manuale1Click);
    collega(u"ManualeinPDF1"_s, Help1, &TForm1::ManualeinPDF1Click);

    for (int k = 1; k <= 12; ++k) {
        const auto apri = [this, k] {
            esegui("Mesiprecedenti1", [this, k] { ApriSchedaMesiPrima(k + 1); });
        };
        connect(voce(nomeVoceMesiPrecedenti(k)), &QAction::triggered, this, [this, apri] {
            if (Pnota1->menuAction()->isEnabled())
                apri();
        });
        connect(voce(nomePopupMesi(k)), &QAction::triggered, this, apri);
    }
    connect(pulsante(u"ToolButton_TrCassa"_s), &QToolButton::clicked, this,
            [this] { esegui("ToolButton_TrCassa", [this] { ToolButton_TrCassaClick(); }); });
    connect(pulsante(u"ToolButton_TrBanca"_s), &QToolButton::clicked, this,
            [this] { esegui("ToolButton_TrBanca", [this] { ToolButton_TrBancaClick(); }); });
}

void TForm1::esegui(const char* comando, const std::function<void()>& azione)
{
    // No exception leaves a command: it is shown as an error and the window stays.
    base::ui::entryPoint(azione, QString::fromLatin1(comando));
}

void TForm1::imposta(const QString& nome, bool abilitata)
{
    if (QAction* a = voce(nome))
        a->setEnabled(abilitata);
    if (QToolButton* b = pulsante(u"ToolButton_"_s + nome))
        b->setEnabled(abilitata);
}

void TForm1::aggiornaDisponibilita()
{
    for (const auto& [nome, azione] : m_comandi.voci)
        azione->setEnabled(ComandoDisponibile(nome));
    for (const auto& [nome, b] : m_comandi.pulsanti) {
        const QString comando =
            nome.startsWith(u"ToolButton_Tr"_s) ? nome : nome.mid(int(qstrlen("ToolButton_")));
        b->setEnabled(ComandoDisponibile(comando));
    }
    AbilitaComandiMese();
}

// Creation

void TForm1::FormCreate()
{
    statoProgramma().ProgrammaCassaOk = true;
    try {
        if (!AcquisisciIstanzaUnica(base::executableFile())) {
            base::MostraMessaggio(u"Esiste già una copia in esecuzione"_s);
            base::statoAvvio().ChiusuraForzataOk = true;
            return;
        }
    } catch (...) {
        // Without the guard the program still runs.
    }

    statoFinestre().ColoreForm = ColoreNeutro;
    base::impostazioni().ColoreChiaro = 0xF0FBFF;
    base::impostazioni().ColoreScuro = 0x4080FF;
    applicaColoriTema(this);

    ApriAttesaTr(u"Avvio programma"_s);
    base::InizializzaAvvio();
    base::EsisteDInstall();
    if (base::statoAvvio().ChiusuraForzataOk)
        return;

    impostaTitolo();
    if (base::impostazioni().SalvaAvvioOk && servizi().SalvataggioPeriodico)
        servizi().SalvataggioPeriodico(false);
    ArmaSalvataggioGiornaliero(SalvataggioGiornalieroDaArmare(oraCorrente()));
    AggiornaComandiRapidi();
}

// Showing and activation

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_mostrata)
        return;
    m_mostrata = true;
    esegui("FormShow", [this] { FormShow(); });
}

void TForm1::FormShow()
{
    if (base::statoAvvio().ChiusuraForzataOk || AggiornaStatoProgramma(false)) {
        chiudiPresto();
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
    QTimer::singleShot(0, this, [this] { esegui("FormShow", [this] { completaAvvio(); }); });
}

void TForm1::completaAvvio()
{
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
    if (servizi().AttivaContoDaDescrizione)
        servizi().AttivaContoDaDescrizione(ComboBox1->currentText());
    AggiornaBarraStato();
    ChiudiAttesa();

    if (base::statoAvvio().StatoDInstall == 2) {
        // A first run writes every settings file in the current layout.
        base::LeggiUltima();
        base::LeggiMulti();
        base::LeggiSys();
        // The file read back predates the status bar: keep the program date it stored.
        base::ultima().DataProgrammaUltima = DataProgrammaConSuffisso();
        if (!base::ScriviUltima() || !base::ScriviMulti() || !base::ScriviSys())
            base::ErroreTr(u"Nel salvataggio dati"_s);
    }
    if (QAction* pdf = voce(u"ManualeinPDF1"_s))
        pdf->setVisible(platform::existsNoCase(base::PercorsoManualePdf()));
    AggiornaMenuHelp();
    aggiornaDisponibilita();
    m_avvioCompletato = true;
    if (isActiveWindow())
        FormActivate();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_chiusa)
        esegui("FormActivate", [this] { FormActivate(); });
}

void TForm1::FormActivate()
{
    // Before the login the window is not the desk yet; the login's end runs it.
    if (!m_avvioCompletato)
        return;
    impostaTitolo();
    if (base::statoAvvio().ChiusuraForzataOk || AggiornaStatoProgramma(false))
        return;
    AggiornaMenuUtilita();
    StatoProgramma& s = statoProgramma();
    if (s.PrimaAttivazioneOk) {
        // Cleared first: closing the box activates the window again.
        s.PrimaAttivazioneOk = false;
        if (base::ultima().MostraVersioneAvvioOk)
            ApriVersione();
        ApriAttesaTr(u"Inizio"_s);
        ChiudiAttesa();
    }
}

bool TForm1::AggiornaStatoProgramma(bool)
{
    if (base::statoAvvio().ChiusuraForzataOk) {
        chiudiPresto();
        return true;
    }
    ControllaUtenteDuplicato();
    if (base::statoAvvio().ChiusuraForzataOk) {
        chiudiPresto();
        return true;
    }
    base::ImpostaDataLavoro();
    impostaTitolo();
    AggiornaSfondo();
    const base::Impostazioni& imp = base::impostazioni();
    if (imp.MultiutenteOk)
        statoProgramma().TitoloApplicazione = NomeProgramma() + u' ' + imp.NomePostazione;
    if (!base::statoCondivise().MultiLettoOk)
        base::LeggiMulti();
    return false;
}

void TForm1::ControllaUtenteDuplicato()
{
    if (!base::impostazioni().MultiutenteOk)
        return;
    base::StatoMultiutente& mu = base::statoMultiutente();
    if (base::AggiornaPresenzaPostazione(mu.ForzaPresenza) != 1)
        return;
    if (base::statoAvvio().ChiusuraForzataOk) {
        chiudiPresto();
        return;
    }
    base::MostraErrore(u"Codice identificativo utente duplicato"_s);
    if (servizi().ApriDatiSistema)
        servizi().ApriDatiSistema(2);
    mu.ProssimaPresenza = 0;
    if (base::AggiornaPresenzaPostazione(mu.ForzaPresenza) == 1) {
        // The code belongs to the other workstation: this copy leaves without releasing
        // its presence or saving anything over the other's.
        base::statoAvvio().ChiusuraForzataOk = true;
        chiudiPresto();
    }
}

void TForm1::impostaTitolo()
{
    setWindowTitle(TitoloPrincipale());
}

void TForm1::chiudiPresto()
{
    ChiudiAttesa();
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Resizing and the background

bool TForm1::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == Panel1 && evento->type() == QEvent::Resize) {
        Image1->setGeometry(Panel1->rect());
        Image1->lower();
        if (m_pulsanteFinePosizionato) {
            // Anchored to the bottom corners.
            BitBtn1->move(Panel1->width() - BitBtn1->width() - kMargineAngoli,
                          Panel1->height() - BitBtn1->height() - kMargineAngoli);
            Image_tarvo->move(kMargineAngoli,
                              Panel1->height() - Image_tarvo->height() - kMargineAngoli);
        }
        FormResize();
    } else if (oggetto == Image1 && evento->type() == QEvent::MouseButtonDblClick) {
        esegui("Versione1", [this] { Versione1Click(); });
        return true;
    } else if (oggetto == Image_tarvo && evento->type() == QEvent::MouseButtonRelease) {
        esegui("Versione1", [this] { Versione1Click(); });
        return true;
    }
    return QMainWindow::eventFilter(oggetto, evento);
}

void TForm1::FormResize()
{
    if (base::statoAvvio().ChiusuraForzataOk || !statoProgramma().ProgrammaAttivoOk)
        return;
    AdattaSfondo();
    AggiornaSfondo();
}

void TForm1::AdattaSfondo()
{
    const bool visibile = Panel1->height() > arrotonda(2.4 * Image_tarvo->height());
    Image1->setVisible(visibile);
    Image_tarvo->setVisible(visibile);
}

void TForm1::AggiornaSfondo()
{
    if (!m_sfondoCaricato || Image1->height() != m_altezzaSfondo)
        CaricaSfondo();
}

void TForm1::CaricaSfondo()
{
    const QString nome = Image1->height() > kAltezzaSfondoAlta ? u"BRV-1.png"_s : u"BRV-2.png"_s;
    const QString file = platform::findExistingPath(base::PercorsoProgramma(nome));
    if (!QFileInfo::exists(file))
        return;
    const QPixmap immagine(file);
    if (immagine.isNull())
        return;
    Image1->setPixmap(immagine);
    m_sfondoCaricato = true;
    m_altezzaSfondo = Image1->height();
}

void TForm1::PosizionaPulsanteFine()
{
    if (m_pulsanteFinePosizionato)
        return;
    m_pulsanteFinePosizionato = true;
    BitBtn1->move(Panel1->width() - BitBtn1->width() - kMargineAngoli,
                  Panel1->height() - BitBtn1->height() - kMargineAngoli);
    Image_tarvo->move(kMargineAngoli, Panel1->height() - Image_tarvo->height() - kMargineAngoli);
}

// Captions, menus, selector, status bar

void TForm1::AbilitaMenuPrincipali(bool abilita)
{
    for (QMenu* m : {Pnota1, Utilit1, Help1})
        m->menuAction()->setEnabled(abilita);
}

void TForm1::AggiornaMenuUtilita()
{
    if (QAction* a = voce(u"SbloccaArchivi1"_s))
        a->setVisible(base::impostazioni().MultiutenteOk);
    const QIcon icona = style()->standardIcon(base::impostazioni().GestioneCodiciMov == 1
                                                  ? QStyle::SP_DirIcon
                                                  : QStyle::SP_FileDialogInfoView);
    voce(u"CodiciMovimento1"_s)->setIcon(icona);
    pulsante(u"ToolButton_CodiciMovimento1"_s)->setIcon(icona);
}

void TForm1::AggiornaComandiRapidi()
{
    const base::Ultima& u = base::ultima();
    pulsante(u"ToolButton_TrCassa"_s)->setText(base::TroncaConPuntini(u.ScrittaContoRapido1, 12));
    pulsante(u"ToolButton_TrBanca"_s)->setText(base::TroncaConPuntini(u.ScrittaContoRapido2, 12));
    voce(u"Logprogramma1"_s)->setVisible(statoProgramma().ComandiRiservatiOk);
    voce(u"Mettiinpausa1"_s)->setVisible(statoUtenti().ControlloAccessiOk);
    voce(u"AvviaTeleassistenza1"_s)->setVisible(true);
}

void TForm1::AggiornaMenuHelp()
{
    const bool store = base::EsisteVersStore();
    for (const QString& nome :
         {u"Aggiornamenti1"_s, u"Aggiornamentionline1"_s, u"ComeutilizzarlosuunachiavettaUSB1"_s,
          u"ComedisinstallareilProgramma1"_s})
        voce(nome)->setVisible(!store);
    voce(u"AssistenzaTelefonica1"_s)->setVisible(true);
}

void TForm1::AggiornaBarraStato()
{
    const std::array<QString, 3> testi = {TestoVersioneBarraStato(), TestoOrigineBarraStato(),
                                          TestoLavoroBarraStato()};
    for (std::size_t i = 0; i < testi.size(); ++i)
        pannelliStato[i]->setText(testi[i]);
    for (std::size_t i = 0; i < 2; ++i) {
        const QLabel* l = pannelliStato[i];
        const int larghezza =
            arrotonda(l->fontMetrics().horizontalAdvance(testi[i]) + 0.03 * StatusBar1->width());
        pannelliStato[i]->setFixedWidth(larghezza);
    }
    base::ultima().DataProgrammaUltima = DataProgrammaConSuffisso();
}

void TForm1::CaricaComboConti()
{
    ComboBox1->clear();
    if (servizi().descrizioniConti)
        ComboBox1->addItems(VociSelettoreConti(servizi().descrizioniConti()));
    // Nothing is chosen until the active account is selected.
    ComboBox1->setCurrentIndex(-1);
}

void TForm1::SelezionaContoAttivoCombo()
{
    if (servizi().contoAttivo)
        SelezionaTestoCombo(servizi().contoAttivo().DesContoAttivo, ComboBox1);
}

void TForm1::ComboBox1Change()
{
    if (servizi().AttivaContoDaDescrizione)
        servizi().AttivaContoDaDescrizione(ComboBox1->currentText());
    AbilitaComandiMese();
}

void TForm1::AbilitaComandiMese()
{
    const bool unica = servizi().contoAttivo && servizi().contoAttivo().SchedaUnicaOk;
    for (const QString& nome : {u"Meseatt1"_s, u"Meseprec1"_s, u"SaldiMensili1"_s})
        imposta(nome, !unica && ComandoDisponibile(nome));
}

void TForm1::AttivaContoRapido(int numero)
{
    const ServiziPrincipale& s = servizi();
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
        voce(nomeVoceMesiPrecedenti(k))->setText(t.mesiPrima[std::size_t(k - 1)]);
        voce(nomePopupMesi(k))->setText(t.mesiPrima[std::size_t(k - 1)]);
    }
}

void TForm1::ApriSchedaMesiPrima(int n)
{
    const ServiziPrincipale& s = servizi();
    if (!s.ApriSchedaMensile || !s.impostaMeseAttivo)
        return;
    int mese = base::statoDate().MeseLavoro;
    int anno = base::statoDate().AnnoLavoro;
    MesiPrima(n, mese, anno);
    s.impostaMeseAttivo(mese, anno);
    s.ApriSchedaMensile();
}

// The daily backup

void TForm1::ArmaSalvataggioGiornaliero(bool armato)
{
    statoProgramma().SalvataggioGiornoArmatoOk = armato;
    if (armato && base::impostazioni().SalvaGiornoOk)
        Timer1->start();
    else
        Timer1->stop();
}

void TForm1::Timer1Timer()
{
    if (!SalvataggioGiornalieroDovuto(oraCorrente()))
        return;
    ArmaSalvataggioGiornaliero(false);
    if (servizi().SalvataggioPeriodico)
        servizi().SalvataggioPeriodico(false);
}

// Closing

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!m_chiusa) {
        m_chiusa = true;
        esegui("FormClose", [this] { FormClose(); });
    }
    event->accept();
}

void TForm1::FormClose()
{
    Timer1->stop();
    ChiudiAttesa();
    // A stopped run leaves no backup, shut-down work or geometry behind.
    if (base::statoAvvio().ChiusuraForzataOk)
        return;
    statoProgramma().ProgrammaAttivoOk = false;
    if (base::impostazioni().SalvaUscitaOk && servizi().SalvataggioPeriodico)
        servizi().SalvataggioPeriodico(false);
    if (servizi().conservaStato)
        servizi().conservaStato();
    base::ChiusuraProgramma();
    SalvaPosizionePrincipale();
}

void TForm1::SalvaPosizionePrincipale()
{
    int larghezza = width();
    int altezza = height();
    if (ScalaFormAttiva()) {
        larghezza = arrotonda(larghezza * m_contratto->rapportoLarghezza());
        altezza = arrotonda(altezza * m_contratto->rapportoAltezza());
    }
    const QStringList righe = {QString::number(larghezza), QString::number(altezza),
                               QString::number(y()), QString::number(x()), u"0"_s};
    // A position file that cannot be written is skipped without a message.
    static_cast<void>(platform::writeTextLines(NomeFilePosForm(u"Form1"_s), righe));
}

// Commands

void TForm1::ScegliConto1Click()
{
    if (!servizi().ScegliContoAttivo)
        return;
    servizi().ScegliContoAttivo(true);
    SelezionaContoAttivoCombo();
    AbilitaComandiMese();
}

void TForm1::ApriScheda1Click()
{
    const ServiziPrincipale& s = servizi();
    if (!s.ApriSchedaMensile || !s.contoAttivo)
        return;
    if (s.contoAttivo().SchedaUnicaOk || (s.ScegliScheda && s.ScegliScheda(QString(), true))) {
        SelezionaContoAttivoCombo();
        s.ApriSchedaMensile();
    }
}

void TForm1::Meseprec1Click()
{
    ApriSchedaMesiPrima(1);
}

void TForm1::Meseatt1Click()
{
    const ServiziPrincipale& s = servizi();
    if (!s.ApriSchedaMensile || !s.impostaMeseAttivo)
        return;
    s.impostaMeseAttivo(base::statoDate().MeseLavoro, base::statoDate().AnnoLavoro);
    s.ApriSchedaMensile();
}

void TForm1::RegMultipla1Click()
{
    if (!servizi().ApriRegistrazioniMultiple)
        return;
    servizi().ApriRegistrazioniMultiple();
    ComboBox1Change();
}

void TForm1::CodiciMovimento1Click()
{
    if (servizi().ApriCodiciMovimento)
        servizi().ApriCodiciMovimento(1, false);
}

void TForm1::Conti1Click()
{
    if (servizi().ApriListaConti && servizi().ApriListaConti()) {
        CaricaComboConti();
        SelezionaContoAttivoCombo();
    }
}

void TForm1::Modcodicidaa1Click()
{
    QString risultato;
    if (servizi().ApriModificaRapida)
        servizi().ApriModificaRapida(QString(), true, 0, risultato);
}

void TForm1::Cancella1Click()
{
    QString risultato;
    if (servizi().ApriModificaRapida)
        servizi().ApriModificaRapida(QString(), true, 2, risultato);
}

void TForm1::Ricerca1Click()
{
    if (servizi().ApriRicerca)
        servizi().ApriRicerca();
}

void TForm1::Grafici1Click()
{
    if (servizi().ApriAnalisiDati)
        servizi().ApriAnalisiDati();
}

void TForm1::Bilancio1Click()
{
    if (servizi().ApriBilancio)
        servizi().ApriBilancio();
}

void TForm1::SaldiMensili1Click()
{
    if (!servizi().ApriSaldiMensili)
        return;
    servizi().ApriSaldiMensili();
    SelezionaContoAttivoCombo();
}

void TForm1::SaldiTotali1Click()
{
    if (servizi().ApriSaldiTotali)
        servizi().ApriSaldiTotali();
}

void TForm1::PrimaNota1Click()
{
    if (servizi().ApriRiepilogoPrimaNota)
        servizi().ApriRiepilogoPrimaNota();
}

void TForm1::DatiSistema1Click()
{
    if (!servizi().ApriDatiSistema)
        return;
    servizi().ApriDatiSistema(0);
    if (AggiornaStatoProgramma(false))
        return;
    AggiornaMenuUtilita();
    ArmaSalvataggioGiornaliero(base::impostazioni().SalvaGiornoOk);
    AggiornaComandiRapidi();
    AggiornaBarraStato();
    SelezionaContoAttivoCombo();
}

void TForm1::Calcolatrice2Click()
{
    if (servizi().ApriCalcolatrice)
        servizi().ApriCalcolatrice();
}

void TForm1::SalvataggioPeriodico1Click()
{
    if (servizi().ApriSalvataggioDati)
        servizi().ApriSalvataggioDati();
}

void TForm1::Logprogramma1Click()
{
    ApriLogProgramma(voce(u"Logprogramma1"_s)->text());
}

void TForm1::ControlloAccessi1Click()
{
    ApriControlloAccessi();
    voce(u"Mettiinpausa1"_s)->setVisible(statoUtenti().ControlloAccessiOk);
}

void TForm1::SbloccaArchivi1Click()
{
    base::SbloccaArchivi();
}

void TForm1::Mettiinpausa1Click()
{
    AbilitaMenuPrincipali(false);
    if (AccessoIniziale(true))
        AbilitaMenuPrincipali(true);
    else
        close();
}

void TForm1::Livellosuperiore1Click()
{
    EsploraCartella(base::CartellaPadre(base::cartelle().CartellaProgramma));
}

void TForm1::Programma1Click()
{
    EsploraCartella(base::cartelle().CartellaProgramma);
}

void TForm1::ApriCartellaDati1Click()
{
    EsploraCartella(base::cartelle().CartellaArchivi);
}

void TForm1::diScambioPdf1Click()
{
    EsploraCartella(base::cartelle().CartellaScambio);
}

void TForm1::AvviaTeleassistenza1Click()
{
    if (base::serviziAvvio().ApriTeleassistenza)
        base::serviziAvvio().ApriTeleassistenza();
}

void TForm1::Versione1Click()
{
    ApriVersione();
}

void TForm1::mostraInformazioni(int argomento, const QString& voce)
{
    base::ui::MostraInformazioni(argomento, u"File \""_s + voce + u"\" non trovato"_s, QString(),
                                 QString(), false);
}

void TForm1::AssistenzaTelefonica1Click()
{
    mostraInformazioni(3, u"Assistenza Telefonica"_s);
}

void TForm1::ComeutilizzarlosuunachiavettaUSB1Click()
{
    mostraInformazioni(8, u"Come utilizzarlo su una chiavetta USB"_s);
}

void TForm1::ComedisinstallareilProgramma1Click()
{
    mostraInformazioni(7, u"Come disinstallare"_s);
}

void TForm1::Aggiornamentionline1Click()
{
    if (AggiornamentoOnline())
        close();
}

void TForm1::Aggiornamenti1Click()
{
    const QString file = FileAggiornamenti();
    if (servizi().VisualizzaFileRtf)
        servizi().VisualizzaFileRtf(file, u"Aggiornamenti"_s, true);
    else
        base::ui::MostraFileInformazioni(u"Aggiornamenti"_s, file, QString(), QString(), QString(),
                                         false, true);
}

void TForm1::Manuale1Click()
{
    if (servizi().ApriManuale)
        servizi().ApriManuale();
}

void TForm1::ManualeinPDF1Click()
{
    const QString file = platform::findExistingPath(base::PercorsoManualePdf());
    if (QFileInfo::exists(file))
        apriIndirizzo(QUrl::fromLocalFile(file).toString());
}

void TForm1::ToolButton_TrCassaClick()
{
    AttivaContoRapido(base::ultima().ContoRapido1);
    if (base::ultima().ApriSchedaRapidaOk)
        Meseatt1Click();
}

void TForm1::ToolButton_TrBancaClick()
{
    AttivaContoRapido(base::ultima().ContoRapido2);
    if (base::ultima().ApriSchedaRapidaOk)
        Meseatt1Click();
}

void TForm1::BitBtn1Click()
{
    close();
}

}  // namespace shell::ui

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
#include "base/ultima.h"
#include "platform/paths.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/dati_sistema.h"
#include "shell/istanza.h"
#include "shell/posizione_finestre.h"
#include "shell/principale.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_about.h"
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

int roundHalfEven(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

// The panel that fills the window: a vertical gradient in the theme colours.
class BackgroundPanel : public QWidget {
public:
    explicit BackgroundPanel(QWidget* parent) : QWidget(parent) {}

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
class GradientDivider : public QWidget {
public:
    explicit GradientDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(4); }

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
    build();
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

void TForm1::build()
{
    buildMenus();
    buildToolBar();

    auto* centro = new QWidget(this);
    auto* colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    m_splitter1 = new GradientDivider(centro);
    m_splitter1->setObjectName(u"Splitter1"_s);
    m_panel1 = new BackgroundPanel(centro);
    m_panel1->setObjectName(u"Panel1"_s);
    colonna->addWidget(m_splitter1);
    colonna->addWidget(m_panel1, 1);
    setCentralWidget(centro);

    m_image1 = new QLabel(m_panel1);
    m_image1->setObjectName(u"Image1"_s);
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setAttribute(Qt::WA_TranslucentBackground);

    // No logo picture comes with the program: the logo is the product's name.
    m_imageTarvo = new QLabel(NomeProgramma() + u' ' + VersioneProgramma(), m_panel1);
    m_imageTarvo->setObjectName(u"Image_tarvo"_s);
    QFont logo(u"Times New Roman"_s);
    logo.setPixelSize(34);
    logo.setItalic(true);
    logo.setBold(true);
    m_imageTarvo->setFont(logo);
    m_imageTarvo->setStyleSheet(u"color: navy;"_s);
    m_imageTarvo->setCursor(Qt::PointingHandCursor);
    m_imageTarvo->adjustSize();

    m_bitBtn1 = new QPushButton(u"F i n e"_s, m_panel1);
    m_bitBtn1->setObjectName(u"BitBtn1"_s);
    m_bitBtn1->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(coloreQt(kColoreFine).name()));
    m_bitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_bitBtn1->setMinimumSize(110, 36);
    m_bitBtn1->adjustSize();
    connect(m_bitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    m_statusBar1 = new QStatusBar(this);
    m_statusBar1->setObjectName(u"StatusBar1"_s);
    m_statusBar1->setSizeGripEnabled(false);
    const std::array<int, 3> larghezze = {255, 50, 50};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(m_statusBar1);
        l->setObjectName(u"StatusBar1_Panel"_s + QString::number(i));
        l->setStyleSheet(u"color: blue;"_s);
        l->setMinimumWidth(larghezze[std::size_t(i)]);
        m_statusBar1->addWidget(l, i == 2 ? 1 : 0);
        m_pannelliStato[std::size_t(i)] = l;
    }
    setStatusBar(m_statusBar1);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(u"Timer1"_s);
    m_timer1->setInterval(kIntervalloTimer);
    connect(m_timer1, &QTimer::timeout, this,
            [this] { runGuarded("Timer1", [this] { Timer1Timer(); }); });

    m_panel1->installEventFilter(this);
    m_image1->installEventFilter(this);
    m_imageTarvo->installEventFilter(this);
    connectCommands();
}

void TForm1::buildMenus()
{
    costruisciMenuPrincipale(menuBar(), this, m_comandi);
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
    QAction* primo = m_toolBar1->actions().value(0);
    m_toolBar1->insertWidget(primo, m_comboBox1);
    m_toolBar1->insertSeparator(primo);
    connect(m_comboBox1, &QComboBox::activated, this,
            [this] { runGuarded("ComboBox1Change", [this] { ComboBox1Change(); }); });
}

void TForm1::connectCommands()
{
    // The menus switched off during the login keep their shortcuts off too.
    const auto collega = [this](const QString& nome, QMenu* menu, void (TForm1::*gestore)()) {
        QAction* a = voce(nome);
        Q_ASSERT(a);
        const QByteArray comando = nome.toLatin1();
        connect(a, &QAction::triggered, this, [this, menu, gestore, comando] {
            if (menu && !menu->menuAction()->isEnabled())
                return;
            runGuarded(comando.constData(), [this, gestore] { (this->*gestore)(); });
        });
        if (QToolButton* b = pulsante(u"ToolButton_"_s + nome)) {
            connect(b, &QToolButton::clicked, this, [this, gestore, comando] {
                runGuarded(comando.constData(), [this, gestore] { (this->*gestore)(); });
            });
        }
    };
    collega(u"ScegliConto1"_s, m_pnota1, &TForm1::ScegliConto1Click);
    collega(u"ApriScheda1"_s, m_pnota1, &TForm1::ApriScheda1Click);
    collega(u"Meseprec1"_s, m_pnota1, &TForm1::Meseprec1Click);
    collega(u"Meseatt1"_s, m_pnota1, &TForm1::Meseatt1Click);
    collega(u"RegMultipla1"_s, m_pnota1, &TForm1::RegMultipla1Click);
    collega(u"CodiciMovimento1"_s, m_pnota1, &TForm1::CodiciMovimento1Click);
    collega(u"Conti1"_s, m_pnota1, &TForm1::Conti1Click);
    collega(u"Modcodicidaa1"_s, m_pnota1, &TForm1::Modcodicidaa1Click);
    collega(u"Cancella1"_s, m_pnota1, &TForm1::Cancella1Click);
    collega(u"Ricerca1"_s, nullptr, &TForm1::Ricerca1Click);
    collega(u"Grafici1"_s, nullptr, &TForm1::Grafici1Click);
    collega(u"Bilancio1"_s, nullptr, &TForm1::Bilancio1Click);
    collega(u"SaldiMensili1"_s, nullptr, &TForm1::SaldiMensili1Click);
    collega(u"SaldiTotali1"_s, nullptr, &TForm1::SaldiTotali1Click);
    collega(u"PrimaNota1"_s, nullptr, &TForm1::PrimaNota1Click);
    collega(u"DatiSistema1"_s, m_utilit1, &TForm1::DatiSistema1Click);
    collega(u"Calcolatrice2"_s, m_utilit1, &TForm1::Calcolatrice2Click);
    collega(u"Lettere1"_s, m_utilit1, &TForm1::Lettere1Click);
    collega(u"SalvataggioPeriodico1"_s, m_utilit1, &TForm1::SalvataggioPeriodico1Click);
    collega(u"Logprogramma1"_s, m_utilit1, &TForm1::Logprogramma1Click);
    collega(u"ControlloAccessi1"_s, m_utilit1, &TForm1::ControlloAccessi1Click);
    collega(u"SbloccaArchivi1"_s, m_utilit1, &TForm1::SbloccaArchivi1Click);
    collega(u"Mettiinpausa1"_s, m_utilit1, &TForm1::Mettiinpausa1Click);
    collega(u"Livellosuperiore1"_s, m_utilit1, &TForm1::Livellosuperiore1Click);
    collega(u"Programma1"_s, m_utilit1, &TForm1::Programma1Click);
    collega(u"ApriCartellaDati1"_s, m_utilit1, &TForm1::ApriCartellaDati1Click);
    collega(u"diScambioPdf1"_s, m_utilit1, &TForm1::diScambioPdf1Click);
    collega(u"AvviaTeleassistenza1"_s, m_help1, &TForm1::AvviaTeleassistenza1Click);
    collega(u"Versione1"_s, m_help1, &TForm1::Versione1Click);
    collega(u"AssistenzaTelefonica1"_s, m_help1, &TForm1::AssistenzaTelefonica1Click);
    collega(u"Aggiornamentionline1"_s, m_help1, &TForm1::Aggiornamentionline1Click);
    collega(u"ComeutilizzarlosuunachiavettaUSB1"_s, m_help1,
            &TForm1::ComeutilizzarlosuunachiavettaUSB1Click);
    collega(u"ComedisinstallareilProgramma1"_s, m_help1,
            &TForm1::ComedisinstallareilProgramma1Click);
    collega(u"Aggiornamenti1"_s, m_help1, &TForm1::Aggiornamenti1Click);
    collega(u"Manuale1"_s, m_help1, &TForm1::Manuale1Click);
    collega(u"ManualeinPDF1"_s, m_help1, &TForm1::ManualeinPDF1Click);

    for (int k = 1; k <= 12; ++k) {
        const auto apri = [this, k] {
            runGuarded("Mesiprecedenti1", [this, k] { ApriSchedaMesiPrima(k + 1); });
        };
        connect(voce(nomeVoceMesiPrecedenti(k)), &QAction::triggered, this, [this, apri] {
            if (m_pnota1->menuAction()->isEnabled())
                apri();
        });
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

void TForm1::setCommandEnabled(const QString& nome, bool abilitata)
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
    CaricaIntestazioneStudio();

    updateTitle();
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
    runGuarded("FormShow", [this] { FormShow(); });
}

void TForm1::FormShow()
{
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
        servizi().AttivaContoDaDescrizione(m_comboBox1->currentText());
    AggiornaBarraStato();
    ChiudiAttesa();

    if (base::statoAvvio().StatoDInstall == 2) {
        // A first run writes every settings file in the current layout. The file read back
        // predates the status bar: keep the program date it shows.
        const platform::Result scritte = rewriteSettingsOnFirstRun(DataProgrammaConSuffisso());
        if (!scritte)
            base::ErroreTr(scritte.message);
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
        ApriAttesaTr(u"Inizio"_s);
        ChiudiAttesa();
    }
}

bool TForm1::AggiornaStatoProgramma(bool)
{
    if (base::statoAvvio().ChiusuraForzataOk) {
        closeSoon();
        return true;
    }
    ControllaUtenteDuplicato();
    if (base::statoAvvio().ChiusuraForzataOk) {
        closeSoon();
        return true;
    }
    base::ImpostaDataLavoro();
    updateTitle();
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
        closeSoon();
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
        closeSoon();
    }
}

void TForm1::updateTitle()
{
    setWindowTitle(TitoloPrincipale());
}

void TForm1::closeSoon()
{
    ChiudiAttesa();
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Resizing and the background

bool TForm1::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_panel1 && evento->type() == QEvent::Resize) {
        m_image1->setGeometry(m_panel1->rect());
        m_image1->lower();
        if (m_pulsanteFinePosizionato) {
            // Anchored to the bottom corners.
            m_bitBtn1->move(m_panel1->width() - m_bitBtn1->width() - kMargineAngoli,
                            m_panel1->height() - m_bitBtn1->height() - kMargineAngoli);
            m_imageTarvo->move(kMargineAngoli,
                               m_panel1->height() - m_imageTarvo->height() - kMargineAngoli);
        }
        FormResize();
    } else if (oggetto == m_image1 && evento->type() == QEvent::MouseButtonDblClick) {
        runGuarded("Versione1", [this] { Versione1Click(); });
        return true;
    } else if (oggetto == m_imageTarvo && evento->type() == QEvent::MouseButtonRelease) {
        runGuarded("Versione1", [this] { Versione1Click(); });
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
    const bool visibile = m_panel1->height() > roundHalfEven(2.4 * m_imageTarvo->height());
    m_image1->setVisible(visibile);
    m_imageTarvo->setVisible(visibile);
}

void TForm1::AggiornaSfondo()
{
    if (!m_sfondoCaricato || m_image1->height() != m_altezzaSfondo)
        CaricaSfondo();
}

void TForm1::CaricaSfondo()
{
    const QString nome = m_image1->height() > kAltezzaSfondoAlta ? u"BRV-1.png"_s : u"BRV-2.png"_s;
    const QString file = platform::findExistingPath(base::PercorsoProgramma(nome));
    if (!QFileInfo::exists(file))
        return;
    const QPixmap immagine(file);
    if (immagine.isNull())
        return;
    m_image1->setPixmap(immagine);
    m_sfondoCaricato = true;
    m_altezzaSfondo = m_image1->height();
}

void TForm1::PosizionaPulsanteFine()
{
    if (m_pulsanteFinePosizionato)
        return;
    m_pulsanteFinePosizionato = true;
    m_bitBtn1->move(m_panel1->width() - m_bitBtn1->width() - kMargineAngoli,
                    m_panel1->height() - m_bitBtn1->height() - kMargineAngoli);
    m_imageTarvo->move(kMargineAngoli,
                       m_panel1->height() - m_imageTarvo->height() - kMargineAngoli);
}

// Captions, menus, selector, status bar

void TForm1::AbilitaMenuPrincipali(bool abilita)
{
    for (QMenu* m : {m_pnota1, m_utilit1, m_help1})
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
        m_pannelliStato[i]->setText(testi[i]);
    for (std::size_t i = 0; i < 2; ++i) {
        const QLabel* l = m_pannelliStato[i];
        const int larghezza = roundHalfEven(l->fontMetrics().horizontalAdvance(testi[i]) +
                                            0.03 * m_statusBar1->width());
        m_pannelliStato[i]->setFixedWidth(larghezza);
    }
    base::ultima().DataProgrammaUltima = DataProgrammaConSuffisso();
}

void TForm1::CaricaComboConti()
{
    m_comboBox1->clear();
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
    const bool unica = servizi().contoAttivo && servizi().contoAttivo().SchedaUnicaOk;
    for (const QString& nome : {u"Meseatt1"_s, u"Meseprec1"_s, u"SaldiMensili1"_s})
        setCommandEnabled(nome, !unica && ComandoDisponibile(nome));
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
        m_timer1->start();
    else
        m_timer1->stop();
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
        runGuarded("FormClose", [this] { FormClose(); });
    }
    event->accept();
}

void TForm1::FormClose()
{
    m_timer1->stop();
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
    // A position file that cannot be written is skipped without a message.
    static_cast<void>(shell::SalvaPosizionePrincipale({width(), height(), y(), x()},
                                                      m_contratto->rapportoLarghezza(),
                                                      m_contratto->rapportoAltezza()));
}

}  // namespace shell::ui

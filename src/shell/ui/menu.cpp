/*
 * Describes the main window's menus and toolbar as data and builds the Qt objects from that data.
 * The menu table and the toolbar order are built once and shared. Object names tie together a menu
 * action, its toolbar button ("ToolButton_" plus the name) and its availability rule.
 * costruisciMenuPrincipale and costruisciPulsanti record every action and button in
 * ComandiPrincipale under those names, and collegaComando connects them. Availability follows
 * which hooks of serviziPrincipale are filled at the moment of asking. Helpers also open modal
 * windows with an access check and account restore, draw the program icon and open addresses on
 * the desktop.
 */
#include "shell/ui/menu.h"

#include "base/avvio.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/entry_point.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// The tooltip is the menu text without its '&' markers: "&Scegli Conto" gives "Scegli Conto".
// Items start with no sub-items.
VoceMenu voce(const QString& nome, const QString& testo, const QString& pulsante = QString(),
              const QKeySequence& scorciatoia = QKeySequence())
{
    QString suggerimento = testo;
    suggerimento.remove(u'&');
    return VoceMenu{nome, testo, pulsante, suggerimento, scorciatoia, {}};
}

std::vector<MenuPrincipale> costruisciMenu()
{
    // Twelve sub-items named Mesiprecedenti1_01 to Mesiprecedenti1_12, with texts 01 to 12;
    // nomeVoceMesiPrecedenti builds the same names and must stay in step with this loop.
    VoceMenu mesi = voce(u"Mesiprecedenti1"_s, u"Scheda P.N. mesi precedenti"_s, u"Mesi"_s);
    for (int k = 1; k <= 12; ++k) {
        const QString n = QString::number(k).rightJustified(2, u'0');
        mesi.voci.push_back(voce(u"Mesiprecedenti1_"_s + n, n));
    }
    VoceMenu cartelle = voce(u"ApriCartella1"_s, u"Apri Cartella ..."_s);
    cartelle.voci = {
        voce(u"Livellosuperiore1"_s, u"Livello superiore"_s),
        voce(u"Programma1"_s, u"Programma"_s),
        voce(u"ApriCartellaDati1"_s, u"Archivi"_s),
        voce(u"diScambioPdf1"_s, u"di Scambio (Pdf)"_s),
    };

    VoceMenu fattura = voce(u"FatturaElettronica1"_s, u"Fattura Elettronica"_s);
    fattura.voci = {
        voce(u"ParametriFirma1"_s, u"Parametri Firma digitale"_s),
        voce(u"ParametriPec1"_s, u"Parametri Invio tramite pec"_s),
        voce(u"DatiDittaFE1"_s, u"Dati Ditta Fattura Elettronica"_s),
        voce(u"StampaFatture1"_s, u"Stampa Fatture"_s),
        voce(u"EsportaFatture1"_s, u"Esporta Fatture"_s),
        voce(u"CreaXmlFatture1"_s, u"Crea Fatture Elettroniche"_s),
        voce(u"StampaDdt1"_s, u"Stampa DdT"_s),
        voce(u"EsportaDdt1"_s, u"Esporta DdT"_s),
        voce(u"StampaOrdini1"_s, u"Stampa Ordini"_s),
        voce(u"EsportaOrdini1"_s, u"Esporta Ordini"_s),
    };

    // Four menus, in the order the menu bar shows them; costruisciMenuPrincipale stores them in
    // ComandiPrincipale::menu by this position.
    return {
        {u"Pnota1"_s,
         u"&Prima Nota"_s,
         {
             voce(u"ScegliConto1"_s, u"&Scegli Conto"_s),
             voce(u"ApriScheda1"_s, u"&Apri Scheda di P.N."_s, u"Apri"_s),
             mesi,
             voce(u"Meseprec1"_s, u"Mese prec"_s, u"Mese pr"_s),
             voce(u"Meseatt1"_s, u"Mese att"_s, u"Mese at"_s),
             voce(u"RegMultipla1"_s, u"Registrazioni di P.N."_s, u"Reg.P.N."_s),
             voce(u"CodiciMovimento1"_s, u"Codici Mo&vimento"_s, u"Codici"_s),
             voce(u"Conti1"_s, u"&Conti"_s, u"Conti"_s),
             voce(u"Modcodicidaa1"_s, u"Modifica da ... a"_s),
             voce(u"Cancella1"_s, u"Cancella"_s),
         }},
        {u"Analisi1"_s,
         u"&Ricerca-Analisi"_s,
         {
             voce(u"Ricerca1"_s, u"&Ricerca"_s, u"Ricerca"_s),
             voce(u"Grafici1"_s, u"&Grafici"_s, u"Grafici"_s),
             voce(u"Bilancio1"_s, u"&Bilancio"_s, u"Bilancio"_s),
             voce(u"SaldiMensili1"_s, u"Saldi &Mensili"_s, u"Saldi"_s),
             voce(u"SaldiTotali1"_s, u"&Totali Conti"_s, u"Totali"_s),
             voce(u"PrimaNota1"_s, u"&Riepilogo"_s),
         }},
        {u"Utilit1"_s,
         u"&Utilità"_s,
         {
             voce(u"DatiSistema1"_s, u"&Dati Sistema"_s),
             voce(u"Calcolatrice2"_s, u"Calcolatrice"_s),
             voce(u"Lettere1"_s, u"Lettere/Documenti"_s),
             fattura,
             voce(u"SalvataggioPeriodico1"_s, u"&Salvataggio Dati"_s),
             voce(u"Logprogramma1"_s, u"Log Programma"_s),
             voce(u"ControlloAccessi1"_s, u"Controllo Accessi"_s),
             voce(u"SbloccaArchivi1"_s, u"Sblocca Archivi"_s),
             voce(u"Mettiinpausa1"_s, u"Metti in Pausa"_s, QString(),
                  QKeySequence(Qt::CTRL | Qt::Key_Z)),
             cartelle,
         }},
        {u"Help1"_s,
         u"&Help"_s,
         {
             voce(u"AvviaTeleassistenza1"_s, u"Avvia Teleassistenza"_s, QString(),
                  QKeySequence(Qt::Key_F12)),
             voce(u"Versione1"_s, u"&Versione"_s),
             voce(u"AssistenzaTelefonica1"_s, u"Assistenza Telefonica"_s),
             voce(u"Aggiornamentionline1"_s, u"Aggiornamenti online"_s),
             voce(u"ComeutilizzarlosuunachiavettaUSB1"_s,
                  u"Come utilizzarlo su una chiavetta USB"_s),
             voce(u"ComedisinstallareilProgramma1"_s, u"Come disinstallare il Programma"_s),
             voce(u"Aggiornamenti1"_s, u"&Aggiornamenti"_s),
             voce(u"Manuale1"_s, u"Manuale"_s, QString(), QKeySequence(Qt::CTRL | Qt::Key_M)),
             voce(u"ManualeinPDF1"_s, u"Manuale in \"PDF\""_s),
         }},
    };
}

// Names missing from the table get the plain file icon.
QStyle::StandardPixmap iconaPulsante(const QString& nome)
{
    static const std::map<QString, QStyle::StandardPixmap> icone = {
        {u"ApriScheda1"_s, QStyle::SP_DialogOpenButton},
        {u"Mesiprecedenti1"_s, QStyle::SP_FileDialogListView},
        {u"Meseprec1"_s, QStyle::SP_ArrowBack},
        {u"Meseatt1"_s, QStyle::SP_FileIcon},
        {u"ToolButton_TrCassa"_s, QStyle::SP_DriveHDIcon},
        {u"ToolButton_TrBanca"_s, QStyle::SP_DriveNetIcon},
        {u"RegMultipla1"_s, QStyle::SP_FileDialogDetailedView},
        {u"CodiciMovimento1"_s, QStyle::SP_FileDialogInfoView},
        {u"Conti1"_s, QStyle::SP_DirHomeIcon},
        {u"Ricerca1"_s, QStyle::SP_FileDialogContentsView},
        {u"Grafici1"_s, QStyle::SP_ComputerIcon},
        {u"Bilancio1"_s, QStyle::SP_DialogApplyButton},
        {u"SaldiMensili1"_s, QStyle::SP_ArrowRight},
        {u"SaldiTotali1"_s, QStyle::SP_DialogYesButton},
    };
    const auto it = icone.find(nome);
    return it == icone.end() ? QStyle::SP_FileIcon : it->second;
}

}  // namespace

const std::vector<MenuPrincipale>& vociMenuPrincipale()
{
    // Built once on first use. Being static, the table and pointers into it stay valid, which
    // costruisciPulsanti relies on.
    static const std::vector<MenuPrincipale> menu = costruisciMenu();
    return menu;
}

// Names starting with ToolButton_ are toolbar-only buttons with no menu item. The others should
// match a top-level menu item so the button can take its text and tooltip.
const std::vector<QString>& ordinePulsanti()
{
    // An empty name is a separator.
    static const std::vector<QString> ordine = {
        u"ApriScheda1"_s,
        u"Mesiprecedenti1"_s,
        u"Meseprec1"_s,
        u"Meseatt1"_s,
        u""_s,
        u"ToolButton_TrCassa"_s,
        u"ToolButton_TrBanca"_s,
        u""_s,
        u"RegMultipla1"_s,
        u"CodiciMovimento1"_s,
        u"Conti1"_s,
        u""_s,
        u"Ricerca1"_s,
        u"Grafici1"_s,
        u"Bilancio1"_s,
        u"SaldiMensili1"_s,
        u"SaldiTotali1"_s,
    };
    return ordine;
}

QString nomeVoceMesiPrecedenti(int k)
{
    return u"Mesiprecedenti1_"_s + QString::number(k).rightJustified(2, u'0');
}

QString nomePopupMesi(int k)
{
    // For k = 3 this gives p031. Every such name has four characters and starts with p, which is
    // how ComandoDisponibile recognises them.
    return u"p"_s + QString::number(k).rightJustified(2, u'0') + u'1';
}

bool ComandoDisponibile(const QString& nome)
{
    const ServiziPrincipale& s = serviziPrincipale();
    // Month commands need both the monthly-sheet opener and the month setter.
    const bool mese = bool(s.ApriSchedaMensile) && bool(s.impostaMeseAttivo);
    const bool indirizzi = bool(s.apriIndirizzo);
    // Built once. Each rule takes the services as its argument, so it reads the hooks as they are
    // at the time of asking.
    static const std::map<QString, std::function<bool(const ServiziPrincipale&)>> regole = {
        {u"ScegliConto1"_s, [](const auto& s) { return bool(s.ScegliContoAttivo); }},
        {u"ApriScheda1"_s,
         [](const auto& s) { return s.ApriSchedaMensile && s.ScegliScheda && s.contoAttivo; }},
        {u"RegMultipla1"_s, [](const auto& s) { return bool(s.ApriRegistrazioniMultiple); }},
        {u"CodiciMovimento1"_s, [](const auto& s) { return bool(s.ApriCodiciMovimento); }},
        {u"Conti1"_s, [](const auto& s) { return bool(s.ApriListaConti); }},
        {u"Modcodicidaa1"_s, [](const auto& s) { return bool(s.ApriModificaRapida); }},
        {u"Cancella1"_s, [](const auto& s) { return bool(s.ApriModificaRapida); }},
        {u"Ricerca1"_s, [](const auto& s) { return bool(s.ApriRicerca); }},
        {u"Grafici1"_s, [](const auto& s) { return bool(s.ApriAnalisiDati); }},
        {u"Bilancio1"_s, [](const auto& s) { return bool(s.ApriBilancio); }},
        {u"SaldiMensili1"_s, [](const auto& s) { return bool(s.ApriSaldiMensili); }},
        {u"SaldiTotali1"_s, [](const auto& s) { return bool(s.ApriSaldiTotali); }},
        {u"PrimaNota1"_s, [](const auto& s) { return bool(s.ApriRiepilogoPrimaNota); }},
        {u"DatiSistema1"_s, [](const auto& s) { return bool(s.ApriDatiSistema); }},
        {u"Calcolatrice2"_s, [](const auto& s) { return bool(s.ApriCalcolatrice); }},
        {u"Lettere1"_s, [](const auto& s) { return bool(s.ApriLettereDocumenti); }},
        {u"ParametriFirma1"_s, [](const auto& s) { return bool(s.ApriFasiFatturaElettronica); }},
        {u"ParametriPec1"_s, [](const auto& s) { return bool(s.ApriFasiFatturaElettronica); }},
        {u"DatiDittaFE1"_s, [](const auto& s) { return bool(s.ApriDatiDittaFE); }},
        {u"StampaFatture1"_s, [](const auto& s) { return bool(s.ApriStampaDocumento); }},
        {u"EsportaFatture1"_s, [](const auto& s) { return bool(s.ApriStampaDocumento); }},
        {u"CreaXmlFatture1"_s, [](const auto& s) { return bool(s.ApriStampaDocumento); }},
        {u"StampaDdt1"_s, [](const auto& s) { return bool(s.ApriStampaDocumento); }},
        {u"EsportaDdt1"_s, [](const auto& s) { return bool(s.ApriStampaDocumento); }},
        {u"StampaOrdini1"_s, [](const auto& s) { return bool(s.ApriStampaDocumento); }},
        {u"EsportaOrdini1"_s, [](const auto& s) { return bool(s.ApriStampaDocumento); }},
        {u"SalvataggioPeriodico1"_s, [](const auto& s) { return bool(s.ApriSalvataggioDati); }},
        {u"Logprogramma1"_s, [](const auto& s) { return bool(s.VisualizzaLog); }},
        {u"Manuale1"_s, [](const auto& s) { return bool(s.ApriManuale); }},
        {u"Aggiornamenti1"_s, [](const auto& s) { return bool(s.VisualizzaFileRtf); }},
        {u"ToolButton_TrCassa"_s,
         [](const auto& s) { return s.DescrizioneContoN && s.AttivaContoDaDescrizione; }},
        {u"ToolButton_TrBanca"_s,
         [](const auto& s) { return s.DescrizioneContoN && s.AttivaContoDaDescrizione; }},
    };
    if (const auto it = regole.find(nome); it != regole.end())
        return it->second(s);
    // Names not in the table fall through to here. p121 is not listed, starts with p and has four
    // characters, so it follows the month hooks.
    if (nome == u"Meseprec1"_s || nome == u"Meseatt1"_s || nome.startsWith(u"Mesiprecedenti1"_s) ||
        (nome.startsWith(u'p') && nome.size() == 4))
        return mese;
    // The folder, PDF-manual and online-update commands depend only on the address opener.
    if (nome == u"ApriCartella1"_s || nome == u"Livellosuperiore1"_s || nome == u"Programma1"_s ||
        nome == u"ApriCartellaDati1"_s || nome == u"diScambioPdf1"_s ||
        nome == u"ManualeinPDF1"_s || nome == u"Aggiornamentionline1"_s)
        return indirizzi;
    if (nome == u"AvviaTeleassistenza1"_s)
        return bool(base::serviziAvvio().ApriTeleassistenza);
    // Commands whose work is here or in units always present.
    return true;
}

QString MotivoComandoNonDisponibile(const QString& nome)
{
    // Online updates are the only command with a stated reason, given when no update page address
    // is known; otherwise the reason is empty.
    if (nome == u"Aggiornamentionline1"_s && IndirizzoPaginaAggiornamenti().isEmpty())
        return MotivoAggiornamentoNonDisponibile();
    return {};
}

void costruisciMenuPrincipale(QMenuBar* barra, QWidget* proprietario, ComandiPrincipale& c)
{
    barra->setObjectName(u"MainMenu1"_s);
    // Counts the top-level menus so that c.menu is filled by position.
    std::size_t i = 0;
    for (const MenuPrincipale& m : vociMenuPrincipale()) {
        QMenu* q = barra->addMenu(m.testo);
        q->setObjectName(m.nome);
        q->menuAction()->setObjectName(m.nome);
        c.menu[i++] = q;
        for (const VoceMenu& v : m.voci) {
            // An item with sub-items becomes a submenu whose children are added as plain actions.
            // Nesting goes one level deep, and no shortcut is set on a child.
            if (!v.voci.empty()) {
                QMenu* sotto = q->addMenu(v.testo);
                sotto->setObjectName(v.nome);
                sotto->menuAction()->setObjectName(v.nome);
                c.voci[v.nome] = sotto->menuAction();
                for (const VoceMenu& s : v.voci) {
                    QAction* a = sotto->addAction(s.testo);
                    a->setObjectName(s.nome);
                    c.voci[s.nome] = a;
                }
                continue;
            }
            QAction* a = q->addAction(v.testo);
            a->setObjectName(v.nome);
            if (!v.scorciatoia.isEmpty()) {
                a->setShortcut(v.scorciatoia);
                // Window context keeps the shortcut working anywhere in the owning window without
                // the menu being open.
                a->setShortcutContext(Qt::WindowShortcut);
            }
            c.voci[v.nome] = a;
        }
    }

    // The month popup belongs to proprietario. It must exist before costruisciPulsanti runs,
    // because that function attaches it to the Mesiprecedenti1 button.
    c.popupMesi = new QMenu(proprietario);
    c.popupMesi->setObjectName(u"PopupMenu1"_s);
    for (int k = 1; k <= 12; ++k) {
        QAction* a = c.popupMesi->addAction(QString::number(k).rightJustified(2, u'0'));
        a->setObjectName(nomePopupMesi(k));
        c.voci[nomePopupMesi(k)] = a;
    }
}

void collegaComando(const ComandiPrincipale& c, QObject* contesto, const QString& nome, QMenu* menu,
                    const std::function<void()>& azione)
{
    const auto voce = c.voci.find(nome);
    // The name must have been registered by costruisciMenuPrincipale; this check runs only in
    // debug builds.
    Q_ASSERT(voce != c.voci.end());
    QObject::connect(voce->second, &QAction::triggered, contesto, [menu, azione] {
        // When a menu is given, a triggered action, for instance through its shortcut, is ignored
        // while that menu is disabled.
        if (!menu || menu->menuAction()->isEnabled())
            azione();
    });
    // The matching toolbar button, if any, calls the action directly, without the menu check.
    if (const auto b = c.pulsanti.find(u"ToolButton_"_s + nome); b != c.pulsanti.end())
        QObject::connect(b->second, &QToolButton::clicked, contesto, azione);
}

void costruisciPulsanti(QToolBar* barra, ComandiPrincipale& c)
{
    // Only top-level items are indexed, so a toolbar name must be one of them to get a text and
    // tooltip.
    std::map<QString, const VoceMenu*> perNome;
    for (const MenuPrincipale& m : vociMenuPrincipale()) {
        for (const VoceMenu& v : m.voci)
            perNome[v.nome] = &v;
    }
    for (const QString& nome : ordinePulsanti()) {
        if (nome.isEmpty()) {
            barra->addSeparator();
            continue;
        }
        auto* b = new QToolButton(barra);
        const bool rapido = nome.startsWith(u"ToolButton_"_s);
        const QString nomePulsante = rapido ? nome : u"ToolButton_"_s + nome;
        b->setObjectName(nomePulsante);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(barra->style()->standardIcon(iconaPulsante(nome)));
        b->setAutoRaise(true);
        if (rapido) {
            // Toolbar-only buttons have fixed texts: Cassa for ToolButton_TrCassa and Banca for
            // the other.
            b->setText(nome == u"ToolButton_TrCassa"_s ? u"Cassa"_s : u"Banca"_s);
        } else if (const auto it = perNome.find(nome); it != perNome.end()) {
            b->setText(it->second->pulsante);
            b->setToolTip(it->second->suggerimento);
        }
        if (nome == u"Mesiprecedenti1"_s) {
            b->setMenu(c.popupMesi);
            b->setPopupMode(QToolButton::InstantPopup);
        }
        barra->addWidget(b);
        c.pulsanti[nomePulsante] = b;
    }
}

QWidget* finestraPrincipale()
{
    // The registered main window when there is one, otherwise whichever window is active, which
    // may be none.
    if (QWidget* p = statoUiFinestre().principale)
        return p;
    return QApplication::activeWindow();
}

int ApriFinestraModale(const AperturaFinestra& apertura,
                       const std::function<std::unique_ptr<QDialog>(QWidget* parent)>& crea)
{
    // Restores the active account however the window ends, an exception included.
    struct Ripristino {
        std::function<void()> azione;
        ~Ripristino()
        {
            if (azione)
                azione();
        }
    };
    return base::ui::entryPoint(
        [&] {
            // A module above 0 is checked first. A refused access returns -1 before any account is
            // saved, so nothing needs restoring.
            if (apertura.modulo > 0 &&
                !AccessoModulo(apertura.modulo, apertura.modifica, /*messaggio*/ true))
                return -1;
            Ripristino ripristino;
            const ServiziPrincipale& s = serviziPrincipale();
            if (apertura.salvaConto && s.SalvaContoAttivo)
                ripristino.azione = s.SalvaContoAttivo();
            std::unique_ptr<QDialog> finestra = crea(finestraPrincipale());
            // A factory that returns no dialog gives -1; otherwise the result is the dialog's exec
            // value.
            if (!finestra)
                return -1;
            finestra->setWindowTitle(base::AggiungiPrefissoTitolo(finestra->windowTitle()));
            return finestra->exec();
        },
        -1);
}

QPixmap disegnaIconaProgramma(int lato, const QString& iniziale)
{
    QPixmap pixmap(lato, lato);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, lato);
    g.setColorAt(0, coloreQt(0xF0FBFF));
    g.setColorAt(1, coloreQt(0x4080FF));
    // For lato 32 the margin is 2, the rounded square is 28 by 28 with a corner radius of about
    // 5.3, the outline is 1 pixel and the letter is 23 pixels high. The outline grows wider only
    // above lato 32.
    p.setPen(QPen(QColor(0x09, 0x3B, 0x90), std::max(1.0, lato / 32.0)));
    p.setBrush(g);
    const double m = lato / 16.0;
    p.drawRoundedRect(QRectF(m, m, lato - 2 * m, lato - 2 * m), lato / 6.0, lato / 6.0);
    QFont f(u"Times New Roman"_s);
    f.setItalic(true);
    f.setBold(true);
    f.setPixelSize(int(lato * 0.72));
    p.setFont(f);
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.drawText(QRectF(0, 0, lato, lato), Qt::AlignCenter, iniziale);
    p.end();
    return pixmap;
}

QIcon iconaProgramma()
{
    QIcon icona;
    // The first character of the program name; an empty name draws no letter.
    const QString iniziale = base::NomeProgramma().left(1);
    // One pixmap is drawn for each listed size, so each size is painted directly rather than
    // scaled from another.
    for (int lato : {16, 32, 48, 64, 128})
        icona.addPixmap(disegnaIconaProgramma(lato, iniziale));
    return icona;
}

void apriIndirizzoDesktop(const QString& indirizzo)
{
    // fromUserInput accepts local paths and bare addresses as well as full URLs. An invalid result
    // is dropped without a message, and the result of openUrl is not checked.
    const QUrl url = QUrl::fromUserInput(indirizzo);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

}  // namespace shell::ui

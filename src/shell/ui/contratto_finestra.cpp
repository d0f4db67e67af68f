#include "shell/ui/contratto_finestra.h"

#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/ui/griglia_modificabile.h"
#include "base/ui/traduzione_controlli.h"
#include "platform/state_reset.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

const char* const proprietaRuolo = "ruoloColore";

// Re-checks a help button each time it is shown: the viewer may come after the window.
class StatoPulsanteAiuto : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show)
            static_cast<QWidget*>(oggetto)->setEnabled(helpAvailable());
        return QObject::eventFilter(oggetto, evento);
    }
};

int arrotonda(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

QString coloreCss(quint32 colore)
{
    return coloreQt(colore).name();
}

void applicaRuolo(QWidget* w)
{
    const QVariant v = w->property(proprietaRuolo);
    if (!v.isValid())
        return;
    switch (static_cast<RuoloColore>(v.toInt())) {
        case RuoloColore::Pannello: {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, coloreQt(ColorePannelli));
            w->setPalette(p);
            w->setAutoFillBackground(true);
            break;
        }
        case RuoloColore::Elenco: {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, coloreQt(ColoreElenchi));
            w->setPalette(p);
            break;
        }
        case RuoloColore::Divisore:
            w->setStyleSheet(
                u"QSplitter::handle { background: qlineargradient(x1:0, y1:0, x2:1, "
                u"y2:1, stop:0 %1, stop:1 %2); }"_s.arg(
                    coloreCss(ColoreNeutro), coloreCss(base::impostazioni().ColoreScuro)));
            break;
        case RuoloColore::Nessuno:
            break;
    }
}

// The frame around a window's inner rectangle; before the window system has framed it, room
// for a caption and its borders.
QMargins cornice(const QWidget* finestra)
{
    const QRect telaio = finestra->frameGeometry();
    const QRect interno = finestra->geometry();
    if (telaio != interno && telaio.contains(interno))
        return {interno.left() - telaio.left(), interno.top() - telaio.top(),
                telaio.right() - interno.right(), telaio.bottom() - interno.bottom()};
    constexpr int bordo = 4;
    const int didascalia =
        finestra->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, finestra);
    return {bordo, didascalia + bordo, bordo, bordo};
}

// The work area of the screen a window is on.
QRect areaDi(const QRect& finestra)
{
    if (!statoUiFinestre().ambiente) {
        if (const QScreen* s = QGuiApplication::screenAt(finestra.center()))
            return s->availableGeometry();
    }
    return ambienteSchermo().areaLavoro;
}

}  // namespace

void impostaRuoloColore(QWidget* controllo, RuoloColore ruolo)
{
    controllo->setProperty(proprietaRuolo, static_cast<int>(ruolo));
}

void applicaColoriTema(QWidget* finestra)
{
    QPalette p = finestra->palette();
    p.setColor(QPalette::Window, coloreQt(statoFinestre().ColoreForm));
    finestra->setPalette(p);
    const auto figli = finestra->findChildren<QWidget*>();
    for (QWidget* w : figli) {
        applicaRuolo(w);
        if (dynamic_cast<BarraGradiente*>(w))
            w->update();
    }
}

BarraGradiente::BarraGradiente(QWidget* parent) : base::ui::SfondoGradiente(parent, Qt::Horizontal)
{
    setObjectName(u"JvGradient1"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

PannelloPulsanti::PannelloPulsanti(QWidget* parent)
    : QWidget(parent), m_barra(new BarraGradiente(this)), m_righe(new QHBoxLayout(this))
{
    setObjectName(u"Panel1n"_s);
    impostaRuoloColore(this, RuoloColore::Pannello);
    m_barra->lower();
    m_righe->setContentsMargins(8, 6, 8, 6);
}

void PannelloPulsanti::resizeEvent(QResizeEvent*)
{
    m_barra->setGeometry(rect());
}

StatoUiFinestre& statoUiFinestre()
{
    static const platform::StateReset reset{[] { statoUiFinestre() = {}; }};
    static StatoUiFinestre stato;
    return stato;
}

AmbienteSchermo ambienteSchermo()
{
    if (statoUiFinestre().ambiente)
        return statoUiFinestre().ambiente();
    AmbienteSchermo a;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        a.areaLavoro = s->availableGeometry();
        a.desktop = s->virtualGeometry();
        a.schermo = s->size();
    } else {
        a.areaLavoro = a.desktop = QRect(0, 0, 1024, 768);
        a.schermo = a.areaLavoro.size();
    }
    // Before the main window shows (the start-up's dialogs) it has no place yet: the work
    // area, where it will appear, stands for it.
    const QWidget* principale = statoUiFinestre().principale;
    a.principale = principale && principale->isVisible()
                       ? QRect(principale->pos(), principale->size())
                       : a.areaLavoro;
    return a;
}

bool helpAvailable()
{
    return bool(statoFinestre().apriPaginaHelp);
}

void markHelpButton(QAbstractButton* pulsante)
{
    // Help never takes Enter: a dialog without a default would otherwise make it one.
    if (auto* b = qobject_cast<QPushButton*>(pulsante))
        b->setAutoDefault(false);
    pulsante->setEnabled(helpAvailable());
    pulsante->installEventFilter(new StatoPulsanteAiuto(pulsante));
}

QPushButton* helpButton(QWidget* finestra, const QString& nome)
{
    auto* aiuto = new QPushButton(u"Help"_s, finestra);
    aiuto->setObjectName(nome);
    markHelpButton(aiuto);
    QObject::connect(aiuto, &QPushButton::clicked, finestra, [finestra] {
        if (auto* c = finestra->findChild<ContrattoFinestra*>())
            c->apriAiuto();
    });
    return aiuto;
}

ContrattoFinestra::ContrattoFinestra(QWidget* finestra, const QString& nome, Tipo tipo,
                                     const QString& argomentoAiuto)
    : QObject(finestra),
      m_finestra(finestra),
      m_nome(nome),
      m_tipo(tipo),
      m_argomento(argomentoAiuto)
{
    setObjectName(u"ContrattoFinestra"_s);
    finestra->installEventFilter(this);
    m_f1 = new QShortcut(QKeySequence(Qt::Key_F1), finestra);
    m_f1->setContext(Qt::WindowShortcut);
    m_f1->setEnabled(helpAvailable());
    connect(m_f1, &QShortcut::activated, this, &ContrattoFinestra::apriAiuto);
}

void ContrattoFinestra::setArgomentoAiuto(const QString& argomento)
{
    m_argomento = argomento;
}

void ContrattoFinestra::setLarghezzaMinima(int larghezza)
{
    m_larghezzaMinima = larghezza;
    m_finestra->setMinimumWidth(larghezza);
}

void ContrattoFinestra::apriAiuto()
{
    shell::apriAiuto(m_argomento);
}

bool ContrattoFinestra::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (m_controllaTelaio && oggetto == m_finestra->windowHandle() &&
        evento->type() == QEvent::Expose && m_finestra->windowHandle()->isExposed()) {
        m_finestra->windowHandle()->removeEventFilter(this);
        controllaTelaio();
    }
    if (oggetto != m_finestra)
        return QObject::eventFilter(oggetto, evento);
    // Before the window's own closing asks about its changes (title bar, Alt+F4, close()):
    // text still in a cell editor is one of them, and a value refused keeps the window.
    if (evento->type() == QEvent::Close && !base::ui::confermaCelleAperte(m_finestra)) {
        evento->ignore();
        return true;
    }
    if (evento->type() == QEvent::WindowActivate) {
        m_f1->setEnabled(helpAvailable());
    } else if (evento->type() == QEvent::KeyPress && !m_f1->isEnabled() &&
               static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1 && helpAvailable()) {
        // A viewer installed while the window was open: F1 comes on at its first press.
        m_f1->setEnabled(true);
        apriAiuto();
        return true;
    }
    if (!evento->spontaneous()) {
        if (evento->type() == QEvent::Show)
            allaComparsa();
        else if (evento->type() == QEvent::Hide)
            allaScomparsa();
    }
    return QObject::eventFilter(oggetto, evento);
}

void ContrattoFinestra::allaComparsa()
{
    m_f1->setEnabled(helpAvailable());
    const bool scala = ScalaFormAttiva();
    const double fattore = base::impostazioni().ScalaFinestre / 100.0;
    if (m_tipo == Tipo::Fissa) {
        applicaColoriTema(m_finestra);
        traduci();
        if (scala && !m_caratteriScalati) {
            const auto divisori = scalaControlli(fattore);
            const QSize scalata(arrotonda(m_finestra->width() * fattore),
                                arrotonda(m_finestra->height() * fattore));
            // A dialog of fixed size keeps it fixed, at its new size.
            if (m_finestra->minimumSize() == m_finestra->maximumSize())
                m_finestra->setFixedSize(scalata);
            else
                m_finestra->resize(scalata);
            scalaDivisori(divisori, fattore);
        }
        centraSullaPrincipale();
        m_scalataOra = m_tieniNellArea = scala;
        tieniNellArea();
        m_scalataOra = m_tieniNellArea = false;
        return;
    }

    caricaGeometria();
    if (scala) {
        std::vector<std::pair<QPointer<QSplitter>, QList<int>>> divisori;
        if (!m_caratteriScalati) {
            // What the layout added to the loaded size at 100 %; once the fonts are larger
            // it would add more at every showing and the window would grow each time.
            const QSize caricata(m_caricata.larghezza, m_caricata.altezza);
            const QSize raggiunta = m_finestra->size();
            m_minimoNonScalato =
                QSize(raggiunta.width() > caricata.width() ? raggiunta.width() : 0,
                      raggiunta.height() > caricata.height() ? raggiunta.height() : 0);
            divisori = scalaControlli(fattore);
        }
        const QSize base =
            QSize(m_caricata.larghezza, m_caricata.altezza).expandedTo(m_minimoNonScalato);
        const QRect prima = m_finestra->geometry();
        m_finestra->resize(arrotonda(base.width() * fattore), arrotonda(base.height() * fattore));
        m_scalataOra = true;
        m_tieniNellArea = finestraNellArea(prima, cornice(m_finestra), areaDi(prima)) == prima;
        tieniNellArea();
        scalaDivisori(divisori, fattore);
        m_rapportoLarghezza = base::DividiReali(m_caricata.larghezza, m_finestra->width());
        m_rapportoAltezza = base::DividiReali(m_caricata.altezza, m_finestra->height());
    } else {
        m_scalataOra = m_tieniNellArea = false;
        m_rapportoLarghezza = 1;
        m_rapportoAltezza = 1;
    }
    if (m_centrata) {
        const QRect p = ambienteSchermo().principale;
        const QSize d = m_finestra->size();
        QRect voluta(
            QPoint(p.x() + (p.width() - d.width()) / 2, p.y() + (p.height() - d.height()) / 2), d);
        voluta = finestraNellArea(voluta, cornice(m_finestra), areaDi(voluta));
        m_finestra->setMinimumSize(m_finestra->minimumSize().boundedTo(voluta.size()));
        m_finestra->setGeometry(voluta);
        if (scala) {
            m_rapportoLarghezza = base::DividiReali(m_caricata.larghezza, m_finestra->width());
            m_rapportoAltezza = base::DividiReali(m_caricata.altezza, m_finestra->height());
        }
    }
    applicaColoriTema(m_finestra);
    traduci();
    m_mostrata = true;
    tieniDidascaliaSulloSchermo();
    m_angoloPosto = m_finestra->geometry().topLeft();
    if (QWindow* w = m_finestra->windowHandle(); w && !w->isExposed()) {
        m_controllaTelaio = true;
        m_controlliTelaio = 0;
        w->installEventFilter(this);
    }
}

void ContrattoFinestra::traduci()
{
    if (m_conTimbroLingua)
        base::TraduciFinestraConTimbro(m_finestra, m_timbroLingua);
    else
        base::TraduciFinestra(m_finestra);
}

void ContrattoFinestra::controllaTelaio()
{
    if (!m_controllaTelaio || m_finestra->isHidden())
        return;
    // A window manager may tell the frame a moment after the window is on screen (without
    // one the frame never comes), and may still be placing the window when it is moved. A
    // frame without the caption above the window is one still being set up (a loaded machine
    // shows it): the caption comes later.
    const QRect telaio = m_finestra->frameGeometry();
    const QRect interno = m_finestra->geometry();
    const bool telaioNoto = telaio.top() < interno.top() && telaio.contains(interno);
    if (telaioNoto)
        tieniNellArea();
    const bool spostata = tieniDidascaliaSulloSchermo();
    if (telaioNoto && !spostata) {
        // Decorated and placed: where the window system put it is where the user found it.
        m_angoloPosto = m_finestra->geometry().topLeft();
        m_controllaTelaio = false;
    } else if (++m_controlliTelaio >= 40) {
        m_controllaTelaio = false;
    } else {
        QTimer::singleShot(50, this, &ContrattoFinestra::controllaTelaio);
    }
}

void ContrattoFinestra::caricaGeometria()
{
    AmbienteSchermo ambiente = ambienteSchermo();
    const bool principale = m_tipo == Tipo::Principale;
    if (principale)
        ambiente.principale = QRect(m_finestra->pos(), m_finestra->size());
    GeometriaForm g;
    statoFinestre().CaricaPosPrincipaleOk = principale;
    m_fileAperto = CaricaPosForm(m_nome, ambiente, g.larghezza, g.altezza, g.alto, g.sinistra);
    statoFinestre().CaricaPosPrincipaleOk = false;
    if (g.larghezza < m_larghezzaMinima)
        g.larghezza = m_larghezzaMinima;
    if (regolaCaricamento)
        regolaCaricamento(g, m_fileAperto);
    m_caricata = g;
    m_finestra->resize(g.larghezza, g.altezza);
    m_finestra->move(g.sinistra, g.alto);
    // A window system that adds the frame only once the window is on screen (X11) places the
    // inner corner at the point given; saving the frame's corner would then move the window up
    // by its caption at every opening.
    m_angoloInterno = m_finestra->frameGeometry().topLeft() == m_finestra->geometry().topLeft();
}

void ContrattoFinestra::allaScomparsa()
{
    m_controllaTelaio = false;
    if (QWindow* w = m_finestra->windowHandle())
        w->removeEventFilter(this);
    if (!m_mostrata)
        return;
    m_mostrata = false;
    if (salvareOra && !salvareOra())
        return;
    const QPoint angolo = angoloDaSalvare();
    SalvaPosForm(m_nome, m_finestra->width(), m_finestra->height(), angolo.y(), angolo.x(),
                 m_caricata.larghezza, m_caricata.altezza, m_caricata.alto, m_caricata.sinistra,
                 m_rapportoLarghezza, m_rapportoAltezza);
}

QPoint ContrattoFinestra::angoloDaSalvare() const
{
    // A window is not always placed where it was asked to be (its caption brought onto the
    // screen by the window manager or by the check below): one not moved since keeps the
    // place it asked for.
    if (m_finestra->geometry().topLeft() == m_angoloPosto)
        return QPoint(m_caricata.sinistra, m_caricata.alto);
    return m_angoloInterno ? m_finestra->geometry().topLeft() : m_finestra->pos();
}

bool ContrattoFinestra::tieniDidascaliaSulloSchermo()
{
    // A position saved with the caption above the screen (or by an older run that saved
    // the frame's corner and placed the inner one) would leave the window out of reach.
    const QRect telaio = m_finestra->frameGeometry();
    const QPoint angolo = telaioRaggiungibile(telaio, ambienteSchermo().desktop);
    if (angolo == telaio.topLeft())
        return false;
    m_finestra->move(m_finestra->pos() + (angolo - telaio.topLeft()));
    return true;
}

void ContrattoFinestra::tieniNellArea()
{
    if (!m_scalataOra)
        return;
    const QRect attuale = m_finestra->geometry();
    QRect voluta = finestraNellArea(attuale, cornice(m_finestra), areaDi(attuale));
    if (!m_tieniNellArea)
        voluta.moveTopLeft(attuale.topLeft());
    if (voluta == attuale)
        return;
    // The least size the layout asks for may exceed the area: it gives way.
    if (m_finestra->minimumSize() == m_finestra->maximumSize())
        m_finestra->setFixedSize(voluta.size());
    else
        m_finestra->setMinimumSize(m_finestra->minimumSize().boundedTo(voluta.size()));
    m_finestra->setGeometry(voluta);
    if (m_tipo != Tipo::Fissa) {
        // Closed as it opened, it is as large as it was loaded.
        m_rapportoLarghezza = base::DividiReali(m_caricata.larghezza, m_finestra->width());
        m_rapportoAltezza = base::DividiReali(m_caricata.altezza, m_finestra->height());
    }
}

std::vector<std::pair<QPointer<QSplitter>, QList<int>>> ContrattoFinestra::scalaControlli(
    double fattore)
{
    // The sizes a window's controls are designed with grow with its text: the least and
    // greatest sizes set on them (a panel of fixed width), a push button's width (the style
    // gives it a least width of its own), a divider's panes. Qt's own inner parts and the
    // windows the window owns, which follow their own contract, are left alone.
    std::vector<QWidget*> controlli;
    const auto figli = m_finestra->findChildren<QWidget*>();
    for (QWidget* w : figli) {
        bool proprio = !w->objectName().startsWith(u"qt_"_s);
        for (QWidget* p = w; p && p != m_finestra && proprio; p = p->parentWidget())
            proprio = !p->isWindow();
        if (proprio)
            controlli.push_back(w);
    }
    std::vector<std::pair<QPushButton*, int>> pulsanti;
    std::vector<std::pair<QPointer<QSplitter>, QList<int>>> divisori;
    for (QWidget* w : controlli) {
        if (auto* b = qobject_cast<QPushButton*>(w))
            pulsanti.emplace_back(b, b->sizeHint().width());
        else if (auto* d = qobject_cast<QSplitter*>(w))
            divisori.emplace_back(d, d->sizes());
    }
    scalaCaratteri(fattore);
    const auto misura = [fattore](int pixel) {
        return pixel >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX
                                        : std::min(arrotonda(pixel * fattore), QWIDGETSIZE_MAX);
    };
    for (QWidget* w : controlli) {
        const QSize minimo(misura(w->minimumWidth()), misura(w->minimumHeight()));
        const QSize massimo(misura(w->maximumWidth()), misura(w->maximumHeight()));
        if (fattore >= 1) {
            w->setMaximumSize(massimo);
            w->setMinimumSize(minimo);
        } else {
            w->setMinimumSize(minimo);
            w->setMaximumSize(massimo);
        }
    }
    for (const auto& [b, larghezza] : pulsanti)
        if (b->maximumWidth() == QWIDGETSIZE_MAX)
            b->setMinimumWidth(std::max(b->minimumWidth(), misura(larghezza)));
    return divisori;
}

void ContrattoFinestra::scalaDivisori(
    const std::vector<std::pair<QPointer<QSplitter>, QList<int>>>& divisori, double fattore)
{
    for (const auto& [d, parti] : divisori) {
        if (!d)
            continue;
        QList<int> scalate;
        for (int parte : parti)
            scalate.append(arrotonda(parte * fattore));
        d->setSizes(scalate);
    }
}

void ContrattoFinestra::scalaCaratteri(double fattore)
{
    m_caratteriScalati = true;
    const auto scalato = [fattore](QFont f) {
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * fattore);
        else if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, arrotonda(f.pixelSize() * fattore)));
        return f;
    };
    // Controls with a font of their own keep their size relative to the window's.
    std::vector<std::pair<QWidget*, QFont>> propri;
    const auto figli = m_finestra->findChildren<QWidget*>();
    for (QWidget* w : figli) {
        if (w->testAttribute(Qt::WA_SetFont))
            propri.emplace_back(w, scalato(w->font()));
    }
    // A grid's headings take their look from a style sheet, which holds their font where it
    // was: they are given the grid's new font; its rows grow with it.
    std::vector<std::pair<QTableView*, QFont>> griglie;
    for (QWidget* w : figli)
        if (auto* t = qobject_cast<QTableView*>(w); t && t->window() == m_finestra)
            griglie.emplace_back(t, scalato(t->font()));
    m_finestra->setFont(scalato(m_finestra->font()));
    for (const auto& [w, f] : propri)
        w->setFont(f);
    for (const auto& [t, f] : griglie) {
        // The headings are drawn in the header's inner area's font, fixed when its style sheet
        // was set: both take the new one.
        for (QHeaderView* h : {t->horizontalHeader(), t->verticalHeader()}) {
            h->setFont(f);
            h->viewport()->setFont(f);
        }
        QHeaderView* righe = t->verticalHeader();
        const int alta = arrotonda(righe->defaultSectionSize() * fattore);
        righe->setMinimumSectionSize(std::min(righe->minimumSectionSize(), alta));
        righe->setDefaultSectionSize(alta);
    }
}

void ContrattoFinestra::centraSullaPrincipale()
{
    CentraSullaPrincipale(m_finestra);
}

void CentraSullaPrincipale(QWidget* finestra)
{
    const AmbienteSchermo a = ambienteSchermo();
    const QRect& p = a.principale;
    const QRect& area = a.areaLavoro;
    // Never off the screen: near an edge, or wider than the work area, the window keeps its
    // top left corner (caption and first controls) inside.
    const int x = p.x() + (p.width() - finestra->width()) / 2;
    const int y = p.y() + (p.height() - finestra->height()) / 2;
    finestra->move(std::max(area.left(), std::min(x, area.right() + 1 - finestra->width())),
                   std::max(area.top(), std::min(y, area.bottom() + 1 - finestra->height())));
}

void TieniNellAreaDiLavoro(QWidget* finestra)
{
    if (QLayout* l = finestra->layout())
        l->activate();
    const QRect attuale = finestra->geometry();
    const QRect voluta = finestraNellArea(attuale, cornice(finestra), areaDi(attuale));
    if (voluta == attuale)
        return;
    // The least size the layout asks for may exceed the area: it gives way.
    finestra->setMinimumSize(finestra->minimumSize().boundedTo(voluta.size()));
    finestra->setGeometry(voluta);
}

}  // namespace shell::ui

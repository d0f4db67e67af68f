/*
 * Keeps one non-modal, read-only text window that long jobs append lines to, with its flags in the
 * shared StatoMessaggiMemo. ApriMessaggiMemo creates it on first use, pushes the wait cursor once,
 * then clears and shows it; AggiungiMessaggioMemo appends lines. ChiudiMessaggiMemo hides it and
 * pops the cursor, and LiberaMessaggiMemo destroys it; the state reset and application exit also
 * run LiberaMessaggiMemo. A click, Esc or the close box all go through ChiudiMessaggiMemo, so the
 * flags and the cursor stay paired.
 */
#include "shell/ui/form_mes_in_memo.h"

#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "platform/state_reset.h"
#include "shell/ui/contratto_finestra.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// More than this many lines empties the list before the next add: at 301 lines, the next line ends
// up alone in the list.
constexpr int maxRigheMemo = 300;

void liberaAllaFine()
{
    LiberaMessaggiMemo();
}

}  // namespace

StatoMessaggiMemo& statoMessaggiMemo()
{
    static const platform::StateReset reset{[] {
        LiberaMessaggiMemo();
        statoMessaggiMemo() = {};
    }};
    static StatoMessaggiMemo s;
    return s;
}

TFormMesInMemo::TFormMesInMemo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    setObjectName(u"FormMesInMemo"_s);
    setWindowTitle(base::TraduciFrase(u"Messaggio"_s));
    setModal(false);
    setCursor(Qt::WaitCursor);
    m_memo1 = new QTextEdit(this);
    m_memo1->setObjectName(u"Memo1"_s);
    m_memo1->setReadOnly(true);
    m_memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont carattere(u"Arial"_s);
    carattere.setPointSizeF(8.25);  // 11 pixels on a 96 dpi screen
    m_memo1->document()->setDefaultFont(carattere);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo1);
    resize(602, 231);
    new ContrattoFinestra(this, u"FormMesInMemo"_s, ContrattoFinestra::Tipo::Fissa);
}

int TFormMesInMemo::righe() const
{
    // An empty document still has one block, so it counts as 0 lines.
    return m_memo1->document()->isEmpty() ? 0 : m_memo1->document()->blockCount();
}

void TFormMesInMemo::svuota()
{
    m_memo1->clear();
}

void TFormMesInMemo::aggiungi(const QString& testo)
{
    QTextCursor c(m_memo1->document());
    c.movePosition(QTextCursor::End);
    // A new block is added only after existing text, so the first line does not follow an empty
    // one.
    if (!m_memo1->document()->isEmpty())
        c.insertBlock();
    c.insertText(testo);
    m_memo1->setTextCursor(c);
    m_memo1->ensureCursorVisible();
}

void TFormMesInMemo::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    ChiudiMessaggiMemo();
}

void TFormMesInMemo::reject()
{
    // Hidden by itself it would still count as open: later lines would go to a window nobody
    // sees, and the hourglass would stay.
    if (statoMessaggiMemo().finestra.get() == this)
        ChiudiMessaggiMemo();
    else
        QDialog::reject();
}

void TFormMesInMemo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applicaColoriTema(this);
}

void ApriMessaggiMemo(const QString& titolo)
{
    StatoMessaggiMemo& s = statoMessaggiMemo();
    if (!s.MessaggiMemoCreatoOk) {
        // Its own top-level window: it outlives any window it is opened from.
        s.finestra = std::make_unique<TFormMesInMemo>();
        s.MessaggiMemoCreatoOk = true;
        // A window left at exit goes before the application does.
        static const bool registrato = [] {
            qAddPostRoutine(liberaAllaFine);
            return true;
        }();
        (void)registrato;
    }
    // The flag keeps one push for each pop, however many times the list is opened.
    if (!s.cursoreAttesa) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        s.cursoreAttesa = true;
    }
    if (!titolo.isEmpty())
        s.finestra->setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
    s.finestra->svuota();
    if (!s.MessaggiMemoApertoOk)
        s.finestra->show();
    s.MessaggiMemoApertoOk = true;
    s.finestra->repaint();
}

void AggiungiMessaggioMemo(const QString& testo)
{
    StatoMessaggiMemo& s = statoMessaggiMemo();
    if (!s.MessaggiMemoApertoOk || !s.finestra) {
        ApriMessaggiMemo();
        return;
    }
    if (s.finestra->righe() > maxRigheMemo)
        s.finestra->svuota();
    s.finestra->aggiungi(testo);
    s.finestra->repaint();
    // Lets the window paint and take a click while the job keeps running without going back to the
    // event loop.
    QCoreApplication::processEvents();
}

void ChiudiMessaggiMemo()
{
    StatoMessaggiMemo& s = statoMessaggiMemo();
    if (s.finestra && s.finestra->isVisible())
        s.finestra->hide();
    if (s.cursoreAttesa) {
        QGuiApplication::restoreOverrideCursor();
        s.cursoreAttesa = false;
    }
    s.MessaggiMemoApertoOk = false;
    QCoreApplication::processEvents();
}

void LiberaMessaggiMemo()
{
    StatoMessaggiMemo& s = statoMessaggiMemo();
    if (s.cursoreAttesa) {
        QGuiApplication::restoreOverrideCursor();
        s.cursoreAttesa = false;
    }
    // The flags are reset with the window, so the next ApriMessaggiMemo creates it again.
    s.finestra.reset();
    s.MessaggiMemoCreatoOk = false;
    s.MessaggiMemoApertoOk = false;
}

}  // namespace shell::ui

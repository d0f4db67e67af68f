/*
 * Runs one shared wait window for long work: a message, a clock line refreshed each second and an
 * optional 0..100 progress bar. ApriAttesa creates it on first use, pushes one override wait
 * cursor and shows it. AggiornaAttesa and AvanzaAttesa change its text and bar, opening it when it
 * is not shown. ChiudiAttesa hides it and pops the cursor, and LiberaAttesa also deletes it. The
 * flags mostrata and cursoreImpostato in StatoAttesa keep showing and hiding, and pushing and
 * popping the cursor, paired; a click or a close by the user ends in ChiudiAttesa.
 */
#include "shell/ui/form_messaggio.h"

#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "platform/state_reset.h"
#include "shell/attesa.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

void elaboraEventi()
{
    QCoreApplication::processEvents();
}

/// A question asked during the work raises its own dialog over the window: each step of the
/// work brings the window back on top.
void sopra(TFormMessaggio* f)
{
    if (f->isVisible())
        f->raise();
}

}  // namespace

TFormMessaggio::TFormMessaggio(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormMessaggio"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(base::TraduciFrase(u"Messaggio"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setCursor(Qt::WaitCursor);
    resize(420, 150);

    m_labelTitolo = new QLabel(this);
    m_labelTitolo->setObjectName(u"LabelTitolo"_s);
    QPalette blu = m_labelTitolo->palette();
    blu.setColor(QPalette::WindowText, Qt::blue);
    m_labelTitolo->setPalette(blu);

    m_labelMessaggio = new QLabel(this);
    m_labelMessaggio->setObjectName(u"LabelMessaggio"_s);
    m_labelMessaggio->setAlignment(Qt::AlignCenter);
    m_labelMessaggio->setWordWrap(true);
    QFont grande = m_labelMessaggio->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    m_labelMessaggio->setFont(grande);

    m_progressBar1 = new QProgressBar(this);
    m_progressBar1->setObjectName(u"ProgressBar1"_s);
    // The maximum of 100 is what PosizioneAttesa scales steps to.
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setTextVisible(false);
    QPalette barra = m_progressBar1->palette();
    barra.setColor(QPalette::Highlight, coloreQt(0x933E0D));
    m_progressBar1->setPalette(barra);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_labelTitolo);
    layout->addWidget(m_labelMessaggio, 1);
    layout->addWidget(m_progressBar1);

    m_timerCrono = new QTimer(this);
    m_timerCrono->setObjectName(u"Timer_Crono"_s);
    // Ticks once a second, only between showEvent and hideEvent.
    m_timerCrono->setInterval(1000);
    connect(m_timerCrono, &QTimer::timeout, this, &TFormMessaggio::Timer_CronoTimer);

    new ContrattoFinestra(this, u"FormMessaggio"_s, ContrattoFinestra::Tipo::Fissa);
}

void TFormMessaggio::AggiornaOrologioAttesa()
{
    const StatoAttesa& s = statoAttesa();
    m_labelTitolo->setText(TestoOrologioAttesa(s.ora(), s.inizio));
    repaint();
    elaboraEventi();
}

void TFormMessaggio::Timer_CronoTimer()
{
    if (statoAttesa().mostrata)
        AggiornaOrologioAttesa();
}

void TFormMessaggio::showEvent(QShowEvent* event)
{
    m_timerCrono->start();
    QDialog::showEvent(event);
}

// ChiudiAttesa clears mostrata before hiding, so its own hide does not come back here into a
// second call.
void TFormMessaggio::hideEvent(QHideEvent* event)
{
    m_timerCrono->stop();
    QDialog::hideEvent(event);
    // Closed by the user (close box, Esc): as ChiudiAttesa, so the cursor never stays behind.
    if (!event->spontaneous() && statoAttesa().finestra.get() == this && statoAttesa().mostrata)
        ChiudiAttesa();
}

// Any click on the window ends the wait.
void TFormMessaggio::mousePressEvent(QMouseEvent*)
{
    ChiudiAttesa();
}

void EliminaFinestraAttesa::operator()(TFormMessaggio* f) const
{
    // Left to the system when the application is already gone.
    if (QCoreApplication::instance())
        delete f;
}

StatoAttesa& statoAttesa()
{
    // The override cursor pushed by ApriAttesa goes with it; no events are processed here.
    static const platform::StateReset reset{[] {
        if (statoAttesa().cursoreImpostato)
            QGuiApplication::restoreOverrideCursor();
        statoAttesa() = {};
    }};
    static StatoAttesa stato;
    return stato;
}

void ApriAttesa(const QString& messaggio, bool barra)
{
    StatoAttesa& s = statoAttesa();
    if (!s.finestra)
        s.finestra.reset(new TFormMessaggio());
    TFormMessaggio* f = s.finestra.get();
    if (!s.cursoreImpostato) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        s.cursoreImpostato = true;
    }
    // The clock restarts at each call, even when the window is already shown.
    s.inizio = s.ora();
    f->m_labelMessaggio->setText(messaggio);
    f->m_progressBar1->setVisible(barra);
    // A shown bar starts again from 0.
    if (barra)
        f->m_progressBar1->setValue(0);
    f->m_labelTitolo->setText(TestoOrologioAttesa(s.inizio, s.inizio));
    if (!s.mostrata) {
        s.mostrata = true;
        // Above the modal dialog that runs the work (the printing dialog's range run), which
        // would hide a window of no owner; a question the work asks later still comes on top.
        f->winId();
        QWidget* modale = QApplication::activeModalWidget();
        // No transient parent when no modal widget is active or when the modal widget is this
        // window itself.
        f->windowHandle()->setTransientParent(modale && modale != f ? modale->windowHandle()
                                                                    : nullptr);
        f->show();
        f->raise();
    }
    f->repaint();
}

void ApriAttesaTr(const QString& messaggio)
{
    ApriAttesa(base::TraduciFrase(messaggio), false);
}

void ApriAttesaTrBarra(const QString& messaggio, bool barra)
{
    ApriAttesa(base::TraduciFrase(messaggio), barra);
}

void ApriAttesaTrPiu(const QString& messaggio, const QString& suffisso)
{
    ApriAttesa(base::TraduciFrase(messaggio) + suffisso, false);
}

void ApriAttesaTrPiuBarra(const QString& messaggio, const QString& suffisso)
{
    ApriAttesa(base::TraduciFrase(messaggio) + suffisso, true);
}

void AggiornaAttesa(const QString& messaggio, int passo, int totale)
{
    StatoAttesa& s = statoAttesa();
    // When not shown, this only opens the window with this message, with the bar when totale is
    // above 0; this step is not applied.
    if (!s.mostrata) {
        ApriAttesa(messaggio, totale > 0);
        return;
    }
    TFormMessaggio* f = s.finestra.get();
    if (totale <= 0) {
        f->m_labelMessaggio->setText(messaggio);
        sopra(f);
        f->repaint();
        elaboraEventi();
        return;
    }
    QProgressBar* barra = f->m_progressBar1;
    const int posizione = PosizioneAttesa(passo, totale, barra->maximum());
    // Text and bar change only when the scaled position moves, in either direction; events are
    // processed on every call anyway.
    if (posizione != barra->value()) {
        f->m_labelMessaggio->setText(messaggio);
        // Clamped to 0..maximum in case the scaled position falls outside the bar's range.
        barra->setValue(std::clamp(posizione, 0, barra->maximum()));
        sopra(f);
        elaboraEventi();
    }
    elaboraEventi();
}

void AvanzaAttesa(int passo, int totale)
{
    StatoAttesa& s = statoAttesa();
    if (!s.mostrata) {
        // When not shown, this opens the window with an empty message; the step is not applied.
        ApriAttesa(QString(), totale > 0);
        return;
    }
    if (totale <= 0)
        return;
    TFormMessaggio* f = s.finestra.get();
    QProgressBar* barra = f->m_progressBar1;
    const int posizione = PosizioneAttesa(passo, totale, barra->maximum());
    // Unlike AggiornaAttesa, the bar only moves forward; a smaller position is ignored.
    if (posizione > barra->value()) {
        barra->setValue(std::clamp(posizione, 0, barra->maximum()));
        sopra(f);
        f->repaint();
        elaboraEventi();
    }
}

void TestoAttesa(const QString& messaggio)
{
    // A total of 0 takes AggiornaAttesa's text-only path, which opens the window without a bar
    // when it is not shown.
    AggiornaAttesa(messaggio, 0, 0);
}

void TestoAttesaTrPiu(const QString& messaggio, const QString& suffisso)
{
    TestoAttesa(base::TraduciFrase(messaggio) + suffisso);
}

void ChiudiAttesa()
{
    StatoAttesa& s = statoAttesa();
    const bool eraMostrata = s.mostrata;
    // Cleared before hide so that hideEvent does not call ChiudiAttesa again; the window is hidden
    // only if it was shown.
    s.mostrata = false;
    if (eraMostrata && s.finestra)
        s.finestra->hide();
    if (s.cursoreImpostato) {
        s.cursoreImpostato = false;
        QGuiApplication::restoreOverrideCursor();
    }
    elaboraEventi();
}

void LiberaAttesa()
{
    StatoAttesa& s = statoAttesa();
    // Closed first so the cursor is popped before the window is deleted.
    if (s.mostrata || s.cursoreImpostato)
        ChiudiAttesa();
    s.finestra.reset();
}

}  // namespace shell::ui

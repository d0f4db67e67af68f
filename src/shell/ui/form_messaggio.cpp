#include "shell/ui/form_messaggio.h"

#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "platform/state_reset.h"
#include "shell/attesa.h"
#include "shell/ui/contratto_finestra.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

void elaboraEventi()
{
    QCoreApplication::processEvents();
}

}  // namespace

TFormMessaggio::TFormMessaggio(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormMessaggio"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(base::TraduciFrase(u"Messaggio"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setCursor(Qt::WaitCursor);
    resize(420, 150);

    LabelTitolo = new QLabel(this);
    LabelTitolo->setObjectName(u"LabelTitolo"_s);
    QPalette blu = LabelTitolo->palette();
    blu.setColor(QPalette::WindowText, Qt::blue);
    LabelTitolo->setPalette(blu);

    LabelMessaggio = new QLabel(this);
    LabelMessaggio->setObjectName(u"LabelMessaggio"_s);
    LabelMessaggio->setAlignment(Qt::AlignCenter);
    LabelMessaggio->setWordWrap(true);
    QFont grande = LabelMessaggio->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    LabelMessaggio->setFont(grande);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    QPalette barra = ProgressBar1->palette();
    barra.setColor(QPalette::Highlight, coloreQt(0x933E0D));
    ProgressBar1->setPalette(barra);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTitolo);
    layout->addWidget(LabelMessaggio, 1);
    layout->addWidget(ProgressBar1);

    Timer_Crono = new QTimer(this);
    Timer_Crono->setObjectName(u"Timer_Crono"_s);
    Timer_Crono->setInterval(1000);
    connect(Timer_Crono, &QTimer::timeout, this, &TFormMessaggio::Timer_CronoTimer);

    new ContrattoFinestra(this, u"FormMessaggio"_s, ContrattoFinestra::Tipo::Fissa);
}

void TFormMessaggio::AggiornaOrologioAttesa()
{
    const StatoAttesa& s = statoAttesa();
    LabelTitolo->setText(TestoOrologioAttesa(s.ora(), s.inizio));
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
    Timer_Crono->start();
    QDialog::showEvent(event);
}

void TFormMessaggio::hideEvent(QHideEvent* event)
{
    Timer_Crono->stop();
    QDialog::hideEvent(event);
    // Closed by the user (close box, Esc): as ChiudiAttesa, so the cursor never stays behind.
    if (!event->spontaneous() && statoAttesa().finestra.get() == this && statoAttesa().mostrata)
        ChiudiAttesa();
}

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
    s.inizio = s.ora();
    f->LabelMessaggio->setText(messaggio);
    f->ProgressBar1->setVisible(barra);
    if (barra)
        f->ProgressBar1->setValue(0);
    f->LabelTitolo->setText(TestoOrologioAttesa(s.inizio, s.inizio));
    if (!s.mostrata) {
        s.mostrata = true;
        f->show();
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
    if (!s.mostrata) {
        ApriAttesa(messaggio, totale > 0);
        return;
    }
    TFormMessaggio* f = s.finestra.get();
    if (totale <= 0) {
        f->LabelMessaggio->setText(messaggio);
        f->repaint();
        elaboraEventi();
        return;
    }
    QProgressBar* barra = f->ProgressBar1;
    const int posizione = PosizioneAttesa(passo, totale, barra->maximum());
    if (posizione != barra->value()) {
        f->LabelMessaggio->setText(messaggio);
        barra->setValue(std::clamp(posizione, 0, barra->maximum()));
        elaboraEventi();
    }
    elaboraEventi();
}

void AvanzaAttesa(int passo, int totale)
{
    StatoAttesa& s = statoAttesa();
    if (!s.mostrata) {
        ApriAttesa(QString(), totale > 0);
        return;
    }
    if (totale <= 0)
        return;
    TFormMessaggio* f = s.finestra.get();
    QProgressBar* barra = f->ProgressBar1;
    const int posizione = PosizioneAttesa(passo, totale, barra->maximum());
    if (posizione > barra->value()) {
        barra->setValue(std::clamp(posizione, 0, barra->maximum()));
        f->repaint();
        elaboraEventi();
    }
}

void TestoAttesa(const QString& messaggio)
{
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
    if (s.mostrata || s.cursoreImpostato)
        ChiudiAttesa();
    s.finestra.reset();
}

}  // namespace shell::ui

/*
 * Moves a line-table value between a widget and its storage, choosing the conversion by the
 * widget's concrete type. MostraValore reads the value as a number once, and as text for
 * text-bearing controls; LeggiValore goes back through the matching setters. A widget of any other
 * type is left untouched in both directions. Colour panels keep their value in a dynamic property
 * that ImpostaColorePannello sets together with the painted colour.
 */
#include "shell/ui/legame_controlli.h"

#include "base/testo.h"
#include "base/ui/colori.h"
#include "shell/ui/gruppo_radio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace shell::ui {

void MostraValore(QWidget* controllo, const base::Valore& v, const void* oggetto, int indice)
{
    const double x = base::NumeroValore(v, oggetto, indice);
    // Whole-number controls get the rounded value. A tick box is checked for any non-zero number,
    // so 0.4 checks it even though it rounds to 0.
    const int n = int(std::nearbyint(x));
    if (auto* c = qobject_cast<QCheckBox*>(controllo))
        c->setChecked(x != 0);
    else if (auto* s = qobject_cast<QSpinBox*>(controllo))
        s->setValue(n);
    else if (auto* d = qobject_cast<QDoubleSpinBox*>(controllo))
        d->setValue(x);
    else if (auto* l = qobject_cast<QSlider*>(controllo))
        l->setValue(n);
    else if (auto* e = qobject_cast<QLineEdit*>(controllo))
        e->setText(base::TestoValore(v, oggetto, indice));
    else if (auto* b = qobject_cast<QComboBox*>(controllo); b && b->isEditable())
        b->setEditText(base::TestoValore(v, oggetto, indice));
    else if (b)
        b->setCurrentIndex(base::LimitaIndice(n, b->count()));
    else if (auto* g = qobject_cast<GruppoRadio*>(controllo))
        g->setIndice(base::LimitaIndice(n, g->conteggio()));
    else if (auto* p = qobject_cast<QPushButton*>(controllo))
        ImpostaColorePannello(p, quint32(x));
}

void MostraValoreIntero(QWidget* controllo, const base::Valore& v, const void* oggetto, int indice)
{
    // With a range of 0 to 99 and a value of 150, the range becomes 0 to 150 before the value is
    // set; otherwise setValue would clamp it to 99.
    if (auto* s = qobject_cast<QSpinBox*>(controllo)) {
        const int n = int(std::nearbyint(base::NumeroValore(v, oggetto, indice)));
        s->setRange(std::min(s->minimum(), n), std::max(s->maximum(), n));
    }
    MostraValore(controllo, v, oggetto, indice);
}

void LeggiValore(const QWidget* controllo, const base::Valore& v, void* oggetto, int indice)
{
    const auto numero = [&](double x) { base::ImpostaNumeroValore(v, oggetto, indice, x); };
    const auto testo = [&](const QString& t) { base::ImpostaTestoValore(v, oggetto, indice, t); };
    if (auto* c = qobject_cast<const QCheckBox*>(controllo))
        numero(c->isChecked() ? 1 : 0);
    else if (auto* s = qobject_cast<const QSpinBox*>(controllo))
        numero(s->value());
    else if (auto* d = qobject_cast<const QDoubleSpinBox*>(controllo))
        numero(d->value());
    else if (auto* l = qobject_cast<const QSlider*>(controllo))
        numero(l->value());
    else if (auto* e = qobject_cast<const QLineEdit*>(controllo))
        testo(e->text());
    else if (auto* b = qobject_cast<const QComboBox*>(controllo); b && b->isEditable())
        testo(b->currentText());
    else if (b)
        numero(std::max(b->currentIndex(), 0));
    else if (auto* g = qobject_cast<const GruppoRadio*>(controllo))
        numero(std::max(g->indice(), 0));
    else if (auto* p = qobject_cast<const QPushButton*>(controllo))
        numero(p->property("colore").toUInt());
}

void ImpostaColorePannello(QPushButton* pannello, quint32 colore)
{
    // LeggiValore reads this property back, so the panel's colour and the stored value stay the
    // same.
    pannello->setProperty("colore", colore);
    pannello->setStyleSheet(
        u"background-color: %1; border: 1px solid gray;"_s.arg(base::ui::coloreQt(colore).name()));
}

}  // namespace shell::ui

/*
 * Dialog that turns a QTextBlockFormat's pixel measures into centimetres and points for editing
 * and back. The constructor divides by the conversion factors to fill the spin boxes, and
 * formato() multiplies the values back into a fresh format. Line spacing and alignment come from
 * fixed tables in the same order as the combo entries, so the combo index is the table index.
 * formato() starts from an empty format, so the only block properties in its result are the ones
 * this dialog sets.
 */
#include "mail/ui/form_paragrafo.h"

#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "shell/ui/contratto_finestra.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

// The document's pixels are 96 to the inch.
constexpr double kPixelPerCm = 96.0 / 2.54;
// 96/72 gives about 1.333 pixels per point, so 12 pt of spacing is 16 px; kPixelPerCm is about
// 37.8, so 1 cm is about 37.8 px.
constexpr double kPixelPerPunto = 96.0 / 72.0;

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// The range is set before the value, so an incoming value outside it is clamped: an 800 px left
// margin is 21.17 cm and shows as 20. Decimal fields step by 0.1, whole ones by 1.
QDoubleSpinBox* numero(QWidget* parent, const QString& nome, double min, double max, int decimali,
                       double valore)
{
    auto* s = new QDoubleSpinBox(parent);
    s->setObjectName(nome);
    s->setRange(min, max);
    s->setDecimals(decimali);
    s->setSingleStep(decimali > 0 ? 0.1 : 1);
    s->setValue(valore);
    return s;
}

const Qt::Alignment allineamenti[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                      Qt::AlignJustify};
// ProportionalHeight percentages in the order of the line-spacing combo: 100 single, 150 one and a
// half, 200 double.
const int interlinee[] = {100, 150, 200};

}  // namespace

TFormParagrafo::TFormParagrafo(const QTextBlockFormat& attuale, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormParagrafo"_s);
    new shell::ui::ContrattoFinestra(this, u"FormParagrafo"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
    setWindowTitle(traduci(u"Paragrafo"_s));
    m_sinistro = numero(this, u"Edit_Sinistro"_s, -20, 20, 2, attuale.leftMargin() / kPixelPerCm);
    m_destro = numero(this, u"Edit_Destro"_s, -20, 20, 2, attuale.rightMargin() / kPixelPerCm);
    m_primaRiga = numero(this, u"Edit_PrimaRiga"_s, -20, 20, 2, attuale.textIndent() / kPixelPerCm);
    m_prima = numero(this, u"Edit_Prima"_s, 0, 200, 0, attuale.topMargin() / kPixelPerPunto);
    m_dopo = numero(this, u"Edit_Dopo"_s, 0, 200, 0, attuale.bottomMargin() / kPixelPerPunto);
    m_interlinea = new QComboBox(this);
    m_interlinea->setObjectName(u"Combo_Interlinea"_s);
    m_interlinea->addItems({traduci(u"Singola"_s), traduci(u"1,5 righe"_s), traduci(u"Doppia"_s)});
    // Only a proportional height that rounds to a table entry is recognised, e.g. 150.4 selects
    // index 1; any other height leaves the combo on its first entry, single.
    for (int i = 0; i < 3; ++i) {
        if (attuale.lineHeightType() == QTextBlockFormat::ProportionalHeight &&
            std::lround(attuale.lineHeight()) == interlinee[i])
            m_interlinea->setCurrentIndex(i);
    }
    m_allineamento = new QComboBox(this);
    m_allineamento->setObjectName(u"Combo_Allineamento"_s);
    m_allineamento->addItems({traduci(u"A sinistra"_s), traduci(u"Centrato"_s),
                              traduci(u"A destra"_s), traduci(u"Giustificato"_s)});
    // The alignment is tested bit by bit and a later match overrides an earlier one; with no match
    // the combo stays on left.
    for (int i = 0; i < 4; ++i) {
        if (attuale.alignment() & allineamenti[i])
            m_allineamento->setCurrentIndex(i);
    }

    auto* campi = new QFormLayout;
    campi->addRow(traduci(u"Rientro sinistro (cm)"_s), m_sinistro);
    campi->addRow(traduci(u"Rientro destro (cm)"_s), m_destro);
    campi->addRow(traduci(u"Prima riga (cm)"_s), m_primaRiga);
    campi->addRow(traduci(u"Spazio prima (pt)"_s), m_prima);
    campi->addRow(traduci(u"Spazio dopo (pt)"_s), m_dopo);
    campi->addRow(traduci(u"Interlinea"_s), m_interlinea);
    campi->addRow(traduci(u"Allineamento"_s), m_allineamento);
    auto* tasti = new QHBoxLayout;
    tasti->addStretch();
    const base::ui::OkCancelButtons ok =
        base::ui::addOkCancel(tasti, this, {u"Button_Ok"_s, u"Button_Annulla"_s});
    connect(ok.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ok.cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(campi);
    tutto->addLayout(tasti);
}

QTextBlockFormat TFormParagrafo::formato() const
{
    QTextBlockFormat f;
    f.setLeftMargin(m_sinistro->value() * kPixelPerCm);
    f.setRightMargin(m_destro->value() * kPixelPerCm);
    f.setTextIndent(m_primaRiga->value() * kPixelPerCm);
    f.setTopMargin(m_prima->value() * kPixelPerPunto);
    f.setBottomMargin(m_dopo->value() * kPixelPerPunto);
    // std::max keeps the table from being indexed at -1 should a combo report no current entry.
    f.setLineHeight(interlinee[std::max(0, m_interlinea->currentIndex())],
                    QTextBlockFormat::ProportionalHeight);
    f.setAlignment(allineamenti[std::max(0, m_allineamento->currentIndex())]);
    return f;
}

}  // namespace mail::ui

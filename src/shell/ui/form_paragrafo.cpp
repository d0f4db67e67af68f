/*
 * Builds the "Paragrafo" dialog and connects it to a QTextEdit. The dialog is filled by prepara
 * from an AttributiParagrafo, confirmed through accept (which first commits every number box) and
 * read back by attributi, which starts from the values given to prepara so fields the dialog does
 * not edit pass through unchanged. The first FormatoParagrafo runs that sequence modally on plain
 * attributes. The QTextEdit overload turns the cursor's block format from pixels into dialog
 * units, runs the first overload with spacing enabled, and merges the answer back into the blocks
 * of the selection.
 */
#include "shell/ui/form_paragrafo.h"

#include "base/traduzione.h"
#include "base/ui/casella_intero.h"
#include "base/ui/controlli_comuni.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// Upper bound of every number box; the indent boxes also use its negation as lower bound, while
// the spacing boxes stop at 0.
constexpr int massimo = std::numeric_limits<int>::max();

// Enter in a number box takes the number and stays there: the dialog is confirmed from its
// buttons or from the alignment list, not from a value being typed.
class InvioNelNumero : public QObject {
public:
    using QObject::QObject;

protected:
    // Swallows Return and Enter (returning true) so they never reach the dialog's default-button
    // handling; in a CasellaIntero the typed text is committed first, and its success is ignored
    // here because accept checks it again. Every other event goes on to the normal handling.
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent*>(evento)->key();
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
                // On an object that is not a CasellaIntero the key is still swallowed, only
                // nothing is committed.
                if (auto* numero = dynamic_cast<base::ui::CasellaIntero*>(oggetto))
                    (void)numero->prendiTesto();
                return true;
            }
        }
        return QObject::eventFilter(oggetto, evento);
    }
};

// The filter is parented to the box, so it is deleted with it. The box is returned as a QSpinBox;
// accept relies on every box made here being a CasellaIntero when it casts back.
QSpinBox* casella(const QString& nome, int minimo, QWidget* parent)
{
    auto* s = new base::ui::CasellaIntero(parent);
    s->setObjectName(nome);
    s->setRange(minimo, massimo);
    s->installEventFilter(new InvioNelNumero(s));
    return s;
}

// nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5 gives
// 2, 3.5 gives 4.
int arrotonda(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

}  // namespace

TParagraphFormatForm::TParagraphFormatForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"ParagraphFormatForm"_s);
    setWindowTitle(base::TraduciFrase(u"Paragrafo"_s));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_indentBox = new QGroupBox(u" Rientri "_s, this);
    m_indentBox->setObjectName(u"IndentBox"_s);
    m_leftIndent = casella(u"LeftIndent"_s, -massimo, m_indentBox);
    m_rightIndent = casella(u"RightIndent"_s, -massimo, m_indentBox);
    m_firstIndent = casella(u"FirstIndent"_s, -massimo, m_indentBox);
    auto* rientri = new QFormLayout(m_indentBox);
    rientri->addRow(u"&Sinistra: "_s, m_leftIndent);
    rientri->addRow(u"&Destra: "_s, m_rightIndent);
    rientri->addRow(u"Spazio &Iniziale: "_s, m_firstIndent);

    m_alignment = new GruppoRadio(u" Alineamento "_s, this);
    m_alignment->setObjectName(u"Alignment"_s);
    m_alignment->setVoci({u"a sinistra"_s, u"a destra"_s, u"centrale"_s});

    m_spacingBox = new QGroupBox(u" Spaziatura  "_s, this);
    m_spacingBox->setObjectName(u"SpacingBox"_s);
    m_spaceBefore = casella(u"SpaceBefore"_s, 0, m_spacingBox);
    m_spaceAfter = casella(u"SpaceAfter"_s, 0, m_spacingBox);
    m_lineSpacing = casella(u"LineSpacing"_s, 0, m_spacingBox);
    // The line spacing arrows move by 5 units per step; the other boxes keep the default step.
    m_lineSpacing->setSingleStep(5);
    auto* spaziatura = new QFormLayout(m_spacingBox);
    spaziatura->addRow(u"&Prima: "_s, m_spaceBefore);
    spaziatura->addRow(u"D&opo: "_s, m_spaceAfter);
    spaziatura->addRow(u"&Riga: "_s, m_lineSpacing);

    auto* pannello = new PannelloPulsanti(this);
    pannello->righe()->addStretch(1);
    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(
        pannello->righe(), pannello, {.okName = u"ButtonOk"_s, .cancelName = u"ButtonAnnulla"_s});
    m_buttonOk = okAnnulla.ok;
    m_buttonAnnulla = okAnnulla.cancel;

    auto* gruppi = new QGridLayout;
    gruppi->addWidget(m_indentBox, 0, 0);
    gruppi->addWidget(m_alignment, 0, 1);
    gruppi->addWidget(m_spacingBox, 1, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(gruppi, 1);
    layout->addWidget(pannello);
    resize(305, 255);

    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    new ContrattoFinestra(this, u"ParagraphFormatForm"_s, ContrattoFinestra::Tipo::Fissa);
}

// m_iniziali is the base attributi() copies, so fields with no control come back as given. Below
// version 2 the spacing box is disabled but still filled, so its values return unchanged.
void TParagraphFormatForm::prepara(const AttributiParagrafo& a, int versioneRichEdit)
{
    m_iniziali = a;
    m_spacingBox->setEnabled(versioneRichEdit >= 2);
    m_leftIndent->setValue(a.rientroSinistro);
    m_rightIndent->setValue(a.rientroDestro);
    m_firstIndent->setValue(a.rientroIniziale);
    m_alignment->setIndice(a.allineamento);
    m_spaceBefore->setValue(a.spazioPrima);
    m_spaceAfter->setValue(a.spazioDopo);
    m_lineSpacing->setValue(a.interlinea);
}

// The boxes are checked in the listed order and the first one that does not read gets the focus; a
// dialog left open this way can be confirmed again once that box is corrected.
void TParagraphFormatForm::accept()
{
    // OK from the keyboard leaves the focus in the box: what it holds is taken, and a text that
    // is no number keeps the dialog open.
    for (QSpinBox* s :
         {m_leftIndent, m_rightIndent, m_firstIndent, m_spaceBefore, m_spaceAfter, m_lineSpacing})
        if (!static_cast<base::ui::CasellaIntero*>(s)->prendiTesto()) {
            s->setFocus();
            return;
        }
    QDialog::accept();
}

AttributiParagrafo TParagraphFormatForm::attributi() const
{
    AttributiParagrafo a = m_iniziali;
    a.rientroSinistro = m_leftIndent->value();
    a.rientroDestro = m_rightIndent->value();
    a.rientroIniziale = m_firstIndent->value();
    // With no radio chosen the alignment given to prepara is kept, so a value the group cannot
    // show, such as -1 from the editor overload, survives a confirm that leaves the group
    // untouched.
    if (m_alignment->indice() >= 0)
        a.allineamento = m_alignment->indice();
    a.spazioPrima = m_spaceBefore->value();
    a.spazioDopo = m_spaceAfter->value();
    a.interlinea = m_lineSpacing->value();
    // Any spacing above 0 becomes a minimum line height: 12 gives interlineaMinima true, 0 gives
    // single spacing.
    a.interlineaMinima = a.interlinea > 0;
    return a;
}

bool FormatoParagrafo(AttributiParagrafo& attributi, int versioneRichEdit)
{
    // The active window may be null, in which case the dialog opens as a top-level window.
    TParagraphFormatForm dialogo(QApplication::activeWindow());
    dialogo.prepara(attributi, versioneRichEdit);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    attributi = dialogo.attributi();
    return true;
}

bool FormatoParagrafo(QTextEdit* editor, double pixelPerUnita)
{
    QTextCursor cursore = editor->textCursor();
    QTextBlockFormat formato = cursore.blockFormat();
    // Pixels become dialog units: with pixelPerUnita 1.5 a 30-pixel left margin shows as 20; on
    // the way back 20 × 1.5 gives 30 again.
    auto unita = [pixelPerUnita](double pixel) { return arrotonda(pixel / pixelPerUnita); };
    AttributiParagrafo a;
    a.rientroSinistro = unita(formato.leftMargin());
    a.rientroDestro = unita(formato.rightMargin());
    a.rientroIniziale = unita(formato.textIndent());
    // Tests run right, then centre, then justify; left or no horizontal flag gives 0, justify
    // gives -1.
    const Qt::Alignment orizzontale = formato.alignment() & Qt::AlignHorizontal_Mask;
    a.allineamento = orizzontale & Qt::AlignRight     ? 1
                     : orizzontale & Qt::AlignHCenter ? 2
                     : orizzontale & Qt::AlignJustify ? -1
                                                      : 0;
    a.spazioPrima = unita(formato.topMargin());
    a.spazioDopo = unita(formato.bottomMargin());
    // Only a minimum line height is shown; a proportional or fixed one is shown as 0 and, if left
    // at 0, is replaced by single spacing below.
    a.interlineaMinima = formato.lineHeightType() == QTextBlockFormat::MinimumHeight;
    a.interlinea = a.interlineaMinima ? unita(formato.lineHeight()) : 0;
    // Version 2 is passed so the spacing group is always enabled for an editor.
    if (!FormatoParagrafo(a, 2))
        return false;

    // A fresh format carries only the properties set below, so mergeBlockFormat changes just those
    // on each block of the selection and keeps the rest.
    QTextBlockFormat nuovo;
    nuovo.setLeftMargin(a.rientroSinistro * pixelPerUnita);
    nuovo.setRightMargin(a.rientroDestro * pixelPerUnita);
    nuovo.setTextIndent(a.rientroIniziale * pixelPerUnita);
    // A negative alignment is not set at all, leaving each block's own alignment; std::min maps
    // any index above 2 to centred.
    if (a.allineamento >= 0) {
        static const Qt::Alignment allineamenti[] = {Qt::AlignLeft, Qt::AlignRight,
                                                     Qt::AlignHCenter};
        nuovo.setAlignment(allineamenti[std::min(a.allineamento, 2)]);
    }
    nuovo.setTopMargin(a.spazioPrima * pixelPerUnita);
    nuovo.setBottomMargin(a.spazioDopo * pixelPerUnita);
    // A spacing left at 0 is single spacing, also over a 1.5-line or exact one the dialog shows
    // as 0.
    if (a.interlineaMinima)
        nuovo.setLineHeight(a.interlinea * pixelPerUnita, QTextBlockFormat::MinimumHeight);
    else
        nuovo.setLineHeight(0, QTextBlockFormat::SingleHeight);
    cursore.mergeBlockFormat(nuovo);
    editor->setTextCursor(cursore);
    return true;
}

}  // namespace shell::ui

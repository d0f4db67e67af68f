#include "shell/ui/form_paragrafo.h"

#include "base/traduzione.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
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

constexpr int massimo = std::numeric_limits<int>::max();

QSpinBox* casella(const QString& nome, int minimo, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(nome);
    s->setRange(minimo, massimo);
    return s;
}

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

    IndentBox = new QGroupBox(u" Rientri "_s, this);
    IndentBox->setObjectName(u"IndentBox"_s);
    LeftIndent = casella(u"LeftIndent"_s, -massimo, IndentBox);
    RightIndent = casella(u"RightIndent"_s, -massimo, IndentBox);
    FirstIndent = casella(u"FirstIndent"_s, -massimo, IndentBox);
    auto* rientri = new QFormLayout(IndentBox);
    rientri->addRow(u"&Sinistra: "_s, LeftIndent);
    rientri->addRow(u"&Destra: "_s, RightIndent);
    rientri->addRow(u"Spazio &Iniziale: "_s, FirstIndent);

    Alignment = new GruppoRadio(u" Alineamento "_s, this);
    Alignment->setObjectName(u"Alignment"_s);
    Alignment->setVoci({u"a sinistra"_s, u"a destra"_s, u"centrale"_s});

    SpacingBox = new QGroupBox(u" Spaziatura  "_s, this);
    SpacingBox->setObjectName(u"SpacingBox"_s);
    SpaceBefore = casella(u"SpaceBefore"_s, 0, SpacingBox);
    SpaceAfter = casella(u"SpaceAfter"_s, 0, SpacingBox);
    LineSpacing = casella(u"LineSpacing"_s, 0, SpacingBox);
    LineSpacing->setSingleStep(5);
    auto* spaziatura = new QFormLayout(SpacingBox);
    spaziatura->addRow(u"&Prima: "_s, SpaceBefore);
    spaziatura->addRow(u"D&opo: "_s, SpaceAfter);
    spaziatura->addRow(u"&Riga: "_s, LineSpacing);

    auto* pannello = new PannelloPulsanti(this);
    ButtonOk = new QPushButton(base::TraduciFrase(u"OK"_s), pannello);
    ButtonOk->setObjectName(u"ButtonOk"_s);
    ButtonOk->setDefault(true);
    ButtonAnnulla = new QPushButton(base::TraduciFrase(u"Annulla"_s), pannello);
    ButtonAnnulla->setObjectName(u"ButtonAnnulla"_s);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(ButtonOk);
    pannello->righe()->addWidget(ButtonAnnulla);

    auto* gruppi = new QGridLayout;
    gruppi->addWidget(IndentBox, 0, 0);
    gruppi->addWidget(Alignment, 0, 1);
    gruppi->addWidget(SpacingBox, 1, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(gruppi, 1);
    layout->addWidget(pannello);
    resize(305, 255);

    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    new ContrattoFinestra(this, u"ParagraphFormatForm"_s, ContrattoFinestra::Tipo::Fissa);
}

void TParagraphFormatForm::prepara(const AttributiParagrafo& a, int versioneRichEdit)
{
    m_iniziali = a;
    SpacingBox->setEnabled(versioneRichEdit >= 2);
    LeftIndent->setValue(a.rientroSinistro);
    RightIndent->setValue(a.rientroDestro);
    FirstIndent->setValue(a.rientroIniziale);
    Alignment->setIndice(a.allineamento);
    SpaceBefore->setValue(a.spazioPrima);
    SpaceAfter->setValue(a.spazioDopo);
    LineSpacing->setValue(a.interlinea);
}

AttributiParagrafo TParagraphFormatForm::attributi() const
{
    AttributiParagrafo a = m_iniziali;
    a.rientroSinistro = LeftIndent->value();
    a.rientroDestro = RightIndent->value();
    a.rientroIniziale = FirstIndent->value();
    if (Alignment->indice() >= 0)
        a.allineamento = Alignment->indice();
    a.spazioPrima = SpaceBefore->value();
    a.spazioDopo = SpaceAfter->value();
    a.interlinea = LineSpacing->value();
    a.interlineaMinima = a.interlinea > 0;
    return a;
}

bool FormatoParagrafo(AttributiParagrafo& attributi, int versioneRichEdit)
{
    TParagraphFormatForm dialogo(QApplication::activeWindow());
    dialogo.prepara(attributi, versioneRichEdit);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    attributi = dialogo.attributi();
    return true;
}

bool FormatoParagrafo(QTextEdit* editor)
{
    QTextCursor cursore = editor->textCursor();
    QTextBlockFormat formato = cursore.blockFormat();
    AttributiParagrafo a;
    a.rientroSinistro = arrotonda(formato.leftMargin());
    a.rientroDestro = arrotonda(formato.rightMargin());
    a.rientroIniziale = arrotonda(formato.textIndent());
    const Qt::Alignment orizzontale = formato.alignment() & Qt::AlignHorizontal_Mask;
    a.allineamento = orizzontale & Qt::AlignRight     ? 1
                     : orizzontale & Qt::AlignHCenter ? 2
                     : orizzontale & Qt::AlignJustify ? -1
                                                      : 0;
    a.spazioPrima = arrotonda(formato.topMargin());
    a.spazioDopo = arrotonda(formato.bottomMargin());
    a.interlineaMinima = formato.lineHeightType() == QTextBlockFormat::MinimumHeight;
    a.interlinea = a.interlineaMinima ? arrotonda(formato.lineHeight()) : 0;
    if (!FormatoParagrafo(a, 2))
        return false;

    QTextBlockFormat nuovo;
    nuovo.setLeftMargin(a.rientroSinistro);
    nuovo.setRightMargin(a.rientroDestro);
    nuovo.setTextIndent(a.rientroIniziale);
    if (a.allineamento >= 0) {
        static const Qt::Alignment allineamenti[] = {Qt::AlignLeft, Qt::AlignRight,
                                                     Qt::AlignHCenter};
        nuovo.setAlignment(allineamenti[std::min(a.allineamento, 2)]);
    }
    nuovo.setTopMargin(a.spazioPrima);
    nuovo.setBottomMargin(a.spazioDopo);
    if (a.interlineaMinima)
        nuovo.setLineHeight(a.interlinea, QTextBlockFormat::MinimumHeight);
    else
        nuovo.setLineHeight(0, QTextBlockFormat::SingleHeight);
    cursore.mergeBlockFormat(nuovo);
    editor->setTextCursor(cursore);
    return true;
}

}  // namespace shell::ui

#include "platform/state_reset.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_paragrafo.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace shell::ui;

namespace {

void quandoAperto(std::function<void(TParagraphFormatForm*)> azione)
{
    QTimer::singleShot(0, [azione] {
        auto* d = qobject_cast<TParagraphFormatForm*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        azione(d);
    });
}

class FormParagrafo : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
};

TEST_F(FormParagrafo, ConfirmedValuesReplaceTheAttributes)
{
    shell::AttributiParagrafo a;
    a.rientroSinistro = 10;
    a.allineamento = 2;
    a.interlinea = 0;
    quandoAperto([](TParagraphFormatForm* d) {
        EXPECT_EQ(d->windowTitle(), u"Paragrafo"_s);
        EXPECT_EQ(d->LeftIndent->value(), 10);
        EXPECT_EQ(d->Alignment->indice(), 2);
        EXPECT_TRUE(d->SpacingBox->isEnabled());
        d->RightIndent->setValue(20);
        d->FirstIndent->setValue(-5);
        d->Alignment->pulsante(1)->click();
        d->SpaceBefore->setValue(3);
        d->SpaceAfter->setValue(4);
        d->LineSpacing->setValue(5);
        d->ButtonOk->click();
    });
    EXPECT_TRUE(FormatoParagrafo(a));
    EXPECT_EQ(a.rientroSinistro, 10);
    EXPECT_EQ(a.rientroDestro, 20);
    EXPECT_EQ(a.rientroIniziale, -5);
    EXPECT_EQ(a.allineamento, 1);
    EXPECT_EQ(a.spazioPrima, 3);
    EXPECT_EQ(a.spazioDopo, 4);
    EXPECT_EQ(a.interlinea, 5);
    EXPECT_TRUE(a.interlineaMinima);
}

TEST_F(FormParagrafo, CancelKeepsTheAttributesAndOldEditorsHaveNoSpacing)
{
    shell::AttributiParagrafo a;
    a.spazioPrima = 7;
    quandoAperto([](TParagraphFormatForm* d) {
        EXPECT_FALSE(d->SpacingBox->isEnabled());
        d->SpaceBefore->setValue(1);
        d->ButtonAnnulla->click();
    });
    EXPECT_FALSE(FormatoParagrafo(a, 1));
    EXPECT_EQ(a.spazioPrima, 7);
}

TEST_F(FormParagrafo, EditorParagraphTakesTheSpacingRule)
{
    QTextEdit editor;
    editor.setPlainText(u"riga"_s);
    struct Caso {
        int interlinea;
        int tipo;
    };
    const std::vector<Caso> casi{{5, QTextBlockFormat::MinimumHeight},
                                 {0, QTextBlockFormat::SingleHeight}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.interlinea);
        quandoAperto([&c](TParagraphFormatForm* d) {
            d->LineSpacing->setValue(c.interlinea);
            d->Alignment->pulsante(2)->click();
            d->LeftIndent->setValue(12);
            d->ButtonOk->click();
        });
        EXPECT_TRUE(FormatoParagrafo(&editor));
        const QTextBlockFormat f = editor.document()->firstBlock().blockFormat();
        EXPECT_EQ(f.lineHeightType(), c.tipo);
        EXPECT_EQ(int(f.lineHeight()), c.interlinea);
        EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(int(f.leftMargin()), 12);
    }
}

}  // namespace

#include "platform/state_reset.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_paragrafo.h"
#include "shell/ui/gruppo_radio.h"
#include "support/controllo.h"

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
using testsupport::controllo;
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
        EXPECT_EQ(controllo<QSpinBox>(d, "LeftIndent")->value(), 10);
        EXPECT_EQ(controllo<GruppoRadio>(d, "Alignment")->indice(), 2);
        EXPECT_TRUE(controllo<QGroupBox>(d, "SpacingBox")->isEnabled());
        controllo<QSpinBox>(d, "RightIndent")->setValue(20);
        controllo<QSpinBox>(d, "FirstIndent")->setValue(-5);
        controllo<GruppoRadio>(d, "Alignment")->pulsante(1)->click();
        controllo<QSpinBox>(d, "SpaceBefore")->setValue(3);
        controllo<QSpinBox>(d, "SpaceAfter")->setValue(4);
        controllo<QSpinBox>(d, "LineSpacing")->setValue(5);
        controllo<QPushButton>(d, "ButtonOk")->click();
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
        EXPECT_FALSE(controllo<QGroupBox>(d, "SpacingBox")->isEnabled());
        controllo<QSpinBox>(d, "SpaceBefore")->setValue(1);
        controllo<QPushButton>(d, "ButtonAnnulla")->click();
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
            controllo<QSpinBox>(d, "LineSpacing")->setValue(c.interlinea);
            controllo<GruppoRadio>(d, "Alignment")->pulsante(2)->click();
            controllo<QSpinBox>(d, "LeftIndent")->setValue(12);
            controllo<QPushButton>(d, "ButtonOk")->click();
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

/*
 * Tests the text-preview parameter dialog that report::ui::ParametriAnteprima opens over a
 * GrigliaTesti. Each test goes through the fixture's apri, which registers a CopioneModale step
 * for the window named FormAnStParametri. The step runs the test's action on the dialog, such as
 * ticking boxes or pressing OK, Annulla or a mode radio button. The test then checks three things:
 * the bool the call returned, the column string passed by reference, and the shared settings in
 * base::ultima() and base::impostazioni(). All state is reset before and after each test, and the
 * preview printer is turned back to portrait.
 */
#include "base/impostazioni.h"
#include "base/ultima.h"
#include "copione_modale.h"
#include "platform/state_reset.h"
#include "report/anteprima.h"
#include "report/ui/form_an_st_parametri.h"
#include "report/ui/form_anteprima_st.h"
#include "support/control.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::ui::TFormAnStParametri;
using testreport::CopioneModale;
using testsupport::control;

namespace {

class Parametri : public ::testing::Test {
protected:
    // The dialog reads and writes the shared settings objects, so each test must start from their
    // defaults or one test's OK would leak into the next.
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override
    {
        platform::resetAllState();
        // The printer-setup test turns the shared preview printer to landscape. Its orientation is
        // set back here explicitly, after the general reset.
        report::ui::stampanteAnteprima().setPageOrientation(QPageLayout::Portrait);
    }

    // Opens the dialog on the grid and runs azione on it; the call's result.
    bool apri(report::GrigliaTesti& g, int prima, int ultima, QString& colonne, bool sceltaModo,
              const std::function<void(TFormAnStParametri*)>& azione)
    {
        // The script answers the window by its object name; the cast lets azione reach the
        // dialog's public members, such as dialogoImpostaStampante.
        CopioneModale copione({{u"FormAnStParametri"_s,
                                [&](QWidget* w) { azione(static_cast<TFormAnStParametri*>(w)); }}});
        // Runs modally and returns only once the step has closed the dialog. True means OK was
        // pressed; Annulla and picking the table print both give false in these tests.
        const bool ok = report::ui::ParametriAnteprima(g, prima, ultima, colonne, sceltaModo);
        // Fails when the dialog never appeared, so a test cannot pass just because its checks
        // inside azione never ran.
        EXPECT_TRUE(copione.finito());
        return ok;
    }

    // Collects the tick state of every entry of the column list in list order, for comparison with
    // a case's expected vector.
    static std::vector<bool> spunte(const TFormAnStParametri* d)
    {
        std::vector<bool> s;
        for (int i = 0; i < control<QListWidget>(d, "CheckListBox1")->count(); ++i)
            s.push_back(control<QListWidget>(d, "CheckListBox1")->item(i)->checkState() ==
                        Qt::Checked);
        return s;
    }
};

TEST_F(Parametri, ColumnListFollowsTheColumnString)
{
    // One case: column count of the grid, starting column string, last column passed to the
    // dialog, expected ticks, and the column string expected after OK.
    struct Caso {
        const char* nome;
        int colonne;
        QString stringa;
        int ultima;
        std::vector<bool> spuntate;
        QString dopoOk;
    };
    // Second case traced: "SNS" ticks columns 0 and 2 and leaves 1 unticked; column 3 has no
    // letter but lies within ultima 3 and is ticked; column 4 lies past ultima and is unticked, so
    // OK writes back "SNSSN".
    const std::vector<Caso> casi{
        {"empty string, 20 columns", 20, QString(), 19, std::vector<bool>(20, true),
         QString(20, u'S')},
        {"SNS on 5 columns up to 3", 5, u"SNS"_s, 3, {true, false, true, true, false}, u"SNSSN"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        report::GrigliaTesti g(c.colonne, 2);
        for (int col = 0; col < c.colonne; ++col)
            g.setCell(col, 0, u"Campo "_s + QString::number(col));
        // Column 4's heading is only blanks. The list must then show the fallback text "Colonna
        // 4", which both cases check.
        g.setCell(4, 0, u"   "_s);
        QString colonne = c.stringa;
        std::vector<bool> viste;
        QString voce4;
        EXPECT_TRUE(apri(g, 0, c.ultima, colonne, false, [&](TFormAnStParametri* d) {
            viste = spunte(d);
            voce4 = control<QListWidget>(d, "CheckListBox1")->item(4)->text();
            // sceltaModo is false, so the group choosing between text and table print stays
            // hidden.
            EXPECT_TRUE(control<QGroupBox>(d, "RadioGroup_TpSt")->isHidden());
            control<QPushButton>(d, "BitBtnOk")->click();
        }));
        EXPECT_EQ(viste, c.spuntate);
        EXPECT_EQ(voce4, u"Colonna 4"_s);
        EXPECT_EQ(colonne, c.dopoOk);
    }
}

TEST_F(Parametri, OkStoresTheSettingsAndMendsThem)
{
    // Starting from zero makes the later check prove that ticking CheckBox2 stored the spin box's
    // shown value of 1.
    base::ultima().RigheAggiuntive = 0;
    report::GrigliaTesti g(2, 1);
    QString colonne;
    int righeMostrate = -1;
    bool righeVisibili = true;
    bool gruppoVisibile = true;
    EXPECT_TRUE(apri(g, 0, 1, colonne, false, [&](TFormAnStParametri* d) {
        EXPECT_FALSE(control<QCheckBox>(d, "CheckBox2")->isChecked());
        // SpinEdit5 is read while CheckBox2 is still unticked, where it is expected hidden;
        // ticking the box must show it.
        righeVisibili = !control<QSpinBox>(d, "SpinEdit5")->isHidden();
        control<QCheckBox>(d, "CheckBox2")->setChecked(true);
        righeMostrate = control<QSpinBox>(d, "SpinEdit5")->value();
        EXPECT_FALSE(control<QSpinBox>(d, "SpinEdit5")->isHidden());
        control<QCheckBox>(d, "CheckBox5")->setChecked(true);
        // Ticking CheckBox5 is expected to leave GroupBoxDividere hidden; the flag is captured and
        // checked after the dialog closes.
        gruppoVisibile = !control<QGroupBox>(d, "GroupBoxDividere")->isHidden();
        control<QCheckBox>(d, "CheckBox5")->setChecked(false);
        // Out-of-range inputs: a sheet width of 20 mm, a font of 2 points and a line spacing of
        // 400. The checks after OK show what each is turned into.
        control<QSpinBox>(d, "SpinEdit1")->setValue(20);
        control<QSpinBox>(d, "SpinEdit2")->setValue(2);
        control<QSpinBox>(d, "SpinEdit3")->setValue(400);
        control<QCheckBox>(d, "CheckBox1")->setChecked(true);
        control<QCheckBox>(d, "CheckBox3")->setChecked(true);
        // Tutti followed by Nessuno leaves every column unticked, hence "NN" for the two-column
        // grid.
        control<QPushButton>(d, "BitBtnTutti")->click();
        control<QPushButton>(d, "BitBtnNessuno")->click();
        control<QPushButton>(d, "BitBtnOk")->click();
    }));
    EXPECT_FALSE(righeVisibili);
    EXPECT_EQ(righeMostrate, 1);
    EXPECT_FALSE(gruppoVisibile);
    EXPECT_EQ(base::ultima().RigheAggiuntive, 1);
    // The 20 mm width is not stored as typed: LarghezzaFoglioVert ends at 210.
    EXPECT_EQ(base::ultima().LarghezzaFoglioVert, 210);     // 20 mm: back to the default
    EXPECT_EQ(base::impostazioni().CarattereAnteprima, 9);  // 2 points: stored as 9
    // The spacing of 400 is stored as 1.
    EXPECT_EQ(base::ultima().InterlineaAnteprima, 1);
    EXPECT_TRUE(base::ultima().RigaSepOrizzontaleOk);
    EXPECT_TRUE(base::ultima().TroncaParoleOk);
    EXPECT_EQ(colonne, u"NN"_s);

    // Unticking "Dividere" at OK gives no extra lines.
    EXPECT_TRUE(apri(g, 0, 1, colonne, false, [&](TFormAnStParametri* d) {
        control<QCheckBox>(d, "CheckBox2")->setChecked(false);
        control<QPushButton>(d, "BitBtnOk")->click();
    }));
    // The second opening starts from the stored value of 1. Unticking CheckBox2 must bring it back
    // to 0, not keep the spin box's value.
    EXPECT_EQ(base::ultima().RigheAggiuntive, 0);
}

TEST_F(Parametri, CancelKeepsEverythingButTheMode)
{
    // With the stored mode set to text, the radio for text must start checked.
    base::ultima().ModoStampaTabellare = false;
    report::GrigliaTesti g(2, 1);
    QString colonne = u"SS"_s;
    // sceltaModo true shows the mode group. Annulla makes the call return false.
    EXPECT_FALSE(apri(g, 0, 1, colonne, true, [&](TFormAnStParametri* d) {
        EXPECT_FALSE(control<QGroupBox>(d, "RadioGroup_TpSt")->isHidden());
        EXPECT_TRUE(control<QRadioButton>(d, "RadioTesto")->isChecked());
        // RadioTabellare is enabled only once report::statoAnteprima().stampaGraficaGriglia is
        // set; the later test assigns it and finds the button enabled.
        EXPECT_FALSE(
            control<QRadioButton>(d, "RadioTabellare")->isEnabled());  // no table print yet
        // The font change to 12 is discarded by Annulla, so CarattereAnteprima stays at its
        // default of 9.
        control<QSpinBox>(d, "SpinEdit2")->setValue(12);
        control<QPushButton>(d, "BitBtnAnnulla")->click();
    }));
    EXPECT_EQ(base::impostazioni().CarattereAnteprima, 9);
    EXPECT_EQ(colonne, u"SS"_s);
    EXPECT_FALSE(base::ultima().ModoStampaTabellare);
}

TEST_F(Parametri, Issue19_NextPrintShowsTheTextPreviewWhileThereIsNoTablePrint)
{
    // A report seen for the first time reads as a table print; none exists yet.
    report::LeggiModoStampa(7);
    // LeggiModoStampa(7) is expected to mark a report not seen before as table print; the
    // assertion stops the test if it does not.
    ASSERT_TRUE(base::ultima().ModoStampaTabellare);
    report::GrigliaTesti g(2, 1);
    QString colonne = u"SS"_s;
    // Both ways out are tried: Annulla first, then OK. Each must leave the stored table mode as it
    // was.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        EXPECT_EQ(apri(g, 0, 1, colonne, true,
                       [&](TFormAnStParametri* d) {
                           // Although the stored mode says table, the dialog shows text checked,
                           // since no table print is installed.
                           EXPECT_TRUE(control<QRadioButton>(d, "RadioTesto")->isChecked());
                           EXPECT_FALSE(control<QRadioButton>(d, "RadioTabellare")->isChecked());
                           control<QPushButton>(d, ok ? "BitBtnOk" : "BitBtnAnnulla")->click();
                       }),
                  ok);
        // The report's own mode waits for the table print.
        EXPECT_TRUE(base::ultima().ModoStampaTabellare);
    }
}

TEST_F(Parametri, PickingTheTablePrintClosesAtOnceWithOnlyTheModeChanged)
{
    // A no-op table print is enough to enable RadioTabellare.
    report::statoAnteprima().stampaGraficaGriglia = [](report::DatiStampaGriglia&) {};
    report::GrigliaTesti g(2, 1);
    QString colonne = u"SS"_s;
    // Clicking the table radio closes the dialog on its own, so the step presses neither OK nor
    // Annulla, and the call returns false.
    EXPECT_FALSE(apri(g, 0, 1, colonne, true, [&](TFormAnStParametri* d) {
        control<QSpinBox>(d, "SpinEdit2")->setValue(12);
        control<QListWidget>(d, "CheckListBox1")->item(0)->setCheckState(Qt::Unchecked);
        ASSERT_TRUE(control<QRadioButton>(d, "RadioTabellare")->isEnabled());
        control<QRadioButton>(d, "RadioTabellare")->click();
    }));
    EXPECT_TRUE(base::ultima().ModoStampaTabellare);
    // The font change to 12 and the unticked column 0 are both dropped: only the mode is stored.
    EXPECT_EQ(base::impostazioni().CarattereAnteprima, 9);
    EXPECT_EQ(colonne, u"SS"_s);
}

TEST_F(Parametri, PrinterSetUpChoosesTheOrientationAndTheWidthBox)
{
    // A horizontal width of 300 lets the test tell the landscape box apart once it is shown.
    base::ultima().LarghezzaFoglioOriz = 300;
    report::GrigliaTesti g(1, 1);
    QString colonne;
    QString testoFoglio;
    bool verticaleVisibile = true;
    EXPECT_FALSE(apri(g, 0, 0, colonne, false, [&](TFormAnStParametri* d) {
        EXPECT_EQ(control<QPushButton>(d, "BitBtn4")->text(), u"Foglio Verticale"_s);
        // Replaces the printer set-up dialog. The landscape orientation is kept even though the
        // callback reports a cancel.
        d->dialogoImpostaStampante = [](QPrinter& p) {
            p.setPageOrientation(QPageLayout::Landscape);
            return false;  // even when the set-up is cancelled
        };
        // After the set-up, the button text and the width box follow the printer's orientation:
        // the vertical box hides, and the horizontal one shows the stored 300.
        control<QPushButton>(d, "BitBtn4")->click();
        testoFoglio = control<QPushButton>(d, "BitBtn4")->text();
        verticaleVisibile = !control<QSpinBox>(d, "SpinEdit1")->isHidden();
        EXPECT_FALSE(control<QSpinBox>(d, "SpinEdit4")->isHidden());
        EXPECT_EQ(control<QSpinBox>(d, "SpinEdit4")->value(), 300);
        control<QPushButton>(d, "BitBtnAnnulla")->click();
    }));
    // The orientation is stored even though the dialog itself is then closed with Annulla.
    EXPECT_TRUE(base::ultima().FoglioOrizzontaleOk);
    EXPECT_EQ(testoFoglio, u"Foglio Orizzontale"_s);
    EXPECT_FALSE(verticaleVisibile);
}

}  // namespace

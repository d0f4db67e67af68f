#include "base/impostazioni.h"
#include "base/ultima.h"
#include "copione_modale.h"
#include "platform/state_reset.h"
#include "report/anteprima.h"
#include "report/ui/form_an_st_parametri.h"
#include "report/ui/form_anteprima_st.h"
#include "support/controllo.h"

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
using testsupport::controllo;

namespace {

class Parametri : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override
    {
        platform::resetAllState();
        report::ui::stampanteAnteprima().setPageOrientation(QPageLayout::Portrait);
    }

    // Opens the dialog on the grid and runs azione on it; the call's result.
    bool apri(report::GrigliaTesti& g, int prima, int ultima, QString& colonne, bool sceltaModo,
              const std::function<void(TFormAnStParametri*)>& azione)
    {
        CopioneModale copione({{u"FormAnStParametri"_s,
                                [&](QWidget* w) { azione(static_cast<TFormAnStParametri*>(w)); }}});
        const bool ok = report::ui::ParametriAnteprima(g, prima, ultima, colonne, sceltaModo);
        EXPECT_TRUE(copione.finito());
        return ok;
    }

    static std::vector<bool> spunte(const TFormAnStParametri* d)
    {
        std::vector<bool> s;
        for (int i = 0; i < controllo<QListWidget>(d, "CheckListBox1")->count(); ++i)
            s.push_back(controllo<QListWidget>(d, "CheckListBox1")->item(i)->checkState() ==
                        Qt::Checked);
        return s;
    }
};

TEST_F(Parametri, ColumnListFollowsTheColumnString)
{
    struct Caso {
        const char* nome;
        int colonne;
        QString stringa;
        int ultima;
        std::vector<bool> spuntate;
        QString dopoOk;
    };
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
        g.setCell(4, 0, u"   "_s);
        QString colonne = c.stringa;
        std::vector<bool> viste;
        QString voce4;
        EXPECT_TRUE(apri(g, 0, c.ultima, colonne, false, [&](TFormAnStParametri* d) {
            viste = spunte(d);
            voce4 = controllo<QListWidget>(d, "CheckListBox1")->item(4)->text();
            EXPECT_TRUE(controllo<QGroupBox>(d, "RadioGroup_TpSt")->isHidden());
            controllo<QPushButton>(d, "BitBtnOk")->click();
        }));
        EXPECT_EQ(viste, c.spuntate);
        EXPECT_EQ(voce4, u"Colonna 4"_s);
        EXPECT_EQ(colonne, c.dopoOk);
    }
}

TEST_F(Parametri, OkStoresTheSettingsAndMendsThem)
{
    base::ultima().RigheAggiuntive = 0;
    report::GrigliaTesti g(2, 1);
    QString colonne;
    int righeMostrate = -1;
    bool righeVisibili = true;
    bool gruppoVisibile = true;
    EXPECT_TRUE(apri(g, 0, 1, colonne, false, [&](TFormAnStParametri* d) {
        EXPECT_FALSE(controllo<QCheckBox>(d, "CheckBox2")->isChecked());
        righeVisibili = !controllo<QSpinBox>(d, "SpinEdit5")->isHidden();
        controllo<QCheckBox>(d, "CheckBox2")->setChecked(true);
        righeMostrate = controllo<QSpinBox>(d, "SpinEdit5")->value();
        EXPECT_FALSE(controllo<QSpinBox>(d, "SpinEdit5")->isHidden());
        controllo<QCheckBox>(d, "CheckBox5")->setChecked(true);
        gruppoVisibile = !controllo<QGroupBox>(d, "GroupBoxDividere")->isHidden();
        controllo<QCheckBox>(d, "CheckBox5")->setChecked(false);
        controllo<QSpinBox>(d, "SpinEdit1")->setValue(20);
        controllo<QSpinBox>(d, "SpinEdit2")->setValue(2);
        controllo<QSpinBox>(d, "SpinEdit3")->setValue(400);
        controllo<QCheckBox>(d, "CheckBox1")->setChecked(true);
        controllo<QCheckBox>(d, "CheckBox3")->setChecked(true);
        controllo<QPushButton>(d, "BitBtnTutti")->click();
        controllo<QPushButton>(d, "BitBtnNessuno")->click();
        controllo<QPushButton>(d, "BitBtnOk")->click();
    }));
    EXPECT_FALSE(righeVisibili);
    EXPECT_EQ(righeMostrate, 1);
    EXPECT_FALSE(gruppoVisibile);
    EXPECT_EQ(base::ultima().RigheAggiuntive, 1);
    EXPECT_EQ(base::ultima().LarghezzaFoglioVert, 210);     // 20 mm: back to the default
    EXPECT_EQ(base::impostazioni().CarattereAnteprima, 9);  // 2 points: stored as 9
    EXPECT_EQ(base::ultima().InterlineaAnteprima, 1);
    EXPECT_TRUE(base::ultima().RigaSepOrizzontaleOk);
    EXPECT_TRUE(base::ultima().TroncaParoleOk);
    EXPECT_EQ(colonne, u"NN"_s);

    // Unticking "Dividere" at OK gives no extra lines.
    EXPECT_TRUE(apri(g, 0, 1, colonne, false, [&](TFormAnStParametri* d) {
        controllo<QCheckBox>(d, "CheckBox2")->setChecked(false);
        controllo<QPushButton>(d, "BitBtnOk")->click();
    }));
    EXPECT_EQ(base::ultima().RigheAggiuntive, 0);
}

TEST_F(Parametri, CancelKeepsEverythingButTheMode)
{
    base::ultima().ModoStampaTabellare = false;
    report::GrigliaTesti g(2, 1);
    QString colonne = u"SS"_s;
    EXPECT_FALSE(apri(g, 0, 1, colonne, true, [&](TFormAnStParametri* d) {
        EXPECT_FALSE(controllo<QGroupBox>(d, "RadioGroup_TpSt")->isHidden());
        EXPECT_TRUE(controllo<QRadioButton>(d, "RadioTesto")->isChecked());
        EXPECT_FALSE(
            controllo<QRadioButton>(d, "RadioTabellare")->isEnabled());  // no table print yet
        controllo<QSpinBox>(d, "SpinEdit2")->setValue(12);
        controllo<QPushButton>(d, "BitBtnAnnulla")->click();
    }));
    EXPECT_EQ(base::impostazioni().CarattereAnteprima, 9);
    EXPECT_EQ(colonne, u"SS"_s);
    EXPECT_FALSE(base::ultima().ModoStampaTabellare);
}

TEST_F(Parametri, Issue19_NextPrintShowsTheTextPreviewWhileThereIsNoTablePrint)
{
    // A report seen for the first time reads as a table print; none exists yet.
    report::LeggiModoStampa(7);
    ASSERT_TRUE(base::ultima().ModoStampaTabellare);
    report::GrigliaTesti g(2, 1);
    QString colonne = u"SS"_s;
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        EXPECT_EQ(apri(g, 0, 1, colonne, true,
                       [&](TFormAnStParametri* d) {
                           EXPECT_TRUE(d->RadioTesto->isChecked());
                           EXPECT_FALSE(d->RadioTabellare->isChecked());
                           (ok ? d->BitBtnOk : d->BitBtnAnnulla)->click();
                       }),
                  ok);
        // The report's own mode waits for the table print.
        EXPECT_TRUE(base::ultima().ModoStampaTabellare);
    }
}

TEST_F(Parametri, PickingTheTablePrintClosesAtOnceWithOnlyTheModeChanged)
{
    report::statoAnteprima().stampaGraficaGriglia = [](report::DatiStampaGriglia&) {};
    report::GrigliaTesti g(2, 1);
    QString colonne = u"SS"_s;
    EXPECT_FALSE(apri(g, 0, 1, colonne, true, [&](TFormAnStParametri* d) {
        controllo<QSpinBox>(d, "SpinEdit2")->setValue(12);
        controllo<QListWidget>(d, "CheckListBox1")->item(0)->setCheckState(Qt::Unchecked);
        ASSERT_TRUE(controllo<QRadioButton>(d, "RadioTabellare")->isEnabled());
        controllo<QRadioButton>(d, "RadioTabellare")->click();
    }));
    EXPECT_TRUE(base::ultima().ModoStampaTabellare);
    EXPECT_EQ(base::impostazioni().CarattereAnteprima, 9);
    EXPECT_EQ(colonne, u"SS"_s);
}

TEST_F(Parametri, PrinterSetUpChoosesTheOrientationAndTheWidthBox)
{
    base::ultima().LarghezzaFoglioOriz = 300;
    report::GrigliaTesti g(1, 1);
    QString colonne;
    QString testoFoglio;
    bool verticaleVisibile = true;
    EXPECT_FALSE(apri(g, 0, 0, colonne, false, [&](TFormAnStParametri* d) {
        EXPECT_EQ(controllo<QPushButton>(d, "BitBtn4")->text(), u"Foglio Verticale"_s);
        d->dialogoImpostaStampante = [](QPrinter& p) {
            p.setPageOrientation(QPageLayout::Landscape);
            return false;  // even when the set-up is cancelled
        };
        controllo<QPushButton>(d, "BitBtn4")->click();
        testoFoglio = controllo<QPushButton>(d, "BitBtn4")->text();
        verticaleVisibile = !controllo<QSpinBox>(d, "SpinEdit1")->isHidden();
        EXPECT_FALSE(controllo<QSpinBox>(d, "SpinEdit4")->isHidden());
        EXPECT_EQ(controllo<QSpinBox>(d, "SpinEdit4")->value(), 300);
        controllo<QPushButton>(d, "BitBtnAnnulla")->click();
    }));
    EXPECT_TRUE(base::ultima().FoglioOrizzontaleOk);
    EXPECT_EQ(testoFoglio, u"Foglio Orizzontale"_s);
    EXPECT_FALSE(verticaleVisibile);
}

}  // namespace

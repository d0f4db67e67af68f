#include "base/messaggi.h"
#include "base/ultima.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/form_psccont.h"
#include "cashbook/ui/form_pscsche.h"
#include "cashbook/ui/installa.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class FormScScheTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s, u"SS002"_s, u"Unica"_s});
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
        cashbook::statoContoAttivo().MeseAttivo = 1;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
    }
};

TEST_F(FormScScheTest, PreviousMonthOfJanuaryIsDecemberOfTheYearBefore)
{
    cashbook::ui::TFormpScSche f(QString(), true);
    f.JvXPButton1Click();
    EXPECT_EQ(f.mese(), 12);
    EXPECT_EQ(f.anno()->value(), 2023);
    f.JvXPButton2Click();
    EXPECT_EQ(f.mese(), 1);
    EXPECT_EQ(f.anno()->value(), 2024);
}

TEST_F(FormScScheTest, SingleSheetAccountHidesTheMonth)
{
    cashbook::ui::TFormpScSche f(QString(), true);
    f.conti()->setCurrentIndex(f.conti()->findText(u"Unica"_s));
    EXPECT_TRUE(f.schedaUnicaVisibile());
    f.conti()->setCurrentIndex(f.conti()->findText(u"Cassa"_s));
    EXPECT_FALSE(f.schedaUnicaVisibile());
}

TEST_F(FormScScheTest, QuickButtonWithoutAccountIsDisabledUntilUpdated)
{
    cashbook::ui::TFormpScSche f(QString(), true);
    EXPECT_EQ(f.rapidi()->tasto(0)->text(), u"0"_s);
    EXPECT_FALSE(f.rapidi()->tasto(0)->isEnabled());
    f.rapidi()->aggiorna(0)->click();
    EXPECT_TRUE(f.rapidi()->tasto(0)->isEnabled());
    EXPECT_EQ(f.rapidi()->numero(0), 1);
}

// The account chooser as the main window opens it: caption, group, hints; "OK" makes the
// combo's account active and keeps the two quick buttons as they stand; a quick button acts as
// OK on its account; "Annulla" changes nothing.
TEST_F(FormScScheTest, Issue89_TheAccountChooserMakesTheChosenAccountActiveAndKeepsTheQuickButtons)
{
    cashbook::ui::installa();
    struct Caso {
        QString comando;  // what the user does: "ok", "t2", "annulla"
        bool confermato;
        QString attivo;
        int rapido1, rapido2;
    };
    const Caso casi[] = {
        {u"ok"_s, true, u"Unica"_s, 2, 1},
        {u"t2"_s, true, u"Cassa"_s, 2, 1},
        {u"annulla"_s, false, u"Cassa"_s, 0, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando.toStdString());
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
        base::ultima().ContoRapido1 = 0;
        base::ultima().ContoRapido2 = 1;
        QStringList visti;
        testreport::CopioneModale copione(
            {{u"FormpScCont"_s, [&](QWidget* w) {
                  auto* combo = w->findChild<QComboBox*>(u"ComboBox1"_s);
                  auto* t1 = w->findChild<QPushButton*>(u"JvXPButton_t1"_s);
                  auto* t2 = w->findChild<QPushButton*>(u"JvXPButton_t2"_s);
                  visti << w->windowTitle() << w->findChild<QGroupBox*>()->title()
                        << combo->currentText()
                        << t1->text() + u'/' + QString::number(t1->isEnabled())
                        << t2->text() + u'/' + QString::number(t2->isEnabled()) << t1->toolTip()
                        << w->findChild<QToolButton*>(u"JvXPButton_a1"_s)->toolTip();
                  // The first quick button takes "Unica", then the combo goes back to it.
                  combo->setCurrentIndex(combo->findText(u"Unica"_s));
                  w->findChild<QToolButton*>(u"JvXPButton_a1"_s)->click();
                  if (c.comando == u"ok"_s)
                      w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
                  else if (c.comando == u"t2"_s)
                      t2->click();
                  else
                      w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
              }}});
        EXPECT_EQ(shell::serviziPrincipale().ScegliContoAttivo(true), c.confermato);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(visti,
                  (QStringList{u"Scelta Conto Attivo"_s,
                               u" Tasti di scelta rapidi (es. Cassa e Banca) "_s, u"Cassa"_s,
                               u"0/0"_s, u"Cassa/1"_s, u"Seleziona il conto indicato sul tasto"_s,
                               u"Aggiorna il tasto rapido con il conto attivo"_s}));
        EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, c.attivo);
        EXPECT_EQ(base::ultima().ContoRapido1, c.rapido1);
        EXPECT_EQ(base::ultima().ContoRapido2, c.rapido2);
    }
}

TEST_F(FormScScheTest, YearBefore1980IsReportedAndKept)
{
    cashbook::ui::TFormpScSche f(QString(), false);
    f.anno()->setValue(1975);
    f.BitBtn1Click();
    EXPECT_TRUE(f.confermato());
    EXPECT_EQ(m_rec.texts(), QStringList{u"Attenzione! Anno non corretto, precedente al 1980"_s});
    EXPECT_TRUE(f.conti()->isHidden());
}

}  // namespace

namespace {

// The help buttons are there, and disabled while no help viewer exists.
TEST_F(FormScScheTest, Issue19_ChoosersHaveADisabledHelpButton)
{
    cashbook::ui::TFormpScSche scheda(QString(), true);
    cashbook::ui::TFormpScCont conto(true);
    for (QDialog* d : std::initializer_list<QDialog*>{&scheda, &conto}) {
        SCOPED_TRACE(d->objectName().toStdString());
        auto* aiuto = d->findChild<QPushButton*>(u"BitBtn3"_s);
        ASSERT_NE(aiuto, nullptr);
        EXPECT_EQ(aiuto->text(), u"Help"_s);
        EXPECT_FALSE(aiuto->isEnabled());
    }
}

}  // namespace

namespace {

// A quick button whose account the combo does not offer (a hidden one) emptied the combo, so
// its OK made no account active: it now leaves the user's choice in the combo, and that account
// becomes active, in both choosers.
TEST_F(FormScScheTest, Issue100_AQuickButtonOnAHiddenAccountKeepsTheComboChoice)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"SS002"_s, u"Unica"_s, u"CN003"_s, u"Nascosto"_s});
    cashbook::ui::installa();
    const std::vector<std::pair<QString, std::function<bool()>>> finestre = {
        {u"FormpScCont"_s, [] { return shell::serviziPrincipale().ScegliContoAttivo(true); }},
        {u"FormpScSche"_s, [] { return shell::serviziPrincipale().ScegliScheda(QString(), true); }},
    };
    for (const auto& [nome, apri] : finestre) {
        SCOPED_TRACE(nome.toStdString());
        cashbook::ImpostaContoAttivoN(1, u"Cassa"_s);
        base::ultima().ContoRapido1 = 3;
        base::ultima().ContoRapido2 = 1;
        QString tasto;
        bool abilitato = false;
        testreport::CopioneModale copione({{nome, [&](QWidget* w) {
                                                auto* combo =
                                                    w->findChild<QComboBox*>(u"ComboBox1"_s);
                                                auto* t1 =
                                                    w->findChild<QPushButton*>(u"JvXPButton_t1"_s);
                                                tasto = t1->text();
                                                abilitato = t1->isEnabled();
                                                combo->setCurrentIndex(combo->findText(u"Unica"_s));
                                                t1->click();
                                            }}});
        EXPECT_TRUE(apri());
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(tasto, u"Nascosto"_s);
        EXPECT_TRUE(abilitato);
        EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Unica"_s);
        EXPECT_EQ(base::ultima().ContoRapido1, 3);
    }
}

}  // namespace

namespace {

// "03/2025" typed as the sheet's year read as 3202 (the keys the box could not read were
// dropped), and OK opened the sheet of year 3202. A year that does not read is refused with its
// message, the box shows the year before again, and OK opens nothing.
TEST_F(FormScScheTest, Issue107_AYearThatDoesNotReadIsRefusedAndOpensNoSheet)
{
    cashbook::ui::installa();
    struct Caso {
        QString digitato;
        bool conInvio;  ///< Enter in the box, else OK clicked with the focus left in it
    };
    const std::vector<Caso> casi{{u"03/2025"_s, true}, {u"1x/05"_s, true},    {u"abc"_s, true},
                                 {u"20255"_s, true},   {u"03/2025"_s, false}, {u"20255"_s, false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString() + (c.conInvio ? " Enter" : " OK"));
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
        m_rec.entries.clear();
        base::statoMessaggi().UltimoErrore.clear();
        QString mostrato;
        QStringList messaggi;
        testreport::CopioneModale copione(
            {{u"FormpScSche"_s, [&](QWidget* w) {
                  QApplication::setActiveWindow(w);
                  auto* anno = w->findChild<QSpinBox*>(u"SpinEdit1"_s);
                  anno->setFocus();
                  anno->selectAll();
                  QTest::keyClicks(anno, c.digitato);
                  if (c.conInvio)
                      QTest::keyClick(anno, Qt::Key_Return);
                  else
                      w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
                  messaggi = m_rec.texts();
                  mostrato = anno->text();
                  // Still open: the user leaves it.
                  if (w->isVisible())
                      w->findChild<QPushButton*>(u"BitBtn2"_s)->click();
              }}});
        EXPECT_FALSE(shell::serviziPrincipale().ScegliScheda(QString(), false));
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(messaggi, QStringList{u"Errore: Numero \""_s + c.digitato + u"\" errato"_s});
        EXPECT_EQ(mostrato, u"2024"_s);
        EXPECT_EQ(cashbook::statoContoAttivo().AnnoAttivo, 2024);
    }
}

}  // namespace

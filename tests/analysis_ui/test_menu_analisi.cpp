/*
 * Checks that each analysis entry of the main menu is enabled once the start window has refreshed
 * which entries are available. Triggering it must record exactly one modal window, whose recorded
 * text contains the expected title. The program's services are installed after the shared setup,
 * and the start windows are dropped before the shared teardown.
 */
#include "app/programma.h"
#include "cashbook/conto_attivo.h"
#include "shell_ui/form1_fixture.h"

#include <QAction>

using namespace Qt::StringLiterals;

namespace {

class MenuAnalisi : public form1test::Form1Fixture {
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        app::installaServizi();
    }
    void TearDown() override
    {
        forms = {};
        Form1Fixture::TearDown();
    }

    app::FormAvvio forms;
};

TEST_F(MenuAnalisi, MainMenuOpensTheAnalysisWindows)
{
    preparaInstallazione();
    forms = app::creaFormAvvio();
    shell::ui::TForm1& f = *forms.Form1;
    f.aggiornaDisponibilita();
    struct Caso {
        const char* voce;
        QString titolo;
    };
    const std::vector<Caso> casi = {
        {"Bilancio1", u"Bilancio dal 01/01/"_s},
        {"SaldiMensili1", u"Saldi Mensili"_s},
        {"SaldiTotali1", u"Saldi Totali"_s},
        {"Grafici1", u"Analisi"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        QAction* voce = f.voce(QString::fromLatin1(c.voce));
        ASSERT_TRUE(voce);
        ASSERT_TRUE(voce->isEnabled());
        // Cleared for each entry so the size check counts only what this trigger opened.
        modali.clear();
        voce->trigger();
        ASSERT_EQ(modali.size(), 1);
        EXPECT_TRUE(modali.first().contains(c.titolo)) << modali.first().toStdString();
    }
}

}  // namespace

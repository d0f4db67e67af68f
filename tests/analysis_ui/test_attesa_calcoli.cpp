#include "analysis/analisi_fixture.h"
#include "analysis/ui/form_pbilanc.h"
#include "analysis/ui/form_pricerc.h"
#include "analysis/ui/form_psalmen.h"
#include "analysis/ui/form_psaltot.h"
#include "base/presenter.h"

#include <QApplication>
#include <QCursor>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// A message that cannot be shown: the computation is interrupted where it shows one.
class PresenterGuasto : public base::Presenter {
public:
    void beep() override {}
    int ask(const QString&, const QString&, bool, bool, bool*) override { return 0; }
    void message(const QString&, const QString& testo, bool, bool*) override
    {
        throw std::runtime_error(testo.toStdString());
    }
};

class AttesaCalcoliTest : public analisitest::AnalisiTest {
protected:
    void TearDown() override
    {
        base::setPresenter(&m_rec);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        AnalisiTest::TearDown();
    }
};

// The hourglass of a computation went on for good when the computation was interrupted by an
// error: each window puts the normal cursor back whatever happens.
TEST_F(AttesaCalcoliTest, Issue89_AnInterruptedComputationPutsTheNormalCursorBack)
{
    mese(u"01"_s, 3, 2024, {{14, 3, 2024, 1000, u"E0011"}});
    struct Caso {
        const char* finestra;
        std::function<void()> calcola;
    };
    analysis::ui::TFormpSalMen saldi;
    analysis::ui::TFormpSalTot totali;
    analysis::ui::TFormpBilanc bilancio;
    analysis::ui::TFormpRicerc ricerca;
    saldi.prepara();
    totali.prepara();
    bilancio.prepara();
    ricerca.prepara();
    const std::vector<Caso> casi = {
        {"Saldi Mensili", [&] { saldi.CalcolaSaldiMensili(); }},
        {"Saldi Totali", [&] { totali.CalcolaSaldiTotali(); }},
        {"Bilancio", [&] { bilancio.BitBtn3Click(); }},
        {"Ricerca", [&] { ricerca.EseguiRicerca(); }},
    };
    // A month file cut short: its reader says so once the month is read.
    writeBytes(pn(u"M0200001.24"_s), "1012036\r\nxx\r\n");
    PresenterGuasto guasto;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.finestra);
        base::setPresenter(&guasto);
        EXPECT_THROW(c.calcola(), std::runtime_error);
        base::setPresenter(&m_rec);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

}  // namespace

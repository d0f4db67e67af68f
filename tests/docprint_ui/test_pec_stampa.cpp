#include "base/cartelle.h"
#include "base/multiutente.h"
#include "base/presenter.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/pec_stampa.h"
#include "platform/state_reset.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

class PecStampa : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
        base::statoMultiutente().wait = [](double) {};
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);
    }
    void TearDown() override
    {
        m_guard.reset();
        platform::resetAllState();
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
};

}  // namespace

// The phases dialog opens the printing dialog in its PEC mode on the invoice it sends: the
// PEC job runs on that one document at once, even where the command bar would not show its
// button, and the posting after the sending is offered when the type asks for it.
TEST_F(PecStampa, ThePecModeSendsTheSelectedDocumentAtOnce)
{
    struct Caso {
        const char* nome;
        bool pecAttiva;
        bool contabilizzaDopo;  // the type posts after PEC sending
    };
    const std::vector<Caso> casi = {
        {"PEC on, posting after", true, true},
        {"PEC setting off", false, false},
        {"no posting after", true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ContestoStampa k;
        k.tipo = 1;
        k.modo = 4;
        k.posizione = 3;
        k.anno = 2024;
        k.pecAttiva = c.pecAttiva;
        ContestoParametri cp;
        cp.tipo = 1;
        cp.annoLavoro = 2024;
        ImpostaDefaultParametriDocumento(k.parametri, cp);
        for (int riga : {135, 136, 140, 141})
            k.parametri.numero[std::size_t(riga)] = 1;
        k.parametri.numero[483] = c.contabilizzaDopo ? 1 : 0;
        k.ultimoDocumento = [](int, int, int) { return 7; };
        k.leggiTestata = [](int, int, int, int) -> std::optional<docstore::Rec_TestFatt2v> {
            docstore::Rec_TestFatt2v t;
            t.NOMECLIFATT = 5;
            t.FatturaPaOk = false;
            return t;
        };
        std::vector<std::pair<OpzioniStampaDocumenti, IntervalloStampa>> inviati;
        k.lavori.pec = [&](const OpzioniStampaDocumenti& o, const IntervalloStampa& r) {
            inviati.emplace_back(o, r);
        };
        TFormFattSt f(std::move(k));
        InviaPecSubito(f);
        ASSERT_EQ(inviati.size(), 1u);
        const auto& [o, r] = inviati.front();
        EXPECT_TRUE(o.unSoloDocumento);
        EXPECT_EQ(o.numero, 3);
        EXPECT_EQ(r.primo, 3);
        EXPECT_EQ(r.ultimo, 3);
        EXPECT_EQ(o.contabilizzaDisponibile, c.contabilizzaDopo);
        EXPECT_EQ(o.magazzino, c.contabilizzaDopo);
        EXPECT_EQ(o.primaNota, c.contabilizzaDopo);
        EXPECT_FALSE(f.isVisible());
    }
}

// The record editor shows the statement totals of the customer it shows, as posting leaves
// them in the customer's record.

#include "archive/editor_fixture.h"
#include "archive/elementi.h"
#include "archive/inserimento.h"
#include "archive/ui/form_inser.h"
#include "archive/ui/installa.h"
#include "base/messaggi.h"
#include "docstore/estratti_conto.h"
#include "docstore/stato_documenti.h"

#include <QApplication>
#include <QTableWidget>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace archive;
using archive::ui::TFormInser;

namespace {

// Fixture over a customer archive holding two records, Rossi and Bianchi; each test posts to one
// of them and opens the record editor on either.
class EstrattoInAnagrafica : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        archive::ui::installa();
        // Statements are kept under the fixture's temporary folder, so postings write nothing
        // outside it and each test starts with no totals.
        base::cartelle().CartellaEstrattiConto = m_dir.path() + u'/';
        base::statoMessaggi().RispostaAutomaticaOk = true;
        m_arc = &creaArchivio(AClienti7,
                              {{"Ragione Sociale", 20, 1},
                               {"Saldo Attuale", 14, 14},
                               {"Data Ultima Fornitura", 30, 16}},
                              {{u"Rossi"_s}, {u"Bianchi"_s}});
    }

    /// The value column of the editor's rows, read once it is shown on the element.
    QStringList valoriMostrati(ELEM* e, int modo)
    {
        QStringList out;
        // A zero-delay timer runs only once ModificaElemento's modal editor is turning its event
        // loop, so the grid is read as shown; reject() then closes it so the call returns. A
        // failed ASSERT here ends only the lambda, not the test.
        QTimer::singleShot(0, [&out] {
            auto* f = qobject_cast<TFormInser*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            auto* g = f->findChild<QTableWidget*>(u"StringGridk2"_s);
            ASSERT_NE(g, nullptr);
            for (int r = 0; r < g->rowCount(); ++r)
                out << g->item(r, 2)->text();
            f->reject();
        });
        (void)ui::ModificaElemento(m_arc, e, modo, false, true);
        return out;
    }

    RecArchivio* m_arc = nullptr;
};

TEST_F(EstrattoInAnagrafica, TheEditorShowsTheTotalsOfTheCustomerItShows)
{
    ELEM* rossi = m_arc->PE;
    ELEM* bianchi = rossi->Psucc;
    ASSERT_NE(bianchi, nullptr);
    // Worked example: 120.5 posted as "Fatt. 7" on day 5, month 3 of 2026 is expected back as the
    // balance -120,50 and the last supply "05/03/2026-Fatt. 7".
    ASSERT_TRUE(docstore::AggiornaEstrattoConto(*m_arc, bianchi, docstore::SalvaContestoDoc(), 5, 3,
                                                2026, 2026, u"Fattura"_s, u"Fatt. 7"_s, 120.5, 0, 7,
                                                0, 1)
                    .ok);
    // Both view and edit mode must show the same values. Rossi, never posted to, shows empty
    // totals, so the editor reads the shown customer's record and not the last one posted.
    for (int modo : {int(ModoVisualizza), int(ModoModifica)}) {
        SCOPED_TRACE(modo);
        EXPECT_EQ(valoriMostrati(bianchi, modo),
                  (QStringList{u"Bianchi"_s, u"-120,50"_s, u"05/03/2026-Fatt. 7"_s}));
        EXPECT_EQ(valoriMostrati(rossi, modo), (QStringList{u"Rossi"_s, u""_s, u""_s}));
    }
    // A second movement shows at the next opening.
    ASSERT_TRUE(docstore::AggiornaEstrattoConto(*m_arc, bianchi, docstore::SalvaContestoDoc(), 9, 3,
                                                2026, 2026, u"Incasso"_s, u"Inc. 7"_s, 0, 100, 0, 0,
                                                1)
                    .ok);
    // The 100 of the second movement brings -120,50 to -20,50, while the last-supply field keeps
    // the invoice's date and text.
    EXPECT_EQ(valoriMostrati(bianchi, ModoVisualizza),
              (QStringList{u"Bianchi"_s, u"-20,50"_s, u"05/03/2026-Fatt. 7"_s}));
}

}  // namespace

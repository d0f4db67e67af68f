#include "base/date.h"
#include "cashbook/scheda.h"
#include "cashbook/stampe_scheda.h"
#include "cassa_fixture.h"
#include "report/anteprima.h"

using namespace Qt::StringLiterals;

namespace {

class StampeSchedaTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        base::statoDate().oggiFisso = QDate(2024, 3, 14);
        writeConti({u"CS001"_s, u"Cassa"_s});
        writeBytes(conti(u"CodCassa.cmv"_s), "E0003\r\nIncassi\r\nU0001\r\nAffitto\r\n");
        cashbook::ImpostaContoAttivoN(1, cashbook::DescrizioneContoN(1));
        cashbook::statoContoAttivo().MeseAttivo = 3;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
        cashbook::CaricaCodici(cashbook::NomeFileCodici(), true);
        (void)cashbook::CaricaScheda(0);
        report::statoAnteprima().mostraFinestra = nullptr;
    }
};

}  // namespace

// The text print's totals block: month, earlier months and total, with the balance and the
// carry-forward of the earlier months, when the sheet's option asks for them.
TEST_F(StampeSchedaTest, TextPrintEndsWithTheTotalsTheOptionAsksFor)
{
    for (const QStringList& r :
         {QStringList{u"02"_s, u"E0003"_s, u"Incasso"_s, u"1500"_s},
          QStringList{u"05"_s, u"U0001"_s, u"Affitto"_s, QString(), u"2406,6"_s}}) {
        const int riga = cashbook::UltimaRigaScheda() + 1;
        for (int c = 0; c < r.size(); ++c)
            if (!r[c].isNull())
                (void)cashbook::ModificaCellaScheda(c, riga, r[c]);
    }
    cashbook::StatoScheda& s = cashbook::statoScheda();
    s.totali = cashbook::CalcolaTotaliScheda(cashbook::UltimaRigaScheda());
    s.totali.entratePrecedenti = 5000;
    s.totali.uscitePrecedenti = 1000;

    s.opzioni.stampaTotali = false;
    cashbook::ReportTestoScheda(u"Scheda"_s);
    EXPECT_FALSE(report::statoAnteprima().righe.join(u'\n').contains(u"Totali: "_s));

    s.opzioni.stampaTotali = true;
    cashbook::ReportTestoScheda(u"Scheda"_s);
    const QStringList righe = report::statoAnteprima().righe;
    qsizetype i = 0;
    while (i < righe.size() && righe[i].trimmed() != u"Totali:"_s)
        ++i;
    i = i < righe.size() ? i : -1;
    ASSERT_GE(i, 0) << righe.join(u'\n').toStdString();
    ASSERT_GE(righe.size(), i + 6);
    const auto parole = [&](qsizetype k) { return righe[k].simplified().split(u' '); };
    EXPECT_EQ(parole(i + 1),
              (QStringList{u"del"_s, u"mese"_s, u"mesi"_s, u"precedenti"_s, u"totale"_s}));
    EXPECT_EQ(righe[i + 2].simplified(), u"Entrate 1 500,00 5 000,00 6 500,00"_s);
    EXPECT_EQ(righe[i + 3].simplified(), u"Uscite 2 406,60 1 000,00 3 406,60"_s);
    EXPECT_EQ(righe[i + 5].simplified(), u"Saldo -906,60 4 000,00 3 093,40"_s);
}

#include "base/date.h"
#include "cashbook/scheda.h"
#include "cashbook/stampe_scheda.h"
#include "cassa_fixture.h"
#include "report/anteprima.h"
#include "shell/note.h"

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

// Every option of the receipt group seen in the printed lines: "n. di registrazioni da stampare"
// (N rows from the current one, at least that row), "numero di copie" (0 prints one and is kept as
// 1), "righe vuote iniziali", "stampare mittente", "Note" and "lunghezza minima della ricevuta"
// (padding every copy but the last).
TEST_F(StampeSchedaTest, ReceiptLinesFollowEveryOptionOfItsGroup)
{
    for (const QStringList& r : {QStringList{u"02"_s, u"E0003"_s, u"Incasso"_s, u"1500"_s},
                                 QStringList{u"05"_s, u"U0001"_s, u"Affitto"_s, u"300"_s},
                                 QStringList{u"07"_s, u"U0001"_s, u"Luce"_s, u"80"_s}}) {
        const int riga = cashbook::UltimaRigaScheda() + 1;
        for (int c = 0; c < r.size(); ++c)
            (void)cashbook::ModificaCellaScheda(c, riga, r[c]);
    }
    shell::statoNote().IntestazioneStudio[0] = u"Studio Rossi"_s;
    const QString separatore(40, u'_');
    const QString titolo = base::PrefissoDataLavoro() + u" - Scheda"_s;
    struct Caso {
        int registrazioni, copie, vuote;
        bool mittente;
        QString note;
        int minima;
        int righe;           // printed lines in all
        int copieDopo;       // the option afterwards
        QStringList inizio;  // the first lines
    };
    const Caso casi[] = {
        {0, 0, 0, false, QString(), 30, 8, 1, {u" "_s, titolo, u" "_s}},
        {2,
         2,
         2,
         true,
         u"Grazie\nA presto"_s,
         20,
         20 + 14,
         2,
         {QString(), QString(), u"Studio Rossi"_s, u" "_s, titolo}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.righe);
        cashbook::OpzioniScheda& o = cashbook::statoScheda().opzioni;
        o.registrazioniDaStampare = c.registrazioni;
        o.numeroCopie = c.copie;
        o.righeVuoteIniziali = c.vuote;
        o.stampaMittente = c.mittente;
        o.note = c.note;
        o.lunghezzaMinimaRicevuta = c.minima;
        const QStringList righe = cashbook::RigheRicevuta(1, separatore, u"Scheda"_s);
        EXPECT_EQ(righe.size(), c.righe) << righe.join(u'\n').toStdString();
        EXPECT_EQ(righe.mid(0, c.inizio.size()), c.inizio);
        EXPECT_EQ(o.numeroCopie, c.copieDopo);
        // The printed rows between the two separators: the current row and the ones after it.
        const qsizetype sep = righe.indexOf(separatore);
        ASSERT_GE(sep, 0);
        EXPECT_TRUE(righe[sep - 1].startsWith(u"gg"_s)) << righe[sep - 1].toStdString();
        EXPECT_EQ(righe.indexOf(separatore, sep + 1), sep + 1 + std::max(c.registrazioni, 1));
        EXPECT_TRUE(righe[sep + 1].startsWith(u"02"_s));
        EXPECT_TRUE(righe[sep + 1].contains(u"1 500,00"_s)) << righe[sep + 1].toStdString();
        if (c.registrazioni == 2) {
            EXPECT_TRUE(righe[sep + 2].startsWith(u"05"_s));
        }
        for (const QString& n : c.note.split(u'\n', Qt::SkipEmptyParts))
            EXPECT_EQ(righe.count(n), c.copie) << n.toStdString();
        if (c.copie == 2) {
            // The second copy starts on line 21, after the first padded to 20 lines.
            EXPECT_EQ(righe.mid(20, c.inizio.size()), c.inizio);
            EXPECT_EQ(righe.last(), u"A presto"_s);
        }
    }
}

// A single sheet's totals block has only the month's figures, each in a quarter of the line.
TEST_F(StampeSchedaTest, ASingleSheetsTotalsBlockHasOnlyTheMonth)
{
    cashbook::TotaliScheda t;
    t.entrateMese = 1500;
    t.usciteMese = 400;
    t.entratePrecedenti = 9000;
    const QStringList righe = cashbook::bloccoTotaliScheda(t, true, 50);  // w = 12
    EXPECT_EQ(righe, (QStringList{QString(), u"Totali: "_s, QString(),
                                  u"Entrate         1 500,00"_s, u"Uscite            400,00"_s,
                                  u"            ____________"_s, u"Saldo           1 100,00"_s}));
}

#include "base/impostazioni.h"
#include "docstore/campi_doc.h"
#include "platform/state_reset.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

class CampiDoc : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

TEST_F(CampiDoc, PriceInCodeLettersWithAnyThousandsSeparator)
{
    for (const int separatore : {0, 1, 2}) {
        SCOPED_TRACE(separatore);
        base::impostazioni().SeparatoreMigliaia = separatore;
        EXPECT_EQ(PrezzoInCodice(1234.5, 12), u"AEGH,MZ"_s);
    }
    EXPECT_EQ(PrezzoInCodice(90.07, 12), u"KZ,ZS"_s);
}

TEST_F(CampiDoc, VatNatureAndDescriptionFromTheTableComment)
{
    struct Caso {
        const char16_t* commento;
        bool opzione;
        const char16_t* natura;
        const char16_t* descrizione;
    };
    const std::vector<Caso> casi = {
        {u"[N4] Esente art. 10", false, u"N4", u"Esente art. 10"},
        {u"Esente art. 10 [ N4 ]", false, u"N4", u"Esente art. 10"},
        {u"N2.1 Non soggetta", true, u"N2.1", u"Non soggetta"},
        {u"N2.1 Non soggetta", false, u"", u"N2.1 Non soggetta"},
        {u"N8 Altro", true, u"", u"N8 Altro"},
        {u"Nessuna imposta", true, u"", u"Nessuna imposta"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.commento).toStdString());
        QString natura;
        QString descrizione;
        SeparaNaturaIva(QString::fromUtf16(c.commento), c.opzione, natura, descrizione);
        EXPECT_EQ(natura, QString::fromUtf16(c.natura));
        EXPECT_EQ(descrizione, QString::fromUtf16(c.descrizione));
    }
}

TEST_F(CampiDoc, AdditionalDataDefaultsFromTheirTitles)
{
    std::array<QString, 33> titoli;
    std::array<QString, 33> valori;
    titoli[0] = u"Data trasporto:"_s;
    titoli[1] = u"Pagamento"_s;
    titoli[2] = u"Sub-Agente"_s;
    titoli[3] = u"Agente"_s;
    titoli[4] = u"Colore"_s;
    valori[5] = u"resto"_s;  // no title: cleared
    EXPECT_TRUE(DefaultCampiAggiuntivi(titoli, valori, true));
    EXPECT_EQ(valori[0], u"[Data Oggi]"_s);
    EXPECT_EQ(valori[1], u"Condizioni di Pagamento"_s);
    EXPECT_EQ(valori[2], u"Sub Agente"_s);
    EXPECT_EQ(valori[3], u"Agente"_s);
    EXPECT_EQ(valori[4], QString());
    EXPECT_EQ(valori[5], QString());
    EXPECT_FALSE(DefaultCampiAggiuntivi(titoli, valori, true)) << "nothing changes again";

    EXPECT_EQ(TitoloCampoAgg(titoli, 2), u"Pagamento"_s);
    EXPECT_EQ(TitoloCampoAgg(titoli, 9), u"-"_s);
    EXPECT_EQ(TitoloCampoAgg(titoli, 34), u"-"_s);
}

TEST_F(CampiDoc, SdiDataText)
{
    std::array<QString, 11> valori;
    EXPECT_EQ(ComponiDatiSdI(valori, false), QString());
    EXPECT_EQ(ComponiDatiSdI(valori, true), u"^1||||||||||||S|"_s);
    valori[0] = u"a|b"_s;
    EXPECT_EQ(ComponiDatiSdI(valori, false), u"^1|a b||||||||||||"_s);
}

TEST_F(CampiDoc, PrintedFlagsAndTheInvoiceWorkCycle)
{
    Rec_TestFatt2v t;
    t.StampatoDoc3 = 1;
    EXPECT_TRUE(SegnaStampato(t, 2, 2));
    EXPECT_EQ(t.StampatoDoc3, 3);
    EXPECT_FALSE(SegnaStampato(t, 2, 1));
    EXPECT_EQ(t.StampatoDoc3, 3);
    EXPECT_FALSE(SegnaStampato(t, 2, 5));

    EXPECT_TRUE(SegnaStampato(t, 1, 3));
    EXPECT_EQ(t.TipoLavDoc, 9);
    EXPECT_EQ(t.NumFaseDoc, 1);
}

TEST_F(CampiDoc, DueDateTexts)
{
    const QString scad = u"2|30/01/2024|500,00|28/02/2024|1 500,00"_s;
    EXPECT_EQ(TestoScadenze(scad, 100), u"30/01/2024 - 500,00; 28/02/2024 - 1 500,00; "_s);
    EXPECT_EQ(TestoScadenze(scad, 40), u"30/01/2024 500,00; 28/02/2024 1 500,00; "_s);
    const QString corto = TestoScadenze(scad, 20);
    EXPECT_EQ(corto.size(), 20);
    EXPECT_TRUE(corto.endsWith(u" ..."_s));
    EXPECT_EQ(ListaScadenzeBarre(scad), u"30/01/2024|500,00|28/02/2024|1500,00"_s);
    EXPECT_EQ(DateScadenzeDoc(scad, 100), u"30/01/2024 - 28/02/2024"_s);
    EXPECT_EQ(TestoScadenze(u"x"_s, 100), QString());
}

TEST_F(CampiDoc, RowKinds)
{
    TipiRiga p;
    p.SubtotaliRigheOk = true;
    p.PrefissoRigaSpeciale = u"**"_s;
    int tipo = -1;
    EXPECT_TRUE(RigaSpecialeCodice(u"**PRZ"_s, p, tipo));
    EXPECT_EQ(tipo, 2);
    EXPECT_TRUE(RigaSpecialeCodice(u"**QTA"_s, p, tipo));
    EXPECT_EQ(tipo, 0);
    EXPECT_TRUE(RigaSpecialeCodice(u"**"_s, p, tipo));
    EXPECT_EQ(tipo, 1);
    EXPECT_FALSE(RigaSpecialeCodice(u"A**"_s, p, tipo));
    EXPECT_TRUE(NotaInterna(u"NOTE_INT"_s));
    EXPECT_FALSE(NotaInterna(u"NOTE"_s));

    ARTC vuota;
    EXPECT_TRUE(RigaVuotaOSpeciale(vuota, p));
    ARTC merce;
    merce.REC.DSCR = u"Vite"_s;
    EXPECT_TRUE(RigaMerce(merce, p));
    merce.REC.CodArt = u"**"_s;
    EXPECT_FALSE(RigaMerce(merce, p));
    p.SubtotaliRigheOk = false;
    EXPECT_TRUE(RigaMerce(merce, p));
}

TEST_F(CampiDoc, CustomerNameLines)
{
    Rec_TestFatt2v t;
    t.DestFattNom1 = u"Bianchi-Verdi:"_s;
    t.DestFattNom2 = u"S.r.l."_s;
    EXPECT_EQ(NomeClienteDoc(t), u"Bianchi Verdi  S.r.l."_s);
    EXPECT_EQ(NomeClienteDocGrezzo(t), u"Bianchi-Verdi: S.r.l."_s);
    t.PartitaIva = u"01234567890"_s;
    EXPECT_EQ(TestoPivaCf(t, true), u" [PI=01234567890]"_s);
    EXPECT_EQ(TestoPivaCf(t, false), QString());
    EXPECT_EQ(ComponiChiaveCap(u"20100"_s, true, 15), u"20100|#C15#"_s);
}

}  // namespace

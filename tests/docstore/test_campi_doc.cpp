#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "docstore/campi_doc.h"
#include "docstore/parametri_tipo.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/griglia.h"
#include "report/tabella.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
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

// An articles archive whose VAT field (5) has the lookup table "ALIQUOTE".
class CodiciIva : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaArchivi = m_dir.path() + u'/';
        archive::statoArchivi().ArchArticoli =
            archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
        archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
        archive::AzzeraTabellaCampi(arc->DatiCampi);
        const int campi[][2] = {{1, 10}, {5, 6}};
        int inizio = 1;
        int pos = 0;
        for (const auto& [numero, lunghezza] : campi) {
            archive::INF_CAMPI& f = arc->DatiCampi[std::size_t(++pos)];
            f.NomeCampo = u"Campo "_s + QString::number(numero);
            f.InizioCampo = inizio;
            f.LunghCampo = lunghezza;
            arc->DAT.CorrCampiDef3[std::size_t(numero)] = pos;
            inizio += lunghezza;
        }
        arc->Arita = pos;
        arc->DatiCampi[2].NFTAB = u"ALIQUOTE"_s;
        scriviTabella({u"22"_s, u"Aliquota ordinaria"_s, u"4"_s, u"Aliquota minima"_s, u"100"_s,
                       u"[N4] Esente art. 10"_s, u"200"_s, u"N2.2 Non soggetto"_s});
    }
    void TearDown() override { platform::resetAllState(); }

    QString tabella() const { return m_dir.path() + u"/ALIQUOTE.tab"_s; }
    void scriviTabella(const QStringList& righe)
    {
        ASSERT_TRUE(platform::writeTextLines(tabella(), righe));
    }

    QTemporaryDir m_dir;
};

TEST_F(CodiciIva, NatureAndDescriptionOfEachVatValue)
{
    struct Caso {
        double iva;
        bool opzione;
        const char16_t* natura;
        const char16_t* descrizione;
        const char16_t* testoRiga;
    };
    const std::vector<Caso> casi = {
        {22, false, u"", u"Aliquota ordinaria", u"22"},
        {4, false, u"", u"Aliquota minima", u"4"},
        {100, false, u"N4", u"Esente art. 10", u"N4"},
        {200, true, u"N2.2", u"Non soggetto", u"N2.2"},
        {200, false, u"", u"N2.2 Non soggetto", u"0"},
        {10, false, u"", u"", u"10"},
        {0, true, u"", u"", u"0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.iva) + (c.opzione ? " with" : " without") + " option");
        report::cacheIva() = {};
        QString natura;
        QString descrizione;
        LeggiCodiceIva(c.iva, c.opzione, natura, descrizione);
        EXPECT_EQ(natura, QString::fromUtf16(c.natura));
        EXPECT_EQ(descrizione, QString::fromUtf16(c.descrizione));
        EXPECT_EQ(NaturaCodiceIva(c.iva, c.opzione), QString::fromUtf16(c.natura));
        EXPECT_EQ(DescrCodiceIva(c.iva, c.opzione), QString::fromUtf16(c.descrizione));
        EXPECT_EQ(TestoIvaRiga(c.iva, c.opzione), QString::fromUtf16(c.testoRiga));
    }
}

TEST_F(CodiciIva, NoTableNoArchiveOrAMissingFileGiveEmptyTexts)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const std::vector<Caso> casi = {
        {"no table on the field",
         [] { archive::statoArchivi().ArchArticoli->DatiCampi[2].NFTAB.clear(); }},
        {"no VAT field", [] { archive::statoArchivi().ArchArticoli->DAT.CorrCampiDef3[5] = 0; }},
        {"no archive", [] { archive::statoArchivi().ArchArticoli.reset(); }},
        {"table file missing", [this] { QFile::remove(tabella()); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        SetUp();
        c.prepara();
        EXPECT_EQ(DescrCodiceIva(22, false), QString());
        EXPECT_EQ(TestoIvaRiga(100, false), u"0"_s);
    }
}

TEST_F(CodiciIva, TheLastAnswerIsKeptUntilTheTableIsSaved)
{
    EXPECT_EQ(DescrCodiceIva(22, false), u"Aliquota ordinaria"_s);
    scriviTabella({u"22"_s, u"Ordinaria"_s, u"4"_s, u"Minima"_s});
    EXPECT_EQ(DescrCodiceIva(22.004, false), u"Aliquota ordinaria"_s) << "hit within 0.01";
    EXPECT_EQ(DescrCodiceIva(4, false), u"Minima"_s) << "another value reads the table";
    EXPECT_EQ(DescrCodiceIva(22, false), u"Ordinaria"_s);

    // Edited in the table dialog and saved: the next lookup reads the new comment.
    report::statoTabella().FileTabellaAttiva = tabella();
    report::CaricaTabella(tabella(), true, false);
    report::StringGrid1_Vis().setCell(1, 1, u"Aliquota 22%"_s);
    ASSERT_TRUE(report::SalvaTabella());
    EXPECT_EQ(DescrCodiceIva(22, false), u"Aliquota 22%"_s);
}

TEST_F(CampiDoc, ChargeLabelsFromTheListOrTheirDefaults)
{
    struct Caso {
        const char16_t* lista;
        bool conai;
        int contributo;
        std::array<const char16_t*, 5> nomi;
    };
    const std::vector<Caso> casi = {
        {u"",
         false,
         0,
         {u"Trasporto", u"Spese Varie", u"Spese bolli", u"Ritenuta d'Acc.", u"Contributi"}},
        {u"",
         true,
         1,
         {u"Trasporto", u"Contr. CONAI", u"Spese bolli", u"Ritenuta d'Acc.", u"INPS"}},
        {u"Porto| |Bolli",
         false,
         2,
         {u"Porto", u"Spese Varie", u"Bolli", u"Ritenuta d'Acc.", u"Enasarco"}},
        {u"A|B|C|D|E|F", false, 0, {u"A", u"B", u"C", u"D", u"E"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.lista).toStdString());
        const std::array<QString, 5> nomi =
            NomiSpese(QString::fromUtf16(c.lista), c.conai, c.contributo);
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(nomi[k], QString::fromUtf16(c.nomi[k]));
    }

    base::impostazioni().NomiSpeseVendite = u"Vendita"_s;
    base::impostazioni().NomiSpeseAcquisti = u"Acquisto"_s;
    EXPECT_EQ(NomiSpeseTipo(1, DocTypeParams{})[0], u"Vendita"_s);
    EXPECT_EQ(NomiSpeseTipo(5, DocTypeParams{})[0], u"Acquisto"_s);
}

TEST_F(CampiDoc, PackagesCountAsQuantitiesOnlyInOrders)
{
    struct Caso {
        int impostazione;
        int tipo;
        bool comeQta;
    };
    const std::vector<Caso> casi = {
        {1, 3, true}, {1, 7, true}, {1, 1, false}, {1, 2, false}, {0, 3, false}, {2, 7, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.impostazione) + "/" + std::to_string(c.tipo));
        EXPECT_EQ(ColliComeQta(c.impostazione, c.tipo), c.comeQta);
        EXPECT_EQ(DecimaliColli(ColliComeQta(c.impostazione, c.tipo), 14), c.comeQta ? 21 : 14);
    }
}

}  // namespace

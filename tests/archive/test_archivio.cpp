/*
 * Tests archive descriptors: the four built by the start-up hook, the helpers that depend on an
 * archive's kind, the map from standard field numbers to positions, the special-field indexes, the
 * ranking of active fields per view and a blank record text. Most tests build a descriptor with
 * archivioNumerato, whose fields sit in reverse order, so that a position and a standard number
 * never coincide by accident.
 */
#include "archive/installa.h"
#include "archive/servizi_archivio.h"
#include "archivio_fixture.h"
#include "base/avvio.h"

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

/// An archive whose field names are the standard names of numbers 1..n, in reverse.
std::unique_ptr<RecArchivio> archivioNumerato(Tarchivio tipo, int n)
{
    // Number k goes to position n + 1 - k: with n = 100, number 1 sits at position 100 and number
    // 100 at position 1. The standard name is "Campo k" and the field name "CAMPO k", so the map
    // only works if names match regardless of case. Each field is one byte wide and starts at its
    // own position.
    auto arc = CreaDescrittoreArchivio(tipo, u"PROVA"_s);
    arc->Arita = n;
    for (int numero = 1; numero <= n; ++numero) {
        const int pos = n + 1 - numero;
        arc->NomeCampiDef3[std::size_t(numero)] = u"Campo "_s + QString::number(numero);
        arc->DatiCampi[std::size_t(pos)].NomeCampo = u"CAMPO "_s + QString::number(numero);
        arc->DatiCampi[std::size_t(pos)].LunghCampo = 1;
        arc->DatiCampi[std::size_t(pos)].InizioCampo = pos;
    }
    // Builds CorrCampiDef3 and the special-field indexes from the names just set.
    RicalcolaMappaCampi(*arc);
    return arc;
}

}  // namespace

TEST_F(ArchivioTest, StartUpCreatesTheFourArchivesThroughTheHook)
{
    // installa must run first; it registers the hook that is called next.
    installa();
    ASSERT_TRUE(base::serviziAvvio().createArchiveDescriptors);
    base::serviziAvvio().createArchiveDescriptors(u"AMICI"_s);
    const StatoArchivi& s = statoArchivi();
    struct Caso {
        const RecArchivio* arc;
        Tarchivio tipo;
        const char16_t* nome;
        int slot;
    };
    // The personnel archive takes the name passed to the hook, AMICI, while the other three keep
    // fixed names. Lock slots run 101 to 104.
    for (const Caso& c : {Caso{s.ArchArticoli.get(), AArticoli78, u"ARTICOLI", 103},
                          Caso{s.ArchClienti.get(), AClienti7, u"CLIENTI", 101},
                          Caso{s.ArchFornitori.get(), AFornitori7, u"FORNITOR", 102},
                          Caso{s.ArchPersonale.get(), APersonale78, u"AMICI", 104}}) {
        SCOPED_TRACE(QString::fromUtf16(c.nome).toStdString());
        ASSERT_TRUE(c.arc);
        EXPECT_EQ(c.arc->TipoArc7, c.tipo);
        EXPECT_EQ(c.arc->NOME_ARCH7, QString::fromUtf16(c.nome));
        EXPECT_EQ(c.arc->Arita, 1);
        EXPECT_EQ(c.arc->AritaAtt2_0Ana1Ric, (std::array<std::int32_t, 2>{1, 1}));
        EXPECT_EQ(c.arc->TP_ARC, 1);
        EXPECT_EQ(c.arc->NUM_APRI, 0);
        EXPECT_EQ(c.arc->PE, nullptr);
        EXPECT_EQ(c.arc->PElemtr, nullptr);
        EXPECT_EQ(c.arc->DAT.CAMPO_EL_CONTR1, 0);
        EXPECT_FALSE(c.arc->DAT.ArchModifOk);
        EXPECT_EQ(SlotBloccoArchivio(*c.arc), c.slot);
        // Slot 240, far past the single field, checks that unused slots are cleared yet active in
        // both views.
        const INF_CAMPI& f = c.arc->DatiCampi[240];
        EXPECT_TRUE(f.NomeCampo.isEmpty());
        EXPECT_EQ(f.CampoAttivoOk_0Ana1Ric_Def, (std::array<bool, 2>{true, true}));
        EXPECT_EQ(f.CampoAttivoOk_0Ana1Ric_Att, (std::array<bool, 2>{true, true}));
        EXPECT_FALSE(f.EsisteTabOk);
    }
    EXPECT_EQ(hooks().size(), 14u);
}

TEST(ArchivioTipi, KindHelpersFollowTheArchiveKind)
{
    struct Caso {
        Tarchivio tipo;
        bool articoliOk;
        Tarchivio campi;
        int riga;
        const char16_t* cifra;
        int standard;
    };
    // The personnel kind takes the field kind of articles or of clients according to
    // TipoArchArticoliOk, and its standard count (94 or 76) follows that choice. The resource name
    // is prefix, kind digit and number: for articles "RecArc" + "3" + "42".
    for (const Caso& c : {Caso{AArticoli78, false, AArticoli78, 0, u"3", 94},
                          Caso{AClienti7, false, AClienti7, 1, u"1", 76},
                          Caso{AFornitori7, false, AFornitori7, 2, u"2", 56},
                          Caso{APersonale78, true, AArticoli78, 3, u"4", 94},
                          Caso{APersonale78, false, AClienti7, 3, u"4", 76},
                          Caso{AArtCli7, false, AArtCli7, 2, u"2", 10}}) {
        SCOPED_TRACE(int(c.tipo));
        auto arc = CreaDescrittoreArchivio(c.tipo, u"X"_s);
        arc->DAT.TipoArchArticoliOk = c.articoliOk;
        EXPECT_EQ(TipoCampiArchivio(*arc), c.campi);
        EXPECT_EQ(RigaTestiArchivio(c.tipo), c.riga);
        EXPECT_EQ(CifraArchivio(c.tipo), QString::fromUtf16(c.cifra));
        EXPECT_EQ(NumeroCampiStandard(*arc), c.standard);
        EXPECT_EQ(NomeRisorsaArchivio(u"RecArc"_s, c.tipo, 42),
                  u"RecArc"_s + QString::fromUtf16(c.cifra) + u"42"_s);
        EXPECT_EQ(NumeroCampoPaese(arc.get()), 50);
    }
    EXPECT_EQ(NumeroCampoPaese(nullptr), 0);
}

TEST(ArchivioTipi, NewestFieldsNeedTheDocumentSwitchAndTheThreeFields)
{
    // Resetting clears CampiDocRecentiOk before the test, and again at the end so the lambda set
    // below does not reach later tests.
    platform::resetAllState();
    auto clienti = archivioNumerato(AClienti7, 76);
    // Suppliers are built with 55 fields, so they stay false even with the switch on.
    auto fornitori = archivioNumerato(AFornitori7, 55);
    EXPECT_FALSE(CampiUltimaVersioneOk(clienti.get()));
    serviziArchivio().CampiDocRecentiOk = [] { return true; };
    EXPECT_TRUE(CampiUltimaVersioneOk(clienti.get()));
    EXPECT_FALSE(CampiUltimaVersioneOk(fornitori.get()));
    EXPECT_FALSE(CampiUltimaVersioneOk(nullptr));
    platform::resetAllState();
}

TEST(ArchivioCampi, PositionsComeFromTheStandardNamesWithoutRegardToCase)
{
    // With 100 reversed fields, number 1 maps to position 100 and number 100 to position 1. The
    // numbers in the loop are out of range or have no named field, so each gives 0.
    auto arc = archivioNumerato(AArticoli78, 100);
    EXPECT_EQ(PosizioneCampo(arc.get(), 1), 100);
    EXPECT_EQ(PosizioneCampo(arc.get(), 100), 1);
    for (const int numero : {0, -3, 180, 250, 101}) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(PosizioneCampo(arc.get(), numero), 0);
        EXPECT_FALSE(EsisteCampo(arc.get(), numero));
    }
    EXPECT_EQ(PosizioneCampo(nullptr, 1), 0);
    EXPECT_TRUE(EsisteCampoArch(arc.get(), 50));

    // A field renamed without its standard name loses its number.
    arc->DatiCampi[100].NomeCampo = u"Codice articolo"_s;
    RicalcolaMappaCampi(*arc);
    EXPECT_EQ(PosizioneCampo(arc.get(), 1), 0);
    // A map entry beyond the field count gives 0.
    arc->DAT.CorrCampiDef3[5] = 150;
    EXPECT_EQ(PosizioneCampo(arc.get(), 5), 0);

    // PosizioneValida accepts only 1 to the count given: 0 and 6 fail against 5.
    EXPECT_TRUE(PosizioneValida(1, 1));
    EXPECT_FALSE(PosizioneValida(0, 5));
    EXPECT_FALSE(PosizioneValida(6, 5));
}

TEST(ArchivioCampi, SpecialFieldsFollowTheFieldListOfTheKind)
{
    // For 76 reversed fields, number k sits at position 77 - k. So the active flag, standard
    // number 28, is expected at position 49; RicalcolaMappaCampi has already filled these indexes.
    // Indexes that clients lack stay 0.
    auto clienti = archivioNumerato(AClienti7, 76);
    const REC_DATILOC& c = clienti->DAT;
    EXPECT_EQ(c.iNcAttivo, 77 - 28);
    EXPECT_EQ(c.iNcEmail, 77 - 30);
    EXPECT_EQ(c.iNcColSfo, 77 - 32);
    EXPECT_EQ(c.iNcColArt, 0);
    EXPECT_EQ(c.iNcScadenza, 77 - 31);
    EXPECT_EQ(c.iNcCatRic, 77 - 36);
    EXPECT_EQ(c.iNcCondPag, 77 - 37);
    EXPECT_EQ(c.iNcRegPnot, 0);
    EXPECT_EQ(c.iNcRicRapd, 77 - 45);
    EXPECT_EQ(c.iNcTabPrz, 0);
    EXPECT_EQ(c.NcNote, 29);
    EXPECT_EQ(c.NcIncPag, 40);
    EXPECT_EQ(c.NcPrcCrt, 42);
    EXPECT_TRUE(c.EsisteCampoRicercaRapidaOk);
    EXPECT_FALSE(c.GestRicercaRapidaOk);

    // With only 30 fields, number 22 is at 31 - 22 = 9, and the quick-search field is absent, so
    // its index is 0 and its flag false.
    auto fornitori = archivioNumerato(AFornitori7, 30);
    EXPECT_EQ(fornitori->DAT.iNcRegPnot, 31 - 22);
    EXPECT_EQ(fornitori->DAT.iNcRicRapd, 0);
    EXPECT_FALSE(fornitori->DAT.EsisteCampoRicercaRapidaOk);

    auto articoli = archivioNumerato(AArticoli78, 94);
    // The switch is set after the descriptor was built, so ImpostaCampiSpeciali must run again for
    // GestRicercaRapidaOk to follow it.
    articoli->DAT.ParGestireRicercaRapidaOk = true;
    ImpostaCampiSpeciali(*articoli);
    EXPECT_EQ(articoli->DAT.iNcColArt, 95 - 51);
    EXPECT_EQ(articoli->DAT.iNcTabPrz, 95 - 72);
    EXPECT_EQ(articoli->DAT.NcNote, 55);
    EXPECT_TRUE(articoli->DAT.GestRicercaRapidaOk);
}

TEST(ArchivioCampi, ActiveFieldsAreRankedPerViewAndAllWhenNoneIs)
{
    auto arc = CreaDescrittoreArchivio(AClienti7, u"X"_s);
    arc->Arita = 5;
    for (int p = 1; p <= 5; ++p)
        arc->DatiCampi[std::size_t(p)].CampoAttivoOk_0Ana1Ric_Att = {p % 2 == 1, false};
    RicalcolaCampiAttivi(*arc);
    EXPECT_EQ(arc->AritaAtt2_0Ana1Ric[0], 3);
    // CorrDaNumAAtt maps a position to its rank among active fields (3 is second, inactive 2 is
    // 0). CorrDaAttANum maps a rank back to a position: ranks 1, 2 and 3 give 1, 3 and 5, and rank
    // 4 gives 0.
    EXPECT_EQ(arc->DatiCampi[3].CorrDaNumAAtt12_0Ana1Ric[0], 2);
    EXPECT_EQ(arc->DatiCampi[2].CorrDaNumAAtt12_0Ana1Ric[0], 0);
    EXPECT_EQ(arc->DatiCampi[1].CorrDaAttANum21_0Ana1Ric[0], 1);
    EXPECT_EQ(arc->DatiCampi[2].CorrDaAttANum21_0Ana1Ric[0], 3);
    EXPECT_EQ(arc->DatiCampi[3].CorrDaAttANum21_0Ana1Ric[0], 5);
    EXPECT_EQ(arc->DatiCampi[4].CorrDaAttANum21_0Ana1Ric[0], 0);
    // View 1 had none: every field becomes active in position order.
    EXPECT_EQ(arc->AritaAtt2_0Ana1Ric[1], 5);
    for (int p = 1; p <= 5; ++p) {
        EXPECT_TRUE(arc->DatiCampi[std::size_t(p)].CampoAttivoOk_0Ana1Ric_Att[1]);
        EXPECT_EQ(arc->DatiCampi[std::size_t(p)].CorrDaNumAAtt12_0Ana1Ric[1], p);
        EXPECT_EQ(arc->DatiCampi[std::size_t(p)].CorrDaAttANum21_0Ana1Ric[1], p);
    }
}

TEST(ArchivioCampi, ARecordTextStartsAsFullBlanksOrEmpty)
{
    // The text starts as "x" to show that both calls replace it: true gives 15045 blanks, false an
    // empty text.
    REC_254 t{"x"};
    AzzeraTestoRecord(t, true);
    EXPECT_EQ(t.s, QByteArray(15045, ' '));
    AzzeraTestoRecord(t, false);
    EXPECT_TRUE(t.s.isEmpty());
}

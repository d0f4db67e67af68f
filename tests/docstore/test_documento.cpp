/*
 * Tests for the docstore row-list helpers, record defaults, the competence date, saving and
 * restoring the document context, and the hooks that installa() wires into the startup, shell,
 * e-invoice archive and stock services. Each test starts and ends with platform::resetAllState(),
 * so values set on stato(), base::impostazioni() or base::statoDate() never leak between tests.
 * Most tests build rows with riga() and reach docstore state either directly through stato() or
 * through the service tables that installa() fills, checking that both views agree.
 */
#include "base/avvio.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "docstore/documento.h"
#include "docstore/installa.h"
#include "docstore/scarico_magazzino.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "mail/archivio_fe.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"
#include "shell/salvataggio.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

// Builds a row whose record holds only a code, a description and the first quantity, with
// everything else default.
ARTC riga(const QString& codice, const QString& descrizione, double qta = 0)
{
    ARTC a;
    a.REC.CodArt = codice;
    a.REC.DSCR = descrizione;
    a.REC.QTA1 = qta;
    return a;
}

// Despite its name, this collects each row's description, not its code, so tests can tell rows
// apart even when the code is empty.
QStringList codici(const RigheDoc& righe)
{
    QStringList c;
    for (const ARTC& a : righe)
        c << a.REC.DSCR;
    return c;
}

class Documento : public ::testing::Test {
protected:
    // Reset on both sides, so a failing test cannot leave global state behind for the next one.
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

// Each case sorts the same three rows, coded C1, blank and C3, in one mode. For modes 2 and 3 only
// two descriptions are expected, so the row with code C3 and no description is not in the result.
// Mode 1 keeps all three rows, with the blank description last.
TEST_F(Documento, RowsSortedByCodeGroup)
{
    struct Caso {
        int modo;
        QStringList atteso;
    };
    for (const Caso& c : {Caso{2, {u"B"_s, u"A"_s}}, Caso{3, {u"A"_s, u"B"_s}},
                          Caso{1, {u"A"_s, u"B"_s, QString()}}}) {
        SCOPED_TRACE(c.modo);
        RigheDoc righe;
        AccodaArtc(righe, riga(u"C1"_s, u"A"_s));
        AccodaArtc(righe, riga(QString(), u"B"_s));
        AccodaArtc(righe, riga(u"C3"_s, QString()));
        OrdinaRigheDoc(righe, c.modo);
        EXPECT_EQ(codici(righe), c.atteso);
    }
}

// The first row's code has a leading blank and lowercase letters yet still counts as type 1, so
// TipoRigaCodice ignores leading blanks and case. The all-blank code of the third row is not
// counted by ContaRigheConCodice.
TEST_F(Documento, RowListOperations)
{
    RigheDoc righe;
    ARTC& primo = AccodaArtc(righe, riga(u" pv.c. 1"_s, u"sconto"_s, 5));
    AccodaArtc(righe, riga(u"ART"_s, u"vite"_s, 2));
    AccodaArtc(righe, riga(u"  "_s, u"nota"_s, 3));
    righe.back().REC.Ncolli = 4;
    righe.back().REC.ColAgg2[1] = u"1,5"_s;
    std::next(righe.begin())->REC.ColAgg2[1] = u"abc"_s;
    EXPECT_EQ(ContaNodiArtc(righe), 3);
    EXPECT_EQ(ContaRigheConCodice(righe), 2);
    EXPECT_EQ(SommaColliRighe(righe), 4);
    EXPECT_EQ(TipoRigaCodice(&primo), 1);
    EXPECT_EQ(TipoRigaCodice(nullptr), 0);
    // The three quantities add up to 10, so the expected 5 shows that SommaQtaRighe leaves some
    // rows out.
    EXPECT_EQ(SommaQtaRighe(righe), 5);
    // Column 2 is read from ColAgg2[1]. "1,5" parses with a decimal comma, "abc" adds nothing, and
    // columns 0 and 13 fall outside the range and give 0.
    EXPECT_EQ(SommaColAggRighe(righe, 2), 1.5);
    EXPECT_EQ(SommaColAggRighe(righe, 0), 0);
    EXPECT_EQ(SommaColAggRighe(righe, 13), 0);
    // A prefix only matches with its final dot in place. "RF N." and "PV.C" have no such dot and
    // give 0.
    for (const auto& [codice, tipo] : std::vector<std::pair<QString, int>>{
             {u"PV.D.x"_s, 2}, {u"rf.n."_s, 3}, {u"RF N."_s, 0}, {u"PV.C"_s, 0}}) {
        ARTC a = riga(codice, {});
        EXPECT_EQ(TipoRigaCodice(&a), tipo) << codice.toStdString();
    }
    // The address of the last row is taken before the erase, so the next check proves erasing does
    // not move the other nodes.
    ARTC* indirizzo = &righe.back();
    auto it = EliminaArtc(righe, righe.begin());
    EXPECT_EQ(&*std::next(it), indirizzo);
    EXPECT_EQ(ContaNodiArtc(righe), 2);
    // Erasing at end() is a no-op that returns end().
    EXPECT_EQ(EliminaArtc(righe, righe.end()), righe.end());
    LiberaListaArtc(righe);
    EXPECT_TRUE(righe.empty());
}

// A cleared header takes the working date, price list 1, no customer (-1) and status 'A'. Purchase
// option 2 makes the supplier document type 10, while option 0 gives 11. Rounded totals make
// TpBloccaTot 3.
TEST_F(Documento, ClearedRecordsTakeTheirDefaults)
{
    base::statoDate().GiornoLavoro = 9;
    base::statoDate().MeseLavoro = 10;
    base::statoDate().AnnoLavoro = 2024;
    base::impostazioni().AliquotaIvaDefault = 10;
    stato().impostazioni.opzioneAcquisti = 2;
    stato().impostazioni.arrotondaTotaliOk = true;
    const FileRec_TestFatt2v t = AzzeraTestata(defaultDocumento());
    EXPECT_EQ(t.Stato2, u'A');
    EXPECT_EQ(t.REC.DGG, 9);
    EXPECT_EQ(t.REC.DMM, 10);
    EXPECT_EQ(t.REC.DAA, 2024);
    EXPECT_EQ(t.REC.Listino, 1);
    EXPECT_EQ(t.REC.NOMECLIFATT, -1);
    EXPECT_EQ(t.REC.TipoDocForn2, 10);
    EXPECT_EQ(t.REC.TpBloccaTot, 3);
    EXPECT_EQ(TipoDocFornDefault(0), 11);
    EXPECT_EQ(AzzeraRecDettaglio(10).IVA3, 10);
    ARTC a = riga(u"X"_s, u"Y"_s);
    a.QtaReale = 7;
    a.Importo3 = 3;
    a.Tp = 2;
    // AzzeraArtc clears the record, Importo3 and Tp and sets the VAT rate it is given, but keeps
    // QtaReale.
    AzzeraArtc(a, 22);
    EXPECT_TRUE(a.REC.CodArt.isEmpty());
    EXPECT_EQ(a.REC.IVA3, 22);
    EXPECT_EQ(a.Importo3, 0);
    EXPECT_EQ(a.Tp, 0);
    EXPECT_EQ(a.QtaReale, 7);
}

TEST_F(Documento, CompetenceDateFallsBackToTheDocumentDate)
{
    Rec_TestFatt2v t;
    t.DGG = 1;
    t.DMM = 2;
    t.DAA = 2024;
    t.CpG = 5;
    t.CpA = 2023;
    int g = 0;
    int m = 0;
    int a = 0;
    // Months 13 and 0 are invalid competence months, so the date falls back to the document date.
    for (int mese : {13, 0}) {
        t.CpM = std::uint8_t(mese);
        DataCompetenzaDoc(t, g, m, a);
        EXPECT_EQ(g, 1);
        EXPECT_EQ(m, 2);
        EXPECT_EQ(a, 2024);
    }
    // A valid month makes all three competence fields win, including the day and year that differ
    // from the document date.
    t.CpM = 12;
    DataCompetenzaDoc(t, g, m, a);
    EXPECT_EQ(g, 5);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(a, 2023);
}

// After a reset the current document is type 4 of 1998. The saved context carries the series of
// its type, and restoring it brings back type, year, number and that series. Type 6's series is
// left untouched.
TEST_F(Documento, ContextSavedAndRestoredWithItsSeries)
{
    StatoDocumenti& s = stato();
    EXPECT_EQ(s.TipoDocCorrente, 4);
    EXPECT_EQ(s.AnnoDocCorrente, 1998);
    s.TipoDocCorrente = 1;
    s.AnnoDocCorrente = 2024;
    s.LetNumDoc = 17;
    (void)ImpostaSerieDoc(1, 3);
    const ContestoDocumento c = SalvaContestoDoc();
    EXPECT_EQ(c.serie, 3);
    s.TipoDocCorrente = 6;
    s.LetNumDoc = 2;
    (void)ImpostaSerieDoc(1, 0);
    EXPECT_EQ(RipristinaContestoDoc(c), 2);
    EXPECT_EQ(s.TipoDocCorrente, 1);
    EXPECT_EQ(s.AnnoDocCorrente, 2024);
    EXPECT_EQ(s.LetNumDoc, 17);
    EXPECT_EQ(SerieDoc(1), 3);
    EXPECT_EQ(SerieDoc(6), 0);
}

// resetDocumentStore goes through the hook that installa() registers. It resets the type to 4 and
// the year to the value given, empties the rows and invalidates the header.
TEST_F(Documento, InstalledHooksReachTheCurrentDocument)
{
    installa();
    base::statoDate().AnnoLavoro = 2025;
    stato().Righe.push_back(riga(u"A"_s, u"B"_s));
    stato().TipoDocCorrente = 2;
    base::serviziAvvio().resetDocumentStore(2025);
    EXPECT_EQ(stato().TipoDocCorrente, 4);
    EXPECT_EQ(stato().AnnoDocCorrente, 2025);
    EXPECT_TRUE(stato().Righe.empty());
    EXPECT_FALSE(TestataValida());

    const shell::ServiziDocumenti& d = shell::serviziDocumenti();
    // The context fields are type, year, series and number, in that order, as the checks on
    // contestoDocCorrente() show.
    shell::impostaContestoDoc({5, 2024, 2, 9});
    EXPECT_EQ(stato().TipoDocCorrente, 5);
    EXPECT_EQ(SerieDoc(5), 2);
    const shell::ContestoDoc c = shell::contestoDocCorrente();
    EXPECT_EQ(c.tipo, 5);
    EXPECT_EQ(c.anno, 2024);
    EXPECT_EQ(c.serie, 2);
    EXPECT_EQ(c.numero, 9);
    // Only the ending of the archive file name is checked, so the folder part can vary with the
    // settings.
    EXPECT_TRUE(d.NomeFileArchivioDoc(u"KEY"_s, true).endsWith(u"FF_24C0.KE_"_s));
    EXPECT_EQ(d.NomeTipoDocBreve(2), u"DdT"_s);
    stato().Righe.push_back(riga(u"A"_s, u"B"_s));
    d.LiberaRigheDoc();
    EXPECT_TRUE(stato().Righe.empty());

    // The shell reads the inserting user from the current header, not from a copy.
    stato().Testata.REC.NumUtenteIns5 = 6;
    EXPECT_EQ(shell::statoAccessi().utenteInserimentoDocumento(), 6);
    base::impostazioni().NomeConfigOrdini = u"Commesse"_s;
    // The historical archive name takes its last word from NomeConfigOrdini.
    EXPECT_EQ(shell::NomeArchivioStorico(3, 2), u"Archivio Storico Commesse"_s);
}

// DocumentoCorrenteFE is a callable that installa() must set. It returns an empty optional until a
// document is current, and after that it rebuilds its result from stato() on each call.
TEST_F(Documento, TheEInvoiceArchiveTakesTheCurrentDocument)
{
    installa();
    const auto& corrente = mail::serviziArchivioFE().DocumentoCorrenteFE;
    ASSERT_TRUE(corrente);
    base::serviziAvvio().resetDocumentStore(2025);
    EXPECT_FALSE(corrente()) << "no document is current after the reset";

    shell::impostaContestoDoc({1, 2025, 1, 3});
    Rec_TestFatt2v& t = stato().Testata.REC;
    stato().Testata.Stato2 = u'N';
    stato().ParametriDoc.NumerazioneAlfaOk = false;
    t.NUM_FATT = 7;
    t.DGG = 31;
    t.DMM = 1;
    t.DAA = 2025;
    t.DestFattNom1 = u"Rossi: Mario"_s;
    t.DestFattNom2 = u"Srl"_s;
    t.PartitaIva = u"01234567890"_s;
    t.CodiceFisc = u"RSSMRA80A01H501U"_s;
    t.nf_Xml = u"IT01234567890_00001"_s;
    t.FatturaPaOk = true;
    const std::optional<mail::DocumentoFE> d = corrente();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->sigla, SiglaTipoDoc(1));
    EXPECT_EQ(d->anno, 2025);
    // Series 1 shows as "B", and without alphanumeric numbering the number 7 is padded to "07".
    EXPECT_EQ(d->serie, u"B"_s);
    EXPECT_EQ(d->numero, u"07"_s);
    EXPECT_EQ(d->suffissoSerie, SuffissoSerieDoc(1));
    // "Rossi: Mario" plus "Srl" gives "Rossi  Mario Srl": the colon becomes a blank and the two
    // name lines are joined by a space.
    EXPECT_EQ(d->cliente, u"Rossi  Mario Srl"_s);
    EXPECT_EQ(d->data, QDate(2025, 1, 31));
    EXPECT_EQ(d->partitaIva, u"01234567890"_s);
    EXPECT_EQ(d->codiceFiscale, u"RSSMRA80A01H501U"_s);
    EXPECT_EQ(d->nfXml, u"IT01234567890_00001"_s);
    EXPECT_TRUE(d->fatturaPaOk);

    // With alphanumeric numbering the number is the one typed.
    stato().ParametriDoc.NumerazioneAlfaOk = true;
    t.ALFN_FATT2 = u"7/BIS"_s;
    EXPECT_EQ(corrente()->numero, u"7/BIS"_s);
}

// These are the row rules the stock update borrows from docstore through serviziRigheMag().
TEST_F(Documento, TheStockUpdateReadsRowsAsTheStoreDoes)
{
    installa();
    const ServiziRigheMag& m = serviziRigheMag();
    ASSERT_TRUE(m.FattoreSconti && m.RigaOmaggio && m.RigaNonArticolo);
    // Discounts compound: 10% and 10% give 0.9 × 0.9 × 1 = 0.81, not 0.8.
    EXPECT_NEAR(m.FattoreSconti(10, 10, 0), 0.81, 1e-12);

    // A 100% first discount marks a gift row only while gift handling is enabled.
    ARTC omaggio = riga(u"A1"_s, u"Campione"_s, 2);
    omaggio.REC.SC1 = 100;
    base::impostazioni().GestioneOmaggiOk = false;
    EXPECT_FALSE(m.RigaOmaggio(omaggio));
    base::impostazioni().GestioneOmaggiOk = true;
    EXPECT_TRUE(m.RigaOmaggio(omaggio));

    // "NOTE_INT1" is a non-article row even with default settings, but "#SUB" only becomes one
    // once row subtotals are on and "#" is the special-row prefix.
    EXPECT_TRUE(m.RigaNonArticolo(u"NOTE_INT1"_s));
    EXPECT_FALSE(m.RigaNonArticolo(u"#SUB"_s));
    stato().ParametriDoc.SubtotaliRigheOk = true;
    stato().ParametriDoc.PrefissoRigaSpeciale = u"#"_s;
    EXPECT_TRUE(m.RigaNonArticolo(u"#SUB"_s));
    EXPECT_FALSE(m.RigaNonArticolo(u"A1"_s));
}

}  // namespace

/*
 * Tests the document-type helpers. These cover the per-type constants, the fallback and log lines
 * for an unknown type, lock slots, export and EDI codes, series handling, names taken from
 * settings or defaults, number texts, transmission progressives and period titles. The fixture
 * resets all global state before and after each test and points the parameter and system-data
 * folders at a fresh temporary directory. This way system-file names and `DebugMess.dat` resolve
 * inside that directory, and settings changed by one test do not reach the next.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/ultima.h"
#include "docstore/parametri_tipo.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

class TipiDocumento : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        // The folders get a trailing slash so that names built from them equal
        // `m_dir.filePath(...)`.
        base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    }
    void TearDown() override { platform::resetAllState(); }

    QTemporaryDir m_dir;
};

TEST_F(TipiDocumento, EveryTypeHasItsConstants)
{
    struct Caso {
        int tipo;
        const char16_t* sigla;
        char16_t lettera;
        int indice;
        int blocco;
        const char16_t* fileSys;
        const char16_t* ris;
        bool vendita;
        bool destinazione;
    };
    // Columns: type, code, letter, settings index, lock base, series-0 system file, resource
    // prefix, sale flag and goods-destination flag. Type 30 shares code, index and lock base with
    // type 1, but has its own letter, the quote system file and no destination. Type 5 is a
    // purchase with no destination.
    const Caso casi[] = {
        {1, u"FT", u'F', 2, 103, u"SysFatA.dat", u"RisFat", true, true},
        {2, u"DT", u'D', 1, 155, u"SysDdtA.dat", u"RisDdT", true, true},
        {3, u"OC", u'O', 6, 205, u"SysOrClA.dat", u"RisOrC", true, true},
        {4, u"PR", u'P', 0, 180, u"SysPreA.dat", u"RisPre", true, true},
        {5, u"FF", u'U', 3, 230, u"SysFatFoA.dat", u"RisDoF", false, false},
        {6, u"DF", u'Q', 4, 255, u"SysDdtFoA.dat", u"RisDFo", false, true},
        {7, u"OF", u'R', 5, 280, u"SysOrFoA.dat", u"RisOrF", false, true},
        {30, u"FT", u'V', 2, 103, u"SysPreA.dat", u"RisFat", true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(SiglaTipoDoc(c.tipo), QString::fromUtf16(c.sigla));
        EXPECT_EQ(PrefissoTipoDoc(c.tipo), QString::fromUtf16(c.sigla) + u'_');
        EXPECT_EQ(LetteraTipoDoc(c.tipo), QChar(c.lettera));
        EXPECT_EQ(IndiceTipoDoc(c.tipo), c.indice);
        EXPECT_EQ(BaseBloccoDoc(c.tipo), c.blocco);
        EXPECT_EQ(NomeFileSysDoc(c.tipo, 0), m_dir.filePath(QString::fromUtf16(c.fileSys)));
        EXPECT_EQ(PrefissoRisDoc(c.tipo), QString::fromUtf16(c.ris));
        EXPECT_EQ(DocVendita(c.tipo), c.vendita);
        EXPECT_EQ(DocAcquisto(c.tipo), !c.vendita);
        EXPECT_EQ(DocConDestMerce(c.tipo), c.destinazione);
    }
}

// Type 9 is in no table, so each lookup falls back to the quote values (PR, index 0, base 180, P).
// `NomeTipoDoc` instead gives the purchase wording.
TEST_F(TipiDocumento, UnknownTypeFallsBackAndLogsIt)
{
    const QString debug = m_dir.filePath(u"DebugMess.dat"_s);
    EXPECT_EQ(SiglaTipoDoc(9), u"PR"_s);
    EXPECT_EQ(IndiceTipoDoc(9), 0);
    EXPECT_EQ(BaseBloccoDoc(9), 180);
    EXPECT_EQ(LetteraTipoDoc(9), u'P');
    EXPECT_EQ(NomeTipoDocPlur(9), u"Preventivi"_s);
    EXPECT_EQ(NomeArchivioTipoDoc(9), u"Preventivi"_s);
    EXPECT_EQ(NomeTipoDoc(9, 0), u"Doc. di Acquisto"_s);
    // Each fallback appends a warning to `DebugMess.dat`. The tags T3, T and T2 tell apart the
    // code, lock-base and letter lookups.
    const QString log = QString::fromLatin1(testsupport::readBytes(debug));
    EXPECT_TRUE(log.contains(u"Attenzione! Il tipo documento non corrisponde (T3=9 s=PR)"_s))
        << log.toStdString();
    EXPECT_TRUE(log.contains(u"Attenzione! Il tipo documento non corrisponde (T=9 n=180)"_s));
    EXPECT_TRUE(log.contains(u"Attenzione! Il tipo documento non corrisponde (T2=9 c=P)"_s));
}

TEST_F(TipiDocumento, LockSlotIsBasePlusTwiceTheSeriesPlusYearParity)
{
    // Slot = base + 2 × series + (year odd ? 1 : 0). For example, 2024 adds 0 and 2025 adds 1;
    // type 7, series 11, 2023 gives 280 + 22 + 1 = 303.
    EXPECT_EQ(NumBloccoDoc(1, 0, 2024), 103);
    EXPECT_EQ(NumBloccoDoc(1, 0, 2025), 104);
    EXPECT_EQ(NumBloccoDoc(2, 3, 2025), 155 + 6 + 1);
    EXPECT_EQ(NumBloccoDoc(30, 11, 2024), 103 + 22);
    EXPECT_EQ(NumBloccoDoc(7, 11, 2023), 280 + 23);
}

TEST_F(TipiDocumento, ExportAndEdiCodes)
{
    // A default record of type 1 gives F, and type 5 with `TipoDocForn2` 10 gives I.
    Rec_TestFatt2v t;
    EXPECT_EQ(SiglaTipoEsportazione(1, t), u"F"_s);
    t.TipoDocForn2 = 10;
    EXPECT_EQ(SiglaTipoEsportazione(5, t), u"I"_s);
    // The document name then overrides: "ricevuta fiscale" (even with a double space) gives R,
    // "nota di addebito" gives O, "auto fattura" gives M, and "Parcella" gives P even for type 5
    // with `TipoDocForn2` 10.
    t.NomeDoc = u"Ricevuta  fiscale n."_s;
    EXPECT_EQ(SiglaTipoEsportazione(1, t), u"R"_s);
    t.NomeDoc = u"Nota di addebito"_s;
    EXPECT_EQ(SiglaTipoEsportazione(1, t), u"O"_s);
    t.NomeDoc = u"auto fattura"_s;
    EXPECT_EQ(SiglaTipoEsportazione(1, t), u"M"_s);
    t.NomeDoc = u"Parcella"_s;
    EXPECT_EQ(SiglaTipoEsportazione(5, t), u"P"_s);
    // The credit-note flag outranks the name for type 1 and gives N. The other types map to fixed
    // letters, and type 8 gives an empty code.
    t.NotaCreditoOk = true;
    EXPECT_EQ(SiglaTipoEsportazione(1, t), u"N"_s);
    EXPECT_EQ(SiglaTipoEsportazione(30, t), u"B"_s);
    EXPECT_EQ(SiglaTipoEsportazione(2, t), u"D"_s);
    EXPECT_EQ(SiglaTipoEsportazione(6, t), u"H"_s);
    EXPECT_EQ(SiglaTipoEsportazione(8, t), QString());
    // The EDI code is "ED" plus the type digit, and type 30 gives EDX.
    EXPECT_EQ(SiglaEdiTipoDoc(7), u"ED7"_s);
    EXPECT_EQ(SiglaEdiTipoDoc(30), u"EDX"_s);
    std::bitset<256> insieme;
    insieme.set(30);
    EXPECT_TRUE(TipoDocInSet(30, insieme));
    EXPECT_FALSE(TipoDocInSet(1, insieme));
    // Type 300 lies beyond the 256-bit set, and the result is false.
    EXPECT_FALSE(TipoDocInSet(300, insieme));
}

TEST_F(TipiDocumento, SeriesLettersNamesAndDefaults)
{
    // Series 0–11 map to A–L; out-of-range values such as 12 or −1 give A. The suffix is empty for
    // series 0 and "/C" for series 2.
    EXPECT_EQ(LetteraSerie(0), u"A"_s);
    EXPECT_EQ(LetteraSerie(11), u"L"_s);
    EXPECT_EQ(LetteraSerie(12), u"A"_s);
    EXPECT_EQ(LetteraSerie(-1), u"A"_s);
    EXPECT_EQ(SuffissoSerieDoc(0), QString());
    EXPECT_EQ(SuffissoSerieDoc(2), u"/C"_s);

    // One series: default 0 and no letter in file names, whatever is stored.
    base::ultima().NumeriSerieTipo[2] = 1;
    base::ultima().SerieDefaultTipo[2] = 3;
    EXPECT_EQ(ImpostaSerieDoc(1, 4), 2);
    EXPECT_EQ(SerieDoc(1), 4);
    EXPECT_EQ(SerieDefaultDoc(1), 0);
    EXPECT_TRUE(SerieUnica(1));
    EXPECT_EQ(LetteraSerieFile(1, SerieDoc(1)), QString());
    // A stored count of 20 is capped at 12 series (highest 11). Series 0 never adds a letter to
    // file names.
    base::ultima().NumeriSerieTipo[2] = 20;
    EXPECT_EQ(NumSerieDoc(1), 12);
    EXPECT_EQ(MaxSerieDoc(1), 11);
    EXPECT_EQ(SerieDefaultDoc(1), 3);
    EXPECT_EQ(LetteraSerieFile(1, 4), u"E"_s);
    EXPECT_EQ(LetteraSerieFile(1, 0), QString());
    // Type 30 shares index 2, and the requested series 40 is stored as 11, which type 1 then reads
    // back.
    EXPECT_EQ(ImpostaSerieDoc(30, 40), 2);
    EXPECT_EQ(SerieDoc(1), 11);

    // `ImpostaDefaultMulti` renames series 1 of type 1 to credit notes. Other series keep
    // "Bollettario" plus their letter, and series 12 falls back to A.
    EXPECT_EQ(NomeSerie(1, 1), u"Bollettario B"_s);
    base::ImpostaDefaultMulti();
    EXPECT_EQ(NomeSerie(1, 1), u"Note di Credito"_s);
    EXPECT_EQ(NomeSerie(1, 5), u"Bollettario F"_s);
    EXPECT_EQ(NomeSerie(2, 0), u"Bollettario A"_s);
    EXPECT_EQ(NomeSerie(1, 12), u"Bollettario A"_s);
}

TEST_F(TipiDocumento, NamesComeFromTheSettingsOrTheirDefaults)
{
    EXPECT_EQ(NomeTipoDocPlur(1), u"Fatture"_s);
    EXPECT_EQ(NomeTipoDocPlur(2), u"DdT"_s);
    EXPECT_EQ(NomeTipoDocPlur(7), u"Ordini"_s);
    EXPECT_EQ(NomeTipoDocPlur(4), u"Preventivi"_s);
    // The second argument of `NomeTipoDoc` picks the purchase-invoice wording: 10 deferred, 3
    // immediate, 1 purchase DdT, and other values plain "Fattura".
    EXPECT_EQ(NomeTipoDoc(5, 10), u"Fattura Differita"_s);
    EXPECT_EQ(NomeTipoDoc(5, 3), u"Fattura Immediata"_s);
    EXPECT_EQ(NomeTipoDoc(5, 1), u"Ddt acquisto"_s);
    EXPECT_EQ(NomeTipoDoc(5, 7), u"Fattura"_s);
    EXPECT_EQ(NomeTipoDoc(30, 0), u"Fattura"_s);
    EXPECT_EQ(NomeArchivioTipoDoc(1), u"Fatture Emesse"_s);
    EXPECT_EQ(NomeArchivioTipoDoc(6), u"DdT di Acquisto"_s);
    EXPECT_EQ(NomeArchivioTipoDocEst(5, 11), u"Fatture di Acquisto Immediata"_s);
    EXPECT_EQ(NomeArchivioTipoDocEst(1, 2), u"Fatture Emesse Differita"_s);
    EXPECT_EQ(NomeColli(QString()), u"Colli"_s);
    EXPECT_EQ(ParametriDefault(5).titolo, u"Fattura Immediata"_s);
    EXPECT_EQ(ParametriDefault(2).titolo, u"DdT"_s);

    // The invoice name from settings applies to type 1 only, so type 5 keeps "Fatture". The
    // purchase-DdT name applies to type 6.
    base::impostazioni().NomeConfigFatture = u"Ricevute professionali"_s;
    stato().impostazioni.NomeCfgDdtAcq = u"Bolle fornitori"_s;
    EXPECT_EQ(NomeTipoDocPlur(1), u"Ricevute professionali"_s);
    // The short name keeps the first 12 characters.
    EXPECT_EQ(NomeTipoDocBreve(1), u"Ricevute pro"_s);
    EXPECT_EQ(NomeTipoDocPlur(5), u"Fatture"_s);
    EXPECT_EQ(NomeTipoDocPlur(6), u"Bolle fornitori"_s);
    EXPECT_EQ(NomeArchivioTipoDoc(1), u"Ricevute professionali"_s);
    // A second argument of 2 appends the type name, 1 appends Sales or Purchases by the type's
    // side, and 0 gives the bare title; type 30 with 2 also gives the bare title.
    EXPECT_EQ(NomeArchivioStorico(1, 2), u"Archivio Storico Ricevute professionali"_s);
    EXPECT_EQ(NomeArchivioStorico(6, 2), u"Archivio Storico Bolle fornitori"_s);
    EXPECT_EQ(NomeArchivioStorico(6, 1), u"Archivio Storico Acquisti"_s);
    EXPECT_EQ(NomeArchivioStorico(30, 1), u"Archivio Storico Vendite"_s);
    EXPECT_EQ(NomeArchivioStorico(30, 2), u"Archivio Storico"_s);
    EXPECT_EQ(NomeArchivioStorico(4, 0), u"Archivio Storico"_s);
}

TEST_F(TipiDocumento, DocumentNumberTextKeepsTo45Characters)
{
    struct Caso {
        const char* alfa;
        int numDoc;
        int numFatt;
        int serie;
        const char* atteso;
    };
    // The lengths straddle the 45-character cap. With 40 digits plus " [B]" the text is 44
    // characters and with 41 it is 45. At 42 the space is dropped to stay at 45, and at 43 even
    // "[B]" would exceed 45, so the bracket is left out.
    const std::string lungo40(40, '9');
    const std::string lungo41(41, '9');
    const std::string lungo42(42, '9');
    const std::string lungo43(43, '9');
    // The bracket shows the series letter only for series above 0, and the document number only
    // when it differs from the invoice number. An empty alphanumeric part leaves just the bracket.
    const Caso casi[] = {
        {"12", 12, 12, 0, "12"},
        {"12", 12, 12, 2, "12 [C]"},
        {"FT/12", 15, 12, 0, "FT/12 [15]"},
        {"FT/12", 15, 12, 1, "FT/12 [B15]"},
        {"", 3, 0, 0, "[3]"},
        {lungo40.c_str(), 0, 0, 1, "9999999999999999999999999999999999999999 [B]"},
        {lungo41.c_str(), 0, 0, 1, "99999999999999999999999999999999999999999 [B]"},
        {lungo42.c_str(), 0, 0, 1, "999999999999999999999999999999999999999999[B]"},
        {lungo43.c_str(), 0, 0, 1, "9999999999999999999999999999999999999999999"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso);
        Rec_TestFatt2v t;
        t.ALFN_FATT2 = QString::fromLatin1(c.alfa);
        t.NumDoc = c.numDoc;
        t.NUM_FATT = c.numFatt;
        const QString testo = TestoNumDoc(t, c.serie, true);
        EXPECT_EQ(testo, QString::fromLatin1(c.atteso));
        EXPECT_LE(testo.size(), 45);
    }
    Rec_TestFatt2v t;
    t.NUM_FATT = 7;
    t.NumDoc = 7;
    // With the last argument false the invoice number is used and padded to two digits.
    EXPECT_EQ(TestoNumDoc(t, 0, false), u"07"_s);
}

TEST_F(TipiDocumento, NumberTexts)
{
    // Zero gives an empty text, and single digits get a leading zero.
    EXPECT_EQ(TestoNumero2(0), QString());
    EXPECT_EQ(TestoNumero2(7), u"07"_s);
    EXPECT_EQ(TestoNumero2(17), u"17"_s);
    // Only digits are kept, leading zeros dropped and at most the last nine retained; text with no
    // digit gives an empty result.
    EXPECT_EQ(CifreNumeroDoc(u"FT/00123/B"_s), u"123"_s);
    EXPECT_EQ(CifreNumeroDoc(u"123456789012"_s), u"456789012"_s);
    EXPECT_EQ(CifreNumeroDoc(u"senza"_s), QString());
    Rec_TestFatt2v t;
    t.NumDoc = 4;
    t.ALFN_FATT2 = u"A-0042-24"_s;
    // The first run of digits, "0042", becomes 42. "BIS" has none, so `NUM_FATT` takes `NumDoc`.
    NumeroDaAlfanumerico(t);
    EXPECT_EQ(t.NUM_FATT, 42);
    t.ALFN_FATT2 = u"BIS"_s;
    NumeroDaAlfanumerico(t);
    EXPECT_EQ(t.NUM_FATT, 4);
    // Expected text: first letter of the name, zero-padded number, series letter, then the date
    // and a trailing space.
    EXPECT_EQ(RifDocBreve(u"Fattura"_s, u"5"_s, u"01/02/2024"_s, 1), u"F.05/B di 01/02/2024 "_s);
    EXPECT_EQ(DescrDocCorrente(1, 2024, 15, 2), u"->FT2415C"_s);
    EXPECT_EQ(SiglaDocLog(5, 2024, 15, 0), u" (A15A24)"_s);
    EXPECT_EQ(RifDocPrimaNota(true, 2, 2024, 3, 0, true), u" (V3A24)P"_s);
    // Type 3 and a false first flag give no reference.
    EXPECT_EQ(RifDocPrimaNota(true, 3, 2024, 3, 0, true), QString());
    EXPECT_EQ(RifDocPrimaNota(false, 1, 2024, 3, 0, false), QString());
    EXPECT_TRUE(LegamePrimaNota(true, 1));
    EXPECT_FALSE(LegamePrimaNota(true, 0));
}

TEST_F(TipiDocumento, TransmissionProgressiveIsFiveBase36Digits)
{
    // Digits are appended least significant first, and exactly five are kept, so higher digits are
    // dropped.
    const auto base36 = [](std::int64_t v) {
        QString cifre;
        for (int i = 0; i < 5; ++i) {
            cifre += u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s[qsizetype(v % 36)];
            v /= 36;
        }
        return cifre;
    };
    Rec_TestFatt2v t;
    t.NumDoc = 7;
    t.NUM_FATT = 3;
    // Type 1 adds `NumDoc` (7) to its base, while type 2 in 2018 adds `NUM_FATT` (3). With the
    // last argument 3 the base is ((2024 − 3 + 36) mod 59) = 51 millions, plus 7.
    const QString atteso = base36(18000000 + 83330 + 7);
    EXPECT_EQ(atteso, u"X6LRA"_s);
    EXPECT_EQ(ProgressivoInvioDoc(2024, 1, t, 0), atteso);
    EXPECT_EQ(ProgressivoInvioDoc(2018, 2, t, 0), base36(12000000 + 100000 + 3));
    EXPECT_EQ(ProgressivoInvioDoc(2024, 0, t, 3), base36(((2024 - 3 + 36) % 59) * 1000000 + 7));
    // The code is three characters taken from the name followed by the five-character progressive.
    // A blank name, or one with no letters or digits, gives the progressive alone.
    const QString codice = CodiceInvioDoc(u"ABC1234"_s, 2024, 1, t);
    EXPECT_EQ(codice.size(), 8);
    EXPECT_TRUE(codice.endsWith(atteso));
    EXPECT_EQ(CodiceInvioDoc(u"  "_s, 2024, 1, t), atteso);
    // Issue 72: a name counts by its letters and digits, as the code would.
    EXPECT_EQ(CodiceInvioDoc(u"Rossi & C. snc"_s, 2024, 1, t),
              CodiceInvioDoc(u"ROSSICSNC"_s, 2024, 1, t));
    EXPECT_FALSE(CodiceInvioDoc(u"Rossi & C. snc"_s, 2024, 1, t).contains(u'*'));
    EXPECT_EQ(CodiceInvioDoc(u"& ."_s, 2024, 1, t), atteso);
}

TEST_F(TipiDocumento, PeriodTitleIsCleanedForAFileName)
{
    // The prefix comes first, and the series index 1 shows as B. Period 3 is a month name and 14 a
    // quarter. With explicit dates and period 0, the slashes are removed from the dates.
    base::impostazioni().PrefissoPdf = u"Doc"_s;
    EXPECT_EQ(TitoloPeriodoDoc(u"Fattura"_s, 2024, 1, {}, {}, 3), u"Doc Fattura 2024 B   Marzo"_s);
    EXPECT_EQ(TitoloPeriodoDoc(u"Fattura"_s, 2024, 0, {}, {}, 14),
              u"Doc Fattura 2024 A   II Trimestre"_s);
    EXPECT_EQ(TitoloPeriodoDoc(u"Fattura"_s, 2024, 0, u"01/01/2024"_s, u"15/01/2024"_s, 0),
              u"Doc Fattura 2024 A   da 01012024 a 15012024"_s);
}

}  // namespace

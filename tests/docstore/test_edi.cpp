/*
 * Tests the EDI export: the fixed-width record layouts, the formatting of numbers and text into
 * fields, the helpers for units, codes, accounts, order references and delivery addresses, and the
 * writers of the invoice, despatch advice and order response messages, compared byte for byte. The
 * helpers in the anonymous namespace build a sender, export parameters, rows and a header, and
 * dallArchivio saves and reloads a document so each writer sees archive data. Other tests cover
 * file names, appending into one file that StatoEsportazioneEdi holds open, failure to write, and
 * saving and loading the sender file. Messages go to a RecordingPresenter installed by
 * ScopedPresenter so tests can count them.
 */
#include "base/messaggi.h"
#include "base/presenter.h"
#include "docstore/archivio_doc.h"
#include "docstore/edi_esportazione.h"
#include "docstore/edi_mittente.h"
#include "docstore/edi_tracciati.h"
#include "platform/cp1252.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docstore;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// A text field: padded with blanks on the right to the width, or cut.
QString F(const QString& s, int w)
{
    // Cutting must come first because leftJustified does not shorten a longer string by default;
    // F(u"ABCDEFG", 5) gives "ABCDE", F(u"BO", 9) gives "BO" and seven blanks.
    return s.left(w).leftJustified(w, u' ');
}

// A run of w blanks, for the fields the expected records leave empty.
QString B(int w)
{
    return QString(w, u' ');
}

// Every sender text the expected records compare against is set here; the grids hold the default
// answer numbers for each of the three message kinds.
MittenteEdi mittente()
{
    MittenteEdi m;
    using T = TestoMittente;
    m.ComboBox_Edi_Mitt_2 = 0;
    m.testo(T::Edit_Edi_Mitt_1) = u"IT01234567890"_s;
    m.testo(T::Edit_RAGSOCF) = u"FORNITORE SRL"_s;
    m.testo(T::Edit_INDIRF) = u"VIA DEI MILLE 5"_s;
    m.testo(T::Edit_CITTAF) = u"BOLOGNA"_s;
    m.testo(T::Edit_PROVF) = u"BO"_s;
    m.testo(T::Edit_CAPF) = u"40100"_s;
    m.testo(T::Edit_NAZIOF) = u"IT"_s;
    m.testo(T::Edit_PIVANAZF) = u"01234567890"_s;
    m.testo(T::Edit_TRIBUNALE) = u"BOLOGNA"_s;
    m.testo(T::Edit_CCIAA) = u"BO-123456"_s;
    m.testo(T::Edit_CAPSOC) = u"10000 EURO"_s;
    m.testo(T::Edit_PIVAINT) = u"IT01234567890"_s;
    m.testo(T::Edit_CODFISC) = u"01234567890"_s;
    m.testo(T::Edit_TELEFONO) = u"051 123456"_s;
    m.testo(T::Edit_EMAIL) = u"EDI@FORNITORE.IT"_s;
    // This code and qualifier index 1 (which QualificatoreCodNad maps to "VA") give the "8009999"
    // and "VA " of the NADSU record in the despatch advice.
    m.testo(T::Edit_Edi_CodNad) = u"8009999"_s;
    m.ComboBox_Edi_CodNad = 1;
    for (int k = 0; k < 3; ++k)
        m.griglie[std::size_t(k)] = GrigliaPredefinita(k);
    return m;
}

// Export parameters writing into the given folder, with mappings built from the same default grids
// the sender holds.
ParametriEdi parametri(const QString& cartella)
{
    ParametriEdi p;
    p.mittente = mittente();
    for (int k = 0; k < 3; ++k)
        p.corrispondenze[std::size_t(k)] = CorrispondenzaDaGriglia(GrigliaPredefinita(k));
    // The code and its qualifier are split at '$': the NAS record expects F("FORN01", 17) followed
    // by "91 ".
    p.CodiceFornitoreEDI = u"FORN01$91"_s;
    p.CartellaFileEdi = cartella;
    p.conai = true;
    // These labels name the ALTC expense records of the invoice, such as "Contr. CONAI" with the
    // 1.5 of SPEVARIE and "Spese bolli" with the 2 of SPEBOLLI.
    p.nomiSpese = {u"Trasporto"_s, u"Contr. CONAI"_s, u"Spese bolli"_s, u"Ritenuta d'Acc."_s,
                   u"Contributi"_s};
    // Only ART1 gets article data; any other code gets an empty ArticoloEdi, so its records leave
    // the EAN, code, factor, lot and package fields blank.
    p.articolo = [](const ARTC& r) {
        ArticoloEdi a;
        if (r.REC.CodArt == u"ART1"_s) {
            a.campo2 = u"8001234000011"_s;
            a.campo14 = u"CF-1"_s;
            a.campo42 = u"1,5"_s;
            a.campo56 = u"LOT-9"_s;
            a.campo63 = u"CARTONE"_s;
        }
        return a;
    };
    // Only store code "77", in any case, is found; every other code yields nullopt, which the
    // missing-store test relies on with "99".
    p.clientePuntoVendita = [](const QString& codice) -> std::optional<ClientePuntoVendita> {
        if (codice.compare(u"77"_s, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return ClientePuntoVendita{u"77"_s,     u"SUPER"_s, u"MERCATO"_s, u"VIA PO 3"_s,
                                   u"TORINO"_s, u"TO"_s,    u"10100"_s,   QString()};
    };
    // QString::number(22.0) gives "22", so a 22 rate reads "IVA 22%" in TAX and IVA records.
    p.descrizioneIva = [](double iva) { return u"IVA "_s + QString::number(iva) + u'%'; };
    return p;
}

// Only code, description, unit, quantity, price and VAT rate are set; discounts and other fields
// are left to the caller.
ARTC riga(const QString& codice, const QString& descrizione, const QString& um, double qta,
          double prezzo, double iva)
{
    ARTC a;
    a.REC.CodArt = codice;
    a.REC.DSCR = descrizione;
    a.REC.UM3 = um;
    a.REC.QTA1 = qta;
    a.REC.PRZ = prezzo;
    a.REC.IVA3 = iva;
    return a;
}

// Document 17 dated 5/3/2024, written as "20240305" in the BGM records; the delivery city text
// carries postcode, city, province and nation in one string that IndirizzoConsegnaEdi splits.
Rec_TestFatt2v testata()
{
    Rec_TestFatt2v t;
    t.NUM_FATT = 17;
    t.DGG = 5;
    t.DMM = 3;
    t.DAA = 2024;
    t.DestFattNom1 = u"ROSSI SPA"_s;
    t.DestFattInd = u"VIA ROMA 1"_s;
    t.DestFattCit = u"MILANO"_s;
    t.Prov = u"MI"_s;
    t.Cap = u"20100"_s;
    t.PartitaIva = u"01234567890"_s;
    t.CodiceFisc = u"RSSMRA80A01F205X"_s;
    t.DestMercNom = u"MAGAZZINO ROSSI"_s;
    t.DestMercInd = u"VIA CANALE 9"_s;
    t.DestMercCit = u"00100 ROMA (RM) IT"_s;
    t.NomeDoc = u"Fattura"_s;
    return t;
}

// The document goes through a fixture archive: saved, then read back as an export reads it.
DocumentoEdi dallArchivio(const QString& cartella, int tipo, const Rec_TestFatt2v& t,
                          RigheDoc righe)
{
    // The folder gets a trailing slash here, so callers pass it without one.
    const ArchivioDoc a{tipo, 2024, 0, 1, cartella + u"/"_s};
    ImpostazioniArchivio imp;
    FileRec_TestFatt2v ft;
    ft.REC = t;
    const EsitoSalvataggio s =
        SalvaDocumento(a, 1, ft, AzzeraRecKey(), righe, ParteDoc::Tutto, true, imp);
    EXPECT_TRUE(s.esito.ok) << s.esito.message.toStdString();
    LetturaDocumento l = LeggiDocumento(a, 1, imp);
    EXPECT_TRUE(l.doc.sano());
    DocumentoEdi d;
    // Only the header and the rows come from the archive; tipo and anno are set to the values the
    // archive was opened with.
    d.testata = l.doc.testata.REC;
    d.righe = std::move(l.doc.righe);
    d.tipo = tipo;
    d.anno = 2024;
    return d;
}

// Splitting "A\r\nB\r\n" gives "A", "B" and an empty last piece, which removeLast drops after the
// check that the data ends in CRLF.
QStringList righeDi(const QByteArray& b)
{
    EXPECT_TRUE(b.endsWith("\r\n"));
    QStringList l = platform::decodeCp1252(b).split(u"\r\n"_s);
    l.removeLast();
    return l;
}

void confronta(const QStringList& scritte, const QStringList& attese)
{
    // A count mismatch prints every written record; then each record is checked for length,
    // reporting its three-letter tag, before the full text, so a shifted field points at its
    // record.
    ASSERT_EQ(scritte.size(), attese.size()) << scritte.join(u'\n').toStdString();
    for (qsizetype i = 0; i < attese.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scritte[i].size(), attese[i].size()) << attese[i].left(3).toStdString();
        EXPECT_EQ(scritte[i].toStdString(), attese[i].toStdString());
    }
}

}  // namespace

TEST(TracciatiEdi, FieldsFollowEachOtherAndFillTheRecord)
{
    // Each layout has a three-letter tag in columns 1 to 3, so its first field starts at column 4,
    // each next field starts where the previous ends, and the last one ends at the record length:
    // a width-35 field at 4 leaves the next one at 39.
    for (const TracciatoEdi* t : TracciatiEdi()) {
        SCOPED_TRACE(QString::fromUtf16(t->record).toStdString());
        ASSERT_EQ(QString::fromUtf16(t->record).size(), 3);
        int prossimo = 4;
        for (const CampoEdi& c : t->campi) {
            EXPECT_EQ(c.inizio, prossimo) << c.campo;
            prossimo = c.inizio + c.larghezza;
        }
        EXPECT_EQ(prossimo - 1, t->lunghezza);
    }
}

TEST(TracciatiEdi, NumberKindsHaveTheirWidthsAndAreBlankForZero)
{
    struct Caso {
        FormatoEdi formato;
        int larghezza;
        double x;
        const char* atteso;
    };
    // Signed kinds are a sign and 15 digits with three implied decimals (2 gives
    // "+000000000002000"); unsigned kinds drop the sign, so -12.5 is written as 12.5; 0.0000005
    // rounds to zero and so gives blanks; N3_4 has four decimals, 14.5 giving "0145000"; overlong
    // values keep their leftmost digits.
    const Caso casi[] = {
        {FormatoEdi::S12_3, 16, 2, "+000000000002000"},
        {FormatoEdi::S12_3, 16, -3.5, "-000000000003500"},
        {FormatoEdi::S12_3, 16, 0.0000005, "                "},
        {FormatoEdi::N12_3, 15, 12.5, "000000000012500"},
        {FormatoEdi::N12_3, 15, -12.5, "000000000012500"},
        {FormatoEdi::N15_3, 18, 2.5, "000000000000002500"},
        {FormatoEdi::N3_4, 7, 14.5, "0145000"},
        {FormatoEdi::N3_4, 7, 0, "       "},
        {FormatoEdi::N6_0, 6, 7, "000007"},
        // Too many digits are cut at the width instead of pushing the next field.
        {FormatoEdi::S12_3, 16, 12345678901234.5, "+123456789012345"},
        {FormatoEdi::N6_0, 6, 1234567, "123456"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso);
        EXPECT_EQ(CampoFissoEdi(c.formato, c.larghezza, DatoEdi(c.x)).toStdString(), c.atteso);
    }
    // Text loses its leading blanks before cutting; the no-blanks kind removes inner blanks ("11
    // 101" to "11101 "); Zeri pads with zeros on the left, and an empty value gives all zeros.
    EXPECT_EQ(CampoFissoEdi(FormatoEdi::Testo, 5, DatoEdi(u"  abcdefg"_s)), u"abcde"_s);
    EXPECT_EQ(CampoFissoEdi(FormatoEdi::TestoSenzaSpazi, 6, DatoEdi(u"11 101"_s)), u"11101 "_s);
    EXPECT_EQ(CampoFissoEdi(FormatoEdi::Zeri, 8, DatoEdi(u"2024"_s)), u"00002024"_s);
    EXPECT_EQ(CampoFissoEdi(FormatoEdi::Zeri, 8, DatoEdi(QString())), u"00000000"_s);
}

TEST(CampiEdi, UnitsOfMeasureAreMapped)
{
    // Units are matched ignoring case and surrounding blanks (" m " gives "MTR"); an unknown unit
    // such as "NR" passes through and an empty one stays empty.
    const std::pair<const char16_t*, const char16_t*> casi[] = {
        {u"mm", u"MLT"}, {u"PZ", u"PCE"}, {u"kg", u"KGM"}, {u" m ", u"MTR"},
        {u"ML", u"MTR"}, {u"MT", u"MTR"}, {u"MQ", u"MTK"}, {u"M2", u"MTK"},
        {u"L", u"LTR"},  {u"LT", u"LTR"}, {u"CM", u"CMT"}, {u"G", u"GRM"},
        {u"%", u"P1"},   {u"HL", u"HLT"}, {u"NR", u"NR"},  {u"", u""},
    };
    for (const auto& [um, atteso] : casi) {
        SCOPED_TRACE(QString::fromUtf16(um).toStdString());
        EXPECT_EQ(UnitaMisuraEdi(QString::fromUtf16(um)), QString::fromUtf16(atteso));
    }
    // With no unit, a non-zero quantity defaults to "PCE" and a zero quantity gives an empty unit;
    // a set unit is mapped as above.
    Rec_DettFatt2v r;
    r.QTA1 = 2;
    EXPECT_EQ(UnitaMisuraEdiDefault(r), u"PCE"_s);
    r.QTA1 = 0;
    EXPECT_EQ(UnitaMisuraEdiDefault(r), QString());
    r.UM3 = u"mm"_s;
    EXPECT_EQ(UnitaMisuraEdiDefault(r), u"MLT"_s);
}

TEST(CampiEdi, CodesAccountsReferencesAndAddresses)
{
    QString c, q;
    // The code and qualifier are split at '$' and trimmed; an empty qualifier takes the given
    // default, and a typed one is upper-cased ("zz" to "ZZ").
    SeparaCodiceEdi(u" 123 $ 14 "_s, u"VA"_s, c, q);
    EXPECT_EQ(c, u"123"_s);
    EXPECT_EQ(q, u"14"_s);
    SeparaCodiceEdi(u"123$"_s, u"VA"_s, c, q);
    EXPECT_EQ(q, u"VA"_s);
    SeparaCodiceEdi(u"abc$zz"_s, QString(), c, q);
    EXPECT_EQ(q, u"ZZ"_s);

    // An IBAN, spaced or not, gives its last twelve characters; the other two values keep all
    // their digits with the blanks removed.
    const std::pair<const char16_t*, const char16_t*> conti[] = {
        {u"IT60X0542811101000000123456", u"000000123456"},
        {u"IT60 X054 2811 1010 0000 0123 456", u"000000123456"},
        {u"12345678901234567890", u"12345678901234567890"},
        {u"1234 5678", u"12345678"},
    };
    for (const auto& [conto, atteso] : conti)
        EXPECT_EQ(ContoPagamentoEdi(QString::fromUtf16(conto)), QString::fromUtf16(atteso));

    // A number followed by a DD/MM/YYYY date becomes "ON$number$YYYYMMDD$rest", with runs of
    // blanks in the rest collapsed; a text already in that form, or with no date, is returned
    // unchanged.
    EXPECT_EQ(RiferimentoOrdineEdi(u"ORD1  12/02/2024 urgente  sera"_s),
              u"ON$ORD1$20240212$urgente sera"_s);
    EXPECT_EQ(RiferimentoOrdineEdi(u"ON$1$20240101"_s), u"ON$1$20240101"_s);
    EXPECT_EQ(RiferimentoOrdineEdi(u"ORD1"_s), u"ORD1"_s);

    // The delivery city text "00100 ROMA (RM) IT" is split into postcode, city, province and
    // nation, with the given code and default qualifier in front.
    Rec_TestFatt2v t = testata();
    IndirizzoEdi a = IndirizzoConsegnaEdi(t, u"55"_s, u"92"_s);
    EXPECT_EQ(a, (IndirizzoEdi{u"55"_s, u"92"_s, u"MAGAZZINO ROSSI"_s, u"VIA CANALE 9"_s, u"ROMA"_s,
                               u"RM"_s, u"00100"_s, u"IT"_s}));
    // A city with no postcode leaves the postcode empty and the nation defaults to "IT"; a
    // qualifier after '$' replaces the default, and an empty code before '$' gives an empty
    // address.
    t.DestMercCit = u"ROMA"_s;
    a = IndirizzoConsegnaEdi(t, u"55$14"_s, u"92"_s);
    EXPECT_EQ(a.citta, u"ROMA"_s);
    EXPECT_EQ(a.cap, QString());
    EXPECT_EQ(a.nazione, u"IT"_s);
    EXPECT_EQ(a.qualificatore, u"14"_s);
    EXPECT_EQ(IndirizzoConsegnaEdi(t, u"$14"_s, u"92"_s), IndirizzoEdi{});
}

TEST(CampiEdi, MappingCellsOutsideTheAnswersGiveEmptyValues)
{
    base::RecordingPresenter presenter;
    const base::ScopedPresenter guard(&presenter);
    Rec_TestFatt2v t;
    t.RISPOSTE3[0] = u"uno"_s;
    t.RISPOSTE3[32] = u"trentatre"_s;
    // Each position of the list names a 1-based answer number: position 1 holds 1, so it reads
    // RISPOSTE3[0]; 0, 34 and an empty cell give empty values silently, "X" gives an empty value
    // and one message, and position 60 lies past the list.
    const QString lista = u"1|0|34|X|33||"_s;
    EXPECT_EQ(ValoreEdi(t, lista, 1), u"uno"_s);
    EXPECT_EQ(ValoreEdi(t, lista, 2), QString());
    EXPECT_EQ(ValoreEdi(t, lista, 3), QString());
    EXPECT_TRUE(presenter.texts().isEmpty());
    EXPECT_EQ(ValoreEdi(t, lista, 4), QString());
    ASSERT_EQ(presenter.texts().size(), 1);
    EXPECT_TRUE(presenter.texts()[0].contains(u"Valore numerico errato (X)"_s));
    EXPECT_EQ(ValoreEdi(t, lista, 5), u"trentatre"_s);
    EXPECT_EQ(ValoreEdi(t, lista, 6), QString());
    EXPECT_EQ(ValoreEdi(t, lista, 60), QString());
}

TEST(EsportazioneEdi, InvoiceMessageIsByteExact)
{
    QTemporaryDir dir;
    Rec_TestFatt2v t = testata();
    // The answers feed: 0 the payment terms, 1 the bank, 2 the FTX note, 14 to 17 the PAT bank
    // fields and final number, 18 the FTTAAI note, 19 the receiver code with qualifier, 25 the
    // order reference in each NAD.
    t.RISPOSTE3[0] = u"30 GG DF"_s;
    t.RISPOSTE3[1] = u"BANCA POP"_s;
    t.RISPOSTE3[2] = u"NOTE FATTURA"_s;
    t.RISPOSTE3[14] = u"05034"_s;
    t.RISPOSTE3[15] = u"11 101"_s;
    t.RISPOSTE3[16] = u"IT60X0542811101000000123456"_s;
    t.RISPOSTE3[17] = u"10"_s;
    t.RISPOSTE3[18] = u"Contributo CONAI assolto"_s;
    t.RISPOSTE3[19] = u"8001234$14"_s;
    t.RISPOSTE3[25] = u"ORD1 12/02/2024"_s;
    // The first cell is the count of instalments, then date and amount pairs: two PAT records
    // follow, 20240331 with 610.5 and 20240430 with 10.
    t.sScadDoc = u"2|31/03/2024|610,5|30/04/2024|10"_s;
    t.SPEBOLLI = 2;
    t.SPEVARIE = 1.5;
    // Only the first VAT bracket is used: 17.1 taxable at 22% with 3.76 tax, giving the IVAVAT
    // record and the TMA totals.
    t.TOTALI_IMP = {17.1, 0, 0, 0};
    t.ALQ_IVA = {22, 0, 0, 0};
    t.TOT_IMPONIBILE = 17.1;
    t.TOT_IMPOSTA = 3.76;
    t.TOT_FATTURA = 20.86;
    t.TotaleMerce = 17.1;
    RigheDoc righe;
    // The reference row writes no DET of its own; its RFN record is written inside the group of
    // the first article row, after its DES.
    AccodaArtc(righe, riga(u"RF.N."_s, u"ON|PO-55|20240201"_s, QString(), 0, 0, 0));
    // This row names store 77 and DDT number 12 of 01/03/2024, so every article row after it is
    // followed by the same NAD record.
    AccodaArtc(righe, riga(QString(), u"DDT N. 12 DEL 01/03/2024 PV 77"_s, QString(), 0, 0, 0));
    // Two millimetres at 10 with discounts of 10 and 5: the DET amount stays 20, the TAX tax is
    // 17.1 times 22% = 3.762, and the ALD record holds the 2.9 taken off and the combined 14.5% (1
    // - 0.9 x 0.95).
    ARTC viti = riga(u"ART1"_s, u"VITI INOX"_s, u"mm"_s, 2, 10, 22);
    viti.REC.SC1 = 10;
    viti.REC.SC2 = 5;
    AccodaArtc(righe, viti);
    // A zero price and rate give an "Esente" TAX record with category X and blank rate and amount,
    // since zero numbers are written as blanks.
    AccodaArtc(righe, riga(u"ART2"_s, u"DADI"_s, QString(), 3, 0, 0));
    const DocumentoEdi d = dallArchivio(dir.path(), 1, t, righe);
    const ParametriEdi p = parametri(dir.path());
    StatoEsportazioneEdi stato;

    // The store record built from the clientePuntoVendita answer, then the DDT number and date
    // from the row and the order number and date from answer 25.
    const QString nad = F(u"77"_s, 17) + u"92 "_s + F(u"SUPER MERCATO"_s, 70) +
                        F(u"VIA PO 3"_s, 70) + F(u"TORINO"_s, 35) + F(u"TO"_s, 9) +
                        F(u"10100"_s, 9) + u"IT "_s + F(u"12"_s, 35) + u"20240301"_s +
                        F(u"ORD1"_s, 35) + u"20240212"_s;
    const QString pat = u"   D     "_s;
    // Records in order: BGM, NAS, NAI, FTX, one PAT per instalment, then for each article DET,
    // DES, any RFN, TAX, any ALD and NAD, then FTT, one ALT per expense, IVA per rate and the TMA
    // totals.
    const QStringList attese = {
        u"BGM"_s + F(u"IT01234567890"_s, 35) + u"ZZ  "_s + B(14) + F(u"8001234"_s, 35) + u"14  "_s +
            B(14) + u"INVOIC"_s + F(u"17"_s, 35) + u"20240305"_s + B(4) + B(6),
        u"NAS"_s + F(u"FORN01"_s, 17) + u"91 "_s + F(u"FORNITORE SRL"_s, 70) +
            F(u"VIA DEI MILLE 5"_s, 70) + F(u"BOLOGNA"_s, 35) + F(u"BO"_s, 9) + F(u"40100"_s, 9) +
            u"IT "_s + F(u"01234567890"_s, 35) + F(u"BOLOGNA"_s, 35) + B(35) +
            F(u"BO-123456"_s, 35) + F(u"10000 EURO"_s, 35) + F(u"01234567890"_s, 35) +
            F(u"IT01234567890"_s, 35) + F(u"051 123456"_s, 25) + B(25) + B(25) +
            F(u"EDI@FORNITORE.IT"_s, 70) + B(35) + B(16) + B(16),
        u"NAI"_s + F(u"01234567890"_s, 17) + u"VA "_s + F(u"ROSSI SPA"_s, 70) +
            F(u"VIA ROMA 1"_s, 70) + F(u"MILANO"_s, 35) + F(u"MI"_s, 9) + F(u"20100"_s, 9) +
            u"IT "_s + F(u"01234567890"_s, 35) + B(35) + F(u"RSSMRA80A01F205X"_s, 35),
        u"FTXEUR"_s + F(u"NOTE FATTURA"_s, 350),
        u"PAT10E202403315  "_s + pat + u"+000000000610500EUR"_s + B(7) + F(u"30 GG DF"_s, 35) +
            u"05034-11101-"_s + F(u"000000123456"_s, 23) + F(u"BANCA POP"_s, 35) + B(35) +
            u"1  10 "_s,
        u"PAT10E202404305  "_s + pat + u"+000000000010000EUR"_s + B(7) + F(u"30 GG DF"_s, 35) +
            u"05034-11101-"_s + F(u"000000123456"_s, 23) + F(u"BANCA POP"_s, 35) + B(35) +
            u"1  10 "_s,
        u"DET000001"_s + B(9) + F(u"8001234000011"_s, 35) + u"EN "_s + B(35) + F(u"ART1"_s, 35) +
            F(u"CF-1"_s, 35) + u"L01"_s + u"+000000000002000MLT"_s + u"+000000000002000MLT"_s +
            u"+000000000001500MLT"_s + u"+000000000010000AAAMLT"_s + B(16) + B(6) +
            u"+000000000020000EUR"_s + B(28),
        u"DES"_s + F(u"VITI INOX"_s, 175),
        u"RFNON "_s + F(u"PO-55"_s, 35) + u"20240201"_s,
        u"TAXVAT"_s + F(u"IVA 22%"_s, 35) + u"S  0220000+000000000003762"_s,
        u"ALDA  "_s + B(38) + u"TD    +0000000000029000145000"_s + B(3),
        u"NAD"_s + nad,
        u"DET000002"_s + B(9) + B(35) + u"EN "_s + B(35) + F(u"ART2"_s, 35) + B(35) + u"L01"_s +
            u"+000000000003000   +000000000003000   "_s + B(19) + B(16) + u"AAA   "_s + B(16) +
            B(6) + B(16) + u"EUR"_s + B(28),
        u"DES"_s + F(u"DADI"_s, 175),
        u"TAXVAT"_s + F(u"Esente"_s, 35) + u"X  "_s + B(7) + B(16),
        u"NAD"_s + nad,
        u"FTTAAI"_s + F(u"Contributo CONAI assolto"_s, 350),
        u"ALTC  "_s + F(u"Contr. CONAI"_s, 35) + u"000VEJ   +000000000001500"_s + B(7),
        u"ALTC  "_s + F(u"Spese bolli"_s, 35) + u"000FI    +000000000002000"_s + B(7),
        u"IVAVAT"_s + F(u"IVA 22%"_s, 35) + u"S  0220000+000000000017100+000000000003760"_s,
        u"TMA+000000000020860+000000000003760+000000000017100+000000000017100"_s + B(16) +
            u"+000000000020860EUR"_s + B(96) + B(3) + B(16) + B(16),
    };
    confronta(righeDi(ScriviEuritmoInvoic(d, p, stato)), attese);
}

TEST(EsportazioneEdi, DespatchAdviceIsByteExactAndCountsTheRowAmounts)
{
    QTemporaryDir dir;
    Rec_TestFatt2v t = testata();
    // A receiver code without '$' takes "ZZ" as its qualifier in the BGM record.
    t.RISPOSTE3[19] = u"8001234"_s;
    RigheDoc righe;
    // The store row sets the LOC record: code 123 with qualifier 14 and the address fields after
    // the pipes.
    AccodaArtc(righe,
               riga(u"PV.D."_s, u"123$14|SHOP|VIA X 1|ROMA|RM|00100|IT"_s, QString(), 0, 0, 0));
    AccodaArtc(righe, riga(u"ART1"_s, u"VITI INOX"_s, QString(), 5, 2.5, 22));
    AccodaArtc(righe, riga(u"ART3"_s, u"BULLONI"_s, u"PZ"_s, 1, 0, 22));
    const DocumentoEdi d = dallArchivio(dir.path(), 2, t, righe);
    ASSERT_EQ(d.righe.size(), 3u);
    // What the archive gives back carries no row amounts: CNT must not depend on them.
    for (const ARTC& r : d.righe)
        ASSERT_EQ(r.Importo3, 0);
    const ParametriEdi p = parametri(dir.path());
    StatoEsportazioneEdi stato;

    // The customer block is shared by NADBY, whose code is blank with "VA", and NADIV, which
    // carries the supplier code and its qualifier.
    const QString cliente = F(u"ROSSI SPA"_s, 70) + F(u"VIA ROMA 1"_s, 70) + F(u"MILANO"_s, 35) +
                            F(u"MI"_s, 9) + F(u"20100"_s, 9) + u"IT "_s + B(86);
    // The CNT total is the sum of quantity times price over the rows: 5 x 2.5 + 1 x 0 = 12.5,
    // written "000000000012500PCE"; only ART1, with a non-zero price, gets a MOA record.
    const QStringList attese = {
        u"BGM"_s + F(u"IT01234567890"_s, 35) + u"ZZ  "_s + B(14) + F(u"8001234"_s, 35) + u"ZZ  "_s +
            B(14) + u"DESADV"_s + F(u"17"_s, 35) + u"20240305"_s + B(4),
        u"DTM2  "_s + F(u"20240305"_s, 35) + u"102"_s,
        u"DTM95 "_s + F(u"20240305"_s, 35) + u"102"_s,
        u"RFFAAS"_s + F(u"17"_s, 35) + u"20240305"_s + B(4),
        u"NADSU "_s + F(u"8009999"_s, 35) + u"VA "_s + F(u"FORNITORE SRL"_s, 70) +
            F(u"VIA DEI MILLE 5"_s, 70) + F(u"BOLOGNA"_s, 35) + F(u"BO"_s, 9) + F(u"40100"_s, 9) +
            u"IT "_s + B(86),
        u"NADBY "_s + B(35) + u"VA "_s + cliente,
        u"NADIV "_s + F(u"FORN01"_s, 35) + u"91 "_s + cliente,
        u"LOC"_s + F(u"123"_s, 17) + u"14 "_s + F(u"SHOP"_s, 70) + F(u"VIA X 1"_s, 70) +
            F(u"ROMA"_s, 35) + F(u"RM"_s, 9) + F(u"00100"_s, 9) + u"IT "_s + B(15) + B(3),
        u"LIN000001"_s + F(u"8001234000011"_s, 35) + u"EN "_s + B(35) + F(u"ART1"_s, 35) +
            F(u"CF-1"_s, 35) + F(u"VITI INOX"_s, 35) + u"000000000005000PCE"_s +
            u"000000000001500PCE"_s + u"L01"_s + B(3) + u"000000"_s,
        u"MOA146000000000000002500EUR"_s,
        u"IMB000001"_s + F(u"8001234000011"_s, 35) + u"EN "_s + F(u"CARTONE"_s, 35) +
            u"000000000005000PCE"_s + B(15),
        u"CCI000001"_s + F(u"17"_s, 10) + F(u"LOT-9"_s, 35) + B(9),
        u"LIN000002"_s + B(35) + u"EN "_s + B(35) + F(u"ART3"_s, 35) + B(35) + F(u"BULLONI"_s, 35) +
            u"000000000001000PCE"_s + B(15) + u"PCE"_s + u"L01"_s + B(3) + u"000000"_s,
        u"CNT11 000000000012500PCE"_s,
    };
    confronta(righeDi(ScriviEuritmoDesadv(d, p, stato)), attese);

    // Without any amount there is no CNT.
    DocumentoEdi zero = d;
    // The same state and parameters are reused; only the prices change, so the missing CNT comes
    // from the zero total alone.
    for (ARTC& r : zero.righe)
        r.REC.PRZ = 0;
    EXPECT_FALSE(righeDi(ScriviEuritmoDesadv(zero, p, stato)).last().startsWith(u"CNT"_s));
}

TEST(EsportazioneEdi, OrderResponseIsByteExact)
{
    QTemporaryDir dir;
    Rec_TestFatt2v t = testata();
    t.RISPOSTE3[19] = u"8001234$14"_s;
    // This answer sets the message kind written in BGM, followed by "A  " in the expected record.
    t.RISPOSTE3[21] = u"ORDRSP"_s;
    RigheDoc righe;
    // Four kilograms at 12.2 with a 50% discount: the LIN record shows 4000 KGM, the net price 6.1
    // with AAA, and the 1.5 factor of ART1.
    ARTC farina = riga(u"ART1"_s, u"FARINA"_s, u"kg"_s, 4, 12.2, 22);
    farina.REC.SC1 = 50;
    AccodaArtc(righe, farina);
    // A reference row after the last article adds no record to this message, as the expected list
    // shows.
    AccodaArtc(righe, riga(u"RF.N."_s, u"ON|1|20240101"_s, QString(), 0, 0, 0));
    const DocumentoEdi d = dallArchivio(dir.path(), 3, t, righe);
    const ParametriEdi p = parametri(dir.path());
    StatoEsportazioneEdi stato;

    // The CNT record here sums the quantities, 4 kg giving "000000000004000KGM".
    const QStringList attese = {
        u"BGM"_s + F(u"IT01234567890"_s, 35) + u"ZZ  "_s + B(14) + F(u"8001234"_s, 35) + u"14  "_s +
            B(14) + u"ORDRSP"_s + F(u"17"_s, 35) + u"20240305"_s + B(4) + u"A  "_s + B(6),
        u"NAS"_s + F(u"FORN01"_s, 17) + u"91 "_s + F(u"FORNITORE SRL"_s, 70) +
            F(u"VIA DEI MILLE 5"_s, 70) + F(u"BOLOGNA"_s, 35) + F(u"BO"_s, 9) + F(u"40100"_s, 9) +
            u"IT "_s + B(345),
        u"NAB"_s + F(u"8001234"_s, 17) + u"14 "_s + B(282),
        u"DTM069     "_s + B(4) + B(3) + B(20),
        u"LIN000001"_s + F(u"8001234000011"_s, 35) + u"EN "_s + B(35) + F(u"ART1"_s, 35) +
            F(u"CF-1"_s, 35) + F(u"FARINA"_s, 35) + B(3) + u"000000000004000KGM"_s +
            u"000000000006100AAAKGM"_s + u"000000000001500"_s + B(51),
        u"CNT000000000004000KGM"_s + B(15),
    };
    confronta(righeDi(ScriviEuritmoOrders(d, p, stato)), attese);
}

TEST(EsportazioneEdi, MissingStoreIsReportedOncePerRun)
{
    base::RecordingPresenter presenter;
    const base::ScopedPresenter guard(&presenter);
    QTemporaryDir dir;
    DocumentoEdi d;
    d.testata = testata();
    // Store 99 is unknown to clientePuntoVendita, and the two article rows after it must not
    // report it twice.
    AccodaArtc(d.righe, riga(QString(), u"DDT N. 3 DEL 01/03/2024 PV 99"_s, QString(), 0, 0, 0));
    AccodaArtc(d.righe, riga(u"A"_s, u"UNO"_s, QString(), 1, 1, 22));
    AccodaArtc(d.righe, riga(u"B"_s, u"DUE"_s, QString(), 1, 1, 22));
    ParametriEdi p = parametri(dir.path());
    StatoEsportazioneEdi stato;
    const QString atteso = u"Punto Vendita (PV=\"99\") non trovato nell'anagrafica Clienti"_s;
    // The same state is reused across both runs; the count of the message grows by one per run,
    // once per document rather than once per row.
    for (int run = 1; run <= 2; ++run) {
        // The next document comes later than the 3 seconds that hide a repeated error.
        base::statoMessaggi().UltimoErrore.clear();
        // Silent mode still lets the error through the presenter, and the export still succeeds.
        ASSERT_TRUE(EsportaMessaggioEdi(EdiInvoic, EdiModoSilenzioso, d, p, stato).ok);
        int volte = 0;
        for (const QString& s : presenter.texts())
            volte += s.contains(atteso) ? 1 : 0;
        EXPECT_EQ(volte, run);
    }
    // The export wrote to the path NomeFileEdi gives; no NAD record appears, since the store was
    // not found.
    const QStringList righe = righeDi(readBytes(NomeFileEdi(EdiInvoic, d, p)));
    for (const QString& r : righe)
        EXPECT_FALSE(r.startsWith(u"NAD"_s));
}

TEST(EsportazioneEdi, EveryMessageHasOneVatRecordAtLeast)
{
    QTemporaryDir dir;
    DocumentoEdi d;
    d.testata = testata();
    // A credit note writes "NOTACC" as the BGM message kind and "L02" instead of "L01" in each DET
    // record at offset 161.
    d.testata.NotaCreditoOk = true;
    AccodaArtc(d.righe, riga(u"A"_s, u"UNO"_s, QString(), 1, 1, 22));
    ParametriEdi p = parametri(dir.path());
    StatoEsportazioneEdi stato;
    const QStringList righe = righeDi(ScriviEuritmoInvoic(d, p, stato));
    ASSERT_GE(righe.size(), 2);
    EXPECT_EQ(righe[0].mid(109, 6), u"NOTACC"_s);
    // With no VAT totals set in the header, the record before TMA is still an IVA record, its rate
    // field at offsets 44 to 50 left blank.
    EXPECT_EQ(righe[righe.size() - 2].left(3), u"IVA"_s);
    EXPECT_EQ(righe[righe.size() - 2].mid(44, 7), u"       "_s);
    const auto det = std::find_if(righe.begin(), righe.end(),
                                  [](const QString& r) { return r.startsWith(u"DET"_s); });
    ASSERT_NE(det, righe.end());
    EXPECT_EQ(det->mid(161, 3), u"L02"_s);
    // No instalments: no PAT.
    for (const QString& r : righe)
        EXPECT_FALSE(r.startsWith(u"PAT"_s));
}

TEST(EsportazioneEdi, LineBreaksInTextsStayInsideTheirRecord)
{
    QTemporaryDir dir;
    DocumentoEdi d;
    d.testata = testata();
    // CR, LF and tab inside the description each become one blank, so no record is split across
    // lines.
    AccodaArtc(d.righe, riga(u"A"_s, u"PRIMA RIGA\r\nSECONDA\tRIGA"_s, QString(), 1, 1, 22));
    StatoEsportazioneEdi stato;
    const QStringList righe = righeDi(ScriviEuritmoInvoic(d, parametri(dir.path()), stato));
    const auto des = std::find_if(righe.begin(), righe.end(),
                                  [](const QString& r) { return r.startsWith(u"DES"_s); });
    ASSERT_NE(des, righe.end());
    EXPECT_EQ(*des, u"DES"_s + F(u"PRIMA RIGA  SECONDA RIGA"_s, 175));
    // Each line must still start with an upper-case tag and have more than the tag, proving no
    // text leaked onto its own line.
    for (const QString& r : righe)
        EXPECT_TRUE(r.size() > 3 && r[0].isUpper()) << r.toStdString();
}

TEST(EsportazioneEdi, MappingNeverSavedUsesTheDefaultAnswers)
{
    QTemporaryDir dir;
    DocumentoEdi d;
    d.testata = testata();
    d.testata.RISPOSTE3[19] = u"8001234$14"_s;
    ParametriEdi p = parametri(dir.path());
    // Empty mappings fall back to the default answer numbers, so answer 19 still reaches the BGM
    // receiver field at offset 56 (3 + 35 + 4 + 14).
    p.corrispondenze = {};
    StatoEsportazioneEdi stato;
    const QStringList righe = righeDi(ScriviEuritmoInvoic(d, p, stato));
    EXPECT_EQ(righe[0].mid(56, 39), F(u"8001234"_s, 35) + u"14  "_s);
}

TEST(EsportazioneEdi, FileNames)
{
    DocumentoEdi d;
    d.testata = testata();
    d.tipo = 2;
    d.anno = 2024;
    d.serie = 1;
    ParametriEdi p;
    p.CartellaFileEdi = u"/tmp/edi"_s;
    // With one file for all documents, the name is "EDI_" with the message kind and a "-2" tail,
    // and ".txt" only if asked for.
    p.FilconadUnico = true;
    EXPECT_EQ(NomeFileEdi(EdiInvoic, d, p), u"/tmp/edi/EDI_INVOIC-2"_s);
    p.FilconadEstensioneTxt = true;
    EXPECT_EQ(NomeFileEdi(EdiDesadv, d, p), u"/tmp/edi/EDI_DESADV-2.txt"_s);
    // With type 9 and several supplier codes, the "-" tail is dropped from the shared name.
    p.TipoTracciatoFilconad = 9;
    p.PiuCodiciFornitore = true;
    EXPECT_EQ(NomeFileEdi(EdiOrders, d, p), u"/tmp/edi/EDI_ORDERS.txt"_s);
    p.FilconadUnico = false;
    p.FilconadEstensioneTxt = false;
    p.PrefissoPdf = u"Ditta"_s;
    p.suffissoFile = u"copia"_s;
    // A per-document name joins the prefix with a blank, the document part with the number
    // right-aligned in five places, the suffix after a blank, "_" and the customer name, then the
    // message kind as extension.
    EXPECT_EQ(NomeFileEdi(EdiDesadv, d, p),
              u"/tmp/edi/Ditta DDT_2024_B_   17 copia_ROSSI SPA.DESADV"_s);
    p.PrefissoPdf.clear();
    p.suffissoFile.clear();
    p.FilconadEstensioneTxt = true;
    // Characters a file name may not hold are removed: "A/B: C?" becomes "AB C".
    d.testata.DestFattNom1 = u"A/B: C?"_s;
    EXPECT_EQ(NomeFileEdi(EdiDesadv, d, p), u"/tmp/edi/DDT_2024_B_   17_AB C.DESADV.txt"_s);
    // Issue 67: each kind of one document has its own file, with or without ".txt".
    for (const bool txt : {false, true}) {
        // Each message kind of the same document gets its own extension, so the three files never
        // collide.
        p.FilconadEstensioneTxt = txt;
        const QString fine = txt ? u".txt"_s : QString();
        EXPECT_EQ(NomeFileEdi(EdiInvoic, d, p), u"/tmp/edi/DDT_2024_B_   17_AB C.INVOIC"_s + fine);
        EXPECT_EQ(NomeFileEdi(EdiDesadv, d, p), u"/tmp/edi/DDT_2024_B_   17_AB C.DESADV"_s + fine);
        EXPECT_EQ(NomeFileEdi(EdiOrders, d, p), u"/tmp/edi/DDT_2024_B_   17_AB C.ORDERS"_s + fine);
    }

    p.FilconadUnico = true;
    p.PiuCodiciFornitore = false;
    p.TipoTracciatoFilconad = 2;
    p.FilconadEstensioneTxt = false;
    EXPECT_EQ(NomeFileFilconad(u"x"_s, p), u"/tmp/edi/FILCONAD-2"_s);
}

// The name is the prefix, a blank and the rest, cleaned to the characters a file name may
// hold; the cleaning trims the whole text first and nothing after it.
TEST(EsportazioneEdi, Issue100_TheFileNameIsCleanedButNotTrimmedAfterwards)
{
    DocumentoEdi d;
    d.testata = testata();
    d.tipo = 2;
    d.anno = 2024;
    d.serie = 1;
    ParametriEdi p;
    p.CartellaFileEdi = u"/tmp/edi"_s;
    struct Caso {
        const char16_t* prefisso;
        const char16_t* nome;
        const char16_t* atteso;
    };
    // Removing "&" leaves its blanks in place: "ROSSI &" keeps a trailing blank because trimming
    // happens before the removal.
    const Caso casi[] = {
        {u"", u"ROSSI SPA", u"/tmp/edi/DDT_2024_B_   17_ROSSI SPA.DESADV"},
        {u"Ditta", u"ROSSI SPA", u"/tmp/edi/Ditta DDT_2024_B_   17_ROSSI SPA.DESADV"},
        {u"", u"ROSSI & C.", u"/tmp/edi/DDT_2024_B_   17_ROSSI  C.DESADV"},
        {u"", u"ROSSI &", u"/tmp/edi/DDT_2024_B_   17_ROSSI .DESADV"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.atteso).toStdString());
        p.PrefissoPdf = QString::fromUtf16(c.prefisso);
        d.testata.DestFattNom1 = QString::fromUtf16(c.nome);
        EXPECT_EQ(NomeFileEdi(EdiDesadv, d, p), QString::fromUtf16(c.atteso));
    }
}

TEST(EsportazioneEdi, OneFileForManyDocumentsAppends)
{
    base::RecordingPresenter presenter;
    const base::ScopedPresenter guard(&presenter);
    QTemporaryDir dir;
    DocumentoEdi d;
    d.testata = testata();
    AccodaArtc(d.righe, riga(u"A"_s, u"UNO"_s, QString(), 1, 1, 22));
    ParametriEdi p = parametri(dir.path());
    p.FilconadUnico = true;
    int annotati = 0;
    // Counts the calls, one per successful export.
    p.annotaEsportazione = [&] { ++annotati; };
    StatoEsportazioneEdi stato;
    QString percorso;
    // The path is filled by the first call only; the second call appends to the same file through
    // the shared state.
    ASSERT_TRUE(EsportaMessaggioEdi(EdiInvoic, EdiModoFinestra, d, p, stato, &percorso).ok);
    const QByteArray uno = readBytes(percorso);
    ASSERT_TRUE(EsportaMessaggioEdi(EdiInvoic, EdiModoFinestra, d, p, stato).ok);
    EXPECT_EQ(percorso, dir.filePath(u"EDI_INVOIC-2"_s));
    EXPECT_EQ(readBytes(percorso), uno + uno);
    EXPECT_EQ(annotati, 2);
    // Window mode reports each export, the first message saying the writing ended.
    ASSERT_EQ(presenter.texts().size(), 2);
    EXPECT_TRUE(presenter.texts()[0].contains(u"Fine scrittura su file (Euritmo-INVOIC)"_s));
}

TEST(EsportazioneEdi, FullDiskKeepsThePreviousFile)
{
    QTemporaryDir dir;
    DocumentoEdi d;
    d.testata = testata();
    // Forty rows, each written to the file by both the shared-file and the per-document modes.
    for (int i = 0; i < 40; ++i)
        AccodaArtc(d.righe, riga(u"A"_s, u"RIGA"_s, QString(), 1, 1, 22));
    for (const bool unico : {false, true}) {
        SCOPED_TRACE(unico);
        ParametriEdi p = parametri(dir.path());
        p.FilconadUnico = unico;
        const QString nome = NomeFileEdi(EdiInvoic, d, p);
        const QByteArray vecchio = "vecchio contenuto\r\n";
        // An older file sits under the same name so the test can prove a failed write leaves it
        // untouched.
        writeBytes(nome, vecchio);
        // The export runs in a child process so its failure is seen through the exit code and the
        // presenter texts sent back in the report.
        const auto esito = testsupport::runInChild(
            [&](QByteArray& report) {
                base::RecordingPresenter presenter;
                const base::ScopedPresenter guard(&presenter);
                StatoEsportazioneEdi stato;
                const platform::Result r =
                    EsportaMessaggioEdi(EdiInvoic, EdiModoFinestra, d, p, stato);
                report = presenter.texts().join(u'\n').toUtf8();
                return r.ok ? 0 : 1;
            },
            4096);
        ASSERT_TRUE(esito.exited);
        // Exit code 1 means the export returned a failed result, and the report must name the file
        // it tried to write.
        EXPECT_EQ(esito.exitCode, 1);
        EXPECT_TRUE(QString::fromUtf8(esito.report).contains(u"Scrittura su "_s + nome))
            << esito.report.toStdString();
        EXPECT_EQ(readBytes(nome), vecchio);
        // Only the older file is left in the folder, so no partial file stays behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        QFile::remove(nome);
    }
}

TEST(MittenteEdi, SavedAndReadBack)
{
    QTemporaryDir dir;
    const QString nome = dir.filePath(u"Mitt_EDI.dat"_s);
    MittenteEdi m = mittente();
    m.ComboBox_Edi_Mitt_2 = 2;
    m.ComboBox_Edi_CodNad = 0;
    m.griglie[1] = QStringList{u"7"_s, QString(), u"33"_s, u"4"_s};
    // After saving and reading back, the blanks and tab around and inside the text come back as
    // "TLX 9".
    m.testo(TestoMittente::Edit_TELEX) = u"  TLX\t 9 "_s;
    ASSERT_TRUE(SalvaMittenteEdi(nome, m).ok);
    const QStringList righe = platform::decodeCp1252(readBytes(nome)).split(u"\r\n"_s);
    EXPECT_EQ(righe[0], u"2"_s);
    EXPECT_EQ(righe[1], u"IT01234567890"_s);
    EXPECT_EQ(righe[20], QString());  // index 0 is an empty line
    EXPECT_EQ(righe[81], u"ScNfilVx9Ukj"_s);
    EXPECT_EQ(righe[82], u"v.1"_s);
    EXPECT_EQ(righe[83], u"10"_s);

    LetturaMittenteEdi l;
    // A complete file of the current layout loads with neither the damaged nor the defaults flag
    // set.
    ASSERT_TRUE(CaricaMittenteEdi(nome, l).ok);
    EXPECT_FALSE(l.datiErrati);
    EXPECT_FALSE(l.predefiniti);
    m.testo(TestoMittente::Edit_TELEX) = u"TLX 9"_s;
    EXPECT_EQ(l.dati, m);
}

TEST(MittenteEdi, MissingOldOrDamagedFiles)
{
    QTemporaryDir dir;
    LetturaMittenteEdi l;
    // A missing file is not an error: it yields the defaults, with qualifier index 1 ("VA") and
    // the default grids.
    ASSERT_TRUE(CaricaMittenteEdi(dir.filePath(u"manca.dat"_s), l).ok);
    EXPECT_TRUE(l.predefiniti);
    EXPECT_EQ(l.dati.ComboBox_Edi_CodNad, 1);
    EXPECT_EQ(QualificatoreCodNad(l.dati.ComboBox_Edi_CodNad), u"VA"_s);
    EXPECT_EQ(l.dati.griglie[0], GrigliaPredefinita(EdiInvoic));
    EXPECT_EQ(l.dati.griglie[0][9], u"26"_s);
    EXPECT_EQ(l.dati.griglie[2], (QStringList{u"20"_s, u"22"_s, u"23"_s, u"24"_s}));

    // A file of an older layout: no version line.
    l = LeggiMittenteEdi("x\r\nNOME\r\n");
    // A file with no version line is flagged as damaged and filled with defaults, yet its text
    // lines are still read.
    EXPECT_TRUE(l.datiErrati);
    EXPECT_TRUE(l.predefiniti);
    EXPECT_EQ(l.dati.testo(TestoMittente::Edit_Edi_Mitt_1), u"NOME"_s);

    // Cut short in the grids.
    QByteArray b = ScriviMittenteEdi(mittente());
    // Keeping the version line and a few bytes after it leaves the first grid with one entry and
    // the last grid empty, without falling back to defaults.
    b.truncate(b.indexOf("v.1") + 10);
    l = LeggiMittenteEdi(b);
    EXPECT_FALSE(l.predefiniti);
    EXPECT_EQ(l.dati.griglie[0].size(), 1);
    EXPECT_TRUE(l.dati.griglie[2].isEmpty());
}

TEST(MittenteEdi, LabelsAndDefaults)
{
    // Labels and defaults are looked up by index; index 0 and indices past the end give an empty
    // label.
    EXPECT_EQ(EtichetteEdiInvoic(7), u"Mezzo di Pag.(f-PAT 196)"_s);
    EXPECT_EQ(EtichetteEdiDesadv(3), u"P.Cons$Tp$Nome$... (d-NADDP)"_s);
    EXPECT_EQ(EtichetteEdiOrders(4), u"Consegna Data$Ora$Tp (o-DTM 4-12-16)"_s);
    EXPECT_EQ(EtichetteEdiOrders(5), QString());
    EXPECT_EQ(EtichetteEdiInvoic(0), QString());
    EXPECT_EQ(DefaultEdiInvoic(4), 15);
    EXPECT_EQ(DefaultEdiDesadv(4), 26);
    EXPECT_EQ(DefaultEdiOrders(11), 0);
    EXPECT_EQ(QualificatoreMittente(1), u"EN"_s);
    EXPECT_EQ(QualificatoreCodNad(1), u"VA"_s);
    EXPECT_EQ(QualificatoreCodNad(5), QString());
    // Cells are trimmed and each is followed by '|': {" 1", "", "33"} gives "1||33|".
    EXPECT_EQ(CorrispondenzaDaGriglia({u" 1"_s, u""_s, u"33"_s}), u"1||33|"_s);
}

// Issue 80: a run into one file made its folder and opened, appended to and closed the file
// for each document. The run's state holds the file open; the bytes are the messages, one
// after the other, as before.
TEST(EsportazioneEdi, Issue80_ARunIntoOneFileOpensItOnceAndWritesTheMessagesInTurn)
{
    base::RecordingPresenter presenter;
    const base::ScopedPresenter guard(&presenter);
    QTemporaryDir dir;
    // The folder does not exist yet, so the first export must create it.
    ParametriEdi p = parametri(dir.path() + u"/Nuova/Edi"_s);
    p.FilconadUnico = true;
    StatoEsportazioneEdi stato;
    QByteArray attesi;
    QString percorso;
    for (int n = 1; n <= 3; ++n) {
        DocumentoEdi d;
        d.testata = testata();
        d.testata.NUM_FATT = n;
        for (int i = 0; i < n; ++i)
            AccodaArtc(d.righe, riga(u"A"_s + QString::number(i), u"RIGA"_s, QString(), 1, 1, 22));
        // Each document is also written on its own with a fresh state; joined, these bytes are
        // what the shared file must hold.
        StatoEsportazioneEdi solo;
        attesi += ScriviEuritmoInvoic(d, p, solo);
        ASSERT_TRUE(EsportaMessaggioEdi(EdiInvoic, EdiModoSilenzioso, d, p, stato, &percorso).ok);
        // Held open from the first document on.
        EXPECT_EQ(stato.file.path(), percorso);
    }
    EXPECT_EQ(readBytes(percorso), attesi);
    // Closing the file held in the state clears its path.
    stato.file.close();
    EXPECT_TRUE(stato.file.path().isEmpty());
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
}

TEST(EsportazioneEdi, Issue91_AReferenceWhosePvIsEmptyEndsTheStoreOfTheRowsAfterIt)
{
    QTemporaryDir dir;
    Rec_TestFatt2v t = testata();
    RigheDoc righe;
    // The first DDT row names store 77; the second names "PV" with nothing after it, which ends
    // that store for the rows that follow.
    AccodaArtc(righe, riga(QString(), u"DDT N. 12 DEL 01/03/2024 PV 77"_s, QString(), 0, 0, 0));
    AccodaArtc(righe, riga(u"ART1"_s, u"VITI"_s, QString(), 1, 1, 22));
    AccodaArtc(righe, riga(QString(), u"DDT N. 13 DEL 02/03/2024 PV"_s, QString(), 0, 0, 0));
    AccodaArtc(righe, riga(u"ART2"_s, u"DADI"_s, QString(), 1, 1, 22));
    const DocumentoEdi d = dallArchivio(dir.path(), 1, t, righe);
    const ParametriEdi p = parametri(dir.path());
    StatoEsportazioneEdi stato;
    const QStringList scritte = righeDi(ScriviEuritmoInvoic(d, p, stato));
    QStringList dopo;
    for (const QString& r : scritte)
        if (r.startsWith(u"DET"_s) || r.startsWith(u"NAD"_s))
            dopo << r.left(5);
    // Only the first article is followed by a NAD record: "DET00", "NAD77", "DET00".
    EXPECT_EQ(dopo, (QStringList{u"DET00"_s, u"NAD77"_s, u"DET00"_s}));
}

TEST(EsportazioneEdi, Issue91_StoreAndDeliveryQualifiersAreWrittenAsTyped)
{
    QTemporaryDir dir;
    Rec_TestFatt2v t = testata();
    // Answer 24 gives the NADDP record, whose lower-case "dp" qualifier is kept as typed.
    t.RISPOSTE3[24] = u"456$dp$PUNTO CONSEGNA$VIA Y 2$ROMA$RM$00100$IT"_s;
    // A qualifier after the code in the store row is kept as typed: "zz" stays lower-case, an
    // empty cell gives blanks, "$14" gives 14, and an empty qualifier after '$' takes "VA".
    for (const auto& [descrizione, qualificatore] :
         {std::pair{u"123|zz|SHOP|VIA X 1|ROMA|RM|00100|IT"_s, u"zz "_s},
          std::pair{u"123||SHOP|VIA X 1|ROMA|RM|00100|IT"_s, u"   "_s},
          std::pair{u"123$14|SHOP|VIA X 1|ROMA|RM|00100|IT"_s, u"14 "_s},
          std::pair{u"123$|SHOP|VIA X 1|ROMA|RM|00100|IT"_s, u"VA "_s}}) {
        SCOPED_TRACE(descrizione.toStdString());
        RigheDoc righe;
        AccodaArtc(righe, riga(u"PV.D."_s, descrizione, QString(), 0, 0, 0));
        AccodaArtc(righe, riga(u"ART1"_s, u"VITI"_s, QString(), 1, 1, 22));
        const DocumentoEdi d = dallArchivio(dir.path(), 2, t, righe);
        const ParametriEdi p = parametri(dir.path());
        StatoEsportazioneEdi stato;
        const QStringList scritte = righeDi(ScriviEuritmoDesadv(d, p, stato));
        const QStringList loc = scritte.filter(QRegularExpression(u"^LOC"_s));
        ASSERT_EQ(loc.size(), 1);
        EXPECT_EQ(loc.first().mid(3, 20), F(u"123"_s, 17) + qualificatore);
        const QStringList dp = scritte.filter(QRegularExpression(u"^NADDP"_s));
        ASSERT_EQ(dp.size(), 1);
        EXPECT_EQ(dp.first().mid(6, 38), F(u"456"_s, 35) + u"dp "_s);
    }
}

/*
 * Tests the writing side of the export: formatting one value by a layout's width, type, fill,
 * alignment, decimals, affixes and transform; building records for the built-in types from a
 * document header and its rows; building records from a user layout's header, detail and totals
 * grids; choosing supplier and cooperative codes; and the export entry, which dispatches on the
 * type, writes the file and logs. The fixture fills a header with a number, a date and a total,
 * and gives the context an article lookup that answers only for A1, so records can be checked
 * position by position. Some tests put a document into the shared state before calling the entry
 * point. File writes are tested under a size limit and with the target path briefly taken by a
 * folder.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "docstore/filconad_scrittura.h"
#include "docstore/stato_documenti.h"
#include "platform/state_reset.h"
#include "support/child_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

// Empty when the file is missing, so "no file" compares as empty content.
QByteArray leggiFilconadScritto(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a document row with unit PZ. A row with no code and a "DDT N. ... DEL date" text is the
// delivery-note reference that the writers turn into a new header.
ARTC rigaFilconad(const QString& codice, const QString& descr, double qta = 0, double prezzo = 0,
                  double iva = 22)
{
    ARTC a;
    a.REC.CodArt = codice;
    a.REC.DSCR = descr;
    a.REC.UM3 = u"PZ"_s;
    a.REC.QTA1 = qta;
    a.REC.PRZ = prezzo;
    a.REC.IVA3 = iva;
    return a;
}

class FilconadScrittura : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        ASSERT_TRUE(m_dir.isValid());
        base::cartelle().CartellaParametri = m_dir.path() + u'/';
        base::cartelle().CartellaArchivi = m_dir.path() + u'/';
        base::setPresenter(&m_presenter);
        // Number 41 shows up as 000041, the date 5/2/2024 as 240205, and the total 1234.5 as
        // 0000000123450 in hundredths.
        m_t.NUM_FATT = 41;
        m_t.ALFN_FATT2 = u"0041"_s;
        m_t.DGG = 5;
        m_t.DMM = 2;
        m_t.DAA = 2024;
        m_t.TOT_FATTURA = 1234.5;
        // Entry 26 becomes the customer code at header position 47, and entry 5 appears at
        // position 29 of the cooperative record.
        m_t.RISPOSTE3[5] = u"999"_s;
        m_t.RISPOSTE3[26] = u"CLI7"_s;
        // For A1, field 42 gives "12", which type 7 writes at detail position 80, and field 2 a
        // barcode; every other query gives empty text.
        m_c.campoArticolo = [](const QString& codice, int campo) {
            if (codice == u"A1"_s && campo == 42)
                return u"12"_s;
            if (codice == u"A1"_s && campo == 2)
                return u"8001234567890"_s;
            return QString();
        };
    }
    void TearDown() override { base::setPresenter(nullptr); }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    Rec_TestFatt2v m_t;
    ContestoFilconad m_c;
};

TEST_F(FilconadScrittura, FieldCodesFormatAsTheLayoutSays)
{
    struct Caso {
        const char* nome;
        QString valore, w, tipo, riempi, allinea, arr, pre, suf;
        int trasforma;
        QString atteso;
    };
    // Each case gives value, width, type, fill, alignment, decimals, prefix, suffix and transform.
    // 1234,5 with 2 decimals: transform 3 gives hundredths with no separator, 123450, zero-filled
    // to 13; transform 1 keeps the comma, and 2 writes a point. Decimals 6 gives yymmdd, 3 gives
    // dd-mm-yyyy with the fill as separator, and 9 on type d gives yyyyddmm. Type NO writes width
    // blanks. Centring "ab" in 5 leaves 3 fill characters, one left and two right. Text longer
    // than the width is cut on the right.
    const std::vector<Caso> casi = {
        {"total in hundredths",
         u"1234,5"_s,
         u"13"_s,
         u"N"_s,
         u"0"_s,
         u"3"_s,
         u"2"_s,
         {},
         {},
         3,
         u"0000000123450"_s},
        {"comma kept",
         u"1234,5"_s,
         u"10"_s,
         u"N"_s,
         u"0"_s,
         u"3"_s,
         u"2"_s,
         {},
         {},
         1,
         u"0001234,50"_s},
        {"point for decimals",
         u"1234,5"_s,
         u"10"_s,
         u"N"_s,
         u"0"_s,
         u"3"_s,
         u"3"_s,
         {},
         {},
         2,
         u"001234.500"_s},
        {"five decimals drop the sixth",
         u"1,5"_s,
         u"8"_s,
         u"N"_s,
         {},
         {},
         u"5"_s,
         {},
         {},
         0,
         u" 1,50000"_s},
        {"empty Arr keeps the eight decimals, cut",
         u"1,12345678"_s,
         u"4"_s,
         u"N"_s,
         {},
         {},
         {},
         {},
         {},
         0,
         u"1,12"_s},
        {"zero with decimals is empty, then filled",
         u"0"_s,
         u"5"_s,
         u"N"_s,
         u"0"_s,
         u"3"_s,
         u"2"_s,
         {},
         {},
         3,
         u"00000"_s},
        {"not used", u"abc"_s, u"5"_s, u"NO"_s, {}, {}, {}, {}, {}, 0, u"     "_s},
        {"width zero", u"abc"_s, u"0"_s, u"A"_s, {}, {}, {}, {}, {}, 0, u""_s},
        {"date yymmdd", u"03/02/2024"_s, u"6"_s, u"D"_s, {}, {}, u"6"_s, {}, {}, 0, u"240203"_s},
        {"date with separator",
         u"03/02/2024"_s,
         u"10"_s,
         u"D"_s,
         u"-"_s,
         {},
         u"3"_s,
         {},
         {},
         0,
         u"03-02-2024"_s},
        {"date yyyy dd mm",
         u"03/02/2024"_s,
         u"8"_s,
         u"d"_s,
         {},
         {},
         u"9"_s,
         {},
         {},
         0,
         u"20240302"_s},
        {"left aligned", u"ab"_s, u"5"_s, u"A"_s, u"*"_s, u"1"_s, {}, {}, {}, 0, u"ab***"_s},
        {"centred, odd one right",
         u"ab"_s,
         u"5"_s,
         u"A"_s,
         u"*"_s,
         u"2"_s,
         {},
         {},
         {},
         0,
         u"*ab**"_s},
        {"right aligned", u"ab"_s, u"5"_s, u" A "_s, {}, u"3"_s, {}, {}, {}, 0, u"   ab"_s},
        {"no alignment pads left", u" ab "_s, u"5"_s, u"A"_s, {}, {}, {}, {}, {}, 0, u"   ab"_s},
        {"prefix and suffix, cut",
         u"12"_s,
         u"5"_s,
         u"A"_s,
         {},
         u"1"_s,
         {},
         u"<<"_s,
         u">>"_s,
         0,
         u"<<12>"_s},
        {"upper case", u"abc"_s, u"3"_s, u"A"_s, {}, {}, u"1"_s, {}, {}, 0, u"ABC"_s},
    };
    // No valid case raises the error flag.
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        bool errore = false;
        EXPECT_EQ(FormattaCampoFilconad(k.valore, k.w, k.tipo, k.riempi, k.allinea, k.arr, k.pre,
                                        k.suf, k.trasforma, errore),
                  k.atteso);
        EXPECT_FALSE(errore);
    }
    bool errore = false;
    // A width that is not a number raises the flag and gives empty text.
    EXPECT_TRUE(
        FormattaCampoFilconad(u"x"_s, u"abc"_s, u"A"_s, {}, {}, {}, {}, {}, 0, errore).isEmpty());
    EXPECT_TRUE(errore);
}

TEST_F(FilconadScrittura, TypeTwoWritesOneHeaderAndTwoDetailsOf128)
{
    RigheDoc righe;
    righe.push_back(rigaFilconad({}, u"DDT N. 12 DEL 03/02/2024 PV 77"_s));
    righe.push_back(rigaFilconad(u"A1"_s, u"Pane comune"_s, 3, 1.5));
    righe.push_back(rigaFilconad(u"B2"_s, u"Grissini"_s, -2, 0, 0));
    // With type 2, the reference row becomes the header and each article row a detail, all 128
    // characters wide.
    const QStringList l = RigheFilconadFisso(m_t, righe, m_c, 2, u"F100"_s, u"COOP9"_s);
    ASSERT_EQ(l.size(), 3);
    for (const QString& s : l)
        EXPECT_EQ(s.size(), 128);
    // Header: record type 01, progressive 00001, number 41 in 6 digits, date yymmdd, then the
    // delivery-note number 12 and date from the reference text, then supplier, customer,
    // cooperative and the store code after "PV", each right-justified in 15, and "F" plus the
    // currency at 93.
    const QString h = l[0];
    EXPECT_EQ(h.mid(0, 2), u"01"_s);
    EXPECT_EQ(h.mid(2, 5), u"00001"_s);
    EXPECT_EQ(h.mid(7, 6), u"000041"_s);
    EXPECT_EQ(h.mid(13, 6), u"240205"_s);
    EXPECT_EQ(h.mid(19, 6), u"000012"_s);
    EXPECT_EQ(h.mid(25, 6), u"240203"_s);
    EXPECT_EQ(h.mid(31, 15), u"F100"_s.rightJustified(15));
    EXPECT_EQ(h.mid(47, 15), u"CLI7"_s.rightJustified(15));
    EXPECT_EQ(h.mid(62, 15), u"COOP9"_s.rightJustified(15));
    EXPECT_EQ(h.mid(77, 15), u"77"_s.rightJustified(15));
    EXPECT_EQ(h.mid(93, 4), u"FEUR"_s);

    // Detail: quantity 3 in hundredths is 0000300, price 1.5 in thousandths is 000001500, and the
    // amount 3 × 1.5 = 4.5 is 000004500; the rate 22 sits inside "0000 22 ".
    const QString d = l[1];
    EXPECT_EQ(d.mid(0, 7), u"0200001"_s);
    EXPECT_EQ(d.mid(7, 15), u"A1"_s.rightJustified(15));
    EXPECT_EQ(d.mid(22, 30), u"Pane comune"_s.leftJustified(30));
    EXPECT_EQ(d.mid(52, 2), u"PZ"_s);
    EXPECT_EQ(d.mid(54, 7), u"0000300"_s);
    EXPECT_EQ(d.mid(61, 9), u"000001500"_s);
    EXPECT_EQ(d.mid(70, 9), u"000004500"_s);
    EXPECT_EQ(d.mid(79, 8), u"0000 22 "_s);
    EXPECT_EQ(d.mid(87, 1), u"1"_s);
    EXPECT_EQ(d.mid(105, 1), u" "_s);

    // A negative quantity is written as its absolute value with the return flag; a zero
    // price and a zero rate mark the row.
    const QString n = l[2];
    // For the row at -2 the quantity is 2 in hundredths; positions 83-85 read 100, 87 reads 6
    // instead of 1, and 105 holds the return flag.
    EXPECT_EQ(n.mid(54, 7), u"0000200"_s);
    EXPECT_EQ(n.mid(83, 3), u"100"_s);
    EXPECT_EQ(n.mid(87, 1), u"6"_s);
    EXPECT_EQ(n.mid(105, 1), u"1"_s);

    // A credit note marks every row as a return, positive quantities included.
    m_t.NotaCreditoOk = true;
    // The header's type letter at 93 changes to N, and row 1 keeps its positive quantity 0000300
    // but gets the return flag.
    const QStringList nc = RigheFilconadFisso(m_t, righe, m_c, 2, u"F100"_s, u"COOP9"_s);
    ASSERT_EQ(nc.size(), 3);
    EXPECT_EQ(nc[0].mid(93, 1), u"N"_s);
    EXPECT_EQ(nc[1].mid(105, 1), u"1"_s);
    EXPECT_EQ(nc[1].mid(54, 7), u"0000300"_s);
}

TEST_F(FilconadScrittura, BuiltInWidthsAndTypeSevenProgressive)
{
    RigheDoc righe;
    righe.push_back(rigaFilconad(u"A1"_s, u"Pane"_s, 1, 2));
    righe.push_back(rigaFilconad({}, u"DDT N. 3 DEL 04/02/2024"_s));
    righe.push_back(rigaFilconad(u"X9"_s, u"Latte"_s, 1, 2));
    struct Caso {
        int tipo;
        int testata;
        int dettaglio;
    };
    // Type 3 uses 100 characters for both records, type 4 uses 128 for headers and 100 for
    // details, and the other types use 128. The first article has no reference before it, so a
    // header opens it: article, reference, article gives header, detail, header, detail.
    for (const Caso k :
         {Caso{1, 128, 128}, Caso{3, 100, 100}, Caso{4, 128, 100}, Caso{5, 128, 128},
          Caso{7, 128, 128}, Caso{8, 128, 128}, Caso{10, 128, 128}, Caso{11, 128, 128}}) {
        SCOPED_TRACE(k.tipo);
        const QStringList l = RigheFilconadFisso(m_t, righe, m_c, k.tipo, u"F1"_s, {});
        ASSERT_EQ(l.size(), 4);
        EXPECT_EQ(l[0].size(), k.testata);
        EXPECT_EQ(l[1].size(), k.dettaglio);
        EXPECT_EQ(l[2].size(), k.testata);
        // Type 7 leaves the header progressive blank and writes the lookup answer at detail
        // position 80: 012 for A1, and 001 for X9, which gets no answer.
        if (k.tipo == 7) {
            EXPECT_EQ(l[2].mid(2, 5), u"     "_s);
            EXPECT_EQ(l[1].mid(80, 3), u"012"_s);
            EXPECT_EQ(l[3].mid(80, 3), u"001"_s);
        } else {
            // Every other type gives the second header and its detail progressive 2.
            EXPECT_EQ(l[2].mid(2, 5), u"00002"_s);
            EXPECT_EQ(l[3].mid(2, 5), u"00002"_s);
        }
    }
    // One cooperative record per article. Positions 18-28 hold the reference date yymmdd and its
    // number in 5 digits, 24020400003, and zeros when no reference precedes the article.
    const QStringList coop = RigheFilconadCoop(m_t, righe, m_c, u"F1"_s);
    ASSERT_EQ(coop.size(), 2);
    EXPECT_EQ(coop[0].size(), 128);
    EXPECT_EQ(coop[0].mid(18, 11), u"00000000000"_s);
    EXPECT_EQ(coop[0].mid(29, 8), u"     999"_s);
    EXPECT_EQ(coop[1].mid(18, 11), u"24020400003"_s);
    // Type 6 builds no records.
    EXPECT_TRUE(RigheFilconadFisso(m_t, righe, m_c, 6, {}, {}).isEmpty());
}

// Builds a small user layout from catalogue entries: header fields 301, 302, 305 and 313; detail
// fields 1, 6 and 55; totals field 316 followed by a filler 5 blanks wide; totals turned on. The
// expected lines in the tests below follow from these definitions.
TracciatoFilconad tracciatoProva()
{
    const CatalogoCampiFilconad c = CreaCatalogoCampiFilconad({});
    TracciatoFilconad t;
    for (auto& g : t.griglie)
        g = GrigliaVuotaFilconad(RigheGrigliaFilconad);
    auto campo = [&](RecordFilconad r, int i, int codice) {
        // Header codes 300-396 sit at code-300 in the header list, and detail codes at their own
        // number.
        const int k = codice >= 300 ? codice - 300 : codice;
        const CampiFilconad& lista = codice >= 300 ? c.testata : c.dettaglio;
        ApplicaCampoFilconad(t.griglia(r)[i], lista.nomi[k], lista.definizioni[k], false);
    };
    campo(RecordFilconad::Testata, 1, 301);
    campo(RecordFilconad::Testata, 2, 302);
    campo(RecordFilconad::Testata, 3, 305);
    campo(RecordFilconad::Testata, 4, 313);
    campo(RecordFilconad::Dettaglio, 1, 1);
    campo(RecordFilconad::Dettaglio, 2, 6);
    campo(RecordFilconad::Dettaglio, 3, 55);
    campo(RecordFilconad::Totali, 1, 316);
    // The cells are name, start, end, width and type; type NO writes blanks of the width.
    t.griglia(RecordFilconad::Totali)[2] = {u"300  Filler"_s, {}, {}, u"5"_s, u"NO"_s};
    t.opzioni[OpzUsaTotali] = 1;
    return t;
}

TEST_F(FilconadScrittura, Issue71_ImpossibleDatesAndBadWidths)
{
    struct Caso {
        const char* nome;
        QString valore, w, tipo;
        QString atteso;
        bool errore;
    };
    // An impossible date gives the error text cut to the width without raising the flag: "**Erro"
    // in 6 and "**Errore**" in 10. Only the date before a blank is read, so " PV 77" is ignored.
    // Widths that are not digits, or that are too large, raise the flag and give empty text. A
    // width of 9999 is allowed, and a negative width gives empty text without the flag.
    const std::vector<Caso> casi = {
        {"31 February", u"31/02/2024"_s, u"6"_s, u"D"_s, u"**Erro"_s, false},
        {"29 February of a common year", u"29/02/2023"_s, u"6"_s, u"D"_s, u"**Erro"_s, false},
        {"month 13", u"01/13/2024"_s, u"6"_s, u"D"_s, u"**Erro"_s, false},
        {"day 0", u"00/02/2024"_s, u"10"_s, u"D"_s, u"**Errore**"_s, false},
        {"29 February of a leap year", u"29/02/2024"_s, u"6"_s, u"D"_s, u"240229"_s, false},
        // Issue 109: a delivery note's date part going on with its store code.
        {"a date and a store code", u"03/02/2024 PV 77"_s, u"6"_s, u"D"_s, u"240203"_s, false},
        {"a store code after no date", u"31/02/2024 PV 77"_s, u"6"_s, u"D"_s, u"**Erro"_s, false},
        {"width with a letter", u"ab"_s, u"1x"_s, u"A"_s, {}, true},
        {"width of a sum", u"ab"_s, u"1+1"_s, u"A"_s, {}, true},
        {"widest int", u"ab"_s, u"2147483647"_s, u"NO"_s, {}, true},
        {"a billion", u"ab"_s, u"1000000000"_s, u"A"_s, {}, true},
        {"past any int", u"ab"_s, u"99999999999"_s, u"A"_s, {}, true},
        {"the longest record", {}, u"9999"_s, u"NO"_s, QString(9999, u' '), false},
        {"negative", u"ab"_s, u"-3"_s, u"A"_s, {}, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        bool errore = false;
        EXPECT_EQ(FormattaCampoFilconad(k.valore, k.w, k.tipo, {}, {}, u"6"_s, {}, {}, 0, errore),
                  k.atteso);
        EXPECT_EQ(errore, k.errore);
    }

    // A record never grows past the longest one: the hostile fields are left out.
    TracciatoFilconad t = tracciatoProva();
    GrigliaFilconad& totali = t.griglia(RecordFilconad::Totali);
    totali[2] = {u"300  Filler"_s, {}, {}, u"2147483647"_s, u"NO"_s};
    totali[3] = {u"300  Filler"_s, {}, {}, u"1000000000"_s, u"NO"_s};
    totali[4] = {u"300  Filler"_s, {}, {}, u"9980"_s, u"NO"_s};
    totali[5] = {u"300  Filler"_s, {}, {}, u"7"_s, u"NO"_s};
    totali[6] = {u"300  Filler"_s, {}, {}, u"6"_s, u"NO"_s};
    // Field 316 writes the total in 13 characters. Rows 2 and 3 are left out; 13+9980 = 9993 fits,
    // 7 more would reach 10000 so that row is dropped, and the final 6 ends exactly at 9999.
    const QStringList l = RigheFilconadTracciato(m_t, {}, m_c, t, u"F"_s, u"C"_s);
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.last(), u"0000000123450"_s + QString(9980 + 6, u' '));
}

TEST_F(FilconadScrittura, UserLayoutWritesHeadersDetailsAndTotals)
{
    RigheDoc righe;
    righe.push_back(rigaFilconad(u"A1"_s, u"Pane"_s, 1.25, 2));
    righe.push_back(rigaFilconad({}, u"DDT N. 7 DEL 01/02/2024"_s));
    righe.push_back(rigaFilconad(u"A2"_s, u"Latte"_s, 2, 1));
    righe.push_back(rigaFilconad({}, u"DDT N. 8 DEL 02/02/2024"_s));
    TracciatoFilconad t = tracciatoProva();
    m_c.tipoDoc = 1;
    // The first article comes before any reference, so a header with progressive 1 and number
    // 000000 opens the output. Each reference then opens a header with the next progressive and
    // its own number, 7 and then 8. The totals line ends with the total in hundredths and the
    // five-blank filler.
    const QStringList l = RigheFilconadTracciato(m_t, righe, m_c, t, u"F"_s, u"C"_s);
    const QStringList attese = {
        u"0100001000000F"_s, u"0200001250001"_s,  u"0100002000007F"_s,
        u"0200002000002"_s,  u"0100003000008F"_s, u"0000000123450     "_s,
    };
    EXPECT_EQ(l, attese);

    // Without header records the progressive number still counts the references.
    t.opzioni[OpzUsaTestata] = 0;
    const QStringList s = RigheFilconadTracciato(m_t, righe, m_c, t, u"F"_s, u"C"_s);
    EXPECT_EQ(s, (QStringList{u"0200001250001"_s, u"0200002000002"_s, u"0000000123450     "_s}));

    // A credit note takes the first value of the type default.
    t.opzioni[OpzUsaTestata] = 1;
    m_t.NotaCreditoOk = true;
    EXPECT_EQ(RigheFilconadTracciato(m_t, righe, m_c, t, u"F"_s, u"C"_s).value(0),
              u"0100001000000N"_s);
}

TEST_F(FilconadScrittura, AskedProgressiveNumberIsAskedOncePerRun)
{
    TracciatoFilconad t = tracciatoProva();
    const CatalogoCampiFilconad c = CreaCatalogoCampiFilconad({});
    // Index 82 is code 382, which replaces the progressive at header row 2 with a number asked
    // from the user.
    ApplicaCampoFilconad(t.griglie[0][2], c.testata.nomi[82], c.testata.definizioni[82], false);
    RigheDoc righe;
    righe.push_back(rigaFilconad({}, u"DDT N. 7 DEL 01/02/2024"_s));
    righe.push_back(rigaFilconad({}, u"DDT N. 8 DEL 02/02/2024"_s));
    int domande = 0;
    m_c.leggiNumero = [&](int predefinito) {
        ++domande;
        EXPECT_EQ(predefinito, 1);
        return 40;
    };
    const QStringList l = RigheFilconadTracciato(m_t, righe, m_c, t, {}, {});
    // The callback is asked once, with 1 as the suggestion, and its answer 40 numbers the two
    // headers 40 and 41.
    EXPECT_EQ(domande, 1);
    ASSERT_GE(l.size(), 2);
    EXPECT_EQ(l[0].mid(2, 5), u"00040"_s);
    EXPECT_EQ(l[1].mid(2, 5), u"00041"_s);
}

TEST_F(FilconadScrittura, CodesComeFromTheSettingsOrTheAdditionalData)
{
    ParametriFilconad p;
    // The setting holds "supplier|cooperative", and each part is trimmed.
    p.CodiceFornitoreGdo = u" 55 | 66 "_s;
    p.TipoTracciatoFilconad = 4;
    CodiciFilconad k = CodiciFilconadDoc(m_t, p);
    EXPECT_EQ(k.fornitore, u"55"_s);
    EXPECT_EQ(k.cooperativa, u"66"_s);
    EXPECT_EQ(k.tipo, 4);

    // With this option the codes come from RISPOSTE3[27] and the type from RISPOSTE3[28].
    p.PiuCodiciFornitore = true;
    m_t.RISPOSTE3[27] = u"123|456"_s;
    m_t.RISPOSTE3[28] = u"101"_s;
    k = CodiciFilconadDoc(m_t, p);
    EXPECT_EQ(k.fornitore, u"123"_s);
    EXPECT_EQ(k.cooperativa, u"456"_s);
    EXPECT_EQ(k.tipo, 101);

    m_t.RISPOSTE3[28] = u"x"_s;
    // A non-numeric type gives 0 and reports the value through the presenter.
    EXPECT_EQ(CodiciFilconadDoc(m_t, p).tipo, 0);
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"Valore numerico errato (x)"_s));
}

TEST_F(FilconadScrittura, ExportEntryDispatchesAndRefusesUnknownTypes)
{
    stato().Testata.REC = m_t;
    stato().Righe.clear();
    stato().Righe.push_back(rigaFilconad(u"A1"_s, u"Pane"_s, 1, 2));
    const QString file = m_dir.path() + u"/FILCONAD-2"_s;
    m_c.parametri.CodiceFornitoreGdo = u"F1"_s;
    m_c.parametri.TipoTracciatoFilconad = 2;
    // Type 2 writes one header and one detail, so the file has two CRLF line ends.
    ExportFilconadDocument(file, m_c, true);
    EXPECT_EQ(leggiFilconadScritto(file).count("\r\n"), 2);

    m_c.parametri.TipoTracciatoFilconad = 0;
    // Type 0 and a user type with no layout file are refused with a message.
    ExportFilconadDocument(file, m_c, true);
    EXPECT_TRUE(m_presenter.texts().contains(u"Errore: Tracciato Record non previsto = 0"_s))
        << m_presenter.texts().join(u"|"_s).toStdString();

    m_c.parametri.TipoTracciatoFilconad = 105;
    ExportFilconadDocument(file, m_c, true);
    EXPECT_TRUE(
        m_presenter.texts().contains(u"Errore: File Tracciato Record non definito (Tipo = 105)"_s));

    QString edi;
    m_c.parametri.TipoTracciatoFilconad = 9;
    // Type 9 also calls the EDI service with the supplier code, and still writes the same two
    // lines.
    serviziFilconad().EsportaFatturaEDI = [&](const QString& f) {
        edi = f;
        return true;
    };
    ExportFilconadDocument(file, m_c, true);
    EXPECT_EQ(edi, u"F1"_s);
    EXPECT_EQ(leggiFilconadScritto(file).count("\r\n"), 2);

    // The log line carries the type and both quoted codes.
    const QString log = RigaLogFilconad(2, u"F1"_s, u"C2"_s);
    EXPECT_TRUE(log.startsWith(u"   Filconad TpRec=2  CodForn=\"F1\"  CodCoop=\"C2\"    Doc "_s));

    // One file for several documents: the second export is added.
    m_c.parametri.TipoTracciatoFilconad = 2;
    m_c.parametri.FilconadUnico = true;
    // With FilconadUnico the export appends instead of replacing, so the two lines become four.
    ExportFilconadDocument(file, m_c, true);
    EXPECT_EQ(leggiFilconadScritto(file).count("\r\n"), 4);
}

TEST_F(FilconadScrittura, FullDiskLeavesTheExportFileAsItWas)
{
    const QString file = m_dir.path() + u"/FILCONAD-2"_s;
    QStringList righe;
    for (int i = 0; i < 100; ++i)
        righe.append(QString(128, u'x'));
    ASSERT_TRUE(ScriviFileFilconad(file, righe.mid(0, 2), false).ok);
    const QByteArray vecchio = leggiFilconadScritto(file);
    for (bool unico : {false, true}) {
        SCOPED_TRACE(unico);
        // A 2000-byte limit cannot hold 100 lines of 128 characters. Both the replacing and the
        // appending write fail with exit code 1 and leave the two-line file exactly as it was.
        const testsupport::ChildOutcome o = testsupport::runInChild(
            [&](QByteArray&) { return ScriviFileFilconad(file, righe, unico).ok ? 0 : 1; },
            rlim_t(2000));
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(leggiFilconadScritto(file), vecchio);
    }
}

}  // namespace

TEST_F(FilconadScrittura, FixedFieldsCutPadAndDropPointsWhateverTheirText)
{
    // Texts longer than their field are cut, blanks around them dropped, points and spaces
    // left out of numbers, a minus kept where the digits put it.
    const QString lunga = u"  Descrizione molto lunga che non entra nei trenta  "_s;
    RigheDoc righe;
    // Price -1.5 in thousandths is -1500, zero-filled to 9 with the minus after the zeros:
    // 0000-1500, and 1 × -1.5 gives the same amount. The code is trimmed and cut to its first 15
    // characters.
    righe.push_back(rigaFilconad(u" CODICEARTICOLOLUNGO "_s, lunga, 1, -1.5));
    // 1234567 fills the quantity field exactly, and 0.001 in thousandths is 000000001. The tabs
    // around "x" are dropped.
    righe.push_back(rigaFilconad(u"A.1 2"_s, u"\tx\t"_s, 1234567, 0.001));
    const QStringList l = RigheFilconadFisso(m_t, righe, m_c, 2, u" F 1 "_s, u"C"_s);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].mid(31, 15), u"F 1"_s.rightJustified(15));
    const QString d = l[1];
    ASSERT_EQ(d.size(), 128);
    EXPECT_EQ(d.mid(7, 15), u"CODICEARTICOLOL"_s);
    EXPECT_EQ(d.mid(22, 30), lunga.trimmed().left(30));
    EXPECT_EQ(d.mid(61, 9), u"0000-1500"_s);
    EXPECT_EQ(d.mid(70, 9), u"0000-1500"_s);
    const QString e = l[2];
    ASSERT_EQ(e.size(), 128);
    EXPECT_EQ(e.mid(7, 15), u"A.1 2"_s.rightJustified(15));
    EXPECT_EQ(e.mid(22, 30), u"x"_s.leftJustified(30));
    EXPECT_EQ(e.mid(54, 7), u"1234567"_s);
    EXPECT_EQ(e.mid(61, 9), u"000000001"_s);

    // In the cooperative records the code is cut to 6 characters, and for A.1 2 the point and
    // space are dropped, giving A12 right-justified.
    const QStringList coop = RigheFilconadCoop(m_t, righe, m_c, u"F1"_s);
    ASSERT_EQ(coop.size(), 2);
    EXPECT_EQ(coop[0].mid(39, 6), u"CODICE"_s);
    EXPECT_EQ(coop[1].mid(37, 2), u"01"_s);
    EXPECT_EQ(coop[1].mid(39, 6), u"   A12"_s);
}

TEST_F(FilconadScrittura, Issue91_TheLogLineCarriesItsDateAndWorkstationOnce)
{
    stato().Testata.REC = m_t;
    stato().Righe.clear();
    stato().Righe.push_back(rigaFilconad(u"A1"_s, u"Pane"_s, 1, 2));
    m_c.parametri.CodiceFornitoreGdo = u"F1"_s;
    m_c.parametri.TipoTracciatoFilconad = 2;
    // The buffer is emptied first so that earlier output does not count.
    base::statoLogIO().buffers[9].clear();
    // The date of the heading.
    const QString prima = base::IntestazioneLog().left(10);
    ExportFilconadDocument(m_dir.path() + u"/FILCONAD-2"_s, m_c, true);
    QFile f(base::PercorsoLogModulo(10));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QString scritto = QString::fromLatin1(f.readAll());
    // The heading date and the export line each appear exactly once in the module log.
    EXPECT_EQ(scritto.count(prima), 1) << scritto.toStdString();
    EXPECT_EQ(scritto.count(u"Filconad TpRec=2"_s), 1);
}

TEST_F(FilconadScrittura, Issue91_AnExportFileBusyForAMomentIsWrittenAtTheNextTry)
{
    const QString file = m_dir.path() + u"/FILCONAD-2"_s;
    const QStringList righe{QString(128, u'x'), QString(128, u'y')};
    for (bool unico : {false, true}) {
        SCOPED_TRACE(unico);
        QFile::remove(file);
        // A folder stands in the file's place for a moment.
        ASSERT_TRUE(QDir().mkdir(file));
        std::thread libera([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            QDir().rmdir(file);
        });
        m_presenter.clear();
        const platform::Result r = ScriviFileFilconad(file, righe, unico);
        // Joined before the checks, so the folder is gone and the thread does not outlive the
        // captured names.
        libera.join();
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(leggiFilconadScritto(file).count("\r\n"), 2);
        EXPECT_TRUE(m_presenter.texts().isEmpty());
    }
    // Busy for good: said once, after the third try.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkdir(file));
    m_presenter.clear();
    // A folder that stays makes the write fail, with a single error message naming the path.
    EXPECT_FALSE(ScriviFileFilconad(file, righe, false).ok);
    EXPECT_EQ(m_presenter.texts(), QStringList{u"Errore: Scrittura su "_s + file});
    QDir().rmdir(file);
}

TEST_F(FilconadScrittura, Issue100_AUserTypeHasALayoutFileOnlyWhenTheListNamesIt)
{
    struct Caso {
        const char* nome;
        std::optional<QStringList> lista;  // nullopt: no "ListaNfPfc.dat"
        int tipo;
        int voci;  // entries of the type choice
    };
    // A user type needs a named entry in the list. No list, a number past the list, or an empty
    // entry all mean no layout file, even though Default.pfc exists. The type choice has 12 fixed
    // entries plus one per list line.
    const std::vector<Caso> casi = {
        {"no list", std::nullopt, 101, 12},
        {"two names", QStringList{u"A"_s, u"B"_s}, 103, 14},
        {"a removed name", QStringList{u"A"_s, u""_s, u"C"_s}, 102, 15},
    };
    stato().Testata.REC = m_t;
    stato().Righe.clear();
    stato().Righe.push_back(rigaFilconad(u"A1"_s, u"Pane"_s, 1, 2));
    const QString file = m_dir.path() + u"/FILCONAD-U"_s;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QFile::remove(NomeFileListaFilconad());
        if (k.lista) {
            ASSERT_TRUE(SalvaListaTracciatiFilconad(*k.lista).ok);
        }
        // A layout file of the name a new installation's list window shows is no layout here.
        ASSERT_TRUE(SalvaTracciatoFilconad(m_dir.path() + u"/Default.pfc"_s, tracciatoProva()).ok);

        EXPECT_TRUE(NomeFileTracciatoFilconad(k.tipo).isEmpty());
        QStringList tipi;
        CaricaTipiTracciatoFilconad(tipi);
        EXPECT_EQ(tipi.size(), k.voci);
        EXPECT_FALSE(tipi.join(u'|').contains(u"Default"_s));

        m_presenter.clear();
        m_c.parametri.TipoTracciatoFilconad = k.tipo;
        ExportFilconadDocument(file, m_c, true);
        // The refused type gives exactly one message, and no export file is created.
        EXPECT_EQ(m_presenter.texts(),
                  QStringList{u"Errore: File Tracciato Record non definito (Tipo = "_s +
                              QString::number(k.tipo) + u')'});
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST_F(FilconadScrittura, Issue100_RecordsAfterARowThatIsNoReferenceLeaveTheReferenceEmpty)
{
    TracciatoFilconad t;
    for (auto& g : t.griglie)
        g = GrigliaVuotaFilconad(RigheGrigliaFilconad);
    // The cells are name, start, end, width 6, type A, an empty cell and alignment 3, which
    // right-aligns.
    const RigaFilconad rif{u"305  Rif. Numero DdT"_s, {}, {}, u"6"_s, u"A"_s, {}, u"3"_s};
    t.griglia(RecordFilconad::Dettaglio)[1] = {
        u"01  Tipo Record"_s, {}, {}, u"2"_s, u"A"_s, {}, {}, {}, u"02"_s};
    t.griglia(RecordFilconad::Dettaglio)[2] = rif;
    t.griglia(RecordFilconad::Totali)[1] = rif;
    t.opzioni[OpzUsaTotali] = 1;
    ASSERT_TRUE(SalvaListaTracciatiFilconad({u"Prova"_s}).ok);
    ASSERT_TRUE(SalvaTracciatoFilconad(m_dir.path() + u"/Prova.pfc"_s, t).ok);

    stato().Testata.REC = m_t;
    stato().Righe.clear();
    stato().Righe.push_back(rigaFilconad({}, u"DDT N. 12 DEL 03/02/2024"_s));
    stato().Righe.push_back(rigaFilconad(u"A1"_s, u"Pane"_s, 1, 2));
    const QString file = m_dir.path() + u"/FILCONAD-U"_s;
    m_c.parametri.TipoTracciatoFilconad = 101;
    ExportFilconadDocument(file, m_c, true);
    // The detail and totals records come after the article row, which is not a reference, so the
    // 6-wide reference is left blank: "02" plus six blanks, then six blanks.
    EXPECT_EQ(leggiFilconadScritto(file), QByteArray("02      \r\n      \r\n"))
        << m_presenter.texts().join(u'|').toStdString();

    // The reference row itself still names its reference.
    t.griglia(RecordFilconad::Testata)[1] = rif;
    ASSERT_TRUE(SalvaTracciatoFilconad(m_dir.path() + u"/Prova.pfc"_s, t).ok);
    QFile::remove(file);
    ExportFilconadDocument(file, m_c, true);
    // With the reference in the header grid, the reference row writes its number 12 right-aligned
    // in 6 ahead of the other records.
    EXPECT_EQ(leggiFilconadScritto(file), QByteArray("    12\r\n02      \r\n      \r\n"));
}

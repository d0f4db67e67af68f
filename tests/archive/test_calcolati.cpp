/*
 * Tests computed fields. ValutaFormula evaluates one formula against a record: field keys, date
 * and settings macros, RISPOS, a leading hash or equals sign and COD( digit encoding.
 * CodificaCifre is tested on its own. RicalcolaCampiCalcolati recomputes every formula of a record
 * in passes, following chains and stopping rings. The engine's rewrite and update calls recompute
 * before storing. The fixture fixes the working date to 15 March 2026 and builds a six-field
 * articles descriptor.
 */
#include "archive/calcolati.h"
#include "archivio_fixture.h"
#include "base/date.h"
#include "base/impostazioni.h"

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

class Calcolati : public ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        base::statoDate().oggiFisso = QDate(2026, 3, 15);
        // With the working date equal to today, the macros below give 15/03/2026 and the days
        // around it.
        base::statoDate().DataLavoroOggiOk = true;
        base::ImpostaDataLavoro();
        m_arc = CreaDescrittoreArchivio(AArticoli78, u"ARTICOLI"_s);
        archiviotest::impostaCampi(*m_arc, {{"Codice", 10},
                                            {"Prezzo 1", 12, 1, 12},
                                            {"Prezzo 2", 12, 1, 12},
                                            {"Note", 30},
                                            {"Sconto", 8, 1, 12},
                                            {"Descrizione", 30}});
    }

    REC_254 record(std::initializer_list<std::pair<int, const char*>> valori,
                   bool pieno = true) const
    {
        // pieno true starts from the full blank text. false starts empty and lets ScriviCampoPos
        // pad up to each field, like a record as the engine appends it.
        REC_254 r;
        AzzeraTestoRecord(r, pieno);
        for (const auto& [pos, valore] : valori)
            ScriviCampoPos(m_arc.get(), r, QString::fromUtf8(valore), pos);
        return r;
    }

    QString campo(const REC_254& r, int pos) const
    {
        return TestoCampoPosTrim(m_arc.get(), r.s, pos);
    }

    std::unique_ptr<RecArchivio> m_arc;
};

TEST_F(Calcolati, FormulasGiveTheirValues)
{
    struct Caso {
        const char* nome;
        int pos;
        const char* corrente;
        const char* formula;
        QString atteso;
    };
    // Positions: 1 Codice, 2 Prezzo 1 = 10, 3 Prezzo 2 = 2.5, 5 Sconto empty, 6 Descrizione.
    // Position 4, Note, is left blank.
    const REC_254 r = record({{1, "AB12"}, {2, "10"}, {3, "2.5"}, {5, ""}, {6, "Vite 50%"}});
    base::impostazioni().NomePostazione = u"Cassa 2"_s;
    base::impostazioni().NomeAzienda = u"Rossi Srl"_s;
    // The COD( case uses a key of eleven letters for the digits 0 to 9 and the comma, so Prezzo 1
    // = 10 becomes B then A. RISPOS with 10 - 10 = 0 keeps the current 7,00, and with 10 - 4 = 6
    // takes 6,00.
    const std::vector<Caso> casi{
        {"a field key times 2 formatted with the field's decimals", 3, "", "[prezzo 1]*2",
         u"20,00"_s},
        {"a decimal point read as the decimal comma", 2, "", "[Prezzo 2]*2", u"5,00"_s},
        {"an empty numeric field counts as 0", 2, "", "[Sconto]+4", u"4,00"_s},
        {"a date macro makes a text", 2, "", "[DATA OGGI]", u"15/03/2026"_s},
        {"moved working dates", 4, "", "[DATA IERI] [DATA DOMANI] [DATA AVANTIERI]",
         u"14/03/2026 16/03/2026 13/03/2026"_s},
        {"the day after tomorrow", 4, "", "[data dopodomani]", u"17/03/2026"_s},
        {"the station and the company make a text", 2, "", "[POSTAZIONE] [NOME AZIENDA]",
         u"Cassa 2 Rossi Srl"_s},
        {"a text field's formula gives text", 4, "", "[CODICE]-X", u"AB12-X"_s},
        {"the percent sign of a value is dropped", 4, "", "[DESCRIZIONE]", u"Vite 50"_s},
        {"RISPOS keeps the value when the result is not above 0", 2, "7,00", "RISPOS [PREZZO 1]-10",
         u"7,00"_s},
        {"RISPOS takes a positive result", 2, "7,00", "RISPOS [PREZZO 1]-4", u"6,00"_s},
        {"a formula that does not evaluate keeps its text", 2, "", "[PREZZO 1]*(", u"10*("_s},
        {"an unknown field key stays", 4, "", "[NESSUNO]", u"NESSUNO]"_s},
        {"a hash is dropped before the rest", 2, "", "# [PREZZO 1]+1", u"11,00"_s},
        {"COD( encodes digits", 4, "", "COD(ABCDEFGHIJK)[PREZZO 1]", u"BA"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QString risultato;
        // The position decides whether the result is formatted as a number with decimals or left
        // as text.
        ValutaFormula(m_arc.get(), c.pos, QString::fromUtf8(c.corrente),
                      QString::fromUtf8(c.formula), risultato, r);
        EXPECT_EQ(risultato, c.atteso);
    }
}

TEST_F(Calcolati, Issue87_DocumentMacrosAndTheEqualsSignAreReadAsTheRecordEditorReadsThem)
{
    base::impostazioni().Firma1 = u"Mario Rossi"_s;
    const REC_254 r = record({{1, "AB12"}, {2, "10"}});
    struct Caso {
        const char* nome;
        int pos;
        const char* formula;
        QString atteso;
    };
    // In a text field a plain result is written in capitals, as "x" becoming "X" shows, while the
    // signature keeps its case. With = in numeric field 3 the key is replaced but 10*2 is not
    // computed.
    const std::vector<Caso> casi{
        {"a signature keeps the case of the settings", 4, "[Firma 1]", u"Mario Rossi"_s},
        {"a document macro in a numeric field gives text", 3, "[FIRMA 1] [PREZZO 1]",
         u"Mario Rossi 10"_s},
        {"an empty document value", 4, "[NUM DOC]x", u"X"_s},
        {"= gives the text after it", 4, "=[Codice]", u"AB12"_s},
        {"= in a numeric field is not evaluated", 3, "=[PREZZO 1]*2", u"10*2"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QString risultato;
        ValutaFormula(m_arc.get(), c.pos, {}, QString::fromUtf8(c.formula), risultato, r);
        EXPECT_EQ(risultato, c.atteso);
    }
}

TEST_F(Calcolati, CodificaCifreReplacesDigitsAndCommaByTheKey)
{
    struct Caso {
        QString testo, atteso;
    };
    for (const Caso& c : {
             // Digit d becomes the (d+1)th key letter and the comma the eleventh: 1, 2, 0, comma,
             // 5 give B C A K F. The text is trimmed and other characters such as x are kept. A
             // key shorter than eleven letters leaves the text as it is, and so does a missing
             // closing parenthesis, apart from the trim.
             Caso{u"COD(ABCDEFGHIJK)120,5"_s, u"BCAKF"_s},
             Caso{u"  COD(ABCDEFGHIJK) 9x0 "_s, u"JxA"_s},
             Caso{u"COD(ABCDEFGHIJK)"_s, QString()},
             Caso{u"COD(ABC)12"_s, u"COD(ABC)12"_s},
             Caso{u" COD(ABCDEFGHIJ "_s, u"COD(ABCDEFGHIJ"_s},
         }) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(CodificaCifre(c.testo), c.atteso);
    }
}

TEST_F(Calcolati, RecalculationFollowsChainsAndSkipsFilledHashFields)
{
    m_arc->DatiCampi[3].LFORM = u"[Prezzo 1]*2"_s;
    m_arc->DatiCampi[5].LFORM = u"[Prezzo 2]+1"_s;  // after Prezzo 2 has its new value
    m_arc->DatiCampi[4].LFORM = u"#[CODICE] nota"_s;
    m_arc->DatiCampi[6].LFORM = u"#[CODICE] descr"_s;

    REC_254 r = record({{1, "A1"}, {2, "10"}, {6, "tenuta"}});
    // Within one pass field 3 is computed before field 5, so 10*2 = 20 feeds 20 + 1 = 21. Hash
    // field 4 was empty and is filled in capitals; hash field 6 already held "tenuta" and is
    // skipped.
    RicalcolaCampiCalcolati(m_arc.get(), r);
    EXPECT_EQ(campo(r, 3), u"20,00"_s);
    EXPECT_EQ(campo(r, 5), u"21,00"_s);
    EXPECT_EQ(campo(r, 4), u"A1 NOTA"_s);
    EXPECT_EQ(campo(r, 6), u"tenuta"_s);

    // A result of 0 is written blank, and a blank counts as the "0" already there.
    m_arc->DatiCampi[3].LFORM = u"[Prezzo 1]*0"_s;
    m_arc->DatiCampi[5].LFORM.clear();
    REC_254 zero = record({{2, "10"}, {3, "0"}});
    RicalcolaCampiCalcolati(m_arc.get(), zero);
    EXPECT_EQ(campo(zero, 3), u"0"_s);
}

TEST_F(Calcolati, TextFieldsTakeTheirTransformation)
{
    m_arc->DatiCampi[6].ARRNM = 1;
    // The value read from Note, "vite", comes back in capitals with the rest of the formula.
    m_arc->DatiCampi[6].LFORM = u"[[Note] extra"_s;
    REC_254 r = record({{4, "vite"}});
    RicalcolaCampiCalcolati(m_arc.get(), r);
    EXPECT_EQ(campo(r, 6), u"VITE EXTRA"_s);
}

TEST_F(Calcolati, FormulasFeedingEachOtherInARingStopAfterTheLastPass)
{
    m_arc->DatiCampi[2].LFORM = u"[Prezzo 2]+1"_s;
    m_arc->DatiCampi[3].LFORM = u"[Prezzo 1]+1"_s;
    REC_254 r = record({{2, "0"}, {3, "0"}});
    // Pass 1 gives field 2 = 0 + 1 = 1 and field 3 = 1 + 1 = 2; pass 2 gives 3 and 4. After N
    // passes they hold 2N - 1 and 2N.
    RicalcolaCampiCalcolati(m_arc.get(), r);
    // Each pass raises both fields: the first by 2 and the second by 2.
    EXPECT_EQ(campo(r, 2), QString::number(2 * MaxPassateFormule - 1) + u",00"_s);
    EXPECT_EQ(campo(r, 3), QString::number(2 * MaxPassateFormule) + u",00"_s);
}

TEST_F(Calcolati, TheEngineRecalculatesBeforeRewriting)
{
    m_arc->TP_ARC = 0;
    archiviotest::impostaCampi(*m_arc, {{"Prezzo 1", 6, 1, 0}, {"Prezzo 2", 6, 1, 0}});
    m_arc->DatiCampi[2].LFORM = u"[Prezzo 1]*3"_s;
    // A real archive file is created and one record appended, and the element is linked to it by
    // its number so the engine can find the record to rewrite.
    ASSERT_TRUE(CREA_ARC_REC2(*m_arc, u"ARTICOLI"_s, 0, true).ok);
    std::int32_t numero = 0;
    ASSERT_EQ(AccodaRecordArchivio(*m_arc, record({{1, "1"}}, false), numero), 0);
    ELEM* e = newElement(*m_arc);
    linkAfter(*m_arc, nullptr, e);
    e->NUM_REC = 0;
    e->CodiceInt = numero;

    // Prezzo 1 = 4 gives 4*3 = 12 in the element and in the file.
    ASSERT_TRUE(RiscriviElemento(*m_arc, e, record({{1, "4"}}, false)).ok);
    EXPECT_EQ(campo(e->STR_ELEM, 2), u"12"_s);
    REC_254 letto;
    // The archive must be open to read the record back; AggiornaElemento then runs with it still
    // open, and it is closed after the second read.
    ASSERT_TRUE(ApriArchivio(*m_arc, true, false));
    ASSERT_TRUE(LEGGI_ARC_REC(*m_arc, 0, letto, numero).ok);
    EXPECT_EQ(campo(letto, 2), u"12"_s);

    ASSERT_TRUE(AggiornaElemento(*m_arc, e, record({{1, "5"}}, false)).ok);
    ASSERT_TRUE(LEGGI_ARC_REC(*m_arc, 0, letto, numero).ok);
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
    EXPECT_EQ(campo(e->STR_ELEM, 2), u"15"_s);
    EXPECT_EQ(campo(letto, 2), u"15"_s);
}

// A rewrite that nobody sees cut a computed value to its field: a price lost its last
// figures and a date its year.
TEST_F(Calcolati, Issue109_AComputedValueLongerThanItsFieldIsNeverStoredCut)
{
    m_arc->TP_ARC = 0;
    // Prezzo 1 is 6 wide, Prezzo 2 7, Giorno 5 and Nota 8.
    archiviotest::impostaCampi(
        *m_arc, {{"Prezzo 1", 6, 1, 12}, {"Prezzo 2", 7, 1, 12}, {"Giorno", 5}, {"Nota", 8}});
    m_arc->DatiCampi[2].LFORM = u"[Prezzo 1]*2"_s;
    m_arc->DatiCampi[3].LFORM = u"[DATA OGGI]"_s;
    m_arc->DatiCampi[4].LFORM = u"[[Giorno]+"_s;
    ASSERT_TRUE(CREA_ARC_REC2(*m_arc, u"ARTICOLI"_s, 0, true).ok);
    std::int32_t numero = 0;
    ASSERT_EQ(AccodaRecordArchivio(*m_arc, record({{3, "lun"}}, false), numero), 0);
    ELEM* e = newElement(*m_arc);
    linkAfter(*m_arc, nullptr, e);
    e->NUM_REC = 0;
    e->CodiceInt = numero;

    // 617*2 = 1234 is stored as "1234,00", seven bytes without a thousands separator, so it fits
    // Prezzo 2. The date "15/03/2026" is ten bytes and does not fit Giorno, so the field keeps
    // "lun". "lun+" fits Nota's eight bytes.
    ASSERT_TRUE(RiscriviElemento(*m_arc, e, record({{1, "617"}, {3, "lun"}}, false)).ok);
    REC_254 letto;
    ASSERT_TRUE(ApriArchivio(*m_arc, true, false));
    ASSERT_TRUE(LEGGI_ARC_REC(*m_arc, 0, letto, numero).ok);
    EXPECT_TRUE(CHIUDI_ARC_REC(*m_arc));
    struct Atteso {
        const char* nome;
        int pos;
        QString valore;
    };
    for (const Atteso& a : {Atteso{"a number drops its thousands separators", 2, u"1234,00"_s},
                            Atteso{"a date that does not fit leaves the field", 3, u"lun"_s},
                            Atteso{"a text that fits is stored", 4, u"lun+"_s}}) {
        SCOPED_TRACE(a.nome);
        EXPECT_EQ(campo(letto, a.pos), a.valore);
        EXPECT_EQ(campo(e->STR_ELEM, a.pos), a.valore);
    }
}

}  // namespace

/*
 * Tests reading and writing the fields of a record text, by position or by standard number, and
 * lookups through list elements. The fixture builds a five-field clients descriptor whose standard
 * names equal its field names, so number n and position n name the same field, and a 46-byte
 * sample record. Other tests cover writing with cleanup and cutting, field properties and names,
 * dropping the quick search, comparing an element's code, and the articles' short description.
 */
#include "archivio_fixture.h"
#include "base/date.h"

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;

namespace {

class Campi : public archiviotest::ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        m_arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
        archiviotest::impostaCampi(*m_arc, {{"Codice", 6},
                                            {"Ragione Sociale", 12},
                                            {"Prezzo", 8, 1, 10},
                                            {"Data", 8},
                                            {"Note", 12}});
        // Copying the names makes number n map to position n, so the Num and Pos readers must
        // agree.
        for (int n = 1; n <= 5; ++n)
            m_arc->NomeCampiDef3[std::size_t(n)] = m_arc->DatiCampi[std::size_t(n)].NomeCampo;
        RicalcolaMappaCampi(*m_arc);
        // Bytes 1-6 code, 7-18 name with a Latin-1 è, 19-26 price, 27-34 date and 35-46 a note
        // holding "//".
        m_testo.s =
            "C001  " + QByteArray("  Caff\xe8 Bar ") + "  12,50 " + "01/02/24" + "123 //prima ";
    }

    std::unique_ptr<RecArchivio> m_arc;
    REC_254 m_testo;
};

}  // namespace

TEST_F(Campi, FieldsAreReadRawOrTrimmedByPositionOrNumber)
{
    const RecArchivio* a = m_arc.get();
    // The raw reader keeps the padding; the trimmed reader decodes Latin-1 and strips blanks.
    EXPECT_EQ(TestoCampoPos(a, m_testo.s, 2), QByteArray("  Caff\xe8 Bar "));
    EXPECT_EQ(TestoCampoPosTrim(a, m_testo.s, 2), u"Caffè Bar"_s);
    EXPECT_EQ(TestoCampoNum(m_testo.s, a, 1), "C001  ");
    EXPECT_EQ(TestoCampoNumTrim(m_testo.s, a, 1), u"C001"_s);
    EXPECT_EQ(TestoCampoNumRec(a, m_testo, 4), u"01/02/24"_s);
    // SenzaNota cuts the field at "//" and trims, leaving "123"; the plain trimmed reader keeps
    // the note.
    EXPECT_EQ(TestoCampoPosSenzaNota(a, m_testo.s, 5), u"123"_s);
    EXPECT_EQ(TestoCampoNumSenzaNota(m_testo.s, a, 2), u"Caffè Bar"_s);
    EXPECT_EQ(TestoCampoPosTrim(a, m_testo.s, 5), u"123 //prima"_s);
    // Any position outside 1 to 5 gives an empty result.
    for (const int pos : {0, 6, -1, 241}) {
        SCOPED_TRACE(pos);
        EXPECT_TRUE(TestoCampoPos(a, m_testo.s, pos).isEmpty());
        EXPECT_TRUE(TestoCampoPosTrim(a, m_testo.s, pos).isEmpty());
        EXPECT_TRUE(NomeCampoPos(a, pos).isEmpty());
    }
    EXPECT_TRUE(TestoCampoPos(nullptr, m_testo.s, 1).isEmpty());
    // A text shorter than the field gives what it has.
    EXPECT_EQ(TestoCampoPos(a, "C0", 1), "C0");
    EXPECT_TRUE(TestoCampoPos(a, "C0", 2).isEmpty());
}

TEST_F(Campi, ElementFieldsAndLookups)
{
    ELEM* e = newElement(*m_arc);
    e->CodiceInt = 7;
    e->STR_ELEM = m_testo;
    linkAfter(*m_arc, nullptr, e);
    const RecArchivio* a = m_arc.get();
    EXPECT_EQ(TestoCampoPosElemGrezzo(a, e, 1), "C001  ");
    EXPECT_EQ(TestoCampoNumElemGrezzo(a, e, 1), "C001  ");
    EXPECT_EQ(TestoCampoPosElemTrim(a, e, 2), u"Caffè Bar"_s);
    EXPECT_EQ(TestoCampoNumElemTrim(a, e, 2), u"Caffè Bar"_s);
    EXPECT_EQ(TestoCampoElemTrim(e, a, 2), u"Caffè Bar"_s);
    EXPECT_EQ(CodiceElemento(a, e), u"C001"_s);
    EXPECT_TRUE(TestoCampoPosElemGrezzo(a, nullptr, 1).isEmpty());
    EXPECT_EQ(TestoCampoElemDaCodice(a, 7, 1), u"C001"_s);
    EXPECT_TRUE(TestoCampoElemDaCodice(a, 8, 1).isEmpty());

    // The search matches case-insensitively but not across accents. An invalid position clears a
    // PElemtr set beforehand.
    CercaElementoPerCampo(m_arc.get(), u"caffè bar"_s, 2);
    EXPECT_EQ(m_arc->PElemtr, e);
    CercaElementoPerCampo(m_arc.get(), u"caffe bar"_s, 2);
    EXPECT_EQ(m_arc->PElemtr, nullptr);
    m_arc->PElemtr = e;
    CercaElementoPerCampo(m_arc.get(), u"C001"_s, 99);
    EXPECT_EQ(m_arc->PElemtr, nullptr);

    double x = -1;
    EXPECT_TRUE(ValoreCampoPosElem(a, x, e, 3));
    EXPECT_DOUBLE_EQ(x, 12.5);
    EXPECT_TRUE(ValoreCampoNumElem(x, e, a, 3));
    EXPECT_TRUE(ValoreCampoNum(x, m_testo.s, a, 3));
    EXPECT_DOUBLE_EQ(x, 12.5);
    // Position 9 does not exist, so the call fails and sets the value to 0.
    EXPECT_FALSE(ValoreCampoPos(a, x, m_testo.s, 9));
    EXPECT_EQ(x, 0);
}

TEST_F(Campi, WritingCleansFitsAndReplacesTheFieldOnly)
{
    struct Caso {
        const char16_t* valore;
        QByteArray campo;
    };
    // Leading blanks are dropped, a long value is cut to six bytes, tab and control characters are
    // removed, and € becomes the single byte 0x80. Only the first six bytes differ from the
    // original.
    for (const Caso& c : {Caso{u"  abc", "abc   "}, Caso{u"abcdefgh", "abcdef"},
                          Caso{u"a\tb\x01", "ab    "}, Caso{u"€uro", "\x80uro  "}}) {
        SCOPED_TRACE(QString::fromUtf16(c.valore).toStdString());
        REC_254 t = m_testo;
        ScriviCampoPos(m_arc.get(), t, QString::fromUtf16(c.valore), 1);
        EXPECT_EQ(t.s, c.campo + m_testo.s.mid(6));
    }
    REC_254 t = m_testo;
    ScriviCampoNum(t, u"Bar Sport"_s, m_arc.get(), 2);
    EXPECT_EQ(TestoCampoPos(m_arc.get(), t.s, 2), "Bar Sport   ");
    EXPECT_EQ(t.s.size(), m_testo.s.size());
    // Position 6 and number 150 are out of range and leave the text unchanged.
    ScriviCampoPos(m_arc.get(), t, u"x"_s, 6);
    ScriviCampoNum(t, u"x"_s, m_arc.get(), 150);
    EXPECT_EQ(t.s.left(6), "C001  ");

    // A short text is padded up to the field before it is written.
    REC_254 corto;
    // Writing field 2 into an empty text first pads six blanks for field 1, then "Roma" to twelve
    // bytes.
    ScriviCampoPos(m_arc.get(), corto, u"Roma"_s, 2);
    EXPECT_EQ(corto.s, QByteArray(6, ' ') + "Roma        ");
    EXPECT_EQ(AdattaLunghezzaCampo("ab", 0), QByteArray());
}

TEST_F(Campi, FieldPropertiesAndNames)
{
    const RecArchivio* a = m_arc.get();
    m_arc->DatiCampi[3].LHELP = u"#N"_s;
    m_arc->DatiCampi[3].LFORM = u"[1]*2"_s;
    EXPECT_EQ(NomeCampoPos(a, 3), u"Prezzo"_s);
    EXPECT_EQ(NomeCampoNum(a, 2), u"Ragione Sociale"_s);
    EXPECT_EQ(HelpCampoPos(a, 3), u"#N"_s);
    // Field 3 gives its own value, 10; field 2 falls back to the default passed, 9.
    EXPECT_EQ(DecimaliCampoPos(a, 3, 9), 10);
    EXPECT_EQ(DecimaliCampoPos(a, 2, 9), 9);
    EXPECT_EQ(DecimaliCampoNum(3, 9, a), 10);
    EXPECT_TRUE(CampoHaFormula(a, 3));
    EXPECT_FALSE(CampoHaFormula(a, 2));
    EXPECT_EQ(PosizioneCampoDaNome(a, u"ragione sociale"_s), 2);
    // An unknown name gives 6, one past the five fields.
    EXPECT_EQ(PosizioneCampoDaNome(a, u"Sconto"_s), 6);
    EXPECT_EQ(DecimaliCampoArticolo(3, 4), 4);

    QString data;
    // The same day and month give a two-digit year when the fifth argument is 4 and a four-digit
    // year when it is 2.
    FormattaDataCampo(a, 5, 3, data, 4, 2024);
    EXPECT_EQ(data, u"05/03/24"_s);
    FormattaDataCampo(a, 5, 3, data, 2, 2024);
    EXPECT_EQ(data, u"05/03/2024"_s);
}

TEST_F(Campi, QuickSearchIsDroppedWhenNoElementHasAValue)
{
    m_arc->DAT.ParGestireRicercaRapidaOk = true;
    m_arc->DAT.GestRicercaRapidaOk = true;
    m_arc->DAT.iNcRicRapd = 5;
    // The element's text is only "C001", so field 5 is empty in every element and both flags are
    // cleared.
    ELEM* e = newElement(*m_arc);
    e->STR_ELEM.s = "C001";
    linkAfter(*m_arc, nullptr, e);
    VerificaRicercaRapida(*m_arc);
    EXPECT_FALSE(m_arc->DAT.ParGestireRicercaRapidaOk);
    EXPECT_FALSE(m_arc->DAT.GestRicercaRapidaOk);

    m_arc->DAT.ParGestireRicercaRapidaOk = true;
    // Field 5 of the full sample holds a value, so the switch set again stays on.
    e->STR_ELEM = m_testo;
    VerificaRicercaRapida(*m_arc);
    EXPECT_TRUE(m_arc->DAT.ParGestireRicercaRapidaOk);
}

TEST_F(Campi, CodeComparisonWithoutTextAgreesWithTheTrimmedFieldCaseInsensitive)
{
    ELEM* e = newElement(*m_arc);
    linkAfter(*m_arc, nullptr, e);
    const RecArchivio* a = m_arc.get();
    // Fields mix control characters, Latin-1 accented bytes, a code longer than "C001", blanks, a
    // short text, a non-breaking space and a byte that has no letter in Latin-1. The codes include
    // case and accent pairs and the Kelvin sign.
    const QByteArray campi[] = {"C001  ",
                                " c001 ",
                                "\x01"
                                "C001\t",
                                "C0010 ",
                                "      ",
                                "\xc8"
                                "01   ",
                                "\xe8"
                                "01   ",
                                "\x8a"
                                "x    ",
                                "C0",
                                "C\xa0"
                                "1   ",
                                "ab\x81"
                                "   "};
    const QString codici[] = {u"C001"_s,     u"c001"_s, u"C00"_s,   u"C0010"_s, QString(),
                              u"È01"_s,      u"è01"_s,  u"šX"_s,    u"Š"_s,     u"C\u00a01"_s,
                              u"AB\u0081"_s, u"K"_s,    u"\u212a"_s};
    for (const QByteArray& campo : campi) {
        // The blanks after each field keep the text longer than field 1.
        e->STR_ELEM.s = campo + QByteArray(40, ' ');
        for (const QString& codice : codici) {
            SCOPED_TRACE((QString::fromLatin1(campo.toHex()) + u' ' + codice).toStdString());
            EXPECT_EQ(codiceElementoUguale(a, e, codice),
                      CodiceElemento(a, e).compare(codice, Qt::CaseInsensitive) == 0);
        }
    }
    // A missing element equals only an empty code.
    EXPECT_TRUE(codiceElementoUguale(a, nullptr, QString()));
    EXPECT_FALSE(codiceElementoUguale(a, nullptr, u"C001"_s));
}

TEST_F(Campi, AnArticlesShortDescriptionStandsInForItsDescriptionWhenItHasOne)
{
    auto& articoli = statoArchivi().ArchArticoli;
    // The global articles descriptor is replaced because DescrizioneBreveArticolo takes no archive
    // and works on the global one.
    articoli = CreaDescrittoreArchivio(AArticoli78, u"ARTICOLI"_s);
    archiviotest::impostaCampi(*articoli, {{"Descrizione", 10}, {"Descrizione Breve", 6}});
    articoli->NomeCampiDef3[3] = u"Descrizione"_s;
    struct Caso {
        const char* nome;
        QByteArray testo;
        bool conBreve;
        QString atteso;
    };
    const std::vector<Caso> casi{
        {"short one set", "Vite M6   Vite  ", true, u"Vite"_s},
        {"short one empty", "Vite M6         ", true, u"Vite M6"_s},
        {"no short-description field", "Vite M6   Vite  ", false, u"Vite M6"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Standard number 3 maps to Descrizione at position 1. Number 79 maps to the short
        // description at position 2 only when conBreve is set; otherwise, or when that field is
        // blank, the description is used.
        articoli->NomeCampiDef3[79] = c.conBreve ? u"Descrizione Breve"_s : QString();
        RicalcolaMappaCampi(*articoli);
        ELEM e;
        e.STR_ELEM.s = c.testo;
        EXPECT_EQ(DescrizioneBreveArticolo(&e), c.atteso);
    }
}

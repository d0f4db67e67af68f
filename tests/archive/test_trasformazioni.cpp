/*
 * Checks the text normalisations. TrasformaTesto applies one of the numbered kinds to a value, and
 * NormalizzaValoreCampo applies a field's kind when the field qualifies. Small helpers map
 * province codes to regions, read options, recognise size and colour fields, and pick archive
 * colours from the shared settings.
 */
#include "archive/trasformazioni.h"
#include "archivio_fixture.h"
#include "base/lettere.h"
#include "base/testo.h"

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

using Trasformazioni = ArchivioTest;

TEST_F(Trasformazioni, TrasformaTestoByKind)
{
    struct Caso {
        int tipo;
        QString testo, atteso;
    };
    // Traced kinds: 1 and 2 change the case of the whole text, 3 capitalises only the first
    // letter, and 4 capitalises each word, lowering the letter after an apostrophe and keeping
    // double spaces. 5 and 6 follow MaiuscoleInizialiRomani, with 6 lowering its first letter. 7
    // turns 1.234,50 into 1234.50 and drops spaces, while 8 drops only dots and spaces. 9 keeps
    // digits, 10 letters and digits, 11 also spaces, 12 the leading digits and 13 letters. 0, 14
    // and empty text pass unchanged.
    const std::vector<Caso> casi{
        {1, u"via Roma è"_s, u"VIA ROMA È"_s},
        {2, u"VIA Roma"_s, u"via roma"_s},
        {3, u"MARIO ROSSI"_s, u"Mario rossi"_s},
        {3, u"èlite"_s, u"èlite"_s},
        {4, u"mario de rossi"_s, u"Mario De Rossi"_s},
        {4, u"PIAZZA  d'ITALIA"_s, u"Piazza  D'italia"_s},
        {5, u"via pio xii"_s, base::MaiuscoleInizialiRomani(u"via pio xii"_s)},
        {6, u"via pio xii"_s, u"v"_s + base::MaiuscoleInizialiRomani(u"via pio xii"_s).mid(1)},
        {7, u"1.234,50"_s, u"1234.50"_s},
        {7, u" 12 345,5 "_s, u"12345.5"_s},
        {8, u"1.234,50 €"_s, u"1234,50€"_s},
        {9, u"AB-12 c3"_s, u"123"_s},
        {10, u"AB-12 c3"_s, u"AB12c3"_s},
        {11, u"AB-12 c3"_s, u"AB12 c3"_s},
        {12, u"123abc45"_s, u"123"_s},
        {13, u"AB-12 c3"_s, u"ABc"_s},
        {0, u"Testo"_s, u"Testo"_s},
        {14, u"Testo"_s, u"Testo"_s},
        {1, QString(), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.tipo) + " " + c.testo.toStdString());
        EXPECT_EQ(TrasformaTesto(c.testo, c.tipo), c.atteso);
    }
}

TEST_F(Trasformazioni, OnlyTextFieldsWithAKindUpToSixAreNormalised)
{
    RecArchivio arc;
    archiviotest::impostaCampi(
        arc, {{"Nome", 10, 0, 1}, {"Prezzo", 10, 1, 1}, {"Codice", 10, 0, 7}, {"Note", 10, 0, 0}});
    EXPECT_EQ(NormalizzaValoreCampo(&arc, u"rossi"_s, 1), u"ROSSI"_s);
    EXPECT_EQ(NormalizzaValoreCampo(&arc, u"1.2"_s, 2), u"1.2"_s);
    EXPECT_EQ(NormalizzaValoreCampo(&arc, u"a.b c"_s, 3), u"a.b c"_s);
    EXPECT_EQ(NormalizzaValoreCampo(&arc, u"rossi"_s, 4), u"rossi"_s);
    EXPECT_EQ(NormalizzaValoreCampo(&arc, u"rossi"_s, 9), u"rossi"_s);
}

TEST_F(Trasformazioni, RegioneProvinciaTable)
{
    struct Caso {
        QString codice, regione;
    };
    // Codes match in any letter case. EE and ST give the foreign-state entry, while unknown,
    // one-letter and empty codes give an empty region.
    for (const Caso& c : {
             Caso{u"mi"_s, u"LOMBARDIA"_s},
             Caso{u"XX"_s, QString()},
             Caso{u"EE"_s, u"STATO ESTERO"_s},
             Caso{u"st"_s, u"STATO ESTERO"_s},
             Caso{u"AO"_s, u"VALLE D'AOSTA"_s},
             Caso{u"BZ"_s, u"TRENTINO ALTO ADICE"_s},
             Caso{u"CA"_s, u"SARDEGNA"_s},
             Caso{u"FE"_s, u"EMILIA ROMAGNA"_s},
             Caso{u"EN"_s, u"SICILIA"_s},
             Caso{u"FR"_s, u"LAZIO"_s},
             Caso{u"GO"_s, u"FRIULI VENEZIA GIULIA"_s},
             Caso{u"IS"_s, u"MOLISE"_s},
             Caso{u"KR"_s, u"CALABRIA"_s},
             Caso{u"LU"_s, u"TOSCANA"_s},
             Caso{u"MT"_s, u"BASILICATA"_s},
             Caso{u"NU"_s, u"SARDEGNA"_s},
             Caso{u"OT"_s, u"SARDEGNA"_s},
             Caso{u"PN"_s, u"FRIULI VENEZIA GIULIA"_s},
             Caso{u"PZ"_s, u"BASILICATA"_s},
             Caso{u"RM"_s, u"LAZIO"_s},
             Caso{u"SS"_s, u"SARDEGNA"_s},
             Caso{u"TN"_s, u"TRENTINO ALTO ADICE"_s},
             Caso{u"VV"_s, u"CALABRIA"_s},
             Caso{u"UD"_s, u"FRIULI VENEZIA GIULIA"_s},
             Caso{u"AZ"_s, QString()},
             Caso{u"M"_s, QString()},
             Caso{QString(), QString()},
             Caso{u"WA"_s, QString()},
         }) {
        SCOPED_TRACE(c.codice.toStdString());
        EXPECT_EQ(RegioneProvincia(c.codice), c.regione);
    }
}

TEST_F(Trasformazioni, SmallHelpers)
{
    // Country codes are trimmed first, and neither IT nor a blank counts as foreign.
    EXPECT_TRUE(PaeseEsteroOk(u" de "_s));
    EXPECT_FALSE(PaeseEsteroOk(u" it"_s));
    EXPECT_FALSE(PaeseEsteroOk(u"  "_s));

    EXPECT_TRUE(OpzioneCancelletto(u"A"_s, u"x #a y"_s));
    EXPECT_TRUE(OpzioneCancelletto(u"Q"_s, u"#t"_s));
    EXPECT_FALSE(OpzioneCancelletto(u"a"_s, u"#a"_s));
    EXPECT_FALSE(OpzioneCancelletto(u"B"_s, u"B #A"_s));

    // Colons and dashes become spaces.
    EXPECT_EQ(TogliDuePuntiTrattini(u"10:30-11:00"_s), u"10 30 11 00"_s);

    RecArchivio arc;
    archiviotest::impostaCampi(arc, {{"Codice", 5}, {"Taglia", 5}, {"Colore", 5}});
    // Slots 50 and 51 of CorrCampiDef3 name fields 2 and 3. These count as size and colour fields
    // only once the archive is marked as articles; here field 1 and field 0 never do.
    arc.DAT.CorrCampiDef3[50] = 2;
    arc.DAT.CorrCampiDef3[51] = 3;
    EXPECT_FALSE(CampoTagliaColore(&arc, 2));
    arc.DAT.TipoArchArticoliOk = true;
    EXPECT_FALSE(CampoTagliaColore(&arc, 1));
    EXPECT_TRUE(CampoTagliaColore(&arc, 2));
    EXPECT_TRUE(CampoTagliaColore(&arc, 3));
    EXPECT_FALSE(CampoTagliaColore(&arc, 0));

    // Clients and suppliers take their colours from the shared settings, while staff and articles
    // get fixed values. The true flag passes the colour through LuminositaColore with 60.
    base::impostazioni().ColoreClienti = 0x112233;
    base::impostazioni().ColoreFornitori = 0x445566;
    EXPECT_EQ(ColoreArchivio(AClienti7, false), 0x112233u);
    EXPECT_EQ(ColoreArchivio(AFornitori7, false), 0x445566u);
    EXPECT_EQ(ColoreArchivio(APersonale78, false), 0xFBFBFBu);
    EXPECT_EQ(ColoreArchivio(AArticoli78, false), 0xEFEFEFu);
    EXPECT_EQ(ColoreArchivio(AClienti7, true), base::LuminositaColore(0x112233, 60));
}

}  // namespace

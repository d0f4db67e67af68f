/*
 * Tests the Italian VAT number and fiscal code checks, and the working out of a fiscal code from
 * surname, name, sex, birth date and town code, each as a table of cases.
 */
#include "archive/controlli_fiscali.h"

#include <QDate>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using archive::CalcolaCodiceFiscale;
using archive::CodiceFiscaleValido;
using archive::PartitaIvaValida;

namespace {

struct Caso {
    QString testo;
    bool valido;
};

TEST(ControlliFiscali, VatNumbersNeedTheirCheckDigitAndAKnownOffice)
{
    // For 01234560017 the odd-position digits 0,2,4,6,0 sum to 12 and the even ones 1,3,5,0,1
    // doubled (less 9 when two digits) sum to 11; 23 leaves check digit 7. The three digits before
    // the check, here 001, name the office: 000 and 101 fail even with the right check.
    const std::vector<Caso> casi{
        {u"01234560017"_s, true},    // office 1
        {u"12345671007"_s, true},    // office 100
        {u"07654321202"_s, true},    // office 120
        {u"07654328884"_s, true},    // office 888
        {u"11111119993"_s, true},    // office 999
        {u"0123 4560 017"_s, true},  // blanks do not count
        {u"12345670009"_s, false},   // right check digit, office 000
        {u"12345671015"_s, false},   // right check digit, office 101
        {u"01234560018"_s, false},   // wrong check digit
        {u"0123456001"_s, false},    // ten digits
        {u"0123456001A"_s, false},   // a letter
        {u"IT01234560017"_s, true},  // "IT" checks the eleven digits
        {u"it01234560017"_s, true},  // in any case
        {u"IT01234560018"_s, false},
        {u"IT12345670009"_s, false},
        {u"DE12345678901"_s, true},  // another country: not checked
        {u"FR99999999999"_s, true},
        {u"D112345678901"_s, false},  // no two-letter prefix: an Italian number of 13
        {QString(), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(PartitaIvaValida(c.testo), c.valido);
    }
}

TEST(ControlliFiscali, FiscalCodesNeedTheirCheckCharacter)
{
    // A valid code is sixteen upper-case characters ending in the matching check character; lower
    // case, blanks and other lengths fail.
    const std::vector<Caso> casi{
        {u"RSSMRA85T10A562S"_s, true},
        {u"BNCGPP70A01H501C"_s, true},
        {u"VRDLGU80R15F205O"_s, true},
        {u"RSSMRA85T10A562T"_s, false},  // wrong check character
        {u"rssmra85t10a562s"_s, false},  // lower case is never valid as it stands
        {u"RSSMRA85T10A562"_s, false},   // fifteen characters
        {u"RSSMRA85T10A562SX"_s, false},
        {u"RSSMRA 5T10A562S"_s, false},  // a blank inside
        {u"01234560017"_s, false},       // a company's number is no personal code
        {QString(), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(CodiceFiscaleValido(c.testo), c.valido);
    }
}

TEST(ControlliFiscali, Issue84_TheFiscalCodeIsWorkedOutOfAPersonsData)
{
    struct Persona {
        const char* nome;
        QString cognome;
        QString nomeProprio;
        bool femmina;
        QDate nascita;
        QString comune;
        QString atteso;
    };
    // The cases show month letters A, C, E, L, R and T for January, March, May, July, October and
    // December, day plus 40 for women, and a town code trimmed and upper-cased, l219 to L219.
    const std::vector<Persona> casi{
        {"the common case",
         u"Rossi"_s,
         u"Mario"_s,
         false,
         {1980, 1, 1},
         u"H501"_s,
         u"RSSMRA80A01H501U"_s},
        {"a woman: day plus 40",
         u"Bianchi"_s,
         u"Giovanna"_s,
         true,
         {1975, 7, 15},
         u"F205"_s,
         u"BNCGNN75L55F205U"_s},
        {"four consonants in the name: first, third, fourth",
         u"Verdi"_s,
         u"Gianfranco"_s,
         false,
         {1962, 3, 9},
         u"l219"_s,
         u"VRDGFR62C09L219V"_s},
        {"short names filled with X",
         u"Fo"_s,
         u"Al"_s,
         false,
         {2001, 12, 3},
         u"L219"_s,
         u"FOXLAX01T03L219S"_s},
        {"apostrophe, blanks and accents",
         u"D'Angelo"_s,
         u"Francesca"_s,
         true,
         {1990, 10, 9},
         u" F839"_s,
         u"DNGFNC90R49F839I"_s},
        {"accented vowels count as vowels",
         u"Nicolò"_s,
         u"Zoè"_s,
         false,
         {1999, 5, 20},
         u"H501"_s,
         u"NCLZOE99E20H501Y"_s},
        {"no town code", u"Rossi"_s, u"Mario"_s, false, {1980, 1, 1}, QString(), QString()},
        {"no name", u"Rossi"_s, u" "_s, false, {1980, 1, 1}, u"H501"_s, QString()},
        {"no date", u"Rossi"_s, u"Mario"_s, false, QDate(), u"H501"_s, QString()},
    };
    // A missing town code, a blank name or an invalid date gives an empty code, which must fail
    // the check, while every computed code must pass it.
    for (const Persona& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString codice =
            CalcolaCodiceFiscale(c.cognome, c.nomeProprio, c.femmina, c.nascita, c.comune);
        EXPECT_EQ(codice, c.atteso);
        EXPECT_EQ(CodiceFiscaleValido(codice), !c.atteso.isEmpty());
    }
}

}  // namespace

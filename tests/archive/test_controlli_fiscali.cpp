#include "archive/controlli_fiscali.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using archive::CodiceFiscaleValido;
using archive::PartitaIvaValida;

namespace {

struct Caso {
    QString testo;
    bool valido;
};

TEST(ControlliFiscali, VatNumbersNeedTheirCheckDigitAndAKnownOffice)
{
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

}  // namespace

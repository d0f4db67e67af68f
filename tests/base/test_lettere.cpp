/*
 * Tests the Italian text helpers: spelling numbers and amounts in words, case changes for names
 * and titles that keep small joining words and Roman numerals, and splitting a person's text into
 * surname and name. Most tests are tables of input and expected output run under SCOPED_TRACE, so
 * a failure names its input. verificaTabella does this for any one-argument string function.
 */
#include "base/impostazioni.h"
#include "base/lettere.h"
#include "support/print_qstring.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

template <typename F>
void verificaTabella(const std::vector<std::pair<QString, QString>>& casi, F f)
{
    for (const auto& [in, out] : casi) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(f(in), out);
    }
}

TEST(Lettere, NumeroInLettere)
{
    // Joining drops a vowel before uno and otto (ventuno, centotto), 1000 is mille but 2000 is
    // duemila, and a single million or billion takes un. Fractions are cut, not rounded (12.99
    // gives dodici), negatives get a leading minus, and 1000000000000, one past the largest case,
    // gives an empty string.
    const std::vector<std::pair<double, QString>> casi = {
        {0, u"zero"_s},
        {1, u"uno"_s},
        {8, u"otto"_s},
        {11, u"undici"_s},
        {21, u"ventuno"_s},
        {28, u"ventotto"_s},
        {100, u"cento"_s},
        {101, u"centuno"_s},
        {108, u"centotto"_s},
        {180, u"centottanta"_s},
        {999, u"novecentonovantanove"_s},
        {1000, u"mille"_s},
        {1001, u"milleuno"_s},
        {2001, u"duemilauno"_s},
        {1234, u"milleduecentotrentaquattro"_s},
        {21000, u"ventunomila"_s},
        {101000, u"centunomila"_s},
        {1000000, u"unmilione"_s},
        {1000001, u"unmilioneuno"_s},
        {2000000, u"duemilioni"_s},
        {1001000, u"unmilionemille"_s},
        {1000000000, u"unmiliardo"_s},
        {1001000001, u"unmiliardounmilioneuno"_s},
        {21000000000.0, u"ventunomiliardi"_s},
        {999999999999.0,
         u"novecentonovantanovemiliardinovecentonovantanovemilioni"
         "novecentonovantanovemilanovecentonovantanove"_s},
        {1000000000000.0, QString()},
        {12.99, u"dodici"_s},
        {-21, u"-ventuno"_s},
    };
    for (const auto& [x, atteso] : casi) {
        SCOPED_TRACE(x);
        EXPECT_EQ(NumeroInLettere(x), atteso);
    }
}

TEST(Lettere, ImportoInLettere)
{
    struct Caso {
        int codice;
        int modo;
        double x;
        QString atteso;
    };
    // Per the table, modo 4 writes the fraction as digits after '/', modo 2 as digits after ',',
    // modo 1 spells each digit after ',', and modo 3 spells the whole fraction after '/'. The
    // digit count follows codice: 12 gives two, 15 three, 18 four and 22 one, while 10 and 1 drop
    // the fraction.
    const std::vector<Caso> casi = {
        {12, 4, 1234.56, u"milleduecentotrentaquattro/56"_s},
        {12, 2, 10.05, u"dieci,05"_s},
        {12, 1, 10.05, u"dieci,zerocinque"_s},
        {12, 3, 10.5, u"dieci/cinquanta"_s},
        {12, 4, 10, u"dieci/00"_s},
        {12, 1, 10, u"dieci,zero"_s},
        {12, 2, 10, u"dieci,00"_s},
        {12, 3, 10, u"dieci/zero"_s},
        {10, 4, 10, u"dieci"_s},
        {1, 4, 10.7, u"dieci"_s},
        {15, 4, 3.005, u"tre/005"_s},
        {15, 1, 3.005, u"tre,zerozerocinque"_s},
        {15, 4, 3, u"tre/000"_s},
        {22, 4, 3.5, u"tre/5"_s},
        {22, 4, 3, u"tre/0"_s},
        {18, 4, 3, u"tre/0000"_s},
        {12, 4, -7.25, u"-sette/25"_s},
        // A fraction that rounds up to a unit goes into the integer part.
        {12, 4, 2.996, u"tre/00"_s},
        {12, 4, 0.5, u"zero/50"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso.toStdString());
        EXPECT_EQ(ImportoInLettere(c.codice, c.modo, c.x), c.atteso);
    }
}

TEST(Lettere, MinuscoleArticoli)
{
    EXPECT_EQ(MinuscoleArticoli(u"Conto Di Cassa E Banca"_s, false), u"Conto di Cassa e Banca"_s);
    EXPECT_EQ(MinuscoleArticoli(u"Il Conto"_s, false), u"Il Conto"_s);
    EXPECT_EQ(MinuscoleArticoli(u"Re Di Di Roma"_s, false), u"Re di di Roma"_s);
    EXPECT_EQ(MinuscoleArticoli(u"Papa Pio I Di Roma"_s, false), u"Papa Pio i di Roma"_s);
    EXPECT_EQ(MinuscoleArticoli(u"Papa Pio I Di Roma"_s, true), u"Papa Pio I di Roma"_s);
    EXPECT_EQ(MinuscoleArticoli(u"Casa Degli Dei"_s, false), u"Casa degli Dei"_s);
}

// Empty text counts as a numeral, lowercase letters do not, and XL is rejected too.
TEST(Lettere, NumeroRomano)
{
    EXPECT_TRUE(NumeroRomano(u"XXIII"_s));
    EXPECT_TRUE(NumeroRomano(QString()));
    EXPECT_FALSE(NumeroRomano(u"XL"_s));
    EXPECT_FALSE(NumeroRomano(u"xx"_s));
}

// Each word gets one capital and the rest lowercase. A hyphen does not start a new word, short
// joining words such as di and one-letter words stay lowercase even at the start, spacing is kept
// and empty text stays empty.
TEST(Lettere, MaiuscoleIniziali)
{
    verificaTabella(
        {
            {u"mario rossi della valle"_s, u"Mario Rossi Della Valle"_s},
            {u"il conto di cassa"_s, u"Il Conto di Cassa"_s},
            {u"ROSSI-BIANCHI SRL"_s, u"Rossi-bianchi Srl"_s},
            {u"conto a b"_s, u"Conto a b"_s},
            {u"via roma,12"_s, u"Via Roma,12"_s},
            {u"x"_s, u"x"_s},
            {u"città è bella"_s, u"Città è Bella"_s},
            {u"  due  spazi"_s, u"  Due  Spazi"_s},
            {QString(), QString()},
        },
        MaiuscoleIniziali);
}

// MaiuscoleInizialiParole also capitalizes after a slash but turns numerals into Xxiii.
// MaiuscoleInizialiRomani writes numerals such as xiv and a lone i in capitals.
TEST(Lettere, MaiuscoleInizialiParoleAndRomani)
{
    verificaTabella(
        {
            {u"VIA PAPA GIOVANNI XXIII"_s, u"Via Papa Giovanni Xxiii"_s},
            {u"s.p.a. di roma"_s, u"S.p.a. di Roma"_s},
            {u"conto 12/b"_s, u"Conto 12/B"_s},
        },
        MaiuscoleInizialiParole);
    verificaTabella(
        {
            {u"VIA PAPA GIOVANNI XXIII"_s, u"Via Papa Giovanni XXIII"_s},
            {u"luigi xiv e luigi i"_s, u"Luigi XIV e Luigi I"_s},
            {u"conto cassa"_s, u"Conto Cassa"_s},
            {u"perché"_s, u"Perché"_s},
        },
        MaiuscoleInizialiRomani);
}

// Folder and extension are stripped with either slash style, then the name gets title case with di
// kept lowercase.
TEST(Lettere, TitoloDaNomeFile)
{
    EXPECT_EQ(TitoloDaNomeFile(u"/dati/conto cassa.txt"_s), u"Conto Cassa"_s);
    EXPECT_EQ(TitoloDaNomeFile(u"C:\\Dati\\spese di casa.dat"_s), u"Spese di Casa"_s);
    EXPECT_EQ(TitoloDaNomeFile(QString()), QString());
}

// A leading title ending in a dot, with or without a colon, is dropped. The surname ends at the
// first space or hyphen, and the rest, trimmed, is the name.
TEST(Lettere, DividiCognomeNome)
{
    struct Caso {
        QString testo, cognome, nome;
    };
    const std::vector<Caso> casi = {
        {u"Sig. Rossi Mario"_s, u"Rossi"_s, u"Mario"_s},
        {u"Bianchi-Verdi Anna"_s, u"Bianchi"_s, u"Verdi Anna"_s},
        {u"Spett.: Ditta Neri Luca"_s, u"Ditta"_s, u"Neri Luca"_s},
        {u"  Rossi  "_s, u"Rossi"_s, QString()},
        {u"Rossi   Mario Luigi"_s, u"Rossi"_s, u"Mario Luigi"_s},
        {QString(), QString(), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        // Both outputs start non-empty so the table shows they are overwritten, even for empty
        // input.
        QString cognome = u"x"_s, nome = u"y"_s;
        DividiCognomeNome(c.testo, cognome, nome);
        EXPECT_EQ(cognome, c.cognome);
        EXPECT_EQ(nome, c.nome);
    }
}

// The result is the 1-based position of the separator: in ROSSI*MARIO the star is the sixth
// character, so 6, and the star becomes a space. Without a star a leading DE joins the next word
// (8 for DE LUCA MARIO) but not in DE LI MARIO, and text with no name after the surname gives 0.
TEST(Lettere, PosSeparaCognome)
{
    struct Caso {
        QString testo;
        int posizione;
        QString dopo;
    };
    const std::vector<Caso> casi = {
        {u"ROSSI*MARIO"_s, 6, u"ROSSI MARIO"_s},
        {u"DE LUCA*MARIO"_s, 8, u"DE LUCA MARIO"_s},
        {u"DE LUCA MARIO"_s, 8, u"DE LUCA MARIO"_s},
        {u"ROSSI MARIO"_s, 6, u"ROSSI MARIO"_s},
        {u"DE LI MARIO"_s, 3, u"DE LI MARIO"_s},
        {u"DE LUCA"_s, 0, u"DE LUCA"_s},
        {u"ROSSI"_s, 0, u"ROSSI"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        QString t = c.testo;
        EXPECT_EQ(PosSeparaCognome(t), c.posizione);
        EXPECT_EQ(t, c.dopo);
    }
    QString t = u"ROSSI*MARIO"_s;
    // PosSeparaCognomeTesto returns the same position, as text.
    EXPECT_EQ(PosSeparaCognomeTesto(t), u"6"_s);
}

}  // namespace

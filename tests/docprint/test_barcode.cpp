/*
 * Checks the barcode encoders against libzint and against known values. It covers Code 128 module
 * strings and check values, EAN-13 and EAN-8 modules, the mapping from block kind to zint
 * symbology, and zint matrices for a QR code and for a failed encode. It also covers the SEPA EPC
 * payload and the single-byte payload of code blocks. The riga helper turns one row of a
 * MatriceCodice into a string of '1' and '0', so that module strings and zint rows compare
 * directly.
 */
#include "docprint/barcode.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

QString riga(const MatriceCodice& m, int r)
{
    QString s;
    for (int c = 0; c < m.colonne; ++c)
        s += m.scuro(r, c) ? u'1' : u'0';
    return s;
}

TEST(Code128Test, AbcHasTheKnownModulesAndCheckValue)
{
    // The check counts FNC1 at weight 1: 104 + 102·1 + 33·2 + 34·3 + 35·4 = 514, and 514 mod 103 =
    // 102.
    EXPECT_EQ(ControlloCode128(u"ABC"_s), 102);
    ErroriCode128 e;
    const QString m = ModuliCode128(u"ABC"_s, e);
    EXPECT_FALSE(e.num);
    EXPECT_FALSE(e.code);
    // Start B, FNC1, A, B, C, check 102 (the FNC1 pattern) and stop.
    EXPECT_EQ(m,
              u"11010010000"
              "11110101110"
              "10100011000"
              "10001011000"
              "10001000110"
              "11110101110"
              "1100011101011"_s);
    // An empty text yields no modules at all, not even the start and stop codes.
    EXPECT_TRUE(ModuliCode128(QString(), e).isEmpty());
}

TEST(Code128Test, EveryPrintableCharacterMatchesLibzint)
{
    // libzint's own Code 128 of one character: start, the character, check, stop.
    for (char16_t u = 32; u <= 126; ++u) {
        const QString t(QChar{u});
        SCOPED_TRACE(t.toStdString());
        const MatriceCodice z = CodificaZint(20, t.toLatin1());
        ASSERT_TRUE(z.valida());
        ErroriCode128 e;
        const QString nostri = ModuliCode128(t, e);
        // Our string has start and FNC1 (22 modules) before the character, while zint has only the
        // start, so the 11 modules of the character sit at 22 here and at 11 there.
        EXPECT_EQ(nostri.mid(22, 11), riga(z, 0).mid(11, 11));
    }
}

TEST(Code128Test, CharactersOutsidePrintableAsciiCountAsValue31)
{
    ErroriCode128 e;
    // Both é and tab encode like '?' (value 31). The check is then 104 + 102 + 31·2 = 268, which
    // is 62 mod 103.
    EXPECT_EQ(ModuliCode128(u"é\t"_s, e), ModuliCode128(u"??"_s, e));
    EXPECT_EQ(ControlloCode128(u"é"_s), (206 + 31 * 2) % 103);
}

TEST(EanTest, Ean13AndEan8MatchLibzint)
{
    // libzint takes EAN-8 without its check digit, which it adds.
    struct Caso {
        const char* cifre;
        const char* perZint;
        int moduli;
    };
    // EAN-13 has 95 modules and EAN-8 has 67. Our string adds 13 trailing light modules, which are
    // compared as zeros.
    for (const Caso k :
         {Caso{"4006381333931", "4006381333931", 95}, Caso{"9780201379624", "9780201379624", 95},
          Caso{"96385074", "9638507", 67}}) {
        SCOPED_TRACE(k.cifre);
        const MatriceCodice z = CodificaZint(13, QByteArray(k.perZint));
        ASSERT_TRUE(z.valida()) << z.errore.toStdString();
        const QString nostri = ModuliEan(QString::fromLatin1(k.cifre));
        ASSERT_EQ(nostri.size(), k.moduli + 13);
        EXPECT_EQ(nostri.left(k.moduli), riga(z, 0).left(k.moduli));
        EXPECT_EQ(nostri.mid(k.moduli), QString(13, u'0'));
    }
}

TEST(EanTest, DigitsAreEncodedAsGiven)
{
    // Twelve digits get a leading zero to make 13, seven digits get a trailing zero to make 8, and
    // ten digits are padded with zeros at the end to 13.
    EXPECT_EQ(CifreEan(u"400638133393"_s), u"0400638133393"_s);
    EXPECT_EQ(ModuliEan(u"400638133393"_s), ModuliEan(u"0400638133393"_s));
    EXPECT_EQ(CifreEan(u"1234567"_s), u"12345670"_s);
    EXPECT_EQ(CifreEan(u"1234567890"_s), u"1234567890000"_s);
    // No check digit computed: a wrong one is drawn as it is.
    EXPECT_NE(ModuliEan(u"4006381333930"_s), ModuliEan(u"4006381333931"_s));
    // A non-digit or a length of six gives an empty module string.
    EXPECT_TRUE(ModuliEan(u"40063A1333931"_s).isEmpty());
    EXPECT_TRUE(ModuliEan(u"123456"_s).isEmpty());
}

TEST(ZintTest, SymbologyNumbersFollowTheBlockKind)
{
    const int attesi[] = {58, 71, 57, 20, 9, 23, 24, 25, 32, 55, 56, 60, 84};
    // Block kinds 0 to 12 map through the table, and any kind outside that range falls back to the
    // value of kind 0.
    for (int tipo = 0; tipo <= 12; ++tipo)
        EXPECT_EQ(SimbologiaZint(tipo), attesi[tipo]) << tipo;
    EXPECT_EQ(SimbologiaZint(13), 58);
    EXPECT_EQ(SimbologiaZint(-1), 58);
}

TEST(ZintTest, QrCodeIsASquareMatrix)
{
    const MatriceCodice m = CodificaZint(58, "https://example.org/fattura?n=42");
    ASSERT_TRUE(m.valida());
    EXPECT_EQ(m.righe, m.colonne);
    // QR sizes grow in steps of 4 from 21 modules, so a square side minus 21 divides by 4.
    EXPECT_EQ((m.righe - 21) % 4, 0);
    // The finder pattern's top row.
    EXPECT_EQ(riga(m, 0).left(8), u"11111110"_s);
}

TEST(ZintTest, AnUnencodableTextGivesAnErrorAndNoSymbol)
{
    // EAN takes digits only.
    const MatriceCodice m = CodificaZint(13, "ABC");
    // Letters cannot be encoded as EAN, so zint returns no symbol and a non-empty error text.
    EXPECT_FALSE(m.valida());
    EXPECT_FALSE(m.errore.isEmpty());
}

TEST(EpcTest, Issue55_SepaPayloadIsUtf8WithTheAmountInEuroAndAPoint)
{
    const QByteArray p =
        CreaPayloadEpc({u"Società Rossi & C."_s, u"IT60 X054 2811 1010 0000 0123 456"_s,
                        u"BPMOIT22XXX"_s, u"1.234,56"_s, u"Fattura 42 del 03/02/2025"_s});
    QList<QByteArray> righe = p.split('\n');
    // Twelve lines each end with CR LF, so splitting on '\n' leaves a 13th, empty piece.
    ASSERT_EQ(righe.size(), 13);
    EXPECT_TRUE(righe.takeLast().isEmpty()) << "the last line ends with CR LF too";
    auto r = [&](int i) { return QString::fromUtf8(righe[i]).remove(u'\r'); };
    EXPECT_EQ(r(0), u"BCD"_s);
    EXPECT_EQ(r(1), u"002"_s);
    EXPECT_EQ(r(2), u"1"_s);  // UTF-8
    EXPECT_EQ(r(3), u"SCT"_s);
    EXPECT_EQ(r(4), u"BPMOIT22XXX"_s);
    EXPECT_EQ(r(5), u"Società Rossi & C."_s);
    EXPECT_TRUE(righe[5].contains("\xC3\xA0"));
    // Spaces are removed from the IBAN, and the amount 1.234,56 becomes EUR1234.56.
    EXPECT_EQ(r(6), u"IT60X0542811101000000123456"_s);
    EXPECT_EQ(r(7), u"EUR1234.56"_s);
    EXPECT_EQ(r(8), QString());
    EXPECT_EQ(r(9), QString());
    EXPECT_EQ(r(10), u"Fattura 42 del 03/02/2025"_s);
    EXPECT_EQ(r(11), QString());
}

TEST(EpcTest, AmountsAreWrittenWithTwoDecimalsOrLeftOut)
{
    struct Caso {
        const char16_t* importo;
        const char16_t* atteso;
    };
    for (const Caso k :
         {Caso{u"1234.5", u"EUR1234.50"}, Caso{u"12,3", u"EUR12.30"},
          Caso{u"1.000.000,00", u"EUR1000000.00"}, Caso{u"abc", u""}, Caso{u"0", u""},
          Caso{u"-5", u""}, Caso{u"1.23", u"EUR1.23"}, Caso{u"1.234", u"EUR1234.00"},
          Caso{u"1.234.567", u"EUR1234567.00"}, Caso{u"EUR 12.345", u"EUR12345.00"},
          Caso{u"1234.567", u"EUR1234.57"}, Caso{u"12.3456", u"EUR12.35"}}) {
        const QByteArray p =
            CreaPayloadEpc({u"A"_s, u"IT00"_s, u"B"_s, QString::fromUtf16(k.importo), u"R"_s});
        EXPECT_EQ(QString::fromUtf8(p.split('\n').at(7)).remove(u'\r'),
                  QString::fromUtf16(k.atteso))
            << QString::fromUtf16(k.importo).toStdString();
    }
    // The beneficiary is cut to 70 characters and the reason to 140.
    const QByteArray p =
        CreaPayloadEpc({QString(80, u'x'), u"IT00"_s, u"B"_s, u"1"_s, QString(150, u'y')});
    // trimmed() removes the CR, so the sizes measure only the text.
    EXPECT_EQ(p.split('\n').at(5).trimmed().size(), 70);
    EXPECT_EQ(p.split('\n').at(10).trimmed().size(), 140);
}

}  // namespace

// Issue 92: the payload of code blocks 1-5 went out as UTF-8 without the last CR LF.
TEST(PayloadTest, Issue92_ACodeBlocksLinesAreSingleByteTextEachEndedByCrLf)
{
    // à is written as the single byte E0. Every line, including the last, ends with CR LF.
    EXPECT_EQ(PayloadBloccoCodice({u"Società Rossi"_s, u"Via Roma 1"_s}),
              QByteArray("Societ\xE0 Rossi\r\nVia Roma 1\r\n"));
    EXPECT_EQ(PayloadBloccoCodice({u"ABC"_s}), QByteArray("ABC\r\n"));
}

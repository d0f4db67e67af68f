/*
 * Turns barcode content into dark and light modules for the layouts. Code 128 and EAN are built
 * here as strings of '1' (dark) and '0' (light), with each table entry expanded into runs of
 * modules. Every other symbology goes through libzint into a MatriceCodice holding rows, columns
 * and row heights. CreaPayloadEpc and PayloadBloccoCodice produce the bytes that a code block
 * hands to the encoder.
 */
#include "docprint/barcode.h"

#include "platform/text_file.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <memory>
#include <zint.h>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// Element widths of the Code 128 values 0..102, bar first.
constexpr std::array<const char*, 103> PatternCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131"};

constexpr const char* StartB = "211214";
constexpr const char* Fnc1 = "411131";
constexpr const char* Stop = "2331112";

// Each digit of the pattern is a run length, and the runs alternate starting with dark: "2131"
// appends "1101110". A non-digit sets errori.num and stops partway through the pattern, keeping
// the modules already appended.
void allarga(QString& moduli, const char* pattern, ErroriCode128& errori)
{
    bool barra = true;
    for (const char* p = pattern; *p; ++p) {
        if (*p < '0' || *p > '9') {
            errori.num = true;
            return;
        }
        moduli.append(QString(*p - '0', barra ? u'1' : u'0'));
        barra = !barra;
    }
}

// A value outside 0..102 sets errori.code and appends nothing, so the symbol comes out shorter
// instead of being abandoned.
void allargaValore(QString& moduli, int valore, ErroriCode128& errori)
{
    if (valore < 0 || valore > 102) {
        errori.code = true;
        return;
    }
    allarga(moduli, PatternCode128[std::size_t(valore)], errori);
}

// Printable ASCII maps to 0..94 by subtracting 32; every other character, accented letters
// included, becomes 31.
int valoreCode128(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 32 && u <= 126 ? int(u) - 32 : 31;
}

constexpr std::array<const char*, 10> SetA = {"0001101", "0011001", "0010011", "0111101",
                                              "0100011", "0110001", "0101111", "0111011",
                                              "0110111", "0001011"};
constexpr std::array<const char*, 10> SetB = {"0100111", "0110011", "0011011", "0100001",
                                              "0011101", "0111001", "0000101", "0010001",
                                              "0001001", "0010111"};
constexpr std::array<const char*, 10> SetC = {"1110010", "1100110", "1101100", "1000010",
                                              "1011100", "1001110", "1010000", "1000100",
                                              "1001000", "1110100"};
constexpr std::array<const char*, 10> Parita = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                "ABBAAB", "ABBBAA", "ABABAB", "ABAABA", "ABBABA"};

bool soloCifre(const QString& t)
{
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace

int ControlloCode128(const QString& testo)
{
    // Traced for "A": 206 + 33 × 2 = 272, and 272 mod 103 = 66. The weight is the index plus 2, so
    // the first character is weighted 2.
    int somma = 206;
    for (qsizetype i = 0; i < testo.size(); ++i)
        somma += valoreCode128(testo[i]) * int(i + 2);
    return somma % 103;
}

QString ModuliCode128(const QString& testo, ErroriCode128& errori)
{
    if (testo.isEmpty())
        return {};
    QString moduli;
    // Errors never stop the build. Each step appends what it can and records its problem in
    // errori, which is only ever set here and never cleared.
    allarga(moduli, StartB, errori);
    allarga(moduli, Fnc1, errori);
    for (const QChar c : testo)
        allargaValore(moduli, valoreCode128(c), errori);
    allargaValore(moduli, ControlloCode128(testo), errori);
    allarga(moduli, Stop, errori);
    return moduli;
}

QString CifreEan(const QString& cifre)
{
    if (cifre.size() < 7 || !soloCifre(cifre))
        return {};
    QString c = cifre;
    // Seven or eight digits give EAN-8 and longer texts give EAN-13. Twelve digits get a leading
    // 0, nine to eleven are padded with trailing zeros, and more than 13 are cut to the first 13;
    // for example, "1234567" becomes "12345670".
    const int lunghezza = c.size() > 8 ? 13 : 8;
    if (c.size() == 12)
        c.prepend(u'0');
    c = c.left(lunghezza);
    while (c.size() < lunghezza)
        c.append(u'0');
    return c;
}

QString ModuliEan(const QString& cifre)
{
    const QString c = CifreEan(cifre);
    if (c.isEmpty())
        return {};
    auto cifra = [&](int i) { return c[i].unicode() - u'0'; };
    QString m = u"101"_s;
    if (c.size() == 13) {
        // The first digit draws no modules of its own: its Parita entry picks set A or set B for
        // each of digits 1 to 6, while digits 7 to 12 always use set C.
        const char* parita = Parita[std::size_t(cifra(0))];
        for (int i = 1; i <= 6; ++i)
            m += QLatin1StringView(parita[i - 1] == 'A' ? SetA[std::size_t(cifra(i))]
                                                        : SetB[std::size_t(cifra(i))]);
        m += u"01010"_s;
        for (int i = 7; i <= 12; ++i)
            m += QLatin1StringView(SetC[std::size_t(cifra(i))]);
    } else {
        // EAN-8 has no parity choice: the first four digits come from set A and the last four from
        // set C.
        for (int i = 0; i < 4; ++i)
            m += QLatin1StringView(SetA[std::size_t(cifra(i))]);
        m += u"01010"_s;
        for (int i = 4; i < 8; ++i)
            m += QLatin1StringView(SetC[std::size_t(cifra(i))]);
    }
    m += u"101"_s;
    // The totals are 95 + 13 = 108 modules for EAN-13 and 67 + 13 = 80 for EAN-8.
    m += QString(13, u'0');
    return m;
}

int SimbologiaZint(int tipoCodice)
{
    static constexpr std::array<int, 13> numeri = {58, 71, 57, 20, 9,  23, 24,
                                                   25, 32, 55, 56, 60, 84};
    // The array is indexed by the code itself. Entry 0 is never read, because 0 already takes the
    // early return.
    if (tipoCodice < 1 || tipoCodice > 12)
        return 58;
    return numeri[std::size_t(tipoCodice)];
}

MatriceCodice CodificaZint(int simbologia, QByteArrayView dati)
{
    MatriceCodice m;
    // Through the unique_ptr, ZBarcode_Delete frees the symbol on every return path.
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(),
                                                                 ZBarcode_Delete);
    if (!s) {
        m.errore = u"memoria esaurita"_s;
        return m;
    }
    s->symbology = simbologia;
    s->input_mode = DATA_MODE;
    const int esito = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(dati.data()),
                                      int(dati.size()));
    // A result below ZINT_ERROR is only a warning and still yields a symbol. An error, or a symbol
    // with no rows or width, returns only libzint's errtxt.
    if (esito >= ZINT_ERROR || s->rows <= 0 || s->width <= 0) {
        m.errore = QString::fromLatin1(s->errtxt);
        return m;
    }
    m.righe = s->rows;
    m.colonne = s->width;
    m.moduli.resize(std::size_t(m.righe) * std::size_t(m.colonne));
    for (int r = 0; r < m.righe; ++r) {
        for (int c = 0; c < m.colonne; ++c)
            m.moduli[std::size_t(r) * std::size_t(m.colonne) + std::size_t(c)] =
                (s->encoded_data[r][c >> 3] >> (c & 7)) & 1;
        // A row whose height is not positive counts as height 1.
        m.altezze.push_back(s->row_height[r] > 0 ? double(s->row_height[r]) : 1.0);
    }
    return m;
}

QByteArray CreaPayloadEpc(const QStringList& parti)
{
    // The fields are, by index: 0 beneficiary, 1 IBAN, 2 BIC, 3 amount and 4 reason. Each one is
    // trimmed, and a missing one is empty.
    auto parte = [&](int i) { return i < parti.size() ? parti[i].trimmed() : QString(); };
    QString importo = parte(3);
    importo.remove(u' ');
    // Older layouts write the currency before the amount ("EUR[TT37]").
    if (importo.startsWith(u"EUR"_s, Qt::CaseInsensitive))
        importo.remove(0, 3);
    else if (importo.startsWith(u'€'))
        importo.remove(0, 1);
    // "1.234,56" is the Italian way; without a comma a point before exactly three digits is a
    // thousands mark ("1.234" and "1.234.567" have no cents), any other point the decimal one.
    static const QRegularExpression migliaia(u"^\\d{1,3}(\\.\\d{3})+$"_s);
    // For example, "12,5" becomes "12.5", and "12.5" fails the thousands pattern and stays a
    // decimal, so both give "EUR12.50".
    if (importo.contains(u','))
        importo = importo.remove(u'.').replace(u',', u'.');
    else if (migliaia.match(importo).hasMatch())
        importo.remove(u'.');
    bool ok = false;
    const double valore = importo.toDouble(&ok);
    QString campoImporto;
    // An amount that does not parse, is not finite, or falls outside this range leaves the amount
    // line empty instead of removing it, so the number of lines stays fixed.
    if (ok && std::isfinite(valore) && valore >= 0.01 && valore <= 999999999.99)
        campoImporto = u"EUR"_s + QString::number(valore, 'f', 2);
    // The beneficiary is cut to 70 characters, spaces are stripped from the IBAN, and the reason
    // is cut to 140 characters.
    const QStringList righe = {u"BCD"_s,
                               u"002"_s,
                               u"1"_s,
                               u"SCT"_s,
                               parte(2),
                               parte(0).left(70),
                               parte(1).remove(u' '),
                               campoImporto,
                               QString(),
                               QString(),
                               parte(4).left(140),
                               QString()};
    // Every line, the last empty one too, ends with CR LF.
    QString payload;
    for (const QString& riga : righe)
        payload += riga + u"\r\n"_s;
    return payload.toUtf8();
}

QByteArray PayloadBloccoCodice(const QStringList& righe)
{
    // The code page and the line endings come entirely from platform::joinCp1252Lines.
    return platform::joinCp1252Lines(righe);
}

}  // namespace docprint

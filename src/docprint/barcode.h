#pragma once

// Barcode symbols of the layouts as modules: Code 128 and EAN by our own tables, every other
// symbology through libzint, and the SEPA credit-transfer payload of the sixth code block.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace docprint {

/// Errors met while building Code 128 symbols.
struct ErroriCode128 {
    bool num = false;   ///< a width was not a number
    bool code = false;  ///< a value had no pattern
};

/// "1" dark, "0" light: Start B, FNC1, the characters (outside 32..126 as value 31), the
/// check value and the stop. Empty for an empty text.
[[nodiscard]] QString ModuliCode128(const QString& testo, ErroriCode128& errori);
/// The check value: (206 + sum of value x (position + 1)) mod 103.
[[nodiscard]] int ControlloCode128(const QString& testo);

/// The EAN-13 (more than 8 characters) or EAN-8 modules of the digits, followed by 13 light
/// modules; empty unless there are at least 7 characters, all digits. The digits are encoded
/// as given: no check digit is computed, 12 digits get a leading 0, missing digits are 0.
[[nodiscard]] QString ModuliEan(const QString& cifre);
/// The digits EAN encodes for the text (13 or 8 of them); empty when ModuliEan is.
[[nodiscard]] QString CifreEan(const QString& cifre);

/// libzint's number for a code block's TipoCodice: QR code for 0 and any value outside 1..12.
[[nodiscard]] int SimbologiaZint(int tipoCodice);

/// A symbol as rows of modules.
struct MatriceCodice {
    int righe = 0;
    int colonne = 0;
    std::vector<bool> moduli;     ///< row by row
    std::vector<double> altezze;  ///< relative height of each row
    QString errore;               ///< libzint's message when nothing could be encoded
    [[nodiscard]] bool valida() const { return righe > 0 && colonne > 0; }
    [[nodiscard]] bool scuro(int riga, int colonna) const
    {
        return moduli[std::size_t(riga) * std::size_t(colonne) + std::size_t(colonna)];
    }
};

/// Encodes the bytes as they are (binary input) in the libzint symbology.
[[nodiscard]] MatriceCodice CodificaZint(int simbologia, QByteArrayView dati);

/// The SEPA credit-transfer payload (EPC069-12, version 002, UTF-8, CR LF) from beneficiary,
/// IBAN, BIC, amount and reason. The amount becomes "EUR" + the value with a point and two
/// decimals ("1.234,56" and "1234.56" both give "EUR1234.56"); an amount that is not a number
/// is left out.
[[nodiscard]] QByteArray CreaPayloadEpc(const QStringList& parti);
/// The payload of code blocks 1-5: each line in the data files' single-byte code page, ended
/// by CR LF.
[[nodiscard]] QByteArray PayloadBloccoCodice(const QStringList& righe);

}  // namespace docprint

#pragma once

// The cash-book benchmarks' data: 10 accounts x 20 years of 400 movements a month
// (960,000 movements), the same pseudo-random months in every benchmark.
#include "cashbook/file_mese.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <random>

namespace benchdati {

constexpr int kAccounts = 10;
constexpr int kFirstYear = 2005;
constexpr int kYears = 20;
constexpr int kPerMonth = 400;

/// One month file's bytes; the progressive numbers run on across calls.
inline QByteArray generatedMonth(std::mt19937& rng, int mese, int anno)
{
    static const char* const kNotes[] = {
        "Affitto ufficio",           "Spese cancelleria", "Incasso fattura n. 1234",
        "Pagamento fornitore Rossi", "Carburante",        "Bollette luce e gas",
        "Versamento contanti",       "Stipendi",          "Commissioni bancarie",
        "Caff\xe8 e ristorante",
    };
    std::uniform_int_distribution<int> day(1, 28);
    std::uniform_int_distribution<int> cents(-50000, 250000);
    std::uniform_int_distribution<int> note(0, 9);
    std::uniform_int_distribution<int> codeNo(1, 40);
    static int progressive = 1000;
    QByteArray out;
    out.reserve(kPerMonth * 80);
    for (int i = 0; i < kPerMonth; ++i) {
        const int n = codeNo(rng);
        const char letter = n <= 15 ? 'E' : n <= 37 ? 'U' : 'X';
        const QString code =
            QString(QChar::fromLatin1(letter)) + QString::number(n).rightJustified(4, u'0');
        out +=
            cashbook::formatMovement(day(rng) + 35 * mese + 500 * anno, cents(rng) / 100.0,
                                     QString::fromLatin1(kNotes[note(rng)]), code, ++progressive);
    }
    return out;
}

}  // namespace benchdati

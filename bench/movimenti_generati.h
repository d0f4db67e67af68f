#pragma once

// The cash-book benchmarks' data: 10 accounts x 20 years of 400 movements a month
// (960,000 movements), the same pseudo-random months in every benchmark.
#include "base/cartelle.h"
#include "base/presenter.h"
#include "cashbook/file_mese.h"

#include <QByteArray>
#include <QChar>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>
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

/// A temporary data folder with the generated accounts, or the month files of the folder
/// VVO_BENCH_DATA names (accounts and years taken from their names).
struct CartellaMovimenti {
    QTemporaryDir dir;
    base::RecordingPresenter rec;
    std::unique_ptr<base::ScopedPresenter> guard;
    int accounts = kAccounts;
    int firstYear = kFirstYear;
    int lastYear = kFirstYear + kYears - 1;
};

/// Sets p (a period-and-accounts set of parameters) to the whole of d: from 1 January of
/// its first year to 31 December of its last, on account 01 and every other account.
template <typename Periodo>
void tuttoIlPeriodo(Periodo& p, const CartellaMovimenti& d)
{
    using namespace Qt::StringLiterals;
    p.d1 = 1;
    p.m1 = 1;
    p.y1 = d.firstYear;
    p.d2 = 31;
    p.m2 = 12;
    p.y2 = d.lastYear;
    p.contoPrincipale = u"Conto 01"_s;
    p.altriConti = true;
    p.tuttiConti = true;
    for (int a = 1; a <= d.accounts; ++a)
        p.conti << u"Conto %1"_s.arg(a, 2, 10, QChar(u'0'));
}

inline void scriviFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

/// Points the folders at d, writes the account list and 40 codes and, without
/// VVO_BENCH_DATA, every month through genera(rng, mese, anno).
template <typename Genera>
void preparaCartella(CartellaMovimenti& d, Genera genera)
{
    using namespace Qt::StringLiterals;
    d.guard = std::make_unique<base::ScopedPresenter>(&d.rec);
    const QString root = d.dir.path() + u'/';
    for (const char* sub : {"Dati/Sys", "Conti", "PrimaNota", "Param"})
        QDir().mkpath(root + QString::fromLatin1(sub));
    base::Cartelle& c = base::cartelle();
    c.CartellaDati = root + u"Dati/"_s;
    c.CartellaDatiSys = root + u"Dati/Sys/"_s;
    c.CartellaContiPN = root + u"Conti/"_s;
    c.CartellaPrimaNota = root + u"PrimaNota/"_s;
    c.CartellaParametri = root + u"Param/"_s;
    const QByteArray env = qgetenv("VVO_BENCH_DATA");
    if (!env.isEmpty()) {
        c.CartellaPrimaNota = QDir(QString::fromLocal8Bit(env)).absolutePath() + u'/';
        const QStringList names =
            QDir(c.CartellaPrimaNota).entryList({u"M??000*.??"_s}, QDir::Files);
        d.accounts = 1;
        d.firstYear = 9999;
        d.lastYear = 0;
        for (const QString& n : names) {
            d.accounts = std::max(d.accounts, n.mid(6, 2).toInt());
            const int y = 2000 + n.right(2).toInt();
            d.firstYear = std::min(d.firstYear, y);
            d.lastYear = std::max(d.lastYear, y);
        }
    }
    QByteArray conti;
    for (int a = 1; a <= d.accounts; ++a)
        conti += "CS" + QByteArray::number(a).rightJustified(3, '0') + "\r\nConto " +
                 QByteArray::number(a).rightJustified(2, '0') + "\r\n";
    scriviFile(c.CartellaContiPN + u"Conti.Dat"_s, conti);
    QByteArray codici;
    for (int n = 1; n <= 40; ++n)
        codici += QByteArray(1, n <= 15   ? 'E'
                                : n <= 37 ? 'U'
                                          : 'X') +
                  QByteArray::number(n).rightJustified(4, '0') + "\r\nCodice " +
                  QByteArray::number(n) + "\r\n";
    scriviFile(c.CartellaContiPN + u"CodCassa.cmv"_s, codici);
    if (!env.isEmpty())
        return;
    std::mt19937 rng(20240315);
    for (int a = 1; a <= kAccounts; ++a)
        for (int y = kFirstYear; y < kFirstYear + kYears; ++y)
            for (int m = 1; m <= 12; ++m)
                scriviFile(cashbook::monthFilePath(c.CartellaPrimaNota,
                                                   QString::number(a).rightJustified(2, u'0'),
                                                   false, m, y),
                           genera(rng, m, y));
}

}  // namespace benchdati

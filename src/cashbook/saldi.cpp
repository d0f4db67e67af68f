#include "cashbook/saldi.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/importo_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QFile>
#include <QFileInfo>

#include <set>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

/// The totals lock files this process holds: a second SaldiLock on one of them (a read
/// that rebuilds the totals inside a change) shares the lock instead of waiting for itself.
std::set<QString>& heldLocks()
{
    static std::set<QString> held;
    return held;
}

QString lockPath(const QString& percorsoSaldi)
{
    return platform::findExistingPath(percorsoSaldi) + u".lck"_s;
}

/// Beside a totals file while a month file of its account and year may be ahead of it.
QString markOf(const QString& totalsPath)
{
    return totalsPath + u".ric"_s;
}

QString markPath(const QString& numConto, int anno)
{
    return markOf(platform::findExistingPath(NomeFileSaldi(numConto, anno)));
}

class TotalsSink final : public MovementSink {
public:
    TotalsSink(double& entrate, double& uscite) : m_entrate(entrate), m_uscite(uscite) {}
    void movement(const RawMovement& m) override
    {
        (CodiceEntrata(platform::decodeCp1252(m.code)) ? m_entrate : m_uscite) += m.amount;
    }

private:
    double& m_entrate;
    double& m_uscite;
};

/// The totals of the year summed from the account's month files, leaving ListaMovimenti
/// alone; a month file read only in part, or there but unreadable, is a failure.
platform::Result sumMonthFiles(const QString& numConto, int anno, SaldiMesi& entrate,
                               SaldiMesi& uscite)
{
    entrate.fill(0);
    uscite.fill(0);
    for (int mese = 1; mese <= 12; ++mese) {
        const QString path =
            monthFilePath(base::cartelle().CartellaPrimaNota, numConto.left(5), false, mese, anno);
        TotalsSink sink(entrate[std::size_t(mese)], uscite[std::size_t(mese)]);
        const ReadOutcome r = scanMonthFile(path, sink);
        if (r.partial())
            return platform::Result::failure(r.status.message, path + u", "_s + r.status.location);
        if (!r.opened && QFileInfo::exists(platform::findExistingPath(path)))
            return platform::Result::failure(u"File non leggibile"_s, path);
    }
    return platform::Result::success();
}

/// Rebuilds a marked totals file from the month files; the caller holds its lock. The
/// mark stays when the rebuild fails, so the next read tries again.
void rebuildMarkedTotals(const QString& numConto, int anno)
{
    SaldiMesi entrate{};
    SaldiMesi uscite{};
    platform::Result r = sumMonthFiles(numConto, anno, entrate, uscite);
    if (r.ok)
        r = platform::writeWholeFile(platform::findExistingPath(NomeFileSaldi(numConto, anno)),
                                     formatTotalsFile(entrate, uscite));
    if (!r.ok) {
        base::ScriviErrDebug(u"@ ricalcolo saldi "_s + r.location + u' ' + r.message, 100);
        return;
    }
    QFile::remove(markPath(numConto, anno));
}

double sumFirst(const SaldiMesi& a, int n)
{
    n = std::clamp(n, 0, 12);
    double s = 0;
    for (int m = 1; m <= n; ++m)
        s += a[std::size_t(m)];
    return s;
}

}  // namespace

StatoSaldi& statoSaldi()
{
    static const platform::StateReset reset{[] { statoSaldi() = {}; }};
    static StatoSaldi s;
    return s;
}

QByteArray formatTotalsFile(const SaldiMesi& entrate, const SaldiMesi& uscite)
{
    QByteArray out;
    out.reserve(24 * (LarghezzaImportoFile + 2));
    for (const SaldiMesi* a : {&entrate, &uscite}) {
        for (int m = 1; m <= 12; ++m) {
            out += formatFileAmount((*a)[std::size_t(m)]);
            out += "\r\n";
        }
    }
    return out;
}

platform::Result parseTotalsBytes(QByteArrayView bytes, SaldiMesi& entrate, SaldiMesi& uscite)
{
    entrate.fill(0);
    uscite.fill(0);
    int index = 0;
    qint64 lineNumber = 0;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n && index < 24) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        ++lineNumber;
        const QByteArrayView token = firstNumberToken(bytes.sliced(start, end - start));
        if (!token.isEmpty()) {
            double v = 0;
            if (!parseFileReal(token, v))
                return platform::Result::failure(
                    u"Valore numerico errato ("_s + QString::fromLatin1(token) + u')',
                    u"riga "_s + QString::number(lineNumber) + u", byte "_s +
                        QString::number(start));
            SaldiMesi& a = index < 12 ? entrate : uscite;
            a[std::size_t(index % 12 + 1)] = v;
            ++index;
        }
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return platform::Result::success();
}

platform::Result LeggiSaldi(const QString& numConto, int anno)
{
    const QString path = platform::findExistingPath(NomeFileSaldi(numConto, anno));
    if (QFileInfo::exists(markOf(path))) {
        const SaldiLock lock(path);
        if (lock.locked() && QFileInfo::exists(markOf(path)))
            rebuildMarkedTotals(numConto, anno);
    }

    StatoSaldi& s = statoSaldi();
    s.SaldiEntrate.fill(0);
    s.SaldiUscite.fill(0);
    s.saldiParziali = false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path))
            return platform::Result::success();
        // There but unreadable: zeros, which must never replace the file.
        s.saldiParziali = true;
        base::ScriviErrDebug(u"@ read "_s + path + u" Errore IO "_s, 5);
        return platform::Result::failure(f.errorString(), path);
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        s.SaldiEntrate.fill(0);
        s.SaldiUscite.fill(0);
        s.saldiParziali = true;
        base::ScriviErrDebug(u"@ read "_s + path + u" Errore IO "_s, 100);
        return platform::Result::failure(f.errorString(), path);
    }
    platform::Result r = parseTotalsBytes(bytes, s.SaldiEntrate, s.SaldiUscite);
    if (!r.ok) {
        s.saldiParziali = true;
        r.location = path + u", "_s + r.location;
        base::ScriviErrDebug(u"@ read "_s + r.location, 106);
        base::MostraErrore(u"Dati numerici errati nel file "_s + r.location +
                           u": letto solo in parte"_s);
    }
    return r;
}

platform::Result ScriviSaldi(const QString& numConto, int anno)
{
    const StatoSaldi& s = statoSaldi();
    const QString path = platform::findExistingPath(NomeFileSaldi(numConto, anno));
    platform::Result r =
        s.saldiParziali
            ? platform::Result::failure(u"Il file letto solo in parte non viene riscritto"_s, path)
            : platform::writeWholeFile(path, formatTotalsFile(s.SaldiEntrate, s.SaldiUscite));
    if (!r.ok)
        base::ErroreTr(u"Nel salvataggio saldi"_s);
    return r;
}

double SommaEntrateMesi(int n)
{
    return sumFirst(statoSaldi().SaldiEntrate, n);
}

double SommaUsciteMesi(int n)
{
    return sumFirst(statoSaldi().SaldiUscite, n);
}

platform::Result RicalcolaSaldi(const QString& numConto, int anno)
{
    statoContoAttivo().NumContoAttivo = numConto.left(5);
    return recomputeTotals(numConto.left(5), statoContoAttivo().SchedaUnicaOk, anno);
}

platform::Result recomputeTotals(const QString& numConto, bool schedaUnica, int anno)
{
    if (schedaUnica)
        return platform::Result::success();

    const SaldiLock lock(NomeFileSaldi(numConto, anno));
    if (!lock.locked())
        return platform::Result::failure(u"Saldi occupati: nessun file modificato"_s,
                                         NomeFileSaldi(numConto, anno));
    SaldiMesi entrate{};
    SaldiMesi uscite{};
    platform::Result esito = platform::Result::success();
    for (int mese = 1; mese <= 12; ++mese) {
        const QString percorso =
            monthFilePath(base::cartelle().CartellaPrimaNota, numConto, false, mese, anno);
        const ReadOutcome r = LeggiFileMese(percorso, true);
        if (r.partial() && esito.ok)
            esito = platform::Result::failure(r.status.message, percorso);
        for (const TMovPrimaNota& m : statoMovimenti().ListaMovimenti)
            (CodiceEntrata(m.code) ? entrate : uscite)[std::size_t(mese)] += m.amount;
    }
    LiberaMovimenti();
    if (!esito.ok)
        return esito;

    StatoSaldi& s = statoSaldi();
    s.SaldiEntrate = entrate;
    s.SaldiUscite = uscite;
    s.saldiParziali = false;
    platform::Result scritto = ScriviSaldi(numConto, anno);
    if (scritto.ok)
        QFile::remove(markPath(numConto, anno));
    return scritto;
}

platform::Result updateMonthWithTotals(const QString& numConto, int anno,
                                       const std::function<platform::Result()>& change,
                                       bool& changed)
{
    changed = false;
    const QString percorso = NomeFileSaldi(numConto, anno);
    const SaldiLock lock(percorso);
    if (!lock.locked())
        return platform::Result::failure(u"Saldi occupati: nessun file modificato"_s, percorso);
    // Rebuilds the totals first when an earlier change was cut short.
    (void)LeggiSaldi(numConto, anno);

    // A mark the read could not clear (a month file read only in part) must outlive
    // this change: the totals are still behind.
    const QString mark = markPath(numConto, anno);
    const bool earlierMark = QFileInfo::exists(mark);
    if (platform::Result r =
            earlierMark ? platform::Result::success() : platform::writeWholeFile(mark, {});
        !r.ok) {
        base::ScriviErrDebug(u"@ write "_s + mark + u" Errore IO "_s, 101);
        base::ErroreTr(u"Nel salvataggio saldi"_s);
        return r;
    }
    platform::Result r = change();
    if (!r.ok) {
        if (!earlierMark)
            QFile::remove(mark);
        return r;
    }
    changed = true;
    if (statoSaldi().betweenMonthAndTotals)
        statoSaldi().betweenMonthAndTotals();
    r = ScriviSaldi(numConto, anno);
    if (r.ok && !earlierMark)
        QFile::remove(mark);
    return r;
}

bool takeLockAsking(platform::FileLock& lock, int waitMs, const QString& seRifiutato)
{
    const QByteArray holder = QByteArray::number(base::impostazioni().NumPostazione);
    for (;;) {
        switch (lock.tryLock(waitMs, holder)) {
            case platform::FileLock::Outcome::Taken:
                return true;
            case platform::FileLock::Outcome::Failed:
                base::ScriviErrDebug(u"@ lock "_s + lock.path() + u" Errore IO "_s, 32);
                base::MostraErrore(u"Impossibile creare il file di blocco "_s + lock.path() +
                                   u" ("_s + lock.errorString() + u"). "_s + seRifiutato);
                return false;
            case platform::FileLock::Outcome::Busy:
                break;
        }
        bool numero = false;
        const int n = QString::fromLatin1(lock.holder().trimmed()).toInt(&numero);
        if (!base::DomandaTrPiuTr(
                u"L'Archivio Prima Nota Contabile risulta occupato dalla postazione N° "_s,
                numero ? QString::number(n) : u"?"_s, u". Riprovare"_s)) {
            base::MostraAvviso(seRifiutato);
            return false;
        }
    }
}

SaldiLock::SaldiLock(const QString& percorsoSaldi) : m_lock(lockPath(percorsoSaldi))
{
    if (heldLocks().count(m_lock.path()) != 0) {
        m_shared = true;
        return;
    }
    if (takeLockAsking(m_lock, statoSaldi().lockWaitMs,
                       u"Operazione annullata: nessun file modificato"_s))
        heldLocks().insert(m_lock.path());
}

SaldiLock::~SaldiLock()
{
    if (m_shared || !m_lock.isLocked())
        return;
    heldLocks().erase(m_lock.path());
    m_lock.unlock();
}

}  // namespace cashbook

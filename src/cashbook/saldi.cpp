/*
 * Keeps each account's yearly totals file in step with its twelve month files. A recovery mark
 * (".ric") beside the totals file says a month change may be ahead of the totals; leggiSaldi then
 * rebuilds them from the month files under the lock file (".lck") before reading.
 * updateMonthWithTotals fixes the order of steps: lock, reread, write the mark, run the change,
 * store the month's totals, save, remove the mark. SaldiDifferiti scopes form a thread-local chain
 * that holds back the saves and rebuilds once at fine(). The capitalised wrappers copy results
 * into statoSaldi(), and a process-wide set of held lock paths lets a nested SaldiLock on the same
 * file share it.
 */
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
    // One set for the whole process: a path goes in only when a SaldiLock takes its file, and it
    // comes out when that same SaldiLock is destroyed.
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

/// The account numConto in the cash book's folder, for the global names.
Conto contoNumero(const QString& numConto)
{
    Conto c;
    c.numero = numConto;
    // The global names always use CartellaPrimaNota; schedaUnica keeps its default.
    c.cartella = base::cartelle().CartellaPrimaNota;
    return c;
}

QString markPath(const Conto& c, int anno)
{
    return markOf(platform::findExistingPath(percorsoSaldi(c, anno)));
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

/// The totals of the year summed from the account's month files; a month file read only in
/// part, or there but unreadable, is a failure, shown when mostra.
platform::Result sumMonthFiles(const Conto& c, int anno, SaldiAnno& saldi, bool mostra)
{
    // Starts from zero, so on an early return the months after the failing one stay 0.
    saldi = {};
    for (int mese = 1; mese <= 12; ++mese) {
        // The account number is cut to five characters to name the month files.
        const QString path = monthFilePath(c.cartella, c.numero.left(5), false, mese, anno);
        // Under the totals lock, which every appender of the month holds.
        if (platform::Result r = settleMonthAppend(path); !r.ok)
            return r;
        TotalsSink sink(saldi.entrate[std::size_t(mese)], saldi.uscite[std::size_t(mese)]);
        const ReadOutcome r = scanMonthFile(path, sink);
        if (r.partial()) {
            if (mostra)
                segnalaLetturaParziale(path, r);
            return platform::Result::failure(r.status.message, path + u", "_s + r.status.location);
        }
        // A missing month file counts as zero; one that exists but did not open fails the whole
        // sum.
        if (!r.opened && QFileInfo::exists(platform::findExistingPath(path)))
            return platform::Result::failure(u"File non leggibile"_s, path);
    }
    return platform::Result::success();
}

/// Rebuilds a marked totals file from the month files; the caller holds its lock. The
/// mark stays when the rebuild fails, so the next read tries again.
void rebuildMarkedTotals(const Conto& c, int anno)
{
    SaldiAnno saldi;
    // Silent because it runs inside a read; a failure is only logged.
    platform::Result r = sumMonthFiles(c, anno, saldi, false);
    if (r.ok)
        r = platform::writeWholeFile(platform::findExistingPath(percorsoSaldi(c, anno)),
                                     formatTotalsFile(saldi.entrate, saldi.uscite));
    if (!r.ok) {
        base::ScriviErrDebug(u"@ ricalcolo saldi "_s + r.location + u' ' + r.message, 100);
        return;
    }
    // The mark is removed only after the new totals were written.
    QFile::remove(markPath(c, anno));
}

double sumFirst(const SaldiMesi& a, int n)
{
    // For example, n = 15 sums all 12 months, and n = 0 (the months before January) gives 0.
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
    // 24 lines, each an amount of LarghezzaImportoFile characters plus CR LF.
    out.reserve(24 * (LarghezzaImportoFile + 2));
    for (const SaldiMesi* a : {&entrate, &uscite}) {
        for (int m = 1; m <= 12; ++m) {
            // Index 0 is never written; the lines run January..December.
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
    // Stops after 24 amounts, so any further lines are ignored.
    while (start < n && index < 24) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        // Blank lines are counted too, so the line number in a message matches the file. The byte
        // is the offset where the line starts.
        ++lineNumber;
        const QByteArrayView token = firstNumberToken(bytes.sliced(start, end - start));
        if (!token.isEmpty()) {
            double v = 0;
            if (!parseFileReal(token, v))
                return platform::Result::failure(
                    u"Valore numerico errato ("_s + QString::fromLatin1(token) + u')',
                    u"riga "_s + QString::number(lineNumber) + u", byte "_s +
                        QString::number(start));
            // Only lines holding a number move index. Index 5 goes to entrate[6], and index 12
            // goes to uscite[1].
            SaldiMesi& a = index < 12 ? entrate : uscite;
            a[std::size_t(index % 12 + 1)] = v;
            ++index;
        }
        // A CR LF pair is consumed as one line end; a lone CR or LF also ends a line.
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return platform::Result::success();
}

double SaldiAnno::entratePrimiMesi(int n) const
{
    return sumFirst(entrate, n);
}

double SaldiAnno::uscitePrimiMesi(int n) const
{
    return sumFirst(uscite, n);
}

LetturaSaldi leggiSaldi(const Conto& c, int anno)
{
    const QString path = platform::findExistingPath(percorsoSaldi(c, anno));
    // Checked once without the lock to avoid locking on every read. It is checked again under the
    // lock because another process may have rebuilt the file and removed the mark meanwhile. If
    // the lock is refused, the file is read as it stands.
    if (QFileInfo::exists(markOf(path))) {
        const SaldiLock lock(path);
        if (lock.locked() && QFileInfo::exists(markOf(path)))
            rebuildMarkedTotals(c, anno);
    }

    LetturaSaldi out;
    QFile f(path);
    // A missing file returns out as built: zero totals, not partial.
    if (!f.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path))
            return out;
        // There but unreadable: zeros, which must never replace the file.
        out.saldi.parziali = true;
        base::ScriviErrDebug(u"@ read "_s + path + u" Errore IO "_s, 5);
        out.esito = platform::Result::failure(f.errorString(), path);
        return out;
    }
    const QByteArray bytes = f.readAll();
    // The file opened but the read failed: same treatment as an unreadable file.
    if (f.error() != QFileDevice::NoError) {
        out.saldi.parziali = true;
        base::ScriviErrDebug(u"@ read "_s + path + u" Errore IO "_s, 100);
        out.esito = platform::Result::failure(f.errorString(), path);
        return out;
    }
    out.esito = parseTotalsBytes(bytes, out.saldi.entrate, out.saldi.uscite);
    // The amounts parsed before the bad line are kept; parziali stops scriviSaldi from writing
    // this back.
    if (!out.esito.ok) {
        out.saldi.parziali = true;
        out.esito.location = path + u", "_s + out.esito.location;
        base::ScriviErrDebug(u"@ read "_s + out.esito.location, 106);
        base::MostraErrore(u"Dati numerici errati nel file "_s + out.esito.location +
                           u": letto solo in parte"_s);
    }
    return out;
}

platform::Result scriviSaldi(const Conto& c, int anno, const SaldiAnno& saldi)
{
    const QString path = platform::findExistingPath(percorsoSaldi(c, anno));
    // Partial totals are refused before anything is written.
    platform::Result r =
        saldi.parziali
            ? platform::Result::failure(u"Il file letto solo in parte non viene riscritto"_s, path)
            : platform::writeWholeFile(path, formatTotalsFile(saldi.entrate, saldi.uscite));
    if (!r.ok)
        base::ErroreTr(u"Nel salvataggio saldi"_s);
    return r;
}

LetturaSaldi ricalcolaSaldi(const Conto& c, int anno)
{
    LetturaSaldi out;
    // A single-sheet account has no totals file: an empty result, with nothing read.
    if (c.schedaUnica)
        return out;
    const SaldiLock lock(percorsoSaldi(c, anno));
    if (!lock.locked()) {
        out.esito = platform::Result::failure(u"Saldi occupati: nessun file modificato"_s,
                                              percorsoSaldi(c, anno));
        return out;
    }
    // mostra is true here, so a month file read only in part is shown to the user.
    out.esito = sumMonthFiles(c, anno, out.saldi, true);
    if (!out.esito.ok) {
        out.saldi.parziali = true;
        return out;
    }
    out.esito = scriviSaldi(c, anno, out.saldi);
    // Removes any mark, whoever wrote it, since the totals now match the month files.
    if (out.esito.ok)
        QFile::remove(markPath(c, anno));
    return out;
}

namespace {

// The innermost live deferral on this thread; outer ones are reached through m_precedente.
thread_local SaldiDifferiti* saldiDifferiti = nullptr;

}  // namespace

SaldiDifferiti::SaldiDifferiti() : m_precedente(saldiDifferiti)
{
    saldiDifferiti = this;
}

SaldiDifferiti::~SaldiDifferiti()
{
    (void)fine();
    saldiDifferiti = m_precedente;
}

platform::Result SaldiDifferiti::fine()
{
    platform::Result esito = platform::Result::success();
    // Each entry is rebuilt from the month files, not from the totals kept in memory. The first
    // failure is kept and the rest are still tried.
    for (const Voce& v : m_voci)
        if (const LetturaSaldi l = ricalcolaSaldi(v.conto, v.anno); !l.esito.ok && esito.ok)
            esito = l.esito;
    // Cleared so that the destructor's own call to fine() does nothing more after an explicit
    // call.
    m_voci.clear();
    return esito;
}

EsitoMeseConSaldi updateMonthWithTotals(const Conto& c, int anno,
                                        const std::function<platform::Result()>& change,
                                        const TotaliMese& totali)
{
    EsitoMeseConSaldi out;
    if (c.schedaUnica || totali.mese < 1 || totali.mese > 12) {
        out.esito = change();
        out.meseCambiato = out.esito.ok;
        return out;
    }
    const QString percorso = percorsoSaldi(c, anno);
    // Taken before the reread, so no other station can write the totals between this read and the
    // save.
    const SaldiLock lock(percorso);
    if (!lock.locked()) {
        out.esito =
            platform::Result::failure(u"Saldi occupati: nessun file modificato"_s, percorso);
        return out;
    }
    // Inside a deferral the mark stays from the first change on: the totals are kept in
    // memory until the deferral rebuilds them.
    SaldiDifferiti::Voce* differita = nullptr;
    // Entries are matched on the resolved totals path and year; the last match wins.
    if (SaldiDifferiti* d = saldiDifferiti) {
        const QString chiave = platform::findExistingPath(percorso);
        for (SaldiDifferiti::Voce& v : d->m_voci)
            if (v.anno == anno &&
                platform::findExistingPath(percorsoSaldi(v.conto, anno)) == chiave)
                differita = &v;
        // Takes the short path only while the mark still exists. If another read rebuilt the file
        // and removed the mark, the full path below writes a new one.
        if (differita && QFileInfo::exists(markPath(c, anno))) {
            out.esito = change();
            if (!out.esito.ok)
                return out;
            out.meseCambiato = true;
            const std::size_t m = std::size_t(totali.mese);
            SaldiAnno& s = differita->saldi;
            // With aggiunti, a month holding 100 with totali.entrate 20 becomes 120; without it,
            // it becomes 20.
            s.entrate[m] = totali.entrate + (totali.aggiunti ? s.entrate[m] : 0);
            s.uscite[m] = totali.uscite + (totali.aggiunti ? s.uscite[m] : 0);
            out.saldi = s;
            return out;
        }
    }
    // Rebuilds the totals first when an earlier change was cut short.
    out.saldi = leggiSaldi(c, anno).saldi;

    // A mark the read could not clear (a month file read only in part) must outlive
    // this change: the totals are still behind.
    const QString mark = markPath(c, anno);
    const bool earlierMark = QFileInfo::exists(mark);
    // Written before the change, so a crash after the month file is written still leaves the mark
    // for the next read.
    if (platform::Result r =
            earlierMark ? platform::Result::success() : platform::writeWholeFile(mark, {});
        !r.ok) {
        base::ScriviErrDebug(u"@ write "_s + mark + u" Errore IO "_s, 101);
        base::ErroreTr(u"Nel salvataggio saldi"_s);
        out.esito = r;
        return out;
    }
    out.esito = change();
    if (!out.esito.ok) {
        // The failed change left the month file as it was, so only a mark this call wrote is taken
        // away.
        if (!earlierMark)
            QFile::remove(mark);
        return out;
    }
    out.meseCambiato = true;
    const std::size_t m = std::size_t(totali.mese);
    out.saldi.entrate[m] = totali.entrate + (totali.aggiunti ? out.saldi.entrate[m] : 0);
    out.saldi.uscite[m] = totali.uscite + (totali.aggiunti ? out.saldi.uscite[m] : 0);
    // Inside a deferral, the totals are not saved and the mark stays; fine() rebuilds them later.
    if (SaldiDifferiti* d = saldiDifferiti) {
        if (differita)
            differita->saldi = out.saldi;
        else
            d->m_voci.push_back({c, anno, out.saldi});
        return out;
    }
    if (statoSaldi().betweenMonthAndTotals)
        statoSaldi().betweenMonthAndTotals();
    out.esito = scriviSaldi(c, anno, out.saldi);
    // An earlier mark is kept, because the totals it stands for are still behind.
    if (out.esito.ok && !earlierMark)
        QFile::remove(mark);
    return out;
}

platform::Result LeggiSaldi(const QString& numConto, int anno)
{
    LetturaSaldi l = leggiSaldi(contoNumero(numConto), anno);
    StatoSaldi& s = statoSaldi();
    // Copied even on failure, so the globals then hold zeros or partial totals.
    s.SaldiEntrate = l.saldi.entrate;
    s.SaldiUscite = l.saldi.uscite;
    s.saldiParziali = l.saldi.parziali;
    return l.esito;
}

platform::Result ScriviSaldi(const QString& numConto, int anno)
{
    const StatoSaldi& s = statoSaldi();
    return scriviSaldi(contoNumero(numConto), anno,
                       {s.SaldiEntrate, s.SaldiUscite, s.saldiParziali});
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
    const platform::Result r =
        recomputeTotals(numConto.left(5), statoContoAttivo().SchedaUnicaOk, anno);
    LiberaMovimenti();
    return r;
}

platform::Result recomputeTotals(const QString& numConto, bool schedaUnica, int anno)
{
    Conto c = contoNumero(numConto);
    c.schedaUnica = schedaUnica;
    return ricalcolaSaldi(c, anno).esito;
}

bool takeLockAsking(platform::FileLock& lock, int waitMs, const QString& seRifiutato)
{
    // The holder written into the lock file is this workstation's number, shown to others who find
    // it busy.
    const QByteArray holder = QByteArray::number(base::impostazioni().NumPostazione);
    // Repeats until the lock is taken, its file cannot be created, or the user declines to retry.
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
        // The holder as read from the lock file; a non-numeric holder is shown as "?".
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
    // Already held by this process: the lock is shared without touching the file, and the
    // destructor releases nothing.
    if (heldLocks().count(m_lock.path()) != 0) {
        m_shared = true;
        return;
    }
    // The path is recorded only when the lock was taken; if refused, locked() stays false.
    if (takeLockAsking(m_lock, statoSaldi().lockWaitMs,
                       u"Operazione annullata: nessun file modificato"_s))
        heldLocks().insert(m_lock.path());
}

SaldiLock::~SaldiLock()
{
    if (m_shared || !m_lock.isLocked())
        return;
    // The path is erased before unlocking so that no later SaldiLock shares a lock that is being
    // released.
    heldLocks().erase(m_lock.path());
    m_lock.unlock();
}

}  // namespace cashbook

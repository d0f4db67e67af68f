#include "cashbook/saldi.h"

#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/importo_file.h"
#include "platform/paths.h"
#include "platform/save_file.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

constexpr int lockWaitMs = 10000;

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
    StatoSaldi& s = statoSaldi();
    s.SaldiEntrate.fill(0);
    s.SaldiUscite.fill(0);
    s.saldiParziali = false;
    const QString path = platform::findExistingPath(NomeFileSaldi(numConto, anno));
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
    if (statoContoAttivo().SchedaUnicaOk)
        return platform::Result::success();

    SaldiLock lock(NomeFileSaldi(numConto, anno));
    SaldiMesi entrate{};
    SaldiMesi uscite{};
    platform::Result esito = platform::Result::success();
    for (int mese = 1; mese <= 12; ++mese) {
        const ReadOutcome r = LeggiFileMese(NomeFileMese(mese, anno), true);
        if (r.partial() && esito.ok)
            esito = platform::Result::failure(r.status.message, NomeFileMese(mese, anno));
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
    return ScriviSaldi(numConto, anno);
}

SaldiLock::SaldiLock(const QString& percorsoSaldi)
    : m_lock(platform::findExistingPath(percorsoSaldi) + u".lck"_s)
{
    m_locked = m_lock.tryLock(lockWaitMs);
    if (!m_locked)
        base::ScriviErrDebug(u"@ lock "_s + percorsoSaldi + u" Errore IO "_s, 32);
}

}  // namespace cashbook

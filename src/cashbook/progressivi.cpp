#include "cashbook/progressivi.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "cashbook/importo_file.h"
#include "cashbook/saldi.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

constexpr int counterStart = 1000;
constexpr int ioInvalidNumber = 106;

/// "NumPrgPN.dat": each counter and whether its line held a number.
struct Contatori {
    int primo = 0;
    bool primoLetto = false;
    int secondo = 0;
    bool secondoLetto = false;
};

/// The counter as digits; read from the first integer token of the line.
template <int Contatori::*Valore, bool Contatori::*Letto>
constexpr base::Valore contatore()
{
    base::Valore v;
    v.testoDi = [](const void* o, int) {
        return QString::number(base::oggetto<Contatori>(o).*Valore);
    };
    v.impostaTestoDi = [](void* o, int, const QString& s) {
        qint32 n = 0;
        Contatori& c = base::oggetto<Contatori>(o);
        c.*Letto = parseFileInteger(firstNumberToken(s.toLatin1()), n);
        c.*Valore = c.*Letto ? n : 0;
    };
    return v;
}

const base::RigaParametri kContatori[] = {
    base::righe::riga(base::TipoRiga::Grezzo,
                      contatore<&Contatori::primo, &Contatori::primoLetto>()),
    base::righe::riga(base::TipoRiga::Grezzo,
                      contatore<&Contatori::secondo, &Contatori::secondoLetto>()),
};

/// Reads both counters; false, with a log line, when the file cannot be read or its
/// first line is not a number.
bool readCounters(int& primo, int& secondo)
{
    const QString path = PercorsoNumProgr();
    QFile f(platform::findExistingPath(path));
    const int code = base::openWithIoCode(f, QIODevice::ReadOnly);
    if (!base::ControllaIOLettura(u"LoadNumProgrPNota >>> "_s + path, code))
        return false;
    Contatori c;
    (void)base::LeggiBytes(kContatori, f.readAll(), c);
    if (!c.primoLetto) {
        base::ScriviErrDebug(u"@ read LoadNumProgrPNota >>> "_s + path + u" Errore IO "_s,
                             ioInvalidNumber);
        return false;
    }
    primo = c.primo;
    secondo = c.secondoLetto && c.secondo != 0 ? c.secondo : c.primo;
    return true;
}

int writeFailureCode(const QString& path)
{
    return QFileInfo(path).absoluteDir().exists() ? 5 : 3;
}

/// Writes both counters from memory; a failure is logged.
void writeCounters()
{
    const QString path = platform::findExistingPath(PercorsoNumProgr());
    Contatori c;
    c.primo = base::statoRoutineVarie().NumProgrPN;
    c.secondo = statoProgressivi().NumProgrPN2;
    if (!platform::writeWholeFile(path, base::BytesTabella(kContatori, c)))
        (void)base::ControllaIOScrittura(u"SaveNumProgrPNota"_s, writeFailureCode(path));
}

}  // namespace

StatoProgressivi& statoProgressivi()
{
    static const platform::StateReset reset{[] { statoProgressivi() = {}; }};
    static StatoProgressivi s;
    return s;
}

QString PercorsoNumProgr()
{
    return base::UnisciPercorso(base::cartelle().CartellaParametri, u"NumPrgPN.dat"_s);
}

void LoadNumProgrPNota(bool forzato)
{
    if (!forzato && !base::impostazioni().MultiutenteOk)
        return;
    int a = counterStart;
    int b = counterStart;
    if (!readCounters(a, b)) {
        a = counterStart;
        b = counterStart;
    }
    base::statoRoutineVarie().NumProgrPN = a;
    statoProgressivi().NumProgrPN2 = b;
}

void SaveNumProgrPNota(bool forzato)
{
    if (!forzato && !base::impostazioni().MultiutenteOk)
        return;
    if (!base::impostazioni().MultiutenteOk) {
        writeCounters();
        return;
    }
    // Other workstations may have taken numbers since ours: under the lock, a counter
    // never goes back below the shared file's.
    const QString path = platform::findExistingPath(PercorsoNumProgr());
    platform::FileLock lock(base::TogliEstensione(path) + u".lck"_s);
    if (lock.tryLock(statoProgressivi().lockWaitMs) != platform::FileLock::Outcome::Taken) {
        base::ScriviErrDebug(u"@ lock SaveNumProgrPNota >>> "_s + path + u" Errore IO "_s, 32);
        return;
    }
    int a = 0;
    int b = 0;
    // Numbers the user set are written as they are: the explicit command may lower them.
    if (!std::exchange(statoProgressivi().impostati, false) && readCounters(a, b)) {
        int& primo = base::statoRoutineVarie().NumProgrPN;
        int& secondo = statoProgressivi().NumProgrPN2;
        primo = std::max(primo, a);
        secondo = std::max(secondo, b);
    }
    writeCounters();
    lock.unlock();
}

int ProssimoNumProgr(bool primo)
{
    const QString path = platform::findExistingPath(PercorsoNumProgr());
    platform::FileLock lock(base::TogliEstensione(path) + u".lck"_s);
    const bool locked = takeLockAsking(lock, statoProgressivi().lockWaitMs,
                                       u"Numero progressivo non salvato nel file "_s + path);
    if (!locked)
        base::ScriviErrDebug(u"@ lock ProssimoNumProgr >>> "_s + path + u" Errore IO "_s, 32);

    // Another workstation may have taken numbers: its values win. A file that cannot be
    // read leaves the numbers in memory, so none is given twice.
    if (locked && base::impostazioni().MultiutenteOk) {
        int a = 0;
        int b = 0;
        if (readCounters(a, b)) {
            base::statoRoutineVarie().NumProgrPN = a;
            statoProgressivi().NumProgrPN2 = b;
        }
    }
    int& counter = primo ? base::statoRoutineVarie().NumProgrPN : statoProgressivi().NumProgrPN2;
    const int value = counter;
    // A counter file may hold the largest integer: the counter stays there, never wraps.
    counter = value < std::numeric_limits<int>::max() ? value + 1 : value;
    // Never an unlocked read-modify-write of the shared file.
    if (locked)
        writeCounters();
    return value;
}

QString AssegnaNumProgr(const QString& testo, bool primo)
{
    if (!base::StringaVuota(testo))
        return testo;
    return base::FormattaNumero(0, false, ProssimoNumProgr(primo));
}

}  // namespace cashbook

#include "base/multiutente.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/binary_record.h"
#include "platform/file_faults.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/state_reset.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace base {

// "InfoMu.dat": 703 records of one little-endian signed 32-bit integer each.
// "InfoMuCf.dat": 200-byte records:
//   0   1  state (1 locked, 0 free)
//   1   1  station number of the last writer (low byte)
//   2  99  station name: length byte + 98 Windows-1252 bytes
//   101 99 lock name, upper case: length byte + 98 Windows-1252 bytes

namespace {

constexpr int kDimRecordInfoMu = 4;
constexpr int kValoreBloccato = 1;
constexpr int kValoreConAvvisi = 10000;
constexpr int kAvvisoPendente = 3;
constexpr int kTentativiAperturaCf = 7;

const Impostazioni& imp()
{
    return impostazioni();
}
bool multiutente()
{
    return imp().MultiutenteOk;
}
int numPostazione()
{
    return imp().NumPostazione;
}
int maxUtenti()
{
    return statoMultiutente().MaxUtenti;
}
bool chiusuraForzata()
{
    return statoAvvio().ChiusuraForzataOk;
}
bool postazionePrincipale()
{
    return imp().PostazionePrincipaleOk;
}

void cursore(bool attesa)
{
    const auto& s = statoMultiutente();
    if (s.busyCursor)
        s.busyCursor(attesa);
}

// The hourglass for the time of an operation, put back also when an I/O error escapes.
class CursoreAttesa {
public:
    CursoreAttesa() { mostra(); }
    ~CursoreAttesa() { nascondi(); }
    CursoreAttesa(const CursoreAttesa&) = delete;
    CursoreAttesa& operator=(const CursoreAttesa&) = delete;
    void mostra()
    {
        if (!m_attivo)
            cursore(true);
        m_attivo = true;
    }
    void nascondi()
    {
        if (m_attivo)
            cursore(false);
        m_attivo = false;
    }

private:
    bool m_attivo = false;
};

QDateTime adesso()
{
    const auto& s = statoMultiutente();
    return s.now ? s.now() : QDateTime::currentDateTime();
}

// In 64 bits: a station number from a settings file may be anything.
qint64 recordAvviso(int n, int postazione)
{
    return qint64(n) + 200 + 4 * qint64(postazione);
}

int postazioneLimitata()
{
    return qBound(1, numPostazione(), qMax(1, maxUtenti()));
}

[[noreturn]] void erroreIO(const QString& operazione, const QString& percorso, qint64 posizione)
{
    throw std::runtime_error(
        (u"Errore IO "_s + operazione + u" "_s + percorso + u" @"_s + QString::number(posizione))
            .toStdString());
}

// Holds a write lock on the whole open file for the lifetime of the guard. Locks belong
// to the open file description, so they end with the descriptor and never with another
// descriptor the process has on the same file. A file system without locks is used as
// it is: the record protocol keeps working, only the race window is back.
class BloccoFile {
public:
    explicit BloccoFile(const QFile& file) : m_fd(file.handle())
    {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        int r;
        do {
            r = ::fcntl(m_fd, F_OFD_SETLKW, &fl);
        } while (r == -1 && errno == EINTR);
        m_preso = r == 0;
        if (!m_preso)
            ScriviErrDebug(u"@07 Blocco file multiutente "_s + file.fileName(), errno);
    }
    ~BloccoFile()
    {
        if (!m_preso)
            return;
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        ::fcntl(m_fd, F_OFD_SETLK, &fl);
    }
    BloccoFile(const BloccoFile&) = delete;
    BloccoFile& operator=(const BloccoFile&) = delete;

private:
    int m_fd;
    bool m_preso = false;
};

qint64 numeroRecord(const QFile& f, int dimensione)
{
    return f.size() / dimensione;
}

std::int32_t leggiRecord(QFile& f, int r)
{
    const qint64 pos = qint64(r) * kDimRecordInfoMu;
    if (!f.seek(pos))
        erroreIO(u"read"_s, f.fileName(), pos);
    const QByteArray b = f.read(kDimRecordInfoMu);
    platform::LeReader rd(b);
    const std::int32_t v = rd.i32();
    if (rd.failed())
        erroreIO(u"read"_s, f.fileName(), pos);
    return v;
}

void scriviRecord(QFile& f, int r, std::int32_t v)
{
    const qint64 pos = qint64(r) * kDimRecordInfoMu;
    platform::LeWriter w;
    w.i32(v);
    if (platform::fileCallMustFail() || !f.seek(pos) || f.write(w.bytes()) != kDimRecordInfoMu)
        erroreIO(u"write"_s, f.fileName(), pos);
}

// Notices meant for records past the table are dropped, never appended to the file.
void scriviAvviso(QFile& f, qint64 r, std::int32_t v)
{
    if (ContrMaxRecMultiUt(r))
        return;
    scriviRecord(f, int(r), v);
}

struct RecordBlocco {
    int stato = 0;
    int postazione = 0;
    QString nomePostazione;
    QString nome;
};

RecordBlocco leggiRecordBlocco(QByteArrayView bytes)
{
    platform::LeReader rd(bytes);
    RecordBlocco r;
    r.stato = rd.u8();
    r.postazione = rd.u8();
    r.nomePostazione = rd.textSlot(MaxCaratteriBlocco);
    r.nome = rd.textSlot(MaxCaratteriBlocco);
    return r;
}

QByteArray scriviRecordBlocco(const RecordBlocco& r)
{
    platform::LeWriter w;
    w.u8(std::uint8_t(r.stato));
    w.u8(std::uint8_t(r.postazione & 0xFF));
    w.textSlot(r.nomePostazione, MaxCaratteriBlocco);
    w.textSlot(r.nome, MaxCaratteriBlocco);
    return w.take();
}

// The name as a record holds it: cut to the slot and through the code page, so a long
// name or one with characters outside Windows-1252 still finds its own record.
QString nomeComeSalvato(const QString& nome)
{
    platform::LeWriter w;
    w.textSlot(nome, MaxCaratteriBlocco);
    platform::LeReader rd(w.bytes());
    return rd.textSlot(MaxCaratteriBlocco);
}

// Opens "InfoMuCf.dat" for reading and writing, with the waits and questions of the
// protocol. A file that cannot be opened is created only when it does not exist: a lock
// file that is only out of reach must never be emptied.
bool apriFileBlocchi(QFile& f, CursoreAttesa& clessidra)
{
    const QIODevice::OpenMode esistente =
        QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered;
    for (int k = 0; k < kTentativiAperturaCf; ++k) {
        if (k > 0)
            AttendiTraTentativi(0.12 * k);
        if (openWithIoCode(f, esistente) == 0)
            return true;
    }
    if (!QFileInfo::exists(f.fileName()) &&
        openWithIoCode(f, QIODevice::ReadWrite | QIODevice::Unbuffered) == 0)
        return true;
    int contatore = kTentativiAperturaCf;
    for (;;) {
        if (openWithIoCode(f, esistente) == 0)
            return true;
        ++contatore;
        if (contatore <= statoMultiutente().MaxTentativiRete) {
            AttendiTraTentativi(0.12 * contatore);
            continue;
        }
        contatore = 0;
        clessidra.nascondi();
        const bool ancora = DomandaTr(u"Rete non disponibile, riprovare"_s);
        clessidra.mostra();
        if (!ancora) {
            DomandaReteNonAttiva();
            return false;
        }
    }
}

template <class Chiave>
using BlocchiTenuti = std::map<Chiave, std::unique_ptr<platform::FileLock>>;

QString percorsoBloccoSlot(int r)
{
    return UnisciPercorso(cartelle().CartellaServer,
                          u"InfoMuSlot_"_s + QString::number(r) + u".lck"_s);
}

/// The OS locks this process keeps beside the slots it holds; they end with the process,
/// so a slot whose holder died can be told from one still held.
BlocchiTenuti<int>& blocchiSlot()
{
    static const platform::StateReset reset{[] { blocchiSlot().clear(); }};
    static BlocchiTenuti<int> blocchi;
    return blocchi;
}

/// A new OS lock for a slot or name about to be taken, or none when it cannot be had (the
/// slot or name is then held as before: only "Sblocca Archivi" would free it). Taken before
/// the record is written, so a holder killed between the two never leaves a taken record
/// without a lock file beside it.
std::unique_ptr<platform::FileLock> nuovoBlocco(const QString& percorso)
{
    auto blocco = std::make_unique<platform::FileLock>(percorso);
    if (blocco->tryLock(0) != platform::FileLock::Outcome::Taken)
        return nullptr;
    return blocco;
}

/// Keeps the OS lock of a slot or name this process has just written as taken, for this
/// process's life.
template <class Chiave>
void tieniBlocco(BlocchiTenuti<Chiave>& tenuti, const Chiave& chiave,
                 std::unique_ptr<platform::FileLock> blocco)
{
    if (blocco)
        tenuti[chiave] = std::move(blocco);
}

/// Called with the table locked and the slot or name found taken: the holder's lock, once
/// left by a process that has ended, is taken over and returned. One with no lock file beside
/// it (a holder that keeps none) stays busy.
template <class Chiave>
std::unique_ptr<platform::FileLock> bloccoDiUnOccupanteFinito(const BlocchiTenuti<Chiave>& tenuti,
                                                              const Chiave& chiave,
                                                              const QString& percorso)
{
    if (tenuti.count(chiave) || !QFileInfo::exists(percorso))
        return nullptr;
    auto blocco = std::make_unique<platform::FileLock>(percorso);
    if (blocco->tryLock(0) != platform::FileLock::Outcome::Taken)
        return nullptr;
    return blocco;
}

QString percorsoBloccoNominato(const QString& chiave)
{
    // Named after the name's hash: names hold characters no file name may.
    const QByteArray h =
        QCryptographicHash::hash(chiave.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return UnisciPercorso(cartelle().CartellaServer,
                          u"InfoMuCf_"_s + QString::fromLatin1(h) + u".lck"_s);
}

/// The OS locks this process keeps beside the named locks it holds, as for the slots.
BlocchiTenuti<QString>& blocchiNominati()
{
    static const platform::StateReset reset{[] { blocchiNominati().clear(); }};
    static BlocchiTenuti<QString> blocchi;
    return blocchi;
}

}  // namespace

StatoMultiutente& statoMultiutente()
{
    static const platform::StateReset reset{[] { statoMultiutente() = {}; }};
    static StatoMultiutente s;
    return s;
}

QString messaggioTabellaDanneggiata(const QString& percorso)
{
    return u"La tabella multiutente \""_s + percorso +
           u"\" è danneggiata: usare \"Sblocca Archivi\" per ripristinarla"_s;
}

DamagedSlotTable::DamagedSlotTable(const QString& percorso)
    : std::runtime_error(messaggioTabellaDanneggiata(percorso).toStdString())
{
}

QString PercorsoInfoMu()
{
    if (statoMultiutente().StatoGiornoSlot == 0)
        RilevaDataInfoMu();
    return platform::findExistingPath(UnisciPercorso(cartelle().CartellaServer, u"InfoMu.dat"_s));
}

QString PercorsoInfoMuCf()
{
    return platform::findExistingPath(UnisciPercorso(cartelle().CartellaServer, u"InfoMuCf.dat"_s));
}

void RilevaDataInfoMu()
{
    const QFileInfo info(
        platform::findExistingPath(UnisciPercorso(cartelle().CartellaServer, u"InfoMu.dat"_s)));
    const bool primaDiOggi = info.exists() && info.lastModified().date() < adesso().date();
    statoMultiutente().StatoGiornoSlot = primaDiOggi ? 1 : 2;
}

bool PrimoAvvioGiornoOk()
{
    if (!multiutente() || !postazionePrincipale())
        return false;
    PercorsoInfoMu();
    return statoMultiutente().StatoGiornoSlot == 1;
}

bool CreaRecMultiUt(bool crea)
{
    const QString percorso = PercorsoInfoMu();
    QFile f(percorso);
    bool aperto;
    if (crea) {
        aperto = ControllaIOScrittura(
            u"CreaRecMultiUt"_s, openWithIoCode(f, QIODevice::ReadWrite | QIODevice::Unbuffered));
    } else {
        aperto =
            ControllaIOLettura(u"CreaRecMultiUt >>> "_s + percorso,
                               openWithIoCode(f, QIODevice::ReadWrite | QIODevice::ExistingOnly |
                                                     QIODevice::Unbuffered));
    }
    if (!aperto) {
        ErroreTrPiu(u"Apertura file "_s, percorso);
        return false;
    }
    BloccoFile blocco(f);
    if (crea) {
        // The header is never read; it holds the record count as a sign of the layout.
        platform::LeWriter w;
        w.i32(NumRecordInfoMu);
        w.zeros(qsizetype(UltimoRecordInfoMu) * kDimRecordInfoMu);
        if (!f.resize(0) || !f.seek(0) || f.write(w.bytes()) != w.bytes().size())
            erroreIO(u"write"_s, percorso, 0);
        return true;
    }
    // One write for the whole range: it is one step, as a kill or a full disk sees it.
    platform::LeWriter zeri;
    zeri.zeros(qsizetype(UltimoRecordInfoMu - 100) * kDimRecordInfoMu);
    const qint64 inizio = qint64(100) * kDimRecordInfoMu;
    if (platform::fileCallMustFail() || !f.seek(inizio) ||
        f.write(zeri.bytes()) != zeri.bytes().size())
        erroreIO(u"write"_s, percorso, inizio);
    // A table cut short gets back its last record, so no later operation reads past it.
    if (numeroRecord(f, kDimRecordInfoMu) < NumRecordInfoMu)
        scriviRecord(f, UltimoRecordInfoMu, 0);
    statoMultiutente().tabellaDanneggiataSegnalata = false;
    return true;
}

bool ContrMaxRecMultiUt(qint64 record)
{
    if (record >= 0 && record <= UltimoRecordInfoMu)
        return false;
    ScriviErrDebug(u"@05 ContrMaxRecMultiUt"_s,
                   int(std::clamp<qint64>(record, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max())));
    return true;
}

int GestFileMultiUt(int n, int operazione, bool flag, bool& flagCella)
{
    if (!multiutente())
        return 0;
    if (chiusuraForzata())
        return 1;
    qint64 record = n;
    if (operazione == OpAvviso)
        record = recordAvviso(n, numPostazione());
    else if (operazione == OpPresenza)
        record = postazioneLimitata();
    if (ContrMaxRecMultiUt(record))
        return 1;
    const int r = int(record);

    auto& st = statoMultiutente();
    const QString percorso = PercorsoInfoMu();
    const QString tag =
        u"GestFileMultiUt "_s + InteroInTestoOVuoto(operazione) + u"  >>> "_s + percorso;
    CursoreAttesa clessidra;
    int risultato = 1;
    int tentativo = 0;
    for (;;) {
        QFile f(percorso);
        const bool aperto = ControllaIOLettura(
            tag, openWithIoCode(
                     f, QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered));
        if (aperto) {
            BloccoFile blocco(f);
            // Every valid table has all its records: a shorter one is damaged, and an
            // operation on it would read or write past its end.
            if (numeroRecord(f, kDimRecordInfoMu) < NumRecordInfoMu)
                throw DamagedSlotTable(percorso);
            const std::int32_t v = leggiRecord(f, r);
            switch (operazione) {
                case OpBlocca: {
                    std::unique_ptr<platform::FileLock> bloccoSlot;
                    if (v != 0) {
                        bloccoSlot =
                            bloccoDiUnOccupanteFinito(blocchiSlot(), r, percorsoBloccoSlot(r));
                        if (!bloccoSlot)
                            break;
                        // The holder ended without releasing: released as it would have.
                        ScriviErrDebug(u"@06 Chiusura file"_s, r);
                    } else {
                        bloccoSlot = nuovoBlocco(percorsoBloccoSlot(r));
                    }
                    scriviRecord(f, r, flag ? kValoreBloccato : kValoreConAvvisi);
                    tieniBlocco(blocchiSlot(), r, std::move(bloccoSlot));
                    risultato = 0;
                    break;
                }
                case OpLibera:
                    // A negative value is never written by the protocol: a damaged record
                    // is released like a free one, never counted down past INT_MIN.
                    if (v <= 0) {
                        ScriviErrDebug(u"@06 Chiusura file"_s, r);
                        scriviRecord(f, r, 0);
                    } else if (v >= kValoreConAvvisi) {
                        scriviRecord(f, r, 0);
                        if (flag) {
                            const int ultima = std::min(maxUtenti(), 100);
                            for (int s = 1; s <= ultima; ++s) {
                                if (s != numPostazione())
                                    scriviAvviso(f, recordAvviso(n, s), kAvvisoPendente);
                            }
                        }
                    } else {
                        scriviRecord(f, r, v - 1);
                    }
                    if (v <= 1 || v >= kValoreConAvvisi)
                        blocchiSlot().erase(r);
                    risultato = 0;
                    if (flagCella)
                        scriviAvviso(f, recordAvviso(n, numPostazione()), 0);
                    break;
                case OpAvviso:
                    if (v != 0)
                        scriviRecord(f, r, 0);
                    else
                        risultato = 0;
                    break;
                case OpPresenza:
                    if (!flagCella) {
                        if (v == 0)
                            flagCella = true;
                        else if (v == st.TokenPresenza)
                            risultato = 0;
                    }
                    if (flagCella) {
                        st.TokenPresenza = st.newToken
                                               ? st.newToken()
                                               : std::int32_t(QRandomGenerator::global()->bounded(
                                                     1, MaxTokenPresenza + 1));
                        scriviRecord(f, r, st.TokenPresenza);
                        flagCella = false;
                        risultato = 0;
                    }
                    break;
                default:
                    break;
            }
        }
        if (aperto && (operazione != OpBlocca || risultato == 0))
            break;
        ++tentativo;
        AttendiTraTentativi(0.12 * tentativo);
        if (tentativo > st.MaxTentativiRete) {
            tentativo = 0;
            clessidra.nascondi();
            const bool ancora = DomandaTr(aperto ? u"Archivio occupato, riprovare"_s
                                                 : u"Rete non disponibile, riprovare (1)"_s);
            if (!ancora) {
                if (!aperto)
                    DomandaReteNonAttiva();
                return risultato;
            }
            clessidra.mostra();
        }
    }
    return risultato;
}

int BloccaSlotMultiUt(int n, bool semplice)
{
    bool cella = false;
    return GestFileMultiUt(n, OpBlocca, semplice, cella);
}

int LiberaSlotMultiUt(int n, bool avvisa, bool azzeraProprio)
{
    bool cella = azzeraProprio;
    return GestFileMultiUt(n, OpLibera, avvisa, cella);
}

int AvvisoModificaMultiUt(int n)
{
    bool cella = false;
    return GestFileMultiUt(n, OpAvviso, false, cella);
}

int AggiornaPresenzaPostazione(bool& forzaPresenza)
{
    auto& st = statoMultiutente();
    const int oraMs = adesso().time().msecsSinceStartOfDay();
    if (!(st.ProssimaPresenza < oraMs))
        return 0;
    if (!forzaPresenza) {
        const int prossima = oraMs + 30 * 1000;
        // Past midnight the checks stay due until the day changes.
        st.ProssimaPresenza = prossima >= 24 * 3600 * 1000 ? 0 : prossima;
    }
    try {
        return GestFileMultiUt(1, OpPresenza, false, forzaPresenza);
    } catch (const DamagedSlotTable& e) {
        if (!st.tabellaDanneggiataSegnalata) {
            st.tabellaDanneggiataSegnalata = true;
            MostraErrore(QString::fromStdString(e.what()));
        }
        return 0;
    }
}

void UtentiCollegati(bool azzera, QString& elenco)
{
    elenco.clear();
    if (!multiutente() || chiusuraForzata())
        return;
    const QString percorso = PercorsoInfoMu();
    QFile f(percorso);
    int tentativo = 0;
    while (!ControllaIOLettura(u"UtentiCollegati >>> "_s + percorso,
                               openWithIoCode(f, QIODevice::ReadWrite | QIODevice::ExistingOnly |
                                                     QIODevice::Unbuffered))) {
        ++tentativo;
        AttendiTraTentativi(0.12 * tentativo);
        if (tentativo > statoMultiutente().MaxTentativiRete)
            return;
    }
    BloccoFile blocco(f);
    const qint64 numero = numeroRecord(f, kDimRecordInfoMu);
    if (azzera) {
        const int r = postazioneLimitata();
        if (r < numero)
            scriviRecord(f, r, 0);
        return;
    }
    QStringList presenti;
    for (int n = 1; n <= maxUtenti() && n < numero; ++n) {
        if (leggiRecord(f, n) != 0)
            presenti.append(QString::number(n));
    }
    elenco = presenti.join(u"  - "_s);
}

void ElencoUtentiCollegati(QString& elenco)
{
    UtentiCollegati(false, elenco);
}

void LiberaPresenzaPostazione()
{
    QString elenco;
    UtentiCollegati(true, elenco);
}

bool GestFileMultiCf(const QString& nome, int stato)
{
    auto& st = statoMultiutente();
    st.OccupanteBlocco.clear();
    QString chiave = Maiuscolo(TogliSpazi(nome));
    if (!multiutente())
        return true;
    // In multi-user mode a lock that cannot be written is not taken: only a release may
    // answer true without the file.
    if (chiusuraForzata() || numPostazione() <= 0 || chiave.isEmpty()) {
        if (stato == 0)
            return true;
        st.ErroreReteBlocco = true;
        return false;
    }
    if (chiave.contains(u'.') && (chiave.contains(u'\\') || chiave.contains(u'/')))
        chiave = NomeFileDaPercorso(chiave);
    chiave = nomeComeSalvato(chiave);

    QFile f(PercorsoInfoMuCf());
    CursoreAttesa clessidra;
    const bool aperto = apriFileBlocchi(f, clessidra);
    if (!aperto || chiusuraForzata()) {
        st.ErroreReteBlocco = true;
        return false;
    }
    st.ErroreReteBlocco = false;

    BloccoFile blocco(f);
    const qint64 numero = numeroRecord(f, DimRecordInfoMuCf);
    qint64 trovato = -1;
    RecordBlocco rec;
    for (qint64 i = 0; i < numero; ++i) {
        if (!f.seek(i * DimRecordInfoMuCf))
            erroreIO(u"read"_s, f.fileName(), i * DimRecordInfoMuCf);
        const QByteArray b = f.read(DimRecordInfoMuCf);
        if (b.size() != DimRecordInfoMuCf)
            erroreIO(u"read"_s, f.fileName(), i * DimRecordInfoMuCf);
        rec = leggiRecordBlocco(b);
        if (rec.nome == chiave) {
            trovato = i;
            break;
        }
    }
    std::unique_ptr<platform::FileLock> bloccoNome;
    if (trovato >= 0) {
        st.OccupanteBlocco = QString::number(rec.postazione) + u" - "_s + rec.nomePostazione;
        if (rec.stato != 0 && stato == 1) {
            bloccoNome = bloccoDiUnOccupanteFinito(blocchiNominati(), chiave,
                                                   percorsoBloccoNominato(chiave));
            if (!bloccoNome)
                return false;
            // The holder ended without releasing: released as it would have.
            ScriviErrDebug(u"@06 Chiusura blocco "_s + chiave, int(trovato));
        }
    }
    if (stato == 1 && !bloccoNome)
        bloccoNome = nuovoBlocco(percorsoBloccoNominato(chiave));
    RecordBlocco nuovo;
    nuovo.stato = stato;
    nuovo.postazione = numPostazione();
    nuovo.nomePostazione = imp().NomePostazione;
    nuovo.nome = chiave;
    const qint64 pos = (trovato >= 0 ? trovato : numero) * DimRecordInfoMuCf;
    const QByteArray bytes = scriviRecordBlocco(nuovo);
    if (platform::fileCallMustFail() || !f.seek(pos) || f.write(bytes) != bytes.size())
        erroreIO(u"write"_s, f.fileName(), pos);
    if (stato == 1)
        tieniBlocco(blocchiNominati(), chiave, std::move(bloccoNome));
    else
        blocchiNominati().erase(chiave);
    return true;
}

bool BloccaArchivio(const QString& nome)
{
    return GestFileMultiCf(nome, 1);
}

void SbloccaArchivio(const QString& nome)
{
    GestFileMultiCf(nome, 0);
}

bool AttendiBloccoArchivio(const QString& nome, const QString& etichetta)
{
    if (!multiutente())
        return true;
    const QString testo = etichetta.isEmpty() ? u"L'Archivio"_s : etichetta;
    for (;;) {
        if (BloccaArchivio(nome))
            return true;
        if (statoMultiutente().ErroreReteBlocco)
            return false;
        if (!DomandaTrPiuTr(testo + u" risulta occupato dalla postazione N° "_s,
                            statoMultiutente().OccupanteBlocco, u". Riprovare"_s))
            return false;
    }
}

bool AttendiBloccoArchivioTitolo(const QString& nome, const QString& titolo)
{
    return AttendiBloccoArchivio(nome, u"L'Archivio "_s + titolo);
}

void AzzeraBlocchiNominati()
{
    if (!multiutente())
        return;
    QFile f(PercorsoInfoMuCf());
    if (!ControllaIOScrittura(u"AzzeraBlocchiNominati"_s,
                              openWithIoCode(f, QIODevice::ReadWrite | QIODevice::Unbuffered)))
        return;
    {
        BloccoFile blocco(f);
        if (!f.resize(0))
            erroreIO(u"write"_s, f.fileName(), 0);
    }
    f.close();
    // Every name is free again: the OS locks this process kept go with them.
    blocchiNominati().clear();
    BloccaArchivio(u"Inizio"_s);
}

void AttendiSecondi(double secondi)
{
    if (secondi > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(secondi));
}

void AttendiTraTentativi(double secondi)
{
    const auto& s = statoMultiutente();
    if (s.wait)
        s.wait(secondi);
    else
        AttendiSecondi(secondi);
}

void DomandaReteNonAttiva()
{
    if (DomandaTr(u"La rete potrebbe essere non attiva. Vuoi uscire dal programma"_s))
        statoAvvio().ChiusuraForzataOk = true;
}

}  // namespace base

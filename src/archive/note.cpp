#include "archive/note.h"

#include "archive/archivio.h"
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/traduzione.h"
#include "platform/append_file.h"
#include "platform/binary_record.h"
#include "platform/cp1252.h"
#include "platform/file_faults.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/record_window.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <vector>

namespace archive {

using namespace Qt::StringLiterals;

// Block layout:
//   0  4  next block of the note, FineCatenaNota after the last
//   4  1  1 when the piece ends a line
//   5  1  length of the piece, 0..42
//   6 42  the piece, Windows-1252
//  48  2  zero
platform::Result LeggiBloccoNota(QByteArrayView bytes, BloccoNota& blocco)
{
    if (bytes.size() != LunghezzaBloccoNota)
        return platform::Result::failure(u"Blocco di nota incompleto"_s);
    platform::LeReader r(bytes);
    blocco.Prossimo = r.i32();
    blocco.FineRiga = r.u8() == 1;
    const int lunghezza = r.u8();
    if (lunghezza > CaratteriPezzoNota)
        return platform::Result::failure(u"Lunghezza del blocco di nota non valida"_s, u"byte 5"_s);
    blocco.Pezzo = platform::decodeCp1252(r.raw(lunghezza));
    return platform::Result::success();
}

QByteArray BytesBloccoNota(const BloccoNota& blocco)
{
    platform::LeWriter w;
    w.i32(blocco.Prossimo);
    w.u8(blocco.FineRiga ? 1 : 0);
    QByteArray pezzo = platform::encodeCp1252(blocco.Pezzo).left(CaratteriPezzoNota);
    w.u8(std::uint8_t(pezzo.size()));
    pezzo.append(CaratteriPezzoNota - pezzo.size(), '\0');
    w.raw(pezzo);
    w.zeros(2);
    return w.take();
}

namespace {

qint64 numeroBlocchi(qint64 dimensione)
{
    return dimensione / LunghezzaBloccoNota;
}

/// The blocks of the block file, from bytes in memory or through a window over the file:
/// a file of any size costs no more memory than the window.
struct LettoreBlocchi {
    qint64 conteggio = 0;
    std::function<QByteArrayView(qint64)> blocco;

    static LettoreBlocchi inMemoria(QByteArrayView byte)
    {
        return {numeroBlocchi(byte.size()), [byte](qint64 b) {
                    return byte.sliced(qsizetype(b) * LunghezzaBloccoNota, LunghezzaBloccoNota);
                }};
    }
    static LettoreBlocchi suFile(platform::RecordWindow& file)
    {
        return {file.count(), [&file](qint64 b) { return file.record(b); }};
    }
};

/// The blocks of the chain from primo, in order; stops at the first block out of range, one
/// already visited or one that cannot be read, and says so in esito. Only FineCatenaNota
/// ends a chain: a link past the end of the file is a torn or damaged note.
std::vector<std::int32_t> catena(const LettoreBlocchi& blocchi, std::int32_t primo,
                                 std::vector<BloccoNota>* letti, platform::Result& esito)
{
    std::vector<std::int32_t> numeri;
    std::unordered_set<std::int32_t> visti;
    const qint64 conteggio = blocchi.conteggio;
    std::int32_t b = primo;
    while (b >= 1 && b < conteggio) {
        if (!visti.insert(b).second) {
            esito = platform::Result::failure(u"Catena di blocchi della nota circolare"_s,
                                              u"blocco %1"_s.arg(b));
            return numeri;
        }
        BloccoNota blocco;
        const platform::Result r = LeggiBloccoNota(blocchi.blocco(b), blocco);
        if (!r) {
            esito = platform::Result::failure(r.message, u"blocco %1, %2"_s.arg(b).arg(r.location));
            return numeri;
        }
        numeri.push_back(b);
        if (letti)
            letti->push_back(blocco);
        b = blocco.Prossimo;
    }
    if (b != FineCatenaNota)
        esito = platform::Result::failure(
            u"Catena di blocchi della nota interrotta"_s,
            numeri.empty() ? u"blocco %1"_s.arg(b)
                           : u"blocco %1, seguito da %2"_s.arg(numeri.back()).arg(b));
    return numeri;
}

bool apriFile(QFile& f, QIODevice::OpenMode modo)
{
    // One retry, as a file on a network share may be briefly unavailable.
    return f.open(modo) || f.open(modo);
}

platform::Result erroreScrittura(const QString& percorso, const platform::Result& r)
{
    return platform::Result::failure(u"Errore di scrittura nel file ["_s + percorso + u"]"_s,
                                     r.message);
}

/// The first quanti blocks no note of the index reaches, in ascending order: the ones earlier
/// saves stopped using and any left by a save that did not finish. The index is read through
/// a window, its holes stepped over.
std::vector<std::int32_t> blocchiLiberi(platform::RecordWindow& indice,
                                        const LettoreBlocchi& blocchi, std::size_t quanti)
{
    const qint64 conteggio = blocchi.conteggio;
    std::vector<bool> usati(size_t(std::max<qint64>(conteggio, 1)), false);
    usati[0] = true;
    for (qint64 e = indice.nextWithData(0); e < indice.count(); e = indice.nextWithData(e + 1)) {
        const std::int32_t primo = EntrataIndiceNota(indice.record(e), 0);
        if (primo < 1 || primo >= conteggio || usati[size_t(primo)])
            continue;
        platform::Result ignorato;
        for (std::int32_t b : catena(blocchi, primo, nullptr, ignorato))
            usati[size_t(b)] = true;
    }
    std::vector<std::int32_t> liberi;
    for (qint64 b = 1; b < conteggio && liberi.size() < quanti; ++b)
        if (!usati[size_t(b)])
            liberi.push_back(std::int32_t(b));
    return liberi;
}

/// Opens the file for reading and writing, creating it when missing, and gives its size.
bool apriOCrea(const QString& percorso, qint64& dimensione)
{
    QFile f(percorso);
    if (!apriFile(f, QIODevice::ReadWrite))
        return false;
    dimensione = f.size();
    return true;
}

/// The new chain goes into blocks no note uses and is made durable before the index entry
/// is switched to it with one write, so a kill or a full disk at any point leaves the old
/// note or the new one; the old chain's blocks are then free for later saves. Both files
/// are read through windows, whatever their size.
platform::Result scriviNotaBloccata(const RecArchivio& arc, std::int32_t n,
                                    const QStringList& righe)
{
    const QString percorsoIndice = NomeFileNote(arc, u"key"_s);
    const QString percorsoBlocchi = NomeFileNote(arc, u"rec"_s);
    if (n <= 0)
        n = 1;

    qint64 dimensioneIndice = 0;
    platform::RecordWindow indice;
    if (!apriOCrea(percorsoIndice, dimensioneIndice) || !indice.open(percorsoIndice, 4))
        return platform::Result::failure(u"File ["_s + percorsoIndice + u"] non trovato"_s);
    const qint64 entrate = indice.count();
    // Refused before any block is written, so no unreachable chain is left behind.
    if (n > entrate && n - entrate > MaxEntrateMancantiNota)
        return platform::Result::failure(u"Codice interno fuori intervallo"_s);
    const QByteArray vecchiaEntrata = indice.record(n).toByteArray();
    const std::int32_t vecchioPrimo = EntrataIndiceNota(vecchiaEntrata, 0);

    qint64 dimensioneBlocchi = 0;
    platform::RecordWindow fileBlocchi;
    if (!apriOCrea(percorsoBlocchi, dimensioneBlocchi) ||
        !fileBlocchi.open(percorsoBlocchi, LunghezzaBloccoNota))
        return platform::Result::failure(u"File ["_s + percorsoBlocchi + u"] non trovato"_s);

    std::vector<BloccoNota> nuovi;
    for (const QString& riga : righe) {
        const QStringList pezzi = PezziRigaNota(riga);
        for (qsizetype i = 0; i < pezzi.size(); ++i)
            nuovi.push_back(BloccoNota{FineCatenaNota, i == pezzi.size() - 1, pezzi[i]});
    }

    std::vector<platform::FilePatch> scritture;
    if (dimensioneBlocchi == 0) {
        scritture.push_back({0, QByteArray(LunghezzaBloccoNota, '\0')});
        dimensioneBlocchi = LunghezzaBloccoNota;
    }
    const std::vector<std::int32_t> liberi =
        blocchiLiberi(indice, LettoreBlocchi::suFile(fileBlocchi), nuovi.size());
    indice.close();
    fileBlocchi.close();
    // A torn append may leave a partial block at the end: new blocks start after it.
    qint64 prossimoLibero = (dimensioneBlocchi + LunghezzaBloccoNota - 1) / LunghezzaBloccoNota;
    std::vector<std::int32_t> numeri;
    for (std::size_t i = 0; i < nuovi.size(); ++i)
        numeri.push_back(i < liberi.size() ? liberi[i] : std::int32_t(prossimoLibero++));
    for (std::size_t i = 0; i + 1 < nuovi.size(); ++i)
        nuovi[i].Prossimo = numeri[i + 1];
    for (std::size_t i = 0; i < nuovi.size(); ++i)
        scritture.push_back({qint64(numeri[i]) * LunghezzaBloccoNota, BytesBloccoNota(nuovi[i])});
    if (!scritture.empty())
        if (platform::Result r = platform::writePatches(percorsoBlocchi, scritture); !r)
            return erroreScrittura(percorsoBlocchi, r);

    const std::int32_t nuovoPrimo = numeri.empty() ? FineCatenaNota : numeri.front();
    if (nuovoPrimo == vecchioPrimo)
        return platform::Result::success();
    platform::LeWriter w;
    // Entries missing up to n are written together with n's; a partial entry left by an
    // older torn write is overwritten.
    const qint64 da = std::min<qint64>(entrate, n);
    for (qint64 e = da; e < n; ++e)
        w.i32(FineCatenaNota);
    w.i32(nuovoPrimo);
    if (platform::Result r = platform::writePatches(percorsoIndice, {{da * 4, w.take()}}); !r) {
        // The entry may have landed before the sync failed: the caller hears "not saved",
        // so the old entry goes back.
        if (n < entrate)
            (void)platform::writePatches(percorsoIndice, {{qint64(n) * 4, vecchiaEntrata}});
        return erroreScrittura(percorsoIndice, r);
    }
    return platform::Result::success();
}

}  // namespace

namespace {

NotaLetta leggiCatena(const LettoreBlocchi& blocchi, std::int32_t primo)
{
    NotaLetta nota;
    std::vector<BloccoNota> letti;
    (void)catena(blocchi, primo, &letti, nota.esito);
    QString riga;
    for (const BloccoNota& b : letti) {
        riga += b.Pezzo;
        if (b.FineRiga) {
            nota.righe.append(riga);
            riga.clear();
        }
    }
    return nota;
}

}  // namespace

NotaLetta LeggiCatenaNota(QByteArrayView blocchi, std::int32_t primo)
{
    return leggiCatena(LettoreBlocchi::inMemoria(blocchi), primo);
}

std::int32_t EntrataIndiceNota(QByteArrayView indice, std::int64_t n)
{
    if (n < 0 || n >= indice.size() / 4)
        return FineCatenaNota;
    platform::LeReader r(indice.sliced(qsizetype(n) * 4, 4));
    return r.i32();
}

QStringList PezziRigaNota(const QString& riga)
{
    QStringList pezzi;
    QString resto = riga;
    bool ultimo = false;
    do {
        ultimo = resto.size() < CaratteriPezzoNota + 1;
        pezzi.append(resto.left(CaratteriPezzoNota));
        resto.remove(0, CaratteriPezzoNota);
    } while (!ultimo);
    return pezzi;
}

QString RiassuntoNota(const RecArchivio& arc, const QStringList& righe)
{
    QString riassunto;
    QString avviso;
    for (const QString& riga : righe) {
        const bool aggiungi =
            arc.DAT.TpVisMessNote > 1 ? riassunto.trimmed().isEmpty() : riassunto.size() < 100;
        if (aggiungi)
            riassunto += u" "_s + riga.trimmed();
        if (riga.contains(u'#') && avviso.isEmpty())
            avviso = u" "_s + riga.trimmed();
    }
    if (!riassunto.contains(u'#') && avviso.contains(u'#'))
        return u"§"_s + avviso;
    return u"§"_s + riassunto;
}

QString TestoAvvisoNota(const QString& testoCampo)
{
    QString testo = testoCampo;
    qsizetype p;
    while ((p = testo.indexOf(u'#')) >= 0)
        testo = testo.mid(p + 2, 200).trimmed();
    return base::Traduci(u"ATTENZIONE!  "_s) + testo;
}

QStringList AggiungiTestoNota(const QStringList& righe, const QString& testo, int tipo)
{
    switch (tipo) {
        case 1:
        case 101:
            return QStringList{testo, QString()} + righe;
        case 2:
            return righe + QStringList{QString(), testo};
        case 3:
            return {testo};
        default:
            return righe;
    }
}

QString NomeFileNote(const RecArchivio& arc, const QString& estensione)
{
    const QString p = base::UnisciPercorso(
        base::cartelle().CartellaArchivi,
        u"Note_"_s + base::InteroInCifreFisse(arc.NUMARCH, 3) + u"."_s + estensione);
    // The notes may come from Windows in any case; the lock file is this program's own.
    return estensione == u"lck"_s ? p : platform::findExistingPath(p);
}

std::int32_t LeggiInizioNota(const RecArchivio& arc, std::int32_t n)
{
    const QString percorso = NomeFileNote(arc, u"key"_s);
    // Only the entry is read: the index may be far larger than the entries it holds.
    QFile f(percorso);
    if (!apriFile(f, QIODevice::ReadOnly)) {
        base::ErroreTrPiuTr(u"File ["_s, percorso, u"] non trovato"_s);
        return FineCatenaNota;
    }
    if (n < 0 || qint64(n) >= f.size() / 4 || !f.seek(qint64(n) * 4))
        return FineCatenaNota;
    return EntrataIndiceNota(f.read(4), 0);
}

NotaLetta LeggiNota(const RecArchivio& arc, std::int32_t n)
{
    const std::int32_t primo = LeggiInizioNota(arc, n);
    if (primo <= 0 || primo >= FineCatenaNota)
        return {};
    const QString percorso = NomeFileNote(arc, u"rec"_s);
    platform::RecordWindow blocchi;
    const auto apri = [&] {
        return !platform::fileCallMustFail() && QFile::exists(percorso) &&
               blocchi.open(percorso, LunghezzaBloccoNota).ok;
    };
    // One retry, as for the index: a shared folder may be briefly unavailable.
    if (!apri() && !apri()) {
        base::ErroreTrPiuTr(u"File ["_s, percorso, u"] non trovato"_s);
        return NotaLetta{{},
                         platform::Result::failure(u"File ["_s + percorso + u"] non trovato"_s)};
    }
    NotaLetta nota = leggiCatena(LettoreBlocchi::suFile(blocchi), primo);
    if (!nota.esito)
        base::MostraErrore(nota.esito.message + u" ["_s + percorso + u"] "_s + nota.esito.location);
    return nota;
}

platform::Result ScriviNota(const RecArchivio& arc, std::int32_t n, const QStringList& righe,
                            QString& riassunto)
{
    riassunto = RiassuntoNota(arc, righe);
    if (n >= FineCatenaNota)
        return platform::Result::failure(u"Codice interno fuori intervallo"_s);
    const int slot = SlotBloccoArchivio(arc);
    if (base::BloccaSlotMultiUt(slot, true) != 0)
        return platform::Result::failure(u"Archivio in uso: la nota non è stata salvata"_s);
    platform::FileLock blocco(NomeFileNote(arc, u"lck"_s));
    platform::Result esito;
    switch (blocco.tryLock(2000)) {
        case platform::FileLock::Outcome::Taken:
            esito = scriviNotaBloccata(arc, n, righe);
            blocco.unlock();
            break;
        case platform::FileLock::Outcome::Busy:
            esito = platform::Result::failure(u"Archivio in uso: la nota non è stata salvata"_s);
            break;
        case platform::FileLock::Outcome::Failed:
            esito = platform::Result::failure(blocco.errorString());
            break;
    }
    (void)base::LiberaSlotMultiUt(slot, false, false);
    if (!esito)
        base::MostraErrore(esito.message);
    return esito;
}

}  // namespace archive

/*
 * Opens files and turns failures into Windows-style error codes, and writes the program's
 * diagnostic, start-up and module logs. openWithIoCode maps errno through codiceDaErrno.
 * ControllaIOLettura and ControllaIOScrittura judge those codes and record failures in the
 * error-debug log, and reads also in the start-up log. Module log lines build up in per-kind
 * buffers of the shared StatoLogIO; AccodaLogModulo fills them and ScriviLogModulo flushes each to
 * its own file in the archive folder. Every timestamp comes from statoMessaggi().now() through
 * adesso().
 */
#include "base/log_io.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "platform/append_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace base {

namespace {

// A module buffer longer than this many characters is written out at once by accoda.
constexpr int kLimiteBuffer = 3000;
// The start-up log stays open for 180 s after the run's first entry.
constexpr qint64 kDurataLogAvvioMs = 180 * 1000;

QDateTime adesso()
{
    return statoMessaggi().now();
}

// Kinds 1..8 and 10 have their own buffer; everything else shares kind 9.
int tipoModulo(int kind)
{
    return (kind >= 1 && kind <= 10) ? kind : 9;
}

QString parolaModulo(int kind)
{
    switch (tipoModulo(kind)) {
        case 1:
            return u"Anag"_s;
        case 2:
            return u"Vend"_s;
        case 3:
            return u"EstC"_s;
        case 4:
            return u"PnMg"_s;
        case 5:
            return u"PnCn"_s;
        case 6:
            return u"Scad"_s;
        case 7:
            return u"RtzM"_s;
        case 8:
            return u"QtAt"_s;
        case 10:
            return u"Ecom"_s;
        default:
            // Kind 9, and any unknown kind, gets the current year in four digits, so each year
            // starts a new file.
            return u"OpzS"_s + QString::number(adesso().date().year()).rightJustified(4, u'0');
    }
}

// Program name and edition, as the module log files are named.
QString nomeProgrammaEdizione()
{
    return SoloCaratteriNome(NomeProgramma() + VersioneProgramma());
}

// The user name from the installed hook wins. Otherwise the workstation name is used in multi-user
// mode, else "P." and the workstation number, so workstation 3 gives " - [P.3] ".
QString etichettaLog()
{
    const StatoLogIO& s = statoLogIO();
    QString etichetta = s.utenteAccessi ? s.utenteAccessi() : QString();
    if (etichetta.isEmpty()) {
        const Impostazioni& imp = impostazioni();
        if (imp.MultiutenteOk && !imp.NomePostazione.isEmpty())
            etichetta = imp.NomePostazione;
        else
            etichetta = u"P."_s + QString::number(imp.NumPostazione);
    }
    return etichetta.isEmpty() ? QString() : u" - ["_s + etichetta + u"] "_s;
}

int codiceDaErrno(int err, const QString& path)
{
    switch (err) {
        // errno 0 means the open failed with no system error, so the switch breaks out to the
        // file-system checks below.
        case 0:
            break;
        case ENOENT: {
            const QFileInfo info(path);
            // A missing file gives 2 when its folder exists and 3 when the folder itself is
            // missing.
            return info.absoluteDir().exists() ? 2 : 3;
        }
        case ENOTDIR:
            return 3;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return 5;
        case EBUSY:
        case ETXTBSY:
        case EAGAIN:
            return 32;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return 112;
        default:
            return 31;
    }
    // No errno left: judge from the file system.
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return 3;
    if (!info.exists())
        return 2;
    if (info.isDir())
        return 5;
    return 5;
}

void accoda(int kind, const QString& text)
{
    const int k = tipoModulo(kind);
    QString& buffer = statoLogIO().buffers[std::size_t(k - 1)];
    // Each line carries the date, time and label and ends with the "|" that ScriviLogModulo splits
    // on.
    buffer += CampoBarra(IntestazioneLog() + text);
    // When a write fails, the buffer keeps growing and the write is retried on each later append.
    if (buffer.size() > kLimiteBuffer)
        ScriviLogModulo(k);
}

}  // namespace

StatoLogIO& statoLogIO()
{
    // The reset callback assigns a default StatoLogIO. Flags, times, buffers and installed hooks
    // all go back to empty, and the hooks must be installed again.
    static const platform::StateReset reset{[] { statoLogIO() = {}; }};
    static StatoLogIO s;
    return s;
}

int codiceIoDaErrno(int err, const QString& path)
{
    return codiceDaErrno(err, path);
}

int openWithIoCode(QFile& file, QIODevice::OpenMode mode)
{
    // Cleared first, so an errno left by an earlier call cannot be taken for this open's failure.
    errno = 0;
    if (file.open(mode))
        return 0;
    return codiceDaErrno(errno, file.fileName());
}

bool ControllaIOLettura(const QString& tag, int code)
{
    const bool ok = code == 0;
    if (!ok && !tag.isEmpty())
        ScriviErrDebug(u"@ read "_s + tag + u" Errore IO "_s, code);
    // While the start-up log is on, every tagged read goes into it, and a failed read is marked
    // "<<< Ok3=false <<<".
    if (statoLogIO().StartLogOk && !tag.isEmpty())
        writeStartLogEntry(ok ? tag : tag + u" <<< Ok3=false <<<"_s);
    return ok;
}

bool ControllaIOScrittura(const QString& tag, int code)
{
    // A missing file is no success for a writer: the open that wanted it has failed.
    const bool ok = code == 0;
    if (!ok && !tag.isEmpty())
        ScriviErrDebug(u"@ write "_s + tag + u" Errore IO "_s, code);
    return ok;
}

bool ChiediCreaFile(int code, const QString& path, const QString& label, bool noQuestion)
{
    // In multi-user mode only code 2, a missing file in an existing folder, allows creation; a
    // sharing violation (32), for example, returns false.
    if (impostazioni().MultiutenteOk && code != 2)
        return false;
    if (QFileInfo::exists(path))
        return false;
    if (noQuestion)
        return true;
    return Domanda(label + TraduciFrase(u" vuoto, lo creo?"_s));
}

int NumTentativiIO()
{
    return impostazioni().MultiutenteOk ? 5 : 3;
}

void ScriviErrDebug(const QString& text, int code)
{
    if (!statoLogIO().diagnosticMode)
        return;
    ScriviLog(text + u" = "_s + InteroInTestoOVuoto(code), PercorsoSys(u"ErrDebug.dat"_s), true);
}

void ScriviErrArch(const QString& text)
{
    // ErrArch.txt is written in every mode; only the timed copy depends on diagnosticMode.
    ScriviLog(text, PercorsoTmp(u"ErrArch.txt"_s), false);
    StatoLogIO& s = statoLogIO();
    if (!s.diagnosticMode)
        return;
    const QDateTime now = adesso();
    // Full date-times, so an entry past midnight does not come out negative.
    const double secondi = s.oraErrDebug3.isValid() ? s.oraErrDebug3.msecsTo(now) / 1000.0 : 0.0;
    ScriviLog(FormattaNumero(30, false, secondi) + u" - "_s + text, PercorsoSys(u"ErrDebug3.dat"_s),
              true);
    // Stored after the write, so each entry measures from the one before it, and the first entry
    // shows 0.
    s.oraErrDebug3 = now;
}

void ScriviDebugMess(const QString& text)
{
    ScriviLog(text, PercorsoSys(u"DebugMess.dat"_s), true);
    if (statoLogIO().diagnosticMode)
        MostraErrore(text);
}

void writeStartLogEntry(const QString& text)
{
    StatoLogIO& s = statoLogIO();
    if (!s.StartLogOk)
        return;
    // Beside the other diagnostic logs: an installed program folder is read-only.
    const QString file = PercorsoSys(u"L_Avvio.txt"_s);
    // A relative path means the Sys folder is not known yet, so the entry is dropped.
    if (QDir::isRelativePath(file))
        return;
    const QDateTime now = adesso();
    // The first entry starts the window and deletes the previous run's file. The first entry after
    // 180 s turns logging off but is still written; later calls return at the check above.
    if (!s.StartLogInizio.isValid()) {
        s.StartLogInizio = now;
        QFile::remove(file);
    } else if (qAbs(s.StartLogInizio.msecsTo(now)) >= kDurataLogAvvioMs) {
        s.StartLogOk = false;
    }
    ScriviLog(text, file, true);
}

void AccodaLogModulo(int kind, const QString& text, int code)
{
    accoda(kind, text);
    // A positive code also puts a copy in kind 9 with the code in three digits, so code 5 gives
    // "<005> ".
    if (code > 0)
        accoda(9, u"<"_s + QString::number(code).rightJustified(3, u'0') + u"> "_s + text);
}

void ScriviLogModulo(int kind)
{
    const int k = tipoModulo(kind);
    QString& buffer = statoLogIO().buffers[std::size_t(k - 1)];
    if (buffer.isEmpty())
        return;
    QStringList lines = buffer.split(u'|');
    lines.removeLast();  // the empty text after the final "|"
    const QString path = PercorsoLogModulo(k);
    if (QDir::isRelativePath(path))
        return;  // folders not set yet: kept for the next write
    if (!platform::appendBytes(path, platform::joinCp1252Lines(lines)))
        return;  // kept for the next write, with nothing of it in the file
    // Cleared only after the append succeeds, so a failed write loses no line.
    buffer.clear();
}

void ScriviLogModuliPendenti()
{
    // Visits all ten buffers; any that cannot be written stay pending.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 10, 9})
        ScriviLogModulo(k);
}

QString PercorsoLogModulo(int kind)
{
    // For kind 2 the file is the program name and edition, filtered by SoloCaratteriNome, plus
    // "_Vend.dat", inside CartellaArchivi.
    return UnisciPercorso(cartelle().CartellaArchivi,
                          nomeProgrammaEdizione() + u'_' + parolaModulo(kind) + u".dat"_s);
}

QString IntestazioneLog()
{
    return adesso().toString(u"dd/MM/yyyy HH:mm:ss"_s) + u" -> "_s + etichettaLog();
}

bool LoadDaAppuntiGlob(const QString& path, QString& testo)
{
    // Cleared first, so testo is empty on every false return.
    testo.clear();
    const StatoLogIO& s = statoLogIO();
    // Checked before the open, so once the forced-close hook reports true nothing is read.
    if (s.chiusuraForzata && s.chiusuraForzata())
        return false;
    QFile f(path);
    const int code = openWithIoCode(f, QIODevice::ReadOnly);
    if (!ControllaIOLettura(u"LoadDaAppuntiGlob->"_s + path, code))
        return false;
    const QStringList lines = platform::splitCp1252Lines(f.readAll());
    // An empty file still returns true, with testo left empty.
    if (!lines.isEmpty())
        testo = lines.first();
    return true;
}

platform::Result SalvaInAppuntiGlob(const QString& testo, const QString& path)
{
    return platform::writeTextLines(path, {testo});
}

}  // namespace base

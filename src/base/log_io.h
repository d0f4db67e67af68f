#pragma once

// I/O checks with Windows error codes, and the diagnostic, start-up and module logs.

#include "platform/result.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>

namespace base {

/// Unit state of the I/O checks and program logs.
/// The file whose presence in the workstation's Sys folder switches diagnostic mode on.
inline constexpr QStringView kMarcatoreDiagnostica = u"Diagnostica.txt";

struct StatoLogIO {
    bool StartLogOk = true;
    /// Time of the first start-log entry of the run; invalid until then.
    QDateTime StartLogInizio;
    /// Module log buffers of kinds 1..10 (index kind - 1); items are lines ended by "|".
    std::array<QString, 10> buffers;
    /// Enables ErrDebug.dat, ErrDebug3.dat and the debug messages on screen; set at start
    /// when the Sys folder holds kMarcatoreDiagnostica.
    bool diagnosticMode = false;
    /// Time of the previous ErrDebug3.dat entry; invalid before the first.
    QDateTime oraErrDebug3;
    /// The logged-in user's name while access control is on, else empty.
    /// Installed by the shell.
    std::function<QString()> utenteAccessi;
    /// Whether the program has been told to stop (network lost). Installed by base.
    std::function<bool()> chiusuraForzata;
};

StatoLogIO& statoLogIO();

/// Opens file with mode and returns the I/O result of the open: 0 on success, else a
/// Windows error code (2 file not found, 3 path not found, 5 access denied,
/// 32 sharing violation, 112 disk full, 31 any other failure).
[[nodiscard]] int openWithIoCode(QFile& file, QIODevice::OpenMode mode);
/// The Windows error code openWithIoCode gives for the system's error number err on path
/// (a file too large for the disk or the user's quota is a full disk, 112).
[[nodiscard]] int codiceIoDaErrno(int err, const QString& path);

/// True when code is 0. A failure with a tag is appended to the error-debug log as
/// "@ read " + tag + " Errore IO "; a tag also writes a start-log entry.
[[nodiscard]] bool ControllaIOLettura(const QString& tag, int code);
/// True only when code is 0; a failure with a tag is logged as "@ write " + tag + " Errore IO ".
[[nodiscard]] bool ControllaIOScrittura(const QString& tag, int code);
/// Whether a file that failed to open with code may be created: never in multi-user mode
/// unless code is 2, never when the file exists; otherwise yes when noQuestion is set,
/// else the answer to label + " vuoto, lo creo?".
[[nodiscard]] bool ChiediCreaFile(int code, const QString& path, const QString& label,
                                  bool noQuestion);
/// Further attempts at opening a file that another workstation may hold a moment: 5 in
/// multi-user mode, 3 otherwise.
[[nodiscard]] int NumTentativiIO();

/// In diagnostic mode appends text + " = " + code to "ErrDebug.dat" in the Sys folder.
void ScriviErrDebug(const QString& text, int code);
/// Appends text to "ErrArch.txt" in the Tmp folder; in diagnostic mode also to "ErrDebug3.dat"
/// with the seconds since its previous entry.
void ScriviErrArch(const QString& text);
/// Appends text to "DebugMess.dat" in the Sys folder; in diagnostic mode also shows it as an error.
void ScriviDebugMess(const QString& text);
/// A start-log entry in "L_Avvio.txt" in the Sys folder: only during the first 180
/// seconds after the first entry of the run, which deletes the previous file.
void writeStartLogEntry(const QString& text);

/// Appends a line to the module kind's buffer (kinds outside 1..8 and 10 share kind 9),
/// writing the buffer once it holds more than 3000 characters; code > 0 also goes to kind 9.
void AccodaLogModulo(int kind, const QString& text, int code);
/// Writes the pending lines of the kind's buffer to its file; a file that cannot be opened
/// keeps them for the next write.
void ScriviLogModulo(int kind);
void ScriviLogModuliPendenti();
QString PercorsoLogModulo(int kind);
QString IntestazioneLog();

/// First line of path into testo; false when the open failed or the program is stopping.
[[nodiscard]] bool LoadDaAppuntiGlob(const QString& path, QString& testo);
/// Rewrites path with testo as its only line.
platform::Result SalvaInAppuntiGlob(const QString& testo, const QString& path);

}  // namespace base

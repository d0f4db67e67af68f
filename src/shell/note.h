#pragma once

// The notes buffer that reports and the long-text editor share, and its notes files.

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>

namespace shell {

/// The shared notes buffer through which reports compose their notes files.
struct StatoNote {
    QStringList Memo1;
    /// The firm's eight heading lines; kept here until the settings hold them.
    std::array<QString, 8> IntestazioneStudio;
    /// Their file is there and could not be read: written over only when the user says so.
    bool IntestazioneNonLetta = false;
    /// The last file read or saved by the long-text editor; its dialogs start there.
    QString ultimoFile;
};

StatoNote& statoNote();

void PulisciNote();
/// Adds every "|" field of testo as a line; an empty text adds one empty line.
void AggiungiRigheNote(const QString& testo);
/// Writes the buffer to "Note" + n + "StGraf.tmp" in the Tmp folder (Windows-1252, CR LF);
/// a failed write is logged.
void SalvaNote(QChar n);
/// Loads the buffer from that file; a missing file empties it.
void CaricaNote(QChar n);
/// n empty lines and the non-blank heading lines, saved as the header notes.
void ScriviNoteIntestazione(int n);

/// The editor's "Allinea": every line trimmed of blanks and control characters, runs of
/// blanks made one, each line followed by one blank, all joined into one line.
QString AllineaTesto(const QStringList& righe);
/// The editor's counter line.
QString TestoContatoreNote(int righe, int caratteri);

}  // namespace shell

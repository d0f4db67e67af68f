#pragma once

// A file whose data replace what the user has (a table, a named configuration), read whole
// first: missing, unreadable and empty told apart, so that a load never empties a window.

#include <QString>
#include <QStringList>

namespace report {

enum class LetturaFile {
    Letto,
    Mancante,     // no such file (or no name)
    Illeggibile,  // there, but it could not be read
    Vuoto,        // read, and no line holds more than blanks
};

struct EsitoLetturaFile {
    LetturaFile stato = LetturaFile::Mancante;
    QString file;    // the file looked for, as found on disk
    QString motivo;  // why it could not be read
};

/// Reads the lines of a Windows-1252 text file, found in any case; righe is empty when
/// the file is missing or unreadable.
EsitoLetturaFile LeggiRigheFile(const QString& percorso, QStringList& righe);

/// Tells the user why nothing was loaded: "File [...] non trovato", "Lettura file ...: ...",
/// or "Il file [...] non contiene dati: " + resta. Nothing for a file read.
void SegnalaLetturaFile(const EsitoLetturaFile& esito, const QString& resta);

}  // namespace report

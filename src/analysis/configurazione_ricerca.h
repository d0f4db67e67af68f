#pragma once

// The named configuration of the search window (kind "~11"): 83 text lines.

#include "base/tabella_parametri.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <span>

namespace analysis {

/// One line per value; flags are "1" or an empty line, dates whole days since 30/12/1899.
///   1 "N.Prog."               2 "Somma riga"            3 "Codice"
///   4 "Descrizione codice"    5 "Annotazione"           6 "Stampa totali"
///   7 "Diversi"               8 account index          9 start date
///  10 end date               11 code to delete         12 progressive number text
///  13 "Somma riga" text      14 code field             15 code description field
///  16 annotation field       17 "anno"                 18 "dal ..."
///  19 year                   20 "e sui conti "         21 "su tutti i conti"
///  22 "S"/"N" per listed account                       23..82 empty
///  83 "ScNfilVx9Ukj"
struct ConfigurazioneRicerca {
    bool numero = false;
    bool somma = false;
    bool codice = false;
    bool descrizione = false;
    bool annotazione = false;
    bool stampaTotali = true;
    bool diversi = false;
    int indiceConto = 0;
    int dal = 0;
    int al = 0;
    QString eliminaCodice;
    QString testoNumero;
    QString testoSomma;
    QString testoCodice;
    QString testoDescrizione;
    QString testoAnnotazione;
    bool anno = true;
    bool periodo = false;
    int annoValore = 0;
    bool altriConti = false;
    bool tuttiConti = false;
    QString spunte;  ///< "S"/"N" per account of the list
};

inline constexpr int RigheConfigurazioneRicerca = 83;

/// The line table of the file.
std::span<const base::RigaParametri> tabellaConfigurazioneRicerca();
/// Windows-1252, CR LF; texts trimmed and cleaned of control characters.
QByteArray formatConfigurazioneRicerca(const ConfigurazioneRicerca& c);
/// Reads lines 1 to 22 (missing ones are empty); errore is set when a number line is not a
/// number (that value reads 0).
ConfigurazioneRicerca parseConfigurazioneRicerca(QByteArrayView bytes, bool& errore);

/// Writes the file; a failure is logged ("SalvaIn") and shown ("Nel salvataggio " + file),
/// and the old file stays. Nothing for an empty name.
void SalvaIn(const QString& file, const ConfigurazioneRicerca& c);
/// Reads the file into c; false (c unchanged) when it cannot be read, which is logged.
/// A bad number is reported naming the file ("Dati numerici errati").
bool CaricaDa(const QString& file, ConfigurazioneRicerca& c);

}  // namespace analysis

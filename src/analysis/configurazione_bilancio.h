#pragma once

// The named configuration of the balance window (kind "~04"): 114 text lines.

#include "base/tabella_parametri.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <span>

namespace analysis {

/// One line per value; flags are "1" or an empty line, dates whole days since 30/12/1899.
///   1 "Somma riga"            2 grouping box 1         3 "su tutti i conti"
///   4..7 grouping boxes 2..5  8 code "diverso"         9 "sul Codice"
///  10 " Raggruppa codici"    11 "e sui conti "        12 "S"/"N" per listed account
///  13 main account index     14 start date            15 end date
///  16 "Somma riga" text      17 code field            18 "anno"
///  19 "dal ..."              20 year                  21 annotation "diverso"
///  22 "sull'Annotazione"     23 annotation field      24..113 empty
/// 114 "ScNfilVx9Ukj"
struct ConfigurazioneBilancio {
    bool somma = false;
    std::array<bool, 5> gruppo{};
    bool tuttiConti = false;
    bool codiceDiverso = false;
    bool filtroCodice = false;
    bool raggruppa = false;
    bool altriConti = false;
    QString spunte;  ///< "S"/"N" per account of the list
    int indiceConto = 0;
    int dal = 0;
    int al = 0;
    QString testoSomma;
    QString codice;
    bool anno = true;
    bool periodo = false;
    int annoValore = 0;
    bool annotazioneDiverso = false;
    bool filtroAnnotazione = false;
    QString annotazione;
};

inline constexpr int RigheConfigurazioneBilancio = 114;

/// The line table of the file.
std::span<const base::RigaParametri> tabellaConfigurazioneBilancio();
/// Windows-1252, CR LF; texts trimmed and cleaned of control characters.
QByteArray formatConfigurazioneBilancio(const ConfigurazioneBilancio& c);
/// Reads lines 1 to 23 (missing ones are empty); errore is set when a number line is not a
/// number (that value reads 0).
ConfigurazioneBilancio parseConfigurazioneBilancio(QByteArrayView bytes, bool& errore);

/// Writes the file; a failure is logged ("SalvaIn") and shown ("Nel salvataggio " + file),
/// and the old file stays. Nothing for an empty name.
void SalvaIn(const QString& file, const ConfigurazioneBilancio& c);
/// Reads the file into c; false (c unchanged) when it cannot be read, which is logged.
/// A bad number is reported naming the file ("Dati numerici errati").
bool CaricaDa(const QString& file, ConfigurazioneBilancio& c);

}  // namespace analysis

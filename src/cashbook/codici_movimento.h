#pragma once

// The active account's movement codes: the loaded list, lookups both ways, the code colours.

#include <QString>

#include <vector>

namespace cashbook {

/// One movement code with its description.
struct TCodiceMovimento {
    QString code;         ///< at most 5 characters
    double total = 0;     ///< accumulator of the parts that sum by code
    QString description;  ///< at most 250 characters
};

/// Unit state of the code list.
struct StatoCodici {
    std::vector<TCodiceMovimento> ListaCodici;
};

StatoCodici& statoCodici();

void LiberaCodici();
/// Code: its first five characters, then trimmed; description: its first 250 characters.
void AggiungiCodice(const QString& codice, const QString& descrizione);
/// Loads a codes file (pairs of lines: code, description) and sorts the list; returns the
/// codes read, 0 without a message when the file cannot be opened.
int CaricaCodici(const QString& percorso, bool svuota);
/// Stable ascending sort by code, or by first letter and description.
void OrdinaCodici(bool perCodice);
QString DescrizioneCodice(const QString& codice);
QString CodiceDaDescrizione(const QString& descrizione, bool entrata);
/// Reads the active account's codes file, not the list.
QString DescrizioneCodiceDaFile(const QString& codice);
QString CercaCodice(const QString& testo);
QString NormalizzaCodice(const QString& testo, bool riempi);
/// The one income rule of totals: the code, trimmed and upper-cased, starts with "E".
bool CodiceEntrata(const QString& codice);
/// Colour 0x00BBGGRR: green for "E", red for "U", black otherwise or with colours off.
quint32 ColoreCodice(const QString& codice);
QString CodiceDaGruppo(const QString& percorso);

}  // namespace cashbook

#pragma once

// Grid export to delimited or fixed-width text, the clipboard copy and the "~23" file.

#include "base/tabella_parametri.h"
#include "platform/result.h"
#include "report/griglia.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace report {

/// The export choices, as the indices of the dialog's groups.
struct ParametriEsportazione {
    bool EsportaLarghezzaFissaOk = false;
    int QualificatoreEsportazione = 0;  // none, "'", '"'
    int DelimitatoreEsportazione = 2;   // CarattereSeparatore; 0 none, 11 "invio"
    int NumeriEsportazione = 0;         // unchanged, decimal comma, decimal point
    bool EsportaNomiCampiOk = false;
    bool EsportazioneStandardOk = false;
};

inline constexpr int DelimitatoreInvio = 11;
inline constexpr int UltimaColonnaEsportata = 300;
inline constexpr int UltimaColonnaNumericaAppunti = 200;

/// The standard export forces delimited lines, no qualifier, tab, decimal comma.
[[nodiscard]] ParametriEsportazione parametriEffettivi(const ParametriEsportazione& p);
/// "", "'" or '"'.
[[nodiscard]] QString CarattereQualificatore(int indice);
/// Ticks from an "S"/"N" string; empty: every column ticked; beyond its end: not ticked.
[[nodiscard]] std::vector<bool> spunteDaColonne(const QString& colonne, int conteggio);
/// Ticked columns 0..ultimaColonna whose cells from row 1 to the last are all numeric text
/// with at least one digit.
[[nodiscard]] std::vector<bool> colonneNumeriche(const Griglia& g, const std::vector<bool>& spunte,
                                                 int ultimaColonna);
/// A numeric cell without blanks and thousands points; punto turns "," into ".".
[[nodiscard]] QString numeroNormalizzato(const QString& testo, bool punto);

/// The exported text, CR LF line ends. An embedded qualifier is doubled, so a reader
/// of the standard delimited format keeps the field whole.
[[nodiscard]] QString TestoEsportazione(const Griglia& g, const std::vector<bool>& spunte,
                                        const ParametriEsportazione& p);
/// Writes the export as Windows-1252 through the whole-file save; the old file stays as it
/// was on failure.
[[nodiscard]] platform::Result EseguiEsportazione(const Griglia& g, const std::vector<bool>& spunte,
                                                  const ParametriEsportazione& p,
                                                  const QString& file);
/// The folder joined with the file name, ".txt" added to a name without extension.
[[nodiscard]] QString FileEsportazioneCompleto(const QString& cartella, const QString& nome);

/// The clipboard lines from rigaInizio: ticked columns separated by tabs; modoNumeri 1
/// normalises numeric columns, 2 also with a decimal point.
[[nodiscard]] QStringList RigheAppuntiTabella(const Griglia& g, const std::vector<bool>& spunte,
                                              int modoNumeri, int rigaInizio);

/// The values stored under a "~23" configuration.
struct ConfigurazioneEsportazione {
    QString file;
    QString cartella;
    ParametriEsportazione parametri;
    bool StessoFileEsportazioneOk = false;
    QString colonne;
};

/// The line table of the file.
std::span<const base::RigaParametri> tabellaConfigurazioneEsportazione();
/// The 71 lines of the file: ten values, 60 empty lines, the end line.
[[nodiscard]] QStringList righeConfigurazioneEsportazione(const ConfigurazioneEsportazione& c);
/// Reads the lines in the same order; a bad number reads 0 and sets errore.
[[nodiscard]] ConfigurazioneEsportazione configurazioneEsportazioneDaRighe(const QStringList& righe,
                                                                           bool& errore);
/// Writes the file; a failure goes to the I/O checks as "SalvaIn" and is shown as
/// "Nel salvataggio " + file, and the old file stays.
void SalvaConfigurazioneEsportazione(const QString& file, const ConfigurazioneEsportazione& c);
/// False, saying so, when the file is missing, cannot be read or holds no data; bad numbers
/// are reported.
[[nodiscard]] bool CaricaConfigurazioneEsportazione(const QString& file,
                                                    ConfigurazioneEsportazione& c);

}  // namespace report

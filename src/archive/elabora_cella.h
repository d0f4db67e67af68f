#pragma once

// The processing of a value typed into the record editor: shortcuts, cleaning, town
// completion, computed fields, formats, fiscal checks and duplicates; and the automatic codes
// of a new element.

#include "archive/comuni.h"

#include <QString>

#include <vector>

namespace archive {

/// Processes the value of main-grid row riga of the open editor (statoInser()). Messages go
/// through the presenter. True when the cursor is to move on: avanza, and no check failed.
bool ElaboraCella(bool avanza, bool segnaModificato, bool cercaComune, int riga);
bool ElaboraCellaCorrente(bool avanza, bool segnaModificato, bool cercaComune);

/// Every computed field of the open record, pass after pass while one changes, at most
/// MaxPassateFormule passes. A "#" formula only fills an empty field; any other formula is
/// computed again over the value. A result is cut to the field's length in the cell.
void RicalcolaCampiCalcolatiInser();
/// The value of one computed field over the editor's values. Reads the working date, the
/// login and the settings for the macros.
[[nodiscard]] QString CalcolaFormulaCampo(int pos, const QString& corrente, const QString& formula);

void AssegnaCodiciAutomatici(bool daGeneratore);
/// The next automatic barcode into its field of the open record; the counter is saved at
/// once in the archive's shared options, so no later run offers the same code again.
/// False when no new code was given.
bool AssegnaCodiceBarre();
/// The next automatic code, zero-filled to the shorter of the code field and LUNG_CODICE_AUT.
/// Without daGeneratore the code is the editor's own counter, which then rises by 1.
[[nodiscard]] QString CodiceAutomaticoTesto(bool daGeneratore);
[[nodiscard]] bool NazioneEstera();

/// The towns of the municipality table whose key starts with the typed town's key; deleted
/// records left out.
[[nodiscard]] std::vector<RisultatoComune> ComuniCandidati(const QString& comune, int famiglia);

/// The length label of the current field: text, whether it is too long, and whether a beep
/// is due (longer than last shown and too long).
struct IndicatoreLunghezzaInser {
    QString testo;
    bool troppoLungo = false;
    bool beep = false;
};
[[nodiscard]] IndicatoreLunghezzaInser IndicatoreLunghezza();
/// The same for the value being typed into the current row, before it is committed.
[[nodiscard]] IndicatoreLunghezzaInser IndicatoreLunghezza(const QString& valore);

}  // namespace archive

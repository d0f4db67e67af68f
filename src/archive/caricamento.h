#pragma once

// Loading an archive into memory, compacting its record file, and the routines that make
// sure the archives a caller needs are in memory.

#include "archive/archivio.h"

#include <QString>

#include <functional>

namespace archive {

/// What loading needs of units built beside it.
struct ServiziCaricamento {
    /// Hides the cost fields from a user who may not see purchase costs, before the fields'
    /// maps are computed; empty: ApplicaRestrizioneCosti itself. Installed by the archives.
    std::function<void(RecArchivio& arc)> ApplicaRestrizioneCosti;
    /// Runs during a compaction after the backup copy is made and before the record file
    /// is replaced; empty: nothing happens (tests end the process here).
    std::function<void()> primaDellaSostituzione;
    /// Shows the wait window with the translated message followed by the suffix; empty: no
    /// window. Installed by the archives' windows.
    std::function<void(const QString& messaggio, const QString& suffisso)> ApriAttesaTrPiu;
    /// Closes the wait window; empty: nothing to close. Installed by the archives' windows.
    std::function<void()> ChiudiAttesa;
};

ServiziCaricamento& serviziCaricamento();

/// Reads the structure and every valid record of the archive; when allowed and many records
/// are deleted, compacts it (in multi-user mode only on station 1, after asking). Then the
/// options and standard names. False when the structure or record file cannot be read.
/// Reads the settings MultiutenteOk and NumPostazione.
[[nodiscard]] bool CaricaArchivioInMemoria(RecArchivio& arc, const QString& nome,
                                           bool compattazione, bool segnala);
/// Rewrites the record file with the list's elements in list order and sets their NUM_REC.
/// The new file is built and checked in memory, the old one copied to "Sr" + digit, then
/// replaced through a safe save: on any failure the old file stays as it was and the result
/// is false. The slot is held so that the other stations are told to reload.
[[nodiscard]] bool SalvaArchivio(RecArchivio& arc);
/// Writes the structure of a loaded archive; with ricarica it is then loaded again. With
/// attesa the work runs under the wait window "Salvo i dati". A failed write shows
/// "Impossibile salvare l'archivio " + name and keeps the old file.
void SalvaStrutturaArchivio(RecArchivio& arc, bool ricarica, bool attesa);

/// Loads the archives a kind needs whose list is empty, that another station changed or
/// whose file no longer matches the list. True when a needed load failed.
[[nodiscard]] bool CaricaArchivi(Tarchivio tipo, bool liberaPrima);
/// CaricaArchivi; on failure "Archivio <name> non trovato" and false.
[[nodiscard]] bool ArchivioDisponibile(Tarchivio tipo);
[[nodiscard]] QString NomeArchivioTipo(Tarchivio tipo);
/// Frees the element lists of the four archives; the descriptors stay.
void LiberaArchivi();

// The start-up chain.
/// Customers, suppliers, articles, personal; open errors reported for all but the personal.
void CaricaArchiviAvvio(bool compattazione);
/// Sorts each archive whose TP_ORDINA_AUTO is 1 by its own sort fields and direction.
void OrdinaArchiviAvvio();
void VerificaTabelleArchivi();
/// LiberaArchivi, then the descriptors are disposed.
void ChiudiArchivi();

/// A module name taken from the archives' element names (modules 1-3, 5, 6, 9-11, 19-21);
/// empty for the others or while the archives do not exist.
[[nodiscard]] QString NomeModuloDaArchivi(int modulo);

}  // namespace archive

#pragma once
// The archive fields fed by the cash book's category lists.

namespace archive {

struct RecArchivio;

/// Renames the list's archive fields after its title (saving the structure files) and
/// writes their lookup tables; a table that cannot be written is shown and the old one
/// kept. Reads the archives of statoArchivi() and the lists of cashbook::statoCategorie().
void AggiornaArchiviCategoria(int lista);
/// The list fed by a field position of the archive, -1 for none; +1 when daUno.
int ListaCategoriaCampo(const RecArchivio* arc, int posizione, bool daUno);

}  // namespace archive

#pragma once

// The element list of an archive: ownership, links, walks, selection and element names.

#include "archive/archivio.h"

#include <QString>

#include <cstdint>

namespace archive {

/// Every walk along Psucc or Pprec stops after this many steps, the most records a record
/// file holds, so a damaged chain can never loop for ever.
inline constexpr std::int64_t MaxPassiLista = 2000007;

/// A new element owned by the archive and not yet linked; ValidoGrd and ValidoSel false,
/// NumCodAuto -1.
ELEM* newElement(RecArchivio& arc);
/// Links e after prima, or first when prima is nil.
void linkAfter(RecArchivio& arc, ELEM* prima, ELEM* e);
/// Takes e out of the chain; PE and PElemtr move off it.
void unlinkElement(RecArchivio& arc, ELEM* e);
/// Unlinks and frees e.
void deleteElement(RecArchivio& arc, ELEM* e);

void TestoElemento(const ELEM* e, REC_254& testo);
void ImpostaTestoElemento(ELEM* e, const REC_254& testo);

[[nodiscard]] ELEM* UltimoElemento(ELEM* lista);
[[nodiscard]] int ContaElementi(const ELEM* lista);
[[nodiscard]] bool HaElementoIndice(const ELEM* lista, int n);
[[nodiscard]] int ContaValidoGrd(const ELEM* lista);
[[nodiscard]] int ContaSelezionati(const ELEM* lista);
void ImpostaValidoGrdTutti(ELEM* lista, bool valore);
void ImpostaValidoGrdPrimi(ELEM* lista, int n);
/// From the last element of e's list backwards: the last n in the grid, the others not.
void ImpostaValidoGrdUltimi(ELEM* e, int n);
void ImpostaSelezioneTutti(ELEM* lista, bool valore);
void SalvaSelezione(ELEM* lista);
void RipristinaSelezione(ELEM* lista);
[[nodiscard]] ELEM* CercaElementoCodice(ELEM* lista, int codice);
[[nodiscard]] bool EsisteElementoCorrente(const RecArchivio* arc);
void SelezionaElementoCorrente(RecArchivio* arc);
/// Frees every element; PE and PElemtr become nil.
void LiberaElementi(RecArchivio& arc);

// Element names, trimmed with only the first letter in capitals.
[[nodiscard]] QString NomeDefaultArchivio(const RecArchivio* arc, const QString& nomeDato);
[[nodiscard]] QString NomeArchivioEsteso(const RecArchivio* arc);
[[nodiscard]] QString NomeElementoArchivio(const RecArchivio* arc);
[[nodiscard]] QString NomeElementiArchivio(const RecArchivio* arc);
/// These read the archives of statoArchivi().
[[nodiscard]] QString NomeElementiArticoli();
[[nodiscard]] QString NomeElementoArticoli();
[[nodiscard]] QString NomeElementiClienti();
[[nodiscard]] QString NomeElementiFornitori();
[[nodiscard]] QString NomeElementoConArticolo(const RecArchivio* arc);
[[nodiscard]] QString NomeElementiConArticolo(const RecArchivio* arc);

}  // namespace archive

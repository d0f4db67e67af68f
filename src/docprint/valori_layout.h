#pragma once

// The captions and printed values of the layout codes: header data, additional data,
// detail-row columns and document totals, computed from a ContestoValori.

#include "docprint/contesto_valori.h"

#include <QString>

namespace archive {
struct ELEM;
struct RecArchivio;
}  // namespace archive

namespace docprint {

/// Drawing kinds "1-Rettangolo" .. "6-Rettangolo arrotondato pieno"; empty otherwise.
[[nodiscard]] QString NomeTipoDisegno(int tipo);
/// The kind a drawing caption stands for: its first character as an integer.
[[nodiscard]] int TipoDaCaption(const QString& caption);

/// Header codes 1..43 ("-" for any other code). Code 29 reads the settings' IvaCassaOk.
[[nodiscard]] QString NomeTestata(const ContestoValori& c, int codice);
[[nodiscard]] QString ValoreTestata(const ContestoValori& c, int codice);
/// Header codes drawn after the detail, on the last page only.
[[nodiscard]] bool TestataFinale(int codice);

/// Name of additional datum n (1..33): the layout's, or the document type's when the layout
/// names none; "-" outside 1..33.
[[nodiscard]] QString NomeDatoAgg(const ContestoValori& c, int n);
/// Answer n of the header; the name while VisualizzaDimensioneDati.
[[nodiscard]] QString ValoreDatoAgg(const ContestoValori& c, int n);

/// Captions of the electronic-invoice codes 1..92; empty for the free codes and outside.
[[nodiscard]] QString NomeElettronico(int codice);
/// Name of field n of the archive; empty without archive or outside 1..its field count.
[[nodiscard]] QString NomeCampoArchivio(const archive::RecArchivio* archivio, int n);
/// The archive of a run's customer or supplier fields: customers for sales documents,
/// suppliers otherwise (archive::statoArchivi()).
[[nodiscard]] const archive::RecArchivio* ArchivioAnagraficaRun(int tipo);
/// The element of that archive whose internal code is codice; nullptr when none.
[[nodiscard]] const archive::ELEM* ElementoAnagraficaDoc(int tipo, int codice);
/// Caption of customer or supplier field n: its name in the run's archive.
[[nodiscard]] QString NomeAnagrafica(const ContestoValori& c, int n);
/// Field n of the document's customer or supplier (CampoAnagrafica) before any "//"; the
/// category text when the field feeds a category list and TipoCategorie is above 0.
[[nodiscard]] QString ValoreAnagrafica(const ContestoValori& c, int n);
/// Caption of article field n: its name in the articles archive.
[[nodiscard]] QString NomeCampoArticolo(int n);
/// The printed text of article field n: before any "//"; with TipoCategorie above 0, a field
/// that feeds a category list shows entry 1..1000's description ("Cat. n" when it has none).
[[nodiscard]] QString ValoreCampoArticolo(const ContestoValori& c, int n, const QString& testo);

[[nodiscard]] double PrezzoUnitarioStampa(const ContestoValori& c, const docstore::ARTC* riga);
[[nodiscard]] double ImportoRigaStampa(const ContestoValori& c, bool conIva,
                                       const docstore::ARTC* riga);
[[nodiscard]] double Moneta2(const ContestoValori& c, double importo);

/// Detail codes 1..50; the running subtotals and ditto memory of c are updated.
[[nodiscard]] QString NomeDettaglio(const ContestoValori& c, int codice);
[[nodiscard]] QString ValoreDettaglio(ContestoValori& c, int codice, const docstore::ARTC* riga,
                                      bool nonOmaggio = true);

/// Totals codes 1..63; all empty when SenzaTotaliOk.
[[nodiscard]] QString NomeTotale(const ContestoValori& c, int codice);
[[nodiscard]] QString ValoreTotale(ContestoValori& c, int codice);

/// Default alignments: 1 left, 3 right.
[[nodiscard]] int AllineaTestata(int codice);
[[nodiscard]] int AllineaDettaglio(int codice);
[[nodiscard]] int AllineaTotale(int codice);

}  // namespace docprint

#pragma once

// The search-and-select engine: the conditions, searches over an archive's elements, the
// results table, the chosen elements and the remembered searches.

#include "archive/archivio.h"
#include "archive/ricerca_parametri.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace archive {

/// The 22 texts of the condition boxes, index by index.
[[nodiscard]] const QStringList& CondizioniRicerca();
/// The first item of the field boxes: the search over the whole record.
[[nodiscard]] QString TuttiICampi();
/// The type code of a condition index: 100 for a "che iniziano con" value starting with "*".
[[nodiscard]] int TipoCondizione(int indice, const QString& valore);
[[nodiscard]] bool CondizioneNegata(int indice);
/// False for the conditions that take no value (the value box is hidden).
[[nodiscard]] bool CondizioneConValore(int indice);
/// "gli 11", "gli 8..", otherwise "i " + n.
[[nodiscard]] QString ArticoloNumero(const QString& n);

/// What the search needs of units built after the archives.
struct ServiziRicerca {
    /// The card view of the elements found; true when a card was clicked (that element is
    /// then the only one chosen). Installed by the archives' windows.
    std::function<bool(RecArchivio& arc)> ApriCatalogo;
    /// Shows the wait window with a message. Installed by the archives' windows.
    std::function<void(const QString& messaggio)> ApriAttesaTr;
    /// Closes the wait window. Installed by the archives' windows.
    std::function<void()> ChiudiAttesa;
};

ServiziRicerca& serviziRicerca();

/// One row of the results table: the element's number in table order (column 0), the
/// element, and the "###" mark of column 1.
struct RigaTabellaRicerca {
    int numero = 0;
    ELEM* elemento = nullptr;
    bool segnata = false;
};

struct StatoRicerca {
    RecArchivio* ArchivioRicerca = nullptr;
    QString ValoreRicerca;
    int lunghezzaValoreRicerca = 0;
    int TipoRicerca = 0;
    int PosizioneRicerca = 0;
    double ChiaveNumericaRicerca = 0;
    bool ConfrontoData = false;
    bool ConfrontoNumerico = false;
    bool ConfrontoMaiuscolo = false;
    bool RigaDueOk = false;
    bool RigaTreOk = false;
    bool ConfermatoRicerca = false;
    bool RicercaAttiva = false;
    int TrovatiRicerca = 0;
    int TotaleRicerca = 0;
    QString TestoTotaleRicerca;
    int MascheraRicerca = 0;
    bool SceltaMultiplaOk = false;
    bool NuovoRichiesto = false;
    bool TabellaOrdinata = false;
    /// "Label_Tempo": the time the last EseguiRicercaArchivio took (TestoTempoRicerca);
    /// empty before the first search of an opening.
    QString TempoRicerca;
    /// The archive kind's colour (ColoreArchivio, not lightened), the results table's ground.
    quint32 ColoreTabella = 0xFFFFFF;

    /// The window's choices, as the parameter files keep them (rows 2 and 3 shown are
    /// RigaDueOk and RigaTreOk).
    ParametriRicerca parametri;
    bool VisualizzaRisultati = true;
    bool SelezionaSeUnico = false;
    bool VisualizzaArticoliComposti = false;
    bool VisualizzaNumeroCampo = false;
    bool FiltroAttiviVisibile = false;
    bool FiltroGiacenzaVisibile = false;
    /// "Vai all'inizio dopo ogni ricerca": a filled table starts at its first row; otherwise
    /// at the top row of its last screen, which shows RigheVisibili rows (kept by the window).
    bool VaiInizio = true;
    int RigheVisibili = 1;

    /// Rows 1 upwards of the results table; rigaCorrente 0 when there is none.
    std::vector<RigaTabellaRicerca> tabella;
    int rigaCorrente = 0;

    /// The "Blocca" ticks of the nine slots ("S"/"N"), kept for the run.
    QString BloccoRicerca;
    /// The value history of the archive kind changed since the options were last saved.
    bool StoricoModificato = false;
    /// The archive whose column widths were loaded last.
    const RecArchivio* archivioLarghezze = nullptr;
};

StatoRicerca& statoRicerca();

// Field boxes and columns.
/// The positions of the search view's columns, in the view's order; fields the user may not
/// see are left out.
[[nodiscard]] std::vector<int> PosizioniColonneRicerca(const RecArchivio* arc);
/// Column 2 onwards: the field's name, preceded by the column number and "-" when conNumero
/// or the name is empty.
[[nodiscard]] QString NomeColonnaRicerca(const RecArchivio* arc, int colonna, bool conNumero);
/// TuttiICampi then one name per column.
[[nodiscard]] QStringList VociCampiRicerca(const RecArchivio* arc, bool conNumero);
/// 0 for TuttiICampi, the field's position for a column's name, -1 for no item.
[[nodiscard]] int PosizioneDaVoceCampo(const RecArchivio* arc, const QString& voce, bool conNumero);
/// round(L x 800) pixels with L = LunghCampo / 120 limited to 0.04 .. 1.
[[nodiscard]] int LarghezzaDefaultCampo(const RecArchivio* arc, int pos);
/// Width of table column 2 onwards: the one remembered for the field, else its default.
[[nodiscard]] int LarghezzaColonnaRicerca(const RecArchivio* arc, int colonna);
/// Widths of the table's columns 0 upwards: when their weighted sum differs from the one
/// remembered, each width is stored under the field
/// position its column shows (as LarghezzaColonnaRicerca reads it) and the archive's width file
/// ("LarCol" + NUMARCH) is written.
void MemorizzaLarghezzeColonne(const std::vector<int>& larghezze);
/// The trimmed value of a cell: column 0 the row number, 1 the mark, 2 onwards the fields.
[[nodiscard]] QString TestoCellaRicerca(const RigaTabellaRicerca& riga, int colonna);

// The search.
void PreparaRicerca(bool riempi, bool sceltaMultipla);
void ImpostaFiltroAttivi();
/// Trims, capitals and, with "letters and digits only", the other characters removed.
[[nodiscard]] QString NormalizzaValoreRicerca(const QString& testo);
[[nodiscard]] bool VerificaCondizione(const QString& testo);
/// One condition over the elements (the whole archive or those in the table).
void RicercaSuCampo(bool tuttoArchivio, bool normale, bool mostraTutti, int condizione,
                    const QString& valore, const QString& campo);
/// False, with "Data ... errata" or "Valore numerico errato (...)" shown, when a comparison
/// (>, <, >=, <=) on a date or number field has a value that is no date or number.
bool ValoreConfrontoValido(int condizione, const QString& valore, const QString& campo);
/// Row 1, then with conRigheAnd the rows 2 and 3 shown over what row 1 found; the table is
/// filled and, unless mostraTutti, the search remembered. False, with nothing searched, when a
/// row's value does not pass ValoreConfrontoValido.
bool EseguiRicercaArchivio(bool tuttoArchivio, bool normale, bool mostraTutti, bool conRigheAnd);
/// The active-state and stock filters (with filtro), then the table; the total counts the
/// archive's elements now, and the table's current row is RigaInizialeRicerca().
void RiempiTabellaRisultati(bool filtro);
/// The number of elements shown after the found ones (" / " and the number).
void AggiornaTotaleRicerca(int elementi);
/// The row a filled table starts on: the first, or the top row of the last screen; 0 for an
/// empty table.
[[nodiscard]] int RigaInizialeRicerca();

// Marks and the chosen elements.
[[nodiscard]] int RigheSegnate();
void SegnaRigheDa(int riga);
/// Toggles the mark; true when it chose the element and the dialog is to close.
bool SegnaRiga(int riga);
void RaccogliSelezione();
void SelezionaUnico();
/// Reorders the table by a column's values (numbers and dates by value); the rows keep their
/// numbers, which the selection follows.
void OrdinaTabellaRicerca(int colonna, bool crescente);

// Quick search and group search.
/// The elements whose quick-search field holds one of the marks; true when a card of the
/// catalogue was chosen. Shows the warning when nothing was found. When the marks are asked
/// first and the user cancels, nothing changes, the result is false and annullata is set.
bool RicercaRapida(bool daPulsante, bool* annullata = nullptr);
/// The elements of the search group g (the groups tree gave it).
void RicercaPerGruppo(int gruppo);

// Remembered searches.
void MemorizzaRicerca();
void MostraRicercaMemorizzata(int maschera);
void ScorriRicercheMemorizzate(bool precedente);
[[nodiscard]] bool RicercaPrecedenteDisponibile();
[[nodiscard]] bool RicercaSuccessivaDisponibile();
/// The time a search took as "Label_Tempo" shows it: hh:mm:ss where each second shown is a
/// hundredth of a second taken.
[[nodiscard]] QString TestoTempoRicerca(qint64 millisecondi);
/// At least one element carries a remembered search.
[[nodiscard]] bool EsistonoRicercheMemorizzate();

// Parameters of the dialog.
[[nodiscard]] ParametriRicerca ParametriAttuali();
void ApplicaParametri(const ParametriRicerca& p);
void SalvaIn(const QString& file);
/// False, nothing changed, when the file cannot be read.
bool CaricaDa(const QString& file);
/// The slot's "Blocca" tick, then (when ticked) its file read.
[[nodiscard]] bool CaricaBloccoRicerca(int slot);
void SalvaBloccoRicerca(int slot, bool blocca);

}  // namespace archive

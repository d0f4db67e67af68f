#pragma once

// Lookup tables: loaded, saved and filtered, and the work of the dialog that picks or edits them.

#include "report/griglia.h"
#include "report/lettura_file.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace report {

// A lookup table file ("<name>.tab", Windows-1252, CR LF) holds value and comment lines in
// pairs; an odd last line is a value with an empty comment. The default copy "<name>.tad"
// in CartellaTmp has the same layout.

/// The table module state of this run.
struct StatoTabella {
    QString FileTabellaAttiva;
    int RigheTabella = 0;
    bool TabellaConCommentiOk = false;
    bool VistaDueColonneOk = false;
    bool ModificaTabellaOk = false;
    bool ConfermaTabellaOk = false;
    bool TabellaApertaOk = false;
    bool TabellaIvaOk = false;
    bool ValoreTabellaSceltoOk = false;
    bool TabellaModificataOk = false;
    QString CommentoTabellaScelto;
    QString TitoloValoreTabella;
    int ModoTabella = -1;
    bool SceltaTabellaOk = false;
    bool ScadenzeTabellaOk = false;
    QString ColonneStampaTabella;

    /// What the dialog leaves behind when it closes: its "commento", "aggiungi" and
    /// "Salva" boxes.
    bool CommentoSpuntatoOk = false;
    bool IntegraSpuntatoOk = false;
    bool SalvaVisibileOk = false;
    bool SalvaSpuntatoOk = false;

    /// The table file of the open dialog was there but could not be read: what the grid
    /// shows is not the file, so it is written back only when the user says so.
    bool TabellaNonLettaOk = false;

    /// The rows as loaded (StringGrid2_Letto): the filter's source.
    GrigliaTesti StringGrid2_Letto{2, 31};
    /// StringGrid1_Vis while no window is installed (load-only lookups, tests).
    GrigliaTesti grigliaInterna{2, 31};
};

StatoTabella& statoTabella();

/// What one ApriTabella call asks of the window.
struct RichiestaTabella {
    QString nomeVisualizzato;
    QString nomeTabella;
    bool righeAlte = false;
    bool locale = false;
};

/// The table dialog's side of the module: its hooks come with the report windows' installer,
/// its grid with the window.
struct FinestraTabella {
    /// The window's grid (StringGrid1_Vis); null: statoTabella().grigliaInterna.
    Griglia* griglia = nullptr;
    /// Prepares and shows the dialog modally; it leaves ConfermaTabellaOk, the current row
    /// of the grid and the boxes of StatoTabella set. Installed by the report windows.
    std::function<void(const RichiestaTabella&)> mostra;
    /// Fits the column widths to the view (LarghezzeColonneTabella). Installed by the report
    /// windows.
    std::function<void()> larghezzeColonne;
};

FinestraTabella& finestraTabella();

/// What the table dialog asks of other subsystems; each member names who installs it.
/// Empty: the command does nothing.
struct ServiziTabella {
    /// The category editor of list n (a category table is edited there, not in the grid).
    /// Installed by the cash book's windows.
    std::function<void(int lista)> apriCategorie;
    /// The payment-term code builder opened on codice; returns the code built when
    /// modifica is set and the user confirms, else codice. Installed by the document store's
    /// windows.
    std::function<QString(const QString& codice, bool modifica)> CreaCodiceScadenze;
    /// The "[...]" macros of a note replaced (no document); empty: the note as it is.
    /// Installed by the archives' core.
    std::function<QString(const QString& testo)> SostituisciMacroDoc;
};

ServiziTabella& serviziTabella();

/// The grid the table lives in (StringGrid1_Vis).
Griglia& StringGrid1_Vis();

/// The shared cache of the last VAT-rate lookup of the document store; every table save
/// and every load of the articles archive resets it.
struct CacheIva {
    double aliquota = 0;
    QString codice;
    QString descrizione;
};
CacheIva& cacheIva();

/// The rows of a table file's lines; a missing comment line reads as empty.
struct RigaTabella {
    QString valore;
    QString commento;
    friend bool operator==(const RigaTabella&, const RigaTabella&) = default;
};
std::vector<RigaTabella> RigheDaTesto(const QStringList& righe);
/// The lines of the rows: value and comment trimmed and cleaned of control characters;
/// rows blank in both are dropped.
QStringList TestoDaRighe(const std::vector<RigaTabella>& righe);

/// The file of a table: CartellaArchivi (shared) or the user's system folder (local) +
/// base name of nome + ".tab".
QString PercorsoTabella(const QString& nome, bool locale);
/// The default copy of a table file: CartellaTmp + its base name + ".tad".
QString PercorsoTabellaDefault(const QString& fileTabella);

/// Loads a table file into StringGrid1_Vis and StringGrid2_Letto, values trimmed and
/// upper-cased when maiuscolo is set; the default copy is read when the file is missing
/// and predefinita is set. A file that is missing or cannot be read gives an empty table,
/// without a message: the caller tells the cases apart by the result.
EsitoLetturaFile CaricaTabella(const QString& percorso, bool maiuscolo, bool predefinita);
/// SegnalaLetturaFile for a table: an empty file leaves the table as it was.
void SegnalaLetturaTabella(const EsitoLetturaFile& esito);
/// Loads another file into the table the user has, as CaricaTabella without upper-casing
/// or default copy; a file missing, unreadable or without rows leaves the grid as it was
/// and says so. True when loaded.
bool CaricaTabellaSeLetta(const QString& percorso);
/// CaricaTabella of FileTabellaAttiva for the dialog (default copy allowed): a file there but
/// unreadable is told, and marked in TabellaNonLettaOk.
void CaricaTabellaDialogo();
/// Whether the table may be written: always, unless its file could not be read when the
/// dialog opened; then only when the user says so.
bool ConfermaScritturaTabella();
/// Writes StringGrid1_Vis to FileTabellaAttiva as a whole (a failed write leaves the file
/// as it was and shows an error); a table without rows deletes the file. True when saved.
bool SalvaTabella();
/// Saves the grid to, or loads it from, another file (CaricaTabellaSeLetta);
/// FileTabellaAttiva stays. True when done.
bool TabellaDaAFile(bool salva, const QString& percorso);
/// TabellaDaAFile on the copy buffer "AppTabTmp.tab" of CartellaArchivi; pasting before
/// any copy says so and leaves the grid as it was.
bool TabellaAppunti(bool salva);
/// Loads the default copy of the active table, when there is one with rows.
bool CaricaTabellaDefault();

/// The comments of the loaded rows whose value equals valore (trimmed, upper-cased), each
/// cut at "//", joined by " / "; from 5 characters on, when no row is equal, the whole
/// comment of the first row starting with it. Empty when nothing is found, else
/// prefisso + comments + suffisso.
QString CommentoValoreTabella(const QString& prefisso, const QString& valore,
                              const QString& suffisso);

/// The pick-and-edit entry: loads the table and, when mostra is set, shows the dialog.
/// Returns the outcome: the confirmed row's value (or comment), else valoreAttuale.
QString ApriTabella(const QString& nomeVisualizzato, const QString& titoloValore,
                    const QString& nomeTabella, const QString& valoreAttuale, bool scadenze,
                    bool scelta, bool mostra, bool righeAlte, bool locale, int modo);

QString ScegliDaTabella(const QString& nomeVisualizzato, const QString& titoloValore,
                        const QString& nomeTabella, const QString& valoreAttuale, bool scadenze,
                        bool scelta, bool mostra, int modo);
/// ScegliDaTabella, then the first "|" field of the outcome, trimmed.
QString ScegliValoreTabella(const QString& nomeVisualizzato, const QString& titoloValore,
                            const QString& nomeTabella, const QString& valoreAttuale, bool scadenze,
                            bool scelta, bool mostra, int modo);
/// As ScegliValoreTabella on a table of the user's system folder.
QString ScegliValoreTabLoc(const QString& nomeVisualizzato, const QString& titoloValore,
                           const QString& nomeTabella, const QString& valoreAttuale, bool scadenze,
                           bool scelta, bool mostra, int modo);
QString ScegliOggettoEmailAgg(const QString& valoreAttuale);
QString ScegliOggettoEmail(const QString& valoreAttuale);
QString ScegliIndirizzoEmail(const QString& valoreAttuale);
/// The quick-search table: tabellaArchivio is the table of the archive's quick-search
/// field (empty: "RicRapid"); a missing archive table starts as a copy of "RicRapid".
QString ApriRicercaRapida(const QString& tabellaArchivio, const QString& valoreAttuale);

/// The base names of the files "*." + estensione (without case) in CartellaArchivi,
/// sorted without case.
QStringList ElencoTabelle(const QString& estensione);

// The dialog's work on the grid.

/// The last row with a value or a comment; 0 when none.
int UltimaRigaTabella();
/// Copies every row of StringGrid2_Letto back (tutte or an empty text), or only the rows
/// with a cell holding testo in upper case; then the column widths.
void FiltraTabella(bool tutte, const QString& testo);
/// Before a sort outside edit mode: every row shown, so that the sorted grid holds them all.
void PreparaOrdinamentoTabella();
/// After a sort: the sorted rows become the filter's source.
void DopoOrdinamentoTabella();
/// Asks "Confermi la cancellazione di tutti i dati contenuti nella Tabella"; on yes every
/// data cell is emptied. True when emptied.
bool AzzeraTabella();
/// Every row's value and comment change places.
void ScambiaColonneTabella();
/// The current row (the table's first data row when the grid has none).
int RigaCorrenteTabella();
/// The colour a cell's colour code presets (0 when it holds none).
int ColoreDaCella(const QString& cella);
/// The cell text for a chosen colour: its label, " #" and the colour value.
QString CellaConColore(const QString& cella, int colore);

/// Where Enter (Ctrl+Enter back) moves from (colonna, riga) in the two-column view or the
/// comment-only view.
struct Cella {
    int colonna = 0;
    int riga = 0;
    friend bool operator==(const Cella&, const Cella&) = default;
};
Cella CellaDopoInvio(Cella da, bool ctrl, bool dueColonne, int colonne, int righe);

/// The height the table window takes from its rows: (last row + 2) x (row height + 1) +
/// bottom panel + 42, at most 90 % of the screen.
int AltezzaDaRigheTabella(int ultimaRiga, int altezzaRiga, int altezzaPannello, int altezzaSchermo);

}  // namespace report

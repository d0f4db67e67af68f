#pragma once

// The record editor's state and routines: the element held as grids of values, filled from
// its record text, changed a field at a time and saved as a new, rewritten or deleted record.

#include "archive/archivio.h"
#include "archive/comuni.h"
#include "base/tabella_parametri.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace archive {

enum ModoInser : int { ModoInserisci = -1, ModoModifica = 0, ModoVisualizza = 1, ModoCancella = 2 };

/// The field positions of the editor's special roles; -1 when a role is unused.
struct RuoliCampiInser {
    int comune = -1;
    int partitaIva = -1;
    int codiceFiscale = -1;
    int coloreArticolo = -1;
    int duplicato1 = -1;
    int duplicato2 = -1;
};

/// The ticks of the editor's option boxes, kept in the program's settings (LeggiOpzioniInser,
/// SalvaOpzioniInser).
struct OpzioniInser {
    bool segnalaSalvataggio = false;      ///< CheckBox1
    bool azzeraDopoInserimento = false;   ///< CheckBox2
    bool inserisciInSuccessione = false;  ///< CheckBox4
    bool nonRegistrareMovQta = false;     ///< CheckBox_NoMovQta
    bool visFoto = false;                 ///< CheckBox_VisFoto
    bool foto2 = false;                   ///< CheckBox_Foto2
    bool proteggi = false;                ///< CheckBox_sav
    int sceltaHelp = 0;                   ///< RadioGroup_Help: dato, help, info, note
    bool usaCodiceAut = false;            ///< CheckBox_CodAut
    int codiceAut = 1;                    ///< SpinEdit_CodAut
    bool cancellaTutti = false;           ///< CheckBox3
    bool inserisciN = false;              ///< CheckBox_InsN
    int numeroInserimenti = 2;            ///< SpinEdit_InsN
    bool aggiungiCodice = false;          ///< Label_RipCod: the code added to the name
    bool suffissoCodice = false;          ///< CheckBox_Cod
    bool suffissoBarre = false;           ///< CheckBox_Bar
    /// "Inserimento effettuato" after an insert signalled by CheckBox1.
    bool messaggioInserimento = true;
    /// The photo page comes first when the archive manages photos.
    bool fotoPrima = false;
    /// The tables of article fields 50 and 51 are named per value of field 16.
    bool tabellePerValore = false;
};

struct StatoInser {
    RecArchivio* ArchivioInser = nullptr;
    ELEM* ElementoInser = nullptr;
    REC_254 TestoRecordInser;
    bool InserOk = false;
    bool ModificaOk = false;
    bool VisualizzaOk = false;
    bool CancellaOk = false;
    bool DuplicaOk = false;
    bool EseguitoInser = false;
    bool ModificatoInser = false;
    bool CopiaFotoInser = false;
    bool CancellaFotoInser = false;
    bool FlagChiamanteInser = false;
    bool PagineInser = false;
    /// The caller offers inserting one element after another.
    bool offriSuccessione = false;
    /// Per main-grid row (0..240): page 1 to 5 and row on it; page 0 is the main grid.
    std::array<std::pair<int, int>, MaxCampiArchivio + 1> PaginaCampoInser{};
    std::array<int, 6> righePagina{};
    int PaginaAttivaInser = 0;
    QString PaginaHelpInser;
    int LunghezzaMassimaNome = 0;
    int LunghezzaMassimaCampo = 0;

    /// The main grid: the field position and the value of each row.
    std::vector<int> posizioniRighe;
    QStringList valoriRighe;
    /// The full-record grid: row p - 1 holds the value of position p.
    QStringList valoriCompleti;
    /// The table-comment cache: per main-grid row, the value looked up and its comment.
    std::vector<std::pair<QString, QString>> commentiTabella;
    /// The current row of the main grid.
    int rigaCorrente = 0;
    /// The element last saved, for the photo that goes with it.
    ELEM* elementoSalvato = nullptr;
    /// Identity of the element shown ("§"-separated fields).
    QString identitaElemento;

    RuoliCampiInser ruoli;
    /// The processing guard: grid events re-enter the processing of a cell.
    bool guardia = false;
    int lunghezzaMostrata = 0;
    /// The colour of the article's colour panel (0x00BBGGRR); -1 for the window's own.
    qint64 coloreArticolo = -1;
    /// The grids' background (0x00BBGGRR) from the colour and due-date fields; -1 for the
    /// archive kind's default.
    qint64 coloreGriglia = -1;

    OpzioniInser opzioni;
    /// The options were read from the settings file.
    bool opzioniLette = false;
    /// The settings file is there but did not read: the defaults in use never replace it.
    bool opzioniIlleggibili = false;
    /// The lock held on the element shown (modify and delete), empty when none.
    QString risorsaBloccata;

    // Preset lines filled by other units before an insert.
    QString RigaNumeriCampi;
    QString RigaScostamentiCampi;
    QString RigaTestiCampi;
    REC_254 TestoRecordPreimpostato;
};

StatoInser& statoInser();

/// What the record editor asks of the archives' windows.
struct ServiziInserimento {
    /// The municipality lookup of the town field: true with the town, province, postcode
    /// and region, the user choosing among several. Empty: only a single match of the table
    /// is taken. Installed by the archives' windows.
    std::function<bool(const QString& comune, RisultatoComune& risultato)> cercaComune;
};

ServiziInserimento& serviziInserimento();

// Preset lines.
void AzzeraRigheCampi();
/// Nothing when numeroCampo is 0 or less; a "|" in testo becomes a blank.
void AggiungiCampoRighe(const QString& testo, int numeroCampo, int scostamento);
void AggiungiCampoRiga(const QString& testo, int numeroCampo);

/// -1 insert, 0 modify, 1 view, 2 delete.
void ImpostaModoInser(int modo);
[[nodiscard]] int ModoCorrenteInser();
/// The help page of a mode (ModoInser) for an archive kind; "\" separated, relative to the
/// manual.
[[nodiscard]] QString PaginaHelpModo(int modo, Tarchivio tipo);

/// Gives each active field of the main grid its page when the archive manages pages.
void DistribuisciCampiPagine();
/// The rows of the main grid (one per active field of the record view) and of the
/// full-record grid, emptied, and the field roles resolved for the mode.
void PreparaGriglieInser();
void RisolviRuoliInser();
/// Fills the grids from TestoRecordInser; the window colour and identity are set.
void CaricaGriglieInser();
/// Sets the grids' colour from the colour and due-date fields. Reads the working date.
void ColoreFinestraInser();
/// The preset lines applied, a field at a time.
void ApplicaPreimpostatiInser();

// Field values through the grids.
[[nodiscard]] int RigaDellaPosizione(int pos);
[[nodiscard]] QString ValoreCampoInser(int pos);
void ScriviValoreCampoInser(int pos, const QString& testo);
[[nodiscard]] QString ValoreCampoNumInser(int numero);
void ImpostaCampoInser(const QString& testo, int numero, int scostamento);
void ImpostaCampoNumInser(const QString& testo, int numero);
void CopiaGrigliaInCompleta();

/// The values of the grids into TestoRecordInser, then the rewrite (modify) or append
/// (insert) with its questions, log line and stock movement. True when a record was
/// written; the element is then in elementoSalvato.
bool SalvaDati(bool notifica, bool mostraFatto);
/// Deletes the element shown, its photos and its log line; true when done.
bool CancellaElementoInser();

/// CartellaArchivi + the kind's "File_Archiviati" folder + the element's name.
[[nodiscard]] QString CartellaFileArchiviati();
[[nodiscard]] bool EsisteCartellaFileArchiviati();

/// One line of the info panel: a field with TpInfo above 0 that the user may see.
struct RigaInfoInser {
    QString nome;
    QString valore;
    int TpInfo = 0;
};
[[nodiscard]] std::vector<RigaInfoInser> RigheInfoInser();
/// The help line of the field at pos: LHELP with "#" as blanks and " [pos]".
[[nodiscard]] QString RigaHelpCampoInser(int pos);
/// The comment of the value of main-grid row riga in its field's lookup table ("value    --->
/// comment", the part before "<<"); empty without a table, value or comment. Cached per row.
[[nodiscard]] QString CommentoTabellaCampo(int riga);
/// The lookup table of the field at pos (NFTAB + ".tab"); empty when the field has none.
[[nodiscard]] QString TabellaCampoInser(int pos);

// The editor's options in the settings file "OpzInser.dat" of the system folder.
[[nodiscard]] QString FileOpzioniInser();
/// The line table of "OpzInser.dat" over OpzioniInser.
std::span<const base::RigaParametri> tabellaOpzioniInser();
/// Reads the options once per run; a missing file keeps the defaults, one that is there and
/// does not read keeps them too and is reported.
void LeggiOpzioniInser();
/// Writes the options file; false when it could not be saved (logged by the writer) or was
/// there and did not read.
bool ScriviOpzioniInser();

// Copy and paste of a whole element through a file in the exchange folder.
/// PercorsoScambio + "AppuntiAnagrafica.txt".
[[nodiscard]] QString FileAppuntiAnagrafica();
/// The values of every field position of the open record, one line each, Windows-1252.
[[nodiscard]] platform::Result CopiaAppuntiInser();
/// The paste command is usable: an insert or a modify, and the file exists.
[[nodiscard]] bool IncollaAppuntiDisponibile();
/// The file's lines into the fields by position, cut to each field's length; the fields of
/// the automatic code and barcode keep their values. Marks the record modified.
[[nodiscard]] platform::Result IncollaAppuntiInser();

// The elements selected in the caller's list, walked from the one shown.
/// The selected elements from the shown one to the end of the list.
[[nodiscard]] int SelezionatiRestanti();
/// The first selected element after the shown one; nil when none is left.
[[nodiscard]] ELEM* ProssimoSelezionato();
/// "Restano n" while more than one selected element remains, else empty.
[[nodiscard]] QString TestoRestanti();
/// Shows el in the same mode: its record text read again, the grids filled. The caller
/// takes the element's lock first. False when the text could not be read: the window must
/// not go on editing it.
[[nodiscard]] bool MostraElementoInser(ELEM* el);

/// Inserts the element shown n times, each with the next automatic code (and barcode);
/// with aggiungiCodice the code (suffissoCodice) and the barcode (suffissoBarre) are added
/// to the name. Stops at the first refused save; the number inserted.
int InserisciConsecutiviInser(int n, bool aggiungiCodice, bool suffissoCodice, bool suffissoBarre);

/// The percentage bar of the archive's CampoBarra100 field.
struct BarraInser {
    bool visibile = false;
    QString testo;  ///< Label_Bar
    int percento = 0;
};
[[nodiscard]] BarraInser BarraPercentualeInser();
/// The bar's own text (percento + " %") is shown inside it only when its length times 6
/// pixels is less than the width the bar fills: that share of larghezzaCornice.
[[nodiscard]] bool TestoNellaBarraInser(int percento, int larghezzaCornice);

/// The lookup table of the field at pos as shown by the help panel ("Tabella"), or the
/// element's private one ("Tab.Privata"): a path in CartellaArchivi; empty when the file does
/// not exist.
[[nodiscard]] QString FileTabellaPannelloInser(int pos, bool privata);
/// The field's help file: NFINF + ".rtf" in the help folder, else the table name of its
/// standard name + ".rtf"; empty when neither exists.
[[nodiscard]] QString FileHelpCampoInser(int pos);
/// The second help line: the table comment of the value for a field with a table, else the
/// field's formula.
[[nodiscard]] QString SecondaRigaHelpInser(int riga);

/// The archive's notes field holds "#T" or "#A": its notes are shown as a warning.
[[nodiscard]] bool AvvisoNoteInser();

}  // namespace archive

#pragma once

// The table print's data: the settings kept for the run, the state of one call, and what
// the parameters dialog shows. The dialog copies its controls into FinestraStampaGriglia
// before every action and back after it, so the layout, the files and the PDF work on
// plain data and can be tested without widgets.

#include "base/tabella_parametri.h"
#include "platform/result.h"
#include "report/anteprima.h"
#include "report/griglia.h"

#include <QString>
#include <QStringList>

#include <span>
#include <string_view>
#include <vector>

namespace report {

/// A font as the table print keeps it. stile: bold 1, italic 2, underline 4, strike-out 8.
/// colore: 0x00BBGGRR.
struct CarattereStampa {
    QString nome = QStringLiteral("Arial");
    int stile = 0;
    int dimensione = 9;
    quint32 colore = 0;
    friend bool operator==(const CarattereStampa&, const CarattereStampa&) = default;
};

/// The ten settings of the first table: in memory for the run, and as the dialog's controls.
struct ValoriStampaGriglia {
    int margineSx = 7;   // "Margine Sx" (mm)
    int margineDx = 7;   // "Margine Dx"
    int margineSup = 7;  // "Margine Superiore"
    int margineInf = 9;  // "Margine Inferiore"
    int copie = 1;       // "N. copie"
    quint32 coloreLinee = 0x008000;
    double interlinea = 1.5;
    int spazioBlocchi = 2;        // mm
    int variazioneCarattere = 0;  // points added on the printer and the PDF
    int orientamento = 0;         // 0 portrait, 1 landscape
    friend bool operator==(const ValoriStampaGriglia&, const ValoriStampaGriglia&) = default;
};

/// Kept for the whole run: each opening shows them, then overwrites them from the report's
/// parameter file.
struct ImpostazioniStampaGriglia {
    ValoriStampaGriglia valori;
    QString colonneTotali;  // "S"/"N", character i for caller column i
    QString colonneGrassetto;
    QString colonneRosso;
    QString colonneBlu;
    QString arrotondamentoTotali;  // "|" list of picture codes, one per caller column
    QString titoloSalvato;
    QString titoloDefault;
    QString ordineColonneSalvato;  // "|" list of caller column numbers
};

/// Set by each call of ParametriStampaGriglia.
struct ChiamataStampaGriglia {
    int ultimaRiga = 0;       // caller rows: caller row r is working-grid row r + 1
    int rigaSeparatore = -3;  // -3: none
    InsiemeColonne sinistra;  // first set
    InsiemeColonne destra;    // second set
    InsiemeColonne centrate;  // third set
    bool allineamentoEsteso = false;
    /// The caller's picture code of each column's total, for a column whose rounding code is
    /// 0 ("Nessuno"): a total is never cut to whole euros unless its cells are whole.
    std::vector<int> arrotondamenti;
    QString colonne;  // printed columns, "S"/"N"
    QString nomePdf;  // already cleaned by SoloCaratteriNome
    bool pdfDiretto = false;
    QString fileParametri;  // the ".Dst" file
    /// The totals row the last run added, as it left it: a total in column 0 writes over its
    /// "#" marker, and the next run must still take the row away.
    QStringList rigaTotali;
};

/// Every control of the parameters dialog that the files, the layout and the PDF read.
struct FinestraStampaGriglia {
    // Tab "Parametri"
    ValoriStampaGriglia valori;        // SpinEdit1-8, RadioGroup3, Panel6 (line spacing: the text)
    QString interlineaTesto;           // ComboBox2 as shown (picture code 12)
    int zoomAnteprima = 0;             // TrackBar1, -7..10
    bool anteprimaAutomatica = false;  // CheckBox_AntAuto
    bool emailAutomatica = false;      // CheckBox_MailAuto
    QString colonneStampate;           // "Dati da stampare" ticks as "S"/"N", one per caller column
    /// The item of each caller column in the column lists: its trimmed heading or
    /// "Colonna " + number.
    QStringList vociColonne;
    bool salvaColonne = false;  // CheckBox_Campi
    int prossimaStampa = 0;     // RadioGroup_TpSt: 0 "Testo -> Word", 1 "Tabellare"

    // Tab " Dati "
    /// StringGridVis: two fixed rows; row 0 the caller's column numbers, row 1 the caller's
    /// headings, row r + 1 the caller's row r.
    GrigliaTesti grigliaLavoro{0, 0, 2, 1};
    /// The on-screen width (pixels) of each working-grid column, in display order.
    std::vector<int> larghezzeColonne;
    CarattereStampa carattereTabella;       // the working grid's font
    bool colonneSpostate = false;           // a column was dragged in this opening
    int maxCarColonna = 0;                  // SpinEdit_MaxCar
    bool taglia = false;                    // CheckBox_Tg
    bool mediaColonne = false;              // CheckBox7
    bool troncaDati = false;                // CheckBox_tc
    bool stampaGriglia = false;             // CheckBox6
    bool mantieniOrdine = false;            // CheckBox_OrdCol
    bool modificaPrimaRigaColonna = false;  // CheckBox_mnc
    bool spaziaColonne = false;             // CheckBox11 "Spaziare le colonne come in tabella"
    bool stampaNumeroPagina = true;         // CheckBox_Pag "Stampare in N. Pagina"
    bool rinumera = false;                  // "Rinumera"

    // Tab "Intestazione"
    QString titolo;             // Edit1
    bool salvaTitolo = false;   // CheckBox10
    bool logoInserire = false;  // CheckBoxIm2
    QString logoFile;           // EditIm2
    double logoX1 = 0;
    double logoX2 = 0;  // 0: auto
    double logoY1 = 0;
    double logoY2 = 0;  // 0: auto; the print writes the computed value back
    bool logoCentraX = false;
    bool logoCentraY = false;
    QStringList intestazione;      // MemoIniz1
    QStringList datiIntestazione;  // MemoIniz2
    CarattereStampa carattereIntestazione;
    bool salvaIntestazione = false;       // CheckBox8
    bool stampaIntestazione = false;      // CheckBox2 "Stampare "
    bool bordoIntestazione = false;       // CheckBox4
    bool intestazioneOgniPagina = false;  // CheckBox3 "su ogni inizio pag."

    // Tab "Note finali"
    QStringList note;      // MemoFine1
    QStringList datiNote;  // MemoFine2
    CarattereStampa carattereNote;
    bool salvaNote = false;     // CheckBox9
    bool stampaNote = false;    // CheckBox1 "Stampare"
    bool bordoNote = false;     // CheckBox5
    bool eliminaPiede = false;  // "Elimina °C"

    // Tab "Totali"
    bool stampaTotali = false;                            // CheckBox_StTot
    QString didascaliaTotali = QStringLiteral("Totali");  // Edit_Tot
    int colonnaDidascalia = 0;                            // SpinEdit_ColTot
    QString colonneTotali;                                // CheckListBox_Tot as "S"/"N"
    /// The rounding grid's codes (its column 2), one per caller column; 0: none.
    std::vector<int> arrotondamenti;

    // Tab "Stili"
    QString colonneGrassetto;  // CheckListBox_Grs
    QString colonneRosso;      // CheckListBox_Red
    QString colonneBlu;        // CheckListBox_Blu
};

/// A control of the parameters dialog and the value it shows. The dialog's controls that
/// show a value as it stands are listed once, here; the check lists, the text boxes with
/// their fonts, the grids and the line colour are shown by the dialog itself.
struct LegameStampaGriglia {
    std::u16string_view controllo;  ///< objectName
    base::Valore valore;            ///< a member of FinestraStampaGriglia
};
std::span<const LegameStampaGriglia> LegamiStampaGriglia();

/// What the user asked of the dialog; with neither flag the action is a PDF.
struct RichiestaStampaGriglia {
    bool anteprima = false;
    bool stampa = false;
};

/// The table print of this run.
struct StatoStampaGriglia {
    /// One set for the run: the last report's settings are the defaults of a report without
    /// a parameter file.
    ImpostazioniStampaGriglia impostazioni;
    ChiamataStampaGriglia chiamata;
    /// The dialog of the current call, made afresh by each: its controls start from their
    /// defaults or the report's own file.
    FinestraStampaGriglia finestra;
    RichiestaStampaGriglia richiesta;
    /// The printable width (mm) of the last print; the logo's default button uses it.
    double larghezzaStampabile = 190;
    /// Set when the drawing of the PDF failed: the PDF is not saved.
    bool pdfAnnullato = false;
};

StatoStampaGriglia& statoStampaGriglia();

inline constexpr char16_t FineParametriStampa[] = u"ScNfilVx9Ukj";

/// The caller's number of a displayed column of the working grid: its row-0 number once a
/// column was moved in this opening, else the column itself.
[[nodiscard]] int ColonnaSorgente(const FinestraStampaGriglia& finestra, int colonna);

/// What a caller hands to ParametriStampaGriglia, beside its grid.
struct ArgomentiStampaGriglia {
    int ultimaRiga = 0;  // below 1: the last caller row holding data outside column 0
    int rigaSeparatore = -3;
    int codiceIntestazione = 0;  // 3 keeps the file's choice, else "Stampare " := (code == 2)
    int codiceNote = 0;
    int orientamento = -1;  // 0 or 1 chooses, any other keeps the file's
    InsiemeColonne sinistra;
    InsiemeColonne destra;
    InsiemeColonne centrate;
    bool allineamentoEsteso = false;
    QString colonne;
    QString nomeParametri;  // empty: "Default"
    QString titolo;
    QString nomePdf;
    bool pdfDiretto = false;
    /// The picture code of each caller column's total where the dialog gives none (0: none).
    std::vector<int> arrotondamenti;
};

/// The rounding codes of the first colonne entries of a "|" list; 0 for a missing one.
[[nodiscard]] std::vector<int> CodiciArrotondamento(QString lista, int colonne);
/// The "|" list of rounding codes, one field per code.
[[nodiscard]] QString ListaArrotondamenti(const std::vector<int>& codici);

/// The picture code of a total over rows dallaRiga to allaRiga - 1 of a column when neither
/// the settings nor the caller give one: the amounts code (TipoArrImportiPN) when the cells
/// show decimals, up to two; code 24 (minimum two, up to four decimals) when they show more;
/// 0 for whole numbers.
[[nodiscard]] int CodiceTotaleDaCelle(const Griglia& griglia, int colonna, int dallaRiga,
                                      int allaRiga);

/// One "S"/"N" per caller column from a flag string: by FlagSiInPosizioneDef (an empty
/// string ticks all) when predefinito, else by FlagSiInPosizione.
[[nodiscard]] QString SpunteColonne(const QString& flag, int colonne, bool predefinito);

/// Everything the table print does before its dialog shows: the call state, the parameter
/// file, the notes files the caller wrote, the working grid and the column lists. Reads
/// base::ultima().ModoStampaTabellare and the notes files of the Tmp folder.
void PreparaStampaGriglia(const Griglia& griglia, const ArgomentiStampaGriglia& argomenti,
                          StatoStampaGriglia& stato);

/// The working grid's column lists and rounding codes (one per caller column) from the
/// settings and the column string.
void RiempiColonneFinestra(const ImpostazioniStampaGriglia& impostazioni,
                           const QString& colonneChiamata, FinestraStampaGriglia& finestra);

// Editing of the working grid; rows 0 and 1 are never touched. riga is the current row.
/// Returns the row to select afterwards.
int InserisciRigaLavoro(FinestraStampaGriglia& finestra, ChiamataStampaGriglia& chiamata, int riga);
int CancellaRigaLavoro(FinestraStampaGriglia& finestra, ChiamataStampaGriglia& chiamata, int riga);
/// Only with "Rinumera" ticked: column 0 of rows 2 onwards := 1, 2, 3 ..., the totals row
/// left by the last run excepted.
void RinumeraRigheLavoro(FinestraStampaGriglia& finestra, const ChiamataStampaGriglia& chiamata);
/// The cell with the tag appended, unless it holds it already.
[[nodiscard]] QString AggiungiTag(const QString& cella, const QString& tag);
/// Moves a displayed column of the working grid to another place and marks columns moved.
void SpostaColonnaLavoro(FinestraStampaGriglia& finestra, int da, int a);

/// How a cell of the dialog's grids is drawn; colours 0x00BBGGRR.
struct AspettoCellaStampa {
    quint32 sfondo = 0xFFFFFF;
    quint32 testo = 0;
    int allineamento = 0;  // 0 left, 1 right, 2 centred
};
[[nodiscard]] AspettoCellaStampa AspettoCellaLavoro(const FinestraStampaGriglia& finestra,
                                                    const ChiamataStampaGriglia& chiamata,
                                                    int colonna, int riga, quint32 coloreClienti);
[[nodiscard]] AspettoCellaStampa AspettoCellaArrotondamento(const FinestraStampaGriglia& finestra,
                                                            int colonna, int riga,
                                                            quint32 coloreClienti);

/// The logo's default button: "Logo1.bmp" at the right of a sheet whose printable width
/// is larghezza mm.
void LogoPredefinito(FinestraStampaGriglia& finestra, double larghezza);

/// The ten settings into the controls, the line spacing as text (picture code 12).
void ParametriInFinestra(const ImpostazioniStampaGriglia& impostazioni,
                         FinestraStampaGriglia& finestra);
/// The controls into the settings, with the printed-column, totals and style strings; false
/// when the line-spacing text is not a number (the line spacing keeps its value): the caller
/// shows "interlinea errata".
[[nodiscard]] bool ParametriDaFinestra(const FinestraStampaGriglia& finestra,
                                       ImpostazioniStampaGriglia& impostazioni,
                                       ChiamataStampaGriglia& chiamata);

/// The line tables of the ".Dst" parameter file and of the named configuration ("~16").
std::span<const base::RigaParametri> tabellaDatiSt();
std::span<const base::RigaParametri> tabellaConfigurazioneStampa();

/// Reads a ".Dst" parameter file into the settings and the dialog; a file missing,
/// unreadable or without data leaves both as they are (after ParametriInFinestra). Bad numeric
/// lines read as 0 and are reported once, after reading. The column string of line 56 goes to
/// chiamata.colonne when line 55 is set.
void LoadDatiSt(const QString& percorso, ImpostazioniStampaGriglia& impostazioni,
                ChiamataStampaGriglia& chiamata, FinestraStampaGriglia& finestra);
/// As above, dropping the column string.
void LoadDatiSt(const QString& percorso, ImpostazioniStampaGriglia& impostazioni,
                FinestraStampaGriglia& finestra);
/// Writes the settings and the dialog into a ".Dst" parameter file as one whole file; a
/// failure shows "Nel salvataggio " + path and leaves the old file as it was. Nothing for a
/// blank path.
platform::Result SaveDatiSt(const QString& percorso, const ImpostazioniStampaGriglia& impostazioni,
                            const FinestraStampaGriglia& finestra);
/// The named configuration ("~16"): the same values in their own order; failures as
/// SaveDatiSt.
platform::Result SalvaConfigurazioneStampa(const QString& percorso,
                                           const FinestraStampaGriglia& finestra);
/// Reads a named configuration into the dialog; its column order goes to the settings. A
/// file missing, unreadable or without data changes nothing and says so: false.
bool CaricaConfigurazioneStampa(const QString& percorso, ImpostazioniStampaGriglia& impostazioni,
                                FinestraStampaGriglia& finestra);
bool CaricaConfigurazioneStampa(const QString& percorso, FinestraStampaGriglia& finestra);

}  // namespace report

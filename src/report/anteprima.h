#pragma once

// The text preview of reports: a grid laid out as lines of text, or handed to the table print.

#include "report/griglia.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <bitset>
#include <functional>
#include <initializer_list>
#include <vector>

namespace report {

/// A set of grid columns 0..255; a column above 255 is in no set.
class InsiemeColonne {
public:
    InsiemeColonne() = default;
    InsiemeColonne(std::initializer_list<int> colonne);
    [[nodiscard]] bool contiene(int colonna) const
    {
        return colonna >= 0 && colonna < 256 && m_bit[std::size_t(colonna)];
    }
    void aggiungi(int colonna);
    [[nodiscard]] bool vuoto() const { return m_bit.none(); }

private:
    std::bitset<256> m_bit;
};

/// How a report aligns its column c, the same in the text preview and in the table print:
/// 0 left, 1 right, 2 centred. The sets are, in this order, the left-aligned, the
/// right-aligned and the centred columns. With the extended alignment (asked, or taken
/// because no column is given as left-aligned) the right set is right-aligned, the centred
/// set centred and every other column left-aligned; without it the left set is
/// left-aligned and every other column right-aligned.
[[nodiscard]] int AllineamentoColonnaReport(const InsiemeColonne& sinistra,
                                            const InsiemeColonne& destra,
                                            const InsiemeColonne& centrate, bool esteso,
                                            int colonna);

/// What the table print receives from the report driver.
struct DatiStampaGriglia {
    Griglia* griglia = nullptr;
    int ultimaRiga = 0;
    int rigaSeparatore = 0;
    int codiceNoteIntestazione = 0;  // 2 when the caller wrote the header notes, else 0
    int codiceNoteFinali = 0;
    InsiemeColonne sinistra;
    InsiemeColonne destra;
    InsiemeColonne centrate;
    bool allineamentoEsteso = false;
    QString* colonne = nullptr;
    QString nomeDati;  // NomeDatiStampa
    QString titolo;
};

/// State of the text preview: one report is built at a time.
struct StatoAnteprima {
    int LarghezzaStampaCar = 0;
    QString rigaPendente = QStringLiteral(" ");
    QChar separatore = u' ';
    QString lineaContinua;      // "_" rule
    QString lineaTratteggiata;  // "-" rule
    bool modoIniziale = false;  // ModoStampaTabellare when the current branch started
    int numeroReport = 0;
    QString titoloFinestra = QStringLiteral("Anteprima dati ");
    QString NomeDocumento = QStringLiteral("SenzaNome");
    bool sceltiParametri = false;  // the user left the window with "Parametri"
    int ultimoNumeroInfo = -1;
    QString ultimoPercorsoInfo;

    /// The editor's content as the layout writes it, and the font size PulisciAnteprima set.
    QStringList righe;
    int dimensioneCarattere = 9;
    /// The status line ("Larghezza stampa car. ...") and whether it is red (else blue).
    QString etichetta;
    bool etichettaRossa = false;
    /// The column widths of the last layout, columns 0 to its capped last column.
    std::vector<int> larghezzeColonne;

    /// The hand-off grid report windows fill (StringGrid_st).
    GrigliaTesti StringGrid_st;

    /// The preview window: shows righe modally; sets sceltiParametri when the user left
    /// with "Parametri". Empty: nothing is shown. Installed by the report windows; freeing
    /// the program's preview window empties it with the next two.
    std::function<void()> mostraFinestra;
    /// The print parameters dialog; true when confirmed with OK. Installed by the report
    /// windows.
    std::function<bool(Griglia& griglia, int primaColonna, int ultimaColonna, QString& colonne,
                       bool sceltaModo)>
        parametriAnteprima;
    /// The table print. Empty: reports stored as table print are shown as text, and the
    /// switch to it is not offered. Installed by the table print (report ui installa).
    std::function<void(DatiStampaGriglia& dati)> stampaGraficaGriglia;
    /// Hourglass cursor on (true) and off. Installed by the report windows.
    std::function<void(bool attesa)> cursoreAttesa;
};

StatoAnteprima& statoAnteprima();

inline constexpr char16_t ColonneDefault[] = u"SSSSSSSSSSSSSSS";

/// Columns of a notes line of two to five tab-separated fields: each field is right-aligned in
/// a fifth of the printable width, the text preview's and the table print's alike; a line
/// with more fields is written as it is.
inline constexpr int ColonneNote = 5;
/// Whether a notes line split at its tabs stands in fifths: two to five fields.
inline bool NoteInQuinti(qsizetype campi)
{
    return campi > 1 && campi <= ColonneNote;
}

/// The report entry: lays the grid out as text (or hands it to the table print, by the
/// report's stored mode). note: final notes, "|" between lines. colonne: one character per
/// column, "S" prints it; an empty one is replaced (the caller's variable receives it).
void AnteprimaStampaGriglia(Griglia& griglia, int numeroReport, int primaColonna, int ultimaColonna,
                            int primaRigaMisura, int ultimaRiga, int rigaSeparatore,
                            const InsiemeColonne& sinistra, const InsiemeColonne& destra,
                            const InsiemeColonne& centrate, bool allineamentoEsteso,
                            QString& colonne, const QString& titolo, const QString& note);
/// The same, with notes files the caller wrote ("Note1StGraf.tmp", "Note2StGraf.tmp");
/// both files are deleted at the end.
void AnteprimaStampaGrigliaNote(Griglia& griglia, int numeroReport, int primaColonna,
                                int ultimaColonna, int primaRigaMisura, int ultimaRiga,
                                int rigaSeparatore, const InsiemeColonne& sinistra,
                                const InsiemeColonne& destra, const InsiemeColonne& centrate,
                                bool allineamentoEsteso, QString& colonne, const QString& titolo,
                                bool noteIntestazione, bool noteFinali);

/// "Ds_" + the report number in at least two digits + the company suffix.
[[nodiscard]] QString NomeDatiStampa(int numeroReport);
void LeggiModoStampa(int numeroReport);
void SalvaModoStampa();

/// Sheet widths of 30 mm or less, a font below 4 points and a spacing above 300 back to
/// their defaults.
void ApplicaDefaultStampa();
/// The sheet width (mm) of the current orientation.
[[nodiscard]] int larghezzaFoglio();
/// round(mm × 0.91 / (punti × 0.21)) − 1; the division gives 0 for a zero divisor.
[[nodiscard]] int larghezzaCaratteri(int millimetri, int punti);
void CalcolaLarghezzaStampa();

// Custom text reports.
void PulisciAnteprima();
void AccodaTestoRiga(const QString& testo);
void ScriviRigaAnteprima(const QString& testo);
void ScriviLineaContinua();
void ScriviLineaTratteggiata();
void ScriviGrigliaTesto(const Griglia& griglia, int primaColonna, int ultimaColonna,
                        int primaRigaMisura, int ultimaRiga, int rigaSeparatore,
                        const InsiemeColonne& sinistra, const InsiemeColonne& destra,
                        const InsiemeColonne& centrate, bool allineamentoEsteso, QString& colonne);
/// Shows the preview; true when the user is done, false when the report must be built
/// again with the parameters just confirmed.
[[nodiscard]] bool MostraAnteprimaDati(Griglia& griglia, int primaColonna, int ultimaColonna,
                                       QString& colonne, bool sceltaModo);

/// Copies counts and cells into StringGrid_st.
void CopiaInGrigliaAnteprima(const Griglia& griglia);

/// What CaricaInfoRichEdit does with its pane.
struct AzioneInfo {
    bool esegui = false;      // false: leave the pane alone
    bool caricaFile = false;  // load percorso; else write percorso as the only line
    QString percorso;
};
/// The numbered information file base + number (two digits) + ".rtf" of the help folder;
/// a negative number reloads the last path.
[[nodiscard]] AzioneInfo preparaInfoRichEdit(int flags, const QString& nomeBase, int numero);

}  // namespace report

#pragma once

// What the monthly sheet's window shows (code lists, column widths, totals, which commands it
// offers, the sum box) and the window-free steps of its commands.

#include "cashbook/conto.h"
#include "cashbook/scheda.h"
#include "cashbook/tabella_conto.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace cashbook {

/// What the entry routine found before the sheet's window.
enum class AperturaScheda { Negata, Occupata, Aperta };
/// Before the window on m: the sheet's options read once, the account's right checked ("P" + its
/// number; a refusal is shown), this user's lock on saved rows taken, the month file's archive lock
/// taken
/// ("Prima Nota Contabile"; busy: the user chose not to wait).
[[nodiscard]] AperturaScheda apriSchedaMensile(const MeseConto& m);
/// After the window: the month file's lock released (a failure of the shared lock table is
/// logged and shown, never passed on) and the options written (a file that cannot be
/// written is skipped in silence, like the last-use file).
void chiudiSchedaMensile(const MeseConto& m);

/// The sheet opened on m: a new window's state (the options, the snapshot, the lock on saved
/// rows and the reopen flag kept), its caption set and the month loaded (a month file read
/// only in part was shown by the reader).
void apriMeseScheda(const MeseConto& m);
/// The carry-forward into January is offered: a monthly sheet of December.
[[nodiscard]] bool riportoSaldoOfferto(const MeseConto& m);

/// Whether the sheet may close: nothing to save, or the sheet locked against changes, or the
/// answer to "Salvare le modifiche": "Si" saves into the sheet's month (a failed save keeps
/// the sheet open) and counts as closed with OK, "No" closes, "Annulla" keeps it open.
/// salva, when given, saves in place of the plain save (the window's, with its hourglass).
[[nodiscard]] bool chiusuraScheda(const std::function<bool()>& salva = {});

/// The descriptions of the two code combos.
struct ElenchiCodici {
    QStringList entrate;
    QStringList uscite;
};
/// Loads the account's movement codes into the code list; the descriptions of the income
/// codes and of all the others, each sorted without regard to case.
ElenchiCodici caricaCodiciScheda(const Conto& conto);

/// Column widths for a grid larghezza pixels wide: the day 0.10 of it on a single sheet and
/// 0.03 on a monthly one, the code 0.07, each amount 0.15, the progressive 0.075 when shown
/// (else the code's width, outside the shares); none narrower than its heading (titoli) or
/// than the widest of its values in the sheet (larghezzaTesto). The annotation takes the
/// rest, at least its heading.
[[nodiscard]] std::array<int, ColonneScheda> larghezzeColonneScheda(
    int larghezza, bool schedaUnica, bool progressivo, const std::array<int, ColonneScheda>& titoli,
    const std::function<int(const QString&)>& larghezzaTesto);
/// The same from the widest value of each column (valori, 0 for an empty column).
[[nodiscard]] std::array<int, ColonneScheda> larghezzeColonneScheda(
    int larghezza, bool schedaUnica, bool progressivo, const std::array<int, ColonneScheda>& titoli,
    const std::array<int, ColonneScheda>& valori);
/// The widest value of each column but the annotation: its width as larghezzaTesto measures it
/// (whole pixels, rounded) plus margine; 0 for a column without values. Only the texts that can be
/// the widest are measured: a text is first estimated as the sum of the widths of its characters
/// (larghezzaCarattere, fractional pixels), which kerning only narrows; the four widest
/// estimates of a column are always measured, then each text whose estimate could still round
/// above the widest so far.
[[nodiscard]] std::array<int, ColonneScheda> larghezzeValoriScheda(
    const std::function<int(const QString&)>& larghezzaTesto,
    const std::function<double(QChar)>& larghezzaCarattere, int margine);

/// The nine texts of the "Totali" table: rows "Entrate", "Uscite", "Saldo", each with
/// "del mese", "mesi precedenti" and "totale".
[[nodiscard]] std::array<QString, 9> testiTotaliScheda(const TotaliScheda& t);

/// The refresh of the current row: AggiornaRigaScheda, complete unless the row is read-only,
/// when only the totals follow it. Returns the description of the row's code.
QString rigaCorrenteScheda(int riga);
/// The sum box after a click on the row: its value (blank is 0) plus the row's income less
/// its expense.
[[nodiscard]] QString sommaRigaScheda(const QString& somma, int riga);

/// Which commands the window offers at a row.
struct ComandiScheda {
    bool modifica = false;   ///< the row may be edited
    bool massa = false;      ///< commands on every row: not for locked registrations
    bool conferma = false;   ///< " Ok " and "OK"
    bool copiaRiga = false;  ///< the row has a day and a code
    bool duplica = false;
    bool riporta = false;
    bool su = false;
    bool giu = false;
    bool prefisso = false;
    bool cartellaVisibile = false;
    bool cartella = false;
};
/// The commands at row riga of a grid of righe data rows, with a prefix chosen or not.
[[nodiscard]] ComandiScheda comandiScheda(int riga, int righe, bool prefissoScelto);

/// A saved row list ("~29" file in CartellaPrimaNota) chosen in the file chooser, to save into
/// or to paste from; empty when cancelled.
[[nodiscard]] QString SceltaListaScheda(const QString& titolo, bool salva);

/// The registration's archive folder of the row opened, when it has one (RigaConCartella).
void apriCartellaRiga(int riga);

/// "Ordina": rows 1 to the last used row sorted by the column, stably; numbers for the
/// amounts and the progressive, otherwise text without regard to case.
void OrdinaRigheScheda(int colonna);

/// The phrase search over rows 1 to the last used row, from (colonna, riga) or from the
/// start; the cell moves to the hit, which is marked (a miss clears the mark).
bool cercaFraseScheda(bool dallInizio, bool selezioneRighe, int& colonna, int& riga);

/// "OK" after a conversion between euro and lire asks "C'è stata una conversione Euro-Lire,
/// vuoi lo stesso salvare"; true when there was none or the answer is yes.
[[nodiscard]] bool conversioneConfermata();

/// "Calcol.": the value the calculator starts from for a cell (empty on the text columns).
[[nodiscard]] QString valorePerCalcolatrice(int colonna, const QString& cella);
/// The cell's text once the calculator returned risultato: a text column gets it after a
/// blank, the others take it; nothing when the cell stays as it is.
[[nodiscard]] std::optional<QString> cellaDaCalcolatrice(int colonna, const QString& cella,
                                                         const QString& risultato);

/// Where the cursor goes after a standard registration filled the row: the next row's day
/// when an amount came with it, else the annotation when it is blank, else the amount of the
/// code's side. Nothing moves when the row did not change.
void cellaDopoTabella(const EsitoRigaTabella& esito, int righe, int& colonna, int& riga);

}  // namespace cashbook

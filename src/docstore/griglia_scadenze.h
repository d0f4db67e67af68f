#pragma once

// The due-date register editor's grid as plain cells: filling it from a register, the
// weekday marks, the leave-cell rules, the paid and unpaid totals, and the register rebuilt
// from the cells for saving.

#include "docstore/scadenzari.h"
#include "platform/result.h"
#include "report/griglia.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace docstore {

enum ColonnaScadenze {
    ColGiornoSc = 0,
    ColDataSc,
    ColDescrizioneSc,
    ColImportoSc,
    ColTipoSc,
    ColPagatoSc,
    ColDataPagSc,
    ColNoteSc,
    NumColonneSc
};

using RigaScadenze = std::array<QString, NumColonneSc>;
/// The rows below the header row.
using GrigliaScadenze = std::vector<RigaScadenze>;

/// Empty rows after the entries: where new due dates are typed.
inline constexpr int RigheVuoteScadenze = 100;
inline constexpr int RigheVuoteNascoste = 3;

[[nodiscard]] QString IntestazioneScadenze(int colonna);

/// The short weekday, then " <" before the working date and " =" on it; empty for a text
/// that is not a date.
[[nodiscard]] QString GiornoScadenza(const QString& data, int chiaveLavoro);
/// The working date as ChiaveData.
[[nodiscard]] int ChiaveDataLavoro();

/// The paid date's text: blank for 0; a key that is no date (a month 0, say) as its number.
[[nodiscard]] QString TestoDataPagamento(int chiave);
/// The paid-date keys of lista that are no date, as their cells show them.
[[nodiscard]] QStringList ChiaviPagamentoIllegibili(const std::vector<RecGSCA>& lista);

/// What the file held for one row and did not read: the amount line, the paid-date key as
/// its cell shows it (TestoDataPagamento); empty where it read.
struct IllegibileScadenza {
    QString importo;
    QString dataPag;
    bool operator==(const IllegibileScadenza&) const = default;
    bool vuoto() const { return importo.isEmpty() && dataPag.isEmpty(); }
};
/// By grid row; rows past its end hold nothing that did not read.
using IllegibiliScadenze = std::vector<IllegibileScadenza>;
/// What did not read for each row RiempiGriglieScadenze makes of lista: the visible grid's
/// rows, or the hidden one's.
[[nodiscard]] IllegibiliScadenze IllegibiliDaLista(const std::vector<RecGSCA>& lista,
                                                   bool nascoste);

[[nodiscard]] RigaScadenze RigaDaScadenza(const RecGSCA& v, int tipoArr, int chiaveLavoro);
/// The visible entries then RigheVuoteScadenze empty rows; the hidden ones then
/// RigheVuoteNascoste.
void RiempiGriglieScadenze(const std::vector<RecGSCA>& lista, GrigliaScadenze& visibili,
                           GrigliaScadenze& nascoste, int tipoArr, int chiaveLavoro);

/// The cell's text after the rule of its column (dates normalised, with their error shown;
/// amounts re-formatted, blank for zero; types upper case; the paid mark "P" or blank).
/// Column 0 follows the date (recompute it with GiornoScadenza).
[[nodiscard]] QString UscitaCellaScadenze(int colonna, const QString& testo, int tipoArr);

struct TotaliScadenze {
    int nPagate = 0;
    int nNonPagate = 0;
    double pagate = 0;
    double nonPagate = 0;
    /// The same sums up to and including the current row.
    int nPagateParz = 0;
    int nNonPagateParz = 0;
    double pagateParz = 0;
    double nonPagateParz = 0;
    /// The last row with an amount (-1 none): the partial sums are shown before it only.
    int ultimaConImporto = -1;
    bool datiErrati = false;
    /// The rows whose amount is not a number, in order.
    std::vector<int> righeErrate;

    int nTutte() const { return nPagate + nNonPagate; }
    double tutte() const { return pagate + nonPagate; }
    int nTutteParz() const { return nPagateParz + nNonPagateParz; }
    double tutteParz() const { return pagateParz + nonPagateParz; }
};
/// An amount cell still showing its row's line of ill (the file's line that did not read) is
/// a bad amount, whatever its text reads as.
[[nodiscard]] TotaliScadenze CalcolaTotaliScadenze(const GrigliaScadenze& g, int rigaCorrente,
                                                   int tipoArr, const IllegibiliScadenze& ill = {});
/// The bad amounts reported already, by row and text.
using ImportiSegnalati = std::set<std::pair<int, QString>>;
/// The first bad amount of t (over g) to report: one not in segnalati, or any with tutti (a
/// command that needs the totals). Every bad amount joins segnalati.
[[nodiscard]] std::optional<QString> ImportoDaSegnalare(const GrigliaScadenze& g,
                                                        const TotaliScadenze& t,
                                                        ImportiSegnalati& segnalati, bool tutti);

/// The last row (from 1) with a description, 0 for none: where sorting and printing stop.
[[nodiscard]] int UltimaRigaConDescrizione(const GrigliaScadenze& g);
/// The headings, then rows 1..ultima of the grid, as the printout takes them.
[[nodiscard]] report::GrigliaTesti GrigliaStampaScadenze(const GrigliaScadenze& g, int ultima);
/// The printout's notes: "Totali: ", then the three captions and the three sums, each after
/// a tab (right-aligned in a fifth of the line, after a blank fifth).
[[nodiscard]] QString NoteStampaScadenze(const TotaliScadenze& t, int tipoArr);

/// Marks the row paid on the working date.
void SegnaPagata(RigaScadenze& r, int chiaveLavoro);
/// The due date a year later, paid mark cleared.
void TrasferisciAnnoSuccessivo(RigaScadenze& r, int chiaveLavoro);

struct ScadenzeDaGriglia {
    std::vector<RecGSCA> lista;
    /// The first row with a description whose date or amount does not read (grid, row from 1,
    /// column); nothing is rebuilt then.
    platform::Result esito;
};
/// The register rebuilt from the visible grid then the hidden one, in grid order; rows with a
/// blank description are left out; a row with a description and no date is refused.
/// illVisibili, illNascoste: what each row of the grid was given from the file and did not
/// read. A row whose amount cell still shows its own unread line is refused as a bad number;
/// one whose paid date still shows its own key that is no date keeps that key. Any other
/// cell is judged by what it shows.
[[nodiscard]] ScadenzeDaGriglia ScadenzeDaGriglie(const GrigliaScadenze& visibili,
                                                  const GrigliaScadenze& nascoste, int tipoArr,
                                                  const IllegibiliScadenze& illVisibili = {},
                                                  const IllegibiliScadenze& illNascoste = {});

/// Whether the register saved from dopo reads back otherwise than saved from prima, the same
/// rows in another order: a load sorts by date and description, so only entries equal in both
/// keep the order they are saved in. An amount or paid date that does not read is compared
/// as its text; a due date that does not read counts as changed.
[[nodiscard]] bool OrdineScadenzeCambiato(const GrigliaScadenze& prima, const GrigliaScadenze& dopo,
                                          int tipoArr);

/// Rebuilds ListaScadenze from the grids and writes it (SalvaScadenze); logs "Mod. " +
/// titolo. A grid that does not read, or a failed write, leaves the register file and the
/// loaded list as they were and says why. ill: what each row of the two grids was given and
/// did not read (ScadenzeDaGriglie); without it, what the loaded list gives its rows.
[[nodiscard]] platform::Result SalvaGriglieScadenze(
    const GrigliaScadenze& visibili, const GrigliaScadenze& nascoste, const QString& titolo,
    const std::optional<std::pair<IllegibiliScadenze, IllegibiliScadenze>>& ill = std::nullopt);

}  // namespace docstore

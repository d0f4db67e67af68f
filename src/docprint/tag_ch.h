#pragma once

// Custom layout tags "[CHn]": values computed at print time, and the returnable-containers
// table ("Tabella Vuoti") that fills them from a document's sVuotiDoc.
//
// sVuotiDoc holds records of five "|"-terminated fields: article code, initial stock,
// delivered, returned, unit value. The containers grid has 11 columns: 0 "N.", 1 "Codice",
// 2 "Descrizione", 3 "Rim.Iniz.", 4 "Consegn.", 5 "Resi", 6 "Qtà Fatt." (delivered -
// returned), 7 "Totale" (initial + column 6), 8 "Val.Unit.", 9 "Imp.Fatt." (6 x 8),
// 10 "Val.Totale" (7 x 8); row 0 holds the titles.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace docprint {

struct ServiziDocumento;

/// Two parallel "|" lists: the values and the tag names (trimmed, upper-cased).
struct TagPersonalizzati {
    QString ValoriTagCH;
    QString NomiTagCH;
};

/// The tags of the last rebuild, which every print run prints: rebuilt before a run that
/// prints the containers table and when the layout editor opens; empty at start.
TagPersonalizzati& TagCHCorrenti();

void AzzeraTagCH(TagPersonalizzati& t);
/// The value without control characters and with "|" as a blank, so later tags keep their
/// numbers.
void AggiungiTagCH(TagPersonalizzati& t, const QString& valore, const QString& nome);
/// The number formatted by the picture code, blank for zero.
void AggiungiTagCHNumero(TagPersonalizzati& t, int tipoArr, const QString& nome, double numero);
/// "[CH" + n + "]".
[[nodiscard]] QString TagCH(int n);
/// Value n (1-based); empty past the list.
[[nodiscard]] QString ValoreTagCH(const TagPersonalizzati& t, int n);

inline constexpr int ColonneGrigliaVuoti = 11;
using RigaGrigliaVuoti = std::array<QString, ColonneGrigliaVuoti>;

struct GrigliaVuoti {
    std::vector<RigaGrigliaVuoti> righe;  ///< row 0: the titles
};

/// Picture codes of the containers table and how its articles are found.
struct ArrotondamentiVuoti {
    int quantita = 14;
    int prezzi = 12;
    int importiRiga = 12;
};

/// The grid of a container text, computed; a bad number (read as 0) is reported as
/// "Dati numerici errati" in Vis_TabVuotiInDoc. An empty text leaves the titles only.
void RiempiGrigliaVuoti(const QString& testo, GrigliaVuoti& g, const ArrotondamentiVuoti& a,
                        const ServiziDocumento& s);
/// Numbers the rows, fills description and missing unit value from the article, and
/// computes columns 6, 7, 9 and 10.
void CalcolaGrigliaVuoti(GrigliaVuoti& g, const ArrotondamentiVuoti& a, const ServiziDocumento& s);

struct TotaliVuoti {
    std::array<double, 3> quantita{};  ///< columns 3, 4, 5
    std::array<double, 3> importi{};   ///< the same times the unit value
    double fatturato = 0;              ///< column 9
};
/// The sums of the data rows; sets datiErrati on a bad number.
[[nodiscard]] TotaliVuoti TotaliGrigliaVuoti(const GrigliaVuoti& g, bool& datiErrati);

/// Rebuilds the custom tags from a container text: the twelve totals ([CH1]..[CH12]), then
/// the cells of rows 1..15 column by column ([CH13]..[CH177]). Bad numbers are reported as
/// "Dati numerici errati".
void BuildEmptiesTags(TagPersonalizzati& t, const QString& testo, const ArrotondamentiVuoti& a,
                      const ServiziDocumento& s);

}  // namespace docprint

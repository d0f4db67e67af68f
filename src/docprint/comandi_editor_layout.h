#pragma once

// The layout editor's commands over the layout model: moving, shrinking or clearing what lies
// in a range of positions, changing font sizes, the cell choosers' numbers, rows copied
// through the clipboard, importing the items of another layout, which command a grid cell
// enables, and how wide the page tabs are.

#include "docprint/layout.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace docprint {

/// A range of positions on the page, in mm; an axis not switched on does not restrict.
/// tabella 0 takes every grid, else one grid kind (1..10, 7 the drawings).
struct IntervalloPosizioni {
    bool asseX = false;
    double daX = 0;
    double aX = 0;
    bool asseY = false;
    double daY = 0;
    double aY = 0;
    int tabella = 0;
};

enum class ModoTrasforma { Trasla, Riduci, Azzera };

struct Trasformazione {
    ModoTrasforma modo = ModoTrasforma::Trasla;
    double dx = 0;        ///< Trasla, mm
    double dy = 0;        ///< Trasla, mm
    double percento = 0;  ///< Riduci: each distance from the range's start shrinks by it
};

/// How many items and drawings a command changed.
struct EsitoComando {
    int voci = 0;
    int disegni = 0;
};

/// The grids whose Y are offsets within a detail row (titles "S1"/"S2").
[[nodiscard]] bool GrigliaRelativa(int tipo);

/// An item lies in the range when every position it prints (width above 0) and its barcode
/// (height above 0) lie in it, edges included; one with none of them never does. The
/// items of a row grid are looked for on the first detail row, as the click on the preview
/// finds them.
[[nodiscard]] bool VoceNellIntervallo(const LayoutPdp& layout, int tipo, const RecParDoc2& voce,
                                      const IntervalloPosizioni& r);
/// A drawing (kind above 0) lies in the range when both its corners do.
[[nodiscard]] bool DisegnoNellIntervallo(const RecDisegnoPdp& d, const IntervalloPosizioni& r);

/// "Trasla" moves, "Riduci" brings closer to the range's start (and narrows) on the axes
/// switched on, "Azzera" empties the positions of everything in the range. The Y of a row
/// grid's items are offsets within the row and are left alone.
EsitoComando TrasformaPosizioni(LayoutPdp& layout, const IntervalloPosizioni& r,
                                const Trasformazione& t);

/// A font size changed by a percentage, in whole points; 0 (the default size) stays 0 and a
/// size never drops below 1.
[[nodiscard]] int DimensioneVariata(int punti, double percento, bool aumenta);
/// Both font sizes of every item in the range.
EsitoComando CambiaDimensioneCaratteri(LayoutPdp& layout, const IntervalloPosizioni& r,
                                       double percento, bool aumenta);

/// The transform group's texts and fields by its mode.
struct TestiTrasforma {
    QString comando;
    QString etichettaX;  ///< empty: the amount fields hide
    QString etichettaY;  ///< empty: the Y amount hides
};
[[nodiscard]] TestiTrasforma TestiComandoTrasforma(ModoTrasforma modo);
/// Enabled when an axis box is checked (the Y box counting only while shown) or the mode
/// is "Azzera".
[[nodiscard]] bool TrasformaAbilitata(ModoTrasforma modo, bool asseX, bool asseY,
                                      bool asseYVisibile);
[[nodiscard]] QString TestoComandoCaratteri(bool riduci);

/// "Importa" or "Importa P" (the personal modules folder) and its hint.
struct TestiImporta {
    QString comando;
    QString suggerimento;
};
[[nodiscard]] TestiImporta TestiComandoImporta(bool moduliPersonalizzati);
/// The item tables with their names and texts, and the drawings with their notes, of
/// sorgente into layout; the sheet and the other settings stay.
void ImportaVoci(LayoutPdp& layout, const LayoutPdp& sorgente);

/// The chooser a cell offers.
enum class SceltaCella { Nessuna, Carattere, Stile, Colore, Allineamento, TipoDisegno };
[[nodiscard]] SceltaCella SceltaColonna(int tipo, int colonna);

/// Font style bits as the layout keeps them: 1 bold, 2 italic, 4 underline, 8 strike-out.
struct StileCarattere {
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    bool barrato = false;
};
[[nodiscard]] int NumeroStile(const StileCarattere& s);
[[nodiscard]] StileCarattere StileDaNumero(int n);
/// Alignment: 0 the item's default, 1 left, 2 centre, 3 right; +100 the caption goes
/// before the value.
struct Allineamento {
    int verso = 0;
    bool didascalia = false;
};
[[nodiscard]] int NumeroAllineamento(const Allineamento& a);
[[nodiscard]] Allineamento AllineamentoDaNumero(int n);

/// Which commands a selected cell enables.
struct ComandiGriglia {
    bool righe = false;       ///< clipboard row commands, the "Taglia" box, delete
    bool attiva = false;      ///< activate or deactivate, the tag list
    bool duplica = false;     ///< free rows: additional data, constants, names, drawings
    bool scelta = false;      ///< the cell has a chooser
    bool voceSpenta = false;  ///< the command reads "Attiva"
};
/// spenta: column 10 of the selected row reads "S".
[[nodiscard]] ComandiGriglia ComandiAbilitati(int riga, int colonna, int tipo, bool spenta);

/// Rows copied to the clipboard: cells from column 1, tab-separated, one row a line; the
/// first line of the program's own format names what they are.
struct RigheAppunti {
    bool disegni = false;
    std::vector<QStringList> righe;
};
[[nodiscard]] int CelleRigaAppunti(bool disegni);
[[nodiscard]] QString TestoRigheAppunti(const RigheAppunti& r);
/// Rows read back from a clipboard text; none when the text holds rows of neither kind.
[[nodiscard]] RigheAppunti RigheDaTesto(const QString& testo);
/// Only rows of the grid's kind paste.
[[nodiscard]] bool IncollaAmmesso(const RigheAppunti& r, int tipo);
/// Whether column 1 of a grid holds a text of the row, which a cut row takes with it.
[[nodiscard]] bool TestoProprioRiga(int tipo);

/// The first free row after riga (1-based), wrapping round; 0 when none is free.
[[nodiscard]] int PrimaRigaLibera(const std::vector<QStringList>& righe, bool disegni,
                                  bool conTesto, int riga);

/// The widths of the page tabs in a bar of larghezza pixels for a window of larghezzaClient:
/// each tab takes client / 13 - 1 when that exceeds 75, whatever the number of tabs, a
/// caption that needs more keeping what it needs; otherwise each takes what it needs
/// (naturali), squeezed to its caption (testi) with an even share of the room left when they
/// would not fit.
[[nodiscard]] std::vector<int> LarghezzeSchede(int larghezzaClient, int larghezza,
                                               const std::vector<int>& naturali,
                                               const std::vector<int>& testi);

}  // namespace docprint

#pragma once

// The controls of "Parametri di Stampa", in the order the window makes them: each in a cell
// of its page's grid or of a frame's or panel's grid, so that the window only builds and
// binds them.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace report {

enum class TipoControlloStampa : std::uint8_t {
    Pagina,     ///< a tab titled testo; its controls name it as their contenitore
    Riquadro,   ///< a frame titled testo with a grid of its own
    Pannello,   ///< a box without frame or margins with a grid of its own
    Casella,    ///< a tick box
    Pulsante,   ///< a button
    Etichetta,  ///< a caption
    Numero,     ///< a whole spin box, minimo..massimo
    NumeroMm,   ///< a spin box of millimetres with the decimals of the file
    Testo,      ///< a line edit
    Scelta,     ///< an editable list of voci ("|" between them)
    Gruppo,     ///< a radio group titled testo, its voci in colonneVoci columns
    Cursore,    ///< a slider, minimo..massimo
    Colore,     ///< a colour panel
    Memo,       ///< a text of many lines
    Tabella,    ///< a grid of cells
    Lista,      ///< a list of ticks, with "Seleziona tutti" and "Deseleziona tutti" under it
};

struct ControlloStampa {
    TipoControlloStampa tipo = TipoControlloStampa::Casella;
    std::u16string_view contenitore;  ///< the page, frame or panel it sits in
    int riga = 0;
    int colonna = 0;
    std::u16string_view nome{};  ///< objectName
    std::u16string_view testo{};
    int colonne = 1;  ///< columns it spans
    int righe = 1;    ///< rows it spans
    std::u16string_view suggerimento{};
    int minimo = 0;
    int massimo = 0;
    std::u16string_view voci{};
    int colonneVoci = 1;
    std::array<std::uint8_t, 6> pesi{};  ///< a container: how its columns share the width
    int allungata = -1;                  ///< a container: the row that takes the height
    bool nascosto = false;
};

/// Every control of the dialog, each container before what it holds.
std::span<const ControlloStampa> ControlliStampaGriglia();

struct FinestraStampaGriglia;
struct CarattereStampa;
class GrigliaTesti;

// What the dialog's commands compute.

/// "Ins. Intestazione": the firm's heading lines that are not blank, ahead of the lines of
/// the heading; the lines as they are when the heading already holds the first firm line or
/// that line is blank.
QStringList IntestazioneConStudio(const QStringList& righe, const std::array<QString, 8>& studio);
/// The folder the logo chooser starts in: the logo's own, else the server folder.
QString CartellaSceltaLogo(const QString& logo);
/// The filter of the logo's picture dialog.
inline constexpr char16_t FiltroLogo[] =
    u"File Immagine|*.jpg;*.jpeg;*.bmp;*.png|File jpeg|*.jpg;*.jpeg|File PNG|*.png|File "
    u"BitMap|*.bmp";
/// The three cells of each row of the totals' rounding grid: the column, the description of
/// its rounding code (empty for none) and the code.
std::vector<std::array<QString, 3>> RigheArrotondamentiTotali(const FinestraStampaGriglia& w);
/// The fixed rows and columns of the working grid: one heading row and no column while its
/// first row and column may be changed, else two rows and one column.
void ImpostaParteFissa(GrigliaTesti& g, bool modificaPrimaRigaColonna);
/// The font of the table (0), the heading (1) or the final notes (2).
CarattereStampa& CarattereDi(FinestraStampaGriglia& w, int quale);
/// Whether the export right (module 26) lets the user make a PDF.
bool AccessoEsporta();

}  // namespace report

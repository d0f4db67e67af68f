#pragma once

// The layout file (".Pdp"): one value per line, Windows-1252, CR LF (LF read too).
//
// Values: a text is written trimmed and without control characters and read trimmed of
// characters below 33; an integer is decimal, 0 an empty line; a Boolean "1" or an empty
// line (an inverted one "1" when false); a real has 8 decimals and a decimal comma. A bad
// number reads as 0 and marks the read.
//
// Item: a flag line, the sum of 1 (Lung1 > 0), 2 (Prefisso or Suffisso not empty, or
// hCodBar > 0) and 4 (Lung2 > 0); then for 1 the 9 lines of position 1, for 2 the 7 lines of
// prefix, suffix and barcode, for 4 the 8 lines of position 2. A flag outside 1..7 reads no
// further line.
// Table: a count line N, then N entries; slots past N stay cleared. An item table counts up
// to its last slot with a flag; a text table up to its last non-empty text; the drawings up
// to the last with a kind or a pen width. A drawing entry is a flag line ("1" when it has a
// kind or a pen width) and, with it, 8 values and its note. A ParNomi entry is an item and,
// when its flag is set, its text.
//
// Current format, in order:
//   "File parametri documento per Ardo dal 24/06/2022"
//   settings 1-51 (layout.h)
//   Disegni; ParDatiAgg; NomiDatiAgg; ParTestata; ParTotali; ParDettaglio; ParNomi with
//   TestiNomi; ParArticoli; ParAnagrafica; ParCostanti; TestiCostanti
//   the 4 pictures: Inserire, NomeFile, X1, X2, Y1, Y2, CentraX, CentraY
//   settings 52-64; ParElettronico; settings 65-67
//   the 6 code blocks: Inserire, X, Y, L, H, TipoCodice, Testo
//   settings 68-72
// The header "... dal 27/10/2016" has the same order and ends earlier; whatever a file lacks
// reads as 0, empty or false, and an inverted Boolean as true. The older fixed format under
// "... per Ardo win" is read only (file_layout.cpp lists it); its title is line 6153.

#include "docprint/layout.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string_view>

namespace docprint {

inline constexpr std::u16string_view IntestazioneLayoutWin =
    u"File parametri documento per Ardo win";
inline constexpr std::u16string_view IntestazioneLayout2016 =
    u"File parametri documento per Ardo dal 27/10/2016";
inline constexpr std::u16string_view IntestazioneLayout2022 =
    u"File parametri documento per Ardo dal 24/06/2022";

/// Line of the title in the older fixed format.
inline constexpr int RigaTitoloLayoutWin = 6153;

enum class FormatoLayout { Sconosciuto, Win, Dal2016, Dal2022 };

/// A layout's tables are bounded: a file or a line past these is no layout, and is refused
/// before it is split into lines.
inline constexpr qsizetype DimensioneMaxLayout = qsizetype(10) << 20;
inline constexpr qsizetype LungMaxRigaLayout = 32767;

/// How a read went; the model holds what could be read.
struct EsitoLayout {
    /// Sconosciuto: the header was refused and nothing else was read.
    FormatoLayout formato = FormatoLayout::Sconosciuto;
    /// A number did not read (it reads 0), or a count exceeded its table (the entries past
    /// the table were read and dropped).
    bool datiErrati = false;
    /// One of the additional-data names 1-5, 7-9 looks like a Filconad field.
    bool avvisoFilconad = false;
    /// Past DimensioneMaxLayout, or a line past LungMaxRigaLayout: nothing was read
    /// (formato Sconosciuto).
    bool troppoGrande = false;
};

/// Reads a layout file's bytes into layout, cleared first. With soloTitolo only TitoloModulo
/// is set and the rest of layout is left as it is.
[[nodiscard]] EsitoLayout LeggiLayout(QByteArrayView bytes, LayoutPdp& layout,
                                      bool soloTitolo = false);

/// The file's bytes in the current format. A PassoAnnotazioni of 0 is written as 0 while
/// detail slot 31 is written as CorreggiPassoAnnotazioni leaves it.
[[nodiscard]] QByteArray ScriviLayout(const LayoutPdp& layout);

/// A step of 0 becomes 3 and, when detail slot 31 (annotations) has no lengths and no x,
/// that slot becomes a copy of slot 2 (description) at y 0.
void CorreggiPassoAnnotazioni(LayoutPdp& layout);

/// The alternative print-modules folder: a layout file that does not open is looked for
/// there by its bare name while the option is on.
struct ModuliPersonalizzati {
    bool ModuliPersonalizzatiOk = false;
    QString CartellaModuliPersonalizzati;
};
ModuliPersonalizzati& moduliPersonalizzati();

/// Reads the file into layout (or, when it does not open, the file of that name in the
/// alternative print-modules folder); false when neither opens (layout cleared, unless
/// soloTitolo). An unknown header shows "File parametri errato", a bad number "Dati numerici
/// errati" with the file name, a Filconad-looking datum name its warning, a file too large
/// or with a line too long a message naming it (nothing read).
bool ReadLayoutFile(const QString& file, LayoutPdp& layout, bool soloTitolo);
/// ReadLayoutFile without the title-only flag, the result ignored.
void LoadLayoutFile(const QString& file, LayoutPdp& layout);
/// How a layout file was read for editing.
enum class LetturaLayout {
    Letta,     ///< whole
    InParte,   ///< with values that did not read ("Dati numerici errati" shown)
    Errata,    ///< not a layout, or too big: nothing taken (the error shown)
    Mancante,  ///< no such file, here or in the alternative modules folder
    NonLetta,  ///< there, but it could not be read (the error shown)
};
/// LoadLayoutFile telling apart what the editor must not write over without asking.
[[nodiscard]] LetturaLayout LeggiLayoutDaModificare(const QString& file, LayoutPdp& layout);
/// LoadLayoutFile that answers true only when the file was read whole and nothing was shown.
[[nodiscard]] bool LoadLayoutFileSenzaAvvisi(const QString& file, LayoutPdp& layout);
/// The title of the layout file, looked for as ReadLayoutFile does; empty when it cannot be
/// opened.
[[nodiscard]] QString ReadLayoutTitle(const QString& file);
/// Rewrites the file in the current format through the whole-file writer, then applies
/// CorreggiPassoAnnotazioni to the model. A failure keeps the old file and is shown.
platform::Result WriteLayoutFile(const QString& file, LayoutPdp& layout);

}  // namespace docprint

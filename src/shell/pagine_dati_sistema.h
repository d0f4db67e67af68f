#pragma once

// The controls of the settings dialog's pages, in page order: what each is, its caption and
// help number, and how it sits on its page. The dialog builds its plain controls from this
// list and binds each to its value through LegamiDatSys.

#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

enum class TipoVoceDatSys : std::uint8_t {
    Casella,       ///< a check box on a row of its own
    Numero,        ///< a spin box (minimo..massimo), after its caption
    Testo,         ///< a line edit, after its caption
    Gruppo,        ///< a radio group; voci holds its items separated by "|"
    Colore,        ///< a colour panel
    Nota,          ///< a caption on a row of its own
    Riquadro,      ///< a frame titled testo; the next entries go inside it
    FineRiquadro,  ///< closes the frame
    Speciale,      ///< built by the dialog itself, by its name, at this place
};

/// Bits of VoceDatSys::opzioni.
enum OpzioneVoceDatSys : int {
    Modificabile = 1,    ///< enabled only with "Modifica" ticked
    Riservata = 2,       ///< shown only with the reserved commands on
    Aggiorna = 4,        ///< clicking it re-runs the enabling rules
    NonIndicizzata = 8,  ///< not listed in the search
    Accanto = 16,        ///< on the row of the entry before it
    SoloIndice = 32,     ///< a caption listed in the search, with no control
};

struct VoceDatSys {
    int pagina = 0;
    TipoVoceDatSys tipo = TipoVoceDatSys::Casella;
    std::u16string_view nome;   ///< objectName
    std::u16string_view testo;  ///< caption, title or the caption before the control
    int tag = 0;                ///< help number
    int minimo = 0;
    int massimo = 0;
    std::u16string_view voci{};
    int opzioni = 0;
    int colonne = 1;  ///< columns of a radio group
};

/// The plain controls of every page, in page order.
std::span<const VoceDatSys> VociDatSys();

}  // namespace shell

#pragma once

// The controls of the settings dialog's pages, in page order: what each is, its caption and
// help number, how it sits on its page and which tick box shows or enables it. The dialog
// builds its pages from this list and binds each control to its value through LegamiDatSys.

#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

enum class TipoVoceDatSys : std::uint8_t {
    Casella,       ///< a check box on a row of its own
    Numero,        ///< a spin box (minimo..massimo), after its caption
    Testo,         ///< a line edit, after (or under) its caption
    Gruppo,        ///< a radio group; voci holds its items separated by "|"
    Scelta,        ///< a list (editable with Editabile), after its caption; voci its items
    Colore,        ///< a colour panel
    Data,          ///< a date, after its caption
    Codice,        ///< a rounding code: its caption, its description, a button to choose it
    Pulsante,      ///< a button; the dialog connects it by its name
    Nota,          ///< a caption on a row of its own
    Riquadro,      ///< a frame titled testo; the next entries go inside it
    FineRiquadro,  ///< closes the frame
};

/// Bits of VoceDatSys::opzioni.
enum OpzioneVoceDatSys : int {
    Modificabile = 1,    ///< enabled only with "Modifica" ticked
    Riservata = 2,       ///< shown only with the reserved commands on
    Aggiorna = 4,        ///< clicking it re-runs the enabling rules
    NonIndicizzata = 8,  ///< not listed in the search
    Accanto = 16,        ///< on the row of the entry before it
    SoloIndice = 32,     ///< a caption listed in the search, with no control
    Sopra = 64,          ///< its caption on a row of its own above it
    Editabile = 128,     ///< a list the user may also type in
    Libera = 256,        ///< a control bound to no value
    Negata = 512,        ///< shown or enabled while its tick box is clear
    AttivaSe = 1024,     ///< the tick box enables it rather than shows it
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
    int colonne = 1;           ///< columns of a radio group
    std::u16string_view se{};  ///< the tick box that shows (or enables) it
};

/// Every control of every page, in page order.
std::span<const VoceDatSys> VociDatSys();

}  // namespace shell

#pragma once

// What the letters editor offers by content alone: the forms a clipboard can be pasted in,
// the sixteen named text colours and the filter of the pictures it inserts.

#include <QString>
#include <Qt>

#include <array>
#include <vector>

class QMimeData;

namespace mail {

/// What "Incolla Speciale..." offers, by the clipboard's content.
enum class FormatoIncolla { Formattato, Semplice, Immagine };

/// The forms the data can be pasted in, richest first; none for no data.
[[nodiscard]] std::vector<FormatoIncolla> formatiIncolla(const QMimeData* dati);

/// The form's name as the choice shows it, translated.
[[nodiscard]] QString nomeFormatoIncolla(FormatoIncolla formato);

struct ColoreTesto {
    const char16_t* nome;
    Qt::GlobalColor colore;
};

/// The colours of "Colore testo" and "Colore sfondo", by their names in the menus.
[[nodiscard]] const std::array<ColoreTesto, 16>& coloriTesto();

/// The chooser's filter for "Immagine...".
[[nodiscard]] QString filtroImmaginiTesto();

}  // namespace mail

#pragma once

// Memory for the cells of a search result. Ten thousand rows make eighty thousand cells at
// once, each in fresh memory, and every fresh page costs a fault. The cells come from blocks
// of 2 MB that the system may back with one large page: one fault for the block, not 512.
// A block goes back to the system when its last cell goes. Any thread may take and free.

#include <cstddef>

namespace analysis::ui {

/// The largest cell the blocks hold.
inline constexpr std::size_t CellaMassima = 256;

/// n bytes, at most CellaMassima, aligned for any object; throws std::bad_alloc.
void* prendiMemoriaCella(std::size_t n);

/// Gives back what prendiMemoriaCella gave.
void rendiMemoriaCella(void* p) noexcept;

/// The blocks held now.
int blocchiMemoriaCelle();

}  // namespace analysis::ui

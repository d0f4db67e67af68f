#pragma once

// The extra questions of letter models and their answers, kept for the whole run.

#include <QString>

#include <array>

namespace mail {

inline constexpr int NumeroDomande = 20;

struct StatoDomande {
    /// Question n-1, as written in its key (blanks as "_").
    std::array<QString, NumeroDomande> DomandeAggiuntive;
    std::array<QString, NumeroDomande> RisposteAggiuntive;
};

StatoDomande& statoDomande();

void SvuotaDomande();
void SvuotaRisposte();

/// The question as the window shows it: every "_" back to a blank.
[[nodiscard]] QString DomandaVisibile(int n);
/// The last question (1..20) that is not empty; 0 when none.
[[nodiscard]] int UltimaDomanda();
/// The window's height: form + last question row x row height - grid + 26, kept in
/// 132 .. screen - 60.
[[nodiscard]] int AltezzaFinestraDomande(int altezzaForm, int altezzaGriglia, int schermo,
                                         int altezzaRiga = 22);
/// The lookup table offered for a question's answer: its text reduced to the characters
/// of a file name.
[[nodiscard]] QString TabellaDomanda(const QString& domandaVisibile);

}  // namespace mail

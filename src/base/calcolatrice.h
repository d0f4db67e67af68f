#pragma once

// The arithmetic evaluator behind the calculator, calculated fields and typed number cells.

#include <QString>

namespace base {

/// Error codes of CalcolaEspressione; TestoErroreCalcolo gives their texts.
enum CodiceCalcolo : int {
    CalcoloOk = 0,
    CalcoloParentesiNulla = 1,
    CalcoloChiusaInattesa = 2,
    CalcoloMancaChiusa = 3,
    CalcoloMancaAperta = 4,
    CalcoloCarattereErrato = 5,
    /// Also a result that is not finite (overflow, logarithm or root of a negative number)
    /// and a factorial above 170.
    CalcoloValoreErrato = 6,
    /// Brackets or function names nested too deep to evaluate.
    CalcoloEspressioneErrata = 7,
    CalcoloDivisionePerZero = 8,
    CalcoloTestoInPiu = 10,
};

/// Evaluates an arithmetic expression. The value is 0 whenever code is not 0; position is
/// the 1-based index where a bracket or a function name was missing or unknown, else 0.
/// Shows no message.
double CalcolaEspressione(const QString& text, int& position, int& code);
/// The text of an error code; empty for a code that has none.
QString TestoErroreCalcolo(int code);
/// Time notations (h:m, h:m:s, h1:m1-h2:m2) into expressions.
QString OreInEspressione(const QString& text);
/// "22%" into "22/100" when the text holds no operator.
QString PercentoInEspressione(const QString& text);
/// The first euro sign and the first "EURO" into the lira-per-euro rate.
QString SostituisciCambioEuro(const QString& text);

}  // namespace base

#pragma once

// Numbers as users type and see them: rounding by picture code, formatting, checked reading.

#include <QString>

namespace base {

/// Unit state of the number routines.
struct StatoNumeri {
    /// False while CalcolaEspressione runs, so a number read inside an expression
    /// never falls back on the calculator again.
    bool CalcolatriceNumeriOk = true;
    /// The last text TestoInNumeroErr could not read; SegnalaDatiErrati shows and clears it.
    QString UltimoTestoErrato;
};

StatoNumeri& statoNumeri();

// Rounding and small arithmetic. A picture code says how a number is rounded and shown.

/// Rounds to an integer with halves upward (inside the 32-bit range).
double ArrotondaIntero(double x);
/// Rounds x to the precision of the code; unchanged when force is false and
/// TroncaDecimaliOk is off.
double ArrotondaTipo(int code, bool force, double x);
/// Direction 1 rounds up ("per eccesso"), 2 down ("per difetto"); any other gives x.
double ArrotondaSuGiu(int code, int direction, double x);
/// Rounds x in place by the code (without force), then formats it.
QString ArrotondaEFormatta(double& x, int code, bool blankForZero);
double InteroReale(int n);
/// a / b; 0 when b is exactly 0.
double DividiReali(double a, double b);
/// Truncating division; 0 when b is 0.
int DividiInteri(int a, int b);
bool NumeriVicini(double a, double b, double tolerance);
/// x lies within -0.0000009 .. 0.0000009.
bool ValoreNullo(double x);
bool ValoreNonNullo(double x);
/// Fractional part; 0 when it is above 0.9999999.
double ParteDecimale(double x);
double PotenzaDieci(int n);
void SommaA(double& a, double x);

// Formatting. The decimal separator is the comma; the thousands separator is a setting.

/// The text of x by picture code; "Errore..." when the digits do not fit.
QString FormattaNumero(int code, bool blankForZero, double x);
QString InteroInTesto(int n);
QString InteroInTestoOVuoto(int n);
QString InteroInCifreOVuoto(int n);
QString InteroInTesto2(int n);
QString InteroInCifre2(int n);
QString InteroInTestoAllineato2(int n);
QString InteroInCifreFisse(int n, int width);
QString InteroInCifre4(int n);
QString DueCifre(int n);
QString DueCifreFinali(int n);
QString TestoDueCifre(const QString& text);
QString ZeriASinistra(const QString& text, int width);
QString ZeriASinistraFisso(const QString& text, int width);
QString SpaziASinistra(const QString& text, int width);
QString TogliZeriFinali(const QString& text);
QString TogliZeriFinali3(const QString& text);
/// The amount in hundredths, thousands separators kept.
QString NumeroSenzaVirgola2(double x);
/// The amount in thousandths, thousands separators kept.
QString NumeroSenzaVirgola3(double x);
/// The value in hundred-thousandths, thousands separators kept.
QString NumeroSenzaVirgola5(double x);
/// Fixed-width text field of an export record; a shorter text without zeroFill stays short.
QString CampoFisso(const QString& text, int width, bool zeroFill, bool strip);
/// Fixed-width number field: optional sign, digits zero-filled, then the decimals, no separator.
QString NumeroCampoFisso(bool withSign, int digits, int decimals, double x);

// Parsing and re-formatting.

/// Reads text by picture code; falls back on the calculator for an expression.
[[nodiscard]] bool TestoInNumeroOk(const QString& text, double& x, int code);
/// TestoInNumeroOk for a text of a sign, digits and separators only: "03/2026" or "10+2" typed
/// where one number is asked for is no number, never an expression worked out.
[[nodiscard]] bool TestoInNumeroSoloCifre(const QString& text, double& x, int code);
/// 0 for a text that is not a number, without a message.
double TestoInNumero(const QString& text, int code);
/// 0 and the error "Valore numerico errato (text)" for a text that is not a number.
double TestoInNumeroMsg(const QString& text, int code);
/// 0 for a text that is not a number: sets errorFlag (never clears it) and keeps the text
/// in UltimoTestoErrato.
double TestoInNumeroErr(const QString& text, int code, bool& errorFlag);
int TestoInIntero(const QString& text);
int TestoInInteroMsg(const QString& text);
int TestoInInteroErr(const QString& text, bool& errorFlag);
int PrimaParolaIntero(const QString& text);
/// When errorFlag is set, shows "Dati numerici errati -> fieldName [last bad text]".
void SegnalaDatiErrati(bool errorFlag, const QString& fieldName);
QString RiformattaNumero(const QString& text, int code, bool blankForZero);
QString RiformattaNumeroErr(const QString& text, bool& errorFlag, int code, bool blankForZero);
QString RiformattaNumeroOVuoto(const QString& text, int code);
QString RiformattaCampoNumero(const QString& text, int code);
QString SommaTesti(const QString& a, const QString& b, int code);
QString SottraiTesti(const QString& a, const QString& b, int code);
QString MoltiplicaTesti(const QString& a, const QString& b, int code);
QString SommaTestoNumero(const QString& text, int code, double x);
QString SommaTestiErr(const QString& a, const QString& b, int code, bool& errorFlag);
/// Turns a point typed as decimal separator into the comma.
QString NormalizzaDecimali(const QString& text);
QString TogliPunti(const QString& text);
QString TogliPuntiSpazi(const QString& text);
QString TogliSeparatoriMigliaia(const QString& text);

}  // namespace base

#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <type_traits>

namespace base {

/// The line that closes a saved block that may grow.
inline constexpr std::u16string_view FineDati = u"ScNfilVx9Ukj";

/// Unit state of the parameter files.
struct StatoFileParametri {
    /// The digit of the "Sv" backup copy; empty: drawn at random 0..9.
    std::function<int()> cifraCasuale;
};

StatoFileParametri& statoFileParametri();

// Parameter files hold one value per line, Windows-1252, CR LF, no keys: a line's meaning
// is its position. Readers see every line past the end of the file as an empty line.

/// The lines of an opened parameter file and the reading position.
class LettoreParametri {
public:
    LettoreParametri() = default;
    explicit LettoreParametri(QStringList righe) : m_righe(std::move(righe)) {}

    /// The raw line.
    QString LeggiTesto();
    /// Rounded to an integer; empty reads 0; not a number reads 0 and marks bad data.
    int LeggiIntero();
    /// Exponent notation when an "E" stands after the tenth character, else picture
    /// code 30; not a number reads 0 and marks bad data.
    double LeggiReale();
    bool LeggiBool();     ///< integer above 0
    bool LeggiBoolNeg();  ///< integer equal to 0, so an empty line is true
    /// Skips to just after the end line, reading at most 1001 lines in all.
    void SaltaAFineDati();

    bool datiErrati() const { return m_datiErrati; }
    void azzeraDatiErrati() { m_datiErrati = false; }
    /// Lines read so far (the next line is righe()[posizione()]).
    int posizione() const { return m_pos; }
    const QStringList& righe() const { return m_righe; }

private:
    QStringList m_righe;
    int m_pos = 0;
    bool m_datiErrati = false;
};

/// The lines of a parameter file being written; RiscriviFileParametri saves them.
class ScrittoreParametri {
public:
    /// Trimmed of characters below 33 at both ends, then stripped of those below 32.
    void ScriviTesto(const QString& v);
    /// Plain decimal digits; 0 as an empty line.
    void ScriviIntero(int v);
    /// Picture code 30 without thousands separators; 0 as an empty line.
    void ScriviReale(double v);
    void ScriviBool(bool v);     ///< "1" or an empty line
    void ScriviBoolNeg(bool v);  ///< an empty line for true, "1" for false
    /// n empty lines, then the end line.
    void ScriviFineDati(int n);
    /// A line exactly as given.
    void scriviRiga(const QString& riga) { m_righe.append(riga); }

    const QStringList& righe() const { return m_righe; }

private:
    QStringList m_righe;
};

/// The run-time library's exponent notation: 23 characters, " 1.50000000000000E+0001".
QString RealeInEsponente(double x);

/// Opens nome for reading (4 attempts), else its "Old" copy (4 more). caricatoOk tells
/// whether nome itself was read: a file that is empty counts as not read. When neither
/// opens, avvisa is set and the installation marker exists, the user is told
/// "Attenzione! File parametri "<name>" non trovato". Returns whether lines were read.
[[nodiscard]] bool ApriFileParametri(LettoreParametri& f, bool& caricatoOk, const QString& nome,
                                     bool avvisa);

/// Saves the lines as nome through a temporary file (4 attempts), after copying the old
/// file to its "Old" and "Sv" + digit copies when copie is set. A failed save leaves the
/// old file as it was and is logged; the result tells whether the file was saved.
[[nodiscard]] bool RiscriviFileParametri(const ScrittoreParametri& f, bool copie,
                                         const QString& nome);

/// When nome exists, copies it to its "Old" copy and to one "Sv" + digit copy.
void CopiaSicurezzaFile(const QString& nome);
/// Replaces nome by a file of the single line riga; a failure is not reported.
void ScriviFileUnaRiga(const QString& riga, const QString& nome);
/// Copies a file, replacing the destination as a whole and keeping the source's
/// modification time; a failed copy leaves the destination as it was.
bool CopiaFile(const QString& origine, const QString& destinazione);
/// CopiaFile, and for an archive file (Arc, Dat, Key, Rec, Tab) a second copy whose
/// extension has "-" as third letter (Ar-, Da-, Ke-, Re-, Ta-).
void CopiaFileSalva(const QString& origine, const QString& destinazione);

// Line tables: each settings file is listed once, as an array of RigaParametri in file
// order; its defaults routine, reader and writer all walk that one array.

enum class TipoRiga : std::uint8_t {
    Testo,
    Intero,
    Reale,
    Bool,
    BoolNeg,
    Carattere,       ///< one character: the first of the line
    Testo5,          ///< a text of which only the first 5 characters are kept
    RealeEsponente,  ///< a real written in exponent notation
    Cifre,           ///< an integer written as digits also when 0
};

/// Where the value of a line lives: a text, or a number (integer, Boolean, real) read and
/// set through a double. An empty one marks a retired line: read and thrown away, and
/// written as the row's default.
struct Valore {
    QString& (*testo)(int indice) = nullptr;
    double (*numero)(int indice) = nullptr;
    void (*impostaNumero)(int indice, double v) = nullptr;

    constexpr bool vuoto() const { return testo == nullptr && numero == nullptr; }
};

struct RigaParametri {
    TipoRiga tipo = TipoRiga::Testo;
    Valore valore;
    int righe = 1;  ///< lines of the row; an array takes one line per element
    /// Index passed to the accessors for the first line; the next lines add 1.
    int base = 0;
    bool perRiga = false;         ///< the index is the line number (1-based) instead
    double numero = 0;            ///< default of a number or Boolean (1 true)
    std::u16string_view testo{};  ///< default of a text
    bool azzera = true;           ///< false: the defaults routine leaves the value alone
    void (*dopo)() = nullptr;     ///< repair run right after the row is read
    Valore scrittura{};           ///< when set, the writer takes the value from here
    /// A folder text: read with '/' (platform::toInternalPath), written with the '\' of a
    /// Windows path where it is relative (platform::toStoredPath).
    bool cartella = false;
};

/// Number of lines of a table.
int ContaRighe(std::span<const RigaParametri> tabella);
/// Sets every value of the table to its row's default.
void ImpostaPredefiniti(std::span<const RigaParametri> tabella);
/// Reads every row in order; the repairs of the rows run as they are reached.
void LeggiRighe(LettoreParametri& f, std::span<const RigaParametri> tabella);
/// Writes every row in order.
void ScriviRighe(ScrittoreParametri& f, std::span<const RigaParametri> tabella);

namespace detail {

template <class T>
struct ElementoArray {
    static constexpr bool array = false;
    using Tipo = T;
};
template <class T, std::size_t N>
struct ElementoArray<std::array<T, N>> {
    static constexpr bool array = true;
    using Tipo = T;
};

template <class T>
constexpr T daDouble(double v)
{
    if constexpr (std::is_same_v<T, bool>)
        return v != 0;
    else if constexpr (std::is_integral_v<T>)
        return static_cast<T>(static_cast<qint64>(v));
    else
        return static_cast<T>(v);
}

}  // namespace detail

/// The value (Stato)().*Membro: a QString, a number or Boolean, or a std::array of
/// them indexed by the row's index.
template <auto Stato, auto Membro>
constexpr Valore campo()
{
    using Campo = std::remove_cvref_t<decltype(Stato().*Membro)>;
    using E = detail::ElementoArray<Campo>;
    using T = typename E::Tipo;
    Valore v;
    if constexpr (std::is_same_v<T, QString>) {
        if constexpr (E::array)
            v.testo = [](int i) -> QString& { return (Stato().*Membro)[std::size_t(i)]; };
        else
            v.testo = [](int) -> QString& { return Stato().*Membro; };
    } else {
        static_assert(std::is_arithmetic_v<T>, "a line holds a text or a number");
        if constexpr (E::array) {
            v.numero = [](int i) { return double((Stato().*Membro)[std::size_t(i)]); };
            v.impostaNumero = [](int i, double x) {
                (Stato().*Membro)[std::size_t(i)] = detail::daDouble<T>(x);
            };
        } else {
            v.numero = [](int) { return double(Stato().*Membro); };
            v.impostaNumero = [](int, double x) { Stato().*Membro = detail::daDouble<T>(x); };
        }
    }
    return v;
}

}  // namespace base

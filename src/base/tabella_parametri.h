#pragma once

// Positional files: one table per file maps each line to the value it holds.
//
// A positional file is a text file (Windows-1252, CR LF) of one value per line and no keys:
// a line's meaning is its position. Its layout is written once, as an array of RigaParametri
// in file order: each row gives the kind of its lines, the value they hold, how many lines
// it takes and its default. ImpostaPredefiniti, LeggiRighe and ScriviRighe walk that one
// array, and so do the bindings of a dialog to the same values (CopiaValore).
//
// Where a value lives:
// - unit state reached through an accessor: campo<&stato, &Stato::membro>(); the table is
//   applied without an object: LeggiRighe(f, tabella).
// - a member of a struct: membro<&T::membro>() (or membro<&T::parte, &Parte::membro>() for a
//   member of a member); the table is applied to an instance passed by reference:
//   LeggiRighe(f, tabella, oggetto). LeggiBytes and BytesTabella do the same over the bytes
//   of a whole file.
// - anything else: a Valore filled by hand (a value computed for writing, a line read into one
//   place and written from another with RigaParametri::scrittura).
// A std::array member gives one line per element: the row's righe lines take the elements
// base, base + 1, ... (or, with perRiga, the elements named by their line numbers).
//
// Retired lines: a row without a value is read and thrown away and written as its default,
// so files of other versions keep their line positions (riservate(n) keeps n empty lines).
//
// Kinds of line (TipoRiga): texts (cleaned on writing), integers and reals (0 as an empty
// line), Booleans ("1" or empty, or inverted), ticks that count only an exact "1", digits
// that write 0 too, reals in exponent notation or in plain run-time text, lists of "S"/"N";
// and lines that belong together:
// - FineDati: reserved empty lines, then the end line "ScNfilVx9Ukj"; the reader skips to
//   just after the end line (at most 1001 lines), so a newer writer may add lines before it.
// - Blocco: a list of text lines closed by the end line (at most 300 lines are read, so at
//   most 299 are written).
// - Griglia: a saved grid: a count line, then per grid row its cells, reserved empty lines
//   and the end line.
// - Gruppo: a sub-table repeated for each element of a list whose length is known when the
//   table is applied (the fields of an archive, the rows of a grid), one element after
//   another.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace base {

class LettoreParametri;
class ScrittoreParametri;

/// The line that closes a saved block that may grow.
inline constexpr std::u16string_view FineDati = u"ScNfilVx9Ukj";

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
    Uno,             ///< a tick: "1" or an empty line; only an exact "1" reads true
    UnoNeg,          ///< an inverted tick: an empty line for true; only an exact "1" is false
    /// A whole real as plain digits, else up to 15 significant digits (exponent notation
    /// where those would need an exponent).
    RealeSemplice,
    SpunteSN,  ///< a list of ticks, one "S"/"N" per item; any other letter writes "N"
    Grezzo,    ///< a text written exactly as it is (a marker, a reserved blank line)
    FineDati,  ///< riservate empty lines, then the end line
    Blocco,    ///< text lines, then the end line
    Griglia,   ///< count line, then per row: colonne cells, riservate lines, end line
    Gruppo,    ///< the rows of sotto for each element
};

/// Where the value of a line lives: a text, a number (integer, Boolean as 1 or 0, real) read
/// and set through a double, a list of lines (Blocco) or of grid rows (Griglia). The first
/// three accessors reach unit state by index; the others reach the object the table is
/// applied to. An empty one marks a retired line: read and thrown away, and written as the
/// row's default.
struct Valore {
    QString& (*testo)(int indice) = nullptr;
    double (*numero)(int indice) = nullptr;
    void (*impostaNumero)(int indice, double v) = nullptr;

    QString (*testoDi)(const void* oggetto, int indice) = nullptr;
    void (*impostaTestoDi)(void* oggetto, int indice, const QString& v) = nullptr;
    double (*numeroDi)(const void* oggetto, int indice) = nullptr;
    void (*impostaNumeroDi)(void* oggetto, int indice, double v) = nullptr;
    QStringList* (*elencoDi)(void* oggetto, int indice) = nullptr;
    std::vector<QStringList>* (*grigliaDi)(void* oggetto, int indice) = nullptr;

    constexpr bool vuoto() const
    {
        return testo == nullptr && numero == nullptr && testoDi == nullptr && numeroDi == nullptr &&
               elencoDi == nullptr && grigliaDi == nullptr;
    }
    constexpr bool diTesto() const { return testo != nullptr || testoDi != nullptr; }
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

    /// FineDati: empty lines before the end line; Griglia: empty lines after each row.
    int riservate = 0;
    int colonne = 0;  ///< Griglia: cells of each row
    /// Read only while the file has lines left: a part that older files lack.
    bool facoltativo = false;
    /// Repair run on the object right after the row is read.
    void (*dopoDi)(void* oggetto) = nullptr;
    /// Gruppo: the rows of one element, how many elements and where element i is.
    std::span<const RigaParametri> sotto{};
    int (*elementi)(const void* oggetto) = nullptr;
    void* (*elemento)(void* oggetto, int indice) = nullptr;
};

/// Number of lines of a table; a Blocco, Griglia or Gruppo row counts as none.
int ContaRighe(std::span<const RigaParametri> tabella);

/// Sets every value of the table to its row's default.
void ImpostaPredefiniti(std::span<const RigaParametri> tabella);
/// Reads every row in order; the repairs of the rows run as they are reached.
void LeggiRighe(LettoreParametri& f, std::span<const RigaParametri> tabella);
/// Writes every row in order.
void ScriviRighe(ScrittoreParametri& f, std::span<const RigaParametri> tabella);

namespace detail {
void impostaPredefiniti(std::span<const RigaParametri> tabella, void* oggetto);
void leggiRighe(LettoreParametri& f, std::span<const RigaParametri> tabella, void* oggetto);
void scriviRighe(ScrittoreParametri& f, std::span<const RigaParametri> tabella,
                 const void* oggetto);
bool leggiBytes(std::span<const RigaParametri> tabella, QByteArrayView bytes, void* oggetto);
QByteArray bytesTabella(std::span<const RigaParametri> tabella, const void* oggetto);
}  // namespace detail

template <class T>
void ImpostaPredefiniti(std::span<const RigaParametri> tabella, T& oggetto)
{
    detail::impostaPredefiniti(tabella, &oggetto);
}
template <class T>
void LeggiRighe(LettoreParametri& f, std::span<const RigaParametri> tabella, T& oggetto)
{
    detail::leggiRighe(f, tabella, &oggetto);
}
template <class T>
void ScriviRighe(ScrittoreParametri& f, std::span<const RigaParametri> tabella, const T& oggetto)
{
    detail::scriviRighe(f, tabella, &oggetto);
}
/// Reads the lines of a whole file into oggetto (lines past the end read empty); true when a
/// number line did not read (that value reads 0).
template <class T>
[[nodiscard]] bool LeggiBytes(std::span<const RigaParametri> tabella, QByteArrayView bytes,
                              T& oggetto)
{
    return detail::leggiBytes(tabella, bytes, &oggetto);
}
/// The whole file, Windows-1252 and CR LF.
template <class T>
[[nodiscard]] QByteArray BytesTabella(std::span<const RigaParametri> tabella, const T& oggetto)
{
    return detail::bytesTabella(tabella, &oggetto);
}

/// The number (Boolean 1 or 0) or text of element indice of a value, and setting it: what a
/// control bound to the value reads and writes.
double NumeroValore(const Valore& v, const void* oggetto, int indice = 0);
QString TestoValore(const Valore& v, const void* oggetto, int indice = 0);
void ImpostaNumeroValore(const Valore& v, void* oggetto, int indice, double x);
void ImpostaTestoValore(const Valore& v, void* oggetto, int indice, const QString& s);

/// Copies the value of element indice from one place to another: a text or a number. The
/// bindings of a dialog walk their table with it.
void CopiaValore(const Valore& da, const void* oggettoDa, const Valore& a, void* oggettoA,
                 int indice = 0);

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

template <class>
struct Membro;
template <class C, class M>
struct Membro<M C::*> {
    using Classe = C;
    using Tipo = M;
};

/// A number as the member's type: integers rounded to even and held within their range
/// (unsigned ones keep the bits of a negative line), Booleans true unless 0.
template <class T>
T daDouble(double v)
{
    if constexpr (std::is_same_v<T, bool>) {
        return v != 0;
    } else if constexpr (std::is_integral_v<T>) {
        if (!std::isfinite(v))
            return 0;
        const double r = std::nearbyint(v);
        if constexpr (std::is_signed_v<T>)
            return static_cast<T>(std::clamp(r, double(std::numeric_limits<T>::min()),
                                             double(std::numeric_limits<T>::max())));
        else
            return static_cast<T>(static_cast<qint64>(std::clamp(r, -9.0e18, 9.0e18)));
    } else {
        return static_cast<T>(v);
    }
}

/// The element of a place: the place itself, or entry i of a std::array.
template <class C>
auto& elementoDi(C& c, int i)
{
    if constexpr (ElementoArray<std::remove_cvref_t<C>>::array)
        return c[std::size_t(i)];
    else
        return c;
}

/// A Valore over the element Posto::di(oggetto, indice) of type T.
template <class T, class Posto>
constexpr Valore valoreDi()
{
    Valore v;
    if constexpr (std::is_same_v<T, QString>) {
        v.testoDi = [](const void* o, int i) -> QString {
            return Posto::di(const_cast<void*>(o), i);
        };
        v.impostaTestoDi = [](void* o, int i, const QString& s) { Posto::di(o, i) = s; };
    } else if constexpr (std::is_same_v<T, QStringList>) {
        v.elencoDi = [](void* o, int i) { return &Posto::di(o, i); };
    } else if constexpr (std::is_same_v<T, std::vector<QStringList>>) {
        v.grigliaDi = [](void* o, int i) { return &Posto::di(o, i); };
    } else {
        static_assert(std::is_arithmetic_v<T>, "a line holds a text or a number");
        v.numeroDi = [](const void* o, int i) {
            return double(Posto::di(const_cast<void*>(o), i));
        };
        v.impostaNumeroDi = [](void* o, int i, double x) { Posto::di(o, i) = daDouble<T>(x); };
    }
    return v;
}

template <auto Primo, auto... Altri>
struct Catena {
    template <class C>
    static auto& di(C& c)
    {
        if constexpr (sizeof...(Altri) == 0)
            return c.*Primo;
        else
            return Catena<Altri...>::di(c.*Primo);
    }
};

template <auto Primo, auto... Altri>
struct PostoMembro {
    using Radice = typename Membro<decltype(Primo)>::Classe;
    static auto& di(void* o, int i)
    {
        return elementoDi(Catena<Primo, Altri...>::di(*static_cast<Radice*>(o)), i);
    }
};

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

/// The value oggetto.*Primo (.*Altri ...) of the object the table is applied to: a QString,
/// a number or Boolean, a QStringList (Blocco), a std::vector<QStringList> (Griglia), or a
/// std::array of texts or numbers indexed by the row's index.
template <auto Primo, auto... Altri>
constexpr Valore membro()
{
    using Posto = detail::PostoMembro<Primo, Altri...>;
    using T = std::remove_cvref_t<decltype(Posto::di(nullptr, 0))>;
    return detail::valoreDi<T, Posto>();
}

/// Element indice of the object itself, a std::array of texts or numbers: for a table applied
/// to an array.
template <class A>
constexpr Valore voci()
{
    struct Posto {
        static auto& di(void* o, int i) { return (*static_cast<A*>(o))[std::size_t(i)]; }
    };
    using T = std::remove_cvref_t<decltype(Posto::di(nullptr, 0))>;
    return detail::valoreDi<T, Posto>();
}

/// The object a hand-made accessor is given, as its type.
template <class T>
T& oggetto(void* o)
{
    return *static_cast<T*>(o);
}
template <class T>
const T& oggetto(const void* o)
{
    return *static_cast<const T*>(o);
}

/// Rows for new tables: a unit that writes one says using namespace base::righe.
namespace righe {

constexpr RigaParametri riga(TipoRiga tipo, Valore v, double predefinito = 0, int righe = 1)
{
    RigaParametri r;
    r.tipo = tipo;
    r.valore = v;
    r.numero = predefinito;
    r.righe = righe;
    return r;
}
/// A text row with its default.
constexpr RigaParametri testo(Valore v, std::u16string_view predefinito = {}, int righe = 1)
{
    RigaParametri r = riga(TipoRiga::Testo, v, 0, righe);
    r.testo = predefinito;
    return r;
}
/// n retired lines of the kind, written as 0, False or empty.
constexpr RigaParametri ritirata(TipoRiga tipo, int n = 1)
{
    return riga(tipo, Valore{}, 0, n);
}
/// n reserved empty lines, then the end line.
constexpr RigaParametri fineDati(int n)
{
    RigaParametri r = riga(TipoRiga::FineDati, Valore{});
    r.riservate = n;
    return r;
}
/// A block of text lines closed by the end line.
constexpr RigaParametri blocco(Valore v)
{
    return riga(TipoRiga::Blocco, v);
}
/// A saved grid of colonne cells per row, each row followed by riservate empty lines and the
/// end line.
constexpr RigaParametri griglia(Valore v, int colonne, int riservate)
{
    RigaParametri r = riga(TipoRiga::Griglia, v);
    r.colonne = colonne;
    r.riservate = riservate;
    return r;
}
/// The rows of sotto for each element of a list of the object.
constexpr RigaParametri gruppo(std::span<const RigaParametri> sotto,
                               int (*elementi)(const void* oggetto),
                               void* (*elemento)(void* oggetto, int indice))
{
    RigaParametri r = riga(TipoRiga::Gruppo, Valore{});
    r.sotto = sotto;
    r.elementi = elementi;
    r.elemento = elemento;
    return r;
}
/// The row with its first line at element base of an array value.
constexpr RigaParametri daElemento(RigaParametri r, int base)
{
    r.base = base;
    return r;
}

}  // namespace righe

}  // namespace base

/*
 * Reads, writes and resets data from tables of RigaParametri rows. Each row gives a line type, the
 * number of lines it takes, and the Valore accessors that reach the data, either global or through
 * an object pointer. The detail walkers keep a 1-based line number that, with perRiga or base,
 * gives the index passed to the accessors. Gruppo rows recurse into a sub-table once per element
 * object. leggiBytes and bytesTabella wrap the walks with CP1252 line splitting and joining, and
 * reading reports bad data through the reader's flag.
 */
#include "base/tabella_parametri.h"

#include "base/file_parametri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace base {

namespace {

// The reader takes at most this many lines for a Blocco. The writer stops one short, so its end
// line always falls within that count.
constexpr int kMaxRigheBlocco = 300;

QString testoDa(std::u16string_view v)
{
    return QString::fromUtf16(v.data(), qsizetype(v.size()));
}

bool fine(const LettoreParametri& f)
{
    return f.posizione() >= f.righe().size();
}

// The per-object accessor is tried before the global one, and the default is used when the Valore
// has neither; numeroDi follows the same order.
QString testoDi(const Valore& v, const void* o, int i, const QString& predefinito)
{
    if (v.testoDi)
        return v.testoDi(o, i);
    if (v.testo)
        return v.testo(i);
    return predefinito;
}

// With neither setter the value is dropped.
void impostaTesto(const Valore& v, void* o, int i, const QString& s)
{
    if (v.impostaTestoDi)
        v.impostaTestoDi(o, i, s);
    else if (v.testo)
        v.testo(i) = s;
}

double numeroDi(const Valore& v, const void* o, int i, double predefinito)
{
    if (v.numeroDi)
        return v.numeroDi(o, i);
    if (v.numero)
        return v.numero(i);
    return predefinito;
}

void impostaNumero(const Valore& v, void* o, int i, double x)
{
    if (v.impostaNumeroDi)
        v.impostaNumeroDi(o, i, x);
    else if (v.impostaNumero)
        v.impostaNumero(i, x);
}

// The accessor takes a non-const object because the same one serves both reading and writing.
QStringList* elencoDi(const Valore& v, const void* o, int i)
{
    return v.elencoDi ? v.elencoDi(const_cast<void*>(o), i) : nullptr;
}

std::vector<QStringList>* grigliaDi(const Valore& v, const void* o, int i)
{
    return v.grigliaDi ? v.grigliaDi(const_cast<void*>(o), i) : nullptr;
}

/// The 32 bits of a line's number as the signed value the file holds: a colour kept
/// unsigned above 0x7FFFFFFF was read from a negative line and goes back as one.
int interoDiRiga(double numero)
{
    // Non-finite numbers give 0. The clamp keeps the cast to 64 bits in range, and then only the
    // low 32 bits are kept: 4294967295.0 becomes −1.
    if (!std::isfinite(numero))
        return 0;
    const double limite = 9.0e18;
    const auto n = static_cast<qint64>(std::clamp(numero, -limite, limite));
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(n)));
}

/// Whole numbers as plain digits, others with up to 15 significant digits and a decimal
/// comma.
QString realeSemplice(double x)
{
    // Non-finite values are written as 0. For example, 12 gives "12", 1.5 gives "1,5", and 1e20,
    // being 1e15 or more, takes the exponent path.
    if (!std::isfinite(x))
        return u"0"_s;
    if (x == std::trunc(x) && std::fabs(x) < 1e15)
        return QString::number(static_cast<qint64>(x));
    const QString testo = QString::number(x, 'g', 15);
    // A short exponent form ("1e+20") does not read back: the reader's exponent form does.
    if (testo.contains(u'e'))
        return RealeInEsponente(x);
    return QString(testo).replace(u'.', u',');
}

QString spunteSN(const QString& spunte)
{
    QString s;
    // Each character is read through SNBool and written back through BoolSN, one for one, so the
    // number of ticks stays the same while each tick is normalised.
    for (const QChar c : spunte)
        s += BoolSN(SNBool(QString(c)));
    return s;
}

// Lines up to the end line (not kept) or 300 lines; a block of blank lines is empty. The
// end of the file also ends the block, so a cut-short file adds no made-up blank lines.
QStringList leggiBlocco(LettoreParametri& f)
{
    QStringList righe;
    const QString chiusura = testoDa(FineDati);
    for (int n = 0; n < kMaxRigheBlocco && !fine(f); ++n) {
        QString riga = f.LeggiTesto();
        if (riga == chiusura)
            break;
        righe.append(std::move(riga));
    }
    // Blank lines inside a block that has text are kept; only a block made entirely of blank lines
    // becomes empty.
    if (std::all_of(righe.cbegin(), righe.cend(),
                    [](const QString& r) { return r.trimmed().isEmpty(); }))
        righe.clear();
    return righe;
}

std::vector<QStringList> leggiGriglia(LettoreParametri& f, const RigaParametri& r)
{
    std::vector<QStringList> righe;
    // The count line comes first; then each row has exactly colonne cell lines, after which the
    // reader skips to the row's end line, so rows written with extra reserved lines stay aligned.
    // A count of 0 or less reads no rows, and the end of the file stops the loop early.
    const int n = f.LeggiIntero();
    for (int k = 0; k < n && !fine(f); ++k) {
        QStringList celle;
        for (int c = 0; c < r.colonne; ++c)
            celle.append(f.LeggiTesto());
        f.SaltaAFineDati();
        righe.push_back(std::move(celle));
    }
    return righe;
}

void leggiValore(LettoreParametri& f, const RigaParametri& r, void* o, int indice)
{
    const Valore& v = r.valore;
    switch (r.tipo) {
        case TipoRiga::Testo:
        case TipoRiga::Testo5:
        case TipoRiga::Carattere:
        case TipoRiga::SpunteSN:
        case TipoRiga::Grezzo: {
            // Testo5 and Carattere rows are cut to 5 and 1 characters, and folder rows are
            // converted to the internal path form before they are stored.
            QString s = f.LeggiTesto();
            if (r.tipo == TipoRiga::Testo5)
                s = s.left(5);
            else if (r.tipo == TipoRiga::Carattere)
                s = s.left(1);
            if (r.cartella)
                s = platform::toInternalPath(s);
            // Text rows are set through the text accessors only; a numeric accessor on such a row
            // is a table error.
            Q_ASSERT(v.numero == nullptr && v.numeroDi == nullptr);
            impostaTesto(v, o, indice, s);
            return;
        }
        case TipoRiga::Intero:
        case TipoRiga::Cifre:
            // Integers and reals both reach impostaNumero as doubles.
            impostaNumero(v, o, indice, f.LeggiIntero());
            return;
        case TipoRiga::Reale:
        case TipoRiga::RealeEsponente:
            impostaNumero(v, o, indice, f.LeggiReale());
            return;
        case TipoRiga::RealeSemplice: {
            const QString testo = TogliSpazi(f.LeggiTesto());
            bool errore = false;
            // A blank line reads as 0 without an error. A text ConvertiNumero cannot read marks
            // the reader's bad-data flag, and whatever value it returned is still stored.
            const double x = testo.isEmpty() ? 0 : ConvertiNumero(testo, errore);
            if (errore)
                f.segnaDatiErrati();
            impostaNumero(v, o, indice, x);
            return;
        }
        case TipoRiga::Bool:
            impostaNumero(v, o, indice, f.LeggiBool() ? 1 : 0);
            return;
        case TipoRiga::BoolNeg:
            impostaNumero(v, o, indice, f.LeggiBoolNeg() ? 1 : 0);
            return;
        case TipoRiga::Uno:
            // Uno is 1 only for the exact text "1", and UnoNeg is the opposite.
            impostaNumero(v, o, indice, f.LeggiTesto() == u"1"_s ? 1 : 0);
            return;
        case TipoRiga::UnoNeg:
            impostaNumero(v, o, indice, f.LeggiTesto() != u"1"_s ? 1 : 0);
            return;
        case TipoRiga::FineDati:
            f.SaltaAFineDati();
            return;
        case TipoRiga::Blocco: {
            QStringList righe = leggiBlocco(f);
            if (QStringList* l = elencoDi(v, o, indice))
                *l = std::move(righe);
            return;
        }
        case TipoRiga::Griglia: {
            std::vector<QStringList> righe = leggiGriglia(f, r);
            if (std::vector<QStringList>* g = grigliaDi(v, o, indice))
                *g = std::move(righe);
            return;
        }
        case TipoRiga::Gruppo: {
            // Each element reads its own sub-table in turn; without an elementi callback the count
            // is 0 and no lines are taken.
            const int n = r.elementi ? r.elementi(o) : 0;
            for (int i = 0; i < n; ++i)
                detail::leggiRighe(f, r.sotto, r.elemento(o, i));
            return;
        }
    }
}

void scriviValore(ScrittoreParametri& f, const RigaParametri& r, const void* o, int indice)
{
    // When r.scrittura is set, writing takes its values from it rather than from the accessors
    // used for reading.
    const Valore& v = r.scrittura.vuoto() ? r.valore : r.scrittura;
    switch (r.tipo) {
        case TipoRiga::FineDati:
            // Writes the end line together with the row's reserved lines, which righeDi counts as
            // riservate + 1.
            f.ScriviFineDati(r.riservate);
            return;
        case TipoRiga::Blocco:
            // The reader stops after 300 lines without taking the end line: a longer block
            // would run into the next one.
            if (const QStringList* l = elencoDi(v, o, indice)) {
                for (qsizetype i = 0; i < l->size() && i < kMaxRigheBlocco - 1; ++i)
                    f.ScriviTesto(l->at(i));
            }
            f.scriviRiga(testoDa(FineDati));
            return;
        case TipoRiga::Griglia: {
            const std::vector<QStringList>* g = grigliaDi(v, o, indice);
            // A missing grid writes a count of 0. Missing cells come out as empty lines through
            // value(c), so each row has exactly colonne lines, as the reader expects, before its
            // end line.
            const int n = g ? int(g->size()) : 0;
            f.ScriviIntero(n);
            for (int k = 0; k < n; ++k) {
                const QStringList& celle = (*g)[std::size_t(k)];
                for (int c = 0; c < r.colonne; ++c)
                    f.scriviRiga(SoloStampabili(celle.value(c)));
                f.ScriviFineDati(r.riservate);
            }
            return;
        }
        case TipoRiga::Gruppo: {
            const int n = r.elementi ? r.elementi(o) : 0;
            for (int i = 0; i < n; ++i)
                detail::scriviRighe(f, r.sotto, r.elemento(const_cast<void*>(o), i));
            return;
        }
        default:
            break;
    }
    // Both the text and the number are worked out here with the row's defaults, and each case
    // below uses only the one it needs.
    const QString testo = testoDi(v, o, indice, testoDa(r.testo));
    const double numero = numeroDi(v, o, indice, r.numero);
    switch (r.tipo) {
        case TipoRiga::Testo:
            // Cleaned first: a blank or control character ahead of ".\" would hide that the
            // folder is relative, and the next save would write other separators.
            f.ScriviTesto(r.cartella ? platform::toStoredPath(TestoPulito(testo)) : testo);
            return;
        case TipoRiga::Testo5:
            f.ScriviTesto(testo.left(5));
            return;
        case TipoRiga::Carattere:
            f.ScriviTesto(testo.left(1));
            return;
        case TipoRiga::SpunteSN:
            f.scriviRiga(spunteSN(testo));
            return;
        case TipoRiga::Grezzo:
            f.scriviRiga(testo);
            return;
        case TipoRiga::Intero:
            f.ScriviIntero(interoDiRiga(numero));
            return;
        case TipoRiga::Cifre:
            // Cifre writes plain digits with scriviRiga, while Intero goes through ScriviIntero.
            f.scriviRiga(QString::number(interoDiRiga(numero)));
            return;
        case TipoRiga::Reale:
            f.ScriviReale(numero);
            return;
        case TipoRiga::RealeEsponente:
            f.scriviRiga(RealeInEsponente(numero));
            return;
        case TipoRiga::RealeSemplice:
            f.scriviRiga(realeSemplice(numero));
            return;
        case TipoRiga::Bool:
        // Uno rows are written with ScriviBool, just as Bool rows are.
        case TipoRiga::Uno:
            f.ScriviBool(numero != 0);
            return;
        case TipoRiga::BoolNeg:
        case TipoRiga::UnoNeg:
            f.ScriviBoolNeg(numero != 0);
            return;
        default:
            return;
    }
}

void impostaPredefinito(const RigaParametri& r, void* o, int indice)
{
    const Valore& v = r.valore;
    // Blocks and grids are emptied, and groups default each element through their sub-table. Any
    // other row takes the row's text or number default, chosen by whether its Valore is
    // text-based.
    switch (r.tipo) {
        case TipoRiga::FineDati:
            return;
        case TipoRiga::Blocco:
            if (QStringList* l = elencoDi(v, o, indice))
                l->clear();
            return;
        case TipoRiga::Griglia:
            if (std::vector<QStringList>* g = grigliaDi(v, o, indice))
                g->clear();
            return;
        case TipoRiga::Gruppo: {
            const int n = r.elementi ? r.elementi(o) : 0;
            for (int i = 0; i < n; ++i)
                detail::impostaPredefiniti(r.sotto, r.elemento(o, i));
            return;
        }
        default:
            break;
    }
    if (v.diTesto())
        impostaTesto(v, o, indice, testoDa(r.testo));
    else
        impostaNumero(v, o, indice, r.numero);
}

// The types whose line count is the fixed r.righe.
bool righeFisse(TipoRiga tipo)
{
    return tipo != TipoRiga::Blocco && tipo != TipoRiga::Griglia && tipo != TipoRiga::Gruppo &&
           tipo != TipoRiga::FineDati;
}

// The values of a row: one per line, or one for a row whose length is its own.
int valoriDi(const RigaParametri& r)
{
    return righeFisse(r.tipo) ? r.righe : 1;
}

// The lines a row takes in the table's numbering. FineDati counts its reserved lines plus the end
// line, fixed rows count r.righe, and variable-length rows count 0 so they do not shift the rows
// after them. For example, Intero with righe 3 followed by FineDati with riservate 2 gives 3 + 3 =
// 6.
int righeDi(const RigaParametri& r)
{
    if (r.tipo == TipoRiga::FineDati)
        return r.riservate + 1;
    return righeFisse(r.tipo) ? r.righe : 0;
}

int indiceDi(const RigaParametri& r, int numero, int i)
{
    return r.perRiga ? numero + i : r.base + i;
}

}  // namespace

int ContaRighe(std::span<const RigaParametri> tabella)
{
    // Blocks, grids and groups add 0 to the total, since their length depends on the data.
    int n = 0;
    for (const RigaParametri& r : tabella)
        n += righeDi(r);
    return n;
}

void ImpostaPredefiniti(std::span<const RigaParametri> tabella)
{
    detail::impostaPredefiniti(tabella, nullptr);
}

void LeggiRighe(LettoreParametri& f, std::span<const RigaParametri> tabella)
{
    detail::leggiRighe(f, tabella, nullptr);
}

void ScriviRighe(ScrittoreParametri& f, std::span<const RigaParametri> tabella)
{
    detail::scriviRighe(f, tabella, nullptr);
}

// With no getter the result is 0, and TestoValore gives an empty text in the same case.
double NumeroValore(const Valore& v, const void* oggetto, int indice)
{
    return numeroDi(v, oggetto, indice, 0);
}

QString TestoValore(const Valore& v, const void* oggetto, int indice)
{
    return testoDi(v, oggetto, indice, QString());
}

void ImpostaNumeroValore(const Valore& v, void* oggetto, int indice, double x)
{
    impostaNumero(v, oggetto, indice, x);
}

void ImpostaTestoValore(const Valore& v, void* oggetto, int indice, const QString& s)
{
    impostaTesto(v, oggetto, indice, s);
}

void CopiaValore(const Valore& da, const void* oggettoDa, const Valore& a, void* oggettoA,
                 int indice)
{
    // The source's kind decides whether text or a number is copied, and the destination is set
    // through its own setter at the same index.
    if (da.diTesto())
        impostaTesto(a, oggettoA, indice, testoDi(da, oggettoDa, indice, QString()));
    else
        impostaNumero(a, oggettoA, indice, numeroDi(da, oggettoDa, indice, 0));
}

namespace detail {

void impostaPredefiniti(std::span<const RigaParametri> tabella, void* oggetto)
{
    int numero = 1;
    for (const RigaParametri& r : tabella) {
        for (int i = 0; i < valoriDi(r); ++i) {
            // Only rows marked azzera are reset, and only when they have an accessor or are
            // groups. The line number still advances past every row, as in reading and writing, so
            // the indexes agree.
            if (r.azzera && (!r.valore.vuoto() || r.tipo == TipoRiga::Gruppo))
                impostaPredefinito(r, oggetto, indiceDi(r, numero, i));
        }
        numero += righeDi(r);
    }
}

void leggiRighe(LettoreParametri& f, std::span<const RigaParametri> tabella, void* oggetto)
{
    int numero = 1;
    for (const RigaParametri& r : tabella) {
        const int primo = numero;
        // The number advances before the optional check, so a skipped optional row at the end of
        // the file still counts its lines. Its dopo hooks do not run.
        numero += righeDi(r);
        if (r.facoltativo && fine(f))
            continue;
        for (int i = 0; i < valoriDi(r); ++i)
            leggiValore(f, r, oggetto, indiceDi(r, primo, i));
        if (r.dopo)
            r.dopo();
        if (r.dopoDi)
            r.dopoDi(oggetto);
    }
}

void scriviRighe(ScrittoreParametri& f, std::span<const RigaParametri> tabella, const void* oggetto)
{
    // Every row is written, optional ones included.
    int numero = 1;
    for (const RigaParametri& r : tabella) {
        for (int i = 0; i < valoriDi(r); ++i)
            scriviValore(f, r, oggetto, indiceDi(r, numero, i));
        numero += righeDi(r);
    }
}

bool leggiBytes(std::span<const RigaParametri> tabella, QByteArrayView bytes, void* oggetto)
{
    LettoreParametri f(platform::splitCp1252Lines(bytes));
    leggiRighe(f, tabella, oggetto);
    // Returns the reader's bad-data flag, so true means some value could not be read.
    return f.datiErrati();
}

QByteArray bytesTabella(std::span<const RigaParametri> tabella, const void* oggetto)
{
    ScrittoreParametri f;
    scriviRighe(f, tabella, oggetto);
    // The collected lines are joined back into CP1252 bytes.
    return platform::joinCp1252Lines(f.righe());
}

}  // namespace detail

}  // namespace base

#include "docstore/scadenzari.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "platform/append_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "platform/write_plan.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

constexpr int VersioneScadenze = 311;
constexpr int VersioneScadenze333 = 333;
constexpr int VersioneScadenzari = 312;
constexpr char MarcaEstesa[] = "#<+>#";

/// What each line of an entry holds; one table per layout, walked by reader and writer.
enum class Linea {
    SG,
    SM,
    SA,
    Importo,
    Annotz,
    Tipo,
    Tipo5,
    Separatore,
    Pagato,
    DataPag,
    Nota,
    Descrizione
};

constexpr Linea layout311[] = {Linea::SG,      Linea::SM,      Linea::SA,
                               Linea::Importo, Linea::Annotz,  Linea::Tipo,
                               Linea::Pagato,  Linea::DataPag, Linea::Nota};
constexpr Linea layout333[] = {Linea::SG,     Linea::SM,   Linea::SA,    Linea::Importo,
                               Linea::Annotz, Linea::Tipo, Linea::Pagato};
constexpr Linea layoutSemplice[] = {Linea::SG,     Linea::SM,    Linea::SA,    Linea::Importo,
                                    Linea::Annotz, Linea::Tipo5, Linea::Pagato};
constexpr Linea layoutEsteso[] = {
    Linea::SG,         Linea::SM,   Linea::SA,     Linea::Importo,     Linea::Annotz,
    Linea::Separatore, Linea::Tipo, Linea::Pagato, Linea::Descrizione, Linea::Descrizione};

/// A line's text: plain ASCII, the common case, without the codec.
QString testoRiga(QByteArrayView b)
{
    for (const char c : b)
        if (static_cast<unsigned char>(c) >= 0x80)
            return platform::decodeCp1252(b);
    return QString::fromLatin1(b);
}

/// The LF bytes of b, eight at a time.
qsizetype contaAcapo(QByteArrayView b)
{
    constexpr std::uint64_t basso = 0x7F7F7F7F7F7F7F7FULL;
    const char* p = b.data();
    const qsizetype n = b.size();
    qsizetype i = 0;
    qsizetype conta = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x = 0;
        std::memcpy(&x, p + i, 8);
        x ^= 0x0A0A0A0A0A0A0A0AULL;
        // One in each byte that is zero, and in no other; the product adds the bytes up.
        const std::uint64_t zeri = ~(((x & basso) + basso) | x | basso) >> 7;
        conta += qsizetype((zeri * 0x0101010101010101ULL) >> 56);
    }
    for (; i < n; ++i)
        conta += p[i] == '\n' ? 1 : 0;
    return conta;
}

/// Lines of a file read one after the other, CR LF, LF or CR ending each; past the end they
/// read empty. Only the lines asked for as text are decoded.
class Righe {
public:
    explicit Righe(QByteArrayView byte) : m_b(byte) {}
    bool fine() const { return m_pos >= m_b.size(); }
    QByteArrayView grezza()
    {
        const qsizetype n = m_b.size();
        if (m_pos >= n)
            return {};
        qsizetype i = m_pos;
        while (i < n && m_b[i] != '\r' && m_b[i] != '\n')
            ++i;
        const QByteArrayView riga = m_b.sliced(m_pos, i - m_pos);
        if (i < n) {
            if (m_b[i] == '\r' && i + 1 < n && m_b[i + 1] == '\n')
                ++i;
            ++i;
        }
        m_pos = i;
        return riga;
    }
    QString prossima() { return testoRiga(grezza()); }

private:
    QByteArrayView m_b;
    qsizetype m_pos = 0;
};

int intero(const QString& riga, bool& errore)
{
    const QString t = riga.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) {
        errore = true;
        base::statoNumeri().UltimoTestoErrato = t;
        return 0;
    }
    return n;
}

int intero(QByteArrayView riga, bool& errore)
{
    const QByteArrayView t = riga.trimmed();
    if (t.isEmpty())
        return 0;
    // Up to nine plain digits, what the writers put there, without the locale's parser.
    if (t.size() <= 9) {
        int n = 0;
        bool cifre = true;
        for (const char c : t) {
            if (c < '0' || c > '9') {
                cifre = false;
                break;
            }
            n = n * 10 + (c - '0');
        }
        if (cifre)
            return n;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : intero(testoRiga(riga), errore);
}

QString pulito(const QString& testo)
{
    QString s;
    s.reserve(testo.size());
    for (const QChar c : testo)
        if (c.unicode() >= 32)
            s += c;
    return s.trimmed();
}

/// The yearly type as the writer leaves it, so a save and a reread agree on the year.
bool tipoAnnuale(const QString& tipo)
{
    if (tipo == u"ANNUALE"_s)
        return true;
    return tipo.size() > 7 && pulito(tipo) == u"ANNUALE"_s;
}

/// The amount as the writers put it (digits, one point, a leading minus) read straight from
/// the bytes; false for any other form, which the full reading handles.
bool importoSemplice(QByteArrayView b, double& x)
{
    qsizetype i = !b.isEmpty() && b[0] == '-' ? 1 : 0;
    int punti = 0;
    bool cifre = false;
    for (; i < b.size(); ++i) {
        const char c = b[i];
        if (c == '.') {
            if (++punti > 1)
                return false;
        } else if (c >= '0' && c <= '9') {
            cifre = true;
        } else {
            return false;
        }
    }
    if (!cifre)
        return false;
    const auto r = std::from_chars(b.data(), b.data() + b.size(), x);
    return r.ec == std::errc() && r.ptr == b.data() + b.size() && std::isfinite(x);
}

std::uint16_t parola(int n)
{
    return std::uint16_t(std::clamp(n, 0, 65535));
}

void leggiVoce(Righe& r, std::span<const Linea> layout, RecGSCA& v, bool& errore, int sgLetto)
{
    bool primo = true;
    for (const Linea l : layout) {
        if (l == Linea::SG && primo && sgLetto >= 0) {
            v.SG = parola(sgLetto);
            primo = false;
            continue;
        }
        primo = false;
        const QByteArrayView grezza = r.grezza();
        switch (l) {
            case Linea::SG:
                v.SG = parola(intero(grezza, errore));
                break;
            case Linea::SM:
                v.SM = parola(intero(grezza, errore));
                break;
            case Linea::SA:
                v.SA = parola(intero(grezza, errore));
                break;
            case Linea::Importo: {
                if (importoSemplice(grezza, v.IMPORTO))
                    break;
                const QString riga = testoRiga(grezza);
                if (!TestoInImportoScad(riga, v.IMPORTO)) {
                    errore = true;
                    v.importoIllegibile = riga.trimmed();
                    base::statoNumeri().UltimoTestoErrato = riga.trimmed();
                }
                break;
            }
            case Linea::Annotz:
                v.Annotz = testoRiga(grezza);
                break;
            case Linea::Tipo:
                v.TIPOSC = testoRiga(grezza);
                break;
            case Linea::Tipo5:
                v.TIPOSC = testoRiga(grezza).left(5);
                break;
            case Linea::Separatore:
                break;
            case Linea::Pagato:
                v.Pagato = grezza.isEmpty() ? QChar(u' ') : testoRiga(grezza.first(1)).at(0);
                break;
            case Linea::DataPag:
                v.DataPag = intero(grezza, errore);
                break;
            case Linea::Nota:
                v.NotePag = testoRiga(grezza);
                break;
            case Linea::Descrizione:
                v.Annotz += u' ' + testoRiga(grezza);
                break;
        }
    }
}

void scriviVoce(QStringList& out, const RecGSCA& v)
{
    for (const Linea l : layout311) {
        switch (l) {
            case Linea::SG:
                out << QString::number(v.SG);
                break;
            case Linea::SM:
                out << QString::number(v.SM);
                break;
            case Linea::SA:
                out << QString::number(v.SA);
                break;
            case Linea::Importo:
                out << ImportoScadInTesto(v.IMPORTO);
                break;
            case Linea::Annotz:
                out << pulito(v.Annotz);
                break;
            case Linea::Tipo:
                out << pulito(v.TIPOSC);
                break;
            case Linea::Pagato:
                out << (FlagPagatoDaTesto(QString(v.Pagato)) ? u"P"_s : QString());
                break;
            case Linea::DataPag:
                out << QString::number(v.DataPag);
                break;
            case Linea::Nota:
                out << pulito(v.NotePag);
                break;
            default:
                break;
        }
    }
}

QString cartellaScadenze()
{
    return base::cartelle().CartellaScadenze;
}

}  // namespace

StatoScadenze& statoScadenze()
{
    static const platform::StateReset reset{[] { statoScadenze() = {}; }};
    static StatoScadenze s;
    return s;
}

QString ImportoScadInTesto(double importo)
{
    // Eight decimals always, as the files of other workstations hold them.
    if (base::ValoreNullo(importo) || !std::isfinite(importo))
        return u"0"_s;
    return QString::number(importo, 'f', 8);
}

bool TestoInImportoScad(const QString& testo, double& importo)
{
    importo = 0;
    QString t = testo.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    double x = 0;
    if (t.indexOf(u'E', 0, Qt::CaseInsensitive) >= 10) {
        t.replace(u',', u'.');
        x = t.toDouble(&ok);
    } else if (!t.contains(u'E', Qt::CaseInsensitive)) {
        t.replace(u',', u'.');
        // Only digits, one point and a leading sign: what the writers put there.
        bool forma = true;
        int punti = 0;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c == u'.')
                ++punti;
            else if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == u'-' || c == u'+')))
                forma = false;
        }
        if (forma && punti <= 1)
            x = t.toDouble(&ok);
    }
    if (!ok || !std::isfinite(x))
        return false;
    importo = x;
    return true;
}

bool FlagPagatoDaTesto(const QString& testo)
{
    return !testo.isEmpty() && (testo.at(0) == u'P' || testo.at(0) == u'p');
}

QChar CarattereFlagPagato(const QString& testo)
{
    return FlagPagatoDaTesto(testo) ? QChar(u'P') : QChar(u' ');
}

QString TestoFlagPagato(bool pagato)
{
    return pagato ? u"P"_s : u" "_s;
}

QString RiferimentoFattura(const QString& numero, int giorno, int mese, int anno)
{
    return u" F "_s + numero + u" del "_s + base::DataInTesto(giorno, mese, anno);
}

LetturaScadenze LeggiScadenze(QByteArrayView byte, int annoLavoro)
{
    LetturaScadenze l;
    // Seven lines or more to an entry.
    l.lista.reserve(std::size_t(contaAcapo(byte) / 7 + 1));
    Righe r(byte);
    std::span<const Linea> layout = layoutSemplice;
    bool primo = true;
    bool esteso = false;
    while (!r.fine()) {
        RecGSCA v;
        int sg = intero(r.grezza(), l.datiErrati);
        if (primo) {
            primo = false;
            if (sg == VersioneScadenze || sg == VersioneScadenze333) {
                layout = sg == VersioneScadenze ? std::span<const Linea>(layout311)
                                                : std::span<const Linea>(layout333);
                if (r.fine())
                    break;
                sg = intero(r.grezza(), l.datiErrati);
            }
        }
        std::span<const Linea> questo = layout;
        if (layout.data() == layoutSemplice) {
            // The extended layout is recognised at the first type line that carries its mark.
            if (!esteso) {
                Righe prova = r;
                for (int i = 0; i < 4; ++i)
                    (void)prova.grezza();
                esteso = prova.grezza().startsWith(MarcaEstesa);
            }
            if (esteso)
                questo = layoutEsteso;
        }
        leggiVoce(r, questo, v, l.datiErrati, sg);
        v.Annotz = base::ApplicaStileTesto(v.Annotz);
        if (v.SA < annoLavoro && tipoAnnuale(v.TIPOSC)) {
            v.SA = parola(annoLavoro);
            v.Pagato = u' ';
        }
        v.Rd = base::ChiaveData31(v.SG, v.SM, v.SA);
        v.Nascondi3 = false;
        l.lista.push_back(std::move(v));
    }
    return l;
}

QByteArray ScriviScadenze(const std::vector<RecGSCA>& lista)
{
    QStringList out;
    out.reserve(qsizetype(lista.size()) * 9 + 1);
    out << QString::number(VersioneScadenze);
    // A description of control characters alone is written blank: it counts as blank.
    for (const RecGSCA& v : lista)
        if (!pulito(v.Annotz).isEmpty())
            scriviVoce(out, v);
    return platform::joinCp1252Lines(out);
}

namespace {

/// ChiaveOrdinamento in one pass for plain ASCII text; other text goes the long way.
QString chiaveOrdine(const QString& testo, bool filtro)
{
    const qsizetype n = testo.size();
    const QChar* s = testo.constData();
    QString out(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80)
            return base::ChiaveOrdinamento(testo);
        const bool lettera = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (filtro && !lettera && !(c >= u'0' && c <= u'9'))
            continue;
        o[k++] = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    }
    out.truncate(k);
    return out;
}

/// Appends the key chiaveOrdine gives an ASCII text, one byte a character, and sets its
/// place; false for other text, which leaves the keys as they were.
bool chiaveAscii(const QString& testo, bool filtro, std::vector<char>& chiavi,
                 std::pair<std::uint32_t, std::uint32_t>& tratto)
{
    const auto inizio = std::uint32_t(chiavi.size());
    for (const QChar q : testo) {
        const char16_t c = q.unicode();
        if (c >= 0x80) {
            chiavi.resize(inizio);
            return false;
        }
        const bool lettera = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (filtro && !lettera && !(c >= u'0' && c <= u'9'))
            continue;
        chiavi.push_back(char(c >= u'a' && c <= u'z' ? c - 32 : c));
    }
    tratto = {inizio, std::uint32_t(chiavi.size()) - inizio};
    return true;
}

}  // namespace

void OrdinaScadenze(std::vector<RecGSCA>& lista)
{
    const bool filtro = base::impostazioni().FiltroOrdinamentoOk;
    // Each date above its index in one number: the sort then reads no entry, and as each
    // index is unique, the plain sort keeps equal dates in file order.
    std::vector<std::uint64_t> date(lista.size());
    for (std::size_t i = 0; i < lista.size(); ++i)
        date[i] = std::uint64_t(std::uint32_t(lista[i].Rd) ^ 0x80000000U) << 32 | i;
    std::sort(date.begin(), date.end());
    std::vector<std::size_t> ordine(lista.size());
    for (std::size_t i = 0; i < date.size(); ++i)
        ordine[i] = std::size_t(date[i] & 0xFFFFFFFFU);
    // Descriptions decide only between entries of one date. The keys of the entries that
    // share their date are made first, in file order, which reads the texts where they lie;
    // plain ASCII keys go back to back into one buffer, a date with other text builds QStrings.
    const std::size_t n = lista.size();
    const auto data = [&date](std::size_t k) { return date[k] >> 32; };
    std::vector<char> condivisa(n, 0);
    for (std::size_t k = 1; k < n; ++k)
        if (data(k) == data(k - 1))
            condivisa[ordine[k]] = condivisa[ordine[k - 1]] = 1;
    constexpr std::uint32_t NonAscii = 0xFFFFFFFFU;
    std::vector<char> chiavi;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tratti(n);
    for (std::size_t i = 0; i < n; ++i)
        if (condivisa[i] && !chiaveAscii(lista[i].Annotz, filtro, chiavi, tratti[i]))
            tratti[i].second = NonAscii;
    // Bytes below 0x80 compare as the characters they stand for.
    const auto vista = [&](std::size_t i) {
        return std::string_view(chiavi.data() + tratti[i].first, tratti[i].second);
    };
    std::vector<std::pair<QString, std::size_t>> gruppo;
    for (std::size_t inizio = 0; inizio < n;) {
        std::size_t fine = inizio + 1;
        while (fine < n && data(fine) == data(inizio))
            ++fine;
        const auto primo = ordine.begin() + std::ptrdiff_t(inizio);
        const auto ultimo = ordine.begin() + std::ptrdiff_t(fine);
        inizio = fine;
        if (ultimo - primo < 2)
            continue;
        // Within a date the entries are in file order: the stable sort keeps it for equal keys.
        if (std::none_of(primo, ultimo,
                         [&](std::size_t i) { return tratti[i].second == NonAscii; })) {
            std::stable_sort(primo, ultimo, [&vista](std::size_t x, std::size_t y) {
                return vista(x) < vista(y);
            });
            continue;
        }
        gruppo.clear();
        for (auto i = primo; i != ultimo; ++i)
            gruppo.emplace_back(chiaveOrdine(lista[*i].Annotz, filtro), *i);
        std::stable_sort(gruppo.begin(), gruppo.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (std::size_t k = 0; k < gruppo.size(); ++k)
            *(primo + std::ptrdiff_t(k)) = gruppo[k].second;
    }
    // The entries move to their places within the list, cycle by cycle: a second list would
    // take as much fresh memory again. A register saved by this program comes back in order
    // and moves nothing.
    for (std::size_t i = 0; i < ordine.size(); ++i) {
        if (ordine[i] == i)
            continue;
        RecGSCA tenuta = std::move(lista[i]);
        std::size_t posto = i;
        while (ordine[posto] != i) {
            const std::size_t da = ordine[posto];
            // The entry after this one in the cycle is fetched while this one moves.
            __builtin_prefetch(&lista[ordine[da]], 1);
            lista[posto] = std::move(lista[da]);
            ordine[posto] = posto;
            posto = da;
        }
        lista[posto] = std::move(tenuta);
        ordine[posto] = posto;
    }
}

LetturaScadenzari LeggiScadenzari(QByteArrayView byte)
{
    LetturaScadenzari l;
    Righe r(byte);
    int versione = 0;
    bool primo = true;
    while (!r.fine()) {
        CodS c;
        int codice = intero(r.grezza(), l.datiErrati);
        if (primo) {
            primo = false;
            if (codice == VersioneScadenzari || codice == VersioneScadenze333) {
                versione = codice;
                if (r.fine())
                    break;
                codice = intero(r.grezza(), l.datiErrati);
            }
        }
        c.Codice = codice;
        c.Descr = r.prossima();
        if (versione != 0) {
            c.AvvisoOk = intero(r.grezza(), l.datiErrati) > 0;
            c.ggPrima = intero(r.grezza(), l.datiErrati);
            c.ggDopo = intero(r.grezza(), l.datiErrati);
            if (versione == VersioneScadenzari)
                c.Utente = intero(r.grezza(), l.datiErrati);
        }
        l.lista.push_back(std::move(c));
    }
    return l;
}

QByteArray ScriviScadenzari(const std::vector<CodS>& lista)
{
    QStringList out{QString::number(VersioneScadenzari)};
    for (const CodS& c : lista)
        out << QString::number(c.Codice) << pulito(c.Descr) << (c.AvvisoOk ? u"1"_s : u"0"_s)
            << QString::number(c.ggPrima) << QString::number(c.ggDopo) << QString::number(c.Utente);
    return platform::joinCp1252Lines(out);
}

QString ImpostaScadenzario(int numero)
{
    statoScadenze().CodiceScadenzarioAttivo =
        QString::number(std::clamp(numero, 1, 9999)).rightJustified(4, u'0');
    return NomeFileScadenze();
}

QString NomeFileScadenze()
{
    return platform::findExistingPath(base::UnisciPercorso(
        cartellaScadenze(), u"GSCA"_s + statoScadenze().CodiceScadenzarioAttivo + u".DAT"_s));
}

QString NomeFileScadenzari()
{
    return platform::findExistingPath(base::UnisciPercorso(cartellaScadenze(), u"GSCACODS.DAT"_s));
}

QString NomeBloccoFileScadenze()
{
    // Workstations may reach the shared folder by different paths: the lock is named after
    // the file alone.
    return u"GSCA"_s + statoScadenze().CodiceScadenzarioAttivo + u".DAT"_s;
}

void CaricaScadenzari()
{
    StatoScadenze& s = statoScadenze();
    s.ListaScadenzari.clear();
    QFile f(NomeFileScadenzari());
    if (!f.open(QIODevice::ReadOnly))
        return;
    LetturaScadenzari l = LeggiScadenzari(f.readAll());
    s.ListaScadenzari = std::move(l.lista);
    base::SegnalaDatiErrati(l.datiErrati, QString());
}

QString MarcaAccodoScadenze(const QString& registro)
{
    return registro + u".acc"_s;
}

void CaricaScadenze()
{
    StatoScadenze& s = statoScadenze();
    // Freed whole, storage included: the list read next takes the same memory.
    s.ListaScadenze = {};
    // Lines a power cut left in part go first; the caller holds the register's lock.
    if (const platform::Result r = platform::settleAppend(MarcaAccodoScadenze(NomeFileScadenze()));
        !r.ok)
        base::ScriviErrDebug(u"@ recupero "_s + r.location + u' ' + r.message, 100);
    QFile f(NomeFileScadenze());
    s.RegistroNonLetto = false;
    if (!f.open(QIODevice::ReadOnly)) {
        s.RegistroNonLetto = f.exists();
        if (s.RegistroNonLetto)
            base::ScriviErrDebug(u"@ read CaricaScadenze "_s + f.fileName(), 100);
        return;
    }
    // Read where it lies, mapped: a copy would take as much fresh memory as the file. Where
    // nothing can be mapped, it is read at its size in one go.
    const qint64 dimensione = qMax<qint64>(f.size(), 0);
    uchar* mappa = dimensione > 0 ? f.map(0, dimensione) : nullptr;
    QByteArray byte;
    if (!mappa) {
        byte.resize(dimensione);
        const qint64 letti = byte.isEmpty() ? 0 : f.read(byte.data(), byte.size());
        byte.truncate(qMax<qint64>(letti, 0));
        if (letti >= 0)
            byte += f.readAll();
    }
    const QByteArrayView vista =
        mappa ? QByteArrayView(reinterpret_cast<const char*>(mappa), dimensione) : byte;
    LetturaScadenze l = LeggiScadenze(vista, base::statoDate().AnnoLavoro);
    if (mappa)
        f.unmap(mappa);
    f.close();
    s.ListaScadenze = std::move(l.lista);
    base::SegnalaDatiErrati(l.datiErrati, u"Scad: "_s + s.CodiceScadenzarioAttivo);
    OrdinaScadenze(s.ListaScadenze);
}

platform::Result SalvaScadenze()
{
    StatoScadenze& s = statoScadenze();
    const QString percorso = NomeFileScadenze();
    // A mark left would later cut the end of the new file.
    if (platform::Result r = platform::settleAppend(MarcaAccodoScadenze(percorso)); !r.ok)
        return r;
    if (s.ListaScadenze.empty()) {
        if (QFileInfo::exists(percorso) && !QFile::remove(percorso))
            return platform::Result::failure(u"Impossibile cancellare il file"_s, percorso);
        // Gone for good once the save returns.
        platform::syncFolderOf(percorso);
        s.RegistroNonLetto = false;
        return platform::Result::success();
    }
    for (const RecGSCA& v : s.ListaScadenze)
        if (!v.importoIllegibile.isEmpty() && !pulito(v.Annotz).isEmpty())
            return platform::Result::failure(u"Importo errato ("_s + v.importoIllegibile + u')',
                                             percorso);
    base::CopiaSicurezzaFile(percorso);
    platform::Result r = platform::writeWholeFile(percorso, ScriviScadenze(s.ListaScadenze));
    if (r.ok)
        s.RegistroNonLetto = false;
    return r;
}

namespace {

struct Accodamento {
    QStringList righe;
};

QString annotazione(int i, int n, const QString& numero, int giorno, int mese, int anno,
                    const QString& nome, const QString& suffisso)
{
    const QString a = QString::number(i) + u'/' + QString::number(n) +
                      RiferimentoFattura(numero, giorno, mese, anno);
    if (statoScadenze().ScadNomePrima)
        return nome + u" - "_s + a + suffisso;
    return a + u' ' + nome + suffisso;
}

QString tipoScadenza(bool vendita, const QString& numero, int i, int n)
{
    if (statoScadenze().ScadSaldoAcconto && vendita)
        return i == n ? u"SALDO"_s : u"ACC."_s;
    return (vendita ? u"E."_s : u"R."_s) + numero;
}

void righeVoce(QStringList& out, int g, int m, int a, double importo, const QString& annotz,
               const QString& tipo, bool pagato, std::int32_t chiavePagamento, const QString& nota)
{
    RecGSCA v;
    v.SG = parola(g);
    v.SM = parola(m);
    v.SA = parola(base::AnnoQuattroCifre(a));
    v.IMPORTO = importo;
    v.Annotz = annotz;
    v.TIPOSC = tipo;
    v.Pagato = pagato ? u'P' : u' ';
    v.DataPag = chiavePagamento;
    v.NotePag = nota;
    scriviVoce(out, v);
}

/// Appends the lines to the register under its lock. A new register is first written whole
/// with its marker alone, an empty register, so the appended lines are all that undoing an
/// append takes out; it goes again when the lines cannot be appended. The lines are on disk
/// when it returns, and a power cut before leaves a mark that takes them out again.
bool accoda(int registro, bool vendita, const QStringList& righe)
{
    ImpostaScadenzario(vendita ? 1 : registro);
    const QString blocco = NomeBloccoFileScadenze();
    if (!base::AttendiBloccoArchivioTitolo(blocco, QStringView(NomeBloccoScadenze).toString()))
        return false;
    const QString percorso = NomeFileScadenze();
    bool ok = platform::settleAppend(MarcaAccodoScadenze(percorso)).ok;
    // A register a planned write creates is there already.
    const bool nuovo = platform::plannedSize(percorso) < 0;
    if (ok && nuovo)
        ok = platform::writeWholeFile(percorso, ScriviScadenze({})).ok;
    if (ok)
        ok = platform::appendWithMark(percorso, platform::textLinesToAppend(percorso, righe),
                                      MarcaAccodoScadenze(percorso))
                 .ok;
    if (!ok && nuovo && QFile::remove(percorso))
        platform::syncFolderOf(percorso);
    base::SbloccaArchivio(blocco);
    return ok;
}

}  // namespace

bool AggiungiScadenzeDocumento(const QString& rate, const QString& nome, const QString& numero,
                               std::int32_t chiavePagamento, int registro, bool pagato,
                               bool vendita, int giorno, int mese, int anno, double fattore,
                               const QString& notaPagamento, const QString& suffisso,
                               const QString& rifPrimaNota)
{
    QString lista = rate;
    const int n = base::TestoInIntero(base::EstraiCampoBarra(lista));
    if (n <= 0)
        return true;
    const QString nomePulito = nome.trimmed();
    const int tipoArr = base::impostazioni().TipoArrScadenze;
    QStringList righe;
    for (int i = 1; i <= n; ++i) {
        const QString data = base::EstraiCampoBarra(lista);
        const QString importoTesto = base::EstraiCampoBarra(lista);
        const double importo = base::TestoInNumero(importoTesto, tipoArr) * fattore;
        int g = 0;
        int m = 0;
        int a = 0;
        // An empty date would read as the working date: that instalment has no date.
        if (base::StringaVuota(data) || !base::TestoInData(data, g, m, a) ||
            !QDate(base::AnnoQuattroCifre(a), m, g).isValid())
            continue;
        const QString annotz =
            annotazione(i, n, numero, giorno, mese, anno, nomePulito, suffisso) + rifPrimaNota;
        righeVoce(righe, g, m, a, importo, annotz, tipoScadenza(vendita, numero, i, n), pagato,
                  chiavePagamento, notaPagamento);
    }
    return accoda(registro, vendita, righe);
}

bool AggiungiScadenza(const QString& nome, const QString& numero, const QString& suffisso,
                      std::int32_t chiavePagamento, int n, int i, int registro, bool pagato,
                      bool vendita, int gs, int ms, int as, int giorno, int mese, int anno,
                      double importo, const QString& notaPagamento)
{
    QStringList righe;
    righeVoce(righe, gs, ms, as, importo,
              annotazione(i, n, numero, giorno, mese, anno, nome.trimmed(), suffisso),
              tipoScadenza(vendita, numero, i, n), pagato, chiavePagamento, notaPagamento);
    return accoda(registro, vendita, righe);
}

}  // namespace docstore

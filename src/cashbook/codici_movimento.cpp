/*
 * Holds the active account's movement codes in one process-wide list. CaricaCodici fills it from a
 * file of code and description line pairs, and OrdinaCodici reorders it. The lookups then scan the
 * list in its current order, so after a sort the first match wins. DescrizioneCodiceDaFile is the
 * exception: it reads the codes file named by NomeFileCodici and ignores the list. A code's first
 * letter decides its side, with E for income and U or X otherwise, and "+" and "-" are typed
 * shorthands for E and U.
 */
#include "cashbook/codici_movimento.h"

#include "base/testo.h"
#include "base/ultima.h"
#include "cashbook/conto_attivo.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

constexpr int maxCodice = 5;
constexpr int maxDescrizione = 250;
constexpr quint32 coloreVerde = 0x008000;
constexpr quint32 coloreRosso = 0x0000FF;

// A missing or unreadable file gives an empty list, so the caller sees no codes rather than an
// error.
QStringList codesFileLines(const QString& percorso)
{
    QStringList lines;
    if (!platform::readTextLines(platform::findExistingPath(percorso), lines))
        return {};
    return lines;
}

bool startsWithCodeLetter(QChar c)
{
    return c == u'E' || c == u'U' || c == u'X';
}

}  // namespace

StatoCodici& statoCodici()
{
    // Registered on the first call; its callback empties the state by going back through this same
    // accessor.
    static const platform::StateReset reset{[] { statoCodici() = {}; }};
    static StatoCodici s;
    return s;
}

void LiberaCodici()
{
    statoCodici().ListaCodici.clear();
}

void AggiungiCodice(const QString& codice, const QString& descrizione)
{
    TCodiceMovimento c;
    // The code is cut before it is trimmed, so leading blanks use up part of the five characters.
    c.code = base::TogliSpazi(codice.left(maxCodice));
    c.description = descrizione.left(maxDescrizione);
    statoCodici().ListaCodici.push_back(std::move(c));
}

int CaricaCodici(const QString& percorso, bool svuota)
{
    if (svuota)
        LiberaCodici();
    int count = 0;
    QStringList lines;
    if (platform::readTextLines(platform::findExistingPath(percorso), lines)) {
        // Lines are taken two at a time; an odd last line becomes a code with an empty description
        // and is still counted.
        for (qsizetype i = 0; i < lines.size(); i += 2) {
            AggiungiCodice(lines.at(i), i + 1 < lines.size() ? lines.at(i + 1) : QString());
            ++count;
        }
    }
    // The sort runs even when the file could not be read, on whatever the list already held. The
    // saved setting chooses description order over code order.
    OrdinaCodici(!base::ultima().OrdinaCodiciDescrOk);
    return count;
}

void OrdinaCodici(bool perCodice)
{
    std::vector<TCodiceMovimento>& list = statoCodici().ListaCodici;
    // Sorting keys paired with original indexes, then moving the entries, keeps each entry whole.
    // stable_sort leaves equal keys in load order.
    std::vector<std::pair<QByteArray, std::size_t>> keys;
    keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TCodiceMovimento& c = list[i];
        const QString text =
            perCodice ? c.code : (c.code.left(1) + c.description).left(maxDescrizione);
        // Keys are compared as the Windows-1252 bytes of ChiaveOrdinamento's text, not as QString
        // code units.
        keys.emplace_back(platform::encodeCp1252(base::ChiaveOrdinamento(text)), i);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TCodiceMovimento> sorted;
    sorted.reserve(list.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(list[k.second]));
    list = std::move(sorted);
}

QString DescrizioneCodice(const QString& codice)
{
    // Exact, case-sensitive match; the first one in list order wins, and an empty string is
    // returned when none matches.
    for (const TCodiceMovimento& c : statoCodici().ListaCodici)
        if (c.code == codice)
            return c.description;
    return {};
}

QString CodiceDaDescrizione(const QString& descrizione, bool entrata)
{
    // The same description may exist on both sides; entrata picks the income or the expense one.
    for (const TCodiceMovimento& c : statoCodici().ListaCodici)
        if (c.description == descrizione && CodiceEntrata(c.code) == entrata)
            return c.code;
    return {};
}

QString DescrizioneCodiceDaFile(const QString& codice)
{
    // The code is padded as the editor saves codes, so "+12" becomes "E0012" before it is compared
    // with the file's lines as they stand.
    const QString cercato = NormalizzaCodice(codice, true);
    if (cercato.isEmpty())
        return {};
    const QStringList lines = codesFileLines(NomeFileCodici());
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        // Only even lines are codes, compared untrimmed; an odd last line has no description and
        // gives an empty string.
        if (lines.at(i) == cercato)
            return i + 1 < lines.size() ? lines.at(i + 1).left(maxDescrizione) : QString();
    }
    return {};
}

QString CercaCodice(const QString& testo)
{
    const QString t = base::Maiuscolo(base::TogliSpazi(testo));
    const std::vector<TCodiceMovimento>& list = statoCodici().ListaCodici;
    // A lone "X" gives the first X code of the list. With none, it falls through to the size check
    // below and comes back as typed.
    if (t == u"X"_s) {
        for (const TCodiceMovimento& c : list)
            if (c.code.startsWith(u'X'))
                return c.code;
    }
    if (t.size() < 2)
        return testo;
    // Up to five characters that start with a sign or a code letter already look like a code. They
    // are returned as typed, not normalised: "e12" stays "e12".
    if (t.size() <= 5 && (t.at(0) == u'+' || t.at(0) == u'-' || startsWithCodeLetter(t.at(0))))
        return testo;
    // Descriptions are searched before codes, both upper-cased and matched by substring: "AFFIT"
    // finds "Affitto casa". An empty string is returned when nothing matches.
    for (const TCodiceMovimento& c : list)
        if (base::Maiuscolo(c.description).contains(t))
            return c.code;
    for (const TCodiceMovimento& c : list)
        if (base::Maiuscolo(c.code).contains(t))
            return c.code;
    return {};
}

QString NormalizzaCodice(const QString& testo, bool riempi)
{
    QString t = base::Maiuscolo(base::TogliSpazi(testo));
    if (t.isEmpty())
        return t;
    if (t.at(0) == u'+')
        t[0] = u'E';
    else if (t.at(0) == u'-')
        t[0] = u'U';
    // Zeros go after the letter: "E12" becomes "E0012" and "E5" becomes "E0005". Other lengths
    // pass through, so "E1234" and "E123456" are unchanged.
    if (riempi) {
        if (t.size() == 3)
            t.insert(1, u"00"_s);
        else if (t.size() == 2)
            t.insert(1, u"000"_s);
    }
    return t;
}

bool CodiceEntrata(const QString& codice)
{
    // Trimmed and upper-cased first, so " e01" counts as income.
    return base::Maiuscolo(base::TogliSpazi(codice)).startsWith(u'E');
}

quint32 ColoreCodice(const QString& codice)
{
    // Unlike CodiceEntrata, this does no trimming or upper-casing, so a code starting with a
    // lower-case "e" stays black.
    if (!base::ultima().ColoriCodiciOk || codice.isEmpty())
        return 0;
    if (codice.at(0) == u'E')
        return coloreVerde;
    if (codice.at(0) == u'U')
        return coloreRosso;
    return 0;
}

QString CodiceDaGruppo(const QString& percorso)
{
    // The inverted text is padded with five zeros and cut to five, so a result of "E1" becomes
    // "E1000". Asterisks then become zeros.
    QString c = base::InvertiTesto(percorso) + u"00000"_s;
    c.truncate(5);
    c.replace(u'*', u'0');
    // A final zero becomes 1: "E1000" ends as "E1001".
    if (c.at(4) == u'0')
        c[4] = u'1';
    // Any first character other than E, U or X is replaced: "A1*01" gives "X1001".
    if (!startsWithCodeLetter(c.at(0)))
        c[0] = u'X';
    return c;
}

}  // namespace cashbook

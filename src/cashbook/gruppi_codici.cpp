/*
 * Reads, writes and numbers group trees kept as flat lists in tree order, where a line's
 * indentation gives its depth and "number|name" its node. The text is Windows-1252 unless a
 * byte-order mark selects UTF-8 or UTF-16, and that mark is written back. LeggiGruppi and
 * ScriviGruppi convert between bytes and nodes; the file functions find the mode's file, fall back
 * to a default in codes mode and delete the file when the tree is empty. Numbering gives each
 * sibling a distinct index 1..36 shown as a symbol, and the symbols from leaf to root form the
 * path CodiceDaGruppo turns into a code for the codes-file export. Every parent lookup scans
 * backwards to the nearest shallower node, so all of this depends on tree order.
 */
#include "cashbook/gruppi_codici.h"

#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/testo.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

// One index per character of simboli; usato in NumeraSottogruppi is sized one more so indices need
// no shift.
constexpr int maxIndici = 36;
// A codes-mode path holds one symbol per level, so more than five symbols means more than four
// sub-group levels below the root.
constexpr qsizetype maxPercorso = 5;
const QString simboli = u"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;

// An empty result for Nessuna makes bytes.mid(0) in decodeText keep the whole file.
QByteArray markBytes(MarcaGruppi m)
{
    switch (m) {
        case MarcaGruppi::Utf8:
            return QByteArray("\xEF\xBB\xBF", 3);
        case MarcaGruppi::Utf16Le:
            return QByteArray("\xFF\xFE", 2);
        case MarcaGruppi::Utf16Be:
            return QByteArray("\xFE\xFF", 2);
        case MarcaGruppi::Nessuna:
            break;
    }
    return {};
}

// When none of the three prefixes matches, the file is taken as Windows-1252.
MarcaGruppi detectMark(const QByteArray& bytes)
{
    for (MarcaGruppi m : {MarcaGruppi::Utf8, MarcaGruppi::Utf16Le, MarcaGruppi::Utf16Be}) {
        if (bytes.startsWith(markBytes(m)))
            return m;
    }
    return MarcaGruppi::Nessuna;
}

QStringConverter::Encoding encodingOf(MarcaGruppi m)
{
    switch (m) {
        case MarcaGruppi::Utf16Le:
            return QStringConverter::Utf16LE;
        case MarcaGruppi::Utf16Be:
            return QStringConverter::Utf16BE;
        default:
            return QStringConverter::Utf8;
    }
}

// The text of the file without its mark; the line breaks are left in.
QString decodeText(const QByteArray& bytes, MarcaGruppi m)
{
    const QByteArray body = bytes.mid(markBytes(m).size());
    if (m == MarcaGruppi::Nessuna)
        return platform::decodeCp1252(body);
    QStringDecoder dec(encodingOf(m), QStringDecoder::Flag::Stateless);
    return dec.decode(body);
}

QByteArray encodeText(const QString& text, MarcaGruppi m)
{
    if (m == MarcaGruppi::Nessuna)
        return platform::encodeCp1252(text);
    QStringEncoder enc(encodingOf(m), QStringEncoder::Flag::Stateless);
    // The mark is put back in front, so a file read with a mark is written with the same one; a
    // Nessuna file gets none.
    return markBytes(m) + QByteArray(enc.encode(text));
}

// Only ASCII digits and capitals count, matching simboli; a lower-case letter is never taken as an
// initial.
bool codeInitial(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

// The node and its siblings in numbering order: the node, those after it, then those
// before it going backwards.
std::vector<int> siblingsInOrder(const std::vector<TNodoGruppo>& nodi, int i)
{
    const int padre = PadreNodo(nodi, i);
    const int livello = nodi[i].livello;
    std::vector<int> before;
    std::vector<int> after;
    const int n = static_cast<int>(nodi.size());
    for (int k = padre + 1; k < n; ++k) {
        if (nodi[k].livello < livello)
            break;
        if (nodi[k].livello != livello || k == i)
            continue;
        (k < i ? before : after).push_back(k);
    }
    std::vector<int> order{i};
    order.insert(order.end(), after.begin(), after.end());
    order.insert(order.end(), before.rbegin(), before.rend());
    return order;
}

bool hasChildren(const std::vector<TNodoGruppo>& nodi, std::size_t i)
{
    // Children follow their parent at once in tree order, so a deeper next node means the node has
    // children; the last node has none.
    return i + 1 < nodi.size() && nodi[i + 1].livello > nodi[i].livello;
}

QString cleanLine(const QString& s)
{
    // Drops every character below 32, tabs included, then trims.
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c.unicode() >= 32)
            out.append(c);
    }
    return out.trimmed();
}

}  // namespace

platform::Result LeggiGruppi(const QByteArray& bytes, FileGruppi& out)
{
    out = {};
    out.marca = detectMark(bytes);
    const QString text = decodeText(bytes, out.marca);
    // Byte length of the mark, added to error offsets of Windows-1252 files.
    const qsizetype base = markBytes(out.marca).size();
    const bool cp1252 = out.marca == MarcaGruppi::Nessuna;

    qsizetype pos = 0;
    int riga = 0;
    int precedente = -1;
    // The tree level of the last line read at each indentation.
    std::vector<int> livelloPerRientro;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0)
            end = text.size();
        QString line = text.mid(pos, end - pos);
        const qsizetype start = pos;
        pos = end + 1;
        ++riga;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // An empty piece after the final line end stops the loop, so a trailing line end adds no
        // node; an empty line inside the file still becomes a root with number 0 and no text.
        if (line.isEmpty() && pos >= text.size())
            break;

        // Each tab or blank counts as one indentation step.
        int livello = 0;
        while (livello < line.size() && (line.at(livello) == u'\t' || line.at(livello) == u' '))
            ++livello;
        const QString resto = line.mid(livello);
        // The first line is a root however deep it stands.
        if (out.nodi.empty())
            precedente = livello - 1;
        // A line may go back any number of steps but forward only one: after indentation 1,
        // indentation 3 fails.
        if (livello > precedente + 1) {
            // Offsets of a marked file are in characters past the mark.
            const qsizetype offset = cp1252 ? base + start : start;
            // Clearing the nodes keeps a half-read tree from being used.
            out.nodi.clear();
            return platform::Result::failure(
                u"Livello %1 non valido per l'elemento \"%2\""_s.arg(livello).arg(resto),
                u"riga %1, byte %2"_s.arg(riga).arg(offset));
        }
        precedente = livello;

        // A child of the nearest line above one indentation shallower; a root without one.
        TNodoGruppo nodo;
        // Example: a first line indented 2 has no entry at index 1 and becomes a root, so entry 2
        // = 0; a line indented 3 reads entry 2 and gets level 1; a later line indented 1 finds
        // entry 0 at -1 and is a root again.
        const auto padre = static_cast<std::size_t>(livello - 1);
        nodo.livello =
            livello > 0 && padre < livelloPerRientro.size() && livelloPerRientro[padre] >= 0
                ? livelloPerRientro[padre] + 1
                : 0;
        // Resizing also drops the entries deeper than this line, so a later deeper line cannot
        // attach to a parent from an earlier branch.
        livelloPerRientro.resize(static_cast<std::size_t>(livello) + 1, -1);
        livelloPerRientro[static_cast<std::size_t>(livello)] = nodo.livello;
        const qsizetype bar = resto.indexOf(u'|');
        if (bar >= 0) {
            bool ok = false;
            const int numero = resto.left(bar).toInt(&ok);
            // A number that does not parse becomes 0, which the numbering treats as unnumbered.
            nodo.numero = ok ? numero : 0;
            nodo.testo = resto.mid(bar + 1);
        }
        out.nodi.push_back(std::move(nodo));
    }
    return platform::Result::success();
}

QByteArray ScriviGruppi(const FileGruppi& file)
{
    QString text;
    for (const TNodoGruppo& n : file.nodi) {
        // One tab per tree level, whatever indentation the file had, so blanks and uneven
        // indentation come back as tabs.
        text += QString(n.livello, u'\t');
        text += QString::number(n.numero) + u'|' + n.testo + u"\r\n"_s;
    }
    return encodeText(text, file.marca);
}

QString NomeFileGruppi(bool categorie, int archivio)
{
    // The folders are settings: relative to the data folder when they start with ".".
    if (categorie)
        return platform::toInternalPath(
            base::UnisciPercorso(base::cartelle().CartellaParametri,
                                 u"CatRc"_s + QString::number(archivio) + u".dat"_s));
    return platform::toInternalPath(base::UnisciPercorso(
        base::cartelle().CartellaContiPN,
        u"GruppiCodMov"_s +
            QFileInfo(platform::toInternalPath(NomeFileCodici())).completeBaseName() + u".gmv"_s));
}

QString NomeFileGruppiDefault()
{
    return platform::toInternalPath(
        base::UnisciPercorso(base::cartelle().CartellaContiPN, u"GruppiCodMovDefault.gmv"_s));
}

platform::Result LeggiFileGruppi(const QString& percorso, FileGruppi& out)
{
    out = {};
    const QString path = platform::findExistingPath(percorso);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return platform::Result::failure(u"Impossibile aprire il file"_s, path);
    const platform::Result r = LeggiGruppi(f.readAll(), out);
    if (!r)
        return platform::Result::failure(r.message, path + u", "_s + r.location);
    return r;
}

FileGruppi CaricaGruppi(bool categorie, int archivio)
{
    // The default file is only a fallback in codes mode; categories mode has none.
    QString path = platform::findExistingPath(NomeFileGruppi(categorie, archivio));
    if (!QFileInfo::exists(path) && !categorie)
        path = platform::findExistingPath(NomeFileGruppiDefault());
    FileGruppi file;
    if (QFileInfo::exists(path)) {
        const platform::Result r = LeggiFileGruppi(path, file);
        if (!r) {
            base::MostraErrore(r.message + u" ("_s + r.location + u')');
            // Both failure paths leave nodi empty, so the single "<vuoto>" root below replaces the
            // unreadable tree.
            file.lettoInParte = true;
        }
    }
    if (file.nodi.empty())
        file.nodi.push_back(TNodoGruppo{0, 0, u"<vuoto>"_s});
    return file;
}

platform::Result SalvaFileGruppi(const FileGruppi& file, bool categorie, int archivio)
{
    const QString path = NomeFileGruppi(categorie, archivio);
    // A missing file counts as already deleted.
    if (file.nodi.empty()) {
        const QString existing = platform::findExistingPath(path);
        if (QFileInfo::exists(existing) && !QFile::remove(existing))
            return platform::Result::failure(u"Impossibile cancellare il file"_s, existing);
        return platform::Result::success();
    }
    // findExistingPath makes a file whose name differs only in case the one overwritten.
    return platform::writeWholeFile(platform::findExistingPath(path), ScriviGruppi(file));
}

QChar SimboloSottogruppo(int indice)
{
    if (indice < 1 || indice > maxIndici)
        return u'*';
    // Example: 10 gives '0' and 11 gives 'A'.
    return simboli.at(indice - 1);
}

// The nearest earlier node with a lower level is the parent; -1 means the node is a root.
int PadreNodo(const std::vector<TNodoGruppo>& nodi, int i)
{
    for (int k = i - 1; k >= 0; --k) {
        if (nodi[k].livello < nodi[i].livello)
            return k;
    }
    return -1;
}

QString PercorsoNodo(const std::vector<TNodoGruppo>& nodi, int i, bool categorie)
{
    QString p = categorie ? u"|"_s : QString();
    // Leaf first: a leaf numbered 11 under a root numbered 2 gives "A2" in codes mode and "|11|2|"
    // in categories mode.
    for (int k = i; k >= 0; k = PadreNodo(nodi, k)) {
        if (categorie)
            p += QString::number(nodi[k].numero) + u'|';
        else
            p += SimboloSottogruppo(nodi[k].numero);
    }
    // The message is shown but the over-long path is still returned.
    if (!categorie && p.size() > maxPercorso)
        base::MostraErrore(u"Max quattro livelli di sottogruppi"_s);
    return p;
}

QString DescrizioneNodo(const std::vector<TNodoGruppo>& nodi, int i)
{
    QStringList names;
    for (int k = i; k >= 0 && nodi[k].livello > 0; k = PadreNodo(nodi, k))
        names << nodi[k].testo;
    return names.join(u" - "_s);
}

void NumeraSottogruppi(std::vector<TNodoGruppo>& nodi, int i)
{
    if (i < 0 || i >= static_cast<int>(nodi.size()))
        return;
    std::array<bool, maxIndici + 1> usato{};
    const std::vector<int> order = siblingsInOrder(nodi, i);
    for (int k : order) {
        TNodoGruppo& n = nodi[k];
        // Numbers outside 1..36 are neither marked used nor changed; only 0 is renumbered in the
        // second pass.
        if (n.numero < 1 || n.numero > maxIndici)
            continue;
        // The sibling later in the numbering order loses its number and is renumbered below.
        if (usato[n.numero]) {
            base::MostraMessaggio(u"Attenzione! Viene cambiato il sottogruppo di "_s + n.testo);
            n.numero = 0;
        } else {
            usato[n.numero] = true;
        }
    }
    for (int k : order) {
        TNodoGruppo& n = nodi[k];
        if (n.numero != 0)
            continue;
        int scelto = 0;
        // Only the first symbol character of the name is tried; if its index is taken, the lowest
        // free index is used instead.
        for (QChar c : n.testo) {
            if (codeInitial(c)) {
                // Example: "Spese" gives 'S' at position 28 of simboli, so index 29, whose symbol
                // is 'S' again.
                const int idx = static_cast<int>(simboli.indexOf(c)) + 1;
                if (!usato[idx])
                    scelto = idx;
                break;
            }
        }
        for (int idx = 1; scelto == 0 && idx <= maxIndici; ++idx) {
            if (!usato[idx])
                scelto = idx;
        }
        // All 36 indices are in use, so this node keeps 0, which later shows as '*'.
        if (scelto == 0) {
            base::MostraErrore(u"Troppe voci in questo sottogruppo"_s);
            continue;
        }
        usato[scelto] = true;
        n.numero = scelto;
    }
}

void NumeraTutti(std::vector<TNodoGruppo>& nodi)
{
    // One call numbers all siblings of k, so later siblings already numbered are skipped.
    for (int k = 0; k < static_cast<int>(nodi.size()); ++k) {
        if (nodi[k].numero == 0)
            NumeraSottogruppi(nodi, k);
    }
}

void RiassegnaSottogruppi(std::vector<TNodoGruppo>& nodi)
{
    // With every number 0, numbering starts from the first sibling of each group, so earlier
    // siblings in tree order have first claim on their initials.
    for (TNodoGruppo& n : nodi)
        n.numero = 0;
    NumeraTutti(nodi);
}

int ImmagineNodo(const QString& testo, bool categorie)
{
    if (categorie)
        return -1;
    const QString nome = testo.toUpper();
    if (nome == u"ENTRATE"_s)
        return 0;
    if (nome == u"USCITE"_s)
        return 1;
    if (nome == u"COMMENTI"_s)
        return 2;
    return -1;
}

int NuovoNumeroCategoria(const std::vector<TNodoGruppo>& nodi)
{
    // An empty tree gives 1.
    int max = 0;
    for (const TNodoGruppo& n : nodi)
        max = std::max(max, n.numero);
    return max + 1;
}

QByteArray TestoCodiciDaGruppi(const std::vector<TNodoGruppo>& nodi)
{
    QByteArray out;
    for (std::size_t k = 0; k < nodi.size(); ++k) {
        // Only leaves produce codes; inner nodes only add their symbols to the path.
        if (hasChildren(nodi, k))
            continue;
        const int i = static_cast<int>(k);
        // Each leaf gives two CR LF lines in Windows-1252: the code, then the names below the
        // root.
        out += platform::encodeCp1252(cleanLine(CodiceDaGruppo(PercorsoNodo(nodi, i, false))));
        out += "\r\n";
        out += platform::encodeCp1252(cleanLine(DescrizioneNodo(nodi, i)));
        out += "\r\n";
    }
    return out;
}

QStringList CodiciDaGruppi(const std::vector<TNodoGruppo>& nodi)
{
    QStringList codici;
    for (std::size_t k = 0; k < nodi.size(); ++k) {
        if (hasChildren(nodi, k))
            continue;
        // The path as PercorsoNodo spells it, without its message for a deep leaf: the
        // export says that once.
        QString percorso;
        for (int i = static_cast<int>(k); i >= 0; i = PadreNodo(nodi, i))
            percorso += SimboloSottogruppo(nodi[std::size_t(i)].numero);
        codici << cleanLine(CodiceDaGruppo(percorso));
    }
    return codici;
}

QStringList CodiciSoloInTabella(const std::vector<TNodoGruppo>& nodi, const QStringList& noti)
{
    QStringList righe;
    if (!platform::readTextLines(platform::findExistingPath(NomeFileCodici()), righe))
        return {};
    const QStringList dati = CodiciDaGruppi(nodi);
    QStringList persi;
    // The codes file alternates a code line and a description line, so only even lines are read,
    // and only their first five characters.
    for (qsizetype i = 0; i < righe.size(); i += 2) {
        // The code as the code list keeps it.
        const QString codice = base::TogliSpazi(righe.at(i).left(5));
        if (!codice.isEmpty() && !dati.contains(codice) && !noti.contains(codice) &&
            !persi.contains(codice))
            persi << codice;
    }
    return persi;
}

bool HaCodiciEntrataUscita(const std::vector<TNodoGruppo>& nodi)
{
    for (std::size_t k = 0; k < nodi.size(); ++k) {
        if (hasChildren(nodi, k))
            continue;
        // A code's first character is its root's symbol.
        int radice = static_cast<int>(k);
        // The root's symbol is the code's first character, so it alone says whether the code is
        // income or expense.
        while (PadreNodo(nodi, radice) >= 0)
            radice = PadreNodo(nodi, radice);
        const QChar simbolo = SimboloSottogruppo(nodi[std::size_t(radice)].numero);
        if (simbolo == u'E' || simbolo == u'U')
            return true;
    }
    return false;
}

platform::Result EsportaGruppiInCodici(const std::vector<TNodoGruppo>& nodi)
{
    const QString path = platform::findExistingPath(NomeFileCodici());
    const platform::Result r = platform::writeWholeFile(path, TestoCodiciDaGruppi(nodi));
    // The message is shown and the failure is still returned to the caller.
    if (!r)
        base::MostraErrore(u"Nel salvataggio codici movimento"_s);
    return r;
}

}  // namespace cashbook

/*
 * Keeps the seven category lists in one process-wide StatoCategorie and moves them between memory
 * and "CatAnalV.dat" as Windows-1252 text. LeggiCategorie and ScriviCategorie convert between
 * bytes and state; LeggiFileCategorie and SalvaCategorie wrap them with disk access, and a
 * successful save then calls the cash-book hook that updates the archives. Entries are numbered
 * from 1 in every list, and slot 0 is never filled. The lookups read the shared state, so they
 * reflect the last load or edit.
 */
#include "cashbook/categorie.h"

#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/testo.h"
#include "cashbook/servizi_cassa.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

// An entry whose text equals this marker would end its list early on the next reading.
const QString fineLista = u"FineListaDatiPersonalizzati"_s;

const std::array<QString, NumeroListeCategorie> titoliDefault = {
    u"Categoria A"_s, u"Categoria B"_s,        u"Categoria C"_s,      u"Categoria A"_s,
    u"Categoria B"_s, u"Cat. C o Magazzino"_s, u"Cat. Merceologica"_s};

bool listaValida(int lista)
{
    return lista >= 0 && lista < NumeroListeCategorie;
}

// Scans down from 1000, so trailing blank entries are not counted; returns 0 when every entry is
// blank.
int ultimaVoce(const VociCategoria& voci)
{
    for (int k = MaxVociCategoria; k >= 1; --k) {
        if (!voci[std::size_t(k)].trimmed().isEmpty())
            return k;
    }
    return 0;
}

// Removes only the first bracketed part, e.g. "Affitto [A001]" gives "Affitto". A '[' with no ']'
// after it leaves the text just trimmed.
QString senzaParentesi(const QString& testo)
{
    const qsizetype a = testo.indexOf(u'[');
    const qsizetype b = a < 0 ? -1 : testo.indexOf(u']', a);
    if (b < 0)
        return testo.trimmed();
    return (testo.left(a) + testo.mid(b + 1)).trimmed();
}

// Keeps only the text before the first TAB and drops characters below 32.
QString cleanPasted(const QString& riga)
{
    QString out;
    for (QChar c : riga.section(u'\t', 0, 0)) {
        if (c.unicode() >= 32)
            out.append(c);
    }
    return out.trimmed();
}

}  // namespace

StatoCategorie& statoCategorie()
{
    // The reset hook clears the lists back to their defaults through this same accessor.
    static const platform::StateReset reset{[] { statoCategorie() = {}; }};
    static StatoCategorie s;
    return s;
}

void LeggiCategorie(const QByteArray& bytes, StatoCategorie& s)
{
    // Only ListaAttiva survives a reparse; everything else is cleared, so lines missing from the
    // file leave empty titles and entries.
    const int lista = s.ListaAttiva;
    s = {};
    s.ListaAttiva = lista;
    QStringList righe = platform::decodeCp1252(bytes).split(u'\n');
    // A final newline would otherwise leave an empty last element that is read as one more entry.
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    for (QString& r : righe) {
        if (r.endsWith(u'\r'))
            r.chop(1);
    }
    qsizetype k = 0;
    for (int t = 0; t < NumeroListeCategorie && k < righe.size(); ++t)
        s.Titoli[std::size_t(t)] = righe[k++];
    for (int l = 0; l < NumeroListeCategorie; ++l) {
        int voce = 0;
        while (k < righe.size()) {
            const QString& r = righe[k++];
            if (r == fineLista)
                break;
            // The counter keeps rising past 1000, so extra entries are skipped but the list's end
            // marker is still found.
            if (++voce <= MaxVociCategoria)
                s.Voci[std::size_t(l)][std::size_t(voce)] = r;
        }
    }
}

QByteArray ScriviCategorie(const StatoCategorie& s)
{
    QByteArray out;
    auto riga = [&out](const QString& t) { out += platform::encodeCp1252(t) + "\r\n"; };
    for (const QString& t : s.Titoli)
        riga(t);
    for (const VociCategoria& voci : s.Voci) {
        // Blank entries before the last non-blank one are written as empty lines, so entry numbers
        // survive a reload.
        const int ultima = ultimaVoce(voci);
        for (int k = 1; k <= ultima; ++k)
            riga(voci[std::size_t(k)]);
        riga(fineLista);
    }
    return out;
}

QString NomeFileCategorie()
{
    return platform::toInternalPath(
        base::UnisciPercorso(base::cartelle().CartellaParametri, u"CatAnalV.dat"_s));
}

void CaricaCategorie()
{
    (void)LeggiFileCategorie();
}

platform::Result LeggiFileCategorie()
{
    StatoCategorie& s = statoCategorie();
    const QString path = platform::findExistingPath(NomeFileCategorie());
    QFile f(path);
    const bool aperto = f.open(QIODevice::ReadOnly);
    const QByteArray bytes = aperto ? f.readAll() : QByteArray();
    LeggiCategorie(bytes, s);
    // The state is already emptied by the parse; only a file that exists but failed to open or
    // read counts as a failure.
    if (f.exists() && (!aperto || f.error() != QFileDevice::NoError))
        return platform::Result::failure(u"Lettura file "_s + path + u": "_s + f.errorString(),
                                         path);
    return platform::Result::success();
}

platform::Result SalvaCategorie(int lista)
{
    const QString path = platform::findExistingPath(NomeFileCategorie());
    const platform::Result r = platform::writeWholeFile(path, ScriviCategorie(statoCategorie()));
    if (!r) {
        // The lists in memory keep the edits; the file on disk stays as it was.
        base::MostraErrore(u"Nel salvataggio delle categorie in "_s + path + u": "_s + r.message);
        return r;
    }
    // The hook runs only after the write succeeded, and only for a valid list number.
    const auto& aggiorna = serviziCassa().AggiornaArchiviCategoria;
    if (listaValida(lista) && aggiorna)
        aggiorna(lista);
    return r;
}

QString TitoloCategoria(int lista)
{
    if (!listaValida(lista))
        return {};
    const QString& t = statoCategorie().Titoli[std::size_t(lista)];
    return t.trimmed().isEmpty() ? titoliDefault[std::size_t(lista)] : t;
}

QString VoceCategoria(int lista, int voce, int tipoPrefisso)
{
    if (!listaValida(lista) || voce < 1 || voce > MaxVociCategoria)
        return {};
    QString prefisso;
    // Type 0 pads the number to two digits ("07 Affitto"), type 1 does not ("7 Affitto"), any
    // other type adds no number.
    if (tipoPrefisso == 0)
        prefisso = u"%1 "_s.arg(voce, 2, 10, QChar(u'0'));
    else if (tipoPrefisso == 1)
        prefisso = QString::number(voce) + u' ';
    return (prefisso + statoCategorie().Voci[std::size_t(lista)][std::size_t(voce)]).trimmed();
}

QString TestoVoceCategoria(int lista, int voce, int tipo)
{
    QString r;
    // Type 1 strips the brackets, type 2 also prefixes the number ("3-Affitto"), higher types
    // return the raw text.
    if (listaValida(lista) && voce >= 1 && voce <= MaxVociCategoria && tipo > 0) {
        r = statoCategorie().Voci[std::size_t(lista)][std::size_t(voce)];
        if (tipo == 1 || tipo == 2)
            r = senzaParentesi(r);
        if (tipo == 2)
            r = r.isEmpty() ? QString::number(voce) : QString::number(voce) + u'-' + r;
    }
    // Any nonzero entry number left with blank text falls back to its digits, even for an invalid
    // list or an out-of-range number (1500 gives "1500").
    if (voce != 0 && r.trimmed().isEmpty())
        r = QString::number(voce);
    return r;
}

QString CifreVoceCategoria(const QString& testo)
{
    const QString t = testo.trimmed();
    qsizetype n = 0;
    // Takes only the leading ASCII digits, e.g. " 12 Affitto" gives "12".
    while (n < t.size() && t.at(n) >= u'0' && t.at(n) <= u'9')
        ++n;
    return t.left(n);
}

int NumeroVoceCategoria(const QString& testo)
{
    // Beyond the lists' range the digits cannot name an entry.
    bool ok = false;
    // Nine digits always fit in an int; text without leading digits fails the conversion and gives
    // 0.
    const int n = CifreVoceCategoria(testo).left(9).toInt(&ok);
    return ok ? n : 0;
}

QByteArray TabellaCategoria(int lista)
{
    QByteArray out;
    if (!listaValida(lista))
        return out;
    const VociCategoria& voci = statoCategorie().Voci[std::size_t(lista)];
    // An empty list still yields one pair, entry 1 with empty text.
    const int ultima = std::max(1, ultimaVoce(voci));
    for (int k = 1; k <= ultima; ++k) {
        out += QByteArray::number(k) + "\r\n";
        out += platform::encodeCp1252(voci[std::size_t(k)]) + "\r\n";
    }
    return out;
}

QString VoceConCodice(const QString& voce, const QString& codice)
{
    // E.g. voce "Affitto [old]" and codice "X0012" give "Affitto [0012]".
    return senzaParentesi(voce) + u" ["_s + codice.mid(1, 4) + u']';
}

bool IncollaVociCategoria(const QStringList& righe, QStringList& voci)
{
    QStringList nuove = righe;
    // Trailing lines that are blank once cleaned are dropped before counting, so a block ending in
    // empty lines is not refused.
    while (!nuove.isEmpty() && cleanPasted(nuove.last()).isEmpty())
        nuove.removeLast();
    if (nuove.size() > MaxVociCategoria) {
        base::MostraAvviso(
            u"Il testo incollato ha %1 righe: una lista contiene al massimo "
            u"%2 voci. Nessuna voce è stata incollata."_s.arg(nuove.size())
                .arg(MaxVociCategoria));
        return false;
    }
    // voci is cleared only after the size check has passed.
    voci.clear();
    for (const QString& r : nuove)
        voci.append(cleanPasted(r));
    return true;
}

}  // namespace cashbook

/*
 * Converts between a register of due dates (RecGSCA records) and two text grids, visible and
 * hidden rows, each row holding eight cells. RiempiGriglieScadenze fills the grids from the list,
 * and consecutive rows share their date, day and amount texts through one UltimaData cache.
 * CalcolaTotaliScadenze sums the grid's paid and unpaid amounts, reading each shared amount text
 * once. costruisci rebuilds the list from the grids and stops at the first bad date or amount.
 * Values that did not read from the file travel by row index in IllegibiliScadenze, so they are
 * refused or written back unchanged. SalvaGriglieScadenze swaps the rebuilt list into the shared
 * state and puts the old one back when the save fails.
 */
#include "docstore/griglia_scadenze.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"

#include <QDate>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// Reads a cell date, widens the year with AnnoQuattroCifre, then lets QDate reject a day that does
// not exist: "31/02/2024" reads but gives false. On false, g, m and a may already have been
// changed.
bool dataValida(const QString& testo, int& g, int& m, int& a)
{
    // An empty text would read as the working date: a due date is never made up.
    if (base::StringaVuota(testo) || !base::leggiDataCella(testo, g, m, a))
        return false;
    a = base::AnnoQuattroCifre(a);
    return QDate(a, m, g).isValid();
}

// Only the description decides: a row with an amount but no description is skipped by costruisci
// and is not saved.
bool rigaVuota(const RigaScadenze& r)
{
    return r[ColDescrizioneSc].trimmed().isEmpty();
}

/// Rows up to the last with a description.
int righeConDescrizione(const GrigliaScadenze& g)
{
    // Scans from the end, so blank rows between described ones still count; a grid with no
    // description gives 0.
    for (int i = int(g.size()) - 1; i >= 0; --i)
        if (!rigaVuota(g[std::size_t(i)]))
            return i + 1;
    return 0;
}

/// A typed date in full, blank for blank; letters, or a day or month that does not exist, are
/// an error (the text is kept, so the save refuses it).
QString dataNormalizzata(const QString& testo)
{
    // nullopt means the text cannot be a date, an empty text means blank; a normalized text is
    // then checked for a real day.
    const std::optional<QString> n = base::normalizzaDataCella(testo);
    int g = 0;
    int m = 0;
    int a = 0;
    if (!n || (!n->isEmpty() && !dataValida(*n, g, m, a))) {
        // Text that did not normalize at all is returned without a message; in both error cases
        // the typed text is kept as it is.
        if (n)
            base::ErroreTrPiuTr(u"Data \""_s, testo.trimmed(), u"\" errata"_s);
        return testo;
    }
    return *n;
}

}  // namespace

QString IntestazioneScadenze(int colonna)
{
    // Column 0, the day, has no heading; an index outside the columns gives an empty text.
    static const QString testi[NumColonneSc] = {QString(),      u"Data"_s,       u"Descrizione"_s,
                                                u"Importo"_s,   u"Tipo"_s,       u"P"_s,
                                                u"Data Pag."_s, u"Annotazioni"_s};
    return colonna >= 0 && colonna < NumColonneSc ? testi[colonna] : QString();
}

int ChiaveDataLavoro()
{
    return base::DataOraInChiave(base::DataLavoro());
}

namespace {

// The short day name, followed by " <" when the date is before the working date, " =" on it, and
// nothing after it.
QString giornoDi(int g, int m, int a, int chiaveLavoro)
{
    const int chiave = base::ChiaveData(g, m, a);
    QString t = base::NomeGiornoBreve(g, m, a);
    if (chiave < chiaveLavoro)
        t += u" <"_s;
    else if (chiave == chiaveLavoro)
        t += u" ="_s;
    return t;
}

}  // namespace

// A blank or impossible date gives an empty day cell.
QString GiornoScadenza(const QString& data, int chiaveLavoro)
{
    int g = 0;
    int m = 0;
    int a = 0;
    if (base::StringaVuota(data) || !dataValida(data, g, m, a))
        return QString();
    return giornoDi(g, m, a, chiaveLavoro);
}

namespace {

/// DataInTesto without its temporaries for the common four-digit year.
QString testoData(int g, int m, int a)
{
    // Only a real day with a four-digit year, and two-digit years not allowed, takes the fast
    // path; it always gives dd/mm/yyyy, e.g. 5, 3, 2024 gives "05/03/2024".
    if (base::impostazioni().AnnoDueCifreOk || a < 1000 || a > 9999 || m < 1 || m > 12 || g < 1 ||
        g > base::GiorniMese(m, a))
        return base::DataInTesto(g, m, a);
    QString t(10, Qt::Uninitialized);
    // The ten uninitialized characters are written in place through char16_t, which has QChar's
    // layout.
    char16_t* c = reinterpret_cast<char16_t*>(t.data());
    const auto due = [&c](int n) {
        *c++ = char16_t(u'0' + n / 10);
        *c++ = char16_t(u'0' + n % 10);
    };
    due(g);
    *c++ = u'/';
    due(m);
    *c++ = u'/';
    due(a / 100);
    due(a % 100);
    return t;
}

/// The date and day texts of the last date met: a sorted register repeats each date many
/// times, and the rows then share the texts.
struct UltimaData {
    // -1 is never a built key, so the first row always fills the texts.
    qint64 chiave = -1;
    QString data;
    QString giorno;
    /// Amounts already shown, by their bits: instalments repeat amounts, and the rows then
    /// share one text. Bounded, so a register of all different amounts costs little.
    std::unordered_map<std::uint64_t, QString> importi;
};

// The same cap bounds both amount caches: UltimaData::importi and the totals' letti.
inline constexpr std::size_t MaxImportiRicordati = 4096;

QString testoImporto(double importo, int tipoArr, UltimaData& ultima)
{
    // Keyed by the exact bits, so equal doubles share a text; 0.0 and -0.0 are separate entries.
    const auto bit = std::bit_cast<std::uint64_t>(importo);
    if (const auto it = ultima.importi.find(bit); it != ultima.importi.end())
        return it->second;
    QString t = base::FormattaNumero(tipoArr, true, importo);
    // Past the cap new amounts are still formatted, just not remembered.
    if (ultima.importi.size() < MaxImportiRicordati)
        ultima.importi.emplace(bit, t);
    return t;
}

}  // namespace

QString TestoDataPagamento(int chiave)
{
    // Key 0 means no paid date and shows a blank cell.
    if (chiave == 0)
        return QString();
    int g = 0;
    int m = 0;
    int a = 0;
    base::ChiaveInData(chiave, g, m, a);
    // A negative key, or one that decodes to no real day, falls through to its bare number.
    if (chiave > 0 && QDate(a, m, g).isValid())
        return base::ChiaveInTestoData(chiave);
    // Shown as read, so that it is seen and written back unchanged unless a date is typed.
    return QString::number(chiave);
}

QStringList ChiaviPagamentoIllegibili(const std::vector<RecGSCA>& lista)
{
    // A key is unreadable exactly when TestoDataPagamento could show it only as its number.
    QStringList chiavi;
    for (const RecGSCA& v : lista)
        if (v.DataPag != 0 && TestoDataPagamento(v.DataPag) == QString::number(v.DataPag))
            chiavi << QString::number(v.DataPag);
    return chiavi;
}

// One entry per record of the chosen part, in list order, so entry i matches grid row i as
// RiempiGriglieScadenze fills it; an index past the end reads as nothing unread.
IllegibiliScadenze IllegibiliDaLista(const std::vector<RecGSCA>& lista, bool nascoste)
{
    IllegibiliScadenze ill;
    for (const RecGSCA& v : lista) {
        if (v.Nascondi3 != nascoste)
            continue;
        IllegibileScadenza i;
        i.importo = v.importoIllegibile;
        if (v.DataPag != 0 && TestoDataPagamento(v.DataPag) == QString::number(v.DataPag))
            i.dataPag = QString::number(v.DataPag);
        ill.push_back(std::move(i));
    }
    // Rows that hold nothing unread at the end need no entry.
    while (!ill.empty() && ill.back().vuoto())
        ill.pop_back();
    return ill;
}

namespace {

// The row's cells are built in place: each shares the text it shows.
RigaScadenze riga(const RecGSCA& v, int tipoArr, int chiaveLavoro, UltimaData& ultima)
{
    // Year, month and day, each a 16-bit field, packed so that each date has one key; a change of
    // key means a new date.
    const qint64 chiave = qint64(v.SA) << 32 | qint64(v.SM) << 16 | v.SG;
    if (chiave != ultima.chiave) {
        ultima.chiave = chiave;
        // Recomputed only when the date changes, so a run of rows with one date shares one data
        // and one giorno text.
        ultima.data = testoData(v.SG, v.SM, v.SA);
        // A four-digit year that the date reader keeps reads back from the text as written,
        // day first: no need to read it again.
        if (!base::impostazioni().AnnoDueCifreOk && base::statoDate().DataGiornoPrimaOk &&
            v.SA >= 1000 && v.SA <= 2899 && !ultima.data.isEmpty() &&
            QDate(v.SA, v.SM, v.SG).isValid())
            ultima.giorno = giornoDi(v.SG, v.SM, v.SA, chiaveLavoro);
        else
            ultima.giorno = GiornoScadenza(ultima.data, chiaveLavoro);
    }
    // The braced list below gives the cells in column order; this fails the build if the columns
    // are renumbered.
    static_assert(ColGiornoSc == 0 && ColDataSc == 1 && ColDescrizioneSc == 2 &&
                  ColImportoSc == 3 && ColTipoSc == 4 && ColPagatoSc == 5 && ColDataPagSc == 6 &&
                  ColNoteSc == 7 && NumColonneSc == 8);
    // The amount cell shows the unread text when there is one, otherwise the cached formatted
    // amount; "p" and "P" both show as "P".
    return {ultima.giorno,
            ultima.data,
            v.Annotz,
            v.importoIllegibile.isEmpty() ? testoImporto(v.IMPORTO, tipoArr, ultima)
                                          : v.importoIllegibile,
            v.TIPOSC,
            v.Pagato == u'P' || v.Pagato == u'p' ? u"P"_s : QString(),
            TestoDataPagamento(v.DataPag),
            v.NotePag};
}

}  // namespace

RigaScadenze RigaDaScadenza(const RecGSCA& v, int tipoArr, int chiaveLavoro)
{
    // A fresh cache, so this row shares its texts with no other.
    UltimaData ultima;
    return riga(v, tipoArr, chiaveLavoro, ultima);
}

void RiempiGriglieScadenze(const std::vector<RecGSCA>& lista, GrigliaScadenze& visibili,
                           GrigliaScadenze& nascoste, int tipoArr, int chiaveLavoro)
{
    visibili.clear();
    nascoste.clear();
    // Counting the hidden records first lets both grids reserve their rows plus the blank ones
    // appended at the end.
    const auto nascosteN = std::size_t(
        std::count_if(lista.begin(), lista.end(), [](const RecGSCA& v) { return v.Nascondi3; }));
    visibili.reserve(lista.size() - nascosteN + RigheVuoteScadenze);
    nascoste.reserve(nascosteN + RigheVuoteNascoste);
    // One cache for both grids, in list order: a date repeated across the two parts still shares
    // its texts.
    UltimaData ultima;
    for (const RecGSCA& v : lista)
        (v.Nascondi3 ? nascoste : visibili).push_back(riga(v, tipoArr, chiaveLavoro, ultima));
    // The blank rows at the end are where new entries are typed.
    visibili.resize(visibili.size() + RigheVuoteScadenze);
    nascoste.resize(nascoste.size() + RigheVuoteNascoste);
}

// Leaving a cell: dates are normalized (a bad one is reported and kept), amounts reformatted or
// blanked, the type upper-cased, the paid flag reduced to "P" or blank.
QString UscitaCellaScadenze(int colonna, const QString& testo, int tipoArr)
{
    switch (colonna) {
        case ColDataSc:
        case ColDataPagSc:
            return dataNormalizzata(testo);
        case ColImportoSc:
            return base::RiformattaNumeroOVuoto(testo, tipoArr);
        case ColTipoSc:
            return testo.toUpper();
        case ColPagatoSc:
            return FlagPagatoDaTesto(testo) ? u"P"_s : QString();
        default:
            return testo;
    }
}

TotaliScadenze CalcolaTotaliScadenze(const GrigliaScadenze& g, int rigaCorrente, int tipoArr,
                                     const IllegibiliScadenze& ill)
{
    TotaliScadenze t;
    // The summing loop below stops at the last row with an amount.
    for (int i = int(g.size()) - 1; i >= 0; --i)
        if (!g[std::size_t(i)][ColImportoSc].trimmed().isEmpty()) {
            t.ultimaConImporto = i;
            break;
        }
    // Copies the running counts and sums as the partial totals up to and including the current
    // row.
    const auto parziali = [&t] {
        t.nPagateParz = t.nPagate;
        t.nNonPagateParz = t.nNonPagate;
        t.pagateParz = t.pagate;
        t.nonPagateParz = t.nonPagate;
    };
    // Rows filled from the register share one text per amount: each shared text is read once.
    struct Letto {
        double valore = 0;
        bool errato = false;
    };
    using Chiave = std::pair<const QChar*, qsizetype>;
    // The key is the text's character buffer and length: QStrings sharing one buffer have the same
    // constData.
    const auto hash = [](const Chiave& k) {
        return std::hash<const QChar*>()(k.first) ^ std::hash<qsizetype>()(k.second);
    };
    // Starts with 64 buckets.
    std::unordered_map<Chiave, Letto, decltype(hash)> letti(64, hash);
    for (int i = 0; i <= t.ultimaConImporto; ++i) {
        const RigaScadenze& r = g[std::size_t(i)];
        const QString& testo = r[ColImportoSc];
        if (!testo.trimmed().isEmpty()) {
            double x = 0;
            // Only a shared text has others reading the same characters.
            const bool condiviso = !testo.isDetached();
            const Chiave chiave{testo.constData(), testo.size()};
            const auto trovato = condiviso ? letti.find(chiave) : letti.end();
            bool errato = false;
            // The save refuses the row's line that did not read: the totals count it as bad.
            if (std::size_t(i) < ill.size() && !ill[std::size_t(i)].importo.isEmpty() &&
                testo.trimmed() == ill[std::size_t(i)].importo) {
                errato = true;
            } else if (trovato != letti.end() && trovato->second.errato) {
                x = base::TestoInNumeroErr(testo, tipoArr, errato);
            } else if (trovato != letti.end()) {
                x = trovato->second.valore;
            } else {
                x = base::TestoInNumeroErr(testo, tipoArr, errato);
                if (condiviso && letti.size() < MaxImportiRicordati)
                    letti.emplace(chiave, Letto{x, errato});
            }
            if (errato) {
                t.datiErrati = true;
                t.righeErrate.push_back(i);
            }
            // A row refused as unreadable still counts as paid or unpaid, adding 0.
            if (FlagPagatoDaTesto(r[ColPagatoSc])) {
                ++t.nPagate;
                t.pagate += x;
            } else {
                ++t.nNonPagate;
                t.nonPagate += x;
            }
        }
        // Taken after row rigaCorrente is summed, so the partials include it.
        if (i == rigaCorrente)
            parziali();
    }
    // A current row past the last amount gets partials equal to the totals.
    if (rigaCorrente > t.ultimaConImporto)
        parziali();
    return t;
}

// Gives the text of the first bad row whose entry emplace newly adds to segnalati, or of the first
// bad row at all when tutti; the loop goes on so every bad row is recorded.
std::optional<QString> ImportoDaSegnalare(const GrigliaScadenze& g, const TotaliScadenze& t,
                                          ImportiSegnalati& segnalati, bool tutti)
{
    std::optional<QString> errato;
    for (const int r : t.righeErrate) {
        const QString& testo = g[std::size_t(r)][ColImportoSc];
        if ((segnalati.emplace(r, testo).second || tutti) && !errato)
            errato = testo;
    }
    return errato;
}

// Paid today: the flag and the working date.
void SegnaPagata(RigaScadenze& r, int chiaveLavoro)
{
    r[ColPagatoSc] = u"P"_s;
    r[ColDataPagSc] = base::ChiaveInTestoData(chiaveLavoro);
}

// A row whose date does not read is left untouched.
void TrasferisciAnnoSuccessivo(RigaScadenze& r, int chiaveLavoro)
{
    int g = 0;
    int m = 0;
    int a = 0;
    if (!dataValida(r[ColDataSc], g, m, a))
        return;
    ++a;
    // 29 February moves to the 28th of a year without it.
    g = std::min(g, base::GiorniMese(m, a));
    r[ColDataSc] = base::DataInTesto(g, m, a);
    r[ColGiornoSc] = GiornoScadenza(r[ColDataSc], chiaveLavoro);
    r[ColPagatoSc].clear();
}

namespace {

/// The rebuild; perConfronto keeps an amount or paid date that does not read as its text
/// (importoIllegibile, DataPag -1), for comparing two grids only.
ScadenzeDaGriglia costruisci(const GrigliaScadenze& visibili, const GrigliaScadenze& nascoste,
                             int tipoArr, const IllegibiliScadenze& illVisibili,
                             const IllegibiliScadenze& illNascoste, bool perConfronto)
{
    // Visible rows first, then hidden, rows past the last description ignored; the first bad cell
    // empties the list and fails with its 1-based row, "riga nascosta" for a hidden one, and the
    // column.
    ScadenzeDaGriglia s;
    const GrigliaScadenze* griglie[] = {&visibili, &nascoste};
    const IllegibiliScadenze* illegibili[] = {&illVisibili, &illNascoste};
    for (int k = 0; k < 2; ++k) {
        const GrigliaScadenze& grid = *griglie[k];
        const int fine = righeConDescrizione(grid);
        for (int i = 0; i < fine; ++i) {
            const RigaScadenze& r = grid[std::size_t(i)];
            if (rigaVuota(r))
                continue;
            const IllegibileScadenza nessuno;
            const IllegibileScadenza& ill =
                std::size_t(i) < illegibili[k]->size() ? (*illegibili[k])[std::size_t(i)] : nessuno;
            const QString dove =
                (k == 0 ? u"riga "_s : u"riga nascosta "_s) + QString::number(i + 1);
            RecGSCA v;
            int g = 0;
            int m = 0;
            int a = 0;
            // The year must fit the 16-bit SA field.
            if (!dataValida(r[ColDataSc], g, m, a) || a > 65535) {
                s.lista.clear();
                s.esito = platform::Result::failure(
                    u"Data \""_s + r[ColDataSc].trimmed() + u"\" errata"_s, dove + u", Data"_s);
                return s;
            }
            v.SG = std::uint16_t(g);
            v.SM = std::uint16_t(m);
            v.SA = std::uint16_t(a);
            v.Rd = base::ChiaveData31(g, m, a);
            const QString importo = r[ColImportoSc].trimmed();
            // The row's own line of the file that did not read stays refused while the cell
            // shows it, whatever else reads the text.
            bool errore = !ill.importo.isEmpty() && importo == ill.importo;
            // A blank amount leaves IMPORTO at its default.
            if (!errore && !importo.isEmpty())
                v.IMPORTO = base::TestoInNumeroErr(r[ColImportoSc], tipoArr, errore);
            // Only for comparing: the bad amount is kept as its text with a zero value.
            if (errore && perConfronto) {
                v.IMPORTO = 0;
                v.importoIllegibile = importo;
            } else if (errore) {
                s.lista.clear();
                s.esito = platform::Result::failure(u"Valore numerico errato ("_s + importo + u')',
                                                    dove + u", Importo"_s);
                return s;
            }
            v.Annotz = r[ColDescrizioneSc];
            v.TIPOSC = r[ColTipoSc].toUpper();
            v.Pagato = CarattereFlagPagato(r[ColPagatoSc]);
            if (const QString dataPag = r[ColDataPagSc].trimmed();
                !ill.dataPag.isEmpty() && dataPag == ill.dataPag) {
                // The row's key of the file that is no date goes back as it was read.
                v.DataPag = dataPag.toInt();
            } else if (!dataPag.isEmpty()) {
                if (!dataValida(r[ColDataPagSc], g, m, a)) {
                    if (perConfronto) {
                        // -1 marks the bad paid date, and its text is appended after a newline, so
                        // two different bad texts still compare unequal.
                        v.DataPag = -1;
                        v.importoIllegibile += u'\n' + dataPag;
                    } else {
                        s.lista.clear();
                        s.esito = platform::Result::failure(u"Data \""_s + dataPag + u"\" errata"_s,
                                                            dove + u", Data Pag."_s);
                        return s;
                    }
                } else {
                    v.DataPag = base::ChiaveData(g, m, a);
                }
            }
            v.NotePag = r[ColNoteSc];
            // Records from the second grid are the hidden ones.
            v.Nascondi3 = k == 1;
            s.lista.push_back(std::move(v));
        }
    }
    s.esito = platform::Result::success();
    return s;
}

}  // namespace

ScadenzeDaGriglia ScadenzeDaGriglie(const GrigliaScadenze& visibili,
                                    const GrigliaScadenze& nascoste, int tipoArr,
                                    const IllegibiliScadenze& illVisibili,
                                    const IllegibiliScadenze& illNascoste)
{
    // The saving rebuild: any bad cell fails.
    return costruisci(visibili, nascoste, tipoArr, illVisibili, illNascoste, false);
}

// The count of rows up to the last described one (1-based), 0 when none.
int UltimaRigaConDescrizione(const GrigliaScadenze& g)
{
    for (int r = int(g.size()); r >= 1; --r)
        if (!g[std::size_t(r - 1)][ColDescrizioneSc].trimmed().isEmpty())
            return r;
    return 0;
}

report::GrigliaTesti GrigliaStampaScadenze(const GrigliaScadenze& g, int ultima)
{
    // Row 0 holds the headings and grid row r-1 goes to print row r; rows past the grid keep what
    // GrigliaTesti starts them with.
    report::GrigliaTesti stampa(NumColonneSc, ultima + 1);
    for (int c = 0; c < NumColonneSc; ++c)
        stampa.setCell(c, 0, IntestazioneScadenze(c));
    for (int r = 1; r <= ultima && r <= int(g.size()); ++r)
        for (int c = 0; c < NumColonneSc; ++c)
            stampa.setCell(c, r, g[std::size_t(r - 1)][std::size_t(c)]);
    return stampa;
}

QString NoteStampaScadenze(const TotaliScadenze& t, int tipoArr)
{
    // Gives "Totali: |\tPagate\tNon pagate\tSommano|\t" followed by the three formatted sums
    // joined by tabs.
    const auto riga = [](const QStringList& v) { return u'\t' + v.join(u'\t'); };
    const auto somma = [tipoArr](double x) { return base::FormattaNumero(tipoArr, true, x); };
    return u"Totali: |"_s + riga({u"Pagate"_s, u"Non pagate"_s, u"Sommano"_s}) + u'|' +
           riga({somma(t.pagate), somma(t.nonPagate), somma(t.tutte())});
}

bool OrdineScadenzeCambiato(const GrigliaScadenze& prima, const GrigliaScadenze& dopo, int tipoArr)
{
    // Equal grids need no rebuild.
    if (prima == dopo)
        return false;
    // What does not read is compared as shown: a sort moves rows, never changes a cell.
    ScadenzeDaGriglia a = costruisci(prima, {}, tipoArr, {}, {}, true);
    ScadenzeDaGriglia b = costruisci(dopo, {}, tipoArr, {}, {}, true);
    // A grid that does not rebuild even leniently, such as one with an impossible date, counts as
    // changed.
    if (!a.esito.ok || !b.esito.ok)
        return true;
    // Both lists sorted, so the result is false when the grid holds the same records in another
    // order.
    OrdinaScadenze(a.lista);
    OrdinaScadenze(b.lista);
    return a.lista != b.lista;
}

platform::Result SalvaGriglieScadenze(
    const GrigliaScadenze& visibili, const GrigliaScadenze& nascoste, const QString& titolo,
    const std::optional<std::pair<IllegibiliScadenze, IllegibiliScadenze>>& ill)
{
    // Without given unread values they come from the current list, which matches grids filled from
    // it.
    StatoScadenze& st = statoScadenze();
    const auto [illVisibili, illNascoste] =
        ill ? *ill
            : std::pair{IllegibiliDaLista(st.ListaScadenze, false),
                        IllegibiliDaLista(st.ListaScadenze, true)};
    ScadenzeDaGriglia s = ScadenzeDaGriglie(
        visibili, nascoste, base::impostazioni().TipoArrScadenze, illVisibili, illNascoste);
    if (!s.esito)
        return s.esito;
    // The old list is kept so that a failed save leaves the shared state as it was.
    std::vector<RecGSCA> prima = std::move(st.ListaScadenze);
    st.ListaScadenze = std::move(s.lista);
    const platform::Result r = SalvaScadenze();
    if (!r) {
        st.ListaScadenze = std::move(prima);
        return r;
    }
    // Logged only after a successful save.
    base::AccodaLogModulo(6, u"Mod. "_s + titolo, 27);
    return r;
}

}  // namespace docstore

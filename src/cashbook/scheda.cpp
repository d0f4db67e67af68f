#include "cashbook/scheda.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/progressivi.h"
#include "cashbook/registrazioni_documento.h"
#include "cashbook/saldi.h"
#include "platform/paths.h"
#include "platform/state_reset.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

/// A registration number cell: blank (a number is given later) or an integer.
bool progressivoCellaOk(const QString& testo)
{
    bool ok = base::StringaVuota(testo);
    if (!ok)
        (void)testo.trimmed().toInt(&ok);
    return ok;
}

int tipoImporti()
{
    return base::impostazioni().TipoArrImportiPN;
}

QString formattaImporto(double x)
{
    return base::FormattaNumero(tipoImporti(), true, x);
}

bool schedaUnica()
{
    return statoScheda().mese.conto.schedaUnica;
}

std::vector<RigaScheda>& griglia()
{
    return statoScheda().griglia;
}

bool rigaValida(int riga)
{
    return riga >= 1 && riga < static_cast<int>(griglia().size());
}

int giornoLavoro()
{
    const QDate d = base::fromDataOra(base::DataLavoro()).date();
    return d.isValid() ? d.day() : base::dataOrologio().day();
}

/// Amount of a grid cell; a text that is not a number counts 0 and sets errore.
double importoCella(const QString& testo, bool& errore)
{
    double x = 0;
    if (ImportoCellaOk(testo, x))
        return x;
    errore = true;
    return 0;
}

int ultimaRiga(const std::vector<RigaScheda>& g)
{
    for (int r = static_cast<int>(g.size()) - 1; r >= 1; --r)
        if (!base::StringaVuota(g[r][ColGiorno]) || !base::StringaVuota(g[r][ColCodice]))
            return r;
    return 0;
}

/// One saved row, before the month-file writer cleans it.
struct RigaSalvata {
    qint32 chiave = 0;
    double importo = 0;
    QString annotazione;
    QString codice;
    QString progressivo;
    /// Its day is one its month (a single sheet: the calendar) lacks.
    bool giornoMancante = false;
};

QByteArray lineeMovimento(const RigaSalvata& r)
{
    return formatMovementLines(r.chiave, r.importo, r.annotazione, r.codice, r.progressivo);
}

/// The rows a save writes, with their date keys and amounts, and what was wrong in them.
struct RigheDaSalvare {
    std::vector<RigaSalvata> righe;
    bool erroreData = false;
    bool erroreNumero = false;
    bool erroreCodice = false;
    double entrate = 0;
    double uscite = 0;
};

/// The day a monthly sheet's day cell is saved with: its first two characters without
/// blanks, 0 when blank; nothing when they are no number.
std::optional<int> giornoCella(const QString& cella)
{
    const QString dueCifre = base::TogliSpazi(cella.left(2));
    if (dueCifre.isEmpty())
        return 0;
    bool ok = false;
    const int giorno = dueCifre.toInt(&ok);
    return ok ? std::optional<int>(giorno) : std::nullopt;
}

/// The last day of the sheet's month (31 when it has none).
int ultimoGiorno(const MeseConto& m)
{
    return m.mese >= 1 && m.mese <= 12 ? base::GiorniMese(m.mese, m.anno) : 31;
}

/// The date key of a single sheet's date cell: a date, or a day the calendar lacks written
/// "dd/mm/yyyy" as the sheet shows a movement read so (day up to 31, month 1 to 12, and
/// mancante set); nothing for any other text.
std::optional<qint32> chiaveDataUnica(const QString& cella, bool& mancante)
{
    mancante = false;
    int g = 0;
    int mm = 0;
    int aa = 0;
    if (base::leggiDataCella(cella, g, mm, aa))
        return base::ChiaveData(g, mm, aa);
    const QStringList parti = base::TogliSpazi(cella).split(u'/');
    if (parti.size() != 3 || parti[0].size() > 2 || parti[1].size() > 2 || parti[2].size() != 4)
        return std::nullopt;
    bool ok[3] = {};
    g = parti[0].toInt(&ok[0]);
    mm = parti[1].toInt(&ok[1]);
    aa = parti[2].toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || g < 1 || g > 31 || mm < 1 || mm > 12)
        return std::nullopt;
    mancante = true;
    return base::ChiaveData(g, mm, aa);
}

/// What tells a row read on a day its month lacks: its date key, code and annotation as
/// written; its amount and progressive may change without the day being typed.
QByteArray giornoLetto(const RigaSalvata& r)
{
    return formatMovementLines(r.chiave, 0, r.annotazione, r.codice, QString());
}

/// Reads the grid's rows da..a (or 1 to the last used row) as rows of the month m;
/// changes nothing. A day the month lacks is a date error unless letti (rows loaded so,
/// giornoLetto, counted) holds its row: one the user typed is never written.
RigheDaSalvare righeDaSalvare(const std::vector<RigaScheda>& griglia, const MeseConto& m,
                              int da = 1, int a = -1, const QHash<QByteArray, int>* letti = nullptr)
{
    QHash<QByteArray, int> restanti = letti ? *letti : QHash<QByteArray, int>();
    RigheDaSalvare out;
    const int ultima =
        a < 0 ? ultimaRiga(griglia) : std::min(a, static_cast<int>(griglia.size()) - 1);
    out.righe.reserve(static_cast<size_t>(std::max(ultima, 0)));
    for (int i = std::max(da, 1); i <= ultima; ++i) {
        const RigaScheda& r = griglia[i];
        if (base::StringaVuota(r[ColCodice] + r[ColAnnotazione]))
            continue;
        RigaSalvata riga;
        if (m.conto.schedaUnica) {
            if (const std::optional<qint32> chiave =
                    chiaveDataUnica(r[ColGiorno], riga.giornoMancante))
                riga.chiave = *chiave;
            else
                out.erroreData = true;
        } else {
            const std::optional<int> letto = giornoCella(r[ColGiorno]);
            if (!letto)
                out.erroreNumero = true;
            const int giorno = letto.value_or(0);
            if (giorno < 0 || giorno > 31)
                out.erroreData = true;
            else
                riga.chiave = giorno + 35 * m.mese + 500 * m.anno;
            riga.giornoMancante = giorno > ultimoGiorno(m) && giorno <= 31;
        }
        if (statoScheda().codiciRifiutati.contains(r[ColCodice]))
            out.erroreCodice = true;
        const bool entrata = CodiceEntrata(r[ColCodice]);
        const QString& importo = entrata ? r[ColEntrate] : r[ColUscite];
        if (!ImportoCellaOk(importo, riga.importo)) {
            riga.importo = 0;
            out.erroreNumero = true;
        }
        (entrata ? out.entrate : out.uscite) += riga.importo;
        riga.annotazione = r[ColAnnotazione];
        riga.codice = r[ColCodice];
        riga.progressivo = r[ColProgressivo];
        // Written as typed, letters would read back as no number at all.
        if (!progressivoCellaOk(riga.progressivo))
            out.erroreNumero = true;
        // A movement read on a day its month lacks is written back as it was read.
        if (riga.giornoMancante && letti) {
            int& n = restanti[giornoLetto(riga)];
            if (n > 0)
                --n;
            else
                out.erroreData = true;
        }
        out.righe.push_back(std::move(riga));
    }
    return out;
}

/// The saved movements of righe, as the month file holds them, counted.
QHash<QByteArray, int> movimentiSalvati(const std::vector<RigaSalvata>& righe)
{
    QHash<QByteArray, int> insieme;
    insieme.reserve(static_cast<qsizetype>(righe.size()));
    for (const RigaSalvata& r : righe)
        ++insieme[lineeMovimento(r)];
    return insieme;
}

/// Whether every movement of protetti is still among righe.
bool movimentiIntatti(const QHash<QByteArray, int>& protetti, const std::vector<RigaSalvata>& righe)
{
    if (protetti.isEmpty())
        return true;
    QHash<QByteArray, int> presenti = movimentiSalvati(righe);
    for (auto it = protetti.cbegin(); it != protetti.cend(); ++it)
        if (presenti.value(it.key()) < it.value())
            return false;
    return true;
}

/// The rows just loaded on a day their month lacks, which a save may write back as read.
QHash<QByteArray, int> giorniMancantiLetti(const std::vector<RigaScheda>& griglia,
                                           const MeseConto& m)
{
    QHash<QByteArray, int> letti;
    for (const RigaSalvata& r : righeDaSalvare(griglia, m).righe)
        if (r.giornoMancante)
            ++letti[giornoLetto(r)];
    return letti;
}

/// What a save must keep from now on.
void proteggiRigheSalvate()
{
    StatoScheda& s = statoScheda();
    s.movimentiProtetti = movimentiSalvati(righeDaSalvare(s.griglia, s.mese).righe);
}

/// A single sheet's date of a movement, "dd/mm/yyyy" also for a day its month lacks, so the
/// row is shown and saved as it was read.
QString testoDataMovimento(const TMovPrimaNota& m)
{
    const QString data = base::DataInTesto(m.day, m.month, m.year);
    if (!data.isEmpty())
        return data;
    return base::DueCifre(m.day) + u'/' + base::DueCifre(m.month) + u'/' +
           QString::number(m.year).rightJustified(4, u'0');
}

/// Fills a grid row from a movement, as the month load shows it.
void rigaDaMovimento(RigaScheda& r, const TMovPrimaNota& m, int riga)
{
    if (schedaUnica() && m.month != 0)
        r[ColGiorno] = testoDataMovimento(m);
    else
        r[ColGiorno] = base::DueCifre(m.day);
    r[ColCodice] = base::Maiuscolo(base::TogliSpazi(m.code));
    r[ColAnnotazione] = m.annotation;
    r[ColEntrate] = formattaImporto(m.amount);
    r[ColUscite].clear();
    r[ColProgressivo] = m.progressive != 0 ? QString::number(m.progressive) : QString();
    PosizionaImporto(riga);
}

/// The file of a copy or paste: the sheet's clipboard file (mode 1) or the chosen one.
QString fileTrasferimento(int modo, const QString& percorso)
{
    return modo == 1 ? NomeFileAppuntiScheda() : percorso;
}

/// Whether a pasted movement's day exists in the open sheet: the sheet's month for a
/// monthly sheet, the movement's own month for a single sheet.
bool giornoIncollabile(const TMovPrimaNota& m)
{
    if (schedaUnica())
        return m.month == 0 || !base::DataInTesto(m.day, m.month, m.year).isEmpty();
    return m.day <= ultimoGiorno(statoScheda().mese);
}

/// Shows the errors of rows a save could not write as they stand (dataErrata for a day,
/// "Dati numerici errati" for a number, "Codice errato" for a code); true when there were any.
bool segnalaRigheErrate(bool erroreData, bool erroreNumero, const QString& dataErrata,
                        bool erroreCodice = false)
{
    if (erroreData)
        base::MostraErrore(dataErrata);
    if (erroreNumero)
        base::ErroreTr(u"Dati numerici errati"_s);
    if (erroreCodice)
        base::MostraErrore(u"Codice errato"_s);
    return erroreData || erroreNumero || erroreCodice;
}

/// The movements on a day the open sheet does not have, one "riga N: day - annotation" line
/// each (N counted from 1); their places in fuori are set false.
QString righeFuoriMese(const std::vector<TMovPrimaNota>& movimenti, std::vector<bool>* fuori)
{
    QString righe;
    for (std::size_t i = 0; i < movimenti.size(); ++i) {
        const TMovPrimaNota& m = movimenti[i];
        if (giornoIncollabile(m))
            continue;
        if (fuori)
            (*fuori)[i] = false;
        righe += u"\nriga "_s + QString::number(i + 1) + u": "_s +
                 (schedaUnica() ? testoDataMovimento(m) : base::DueCifre(m.day)) + u" - "_s +
                 m.annotation.trimmed();
    }
    return righe;
}

/// Modes 1 and 2: the file's movements after the last used row, the grid grown to hold
/// them all; a movement on a day the sheet does not have is refused and named. The totals
/// follow, the modified flag does not.
platform::Result incollaDaFile(const QString& file)
{
    StatoScheda& s = statoScheda();
    const LetturaMese letto = leggiMese(file);
    // A paste from nothing says so; the sheet keeps its rows.
    if (!letto.esito.opened) {
        const QString trovato = platform::findExistingPath(file);
        const platform::Result r = platform::Result::failure(
            QFileInfo::exists(trovato) ? u"Lettura file "_s + trovato
                                       : u"File "_s + trovato + u" non trovato"_s,
            trovato);
        base::MostraErrore(r.message);
        return r;
    }
    const std::vector<bool> accettati = GiorniIncollabili(letto.movimenti);
    std::vector<TMovPrimaNota> lista;
    lista.reserve(letto.movimenti.size());
    for (std::size_t i = 0; i < letto.movimenti.size(); ++i)
        if (accettati[i])
            lista.push_back(letto.movimenti[i]);
    const int n = static_cast<int>(lista.size());
    const int prima = UltimaRigaScheda() + 1;
    std::vector<RigaScheda>& g = griglia();
    if (prima + n >= static_cast<int>(g.size()))
        g.resize(static_cast<size_t>(prima + n + 1));
    for (int i = 0; i < n; ++i)
        rigaDaMovimento(g[static_cast<size_t>(prima + i)], lista[static_cast<size_t>(i)],
                        prima + i);
    for (size_t r = static_cast<size_t>(prima + n); r < g.size(); ++r)
        g[r] = RigaScheda{};
    // Pasted rows are the sheet's until saved: closing asks about them.
    if (n > 0)
        s.modificata = true;
    s.totali = CalcolaTotaliScheda(UltimaRigaScheda(), true);
    return letto.esito.status;
}

}  // namespace

std::vector<bool> GiorniIncollabili(const std::vector<TMovPrimaNota>& movimenti)
{
    // A movement whose day this sheet's month does not have would be saved without a date:
    // it is refused as a typed day is, and the rest of the paste goes in.
    std::vector<bool> accettati(movimenti.size(), true);
    const QString rifiutate = righeFuoriMese(movimenti, &accettati);
    if (!rifiutate.isEmpty())
        base::MostraErrore(u"Giorno errato, righe non incollate:"_s + rifiutate);
    return accettati;
}

TMovPrimaNota MovimentoRigaScheda(const RigaScheda& riga)
{
    TMovPrimaNota m;
    m.annotation = riga[ColAnnotazione];
    if (!schedaUnica()) {
        m.day = giornoCella(riga[ColGiorno]).value_or(0);
        return m;
    }
    int g = 0;
    int mm = 0;
    int aa = 0;
    // Letters are no date (the save refuses them); the parts of any other text are taken as
    // read, so that the paste refuses a day the calendar lacks (31/11) and the save the rest.
    const QString& data = riga[ColGiorno];
    if (std::any_of(data.begin(), data.end(), [](QChar c) { return c.isDigit(); })) {
        (void)base::TestoInData(base::TogliPrefissoData(data), g, mm, aa);
        m.day = g;
        m.month = mm;
        m.year = aa;
    }
    return m;
}

StatoScheda& statoScheda()
{
    static const platform::StateReset reset{[] { statoScheda() = {}; }};
    static StatoScheda s;
    return s;
}

QString titoloScheda(const MeseConto& m)
{
    const QString prefisso = base::statoRoutineVarie().PrefissoTitoli;
    if (m.conto.schedaUnica)
        return prefisso + u"Scheda - "_s + m.conto.descrizione;
    return prefisso + u"Scheda di "_s + base::NomeMese(m.mese) + u' ' + QString::number(m.anno) +
           u" - "_s + m.conto.descrizione;
}

QString TitoloScheda()
{
    return titoloScheda(meseAttivo());
}

RigaScheda intestazioniScheda(bool schedaUnica)
{
    return {schedaUnica ? u"data"_s : u"gg"_s,
            u"Codice"_s,
            u"Annotazione"_s,
            u"Entrate"_s,
            u"Uscite"_s,
            u"N.Progressivo"_s};
}

RigaScheda IntestazioniScheda()
{
    return intestazioniScheda(contoAttivo().schedaUnica);
}

void preparaGrigliaScheda(const MeseConto& m, int righe)
{
    statoScheda().mese = m;
    statoScheda().giorniMancantiLetti.clear();
    statoScheda().importiSegnalati.clear();
    std::vector<RigaScheda>& g = griglia();
    g.assign(static_cast<size_t>(std::max(righe, 2)), RigaScheda{});
    g[0] = intestazioniScheda(m.conto.schedaUnica);
}

void PreparaGrigliaScheda(int righe)
{
    preparaGrigliaScheda(meseAttivo(), righe);
}

int UltimaRigaScheda()
{
    return ultimaRiga(griglia());
}

void PosizionaImporto(int riga)
{
    if (!rigaValida(riga))
        return;
    RigaScheda& r = griglia()[riga];
    const QString importo = !base::StringaVuota(r[ColEntrate]) ? r[ColEntrate] : r[ColUscite];
    const QString codice = base::Maiuscolo(base::TogliSpazi(r[ColCodice]));
    if (CodiceEntrata(codice)) {
        r[ColEntrate] = importo;
        r[ColUscite].clear();
    } else if (codice.startsWith(u'X')) {
        r[ColEntrate].clear();
        r[ColUscite].clear();
    } else {
        r[ColEntrate].clear();
        r[ColUscite] = importo;
    }
}

platform::Result caricaMeseScheda(const MeseConto& m)
{
    StatoScheda& s = statoScheda();
    const QString file = percorsoMese(m);
    // An append a power cut cut short is taken out first, under the sheet's lock.
    if (const platform::Result r = settleMonthAppend(file); !r.ok)
        base::ScriviErrDebug(u"@ recupero "_s + r.location + u' ' + r.message, 100);
    // The shared list is the load's working list: it keeps its capacity from one load to
    // the next, so a long month opens without growing a new list every time.
    const ReadOutcome letto = LeggiFileMese(file, true);
    const QString trovato = platform::findExistingPath(file);
    const bool nonLetto = !letto.opened && QFileInfo::exists(trovato);
    s.letturaParziale = letto.partial() || nonLetto;
    // The empty sheet shown is not the month's: the user is told at once, not at the save.
    if (nonLetto)
        base::ErroreTrPiu(u"Lettura file "_s, trovato);
    s.entratePrecedenti = 0;
    s.uscitePrecedenti = 0;
    if (!m.conto.schedaUnica) {
        const SaldiAnno saldi = leggiSaldi(m.conto, m.anno).saldi;
        s.entratePrecedenti = saldi.entratePrimiMesi(m.mese - 1);
        s.uscitePrecedenti = saldi.uscitePrimiMesi(m.mese - 1);
    }
    OrdinaMovimenti();
    const std::vector<TMovPrimaNota>& lista = statoMovimenti().ListaMovimenti;
    const int n = static_cast<int>(lista.size());
    preparaGrigliaScheda(m, n > 60 ? n + 150 : RigheSchedaIniziali);
    std::vector<RigaScheda>& g = griglia();
    for (int i = 0; i < n && i + 1 < static_cast<int>(g.size()); ++i)
        rigaDaMovimento(g[i + 1], lista[i], i + 1);
    // A movement on a day its month lacks is shown and saved as it was read, and named.
    if (const QString fuori = righeFuoriMese(lista, nullptr); !fuori.isEmpty())
        base::MostraErrore(u"Giorno errato, righe mantenute come lette:"_s + fuori);
    s.righeCaricate = n;
    s.giorniMancantiLetti = giorniMancantiLetti(g, m);
    LiberaMovimenti();
    if (s.registrazioniBloccate)
        proteggiRigheSalvate();
    s.modificata = false;
    s.totali = CalcolaTotaliScheda(n, true);
    if (s.letturaParziale)
        return platform::Result::failure(
            letto.partial() ? letto.status.message : u"File non leggibile"_s, file);
    return platform::Result::success();
}

platform::Result CaricaScheda(int modo, const QString& percorso)
{
    if (modo != 0)
        return incollaDaFile(fileTrasferimento(modo, percorso));
    return caricaMeseScheda(meseAttivo());
}

TotaliScheda CalcolaTotaliScheda(int rigaLimite, bool soloNuovi)
{
    StatoScheda& s = statoScheda();
    const std::vector<RigaScheda>& g = s.griglia;
    TotaliScheda t;
    t.entratePrecedenti = s.entratePrecedenti;
    t.uscitePrecedenti = s.uscitePrecedenti;
    const int limite = std::min(rigaLimite, static_cast<int>(g.size()) - 1);
    bool errore = false;
    for (int r = 1; r <= limite; ++r) {
        for (const int c : {ColEntrate, ColUscite}) {
            bool errata = false;
            (c == ColEntrate ? t.entrateMese : t.usciteMese) += importoCella(g[r][c], errata);
            if (errata && (s.importiSegnalati.emplace(r, c, g[r][c]).second || !soloNuovi))
                errore = true;
        }
    }
    if (errore)
        base::MostraErrore(u"Importo errato"_s);
    return t;
}

namespace {

/// GiornoScheda without a word: nothing for a text that is no day of the sheet.
std::optional<QString> giornoLetto(const QString& testo)
{
    const QString t = base::TogliSpazi(testo);
    if (t.isEmpty())
        return t;
    // A date the calendar does not have (31/11), and letters, are refused like a text that
    // cannot be read, neither emptied nor taken for the working date.
    if (schedaUnica()) {
        int g = 0, m = 0, a = 0;
        if (!base::leggiDataCella(t, g, m, a))
            return std::nullopt;
        return base::DataInTesto(g, m, a);
    }
    bool ok = false;
    const int giorno = t.toInt(&ok);
    if (!ok || giorno > ultimoGiorno(statoScheda().mese))
        return std::nullopt;
    return base::DueCifre(giorno <= 0 ? giornoLavoro() : giorno);
}

void segnalaGiorno(const QString& testo)
{
    if (schedaUnica())
        base::ErroreTrPiuTr(u"Data \""_s, base::TogliSpazi(testo), u"\" errata"_s);
    else
        base::MostraErrore(u"Giorno errato"_s);
}

void segnalaImporto(const QString& testo)
{
    base::ErroreTrPiuTr(u"Valore numerico errato ("_s, base::TogliSpazi(testo), u")"_s);
}

void segnalaCodice(const QString& testo)
{
    base::ErroreTrPiuTr(u"Codice \""_s, base::TogliSpazi(testo), u"\" non trovato"_s);
}

/// The code a typed text stands for, padded; nothing (the text kept, for the user to mend,
/// and remembered so that no save writes it) when it matches no code.
std::optional<QString> codiceCella(const QString& testo)
{
    const QString trovato = CercaCodice(testo);
    if (!base::StringaVuota(testo) && base::StringaVuota(trovato)) {
        statoScheda().codiciRifiutati.insert(testo);
        return std::nullopt;
    }
    return NormalizzaCodice(trovato, true);
}

void numeraRigheScheda(int ultima)
{
    StatoScheda& s = statoScheda();
    for (int i = 1; i <= ultima && i < static_cast<int>(s.griglia.size()); ++i) {
        RigaScheda& x = s.griglia[static_cast<size_t>(i)];
        if (!base::StringaVuota(x[ColCodice] + x[ColAnnotazione]) &&
            base::StringaVuota(x[ColProgressivo]))
            x[ColProgressivo] = AssegnaNumProgr(x[ColProgressivo], true);
    }
}

}  // namespace

std::optional<QString> GiornoScheda(const QString& testo)
{
    std::optional<QString> giorno = giornoLetto(testo);
    if (!giorno)
        segnalaGiorno(testo);
    return giorno;
}

bool ImportoCellaOk(const QString& testo, double& x)
{
    x = 0;
    return base::TestoInNumeroOk(base::TogliSpazi(testo), x, tipoImporti());
}

std::optional<QString> ImportoScheda(const QString& testo)
{
    if (base::StringaVuota(testo))
        return QString();
    double x = 0;
    if (ImportoCellaOk(testo, x))
        return formattaImporto(x);
    segnalaImporto(testo);
    return std::nullopt;
}

QString ControllaGiorno(const QString& testo)
{
    return GiornoScheda(testo).value_or(base::TogliSpazi(testo));
}

QString RipetiCellaScheda(int colonna, int riga, const QString& testo)
{
    const std::vector<RigaScheda>& g = griglia();
    const QString t = base::TogliSpazi(testo);
    if (t == u"+"_s && riga > 1 && rigaValida(riga))
        return g[riga - 1][colonna];
    // "++N" (or "N++") copies data row N, "++" alone the headings; a text that names no row
    // stays as typed, never emptied.
    if (t.contains(u"++"_s)) {
        QString resto = t;
        resto.remove(u"++"_s);
        const bool cifre = std::all_of(resto.cbegin(), resto.cend(),
                                       [](QChar c) { return c >= u'0' && c <= u'9'; });
        bool ok = resto.isEmpty();
        const int n = ok ? 0 : resto.toInt(&ok);
        if (cifre && ok && n >= 0 && n < static_cast<int>(g.size()))
            return g[n][colonna];
        return t;
    }
    return base::TogliSpazi(base::SoloStampabili(testo));
}

bool ModificaCellaScheda(int colonna, int riga, const QString& testo)
{
    if (!rigaValida(riga) || colonna < 0 || colonna >= ColonneScheda)
        return false;
    StatoScheda& s = statoScheda();
    RigaScheda& r = s.griglia[riga];
    QString t = RipetiCellaScheda(colonna, riga, testo);
    // A refused day or amount stays in the cell as typed, for the user to mend: the totals
    // and the save report it rather than count or write it as 0.
    bool accettato = true;
    switch (colonna) {
        case ColGiorno: {
            const std::optional<QString> giorno = GiornoScheda(t);
            accettato = giorno.has_value();
            if (giorno)
                t = *giorno;
            break;
        }
        case ColCodice:
            if (base::StringaVuota(t) && riga > 1)
                t = s.griglia[riga - 1][ColCodice];
            if (const std::optional<QString> codice = codiceCella(t)) {
                t = *codice;
            } else {
                accettato = false;
                segnalaCodice(t);
            }
            break;
        case ColEntrate:
        case ColUscite: {
            if (base::StringaVuota(t)) {
                t.clear();
                break;
            }
            const std::optional<QString> importo = ImportoScheda(t);
            accettato = importo.has_value();
            if (importo)
                t = *importo;
            break;
        }
        case ColProgressivo: {
            // Said as the cell is left, as for an amount: the save would only refuse it later.
            if (!progressivoCellaOk(t)) {
                accettato = false;
                segnalaImporto(t);
            }
            break;
        }
        default:
            break;
    }
    r[colonna] = t;
    if (colonna == ColCodice || colonna == ColEntrate || colonna == ColUscite)
        PosizionaImporto(riga);
    // The refused amount was just reported: the totals that follow the move do not repeat it.
    if (!accettato && (colonna == ColEntrate || colonna == ColUscite))
        for (const int c : {ColEntrate, ColUscite})
            if (double x = 0; !ImportoCellaOk(r[c], x))
                s.importiSegnalati.emplace(riga, c, r[c]);
    numeraRigheScheda(std::max(UltimaRigaScheda(), riga));
    s.modificata = true;
    return accettato;
}

int ControllaCelleScheda(int colonna, const std::vector<int>& righe)
{
    if (colonna < 0 || colonna >= ColonneScheda)
        return 0;
    StatoScheda& s = statoScheda();
    int rifiutate = 0;
    QString primoRifiuto;
    for (const int riga : righe) {
        if (!rigaValida(riga) || SchedaSolaLettura(riga))
            continue;
        RigaScheda& r = s.griglia[static_cast<size_t>(riga)];
        QString& t = r[static_cast<size_t>(colonna)];
        std::optional<QString> letto = base::TogliSpazi(base::SoloStampabili(t));
        switch (colonna) {
            case ColGiorno:
                letto = giornoLetto(t);
                break;
            case ColCodice:
                letto = codiceCella(*letto);
                break;
            case ColEntrate:
            case ColUscite:
                if (double x = 0; base::StringaVuota(t))
                    letto = QString();
                else if (ImportoCellaOk(t, x))
                    letto = formattaImporto(x);
                else
                    letto.reset();
                break;
            default:
                break;
        }
        // A refused text stays as written, for the user to mend; the save refuses it too.
        if (letto)
            t = *letto;
        else if (rifiutate++ == 0)
            primoRifiuto = t;
        if (colonna == ColCodice || colonna == ColEntrate || colonna == ColUscite)
            PosizionaImporto(riga);
        if (!letto && (colonna == ColEntrate || colonna == ColUscite))
            for (const int c : {ColEntrate, ColUscite})
                if (double x = 0; !ImportoCellaOk(r[static_cast<size_t>(c)], x))
                    s.importiSegnalati.emplace(riga, c, r[static_cast<size_t>(c)]);
    }
    // One message for the lot, as for one typed cell.
    if (rifiutate > 0) {
        if (colonna == ColGiorno)
            segnalaGiorno(primoRifiuto);
        else if (colonna == ColCodice)
            segnalaCodice(primoRifiuto);
        else
            segnalaImporto(primoRifiuto);
    }
    numeraRigheScheda(UltimaRigaScheda());
    return rifiutate;
}

QString DescrizioneSenzaQuadre(const QString& descrizione)
{
    return base::TogliQuadre(descrizione);
}

QString AggiornaRigaScheda(int riga, bool completo)
{
    if (!rigaValida(riga))
        return {};
    StatoScheda& s = statoScheda();
    RigaScheda& r = s.griglia[riga];
    const QString descrizione = DescrizioneCodice(r[ColCodice]);
    // A read-only row shows what was saved: a fill would make it differ, and a save refuse it.
    if (SchedaSolaLettura(riga))
        return descrizione;
    if (s.opzioni.descrizioneInAnnotazione && base::StringaVuota(r[ColAnnotazione]) &&
        !base::StringaVuota(descrizione))
        r[ColAnnotazione] = DescrizioneSenzaQuadre(descrizione);
    const double importo = NumeroTraQuadre(descrizione);
    if (base::ValoreNonNullo(importo)) {
        const int lato = CodiceEntrata(r[ColCodice]) ? ColEntrate : ColUscite;
        if (base::StringaVuota(r[lato])) {
            r[lato] = formattaImporto(importo);
            s.modificata = true;
        }
    }
    if (completo) {
        s.totali = CalcolaTotaliScheda(riga, true);
        if (!base::StringaVuota(r[ColCodice] + r[ColAnnotazione]) &&
            base::StringaVuota(r[ColProgressivo]))
            r[ColProgressivo] = AssegnaNumProgr(r[ColProgressivo], true);
    }
    return descrizione;
}

void ImpostaCodiceRiga(int riga, const QString& codice)
{
    if (!rigaValida(riga))
        return;
    griglia()[riga][ColCodice] = codice;
    AggiornaRigaScheda(riga, false);
    PosizionaImporto(riga);
    statoScheda().modificata = true;
}

void CellaSuccessivaInvio(int& colonna, int& riga)
{
    const StatoScheda& s = statoScheda();
    const bool entrata = rigaValida(riga) && CodiceEntrata(s.griglia[riga][ColCodice]);
    if (s.opzioni.saltaAnnotazione && colonna == ColCodice)
        colonna = ColAnnotazione;
    if (entrata && colonna == ColEntrate)
        colonna = ColUscite;
    else if (!entrata && colonna == ColAnnotazione)
        colonna = ColEntrate;
    if (colonna >= ColUscite) {
        colonna = ColGiorno;
        if (riga + 1 < static_cast<int>(s.griglia.size()))
            ++riga;
    } else {
        ++colonna;
    }
}

bool RigaConCartella(int riga)
{
    if (!rigaValida(riga))
        return false;
    const RigaScheda& r = griglia()[riga];
    return !base::StringaVuota(r[ColGiorno]) && !base::StringaVuota(r[ColCodice]) &&
           !base::StringaVuota(r[ColProgressivo]);
}

bool RigaBloccata(int riga)
{
    const StatoScheda& s = statoScheda();
    return s.registrazioniBloccate && riga >= 1 && riga <= s.righeCaricate;
}

bool SchedaSolaLettura(int riga)
{
    return statoScheda().opzioni.bloccaModifica || RigaBloccata(riga);
}

void CancellaRigaScheda(int riga)
{
    if (!rigaValida(riga))
        return;
    griglia()[riga] = RigaScheda{};
    statoScheda().modificata = true;
}

void CancellaTutteLeRighe()
{
    const int ultima = UltimaRigaScheda();
    for (int r = 1; r <= ultima; ++r)
        griglia()[r] = RigaScheda{};
    statoScheda().modificata = true;
}

void InvertiImportiNegativi(int daRiga)
{
    const int ultima = UltimaRigaScheda();
    for (int r = std::max(daRiga, 1); r <= ultima; ++r) {
        griglia()[r][ColEntrate].remove(u'-');
        griglia()[r][ColUscite].remove(u'-');
    }
    statoScheda().modificata = true;
}

void RiportaDescrizione(int riga, const QString& testoCombo)
{
    if (!rigaValida(riga))
        return;
    QString& a = griglia()[riga][ColAnnotazione];
    a = base::TogliSpazi(a + u"   "_s + DescrizioneSenzaQuadre(testoCombo));
    statoScheda().modificata = true;
}

void InserisciPrefisso(int riga, const QString& prefisso)
{
    if (!rigaValida(riga) || prefisso.isEmpty())
        return;
    QString& a = griglia()[riga][ColAnnotazione];
    a = prefisso + u' ' + a;
    statoScheda().modificata = true;
}

void TogliPrefisso(int riga, const QString& prefisso)
{
    if (!rigaValida(riga) || prefisso.isEmpty())
        return;
    QString& a = griglia()[riga][ColAnnotazione];
    if (a.startsWith(prefisso)) {
        a = base::TogliSpazi(a.mid(prefisso.size()));
        statoScheda().modificata = true;
    }
}

void ConvertiImportiScheda(bool aEuro)
{
    StatoScheda& s = statoScheda();
    auto converti = [aEuro](double x) { return aEuro ? base::LireInEuro(x) : base::EuroInLire(x); };
    bool errore = false;
    const int ultima = UltimaRigaScheda();
    for (int r = 1; r <= ultima; ++r) {
        for (int c : {ColEntrate, ColUscite}) {
            QString& cella = s.griglia[r][c];
            if (base::StringaVuota(cella))
                continue;
            // Not a number: left as typed for the user to mend, never turned into 0.
            double x = 0;
            if (!ImportoCellaOk(cella, x)) {
                errore = true;
                continue;
            }
            cella = formattaImporto(converti(x));
        }
    }
    s.entratePrecedenti = converti(s.entratePrecedenti);
    s.uscitePrecedenti = converti(s.uscitePrecedenti);
    s.conversioni += aEuro ? 1 : -1;
    s.modificata = true;
    base::SegnalaDatiErrati(errore, u"Importi"_s);
    s.totali = CalcolaTotaliScheda(ultima);
}

MovimentiScheda MovimentiRigheScheda(int da, int a,
                                     const std::function<QString(const QString&)>& progressivo)
{
    const StatoScheda& s = statoScheda();
    const RigheDaSalvare r = righeDaSalvare(s.griglia, s.mese, da, a, &s.giorniMancantiLetti);
    MovimentiScheda out;
    for (const RigaSalvata& x : r.righe)
        out.bytes += formatMovementLines(x.chiave, x.importo, x.annotazione, x.codice,
                                         progressivo ? progressivo(x.progressivo) : x.progressivo);
    out.righe = static_cast<int>(r.righe.size());
    out.entrate = r.entrate;
    out.uscite = r.uscite;
    out.erroreData = r.erroreData;
    out.erroreNumero = r.erroreNumero;
    out.erroreCodice = r.erroreCodice;
    return out;
}

bool SegnalaErroriMovimenti(const MovimentiScheda& m, const QString& data)
{
    return segnalaRigheErrate(m.erroreData, m.erroreNumero, data, m.erroreCodice);
}

EsitoSalvataggioScheda salvaMeseScheda(const MeseConto& m, const std::vector<RigaScheda>& griglia,
                                       const QHash<QByteArray, int>& giorniLetti)
{
    const RigheDaSalvare daSalvare = righeDaSalvare(griglia, m, 1, -1, &giorniLetti);
    EsitoSalvataggioScheda out;
    // A day or amount that cannot be written as it stands is never written as 0.
    if (segnalaRigheErrate(daSalvare.erroreData, daSalvare.erroreNumero, u"data errata"_s,
                           daSalvare.erroreCodice)) {
        base::MostraErrore(u"Nel salvataggio scheda"_s);
        out.esito = platform::Result::failure(u"Date o importi errati"_s, percorsoMese(m));
        return out;
    }
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(daSalvare.righe.size()) * 64);
    for (const RigaSalvata& r : daSalvare.righe)
        bytes += lineeMovimento(r);
    const QString percorso = percorsoMese(m);
    const auto scriviMese = [&]() -> platform::Result {
        const platform::Result scritto = writeMonthFile(percorso, bytes);
        if (!scritto.ok)
            base::MostraErrore(u"Nel salvataggio scheda"_s);
        return scritto;
    };
    // The month file and its totals change together, under the totals lock; the totals are
    // read again there, as other workstations may have written them.
    EsitoMeseConSaldi e = updateMonthWithTotals(
        m.conto, m.anno, scriviMese, {m.mese, daSalvare.entrate, daSalvare.uscite, false});
    out.esito = e.esito;
    out.scritto = e.meseCambiato;
    if (!out.scritto)
        return out;
    out.righe = static_cast<int>(daSalvare.righe.size());
    out.entrate = daSalvare.entrate;
    out.uscite = daSalvare.uscite;
    out.saldi = e.saldi;
    return out;
}

EsitoSalvataggioScheda salvaScheda(const MeseConto& m)
{
    StatoScheda& s = statoScheda();
    EsitoSalvataggioScheda out;
    if (s.letturaParziale) {
        base::MostraErrore(u"Nel salvataggio scheda"_s);
        out.esito = platform::Result::failure(u"Il file letto solo in parte non viene riscritto"_s,
                                              percorsoMese(m));
        return out;
    }
    if (s.registrazioniBloccate &&
        !movimentiIntatti(s.movimentiProtetti, righeDaSalvare(s.griglia, m).righe)) {
        const QString testo =
            u"Registrazioni bloccate: le righe già salvate non possono essere modificate o cancellate"_s;
        base::MostraErrore(testo);
        out.esito = platform::Result::failure(testo, percorsoMese(m));
        return out;
    }
    out = salvaMeseScheda(m, s.griglia, s.giorniMancantiLetti);
    if (!out.scritto)
        return out;
    if (s.registrazioniBloccate) {
        // What was just written is saved: it becomes read-only as well.
        s.movimentiProtetti = movimentiSalvati(righeDaSalvare(s.griglia, m).righe);
        s.righeCaricate = std::max(s.righeCaricate, UltimaRigaScheda());
    }
    base::AccodaLogModulo(5, u"Mod. "_s + s.titolo, 0);
    s.modificata = false;
    return out;
}

platform::Result SalvaScheda(int modo, bool soloRigaCorrente, bool accoda, int rigaCorrente,
                             const QString& percorsoFile)
{
    if (modo != 0) {
        // A copy into a file: the totals, the log and the modified flag stay as they are.
        const QString file = fileTrasferimento(modo, percorsoFile);
        const bool aggiungi = accoda || statoScheda().opzioni.aggiungiAppunti;
        const MovimentiScheda m = soloRigaCorrente
                                      ? MovimentiRigheScheda(rigaCorrente, rigaCorrente)
                                      : MovimentiRigheScheda(1, -1);
        if (SegnalaErroriMovimenti(m, u"data errata"_s)) {
            base::MostraErrore(u"Nel salvataggio scheda"_s);
            return platform::Result::failure(u"Date o importi errati"_s, file);
        }
        platform::Result r = platform::Result::success();
        // An append that has nothing to add keeps what the file already holds.
        if (!aggiungi)
            r = writeMonthFile(file, m.bytes);
        else if (!m.bytes.isEmpty())
            r = appendMonthFile(file, m.bytes);
        if (!r.ok)
            base::MostraErrore(u"Nel salvataggio scheda"_s);
        return r;
    }
    return salvaScheda(meseAttivo()).esito;
}

}  // namespace cashbook

#include "cashbook/trasferimenti_scheda.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/griglia_dati_scheda.h"
#include "cashbook/progressivi.h"
#include "cashbook/saldi.h"
#include "cashbook/scheda.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "report/griglia.h"
#include "shell/accessi.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

constexpr int ModuloPrimaNota = 13;

std::vector<RigaScheda>& griglia()
{
    return statoScheda().griglia;
}

/// Releases an archive lock; a failure is logged, never thrown past the caller's cleanup.
void sblocca(const QString& percorso)
{
    try {
        base::SbloccaArchivio(percorso);
    } catch (const std::exception& e) {
        base::RegistraErrore(u"Sblocco archivio "_s + percorso + u": "_s +
                             QString::fromLocal8Bit(e.what()));
    }
}

/// Appends the rows righe() gives to the month file of d under its archive lock, with their
/// sums added to its month's totals when the account has totals. righe() runs only once the
/// lock is held: a copy takes its progressive numbers there, so a refused lock takes none.
/// Nothing is changed when the lock is refused or the write fails.
EsitoTrasferimento accodaConSaldi(const MeseConto& d, const std::function<MovimentiScheda()>& righe)
{
    const QString percorso = percorsoMese(d);
    if (!base::AttendiBloccoArchivioTitolo(percorso, u"Prima Nota Contabile"_s))
        return EsitoTrasferimento::Rifiutato;
    bool scritto = false;
    try {
        const MovimentiScheda m = righe();
        const auto accoda = [&]() {
            const platform::Result r = appendMonthFile(percorso, m.bytes);
            if (!r.ok)
                base::MostraErrore(u"Nel salvataggio scheda"_s);
            return r;
        };
        scritto = m.bytes.isEmpty() || updateMonthWithTotals(d.conto, d.anno, accoda,
                                                             {d.mese, m.entrate, m.uscite, true})
                                           .meseCambiato;
    } catch (...) {
        sblocca(percorso);
        throw;
    }
    sblocca(percorso);
    return scritto ? EsitoTrasferimento::Fatto : EsitoTrasferimento::Errore;
}

/// The earlier months' totals of the sheet, read again after a transfer may have changed
/// them.
void rileggiSaldiScheda()
{
    StatoScheda& s = statoScheda();
    if (s.mese.conto.schedaUnica)
        return;
    const SaldiAnno saldi = leggiSaldi(s.mese.conto, s.mese.anno).saldi;
    s.entratePrecedenti = saldi.entratePrimiMesi(s.mese.mese - 1);
    s.uscitePrecedenti = saldi.uscitePrimiMesi(s.mese.mese - 1);
}

/// The balance code: the first whose description starts with "SALDO", else the first that
/// holds it, else "E" described "-".
std::pair<QString, QString> codiceSaldo()
{
    const std::vector<TCodiceMovimento>& lista = statoCodici().ListaCodici;
    for (const TCodiceMovimento& c : lista)
        if (base::Maiuscolo(c.description).startsWith(u"SALDO"_s))
            return {c.code, c.description};
    for (const TCodiceMovimento& c : lista)
        if (base::Maiuscolo(c.description).contains(u"SALDO"_s))
            return {c.code, c.description};
    return {u"E"_s, u"-"_s};
}

void scambia(int a, int b)
{
    std::swap(griglia()[std::size_t(a)], griglia()[std::size_t(b)]);
}

/// A month file's movements as the file holds them: annotations as written, bare days bare.
class MovimentiGrezzi final : public MovementSink {
public:
    struct Movimento {
        qint32 chiave = 0;
        double importo = 0;
        QString annotazione;
        QString codice;
        qint32 progressivo = 0;
    };
    std::vector<Movimento> movimenti;

    void movement(const RawMovement& m) override
    {
        movimenti.push_back({m.dateKey, m.amount, platform::decodeCp1252(m.annotation),
                             platform::decodeCp1252(m.code), m.progressive});
    }
};

/// January's movements, and which of them is a balance already carried there: day 1, the
/// balance code, its description as annotation. -1 when none; false when the file could be
/// read only in part (shown).
bool cercaRiporto(const QString& percorso, int anno, const QString& codice,
                  const QString& descrizione, MovimentiGrezzi& letti, int& riporto)
{
    riporto = -1;
    letti.movimenti.clear();
    const ReadOutcome r = scanMonthFile(percorso, letti);
    if (r.partial()) {
        segnalaLetturaParziale(percorso, r);
        return false;
    }
    const auto pulita = [](const QString& t) {
        return base::Maiuscolo(base::SoloStampabili(base::TogliSpazi(t)));
    };
    const int primo = base::ChiaveData(1, 1, anno);
    for (std::size_t i = 0; i < letti.movimenti.size(); ++i) {
        const MovimentiGrezzi::Movimento& m = letti.movimenti[i];
        if (dataCompleta(m.chiave, 1, anno) == primo && m.codice == codice &&
            pulita(m.annotazione) == pulita(descrizione)) {
            riporto = int(i);
            break;
        }
    }
    return true;
}

/// The sheet's own month file as it holds it; false, shown, when it is there but cannot be
/// read whole: a move could not take its rows out of it.
bool leggiSorgente(const QString& percorso, MovimentiGrezzi& letti)
{
    const ReadOutcome r = scanMonthFile(percorso, letti);
    if (r.partial()) {
        segnalaLetturaParziale(percorso, r);
        return false;
    }
    const QString trovato = platform::findExistingPath(percorso);
    if (!r.opened && QFileInfo::exists(trovato)) {
        base::MostraErrore(u"Lettura file "_s + trovato);
        return false;
    }
    return true;
}

/// Code or annotation compared as the month file keeps them.
QString confrontabile(const QString& t)
{
    return base::Maiuscolo(base::SoloStampabili(base::TogliSpazi(t)));
}

/// Takes the moved rows' movements out of the sheet's own month file (letti, its content
/// before the move), its month's totals becoming the file's sums, under the totals' recovery
/// mark: a registration moved is in one sheet only, whatever is answered on closing, and the
/// grid's other edits stay unsaved. Each row is found by its progressive number (of two
/// with that number, the one with the row's code and annotation), a movement numbered 0 by
/// its code and annotation; a row the file does not hold (never saved) takes nothing out.
void togliDaSorgente(const MeseConto& c, const MovimentiGrezzi& letti,
                     const std::vector<RigaScheda>& spostate)
{
    const std::vector<MovimentiGrezzi::Movimento>& mov = letti.movimenti;
    std::vector<bool> tolto(mov.size(), false);
    bool cambiato = false;
    for (const RigaScheda& r : spostate) {
        if (base::StringaVuota(r[ColCodice] + r[ColAnnotazione]))
            continue;
        bool numero = false;
        const int progressivo = base::TogliSpazi(r[ColProgressivo]).toInt(&numero);
        const auto stessa = [&](const MovimentiGrezzi::Movimento& m) {
            return confrontabile(m.codice) == confrontabile(r[ColCodice]) &&
                   confrontabile(m.annotazione) == confrontabile(r[ColAnnotazione]);
        };
        std::optional<std::size_t> scelto;
        for (std::size_t i = 0; i < mov.size(); ++i) {
            if (tolto[i] || !numero || progressivo == 0 || mov[i].progressivo != progressivo)
                continue;
            if (!scelto)
                scelto = i;
            if (stessa(mov[i])) {
                scelto = i;
                break;
            }
        }
        for (std::size_t i = 0; !scelto && i < mov.size(); ++i)
            if (!tolto[i] && mov[i].progressivo == 0 && stessa(mov[i]))
                scelto = i;
        if (scelto) {
            tolto[*scelto] = true;
            cambiato = true;
        }
    }
    if (!cambiato)
        return;
    QByteArray bytes;
    double entrate = 0;
    double uscite = 0;
    for (std::size_t i = 0; i < mov.size(); ++i) {
        const MovimentiGrezzi::Movimento& m = mov[i];
        if (tolto[i] || base::StringaVuota(m.codice + m.annotazione))
            continue;
        bytes += formatMovementLines(m.chiave, m.importo, m.annotazione, m.codice,
                                     QString::number(m.progressivo));
        (CodiceEntrata(m.codice) ? entrate : uscite) += m.importo;
    }
    const QString percorso = percorsoMese(c);
    const auto riscrivi = [&]() {
        const platform::Result r = writeMonthFile(percorso, bytes);
        if (!r.ok)
            base::MostraErrore(u"Nel salvataggio scheda"_s);
        return r;
    };
    (void)updateMonthWithTotals(c.conto, c.anno, riscrivi, {c.mese, entrate, uscite, false});
}

}  // namespace

EsitoTrasferimento trasferisciRigheScheda(const MeseConto& d, bool sposta, bool soloRiga,
                                          int rigaCorrente)
{
    StatoScheda& s = statoScheda();
    const MeseConto& c = s.mese;
    const QString verbo = sposta ? u"spostare"_s : u"copiare"_s;
    if (sposta)
        s.modificata = true;
    const bool stessa = d.conto.numero == c.conto.numero &&
                        (c.conto.schedaUnica || (d.mese == c.mese && d.anno == c.anno));
    if (stessa) {
        base::MostraAvviso(u"Non è possibile "_s + verbo +
                           u" i dati sulla stessa scheda di prima nota"_s);
        return EsitoTrasferimento::StessaScheda;
    }
    // Writing into another account's sheet needs that account's right too.
    if (!shell::AccessoContoPnota(ModuloPrimaNota, true, true, dirittoConto(d.conto.numero)))
        return EsitoTrasferimento::Negato;

    const int da = soloRiga ? rigaCorrente : 1;
    const int a = soloRiga ? rigaCorrente : -1;
    // A row whose day or amount cannot be written as it stands goes nowhere, and stays.
    const MovimentiScheda righe = MovimentiRigheScheda(da, a);
    if (SegnalaErroriMovimenti(righe, u"Data errata"_s))
        return EsitoTrasferimento::Errore;
    // A move takes its rows out of the sheet's own month file too: that file must be read
    // whole before anything is written.
    MovimentiGrezzi sorgente;
    if (sposta && !leggiSorgente(percorsoMese(c), sorgente))
        return EsitoTrasferimento::Errore;
    const int fine = std::min(soloRiga ? rigaCorrente : UltimaRigaScheda(),
                              static_cast<int>(griglia().size()) - 1);
    // A copy's progressive numbers are taken under the target's lock, after the others'.
    const EsitoTrasferimento esito = accodaConSaldi(d, [&] {
        if (sposta)
            return righe;
        LoadNumProgrPNota(false);
        MovimentiScheda m = MovimentiRigheScheda(
            da, a, [](const QString&) { return QString::number(ProssimoNumProgr(true)); });
        SaveNumProgrPNota(false);
        return m;
    });
    if (esito == EsitoTrasferimento::Fatto && sposta) {
        std::vector<RigaScheda> spostate;
        for (int r = std::max(da, 1); r <= fine; ++r) {
            spostate.push_back(griglia()[std::size_t(r)]);
            griglia()[std::size_t(r)] = RigaScheda{};
        }
        togliDaSorgente(c, sorgente, spostate);
    }
    rileggiSaldiScheda();
    return esito;
}

EsitoTrasferimento TrasferisciRigheScheda(const SchedaDestinazione& d, bool sposta, bool soloRiga,
                                          int rigaCorrente)
{
    MeseConto destinazione;
    destinazione.conto.numero = d.numConto;
    destinazione.conto.schedaUnica = d.schedaUnica;
    destinazione.conto.cartella = base::cartelle().CartellaPrimaNota;
    destinazione.mese = d.mese;
    destinazione.anno = d.anno;
    return trasferisciRigheScheda(destinazione, sposta, soloRiga, rigaCorrente);
}

EsitoRiporto RiportaSaldoGennaio()
{
    EsitoRiporto esito;
    StatoScheda& s = statoScheda();
    const int tipo = base::impostazioni().TipoArrImportiPN;
    MeseConto gennaio{s.mese.conto, 1, s.mese.anno + 1};
    // The button is offered on monthly sheets only: January is always a month file.
    gennaio.conto.schedaUnica = false;
    const int anno = gennaio.anno;
    const QString percorso = percorsoMese(gennaio);

    s.totali = CalcolaTotaliScheda(UltimaRigaScheda());
    // The totals count an amount that is not a number as 0 (and said "Importo errato"): that
    // balance would be a wrong figure in January.
    for (int r = 1; r <= UltimaRigaScheda(); ++r)
        for (int c : {ColEntrate, ColUscite})
            if (double x = 0; !ImportoCellaOk(griglia()[size_t(r)][size_t(c)], x))
                return esito;
    const QString testoSaldo = base::FormattaNumero(tipo, false, s.totali.saldoTotale());
    const double saldo = base::TestoInNumero(testoSaldo, tipo);
    const auto [codice, descrizione] = codiceSaldo();
    const bool entrata = CodiceEntrata(codice);
    const QString gennaioTesto = u"Gennaio"_s + u' ' + QString::number(anno);

    // A balance carried before is replaced, once the user agrees, never carried twice.
    MovimentiGrezzi letti;
    int riporto = -1;
    if (!cercaRiporto(percorso, anno, codice, descrizione, letti, riporto))
        return esito;
    if (riporto >= 0) {
        const QString riportato =
            base::FormattaNumero(tipo, false, letti.movimenti[std::size_t(riporto)].importo);
        if (riportato == testoSaldo) {
            base::MostraMessaggio(u"Saldo ("_s + testoSaldo +
                                  u") già riportato nella scheda di "_s + gennaioTesto);
            return esito;
        }
        if (!base::Domanda(u"Nella scheda di "_s + gennaioTesto + u" è già riportato il saldo ("_s +
                           riportato + u"): sostituirlo con il saldo attuale ("_s + testoSaldo +
                           u")?"_s))
            return esito;
    }

    if (!base::AttendiBloccoArchivioTitolo(percorso, u"Prima Nota Contabile"_s))
        return esito;
    bool scritto = false;
    try {
        // Read again under the lock: another workstation may have written meanwhile.
        const bool letto =
            riporto < 0 || cercaRiporto(percorso, anno, codice, descrizione, letti, riporto);
        if (letto && riporto >= 0) {
            letti.movimenti[std::size_t(riporto)].importo = saldo;
            QByteArray bytes;
            double entrateMese = 0;
            double usciteMese = 0;
            for (const MovimentiGrezzi::Movimento& m : letti.movimenti) {
                if (base::StringaVuota(m.codice + m.annotazione))
                    continue;
                bytes += formatMovementLines(m.chiave, m.importo, m.annotazione, m.codice,
                                             QString::number(m.progressivo));
                (CodiceEntrata(m.codice) ? entrateMese : usciteMese) += m.importo;
            }
            const auto riscrivi = [&]() {
                const platform::Result r = writeMonthFile(percorso, bytes);
                if (!r.ok)
                    base::MostraErrore(u"Nel salvataggio scheda"_s);
                return r;
            };
            scritto = updateMonthWithTotals(gennaio.conto, anno, riscrivi,
                                            {1, entrateMese, usciteMese, false})
                          .meseCambiato;
        } else if (letto) {
            LoadNumProgrPNota(false);
            const QByteArray bytes =
                formatMovement(1, saldo, descrizione, codice, ProssimoNumProgr(true));
            SaveNumProgrPNota(false);
            const auto accoda = [&]() {
                const platform::Result r = appendMonthFile(percorso, bytes);
                if (!r.ok)
                    base::MostraErrore(u"Nel salvataggio scheda"_s);
                return r;
            };
            scritto = updateMonthWithTotals(gennaio.conto, anno, accoda,
                                            {1, entrata ? saldo : 0, entrata ? 0 : saldo, true})
                          .meseCambiato;
        }
    } catch (...) {
        sblocca(percorso);
        throw;
    }
    sblocca(percorso);
    esito.scritto = scritto;
    if (scritto)
        base::MostraMessaggio(u"Saldo ("_s + testoSaldo + u") riportato nella scheda di "_s +
                              gennaioTesto);
    rileggiSaldiScheda();
    const RigaScheda& prima = griglia().size() > 1 ? griglia()[1] : RigaScheda{};
    esito.chiudi = scritto && base::StringaVuota(prima[ColGiorno]) &&
                   base::StringaVuota(prima[ColAnnotazione]);
    return esito;
}

void DuplicaRigaScheda(int riga)
{
    std::vector<RigaScheda>& g = griglia();
    if (riga < 1 || riga >= static_cast<int>(g.size()))
        return;
    // A full grid grows, so the shift never pushes the last row out.
    const int ultima = std::max(UltimaRigaScheda(), riga);
    if (ultima + 1 >= static_cast<int>(g.size()))
        g.resize(g.size() + 50);
    for (int r = ultima; r > riga; --r)
        g[std::size_t(r + 1)] = g[std::size_t(r)];
    g[std::size_t(riga + 1)] = g[std::size_t(riga)];
    g[std::size_t(riga + 1)][ColProgressivo] = AssegnaNumProgr(QString(), true);
    statoScheda().modificata = true;
}

int SpostaRigheScheda(int riga, int quante, bool giu)
{
    const int righe = static_cast<int>(griglia().size());
    if (riga < 1 || riga >= righe)
        return riga;
    const int prima = std::max(1, riga - std::max(quante, 1) + 1);
    statoScheda().modificata = true;
    if (giu) {
        for (int r = riga; r >= prima; --r)
            if (r + 1 < righe)
                scambia(r, r + 1);
        return std::min(riga + 1, righe - 1);
    }
    for (int r = prima; r <= riga; ++r)
        if (r - 1 >= 1)
            scambia(r, r - 1);
    return std::max(riga - 1, 1);
}

void PulisciGiorniScheda()
{
    if (statoScheda().mese.conto.schedaUnica)
        return;
    const int ultima = UltimaRigaScheda();
    for (int r = 1; r <= ultima; ++r) {
        QString& giorno = griglia()[std::size_t(r)][ColGiorno];
        giorno = giorno.trimmed();
        if (giorno.size() > 5) {
            QString cifre;
            for (QChar ch : giorno.left(2))
                if (ch.isDigit())
                    cifre += ch;
            giorno = cifre;
        }
    }
}

namespace {

/// A paste of nothing says so and leaves the sheet as it is.
bool testoDaIncollare(const QString& testo)
{
    if (!testo.isEmpty())
        return true;
    base::ErroreTr(u"Nessun testo negli appunti"_s);
    return false;
}

}  // namespace

void IncollaTestoScheda(const QString& testo, bool sostituisci, bool pulisci)
{
    // Lines of nothing but blanks hold no movement: "Sostituendo" would empty the sheet.
    if (!testoDaIncollare(testo.trimmed()))
        return;
    GrigliaDatiScheda g(ColGiorno, 1);
    const QStringList righe = report::righeAppunti(testo);
    if (righe.isEmpty())
        return;
    if (sostituisci)
        for (int r = 1; r < g.rowCount(); ++r)
            for (int c = 0; c < ColonneScheda; ++c)
                g.setCell(c, r, QString());
    const int prima = report::UltimaRigaSg(g, 1, -1) + 1;
    report::IncollaAppuntiSg(g, righe, true, ColGiorno, ColProgressivo);
    if (pulisci)
        PulisciGiorniScheda();
    // A row on a day the sheet does not have is taken out; the rows after it move up.
    const int n = static_cast<int>(righe.size());
    std::vector<TMovPrimaNota> incollati;
    incollati.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        incollati.push_back(MovimentoRigaScheda(griglia()[static_cast<std::size_t>(prima + i)]));
    const std::vector<bool> accettati = GiorniIncollabili(incollati);
    int scritte = 0;
    for (int i = 0; i < n; ++i) {
        if (!accettati[static_cast<std::size_t>(i)])
            continue;
        for (int c = 0; c < ColonneScheda; ++c)
            g.setCell(c, prima + scritte, g.cell(c, prima + i));
        ++scritte;
    }
    for (int i = scritte; i < n; ++i)
        for (int c = 0; c < ColonneScheda; ++c)
            g.setCell(c, prima + i, QString());
    // Codes and amounts are read as typed ones, the code first so that the amounts then
    // stand on its side.
    std::vector<int> incollate;
    for (int i = 0; i < scritte; ++i)
        incollate.push_back(prima + i);
    for (const int colonna : {ColCodice, ColEntrate, ColUscite})
        (void)ControllaCelleScheda(colonna, incollate);
    statoScheda().modificata = true;
}

void IncollaColonnaScheda(const QString& testo, int colonna, int riga)
{
    // Blanks only hold nothing to paste, as for the whole rows.
    if (!testoDaIncollare(testo.trimmed()))
        return;
    GrigliaDatiScheda g(colonna, riga);
    const QStringList righe = report::righeAppunti(testo);
    const int servono = riga + static_cast<int>(righe.size()) + 1;
    if (servono > g.rowCount())
        g.setRowCount(servono);
    const bool giorni = colonna == ColGiorno && riga >= 0;
    std::vector<QString> giorniPrima;
    if (giorni)
        for (int i = 0; i < righe.size(); ++i)
            giorniPrima.push_back(g.cell(ColGiorno, riga + i));
    report::IncollaColonnaSgRC(g, righe, riga, colonna);
    PulisciGiorniScheda();
    if (giorni) {
        // A day the sheet does not have is not pasted: its row keeps the day it had.
        std::vector<TMovPrimaNota> incollati;
        for (int i = 0; i < righe.size(); ++i)
            incollati.push_back(MovimentoRigaScheda(griglia()[static_cast<std::size_t>(riga + i)]));
        const std::vector<bool> accettati = GiorniIncollabili(incollati);
        for (std::size_t i = 0; i < accettati.size(); ++i)
            if (!accettati[i])
                g.setCell(ColGiorno, riga + static_cast<int>(i), giorniPrima[i]);
    }
    // A pasted code or amount is read as a typed one: a code looked up and normalised, an
    // amount formatted, each placed by its code's side; what does not read is said and kept.
    if (colonna == ColCodice || colonna == ColEntrate || colonna == ColUscite) {
        std::vector<int> incollate;
        for (int i = 0; i < righe.size(); ++i)
            incollate.push_back(riga + i);
        (void)ControllaCelleScheda(colonna, incollate);
    }
    statoScheda().modificata = true;
}

QString TestoColonnaScheda(int colonna, int riga)
{
    const GrigliaDatiScheda g(colonna, riga);
    return report::TestoColonnaSg(g, riga, colonna);
}

}  // namespace cashbook

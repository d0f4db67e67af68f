/*
 * Appends registrations to a conto's month file. accodaRegistrazione waits for the file's archive
 * lock, then appendUnderLock opens a registration in openRegistration(). ScriviRegistrazione,
 * called once directly or once per document row through ScriviRegistrazioniRighe, adds each
 * formatted movement to that one buffer. The buffer is appended in a single write inside
 * updateMonthWithTotals, which also adds the amount to the totals. The archive lock is released on
 * both the normal and the exception path. RegistraMovimento builds on AccodaRegistrazione: it
 * takes a progressive, writes the movement and, when the settings ask for it, a counter-movement
 * with the same progressive.
 */
#include "cashbook/registrazioni.h"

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
#include "cashbook/impostazioni_cassa.h"
#include "cashbook/progressivi.h"
#include "cashbook/registrazioni_documento.h"
#include "cashbook/saldi.h"
#include "cashbook/servizi_cassa.h"
#include "platform/append_file.h"
#include "platform/paths.h"
#include "platform/state_reset.h"

#include <QFile>

#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

/// The registration AccodaRegistrazione is writing: its lines are collected here and
/// appended to the month file with one write.
struct OpenRegistration {
    // Shared by every movement of the open registration: dateKey comes from ChiaveData(giorno,
    // mese, anno), and progressive is the one the caller passed.
    qint32 dateKey = 0;
    qint32 progressive = 0;
    QByteArray bytes;
};

// An empty optional means no registration is open, and the state reset brings it back to that.
std::optional<OpenRegistration>& openRegistration()
{
    static const platform::StateReset reset{[] { openRegistration() = {}; }};
    static std::optional<OpenRegistration> r;
    return r;
}

/// Releases the archive lock of a month file on every way out; a failure is logged,
/// never thrown.
void releaseArchiveLock(const QString& path)
{
    // Only a std::exception is caught, so when accodaRegistrazione releases the lock while
    // handling an error, the exception it rethrows is still the original one.
    try {
        base::SbloccaArchivio(path);
    } catch (const std::exception& e) {
        base::RegistraErrore(u"Sblocco archivio "_s + path + u": "_s +
                             QString::fromLocal8Bit(e.what()));
    }
}

/// The part of accodaRegistrazione run under the month file's archive lock.
EsitoRegistrazione appendUnderLock(const Conto& conto, const QString& path, int giorno, int mese,
                                   int anno, int progressivo, const QString& codice,
                                   const QString& annotazione, double importo, bool righeDocumento)
{
    const QString esistente = platform::findExistingPath(path);
    const QString nota = base::SoloStampabili(base::TogliSpazi(annotazione));
    // Must be set before any ScriviRegistrazione call, because those calls read the date key and
    // progressive from here.
    openRegistration() = OpenRegistration{base::ChiaveData(giorno, mese, anno), progressivo, {}};
    // With document rows, ScriviRegistrazione is passed as the writer, giving one movement per
    // non-zero row instead of a single movement.
    if (righeDocumento)
        ScriviRegistrazioniRighe(codice, nota, importo, ScriviRegistrazione);
    else
        ScriviRegistrazione(codice, nota, importo);
    // The buffer is taken and the registration closed before the append, so a late
    // ScriviRegistrazione call cannot add to bytes already sent.
    const QByteArray bytes = std::move(openRegistration()->bytes);
    openRegistration().reset();

    // One write, on disk before the totals change; a failure leaves the file as it was.
    const auto append = [&]() {
        // The append goes to the path found on disk, while the debug log names the path that was
        // computed.
        platform::Result r = appendMonthFile(esistente, bytes);
        if (!r.ok) {
            base::ScriviErrDebug(u"@ write AccodaRegistrazione "_s + path + u" Errore IO "_s, 112);
            base::MostraErrore(u"Registrazione non salvata nel file "_s + esistente + u" ("_s +
                               r.message + u')');
        }
        return r;
    };
    // An income code puts the amount in the first totals slot and an expense code in the second;
    // for example, an income of 50 gives {mese, 50, 0, true}.
    const bool entrata = CodiceEntrata(codice);
    const EsitoMeseConSaldi e = updateMonthWithTotals(
        conto, anno, append, {mese, entrata ? importo : 0, entrata ? 0 : importo, true});
    // scritto is taken from the month update's meseCambiato.
    return {e.meseCambiato, e.saldi};
}

// Used for ElencoContiFalliti entries: "Cassa" becomes a blank followed by "Cassa" in double
// quotes.
QString quoted(const QString& text)
{
    return u" \""_s + text + u'"';
}

}  // namespace

StatoRegistrazioni& statoRegistrazioni()
{
    static const platform::StateReset reset{[] { statoRegistrazioni() = {}; }};
    static StatoRegistrazioni s;
    return s;
}

EsitoRegistrazione accodaRegistrazione(const Conto& conto, int giorno, int mese, int anno,
                                       int progressivo, const QString& codice,
                                       const QString& annotazione, double importo,
                                       bool righeDocumento)
{
    // Every early return gives a default result: scritto false and zero totals.
    if (!conto.valido())
        return {};
    if (base::StringaVuota(codice + annotazione) && base::ValoreNullo(importo))
        return {};
    const QString path = percorsoMese({conto, mese, anno});
    // When the lock is refused it was never taken, so there is nothing to release.
    if (!base::AttendiBloccoArchivio(path, u"Il conto "_s + conto.numero + u" di Prima Nota"_s))
        return {};
    EsitoRegistrazione esito;
    // The lock is released and the exception rethrown, so a throwing writer never leaves the month
    // file locked.
    try {
        esito = appendUnderLock(conto, path, giorno, mese, anno, progressivo, codice, annotazione,
                                importo, righeDocumento);
    } catch (...) {
        releaseArchiveLock(path);
        throw;
    }
    releaseArchiveLock(path);
    return esito;
}

bool AccodaRegistrazione(int giorno, int mese, int anno, int numConto, int progressivo,
                         const QString& codice, const QString& annotazione, double importo,
                         bool righeDocumento)
{
    // An account missing from the list gives no account: nothing is written.
    const Conto conto = numConto > 0 ? contoDaCodice(CodiceContoN(numConto), QString()) : Conto();
    const EsitoRegistrazione e = accodaRegistrazione(conto, giorno, mese, anno, progressivo, codice,
                                                     annotazione, importo, righeDocumento);
    // Totals are copied only when something was written, the account is not a single sheet, and
    // the month is from 1 to 12.
    if (e.scritto && !conto.schedaUnica && mese >= 1 && mese <= 12) {
        StatoSaldi& s = statoSaldi();
        s.SaldiEntrate = e.saldi.entrate;
        s.SaldiUscite = e.saldi.uscite;
        s.saldiParziali = e.saldi.parziali;
    }
    return e.scritto;
}

void ScriviRegistrazione(const QString& codice, const QString& annotazione, double importo)
{
    std::optional<OpenRegistration>& r = openRegistration();
    Q_ASSERT(r.has_value());
    if (!r)
        return;
    r->bytes += formatMovement(r->dateKey, importo, annotazione, codice, r->progressive);
}

bool RegistraMovimento(int giorno, int mese, int anno, int numConto, const QString& codice,
                       const QString& annotazione, const QString& testoConto, double importo,
                       bool contropartita, bool incasso, bool senzaSuffisso, bool avvisoZero,
                       bool righeDocumento, int tipoLegame, QString& suffisso)
{
    // Cleared first, so the caller sees an empty suffix whenever no counter-movement with a suffix
    // is made.
    suffisso.clear();
    QString conto = testoConto;
    if (contropartita && avvisoZero && importo == 0)
        base::MostraMessaggio(u"Attenzione. Reg. con importo = 0 su \""_s + conto + u'"');

    // Without an account number, the number is read from the first three characters of the trimmed
    // account text, and the description is taken from the text after its first two characters. A
    // blank description is looked up from the number.
    if (numConto <= 0) {
        const QString t = base::TogliSpazi(conto);
        numConto = base::TestoInInteroMsg(t.left(3));
        conto = t.mid(2);
        if (base::StringaVuota(conto))
            conto = DescrizioneContoN(numConto);
    }

    // Taken before any append, so the movement and its counter-movement share it. A number is used
    // up even when nothing gets written.
    const int progressivo = ProssimoNumProgr(true);
    const ImpostazioniCassa& ic = impostazioniCassa();
    righeDocumento = righeDocumento && ic.RegRigheDocOk && ic.TipoCategoriaRighe >= 1 &&
                     ic.TipoCategoriaRighe <= 4;

    QString nota = annotazione;
    // A linked document adds its reference to the note; the flag passed to RifDocPrimaNota is true
    // only for link type 2.
    if (DocumentoPrimaNota* doc = serviziCassa().documento; doc && doc->LegamePrimaNota(tipoLegame))
        nota += doc->RifDocPrimaNota(tipoLegame == 2);

    StatoRegistrazioni& st = statoRegistrazioni();
    const bool scritto = AccodaRegistrazione(giorno, mese, anno, numConto, progressivo, codice,
                                             nota, importo, righeDocumento);
    if (!scritto)
        st.ElencoContiFalliti += quoted(conto);

    const base::Impostazioni& imp = base::impostazioni();
    if (imp.RegIncassiPagamentiOk && contropartita) {
        ControllaContiAutomatici();
        // The counter-movement's code is the first five characters of the receipts or payments
        // setting, uppercased. An empty setting reuses codice. "CONTO" becomes E or U followed by
        // numConto formatted by InteroInCifreFisse with 4.
        QString codice2 = base::Maiuscolo(
            base::TogliSpazi((incasso ? imp.CodMovIncassi : imp.CodMovPagamenti).left(5)));
        if (codice2.isEmpty())
            codice2 = codice;
        else if (codice2 == u"CONTO"_s)
            codice2 = (incasso ? u"E"_s : u"U"_s) + base::InteroInCifreFisse(numConto, 4);
        if (!senzaSuffisso)
            suffisso = u' ' + (incasso ? u"su"_s : u"da"_s) + u' ' + conto;
        const int conto2 = imp.ContoIncassiPagamenti;
        // The counter-movement is always a single movement (no document rows) for the same amount.
        // Its failure is recorded only for an account above 0.
        if (!AccodaRegistrazione(giorno, mese, anno, conto2, progressivo, codice2, nota + suffisso,
                                 importo, false) &&
            conto2 > 0)
            st.ElencoContiFalliti += quoted(DescrizioneContoN(conto2));
    }
    // Only the first movement's result is returned; a failed counter-movement shows up only in
    // ElencoContiFalliti.
    return scritto;
}

}  // namespace cashbook

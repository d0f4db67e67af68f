/*
 * Holds the multiple-registration window as a DatiRegMultipla and turns it into cash-book
 * movements. RecordRegMultipla writes a form as a 30-field record and CaricaRecordRegMultipla
 * reads it back. Those records serve as per-type templates, packed two to a line in the last-use
 * state, and as entries appended to the model list and the yearly summary. InizializzaRegMultipla,
 * AzzeraRegMultipla and ImpostaTipoRegMultipla set the ticks and accounts a type starts with,
 * while RicalcolaImportiRegMultipla and SaldoRegMultipla derive amounts from one another.
 * RegistraRegMultipla then writes one movement per ticked line through RegistraMovimento.
 */
#include "cashbook/registrazioni_multiple.h"

#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ultima.h"
#include "cashbook/lista_conti.h"
#include "cashbook/liste_registrazioni.h"
#include "cashbook/registrazioni.h"
#include "platform/state_reset.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

// Read from the settings on each call, so a changed amount picture applies to the next parse or
// format.
int codiceImporti()
{
    return base::impostazioni().TipoArrImportiPN;
}

// errore is handed on to TestoInNumeroErr; callers share one flag across several amounts and check
// it once at the end.
double valore(const QString& testo, bool& errore)
{
    return base::TestoInNumeroErr(testo, codiceImporti(), errore);
}

// Rounds by the amount picture first, then formats with the same code.
QString formatta(double x)
{
    const int code = codiceImporti();
    return base::FormattaNumero(code, true, base::ArrotondaTipo(code, true, x));
}

QString dataBreve(const QDate& d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

// Only an upper- or lower-case "S" ticks; any other text, blank included, reads as unticked.
bool spunta(const QString& campo)
{
    return campo == u"S"_s || campo == u"s"_s;
}

// Annotation suffixes indexed by RigaReg; outside the Documenti type, line B borrows line A's
// suffix in RegistraRegMultipla.
const std::array<QString, NumeroRigheReg> suffissi = {u" (Imp)"_s, u" ***IVA***"_s, u" (Tot)"_s,
                                                      u" (Acc)"_s, u" (Saldo)"_s};

}  // namespace

// One instance for the process; the StateReset created on first call assigns a default
// StatoRegMultipla back when platform state is reset.
StatoRegMultipla& statoRegMultipla()
{
    static const platform::StateReset reset{[] { statoRegMultipla() = {}; }};
    static StatoRegMultipla s;
    return s;
}

namespace {

/// The line of the last-use state holding the template of tipo, and the template's place
/// on it (0 first, 1 second).
QString& rigaModello(int tipo, int& parte)
{
    const int t = std::clamp(tipo, 0, 3);
    parte = t % 2;
    return base::ultima().RigheModelliRegMultipla.at(std::size_t(t / 2));
}

// Takes the part's CampiRegistrazione fields out of the '|'-separated line; a short or empty line
// gives missing or blank fields, and all blank means no template.
QString modelloDaRiga(const QString& riga, int parte)
{
    const QStringList campi =
        riga.split(u'|').mid(qsizetype(parte) * CampiRegistrazione, CampiRegistrazione);
    if (std::all_of(campi.cbegin(), campi.cend(), [](const QString& c) { return c.isEmpty(); }))
        return {};
    return RecordRegistrazione(campi);
}

}  // namespace

QString ModelloRegMultipla(int tipo)
{
    int parte = 0;
    const QString& riga = rigaModello(tipo, parte);
    return modelloDaRiga(riga, parte);
}

// Both templates are read back and the line rebuilt, so the other type sharing the line keeps its
// template; a blank record clears this slot, and two blank slots empty the line.
void ImpostaModelloRegMultipla(int tipo, const QString& record)
{
    int parte = 0;
    QString& riga = rigaModello(tipo, parte);
    std::array<QString, 2> modelli{modelloDaRiga(riga, 0), modelloDaRiga(riga, 1)};
    modelli.at(std::size_t(parte)) = base::StringaVuota(record) ? QString() : record;
    // An empty template beside a saved one keeps its place as empty fields.
    riga = modelli[0].isEmpty() && modelli[1].isEmpty()
               ? QString()
               : RecordRegistrazione(CampiRecord(modelli[0])) +
                     RecordRegistrazione(CampiRecord(modelli[1]));
}

// Compares NumeroVoceConto of each entry with numero; the first match wins, and an unmatched
// number leaves the account unselected.
QString VoceContoNumero(const QStringList& voci, const QString& numero)
{
    for (const QString& v : voci)
        if (NumeroVoceConto(v) == numero)
            return v;
    return {};
}

bool ImportoVisibile(const DatiRegMultipla& d, int riga)
{
    return d.righe.at(std::size_t(riga)).attiva;
}

bool PercentualeIvaVisibile(const DatiRegMultipla& d)
{
    return d.righe[RigaB].attiva && d.tipo == TipoDocumenti;
}

bool AggiornaPagVisibile(const DatiRegMultipla& d, int riga)
{
    return d.righe.at(std::size_t(riga)).attiva && base::impostazioni().RegIncassiPagamentiOk &&
           d.tipo == TipoDocumenti;
}

// Field order, which CaricaRecordRegMultipla reads back: operation, date, reference; line A tick,
// amount, account number, code; line B adds the rate after its tick; line C as A; lines D and E
// add their payment date after the amount; then the D and E counter-movement ticks, reference-only
// and the type: 3+4+5+4+5+5+4 = 30. Accounts are stored by number alone.
QString RecordRegMultipla(const DatiRegMultipla& d)
{
    const auto& r = d.righe;
    const auto sn = [](bool b) { return base::BoolSN(b); };
    const auto conto = [](const RigaRegMultipla& x) { return NumeroVoceConto(x.conto); };
    QStringList campi{d.tipoOperazione, dataBreve(d.data), d.riferimento};
    campi << sn(r[RigaA].attiva) << r[RigaA].importo << conto(r[RigaA]) << r[RigaA].codice;
    campi << sn(r[RigaB].attiva) << d.percIva << r[RigaB].importo << conto(r[RigaB])
          << r[RigaB].codice;
    campi << sn(r[RigaC].attiva) << r[RigaC].importo << conto(r[RigaC]) << r[RigaC].codice;
    for (const int i : {RigaD, RigaE})
        campi << sn(r[i].attiva) << r[i].importo << dataBreve(r[i].data) << conto(r[i])
              << r[i].codice;
    campi << sn(r[RigaD].aggiornaPag) << sn(r[RigaE].aggiornaPag) << sn(d.soloRiferimento)
          << QString::number(d.tipo);
    return RecordRegistrazione(campi);
}

void CaricaRecordRegMultipla(DatiRegMultipla& d, const QString& record, const QStringList& voci)
{
    if (record.isEmpty())
        return;
    const QStringList c = CampiRecord(record);
    int i = 0;
    // c.value gives an empty string past the end, so a shorter record leaves the remaining fields
    // blank and unticked.
    const auto next = [&] { return c.value(i++); };
    d.tipoOperazione = next();
    (void)next();  // the registration date stays
    d.riferimento = next();
    // Same walk as RecordRegMultipla: B reads the rate before its amount, D and E skip their
    // payment date after the amount.
    for (int riga = RigaA; riga < NumeroRigheReg; ++riga) {
        RigaRegMultipla& r = d.righe.at(std::size_t(riga));
        r.attiva = spunta(next());
        if (riga == RigaB)
            d.percIva = next();
        r.importo = next();
        if (riga == RigaD || riga == RigaE)
            (void)next();  // the payment date stays
        r.conto = VoceContoNumero(voci, next());
        r.codice = next();
    }
    d.righe[RigaD].aggiornaPag = spunta(next());
    d.righe[RigaE].aggiornaPag = spunta(next());
    d.soloRiferimento = spunta(next());
    // A non-numeric or out-of-range type is clamped into Documenti..Altro; ImpostaTipoRegMultipla
    // then overrides the stored ticks for Versamenti.
    d.tipo = std::clamp(base::TestoInIntero(next()), int(TipoDocumenti), int(TipoAltro));
    ImpostaTipoRegMultipla(d);
}

// Other types keep whatever ticks the caller or the record set.
void ImpostaTipoRegMultipla(DatiRegMultipla& d)
{
    if (d.tipo != TipoVersamenti)
        return;
    d.soloRiferimento = false;
    d.righe[RigaA].attiva = true;
    d.righe[RigaB].attiva = false;
    d.righe[RigaC].attiva = false;
    d.righe[RigaD].attiva = false;
    d.righe[RigaE].attiva = true;
}

void InizializzaRegMultipla(DatiRegMultipla& d, const QStringList& voci)
{
    // Versamenti first clears every account, code and the rate, so lines B to D keep nothing from
    // another type; the other types keep the codes of lines A, B, C and E, and all but Documenti
    // keep their previous rate.
    if (d.tipo == TipoVersamenti)
        AzzeraRegMultipla(d);
    d.tipoOperazione.clear();
    d.riferimento.clear();
    for (RigaRegMultipla& r : d.righe)
        r.importo.clear();
    d.righe[RigaD].codice.clear();
    d.righe[RigaA].attiva = true;
    d.righe[RigaB].attiva = d.tipo != TipoVersamenti;
    d.righe[RigaC].attiva = d.tipo == TipoDocumenti || d.tipo == TipoAltro;
    d.righe[RigaD].attiva = false;
    d.righe[RigaE].attiva = true;
    d.righe[RigaD].aggiornaPag = false;
    d.righe[RigaE].aggiornaPag = d.tipo == TipoDocumenti || d.tipo == TipoAltro;
    d.soloRiferimento = false;

    // Account numbers for lines A..E; an empty number leaves that line's account as it is, and a
    // number missing from voci leaves it unselected.
    std::array<QString, NumeroRigheReg> conti;
    switch (d.tipo) {
        case TipoDocumenti:
            conti = {u"04"_s, u"05"_s, u"06"_s, u"01"_s, u"01"_s};
            // The rate of the settings, which new document rows take as well.
            d.percIva = base::FormattaNumero(
                TipoArrPercIva, true,
                base::ArrotondaTipo(TipoArrPercIva, true, base::impostazioni().AliquotaIvaDefault));
            break;
        case TipoVersamenti:
            conti = {u"01"_s, {}, {}, {}, u"02"_s};
            break;
        default:
            conti = {u"02"_s, u"02"_s, u"01"_s, u"01"_s, u"01"_s};
            break;
    }
    for (std::size_t i = 0; i < conti.size(); ++i)
        if (!conti[i].isEmpty())
            d.righe[i].conto = VoceContoNumero(voci, conti[i]);
}

// Every line is ticked except D; the type and both kinds of date are left as they are.
void AzzeraRegMultipla(DatiRegMultipla& d)
{
    d.tipoOperazione.clear();
    d.riferimento.clear();
    d.percIva.clear();
    for (RigaRegMultipla& r : d.righe) {
        r.importo.clear();
        r.conto.clear();
        r.codice.clear();
        r.attiva = true;
    }
    d.righe[RigaD].attiva = false;
    d.righe[RigaD].aggiornaPag = false;
    d.righe[RigaE].aggiornaPag = true;
    d.soloRiferimento = false;
}

void CaricaModelloRegMultipla(DatiRegMultipla& d, const QStringList& voci)
{
    const QString modello = ModelloRegMultipla(d.tipo);
    if (base::StringaVuota(modello)) {
        InizializzaRegMultipla(d, voci);
        return;
    }
    // A template of another type would change the type it is loaded for.
    const int tipo = d.tipo;
    CaricaRecordRegMultipla(d, modello, voci);
    if (d.tipo != tipo) {
        d.tipo = tipo;
        ImpostaTipoRegMultipla(d);
    }
}

void SalvaModelloRegMultipla(const DatiRegMultipla& d)
{
    // Also records the type in statoRegMultipla.
    ImpostaModelloRegMultipla(d.tipo, RecordRegMultipla(d));
    statoRegMultipla().TipoRegMultipla = d.tipo;
}

// Example in Documenti with conIva, B and C ticked: A "100" and rate "22" give VAT 22, written to
// B, then C, D and E all become 122. Without conIva, B's own amount is read. With C unticked, D
// copies A's text and E copies B's, each only when its source line is ticked. Altro is left
// untouched.
void RicalcolaImportiRegMultipla(DatiRegMultipla& d, bool conIva, bool segnala)
{
    if (d.tipo == TipoAltro)
        return;
    auto& r = d.righe;
    bool errore = false;
    const double a = valore(r[RigaA].importo, errore);
    double iva = 0;
    if (r[RigaB].attiva) {
        if (conIva && d.tipo == TipoDocumenti && !base::StringaVuota(d.percIva)) {
            const double perc = base::TestoInNumeroErr(d.percIva, TipoArrPercIva, errore);
            // Percentage of amount A, rounded by the amount picture before it is added into the
            // total.
            iva = base::ArrotondaTipo(codiceImporti(), true, perc * a / 100);
            r[RigaB].importo = formatta(iva);
        } else {
            iva = valore(r[RigaB].importo, errore);
        }
    }
    if (ImportoVisibile(d, RigaC)) {
        r[RigaC].importo = formatta(a + iva);
        r[RigaD].importo = r[RigaC].importo;
        r[RigaE].importo = r[RigaC].importo;
    } else {
        if (ImportoVisibile(d, RigaA))
            r[RigaD].importo = r[RigaA].importo;
        if (ImportoVisibile(d, RigaB))
            r[RigaE].importo = r[RigaB].importo;
    }
    base::statoNumeri().UltimoTestoErrato.clear();
    if (errore && segnala)
        base::ErroreTr(u"Dati numerici errati"_s);
}

// E first takes A; then, for Documenti and Contropartite with D ticked, it becomes C less D, or A
// less D when C is unticked: C 122 and D 22 give E 100. SottraiTesti works on the texts with the
// amount picture.
void SaldoRegMultipla(DatiRegMultipla& d)
{
    auto& r = d.righe;
    if (ImportoVisibile(d, RigaA))
        r[RigaE].importo = r[RigaA].importo;
    if ((d.tipo != TipoDocumenti && d.tipo != TipoContropartite) || !ImportoVisibile(d, RigaD))
        return;
    const int code = codiceImporti();
    if (ImportoVisibile(d, RigaC))
        r[RigaE].importo = base::SottraiTesti(r[RigaC].importo, r[RigaD].importo, code);
    else if (ImportoVisibile(d, RigaA))
        r[RigaE].importo = base::SottraiTesti(r[RigaA].importo, r[RigaD].importo, code);
}

bool numeroRegOk(const QString& testo, int codice)
{
    double x = 0;
    // A blank text passes, so an unfilled amount is not reported as a problem.
    return base::StringaVuota(testo) || base::TestoInNumeroOk(testo, x, codice);
}

QStringList ProblemiRegMultipla(const DatiRegMultipla& d)
{
    QStringList problemi;
    // Each message is added at most once, however many lines share the fault; the account message
    // precedes the numeric one, which is added after the loop.
    const auto aggiungi = [&problemi](const QString& p) {
        if (!problemi.contains(p))
            problemi.append(p);
    };
    bool numeriErrati = false;
    for (const RigaRegMultipla& r : d.righe) {
        if (!r.attiva)
            continue;
        if (base::StringaVuota(r.codice) || base::StringaVuota(r.conto))
            aggiungi(u"Conti e/o codici movimento non definiti"_s);
        if (!numeroRegOk(r.importo, codiceImporti()))
            numeriErrati = true;
    }
    // An amount that cannot be read would be registered as 0 and reported only afterwards.
    if (numeriErrati)
        aggiungi(u"Dati numerici errati"_s);
    return problemi;
}

bool ControllaRegMultipla(const DatiRegMultipla& d)
{
    const QStringList problemi = ProblemiRegMultipla(d);
    if (problemi.isEmpty())
        return true;
    // Each problem is translated on its own, then all are shown as one message, one per line.
    QStringList tradotti;
    for (const QString& p : problemi)
        tradotti.append(base::TraduciFrase(p));
    base::MostraErrore(tradotti.join(u'\n'));
    return false;
}

EsitoRegMultipla RegistraRegMultipla(const DatiRegMultipla& d, int annoRiepilogo,
                                     bool aggiornaElenco)
{
    EsitoRegMultipla esito;
    StatoRegistrazioni& reg = statoRegistrazioni();
    // Cleared first, so esito.contiFalliti names only the accounts of this registration; primo is
    // the progressive number the first movement takes.
    reg.ElencoContiFalliti.clear();
    esito.primo = base::statoRoutineVarie().NumProgrPN;

    bool errore = false;
    QString radice = d.tipoOperazione;
    if (!d.riferimento.isEmpty())
        radice += u" Rif. "_s + d.riferimento;
    // E's counter-movement needs its control shown (receipts/payments setting on and Documenti) as
    // well as ticked; D's follows its own tick alone.
    const bool pagE = AggiornaPagVisibile(d, RigaE) && d.righe[RigaE].aggiornaPag;

    QString log;
    for (int i = RigaA; i < NumeroRigheReg; ++i) {
        const RigaRegMultipla& r = d.righe.at(std::size_t(i));
        if (!r.attiva)
            continue;
        const bool pagamento = i == RigaD || i == RigaE;
        // Lines D and E are dated on their own payment date, the others on the registration date.
        const QDate data = pagamento ? r.data : d.data;
        const double importo = valore(r.importo, errore);
        QString nota = radice;
        // The annotation is the operation, " Rif. " and the reference, then the line's suffix
        // unless reference-only: operation "Vendita", reference "12", line C gives "Vendita Rif.
        // 12 (Tot)".
        if (!d.soloRiferimento)
            nota += (i == RigaB && d.tipo != TipoDocumenti) ? suffissi[RigaA]
                                                            : suffissi.at(std::size_t(i));
        const bool contropartita = i == RigaD ? r.aggiornaPag : (i == RigaE && pagE);
        QString suffisso;
        (void)RegistraMovimento(data.day(), data.month(), data.year(), 0, r.codice, nota, r.conto,
                                importo, pagamento && contropartita, false, d.soloRiferimento,
                                pagamento, false, 0, suffisso);
        // The log keeps the amount text as typed, not the parsed value.
        log += r.conto + u'-' + r.codice + u':' + r.importo + u'/';
    }
    // One less than the next number, so with no ticked line ultimo is primo - 1.
    esito.ultimo = base::statoRoutineVarie().NumProgrPN - 1;
    esito.contiFalliti = reg.ElencoContiFalliti;

    // Only a named operation is kept: once in the model list under -1 when aggiornaElenco, and
    // always in the summary of annoRiepilogo.
    if (!base::StringaVuota(d.tipoOperazione)) {
        const QString record = RecordRegMultipla(d);
        if (aggiornaElenco)
            (void)AccodaTabPN(record, -1);
        (void)AccodaTabPN(record, annoRiepilogo);
    }
    base::statoNumeri().UltimoTestoErrato.clear();
    if (errore)
        base::ErroreTr(u"Dati numerici errati"_s);

    // When MessaggioRegistrazioniPN returns false for primo, the plain confirmation is shown
    // instead.
    if (!esito.contiFalliti.isEmpty())
        base::MostraErrore(u"Registrazione non effettuata sui conti:"_s + esito.contiFalliti);
    else if (!base::MessaggioRegistrazioniPN(esito.primo))
        base::MessaggioTr(u"Registrazione effettuata"_s);

    esito.testoLog =
        u"Reg. multipla ["_s + log + u']' + base::EtichettaRegistrazionePN(esito.primo);
    base::AccodaLogModulo(5, esito.testoLog, 61);
    return esito;
}

}  // namespace cashbook

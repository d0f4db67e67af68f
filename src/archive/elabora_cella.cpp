/*
 * Processes the cells of the insert grid kept in statoInser(): posizioniRighe gives each row's
 * field position, valoriRighe the row values and valoriCompleti the value of every field by
 * position. ElaboraCella takes a row's value through shortcuts, the town lookup, field formulas,
 * type normalisation and the fiscal and duplicate checks, writing it back with
 * ScriviValoreCampoInser. RicalcolaCampiCalcolatiInser and CalcolaFormulaCampo work out the
 * computed fields. The rest gives automatic numeric and barcode values, the towns whose key starts
 * with a typed text, and the length shown for the current cell.
 */
#include "archive/elabora_cella.h"

#include "archive/calcolati.h"
#include "archive/campi.h"
#include "archive/codici_automatici.h"
#include "archive/comuni.h"
#include "archive/controlli_fiscali.h"
#include "archive/elementi.h"
#include "archive/inserimento.h"
#include "archive/macro.h"
#include "archive/motore_record.h"
#include "archive/opzioni.h"
#include "archive/trasformazioni.h"
#include "base/calcolatrice.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/cp1252.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

const INF_CAMPI* campo(int pos)
{
    const RecArchivio* arc = statoInser().ArchivioInser;
    // Positions are limited both by the archive's Arita and by MaxCampiArchivio; DatiCampi is
    // indexed by the position itself.
    if (!arc || !PosizioneValida(pos, qMin(arc->Arita, MaxCampiArchivio)))
        return nullptr;
    return &arc->DatiCampi[std::size_t(pos)];
}

bool formulaApplicabile(const QString& formula)
{
    return formula.startsWith(u'=') || formula.contains(u'[');
}

/// One computed cell: true when its value changed.
bool ricalcolaCella(int pos, QString& cella)
{
    const INF_CAMPI* c = campo(pos);
    if (!c)
        return false;
    // The rule of every other writer of the record (a rewrite, the stock posting): "#" only
    // fills an empty field, any other formula follows its values. The save stores what is shown.
    if (!cella.trimmed().isEmpty() && c->LFORM.startsWith(u'#'))
        return false;
    if (!formulaApplicabile(c->LFORM))
        return false;
    QString nuovo = CalcolaFormulaCampo(pos, cella, c->LFORM);
    // The cell shows what the save can store: a number loses its thousands separators first,
    // as a typed one does, and any longer value is cut here, on screen, not in the file.
    if (nuovo.size() > c->LunghCampo && c->NUMOK == 1) {
        nuovo.replace(u'.', u' ');
        nuovo.remove(u' ');
    }
    nuovo = nuovo.left(qMax(c->LunghCampo, 0));
    // An empty value and "0" count as the same value.
    const bool cambiato = nuovo != cella && cella + nuovo != u"0"_s;
    cella = nuovo;
    return cambiato;
}

/// The town field's lookup: a single match of the table when no window chooses.
bool cercaComune(const QString& comune, RisultatoComune& risultato)
{
    const auto& hook = serviziInserimento().cercaComune;
    // A hook set by the interface chooses among the candidates; without it, only a single match in
    // the family-1 table counts.
    if (hook)
        return hook(comune, risultato);
    risultato = CercaComuneFile(comune, 1);
    return risultato.trovato;
}

}  // namespace

bool NazioneEstera()
{
    const RecArchivio* arc = statoInser().ArchivioInser;
    const int numero = NumeroCampoPaese(arc);
    if (numero <= 0 || PosizioneCampo(arc, numero) <= 0)
        return false;
    return PaeseEsteroOk(ValoreCampoNumInser(numero).trimmed().toUpper());
}

bool ElaboraCella(bool avanza, bool segnaModificato, bool lookupComune, int riga)
{
    StatoInser& s = statoInser();
    // guardia makes a nested call during processing return false at once, with nothing changed.
    if (s.guardia)
        return false;
    s.guardia = true;
    RecArchivio* arc = s.ArchivioInser;
    const int p = riga >= 0 && std::size_t(riga) < s.posizioniRighe.size()
                      ? s.posizioniRighe[std::size_t(riga)]
                      : 0;
    const INF_CAMPI* c = campo(p);
    if (c) {
        QString v = s.valoriRighe.value(riga);
        const QString senzaPiu = QString(v).remove(u"++"_s);
        // Shortcuts: "+" on any row but the first takes the value of the row above; a text with
        // "++" and only digits besides, e.g. "3++", takes the value of row 3 (index 2). Only text
        // without a shortcut is cleaned of unprintable characters and trimmed.
        if (riga > 0 && v == u"+"_s) {
            v = s.valoriRighe.value(riga - 1);
        } else if (v.contains(u"++"_s)) {
            if (!senzaPiu.isEmpty() && base::HaSoloCifre(senzaPiu)) {
                const int n = senzaPiu.toInt();
                if (n >= 1 && n <= s.valoriRighe.size())
                    v = s.valoriRighe.value(n - 1);
            }
        } else {
            v = base::TogliSpazi(base::SoloStampabili(v));
        }
        const bool estero = NazioneEstera();
        if (segnaModificato)
            s.ModificatoInser = true;

        // The lookup runs only for a domestic record, when asked, on the town field and with a
        // value. On a match the cell takes the table's name, and province, postcode and region are
        // filled, with the country set to "IT" too when a region was found.
        if (!estero && lookupComune && p == s.ruoli.comune && !v.isEmpty()) {
            RisultatoComune r;
            if (cercaComune(v, r)) {
                v = r.ComuneTrovato.trimmed();
                s.valoriRighe[riga] = v;
                ImpostaCampoNumInser(r.ProvinciaTrovata, 5);
                ImpostaCampoNumInser(r.CapTrovato, 6);
                ImpostaCampoNumInser(r.RegioneTrovata, 7);
                if (!r.RegioneTrovata.isEmpty())
                    ImpostaCampoNumInser(u"IT"_s, 50);
            }
        }
        ScriviValoreCampoInser(p, v);

        // Formulas may change this cell too, so its value is read again after them.
        if (s.InserOk || s.ModificaOk) {
            RicalcolaCampiCalcolatiInser();
            v = s.valoriRighe.value(riga);
        }

        if (c->NUMOK == 1) {
            v = base::RiformattaCampoNumero(v, c->ARRNM);
            // A number whose formatting makes it longer than the field loses its '.' separators
            // and blanks.
            if (v.size() > c->LunghCampo) {
                v.replace(u'.', u' ');
                v.remove(u' ');
            }
        } else if (c->NUMOK == 2) {
            // Dates are normalised, with a short year when the field is 8 characters long.
            v = base::DataAnnoCorto(base::NormalizzaDataOVuota(v), c->LunghCampo == 8);
        } else if (c->ARRNM > 0) {
            v = NormalizzaValoreCampo(arc, v, p);
        }

        const RuoliCampiInser& ruoli = s.ruoli;
        if ((p == ruoli.partitaIva || p == ruoli.codiceFiscale || p == ruoli.coloreArticolo) &&
            v.size() > c->LunghCampo)
            v.remove(u' ');
        // Cut to the field length, never below 0, and written again so the stored value is the one
        // shown.
        v = v.left(qMax(c->LunghCampo, 0));
        ScriviValoreCampoInser(p, v);

        QString t = v;
        t.remove(u' ');
        // Empty values, foreign records and the placeholders of eleven 0s or eleven 9s are not
        // checked.
        if (!t.isEmpty() && !estero && t != u"00000000000"_s && t != u"99999999999"_s) {
            bool ivaErrata = false;
            bool cfErrato = false;
            if (p == ruoli.partitaIva)
                ivaErrata = !PartitaIvaValida(t);
            if (p == ruoli.codiceFiscale) {
                v = v.toUpper();
                ScriviValoreCampoInser(p, v);
                const QString tm = t.toUpper();
                // An all-digit value is not reported as a wrong fiscal code.
                cfErrato = !CodiceFiscaleValido(tm) && (tm.isEmpty() || !base::HaSoloCifre(tm));
            }
            // When one field holds both roles, the value is wrong only if it fails both checks: a
            // valid VAT number or a valid fiscal code passes.
            if (ruoli.partitaIva != ruoli.codiceFiscale) {
                if (ivaErrata)
                    base::ErroreTr(u"Partita IVA errata"_s);
                if (cfErrato)
                    base::ErroreTr(u"Codice Fiscale errato"_s);
                if (ivaErrata || cfErrato)
                    avanza = false;
            } else if (ivaErrata && cfErrato) {
                base::ErroreTr(u"Dati Fiscali errati"_s);
                avanza = false;
            }
        }

        if (p == ruoli.coloreArticolo) {
            const int n = base::NumeroDopoCancelletto(t).toInt();
            // Only a number above 100 after the '#' is kept as the article colour; anything else
            // sets -1.
            s.coloreArticolo = n > 100 ? n : -1;
        }

        bool duplicato = false;
        if (p == ruoli.duplicato1 && !v.isEmpty())
            duplicato = ElementoDuplicato(arc, v, QString());
        // The second check runs only when the first found no duplicate.
        if (!duplicato && p == ruoli.duplicato2 && !v.isEmpty())
            duplicato = ElementoDuplicato(arc, QString(), v);
        if (duplicato) {
            base::ErroreTr(u"ATTENZIONE, \""_s + NomeElementoArchivio(arc) + u"\" duplicato ["_s +
                           v + u']');
            avanza = false;
        }
    }
    s.guardia = false;
    // false keeps the cursor on the cell: every reported error clears avanza.
    return avanza;
}

bool ElaboraCellaCorrente(bool avanza, bool segnaModificato, bool lookupComune)
{
    return ElaboraCella(avanza, segnaModificato, lookupComune, statoInser().rigaCorrente);
}

void RicalcolaCampiCalcolatiInser()
{
    StatoInser& s = statoInser();
    // Passes repeat until none changes a cell, so a formula that reads another computed field
    // settles; MaxPassateFormule bounds the passes when formulas feed each other in a loop.
    for (int passata = 0; passata < MaxPassateFormule; ++passata) {
        bool cambiato = false;
        for (std::size_t r = 0; r < s.posizioniRighe.size(); ++r) {
            QString cella = s.valoriRighe.value(qsizetype(r));
            if (ricalcolaCella(s.posizioniRighe[r], cella)) {
                cambiato = true;
            }
            s.valoriRighe[qsizetype(r)] = cella;
        }
        // Index r of valoriCompleti holds the field at position r+1.
        for (int r = 0; r < s.valoriCompleti.size(); ++r) {
            QString cella = s.valoriCompleti[r];
            if (ricalcolaCella(r + 1, cella))
                cambiato = true;
            s.valoriCompleti[r] = cella;
        }
        if (!cambiato)
            return;
    }
}

QString CalcolaFormulaCampo(int pos, const QString& corrente, const QString& formula)
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    QString f;
    SostituisciMacroDoc(base::Maiuscolo(formula), {}, {}, f, {}, {});
    // Brings valoriCompleti up to date with the grid before the field values are read from it.
    CopiaGrigliaInCompleta();
    const int arita = arc ? qMin(arc->Arita, MaxCampiArchivio) : 0;
    for (int i = 1; i <= arita && f.contains(u'['); ++i) {
        const QString chiave = u'[' + base::Maiuscolo(NomeCampoPos(arc, i)) + u']';
        qsizetype at = f.indexOf(chiave);
        if (at < 0)
            continue;
        // The value is trimmed and loses '%'; an empty numeric field counts as "0", so the
        // expression stays complete.
        QString valore = s.valoriCompleti.value(i - 1).trimmed().remove(u'%');
        if (arc->DatiCampi[std::size_t(i)].NUMOK == 1) {
            valore = base::NormalizzaDecimali(valore);
            if (valore.isEmpty())
                valore = u"0"_s;
        }
        while (at >= 0) {
            f.replace(at, chiave.size(), valore);
            // The search resumes after the inserted value, so a value that contains the key is not
            // expanded again.
            at = f.indexOf(chiave, at + valore.size());
        }
    }
    if (f.startsWith(u'#'))
        f = f.mid(1).trimmed();
    bool testo = false;
    bool soloPositivo = false;
    if (!f.isEmpty()) {
        // Read after the macros and fields are replaced: "RISPOS" keeps the current value unless
        // the result is above 0; "COD(" and a leading '[' or '=' make the result text, with the
        // first character of the latter dropped.
        if (f.startsWith(u"RISPOS"_s)) {
            f = f.mid(6).trimmed();
            soloPositivo = true;
        } else if (f.startsWith(u"COD("_s)) {
            f = CodificaCifre(f);
            testo = true;
        } else if (f.startsWith(u'[') || f.startsWith(u'=')) {
            f = f.mid(1).trimmed();
            testo = true;
        }
        const INF_CAMPI* c = campo(pos);
        if (!testo && c && c->NUMOK == 1) {
            int posizione = 0;
            int codice = 0;
            // E.g. "[QTA]*[PREZZO]" with 2 and 3 becomes "2*3" and is shown as 6 with the field's
            // decimals; a failed calculation leaves the expression text as the result.
            const double x = base::CalcolaEspressione(f, posizione, codice);
            if (codice == base::CalcoloOk)
                f = soloPositivo && x <= 0 ? corrente : base::FormattaNumero(c->ARRNM, true, x);
        }
    }
    return f;
}

QString CodiceAutomaticoTesto(bool daGeneratore)
{
    StatoInser& s = statoInser();
    RecArchivio* arc = s.ArchivioInser;
    if (!arc)
        return {};
    const int pos = arc->DAT.NUMC_CODICE_AUT;
    // The length is the field's own, capped by LUNG_CODICE_AUT, and 0 when the position is
    // invalid.
    int l = PosizioneValida(pos, arc->Arita) ? arc->DatiCampi[std::size_t(pos)].LunghCampo : 0;
    l = qMin(l, arc->DAT.LUNG_CODICE_AUT);
    double numero = 0;
    if (daGeneratore) {
        numero = ProssimoCodiceNumerico(*arc, l);
    } else {
        numero = s.opzioni.codiceAut;
        // The code given is the option's value before the increment.
        s.opzioni.codiceAut += 1;
    }
    // Formatted with no decimals and passed to ZeriASinistra with the length l.
    return base::ZeriASinistra(base::FormattaNumero(0, false, numero), l);
}

void AssegnaCodiciAutomatici(bool daGeneratore)
{
    StatoInser& s = statoInser();
    RecArchivio* arc = s.ArchivioInser;
    if (!arc)
        return;
    if (arc->DAT.InserCodAutoOk && PosizioneValida(arc->DAT.NUMC_CODICE_AUT, arc->Arita))
        ScriviValoreCampoInser(arc->DAT.NUMC_CODICE_AUT, CodiceAutomaticoTesto(daGeneratore));
    // The barcode's result is not looked at here.
    if (arc->DAT.InsCodBarAutoOk)
        static_cast<void>(AssegnaCodiceBarre());
}

bool AssegnaCodiceBarre()
{
    RecArchivio* arc = statoInser().ArchivioInser;
    if (!arc)
        return false;
    // On a single station the last code is kept only in the shared options: a code given while
    // they cannot be written would be given again at the next start.
    if (!base::impostazioni().MultiutenteOk && arc->opzioniCondiviseIlleggibili &&
        arc->DAT.InsCodBarAutoOk && PosizioneValida(arc->DAT.NumCCodBarAuto, arc->Arita)) {
        base::ErroreTrPiuTr(u"Codice a barre non assegnato: il file "_s,
                            PercorsoOpzioniCondivise(arc->NOME_ARCH7),
                            u" delle opzioni dell'archivio non è stato letto"_s);
        return false;
    }
    // Kept so that, on a single station, a counter that could not be saved is put back.
    const double prima = arc->DAT.UltimoCodBar;
    if (!ProssimoCodiceBarre(*arc))
        return false;
    // A code whose counter could not be kept would be given again at the next start.
    if (!SalvaOpzioniCondivise(*arc) && !base::impostazioni().MultiutenteOk) {
        arc->DAT.UltimoCodBar = prima;
        return false;
    }
    ScriviValoreCampoInser(arc->DAT.NumCCodBarAuto,
                           base::FormattaNumero(0, false, arc->DAT.UltimoCodBar));
    return true;
}

std::vector<RisultatoComune> ComuniCandidati(const QString& comune, int famiglia)
{
    std::vector<RisultatoComune> out;
    const QString chiave = ChiaveRicercaComune(comune);
    if (chiave.isEmpty())
        return out;
    const FileComuni file = NomeFileComuni(famiglia);
    QFile f(file.percorso);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    std::vector<RecordComune> record;
    // A damaged table offers the records read before the damage.
    (void)LeggiRecordComuni(f.readAll(), file.dimensioneRecord, record);
    for (const RecordComune& r : record) {
        if (r.stato == 'A')
            continue;
        const QString nome =
            platform::decodeCp1252(r.testo.left(file.W)).replace(u'+', u' ').trimmed();
        if (!ChiaveComune(nome).startsWith(chiave))
            continue;
        RisultatoComune c;
        c.trovato = true;
        c.ComuneTrovato = nome;
        c.ProvinciaTrovata = platform::decodeCp1252(r.testo.mid(file.W, 2)).trimmed();
        c.CapTrovato = platform::decodeCp1252(r.testo.mid(file.W + 2, 5)).trimmed();
        c.RegioneTrovata = RegioneProvincia(c.ProvinciaTrovata);
        out.push_back(c);
    }
    return out;
}

IndicatoreLunghezzaInser IndicatoreLunghezza()
{
    const StatoInser& s = statoInser();
    return IndicatoreLunghezza(s.valoriRighe.value(s.rigaCorrente));
}

IndicatoreLunghezzaInser IndicatoreLunghezza(const QString& valore)
{
    StatoInser& s = statoInser();
    IndicatoreLunghezzaInser out;
    const int riga = s.rigaCorrente;
    const int p = riga >= 0 && std::size_t(riga) < s.posizioniRighe.size()
                      ? s.posizioniRighe[std::size_t(riga)]
                      : 0;
    const INF_CAMPI* c = campo(p);
    if (!c)
        return out;
    const int n = int(valore.size());
    out.testo = u"Lung. "_s + base::InteroInTesto(n) + u'/' + base::InteroInTesto(c->LunghCampo);
    out.troppoLungo = n > c->LunghCampo;
    // Beeps only while the value is too long and longer than the last length shown: with a field
    // of 10, typing the 11th and 12th characters beeps, while deleting back to 11 does not.
    out.beep = out.troppoLungo && n > s.lunghezzaMostrata;
    s.lunghezzaMostrata = n;
    return out;
}

}  // namespace archive

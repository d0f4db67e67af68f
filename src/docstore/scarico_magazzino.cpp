/*
 * Applies a document's rows to the stock articles and records the matching stock movements.
 * ScaricaMagazzinoDoc opens the article archive and, when no save hook is given, takes the year's
 * movement lock, undoes any interrupted run from its mark and recovers a cut-short append. It then
 * passes each article row to AggiornaArticoloRiga, which edits the article's text (stock, load and
 * sale statistics, supplier and customer history) and queues movements in the ContestoScarico.
 * Without a save hook the edited texts wait in ctx.articoliInSospeso and scriviScarico writes them
 * together with the movement appends in one change; with hooks each article is saved at once and
 * the movements are appended after the archive is closed. RaggruppaRigheDoc merges rows sharing a
 * code, and statoMagazzino and serviziRigheMag hold the shared settings and optional hooks,
 * cleared through platform::StateReset.
 */
#include "docstore/scarico_magazzino.h"

#include "archive/calcolati.h"
#include "archive/campi.h"
#include "archive/file_a1r.h"
#include "archive/motore_record.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "docstore/modifica_record.h"
#include "platform/append_file.h"
#include "platform/state_reset.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <optional>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// AggiornaArticoloRiga skips a row past depth 12 or once 100 of its calls are active, counted in
// ctx.annidati.
constexpr int MaxProfondita = 12;
constexpr int MaxAnnidati = 100;
// Picture of the average sold per day written to field 37.
constexpr int PictureMediaGiorno = 11;

/// Numbers go into record fields without thousands separators.
class SenzaMigliaia {
public:
    // Holds the global SeparatoreMigliaia at 2 while it lives and puts the saved value back in the
    // destructor, so every exit path restores it; copying is deleted so the restore runs once.
    SenzaMigliaia() : m_prima(base::impostazioni().SeparatoreMigliaia)
    {
        base::impostazioni().SeparatoreMigliaia = 2;
    }
    ~SenzaMigliaia() { base::impostazioni().SeparatoreMigliaia = m_prima; }
    SenzaMigliaia(const SenzaMigliaia&) = delete;
    SenzaMigliaia& operator=(const SenzaMigliaia&) = delete;

private:
    int m_prima;
};

// Formats under the separator override and trims the padding the picture adds.
QString testoNumero(int picture, double x)
{
    const SenzaMigliaia s;
    return base::FormattaNumero(picture, false, x).trimmed();
}

/// The field at pos read as a number; a blank field is 0.
bool numeroPos(const archive::RecArchivio* arc, const archive::REC_254& testo, int pos, double& x)
{
    // x is zeroed first, so a blank field succeeds with 0; a non-blank field that does not parse
    // returns ValoreCampoPos's false.
    x = 0;
    if (archive::TestoCampoPosTrim(arc, testo.s, pos).isEmpty())
        return true;
    return archive::ValoreCampoPos(arc, x, testo.s, pos);
}

bool numeroCampo(const archive::RecArchivio* arc, const archive::REC_254& testo, int n, double& x)
{
    return numeroPos(arc, testo, archive::PosizioneCampo(arc, n), x);
}

// A field the archive lacks is skipped; the decimals come from the field and the picture together.
void scriviNumero(const archive::RecArchivio* arc, archive::REC_254& testo, int n, int picture,
                  double x)
{
    if (!archive::EsisteCampo(arc, n))
        return;
    archive::ScriviCampoNum(testo, testoNumero(archive::DecimaliCampoNum(n, picture, arc), x), arc,
                            n);
}

// Copies the trimmed text only when both fields exist; used to shift the purchase history one slot
// along.
void copiaCampo(const archive::RecArchivio* arc, archive::REC_254& testo, int da, int a)
{
    if (archive::EsisteCampo(arc, da) && archive::EsisteCampo(arc, a))
        archive::ScriviCampoNum(testo, archive::TestoCampoNumTrim(testo.s, arc, da), arc, a);
}

/// ChiaveData of the date in a field; 0 when it holds none.
int chiaveDataCampo(const archive::RecArchivio* arc, const archive::REC_254& testo, int n)
{
    // A two-digit year is widened by AnnoQuattroCifre before the key is built, so keys of short
    // and long years compare.
    const QString t = archive::TestoCampoNumTrim(testo.s, arc, n);
    int g = 0;
    int m = 0;
    int a = 0;
    if (t.isEmpty() || !base::TestoInData(t, g, m, a))
        return 0;
    return base::ChiaveData(g, m, base::AnnoQuattroCifre(a));
}

void scriviData(const archive::RecArchivio* arc, archive::REC_254& testo, int n,
                const ContestoScarico& ctx, bool conNumero)
{
    // A position of 0 or less means the archive has no such field. With conNumero and a field
    // longer than 12 characters the document number follows the date, as in the date then "-" then
    // the number.
    const int pos = archive::PosizioneCampo(arc, n);
    if (pos <= 0)
        return;
    QString data;
    archive::FormattaDataCampo(arc, ctx.giorno, ctx.mese, data, pos, ctx.anno);
    if (conNumero && arc->DatiCampi[std::size_t(pos)].LunghCampo > 12)
        data += u'-' + ctx.numero;
    archive::ScriviCampoPos(arc, testo, data, pos);
}

QString codiceArticolo(const archive::RecArchivio* arc, const archive::REC_254& testo)
{
    return archive::TestoCampoNumTrim(testo.s, arc, 1);
}

// Linear walk of the element list from PE through Psucc; the first element whose code matches
// wins, and a null archive or blank code gives null.
archive::ELEM* articoloPerCodice(const archive::RecArchivio* arc, const QString& codice)
{
    const QString c = codice.trimmed();
    if (!arc || c.isEmpty())
        return nullptr;
    for (archive::ELEM* e = arc->PE; e; e = e->Psucc)
        if (archive::codiceElementoUguale(arc, e, c))
            return e;
    return nullptr;
}

// Without the RigaOmaggio hook no row counts as a gift.
bool rigaOmaggio(const ARTC& r)
{
    const auto& f = serviziRigheMag().RigaOmaggio;
    return f ? f(r) : false;
}

// A limit of 0 or less keeps the whole trimmed name.
QString nomeStoria(const QString& nome, int massimo)
{
    return massimo > 0 ? nome.left(massimo).trimmed() : nome.trimmed();
}

// Raises the counter for as long as it lives and lowers it on destruction, so each return of
// AggiornaArticoloRiga after construction restores ctx.annidati.
class Annidamento {
public:
    explicit Annidamento(int& n) : m_n(n) { ++m_n; }
    ~Annidamento() { --m_n; }
    Annidamento(const Annidamento&) = delete;
    Annidamento& operator=(const Annidamento&) = delete;

private:
    int& m_n;
};

void mostraErroreMovimenti(const platform::Result& esito)
{
    base::MostraErrore(u"Nella scrittura dei movimenti di magazzino: "_s + esito.message + u" ("_s +
                       esito.location + u')');
}

/// Writes the run's articles and movements in one change under the year's undo mark.
/// False when the articles and movements were left as they were.
bool scriviScarico(archive::RecArchivio& arc, ContestoScarico& ctx, bool senzaMarca)
{
    // Collects one patch list per file: the article archive gets each pending record at NUM_REC
    // times the record size, and each movement file gets its append at the prepared offset.
    std::vector<ModificaFile> modifiche;
    const std::optional<archive::RecordLayout> layout = archive::recordLayout(arc.TP_ARC);
    const QString percorsoArchivio = archive::PercorsoArchivio(arc.NOME_ARCH7);
    if (!ctx.articoliInSospeso.empty()) {
        if (!layout) {
            base::ErroreTrPiu(u"Nell'apertura dell'archivio "_s, arc.NOME_ARCH7);
            return false;
        }
        ModificaFile articoli{percorsoArchivio, {}};
        for (const auto& [e, testo] : ctx.articoliInSospeso) {
            archive::ArchiveRecord attuale;
            // Every pending record is read back first: if the number or the 'R' status differs,
            // the archive is flagged for reload and nothing at all is written, so no article lands
            // on the wrong record.
            if (!archive::readRecord(arc, e->NUM_REC, attuale).ok ||
                attuale.number != e->CodiceInt || attuale.status != 'R') {
                // Another station moved the records: write over none of them.
                arc.reloadNeeded = true;
                base::ErroreTrPiu(u"Record non corrispondente, archivio da ricaricare: "_s,
                                  arc.NOME_ARCH7);
                return false;
            }
            articoli.patch.push_back({qint64(e->NUM_REC) * layout->size,
                                      archive::encodeRecord(*layout, e->CodiceInt, 'R', testo.s)});
        }
        modifiche.push_back(std::move(articoli));
    }
    std::vector<AccodoMovMag> accodi;
    // Two passes, quantity movements (movimentiQ) then document movements (movimentiA); a file the
    // preparation reports as not created adds no patch.
    for (const bool quantita : {true, false}) {
        std::vector<REC_PNOT2v>& lista = quantita ? ctx.movimentiQ : ctx.movimentiA;
        if (lista.empty())
            continue;
        AccodoMovMag accodo;
        if (platform::Result r = PreparaAccodoMovMag(lista, quantita, accodo); !r.ok) {
            mostraErroreMovimenti(r);
            return false;
        }
        if (accodo.nonCreato)
            continue;
        modifiche.push_back({accodo.percorso, {{accodo.offset, std::move(accodo.byte)}}});
        accodi.push_back(std::move(accodo));
    }
    // Nothing pending: success with no file touched.
    if (modifiche.empty())
        return true;
    // A movement file that did not take its records is logged under its close's tag, as a
    // single append is.
    const auto fallito = [&accodi](const platform::Result& r) {
        if (std::any_of(accodi.begin(), accodi.end(),
                        [&r](const AccodoMovMag& a) { return a.percorso == r.location; }))
            (void)base::ControllaIOScrittura(u"ChiudiPnot"_s, 31);
        mostraErroreMovimenti(r);
        return false;
    };
    // senzaMarca writes each file's patches directly, with no undo mark; otherwise
    // ApplicaModifiche applies them all under the year's mark.
    if (senzaMarca) {
        for (const ModificaFile& m : modifiche)
            if (platform::Result r = platform::writePatches(m.percorso, m.patch); !r.ok)
                return fallito(r);
    } else if (platform::Result r = ApplicaModifiche(NomeMarcaScaricoMag(ctx.anno), modifiche);
               !r.ok) {
        return fallito(r);
    }
    // The in-memory element texts and the modified flag change only after the write succeeded, so
    // a failure leaves memory as the disk is.
    if (!ctx.articoliInSospeso.empty())
        arc.DAT.ArchModifOk = true;
    for (const auto& [e, testo] : ctx.articoliInSospeso)
        e->STR_ELEM = testo;
    SegnalaTestiMovMagTagliati(accodi);
    return true;
}

}  // namespace

// Function-local static; the StateReset lambda assigns a default-constructed state when states are
// reset.
StatoMagazzino& statoMagazzino()
{
    static const platform::StateReset reset{[] { statoMagazzino() = {}; }};
    static StatoMagazzino s;
    return s;
}

ServiziRigheMag& serviziRigheMag()
{
    static const platform::StateReset reset{[] { serviziRigheMag() = {}; }};
    static ServiziRigheMag s;
    return s;
}

// The hook, if set, replaces the product of the three discounts. Example: a 10, b 20, c 0 gives 1
// × 0.8 × 0.9 = 0.72.
double FattoreScontiMag(double a, double b, double c)
{
    if (const auto& f = serviziRigheMag().FattoreSconti)
        return f(a, b, c);
    return (1 - c / 100) * (1 - b / 100) * (1 - a / 100);
}

// Returns the field's new value, or 0 when the field is missing or unreadable (the latter shown,
// the field left alone). The field is written only for a nonzero change; the negative warning uses
// the new value even when nothing changed.
double AggiornaCampoNum(const archive::RecArchivio* arc, archive::REC_254& testo, int n,
                        int picture, bool avviso, const QString& testoErrore,
                        const QString& testoNegativo, double variazione, const ARTC& riga, int tipo,
                        ContestoScarico& ctx)
{
    if (!archive::EsisteCampo(arc, n))
        return 0;
    double valore = 0;
    if (!numeroCampo(arc, testo, n, valore)) {
        base::MostraErrore(u'"' + codiceArticolo(arc, testo) + u"\" "_s + testoErrore);
        return 0;
    }
    const double risultato = valore + variazione;
    if (variazione != 0)
        scriviNumero(arc, testo, n, picture, risultato);
    if (avviso && risultato < 0)
        base::MostraAvviso(u'"' + codiceArticolo(arc, testo) + u"\" "_s + testoNegativo + u" ("_s +
                           base::FormattaNumero(picture, false, risultato) + u')');
    // Field 22 is the stock: each real change there queues a quantity movement with the change in
    // QTA, the old value in PnImporto and the new in PnCosto. Example: stock 5, change -3 writes 2
    // and queues QTA -3, PnImporto 5, PnCosto 2.
    if (n == 22 && variazione != 0) {
        REC_PNOT2v m;
        m.TpMovPN = std::uint16_t(tipo);
        m.PNG = std::uint16_t(ctx.giorno);
        m.PNM = std::uint16_t(ctx.mese);
        m.PNA = std::uint16_t(ctx.anno);
        m.PnCodProd1 = riga.REC.CodProd1;
        m.PnCodProd2 = riga.REC.CodProd2;
        m.PnCodProd3 = riga.REC.CodProd3;
        m.PnCodProd0 = riga.REC.CodProd0;
        m.CodArt3 = codiceArticolo(arc, testo);
        m.ForCli = ctx.nome;
        m.nBolFat = ctx.numero;
        m.UM = riga.REC.UM3;
        m.Descr3 = riga.REC.DSCR;
        m.QTA = variazione;
        m.PnImporto = valore;
        m.PnCosto = risultato;
        ctx.movimentiQ.push_back(std::move(m));
    }
    return risultato;
}

// With LungCodiceStoria 0 or less the field becomes the whole trimmed name. Otherwise the cut name
// is put in front with "/" unless the field already contains it: length 4, name "ROSSI SPA", field
// "BIAN" gives "ROSS/BIAN".
void StoriaNomiArt(const archive::RecArchivio* arc, archive::REC_254& testo, int n,
                   const QString& nome)
{
    if (!archive::EsisteCampo(arc, n))
        return;
    const int lung = statoMagazzino().impostazioni.LungCodiceStoria;
    if (lung <= 0) {
        archive::ScriviCampoNum(testo, nome.trimmed(), arc, n);
        return;
    }
    const QString corto = nomeStoria(nome, lung);
    const QString attuale = archive::TestoCampoNumTrim(testo.s, arc, n);
    if (!attuale.contains(corto))
        archive::ScriviCampoNum(testo, corto + u'/' + attuale, arc, n);
}

void AggiornaArticoloRiga(ARTC& riga, int t, int profondita, ContestoScarico& ctx,
                          ArticoliMag& articoli)
{
    if (profondita > MaxProfondita || ctx.annidati > MaxAnnidati)
        return;
    const archive::RecArchivio* arc = articoli.arc;
    const StatoMagazzino& sm = statoMagazzino();
    // The article comes from the ArticoloDiRigaMag hook when set, else from the row's code.
    archive::ELEM* e = serviziRigheMag().ArticoloDiRigaMag
                           ? serviziRigheMag().ArticoloDiRigaMag(riga)
                           : articoloPerCodice(arc, riga.REC.CodArt);
    if (!arc || !e)
        return;
    const Annidamento annidamento(ctx.annidati);
    const ImpostazioniMagazzino& imp = sm.impostazioni;
    const base::Impostazioni& sys = base::impostazioni();
    const Rec_DettFatt2v& r = riga.REC;

    // ctx.inverti negates the quantity. With depots on, a code outside 1..NumMagazzini becomes 1
    // when field 22 has a formula, else 99, and 99 updates no depot field.
    double qta = ctx.inverti ? -r.QTA1 : r.QTA1;
    int deposito = r.CodProd3;
    if (imp.DepositiOk && (deposito < 1 || deposito > arc->DAT.NumMagazzini))
        deposito = archive::CampoHaFormula(arc, 22) ? 1 : 99;

    // The net is the list price times the discount factor. When the prices of this side (sales or
    // purchases) include VAT, price, cost and net are taken out of it: 122 at a factor of 1.22
    // gives 100.
    const double fattore = FattoreScontiMag(r.SC_3, r.SC2, r.SC1);
    double prezzo = r.PRZ;
    double costo = r.CstUlt;
    double netto = r.PRZ * fattore;
    const bool vendita = TipoMovVendita(t);
    const double fattoreIva = base::FattoreIva(r.IVA3);
    const bool ivaInclusaVen = sys.PrezziIvaInclusa1Ok;
    const bool ivaInclusaAcq = sys.PrezziIvaInclusa2Ok;
    if ((vendita && ivaInclusaVen) || (!vendita && ivaInclusaAcq)) {
        prezzo = base::DividiReali(prezzo, fattoreIva);
        costo = base::DividiReali(costo, fattoreIva);
        netto = base::DividiReali(netto, fattoreIva);
    }

    // The text to edit is the element's own with a save hook, else the pending text an earlier row
    // of this run left (so two rows of one article add up), else the record read from the archive.
    archive::REC_254 testo;
    auto sospeso = std::find_if(ctx.articoliInSospeso.begin(), ctx.articoliInSospeso.end(),
                                [e](const auto& a) { return a.first == e; });
    if (articoli.salva)
        testo = e->STR_ELEM;
    else if (sospeso != ctx.articoliInSospeso.end())
        testo = sospeso->second;
    else if (!archive::LeggiTestoElemento(articoli.arc, e, testo)) {
        // An article whose record could not be read is not rewritten with an empty text.
        base::MostraErrore(u"Nel salvataggio dell'articolo \""_s + r.CodArt.trimmed() + u"\": "_s +
                           u"Nell'apertura dell'archivio "_s + arc->NOME_ARCH7);
        return;
    }
    double f69 = 0;
    // On a load a nonzero field 69 turns document units into stock units: 12, with quantity 2 at
    // price 24, gives 24 at 2.
    if (TipoMovCarico(t) && archive::EsisteCampo(arc, 69) && numeroCampo(arc, testo, 69, f69) &&
        f69 != 0) {
        qta *= f69;
        prezzo /= f69;
        costo /= f69;
        netto /= f69;
    }
    // q is the signed stock change: negative for unloading types.
    const double q = TipoMovScarico(t) ? -qta : qta;

    double vecchia = 0;
    // The stock moves when the context asks for it or the type is 6 or 7. A depot field sits at
    // field 22's position plus the depot number and moves by the same q. vecchia is the stock
    // before the change, the new value less q.
    if (ctx.aggiornaGiacenza || t == 6 || t == 7) {
        if (imp.DepositiOk && deposito != 99) {
            const int pos = archive::PosizioneCampo(arc, 22) + deposito;
            double v = 0;
            if (archive::PosizioneValida(pos, arc->Arita) && numeroPos(arc, testo, pos, v))
                archive::ScriviCampoPos(
                    arc, testo,
                    testoNumero(archive::DecimaliCampoPos(arc, pos, sys.TipoArrQuantita), v + q),
                    pos);
        }
        const double nuova = AggiornaCampoNum(
            arc, testo, 22, sys.TipoArrQuantita, imp.AvvisoGiacenzaNegOk,
            u"ha la quantità attuale errata"_s, u"ha la Giacenza < 0"_s, q, riga, t, ctx);
        vecchia = nuova - q;
    }

    // Load statistics are not kept for an inverted run.
    if (TipoMovCarico(t) && ctx.statistiche && !ctx.inverti) {
        scriviNumero(arc, testo, 27, sys.TipoArrQuantita, qta);
        if ((t == 0 || t == 1) && !imp.StoriaFornitoriCampo23Ok)
            StoriaNomiArt(arc, testo, 23, ctx.nome);
        // A nonzero net differing from the last net in field 28 shifts the history one slot (29 to
        // 30, 28 to 29, 25 to 26, 24 to 25), and field 23's supplier parts shift to new, old
        // first, old second.
        if (netto != 0) {
            double f28 = 0;
            (void)numeroCampo(arc, testo, 28, f28);
            QStringList parti = archive::TestoCampoNumTrim(testo.s, arc, 23).split(u'/');
            while (parti.size() < 3)
                parti << QString();
            if (netto != f28) {
                copiaCampo(arc, testo, 29, 30);
                copiaCampo(arc, testo, 28, 29);
                copiaCampo(arc, testo, 25, 26);
                copiaCampo(arc, testo, 24, 25);
                parti = {parti[0], parti[0], parti[1]};
            }
            // The current purchase fields take the new values, and field 24 the date with the
            // document number.
            scriviNumero(arc, testo, 28, sys.TipoArrPrezziAcquisto, netto);
            scriviNumero(arc, testo, 60, sys.TipoArrPrezziAcquisto, prezzo);
            scriviNumero(arc, testo, 84, sys.TipoArrPrezziAcquisto, costo);
            scriviData(arc, testo, 24, ctx, true);
            // Field 23 is rebuilt as name/part/part with the name cut to the larger of
            // LungCodiceStoria and a third of the field less 2: a 32-character field gives 10.
            if (imp.StoriaFornitoriCampo23Ok && archive::EsisteCampo(arc, 23)) {
                const int pos = archive::PosizioneCampo(arc, 23);
                const int lung = arc->DatiCampi[std::size_t(pos)].LunghCampo;
                const QString nome =
                    nomeStoria(ctx.nome, std::max(imp.LungCodiceStoria, (lung - 2) / 3));
                archive::ScriviCampoNum(testo, nome + u'/' + parti[1] + u'/' + parti[2], arc, 23);
            }
        }
        if (qta != 0) {
            // Fields 32 and 33 add up loaded quantity and value; field 31 is their ratio, with VAT
            // put back when purchase prices include it. Example: value 100 over quantity 4 gives
            // 25.
            if (archive::EsisteCampo(arc, 32) && archive::EsisteCampo(arc, 33)) {
                const double c32 =
                    AggiornaCampoNum(arc, testo, 32, sys.TipoArrQuantita, false,
                                     u"ha il Carico Qta errato"_s, {}, qta, riga, t, ctx);
                const double c33 = AggiornaCampoNum(
                    arc, testo, 33, sys.TipoArrImporti, false, u"ha il Carico Valore errato"_s, {},
                    base::ArrotondaTipo(sys.TipoArrImporti, true, netto * qta), riga, t, ctx);
                // Returns can bring the loaded quantity back to 0: the average keeps its value.
                if (c32 != 0)
                    scriviNumero(arc, testo, 31, sys.TipoArrPrezziAcquisto,
                                 c33 / c32 * (ivaInclusaAcq ? fattoreIva : 1));
            }
            double f52 = 0;
            // Field 52 is the stock-weighted cost: 10 in stock at 5 plus 10 loaded at 8 gives (50
            // + 80) / 20 = 6.5. It is kept only for non-negative stock and quantity with a nonzero
            // sum.
            if (vecchia >= 0 && qta >= 0 && vecchia + qta != 0 && archive::EsisteCampo(arc, 52) &&
                numeroCampo(arc, testo, 52, f52))
                scriviNumero(arc, testo, 52, sys.TipoArrPrezziAcquisto,
                             (vecchia * f52 + netto * qta) / (vecchia + qta) *
                                 (ivaInclusaAcq ? fattoreIva : 1));
        }
    }

    // Fields 34 and 35 add up sold quantity and value and 36 is their ratio; field 39 moves
    // forward to the document date, field 38 takes it only when blank, and field 37 is the sold
    // quantity over the days between them.
    if (vendita && ctx.statistiche && qta != 0) {
        const double c34 = AggiornaCampoNum(arc, testo, 34, sys.TipoArrQuantita, false,
                                            u"ha il Venduto Qta errato"_s, {}, qta, riga, t, ctx);
        const double valore = base::ArrotondaTipo(sys.TipoArrImporti, true, netto * qta);
        if (valore != 0) {
            const double c35 =
                AggiornaCampoNum(arc, testo, 35, sys.TipoArrImporti, false,
                                 u"ha il Venduto Valore errato"_s, {}, valore, riga, t, ctx);
            if (c34 != 0)
                scriviNumero(arc, testo, 36, sys.TipoArrPrezziVendita,
                             c35 / c34 * (ivaInclusaVen ? fattoreIva : 1));
        }
        const int documento = base::ChiaveData(ctx.giorno, ctx.mese, ctx.anno);
        if (chiaveDataCampo(arc, testo, 39) < documento)
            scriviData(arc, testo, 39, ctx, false);
        if (archive::TestoCampoNumTrim(testo.s, arc, 38).isEmpty())
            scriviData(arc, testo, 38, ctx, false);
        const int prima = chiaveDataCampo(arc, testo, 38);
        const int ultima = chiaveDataCampo(arc, testo, 39);
        if (prima > 0 && ultima >= prima) {
            // First and last sale on one day: no span to average over, the field keeps its value.
            const int giorni = base::GiorniTraChiavi(prima, ultima);
            double venduto = 0;
            if (giorni != 0 && numeroCampo(arc, testo, 34, venduto))
                scriviNumero(arc, testo, 37, PictureMediaGiorno, venduto / giorni);
        }
        StoriaNomiArt(arc, testo, 46, ctx.nome);
    }

    // With a save hook the article is saved now and a failure is only shown, the run going on.
    // Otherwise the computed fields are recalculated and the text waits in the pending list.
    if (articoli.salva) {
        const platform::Result salvato = articoli.salva(e, testo);
        if (!salvato)
            base::MostraErrore(u"Nel salvataggio dell'articolo \""_s + codiceArticolo(arc, testo) +
                               u"\": "_s + salvato.message);
    } else {
        archive::RicalcolaCampiCalcolati(arc, testo);
        if (sospeso != ctx.articoliInSospeso.end())
            sospeso->second = testo;
        else
            ctx.articoliInSospeso.emplace_back(e, testo);
    }

    // PnImporto carries the net only for sales. PnCosto is the net for non-sales when field 84
    // exists, else the cost; a zero cost falls back to field 28 (without VAT when purchase prices
    // include it) for sales and production, else to the net.
    if (ctx.movimenti) {
        REC_PNOT2v m;
        m.CodArt3 = r.CodArt;
        m.Descr3 = serviziRigheMag().TestoColonneCodificate
                       ? serviziRigheMag().TestoColonneCodificate(riga)
                       : r.DSCR;
        m.nBolFat = ctx.numero;
        m.ForCli = ctx.nome;
        m.PNG = std::uint16_t(ctx.giorno);
        m.PNM = std::uint16_t(ctx.mese);
        m.PNA = std::uint16_t(ctx.anno);
        m.PnCitta = ctx.citta;
        m.PnProv = ctx.prov;
        m.PnCap = ctx.cap;
        m.PnZona = ctx.zona;
        m.PnCodCli1 = ctx.codCli1;
        m.PnCodCli2 = ctx.codCli2;
        m.PnCodCli3 = ctx.codCli3;
        m.PnNuovoCli = ctx.nuovoCliente;
        m.PnCodProd1 = r.CodProd1;
        m.PnCodProd2 = r.CodProd2;
        m.PnCodProd3 = r.CodProd3;
        m.PnCodProd0 = r.CodProd0;
        m.UM = r.UM3;
        m.QTA = qta;
        m.PnImporto = vendita ? netto : 0;
        m.PnCosto = !vendita && archive::EsisteCampo(arc, 84) ? netto : costo;
        if (m.PnCosto == 0) {
            double f28 = 0;
            if ((vendita || TipoMovProduzione(t)) && numeroCampo(arc, testo, 28, f28))
                m.PnCosto = ivaInclusaAcq ? base::DividiReali(f28, fattoreIva) : f28;
            else
                m.PnCosto = netto;
        }
        // Discount as a percentage: a factor of 0.72 gives 28.
        m.PnSconto = (1 - fattore) * 100;
        m.PnIva = float(r.IVA3);
        m.TpMovPN = std::uint16_t(TipoMovNota(t, ctx.notaCredito));
        ctx.movimentiA.push_back(std::move(m));
    }
}

// Returns false when the archive cannot be opened, the year lock is refused, recovery fails or the
// final write fails; chiudi runs on every path after a successful open.
bool ScaricaMagazzinoDoc(RigheDoc& righe, ContestoScarico& ctx, int tipoMovimento,
                         ArticoliMag articoli)
{
    if (!articoli.arc)
        return false;
    const bool aperto =
        articoli.apri ? articoli.apri() : archive::ApriArchivio(*articoli.arc, true, false);
    if (!aperto)
        return false;
    auto chiudi = [&articoli] {
        if (articoli.chiudi)
            articoli.chiudi();
        else
            (void)archive::CHIUDI_ARC_REC(*articoli.arc);
    };
    // The year lock and recovery apply only without a save hook; the hooks write articles
    // themselves.
    std::optional<MovementYearLock> anno;
    if (!articoli.salva) {
        anno.emplace(ctx.anno);
        if (!anno->held()) {
            chiudi();
            mostraErroreMovimenti(
                platform::Result::failure(u"Archivio in uso"_s, NomeFileMovMag(ctx.anno, false)));
            return false;
        }
        // A run cut short is undone before anything reads the articles it may have changed.
        const QString marca = NomeMarcaScaricoMag(ctx.anno);
        // Whether a mark was there is noted before the restore, so a run found cut short flags the
        // archive for reload once restore and recovery succeed.
        const bool interrotto = QFileInfo::exists(marca);
        platform::Result r = RipristinaDaMarca(marca);
        if (r.ok)
            r = RecuperaAccodoMovMag(ctx.anno);
        if (!r.ok) {
            chiudi();
            mostraErroreMovimenti(r);
            return false;
        }
        if (interrotto)
            articoli.arc->reloadNeeded = true;
    }
    const StatoMagazzino& sm = statoMagazzino();
    const ImpostazioniMagazzino& imp = sm.impostazioni;
    // Pending texts of an earlier run must not leak into this one.
    ctx.articoliInSospeso.clear();
    // The stock-update text of the settings: the code of rows with price and quantity but no code.
    const QString codiceDefault = base::impostazioni().OpzioneSys187.trimmed();
    for (ARTC& riga : righe) {
        Rec_DettFatt2v& r = riga.REC;
        // These two steps change the document rows themselves, not only what the stock sees.
        if (imp.QtaZeroComeUnoOk && r.QTA1 == 0)
            r.QTA1 = 1;
        if (!codiceDefault.isEmpty() && r.CodArt.trimmed().isEmpty() && r.PRZ != 0 && r.QTA1 != 0)
            r.CodArt = codiceDefault;
        // A row is an article when it has a code, or a price with a quantity; the RigaNonArticolo
        // hook can exclude it.
        const bool articolo = !r.CodArt.trimmed().isEmpty() || (r.PRZ != 0 && r.QTA1 != 0);
        const bool speciale =
            serviziRigheMag().RigaNonArticolo && serviziRigheMag().RigaNonArticolo(r.CodArt);
        if (articolo && !speciale)
            AggiornaArticoloRiga(riga, tipoMovimento, 1, ctx, articoli);
    }
    // Through the record engine a write that failed is shown and undone: the caller must
    // not take the stock as unloaded, or the document would be marked without its movements.
    bool scritto = true;
    if (!articoli.salva) {
        // The pending lists are cleared whatever the outcome, so the append loop below finds them
        // empty on this path.
        scritto = scriviScarico(*articoli.arc, ctx, articoli.giornaleDelChiamante);
        ctx.articoliInSospeso.clear();
        ctx.movimentiQ.clear();
        ctx.movimentiA.clear();
    }
    // The archive is closed and the year lock released before the hooks' movements are appended.
    chiudi();
    anno.reset();

    // Only on the hook path do the movement lists still hold entries here.
    std::vector<AccodoMovMag> accodi;
    for (const bool quantita : {true, false}) {
        std::vector<REC_PNOT2v>& lista = quantita ? ctx.movimentiQ : ctx.movimentiA;
        if (lista.empty())
            continue;
        AccodoMovMag accodo;
        const platform::Result esito = AccodaMovimentiMag(std::move(lista), quantita, &accodo);
        lista.clear();
        // Through the hooks the articles are saved already: the movements missing are
        // shown, the stock stays unloaded.
        if (!esito)
            mostraErroreMovimenti(esito);
        else
            accodi.push_back(std::move(accodo));
    }
    SegnalaTestiMovMagTagliati(accodi);
    return scritto;
}

// Returns true when any two rows were merged. Mode 0 first recomputes every row's amount; a code
// length of 1..34 compares only that many leading characters of the trimmed codes.
bool RaggruppaRigheDoc(RigheDoc& righe, int modoPrezzo, bool confrontaDescrizioni,
                       int lunghezzaCodice, int modoOrdine)
{
    const ImpostazioniMagazzino& imp = statoMagazzino().impostazioni;
    auto importo = [](const Rec_DettFatt2v& r) {
        return r.QTA1 * r.PRZ * FattoreScontiMag(r.SC_3, r.SC2, r.SC1);
    };
    if (modoPrezzo == 0)
        for (ARTC& a : righe)
            a.Importo3 = importo(a.REC);
    auto stessoCodice = [lunghezzaCodice](const QString& a, const QString& b) {
        if (lunghezzaCodice >= 1 && lunghezzaCodice <= 34)
            return a.trimmed().left(lunghezzaCodice) == b.trimmed().left(lunghezzaCodice);
        return a.trimmed() == b.trimmed();
    };
    bool uniti = false;
    for (auto a = righe.begin(); a != righe.end();) {
        Rec_DettFatt2v& ra = a->REC;
        const bool conCodice = !ra.CodArt.trimmed().isEmpty();
        // A row with a code that is kept absorbs each later matching row, erased as it goes. Mode
        // 1 merges only rows of equal price, discounts, VAT and gift state, or rows with no
        // quantity and no packages.
        if (conCodice && (imp.RigheQtaZeroOk || ra.QTA1 != 0 || ra.Ncolli != 0)) {
            a->ArtcRaggrOk = false;
            for (auto b = std::next(a); b != righe.end();) {
                const Rec_DettFatt2v& rb = b->REC;
                const bool termini = ra.SC1 == rb.SC1 && ra.SC2 == rb.SC2 && ra.SC_3 == rb.SC_3 &&
                                     ra.IVA3 == rb.IVA3;
                const bool stessoPrezzo =
                    ra.PRZ == rb.PRZ && termini && rigaOmaggio(*a) == rigaOmaggio(*b);
                const bool unisci =
                    stessoCodice(ra.CodArt, rb.CodArt) &&
                    (modoPrezzo != 1 || stessoPrezzo || (rb.QTA1 == 0 && rb.Ncolli == 0)) &&
                    (!confrontaDescrizioni || ra.DSCR == rb.DSCR);
                if (!unisci) {
                    ++b;
                    continue;
                }
                a->ArtcRaggrOk = true;
                uniti = true;
                ra.QTA1 += rb.QTA1;
                ra.Ncolli += rb.Ncolli;
                // The packages option 2: column 7 counts packages and adds up.
                if (base::impostazioni().OpzioneSys175 == 2) {
                    const int tipo = base::impostazioni().TipoArrQuantita;
                    ra.ColAgg2[6] = testoNumero(tipo, base::TestoInNumero(ra.ColAgg2[6], tipo) +
                                                          base::TestoInNumero(rb.ColAgg2[6], tipo));
                }
                // Different prices outside mode 1: unequal terms clear the discounts and the price
                // becomes the two amounts over factor times merged quantity, so 2 at 10 and 3 at
                // 15 give 65 / 5 = 13. A zero divisor keeps the row's price.
                if (!stessoPrezzo && modoPrezzo != 1) {
                    if (!termini) {
                        ra.SC1 = 0;
                        ra.SC2 = 0;
                        ra.SC_3 = 0;
                    }
                    // Rows that cancel out, or a full discount, leave no price to average:
                    // the row keeps its own.
                    const double divisore = FattoreScontiMag(ra.SC_3, ra.SC2, ra.SC1) * ra.QTA1;
                    if (divisore != 0)
                        ra.PRZ = (a->Importo3 + b->Importo3) / divisore;
                } else {
                    // Otherwise the merged row takes the absorbed row's price.
                    ra.PRZ = rb.PRZ;
                }
                if (modoPrezzo != 1)
                    a->Importo3 = importo(ra);
                b = righe.erase(b);
            }
        }
        // An empty row with a code goes unless RigheQtaZeroOk; one without a code goes under mode
        // 1 or when its description is blank. erase yields the next row, so no row is skipped.
        const bool vuota = ra.QTA1 == 0 && ra.Ncolli == 0;
        const bool togli = vuota && (conCodice ? !imp.RigheQtaZeroOk
                                               : (modoOrdine == 1 || ra.DSCR.trimmed().isEmpty()));
        a = togli ? righe.erase(a) : std::next(a);
    }
    // Only modes 2 and 3 sort.
    if (modoOrdine == 2 || modoOrdine == 3)
        OrdinaRigheDoc(righe, modoOrdine);
    return uniti;
}

// Returns its argument as it is.
QString TestoIdentico(const QString& testo)
{
    return testo;
}

// A null archive clears ArchivioTaglie and leaves the positions and flag as they were. Sizes are
// active only with GestioneTaglie above 0, abilita, and field 50 or 51 present.
void SetArticleSizeFlags(bool abilita, const archive::RecArchivio* archivio)
{
    StatoMagazzino& s = statoMagazzino();
    s.ArchivioTaglie = archivio;
    if (!archivio)
        return;
    s.PosCampoTipo = archive::PosizioneCampo(archivio, 50);
    s.PosCampoTaglie = archive::PosizioneCampo(archivio, 51);
    s.TaglieAttiveOk = base::impostazioni().GestioneTaglie > 0 && abilita &&
                       (s.PosCampoTipo > 0 || s.PosCampoTaglie > 0);
}

}  // namespace docstore

/*
 * Runs the record editor over one open archive, with all of its state in the single object
 * returned by statoInser(). PreparaGriglieInser builds the shown row positions and empty value
 * lists for the archive and mode, and CaricaGriglieInser fills them from TestoRecordInser.
 * valoriRighe holds the shown rows and valoriCompleti holds every field, and the two are kept in
 * step by ScriviValoreCampoInser and CopiaGrigliaInCompleta. SalvaDati normalises every field into
 * a new record, then either rewrites the current element or appends a new one to the file and the
 * chain. Around these sit preset fields, colours, archived-file folders, the options file, the
 * clipboard file, and the help, table and percentage-bar helpers.
 */
#include "archive/inserimento.h"

#include "archive/campi.h"
#include "archive/codici_automatici.h"
#include "archive/elabora_cella.h"
#include "archive/elementi.h"
#include "archive/foto.h"
#include "archive/motore_record.h"
#include "archive/opzioni.h"
#include "archive/restrizione_costi.h"
#include "archive/servizi_archivio.h"
#include "archive/trasformazioni.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/file_parametri.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/presenter.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/tabella.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

// The module number passed to AccodaLogModulo for every editor log line.
constexpr int kLogArchivi = 1;

bool articoli(const RecArchivio* arc)
{
    return arc && arc->DAT.TipoArchArticoliOk;
}

/// The positions of the record view's active fields, in their order.
std::vector<int> posizioniAttive(const RecArchivio& arc)
{
    std::vector<int> out;
    // AritaAtt2_0Ana1Ric[0] holds the number of active fields, capped here at MaxCampiArchivio.
    // Entry k of DatiCampi, from 1, gives in CorrDaAttANum21_0Ana1Ric[0] the field position shown
    // at row k-1.
    const int n = qMin(arc.AritaAtt2_0Ana1Ric[0], MaxCampiArchivio);
    for (int k = 1; k <= n; ++k)
        out.push_back(arc.DatiCampi[std::size_t(k)].CorrDaAttANum21_0Ana1Ric[0]);
    return out;
}

bool posizioneValida(int pos)
{
    const RecArchivio* arc = statoInser().ArchivioInser;
    // The check uses the open editor's archive with its field count capped at MaxCampiArchivio.
    // With no archive open every position is invalid.
    return arc && PosizioneValida(pos, qMin(arc->Arita, MaxCampiArchivio));
}

QString campoTesto(const RecArchivio* arc, const REC_254& testo, int numero)
{
    return TestoCampoNumTrim(testo.s, arc, numero);
}

QString parolaModo()
{
    const StatoInser& s = statoInser();
    // InserOk takes precedence over the other flags. With none of the three set, the word is the
    // delete one.
    if (s.InserOk)
        return s.DuplicaOk ? u"Duplica"_s : u"Inserisci"_s;
    if (s.ModificaOk)
        return u"Modifica"_s;
    if (s.VisualizzaOk)
        return u"Visualizza"_s;
    return u"Cancella"_s;
}

void registraGiacenza(int tipo, const QString& testo, const REC_254& rec, const QString& nuova,
                      const QString& vecchia)
{
    // With no hook installed, stock movements are not recorded at all.
    const auto& hook = serviziArchivio().RegistraVariazioneGiacenza;
    if (!hook)
        return;
    const RecArchivio* arc = statoInser().ArchivioInser;
    const base::StatoDate& d = base::statoDate();
    // The hook receives the working date, fields 1, 3 and 4 of the record, and the new and old
    // quantities.
    hook(tipo, d.GiornoLavoro, d.MeseLavoro, d.AnnoLavoro, testo, campoTesto(arc, rec, 1),
         campoTesto(arc, rec, 3), campoTesto(arc, rec, 4), nuova, vecchia);
}

int chiaveDataTesto(const QString& testo)
{
    int g = 0;
    int m = 0;
    int a = 0;
    // A text that does not read as a date gives key 0.
    if (!base::TestoInData(testo, g, m, a))
        return 0;
    return base::ChiaveData(g, m, base::AnnoQuattroCifre(a));
}

int chiaveDataLavoro()
{
    const base::StatoDate& d = base::statoDate();
    // A working day of 0 means no working date is set, so today's clock date is used instead.
    if (d.GiornoLavoro > 0)
        return base::ChiaveData(d.GiornoLavoro, d.MeseLavoro, d.AnnoLavoro);
    const QDate oggi = base::dataOrologio();
    return base::ChiaveData(oggi.day(), oggi.month(), oggi.year());
}

/// All the digits of the text as a number; -1 when none.
qint64 cifreInNumero(const QString& testo)
{
    QString cifre;
    for (const QChar c : testo)
        if (c.isDigit())
            cifre += c;
    bool ok = false;
    // Only the first 12 digits are kept. For example, "R12 G34" gives 1234, while a text with no
    // digits fails to convert and gives -1.
    const qint64 n = cifre.left(12).toLongLong(&ok);
    return ok ? n : -1;
}

}  // namespace

StatoInser& statoInser()
{
    // A reset hook is registered on the first call; it assigns a default StatoInser to this same
    // object.
    static const platform::StateReset reset{[] { statoInser() = {}; }};
    static StatoInser s;
    return s;
}

ServiziInserimento& serviziInserimento()
{
    static const platform::StateReset reset{[] { serviziInserimento() = {}; }};
    static ServiziInserimento s;
    return s;
}

void AzzeraRigheCampi()
{
    StatoInser& s = statoInser();
    s.RigaNumeriCampi.clear();
    s.RigaScostamentiCampi.clear();
    s.RigaTestiCampi.clear();
}

// The three strings grow in step, one '|'-ended item per field, so ApplicaPreimpostatiInser can
// read them back in parallel. A field number of 0 or below is never added.
void AggiungiCampoRighe(const QString& testo, int numeroCampo, int scostamento)
{
    if (numeroCampo <= 0)
        return;
    StatoInser& s = statoInser();
    s.RigaNumeriCampi += base::InteroInTestoOVuoto(numeroCampo) + u'|';
    s.RigaScostamentiCampi += base::InteroInTestoOVuoto(scostamento) + u'|';
    s.RigaTestiCampi += base::CampoBarra(testo);
}

void AggiungiCampoRiga(const QString& testo, int numeroCampo)
{
    AggiungiCampoRighe(testo, numeroCampo, 0);
}

void ImpostaModoInser(int modo)
{
    StatoInser& s = statoInser();
    // Exactly one flag ends up true: any modo other than the three named ones means delete.
    s.InserOk = modo == ModoInserisci;
    s.ModificaOk = modo == ModoModifica;
    s.VisualizzaOk = modo == ModoVisualizza;
    s.CancellaOk = !s.InserOk && !s.ModificaOk && !s.VisualizzaOk;
    // guardia and lunghezzaMostrata start again with each mode, so the length beep begins afresh.
    s.guardia = false;
    s.lunghezzaMostrata = 0;
}

int ModoCorrenteInser()
{
    const StatoInser& s = statoInser();
    if (s.InserOk)
        return ModoInserisci;
    if (s.ModificaOk)
        return ModoModifica;
    if (s.VisualizzaOk)
        return ModoVisualizza;
    return ModoCancella;
}

QString PaginaHelpModo(int modo, Tarchivio tipo)
{
    QString azione;
    switch (modo) {
        case ModoInserisci:
            azione = u"inserisci_"_s;
            break;
        case ModoModifica:
            azione = u"modifica_"_s;
            break;
        case ModoVisualizza:
            azione = u"visualizza_"_s;
            break;
        default:
            azione = u"cancella_"_s;
            break;
    }
    QString oggetto;
    switch (tipo) {
        case AArticoli78:
            oggetto = u"articoli"_s;
            break;
        case AClienti7:
            oggetto = u"clienti"_s;
            break;
        case AFornitori7:
            oggetto = u"fornitori"_s;
            break;
        default:
            // Only the generic archives change their word with the mode: plural for delete,
            // singular otherwise. For example, ModoCancella on such an archive gives
            // "anagrafica\cancella_elementi.html".
            oggetto = modo == ModoCancella ? u"elementi"_s : u"elemento"_s;
            break;
    }
    return u"anagrafica\\"_s + azione + oggetto + u".html"_s;
}

void DistribuisciCampiPagine()
{
    StatoInser& s = statoInser();
    // Everything is reset first, so when paged names are off every field stays on page 0 and
    // PagineInser stays false.
    s.PaginaCampoInser.fill({0, 0});
    s.righePagina.fill(0);
    s.PagineInser = false;
    s.PaginaAttivaInser = 0;
    const RecArchivio* arc = s.ArchivioInser;
    if (!arc || !arc->DAT.GestNomiPagInsAnagOk)
        return;
    const std::vector<int> pos = posizioniAttive(*arc);
    for (std::size_t r = 0; r < pos.size() && r < s.PaginaCampoInser.size(); ++r) {
        if (!PosizioneValida(pos[r], arc->Arita))
            continue;
        const int pagina = arc->DatiCampi[std::size_t(pos[r])].NumPgVis;
        // Only pages 1-5 are used; a field with any other page number stays at {0, 0}.
        if (pagina < 1 || pagina > 5)
            continue;
        // The row within the page is a running count for that page, starting at 0. For example,
        // the third field placed on page 2 gets {2, 2}.
        s.PaginaCampoInser[r] = {pagina, s.righePagina[std::size_t(pagina)]++};
        s.PagineInser = true;
    }
}

void RisolviRuoliInser()
{
    StatoInser& s = statoInser();
    s.ruoli = {};
    const RecArchivio* arc = s.ArchivioInser;
    if (!arc)
        return;
    const REC_DATILOC& d = arc->DAT;
    // The field checks apply only while the record can change, so the view and delete modes get no
    // check roles.
    const bool cambia = s.InserOk || s.ModificaOk;
    const bool art = d.TipoArchArticoliOk;
    const auto presente = [arc](int numero) { return PosizioneCampo(arc, numero) > 0; };
    // The town role needs field 4 and at least one of fields 5 or 6.
    if (cambia && !art && d.AggiornareCapOk && presente(4) && (presente(5) || presente(6)))
        s.ruoli.comune = PosizioneCampo(arc, 4);
    if (cambia && !art && d.ControllarePivaOk && presente(9))
        s.ruoli.partitaIva = PosizioneCampo(arc, 9);
    if (cambia && !art && d.ControllareCFisOk && presente(10))
        s.ruoli.codiceFiscale = PosizioneCampo(arc, 10);
    if (cambia && art && presente(51))
        s.ruoli.coloreArticolo = PosizioneCampo(arc, 51);
    if (s.InserOk && d.ContrDuplInserOk) {
        if (PosizioneValida(d.CAMPO_EL_CONTR1, arc->Arita))
            s.ruoli.duplicato1 = d.CAMPO_EL_CONTR1;
        if (PosizioneValida(d.CAMPO_EL_CONTR2, arc->Arita))
            s.ruoli.duplicato2 = d.CAMPO_EL_CONTR2;
    }
    // With this option the duplicate roles become the VAT and fiscal-code roles, in any mode.
    // Those roles may be 0, which replaces the control fields set just above.
    if (d.ContrDuplPivaCodFiscOkx) {
        s.ruoli.duplicato1 = s.ruoli.partitaIva;
        s.ruoli.duplicato2 = s.ruoli.codiceFiscale;
    }
}

void PreparaGriglieInser()
{
    StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    if (const auto& taglie = serviziArchivio().SetArticleSizeFlags)
        taglie(s.InserOk && arc && arc->TipoArc7 == AArticoli78, arc);
    s.posizioniRighe = arc ? posizioniAttive(*arc) : std::vector<int>{};
    // valoriRighe has one entry per shown row. valoriCompleti has one entry per field, with
    // position p at index p-1.
    s.valoriRighe = QStringList(qsizetype(s.posizioniRighe.size()), QString());
    s.valoriCompleti = QStringList(arc ? qMax(arc->Arita, 0) : 0, QString());
    s.LunghezzaMassimaNome = 0;
    s.LunghezzaMassimaCampo = 0;
    for (int p : s.posizioniRighe) {
        if (!posizioneValida(p))
            continue;
        const INF_CAMPI& c = arc->DatiCampi[std::size_t(p)];
        s.LunghezzaMassimaNome = qMax(s.LunghezzaMassimaNome, int(c.NomeCampo.size()));
        s.LunghezzaMassimaCampo = qMax(s.LunghezzaMassimaCampo, c.LunghCampo);
    }
    // Roles are resolved last, once the archive and the mode flags are in place.
    s.rigaCorrente = 0;
    RisolviRuoliInser();
}

void CaricaGriglieInser()
{
    StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    if (!arc)
        return;
    for (std::size_t r = 0; r < s.posizioniRighe.size(); ++r)
        s.valoriRighe[qsizetype(r)] =
            TestoCampoPosTrim(arc, s.TestoRecordInser.s, s.posizioniRighe[r]);
    for (int p = 1; p <= s.valoriCompleti.size(); ++p)
        s.valoriCompleti[p - 1] = TestoCampoPosTrim(arc, s.TestoRecordInser.s, p);
    // Colours are computed after both lists are filled, because they read values through
    // ValoreCampoInser.
    ColoreFinestraInser();
    s.identitaElemento.clear();
    // The identity string joins fields 1 and 3 for articles, or 1, 2 and 4 otherwise, each
    // followed by '§'.
    const std::vector<int> identita =
        articoli(arc) ? std::vector<int>{1, 3} : std::vector<int>{1, 2, 4};
    for (int n : identita)
        s.identitaElemento += campoTesto(arc, s.TestoRecordInser, n) + u"§"_s;
    // Cached table comments are dropped, as they belong to the previous values.
    s.commentiTabella.assign(s.posizioniRighe.size(), {});
}

void ColoreFinestraInser()
{
    StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    s.coloreArticolo = -1;
    s.coloreGriglia = -1;
    if (!arc)
        return;
    const REC_DATILOC& d = arc->DAT;
    if (PosizioneValida(d.iNcColArt, arc->Arita)) {
        // The article colour is the number after '#' in its field, and it is used only when it is
        // above 100.
        const int n = base::NumeroDopoCancelletto(ValoreCampoInser(d.iNcColArt)).toInt();
        s.coloreArticolo = n > 100 ? n : -1;
    }
    qint64 b = -1;
    if (d.GestColoreOk && PosizioneValida(d.iNcColSfo, arc->Arita)) {
        // The background colour is built from every digit in the field; a result of 100 or less
        // means no colour.
        b = cifreInNumero(ValoreCampoInser(d.iNcColSfo));
        if (b <= 100)
            b = -1;
    }
    if (d.GestScadenzaOk && PosizioneValida(d.iNcScadenza, arc->Arita)) {
        const int scadenza = chiaveDataTesto(ValoreCampoInser(d.iNcScadenza));
        // An expiry beyond the working date plus ggAvvisoScadenza gives one fixed colour only for
        // a client with "##" in the field four positions after field 28 and no background colour.
        // In every other such case the result is -1, which drops the background colour too. An
        // expiry within that window sets another fixed colour, unless a background colour is
        // already set.
        if (scadenza > chiaveDataLavoro() + d.ggAvvisoScadenza) {
            const bool segnato = arc->TipoArc7 == AClienti7 &&
                                 ValoreCampoInser(PosizioneCampo(arc, 28) + 4).contains(u"##"_s);
            b = b < 0 && segnato ? 0xB5D5DD : -1;
        } else if (b < 0) {
            b = 0xCCCEFF;
        }
    }
    s.coloreGriglia = b;
}

void ApplicaPreimpostatiInser()
{
    StatoInser& s = statoInser();
    // Copies are consumed, so the stored preset strings remain for the next record.
    QString numeri = s.RigaNumeriCampi;
    QString scostamenti = s.RigaScostamentiCampi;
    QString testi = s.RigaTestiCampi;
    while (!numeri.isEmpty()) {
        const int numero = base::EstraiCampoBarraIntero(numeri);
        const int scostamento = base::EstraiCampoBarraIntero(scostamenti);
        const QString testo = base::EstraiCampoBarra(testi);
        ImpostaCampoInser(testo, numero, scostamento);
    }
}

int RigaDellaPosizione(int pos)
{
    const StatoInser& s = statoInser();
    for (std::size_t r = 0; r < s.posizioniRighe.size(); ++r)
        if (s.posizioniRighe[r] == pos)
            return int(r);
    return -1;
}

QString ValoreCampoInser(int pos)
{
    const StatoInser& s = statoInser();
    if (!posizioneValida(pos))
        return {};
    const int r = RigaDellaPosizione(pos);
    // A shown row's value takes precedence, because valoriCompleti can lag behind it until
    // CopiaGrigliaInCompleta runs.
    if (r >= 0)
        return s.valoriRighe.value(r).trimmed();
    return s.valoriCompleti.value(pos - 1).trimmed();
}

void ScriviValoreCampoInser(int pos, const QString& testo)
{
    StatoInser& s = statoInser();
    if (!posizioneValida(pos))
        return;
    const int r = RigaDellaPosizione(pos);
    // Both lists are written so that the row and the full list agree.
    if (r >= 0)
        s.valoriRighe[r] = testo;
    if (pos - 1 < s.valoriCompleti.size())
        s.valoriCompleti[pos - 1] = testo;
}

QString ValoreCampoNumInser(int numero)
{
    return ValoreCampoInser(PosizioneCampo(statoInser().ArchivioInser, numero));
}

void ImpostaCampoInser(const QString& testo, int numero, int scostamento)
{
    StatoInser& s = statoInser();
    // scostamento moves away from the field's position, so ("x", 28, 4) writes the field four
    // places after field 28. Positions outside the archive are ignored.
    const int p = scostamento + PosizioneCampo(s.ArchivioInser, numero);
    if (p <= 0 || !posizioneValida(p))
        return;
    ScriviValoreCampoInser(
        p, testo.trimmed().left(s.ArchivioInser->DatiCampi[std::size_t(p)].LunghCampo));
    s.ModificatoInser = true;
}

void ImpostaCampoNumInser(const QString& testo, int numero)
{
    ImpostaCampoInser(testo, numero, 0);
}

void CopiaGrigliaInCompleta()
{
    StatoInser& s = statoInser();
    for (std::size_t r = 0; r < s.posizioniRighe.size(); ++r) {
        const int p = s.posizioniRighe[r];
        // A row position below 1 is logged and skipped, so no index below 0 is written.
        if (p < 1) {
            base::ScriviErrDebug(u"arInser --> SalvaDati"_s, p);
            continue;
        }
        if (p - 1 < s.valoriCompleti.size())
            s.valoriCompleti[p - 1] = s.valoriRighe.value(qsizetype(r));
    }
}

bool SalvaDati(bool notifica, bool mostraFatto)
{
    StatoInser& s = statoInser();
    RecArchivio* arc = s.ArchivioInser;
    // Only insert and modify modes save. The cell being edited is then processed first, without
    // moving on or searching towns, so its latest value is in the lists.
    if (!arc || !(s.InserOk || s.ModificaOk))
        return false;
    (void)ElaboraCellaCorrente(false, false, false);
    const bool art = arc->TipoArc7 == AArticoli78;
    // This is field 22's quantity before the change; after the save it is compared with the new
    // one to decide on a stock movement.
    const QString qtaVecchia =
        art && s.ModificaOk ? campoTesto(arc, s.TestoRecordInser, 22) : QString();
    // A save refused or failed leaves the changes marked, so closing still asks about them.
    const bool modificato = s.ModificatoInser;
    const auto nonSalvato = [&s, modificato] {
        s.ModificatoInser = modificato;
        return false;
    };
    // ModificatoInser is cleared during the save. Every refusal or failure returns through
    // nonSalvato, which puts back the value held before.
    s.ModificatoInser = false;
    CopiaGrigliaInCompleta();
    REC_254 nuovo = s.TestoRecordInser;
    // Each field is cleaned of unprintable characters and normalised, then written at its position
    // in a copy of the loaded record. Fields beyond the value list keep their loaded text.
    for (int p = 1; p <= arc->Arita && p <= s.valoriCompleti.size(); ++p) {
        const QString v =
            NormalizzaValoreCampo(arc, base::SoloStampabili(s.valoriCompleti[p - 1]), p);
        ScriviCampoPos(arc, nuovo, v, p);
    }
    const QString qtaNuova = art ? campoTesto(arc, nuovo, 22) : QString();
    const QString titolo = parolaModo() + u' ' + NomeElementoArchivio(arc);

    if (s.ModificaOk) {
        if (s.opzioni.segnalaSalvataggio)
            base::presenter().beep();
        // The fields were computed on screen under the editor's rule: the file holds what the
        // user saw, as an insert does.
        if (!RiscriviElemento(*arc, s.ElementoInser, nuovo, false))
            return nonSalvato();
        // The editor's record is reloaded from the element so that it matches what was stored.
        s.TestoRecordInser = s.ElementoInser->STR_ELEM;
        const bool senzaMov = art && s.opzioni.nonRegistrareMovQta;
        base::AccodaLogModulo(kLogArchivi,
                              titolo + u": "_s + campoTesto(arc, nuovo, 1) +
                                  (senzaMov ? u" ### No reg. in Mov. Qtà Attuale"_s : QString()),
                              35);
        // A stock movement is recorded only when field 22 changed and the option does not suppress
        // it.
        if (art && qtaVecchia != qtaNuova && !s.opzioni.nonRegistrareMovQta)
            registraGiacenza(9, u"Modifica Anagrafica"_s, nuovo, qtaNuova, qtaVecchia);
        // elementoSalvato records which element the last successful save touched.
        s.elementoSalvato = s.ElementoInser;
        s.EseguitoInser = true;
        return true;
    }

    // Insert.
    const REC_DATILOC& d = arc->DAT;
    // The checks run only when the archive names a valid first control field.
    const bool primo = PosizioneValida(d.CAMPO_EL_CONTR1, arc->Arita);
    if (primo) {
        const bool secondo = PosizioneValida(d.CAMPO_EL_CONTR2, arc->Arita);
        const QString v1 = TestoCampoPosTrim(arc, nuovo.s, d.CAMPO_EL_CONTR1);
        const QString v2 = secondo ? TestoCampoPosTrim(arc, nuovo.s, d.CAMPO_EL_CONTR2) : QString();
        const QString e1 = u"Campo \""_s + NomeCampoPos(arc, d.CAMPO_EL_CONTR1) + u'"';
        const QString e2 =
            secondo ? u"Campo \""_s + NomeCampoPos(arc, d.CAMPO_EL_CONTR2) + u'"' : QString();
        bool vuoto = true;
        // vuoto stays true only when every byte of the new record is below 33, which means spaces
        // or control characters.
        for (char c : nuovo.s)
            vuoto = vuoto && quint8(c) < 33;
        // An empty first control field asks for confirmation when a duplicate check is on or the
        // whole record is blank. Answering no stops the save.
        if (v1.isEmpty() && (d.ContrDuplInserOk || d.ContrDuplFinalOk || vuoto) &&
            !base::Domanda(e1 + u" vuoto confermi inserimento"_s))
            return nonSalvato();
        // With the final duplicate check on, a non-empty value that ElementoDuplicato matches asks
        // again before inserting.
        if (d.ContrDuplFinalOk && !v1.isEmpty() && ElementoDuplicato(arc, v1, v2) &&
            !base::Domanda(DescrizioneDuplicato(e1, e2) + u" duplicato confermi inserimento"_s))
            return nonSalvato();
    }
    ELEM* e = newElement(*arc);
    e->STR_ELEM = nuovo;
    e->CodiceInt = NuovoCodiceInterno(*arc);
    e->NumCodAuto = -1;
    // AccodaRecordArchivio receives numero by reference. The element takes whatever value is left
    // in it after the call.
    std::int32_t numero = e->CodiceInt;
    const std::int32_t pos = AccodaRecordArchivio(*arc, nuovo, numero);
    // A negative position means the append failed. The element, never linked, is freed and the
    // chain is unchanged.
    if (pos < 0) {
        arc->elements.destroy(e);
        return nonSalvato();
    }
    if (art && !qtaNuova.isEmpty())
        registraGiacenza(8, u"Inserisci in Anagrafica"_s, nuovo, qtaNuova, QString());
    e->CodiceInt = numero;
    e->NUM_REC = pos;
    e->ValidoGrd = true;
    e->ValidoSel = true;
    e->NREC_FILE1 = 99999999;
    e->NREC_FILE2 = 99999999;
    // The new element goes at the tail of the chain, or becomes the head of an empty one.
    linkAfter(*arc, UltimoElemento(arc->PE), e);
    base::AccodaLogModulo(kLogArchivi, titolo + u": "_s + campoTesto(arc, nuovo, 1), 36);
    AzzeraTestoRecord(s.TestoRecordInser, false);
    s.elementoSalvato = e;
    s.EseguitoInser = true;
    if (notifica && (s.opzioni.segnalaSalvataggio || mostraFatto)) {
        base::presenter().beep();
        if (mostraFatto) {
            base::MessaggioTr(u"Inserimento effettuato"_s);
        } else if (s.opzioni.messaggioInserimento) {
            bool mostra = true;
            base::MostraMessaggioOk(QString(), base::Traduci(u"Inserimento effettuato"_s), false,
                                    true, &mostra);
            // Unticking the box in the message switches this message off and saves the options at
            // once.
            if (!mostra) {
                s.opzioni.messaggioInserimento = false;
                (void)ScriviOpzioniInser();
            }
        }
    }
    // With this option the next insert starts from empty values, and the cached table comments go
    // with them.
    if (s.opzioni.azzeraDopoInserimento) {
        for (QString& v : s.valoriRighe)
            v.clear();
        for (QString& v : s.valoriCompleti)
            v.clear();
        s.commentiTabella.assign(s.posizioniRighe.size(), {});
    }
    return true;
}

bool CancellaElementoInser()
{
    StatoInser& s = statoInser();
    RecArchivio* arc = s.ArchivioInser;
    ELEM* e = s.ElementoInser;
    if (!arc || !e || !s.CancellaOk)
        return false;
    const QString codice = CodiceElemento(arc, e);
    // The photo names are built before the delete, because they need the element's code.
    const QStringList foto{NomeFileFoto(*arc, e, false), NomeFileFoto(*arc, e, true)};
    // On failure nothing is removed and the editor keeps the element.
    if (!CancellaElemento(*arc, e))
        return false;
    s.ElementoInser = nullptr;
    s.elementoSalvato = nullptr;
    // Failed removals are not checked, so a photo that does not exist is simply passed over.
    for (const QString& f : foto)
        QFile::remove(f);
    base::AccodaLogModulo(kLogArchivi,
                          parolaModo() + u' ' + NomeElementoArchivio(arc) + u": "_s + codice, 0);
    s.EseguitoInser = true;
    return true;
}

QString CartellaFileArchiviati()
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    if (!arc)
        return {};
    QString sotto;
    if (arc->TipoArc7 == AArticoli78)
        sotto = u"File_Archiviati/Articoli"_s;
    else if (arc->TipoArc7 == AClienti7)
        sotto = u"File_Archiviati/Clienti"_s;
    else if (arc->TipoArc7 == APersonale78)
        sotto = u"File_Archiviati/"_s + base::SoloCaratteriNome(arc->NOME_ARCH7);
    else
        sotto = u"File_Archiviati/Fornitori"_s;
    // The archives folder is kept as the settings hold it (".Archivi/"); the sub-folders may
    // come from Windows in any case.
    const QString cartella = platform::findExistingPath(
        base::ConBarraFinale(base::CartellaODati(base::cartelle().CartellaArchivi)) + sotto);
    if (arc->TipoArc7 == APersonale78)
        QDir().mkpath(cartella);
    const int modo = arc->DAT.TpGestCartInCampo;
    // Choosing the field that names the folder: for articles, field 1 by default, or 2 or 3 for
    // modes 2 and 3. For other archives, field 8 by default, 1 for mode 2 and 10 for mode 3.
    int numero = 8;
    if (articoli(arc))
        numero = modo == 2 ? 2 : modo == 3 ? 3 : 1;
    else
        numero = modo == 2 ? 1 : modo == 3 ? 10 : 8;
    // The name is reduced to a bare name before it is joined to the folder.
    QString nome = base::SoloCaratteriNome(ValoreCampoNumInser(numero)).trimmed();
    // An empty name falls back to the element's code zero-filled to 6 digits (42 becomes
    // "000042"). If that is also empty, the name is "Def".
    if (nome.isEmpty() && s.ElementoInser)
        nome = base::ZeriASinistra(QString::number(s.ElementoInser->CodiceInt), 6);
    if (nome.isEmpty())
        nome = u"Def"_s;
    return platform::findExistingPath(cartella + u'/' + nome);
}

bool EsisteCartellaFileArchiviati()
{
    const RecArchivio* arc = statoInser().ArchivioInser;
    // Mode 1 counts as present without looking at the disk.
    return arc && (arc->DAT.TpGestCartInCampo == 1 || QDir(CartellaFileArchiviati()).exists());
}

std::vector<RigaInfoInser> RigheInfoInser()
{
    std::vector<RigaInfoInser> out;
    const RecArchivio* arc = statoInser().ArchivioInser;
    if (!arc)
        return out;
    for (int p = 1; p <= qMin(arc->Arita, MaxCampiArchivio); ++p) {
        const INF_CAMPI& c = arc->DatiCampi[std::size_t(p)];
        // Only fields with an info type above 0 that the user may see are listed.
        if (c.TpInfo <= 0 || !CampoVisibileUtente(arc, p))
            continue;
        out.push_back({c.NomeCampo, ValoreCampoInser(p), c.TpInfo});
    }
    return out;
}

QString RigaHelpCampoInser(int pos)
{
    const RecArchivio* arc = statoInser().ArchivioInser;
    if (!arc || !PosizioneValida(pos, arc->Arita))
        return {};
    QString help = arc->DatiCampi[std::size_t(pos)].LHELP;
    // A '#' in the help text shows as a space, and the position is appended in brackets, as in
    // "... [12]".
    help.replace(u'#', u' ');
    return help + u" ["_s + QString::number(pos) + u']';
}

QString TabellaCampoInser(int pos)
{
    const RecArchivio* arc = statoInser().ArchivioInser;
    if (!arc || !PosizioneValida(pos, arc->Arita))
        return {};
    const INF_CAMPI& c = arc->DatiCampi[std::size_t(pos)];
    // A field gives a table file only when it is marked as having one and NFTAB is not blank.
    if (!c.EsisteTabOk || c.NFTAB.trimmed().isEmpty())
        return {};
    return c.NFTAB.trimmed() + u".tab"_s;
}

QString CommentoTabellaCampo(int riga)
{
    StatoInser& s = statoInser();
    if (riga < 0 || std::size_t(riga) >= s.posizioniRighe.size())
        return {};
    const QString valore = s.valoriRighe.value(riga).trimmed();
    const QString tabella = TabellaCampoInser(s.posizioniRighe[std::size_t(riga)]);
    if (valore.isEmpty() || tabella.isEmpty())
        return {};
    // The cache can be shorter than the rows, so it is grown to match before use.
    if (s.commentiTabella.size() < s.posizioniRighe.size())
        s.commentiTabella.resize(s.posizioniRighe.size());
    auto& [cercato, commento] = s.commentiTabella[std::size_t(riga)];
    // Asking again for the same value returns the cached comment without reading the table.
    if (cercato == valore)
        return commento;
    (void)report::ScegliDaTabella(QString(), QString(), tabella, valore, false, false, false, 0);
    // The comment is read after ScegliDaTabella, using the value and this prefix.
    const QString prefisso = valore + u"    ---> "_s;
    QString c = report::CommentoValoreTabella(prefisso, valore, QString());
    // Text from "<<" onward is dropped.
    const qsizetype fine = c.indexOf(u"<<"_s);
    if (fine >= 0)
        c = c.left(fine);
    // A comment no longer than the prefix counts as none.
    if (c.size() <= prefisso.size())
        c.clear();
    cercato = valore;
    commento = c;
    return c;
}

bool AvvisoNoteInser()
{
    const RecArchivio* arc = statoInser().ArchivioInser;
    if (!arc || arc->DAT.NcNote <= 0)
        return false;
    // Notes carrying the "A" option in the notes field ask for a warning.
    return OpzioneCancelletto(u"A"_s, ValoreCampoNumInser(arc->DAT.NcNote));
}

QString FileOpzioniInser()
{
    return base::cartelle().CartellaDatiSys + u"OpzInser.dat"_s;
}

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using O = OpzioniInser;

/// A line older files lack: read only while the file has lines left.
constexpr base::RigaParametri facoltativa(base::RigaParametri r)
{
    r.facoltativo = true;
    return r;
}

/// The lines of "OpzInser.dat"; an end line closes them so lines can be added later.
const base::RigaParametri kOpzioniInser[] = {
    riga(Bool, membro<&O::segnalaSalvataggio>()),  // 1
    riga(Bool, membro<&O::azzeraDopoInserimento>()),
    riga(Bool, membro<&O::inserisciInSuccessione>()),
    riga(Intero, membro<&O::sceltaHelp>()),
    riga(Bool, membro<&O::nonRegistrareMovQta>()),  // 5
    riga(Bool, membro<&O::proteggi>()),
    riga(Bool, membro<&O::foto2>()),
    riga(Bool, membro<&O::usaCodiceAut>()),
    riga(Intero, membro<&O::codiceAut>()),
    riga(Bool, membro<&O::cancellaTutti>()),  // 10
    riga(Bool, membro<&O::inserisciN>()),
    riga(Intero, membro<&O::numeroInserimenti>()),
    riga(Bool, membro<&O::aggiungiCodice>()),
    riga(Bool, membro<&O::suffissoCodice>()),
    riga(Bool, membro<&O::suffissoBarre>()),  // 15
    riga(BoolNeg, membro<&O::messaggioInserimento>()),
    fineDati(0),
    // After the end line, so a file written before they existed still reads whole.
    facoltativa(riga(Bool, membro<&O::fotoPrima>())),
    facoltativa(riga(Bool, membro<&O::tabellePerValore>())),
};

}  // namespace

std::span<const base::RigaParametri> tabellaOpzioniInser()
{
    return kOpzioniInser;
}

void LeggiOpzioniInser()
{
    StatoInser& s = statoInser();
    // The options file is read once per run. opzioniLette is set before any check, so a failed
    // read is not retried.
    if (s.opzioniLette)
        return;
    s.opzioniLette = true;
    base::LettoreParametri f;
    bool caricato = false;
    const QString file = FileOpzioniInser();
    // With no file, the defaults stay and writing remains allowed.
    if (!platform::existsNoCase(file))
        return;
    if (!base::ApriFileParametri(f, caricato, file, false)) {
        // An empty file holds nothing to keep; anything else there is the user's options.
        const QFileInfo info(platform::findExistingPath(file));
        // opzioniIlleggibili blocks ScriviOpzioniInser, so a file that could not be read is never
        // overwritten.
        s.opzioniIlleggibili = !(info.isFile() && info.size() == 0);
        if (s.opzioniIlleggibili)
            base::ErroreTrPiuTr(u"Il file "_s, info.filePath(),
                                u" non è stato letto: le opzioni dell'inserimento non vengono "
                                u"salvate"_s);
        return;
    }
    OpzioniInser o;
    base::LeggiRighe(f, kOpzioniInser, o);
    // Damaged data leaves the current options unchanged.
    if (f.datiErrati())
        return;
    // Values read are clamped: sceltaHelp to 0-3, codiceAut to at least 0, and numeroInserimenti
    // to 1-9999.
    o.sceltaHelp = qBound(0, o.sceltaHelp, 3);
    o.codiceAut = qMax(o.codiceAut, 0);
    o.numeroInserimenti = qBound(1, o.numeroInserimenti, 9999);
    // The photo box follows the archive's own option.
    o.visFoto = s.opzioni.visFoto;
    s.opzioni = o;
}

bool ScriviOpzioniInser()
{
    if (statoInser().opzioniIlleggibili)
        return false;
    base::ScrittoreParametri f;
    base::ScriviRighe(f, kOpzioniInser, statoInser().opzioni);
    // The folder is created first, so the first save also succeeds.
    QDir().mkpath(QFileInfo(FileOpzioniInser()).path());
    return base::RiscriviFileParametri(f, false, FileOpzioniInser());
}

QString FileAppuntiAnagrafica()
{
    return base::PercorsoScambio(u"AppuntiAnagrafica.txt"_s);
}

platform::Result CopiaAppuntiInser()
{
    StatoInser& s = statoInser();
    if (!s.ArchivioInser)
        return platform::Result::failure(u"Nessun archivio aperto"_s);
    CopiaGrigliaInCompleta();
    QStringList righe;
    for (const QString& v : std::as_const(s.valoriCompleti))
        righe.append(base::SoloStampabili(v).trimmed());
    const QString file = FileAppuntiAnagrafica();
    QDir().mkpath(QFileInfo(file).path());
    // The file gets one line per field in position order, which IncollaAppuntiInser reads back by
    // position.
    return platform::writeWholeFile(file, platform::joinCp1252Lines(righe));
}

bool IncollaAppuntiDisponibile()
{
    const StatoInser& s = statoInser();
    return s.ArchivioInser && (s.InserOk || s.ModificaOk) &&
           QFileInfo::exists(FileAppuntiAnagrafica());
}

platform::Result IncollaAppuntiInser()
{
    StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    if (!arc || !(s.InserOk || s.ModificaOk))
        return platform::Result::failure(u"Nessun elemento in modifica"_s);
    QStringList righe;
    if (platform::Result r = platform::readTextLines(FileAppuntiAnagrafica(), righe); !r)
        return r;
    // The element keeps its own automatic codes, so a paste never repeats a code.
    const int codice = arc->DAT.InserCodAutoOk ? arc->DAT.NUMC_CODICE_AUT : 0;
    const int barre = arc->DAT.InsCodBarAutoOk ? arc->DAT.NumCCodBarAuto : 0;
    // Only as many lines as fields are used. Extra lines are ignored, and fields without a line
    // keep their values.
    const int n = int(qMin<qsizetype>(righe.size(), qMin(arc->Arita, MaxCampiArchivio)));
    for (int p = 1; p <= n; ++p) {
        if (p == codice || p == barre)
            continue;
        const int lunghezza = arc->DatiCampi[std::size_t(p)].LunghCampo;
        // Each value is cut to its field's length; a negative length gives an empty value.
        ScriviValoreCampoInser(
            p, base::SoloStampabili(righe[p - 1]).trimmed().left(qMax(lunghezza, 0)));
    }
    s.commentiTabella.assign(s.posizioniRighe.size(), {});
    s.ModificatoInser = true;
    return platform::Result::success();
}

int SelezionatiRestanti()
{
    int n = 0;
    // The count starts at the current element itself, so it is included when selected.
    for (const ELEM* e = statoInser().ElementoInser; e; e = e->Psucc)
        n += e->ValidoSel ? 1 : 0;
    return n;
}

ELEM* ProssimoSelezionato()
{
    const ELEM* attuale = statoInser().ElementoInser;
    // The search starts after the current element and gives null at the end of the chain.
    for (ELEM* e = attuale ? attuale->Psucc : nullptr; e; e = e->Psucc)
        if (e->ValidoSel)
            return e;
    return nullptr;
}

QString TestoRestanti()
{
    const StatoInser& s = statoInser();
    if (s.InserOk)
        return {};
    const int n = SelezionatiRestanti();
    // One is taken off for the element on screen. For example, 3 gives "Restano 2", while 1 or 0
    // gives nothing.
    return n > 1 ? u"Restano "_s + QString::number(n - 1) : QString();
}

bool MostraElementoInser(ELEM* el)
{
    StatoInser& s = statoInser();
    s.ElementoInser = el;
    s.elementoSalvato = nullptr;
    // If the text cannot be read, the element is still set as current but the lists keep their old
    // values.
    if (!LeggiTestoElemento(s.ArchivioInser, el, s.TestoRecordInser))
        return false;
    s.ModificatoInser = false;
    s.CopiaFotoInser = false;
    s.CancellaFotoInser = false;
    s.guardia = false;
    s.lunghezzaMostrata = 0;
    CaricaGriglieInser();
    // The editor returns to the first row, which is then processed with the town search on and
    // segnaModificato false.
    s.rigaCorrente = 0;
    (void)ElaboraCellaCorrente(false, false, true);
    return true;
}

int InserisciConsecutiviInser(int n, bool aggiungiCodice, bool suffissoCodice, bool suffissoBarre)
{
    StatoInser& s = statoInser();
    RecArchivio* arc = s.ArchivioInser;
    if (!arc || !s.InserOk || n < 1)
        return 0;
    // The name field is 3 for articles and 1 otherwise. Its value is read once, so the suffixes
    // never pile up.
    const int nome = articoli(arc) ? 3 : 1;
    const QString base = ValoreCampoNumInser(nome);
    int fatti = 0;
    for (int i = 0; i < n; ++i) {
        // The first record keeps the codes already in the editor; each later one gets new ones
        // from the generator.
        if (i > 0)
            AssegnaCodiciAutomatici(true);
        if (aggiungiCodice) {
            QString testo = base;
            if (suffissoCodice && arc->DAT.InserCodAutoOk)
                testo += u' ' + ValoreCampoInser(arc->DAT.NUMC_CODICE_AUT);
            if (suffissoBarre && arc->DAT.InsCodBarAutoOk)
                testo += u' ' + ValoreCampoInser(arc->DAT.NumCCodBarAuto);
            ImpostaCampoNumInser(testo, nome);
        }
        // Only the last save notifies. The loop stops at the first failed save and returns how
        // many records were saved.
        if (!SalvaDati(i == n - 1, false))
            break;
        ++fatti;
    }
    return fatti;
}

BarraInser BarraPercentualeInser()
{
    BarraInser b;
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    // The bar stays hidden unless the archive enables it and an element is shown.
    if (!arc || !arc->DAT.CampoBarra100_Ok || !s.ElementoInser)
        return b;
    const int p = arc->DAT.CampoBarra100;
    if (!posizioneValida(p))
        return b;
    b.visibile = true;
    const INF_CAMPI& c = arc->DatiCampi[std::size_t(p)];
    const double x = base::TestoInNumero(ValoreCampoInser(p), 30);
    // The value is rounded and clamped to 0-100. For example, 47.6 gives 48 and 130 gives 100.
    b.percento = int(qBound(0.0, std::nearbyint(x), 100.0));
    b.testo = c.NomeCampo + u" : "_s + QString::number(b.percento) + u" %"_s;
    // A number in brackets in the field's help names a second field, whose name and value are
    // added to the label. For example, help "[7]" adds field 7.
    const qsizetype a = c.LHELP.indexOf(u'[');
    const qsizetype z = a >= 0 ? c.LHELP.indexOf(u']', a) : -1;
    bool ok = false;
    const int altro = z > a ? c.LHELP.mid(a + 1, z - a - 1).trimmed().toInt(&ok) : 0;
    if (ok && posizioneValida(altro))
        b.testo += u"   ("_s + arc->DatiCampi[std::size_t(altro)].NomeCampo + u'=' +
                   ValoreCampoInser(altro) + u')';
    return b;
}

bool TestoNellaBarraInser(int percento, int larghezzaCornice)
{
    const qsizetype lunghezza = (QString::number(percento) + u" %"_s).size();
    // The text goes inside the bar when 6 units per character are less than the filled width. For
    // example, 50 in a frame of 200 fills 100, and "50 %" needs 24, so it fits.
    const double riempita = std::nearbyint(larghezzaCornice * qBound(0, percento, 100) / 100.0);
    return double(lunghezza * 6) < riempita;
}

QString FileTabellaPannelloInser(int pos, bool privata)
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    if (!posizioneValida(pos))
        return {};
    const INF_CAMPI& c = arc->DatiCampi[std::size_t(pos)];
    QString nome = c.NFTAB.trimmed();
    if (nome.isEmpty())
        return {};
    // Sizes and colours may have one table per value of the article's field 16.
    if (s.opzioni.tabellePerValore && CampoTagliaColore(arc, pos)) {
        // The value of field 16 is read as a number, formatted and appended to the table name. An
        // unreadable value leaves categoria at 0.
        double categoria = 0;
        (void)base::TestoInNumeroOk(ValoreCampoNumInser(16), categoria, 1);
        nome += base::FormattaNumero(0, false, categoria);
    }
    // A private table also carries the element's code and the archive number, as in "X__15_3". The
    // code is 0 when no element is shown.
    if (privata)
        nome += u"__"_s + QString::number(s.ElementoInser ? s.ElementoInser->CodiceInt : 0) + u'_' +
                QString::number(arc->NUMARCH);
    // Reduced to a bare name before it is joined to the folder.
    nome = base::SoloCaratteriNome(nome);
    const QString file = platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaArchivi, nome + u".tab"_s));
    return QFileInfo::exists(file) ? file : QString();
}

QString FileHelpCampoInser(int pos)
{
    const RecArchivio* arc = statoInser().ArchivioInser;
    if (!posizioneValida(pos))
        return {};
    const INF_CAMPI& c = arc->DatiCampi[std::size_t(pos)];
    const QString nfinf = base::SoloCaratteriNome(c.NFINF.trimmed());
    // A field's own help file takes precedence. Otherwise the help comes from the table name of
    // its standard field name, or of its own name.
    if (!nfinf.isEmpty()) {
        const QString file = base::PercorsoHelp(nfinf + u".rtf"_s);
        if (QFileInfo::exists(file))
            return file;
    }
    QString standard;
    NomeCampoStandard(*arc, c.NomeCampo, standard);
    if (standard.isEmpty())
        standard = c.NomeCampo;
    const QString tabella =
        base::SoloCaratteriNome(NomeTabellaCampo(arc->TipoArc7, standard, QString(), true));
    if (tabella.isEmpty())
        return {};
    const QString file = base::PercorsoHelp(tabella + u".rtf"_s);
    return QFileInfo::exists(file) ? file : QString();
}

QString SecondaRigaHelpInser(int riga)
{
    const StatoInser& s = statoInser();
    if (riga < 0 || std::size_t(riga) >= s.posizioniRighe.size())
        return {};
    const int p = s.posizioniRighe[std::size_t(riga)];
    if (!posizioneValida(p))
        return {};
    // A field with a table shows the table comment for its value; any other field shows its LFORM
    // text.
    if (!TabellaCampoInser(p).isEmpty())
        return CommentoTabellaCampo(riga);
    return s.ArchivioInser->DatiCampi[std::size_t(p)].LFORM.trimmed();
}

}  // namespace archive

/*
 * Turns the printing dialog's options into the print engine's jobs: printing, posting, stock-only
 * posting, the PDF variants, e-mail, PEC, export, XML and module naming. InstallaLavoriStampa
 * fills the lavoriStampa() table with lambdas; most first make the dialog's type, year and series
 * current through RendiCorrenteStampa, then build OpzioniLavoroStampa or OpzioniPdf from the
 * options. A bit mask adds print-also passes or PDFs for modules 1 to 6 after the main run, and
 * "Crea anche il PDF" adds PDFs in their own folder. A sending that succeeded posts afterwards
 * when the type's setting 481, 482 or 483 asks and the dialog offers posting.
 */
#include "docprint/ui/lavori_stampa.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "docprint/consegna_documenti.h"
#include "docprint/dialogo_stampa.h"
#include "docprint/esporta_documenti.h"
#include "docprint/moduli_stampa.h"
#include "docprint/parametri_documento.h"
#include "docprint/stampa_documenti.h"
#include "docprint/ui/consegna_documenti.h"
#include "docprint/ui/esporta_documenti_ui.h"
#include "docprint/ui/fe_documento_corrente.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/pdf_archiviati.h"
#include "docprint/ui/stampante_documenti.h"
#include "docstore/archivio_doc.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/uscita_doc.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"

#include <QDate>
#include <QFileInfo>
#include <QPrinter>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace docprint::ui {

// One static table per program; the StateReset built on first use assigns an empty table back when
// platform state is reset.
LavoriStampa& lavoriStampa()
{
    static const platform::StateReset reset{[] { lavoriStampa() = {}; }};
    static LavoriStampa l;
    return l;
}

namespace {

// The working date from the program's day, month and year state, used as the reference date of
// every filter.
QDate dataLavoro()
{
    const base::StatoDate& d = base::statoDate();
    return QDate(d.AnnoLavoro, d.MeseLavoro, d.GiornoLavoro);
}

// The module choice for the type and module from the current parameters, with the dialog's names;
// the disable-automatisms box is shown and ticked exactly when that option is on.
SceltaModulo scelta(const OpzioniStampaDocumenti& o)
{
    SceltaModulo s = SceltaModuloDaParametri(parametriCorrenti(), o.tipo, o.modulo);
    s.nomi = o.nomiModuli;
    s.disabilitaVisibile = o.disabilitaAutomatismi;
    s.disabilitaSpuntato = o.disabilitaAutomatismi;
    return s;
}

AggiornamentiDoc aggiornamenti(const OpzioniStampaDocumenti& o)
{
    AggiornamentiDoc a;
    a.magazzino = o.magazzino;
    a.estratto = o.estrattoConto;
    a.scadenzario = o.scadenzario;
    a.primaNota = o.primaNota;
    a.senzaConferma = o.senzaConferma;
    a.righePN = o.registrazioni;
    return a;
}

}  // namespace

// The base job built without a printer (nullptr passes), so callers that print replace passi; the
// automatic module follows the choice, the file is the name of module o.modulo.
OpzioniLavoroStampa LavoroStampaProgramma(const OpzioniStampaDocumenti& o)
{
    OpzioniLavoroStampa l;
    l.filtri = FiltriDocumentiStampa(o, dataLavoro());
    l.agg = aggiornamenti(o);
    l.scelta = scelta(o);
    l.moduloAutomatico = ModuloAutomatico(l.scelta);
    l.moduloFile = NomeModuloSemplice(o.nomiModuli, o.modulo, false, true);
    l.passi = PassiStampaProgramma(nullptr, o);
    l.attesa = AttesaStampaProgramma();
    return l;
}

namespace {

// The mail account is clamped to 0..2: 5 gives 2, -1 gives 0.
ServiziConsegna consegna(const OpzioniStampaDocumenti& o)
{
    return ServiziConsegnaProgramma(o, docstore::NomeFileEmailDoc(o.tipo, o.serie),
                                    std::clamp(o.contoMail, 0, 2));
}

OpzioniPdf pdf(const OpzioniStampaDocumenti& o, int modulo, TipoPdf tipo, int segno)
{
    OpzioniPdf p;
    p.filtri = FiltriDocumentiStampa(o, dataLavoro());
    p.scelta = scelta(o);
    p.modulo = modulo;
    // The same module number goes to both fields; segno is the caller's value.
    p.moduloNome = modulo;
    p.tipo = tipo;
    p.cartella = base::CartellaScambioEspansa();
    p.segno = segno;
    return p;
}

/// Module k (1..6) is printed as well: its box is shown and ticked.
bool stampaAnche(const OpzioniStampaDocumenti& o, int k)
{
    // Module k is bit 6 - k: module 1 is value 32, module 6 value 1, so a mask of 33 selects
    // modules 1 and 6.
    return (o.mascheraStampaAnche & (1 << (6 - k))) != 0;
}

/// "Crea anche il PDF": the documents' PDFs into their own folder, unmarked.
void pdfAncheStampa(const OpzioniStampaDocumenti& o)
{
    if (!o.creaAnchePdf)
        return;
    OpzioniPdf p = pdf(o, 0, TipoPdf::Cartella, 0);
    // Into the PDF subfolder of the expanded exchange folder, not the exchange folder itself; the
    // result is not looked at.
    p.cartella = base::CartellaDocPdf(base::CartellaScambioEspansa());
    p.aggiornaListino = false;  // the job's own pass opened these documents
    (void)CreaPdfIntervallo(p, consegna(o));
}

void stampa(const OpzioniStampaDocumenti& o)
{
    RendiCorrenteStampa(o);
    // One printer for the run and its print-also passes, chosen once.
    QPrinter stampante;
    // One run file shared by the main run and every print-also pass.
    const auto file = std::make_shared<FileStampaRun>();
    OpzioniLavoroStampa l = LavoroStampaProgramma(o);
    // Setting 480 turns on the updates of a print run.
    l.aggiorna = parametriCorrenti().numero[480] != 0;
    l.passi = PassiStampaProgramma(&stampante, o, file);
    // With no chooser installed the run goes on with the default QPrinter; otherwise the chooser's
    // answer decides.
    l.scegliStampante = [&stampante] {
        const auto& scelta = sceltaStampanteDocumenti();
        return !scelta || scelta(stampante);
    };
    const EsitoStampaDocumenti e = StampaAggiornaDocumenti(l);
    // A cancelled printer dialog ends the run, not the PDFs asked for beside it.
    pdfAncheStampa(o);
    // Print-also passes follow only a run that was not cancelled and printed at least one
    // document.
    if (e.annullata || e.stampati == 0)
        return;
    for (int k = 1; k <= 6; ++k) {
        if (!stampaAnche(o, k))
            continue;
        // Each extra pass is rebuilt from the options with fresh passes on the same printer and
        // file; automatic choice is off so module k's file is used as named.
        OpzioniLavoroStampa copia = LavoroStampaProgramma(o);
        copia.passi = PassiStampaProgramma(&stampante, o, file);
        copia.copiaAggiuntiva = true;
        copia.moduloAutomatico = false;
        copia.moduloFile = NomeModuloSemplice(o.nomiModuli, k, false, true);
        (void)StampaAggiornaDocumenti(copia);
    }
}

void contabilizza(const OpzioniStampaDocumenti& o, bool soloMagazzino)
{
    RendiCorrenteStampa(o);
    OpzioniLavoroStampa l = LavoroStampaProgramma(o);
    // Updates without printing; soloMagazzino narrows them to stock.
    l.aggiorna = true;
    l.nonStampare = true;
    l.soloMagazzino = soloMagazzino;
    (void)StampaAggiornaDocumenti(l);
    pdfAncheStampa(o);
}

/// Posting after a sending, when the type asks for it (setting riga) and the dialog offers
/// posting; posting rows left incomplete are confirmed first, as the dialog's command does.
void contabilizzaDopoInvio(const OpzioniStampaDocumenti& o, int riga)
{
    // riga indexes the parameters' numbers; a zero setting or a dialog without posting skips.
    if (parametriCorrenti().numero[std::size_t(riga)] == 0 || !o.contabilizzaDisponibile)
        return;
    // With first-note posting on and rows incomplete, a "no" to the question stops before posting.
    if (o.primaNota && !RegistrazioniComplete(o.registrazioni) &&
        !base::Domanda(u"Conti Prima Nota non definiti. Continuo"_s))
        return;
    contabilizza(o, false);
}

/// "-> PDF" and, with nelleCartelle, "PDF ->"; the PDFs of the documents' own module.
EsitoPdf creaPdf(const OpzioniStampaDocumenti& o, bool nelleCartelle)
{
    RendiCorrenteStampa(o);
    const ServiziConsegna s = consegna(o);
    // A folder for a range or for "PDF ->"; a name is asked only for one document outside the
    // folders.
    const TipoPdf tipo = nelleCartelle || !o.unSoloDocumento ? TipoPdf::Cartella : TipoPdf::Chiedi;
    const EsitoPdf e = CreaPdfIntervallo(pdf(o, 0, tipo, 2), s);
    // A cancelled name dialog ends the command: no print-also file, no PDF beside it.
    if (e.annullato)
        return e;
    pdfAncheStampa(o);
    for (int k = 1; k <= 6; ++k) {
        if (!stampaAnche(o, k))
            continue;
        // Each print-also PDF asks its own name when there is one document, else goes to the
        // folder.
        OpzioniPdf p = pdf(o, k, o.unSoloDocumento ? TipoPdf::Chiedi : TipoPdf::Cartella, 0);
        p.aggiornaListino = false;
        (void)CreaPdfIntervallo(p, s);
    }
    // Posting follows only when at least one PDF was made.
    if (!e.pdf.empty())
        contabilizzaDopoInvio(o, 481);
    // For a range outside the folders the folder of the last PDF is shown.
    if (!o.unSoloDocumento && !nelleCartelle && !e.ultimoPdf.isEmpty())
        base::MostraMessaggio(u"I documenti in PDF sono stati creati nella cartella "_s +
                              QFileInfo(e.ultimoPdf).absolutePath());
    return e;
}

/// "PDF ->": the PDF also goes into the document's archived-files folder.
void creaPdfInCartella(const OpzioniStampaDocumenti& o)
{
    const EsitoPdf e = creaPdf(o, true);
    // The copy needs at least one PDF and the last one still on disk.
    if (e.pdf.empty() || !QFileInfo::exists(e.ultimoPdf))
        return;
    // The last entry of e.pdf gives the position and its file.
    const auto& [posizione, file] = *e.pdf.rbegin();
    (void)CopiaPdfInArchiviati(file, o.tipo, o.anno, o.serie, posizione);
}

void email(const OpzioniStampaDocumenti& o)
{
    RendiCorrenteStampa(o);
    std::array<bool, 6> extra{};
    // extra[k - 1] mirrors the mask bit of module k.
    for (int k = 1; k <= 6; ++k)
        extra[std::size_t(k - 1)] = stampaAnche(o, k);
    const EsitoEmail e = InviaEmailDocumenti(pdf(o, 0, TipoPdf::Allegato, 3), extra, consegna(o));
    // Posts only when something was sent and the sending was not interrupted; the PDFs beside
    // follow either way.
    if (e.inviate > 0 && !e.interrotto)
        contabilizzaDopoInvio(o, 482);
    pdfAncheStampa(o);
}

OpzioniEsportaDocumenti esportazione(const OpzioniStampaDocumenti& o, const IntervalloStampa& r)
{
    OpzioniEsportaDocumenti e;
    e.tipo = o.tipo;
    e.anno = o.anno;
    e.serie = o.serie;
    e.formato = o.formatoEsporta;
    e.unSoloDocumento = o.unSoloDocumento;
    e.primo = r.primo;
    e.ultimo = r.ultimo;
    e.soloNumeri = o.soloNumeri;
    e.listaNumeri = o.listaNumeri;
    e.periodo = o.periodo;
    e.istruzioniCsv = o.istruzioniCsv;
    // Hiding is the negation of the dialog's show-information option.
    e.nascondiInformazioni = !o.infoEsportazione;
    e.cartellaScambio = base::cartelle().CartellaScambio;
    e.cartellaCsv = base::CartellaFileCsv();
    e.nomePdf = docstore::datiNomePdfCorrenti();
    const FiltriDocumenti f = FiltriDocumentiStampa(o, dataLavoro());
    // As printing does, the document read is the current one the access check looks at.
    e.documentoAmmesso = [f](const docstore::DocumentoEsportato& d) {
        if (!DocumentoNelPeriodo(f, d.testata))
            return false;
        RendiDocumentoCorrente(d);
        return shell::AccessoDocumento();
    };
    return e;
}

}  // namespace

void RendiCorrenteStampa(const OpzioniStampaDocumenti& o)
{
    docstore::StatoDocumenti& st = docstore::stato();
    st.TipoDocCorrente = o.tipo;
    st.AnnoDocCorrente = o.anno;
    (void)docstore::ImpostaSerieDoc(o.tipo, o.serie);
}

void EsportaDocumentiStampa(const OpzioniStampaDocumenti& o, const IntervalloStampa& r,
                            const std::function<ParametriExport()>& parametri)
{
    RendiCorrenteStampa(o);
    // parametri passes through to the dialog; the installed export job gives none.
    EsportaDocumentiDialogo(docstore::ArchivioDocumenti(o.tipo, o.anno, o.serie),
                            esportazione(o, r), parametri);
}

void InstallaLavoriStampa()
{
    LavoriStampa& l = lavoriStampa();
    // The range argument is used only by the export and XML jobs.
    l.stampa = [](const OpzioniStampaDocumenti& o, const IntervalloStampa&) { stampa(o); };
    l.contabilizza = [](const OpzioniStampaDocumenti& o, const IntervalloStampa&) {
        contabilizza(o, false);
    };
    l.magazzino = [](const OpzioniStampaDocumenti& o, const IntervalloStampa&) {
        contabilizza(o, true);
    };
    l.pdf = [](const OpzioniStampaDocumenti& o, const IntervalloStampa&) {
        (void)creaPdf(o, false);
    };
    l.pdfInCartella = [](const OpzioniStampaDocumenti& o, const IntervalloStampa&) {
        creaPdfInCartella(o);
    };
    l.pdfScambio = [](const OpzioniStampaDocumenti& o, const IntervalloStampa&) {
        RendiCorrenteStampa(o);
        (void)CreaPdfIntervallo(pdf(o, 0, TipoPdf::Allegato, 0), consegna(o));
    };
    l.email = [](const OpzioniStampaDocumenti& o, const IntervalloStampa&) { email(o); };
    l.pdfAnche = [](const OpzioniStampaDocumenti& o, const IntervalloStampa&) {
        RendiCorrenteStampa(o);
        pdfAncheStampa(o);
    };
    l.esporta = [](const OpzioniStampaDocumenti& o, const IntervalloStampa& r) {
        EsportaDocumentiStampa(o, r, {});
    };
    l.creaXml = [](const OpzioniStampaDocumenti& o, const IntervalloStampa& r) {
        RendiCorrenteStampa(o);
        CreaXmlDocumentiDialogo(
            docstore::ArchivioDocumenti(o.tipo, o.anno, o.serie), esportazione(o, r),
            [](docstore::DocumentoEsportato&) { return CreaXmlDocumentoCorrente(); });
    };
    l.pec = [](const OpzioniStampaDocumenti& o, const IntervalloStampa&) {
        RendiCorrenteStampa(o);
        ServiziConsegna s = consegna(o);
        // The PEC sending takes system option 192 and the current document; posting follows when
        // at least one went.
        s.inviaPec = [] {
            return InviaDocumentoPec(base::impostazioni().OpzioneSys192,
                                     [] { return InviaPecDocumentoCorrente(); });
        };
        if (InviaPecDocumenti(FiltriDocumentiStampa(o, dataLavoro()), s) > 0)
            contabilizzaDopoInvio(o, 483);
    };
    l.nomeModulo = [](const OpzioniStampaDocumenti& o, int modulo, bool versionePdf, int n) {
        const SceltaModulo s = scelta(o);
        // Without a document number (n <= 0) or an automatic choice the simple module name is
        // used.
        if (n <= 0 || !ModuloAutomatico(s))
            return NomeModuloSemplice(o.nomiModuli, modulo, versionePdf, true);
        const docstore::LetturaDocumento t =
            docstore::LeggiTestataDoc(docstore::ArchivioDocumenti(o.tipo, o.anno, o.serie), n,
                                      docstore::impostazioniArchivio());
        // A locked header or a failed read falls back to the simple name; otherwise the name comes
        // from the document's record.
        if (t.bloccato || !t.doc.esito.ok)
            return NomeModuloSemplice(o.nomiModuli, modulo, versionePdf, true);
        return NomeModuloDocumento(s, t.doc.testata.REC, modulo, versionePdf, true);
    };
}

}  // namespace docprint::ui

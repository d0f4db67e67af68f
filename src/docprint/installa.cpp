/*
 * Fills the function slots of one process-wide ServiziDocumento with lambdas that forward to
 * store, archive and settings routines, and also sets a start-up hook, a store hook and a mail
 * hook. Each lambda reads the settings, the current document state or the archives when it is
 * called, not when it is installed, so a later change of settings or of the current document type
 * reaches the next call. hooks() reports, for each ServiziDocumento slot it lists, whether that
 * slot holds a function, so its report matches installa only after installa has run. The start-up,
 * store and mail hooks set here are not in that list.
 */
#include "docprint/installa.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/nomi_file.h"
#include "docprint/ditta_fe.h"
#include "docprint/fasi_fe.h"
#include "docprint/parametri_documento.h"
#include "docprint/servizi_documento.h"
#include "docprint/stampa_documenti.h"
#include "docprint/valori_layout.h"
#include "docstore/campi_doc.h"
#include "docstore/codici_scadenze.h"
#include "docstore/distinta_base.h"
#include "docstore/filconad_scrittura.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"
#include "mail/composizione_email.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "shell/note.h"

namespace docprint {

ServiziDocumento& serviziDocumento()
{
    // When the reset is run, it assigns a default ServiziDocumento and so empties every slot. The
    // lambda goes back through this function rather than capturing s, because s is declared after
    // it.
    static const platform::StateReset reset{[] { serviziDocumento() = {}; }};
    static ServiziDocumento s;
    return s;
}

void installa()
{
    // At start-up, interrupted postings are settled in the data folder resolved from the
    // parameters folder; the routine's result is discarded.
    base::serviziAvvio().settleInterruptedPostings = [] {
        (void)SaldaContabilizzazioniInterrotte(
            base::CartellaODati(base::cartelle().CartellaParametri));
    };
    // The store's service forwards to this module's loader, so the store can reload type
    // parameters without calling this module directly.
    docstore::serviziFilconad().CaricaParametriTipoDocumento = [] {
        CaricaParametriTipoDocumento();
    };
    using docstore::ARTC;
    using docstore::Rec_TestFatt2v;
    // Every assignment below writes into this shared object, so all callers of serviziDocumento()
    // see the same functions.
    ServiziDocumento& s = serviziDocumento();

    // Totals.
    s.FattoreSconti = [](double a, double b, double c) { return docstore::FattoreSconti(a, b, c); };
    s.RigaOmaggio = [](const ARTC& riga) {
        // The gift-handling setting is read at each call, so a change to it applies to the next
        // row tested.
        return docstore::RigaOmaggio(riga, base::impostazioni().GestioneOmaggiOk);
    };
    s.ImpostaAliquotaArr = [](const Rec_TestFatt2v& t, int n) {
        // The totals parameters in effect at call time decide the rate; n is passed through
        // unchanged.
        return docstore::ImpostaAliquotaArr(t, docstore::ParametriTotaliCorrenti(), n);
    };
    s.TotaleDocLordo = [](const Rec_TestFatt2v& t) {
        // Whether withholding and contributions are managed comes from the parameters of the
        // current document type, not from the header t.
        return docstore::TotaleDocLordo(t, docstore::stato().ParametriDoc.GestRitContrDoc);
    };
    s.TotaleDocConIva = [](const Rec_TestFatt2v& t) { return docstore::TotaleDocConIva(t); };
    s.TestoSconti = [](int sc2, int sc3, double sc1) {
        return docstore::TestoSconti(sc2, sc3, sc1, base::impostazioni().TipoArrPercPiu);
    };
    s.PrezziIvaInclusa = [](int tipo) {
        const base::Impostazioni& i = base::impostazioni();
        // Sale types use the first flag and every other type the second. Note that ArrotPrezziDoc
        // below tests for purchase instead, so a type that is neither sale nor purchase gets flag
        // 2 here but sale rounding there.
        return docstore::DocVendita(tipo) ? i.PrezziIvaInclusa1Ok : i.PrezziIvaInclusa2Ok;
    };
    s.ArrotPrezziDoc = [](int tipo) {
        const base::Impostazioni& i = base::impostazioni();
        // Purchase types use purchase rounding; every other type, including one that is not a
        // sale, uses sale rounding.
        return docstore::DocAcquisto(tipo) ? i.TipoArrPrezziAcquisto : i.TipoArrPrezziVendita;
    };
    s.ArrotImportiDoc = [] { return base::impostazioni().TipoArrImportiDoc; };

    // Field helpers.
    s.PrezzoInCodice = [](double quantita) {
        // A price carried in a code is rounded with the quantity rounding type.
        return docstore::PrezzoInCodice(quantita, base::impostazioni().TipoArrQuantita);
    };
    s.TestoIvaRiga = [](double iva) {
        // The VAT nature option decides the text; DescrCodiceIva below passes the same option.
        return docstore::TestoIvaRiga(iva, docstore::stato().impostazioni.opzioneNaturaIva);
    };
    s.DescrCodiceIva = [](double iva) {
        return docstore::DescrCodiceIva(iva, docstore::stato().impostazioni.opzioneNaturaIva);
    };
    s.EtichettaColli = [](const QString& etichetta, const QString& predefinita) {
        const docstore::StatoDocumenti& d = docstore::stato();
        // When OpzioneSys175 makes packages count as quantity for the current document type, the
        // caller's label is used; otherwise the default label is used.
        return docstore::ColliComeQta(base::impostazioni().OpzioneSys175, d.TipoDocCorrente)
                   ? etichetta
                   : predefinita;
    };
    s.DecimaliColli = [] {
        const docstore::StatoDocumenti& d = docstore::stato();
        // The number of decimals rests on the same packages-as-quantity test as EtichettaColli,
        // together with the quantity rounding type.
        return docstore::DecimaliColli(
            docstore::ColliComeQta(base::impostazioni().OpzioneSys175, d.TipoDocCorrente),
            base::impostazioni().TipoArrQuantita);
    };
    // A print run reloads the shared settings once; every caption then reads them in memory.
    s.CaricaNomiSpese = [] {
        const docstore::StatoDocumenti& d = docstore::stato();
        (void)docstore::CaricaNomiSpese(d.TipoDocCorrente, d.ParametriDoc);
    };
    s.NomiSpese = [] {
        const docstore::StatoDocumenti& d = docstore::stato();
        // Reads the names for the same type and parameters that CaricaNomiSpese passes to the
        // loader.
        return docstore::NomiSpeseTipo(d.TipoDocCorrente, d.ParametriDoc);
    };
    s.RigaSpecialeCodice = [](const QString& codice) {
        const docstore::DocTypeParams& p = docstore::stato().ParametriDoc;
        // Starts at -1, and a failed match returns -1 directly, so the caller gets -1 whatever the
        // call left in tipo.
        int tipo = -1;
        if (!docstore::RigaSpecialeCodice(
                codice, docstore::TipiRiga{p.SubtotaliRigheOk, p.PrefissoRigaSpeciale}, tipo))
            return -1;
        return tipo;
    };
    s.TestoScadenzeDoc = [](const Rec_TestFatt2v& t, int max) {
        const QString testo = docstore::TestoScadenze(t.sScadDoc, max);
        // The schedule stored in the header is used first. When it gives no text, the schedule is
        // computed from the document date, the total and the payment code. When COPASC9 is 400,
        // the empty text is returned without that computation.
        if (!testo.isEmpty() || t.COPASC9 == 400)
            return testo;
        return docstore::TestoScadenzeCodice(t.DGG, t.DMM, t.DAA, t.TOT_FATTURA, max, t.COPASC9);
    };
    s.CampoScadenzeDoc = [](const Rec_TestFatt2v& t, int max) {
        // Unlike TestoScadenzeDoc, this reads only the stored schedule and has no fallback to the
        // payment code.
        return docstore::DateScadenzeDoc(t.sScadDoc, max);
    };
    s.CampoNumArticolo = [](const ARTC& riga, int n) {
        return docstore::CampoNumArticolo(docstore::ArticoloDiRiga(riga), n);
    };
    s.DescrizioneBreveArticolo = [](const QString& codice) {
        const archive::ELEM* e = docstore::CercaElemArticolo(codice, 1);
        // When no article element is found, the result is an empty string.
        return e ? archive::DescrizioneBreveArticolo(e) : QString();
    };
    s.CampoArticoloDaCodice = [](const QString& codice, int n) {
        return docstore::CampoArticoloDaCodice(codice, n);
    };
    s.ArticoloDiRiga = [](const ARTC& riga) { return docstore::ArticoloDiRiga(riga); };
    s.CampoArticoloRiga = [](const ARTC& riga, int n) {
        const archive::RecArchivio* articoli = archive::statoArchivi().ArchArticoli.get();
        const archive::ELEM* e = docstore::ArticoloDiRiga(riga);
        // An empty string comes back both when the article archive is not loaded and when the row
        // names no article.
        if (!articoli || !e)
            return QString();
        // The field is read as raw bytes by its number n, decoded as CP1252 and trimmed.
        return platform::decodeCp1252(archive::TestoCampoNumElemGrezzo(articoli, e, n)).trimmed();
    };
    s.CampoArticoloDaNome = [](const ARTC& riga, const QString& nome) {
        const archive::RecArchivio* articoli = archive::statoArchivi().ArchArticoli.get();
        const archive::ELEM* e = docstore::ArticoloDiRiga(riga);
        if (!articoli || !e || nome.trimmed().isEmpty())
            return QString();
        // A name the archive lacks gives the position past its last field.
        const int pos = archive::PosizioneCampoDaNome(articoli, nome.trimmed());
        // Any position outside 1..Arita, including the one past the end that an unknown name
        // gives, yields an empty string.
        if (pos < 1 || pos > articoli->Arita)
            return QString();
        // Unlike CampoArticoloRiga, the decoded value is not trimmed.
        return platform::decodeCp1252(archive::TestoCampoPosElemGrezzo(articoli, e, pos));
    };
    s.EspandiCampiDoc = [](const Rec_TestFatt2v& t, const QString& testo) {
        return docstore::EspandiCampiDoc(testo, t,
                                         docstore::stato().ParametriDoc.NumerazioneAlfaOk);
    };
    s.ComponenteDistinta = [](const ARTC& riga, int n) {
        const archive::RecArchivio* articoli = archive::statoArchivi().ArchArticoli.get();
        const archive::ELEM* e = docstore::ArticoloDiRiga(riga);
        // Loads the bill of materials for the row's record. The key is 0 when the row has no
        // article.
        docstore::CaricaDistintaRiga(riga.REC.nRecDbase,
                                     e ? docstore::ChiaveDistinta(articoli, e) : 0,
                                     docstore::ricercaComponentiArchivio());
        // Scans the shared bill state after the load above. The first component whose TipoPdp
        // equals n decides the result, and a component with no article gives an empty string
        // without looking further.
        for (const docstore::ArtcDbase& componente : docstore::statoDistinta().righe) {
            if (componente.Rec.TipoPdp == n)
                return componente.PArtc ? archive::DescrizioneBreveArticolo(componente.PArtc)
                                        : QString();
        }
        return QString();
    };
    s.CampoAnagrafica = [](int tipo, const Rec_TestFatt2v& t, int n) {
        // The archive and the element depend on tipo; the element is looked up by the header's
        // customer or supplier name.
        const archive::RecArchivio* arc = ArchivioAnagraficaRun(tipo);
        const archive::ELEM* e = ElementoAnagraficaDoc(tipo, t.NOMECLIFATT);
        if (!arc || !e)
            return QString();
        // n is used as a field position, not as a field number; the value is decoded and trimmed.
        return platform::decodeCp1252(archive::TestoCampoPosElemGrezzo(arc, e, n)).trimmed();
    };
    s.RigaIntestazione = [](int n) {
        const auto& righe = shell::statoNote().IntestazioneStudio;
        // n is 1-based: n = 1 gives the first heading line, and 0 or any n past the last line
        // gives an empty string.
        return n >= 1 && n <= int(righe.size()) ? righe[std::size_t(n - 1)] : QString();
    };
    s.DefaultCampiAggiuntivi = [](bool impostaDefault) {
        // Reads the names and captions of the current parameters. impostaDefault is passed through
        // to decide whether defaults are applied.
        ParametriDocumento& p = parametriCorrenti();
        return docstore::DefaultCampiAggiuntivi(p.doc.NomiDatiAggDoc, p.DidascalieDatiAgg,
                                                impostaDefault);
    };
    mail::serviziDocumentoEmail().CopiePecConsentite = [] {
        const CopiePecDocumento c = CopiePecParametri(parametriCorrenti());
        // CC is allowed when CC is active or when the customer is to be added; BCC is allowed only
        // when BCC is active.
        return mail::CopiePec{c.ccAttivo || c.aggiungiCliente, c.ccnAttivo};
    };
    s.DatoElettronico = [](int codice, bool ricarica) {
        // The electronic datum is looked up in the company file inside the parameters folder,
        // against the current header record; ricarica is passed through.
        return docprint::DatoElettronico(codice, ricarica,
                                         base::UnisciPercorso(base::cartelle().CartellaParametri,
                                                              QString::fromUtf16(NomeFileDittaFE)),
                                         docstore::stato().Testata.REC);
    };
}

base::HookList hooks()
{
    using K = base::HookKind;
    // Each bool(...) tells whether a slot currently holds a function. Every entry has the kind
    // Installed and the same header and type names.
    const ServiziDocumento& s = serviziDocumento();
    const char* const h = "docprint/servizi_documento.h";
    const char* const t = "ServiziDocumento";
    return {
        {h, t, "FattoreSconti", bool(s.FattoreSconti), K::Installed},
        {h, t, "RigaOmaggio", bool(s.RigaOmaggio), K::Installed},
        {h, t, "ImpostaAliquotaArr", bool(s.ImpostaAliquotaArr), K::Installed},
        {h, t, "TotaleDocLordo", bool(s.TotaleDocLordo), K::Installed},
        {h, t, "TotaleDocConIva", bool(s.TotaleDocConIva), K::Installed},
        {h, t, "TestoSconti", bool(s.TestoSconti), K::Installed},
        {h, t, "PrezziIvaInclusa", bool(s.PrezziIvaInclusa), K::Installed},
        {h, t, "ArrotPrezziDoc", bool(s.ArrotPrezziDoc), K::Installed},
        {h, t, "ArrotImportiDoc", bool(s.ArrotImportiDoc), K::Installed},
        {h, t, "TestoIvaRiga", bool(s.TestoIvaRiga), K::Installed},
        {h, t, "DescrCodiceIva", bool(s.DescrCodiceIva), K::Installed},
        {h, t, "PrezzoInCodice", bool(s.PrezzoInCodice), K::Installed},
        {h, t, "EtichettaColli", bool(s.EtichettaColli), K::Installed},
        {h, t, "DecimaliColli", bool(s.DecimaliColli), K::Installed},
        {h, t, "RigaSpecialeCodice", bool(s.RigaSpecialeCodice), K::Installed},
        {h, t, "TestoScadenzeDoc", bool(s.TestoScadenzeDoc), K::Installed},
        {h, t, "CampoScadenzeDoc", bool(s.CampoScadenzeDoc), K::Installed},
        {h, t, "CaricaNomiSpese", bool(s.CaricaNomiSpese), K::Installed},
        {h, t, "NomiSpese", bool(s.NomiSpese), K::Installed},
        {h, t, "CampoNumArticolo", bool(s.CampoNumArticolo), K::Installed},
        {h, t, "DescrizioneBreveArticolo", bool(s.DescrizioneBreveArticolo), K::Installed},
        {h, t, "CampoArticoloDaCodice", bool(s.CampoArticoloDaCodice), K::Installed},
        {h, t, "ArticoloDiRiga", bool(s.ArticoloDiRiga), K::Installed},
        {h, t, "CampoArticoloRiga", bool(s.CampoArticoloRiga), K::Installed},
        {h, t, "CampoArticoloDaNome", bool(s.CampoArticoloDaNome), K::Installed},
        {h, t, "EspandiCampiDoc", bool(s.EspandiCampiDoc), K::Installed},
        {h, t, "DefaultCampiAggiuntivi", bool(s.DefaultCampiAggiuntivi), K::Installed},
        {h, t, "ComponenteDistinta", bool(s.ComponenteDistinta), K::Installed},
        {h, t, "CampoAnagrafica", bool(s.CampoAnagrafica), K::Installed},
        {h, t, "RigaIntestazione", bool(s.RigaIntestazione), K::Installed},
        {h, t, "DatoElettronico", bool(s.DatoElettronico), K::Installed},
    };
}

}  // namespace docprint

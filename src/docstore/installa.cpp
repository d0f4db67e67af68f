/*
 * Fills the function slots of other modules' service tables with lambdas that forward to the
 * document store, so the shell, the archives, the start-up, the cash book and the mail code reach
 * the current document only through these slots. The lambdas capture nothing and look up stato()
 * or the settings each time they are called, so they always follow the document that is current at
 * that moment. hooks() reports, for a fixed list of slots, whether each one is filled now, tagged
 * Installed or Default. DocumentoFECorrente builds the e-invoice view of the loaded header.
 */
#include "docstore/installa.h"

#include "archive/servizi_archivio.h"
#include "base/avvio.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "cashbook/progressivi.h"
#include "cashbook/servizi_cassa.h"
#include "docstore/archivio_doc.h"
#include "docstore/campi_doc.h"
#include "docstore/estratti_conto.h"
#include "docstore/filconad_scrittura.h"
#include "docstore/file_documento.h"
#include "docstore/legame_prima_nota.h"
#include "docstore/movimenti_magazzino.h"
#include "docstore/scadenzari.h"
#include "docstore/scarico_magazzino.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"
#include "docstore/uscita_doc.h"
#include "mail/archivio_fe.h"
#include "mail/composizione_email.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"
#include "shell/dati_sistema.h"

using namespace Qt::StringLiterals;

namespace docstore {

void installa()
{
    shell::ServiziDocumenti& d = shell::serviziDocumenti();
    // The shell's context and ContestoDocumento are converted field by field (tipo, anno, serie,
    // numero), one way here and the other way in RipristinaContestoDoc.
    d.SalvaContestoDoc = [] {
        const ContestoDocumento c = SalvaContestoDoc();
        return shell::ContestoDoc{c.tipo, c.anno, c.serie, c.numero};
    };
    // The restore's result is discarded: the shell's slot returns nothing, so a failed restore is
    // not reported through it.
    d.RipristinaContestoDoc = [](const shell::ContestoDoc& c) {
        (void)RipristinaContestoDoc({c.tipo, c.anno, c.serie, c.numero});
    };
    d.NomeFileArchivioDoc = [](const QString& tipo, bool copia) {
        return NomeFileArchivioDoc(tipo, copia);
    };
    d.LiberaRigheDoc = [] { LiberaRigheDoc(); };
    // As with the restore, the read's result is dropped and the slot cannot report a failure.
    d.LeggiDocumento = [] { (void)LeggiDocumento(); };
    d.NomeTipoDocBreve = [](int tipo) { return NomeTipoDocBreve(tipo); };
    d.NomeArchivioStorico = [](int tipo, int impostazione) {
        return NomeArchivioStorico(tipo, impostazione);
    };
    // Only the current type is set here; nothing is loaded, so a caller that needs the document
    // must read it afterwards.
    d.ImpostaTipoDocCorrente = [](int tipo) { stato().TipoDocCorrente = tipo; };

    shell::StatoAccessi& a = shell::statoAccessi();
    // Taken from the header held in stato() at the time of the call, whatever document that is.
    a.utenteInserimentoDocumento = [] { return int(stato().Testata.REC.NumUtenteIns5); };
    a.tipoDocErrato = [](int tipo) { (void)TipoDocErrato(stato().TipoDocCorrente, tipo); };

    // This slot's signature returns nothing, so a failure is shown to the user at once as "message
    // - location".
    archive::serviziArchivio().RegistraVariazioneGiacenza =
        [](int tipo, int giorno, int mese, int anno, const QString& testo, const QString& codice,
           const QString& descrizione, const QString& campo4, const QString& nuova,
           const QString& vecchia) {
            const platform::Result r = RegistraVariazioneGiacenza(
                tipo, giorno, mese, anno, testo, codice, descrizione, campo4, nuova, vecchia);
            if (!r)
                base::MostraErrore(r.message + u" - "_s + r.location);
        };

    archive::serviziArchivio().SetArticleSizeFlags =
        [](bool abilita, const archive::RecArchivio* arc) { SetArticleSizeFlags(abilita, arc); };

    base::serviziAvvio().resetDocumentStore = [](int anno) { AzzeraDocumentoCorrente(anno); };
    // The register code arrives as text and is trimmed, then converted with toInt: " 12 " gives
    // 12, and a non-numeric code gives 0. The description is stored even though
    // ImpostaScadenzario's result is ignored.
    base::serviziAvvio().setDueDateRegister = [](const QString& codice, const QString& descr) {
        (void)ImpostaScadenzario(codice.trimmed().toInt());
        statoScadenze().DescrScadenzarioAttivo = descr;
    };
    archive::serviziArchivio().CampiDocRecentiOk = [] {
        return stato().impostazioni.CampiDocRecentiOk;
    };
    // Both field checks run together: the CONAI fields follow the global setting, and the
    // committed-quantity fields follow the store's own setting.
    shell::serviziDatiSistema().ControllaCampiConai = [] {
        ControllaCampiConai(base::impostazioni().GestioneConaiOk);
        ControllaCampiImpegnato(stato().impostazioni.ImpegnatoOk);
    };

    // This is a pointer to the single stateless instance, not a callable, so the cash book reads
    // the live current document on every call.
    cashbook::serviziCassa().documento = &documentoCorrentePN();
    mail::serviziArchivioFE().DocumentoCorrenteFE = [] { return DocumentoFECorrente(); };
    mail::ServiziDocumentoEmail& email = mail::serviziDocumentoEmail();
    email.TipoDocCorrente = [] { return stato().TipoDocCorrente; };
    email.AnnoDocCorrente = [] { return stato().AnnoDocCorrente; };
    // Types pair up: 1 and 5 are invoices, 2 and 6 are DDTs, and 3 and 7 are orders, with
    // DocVendita(tipo) passed on to pick the name's form. 4 is a quote, and any other type gets an
    // empty name.
    email.NomeTipoDocEmail = [](int tipo) {
        switch (tipo) {
            case 1:
            case 5:
                return NomeFattura(DocVendita(tipo));
            case 2:
            case 6:
                return NomeDdt(DocVendita(tipo));
            case 3:
            case 7:
                return NomeOrdine(DocVendita(tipo));
            case 4:
                return NomePreventivo();
            default:
                return QString();
        }
    };
    email.LetteraSerieCorrente = [] { return LetteraSerie(SerieDoc(stato().TipoDocCorrente)); };
    // copia is an output that this slot does not pass on; only ArchiviaInStorico's result is
    // returned.
    email.ArchiviaInStorico = [](const QString& percorso) {
        QString copia;
        return ArchiviaInStorico(percorso, true, NomeArchivioStoricoCorrente(),
                                 stato().impostazioni.DataNelNomeStorico, copia);
    };
    base::serviziAvvio().loadStatementKeys = [] { CaricaChiaviEstrattiContoAvvio(); };

    // The stock update reads rows as the totals and the row kinds of the current type do.
    ServiziRigheMag& m = serviziRigheMag();
    m.FattoreSconti = [](double a, double b, double c) { return FattoreSconti(a, b, c); };
    m.RigaOmaggio = [](const ARTC& riga) {
        return RigaOmaggio(riga, base::impostazioni().GestioneOmaggiOk);
    };
    // Reads the current document parameters at each call, so a change of document type changes
    // which codes count as non-article rows.
    m.RigaNonArticolo = [](const QString& codice) {
        const DocTypeParams& p = stato().ParametriDoc;
        return RigaNonArticolo(codice, TipiRiga{p.SubtotaliRigheOk, p.PrefissoRigaSpeciale});
    };
    m.ArticoloDiRigaMag = [](ARTC& riga) { return ArticoloDiRigaMag(riga); };
    m.TestoColonneCodificate = [](const ARTC& riga) {
        return TestoColonneCodificate(riga.REC, stato().impostazioni.ColonneCodificate);
    };
    serviziEstratti().ProssimoProgressivo = [] { return cashbook::ProssimoNumProgr(false); };
}

// Returns nullopt when TestataValida fails; otherwise every field comes from the loaded header and
// the current type.
std::optional<mail::DocumentoFE> DocumentoFECorrente()
{
    if (!TestataValida())
        return std::nullopt;
    const StatoDocumenti& s = stato();
    const Rec_TestFatt2v& t = s.Testata.REC;
    const int serie = SerieDoc(s.TipoDocCorrente);
    mail::DocumentoFE d;
    d.sigla = SiglaTipoDoc(s.TipoDocCorrente);
    d.anno = s.AnnoDocCorrente;
    d.serie = LetteraSerie(serie);
    d.numero = TestoNumFattura(t, s.ParametriDoc.NumerazioneAlfaOk);
    d.suffissoSerie = SuffissoSerieDoc(serie);
    d.cliente = NomeClienteDoc(t);
    // Built as year, month, day from DAA, DMM and DGG; values that form no date give an invalid
    // QDate.
    d.data = QDate(t.DAA, t.DMM, t.DGG);
    d.partitaIva = t.PartitaIva;
    d.codiceFiscale = t.CodiceFisc;
    d.nfXml = t.nf_Xml;
    d.fatturaPaOk = t.FatturaPaOk;
    d.semplificataOk = t.FE_SemplificataOk;
    return d;
}

// Each slot's state is read when this is called: bool(std::function) is false until the slot is
// assigned, so before installa() runs, the slots it fills read false. MovimentoAggiunto, which
// installa() does not assign, is tagged Default.
base::HookList hooks()
{
    const ServiziEstratti& e = serviziEstratti();
    const ServiziRigheMag& m = serviziRigheMag();
    using K = base::HookKind;
    const char* const mag = "docstore/scarico_magazzino.h";
    return {
        {mag, "ServiziRigheMag", "FattoreSconti", bool(m.FattoreSconti), K::Installed},
        {mag, "ServiziRigheMag", "RigaOmaggio", bool(m.RigaOmaggio), K::Installed},
        {mag, "ServiziRigheMag", "RigaNonArticolo", bool(m.RigaNonArticolo), K::Installed},
        {mag, "ServiziRigheMag", "ArticoloDiRigaMag", bool(m.ArticoloDiRigaMag), K::Installed},
        {mag, "ServiziRigheMag", "TestoColonneCodificate", bool(m.TestoColonneCodificate),
         K::Installed},
        {"shell/archivio_documenti.h", "ServiziDocumenti", "LeggiDocumento",
         bool(shell::serviziDocumenti().LeggiDocumento), K::Installed},
        {"docstore/filconad_scrittura.h", "ServiziFilconad", "EsportaFatturaEDI",
         bool(serviziFilconad().EsportaFatturaEDI), K::Installed},
        {"docstore/filconad_scrittura.h", "ServiziFilconad", "LeggiNumero",
         bool(serviziFilconad().LeggiNumero), K::Installed},
        {"docstore/filconad_scrittura.h", "ServiziFilconad", "CaricaParametriTipoDocumento",
         bool(serviziFilconad().CaricaParametriTipoDocumento), K::Installed},
        {"docstore/estratti_conto.h", "ServiziEstratti", "ProssimoProgressivo",
         bool(e.ProssimoProgressivo), K::Installed},
        {"docstore/estratti_conto.h", "ServiziEstratti", "MovimentoAggiunto",
         bool(e.MovimentoAggiunto), K::Default},
    };
}

}  // namespace docstore

/*
 * Builds, from the store's current document, its parameters, the settings and the folders, the
 * contexts for the electronic-invoice creation window and for the phases dialog that signs and
 * sends by certified mail, and runs them. ContestoCreazioneCorrente fills header, rows, firm,
 * customer, stamp duty and XML naming, then attaches button services. Those services call back
 * into the store for saving and printing and into ContestoInvioPecCorrente for sending.
 * CreaXmlDocumentoCorrente copies the window's fields back into the store's header and saves only
 * when something changed. Every function reads or writes the shared store state, so the document
 * must be current and its header valid first.
 */
#include "docprint/ui/fe_documento_corrente.h"

#include "archive/archivio.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/ditta_fe.h"
#include "docprint/fasi_fe.h"
#include "docprint/moduli_stampa.h"
#include "docprint/opzioni_fe.h"
#include "docprint/parametri_documento.h"
#include "docprint/servizi_documento.h"
#include "docprint/ui/consegna_documenti.h"
#include "docprint/ui/form_ditta_fe.h"
#include "docprint/ui/stampa_layout.h"
#include "docprint/valori_layout.h"
#include "docstore/archivio_doc.h"
#include "docstore/campi_doc.h"
#include "docstore/installa.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"
#include "mail/archivio_fe.h"
#include "mail/file_cdx.h"
#include "platform/paths.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include <exception>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// Joins a file name to the parameters folder.
QString fileParametri(const QString& nome)
{
    return base::UnisciPercorso(base::cartelle().CartellaParametri, nome);
}

QString cartellaXmlFatture()
{
    // The trailing separator lets callers append file names directly.
    return base::ConBarraFinale(base::CartellaODati(base::cartelle().CartellaXmlFatture));
}

// The user's help folder, then the one shipped beside the program.
QStringList cartelleHelp()
{
    // Only the folder part of the help path is kept.
    return {QFileInfo(base::PercorsoHelp(u"x"_s)).path(),
            QFileInfo(base::executableFile()).absolutePath() + u"/help"_s};
}

QDate dataLavoro()
{
    // The working date with its time part dropped.
    return base::fromDataOra(base::DataLavoro()).date();
}

// Every text field is trimmed before it goes into the invoice's party, so padding in the header
// does not reach the XML.
SoggettoFE clienteDaTestata(const docstore::Rec_TestFatt2v& t)
{
    SoggettoFE s;
    s.partitaIva = t.PartitaIva.trimmed();
    s.codiceFiscale = t.CodiceFisc.trimmed();
    s.denominazione = docstore::NomeClienteDocGrezzo(t).trimmed();
    // Kept for a natural person, whom the invoice names by surname and first name.
    docstore::NomeCognomeDestinatario(t, s.cognome, s.nome);
    s.cognome = s.cognome.trimmed();
    s.nome = s.nome.trimmed();
    s.indirizzo = t.DestFattInd.trimmed();
    s.cap = t.Cap.trimmed();
    s.comune = t.DestFattCit.trimmed();
    s.provincia = t.Prov.trimmed();
    return s;
}

// Field n of the header's customer (or supplier) record; none without a record.
CampoClienteFE campoAnagrafica(int tipo, const docstore::Rec_TestFatt2v& t)
{
    // The code is captured by value, so the returned function still answers for this customer
    // after the header changes.
    const int codice = t.NOMECLIFATT;
    // n is the field's standard number (49 natural person, 57 private or public...): the
    // archive's own order may differ, and a meaning it lacks keeps the window's value.
    return [tipo, codice](int n) -> std::optional<QString> {
        const archive::RecArchivio* arc = ArchivioAnagraficaRun(tipo);
        const archive::ELEM* e = ElementoAnagraficaDoc(tipo, codice);
        const int posizione = archive::PosizioneCampo(arc, n);
        // Gives nothing when the archive is missing, no record exists for the code, or the archive
        // lacks the field (position below 1).
        if (!arc || !e || posizione < 1)
            return std::nullopt;
        // A blank header carrying only the customer code is the key handed to the field service.
        docstore::Rec_TestFatt2v chiave;
        chiave.NOMECLIFATT = codice;
        const auto& campo = serviziDocumento().CampoAnagrafica;
        // With no service set, an existing field reads as an empty string rather than as nothing,
        // so it replaces the window's value.
        return campo ? campo(tipo, chiave, posizione) : QString();
    };
}

bool dirittoModificaDocumenti()
{
    // The right to modify the module of the current document type.
    return shell::AccessoModulo(shell::ModuloAccessoDocumento(docstore::stato().TipoDocCorrente),
                                true, true);
}

// The window's fields go into the store's header; the rest of it may be newer (a mark set
// by a sending while the window was open).
void riportaCampiFE(const docstore::Rec_TestFatt2v& da, const QString& nomeXml)
{
    docstore::Rec_TestFatt2v& t = docstore::stato().Testata.REC;
    t.sFattutaPa = da.sFattutaPa;
    t.Tp_0no_1PA_2B2B = da.Tp_0no_1PA_2B2B;
    t.sDati_SdI = da.sDati_SdI;
    t.StatoFE = da.StatoFE;
    t.RISPOSTE3 = da.RISPOSTE3;  // the payments copied into the additional data
    // A blank name from the window is replaced by nomeXml; a non-blank one is kept as the window
    // had it, untrimmed.
    t.nf_Xml = da.nf_Xml.trimmed().isEmpty() ? nomeXml : da.nf_Xml;
    // Only the window's stamp calculation changes the charge: the totals and the
    // instalments follow it.
    if (da.SPEBOLLI != t.SPEBOLLI) {
        t.SPEBOLLI = da.SPEBOLLI;
        (void)docstore::CalcolaTotaliDoc();
        t.sScadDoc = da.sScadDoc;
    }
}

void stampaDocumentoCorrente()
{
    const docstore::StatoDocumenti& st = docstore::stato();
    // The module chosen from the current parameters for the current type, kind 0.
    const SceltaModulo s = SceltaModuloDaParametri(parametriCorrenti(), st.TipoDocCorrente, 0);
    const QString modulo = NomeModuloDocumento(s, st.Testata.REC, 0, false, true);
    QPrinter stampante(QPrinter::HighResolution);
    QPrintDialog dialogo(&stampante);
    // A cancelled printer dialog prints nothing.
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // Default options and no file counter, so printing into a PDF file keeps the dialog's name.
    const PassiDocumento p = PassiStampaProgramma(&stampante, OpzioniStampaDocumenti{});
    (void)p.stampa(modulo);
}

void ImpostaServiziPulsanti(ContestoCreazioneFE& c, const QString& nomeXmlNuovo)
{
    const base::Impostazioni& imp = base::impostazioni();
    ServiziPulsantiFE& s = c.pulsanti;
    // Button availability comes from system options 170, 171 and 192.
    s.FirmaDigitaleFEOk = imp.OpzioneSys170;
    s.TrasmissioneSdIOk = imp.OpzioneSys171;
    s.InvioPortaleFEOk = imp.OpzioneSys192;
    ParametriFasiFE fasi;
    (void)CaricaParametriFasiFE(fileParametri(u"arF23Xml.dat"_s), fasi);
    s.pecConfigurata = PecConfigurata(fasi);
    s.firmaConfigurata = FirmaConfigurata(fasi);
    // The parameter value is truncated to an int.
    s.opzioneSblocca = int(parametriCorrenti().numero[205]);
    s.nomeXmlNuovo = nomeXmlNuovo;
    s.firma = [](const QString& nomeXml) {
        ContestoFasiFE f = ContestoInvioPecCorrente(nomeXml);
        // The sending context is reused for signing, with the transmission flag read again from
        // option 171 at click time.
        f.modo = 1;
        f.trasmissioneSdI = base::impostazioni().OpzioneSys171;
        return ApriFasiFatturaElettronica(std::move(f));
    };
    s.invia = [](bool portale, const QString& nomeXml) {
        // A failed or cancelled sending returns false before anything is registered.
        if (!InviaDocumentoPec(portale, [nomeXml] { return InviaPecDocumentoCorrente(nomeXml); }))
            return false;
        // Loaded on the portal by hand: the archive record gets its transmission phase too.
        if (portale) {
            const ContestoFasiFE f = ContestoInvioPecCorrente(nomeXml);
            (void)RegistraTrasmissioneFE(f.cartellaAnno, f.documento, f.dataLavoro, f.cartelleHelp);
        }
        return true;
    };
    // The XML name is captured once, when the context is built, and fills the header when the
    // window's name is blank.
    const QString nomeXml = c.documento.nfXml;
    s.salvaDocumento = [nomeXml](const docstore::Rec_TestFatt2v& t,
                                 const docstore::RigheDoc& righe) {
        riportaCampiFE(t, nomeXml);
        docstore::stato().Righe = righe;
        // The window's rows replace the store's rows before the document is saved.
        return docstore::SalvaDocumento(false);
    };
    s.stampa = &stampaDocumentoCorrente;
    s.dirittoModifica = &dirittoModificaDocumenti;
    s.datiDitta = [] {
        // Editing is allowed only with the modify right, checked each time the firm window opens.
        return ApriDatiDittaFE(fileParametri(QString::fromUtf16(NomeFileDittaFE)),
                               dirittoModificaDocumenti());
    };
}

}  // namespace

ContestoCreazioneFE ContestoCreazioneCorrente(int modo)
{
    const docstore::StatoDocumenti& st = docstore::stato();
    const docstore::Rec_TestFatt2v& t = st.Testata.REC;
    const int tipo = st.TipoDocCorrente;
    const int serie = docstore::SerieDoc(tipo);
    const QDate lavoro = dataLavoro();

    ContestoCreazioneFE c;
    c.modo = modo;
    c.testata = t;
    c.righe = st.Righe;
    // Built from the header's year, month and day fields; any zero field gives an invalid date.
    c.data = QDate(t.DAA, t.DMM, t.DGG);
    c.numero = docstore::TestoNumFattura(t, st.ParametriDoc.NumerazioneAlfaOk);
    const QString cliente = docstore::NomeClienteDoc(t);
    // Example: type name, number 12 and customer give "<type> 12 di <customer>".
    c.descrizione =
        docstore::NomeTipoDoc(tipo, t.TipoDocForn2) + u' ' + c.numero + u" di "_s + cliente;
    const QString destinazione = t.DestMercNom.trimmed();
    // An empty destination names nothing: it is left out as "IDEM" is.
    if (docstore::DocConDestMerce(tipo) && tipo != 7 && !destinazione.isEmpty() &&
        destinazione != u"IDEM"_s)
        c.descrizione += u" (Dest. "_s + destinazione + u')';

    // Kept in the context so the window can read the firm again; it is also read once here for the
    // firm, the country and the tax id.
    c.leggiDitta = [] {
        return LeggiDittaPerFatturaFE(fileParametri(QString::fromUtf16(NomeFileDittaFE)));
    };
    const DittaLettaFE letta = c.leggiDitta();
    const DatiDittaFE& ditta = letta.dati;
    c.ditta = DittaDaDatiFE(ditta);
    c.erroreDitta = letta.errore;
    c.cliente = clienteDaTestata(t);

    OpzioniPreparaFE& o = c.opzioni;
    c.fileDefault = fileParametri(u"ParDocXml9.dat"_s);
    (void)LeggiDefaultFE(c.fileDefault, o.datiDefault);  // a failure is logged, no defaults
    o.tipoDocumento = tipo;
    // The period code's text is converted to a number, and text that is not numeric gives 0.
    o.periodo = mail::CodicePeriodoTesto(lavoro).toInt();
    o.totaleConIva = t.TOT_FATTURA;
    c.totali = docstore::ParametriTotaliCorrenti();
    const ParametriDocumento& parametri = parametriCorrenti();
    // The stamp duty settings come from parameter slots: the threshold as a number, the other
    // three true when non-zero.
    c.bollo.soglia = parametri.numero[478];
    c.bollo.bollo = parametri.numero[479] != 0;
    c.bollo.soloEsenti = parametri.numero[515] != 0;
    c.bollo.addebito = parametri.numero[545] != 0;
    c.bollo.arrotondamento = base::impostazioni().TipoArrImporti;
    LeggiOpzioniDdtFE(parametri, o.ddt);
    o.destinazionePagamenti = int(parametri.numero[477]);
    o.schemaPagamenti = parametri.schemaPagamenti;
    o.tipiRiga =
        docstore::TipiRiga{st.ParametriDoc.SubtotaliRigheOk, st.ParametriDoc.PrefissoRigaSpeciale};
    o.progressivoInvio = docstore::ProgressivoInvioDoc(st.AnnoDocCorrente, serie, t, 0);
    o.codiceInvio = docstore::CodiceInvioDoc(cliente, st.AnnoDocCorrente, serie, t);
    o.campoCliente = campoAnagrafica(tipo, t);
    // Types 1 to 4 count as sales.
    o.cliente.vendita = tipo >= 1 && tipo <= 4;
    o.cliente.testiDefault = TestiDefaultFE(parametriCorrenti());
    // When the expansion service exists, each non-empty default text is expanded with the header's
    // fields; empty texts are skipped.
    if (const auto& espandi = serviziDocumento().EspandiCampiDoc) {
        for (QString& testo : o.cliente.testiDefault)
            if (!testo.isEmpty())
                testo = espandi(t, testo);
    }

    // Without an electronic-invoice record a default one is used, and its year 0 becomes the
    // current document year.
    c.documento = docstore::DocumentoFECorrente().value_or(mail::DocumentoFE{});
    if (c.documento.anno == 0)
        c.documento.anno = st.AnnoDocCorrente;
    DatiNomeXml nome;
    nome.nf_Xml = t.nf_Xml;
    nome.anno = st.AnnoDocCorrente;
    nome.letteraSerie = docstore::LetteraSerie(serie);
    nome.LetNumDoc = st.LetNumDoc;
    nome.codiceNazione = PaeseDitta(ditta);
    nome.idFiscale = IdFiscaleDitta(ditta);
    nome.progressivoInvio = o.progressivoInvio;
    nome.NomeXmlAnnoSerieOk = base::impostazioni().OpzioneSys193;
    // The same naming data give the document's name with false and, with true, the name the
    // buttons receive as the new one.
    c.documento.nfXml = NomeFileXmlDoc(nome, false);
    const QString nomeNuovo = NomeFileXmlDoc(nome, true);
    c.nomeXml = nome;
    // Year, series and a copy of the header are captured, so later numbers are computed from the
    // header as it was here.
    c.progressivoInvio = [anno = st.AnnoDocCorrente, serie, t](int numero) {
        return docstore::ProgressivoInvioDoc(anno, serie, t, numero);
    };

    c.cartellaSchemi = CartellaSchemiFE();
    c.cartellaXml = cartellaXmlFatture();
    c.cartelleHelp = cartelleHelp();
    c.fileErrori = fileParametri(u"ErroriXml.dat"_s);
    c.comandiRiservati = shell::statoProgramma().ComandiRiservatiOk;
    // Creation services first, then button services; both fill the same context.
    ImpostaServiziCreazione(c);
    ImpostaServiziPulsanti(c, nomeNuovo);
    return c;
}

bool CreaXmlDocumentoCorrente()
{
    try {
        // With an invalid header no window opens and the result is false.
        if (!docstore::TestataValida())
            return false;
        ContestoCreazioneFE c = ContestoCreazioneCorrente(1);
        const bool creato = ApriCreazioneFE(c);
        // However the window closed, what the user typed goes into the document; only the
        // window's own fields go back, the store may hold newer totals. Without a file the
        // header keeps the name it had.
        const docstore::Rec_TestFatt2v prima = docstore::stato().Testata.REC;
        riportaCampiFE(c.testata, creato ? c.documento.nfXml : QString());
        // An unchanged header saves nothing and returns the window's result.
        if (docstore::stato().Testata.REC == prima)
            return creato;
        // A failed save reports an error and returns false even when the XML was created.
        if (!docstore::SalvaTestataDoc()) {
            base::ErroreTr(u"Il documento non è stato salvato"_s);
            return false;
        }
        return creato;
    } catch (const std::exception& e) {
        base::ErroreTrPiu(u"Errore "_s, QString::fromLocal8Bit(e.what()));
        return false;
    }
}

ContestoFasiFE ContestoInvioPecCorrente(const QString& nomeXml)
{
    ContestoFasiFE c;
    c.modo = 8;
    c.fileParametri = fileParametri(u"arF23Xml.dat"_s);
    c.documento = docstore::DocumentoFECorrente().value_or(mail::DocumentoFE{});
    // The bare name of nomeXml wins when it is not empty; otherwise the stored name stays.
    if (!NomeNudo(nomeXml).isEmpty())
        c.documento.nfXml = NomeNudo(nomeXml);
    const QDate lavoro = dataLavoro();
    c.dataLavoro = lavoro.toString(u"dd/MM/yyyy"_s);
    const CopiePecDocumento copie = CopiePecParametri(parametriCorrenti());
    c.ccAttivo = copie.ccAttivo;
    c.cc = copie.cc;
    c.ccnAttivo = copie.ccnAttivo;
    c.ccn = copie.ccn;
    c.aggiungiCliente = copie.aggiungiCliente;
    const QString cartellaXml = cartellaXmlFatture();
    // An electronic invoice's signed copy is looked for among the XML files, another
    // document's among the document PDFs.
    c.cartellaFirmati =
        c.documento.fatturaPaOk
            ? cartellaXml
            : base::ConBarraFinale(base::CartellaODati(base::cartelle().CartellaPdfDocumenti));
    c.cartellaXml = cartellaXml;
    c.cartelleHelp = cartelleHelp();
    c.cartellaAnno = mail::CartellaAnnoFE(cartellaXml, c.documento.anno);
    c.FirmaDigitaleFEOk = base::impostazioni().OpzioneSys170;
    const QString nome = NomeNudo(c.documento.nfXml);
    // Without a name, neither the XML path nor the signed file is set.
    if (!nome.isEmpty()) {
        const QDir anno(c.cartellaAnno);
        c.fileXml = PercorsoXmlDoc(cartellaXml, c.cartellaAnno + u'/', nome);
        const QString record =
            platform::findExistingPath(anno.filePath(mail::NomeFileArchivioFE(c.documento)));
        mail::RecordFE r;
        // The signed file is taken only when the year's archive record exists, loads, and has
        // phase 2 recorded.
        if (QFileInfo::exists(record) && mail::CaricaArchivioFE(record, c.documento, r) &&
            r.fase2) {
            // The stored path is converted and reduced to a bare name, then placed in the year
            // folder.
            const QString firmato = NomeNudo(platform::toInternalPath(r.fileFirmato));
            if (!firmato.isEmpty())
                c.fileFirmato = anno.filePath(firmato);
        }
    }
    ImpostaServiziFasi(c);
    return c;
}

bool InviaPecDocumentoCorrente(const QString& nomeXml)
{
    try {
        if (!docstore::TestataValida())
            return false;
        docstore::StatoDocumenti& st = docstore::stato();
        ContestoFasiFE c = ContestoInvioPecCorrente(nomeXml);
        // Reading the customer's address reads the header again at the same position.
        const docstore::FileRec_TestFatt2v testata = st.Testata;
        c.emailCliente = docstore::EmailDestinatarioDoc(st.LetNumDoc, st.AnnoDocCorrente,
                                                        docstore::SerieDoc(st.TipoDocCorrente));
        st.Testata = testata;
        return ApriFasiFatturaElettronica(std::move(c));
    } catch (const std::exception& e) {
        base::ErroreTrPiu(u"Errore "_s, QString::fromLocal8Bit(e.what()));
        return false;
    }
}

}  // namespace docprint::ui

// The printing dialog's entry routine and its services over the program's data.

#include "archive/archivio.h"
#include "archive/caricamento.h"
#include "archive/elementi.h"
#include "archive/ui/form_inser.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/lista_conti.h"
#include "cashbook/registrazioni_documento.h"
#include "cashbook/ui/form_psccmov.h"
#include "docprint/esporta_documenti.h"
#include "docprint/file_layout.h"
#include "docprint/ui/consegna_documenti.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/form_mod_pdp.h"
#include "docprint/ui/lavori_stampa.h"
#include "docprint/ui/pagina_esporta.h"
#include "docprint/ui/pagina_filconad.h"
#include "docprint/ui/pec_stampa.h"
#include "docprint/ui/stampa_layout.h"
#include "docprint/ui/valori_dialogo_stampa.h"
#include "docstore/archivio_doc.h"
#include "docstore/campi_doc.h"
#include "docstore/filconad_scrittura.h"
#include "docstore/file_documento.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/ui/form_scaden.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "report/scelta_file.h"
#include "report/tabella.h"
#include "report/ui/form_antp_st.h"
#include "report/ui/stampa_tabella.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ui/form_leggi_pdp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace docprint::ui {

namespace {

// The folder of the last module parameters file chosen: the next "Sfoglia ..." starts there.
QString& cartellaSfogliaModulo()
{
    // Registered on the first call, before the folder is first used; its lambda clears the
    // remembered folder when the reset runs.
    static const platform::StateReset reset{[] { cartellaSfogliaModulo().clear(); }};
    static QString cartella;
    return cartella;
}

// testoNumero is filled only for a positive position whose header reads unlocked and without
// error, with state 'N'; otherwise it stays default-constructed.
DocumentoFilconad documentoFilconad(int tipo, int anno, int serie, int posizione)
{
    DocumentoFilconad d;
    d.tipo = tipo;
    d.anno = anno;
    d.serie = serie;
    d.posizione = posizione;
    const docstore::LetturaDocumento l =
        docstore::LeggiTestataDoc(docstore::ArchivioDocumenti(tipo, anno, serie), posizione,
                                  docstore::impostazioniArchivio());
    if (posizione > 0 && !l.bloccato && l.doc.esito.ok && l.doc.key.Stato == u'N')
        d.testoNumero = docstore::TestoNumFattura(l.doc.testata.REC,
                                                  docstore::stato().ParametriDoc.NumerazioneAlfaOk);
    return d;
}

/// Document n of the dialog's type, year and series made the store's current one, read
/// whole; false when it cannot be read or the user may not see it.
bool leggiDocumentoStampa(const OpzioniStampaDocumenti& o, int n)
{
    // The dialog's type, year and series are made current before LetNumDoc, so LeggiDocumento
    // reads from that archive. The access check runs only after a successful read of a document in
    // state 'N'.
    RendiCorrenteStampa(o);
    docstore::StatoDocumenti& st = docstore::stato();
    st.LetNumDoc = n;
    return n > 0 && docstore::LeggiDocumento() && st.RecKey.Stato == u'N' &&
           shell::AccessoDocumento();
}

/// The FILCONAD file of the dialog's document, written by its layout type.
void creaFilconad(const OpzioniStampaDocumenti& o, PaginaFilconad& pagina, const QString& file)
{
    // When the document cannot be read, nothing is written and filconadEseguito is not called.
    if (!leggiDocumentoStampa(o, o.numero))
        return;
    // The final flag is true only for modo 9.
    docstore::ExportFilconadDocument(
        file, docstore::ContestoFilconadCorrente(pagina.parametriFilconad()), o.modo == 9);
    pagina.filconadEseguito();
}

/// A posting row's account, given by its number in the account list ("02"), made the active
/// one: its codes file and descriptions are the row's.
void attivaContoRiga(const QString& numero)
{
    // The row's text number, e.g. "02" gives 2, picks both the account and its description.
    const int n = base::TestoInIntero(numero);
    cashbook::ImpostaContoAttivoN(n, cashbook::DescrizioneContoN(n));
}

/// The e-mail dialog with the FILCONAD file attached, to the document's recipient, with the
/// user's own saved FILCONAD mail.
void mailFilconad(const OpzioniStampaDocumenti& o, const QString& file)
{
    // With no file on disk, no dialog opens.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // The document is made current before its recipient's address is looked up.
    RendiCorrenteStampa(o);
    const QString a = docstore::EmailDestinatarioDoc(o.numero, o.anno, o.serie);
    // The mail settings come from a per-user system file; inviaMail's result is discarded.
    const ServiziConsegna s = ServiziConsegnaProgramma(
        o, base::NomeFileSysUtente(u"DatiEmailFilconad"_s, u".dat"_s), o.contoMail);
    (void)s.inviaMail(a, file, false);
}

}  // namespace

// Both pages are created with new, and the jobs installed in c.lavori capture their raw pointers.
// These jobs are usable only while the pages exist.
PagineStampa PreparaPagineStampa(ContestoStampa& c)
{
    PagineStampa p;
    p.esporta = new PaginaEsporta(c.tipo);
    PaginaEsporta* esporta = p.esporta;
    // A TeamSystem or Datev run writes with what the grids show: unchanged grids are loaded
    // again from their file first; edits never saved are asked about, never dropped.
    if (c.lavori.esporta)
        c.lavori.esporta = [esporta](const OpzioniStampaDocumenti& o, const IntervalloStampa& r) {
            // Formats without export parameters run with an empty supplier.
            if (!FormatoConParametriExport(o.formatoEsporta)) {
                EsportaDocumentiStampa(o, r, {});
                return;
            }
            // An empty result skips the export altogether.
            const std::optional<ParametriExport> p = esporta->parametriPerEsportare();
            if (p)
                EsportaDocumentiStampa(o, r, [p] { return *p; });
        };
    // Filled once a FILCONAD command shows: other modes never report its settings' errors.
    p.filconad =
        new PaginaFilconad(documentoFilconad(c.tipo, c.anno, c.serie, c.posizione), nullptr, false);
    PaginaFilconad* filconad = p.filconad;
    // The page reads the dialog's document itself when its command runs.
    c.lavori.filconad = [filconad](const OpzioniStampaDocumenti&, const IntervalloStampa&) {
        // Reading the document and writing the file are left to the page's own command.
        filconad->Button_Fil1Click();
    };
    c.lavori.emailFilconad = [filconad](const OpzioniStampaDocumenti& o, const IntervalloStampa&) {
        // The page is first pointed at the document chosen in the options, so the file mailed is
        // that document's.
        filconad->impostaDocumento(documentoFilconad(o.tipo, o.anno, o.serie, o.numero));
        mailFilconad(o, filconad->fileFilconad());
    };
    return p;
}

// Expects the pages from PreparaPagineStampa for this dialog. It registers them with their
// visibility tests and ties the FILCONAD page's signals to the dialog.
void InserisciPagineStampa(TFormFattSt& f, const PagineStampa& p)
{
    PaginaFilconad* filconad = p.filconad;
    // The page's document follows the dialog's current type, year, series and number.
    filconad->seguiDocumento([&f] {
        const OpzioniStampaDocumenti o = f.LeggiOpzioniStampa();
        return documentoFilconad(o.tipo, o.anno, o.serie, o.numero);
    });
    f.aggiungiPagina(filconad, u"Filconad/EDI"_s, [&f, filconad] {
        const bool visibile = f.filconadVisibile();
        if (visibile)
            filconad->RiempiSeServe();
        return visibile;
    });
    // The two export pages share one caption; their tests (format 2 and format 7) exclude each
    // other.
    f.aggiungiPagina(p.esporta, u"Dati Esporta"_s,
                     [&f] { return f.formatoEsportaVisibile() == 2; });
    f.aggiungiControlloChiusura([esporta = p.esporta] { return esporta->chiusura(); });
    f.aggiungiPagina(p.esporta->paginaDatev(), u"Dati Esporta"_s,
                     [&f] { return f.formatoEsportaVisibile() == 7; });
    QObject::connect(filconad, &PaginaFilconad::attivaPagina, &f,
                     [&f, filconad] { f.mostraPagina(filconad); });
    QObject::connect(filconad, &PaginaFilconad::richiestaEmail, &f,
                     [&f](const QString& file) { mailFilconad(f.LeggiOpzioniStampa(), file); });
    QObject::connect(filconad, &PaginaFilconad::richiestaFilconad, &f,
                     [&f, filconad](const QString& file) {
                         // The file is written inside FilconadConAnteprima, with the options it
                         // hands over.
                         f.FilconadConAnteprima([filconad, file](const OpzioniStampaDocumenti& o) {
                             creaFilconad(o, *filconad, file);
                         });
                     });
    QObject::connect(filconad, &PaginaFilconad::testiComandi, &f,
                     &TFormFattSt::impostaTestiFilconad);
    QObject::connect(&f, &TFormFattSt::visibilitaFil3, filconad,
                     &PaginaFilconad::impostaFil3Visibile);
    // The connection covers later changes; this call sets the current state.
    filconad->impostaFil3Visibile(f.fil3Visibile());
    filconad->AggiornaPaginaFilconad();
}

void ImpostaServiziStampa(ContestoStampa& c)
{
    const base::Impostazioni& imp = base::impostazioni();
    c.anno = docstore::stato().AnnoDocCorrente;
    c.serie = docstore::SerieDoc(c.tipo);
    c.serieDefault = docstore::SerieDefaultDoc(c.tipo);
    c.nomiSerie.clear();
    for (int i = 0; i < docstore::NumSerieDoc(c.tipo); ++i)
        c.nomiSerie << docstore::NomeSerie(c.tipo, i);
    c.dataLavoro = base::DataInTesto(base::statoDate().GiornoLavoro, base::statoDate().MeseLavoro,
                                     base::statoDate().AnnoLavoro);
    c.pecAttiva = imp.OpzioneSys171;
    c.comandiRiservati = shell::statoProgramma().ComandiRiservatiOk;
    // The archived-files folders, which the first start makes, are what archives the files.
    c.archiviazioneFile = platform::existsNoCase(report::CartellaArchiviati());
    c.portale = imp.OpzioneSys192;
    // A second certified-mail account, once the e-mail dialog manages it, is offered too.
    if (base::ultima().SecondaPecOk)
        c.accountMail = {u"mail"_s, base::EtichettaPec1(), base::EtichettaPec2()};
    c.conti = cashbook::VociContiCombo(true);
    const archive::RecArchivio* articoli = archive::statoArchivi().ArchArticoli.get();
    if (articoli)
        c.elementiArticoli = archive::NomeElementiConArticolo(articoli);
    // "il peso" is offered only when the articles have a weight to leave out.
    c.pesoArticoli = archive::EsisteCampo(articoli, 48);
    const ParametriPaginaFilconad filconad = CaricaParametriFilconad();
    c.filconadSuDdt = filconad.FilconadSuDdtOk;
    c.filconadSuOrdini = filconad.FilconadSuOrdiniOk;
    c.lavori = lavoriStampa();
    c.registrazioniCondivise = imp.ParametriRegDoc;
    c.salvaRegistrazioniCondivise = SalvaRegistrazioniCondivise;
    ImpostaValoriStampa(c, LeggiValoriStampa(base::ultima()));
    // The type's parameters are loaded before parametriCorrenti is read on the next line.
    docprint::CaricaParametriTipoDocumento();
    c.parametri = parametriCorrenti();

    c.nomeTipo = [](int tipo, const docstore::Rec_TestFatt2v* t) {
        return docstore::NomeTipoDoc(tipo, t ? t->TipoDocForn2 : 0);
    };
    c.ultimoDocumento = [](int tipo, int anno, int serie) {
        const docstore::ProssimoNumero p = docstore::LeggiProssimoNumDoc(
            docstore::ArchivioDocumenti(tipo, anno, serie), docstore::impostazioniArchivio());
        // The next free position minus 1 is the last document: a next of 15 gives 14. A failed
        // read gives 0.
        return p.ok ? p.posizione - 1 : 0;
    };
    c.leggiTestata = [](int tipo, int anno, int serie,
                        int pos) -> std::optional<docstore::Rec_TestFatt2v> {
        const docstore::LetturaDocumento l = docstore::LeggiTestataDoc(
            docstore::ArchivioDocumenti(tipo, anno, serie), pos, docstore::impostazioniArchivio());
        // Rejects a locked record, a failed read, a state other than 'N', or a record that is not
        // the same document.
        if (l.bloccato || !l.doc.esito.ok || l.doc.key.Stato != u'N' || !l.doc.stessoDocumento())
            return std::nullopt;
        // The store's current document is set before the access check and stays set even when
        // access is refused.
        docstore::stato().LetNumDoc = pos;
        docstore::stato().RecKey = l.doc.key;
        docstore::stato().Testata = l.doc.testata;
        if (!shell::AccessoDocumento())
            return std::nullopt;
        return l.doc.testata.REC;
    };
    c.nomeCliente = [](const docstore::Rec_TestFatt2v& t) { return docstore::NomeClienteDoc(t); };
    c.numeroFattura = [](const docstore::Rec_TestFatt2v& t) {
        return docstore::TestoNumFattura(t, docstore::stato().ParametriDoc.NumerazioneAlfaOk);
    };
    c.multiutente = imp.MultiutenteOk;
    // As a side effect, this sets the store's current type and series.
    c.caricaParametri = [tipo = c.tipo](int serie) {
        docstore::stato().TipoDocCorrente = tipo;
        (void)docstore::ImpostaSerieDoc(tipo, serie);
        CaricaParametriTipoDocumento();
        return parametriCorrenti();
    };
    c.cercaModelli = [tipo = c.tipo](ParametriDocumento& p) {
        return CercaModelliDefault(p, tipo, false);
    };
    c.etichettaDocumento = [tipo = c.tipo](const docstore::Rec_TestFatt2v& t) {
        return docstore::TestoNumDoc(t, docstore::SerieDoc(tipo),
                                     docstore::stato().ParametriDoc.NumerazioneAlfaOk);
    };
    c.salvaParametri = [tipo = c.tipo](int serie, const ParametriDocumento& p) {
        // The in-memory parameters change first; the save's result is ignored.
        parametriCorrenti() = p;
        (void)SalvaParametriDocumento(docstore::NomeFileSysDoc(tipo, serie), p);
    };
    c.registri = [] {
        docstore::CaricaScadenzari();
        return docstore::statoScadenze().ListaScadenzari;
    };
    c.titoloLayout = [](const QString& file) {
        const QString percorso = platform::findExistingPath(
            base::UnisciPercorso(base::cartelle().CartellaParametri, file));
        // A file not found gives an empty title.
        return QFileInfo::exists(percorso) ? ReadLayoutTitle(percorso) : QString();
    };
    c.sfogliaModulo = [](int modulo, const QString& attuale, bool elenco) {
        if (elenco) {
            const QString nome = shell::ui::ScegliModelloDocumento(attuale, false);
            // From the list, picking the current model again counts as no change and gives an
            // empty result.
            return nome == attuale ? QString() : nome;
        }
        QString& cartella = cartellaSfogliaModulo();
        if (cartella.isEmpty())
            cartella = base::cartelle().CartellaParametri;
        // Both spellings: the data's file names ignore case.
        if (!report::ScegliFileApri(
                u"Parametri per la stampa su modulo prestampato "_s + QString::number(modulo),
                QString(), cartella, u"Pdp"_s, u"File Parametri |*.Pdp;*.pdp"_s))
            return QString();
        const QString scelto = report::statoSceltaFile().FileScelto;
        // The chosen file's folder is kept for the next browse.
        cartella = base::ConBarraFinale(base::CartellaDiFile(scelto));
        // Only the base name with ".Pdp" is returned: "…/Mod1.pdp" gives "Mod1.Pdp".
        return QFileInfo(scelto).completeBaseName() + u".Pdp"_s;
    };
    c.modificaLayout = [](const QString& file, double x, double y) {
        QString nome = file;
        // chop(4) drops the extension in any case, so "Fattura.PDP" gives "Fattura".
        if (nome.endsWith(u".pdp"_s, Qt::CaseInsensitive))
            nome.chop(4);
        (void)EditLayoutFile(nome, u"Pdp"_s, 0, parametriCorrenti().numero[214] != 0, x, y);
    };
    c.scegliCodice = [](const QString& conto, QString& codice) {
        const cashbook::ContoAttivoScope scope;
        attivaContoRiga(conto);
        return cashbook::ui::ScegliCodice(true, true, false, codice);
    };
    c.scegliCodiceScadenze = [](QString& codice) {
        // The customers' payment-term field names the table; a bare name keeps it in the
        // archives folder.
        QString tabella = u"ScadFat1"_s;
        const archive::RecArchivio* clienti = archive::statoArchivi().ArchClienti.get();
        // The table name is taken from field 19 only when the field exists (position 1 or more)
        // and its name has characters left after cleaning.
        if (const int pos = archive::PosizioneCampo(clienti, 19); pos >= 1) {
            const QString nome =
                base::SoloCaratteriNome(clienti->DatiCampi[std::size_t(pos)].NFTAB.trimmed());
            if (!nome.isEmpty())
                tabella = nome;
        }
        const QString scelto =
            report::ScegliValoreTabella(u"Codice Scadenze"_s, u"Codice Scadenze"_s,
                                        tabella + u".tab"_s, codice, true, true, true, -1);
        // On cancel or a blank pick, false is returned and codice is left unchanged.
        if (!report::statoTabella().ValoreTabellaSceltoOk || scelto.trimmed().isEmpty())
            return false;
        codice = scelto.trimmed();
        return true;
    };
    c.visualizzaScadenzario = [](const QString& codice, const QString& descrizione) {
        docstore::StatoScadenze& s = docstore::statoScadenze();
        // The active register's code and description are saved here and restored at the end,
        // whether or not the lock was obtained.
        const QString salvato = s.CodiceScadenzarioAttivo;
        const QString descrizioneSalvata = s.DescrScadenzarioAttivo;
        (void)docstore::ImpostaScadenzario(codice.toInt());
        // The editor's caption and its log line name the register opened.
        s.DescrScadenzarioAttivo = descrizione;
        const QString blocco = docstore::NomeBloccoFileScadenze();
        // The schedule is loaded and the editor opened only while the lock is held; it is released
        // afterwards.
        if (base::AttendiBloccoArchivioTitolo(blocco, u"Scadenze"_s)) {
            docstore::CaricaScadenze();
            (void)docstore::ui::ApriScadenzario(true, false, u"scadenze\\in_scadenza.html"_s);
            base::SbloccaArchivio(blocco);
        }
        s.CodiceScadenzarioAttivo = salvato;
        s.DescrScadenzarioAttivo = descrizioneSalvata;
    };
    c.apriCartella = [](int modo, int formato) {
        const base::Cartelle& k = base::cartelle();
        QString cartella = k.CartellaScambio;
        // Modo 0 with format 3 opens the CSV folder. Modo 0 with formats 4–6, and modes 2 or 9,
        // open the EDI folder. Modo 3 opens the XML invoices folder, and anything else the
        // exchange folder.
        if (modo == 0 && formato == 3)
            cartella = base::CartellaFileCsv();
        else if ((modo == 0 && formato >= 4 && formato <= 6) || modo == 2 || modo == 9)
            cartella = base::CartellaFileEdi();
        else if (modo == 3)
            cartella = k.CartellaXmlFatture;
        report::EsploraCartella(cartella);
    };
    c.apriCliente = [](const docstore::Rec_TestFatt2v& t) {
        archive::StatoArchivi& s = archive::statoArchivi();
        archive::RecArchivio* arc =
            docstore::stato().TipoDocCorrente >= 5 ? s.ArchFornitori.get() : s.ArchClienti.get();
        archive::ELEM* trovato = nullptr;
        for (archive::ELEM* e = arc ? arc->PE : nullptr; e; e = e->Psucc) {
            if (e->CodiceInt == t.NOMECLIFATT) {
                trovato = e;
                break;
            }
            // The list is circular: the walk stops once the next element is the head again.
            if (e->Psucc == arc->PE)
                break;
        }
        if (!trovato) {
            base::MostraErrore(u"\""_s + docstore::NomeClienteDoc(t) + u"\" non trovato"_s);
            return;
        }
        (void)archive::ui::ModificaElemento(arc, trovato, 0, false, false);
    };
    c.descrizioneCodice = [](const QString& conto, const QString& codice) {
        const cashbook::ContoAttivoScope scope;
        attivaContoRiga(conto);
        return cashbook::DescrizioneCodiceDaFile(codice);
    };
}

// Reads document n, draws it in preview mode and shows the bitmap with the scale and offsets
// needed to map clicks back to layout millimetres. Returns false when the read or the drawing
// fails.
bool AnteprimaDocumento(const OpzioniStampaDocumenti& o, const QString& file, int n)
{
    if (!leggiDocumentoStampa(o, n))
        return false;
    const docstore::StatoDocumenti& st = docstore::stato();
    DocumentoLayout d;
    d.tipo = o.tipo;
    d.serie = o.serie;
    d.testata = st.Testata.REC;
    d.righe = st.Righe;
    d.parametri = st.ParametriDoc;
    if (!PrintLayoutDocument(file, true, false, true, o.raggruppaArticoli, d, OpzioniProgramma(o)))
        return false;
    report::ui::BitmapAnteprima() = AnteprimaBitmap();
    // For n 12 and year 2024: the type name + " 0012-0024", since o.anno % 100 is 24, padded to
    // four digits.
    const QString titolo = docstore::NomeTipoDoc(o.tipo, d.testata.TipoDocForn2) + u' ' +
                           QString::number(n).rightJustified(4, u'0') + u'-' +
                           QString::number(o.anno % 100).rightJustified(4, u'0');
    // A click on the picture gives the layout's millimetres: the pixels are drawn at
    // (margin + x) x scale + the preview's own border.
    const StatoStampaLayout& s = statoStampaLayout();
    // Read quietly: the run has already said what it had to say about the file.
    LayoutPdp layout;
    QFile letto(
        platform::findExistingPath(QDir(OpzioniProgramma().CartellaParametri).filePath(file)));
    // A file that cannot be opened or read leaves the layout default-constructed, so only the
    // border counts.
    if (letto.open(QIODevice::ReadOnly))
        (void)LeggiLayout(letto.readAll(), layout);
    // The preview's border in pixels divided by the scale gives layout units: a border of 20 at
    // scale 4 gives 5. A zero scale gives 0 instead of a division.
    const double bordoX = s.ScalaX > 0 ? s.MargineDisp / s.ScalaX : 0;
    const double bordoY = s.ScalaY > 0 ? s.MargineDisp / s.ScalaY : 0;
    report::ui::statoAntpSt().NomeImmagineProposto = titolo;
    const QString pagine = TitoloAnteprima();
    // With anteprimaSenzaFinestra the bitmap is built but no window opens; the result is still
    // true.
    if (!o.anteprimaSenzaFinestra)
        report::ui::MostraAnteprimaImmagine(true, pagine.isEmpty() ? titolo : pagine, s.ScalaX,
                                            s.ScalaY, layout.SpazioSinistro + bordoX,
                                            layout.SpazioIniziale + bordoY, 0);
    return true;
}

// Runs the print dialog for one document type after the module access and archive checks. It saves
// the store's document context and restores it once the dialog is gone.
void ApriStampaDocumento(int tipo, int posizione, int modo, const QString& numeri, int azione)
{
    base::ui::entryPoint([&] {
        if (!shell::AccessoModulo(shell::ModuloAccessoDocumento(tipo), false, true))
            return;
        cashbook::AggiornaParametriRegDoc();
        if (!archive::ArchivioDisponibile(archive::AArtCliFor7))
            return;
        const docstore::ContestoDocumento salvato = docstore::SalvaContestoDoc();
        const cashbook::ContoAttivoScope contoAttivo;
        // The type is set before ImpostaServiziStampa, which reads state that depends on it.
        docstore::stato().TipoDocCorrente = tipo;
        ContestoStampa c;
        c.tipo = tipo;
        c.posizione = posizione;
        c.modo = modo;
        c.numeri = numeri;
        ImpostaServiziStampa(c);
        {
            // The export and FILCONAD pages are the dialog's until it closes.
            const PagineStampa pagine = PreparaPagineStampa(c);
            // c is moved into the dialog; from here on its context is read through f.contesto().
            TFormFattSt f(std::move(c), QApplication::activeWindow());
            InserisciPagineStampa(f, pagine);
            // Modo 4 sends certified mail at once: the dialog is not shown and the print values
            // are not recorded.
            if (f.contesto().modo == 4)
                InviaPecSubito(f);
            else {
                // The dialog is shown only when EseguiAzione returns true; the values are recorded
                // either way.
                if (f.EseguiAzione(azione))
                    f.exec();
                RegistraValoriStampa(f);
            }
        }
        (void)docstore::RipristinaContestoDoc(salvato);
    });
}

}  // namespace docprint::ui

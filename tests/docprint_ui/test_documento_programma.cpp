// The printing dialog over the program's own services: the jobs the installer wires, real
// archives and a layout in the data tree, from the command a user presses to the file
// written and the message shown.

#include "archive/archivio.h"
#include "archive/installa.h"
#include "archive/opzioni.h"
#include "archive/servizi_archivio.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "cashbook/categorie.h"
#include "cashbook/installa.h"
#include "docprint/ditta_fe.h"
#include "docprint/documenti_fixture.h"
#include "docprint/file_layout.h"
#include "docprint/installa.h"
#include "docprint/parametri_documento.h"
#include "docprint/print_layout.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/installa.h"
#include "docprint/ui/pagina_esporta.h"
#include "docprint/ui/pagina_filconad.h"
#include "docprint/ui/stampante_documenti.h"
#include "docstore/edi_corrente.h"
#include "docstore/edi_mittente.h"
#include "docstore/filconad.h"
#include "docstore/installa.h"
#include "docstore/tipi_documento.h"
#include "docstore/ui/form_leg_pfc.h"
#include "docstore/ui/form_mod_pfc.h"
#include "docstore/uscita_doc.h"
#include "mail/installa.h"
#include "platform/file_faults.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"
#include "report/installa.h"
#include "report/scelta_file.h"
#include "shell/installa.h"
#include "shell/note.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

// Builds one placed field of a layout: Arial at size 10, starting at x on line y and lung wide.
// scriviLayout places every field through it, so all of that layout's fields share one font and
// size.
RecParDoc2 voce(double x, double y, double lung)
{
    RecParDoc2 i;
    i.Cart1 = u"Arial"_s;
    i.Size1 = 10;
    i.Alln1 = 1;
    i.x1 = x;
    i.y1 = y;
    i.Lung1 = lung;
    return i;
}

// Runs an external tool and returns its standard output. A tool that does not finish within 30
// seconds, or that exits with a non-zero code, yields an empty array. pagine then answers -1 and
// testo an empty string, so the tests' assertions report a failure instead of waiting forever.
QByteArray esegui(const QString& programma, const QStringList& argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Both pdftotext and pdfinfo must be on the PATH. Tests that read a PDF back skip all their
// checks, or only the text checks, when either tool is missing.
bool popplerPresente()
{
    return !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() &&
           !QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty();
}

// Finds the "Pages:" line in pdfinfo's report and converts what follows the six characters of the
// label; a line "Pages:          3" gives 3. The result is -1 when there is no such line, as when
// the tool failed and esegui returned nothing.
int pagine(const QString& pdf)
{
    for (const QByteArray& riga : esegui(u"pdfinfo"_s, {pdf}).split('\n'))
        if (riga.startsWith("Pages:"))
            return riga.mid(6).trimmed().toInt();
    return -1;
}

// Extracts the PDF's text with -layout, which keeps the printed columns on their lines, and with
// "-" as the output name, so the text comes back on standard output instead of going to a file.
QString testo(const QString& pdf)
{
    return QString::fromUtf8(esegui(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}));
}

// Fixture for every test below. On top of the documents fixture, which supplies m_a, m_dir, m_rec
// and testata, it fixes the working date, installs each subsystem's services as the program does
// at start, and replaces the file dialog with a queue of scripted answers.
class DocumentoProgrammaTest : public docprinttest::DocumentiTest {
protected:
    void SetUp() override
    {
        DocumentiTest::SetUp();
        // The working date is 15 May 2024. The containers table searches documents of year 2024,
        // and its message names that year.
        base::statoDate().AnnoLavoro = 2024;
        base::statoDate().MeseLavoro = 5;
        base::statoDate().GiornoLavoro = 15;
        // "Solo avviso": the file created is reported, not opened.
        base::impostazioni().DopoCreazionePdf = 2;
        // The mail question answers yes by itself. The test that checks no mail question is asked
        // turns this off again.
        base::statoRoutineVarie().MailConfermaAutoOk = true;
        // Every test starts with invoice 1 holding three rows; most of them print or export it.
        scriviFatturaConRighe(1, 3);
        // The services the program installs at start, the windows' own of this subsystem.
        shell::installa();
        report::installa();
        cashbook::installa();
        archive::installa();
        mail::installa();
        docstore::installa();
        docprint::installa();
        docprint::ui::installa();
        // Each name dialog appends the proposed name to m_richieste and answers with the next
        // queued path in m_risposte. An empty queue answers an empty string, which the cancel
        // tests show acts as a dismissed dialog: nothing is written, marked or said.
        report::serviziFile().dialogoFile = [this](const report::RichiestaFile& r) {
            m_richieste << r.nome;
            if (m_risposte.isEmpty())
                return QString();
            return m_risposte.takeFirst();
        };
        // Opening a URL reports success and shows nothing, so no created file is ever opened while
        // tests run.
        report::serviziFile().apriUrl = [](const QUrl&) { return true; };
    }

    /// The layout the default parameters name for module 1 of an invoice, in folder.
    void scriviLayout(const QString& cartella)
    {
        // ClearLayout empties the new layout before the few fields the tests need are set on it.
        auto l = std::make_unique<LayoutPdp>();
        ClearLayout(*l);
        l->TitoloModulo = u"Fattura"_s;
        // A sheet of 210 by 297, the A4 proportions.
        l->LarghezzaFoglio = 210;
        l->AltezzaFoglio = 297;
        // Detail rows run from y 60 to 240 at a step of 5. SetUp's three rows fill only the start
        // of that band, so its invoice prints on one page; the copies tests rely on this when they
        // count pages as copies.
        l->YInizioDettaglio = 60;
        l->YFineDettaglio = 240;
        l->PassoRighe = 5;
        l->ParCostanti[0] = voce(10, 20, 80);
        // The constant text the PDF tests search for to tell this layout's output from any other
        // layout's.
        l->TestiCostanti[0] = u"FATTURA DEL PROGRAMMA"_s;
        l->ParDettaglio[1] = voce(10, 0, 80);   // description
        l->ParDettaglio[4] = voce(100, 0, 30);  // unit price
        l->ParTotali[14] = voce(150, 260, 40);  // invoice total
        l->ParTestata[4] = voce(10, 40, 80);    // destination, empty in these invoices
        // The folder is made first because one test writes the layout into a data-tree folder that
        // does not exist yet.
        QDir().mkpath(cartella);
        // An ASSERT inside a helper returning void stops only the helper; the calling test carries
        // on after it.
        ASSERT_TRUE(platform::writeWholeFile(base::UnisciPercorso(cartella, u"Fattura Def.Pdp"_s),
                                             ScriviLayout(*l)));
    }

    /// cambia, when given, changes the header before it is saved.
    void scriviFatturaConRighe(int n, int righe,
                               const std::function<void(docstore::Rec_TestFatt2v&)>& cambia = {})
    {
        // The header fields follow from n: number n, customer code 100 + n, date n April 2024,
        // destination "Cliente" + n. Invoice 2 is thus dated 02/04/2024 for customer 102, and
        // tests find each document's PDF by its "Cliente<n>" part.
        docstore::FileRec_TestFatt2v testata;
        docstore::Rec_TestFatt2v& t = testata.REC;
        t.NUM_FATT = n;
        t.ALFN_FATT2 = QString::number(n);
        t.NOMECLIFATT = 100 + n;
        t.DGG = std::uint16_t(n);
        t.DMM = 4;
        t.DAA = 2024;
        t.DestFattNom1 = u"Cliente"_s + QString::number(n);
        t.NomeDoc = u"Fattura"_s;
        // Every invoice totals 4321,50 whatever its rows. PDF checks look for "321,50" to find the
        // total, and the QR payload carries it as "EUR4321.50".
        t.TOT_FATTURA = 4321.5;
        // cambia runs after the defaults and before the key is built, so a customer code it
        // changes also reaches the key.
        if (cambia)
            cambia(t);
        docstore::RecKeyDoc key = docstore::AzzeraRecKey();
        key.NOMECLIFATT = t.NOMECLIFATT;
        docstore::RigheDoc r;
        // Each row gets code ART<i>, description "Articolo numero <i>", quantity 1 and price
        // 1234,50. The fragment "234,50" in a PDF therefore marks a unit price and cannot be
        // confused with the total's "321,50".
        for (int i = 1; i <= righe; ++i) {
            docstore::ARTC a;
            a.REC.CodArt = u"ART"_s + QString::number(i);
            a.REC.DSCR = u"Articolo numero "_s + QString::number(i);
            a.REC.QTA1 = 1;
            a.REC.PRZ = 1234.5;
            r.push_back(a);
        }
        docstore::ImpostazioniArchivio imp;
        imp.attesaBloccoMs = 200;
        // Header, key and rows are saved together (ParteDoc::Tutto) as number n in the fixture's
        // archive m_a; a failed save stops the helper.
        ASSERT_TRUE(
            docstore::SalvaDocumento(m_a, n, testata, key, r, docstore::ParteDoc::Tutto, true, imp)
                .esito.ok);
    }

    /// The dialog as the program opens it on invoice n.
    std::unique_ptr<TFormFattSt> dialogo(int modo, int n = 1)
    {
        // Type 1 at position n opens the dialog on invoice n. ImpostaServiziStampa fills the
        // context before it is moved into the dialog. Any change to the context must come before
        // the move, as the prices test shows by building the context itself.
        ContestoStampa c;
        c.tipo = 1;
        c.posizione = n;
        c.modo = modo;
        ImpostaServiziStampa(c);
        return std::make_unique<TFormFattSt>(std::move(c));
    }

    // Looks up a child by object name. A missing child records a non-fatal failure naming it, and
    // findChild's result is returned as it is.
    template <class T>
    static T* trova(QWidget& w, const QString& nome)
    {
        T* t = w.findChild<T*>(nome);
        EXPECT_NE(t, nullptr) << nome.toStdString();
        return t;
    }

    /// The firm's e-invoice data, as "Dati Ditta Fattura Elettronica" saves them.
    void salvaDittaFE(const std::vector<std::pair<int, QString>>& valori)
    {
        // Each pair sets one field of the firm's e-invoice data by its code. The data are saved in
        // the parameters folder under the name NomeFileDittaFE; a failed save stops the helper.
        DatiDittaFE ditta;
        for (const auto& [codice, testo] : valori)
            ditta.imposta(codice, testo);
        ASSERT_TRUE(SalvaDatiDittaFE(base::UnisciPercorso(base::cartelle().CartellaParametri,
                                                          QString::fromUtf16(NomeFileDittaFE)),
                                     ditta));
    }

    /// Invoice n to a natural person with neither VAT number nor tax code, marked for an
    /// electronic invoice, with one instalment; the firm's e-invoice data and the shipped
    /// schemas in place.
    void fatturaElettronicaSenzaCodici(int n)
    {
        // As at program start: the workstation's remembered values at their defaults.
        base::ImpostaDefaultUltima();
        salvaDittaFE({{6, u"01234567890"_s},
                      {12, u"Ferramenta Rossi S.n.c."_s},
                      {13, u"Via Roma"_s},
                      {15, u"40100"_s},
                      {16, u"Bologna"_s}});
        // The shipped schemas are read from the source tree's data/Altri folder. XML files would
        // be written under the temporary folder's Xml, which the electronic-invoice test checks
        // stays empty.
        base::cartelle().CartellaAltri = testsupport::sourceRoot() + u"/data/Altri/"_s;
        base::cartelle().CartellaXmlFatture = m_dir.path() + u"/Xml/"_s;
        // A private buyer with a full address but neither VAT number nor tax code, so the creation
        // window's checks stop on the buyer's missing codes.
        scriviFatturaConRighe(n, 1, [](docstore::Rec_TestFatt2v& t) {
            t.DestFattNom1 = u"Mario Neri"_s;
            t.DestFattInd = u"Piazza Duomo 1"_s;
            t.DestFattCit = u"Firenze"_s;
            t.Cap = u"50122"_s;
            t.Prov = u"FI"_s;
            t.FatturaPaOk = true;
            t.Tp_0no_1PA_2B2B = 2;
            // One instalment, due 30/06/2024, for 4321,50: the whole invoice total.
            t.sScadDoc = u"1|30/06/2024|4321,50|"_s;
        });
    }

    // Every name the file dialog was asked for, in the order asked.
    QStringList m_richieste;
    // Paths the file dialog answers with, taken from the front; each test queues them before each
    // run.
    QStringList m_risposte;
};

// Issue 84: the record editor's "Visualizza Tabella Vuoti" of a customer shows the containers
// its latest document of the working year lists, through the hook the document windows
// install.
// Issue 108: the FILCONAD layout list made the series current and nothing else, so its editor
// titled the additional data of its catalogue (entries 349-381) with the parameters of
// whichever kind was current before. The list makes the kind it is opened for current and
// loads that kind's document parameters.
TEST_F(DocumentoProgrammaTest, Issue108_TheFilconadListTitlesItsCatalogueWithTheKindsOwnData)
{
    // Sets up kind 2, series 1, whose parameters name the first additional datum "Vettore DdT".
    docstore::StatoDocumenti& s = docstore::stato();
    s.TipoDocCorrente = 2;
    (void)docstore::ImpostaSerieDoc(2, 1);
    const QString fileDdt = docstore::NomeFileSysDoc(2, 1);
    ParametriDocumento p = LeggiParametriDocumento(fileDdt, contestoParametriCorrente());
    p.doc.NomiDatiAggDoc[0] = u"Vettore DdT"_s;
    ASSERT_TRUE(SalvaParametriDocumento(fileDdt, p));
    // The store is on the invoices, as the printing dialog of an invoice leaves it.
    s.TipoDocCorrente = 1;
    (void)docstore::ImpostaSerieDoc(1, 0);
    // Loads the invoice parameters into the store. The ASSERT_NE proves the current names are not
    // kind 2's, so the check at the end can pass only if the list loads its own kind.
    CaricaParametriTipoDocumento();
    ASSERT_NE(s.ParametriDoc.NomiDatiAggDoc[0], u"Vettore DdT"_s);
    // One FILCONAD layout, "Conad", gives the list's grid a row to select.
    ASSERT_TRUE(docstore::SalvaListaTracciatiFilconad({u"Conad"_s}).ok);

    QStringList catalogo;
    bool listaAperta = false;
    // Fires once the list's modal loop is running. An ASSERT in this lambda returns only from the
    // lambda, so listaAperta tells the test body whether the lambda got past it.
    QTimer::singleShot(0, [&] {
        auto* lista = qobject_cast<docstore::ui::TFormLegPfc*>(QApplication::activeModalWidget());
        ASSERT_TRUE(lista);
        listaAperta = true;
        // This timer is queued before the button is clicked, so it fires inside the editor's own
        // modal loop. It copies every item of the editor's field combo into catalogo and closes
        // the editor. If no editor opened, it does nothing and catalogo stays empty.
        QTimer::singleShot(0, [&] {
            auto* editor =
                qobject_cast<docstore::ui::TFormModPfc*>(QApplication::activeModalWidget());
            if (editor) {
                auto* campi = editor->findChild<QComboBox*>(u"ComboBox1_Test1"_s);
                for (int i = 0; campi && i < campi->count(); ++i)
                    catalogo << campi->itemText(i);
                editor->reject();
            }
        });
        auto* griglia = trova<QTableWidget>(*lista, u"StringGrid1"_s);
        // Selects the cell at row 0, column 1 of the only layout before BitBtnTracciato opens that
        // layout's editor.
        griglia->setCurrentCell(0, 1);
        trova<QPushButton>(*lista, u"BitBtnTracciato"_s)->click();
        // Closes the list once the editor's loop has returned to it.
        lista->reject();
    });
    // Opens the list for kind 2, series 1, and returns when the list has been closed.
    docstore::ui::ApriListaTracciatiFilconad(2, 1);
    ASSERT_TRUE(listaAperta) << m_rec.texts().join(u" | "_s).toStdString();
    // The list must leave kind 2 and its series 1 current.
    EXPECT_EQ(s.TipoDocCorrente, 2);
    EXPECT_EQ(docstore::SerieDoc(2), 1);
    // Exactly one catalogue entry begins with "349 ", and its title must carry kind 2's own name
    // for that datum.
    const QStringList dato1 = catalogo.filter(QRegularExpression(u"^349 "_s));
    ASSERT_EQ(dato1.size(), 1) << catalogo.join(u" | "_s).toStdString();
    EXPECT_TRUE(dato1[0].contains(u"Vettore DdT"_s)) << dato1[0].toStdString();
}

TEST_F(DocumentoProgrammaTest, Issue84_TheEmptiesTableOfACustomerIsItsLatestDocumentsContainers)
{
    // Saves invoice n, without rows, for customer cliente, dated day giorno of April 2024, with
    // the container text vuoti.
    const auto fattura = [this](int n, int giorno, int cliente, const QString& vuoti) {
        docstore::FileRec_TestFatt2v testata;
        docstore::Rec_TestFatt2v& t = testata.REC;
        t.NUM_FATT = n;
        t.ALFN_FATT2 = QString::number(n);
        t.NOMECLIFATT = cliente;
        t.DGG = std::uint16_t(giorno);
        t.DMM = 4;
        t.DAA = 2024;
        t.NomeDoc = u"Fattura"_s;
        t.sVuotiDoc = vuoti;
        docstore::RecKeyDoc key = docstore::AzzeraRecKey();
        key.NOMECLIFATT = cliente;
        docstore::RigheDoc righe;
        ASSERT_TRUE(docstore::SalvaDocumento(m_a, n, testata, key, righe, docstore::ParteDoc::Tutto,
                                             true, {})
                        .esito.ok);
    };
    // Customer 7 has three documents: number 1 of 2 April with containers, number 3 of 4 April
    // without, and number 4 of 1 April with. Customer 8's number 2 of 3 April falls between them.
    // The window must pick number 1, the latest by date among customer 7's documents that list
    // containers.
    fattura(1, 2, 7, u"CASSA|10|5|2|1,50|"_s);
    fattura(2, 3, 8, u"PEDANA|1|1|0|9|"_s);  // another customer's, later
    fattura(3, 4, 7, QString());             // a later one without containers
    fattura(4, 1, 7, u"CASSA|1|1|1|1|"_s);   // an earlier one

    // The record editor's context: the customers archive and the element with internal code 7.
    archive::RecArchivio clienti;
    clienti.TipoArc7 = archive::AClienti7;
    archive::ELEM cliente;
    cliente.CodiceInt = 7;
    QString documento;
    std::vector<QStringList> righe;
    // Reads the window while its modal loop runs, then closes it with BitBtn_Chiudi so that the
    // hook returns.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_TRUE(w && w->objectName() == u"FormTabVuoti"_s);
        documento = w->findChild<QLabel*>(u"Label_Doc"_s)->text();
        auto* t = w->findChild<QTableWidget*>(u"JvSg_Vuoti"_s);
        // Issue 92: the table takes the program's grid look.
        EXPECT_TRUE(t->horizontalHeader()->styleSheet().contains(u"QHeaderView::section"_s));
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList riga;
            for (int c = 0; c < t->columnCount(); ++c)
                riga << t->item(r, c)->text();
            righe.push_back(riga);
        }
        w->findChild<QPushButton*>(u"BitBtn_Chiudi"_s)->click();
    });
    // The document windows' services installed in SetUp must have set this hook.
    ASSERT_TRUE(archive::serviziArchivio().ApriTabellaVuotiElemento);
    archive::serviziArchivio().ApriTabellaVuotiElemento(&clienti, &cliente);
    // The label joins the document type's name, the number and the date of the chosen document.
    EXPECT_EQ(documento, docstore::NomeTipoDoc(1, 0) + u" n. 1 del 02/04/2024"_s);
    ASSERT_EQ(righe.size(), 1u);
    // Column 0 is the row number and column 1 the container code; column 2 is not checked.
    EXPECT_EQ(righe[0].mid(0, 2), (QStringList{u"1"_s, u"CASSA"_s}));
    // Delivered 5, returned 2: 3 charged, 13 held, at 1,50 each.
    EXPECT_EQ(righe[0].mid(3), (QStringList{u"10"_s, u"5"_s, u"2"_s, u"3"_s, u"13"_s, u"1,50"_s,
                                            u"4,50"_s, u"19,50"_s}));

    // A customer without containers in the year is told so.
    cliente.CodiceInt = 9;
    // Clearing m_rec makes the check below see only this call's message.
    m_rec.clear();
    // No timer is queued this time: customer 9 has no documents, so only the message appears and
    // no window opens.
    archive::serviziArchivio().ApriTabellaVuotiElemento(&clienti, &cliente);
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"Nessun documento dell'anno 2024 con la Tabella dei Vuoti"_s});
}

// Issue 100: the containers window of a customer or a supplier shows its unit values with the
// settings' sales or purchase price picture and its amounts with the row-amount picture, as the
// printed table does; a bad number in the container text is named as the printed table names
// it.
TEST_F(DocumentoProgrammaTest, Issue100_TheEmptiesWindowTakesThePicturesOfTheSettings)
{
    base::Impostazioni& imp = base::impostazioni();
    // The three pictures differ from one another, so each column shows which picture it took.
    imp.TipoArrPrezziVendita = 15;   // three decimals
    imp.TipoArrPrezziAcquisto = 18;  // four decimals
    imp.TipoArrImportiDoc = 1;       // whole numbers
    // Each case gives the document kind, the customer or supplier code, the container text, the
    // expected columns 8 to 10 and the expected message.
    struct Caso {
        const char* nome;
        int tipo;
        int elemento;
        QString vuoti;
        QStringList valori;  ///< columns 8, 9 and 10
        QString errore;      ///< the message shown, empty none
    };
    // Customer: 10 held before, 5 delivered, 2 returned. 3 charged at 1,235 make 3,705, shown
    // whole as 4; 13 held at 1,235 make 16,055, shown as 16. Supplier: 1,2345 keeps four decimals,
    // and 3,7035 and 16,0485 show as 4 and 16. Bad number: the "x" counts as zero, so 2 charged at
    // 2 make 4 and 1 + 2 = 3 held make 6; the price shows as 2,000.
    const Caso casi[] = {
        {"customer", 1, 7, u"CASSA|10|5|2|1,235|"_s, {u"1,235"_s, u"4"_s, u"16"_s}, QString()},
        {"supplier", 5, 7, u"CASSA|10|5|2|1,2345|"_s, {u"1,2345"_s, u"4"_s, u"16"_s}, QString()},
        {"bad number",
         1,
         8,
         u"A1|1|2|x|2|"_s,
         {u"2,000"_s, u"4"_s, u"6"_s},
         u"Vis_TabVuotiInDoc [x]"_s},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        docstore::FileRec_TestFatt2v testata;
        docstore::Rec_TestFatt2v& t = testata.REC;
        t.NUM_FATT = 2;
        t.ALFN_FATT2 = u"2"_s;
        t.NOMECLIFATT = k.elemento;
        t.DGG = 3;
        t.DMM = 4;
        t.DAA = 2024;
        t.sVuotiDoc = k.vuoti;
        docstore::RecKeyDoc key = docstore::AzzeraRecKey();
        key.NOMECLIFATT = k.elemento;
        docstore::RigheDoc righe;
        // Each case saves document 2 of year 2024, dated 3 April, in the archive of its own kind.
        ASSERT_TRUE(docstore::SalvaDocumento(docstore::ArchivioDocumenti(k.tipo, 2024, 0), 2,
                                             testata, key, righe, docstore::ParteDoc::Tutto, true,
                                             {})
                        .esito.ok);

        archive::RecArchivio anagrafica;
        // A purchase kind opens the window for a supplier, any other kind for a customer. The unit
        // price picture follows that choice.
        anagrafica.TipoArc7 =
            docstore::DocAcquisto(k.tipo) ? archive::AFornitori7 : archive::AClienti7;
        archive::ELEM elemento;
        elemento.CodiceInt = k.elemento;
        QStringList riga;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_TRUE(w && w->objectName() == u"FormTabVuoti"_s);
            auto* tabella = w->findChild<QTableWidget*>(u"JvSg_Vuoti"_s);
            // Reads the first row from column 8 up to the table's last column.
            for (int c = 8; c < tabella->columnCount(); ++c)
                riga << tabella->item(0, c)->text();
            w->findChild<QPushButton*>(u"BitBtn_Chiudi"_s)->click();
        });
        // Cleared for each case, so a message counted below belongs to that case alone.
        m_rec.clear();
        archive::serviziArchivio().ApriTabellaVuotiElemento(&anagrafica, &elemento);
        EXPECT_EQ(riga, k.valori);
        // A good text shows no message at all. The bad one shows exactly one, with "Dati numerici
        // errati", the routine's name and the value that could not be read.
        if (k.errore.isEmpty()) {
            EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
        } else {
            ASSERT_EQ(m_rec.texts().size(), 1);
            EXPECT_TRUE(m_rec.texts()[0].contains(u"Dati numerici errati"_s));
            EXPECT_TRUE(m_rec.texts()[0].contains(k.errore)) << m_rec.texts()[0].toStdString();
        }
    }
}

// What the user types into the creation window's blocks, by control and, for a grid, cell.
struct Digitato {
    // Object name of the line edit or grid that receives the text.
    const char16_t* controllo;
    int riga;  ///< -1: a line edit
    // The grid column; ignored for a line edit.
    int colonna;
    // The text typed. The electronic-invoice test later looks for each one in the saved document's
    // data string.
    const char16_t* testo;
};

// Texts typed into the creation window of the electronic invoice, in its line edits and grid
// cells. Each must still be there when the window reopens after its checks stopped the XML.
const Digitato kDigitati[] = {
    {u"Ed_CodUf1", -1, 0, u"0000000"},
    {u"StringGrid_212", 0, 1, u"ORD-45"},
    {u"StringGrid_212", 0, 2, u"03/01/2024"},
    {u"StringGrid_212", 0, 5, u"J11B22000010001"},
    {u"StringGrid_212", 0, 6, u"ZAB1234567"},
    {u"Ed_2192", -1, 0, u"Furgone"},
    {u"Ed_2194", -1, 0, u"3"},
    {u"Ed_RagSocV", -1, 0, u"Trasporti Celeri"},
    {u"Ed_PivaV", -1, 0, u"06677889900"},
    {u"StringGrid_242", 0, 6, u"Banca Popolare"},
    {u"StringGrid_242", 0, 7, u"IT60X0542811101000000123456"},
};

// Buttons of the same window that are ticked. Each must still be ticked when the window reopens.
const char16_t* const kSpunte[] = {u"RadioButton_Prv6", u"CheckBox_212",  u"CheckBox_219",
                                   u"CheckBox_2191",    u"CheckBox_Fis6", u"CheckBox_24"};

}  // namespace

TEST_F(DocumentoProgrammaTest, Issue67_OnePdfAsksTheNameReportsTheFileAndMarksTheDocument)
{
    scriviLayout(base::cartelle().CartellaParametri);
    // The chosen path contains a blank and sits in a folder made beforehand.
    const QString scelto = m_dir.path() + u"/Scelti/fattura uno.pdf"_s;
    QDir().mkpath(m_dir.path() + u"/Scelti"_s);
    m_risposte = {scelto};
    auto f = dialogo(6);
    // A single document asks exactly one name.
    trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();

    ASSERT_EQ(m_richieste.size(), 1);
    QString nome;
    ASSERT_TRUE(docstore::NomeFilePdfDocCorrente(0, nome).ok);
    // The proposed name is the current document's PDF name, reduced by SoloCaratteriNome to the
    // characters a file name keeps.
    EXPECT_EQ(m_richieste.first(), base::SoloCaratteriNome(nome));
    ASSERT_TRUE(QFileInfo::exists(scelto));
    // With "Solo avviso" set in SetUp, the new file is reported and not opened.
    EXPECT_TRUE(m_rec.texts().contains(u"File "_s + scelto + u" creato"_s))
        << m_rec.texts().join(u" | "_s).toStdString();
    // Bit value 2 of StampatoDoc3 is set on the saved header; the other bits are not checked.
    EXPECT_EQ(testata(1).StampatoDoc3 & 2, 2);
    // The text check needs pdftotext; the file, message and mark are checked without it.
    if (popplerPresente()) {
        EXPECT_TRUE(testo(scelto).contains(u"FATTURA DEL PROGRAMMA"_s));
    }
}

TEST_F(DocumentoProgrammaTest, Issue67_ACancelledNameWritesNothingAndSaysNothing)
{
    scriviLayout(base::cartelle().CartellaParametri);
    // Nothing is queued, so the name dialog answers an empty name.
    auto f = dialogo(6);
    trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
    EXPECT_EQ(m_richieste.size(), 1);
    // A cancelled name leaves the exchange folder empty, the document unmarked and no message
    // shown.
    EXPECT_TRUE(QDir(base::cartelle().CartellaScambio).isEmpty());
    EXPECT_EQ(testata(1).StampatoDoc3, 0);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
}

// Issue 107: in the print mode "-> PDF" with "Crea anche il PDF" ticked, a cancelled name
// dialog still wrote the document's PDF into its folder and asked for the print-also copy.
TEST_F(DocumentoProgrammaTest, Issue107_ACancelledPdfNameWritesNoPdfBesideIt)
{
    scriviLayout(base::cartelle().CartellaParametri);
    auto f = dialogo(1);
    trova<QCheckBox>(*f, u"CheckBox14"_s)->setChecked(true);
    // Module 6 printed as well: its copy would ask for a name of its own.
    trova<QCheckBox>(*f, u"CheckBox_St6"_s)->setChecked(true);
    trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
    // Only one name was asked for: the copy of module 6 never got as far as asking its own.
    EXPECT_EQ(m_richieste.size(), 1);
    const QDir scambio(base::cartelle().CartellaScambio);
    // The exchange folder may not even exist; if it does, it holds neither files nor folders.
    EXPECT_TRUE(!scambio.exists() ||
                scambio.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << scambio.entryList().join(u' ').toStdString();
    EXPECT_EQ(testata(1).StampatoDoc3, 0);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
}

TEST_F(DocumentoProgrammaTest, Issue67_ARangeToPdfOnANewInstallationMakesItsFolders)
{
    scriviLayout(base::cartelle().CartellaParametri);
    // Invoice 2, with two rows, gives the range 1 to 2 a second document.
    scriviFatturaConRighe(2, 2);
    // A new installation: neither the exchange folder nor the documents' PDF folder exists.
    base::cartelle().CartellaScambio = m_dir.path() + u"/Nuova/Pdf/"_s;
    auto f = dialogo(6);
    // RadioButton4 selects a range, and NumberBox1 and NumberBox2 hold its first and last numbers.
    trova<QRadioButton>(*f, u"RadioButton4"_s)->setChecked(true);
    trova<QSpinBox>(*f, u"NumberBox1"_s)->setValue(1);
    trova<QSpinBox>(*f, u"NumberBox2"_s)->setValue(2);
    trova<QCheckBox>(*f, u"CheckBox14"_s)->setChecked(true);
    trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
    // A range asks for no names: the program names its files itself.
    EXPECT_TRUE(m_richieste.isEmpty());
    // The run must make both missing folders. It writes two PDFs into the exchange folder and two
    // into its DocPdf subfolder.
    EXPECT_EQ(QDir(m_dir.path() + u"/Nuova/Pdf"_s).entryList({u"*.pdf"_s}).size(), 2)
        << m_rec.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(QDir(m_dir.path() + u"/Nuova/Pdf/DocPdf"_s).entryList({u"*.pdf"_s}).size(), 2);
    // The message names the folder without its trailing slash.
    EXPECT_TRUE(m_rec.texts().contains(u"I documenti in PDF sono stati creati nella cartella "_s +
                                       m_dir.path() + u"/Nuova/Pdf"_s))
        << m_rec.texts().join(u" | "_s).toStdString();
}

TEST_F(DocumentoProgrammaTest, Issue67_LayoutsAreFoundInTheDataTreeWhateverTheWorkingFolder)
{
    // The folders as the settings file holds them, relative to the data folder.
    base::cartelle().CartellaParametri = u".Param/"_s;
    scriviLayout(base::cartelle().CartellaDati + u"Param/"_s);
    // The documents' archives live there too.
    m_a = docstore::ArchivioCorrente();
    scriviFatturaConRighe(1, 3);
    const QString altrove = m_dir.path() + u"/Desktop"_s;
    QDir().mkpath(altrove);
    const QString prima = QDir::currentPath();
    // With the working folder moved elsewhere, any lookup relative to it misses the layout. It is
    // restored right after the click, before the checks.
    QDir::setCurrent(altrove);
    const QString scelto = m_dir.path() + u"/uno.pdf"_s;
    m_risposte = {scelto};
    auto f = dialogo(6);
    trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
    QDir::setCurrent(prima);
    EXPECT_EQ(m_richieste.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(scelto)) << m_rec.texts().join(u" | "_s).toStdString();
}

TEST_F(DocumentoProgrammaTest, Issue67_EveryPrintingOptionOfTheDialogReachesThePdf)
{
    if (!popplerPresente())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    scriviLayout(base::cartelle().CartellaParametri);
    // casella is the box to tick (empty means none), assente a text that must be missing and
    // presente one that must appear.
    struct Caso {
        const char* casella;
        const char* assente;
        const char* presente;
    };
    // With no box ticked, unit prices ("234,50") print and no "..." appears. CheckBox_Nid drops
    // the prices and keeps the total's "321,50". CheckBox_Ntt drops the total and keeps the
    // prices. CheckBox7 adds "...". These short fragments match with or without a thousands
    // separator.
    const std::vector<Caso> casi = {
        {"", "...", "234,50"},
        {"CheckBox_Nid", "234,50", "321,50"},
        {"CheckBox_Ntt", "321,50", "234,50"},
        {"CheckBox7", "", "..."},
    };
    int k = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.casella);
        const QString scelto = m_dir.path() + u"/opzione"_s + QString::number(++k) + u".pdf"_s;
        m_risposte = {scelto};
        // A fresh dialog for each case, so a box ticked in one case does not carry into the next.
        auto f = dialogo(6);
        // Every case reads its own file, opzione1.pdf to opzione4.pdf, so no case reads an earlier
        // case's output.
        if (*c.casella) {
            QCheckBox* casella = trova<QCheckBox>(*f, QString::fromLatin1(c.casella));
            ASSERT_TRUE(casella);
            casella->setChecked(true);
        }
        trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
        const QString t = testo(scelto);
        ASSERT_FALSE(t.isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
        if (*c.assente) {
            EXPECT_FALSE(t.contains(QString::fromLatin1(c.assente))) << t.toStdString();
        }
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.presente))) << t.toStdString();
    }
}

TEST_F(DocumentoProgrammaTest, Issue67_TheTypesPricesOffTotalsOnSettingHidesPricesOnly)
{
    if (!popplerPresente())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    scriviLayout(base::cartelle().CartellaParametri);
    const QString scelto = m_dir.path() + u"/senza_prezzi.pdf"_s;
    m_risposte = {scelto};
    // The context is built here so that a type parameter can be changed before the context moves
    // into the dialog.
    ContestoStampa c;
    c.tipo = 1;
    c.posizione = 1;
    c.modo = 6;
    ImpostaServiziStampa(c);
    // With this parameter at 1, ticking CheckBox_Ntt must hide the unit prices and still print the
    // total: the reverse of what CheckBox_Ntt alone does in the previous test.
    c.parametri.numero[514] = 1;
    TFormFattSt f(std::move(c));
    trova<QCheckBox>(f, u"CheckBox_Ntt"_s)->setChecked(true);
    trova<QPushButton>(f, u"BitBtn_Pdf"_s)->click();
    const QString t = testo(scelto);
    EXPECT_FALSE(t.contains(u"234,50"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"321,50"_s)) << t.toStdString();
}

TEST_F(DocumentoProgrammaTest, Issue67_TheNumberOfCopiesReachesThePrinter)
{
    if (!popplerPresente())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    scriviLayout(base::cartelle().CartellaParametri);
    const QString file = m_dir.path() + u"/stampa.pdf"_s;
    // The printer choice is replaced: it reports success and directs the printer to a PDF file.
    // One copy of the one-page invoice is one page, so the page count equals the number of copies.
    sceltaStampanteDocumenti() = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
        return true;
    };
    auto f = dialogo(1);
    // Printing alone: the posting is another test's.
    for (const QString& nome :
         {u"CheckBox1_Mag"_s, u"CheckBox2_Eco"_s, u"CheckBox4_Sca"_s, u"CheckBox5_Pno"_s})
        trova<QCheckBox>(*f, nome)->setChecked(false);
    // NumberBox3 holds the number of copies.
    trova<QSpinBox>(*f, u"NumberBox3"_s)->setValue(3);
    trova<QPushButton>(*f, u"BitBtn1_St"_s)->click();
    EXPECT_EQ(pagine(file), 3) << m_rec.texts().join(u" | "_s).toStdString();
}

TEST_F(DocumentoProgrammaTest, Issue67_ANewInstallationPrintsASixtyRowInvoiceOnItsShippedLayout)
{
    // The starting data come from the source tree's data folder and are copied into the new
    // installation. The loop checks that the default layouts of five document types arrive.
    base::statoAvvio().startingData = testsupport::sourceRoot() + u"/data"_s;
    (void)base::copyStartingData();
    for (const char* nome : {"Fattura", "DdT", "Ordine", "Preventivo", "Fattura Acq"})
        EXPECT_TRUE(QFileInfo::exists(base::cartelle().CartellaParametri +
                                      QString::fromLatin1(nome) + u" Def.Pdp"_s))
            << nome;
    // Sixty rows on the shipped layout make three pages, hence two continuation marks, one at each
    // page break.
    scriviFatturaConRighe(1, 60);
    const QString scelto = m_dir.path() + u"/sessanta.pdf"_s;
    m_risposte = {scelto};
    auto f = dialogo(6);
    trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
    ASSERT_TRUE(QFileInfo::exists(scelto)) << m_rec.texts().join(u" | "_s).toStdString();
    // The file's existence is checked even without poppler; only the page and text checks are
    // skipped.
    if (!popplerPresente())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_EQ(pagine(scelto), 3);
    const QString t = testo(scelto);
    EXPECT_EQ(t.count(u"* * * SEGUE * * *"_s), 2) << t.toStdString();
    // The trailing blank in "Articolo numero 1 " keeps rows 10 to 19 and 60 from matching the
    // first row.
    for (const QString& atteso : {u"Articolo numero 1 "_s, u"Articolo numero 60"_s, u"Cliente1"_s,
                                  u"Informativa privacy"_s, u"321,50"_s})
        EXPECT_TRUE(t.contains(atteso)) << atteso.toStdString();
}

TEST_F(DocumentoProgrammaTest, Issue67_TheXmlExportCarriesTheFirmAndSaysWhereTheFileWent)
{
    salvaDittaFE({{3, u"051 123456"_s},
                  {4, u"fatture@rossi.it"_s},
                  {6, u"01234567890"_s},
                  {7, u"01234567890"_s},
                  {12, u"ROSSI SRL"_s},
                  {13, u"Via Roma"_s},
                  {14, u"12"_s},
                  {15, u"40100"_s},
                  {16, u"Bologna"_s},
                  {17, u"BO"_s}});
    // A new installation: the exchange folder is not there yet.
    base::cartelle().CartellaScambio = m_dir.path() + u"/Nuova/Pdf/"_s;
    // Mode 0 opens the export page. RadioGroup_EDI_1 chooses the XML format, and Button_Exp runs
    // the export into a folder that does not exist yet.
    auto f = dialogo(0);
    trova<QRadioButton>(*f, u"RadioGroup_EDI_1"_s)->setChecked(true);
    trova<QPushButton>(*f, u"Button_Exp"_s)->click();
    const QStringList xml = QDir(m_dir.path() + u"/Nuova/Pdf"_s).entryList({u"*.xml"_s});
    ASSERT_EQ(xml.size(), 1) << m_rec.texts().join(u" | "_s).toStdString();
    const QString file = m_dir.path() + u"/Nuova/Pdf/"_s + xml.first();
    const QByteArray testo = testsupport::readBytes(file);
    // Street and number are joined into one address, "Via Roma 12"; the other fields are carried
    // over as given.
    for (const char* atteso :
         {"<Name>ROSSI SRL</Name>", "<Address>Via Roma 12</Address>", "<Postcode>40100</Postcode>",
          "<City>Bologna</City>", "<Province>BO</Province>", "<VatCode>01234567890</VatCode>",
          "<Tel>051 123456</Tel>", "<Email>fatture@rossi.it</Email>"})
        EXPECT_TRUE(testo.contains(atteso)) << atteso;
    // Issue 92 changed this test: the message named the file besides the document.
    EXPECT_TRUE(m_rec.texts().contains(u"Il documento 1 è stato esportato"_s))
        << m_rec.texts().join(u" | "_s).toStdString();
}

TEST_F(DocumentoProgrammaTest, Issue67_TheCsvLabelsAreTheNamesTheUserGave)
{
    // The user's titles for categories 0 and 6 and for additional column 2. The labels must be
    // those names; "C2-" is added to the additional column's name, and an unnamed additional
    // column keeps its default label.
    cashbook::statoCategorie().Titoli[0] = u"Zona"_s;
    cashbook::statoCategorie().Titoli[6] = u"Gruppo"_s;
    archive::statoOpzioniArchivi().NomiColonneAggiuntive[2] = u"Lotto"_s;
    auto f = dialogo(0);
    trova<QRadioButton>(*f, u"RadioGroup_EDI_3"_s)->setChecked(true);
    trova<QCheckBox>(*f, u"CheckBox8"_s)->setChecked(true);
    trova<QPushButton>(*f, u"Button_Exp"_s)->click();
    // The CSV folder is resolved with CartellaODati, as the export resolves it.
    const QString cartella = base::CartellaODati(base::CartellaFileCsv());
    const QStringList csv = QDir(cartella).entryList({u"*.csv"_s});
    ASSERT_EQ(csv.size(), 1) << m_rec.texts().join(u" | "_s).toStdString();
    // The file is read as Latin-1.
    const QString testo =
        QString::fromLatin1(testsupport::readBytes(cartella + u'/' + csv.first()));
    // Each label is framed by " | ", so it must match a whole column title.
    for (const QString& atteso : {u" | Zona | "_s, u" | Gruppo | "_s, u" | C2-Lotto | "_s,
                                  u" | Colonna aggiuntiva 1 | "_s, u" | Colli | "_s})
        EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString() << testo.toStdString();
}

TEST_F(DocumentoProgrammaTest, Issue67_TheInstalmentsPageShowsOnANewInstallationOnceItsBoxIsTicked)
{
    auto f = dialogo(1);
    auto* pagine = trova<QTabWidget>(*f, u"PageControl1"_s);
    auto* anticipo = trova<QWidget>(*f, u"TabSheet3"_s);
    ASSERT_TRUE(pagine && anticipo);
    // On a new installation the instalments page TabSheet3 stays hidden until CheckBox_AntFat is
    // ticked. Its visibility is read through the tab's index.
    EXPECT_FALSE(pagine->isTabVisible(pagine->indexOf(anticipo)));
    trova<QCheckBox>(*f, u"CheckBox_AntFat"_s)->setChecked(true);
    EXPECT_TRUE(pagine->isTabVisible(pagine->indexOf(anticipo)));
}

TEST_F(DocumentoProgrammaTest, Issue67_AFolderThatCannotBeMadeIsSaidInItalianAndNothingIsMarked)
{
    scriviLayout(base::cartelle().CartellaParametri);
    // A file where the exchange folder should be.
    base::cartelle().CartellaScambio = m_dir.path() + u"/Occupato/Pdf/"_s;
    // A plain file named Occupato stands where the first folder should be, so Occupato/Pdf cannot
    // be made.
    testsupport::writeBytes(m_dir.path() + u"/Occupato"_s, "file");
    auto f = dialogo(6);
    trova<QRadioButton>(*f, u"RadioButton4"_s)->setChecked(true);
    trova<QSpinBox>(*f, u"NumberBox1"_s)->setValue(1);
    trova<QSpinBox>(*f, u"NumberBox2"_s)->setValue(1);
    trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
    // The check uses endsWith because the message may carry a prefix before the folder's name.
    const QString atteso = u"Impossibile creare la cartella "_s + m_dir.path() + u"/Occupato/Pdf"_s;
    const QStringList testi = m_rec.texts();
    EXPECT_TRUE(std::any_of(testi.cbegin(), testi.cend(), [&](const QString& t) {
        return t.endsWith(atteso);
    })) << m_rec.texts().join(u" | "_s).toStdString();
    // A run that could not write leaves the document unmarked.
    EXPECT_EQ(testata(1).StampatoDoc3, 0);
}

TEST_F(DocumentoProgrammaTest, Issue67_APdfRunAsksNothingAboutAMail)
{
    scriviLayout(base::cartelle().CartellaParametri);
    scriviFatturaConRighe(2, 2);
    // A run as it starts: no automatic yes.
    base::statoRoutineVarie().MailConfermaAutoOk = false;
    // Each pass covers one case: a single PDF, which asks a name, or the range 1 to 2, which asks
    // none.
    for (const bool unSolo : {true, false}) {
        SCOPED_TRACE(unSolo);
        m_rec.clear();
        // QString::number of the bool gives "1" or "0", so the two passes write una1.pdf and
        // una0.pdf.
        const QString scelto = m_dir.path() + u"/una"_s + QString::number(unSolo) + u".pdf"_s;
        m_risposte = {scelto};
        auto f = dialogo(1);
        if (!unSolo) {
            trova<QRadioButton>(*f, u"RadioButton4"_s)->setChecked(true);
            trova<QSpinBox>(*f, u"NumberBox1"_s)->setValue(1);
            trova<QSpinBox>(*f, u"NumberBox2"_s)->setValue(2);
        }
        trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
        const QStringList testi = m_rec.texts();
        EXPECT_FALSE(testi.contains(u"La mail è stata inviata con successo?"_s))
            << testi.join(u" | "_s).toStdString();
        EXPECT_TRUE(std::any_of(testi.cbegin(), testi.cend(), [](const QString& t) {
            // " creat" matches both "creato" of a single file and "creati" of a range.
            return t.contains(u" creat"_s);
        })) << testi.join(u" | "_s).toStdString();
        // Nothing confirmed a sending: the documents keep their flags.
        EXPECT_EQ(testata(1).StampatoDoc3, 0);
    }
}

TEST_F(DocumentoProgrammaTest, Issue67_AnEdiExportSaysWhereTheFileWent)
{
    // The sender is read from an empty byte array, which gives its default values. Only its code
    // and company name are set before saving it where FileMittenteEDI points.
    docstore::MittenteEdi m = docstore::LeggiMittenteEdi(QByteArray()).dati;
    m.testo(docstore::TestoMittente::Edit_Edi_Mitt_1) = u"01234567890"_s;
    m.testo(docstore::TestoMittente::Edit_RAGSOCF) = u"ROSSI SRL"_s;
    ASSERT_TRUE(docstore::SalvaMittenteEdi(docstore::FileMittenteEDI(), m));
    // A new installation: the exchange folder is not there yet.
    base::cartelle().CartellaScambio = m_dir.path() + u"/Nuova/Pdf/"_s;
    auto f = dialogo(0);
    // RadioGroup_EDI_4 chooses the EURITMO export, whose file lands in an exchange folder the run
    // must make.
    trova<QRadioButton>(*f, u"RadioGroup_EDI_4"_s)->setChecked(true);
    trova<QPushButton>(*f, u"Button_Exp"_s)->click();
    // Exactly one file of any extension must appear.
    const QStringList file = QDir(m_dir.path() + u"/Nuova/Pdf"_s).entryList(QDir::Files);
    ASSERT_EQ(file.size(), 1) << m_rec.texts().join(u" | "_s).toStdString();
    // Issue 92 changed this test: the message named the file besides the document.
    EXPECT_TRUE(m_rec.texts().contains(u"Il documento 1 è stato esportato"_s))
        << m_rec.texts().join(u" | "_s).toStdString();
}

// Issue 108: the file-name suffix of the type's print parameters never reached the EURITMO and
// FILCONAD file names. Both take it after a blank, reduced to the characters a file name
// keeps; the series suffix ("/B" for a second series) stays out of them.
TEST_F(DocumentoProgrammaTest, Issue108_TheParametersFileSuffixNamesTheEdiAndFilconadFiles)
{
    docstore::MittenteEdi m = docstore::LeggiMittenteEdi(QByteArray()).dati;
    m.testo(docstore::TestoMittente::Edit_Edi_Mitt_1) = u"01234567890"_s;
    m.testo(docstore::TestoMittente::Edit_RAGSOCF) = u"ROSSI SRL"_s;
    ASSERT_TRUE(docstore::SalvaMittenteEdi(docstore::FileMittenteEDI(), m));
    struct Caso {
        QString riga212;
        QString riga221;
        QString suffisso;  // after the number in the EDI name, at the end of FILCONAD's
    };
    // Texts 212 and 221 of the type's parameters, with the suffix expected from them. "Nord" gives
    // " Nord". "/B" in 212 with "Sud-1_x" gives " Sud-1_x", because the series text stays out. An
    // empty 221 gives no suffix, whatever 212 holds.
    const Caso casi[] = {{QString(), u"Nord"_s, u" Nord"_s},
                         {u"/B"_s, u"Sud-1_x"_s, u" Sud-1_x"_s},
                         {u"/B"_s, QString(), QString()},
                         {QString(), QString(), QString()}};
    for (const Caso& k : casi) {
        SCOPED_TRACE((k.riga212 + u'|' + k.riga221).toStdString());
        // Each case puts invoices of series 0 back as current and rewrites the parameters, so no
        // case inherits the previous one's texts.
        docstore::stato().TipoDocCorrente = 1;
        (void)docstore::ImpostaSerieDoc(1, 0);
        const QString file = docstore::NomeFileSysDoc(1, 0);
        ParametriDocumento p = LeggiParametriDocumento(file, contestoParametriCorrente());
        p.testo[212] = k.riga212;
        p.testo[221] = k.riga221;
        ASSERT_TRUE(SalvaParametriDocumento(file, p));
        m_rec.clear();
        // The FILCONAD page as the program makes it for the dialog on invoice 1.
        ContestoStampa c;
        c.tipo = 1;
        c.posizione = 1;
        ImpostaServiziStampa(c);
        // The pages are built as for the dialog on invoice 1. The unique_ptrs take both widgets,
        // so they are deleted at the end of each case.
        const PagineStampa pagine = PreparaPagineStampa(c);
        const std::unique_ptr<QWidget> paginaFilconad(pagine.filconad);
        const std::unique_ptr<QWidget> paginaEsporta(pagine.esporta);
        const QString filconad = QFileInfo(pagine.filconad->fileFilconad()).fileName();
        // The FILCONAD name ends with "Fatt", the number right-aligned in five places, then the
        // suffix.
        EXPECT_TRUE(filconad.endsWith(u"Fatt    1"_s + k.suffisso)) << filconad.toStdString();

        auto f = dialogo(0);
        trova<QRadioButton>(*f, u"RadioGroup_EDI_4"_s)->setChecked(true);
        trova<QPushButton>(*f, u"Button_Exp"_s)->click();
        // The EURITMO name comes from the last file the export recorded, because the message does
        // not name it.
        const QString edi = QFileInfo(docstore::statoEdi().ultimoFile).fileName();
        ASSERT_FALSE(edi.isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
        // In the EURITMO name the suffix sits between the five-place number and "_Cliente1".
        EXPECT_TRUE(edi.contains(u"_    1"_s + k.suffisso + u"_Cliente1"_s)) << edi.toStdString();
    }
}

// Issue 67: the EURITMO messages of one document had one file name whatever their kind, so
// an invoice exported as INVOIC, then DESADV, then ORDERS kept only the last. Each kind of
// each document now has its own file.
TEST_F(DocumentoProgrammaTest, Issue67_EdiExportsOfEachKindAndDocumentTypeKeepTheirOwnFiles)
{
    docstore::MittenteEdi m = docstore::LeggiMittenteEdi(QByteArray()).dati;
    m.testo(docstore::TestoMittente::Edit_Edi_Mitt_1) = u"01234567890"_s;
    m.testo(docstore::TestoMittente::Edit_RAGSOCF) = u"ROSSI SRL"_s;
    ASSERT_TRUE(docstore::SalvaMittenteEdi(docstore::FileMittenteEDI(), m));
    // A delivery note and an order with the invoice's number.
    for (const int tipo : {2, 3}) {
        // The invoice archive is copied with another kind. Invoice 1's header and rows are saved
        // as number 1 of kinds 2 and 3, named DdT and Ordine.
        docstore::ArchivioDoc a = m_a;
        a.tipo = tipo;
        docstore::FileRec_TestFatt2v testata = docstore::LeggiDocumento(m_a, 1, {}).doc.testata;
        testata.REC.NomeDoc = tipo == 2 ? u"DdT"_s : u"Ordine"_s;
        docstore::RecKeyDoc key = docstore::AzzeraRecKey();
        key.NOMECLIFATT = testata.REC.NOMECLIFATT;
        docstore::RigheDoc righe = docstore::LeggiDocumento(m_a, 1, {}).doc.righe;
        ASSERT_TRUE(
            docstore::SalvaDocumento(a, 1, testata, key, righe, docstore::ParteDoc::Tutto, true, {})
                .esito.ok);
    }
    // Five exports: the invoice as formats 4, 5 and 6 (INVOIC, DESADV, ORDERS), the DdT as DESADV
    // and the order as ORDERS. The format number picks RadioGroup_EDI_<n>.
    const struct {
        int tipo;
        int formato;
        const char* messaggio;
    } esportazioni[] = {
        {1, 4, "INVOIC"}, {1, 5, "DESADV"}, {1, 6, "ORDERS"}, {2, 5, "DESADV"}, {3, 6, "ORDERS"},
    };
    std::map<QString, QByteArray> scritti;
    for (const auto& e : esportazioni) {
        SCOPED_TRACE(std::to_string(e.tipo) + " " + e.messaggio);
        m_rec.clear();
        ContestoStampa c;
        c.tipo = e.tipo;
        c.posizione = 1;
        c.modo = 0;
        ImpostaServiziStampa(c);
        // The context is built and moved for each export, because the kind changes from one export
        // to the next.
        TFormFattSt f(std::move(c));
        trova<QRadioButton>(f, u"RadioGroup_EDI_"_s + QString::number(e.formato))->setChecked(true);
        trova<QPushButton>(f, u"Button_Exp"_s)->click();
        ASSERT_TRUE(m_rec.texts().contains(u"Il documento 1 è stato esportato"_s))
            << m_rec.texts().join(u" | "_s).toStdString();
        // The file the export wrote (issue 92 took its name out of the message).
        const QString file = docstore::statoEdi().ultimoFile;
        const QByteArray byte = testsupport::readBytes(file);
        // The message's type in its BGM record.
        EXPECT_EQ(byte.mid(109, 6), QByteArray(e.messaggio)) << file.toStdString();
        // No export may reuse a file name already written during this test.
        EXPECT_EQ(scritti.count(file), 0u) << file.toStdString();
        scritti[file] = byte;
    }
    ASSERT_EQ(scritti.size(), 5u);
    // After all five ran, each file still holds what its own export wrote, so no later export
    // overwrote an earlier file.
    for (const auto& [file, byte] : scritti)
        EXPECT_EQ(testsupport::readBytes(file), byte) << file.toStdString();
}

TEST_F(DocumentoProgrammaTest, Issue67_TheShippedInvoiceLayoutPrintsTheSepaCodeOfTheBankToPay)
{
    // The shipped invoice layout is copied into the parameters folder in place of a test layout.
    ASSERT_TRUE(QFile::copy(testsupport::sourceRoot() + u"/data/Fattura Def.Pdp"_s,
                            base::cartelle().CartellaParametri + u"Fattura Def.Pdp"_s));
    shell::statoNote().IntestazioneStudio[0] = u"Ditta Prova Srl"_s;
    // The firm's bank, as the electronic invoice's payment rows take it.
    {
        const QString file = docstore::NomeFileSysDoc(1, 0);
        ParametriDocumento p = LeggiParametriDocumento(file, contestoParametriCorrente());
        // Parameter texts 280 and 282 of the invoice type hold the IBAN and BIC that the second
        // case falls back on.
        p.testo[280] = u"IT02L1234512345123456789012"_s;
        p.testo[282] = u"BANKITMMXXX"_s;
        ASSERT_TRUE(SalvaParametriDocumento(file, p));
    }
    // A document IBAN written with blanks is paid without its blanks and without a BIC. An empty
    // one falls back on the parameters' IBAN and their BIC.
    const struct {
        const char* ibanDocumento;
        const char* iban;
        const char* bic;
    } casi[] = {
        {"IT60 X054 2811 1010 0000 0123 456", "IT60X0542811101000000123456", ""},
        {"", "IT02L1234512345123456789012", "BANKITMMXXX"},
    };
    int k = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.iban);
        {
            const docstore::LetturaDocumento l =
                docstore::LeggiDocumento(m_a, 1, docstore::ImpostazioniArchivio{});
            docstore::FileRec_TestFatt2v testata = l.doc.testata;
            docstore::RigheDoc righe = l.doc.righe;
            // RISPOSTE3[16] holds the document's own IBAN. Only the header is saved again
            // (ParteDoc::Testata).
            testata.REC.RISPOSTE3[16] = QString::fromLatin1(c.ibanDocumento);
            ASSERT_TRUE(docstore::SalvaDocumento(m_a, 1, testata, l.doc.key, righe,
                                                 docstore::ParteDoc::Testata, false,
                                                 docstore::ImpostazioniArchivio{})
                            .esito.ok);
        }
        // Clears what the symbol writer captured, so each case reads only its own payload.
        MemoriaGeneratoreCodici() = {};
        const QString scelto = m_dir.path() + u"/sepa"_s + QString::number(++k) + u".pdf"_s;
        m_risposte = {scelto};
        auto f = dialogo(6);
        trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
        ASSERT_TRUE(QFileInfo::exists(scelto)) << m_rec.texts().join(u" | "_s).toStdString();

        // The payload handed to the symbol writer: the transfer's fields in their lines.
        // Twelve lines, each ended by CR LF.
        QStringList righe = QString::fromUtf8(MemoriaGeneratoreCodici().dati).split(u"\r\n"_s);
        // Twelve lines, each ended by CR LF, split into thirteen parts; the last part is empty.
        ASSERT_EQ(righe.size(), 13) << MemoriaGeneratoreCodici().dati.toStdString();
        EXPECT_TRUE(righe.takeLast().isEmpty());
        // The fixed opening lines of the payload: BCD, version 002, character set 1, SCT.
        EXPECT_EQ(righe.mid(0, 4), (QStringList{u"BCD"_s, u"002"_s, u"1"_s, u"SCT"_s}));
        EXPECT_EQ(righe[4], QString::fromLatin1(c.bic));
        EXPECT_EQ(righe[5], u"Ditta Prova Srl"_s);
        EXPECT_EQ(righe[6], QString::fromLatin1(c.iban));
        // The amount follows the currency, with a dot for decimals: a total of 4321,5 becomes
        // "EUR4321.50".
        EXPECT_EQ(righe[7], u"EUR4321.50"_s);
        // The reference text joins type name, number and date; DGG = 1 of April 2024 gives
        // 01/04/2024.
        EXPECT_EQ(righe[10], u"Fattura 1 del 01/04/2024"_s);
        EXPECT_EQ(MemoriaGeneratoreCodici().simbologia, 58);  // QR code

        // The symbol is a picture on the page.
        if (!QStandardPaths::findExecutable(u"pdfimages"_s).isEmpty()) {
            const QList<QByteArray> immagini =
                esegui(u"pdfimages"_s, {u"-list"_s, scelto}).split('\n');
            EXPECT_GE(std::count_if(immagini.begin(), immagini.end(),
                                    [](const QByteArray& r) { return r.contains(" image "); }),
                      1)
                << immagini.join('\n').toStdString();
        }
    }
}

TEST_F(DocumentoProgrammaTest, Issue67_ARangeToPdfSyncsItsFilesOnceBeforeMarkingTheDocuments)
{
    scriviLayout(base::cartelle().CartellaParametri);
    // Invoices 2 to 6, two rows each, join SetUp's invoice 1.
    for (int n = 2; n <= 6; ++n)
        scriviFatturaConRighe(n, 2);
    // Runs a range from 1 to ultimo and returns how many file syncs the click made.
    const auto corsa = [&](int ultimo) {
        auto f = dialogo(6);
        trova<QRadioButton>(*f, u"RadioButton4"_s)->setChecked(true);
        trova<QSpinBox>(*f, u"NumberBox1"_s)->setValue(1);
        trova<QSpinBox>(*f, u"NumberBox2"_s)->setValue(ultimo);
        const int prima = platform::fileSyncsMade();
        trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
        return platform::fileSyncsMade() - prima;
    };
    // One flush for the files, one for the marks: a document more costs its file's sync.
    const int tre = corsa(3);
    const int sei = corsa(6);
    // Going from 3 documents to 6 adds three, so at most three more syncs are allowed: one for
    // each extra file, none for extra flushes.
    EXPECT_LE(sei - tre, 3) << tre << " " << sei;
    // After the two runs, all six documents carry the mark.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(testata(n).StampatoDoc3 & 2, 2) << n;

    // A fault at any file call: a document is marked only when every PDF of the run was made
    // durable; a flush that failed says so and marks none.
    const QString scambio = base::cartelle().CartellaScambio;
    bool flushFallito = false;
    // Puts a fault on the chiamata-th file call, for 1, 2, 3 and on. Once a run makes fewer calls
    // than that, the fault never fires and the loop ends; 399 is the upper bound.
    for (int chiamata = 1; chiamata < 400; ++chiamata) {
        SCOPED_TRACE(chiamata);
        // Clears the marks of documents 1 and 2 and removes the exchange folder, so that every
        // pass starts alike.
        for (int n = 1; n <= 2; ++n) {
            docstore::LetturaDocumento l =
                docstore::LeggiDocumento(m_a, n, docstore::ImpostazioniArchivio{});
            l.doc.testata.REC.StampatoDoc3 = 0;
            ASSERT_TRUE(docstore::SalvaDocumento(m_a, n, l.doc.testata, l.doc.key, l.doc.righe,
                                                 docstore::ParteDoc::Testata, false,
                                                 docstore::ImpostazioniArchivio{})
                            .esito.ok);
        }
        QDir(scambio).removeRecursively();
        m_rec.clear();
        auto f = dialogo(6);
        trova<QRadioButton>(*f, u"RadioButton4"_s)->setChecked(true);
        trova<QSpinBox>(*f, u"NumberBox1"_s)->setValue(1);
        trova<QSpinBox>(*f, u"NumberBox2"_s)->setValue(2);
        platform::injectFileFault(chiamata);
        trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
        // Read before injectFileFault(0) disarms the fault for the next pass.
        const bool colpito = platform::fileFaultHappened();
        platform::injectFileFault(0);
        if (!colpito)
            break;
        const bool erroreFlush =
            std::any_of(m_rec.entries.begin(), m_rec.entries.end(),
                        [](const base::RecordingPresenter::Entry& e) {
                            return e.text.contains(u"I file PDF non sono stati salvati: "_s);
                        });
        flushFallito = flushFallito || erroreFlush;
        const QStringList pdf = QDir(scambio).entryList({u"*.pdf"_s});
        // A marked document has exactly one PDF bearing its customer name, and no flush error was
        // shown in that pass.
        for (int n = 1; n <= 2; ++n) {
            if ((testata(n).StampatoDoc3 & 2) == 0)
                continue;
            EXPECT_FALSE(erroreFlush) << n;
            EXPECT_EQ(pdf.filter(u"Cliente"_s + QString::number(n)).size(), 1)
                << n << pdf.join(u" | "_s).toStdString();
        }
        // When a flush failed, the success message must not appear.
        if (erroreFlush) {
            EXPECT_FALSE(m_rec.texts().join(u'\n').contains(u"sono stati creati"_s));
        }
    }
    // At least one faulted call must have been a flush; otherwise the failing path was never
    // exercised.
    EXPECT_TRUE(flushFallito);
}

TEST_F(DocumentoProgrammaTest, Issue67_ALayoutChangedBetweenTwoPdfRunsIsTheOneTheNextRunDraws)
{
    if (!popplerPresente())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    scriviLayout(base::cartelle().CartellaParametri);
    scriviFatturaConRighe(2, 2);
    const QString scambio = base::cartelle().CartellaScambio;
    // Runs the range 1 to 2 and returns the text of every PDF in the exchange folder. The folder
    // is not emptied between runs, so a count of two after the second run means its files replaced
    // the first run's.
    const auto corsa = [&] {
        auto f = dialogo(6);
        trova<QRadioButton>(*f, u"RadioButton4"_s)->setChecked(true);
        trova<QSpinBox>(*f, u"NumberBox1"_s)->setValue(1);
        trova<QSpinBox>(*f, u"NumberBox2"_s)->setValue(2);
        trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
        QStringList testi;
        for (const QString& pdf : QDir(scambio).entryList({u"*.pdf"_s}))
            testi << testo(base::UnisciPercorso(scambio, pdf));
        return testi;
    };
    const QStringList prima = corsa();
    ASSERT_EQ(prima.size(), 2) << m_rec.texts().join(u" | "_s).toStdString();
    for (const QString& t : prima)
        EXPECT_TRUE(t.contains(u"FATTURA DEL PROGRAMMA"_s)) << t.toStdString();

    // The user edits the layout between the two runs.
    const QString file =
        base::UnisciPercorso(base::cartelle().CartellaParametri, u"Fattura Def.Pdp"_s);
    auto l = std::make_unique<LayoutPdp>();
    // Loads the saved layout, changes only its constant text and writes it back under the same
    // name.
    LoadLayoutFile(file, *l);
    l->TestiCostanti[0] = u"FATTURA RIVEDUTA"_s;
    ASSERT_TRUE(platform::writeWholeFile(file, ScriviLayout(*l)));

    const QStringList dopo = corsa();
    ASSERT_EQ(dopo.size(), 2) << m_rec.texts().join(u" | "_s).toStdString();
    for (const QString& t : dopo) {
        EXPECT_TRUE(t.contains(u"FATTURA RIVEDUTA"_s)) << t.toStdString();
        EXPECT_FALSE(t.contains(u"FATTURA DEL PROGRAMMA"_s)) << t.toStdString();
    }
}

// Issue 80: "Crea XML" stopped on "Errori" and "Chiudi" lost every block the user had typed:
// the window's data reached the document only when the file was created.
TEST_F(DocumentoProgrammaTest, Issue80_WhatTheUserTypedIsKeptWhenTheChecksStopTheXml)
{
    fatturaElettronicaSenzaCodici(3);
    // The header before the window opens, to compare with the one saved after it.
    const docstore::Rec_TestFatt2v prima = testata(3);
    // Mode 3 on invoice 3 offers the electronic-invoice creation through Button_Elct.
    auto f = dialogo(3, 3);
    QPushButton* crea = trova<QPushButton>(*f, u"Button_Elct"_s);
    ASSERT_TRUE(crea->isEnabled());

    QString errori;
    // Runs inside the creation window's modal loop. It ticks the buttons, types every text,
    // presses BitBtn1_CreaXml, reads Memo_Err and closes the window with BitBtn2.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        for (const char16_t* s : kSpunte)
            trova<QAbstractButton>(*w, QString::fromUtf16(s))->setChecked(true);
        for (const Digitato& d : kDigitati) {
            const QString nome = QString::fromUtf16(d.controllo);
            if (d.riga < 0)
                trova<QLineEdit>(*w, nome)->setText(QString::fromUtf16(d.testo));
            else
                trova<QTableWidget>(*w, nome)
                    ->item(d.riga, d.colonna)
                    ->setText(QString::fromUtf16(d.testo));
        }
        trova<QPushButton>(*w, u"BitBtn1_CreaXml"_s)->click();
        errori = trova<QPlainTextEdit>(*w, u"Memo_Err"_s)->toPlainText();
        trova<QPushButton>(*w, u"BitBtn2"_s)->click();
    });
    // Returns once the creation window has closed.
    crea->click();
    EXPECT_TRUE(errori.contains(u"Mancano Partita IVA e Codice Fiscale del cessionario"_s))
        << errori.toStdString();
    // The checks stopped the creation, so the XML folder holds no file.
    EXPECT_TRUE(QDir(m_dir.path() + u"/Xml"_s).entryList({u"*.xml"_s}, QDir::Files).isEmpty());

    // The document on file holds the data string; nothing else of it changed but where its
    // texts are kept.
    docstore::Rec_TestFatt2v dopo = testata(3);
    // Each typed text must be found in the document's sFattutaPa.
    for (const Digitato& d : kDigitati)
        EXPECT_TRUE(dopo.sFattutaPa.contains(QString::fromUtf16(d.testo)))
            << QString::fromUtf16(d.testo).toStdString();
    // Copies over the four fields the window's texts change. With those equal, the rest of the
    // header must match the header from before.
    dopo.sFattutaPa = prima.sFattutaPa;
    dopo.sDati_SdI = prima.sDati_SdI;
    dopo.LungStrDoc = prima.LungStrDoc;
    dopo.RecInz3 = prima.RecInz3;
    EXPECT_EQ(dopo, prima);

    QStringList mancanti;
    // The window reopens. Every button not ticked and every text that differs is recorded; a
    // missing grid cell reads as empty.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        for (const char16_t* s : kSpunte)
            if (!trova<QAbstractButton>(*w, QString::fromUtf16(s))->isChecked())
                mancanti << QString::fromUtf16(s);
        for (const Digitato& d : kDigitati) {
            const QString nome = QString::fromUtf16(d.controllo);
            QString letto;
            if (d.riga < 0) {
                letto = trova<QLineEdit>(*w, nome)->text();
            } else if (const QTableWidgetItem* i =
                           trova<QTableWidget>(*w, nome)->item(d.riga, d.colonna)) {
                letto = i->text();
            }
            if (letto != QString::fromUtf16(d.testo))
                mancanti << nome + u": "_s + letto;
        }
        trova<QPushButton>(*w, u"BitBtn2"_s)->click();
    });
    // The second opening, checked by the timer above.
    crea->click();
    EXPECT_TRUE(mancanti.isEmpty()) << mancanti.join(u" | "_s).toStdString();
}

// Issue 80: the grouping box read the fixed "Raggruppa gli Articoli uguali nella stampa"
// whatever the articles archive calls its elements.
TEST_F(DocumentoProgrammaTest, Issue80_TheGroupingBoxNamesTheArticlesArchivesElements)
{
    struct Caso {
        QString elementi;
        QString testo;
    };
    // The plural is capitalised and takes the article that fits it: "gli Articoli", "i Prodotti",
    // "le Referenze".
    const std::vector<Caso> casi = {
        {u"Articoli"_s, u"Raggruppa gli Articoli uguali nella stampa"_s},
        {u"prodotti"_s, u"Raggruppa i Prodotti uguali nella stampa"_s},
        {u"Referenze"_s, u"Raggruppa le Referenze uguali nella stampa"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.elementi.toStdString());
        // Each case makes a fresh articles descriptor with only its elements' name set. It
        // replaces the archive's descriptor before the dialog is made.
        auto articoli = archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
        articoli->DAT.NomeElementi2p = c.elementi;
        archive::statoArchivi().ArchArticoli = std::move(articoli);
        auto f = dialogo(1);
        QCheckBox* raggruppa = trova<QCheckBox>(*f, u"CheckBox_RaggrArtAtt"_s);
        EXPECT_EQ(raggruppa->text(), c.testo);
    }
}

// Issue 80: "Stampa" prints the copies the user asked for; the refresh that follows the job
// proposes the document type's number of copies again, as for a document just chosen.
TEST_F(DocumentoProgrammaTest, Issue80_StampaPrintsTheCopiesAskedAndTheRefreshProposesTheTypes)
{
    if (!popplerPresente())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    scriviLayout(base::cartelle().CartellaParametri);
    // Set for each case before printing, so the printer writes where that case reads.
    QString file;
    sceltaStampanteDocumenti() = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
        return true;
    };
    auto f = dialogo(1);
    QSpinBox* copie = trova<QSpinBox>(*f, u"NumberBox3"_s);
    // The type's number of copies, proposed when the dialog opens. It must differ from 3, so that
    // the two cases tell copies asked for apart from the type's count.
    const int delTipo = copie->value();
    ASSERT_NE(delTipo, 3);
    struct Caso {
        QString nome;
        int chieste;
    };
    // The first case asks for 3 copies. The second (-1) leaves the box as the refresh left it, so
    // it prints the type's count.
    for (const Caso& c : {Caso{u"prima.pdf"_s, 3}, Caso{u"seconda.pdf"_s, -1}}) {
        SCOPED_TRACE(c.nome.toStdString());
        if (c.chieste > 0)
            copie->setValue(c.chieste);
        // Printing alone: the posting is another test's.
        for (const QString& casella :
             {u"CheckBox1_Mag"_s, u"CheckBox2_Eco"_s, u"CheckBox4_Sca"_s, u"CheckBox5_Pno"_s})
            trova<QCheckBox>(*f, casella)->setChecked(false);
        file = m_dir.filePath(c.nome);
        trova<QPushButton>(*f, u"BitBtn1_St"_s)->click();
        EXPECT_EQ(pagine(file), c.chieste > 0 ? c.chieste : delTipo)
            << m_rec.texts().join(u" | "_s).toStdString();
        // After each job the box shows the type's count again.
        EXPECT_EQ(copie->value(), delTipo);
    }
}

// Issue 80: a layout's PNG picture (the firm's logo) went into the PDF re-encoded as JPEG;
// it goes in lossless, pixel for pixel, as the two-dimensional codes do. A JPEG stays one.
// The layout names each file in another case than the disk.
TEST_F(DocumentoProgrammaTest, Issue80_APngPictureOfTheLayoutGoesIntoThePdfLossless)
{
    if (QStandardPaths::findExecutable(u"pdfimages"_s).isEmpty())
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    // A 64 by 32 picture whose every pixel comes from its coordinates: red x * 4 up to 252, green
    // y * 8 up to 248, blue x * y modulo 256. A re-encoded copy would not match it pixel for
    // pixel.
    QImage logo(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, qRgb(x * 4, y * 8, (x * y) % 256));
    struct Caso {
        QString suDisco;
        QString nelLayout;
        const char* formato;
        QByteArray codifica;  ///< the "enc" column of pdfimages -list
    };
    // Disk name and layout name differ only in letter case. The PNG must appear with encoding
    // "image", the JPEG with "jpeg".
    const std::vector<Caso> casi = {
        {u"Logo.png"_s, u"LOGO.PNG"_s, "PNG", "image"},
        {u"Foto.jpg"_s, u"foto.JPG"_s, "JPEG", "jpeg"},
    };
    int k = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.suDisco.toStdString());
        const QString cartella = base::cartelle().CartellaParametri;
        // Saves the picture beside the layout in the parameters folder.
        ASSERT_TRUE(logo.save(base::UnisciPercorso(cartella, c.suDisco), c.formato));
        scriviLayout(cartella);
        const QString file = base::UnisciPercorso(cartella, u"Fattura Def.Pdp"_s);
        auto l = std::make_unique<LayoutPdp>();
        LoadLayoutFile(file, *l);
        // Picture slot 0 is switched on and takes the file name as the layout spells it.
        l->Immagini[0] = ImmaginePdp{true, c.nelLayout, 10, 74, 10, 42, false, false};
        ASSERT_TRUE(platform::writeWholeFile(file, ScriviLayout(*l)));

        const QString scelto = m_dir.path() + u"/logo"_s + QString::number(++k) + u".pdf"_s;
        m_risposte = {scelto};
        auto f = dialogo(6);
        trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
        ASSERT_TRUE(QFileInfo::exists(scelto)) << m_rec.texts().join(u" | "_s).toStdString();
        const QList<QByteArray> righe = esegui(u"pdfimages"_s, {u"-list"_s, scelto}).split('\n');
        // Two heading lines, then one line per picture.
        ASSERT_GE(righe.size(), 3);
        const QList<QByteArray> colonne = righe[2].simplified().split(' ');
        ASSERT_GE(colonne.size(), 9) << righe[2].toStdString();
        EXPECT_EQ(colonne[3].toInt(), logo.width());
        EXPECT_EQ(colonne[4].toInt(), logo.height());
        EXPECT_EQ(colonne[8], c.codifica) << righe[2].toStdString();
        // A JPEG is lossy, so only the PNG is compared pixel for pixel.
        if (c.codifica != "image")
            continue;
        const QString radice = m_dir.path() + u"/estratta"_s + QString::number(k);
        // With -png, pdfimages writes the first picture to radice-000.png.
        esegui(u"pdfimages"_s, {u"-png"_s, scelto, radice});
        const QImage estratta(radice + u"-000.png"_s);
        ASSERT_FALSE(estratta.isNull());
        // Converted to RGB32 so it compares with the original picture's format.
        EXPECT_TRUE(estratta.convertToFormat(QImage::Format_RGB32) == logo);
    }
}

// Issue 99: a module's name typed on page "Modulo" went back to the type's name at the refresh
// that follows every job, so the next job printed the module of the settings.
TEST_F(DocumentoProgrammaTest, Issue99_AModuleNameTypedForTheRunIsKeptAfterEachJob)
{
    if (!popplerPresente())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // A second layout, "Fattura Prova.Pdp", is copied from the default with the constant text
    // "MODULO DI PROVA".
    scriviLayout(base::cartelle().CartellaParametri);
    {
        const QString file =
            base::UnisciPercorso(base::cartelle().CartellaParametri, u"Fattura Def.Pdp"_s);
        auto l = std::make_unique<LayoutPdp>();
        LoadLayoutFile(file, *l);
        l->TestiCostanti[0] = u"MODULO DI PROVA"_s;
        ASSERT_TRUE(platform::writeWholeFile(
            base::UnisciPercorso(base::cartelle().CartellaParametri, u"Fattura Prova.Pdp"_s),
            ScriviLayout(*l)));
    }
    // Both targets are set for every job, so either command writes the file the job reads back.
    QString stampato;
    sceltaStampanteDocumenti() = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(stampato);
        return true;
    };
    int k = 0;
    // Both commands: printing through the replaced printer choice, and PDF through the name queue.
    for (const char* comando : {"BitBtn1_St", "BitBtn_Pdf"}) {
        SCOPED_TRACE(comando);
        auto f = dialogo(1);
        auto* pagine = f->findChild<QTabWidget*>();
        // Brings page TabSheet2 to the front, so that the typed keys reach a visible edit.
        pagine->setCurrentWidget(trova<QWidget>(*f, u"TabSheet2"_s));
        // The module the dialog would print decides which Edit_<n> holds that module's name.
        const int modulo = f->LeggiOpzioniStampa().modulo;
        QLineEdit* nome = trova<QLineEdit>(*f, u"Edit_"_s + QString::number(modulo));
        ASSERT_NE(nome->text(), u"Fattura Prova"_s);
        // Selecting all and then typing replaces the type's name, as a user does.
        nome->selectAll();
        QTest::keyClicks(nome, u"Fattura Prova"_s);
        // Two jobs per command: the second shows that the typed name survived the refresh after
        // the first.
        for (int giro = 1; giro <= 2; ++giro) {
            SCOPED_TRACE(giro);
            for (const QString& casella :
                 {u"CheckBox1_Mag"_s, u"CheckBox2_Eco"_s, u"CheckBox4_Sca"_s, u"CheckBox5_Pno"_s})
                trova<QCheckBox>(*f, casella)->setChecked(false);
            const QString pdf = m_dir.path() + u"/modulo"_s + QString::number(++k) + u".pdf"_s;
            stampato = pdf;
            m_risposte = {pdf};
            trova<QPushButton>(*f, QString::fromLatin1(comando))->click();
            const QString t = testo(pdf);
            EXPECT_TRUE(t.contains(u"MODULO DI PROVA"_s))
                << t.toStdString() << m_rec.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(nome->text(), u"Fattura Prova"_s);
        }
    }
}

// Issue 99: "Visualizza la dimensione max dei dati" went back unticked after a job, so the next
// job printed without the data's sizes.
TEST_F(DocumentoProgrammaTest, Issue99_TheDataSizeBoxKeepsItsValueFromOneJobToTheNext)
{
    if (!popplerPresente())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    scriviLayout(base::cartelle().CartellaParametri);
    // One dialog for all four jobs, so each job tests the state the previous job's refresh left.
    auto f = dialogo(6);
    QCheckBox* casella = trova<QCheckBox>(*f, u"CheckBox7"_s);
    ASSERT_FALSE(casella->isChecked());
    struct Giro {
        int spunta;  ///< -1 leaves the box as the last job left it
        bool atteso;
    };
    int k = 0;
    // Tick, leave, untick, leave. Each job's "..." and the box's state must follow the last
    // setting made by hand.
    for (const Giro g : {Giro{1, true}, Giro{-1, true}, Giro{0, false}, Giro{-1, false}}) {
        SCOPED_TRACE(++k);
        if (g.spunta >= 0)
            casella->setChecked(g.spunta == 1);
        const QString pdf = m_dir.path() + u"/dimensione"_s + QString::number(k) + u".pdf"_s;
        m_risposte = {pdf};
        trova<QPushButton>(*f, u"BitBtn_Pdf"_s)->click();
        const QString t = testo(pdf);
        ASSERT_FALSE(t.isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(t.contains(u"..."_s), g.atteso) << t.toStdString();
        EXPECT_EQ(casella->isChecked(), g.atteso);
    }
}

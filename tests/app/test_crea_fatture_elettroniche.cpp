// "Crea Fatture Elettroniche" as the program runs it: the main window started on an installed
// data folder with archives and a stored invoice, every subsystem wired as at start, the menu
// entry, the printing dialog's "Crea XML", the creation window typed into, the file written.

#include "app/programma.h"
#include "archive/archivi_scritti.h"
#include "archive/file_a1r.h"
#include "archive/struttura.h"
#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "docprint/ditta_fe.h"
#include "docprint/fattura_pa.h"
#include "docprint/ui/form_doc_xml.h"
#include "docstore/archivio_doc.h"
#include "docstore/file_documento.h"
#include "docstore/stato_documenti.h"
#include "mail/archivio_fe.h"
#include "platform/save_file.h"
#include "shell_ui/form1_fixture.h"
#include "support/file_bytes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/xpath.h>

using namespace Qt::StringLiterals;

namespace {

// The table dialog stays with its module for the whole run; it goes before the
// application object does.
class LiberaFinestreCreaFe : public ::testing::Environment {
public:
    void TearDown() override { app::liberaFormDellaCorsa(); }
};
const auto* const liberaFinestreCreaFe =
    ::testing::AddGlobalTestEnvironment(new LiberaFinestreCreaFe);

// The text of the first node the path finds; "<none>" when it finds none.
QString creaFeXPath(const QByteArray& xml, const QString& percorso)
{
    xmlDocPtr doc =
        xmlReadMemory(xml.constData(), int(xml.size()), "f.xml", nullptr, XML_PARSE_NONET);
    if (!doc)
        return u"<not xml>"_s;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    const QByteArray p = percorso.toUtf8();
    xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST p.constData(), ctx);
    QString testo = u"<none>"_s;
    if (r && r->type == XPATH_NODESET && r->nodesetval && r->nodesetval->nodeNr > 0) {
        xmlChar* c = xmlNodeGetContent(r->nodesetval->nodeTab[0]);
        testo = QString::fromUtf8(reinterpret_cast<const char*>(c));
        xmlFree(c);
    } else if (r && r->type == XPATH_NUMBER) {
        testo = QString::number(r->floatval);
    }
    xmlXPathFreeObject(r);
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(doc);
    return testo;
}

class CreaFattureElettroniche : public form1test::Form1Fixture {
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        app::installaServizi();
        // The application's dialogs are replaced by the recorder of the test.
        base::setPresenter(&presenter);
    }
    void TearDown() override
    {
        m_risponde.stop();
        forms = {};
        Form1Fixture::TearDown();
    }

    /// The customers, suppliers, articles and personal archives of the installation.
    void scriviArchivi()
    {
        const QString cartella = m_base + u"Dati/Archivi/"_s;
        for (const QString& nome : {u"CLIENTI"_s, u"FORNITOR"_s, u"ARTICOLI"_s, u"CONTATTI"_s}) {
            ASSERT_TRUE(platform::writeWholeFile(
                cartella + nome + u".A1K"_s,
                archive::formatStruttura(archiviotest::struttura({{"Ragione Sociale", 30}}))));
            ASSERT_TRUE(platform::writeWholeFile(
                cartella + nome + u".A1R"_s,
                archive::formatRecordFile(0, {{1, 'R', "Rossi Mario                   "}})));
        }
    }

    /// The firm's electronic-invoice data and invoice 1 of 2024 to a natural person, its totals
    /// computed and stored, in the folders the start-up set.
    void scriviFattura()
    {
        docprint::DatiDittaFE ditta;
        ditta.imposta(6, u"01234567890"_s);
        ditta.imposta(12, u"Ferramenta Bianchi s.r.l."_s);
        ditta.imposta(13, u"Via Roma"_s);
        ditta.imposta(15, u"20100"_s);
        ditta.imposta(16, u"Milano"_s);
        ditta.imposta(17, u"MI"_s);
        ASSERT_TRUE(docprint::SalvaDatiDittaFE(
            base::UnisciPercorso(base::cartelle().CartellaParametri,
                                 QString::fromUtf16(docprint::NomeFileDittaFE)),
            ditta));

        docstore::StatoDocumenti& st = docstore::stato();
        st.TipoDocCorrente = 1;
        st.AnnoDocCorrente = 2024;
        const docstore::ArchivioDoc a = docstore::ArchivioCorrente();
        docstore::FileRec_TestFatt2v testata;
        docstore::Rec_TestFatt2v& t = testata.REC;
        t.NUM_FATT = 1;
        t.ALFN_FATT2 = u"1"_s;
        t.NOMECLIFATT = 1;
        t.DGG = 12;
        t.DMM = 1;
        t.DAA = 2024;
        t.DestFattNom1 = u"Rossi Mario"_s;
        t.DestFattInd = u"Via Po 3"_s;
        t.DestFattCit = u"Torino"_s;
        t.Cap = u"10100"_s;
        t.Prov = u"TO"_s;
        t.CodiceFisc = u"RSSMRA80A01L219X"_s;
        t.NomeDoc = u"Fattura"_s;
        t.FatturaPaOk = true;
        docstore::RigheDoc righe;
        for (const auto& [codice, descrizione] :
             {std::pair{u"A1"_s, u"Viti"_s}, std::pair{u"A2"_s, u"Bulloni"_s}}) {
            docstore::ARTC r;
            r.REC.CodArt = codice;
            r.REC.DSCR = descrizione;
            r.REC.QTA1 = 5;
            r.REC.PRZ = 20;
            r.REC.IVA3 = 22;
            righe.push_back(r);
        }
        docstore::RecKeyDoc key = docstore::AzzeraRecKey();
        key.NOMECLIFATT = t.NOMECLIFATT;
        // The first document of the year: its three archive files are created on request.
        presenter.answers = {1, 1, 1};
        ASSERT_TRUE(docstore::SalvaDocumento(a, 1, testata, key, righe, docstore::ParteDoc::Tutto,
                                             true, docstore::impostazioniArchivio())
                        .esito.ok);
        // The last position used, as the document window leaves it.
        ASSERT_TRUE(
            platform::writeWholeFile(docstore::NomeFileArchivioDoc(a, u"NID"_s, false), "1\r\n"));
        st.LetNumDoc = 1;
        ASSERT_TRUE(docstore::LeggiDocumento());
        ASSERT_TRUE(docstore::CalcolaTotaliDoc().ok);
        ASSERT_TRUE(docstore::SalvaDocumento(false));
    }

    /// What the user does in the creation window: an order with CIG and CUP, the transport
    /// with its carrier, an invoice to private parties whose recipient is a natural person
    /// reached by code "0000000".
    static void compila(QWidget& w)
    {
        const auto scrivi = [&w](const QString& nome, const QString& testo) {
            auto* e = w.findChild<QLineEdit*>(nome);
            ASSERT_NE(e, nullptr) << nome.toStdString();
            e->clear();
            QTest::keyClicks(e, testo);
        };
        const auto spunta = [&w](const QString& nome) {
            auto* c = w.findChild<QCheckBox*>(nome);
            ASSERT_NE(c, nullptr) << nome.toStdString();
            if (!c->isChecked())
                c->click();
        };
        spunta(u"CheckBox_212"_s);
        auto* ordini = w.findChild<QTableWidget*>(u"StringGrid_212"_s);
        ASSERT_NE(ordini, nullptr);
        const QStringList riga = {u""_s, u"ORD-45"_s,          u"03/01/2024"_s, u""_s,
                                  u""_s, u"J11B22000010001"_s, u"ZAB1234567"_s};
        for (int c = 0; c < riga.size(); ++c)
            ordini->setItem(0, c, new QTableWidgetItem(riga.at(c)));
        spunta(u"CheckBox_219"_s);
        scrivi(u"Ed_2192"_s, u"Autocarro"_s);
        scrivi(u"Ed_2193"_s, u"Vendita"_s);
        scrivi(u"Ed_2194"_s, u"3"_s);
        scrivi(u"Ed_2196"_s, u"kg"_s);
        scrivi(u"Ed_2197"_s, u"120,5"_s);
        spunta(u"CheckBox_2191"_s);
        scrivi(u"Ed_PivaV"_s, u"11122233344"_s);
        scrivi(u"Ed_RagSocV"_s, u"Trasporti Verdi s.r.l."_s);
        auto* privati = w.findChild<QRadioButton*>(u"RadioButton_Prv6"_s);
        ASSERT_NE(privati, nullptr);
        privati->click();
        spunta(u"CheckBox_Fis6"_s);
        scrivi(u"Ed_CodUf1"_s, u"0000000"_s);
    }

    /// Answers the modal windows as they come: "Crea XML" in the printing dialog, the creation
    /// window typed into and its "Crea XML" pressed, then both closed; any other window (the
    /// invoice's preview) is noted and closed.
    void rispondi()
    {
        QObject::connect(&m_risponde, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            const QString nome = w->objectName();
            if (nome == u"FormFattSt"_s) {
                auto* crea = w->findChild<QPushButton*>(u"Button_Elct"_s);
                if (!m_dialogoAperto && crea && crea->isEnabled()) {
                    m_dialogoAperto = true;
                    QMetaObject::invokeMethod(crea, &QPushButton::click, Qt::QueuedConnection);
                } else if (m_dialogoAperto) {
                    w->close();
                }
            } else if (nome == u"FormDocXml"_s) {
                if (!m_compilato) {
                    m_compilato = true;
                    compila(*w);
                    auto* crea = w->findChild<QPushButton*>(u"BitBtn1_CreaXml"_s);
                    QTimer::singleShot(0, crea, [this, crea] {
                        crea->click();
                        m_creaPremuto = true;
                    });
                } else if (m_creaPremuto) {
                    m_errori = w->findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText();
                    w->close();
                }
            } else {
                altreFinestre.append(w->windowTitle());
                for (const QTextBrowser* b : w->findChildren<QTextBrowser*>())
                    testoAltre += b->toPlainText();
                w->close();
            }
        });
        m_risponde.start(20);
    }

    app::FormAvvio forms;
    QStringList altreFinestre;
    QString testoAltre;
    QString m_errori;
    bool m_dialogoAperto = false;
    bool m_compilato = false;
    bool m_creaPremuto = false;
    QTimer m_risponde;
};

}  // namespace

TEST_F(CreaFattureElettroniche, Issue68_TheMenuEntryWritesTheTypedOrderTransportAndPersonIntoTheXml)
{
    preparaInstallazione();
    scriviArchivi();
    // The style sheets shipped beside the program.
    const QString help = QFileInfo(m_eseguibile).absolutePath() + u"/help/"_s;
    QDir().mkpath(help);
    const QDir spediti(testsupport::sourceRoot() + u"/help"_s);
    for (const QString& foglio : spediti.entryList({u"*.xsl"_s}, QDir::Files))
        ASSERT_TRUE(QFile::copy(spediti.filePath(foglio), help + foglio));
    forms = app::creaFormAvvio();
    shell::ui::TForm1& f = *forms.Form1;
    f.show();
    ASSERT_TRUE(attendi([&f] { return f.avvioCompletato() || !f.isVisible(); }));
    ASSERT_TRUE(f.avvioCompletato());
    // The start's own boxes go first.
    attendi([this] { return modali.contains(u"Versione"_s); });
    fermaChiusuraModali();
    scriviFattura();
    presenter.clear();

    f.aggiornaDisponibilita();
    QAction* voce = f.voce(u"CreaXmlFatture1"_s);
    ASSERT_TRUE(voce && voce->isEnabled());
    EXPECT_EQ(voce->text(), u"Crea Fatture Elettroniche"_s);
    rispondi();
    voce->trigger();
    m_risponde.stop();

    ASSERT_TRUE(m_dialogoAperto) << presenter.texts().join(u'\n').toStdString();
    ASSERT_TRUE(m_creaPremuto) << presenter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(m_errori.isEmpty()) << m_errori.toStdString();

    // The file is where the program keeps the year's invoices, under the name stored in the
    // document.
    docstore::ImpostazioniArchivio imp = docstore::impostazioniArchivio();
    const docstore::Rec_TestFatt2v t =
        docstore::LeggiTestataDoc(docstore::ArchivioDocumenti(1, 2024, 0), 1, imp).doc.testata.REC;
    ASSERT_FALSE(t.nf_Xml.trimmed().isEmpty());
    const QString cartellaXml =
        base::ConBarraFinale(base::CartellaODati(base::cartelle().CartellaXmlFatture));
    const QString file =
        QDir(mail::CartellaAnnoFE(cartellaXml, 2024)).filePath(t.nf_Xml.trimmed() + u".xml"_s);
    EXPECT_TRUE(file.startsWith(m_base)) << file.toStdString();
    const QByteArray xml = testsupport::readBytes(file);
    ASSERT_FALSE(xml.isEmpty()) << file.toStdString();

    EXPECT_TRUE(presenter.texts().contains(u"Creato il file "_s + file))
        << presenter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(presenter.texts().contains(u"Il documento 1 è stato creato in formato XML"_s))
        << presenter.texts().join(u'\n').toStdString();

    QString errore;
    const auto schema = docprint::SchemaFE::carica(docprint::CartellaSchemiFE(), false, errore);
    ASSERT_TRUE(schema) << errore.toStdString();
    EXPECT_EQ(schema->valida(xml), QStringList());
    const QString h = u"/*/FatturaElettronicaHeader/"_s;
    const QString g = u"/*/FatturaElettronicaBody/DatiGenerali/"_s;
    const std::vector<std::pair<QString, QString>> attesi = {
        {h + u"CessionarioCommittente/DatiAnagrafici/Anagrafica/Cognome"_s, u"Rossi"_s},
        {h + u"CessionarioCommittente/DatiAnagrafici/Anagrafica/Nome"_s, u"Mario"_s},
        {u"count("_s + h + u"CessionarioCommittente//Denominazione)"_s, u"0"_s},
        {h + u"CessionarioCommittente/DatiAnagrafici/CodiceFiscale"_s, u"RSSMRA80A01L219X"_s},
        {h + u"DatiTrasmissione/CodiceDestinatario"_s, u"0000000"_s},
        {g + u"DatiOrdineAcquisto/IdDocumento"_s, u"ORD-45"_s},
        {g + u"DatiOrdineAcquisto/Data"_s, u"2024-01-03"_s},
        {g + u"DatiOrdineAcquisto/CodiceCUP"_s, u"J11B22000010001"_s},
        {g + u"DatiOrdineAcquisto/CodiceCIG"_s, u"ZAB1234567"_s},
        {g + u"DatiTrasporto/DatiAnagraficiVettore/IdFiscaleIVA/IdCodice"_s, u"11122233344"_s},
        {g + u"DatiTrasporto/DatiAnagraficiVettore/Anagrafica/Denominazione"_s,
         u"Trasporti Verdi s.r.l."_s},
        {g + u"DatiTrasporto/MezzoTrasporto"_s, u"Autocarro"_s},
        {g + u"DatiTrasporto/CausaleTrasporto"_s, u"Vendita"_s},
        {g + u"DatiTrasporto/NumeroColli"_s, u"3"_s},
        {g + u"DatiTrasporto/UnitaMisuraPeso"_s, u"kg"_s},
        {g + u"DatiTrasporto/PesoLordo"_s, u"120.50"_s},
        {g + u"DatiGeneraliDocumento/ImportoTotaleDocumento"_s, u"244.00"_s},
        {g + u"DatiGeneraliDocumento/Data"_s, u"2024-01-12"_s},
    };
    for (const auto& [percorso, atteso] : attesi)
        EXPECT_EQ(creaFeXPath(xml, percorso), atteso) << percorso.toStdString();

    // The preview after the creation shows the invoice with what was typed.
    EXPECT_EQ(altreFinestre, QStringList{u"Documento Elettronico : "_s + t.nf_Xml.trimmed()});
    for (const QString& visto : {u"ZAB1234567"_s, u"Trasporti Verdi s.r.l."_s, u"Mario"_s})
        EXPECT_TRUE(testoAltre.contains(visto)) << visto.toStdString() << testoAltre.toStdString();

    // What was typed stays with the document for the next opening.
    EXPECT_TRUE(t.sFattutaPa.contains(u"ZAB1234567"_s)) << t.sFattutaPa.toStdString();
    EXPECT_TRUE(t.sFattutaPa.contains(u"Trasporti Verdi s.r.l."_s));
}

// The wheel over "Cbt_TipCod5" or "Cb_TipDoc4" while scrolling the "Dati" page changed the code
// or the document kind the pointer crossed, and the creation saved it. A box without the focus
// hands the wheel to its page, which scrolls; a box the user has put the focus in turns as before.
TEST_F(CreaFattureElettroniche, Issue106_TheWheelScrollsThePageAndTurnsOnlyTheBoxWithTheFocus)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    docprint::ui::ContestoCreazioneFE c;
    c.testata.TOTALI_IMP = {40, 0, 0, 0};
    c.testata.ALQ_IVA = {22, 0, 0, 0};
    c.testata.TOT_FATTURA = 48.8;
    c.opzioni.totaleConIva = 48.8;
    c.opzioni.periodo = 1;
    c.descrizione = u"Fattura 7 di Cliente S.p.A."_s;
    c.cartellaXml = cartella.filePath(u"Xml/"_s);
    c.fileErrori = cartella.filePath(u"ErroriXml.dat"_s);
    docprint::ui::TFormDocXml f(c);
    f.resize(1000, 520);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* pagina = f.findChild<QScrollArea*>(u"ScrollBox_Dati"_s);
    ASSERT_NE(pagina, nullptr);
    // Every block opened, as a user fills an invoice in: the page is taller than the window.
    for (QCheckBox* blocco : pagina->widget()->findChildren<QCheckBox*>())
        if (!blocco->isChecked() && blocco->isVisible())
            blocco->click();
    QCoreApplication::processEvents();
    QScrollBar* barra = pagina->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0) << "the page does not scroll";
    auto* altrove = f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s);
    ASSERT_NE(altrove, nullptr);

    // One notch of the wheel down over the box, as the mouse sends it.
    const auto rotella = [](QWidget* w) {
        const QPointF centro = QRectF(w->rect()).center();
        QWheelEvent e(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
        QCoreApplication::processEvents();
    };
    const auto valore = [](QWidget* w) {
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->currentIndex();
        return static_cast<QSpinBox*>(w)->value();
    };
    for (const QString& nome : {u"Cbt_TipCod5"_s, u"Cb_TipDoc4"_s, u"SpinEdit_Inv"_s}) {
        SCOPED_TRACE(nome.toStdString());
        auto* casella = f.findChild<QWidget*>(nome);
        ASSERT_NE(casella, nullptr);
        const bool nellaPagina = pagina->widget()->isAncestorOf(casella);
        pagina->ensureWidgetVisible(casella);
        barra->setValue(std::min(barra->value(), barra->maximum() - 1));
        if (auto* combo = qobject_cast<QComboBox*>(casella))
            combo->setCurrentIndex(1);
        else
            static_cast<QSpinBox*>(casella)->setValue(5);
        altrove->setFocus();
        ASSERT_FALSE(casella->hasFocus());
        const int prima = valore(casella);
        const int scorrimento = barra->value();
        rotella(casella);
        EXPECT_EQ(valore(casella), prima);
        if (nellaPagina) {
            EXPECT_GT(barra->value(), scorrimento);
        }
        // The focus may not come from the wheel itself either.
        EXPECT_NE(casella->focusPolicy(), Qt::WheelFocus);

        casella->setFocus();
        ASSERT_TRUE(casella->hasFocus());
        const int scorrimentoFuoco = barra->value();
        rotella(casella);
        EXPECT_NE(valore(casella), prima);
        EXPECT_EQ(barra->value(), scorrimentoFuoco);
    }
}

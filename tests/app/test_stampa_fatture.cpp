// "Stampa Fatture" as the program runs it on the data folder dati_prova writes: the main
// window started on it, every subsystem wired as at start, the menu entry, the printing
// dialog's commands, the PDF written and the due-date register the dialog opens.

#include "app/programma.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/nomi_file.h"
#include "docprint/file_layout.h"
#include "docprint/moduli_stampa.h"
#include "docprint/parametri_documento.h"
#include "docstore/archivio_doc.h"
#include "docstore/scadenzari.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/save_file.h"
#include "report/scelta_file.h"
#include "shell_ui/form1_fixture.h"
#include "support/scrivi_dati_prova.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The table dialog stays with its module for the whole run; it goes before the
// application object does.
class LiberaFinestreStampa : public ::testing::Environment {
public:
    void TearDown() override { app::liberaFormDellaCorsa(); }
};
const auto* const liberaFinestreStampa =
    ::testing::AddGlobalTestEnvironment(new LiberaFinestreStampa);

docprint::RecParDoc2 voce(double x, double y, double lung, int allinea = 1)
{
    docprint::RecParDoc2 i;
    i.Cart1 = u"Arial"_s;
    i.Size1 = 10;
    i.Alln1 = allinea;
    i.x1 = x;
    i.y1 = y;
    i.Lung1 = lung;
    return i;
}

/// Closes a window the test has no more use for, past any question its closing asks.
void chiudi(QWidget& w)
{
    if (auto* d = qobject_cast<QDialog*>(&w))
        d->done(QDialog::Rejected);
    else
        w.close();
}

QString testoPdf(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class StampaFatture : public form1test::Form1Fixture {
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        app::installaServizi();
        base::setPresenter(&presenter);
    }
    void TearDown() override
    {
        m_risponde.stop();
        forms = {};
        Form1Fixture::TearDown();
    }

    /// dati_prova writes the folder for its working year; the program starts on it in that
    /// year, past the start's own boxes.
    void avvia()
    {
        const testsupport::DatiProva dati = testsupport::scriviDatiProva(m_base);
        ASSERT_TRUE(dati.ok) << dati.errore.toStdString();
        ASSERT_GT(dati.anno, 0);
        m_anno = dati.anno;
        base::statoDate().oggiFisso = QDate(m_anno, 1, 15);

        forms = app::creaFormAvvio();
        shell::ui::TForm1& f = *forms.Form1;
        f.show();
        ASSERT_TRUE(attendi([&f] { return f.avvioCompletato() || !f.isVisible(); }));
        ASSERT_TRUE(f.avvioCompletato());
        attendi([this] { return modali.contains(u"Versione"_s); });
        fermaChiusuraModali();
        presenter.clear();
        ASSERT_EQ(base::statoDate().AnnoLavoro, m_anno);
    }

    /// Calls passo with the modal window on top every 20 ms while the menu command runs.
    void rispondi(std::function<void(QWidget&)> passo)
    {
        QObject::connect(&m_risponde, &QTimer::timeout, [passo] {
            if (QWidget* w = QApplication::activeModalWidget())
                passo(*w);
        });
        m_risponde.start(20);
    }

    void voceMenu(const QString& nome)
    {
        shell::ui::TForm1& f = *forms.Form1;
        f.aggiornaDisponibilita();
        QAction* voce = f.voce(nome);
        ASSERT_TRUE(voce && voce->isEnabled());
        voce->trigger();
        m_risponde.stop();
    }

    app::FormAvvio forms;
    int m_anno = 0;
    QTimer m_risponde;
};

}  // namespace

TEST_F(StampaFatture, Issue83_APdfPrintsTheContainersTheArticleFieldAndTheCaptionsOfTheLayout)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    avvia();

    // Invoice 3, the last one, which the dialog opens on, carries returnable containers and
    // the invoices' print parameters ask for their table; its first row gets a description
    // that takes two lines of the layout.
    docstore::StatoDocumenti& st = docstore::stato();
    st.TipoDocCorrente = 1;
    st.AnnoDocCorrente = m_anno;
    (void)docstore::ImpostaSerieDoc(1, 0);
    st.LetNumDoc = 3;
    ASSERT_TRUE(docstore::LeggiDocumento());
    ASSERT_EQ(st.Testata.REC.sVuotiDoc, u"CASSA|10|4|1|2,50|"_s);
    ASSERT_FALSE(st.Righe.empty());
    st.Righe.front().REC.DSCR = u"Articolo numero 1 in acciaio inox con testa svasata"_s;
    ASSERT_TRUE(docstore::SalvaDocumento(false));
    docprint::CaricaParametriTipoDocumento();
    const docprint::ParametriDocumento& p = docprint::parametriCorrenti();
    ASSERT_TRUE(p.doc.StampaTabVuotiOk);

    // The invoices' layout: the containers' cells, the firm's name with its caption, and the
    // rows' code, description (split), VAT, barcode field (detail code 18) and code counter.
    const docprint::SceltaModulo scelta = docprint::SceltaModuloDaParametri(p, 1, 0);
    const QString modulo = scelta.nomi[std::size_t(scelta.moduloSelezionato - 1)];
    ASSERT_FALSE(modulo.isEmpty());
    const QString fileLayout = base::UnisciPercorso(
        base::CartellaODati(base::cartelle().CartellaParametri), modulo + u".Pdp"_s);
    ASSERT_TRUE(QFile::exists(fileLayout)) << fileLayout.toStdString();
    auto l = std::make_unique<docprint::LayoutPdp>();
    docprint::ClearLayout(*l);
    l->TitoloModulo = u"Fattura"_s;
    l->LarghezzaFoglio = 210;
    l->AltezzaFoglio = 297;
    l->YInizioDettaglio = 60;
    l->YFineDettaglio = 240;
    l->PassoRighe = 6;
    l->DividiDescrizioniOk = true;
    l->CampoAggDettaglio = u"Codice a Barre"_s;
    l->ParCostanti[0] = voce(10, 20, 180);
    l->TestiCostanti[0] = u"Cauzioni consegnate: [CH2] - [CH28]"_s;
    l->ParElettronico[11] = voce(10, 30, 180, 101);
    l->ParDettaglio[0] = voce(10, 0, 20);    // code
    l->ParDettaglio[1] = voce(35, 0, 55);    // description
    l->ParDettaglio[5] = voce(95, 0, 12);    // VAT
    l->ParDettaglio[17] = voce(110, 0, 40);  // the article field of CampoAggDettaglio
    l->ParDettaglio[42] = voce(160, 0, 10);  // code counter
    ASSERT_TRUE(platform::writeWholeFile(fileLayout, docprint::ScriviLayout(*l)));

    const QString pdf = m_base + u"fattura tre.pdf"_s;
    report::serviziFile().dialogoFile = [&pdf](const report::RichiestaFile&) { return pdf; };
    // "PDF" in the dialog, which is closed once the command is done.
    int fase = 0;
    rispondi([&fase](QWidget& w) {
        if (w.objectName() != u"FormFattSt"_s) {
            chiudi(w);
        } else if (fase == 0) {
            fase = 1;
            auto* comando = w.findChild<QPushButton*>(u"BitBtn_Pdf"_s);
            QTimer::singleShot(0, comando, [&fase, comando] {
                comando->click();
                fase = 2;
            });
        } else if (fase == 2) {
            chiudi(w);
        }
    });
    voceMenu(u"StampaFatture1"_s);
    ASSERT_EQ(fase, 2);

    const QString t = testoPdf(pdf);
    ASSERT_FALSE(t.isEmpty()) << presenter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(t.contains(u"Cauzioni consegnate: 4 - CASSA"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Mitt - Rag. Sociale Ferramenta Rossi S.n.c."_s)) << t.toStdString();
    // ART001's and ART002's barcodes, the field the layout names.
    EXPECT_TRUE(t.contains(u"8001234510001"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"8001234510002"_s)) << t.toStdString();
    // The description's second line carries no code, VAT or counter of its own.
    const QStringList righe = t.split(u'\n');
    const QStringList prima = righe.filter(u"ART001"_s);
    ASSERT_EQ(prima.size(), 1) << t.toStdString();
    const QStringList seguito = righe.filter(u"svasata"_s);
    ASSERT_EQ(seguito.size(), 1) << t.toStdString();
    EXPECT_FALSE(seguito.first().contains(u"22"_s)) << seguito.first().toStdString();
    EXPECT_TRUE(righe.filter(u"ART002"_s).first().contains(QRegularExpression(u"\\b2\\s*$"_s)))
        << "the second article is the second with a code";
}

TEST_F(StampaFatture, Issue83_APlusInTheRegistersDateCopiesTheDateAbove)
{
    avvia();
    const QString data = base::DataInTesto(28, 2, m_anno);
    // The instalments page of the dialog opens the customers' register; two due dates are
    // typed, the second by the ditto shortcuts, and saved.
    int fase = 0;
    rispondi([&](QWidget& w) {
        if (w.objectName() == u"FormFattSt"_s) {
            if (fase == 0) {
                fase = 1;
                w.findChild<QCheckBox*>(u"CheckBox_AntFat"_s)->setChecked(true);
                auto* pagina = w.findChild<QWidget*>(u"TabSheet3"_s);
                w.findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentWidget(pagina);
                pagina->findChild<QComboBox*>(u"ComboBox1"_s)->setCurrentText(u"Clienti"_s);
                auto* visualizza = pagina->findChild<QPushButton*>(u"JvXPButton2"_s);
                QTimer::singleShot(0, visualizza, [&fase, visualizza] {
                    visualizza->click();
                    fase = 3;
                });
            } else if (fase == 3) {
                chiudi(w);
            }
            return;
        }
        // A register the save left open (a date it could not read) is closed as it is.
        if (w.objectName() != u"FormScaden"_s || fase != 1) {
            chiudi(w);
            return;
        }
        fase = 2;
        auto* g = w.findChild<QTableWidget*>(u"JvSg"_s);
        const auto digita = [g](int r, int c, const QString& testo) {
            g->setFocus();
            g->setCurrentCell(r, c);
            g->editItem(g->item(r, c));
            auto* e = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
            ASSERT_NE(e, nullptr);
            e->selectAll();
            QTest::keyClicks(e, testo);
            QTest::keyClick(e, Qt::Key_Tab);
            QApplication::processEvents();
        };
        digita(0, 1, data);
        digita(0, 2, u"Rata uno"_s);
        digita(0, 3, u"100"_s);
        digita(1, 1, u"+"_s);
        digita(1, 2, u"Rata due"_s);
        digita(1, 3, u"++1"_s);
        QTimer::singleShot(0, w.findChild<QPushButton*>(u"BitBtn2"_s), &QPushButton::click);
    });
    voceMenu(u"StampaFatture1"_s);
    ASSERT_EQ(fase, 3);

    EXPECT_FALSE(presenter.texts().join(u'\n').contains(u"errata"_s))
        << presenter.texts().join(u'\n').toStdString();
    // The register on file, in the data folder.
    docstore::statoScadenze().ListaScadenze.clear();
    (void)docstore::ImpostaScadenzario(1);
    docstore::CaricaScadenze();
    const std::vector<docstore::RecGSCA>& lista = docstore::statoScadenze().ListaScadenze;
    ASSERT_EQ(lista.size(), 2u) << presenter.texts().join(u'\n').toStdString();
    QStringList descrizioni;
    for (const docstore::RecGSCA& v : lista) {
        SCOPED_TRACE(v.Annotz.toStdString());
        EXPECT_EQ(base::DataInTesto(v.SG, v.SM, v.SA), data);
        EXPECT_DOUBLE_EQ(v.IMPORTO, 100);
        descrizioni << v.Annotz;
    }
    descrizioni.sort();
    EXPECT_EQ(descrizioni, (QStringList{u"Rata due"_s, u"Rata uno"_s}));
}

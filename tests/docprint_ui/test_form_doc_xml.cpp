#include "base/presenter.h"
#include "docprint/ui/form_doc_xml.h"
#include "mail/documento_elettronico.h"
#include "mail/fattura_elettronica.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

docstore::ARTC riga(const QString& codice, const QString& descrizione, double qta, double prezzo)
{
    docstore::ARTC r;
    r.REC.CodArt = codice;
    r.REC.DSCR = descrizione;
    r.REC.QTA1 = qta;
    r.REC.PRZ = prezzo;
    r.REC.IVA3 = 22;
    r.Importo3 = qta * prezzo;
    return r;
}

class FormDocXmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_rec);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    ContestoCreazioneFE contesto()
    {
        ContestoCreazioneFE c;
        c.testata.TOTALI_IMP = {40, 0, 0, 0};
        c.testata.ALQ_IVA = {22, 0, 0, 0};
        c.testata.TOT_FATTURA = 48.8;
        c.testata.sScadDoc = u"1|28/02/2025|48,80|"_s;
        c.righe = {riga(QString(), u"DDT N. 15 DEL 10/01/2025"_s, 0, 0),
                   riga(u"A1"_s, u"Viti"_s, 10, 1.5), riga(u"A2"_s, u"Bulloni"_s, 5, 5)};
        c.righe.front().REC.IVA3 = 0;
        c.opzioni.totaleConIva = 48.8;
        c.opzioni.banca.iban = u"IT60X0542811101000000123456"_s;
        c.ditta.soggetto.partitaIva = u"01234567890"_s;
        c.ditta.soggetto.denominazione = u"Ferramenta Rossi s.n.c."_s;
        c.ditta.soggetto.indirizzo = u"Via Roma 1"_s;
        c.ditta.soggetto.cap = u"20100"_s;
        c.ditta.soggetto.comune = u"Milano"_s;
        c.cliente.partitaIva = u"09876543210"_s;
        c.cliente.denominazione = u"Cliente S.p.A."_s;
        c.cliente.indirizzo = u"Corso Italia 5"_s;
        c.cliente.cap = u"10100"_s;
        c.cliente.comune = u"Torino"_s;
        c.data = QDate(2025, 1, 15);
        c.numero = u"7"_s;
        c.descrizione = u"Fattura 7 di Cliente S.p.A."_s;
        c.documento.sigla = u"FT"_s;
        c.documento.anno = 2025;
        c.documento.serie = u"A"_s;
        c.documento.numero = u"7"_s;
        c.documento.cliente = u"Cliente S.p.A."_s;
        c.documento.data = c.data;
        c.documento.nfXml = u"IT01234567890_00007"_s;
        c.documento.fatturaPaOk = true;
        c.cartellaSchemi = testsupport::sourceRoot() + u"/data/Altri/SchemiFE/"_s;
        c.cartellaXml = m_dir.path() + u"/Xml/"_s;
        c.cartelleHelp = {testsupport::sourceRoot() + u"/help/"_s};
        c.fileErrori = m_dir.filePath(u"ErroriXml.dat"_s);
        return c;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
};

}  // namespace

TEST_F(FormDocXmlTest, PreparesAFixtureInvoiceWhoseXmlTheViewerRenders)
{
    TFormDocXml f(contesto());
    auto* ddt = f.findChild<QTableWidget*>(u"StringGrid_218"_s);
    ASSERT_NE(ddt, nullptr);
    EXPECT_TRUE(f.findChild<QCheckBox*>(u"CheckBox_218"_s)->isChecked());
    EXPECT_EQ(ddt->item(0, 0)->text(), u"15"_s);
    f.findChild<QCheckBox*>(u"CheckBox_24"_s)->setChecked(true);
    f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
    f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->setText(u"00007"_s);
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    ASSERT_TRUE(f.creato())
        << f.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().toStdString();
    const QByteArray xml = testsupport::readBytes(f.fileXml());
    EXPECT_TRUE(xml.contains("<NumeroDDT>15</NumeroDDT>"));
    EXPECT_TRUE(xml.contains("<IBAN>IT60X0542811101000000123456</IBAN>"));
    QFile xsl(testsupport::sourceRoot() + u"/help/"_s +
              mail::NomeFoglioStileFE(mail::VersioneFatturaXml(f.fileXml(), false)));
    ASSERT_TRUE(xsl.open(QIODevice::ReadOnly));
    QString html;
    ASSERT_TRUE(mail::TrasformaXml(xml, xsl.readAll(), html).ok);
    EXPECT_TRUE(html.contains(u"Bulloni"_s));

    f.conclusione();
    EXPECT_TRUE(f.testata().sFattutaPa.startsWith(u"$1~"_s));
    EXPECT_EQ(f.testata().Tp_0no_1PA_2B2B, 2);
}

TEST_F(FormDocXmlTest, SchemaErrorsGoToTheErrorsPageAndAreKeptForTheDocument)
{
    ContestoCreazioneFE c = contesto();
    c.cliente.cap = u"1"_s;
    {
        TFormDocXml f(c);
        f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
        EXPECT_FALSE(f.creato());
        auto* pagine = f.findChild<QTabWidget*>(u"PageControl1"_s);
        auto* errori = f.findChild<QPlainTextEdit*>(u"Memo_Err"_s);
        EXPECT_EQ(pagine->currentWidget(), errori);
        EXPECT_TRUE(errori->toPlainText().contains(u"CAP"_s));
        f.conclusione();
    }
    TFormDocXml g(c);
    EXPECT_TRUE(g.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().contains(u"CAP"_s));
    ContestoCreazioneFE altro = contesto();
    altro.descrizione = u"Fattura 8 di Altro"_s;
    TFormDocXml h(altro);
    EXPECT_TRUE(h.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().isEmpty());
}

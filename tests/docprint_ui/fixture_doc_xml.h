/*
 * A test fixture for the XML-creation window. It builds an invoice context addressed to a company,
 * with a text row at zero VAT and two goods rows, and places the system data, the XML output and
 * the error file in a scratch folder. creaXml chooses the private-parties option, types the office
 * code and the file progressive, and presses create. SetUp resets the global state, installs a
 * recording presenter and points the system data folder at the scratch directory before restoring
 * the workstation defaults, because the window saves its options there. TearDown detaches the
 * presenter and resets the state again.
 */
#pragma once

// A two-row invoice to private parties over a scratch folder, for the creation window's tests.

#include "base/cartelle.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "docprint/ui/form_doc_xml.h"
#include "platform/state_reset.h"
#include "support/test_env.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fixturedocxml {

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

// Builds a detail row at 22% VAT, with its amount as quantity × price, for example 10 × 1.5 = 15.
inline docstore::ARTC riga(const QString& codice, const QString& descrizione, double qta,
                           double prezzo)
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

// Creates the XML of the window as an invoice to private parties.
inline void creaXml(TFormDocXml& f)
{
    f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
    f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->setText(u"00007"_s);
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    // An ASSERT failure here leaves only creaXml, not the calling test. The message carries the
    // window's error memo.
    ASSERT_TRUE(f.creato())
        << f.findChild<QPlainTextEdit*>(u"Memo_Err"_s)->toPlainText().toStdString();
}

class DocXmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::setPresenter(&m_rec);
        // The window's options are saved into the workstation's file.
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/Sys/"_s;
        QDir().mkpath(base::cartelle().CartellaDatiSys);
        base::ImpostaDefaultUltima();
    }
    void TearDown() override
    {
        // The presenter is detached before the reset so that nothing keeps pointing at m_rec,
        // which is destroyed with the fixture.
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    ContestoCreazioneFE contesto()
    {
        ContestoCreazioneFE c;
        // The totals agree with the rows: 10 × 1.5 + 5 × 5 = 40 taxable at 22% gives 8.8 VAT and
        // 48.8 in all. The same 48.8 is the single instalment in sScadDoc and the value of
        // totaleConIva.
        c.testata.TOTALI_IMP = {40, 0, 0, 0};
        c.testata.ALQ_IVA = {22, 0, 0, 0};
        c.testata.TOT_FATTURA = 48.8;
        c.testata.sScadDoc = u"1|28/02/2025|48,80|"_s;
        c.righe = {riga(QString(), u"DDT N. 15 DEL 10/01/2025"_s, 0, 0),
                   riga(u"A1"_s, u"Viti"_s, 10, 1.5), riga(u"A2"_s, u"Bulloni"_s, 5, 5)};
        // The first row is a text line with no amount, so its VAT is 0 instead of the 22 that riga
        // sets.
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
        // The XML file name pairs the firm's VAT number with progressive 00007, the same
        // progressive that creaXml types in.
        c.documento.nfXml = u"IT01234567890_00007"_s;
        c.documento.fatturaPaOk = true;
        // Schemas and help come from the source tree, while the XML and the error file go to the
        // scratch folder.
        c.cartellaSchemi = testsupport::sourceRoot() + u"/data/Altri/SchemiFE/"_s;
        c.cartellaXml = m_dir.path() + u"/Xml/"_s;
        c.cartelleHelp = {testsupport::sourceRoot() + u"/help/"_s};
        c.fileErrori = m_dir.filePath(u"ErroriXml.dat"_s);
        return c;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
};

}  // namespace fixturedocxml

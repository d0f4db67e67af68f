/*
 * Tests the electronic-invoice window's checks made on "Crea XML". Each test builds the window
 * directly on the fixture's invoice context, fills the window's fields and clicks the command. The
 * outcome is then read from creato(), fileXml() and the Memo_Err error list. A refused check
 * leaves no file and brings the error page forward; once the data are mended, the same window
 * creates the file.
 */
#include "base/cartelle.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/ultima.h"
#include "docprint/dati_fattura_xml.h"
#include "docprint/ui/form_doc_xml.h"
#include "docstore/campi_doc.h"
#include "fixture_doc_xml.h"
#include "mail/documento_elettronico.h"
#include "mail/fattura_elettronica.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

using fixturedocxml::riga;

// Nothing is added to the shared invoice fixture.
class ControlliDocXmlTest : public fixturedocxml::DocXmlTest {};

}  // namespace

TEST_F(ControlliDocXmlTest, AnObsoleteNatureChosenInTheWindowStopsTheFile)
{
    ContestoCreazioneFE c = contesto();
    // A line of 10 outside VAT. The totals and the single instalment are raised to 58.80 so that
    // only the nature check can refuse the file.
    c.righe.push_back(riga(u"S1"_s, u"Spedizione"_s, 1, 10));
    c.righe.back().REC.IVA3 = 0;
    c.testata.TOT_NON_SOGG = 10;
    c.testata.TOT_FATTURA = 58.8;
    c.testata.sScadDoc = u"1|28/02/2025|58,80|"_s;
    c.opzioni.totaleConIva = 58.8;
    TFormDocXml f(std::move(c));
    f.findChild<QCheckBox*>(u"CheckBox_24"_s)->setChecked(true);
    f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    // The recipient code and progressive number give the expected file name
    // IT01234567890_00007.xml.
    f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
    f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->setText(u"00007"_s);
    auto* natura = f.findChild<QComboBox*>(u"Cb_EsCas4"_s);
    ASSERT_NE(natura, nullptr);
    // Matching on "N2 " with its blank keeps N2.1 and N2.2 from matching.
    natura->setCurrentIndex(natura->findText(u"N2 "_s, Qt::MatchStartsWith));
    ASSERT_GT(natura->currentIndex(), 0);
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    EXPECT_FALSE(f.creato());
    EXPECT_TRUE(f.fileXml().isEmpty());
    // No file reaches the disk either.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + u"/Xml/2025/IT01234567890_00007.xml"_s));
    auto* errori = f.findChild<QPlainTextEdit*>(u"Memo_Err"_s);
    EXPECT_EQ(f.findChild<QTabWidget*>(u"PageControl1"_s)->currentWidget(), errori);
    // The article code is the line's CodiceArticolo, no longer part of its description.
    EXPECT_EQ(errori->toPlainText(),
              u"Linea 3 (Spedizione): la Natura N2 non è più accettata dal Sistema di "
              u"Interscambio, indicare N2.1 o N2.2"_s);

    // The same window, with a nature the check accepts, now creates the file.
    natura->setCurrentIndex(natura->findText(u"N2.1 "_s, Qt::MatchStartsWith));
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    ASSERT_TRUE(f.creato()) << errori->toPlainText().toStdString();
    EXPECT_TRUE(testsupport::readBytes(f.fileXml()).contains("<Natura>N2.1</Natura>"));
}

TEST_F(ControlliDocXmlTest, ThePaymentsCheckComparesTheInstalmentsWithTheTotal)
{
    ContestoCreazioneFE c = contesto();
    // Two instalments, 24,40 + 24,39 = 48,79, against a total of 48,80: a difference of -0,01.
    c.testata.sScadDoc = u"2|31/01/2025|24,40|28/02/2025|24,39|"_s;
    TFormDocXml f(std::move(c));
    f.findChild<QCheckBox*>(u"CheckBox_24"_s)->setChecked(true);
    f.findChild<QRadioButton*>(u"RadioButton_Prv6"_s)->setChecked(true);
    f.findChild<QLineEdit*>(u"Ed_CodUf1"_s)->setText(u"0000000"_s);
    f.findChild<QLineEdit*>(u"Ed_ProgrFile1"_s)->setText(u"00007"_s);
    auto* pagamenti = f.findChild<QCheckBox*>(u"CheckBox_ContrPag"_s);
    ASSERT_NE(pagamenti, nullptr);
    // The payments check is off until it is ticked.
    EXPECT_FALSE(pagamenti->isChecked());
    pagamenti->setChecked(true);
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    EXPECT_FALSE(f.creato());
    auto* errori = f.findChild<QPlainTextEdit*>(u"Memo_Err"_s);
    EXPECT_EQ(errori->toPlainText(),
              u"La somma dei pagamenti (48,79) non corrisponde all'importo dovuto (48,80: "
              u"totale documento 48,80), differenza -0,01"_s);

    // The user mends the second instalment in the grid.
    auto* griglia = f.findChild<QTableWidget*>(u"StringGrid_242"_s);
    ASSERT_NE(griglia, nullptr);
    // Row 1, column 5 is the second instalment's amount.
    QTableWidgetItem* importo = griglia->item(1, 5);
    ASSERT_NE(importo, nullptr);
    EXPECT_EQ(importo->text(), u"24,39"_s);
    importo->setText(u"24,40"_s);
    f.findChild<QPushButton*>(u"BitBtn1_CreaXml"_s)->click();
    ASSERT_TRUE(f.creato()) << errori->toPlainText().toStdString();
    // A successful creation leaves the error list empty.
    EXPECT_TRUE(errori->toPlainText().isEmpty());
}

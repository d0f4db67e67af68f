/*
 * Tests the document print job end to end. The fixture writes an invoice layout and two invoices,
 * then installs the print jobs. Each test swaps the printer-choice hook for a lambda and runs
 * lavoriStampa().stampa or contabilizza. The tests then check the output PDFs, the printed flag on
 * each header, the wait window's last message and the title stored in the PDF. A plain test also
 * pins down how NomeFileStampaRun names each document's file.
 */
#include "base/routine_varie.h"
#include "docprint/dialogo_stampa.h"
#include "docprint/documenti_fixture.h"
#include "docprint/file_layout.h"
#include "docprint/ui/consegna_documenti.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/lavori_stampa.h"
#include "docprint/ui/stampante_documenti.h"
#include "platform/save_file.h"
#include "shell/ui/form_messaggio.h"

#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;

namespace {

class StampanteDocumentiTest : public docprinttest::DocumentiTest {
protected:
    void SetUp() override
    {
        DocumentiTest::SetUp();
        // The layout is cleared first, so only the A4 sheet size, the detail band from 50 to 150
        // and the row step of 5 set below differ from its cleared state.
        auto l = std::make_unique<LayoutPdp>();
        ClearLayout(*l);
        l->TitoloModulo = u"Fattura di prova"_s;
        l->LarghezzaFoglio = 210;
        l->AltezzaFoglio = 297;
        l->YInizioDettaglio = 50;
        l->YFineDettaglio = 150;
        l->PassoRighe = 5;
        // Saved as Fattura.Pdp because opzioniStampa names module 3 "Fattura" through
        // nomiModuli[2]; the tests then check the matching StampatoDoc3 flag.
        ASSERT_TRUE(platform::writeWholeFile(base::cartelle().CartellaParametri + u"Fattura.Pdp"_s,
                                             ScriviLayout(*l)));
        scriviFattura(1);
        scriviFattura(2);
        InstallaLavoriStampa();
        // Lives in the fixture's temporary folder, so every run starts with no PDF present.
        m_pdf = m_dir.path() + u"/stampa.pdf"_s;
    }

    OpzioniStampaDocumenti opzioniStampa() const
    {
        OpzioniStampaDocumenti o;
        o.modo = 1;
        o.tipo = 1;
        o.anno = 2024;
        o.serie = 0;
        o.unSoloDocumento = false;
        // The range 1..2 covers both invoices written in SetUp, and ultimoDocumento matches the
        // higher one.
        o.daNumero = 1;
        o.aNumero = 2;
        o.ultimoDocumento = 2;
        o.modulo = 3;
        o.nomiModuli[2] = u"Fattura"_s;
        return o;
    }

    QString m_pdf;
};

}  // namespace

TEST_F(StampanteDocumentiTest, TheChosenPrinterPrintsTheRangeUnderTheWaitWindow)
{
    int chieste = 0;
    // Accepting the dialog by returning true, after sending the output to m_pdf, stands in for a
    // user choosing a PDF printer; the counter proves one choice serves the whole range.
    sceltaStampanteDocumenti() = [&](QPrinter& p) {
        ++chieste;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(m_pdf);
        return true;
    };
    lavoriStampa().stampa(opzioniStampa(), {});
    EXPECT_EQ(chieste, 1);
    // Each document its own file: the second one does not write over the first.
    EXPECT_GT(QFileInfo(m_pdf).size(), 0);
    EXPECT_GT(QFileInfo(m_dir.path() + u"/stampa (2).pdf"_s).size(), 0);
    EXPECT_EQ(testata(1).StampatoDoc3, 1);
    EXPECT_EQ(testata(2).StampatoDoc3, 1);

    // Once the run ends the wait window still exists but is hidden, and its label keeps the
    // message for the last document, 2.
    shell::ui::StatoAttesa& a = shell::ui::statoAttesa();
    ASSERT_TRUE(a.finestra);
    EXPECT_FALSE(a.mostrata);
    EXPECT_EQ(a.finestra->findChild<QLabel*>(u"LabelMessaggio"_s)->text(), u"Stampo documento 2"_s);
    EXPECT_FALSE(a.finestra->findChild<QProgressBar*>(u"ProgressBar1"_s)->isHidden());
}

TEST(NomeFileStampaRun, TheFirstDocumentTakesTheChosenFileTheOthersAreNumberedBesideIt)
{
    // Index 1 returns the chosen path unchanged, while index 2 inserts " (2)" before the
    // extension.
    EXPECT_EQ(NomeFileStampaRun(u"/d/fatture.pdf"_s, 1), u"/d/fatture.pdf"_s);
    EXPECT_EQ(NomeFileStampaRun(u"/d/fatture.pdf"_s, 2), u"/d/fatture (2).pdf"_s);
    // The dot in the folder name "/d.x" is not taken as an extension, so " (3)" goes at the very
    // end.
    EXPECT_EQ(NomeFileStampaRun(u"/d.x/fatture"_s, 3), u"/d.x/fatture (3)"_s);
}

TEST_F(StampanteDocumentiTest, ACancelledPrinterDialogPrintsNothing)
{
    // Returning false is a cancelled dialog: no file, the flag stays 0, no message and the wait
    // window is never shown.
    sceltaStampanteDocumenti() = [](QPrinter&) { return false; };
    lavoriStampa().stampa(opzioniStampa(), {});
    EXPECT_FALSE(QFileInfo::exists(m_pdf));
    EXPECT_EQ(testata(1).StampatoDoc3, 0);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(shell::ui::statoAttesa().mostrata);
}

TEST_F(StampanteDocumentiTest, ThePostingCommandAsksForNoPrinterAndSaysAggiorno)
{
    int chieste = 0;
    sceltaStampanteDocumenti() = [&](QPrinter&) {
        ++chieste;
        return true;
    };
    OpzioniStampaDocumenti o = opzioniStampa();
    // With the instalments option set, contabilizza posts the documents. It never asks for a
    // printer, sets ScaricatoMag to 8 and leaves the print flag at 0.
    o.scadenzario = true;
    lavoriStampa().contabilizza(o, {});
    EXPECT_EQ(chieste, 0);
    EXPECT_EQ(testata(1).ScaricatoMag, 8);
    EXPECT_EQ(testata(1).StampatoDoc3, 0);
    EXPECT_EQ(shell::ui::statoAttesa().finestra->findChild<QLabel*>(u"LabelMessaggio"_s)->text(),
              u"Aggiorno documento 2"_s);
}

// Issue 92: the print job was titled "Documento"; the printer's queue shows the program's own
// title of a document printout.
TEST_F(StampanteDocumentiTest, Issue92_ThePrintJobIsTitledAsTheProgramTitlesItsPrintouts)
{
    // The title is read back with the external pdfinfo tool, so the test is skipped where it is
    // absent.
    if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    sceltaStampanteDocumenti() = [this](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(m_pdf);
        return true;
    };
    lavoriStampa().stampa(opzioniStampa(), {});
    QProcess info;
    info.start(u"pdfinfo"_s, {m_pdf});
    // Waits at most 30000 ms for pdfinfo to finish.
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString righe = QString::fromUtf8(info.readAllStandardOutput());
    const QString titolo = base::TitoloStampa(u"Documento"_s);
    // This checks the expected title's form first, so a wrong TitoloStampa fails here with its own
    // text and not as a mismatch below.
    ASSERT_TRUE(titolo.endsWith(u" - Stampa Documento"_s)) << titolo.toStdString();
    QString letto;
    for (const QString& r : righe.split(u'\n'))
        if (r.startsWith(u"Title:"_s))
            letto = r.mid(6).trimmed();
    EXPECT_EQ(letto, titolo) << righe.toStdString();
}

/*
 * Tests the electronic-document window TFormVsXml3 end to end. It covers loading an invoice and a
 * style sheet with caricaETrasforma, the tab pages, the lazily built tree, the attachment grid,
 * printing and the VistaSorgenteXml view of the raw file. The fixture writes a sample invoice to
 * m_xml and records file-service URL openings in m_aperti. Messages land in m_rec, and an empty
 * m_rec means success. Memory-bound tests run in a forked child or a fresh process: RLIMIT_AS is
 * capped and the peak resident size is read from /proc. Print tests send output to PDF and read it
 * back with pdftotext.
 */
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "mail/documento_elettronico.h"
#include "mail/fattura_elettronica.h"
#include "mail/fattura_fixture.h"
#include "mail/ui/form_vista_html.h"
#include "mail/ui/form_vs_xml3.h"
#include "mail/ui/installa.h"
#include "mail/ui/vista_sorgente_xml.h"
#include "report/scelta_file.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "support/child_process.h"
#include "support/control.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace fatturatest;
using mail::ui::TFormVsXml3;
using mail::ui::VistaSorgenteXml;
using testsupport::control;

namespace {

/// Opens every item as a user would and checks it against the tree read whole.
void vsXml3ConfrontaAlbero(QTreeWidgetItem* item, const mail::NodoXml& nodo, int& confrontati)
{
    // Counts every node visited, so the caller can check the whole tree was reached and not just
    // the first levels.
    ++confrontati;
    EXPECT_EQ(item->text(0), nodo.testo);
    // Expanding is what makes the lazily built children exist. The child count checked next
    // depends on it.
    item->setExpanded(true);
    // ASSERT ends this call at a mismatch, so the loop below never indexes nodo.figli past its
    // size.
    ASSERT_EQ(size_t(item->childCount()), nodo.figli.size()) << nodo.testo.toStdString();
    for (int i = 0; i < item->childCount(); ++i)
        vsXml3ConfrontaAlbero(item->child(i), nodo.figli[size_t(i)], confrontati);
}

/// The address space of the process now, from /proc.
rlim_t vsXml3MemoriaVirtuale()
{
    QFile f(u"/proc/self/statm"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The first field of statm is the total program size in pages; multiplied by the page size it
    // gives bytes. An unreadable file gives 0.
    return rlim_t(f.readLine().split(' ').value(0).toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
}

/// Peak resident memory since the last reset, in KB.
qint64 vsXml3PiccoKb()
{
    QFile f(u"/proc/self/status"_s);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& riga : f.readAll().split('\n'))
            if (riga.startsWith("VmHWM:"))
                return riga.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

/// The view's text, its lines joined as a plain-text editor gives them.
QString vsXml3TestoVista(const VistaSorgenteXml& v)
{
    // Joins with '\n', so the result compares with a file decoded as an editor splits it. A view
    // with no lines gives an empty string.
    QStringList righe;
    for (qint64 i = 0; i < v.righe(); ++i)
        righe << v.testoRiga(i);
    return righe.join(u'\n');
}

class FormVsXml3 : public FatturaTest {
protected:
    void SetUp() override
    {
        FatturaTest::SetUp();
        // The title shown later is derived from this file's base name.
        m_xml = percorso(u"IT01234567890_00001.xml"_s);
        scrivi(m_xml, fatturaEsempio());
        // Opened URLs are recorded instead of launched, so a test can check which attachment file
        // was handed to the desktop.
        report::serviziFile().apriUrl = [this](const QUrl& u) {
            m_aperti.append(u.toLocalFile());
            return true;
        };
    }

    // Path of the version "2" style sheet, in its tabular or non-tabular form.
    QString foglio(bool tabellare) const { return mail::PercorsoFoglioStileFE(u"2"_s, tabellare); }

    static void scegliRiga(TFormVsXml3& w, int riga)
    {
        // The current row is what the attachment buttons act on.
        control<QTableWidget>(w, "StringGrid_25")->setCurrentCell(riga, 0);
    }

    QString m_xml;
    QStringList m_aperti;
};

TEST_F(FormVsXml3, ShowsSourceTreeStyleSheetRenderingAndAttachments)
{
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    // No recorded message means the load and transform raised no message box.
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    EXPECT_EQ(w.windowTitle(), u"Documento Elettronico : IT01234567890_00001"_s);
    EXPECT_EQ(control<QLabel>(w, "Panel_Xml")->text(), m_xml);
    EXPECT_EQ(control<QLabel>(w, "Panel_Xsl")->text(), foglio(false));

    auto* pagine = control<QTabWidget>(w, "pgcStylesheets");
    EXPECT_EQ(pagine->currentWidget()->objectName(), u"tabHTML"_s);
    // Only the pages that apply are on the tab bar, so Ctrl+Tab never reaches another.
    const QStringList titoli{u"XML sorgente"_s, u"XML"_s, u"XSLT Stylesheet"_s, u"Documento"_s,
                             u"Allegati"_s};
    ASSERT_EQ(pagine->count(), titoli.size());
    for (int i = 0; i < titoli.size(); ++i)
        EXPECT_EQ(pagine->tabText(i), titoli[i]);
    // Index 3 is "Documento" in the list above. Ctrl+Tab from there must land on Tab_Alleg,
    // skipping the hidden tabRTF page.
    pagine->setCurrentIndex(3);
    QTest::keyClick(pagine, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pagine->currentWidget()->objectName(), u"Tab_Alleg"_s);
    pagine->setCurrentIndex(3);
    EXPECT_FALSE(pagine->isTabVisible(pagine->indexOf(control<QWidget>(w, "tabRTF"))));
    EXPECT_TRUE(pagine->isTabVisible(pagine->indexOf(control<QWidget>(w, "Tab_Alleg"))));

    const QString testo = control<QTextBrowser>(w, "brsOutput")->toPlainText();
    // "Condizioni & note" checks that the ampersand comes through as text, not as an entity.
    for (const QString& atteso : {u"FT-77"_s, u"Ditta Fornitrice Srl"_s, u"Carta A4"_s, u"122.00"_s,
                                  u"Condizioni & note"_s})
        EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString();

    auto* albero = control<QTreeWidget>(w, "trvDOM");
    ASSERT_EQ(albero->topLevelItemCount(), 1);
    EXPECT_TRUE(albero->topLevelItem(0)->text(0).startsWith(u"<#document>"_s));
    EXPECT_TRUE(albero->topLevelItem(0)->isExpanded());
    EXPECT_EQ(albero->currentItem(), albero->topLevelItem(0));

    auto* griglia = control<QTableWidget>(w, "StringGrid_25");
    // Three attachments give five data rows: the grid rounds its row count up, as the caption test
    // below traces.
    ASSERT_EQ(griglia->rowCount(), 5);
    EXPECT_EQ(griglia->horizontalHeaderItem(3)->text(), u"Algoritmo "_s);
    EXPECT_EQ(griglia->item(0, 0)->text(), u"fattura"_s);
    EXPECT_EQ(griglia->item(0, 2)->text(), u"PDF"_s);
    EXPECT_EQ(griglia->item(1, 0)->text(), u"dati.bin"_s);
    EXPECT_EQ(griglia->item(2, 1)->text(), u"Condizioni & note"_s);
    EXPECT_TRUE(griglia->item(2, 4)->text().isEmpty());
}

// The caption starts with the program's title prefix. The attachments grid grows to three
// rows past the attachment that needs one (the title row counted), and its panel is as high
// as the attachments and two rows more, while the window leaves room for that.
TEST_F(FormVsXml3, Issue99_CaptionPrefixAndAttachmentsGridSizedByTheAttachments)
{
    // The caption must start with this global prefix.
    base::statoRoutineVarie().PrefissoTitoli = u"Rossi - "_s;
    struct Caso {
        int allegati;
        int righe;  // data rows; the title row is the grid's header
    };
    // Rows grow in steps of three. For example, 1 or 2 attachments give 2 rows, 3 to 5 give 5, and
    // 6 gives 8.
    const Caso casi[] = {{1, 2}, {2, 2}, {3, 5}, {5, 5}, {6, 8}};
    // Nothing saved: the window opens as high as the screen less 45 pixels.
    for (const int schermo : {768, 400}) {
        // A fake screen makes the default height predictable: 768 gives a 723-pixel window and 400
        // gives 355.
        shell::ui::statoUiFinestre().ambiente = [schermo] {
            return shell::AmbienteSchermo{QRect(0, 0, 1366, schermo), QRect(0, 0, 1366, schermo),
                                          QSize(1366, schermo), QRect(0, 0, 1366, schermo)};
        };
        for (const Caso& c : casi) {
            SCOPED_TRACE(QString::number(schermo).toStdString() + " " + std::to_string(c.allegati));
            // Removing the saved position makes the window open at its default size, not at one a
            // previous case saved.
            QFile::remove(shell::NomeFilePosForm(u"FormVsXml3"_s));
            const QString xml = percorso(u"Allegati%1.xml"_s.arg(c.allegati));
            QByteArray testo = fatturaEsempio();
            // Keeps the invoice up to its first attachment element. The loop appends the wanted
            // number, and the write closes the body and the root.
            testo.truncate(testo.indexOf("    <Allegati>"));
            for (int i = 1; i <= c.allegati; ++i)
                testo += "    <Allegati><NomeAttachment>a" + QByteArray::number(i) +
                         ".txt</NomeAttachment><Attachment>YWJj</Attachment></Allegati>\n";
            scrivi(xml, testo + "  </FatturaElettronicaBody>\n</p:FatturaElettronica>\n");

            TFormVsXml3 w;
            w.caricaETrasforma(xml, foglio(false), QString(), false);
            EXPECT_EQ(w.windowTitle(),
                      u"Rossi - Documento Elettronico : Allegati%1"_s.arg(c.allegati));
            auto* griglia = control<QTableWidget>(w, "StringGrid_25");
            EXPECT_EQ(griglia->rowCount(), c.righe);
            EXPECT_EQ(griglia->item(c.allegati - 1, 0)->text(), u"a%1.txt"_s.arg(c.allegati));
            w.show();
            control<QTabWidget>(w, "pgcStylesheets")
                ->setCurrentWidget(control<QWidget>(w, "Tab_Alleg"));
            QApplication::processEvents();
            ASSERT_EQ(w.height(), schermo - 45);
            // Worked example: 3 attachments give alta 165. On the 768 screen that is under 723 -
            // 160 = 563, so the grid is exactly 165 high. On the 400 screen, 6 attachments give
            // 264, above 355 - 110 = 245, so the grid is left unbounded. Between the two bounds
            // nothing is checked.
            const int alta = 33 * (c.allegati + 2);
            // The room is the window's height less the buttons' row and 120 pixels.
            if (alta < w.height() - 160) {
                EXPECT_EQ(griglia->height(), alta);
            } else if (alta > w.height() - 110) {
                EXPECT_EQ(griglia->maximumHeight(), QWIDGETSIZE_MAX);
                EXPECT_NE(griglia->height(), alta);
            }
        }
    }
    // Clearing the fake screen lets later tests use the real one.
    shell::ui::statoUiFinestre().ambiente = nullptr;
}

TEST_F(FormVsXml3, Issue69_TreeItemsAreMadeAsTheyOpenAndTheSourceWhenItsPageIsShown)
{
    const QByteArray xml = fatturaGrande(7000);
    scrivi(m_xml, xml);
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    auto* sorgente = control<VistaSorgenteXml>(w, "memXML");
    // The source view stays empty until its page is shown.
    EXPECT_TRUE(sorgente->vuota());

    auto* albero = control<QTreeWidget>(w, "trvDOM");
    ASSERT_EQ(albero->topLevelItemCount(), 1);
    // The top item is the document node; its first child is the invoice's root element.
    QTreeWidgetItem* fattura = albero->topLevelItem(0)->child(0);
    ASSERT_NE(fattura, nullptr);
    // Closed items have no children yet, but show that they have some.
    EXPECT_FALSE(fattura->isExpanded());
    EXPECT_EQ(fattura->childCount(), 0);
    EXPECT_EQ(fattura->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    mail::NodoXml radice;
    ASSERT_TRUE(mail::AlberoXml(xml, radice).ok);
    int confrontati = 0;
    vsXml3ConfrontaAlbero(albero->topLevelItem(0), radice, confrontati);
    // More than 7000 nodes: every element plus the document node, all reached only by expanding.
    EXPECT_GT(confrontati, 7000);

    // Switching to the source tab is what fills the view; its text must then equal the file
    // decoded.
    control<QTabWidget>(w, "pgcStylesheets")->setCurrentWidget(control<QWidget>(w, "tabXML"));
    EXPECT_EQ(vsXml3TestoVista(*sorgente), QString::fromUtf8(xml));
}

// Issue 69: the page of a 750,000-element invoice took the style sheet 5.5-7.9 s and 690 MB
// and Qt's widget far longer to lay out. It shows the first lines with a notice, and its
// links (reached from the keyboard as well) render the next ones; run in a child whose
// address space may grow by 200 MB at most.
TEST_F(FormVsXml3, Issue69_ALargeInvoicesPageShowsItsFirstLinesAndItsLinkTheNextOnes)
{
    scrivi(m_xml, fatturaGrande(750000));
    const QString foglioMinisteriale = foglio(false);
    const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray& report) {
        ::alarm(120);
        // The cap is the current address space plus 200 MiB, so growth beyond that makes
        // allocations fail in the child.
        const rlim_t limite = vsXml3MemoriaVirtuale() + (rlim_t(200) << 20);
        const rlimit r{limite, limite};
        // Exit codes 120 and 121 report setup failures through out.exitCode, kept apart from a
        // test failure, which returns 0 with a report.
        if (::setrlimit(RLIMIT_AS, &r) != 0)
            return 120;
        // Resets the peak that VmHWM reports, so the measured peak counts from the window's
        // creation.
        QFile azzera(u"/proc/self/clear_refs"_s);
        if (!azzera.open(QIODevice::WriteOnly) || azzera.write("5") != 1)
            return 121;
        azzera.close();
        const qint64 prima = vsXml3PiccoKb();
        TFormVsXml3 w;
        w.caricaETrasforma(m_xml, foglioMinisteriale, QString(), false);
        auto* pagina = control<QTextBrowser>(w, "brsOutput");
        const QString primoPezzo = pagina->toPlainText();
        // Tab moves focus to the page's first link and Return follows it: the keyboard path to the
        // next lines.
        pagina->setFocus();
        QTest::keyClick(pagina, Qt::Key_Tab);
        QTest::keyClick(pagina, Qt::Key_Return);
        const QString secondoPezzo = pagina->toPlainText();
        // Peak, first page, second page and messages, apart.
        report = QByteArray::number(vsXml3PiccoKb() - prima) + '\x1e' + primoPezzo.toUtf8() +
                 '\x1e' + secondoPezzo.toUtf8() + '\x1e' + m_rec.texts().join(u'|').toUtf8();
        return 0;
    });
    // exited false means a signal ended the child, from the alarm or from running out of the
    // capped memory.
    ASSERT_TRUE(out.exited) << out.signal;
    ASSERT_EQ(out.exitCode, 0) << out.report.left(2000).toStdString();
    const QList<QByteArray> parti = out.report.split('\x1e');
    ASSERT_EQ(parti.size(), 4) << out.report.left(2000).toStdString();
    const QString primo = QString::fromUtf8(parti[1]);
    const QString secondo = QString::fromUtf8(parti[2]);
    EXPECT_TRUE(parti[3].isEmpty()) << parti[3].toStdString();

    EXPECT_TRUE(primo.contains(u"La fattura ha 107143 righe: sono mostrate le righe da 1 a 250."_s))
        << primo.left(2000).toStdString();
    EXPECT_TRUE(primo.contains(u"Righe successive (da 251 a 500)"_s));
    EXPECT_TRUE(primo.contains(u"\nArticolo 1\n"_s));
    EXPECT_TRUE(primo.contains(u"\nArticolo 250\n"_s));
    EXPECT_FALSE(primo.contains(u"\nArticolo 251\n"_s));
    EXPECT_TRUE(primo.contains(u"Ditta Fornitrice Srl"_s));

    EXPECT_TRUE(
        secondo.contains(u"La fattura ha 107143 righe: sono mostrate le righe da 251 a 500."_s))
        << secondo.left(2000).toStdString();
    EXPECT_TRUE(secondo.contains(u"\nArticolo 251\n"_s));
    EXPECT_TRUE(secondo.contains(u"\nArticolo 500\n"_s));
    EXPECT_FALSE(secondo.contains(u"\nArticolo 250\n"_s));
    EXPECT_FALSE(secondo.contains(u"\nArticolo 501\n"_s));
    EXPECT_TRUE(secondo.contains(u"Ditta Fornitrice Srl"_s));
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(parti[0].toLongLong(), 200 * 1024) << "KB in più: " << parti[0].toStdString();
#endif
}

TEST_F(FormVsXml3, Issue69_AnInvoiceWithinOnePieceShowsItsWholePageAsBefore)
{
    // One line short of a piece, as the tests here pass seven times the wanted line count to
    // fatturaGrande. Together with the small sample, it must render whole.
    const QByteArray casi[] = {fatturaEsempio(), fatturaGrande(7 * (mail::RighePerPezzo - 1))};
    for (const QByteArray& xml : casi) {
        for (const bool tabellare : {false, true}) {
            SCOPED_TRACE(xml.size());
            SCOPED_TRACE(tabellare);
            scrivi(m_xml, xml);
            QString intera;
            ASSERT_TRUE(mail::TrasformaXml(xml, leggi(foglio(tabellare)), intera).ok);
            TFormVsXml3 w;
            w.caricaETrasforma(m_xml, foglio(tabellare), QString(), false);
            // The rich edit holds the full transform result.
            EXPECT_EQ(control<QTextEdit>(w, "memOutput")->toPlainText(), intera);
            QTextBrowser atteso;
            // The expected page is a fresh browser loaded with the same HTML, so both go through
            // the same normalisation in toHtml.
            atteso.setHtml(intera);
            EXPECT_EQ(control<QTextBrowser>(w, "brsOutput")->toHtml(), atteso.toHtml());
            // No piece notice appears in a page that fits in one piece.
            EXPECT_FALSE(control<QTextBrowser>(w, "brsOutput")->toPlainText().contains(u"righe"_s));
        }
    }
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormVsXml3, Issue69_ASheetThatWritesNoPageShowsAPieceWithTheNoticeAbove)
{
    // The sheet outputs text, not HTML, so the piece goes to the rich edit with the notice as its
    // first line.
    scrivi(m_xml, fatturaGrande(7 * 300));
    const QString testo = percorso(u"testo.xsl"_s);
    scrivi(testo,
           "<xsl:stylesheet version=\"1.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output "
           "method=\"text\"/><xsl:template match=\"/\"><xsl:for-each "
           "select=\"//*[local-name()='Descrizione']\"><xsl:value-of select=\".\"/>"
           "<xsl:text>;</xsl:text></xsl:for-each></xsl:template></xsl:stylesheet>");
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, testo, QString(), false);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    const QString mostrato = control<QTextEdit>(w, "memOutput")->toPlainText();
    EXPECT_TRUE(mostrato.startsWith(
        u"La fattura ha 301 righe: sono mostrate le righe da 1 a 250.\nArticolo 1;Articolo 2;"_s))
        << mostrato.left(200).toStdString();
    EXPECT_TRUE(mostrato.endsWith(u";Articolo 250;"_s)) << mostrato.right(200).toStdString();
}

TEST_F(FormVsXml3, LineAndColumnInspector)
{
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    // Row 1, column 2 selects the second character of the XML declaration, the '?', so both spin
    // boxes count from 1.
    control<QSpinBox>(w, "SpinEdit_r")->setValue(1);
    control<QSpinBox>(w, "SpinEdit_c")->setValue(2);
    EXPECT_EQ(control<QLineEdit>(w, "Edit2")->text(),
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s);
    EXPECT_EQ(control<QLineEdit>(w, "Edit1")->text(), u"?"_s);
    EXPECT_EQ(control<QLabel>(w, "Label3")->text(), u"63"_s);
    // Column 0 clears the character fields, and a row past the end clears the line field.
    control<QSpinBox>(w, "SpinEdit_c")->setValue(0);
    EXPECT_TRUE(control<QLineEdit>(w, "Edit1")->text().isEmpty());
    EXPECT_TRUE(control<QLabel>(w, "Label3")->text().isEmpty());
    control<QSpinBox>(w, "SpinEdit_r")->setValue(9999);
    EXPECT_TRUE(control<QLineEdit>(w, "Edit2")->text().isEmpty());
}

TEST_F(FormVsXml3, AttachmentsOpenFromAPrivateFolderAndExportByteForByte)
{
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    // Attachments open from this folder under the program's temporary folder, not beside the
    // invoice.
    const QString cartella = base::cartelle().CartellaTmp + u"AllegatiFE/"_s;
    const QByteArray attesi[] = {allegatoPdf(), allegatoBinario(), allegatoTesto()};
    const QString nomi[] = {u"fattura.PDF"_s, u"dati.bin"_s, u"condizioni.TXT"_s};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        scegliRiga(w, r);
        control<QPushButton>(w, "Button_25_Vis")->click();
        // value(r) gives an empty string when fewer openings were recorded, so the ASSERT fails
        // cleanly instead of indexing past the end.
        ASSERT_EQ(m_aperti.value(r), cartella + nomi[r]);
        EXPECT_EQ(leggi(cartella + nomi[r]), attesi[r]);
    }
    // Nothing was written next to the invoice.
    EXPECT_FALSE(QFile::exists(percorso(u"condizioni.TXT"_s)));

    QStringList proposti;
    // The hook replaces the save dialog. It records title, name and proposed folder, and answers
    // with a path under the test folder.
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        proposti << r.titolo + u'|' + r.nome + u'|' + r.cartella;
        return percorso(u"esportato_"_s) + r.nome;
    };
    for (int r = 0; r < 3; ++r) {
        scegliRiga(w, r);
        control<QPushButton>(w, "Button_25_Exp")->click();
        EXPECT_EQ(leggi(percorso(u"esportato_"_s) + nomi[r]), attesi[r]) << r;
    }
    ASSERT_EQ(proposti.size(), 3);
    EXPECT_TRUE(proposti[0].startsWith(u"Salvare su:|fattura.PDF|"_s)) << proposti[0].toStdString();
    EXPECT_TRUE(proposti[0].contains(u"Scambio"_s));
    // The second export proposes the folder where the first was saved; the first proposal is a
    // folder whose path contains "Scambio".
    EXPECT_EQ(proposti[1], u"Salvare su:|dati.bin|"_s + m_dir.path());
    // The last export's full path is kept in the shared state.
    EXPECT_EQ(mail::ui::statoVsXml3().UltimoAllegatoEsportato,
              percorso(u"esportato_condizioni.TXT"_s));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormVsXml3, AnHtmlAttachmentOpensInTheProgramsViewerNotTheDesktops)
{
    const QByteArray pagina = "<html><script>document.write('x')</script><p>Listino</p></html>";
    QByteArray xml = fatturaEsempio();
    // Renames the binary attachment to an HTML page and swaps its base64 content, so the viewing
    // route for HTML is exercised.
    xml.replace("<NomeAttachment>dati.bin</NomeAttachment>",
                "<NomeAttachment>listino.html</NomeAttachment>");
    xml.replace(base64Righe(allegatoBinario()), base64Righe(pagina));
    scrivi(m_xml, xml);
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    scegliRiga(w, 1);
    QString mostrato;
    // The viewer is modal: the timer runs inside its loop, reads its text and closes it so the
    // click returns.
    QTimer::singleShot(0, [&] {
        if (auto* f = qobject_cast<mail::ui::TFormVistaHtml*>(QApplication::activeModalWidget())) {
            mostrato = f->browser()->toPlainText();
            f->reject();
        }
    });
    control<QPushButton>(w, "Button_25_Vis")->click();
    EXPECT_TRUE(mostrato.contains(u"Listino"_s)) << mostrato.toStdString();
    // Nothing went to the desktop, and the script's output is absent because the check is on
    // "Listino".
    EXPECT_TRUE(m_aperti.isEmpty());
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormVsXml3, MissingFilesAreReportedAndLeaveTheWindowEmpty)
{
    TFormVsXml3 w;
    w.caricaETrasforma(percorso(u"manca.xml"_s), foglio(false), QString(), false);
    // A second window covers the missing sheet; both messages arrive in order.
    TFormVsXml3 v;
    v.caricaETrasforma(m_xml, percorso(u"manca.xsl"_s), QString(), false);
    EXPECT_EQ(
        m_rec.texts(),
        (QStringList{u"Errore: File Xml non trovato ("_s + percorso(u"manca.xml"_s) + u")"_s,
                     u"Errore: File Xsl non trovato ("_s + percorso(u"manca.xsl"_s) + u")"_s}));
    EXPECT_TRUE(control<QTextBrowser>(v, "brsOutput")->toPlainText().isEmpty());
    // With only the sheet missing, the page is empty but the panel still names the invoice.
    EXPECT_EQ(control<QLabel>(v, "Panel_Xml")->text(), m_xml);
}

TEST_F(FormVsXml3, BrokenXmlIsReportedWithItsPlace)
{
    // The first 500 bytes leave the invoice unfinished, so parsing fails with a position.
    scrivi(m_xml, fatturaEsempio().left(500));
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_TRUE(m_rec.texts().first().contains(u" at "_s));
    // A failed parse leaves the attachments page off the tab bar.
    EXPECT_FALSE(control<QTabWidget>(w, "pgcStylesheets")
                     ->isTabVisible(control<QTabWidget>(w, "pgcStylesheets")
                                        ->indexOf(control<QWidget>(w, "Tab_Alleg"))));
}

namespace {

bool paginaVisibile(TFormVsXml3& w, const char* nome)
{
    auto* pagine = control<QTabWidget>(w, "pgcStylesheets");
    // indexOf gives -1 for a widget that is not a page, which counts as not visible.
    const int i = pagine->indexOf(control<QWidget>(w, nome));
    return i >= 0 && pagine->isTabVisible(i);
}

}  // namespace

// A sheet without "<html>" (mixed case included) has its result shown in the rich edit: rich
// text (RTF) as such, any other text as it stands. An empty result is reported and the pages
// still follow the kind of output.
TEST_F(FormVsXml3, Issue109_TheDocumentPageFollowsTheSheetsKindOfOutput)
{
    const QByteArray testa =
        "<xsl:stylesheet version=\"1.0\" "
        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
    const QByteArray numero = "<xsl:value-of select=\"//*[local-name()='Numero']\"/>";
    struct Caso {
        const char* nome;
        QByteArray foglio;
        QString mostrato;  // memOutput's plain text
        bool grassetto;    // its first character
        QStringList messaggi;
    };
    const std::vector<Caso> casi = {
        {"rtf",
         testa +
             "<xsl:output method=\"text\"/><xsl:template match=\"/\"><xsl:text>"
             "{\\rtf1\\ansi{\\b Fattura numero </xsl:text>" +
             numero + "<xsl:text>}\\par}</xsl:text></xsl:template></xsl:stylesheet>",
         u"Fattura numero FT-77"_s,
         true,
         {}},
        {"mixed-case html",
         testa +
             "<xsl:output method=\"text\"/><xsl:template match=\"/\">"
             "<xsl:text>&lt;Html&gt;&lt;b&gt;</xsl:text>" +
             numero +
             "<xsl:text>&lt;/b&gt;&lt;/Html&gt;</xsl:text></xsl:template>"
             "</xsl:stylesheet>",
         u"<Html><b>FT-77</b></Html>"_s,
         false,
         {}},
        {"empty",
         testa + "<xsl:output method=\"text\"/><xsl:template match=\"/\"/>"
                 "</xsl:stylesheet>",
         QString(),
         false,
         {u"Errore: Nella trasformazione"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString foglio = percorso(u"foglio.xsl"_s);
        scrivi(foglio, c.foglio);
        // The recorder is cleared per case, so each case's messages compare alone.
        m_rec.clear();
        TFormVsXml3 w;
        w.caricaETrasforma(m_xml, foglio, QString(), false);
        EXPECT_EQ(m_rec.texts(), c.messaggi);
        EXPECT_TRUE(paginaVisibile(w, "tabRTF"));
        EXPECT_FALSE(paginaVisibile(w, "tabHTML"));
        EXPECT_EQ(control<QTabWidget>(w, "pgcStylesheets")->currentWidget(),
                  control<QWidget>(w, "tabRTF"));
        auto* uscita = control<QTextEdit>(w, "memOutput");
        EXPECT_EQ(uscita->toPlainText(), c.mostrato);
        // A cursor's charFormat is that of the character before it. Moving one character reads the
        // first character's format, bold only for the RTF case.
        QTextCursor primo(uscita->document());
        primo.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(primo.charFormat().fontWeight() >= QFont::Bold, c.grassetto);
    }
}

// A parse error of the invoice or of the sheet shows the parser's reason and place in a message
// titled "Errore", as it stands: no beep, no error log.
TEST_F(FormVsXml3, Issue109_AParseErrorShowsInAnErrorMessageWithoutTheErrorLog)
{
    struct Caso {
        const char* nome;
        bool xmlRotto;
    };
    // Each case breaks one side: the invoice with the good sheet, or the good invoice with an
    // unfinished sheet.
    for (const Caso& c : {Caso{"invoice", true}, Caso{"sheet", false}}) {
        SCOPED_TRACE(c.nome);
        scrivi(m_xml, c.xmlRotto ? fatturaEsempio().left(500) : fatturaEsempio());
        const QString foglio = percorso(u"rotto.xsl"_s);
        scrivi(foglio,
               "<xsl:stylesheet version=\"1.0\" "
               "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template>");
        m_rec.clear();
        m_rec.beeps = 0;
        TFormVsXml3 w;
        w.caricaETrasforma(m_xml, c.xmlRotto ? this->foglio(false) : foglio, QString(), false);
        ASSERT_FALSE(m_rec.entries.empty());
        const auto& primo = m_rec.entries.front();
        EXPECT_EQ(primo.title, u"Errore"_s);
        // The title carries "Errore", so the text is the parser's reason without that prefix,
        // ending in line and column.
        EXPECT_FALSE(primo.text.startsWith(u"Errore"_s)) << primo.text.toStdString();
        EXPECT_TRUE(primo.text.contains(QRegularExpression(u" at \\d+,\\d+$"_s)))
            << primo.text.toStdString();
        EXPECT_EQ(m_rec.beeps, 0);
        // No local error log file may be created, and no beep counted.
        EXPECT_FALSE(QFile::exists(base::FileErroriLocale()));
        // Said once: an invoice that does not read is not transformed to say it again.
        EXPECT_EQ(m_rec.entries.size(), 1u);
    }
}

// Issue 109: beside an invoice that does not read, the sheet's page stayed blank while its
// panel named the sheet: its text shows, for a look at both.
TEST_F(FormVsXml3, Issue109_BesideAnInvoiceThatDoesNotReadTheSheetsTextShows)
{
    scrivi(m_xml, fatturaEsempio().left(500));
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    // Only the parse error is reported, and the sheet's text still fills its page.
    EXPECT_EQ(m_rec.entries.size(), 1u);
    EXPECT_EQ(control<QPlainTextEdit>(w, "memXSLT")->toPlainText(),
              QString::fromUtf8(leggi(foglio(false))));
    EXPECT_EQ(control<QLabel>(w, "Panel_Xsl")->text(), foglio(false));
}

namespace {

QString vsXml3PaginaCorrente(TFormVsXml3& w)
{
    return control<QTabWidget>(w, "pgcStylesheets")->currentWidget()->objectName();
}

}  // namespace

// The style sheet's page comes forward only once the sheet has been read and compiled: a sheet
// that is missing, not well formed or no sheet at all is said, and the page showing stays. A
// file named in another case than on disk is found.
TEST_F(FormVsXml3, Issue108_TheSheetsPageComesForwardOnlyForASheetThatReads)
{
    const QByteArray ministeriale = leggi(foglio(false));
    const QByteArray rotto =
        "<xsl:stylesheet version=\"1.0\" "
        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
        "<xsl:template match=\"/\">";
    const QByteArray pagina =
        "<?xml version=\"1.0\"?>\n<html>\n<body><p>Fattura</p></body>\n</html>";
    struct Caso {
        const char* nome;
        QString xmlChiesto;
        QString foglioSuDisco;  ///< written with contenuto; empty: no file
        QString foglioChiesto;
        QByteArray contenuto;
        QString messaggio;  ///< a pattern; empty: no message
        const char* pagina;
    };
    // Same name in another case. The window must find the file on disk, and the XML panel names
    // the file as it is on disk.
    const QString xmlAltroCaso = percorso(u"it01234567890_00001.XML"_s);
    const std::vector<Caso> casi = {
        {"missing",
         m_xml,
         QString(),
         percorso(u"manca.xsl"_s),
         {},
         u"^Errore: File Xsl non trovato \\("_s +
             QRegularExpression::escape(percorso(u"manca.xsl"_s)) + u"\\)$"_s,
         "tabXML"},
        {"names in another case", xmlAltroCaso, percorso(u"Foglio.xsl"_s),
         percorso(u"FOGLIO.XSL"_s), ministeriale, QString(), "tabHTML"},
        {"not well formed", m_xml, percorso(u"rotto.xsl"_s), percorso(u"rotto.xsl"_s), rotto,
         u"^Premature end of data in tag template line 2 at 2,\\d+$"_s, "tabDOM"},
        {"no sheet", m_xml, percorso(u"pagina.xsl"_s), percorso(u"pagina.xsl"_s), pagina,
         u"^document is not a stylesheet at 2,0$"_s, "tabDOM"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The missing case writes no file, so the sheet's absence is real.
        if (!c.foglioSuDisco.isEmpty())
            scrivi(c.foglioSuDisco, c.contenuto);
        m_rec.clear();
        TFormVsXml3 w;
        w.caricaETrasforma(c.xmlChiesto, c.foglioChiesto, QString(), false);
        const QString detti = m_rec.texts().join(u'|');
        if (c.messaggio.isEmpty())
            EXPECT_TRUE(detti.isEmpty()) << detti.toStdString();
        else
            EXPECT_TRUE(detti.contains(QRegularExpression(c.messaggio))) << detti.toStdString();
        EXPECT_EQ(vsXml3PaginaCorrente(w), QString::fromLatin1(c.pagina));
        // Panel and page checks need a sheet on disk.
        if (c.foglioSuDisco.isEmpty())
            continue;
        EXPECT_EQ(control<QLabel>(w, "Panel_Xml")->text(), m_xml);
        EXPECT_EQ(control<QLabel>(w, "Panel_Xsl")->text(), c.foglioSuDisco);
        // The sheet's text is there to look at, whatever is wrong with it.
        EXPECT_EQ(control<QPlainTextEdit>(w, "memXSLT")->toPlainText(),
                  QString::fromUtf8(c.contenuto));
        // The page holds the invoice's number only when the sheet read and compiled.
        EXPECT_EQ(control<QTextBrowser>(w, "brsOutput")->toPlainText().contains(u"FT-77"_s),
                  c.messaggio.isEmpty());
    }
}

// A file that is there but does not read is said so, and the page showing stays.
TEST_F(FormVsXml3, Issue108_AnInvoiceOrSheetThatDoesNotReadIsSaid)
{
    const QString sheet = percorso(u"foglio.xsl"_s);
    scrivi(sheet, leggi(foglio(false)));
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    struct Caso {
        const char* nome;
        QString chiuso;
        QString messaggio;
        const char* pagina;
    };
    const std::vector<Caso> casi = {
        {"invoice", m_xml, u"Errore: File Xml non leggibile ("_s + m_xml + u")"_s, "tabXML"},
        {"sheet", sheet, u"Errore: File Xsl non leggibile ("_s + sheet + u")"_s, "tabDOM"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ::chmod(QFile::encodeName(c.chiuso).constData(), 0);
        // The identity change happens in a child, since it cannot be undone and the parent must go
        // on.
        const testsupport::ChildOutcome figlio = testsupport::runInChild([&](QByteArray& report) {
            // Root ignores permission bits, so a root child switches to another user and group id
            // first. Exit code 2 reports that this failed.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                return 2;
            TFormVsXml3 w;
            w.caricaETrasforma(m_xml, sheet, QString(), false);
            report = (m_rec.texts().join(u'|') + u'#' + vsXml3PaginaCorrente(w) + u'#' +
                      control<QPlainTextEdit>(w, "memXSLT")->toPlainText())
                         .toUtf8();
            return 0;
        });
        ::chmod(QFile::encodeName(c.chiuso).constData(), 0644);
        ASSERT_TRUE(figlio.exited);
        ASSERT_EQ(figlio.exitCode, 0);
        // Beside an invoice that does not read, the sheet's text shows on its page.
        const QString testoFoglio = c.chiuso == m_xml ? QString::fromUtf8(leggi(sheet)) : QString();
        EXPECT_EQ(QString::fromUtf8(figlio.report),
                  c.messaggio + u'#' + QString::fromLatin1(c.pagina) + u'#' + testoFoglio);
    }
}

// The attachment buttons follow a click in the grid, on the row already current too: an XML
// file gone hides them, back again shows them.
TEST_F(FormVsXml3, Issue109_EveryClickInTheGridRefreshesTheAttachmentButtons)
{
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    w.show();
    auto* pagine = control<QTabWidget>(w, "pgcStylesheets");
    pagine->setCurrentWidget(control<QWidget>(w, "Tab_Alleg"));
    QApplication::processEvents();
    auto* griglia = control<QTableWidget>(w, "StringGrid_25");
    auto* vis = control<QPushButton>(w, "Button_25_Vis");
    // Clicks the centre of cell (0,0), the row already current, so a change of row cannot be what
    // refreshes the buttons.
    auto clic = [griglia] {
        const QRect r = griglia->visualRect(griglia->model()->index(0, 0));
        QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, r.center());
    };
    ASSERT_EQ(griglia->currentRow(), 0);
    EXPECT_FALSE(vis->isHidden());
    const QByteArray xml = leggi(m_xml);
    // With the XML file gone, the click must hide the buttons; writing it back and clicking again
    // shows them.
    ASSERT_TRUE(QFile::remove(m_xml));
    clic();
    EXPECT_TRUE(vis->isHidden());
    scrivi(m_xml, xml);
    clic();
    EXPECT_FALSE(vis->isHidden());
    EXPECT_FALSE(control<QPushButton>(w, "Button_25_Exp")->isHidden());
}

// The attachment grid's columns are fitted to their texts and stretched to the grid's width,
// also when the window grows.
TEST_F(FormVsXml3, Issue109_TheAttachmentColumnsFillTheGrid)
{
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    w.resize(1000, 700);
    w.show();
    auto* pagine = control<QTabWidget>(w, "pgcStylesheets");
    pagine->setCurrentWidget(control<QWidget>(w, "Tab_Alleg"));
    QApplication::processEvents();
    auto* griglia = control<QTableWidget>(w, "StringGrid_25");
    auto somma = [griglia] {
        int s = 0;
        for (int c = 0; c < griglia->columnCount(); ++c)
            s += griglia->columnWidth(c);
        return s;
    };
    // The column widths must add up to the viewport width, within a pixel of rounding.
    EXPECT_NEAR(somma(), griglia->viewport()->width(), 1);
    const int nome = griglia->columnWidth(0);
    // The first column is at least as wide as the longest attachment name.
    EXPECT_GE(nome, griglia->fontMetrics().horizontalAdvance(u"condizioni.TXT"_s));
    w.resize(1200, 700);
    QApplication::processEvents();
    EXPECT_NEAR(somma(), griglia->viewport()->width(), 1);
    // After growing the window, the columns again fill it and the first one widens.
    EXPECT_GT(griglia->columnWidth(0), nome);
}

TEST_F(FormVsXml3, ChangeFormatTwiceReturnsToTheFirstStyleSheetAndEscCloses)
{
    QStringList fogli;
    int aperture = 0;
    // Reads the sheet panel of the modal window, then queues the next run before clicking, so that
    // run fires in the modal loop of the window the click leads to. The third run closes with
    // Escape.
    std::function<void()> azione = [&] {
        auto* w = qobject_cast<TFormVsXml3*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        fogli << control<QLabel>(w, "Panel_Xsl")->text();
        if (++aperture < 3) {
            QTimer::singleShot(0, azione);
            control<QPushButton>(w, "Button_Cambio")->click();
        } else {
            QTest::keyClick(w, Qt::Key_Escape);
        }
    };
    QTimer::singleShot(0, azione);
    // This call blocks in the modal loop until the Escape.
    mail::ui::VisualizzaDocumentoElettronico(m_xml, false, QString(), false, true);
    // Each change of format switches between the non-tabular and tabular sheets, so two changes
    // return to the first.
    EXPECT_EQ(fogli, (QStringList{foglio(false), foglio(true), foglio(false)}));
    EXPECT_EQ(aperture, 3);
}

TEST_F(FormVsXml3, SignedInvoiceReachesTheViewerThroughTheInstalledHooks)
{
    mail::ui::installa();
    bool aperto = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TFormVsXml3*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        aperto = true;
        EXPECT_EQ(control<QLabel>(w, "Panel_Xml")->text(),
                  base::cartelle().CartellaTmp + u"Temp.xml"_s);
        EXPECT_EQ(control<QTableWidget>(w, "StringGrid_25")->rowCount(), 5);
        w->reject();
    });
    mail::VisualizzaFileFattura(firmati().der);
    EXPECT_TRUE(aperto);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

/// The source page of w, shown as a user opens it.
VistaSorgenteXml* vsXml3ApriSorgente(TFormVsXml3& w)
{
    // Showing the window, switching to the source tab and giving the view focus make key events
    // reach it. processEvents lets layout and scroll bars settle.
    w.show();
    control<QTabWidget>(w, "pgcStylesheets")->setCurrentWidget(control<QWidget>(w, "tabXML"));
    auto* vista = control<VistaSorgenteXml>(w, "memXML");
    vista->setFocus();
    QApplication::processEvents();
    return vista;
}

/// The plain-text editor the page was, over the same bytes.
void vsXml3ComeEditor(QPlainTextEdit& e, const QByteArray& byte)
{
    // No wrapping and read-only match how the view presents a file, so lines and pixels can be
    // compared one to one.
    e.setLineWrapMode(QPlainTextEdit::NoWrap);
    e.setReadOnly(true);
    e.setPlainText(QString::fromUtf8(byte));
}

// Issue 69: the source page was a plain-text editor holding the whole file decoded, twice
// over. The view that took its place shows a file as the editor did, line for line and
// pixel for pixel.
TEST_F(FormVsXml3, Issue69_ASmallFileShowsWhatThePlainTextEditorShowed)
{
    // A byte-order mark and CRLF line ends, then a tab and characters two, three and four bytes
    // long in UTF-8.
    QByteArray xml = "\xEF\xBB\xBF" + fatturaEsempioCrLf();
    xml.replace("Carta A4", "Carta A4\t\xC3\xA8 \xE2\x82\xAC \xF0\x9F\x93\x84 fine");
    scrivi(m_xml, xml);
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    VistaSorgenteXml* vista = vsXml3ApriSorgente(w);

    QPlainTextEdit prima;
    vsXml3ComeEditor(prima, xml);
    ASSERT_EQ(vista->righe(), prima.document()->blockCount());
    for (QTextBlock b = prima.document()->firstBlock(); b.isValid(); b = b.next())
        EXPECT_EQ(vista->testoRiga(b.blockNumber()), b.text()) << b.blockNumber();
    EXPECT_EQ(vista->font(), prima.font());
    // Same size, so scroll bars, viewport and grabbed pixels are comparable.
    prima.resize(vista->size());
    prima.show();
    QApplication::processEvents();
    EXPECT_EQ(vista->verticalScrollBar()->isVisible(), prima.verticalScrollBar()->isVisible());
    EXPECT_EQ(vista->horizontalScrollBar()->maximum(), prima.horizontalScrollBar()->maximum());
    EXPECT_EQ(vista->viewport()->size(), prima.viewport()->size());
    // The grabbed viewports must match pixel for pixel.
    EXPECT_TRUE(vista->viewport()->grab().toImage() == prima.viewport()->grab().toImage());
}

// Line ends, marks and broken sequences read as the editor read them: its lines, and any
// part of a line (the columns the line-and-column inspector shows).
TEST_F(FormVsXml3, Issue69_AnyBytesAreSplitAndDecodedAsTheEditorDid)
{
    // Fixed cases: an empty file, line ends alone and mixed, marks inside the file, sequences cut
    // at a line end, invalid sequences and an embedded NUL byte.
    std::vector<QByteArray> casi = {
        "",
        "\n",
        "a\r\nb\rc\n\rd\r",
        "\xEF\xBB\xBF<a/>\n\xEF\xBB\xBF<b/>",
        "x\xE2\x82\ny\xF0\x9F\x98",
        "\xC0\x80\xE0\x80\x80\xED\xA0\x80\xF4\x90\x80\x80\xFF\xFE",
        QByteArray("a\0b\tc", 5),
    };
    // Bytes drawn from the pieces of line ends and sequences, as a fuzzer would.
    const char alfabeto[] = "a\r\n\t\xC3\xA8\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xBF";
    // A linear congruential generator with a fixed seed, so the 300 cases are the same on every
    // run. Each length is seme % 40, 0 to 39 bytes.
    quint32 seme = 69;
    for (int i = 0; i < 300; ++i) {
        QByteArray b;
        for (int n = int(seme % 40); n > 0; --n) {
            seme = seme * 1103515245u + 12345u;
            // sizeof alfabeto - 1 leaves out the array's terminating NUL.
            b += alfabeto[(seme >> 16) % (sizeof alfabeto - 1)];
        }
        casi.push_back(b);
    }
    VistaSorgenteXml vista;
    for (const QByteArray& caso : casi) {
        SCOPED_TRACE(caso.toPercentEncoding().toStdString());
        vista.mostra(caso);
        QPlainTextEdit editor;
        vsXml3ComeEditor(editor, caso);
        ASSERT_EQ(vista.righe(), editor.document()->blockCount());
        for (QTextBlock b = editor.document()->firstBlock(); b.isValid(); b = b.next()) {
            ASSERT_EQ(vista.testoRiga(b.blockNumber()), b.text()) << b.blockNumber();
            // k runs up to the line's length inclusive, so every prefix of the line is checked,
            // the empty one and the whole line included.
            for (int k = 0; k <= b.text().size(); ++k)
                ASSERT_EQ(vista.testoRiga(b.blockNumber(), k), b.text().left(k)) << k;
        }
        // Selecting all must give back the file decoded as one string, line ends included.
        vista.selezionaTutto();
        EXPECT_EQ(vista.testoSelezionato(), QString::fromUtf8(caso));
    }
}

TEST_F(FormVsXml3, Issue69_TheSourceScrollsByKeysAndWheelAndReachesItsFirstAndLastLines)
{
    scrivi(m_xml, fatturaGrande(7000));
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    VistaSorgenteXml* vista = vsXml3ApriSorgente(w);
    const qint64 ultima = vista->righe() - 1;
    ASSERT_GT(ultima, 1000);
    const int pagina = vista->verticalScrollBar()->pageStep();
    ASSERT_GT(pagina, 5);
    QTest::keyClick(vista, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(vista->ultimaRigaVisibile(), ultima);
    // Ctrl+End shows the last page. For example, with 1500 lines and a page of 30, the last index
    // is 1499 and the first visible line is 1499 + 1 - 30 = 1470.
    EXPECT_EQ(vista->primaRigaVisibile(), ultima + 1 - pagina);
    // The last line shows whole.
    EXPECT_LT(vista->punto(ultima, 0).y() + vista->fontMetrics().height() / 2,
              vista->viewport()->height());
    QTest::keyClick(vista, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(vista->primaRigaVisibile(), 0);
    EXPECT_EQ(vista->testoRiga(0), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s);
    QTest::keyClick(vista, Qt::Key_End);
    EXPECT_EQ(vista->ultimaRigaVisibile(), ultima);
    QTest::keyClick(vista, Qt::Key_Home);
    EXPECT_EQ(vista->primaRigaVisibile(), 0);

    struct Passo {
        Qt::Key tasto;
        Qt::KeyboardModifiers modi;
        qint64 prima;
    };
    const Passo passi[] = {{Qt::Key_Down, Qt::NoModifier, 1},
                           {Qt::Key_PageDown, Qt::NoModifier, 1 + pagina},
                           {Qt::Key_Space, Qt::NoModifier, 1 + 2 * pagina},
                           {Qt::Key_Space, Qt::ShiftModifier, 1 + pagina},
                           {Qt::Key_PageUp, Qt::NoModifier, 1},
                           {Qt::Key_Up, Qt::NoModifier, 0},
                           {Qt::Key_Up, Qt::NoModifier, 0}};
    for (const Passo& p : passi) {
        QTest::keyClick(vista, p.tasto, p.modi);
        EXPECT_EQ(vista->primaRigaVisibile(), p.prima) << p.tasto;
    }

    QApplication::processEvents();
    QScrollBar* orizzontale = vista->horizontalScrollBar();
    EXPECT_GT(orizzontale->maximum(), 0);
    QTest::keyClick(vista, Qt::Key_Right);
    // One press of Right scrolls 20 pixels, and Left returns to 0.
    EXPECT_EQ(orizzontale->value(), 20);
    QTest::keyClick(vista, Qt::Key_Left);
    EXPECT_EQ(orizzontale->value(), 0);

    const QPointF centro = vista->viewport()->rect().center();
    // A delta of -120 is one notch down and scrolls by the application's wheel lines.
    QWheelEvent giu(centro, vista->viewport()->mapToGlobal(centro), {}, {0, -120}, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vista->viewport(), &giu);
    EXPECT_EQ(vista->primaRigaVisibile(), QApplication::wheelScrollLines());
    // Ctrl and the wheel make the text larger, as in the editor.
    const qreal dimensione = vista->font().pointSizeF();
    QWheelEvent ingrandisci(centro, vista->viewport()->mapToGlobal(centro), {}, {0, 120},
                            Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vista->viewport(), &ingrandisci);
    // Ctrl with a notch up adds one point to the font and leaves the first visible line where it
    // was.
    EXPECT_EQ(vista->font().pointSizeF(), dimensione + 1);
    EXPECT_EQ(vista->primaRigaVisibile(), QApplication::wheelScrollLines());
}

TEST_F(FormVsXml3, Issue69_ASelectionCopiesTheExactBytes)
{
    QByteArray xml = fatturaEsempioCrLf();
    xml.replace("Carta A4", "Carta A4 \xC3\xA8\xE2\x82\xAC");
    scrivi(m_xml, xml);
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    VistaSorgenteXml* vista = vsXml3ApriSorgente(w);
    QClipboard* appunti = QApplication::clipboard();

    QTest::keyClick(vista, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(vista, Qt::Key_C, Qt::ControlModifier);
    // Select all and copy give the file's exact text, CRLF included.
    EXPECT_EQ(appunti->text(), QString::fromUtf8(xml));

    // Where each line starts in the file, and the byte of a line's column.
    std::vector<qsizetype> inizi{0};
    for (qsizetype i = xml.indexOf("\r\n"); i >= 0; i = xml.indexOf("\r\n", i + 2))
        inizi.push_back(i + 2);
    // Byte offset of a column: decode the rest of the file from the line's start, take colonna
    // characters and re-encode. For example, a line starting "è€" at column 2 gives 2 + 3 = 5
    // bytes.
    const auto byteDi = [&](qint64 riga, qint64 colonna) {
        return inizi[size_t(riga)] +
               QString::fromUtf8(xml.mid(inizi[size_t(riga)])).left(colonna).toUtf8().size();
    };
    qint64 carta = -1;
    for (qint64 r = 0; r < vista->righe() && carta < 0; ++r)
        if (vista->testoRiga(r).contains(u"Carta A4"_s))
            carta = r;
    ASSERT_GT(carta, 3);
    const qint64 dopoEuro = vista->testoRiga(carta).indexOf(u"€"_s) + 1;

    QWidget* area = vista->viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, vista->punto(2, 3));
    QTest::mouseMove(area, vista->punto(carta, dopoEuro));
    QTest::mouseRelease(area, Qt::LeftButton, {}, vista->punto(carta, dopoEuro));
    QTest::keyClick(vista, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(appunti->text(),
              QString::fromUtf8(xml.mid(byteDi(2, 3), byteDi(carta, dopoEuro) - byteDi(2, 3))));
    EXPECT_TRUE(appunti->text().endsWith(u"Carta A4 è€"_s)) << appunti->text().toStdString();
    EXPECT_TRUE(appunti->text().contains(u"\r\n"_s));

    // Shift and a click carry the selection on from where it started.
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, vista->punto(carta + 1, 4));
    EXPECT_EQ(vista->testoSelezionato(),
              QString::fromUtf8(xml.mid(byteDi(2, 3), byteDi(carta + 1, 4) - byteDi(2, 3))));

    // A double click takes the word.
    const qint64 colonnaCarta = vista->testoRiga(carta).indexOf(u"Carta"_s);
    QTest::mouseDClick(area, Qt::LeftButton, {}, vista->punto(carta, colonnaCarta + 2));
    EXPECT_EQ(vista->testoSelezionato(), u"Carta"_s);

    // The context menu holds the editor's commands, with its words.
    QPlainTextEdit editor;
    vsXml3ComeEditor(editor, xml);
    editor.selectAll();
    QStringList attesi;
    std::unique_ptr<QMenu> menuEditor(editor.createStandardContextMenu());
    for (const QAction* a : menuEditor->actions())
        if (a->isVisible())
            attesi << a->text() + u'|' + QString::number(a->isEnabled());
    QStringList voci;
    // The popup runs its own loop, so the timer reads its entries and triggers the first, which
    // must copy the word the double click selected.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (const QAction* a : menu->actions())
            if (a->isVisible())
                voci << a->text() + u'|' + QString::number(a->isEnabled());
        menu->actions().front()->trigger();
        menu->close();
    });
    // Clearing the clipboard first shows that the menu itself copied "Carta".
    appunti->clear();
    const QPoint qui = vista->punto(1, 1);
    QContextMenuEvent evento(QContextMenuEvent::Mouse, qui, area->mapToGlobal(qui));
    QApplication::sendEvent(area, &evento);
    EXPECT_EQ(voci, attesi);
    EXPECT_EQ(appunti->text(), u"Carta"_s);
}

// A line of many thousand characters is measured and laid out in pieces as it comes on
// screen; a selection across pieces still copies its exact bytes.
TEST_F(FormVsXml3, Issue69_ALongLineShowsInPiecesAndCopiesExactly)
{
    QByteArray lunga;
    // Repeats ASCII, a two-byte, a three-byte sequence and a number until past 120000 bytes, all
    // on one line.
    for (int i = 0; lunga.size() < 120000; ++i)
        lunga += "ab\xC3\xA0\xE2\x82\xAC" + QByteArray::number(i) + ' ';
    QByteArray xml = fatturaEsempio();
    xml.replace("Carta A4", lunga);
    scrivi(m_xml, xml);
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    VistaSorgenteXml* vista = vsXml3ApriSorgente(w);
    qint64 riga = -1;
    for (qint64 r = 0; r < vista->righe() && riga < 0; ++r)
        if (vista->testoRiga(r).contains(u"ab"_s))
            riga = r;
    ASSERT_GE(riga, 0);
    const QString testo = QString::fromUtf8(xml.split('\n').value(int(riga)));
    ASSERT_EQ(vista->testoRiga(riga), testo);

    QScrollBar* orizzontale = vista->horizontalScrollBar();
    QWidget* area = vista->viewport();
    // Scrolls so the column sits mid-viewport, then returns its point after the layout has caught
    // up.
    const auto porta = [&](qint64 colonna) {
        orizzontale->setValue(orizzontale->value() + vista->punto(riga, colonna).x() -
                              area->width() / 2);
        QApplication::processEvents();
        return vista->punto(riga, colonna);
    };
    const qint64 da = 30000;
    const qint64 a = 80000;
    QTest::mouseClick(area, Qt::LeftButton, {}, porta(da));
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, porta(a));
    // The scroll position is far past 200000 pixels, so pieces of the line well beyond the first
    // are laid out.
    EXPECT_GT(orizzontale->value(), 200000);
    QTest::keyClick(vista, Qt::Key_C, Qt::ControlModifier);
    // Columns count UTF-16 units, so the copied text is the QString slice between them.
    EXPECT_EQ(QApplication::clipboard()->text(), testo.mid(da, a - da));

    // The far end of the line is reached, and the view is as wide as the line.
    orizzontale->triggerAction(QAbstractSlider::SliderToMaximum);
    QApplication::processEvents();
    const int fine = vista->punto(riga, testo.size()).x();
    EXPECT_GT(fine, area->width() / 2);
    // At the far end the line's end lies in the right half of the viewport and within it, so the
    // view is as wide as the line.
    EXPECT_LE(fine, area->width());
}

// The process that opens the large invoice for the test below: a fresh one, as a fork of
// this process would inherit Qt's painting threads without the threads themselves.
TEST_F(FormVsXml3, Issue69_SorgenteGrandeInUnAltroProcesso)
{
    const QString file = qEnvironmentVariable("VSXML3_FILE");
    // Runs only when the parent test below starts this binary with the file's path in the
    // environment.
    if (file.isEmpty())
        GTEST_SKIP() << "run by the test of a large invoice's source only";
    ::alarm(120);
    TFormVsXml3 w;
    w.caricaETrasforma(file, foglio(false), QString(), false);
    w.show();
    QApplication::processEvents();
    // The peak counts from here: the window already holds the file.
    QFile azzera(u"/proc/self/clear_refs"_s);
    ASSERT_TRUE(azzera.open(QIODevice::WriteOnly) && azzera.write("5") == 1);
    azzera.close();
    const qint64 prima = vsXml3PiccoKb();
    // The cap starts after the window holds the file, so only showing the source counts against
    // it.
    const rlim_t limite = rlim_t(vsXml3MemoriaVirtuale()) + (rlim_t(200) << 20);
    const rlimit r{limite, limite};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &r), 0);
    VistaSorgenteXml* vista = vsXml3ApriSorgente(w);
    // Each seen value takes at most 60 columns of a line.
    QStringList visto{vista->testoRiga(vista->primaRigaVisibile(), 60)};
    QTest::keyClick(vista, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    const qint64 ultima = vista->righe() - 1;
    visto << QString::number(vista->ultimaRigaVisibile() == ultima)
          << vista->testoRiga(ultima - 1, 60) << vista->testoRiga(ultima, 60);
    // The right end: of the one line, measured as far as it goes.
    QScrollBar* orizzontale = vista->horizontalScrollBar();
    orizzontale->triggerAction(QAbstractSlider::SliderToMaximum);
    QApplication::processEvents();
    const int destra = vista->punto(0, std::numeric_limits<qint64>::max()).x();
    visto << QString::number(orizzontale->value() == orizzontale->maximum() &&
                             (ultima > 0 || (destra > 0 && destra <= vista->viewport()->width())));
    QTest::keyClick(vista, Qt::Key_Home, Qt::ControlModifier);
    QApplication::processEvents();
    visto << QString::number(vista->primaRigaVisibile());
    // The report is the peak in kB, the line count and the seen values joined with '|'.
    const QByteArray rapporto = QByteArray::number(vsXml3PiccoKb() - prima) + ' ' +
                                QByteArray::number(vista->righe()) + ' ' +
                                visto.join(u'|').toUtf8();
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    QFile uscita(qEnvironmentVariable("VSXML3_RAPPORTO"));
    ASSERT_TRUE(uscita.open(QIODevice::WriteOnly));
    ASSERT_EQ(uscita.write(rapporto), rapporto.size());
}

// Issue 69: the source page of a 67 MB invoice took 5 s and 130 MB when first shown. The
// window already holds the file; showing its source, its first and its last line and the
// right end of the line, adds less than 50 MB, in a process whose address space may grow by
// 200 MB. Invoices are written as lines or all on one.
TEST_F(FormVsXml3, Issue69_TheSourceOfALargeInvoiceIsShownWithinBoundedMemory)
{
    // 50 MiB of bytes from a fixed pattern, embedded by fatturaGrande in the invoice.
    QByteArray dati(50 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < dati.size(); ++i)
        dati[i] = char((i * 131) % 251);
    const QByteArray righe = fatturaGrande(70, dati);
    // Freed early to keep the parent's memory down while the child runs.
    dati.clear();
    ASSERT_GT(righe.size(), 66 * 1024 * 1024);
    const QString testata = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;
    // The header is 38 characters followed by a line end, so mid(39) starts past both. When the
    // lines are joined by spaces, the first 60 columns are header, space, then what followed.
    const QString inUnaRiga = (testata + u' ' + QString::fromUtf8(righe.mid(39, 100))).left(60);
    // Lines ended by LF, all on one line, lines ended by CR alone.
    const struct {
        char fineRiga;
        qint64 righe;
        QString visto;
    } casi[] = {
        {'\n', righe.count('\n') + 1, testata + u"|1|</p:FatturaElettronica>||1|0"_s},
        {' ', 1, inUnaRiga + u"|1||"_s + inUnaRiga + u"|1|0"_s},
        {'\r', righe.count('\n') + 1, testata + u"|1|</p:FatturaElettronica>||1|0"_s},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(int(caso.fineRiga));
        QByteArray xml = righe;
        // Line ends become LF, a space or CR alone, the three cases the view must split.
        xml.replace('\n', caso.fineRiga);
        scrivi(m_xml, xml);
        xml.clear();
        QFile::remove(percorso(u"rapporto.txt"_s));
        QProcess figlio;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"VSXML3_FILE"_s, m_xml);
        env.insert(u"VSXML3_RAPPORTO"_s, percorso(u"rapporto.txt"_s));
        figlio.setProcessEnvironment(env);
        figlio.setProcessChannelMode(QProcess::MergedChannels);
        // Starts this same test binary filtered to the child test, a fresh process with its own
        // threads.
        figlio.start(QCoreApplication::applicationFilePath(),
                     {u"--gtest_filter=FormVsXml3.Issue69_SorgenteGrandeInUnAltroProcesso"_s});
        // 150 s outlasts the child's 120 s alarm, so a hung child ends before the wait runs out.
        ASSERT_TRUE(figlio.waitForFinished(150000));
        const QByteArray uscita = figlio.readAll();
        ASSERT_EQ(figlio.exitStatus(), QProcess::NormalExit) << uscita.toStdString();
        ASSERT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
        const QByteArray rapporto = leggi(percorso(u"rapporto.txt"_s));
        const QList<QByteArray> parti = rapporto.split(' ');
        ASSERT_GE(parti.size(), 3) << rapporto.toStdString() << uscita.toStdString();
        EXPECT_EQ(parti[1].toLongLong(), caso.righe);
        // The seen values begin after the two numbers and their two separating spaces.
        EXPECT_EQ(QString::fromUtf8(rapporto.mid(parti[0].size() + parti[1].size() + 2)),
                  caso.visto);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(parti[0].toLongLong(), 50 * 1024) << "KB in più: " << rapporto.toStdString();
#endif
    }
}

}  // namespace

namespace {

QString vsXml3TestoPdf(const QString& pdf)
{
    QProcess p;
    // -layout keeps columns apart on each line. A timeout gives an empty string.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// "Stampa" and "Anteprima di Stampa" of an invoice larger than the piece the page shows print
// every line of it in one job, the heading once and no notice of the pieces; a whole invoice
// prints as its page.
// Issue 109: the tabular sheet's tables are wider than the paper; the printout cut them at the
// page's edge, and the text past it was lost. Each sheet prints within the page, every word whole.
TEST_F(FormVsXml3, Issue109_EverySheetPrintsWithinThePage)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QByteArray xml = fatturaEsempio();
    xml.replace("Ditta Fornitrice Srl", "Ferramenta Rossi Giuseppe e Figli S.n.c. di Rossi Mario");
    scrivi(m_xml, xml);
    for (const bool tabellare : {false, true}) {
        SCOPED_TRACE(tabellare);
        TFormVsXml3 w;
        w.caricaETrasforma(m_xml, foglio(tabellare), QString(), false);
        const QString pdf = percorso(u"foglio.pdf"_s);
        QFile::remove(pdf);
        // The hook stands in for the print dialog, setting A4 and a PDF file; returning true goes
        // on to print.
        w.dialogoStampa = [&](QPrinter& p) {
            p.setPageSize(QPageSize(QPageSize::A4));
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        control<QPushButton>(w, "Button_St")->click();
        QProcess p;
        // -bbox prints each word with its box in the page's coordinates.
        p.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString testo = QString::fromUtf8(p.readAllStandardOutput());
        static const QRegularExpression parola(
            uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"_s);
        int parole = 0;
        QStringList testi;
        for (auto it = parola.globalMatch(testo); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ++parole;
            testi << m.captured(3);
            // 595.3 is the limit this check holds as the page's right edge.
            EXPECT_LE(m.captured(2).toDouble(), 595.3) << m.captured(3).toStdString();
        }
        // More than 20 words show the PDF held text at all.
        EXPECT_GT(parole, 20);
        EXPECT_TRUE(testi.contains(u"Ferramenta"_s)) << testi.join(u' ').toStdString();
    }
}

TEST_F(FormVsXml3, Issue107_PrintAndPreviewTakeEveryLineOfALargeInvoice)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    struct Caso {
        int righe;
        const char* pulsante;
    };
    // 600 lines exceed a piece for both print and preview. 40 lines fit in one piece.
    const std::vector<Caso> casi = {{600, "Button_St"}, {600, "Button_AntSt"}, {40, "Button_St"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.pulsante);
        SCOPED_TRACE(c.righe);
        scrivi(m_xml, fatturaGrande(7 * c.righe));
        TFormVsXml3 w;
        w.caricaETrasforma(m_xml, foglio(false), QString(), false);
        const QString pdf = percorso(u"stampa.pdf"_s);
        QFile::remove(pdf);
        int lavori = 0;
        // Counts jobs, so one print of all pieces is told apart from one print per piece.
        const auto suPdf = [&](QPrinter& p) {
            ++lavori;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
        };
        w.dialogoStampa = [&](QPrinter& p) {
            suPdf(p);
            return true;
        };
        // The preview hook emits paintRequested itself, as the dialog would when drawing.
        w.mostraAnteprima = [&](QPrintPreviewDialog& d) {
            suPdf(*d.printer());
            emit d.paintRequested(d.printer());
        };
        control<QPushButton>(w, c.pulsante)->click();
        EXPECT_EQ(lavori, 1);
        const QString testo = vsXml3TestoPdf(pdf);
        // Each line's number in its first column; the description may wrap its own number.
        static const QRegularExpression articolo(u"^\\s*(\\d+)\\s+Articolo\\b"_s,
                                                 QRegularExpression::MultilineOption);
        std::set<int> stampate;
        for (auto it = articolo.globalMatch(testo); it.hasNext();)
            stampate.insert(it.next().captured(1).toInt());
        // Duplicate numbers collapse in the set, so size, first and last together show each line
        // from 1 to c.righe printed once.
        EXPECT_EQ(stampate.size(), std::size_t(c.righe)) << testo.left(3000).toStdString();
        EXPECT_EQ(*stampate.begin(), 1);
        EXPECT_EQ(*stampate.rbegin(), c.righe);
        // The supplier's name prints as often as the screen page shows it, so a heading is not
        // repeated per piece.
        EXPECT_EQ(
            testo.count(u"Ditta Fornitrice Srl"_s),
            control<QTextBrowser>(w, "brsOutput")->toPlainText().count(u"Ditta Fornitrice Srl"_s));
        EXPECT_FALSE(testo.contains(u"sono mostrate le righe"_s));
        EXPECT_FALSE(testo.contains(u"Righe successive"_s));
    }
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

// The printout keeps every word of the page whole: the lines' heading "Descrizione" is not cut
// in two on paper, in a whole invoice and in a large one printed across its pieces.
TEST_F(FormVsXml3, Issue109_ThePrintoutBreaksNoWordInTwo)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    for (const int righe : {3, 600}) {
        SCOPED_TRACE(righe);
        scrivi(m_xml, fatturaGrande(7 * righe));
        TFormVsXml3 w;
        w.caricaETrasforma(m_xml, foglio(false), QString(), false);
        const QString pdf = percorso(u"stampa.pdf"_s);
        QFile::remove(pdf);
        w.dialogoStampa = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        control<QPushButton>(w, "Button_St")->click();
        const QString testo = vsXml3TestoPdf(pdf);
        ASSERT_FALSE(testo.isEmpty());
        // Every "Descrizio" on paper goes on to "ne" on its own line.
        EXPECT_GT(testo.count(u"Descrizione"_s), 0) << testo.left(3000).toStdString();
        // A word cut on paper would leave a "Descrizio" without its ending, so the two counts
        // differ.
        EXPECT_EQ(testo.count(u"Descrizio"_s), testo.count(u"Descrizione"_s))
            << testo.left(3000).toStdString();
    }
}

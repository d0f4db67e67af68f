#include "mail/documento_elettronico.h"
#include "mail/fattura_elettronica.h"
#include "mail/fattura_fixture.h"
#include "mail/ui/form_vista_html.h"
#include "mail/ui/form_vs_xml3.h"
#include "mail/ui/installa.h"
#include "report/scelta_file.h"
#include "support/child_process.h"
#include "support/control.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace fatturatest;
using mail::ui::TFormVsXml3;
using testsupport::control;

namespace {

/// Opens every item as a user would and checks it against the tree read whole.
void vsXml3ConfrontaAlbero(QTreeWidgetItem* item, const mail::NodoXml& nodo, int& confrontati)
{
    ++confrontati;
    EXPECT_EQ(item->text(0), nodo.testo);
    item->setExpanded(true);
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

class FormVsXml3 : public FatturaTest {
protected:
    void SetUp() override
    {
        FatturaTest::SetUp();
        m_xml = percorso(u"IT01234567890_00001.xml"_s);
        scrivi(m_xml, fatturaEsempio());
        report::serviziFile().apriUrl = [this](const QUrl& u) {
            m_aperti.append(u.toLocalFile());
            return true;
        };
    }

    QString foglio(bool tabellare) const { return mail::PercorsoFoglioStileFE(u"2"_s, tabellare); }

    static void scegliRiga(TFormVsXml3& w, int riga)
    {
        control<QTableWidget>(w, "StringGrid_25")->setCurrentCell(riga, 0);
    }

    QString m_xml;
    QStringList m_aperti;
};

TEST_F(FormVsXml3, ShowsSourceTreeStyleSheetRenderingAndAttachments)
{
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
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
    pagine->setCurrentIndex(3);
    QTest::keyClick(pagine, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pagine->currentWidget()->objectName(), u"Tab_Alleg"_s);
    pagine->setCurrentIndex(3);
    EXPECT_FALSE(pagine->isTabVisible(pagine->indexOf(control<QWidget>(w, "tabRTF"))));
    EXPECT_TRUE(pagine->isTabVisible(pagine->indexOf(control<QWidget>(w, "Tab_Alleg"))));

    const QString testo = control<QTextBrowser>(w, "brsOutput")->toPlainText();
    for (const QString& atteso : {u"FT-77"_s, u"Ditta Fornitrice Srl"_s, u"Carta A4"_s, u"122.00"_s,
                                  u"Condizioni & note"_s})
        EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString();

    auto* albero = control<QTreeWidget>(w, "trvDOM");
    ASSERT_EQ(albero->topLevelItemCount(), 1);
    EXPECT_TRUE(albero->topLevelItem(0)->text(0).startsWith(u"<#document>"_s));
    EXPECT_TRUE(albero->topLevelItem(0)->isExpanded());
    EXPECT_EQ(albero->currentItem(), albero->topLevelItem(0));

    auto* griglia = control<QTableWidget>(w, "StringGrid_25");
    ASSERT_EQ(griglia->rowCount(), 3);
    EXPECT_EQ(griglia->horizontalHeaderItem(3)->text(), u"Algoritmo "_s);
    EXPECT_EQ(griglia->item(0, 0)->text(), u"fattura"_s);
    EXPECT_EQ(griglia->item(0, 2)->text(), u"PDF"_s);
    EXPECT_EQ(griglia->item(1, 0)->text(), u"dati.bin"_s);
    EXPECT_EQ(griglia->item(2, 1)->text(), u"Condizioni & note"_s);
    EXPECT_TRUE(griglia->item(2, 4)->text().isEmpty());
}

TEST_F(FormVsXml3, Issue69_TreeItemsAreMadeAsTheyOpenAndTheSourceWhenItsPageIsShown)
{
    const QByteArray xml = fatturaGrande(7000);
    scrivi(m_xml, xml);
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    auto* sorgente = control<QPlainTextEdit>(w, "memXML");
    EXPECT_TRUE(sorgente->document()->isEmpty());

    auto* albero = control<QTreeWidget>(w, "trvDOM");
    ASSERT_EQ(albero->topLevelItemCount(), 1);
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
    EXPECT_GT(confrontati, 7000);

    control<QTabWidget>(w, "pgcStylesheets")->setCurrentWidget(control<QWidget>(w, "tabXML"));
    EXPECT_EQ(sorgente->toPlainText(), QString::fromUtf8(xml));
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
        const rlim_t limite = vsXml3MemoriaVirtuale() + (rlim_t(200) << 20);
        const rlimit r{limite, limite};
        if (::setrlimit(RLIMIT_AS, &r) != 0)
            return 120;
        QFile azzera(u"/proc/self/clear_refs"_s);
        if (!azzera.open(QIODevice::WriteOnly) || azzera.write("5") != 1)
            return 121;
        azzera.close();
        const qint64 prima = vsXml3PiccoKb();
        TFormVsXml3 w;
        w.caricaETrasforma(m_xml, foglioMinisteriale, QString(), false);
        auto* pagina = control<QTextBrowser>(w, "brsOutput");
        const QString primoPezzo = pagina->toPlainText();
        pagina->setFocus();
        QTest::keyClick(pagina, Qt::Key_Tab);
        QTest::keyClick(pagina, Qt::Key_Return);
        const QString secondoPezzo = pagina->toPlainText();
        // Peak, first page, second page and messages, apart.
        report = QByteArray::number(vsXml3PiccoKb() - prima) + '\x1e' + primoPezzo.toUtf8() +
                 '\x1e' + secondoPezzo.toUtf8() + '\x1e' + m_rec.texts().join(u'|').toUtf8();
        return 0;
    });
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
            EXPECT_EQ(control<QTextEdit>(w, "memOutput")->toPlainText(), intera);
            QTextBrowser atteso;
            atteso.setHtml(intera);
            EXPECT_EQ(control<QTextBrowser>(w, "brsOutput")->toHtml(), atteso.toHtml());
            EXPECT_FALSE(control<QTextBrowser>(w, "brsOutput")->toPlainText().contains(u"righe"_s));
        }
    }
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormVsXml3, Issue69_ASheetThatWritesNoPageShowsAPieceWithTheNoticeAbove)
{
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
    control<QSpinBox>(w, "SpinEdit_r")->setValue(1);
    control<QSpinBox>(w, "SpinEdit_c")->setValue(2);
    EXPECT_EQ(control<QLineEdit>(w, "Edit2")->text(),
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s);
    EXPECT_EQ(control<QLineEdit>(w, "Edit1")->text(), u"?"_s);
    EXPECT_EQ(control<QLabel>(w, "Label3")->text(), u"63"_s);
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
    const QString cartella = base::cartelle().CartellaTmp + u"AllegatiFE/"_s;
    const QByteArray attesi[] = {allegatoPdf(), allegatoBinario(), allegatoTesto()};
    const QString nomi[] = {u"fattura.PDF"_s, u"dati.bin"_s, u"condizioni.TXT"_s};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        scegliRiga(w, r);
        control<QPushButton>(w, "Button_25_Vis")->click();
        ASSERT_EQ(m_aperti.value(r), cartella + nomi[r]);
        EXPECT_EQ(leggi(cartella + nomi[r]), attesi[r]);
    }
    EXPECT_FALSE(QFile::exists(percorso(u"condizioni.TXT"_s)));

    QStringList proposti;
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
    EXPECT_EQ(proposti[1], u"Salvare su:|dati.bin|"_s + m_dir.path());
    EXPECT_EQ(mail::ui::statoVsXml3().UltimoAllegatoEsportato,
              percorso(u"esportato_condizioni.TXT"_s));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormVsXml3, AnHtmlAttachmentOpensInTheProgramsViewerNotTheDesktops)
{
    const QByteArray pagina = "<html><script>document.write('x')</script><p>Listino</p></html>";
    QByteArray xml = fatturaEsempio();
    xml.replace("<NomeAttachment>dati.bin</NomeAttachment>",
                "<NomeAttachment>listino.html</NomeAttachment>");
    xml.replace(base64Righe(allegatoBinario()), base64Righe(pagina));
    scrivi(m_xml, xml);
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    scegliRiga(w, 1);
    QString mostrato;
    QTimer::singleShot(0, [&] {
        if (auto* f = qobject_cast<mail::ui::TFormVistaHtml*>(QApplication::activeModalWidget())) {
            mostrato = f->browser()->toPlainText();
            f->reject();
        }
    });
    control<QPushButton>(w, "Button_25_Vis")->click();
    EXPECT_TRUE(mostrato.contains(u"Listino"_s)) << mostrato.toStdString();
    EXPECT_TRUE(m_aperti.isEmpty());
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormVsXml3, MissingFilesAreReportedAndLeaveTheWindowEmpty)
{
    TFormVsXml3 w;
    w.caricaETrasforma(percorso(u"manca.xml"_s), foglio(false), QString(), false);
    TFormVsXml3 v;
    v.caricaETrasforma(m_xml, percorso(u"manca.xsl"_s), QString(), false);
    EXPECT_EQ(
        m_rec.texts(),
        (QStringList{u"Errore: File Xml non trovato ("_s + percorso(u"manca.xml"_s) + u")"_s,
                     u"Errore: File Xsl non trovato ("_s + percorso(u"manca.xsl"_s) + u")"_s}));
    EXPECT_TRUE(control<QTextBrowser>(v, "brsOutput")->toPlainText().isEmpty());
    EXPECT_EQ(control<QLabel>(v, "Panel_Xml")->text(), m_xml);
}

TEST_F(FormVsXml3, BrokenXmlIsReportedWithItsPlace)
{
    scrivi(m_xml, fatturaEsempio().left(500));
    TFormVsXml3 w;
    w.caricaETrasforma(m_xml, foglio(false), QString(), false);
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_TRUE(m_rec.texts().first().contains(u" at "_s));
    EXPECT_FALSE(control<QTabWidget>(w, "pgcStylesheets")
                     ->isTabVisible(control<QTabWidget>(w, "pgcStylesheets")
                                        ->indexOf(control<QWidget>(w, "Tab_Alleg"))));
}

TEST_F(FormVsXml3, ChangeFormatTwiceReturnsToTheFirstStyleSheetAndEscCloses)
{
    QStringList fogli;
    int aperture = 0;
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
    mail::ui::VisualizzaDocumentoElettronico(m_xml, false, QString(), false, true);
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
        EXPECT_EQ(control<QTableWidget>(w, "StringGrid_25")->rowCount(), 3);
        w->reject();
    });
    mail::VisualizzaFileFattura(firmati().der);
    EXPECT_TRUE(aperto);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

}  // namespace

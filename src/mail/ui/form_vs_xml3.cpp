/*
 * Shows an electronic invoice in a tabbed dialog: its source text with a line and column
 * inspector, its element tree, the XSLT sheet, the transformed document and its attachments.
 * caricaETrasforma drives loading: it resolves both paths, reads the XML into a compact tree,
 * reads and checks the sheet, transforms and lists the attachments, each successful step bringing
 * its page forward. A large invoice is shown one piece at a time through m_pezzo, and the links in
 * the rendered page move between pieces, while printing a partial view renders the whole invoice
 * again. The source view and the tree's deeper levels are built only when first needed. The entry
 * functions run the window and, through the CambioFormatoOk flag in the shared state, reopen it
 * with the other sheet when the user asks to change format.
 */
#include "mail/ui/form_vs_xml3.h"

#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/testo_rtf.h"
#include "mail/archivio_fe.h"
#include "mail/fattura_elettronica.h"
#include "mail/ui/form_vista_html.h"
#include "mail/ui/vista_sorgente_xml.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/rtf.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "report/scelta_file.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextOption>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

// A framed label whose text the mouse can select and copy; the tree and sheet pages use it to show
// the path of the file they read.
QLabel* pannello(QWidget* parent, const QString& nome)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::StyledPanel);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// False when the file does not open or does not read to its end.
bool leggiByte(const QString& percorso, QByteArray& byte)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    byte = f.readAll();
    // readAll hands back whatever it got even when reading stops early, so success is judged by
    // the device's error state, not by the size of the bytes.
    return f.error() == QFileDevice::NoError;
}

// A page that does not apply leaves the tab bar, so no key can reach it.
void mostraPagina(QTabWidget* pagine, QWidget* pagina, const QString& titolo, int posizione,
                  bool visibile)
{
    // Inserting at qMin(posizione, count) keeps the index in range when earlier pages are off the
    // bar; e.g. position 3 with only two pages present lands at the end.
    const int i = pagine->indexOf(pagina);
    if (visibile && i < 0)
        pagine->insertTab(qMin(posizione, pagine->count()), pagina, titolo);
    else if (!visibile && i >= 0)
        pagine->removeTab(i);
    // A page not on the bar is hidden as well, so its widget shows nowhere.
    if (!visibile)
        pagina->hide();
}

}  // namespace

// One state for every window of this kind, created on first call; the StateReset built alongside
// it holds a callback that assigns a default-constructed value back to it.
StatoVsXml3& statoVsXml3()
{
    static const platform::StateReset reset{[] { statoVsXml3() = {}; }};
    static StatoVsXml3 s;
    return s;
}

// Builds the pages in order: source, tree, sheet and document go on the bar; the rich-text and
// attachments pages are created but left off, since mostraPagina adds them only when they apply.
TFormVsXml3::TFormVsXml3(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormVsXml3"_s);
    setWindowTitle(u"Visualizza Documento Elettronico"_s);
    auto* layout = new QVBoxLayout(this);
    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"pgcStylesheets"_s);
    layout->addWidget(m_pagine);

    // Source text with the line and column inspector.
    m_tabXml = new QWidget(m_pagine);
    m_tabXml->setObjectName(u"tabXML"_s);
    auto* lx = new QVBoxLayout(m_tabXml);
    m_memXml = new VistaSorgenteXml(m_tabXml);
    m_memXml->setObjectName(u"memXML"_s);
    lx->addWidget(m_memXml);
    auto* ispettore = new QHBoxLayout;
    auto* l1 = new QLabel(u"Riga"_s, m_tabXml);
    l1->setObjectName(u"Label1"_s);
    // Both spin boxes start at 0, which aggiornaIspettore treats as no line or no character.
    m_riga = base::ui::makeSpinBox(m_tabXml, u"SpinEdit_r"_s, 0, 9999999, 0);
    l1->setBuddy(m_riga);
    auto* l4 = new QLabel(u"Colonna"_s, m_tabXml);
    l4->setObjectName(u"Label4"_s);
    m_colonna = base::ui::makeSpinBox(m_tabXml, u"SpinEdit_c"_s, 0, 9999999, 0);
    l4->setBuddy(m_colonna);
    m_testoRiga = new QLineEdit(m_tabXml);
    m_testoRiga->setObjectName(u"Edit2"_s);
    m_carattere = new QLineEdit(m_tabXml);
    m_carattere->setObjectName(u"Edit1"_s);
    m_carattere->setReadOnly(true);
    m_carattere->setMaximumWidth(40);
    m_codice = new QLabel(m_tabXml);
    m_codice->setObjectName(u"Label3"_s);
    m_codice->setMinimumWidth(40);
    for (QWidget* w : std::initializer_list<QWidget*>{l1, m_riga, l4, m_colonna, m_testoRiga,
                                                      m_carattere, m_codice})
        ispettore->addWidget(w);
    lx->addLayout(ispettore);
    m_pagine->addTab(m_tabXml, u"XML sorgente"_s);

    m_tabDom = new QWidget(m_pagine);
    m_tabDom->setObjectName(u"tabDOM"_s);
    auto* ld = new QVBoxLayout(m_tabDom);
    m_dom = new QTreeWidget(m_tabDom);
    m_dom->setObjectName(u"trvDOM"_s);
    m_dom->setHeaderHidden(true);
    m_dom->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_panelXml = pannello(m_tabDom, u"Panel_Xml"_s);
    ld->addWidget(m_dom);
    ld->addWidget(m_panelXml);
    m_pagine->addTab(m_tabDom, u"XML"_s);

    m_tabXslt = new QWidget(m_pagine);
    m_tabXslt->setObjectName(u"tabXSLT"_s);
    auto* ls = new QVBoxLayout(m_tabXslt);
    m_memXslt = new QPlainTextEdit(m_tabXslt);
    m_memXslt->setObjectName(u"memXSLT"_s);
    m_memXslt->setReadOnly(true);
    m_memXslt->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_panelXsl = pannello(m_tabXslt, u"Panel_Xsl"_s);
    ls->addWidget(m_memXslt);
    ls->addWidget(m_panelXsl);
    m_pagine->addTab(m_tabXslt, u"XSLT Stylesheet"_s);

    m_tabHtml = new QWidget(m_pagine);
    m_tabHtml->setObjectName(u"tabHTML"_s);
    auto* lh = new QVBoxLayout(m_tabHtml);
    auto* comandi = new QHBoxLayout;
    m_cambio = base::ui::makeButton(m_tabHtml, u"Button_Cambio"_s, u"Cambia Formato"_s);
    m_cambio->setToolTip(
        u"Cambia il formato visualizzato della fattura xml da Ministeriale e Tabellare e viceversa"_s);
    m_stampa = base::ui::makeButton(m_tabHtml, u"Button_St"_s, u"Stampa"_s);
    m_stampa->setToolTip(u"Consente di stampare la FE"_s);
    m_anteprima = base::ui::makeButton(m_tabHtml, u"Button_AntSt"_s, u"Anteprima di Stampa"_s);
    m_anteprima->setToolTip(u"Consente di visualizzare Anteprima di Stampa della FE"_s);
    comandi->addWidget(m_cambio);
    comandi->addWidget(m_stampa);
    comandi->addWidget(m_anteprima);
    comandi->addStretch();
    lh->addLayout(comandi);
    m_browser = new QTextBrowser(m_tabHtml);
    m_browser->setObjectName(u"brsOutput"_s);
    // The invoice is outside text: its links are never followed.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    lh->addWidget(m_browser);
    m_pagine->addTab(m_tabHtml, u"Documento"_s);

    m_tabRtf = new QWidget(m_pagine);
    m_tabRtf->setObjectName(u"tabRTF"_s);
    auto* lr = new QVBoxLayout(m_tabRtf);
    m_memOutput = new QTextEdit(m_tabRtf);
    m_memOutput->setObjectName(u"memOutput"_s);
    m_memOutput->setReadOnly(true);
    lr->addWidget(m_memOutput);
    // Stays off the bar until trasforma finds output that is not HTML.
    m_tabRtf->hide();

    m_tabAlleg = new QWidget(m_pagine);
    m_tabAlleg->setObjectName(u"Tab_Alleg"_s);
    auto* la = new QVBoxLayout(m_tabAlleg);
    // Three rows are only a starting size: riempiAllegati sets the count from the attachments
    // found.
    m_griglia = new QTableWidget(3, 5, m_tabAlleg);
    m_griglia->setObjectName(u"StringGrid_25"_s);
    m_griglia->setHorizontalHeaderLabels({u"Nome allegato"_s, u"Descrizione del documento"_s,
                                          u"Formattazione"_s, u"Algoritmo "_s, u"Nome file"_s});
    report::ui::ImpostaGrigliaSg(m_griglia);
    m_griglia->horizontalHeader()->setDefaultSectionSize(144);
    m_griglia->verticalHeader()->setDefaultSectionSize(30);
    m_griglia->verticalHeader()->hide();
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    la->addWidget(m_griglia);
    auto* pulsanti = new QHBoxLayout;
    m_visAllegato = base::ui::makeButton(m_tabAlleg, u"Button_25_Vis"_s, u"Visualizza allegato"_s);
    m_visAllegato->setToolTip(u"Consente di visualizzare il file allegato"_s);
    m_espAllegato = base::ui::makeButton(m_tabAlleg, u"Button_25_Exp"_s, u"Esporta allegato"_s);
    m_espAllegato->setToolTip(u"Consente di esportare e salvare il file allegato"_s);
    pulsanti->addWidget(m_visAllegato);
    pulsanti->addWidget(m_espAllegato);
    pulsanti->addStretch();
    la->addLayout(pulsanti);
    la->addStretch();
    // Joins the bar only when riempiAllegati finds attachments.
    m_tabAlleg->hide();

    // The source text is loaded only the first time its page becomes current or the inspector
    // needs it; caricaETrasforma covers the case of the page already being current.
    connect(m_pagine, &QTabWidget::currentChanged, this, [this] {
        if (m_pagine->currentWidget() == m_tabXml)
            caricaSorgente();
    });
    // The tree grows one level per expansion, so a large invoice does not build every item up
    // front.
    connect(m_dom, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { riempiFigli(item); });
    connect(m_riga, &QSpinBox::valueChanged, this, [this] { aggiornaIspettore(); });
    connect(m_colonna, &QSpinBox::valueChanged, this, [this] { aggiornaIspettore(); });
    // Records the request in the shared state and closes; VisualizzaDocumentoElettronico reads the
    // flag and reopens the invoice with the other sheet.
    connect(m_cambio, &QPushButton::clicked, this, [this] {
        statoVsXml3().CambioFormatoOk = true;
        close();
    });
    // Only the links to the other pieces of a large invoice lead anywhere.
    connect(m_browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { mostraPezzo(PrimaRigaCollegamento(url.toString())); });
    connect(m_stampa, &QPushButton::clicked, this, [this] { stampa(); });
    connect(m_anteprima, &QPushButton::clicked, this, [this] { anteprimaStampa(); });
    // A click on the row already current refreshes them too: its file may have come back.
    connect(m_griglia, &QTableWidget::currentCellChanged, this,
            [this] { aggiornaPulsantiAllegati(); });
    connect(m_griglia, &QTableWidget::cellClicked, this, [this] { aggiornaPulsantiAllegati(); });
    // Resizes of the grid's viewport reach eventFilter, which refits the columns to the new width.
    m_griglia->viewport()->installEventFilter(this);
    connect(m_visAllegato, &QPushButton::clicked, this, [this] { visualizzaAllegato(); });
    connect(m_espAllegato, &QPushButton::clicked, this, [this] { esportaAllegato(); });

    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"FormVsXml3"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
    // Nothing saved yet: as wide as the main window, or the height of the screen.
    m_contratto->regolaCaricamento = [](shell::GeometriaForm& g, bool fileAperto) {
        // When fileAperto is true the geometry passed in is left as it is.
        if (fileAperto)
            return;
        const shell::AmbienteSchermo a = shell::ui::ambienteSchermo();
        // With setting 1 the window takes the main window's rectangle less 6 pixels on each side;
        // e.g. a 1920x1040 main window at 0,0 gives 1908x1028 placed at 6,6.
        if (base::impostazioni().AperturaFinestre == 1) {
            g = {.larghezza = a.principale.width() - 12,
                 .altezza = a.principale.height() - 12,
                 .alto = a.principale.y() + 6,
                 .sinistra = a.principale.x() + 6};
            return;
        }
        // Otherwise the width becomes 1050 on screens wider than that, the height is the screen's
        // less 45, and the window is centred across the work area; e.g. a work area 1920 wide with
        // width 1050 gives a left offset of 435.
        if (a.schermo.width() > 1050)
            g.larghezza = 1050;
        g.altezza = a.schermo.height() - 45;
        g.alto = a.areaLavoro.y();
        g.sinistra = a.areaLavoro.x() + std::max(0, (a.areaLavoro.width() - g.larghezza) / 2);
    };
    // No attachments are listed yet, so this hides both attachment keys.
    aggiornaPulsantiAllegati();
    // Printing and preview run through these two members; by default each opens the Qt dialog
    // modally, and printing goes ahead only when its dialog is accepted.
    dialogoStampa = [this](QPrinter& stampante) {
        QPrintDialog dialogo(&stampante, this);
        return dialogo.exec() == QDialog::Accepted;
    };
    mostraAnteprima = [](QPrintPreviewDialog& anteprima) { anteprima.exec(); };
}

// Loads and shows one invoice; a missing XML or XSL file stops with a message before anything is
// read, and the message names the path as asked, not as resolved.
void TFormVsXml3::caricaETrasforma(const QString& fileXml, const QString& fileXsl,
                                   const QString& nomeRisultato, bool salvaRisultato)
{
    // Data folders copied from Windows name their files in any case.
    m_fileXml = platform::findExistingPath(fileXml);
    m_fileXsl = platform::findExistingPath(fileXsl);
    setWindowTitle(base::statoRoutineVarie().PrefissoTitoli + u"Documento Elettronico : "_s +
                   QFileInfo(fileXml).completeBaseName());
    // A simplified invoice has a single style sheet and a root of its own.
    const auto& documento = serviziArchivioFE().DocumentoCorrenteFE;
    // DocumentoCorrenteFE may be empty, and so may its answer; either way the invoice counts as
    // ordinary.
    const std::optional<DocumentoFE> d = documento ? documento() : std::nullopt;
    m_semplificata = d && d->semplificataOk;
    m_cambio->setVisible(!m_semplificata);
    if (base::ErroreSeTrPiuTr(!QFileInfo(m_fileXml).isFile(), u"File Xml non trovato ("_s, fileXml,
                              u")"_s))
        return;
    m_panelXml->setText(m_fileXml);
    if (base::ErroreSeTrPiuTr(!QFileInfo(m_fileXsl).isFile(), u"File Xsl non trovato ("_s, fileXsl,
                              u")"_s))
        return;
    m_panelXsl->setText(m_fileXsl);
    // An invoice that does not read is said once: the transform would only say it again. The
    // sheet's text still shows on its page.
    const bool xmlLetto = caricaXml();
    // caricaXsl always runs so the sheet's text shows; with verifica false it skips the check and
    // returns false, so no transform follows an unreadable invoice.
    if (caricaXsl(xmlLetto) && xmlLetto)
        trasforma(nomeRisultato, salvaRisultato);
    // Attachments are listed whether or not the transform ran: they are taken from the XML bytes
    // caricaXml kept.
    riempiAllegati();
    // A page already current sends no currentChanged signal, so the source is loaded here in that
    // case.
    if (m_pagine->currentWidget() == m_tabXml)
        caricaSorgente();
}

// Clears every view of the previous invoice first, reads the file and builds the compact tree;
// returns true only when both succeed, then shows the root with its first level of children and
// brings the tree page forward.
bool TFormVsXml3::caricaXml()
{
    m_memXml->svuota();
    m_sorgenteCaricato = false;
    m_dom->clear();
    m_xml.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool letto = leggiByte(m_fileXml, m_xml);
    // The tree is built only from bytes that read to the end.
    const EsitoXml esito = letto ? AlberoXml(m_xml, m_albero) : EsitoXml{};
    QApplication::restoreOverrideCursor();
    if (!letto) {
        // A partial read is dropped, so later steps such as the attachment list see no XML.
        m_xml.clear();
        base::ErroreTrPiuTr(u"File Xml non leggibile ("_s, m_fileXml, u")"_s);
        return false;
    }
    if (!esito.ok) {
        base::MessaggioErrore(esito.errore);
        return false;
    }
    QTreeWidgetItem* primo = elementoAlbero(AlberoXmlCompatto::radice);
    m_dom->addTopLevelItem(primo);
    riempiFigli(primo);
    primo->setExpanded(true);
    m_dom->scrollToItem(primo, QAbstractItemView::PositionAtTop);
    m_dom->setCurrentItem(primo);
    m_pagine->setCurrentWidget(m_tabDom);
    return true;
}

// Loads the source view once per invoice: caricaXml clears the flag for the next one.
void TFormVsXml3::caricaSorgente()
{
    if (m_sorgenteCaricato)
        return;
    m_sorgenteCaricato = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_memXml->mostra(m_xml);
    QApplication::restoreOverrideCursor();
}

// Each item keeps its node index in UserRole; a node with children gets the expand arrow although
// none of its items exist yet.
QTreeWidgetItem* TFormVsXml3::elementoAlbero(int nodo) const
{
    auto* item = new QTreeWidgetItem(QStringList{m_albero.testo(nodo)});
    item->setData(0, Qt::UserRole, nodo);
    if (m_albero.primoFiglio(nodo) >= 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

// Runs once per item: ShowIndicator marks an item not yet filled and is replaced before filling,
// so a second expansion returns at once. The children are the node's first child and then its
// chain of siblings, until an index below zero.
void TFormVsXml3::riempiFigli(QTreeWidgetItem* item) const
{
    if (item->childCount() > 0 || item->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator)
        return;
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    QList<QTreeWidgetItem*> figli;
    for (int c = m_albero.primoFiglio(item->data(0, Qt::UserRole).toInt()); c >= 0;
         c = m_albero.fratello(c))
        figli.append(elementoAlbero(c));
    item->addChildren(figli);
}

// Reads the sheet and shows its text whatever follows, then judges from the raw text whether the
// output is HTML: only a literal <html> or <HTML> counts, so a sheet writing <Html> yields the
// rich-text page.
bool TFormVsXml3::caricaXsl(bool verifica)
{
    m_xsl.clear();
    if (!leggiByte(m_fileXsl, m_xsl)) {
        m_xsl.clear();
        base::ErroreTrPiuTr(u"File Xsl non leggibile ("_s, m_fileXsl, u")"_s);
        return false;
    }
    const QString testo = QString::fromUtf8(m_xsl);
    m_memXslt->setPlainText(testo);
    m_htmlOutput = testo.contains(u"<html>"_s) || testo.contains(u"<HTML>"_s);
    if (!verifica)
        return false;
    // The sheet's page comes forward only for a sheet that reads: otherwise the page showing
    // stays, with the sheet's text on its own page for a look at what is wrong.
    const EsitoXml esito = LeggiFoglioStile(m_xsl);
    if (!esito.ok) {
        base::MessaggioErrore(esito.errore);
        return false;
    }
    m_pagine->setCurrentWidget(m_tabXslt);
    return true;
}

// Resets the piece state so a new transform does not go on from a piece of the previous invoice.
void TFormVsXml3::trasforma(const QString& nomeRisultato, bool salvaRisultato)
{
    m_pezzo = {};
    QString risultato;
    if (!rendiPezzo(risultato))
        return;
    // An empty result is reported, and the pages still follow the kind of output.
    mostraPagina(m_pagine, m_tabHtml, u"Documento"_s, 3, m_htmlOutput);
    mostraPagina(m_pagine, m_tabRtf, u"Documento"_s, 3, !m_htmlOutput);
    if (m_htmlOutput) {
        // The rich edit keeps the HTML's text as well, though its page is off the bar.
        m_memOutput->setPlainText(risultato);
        m_browser->setHtml(risultato);
        m_pagine->setCurrentWidget(m_tabHtml);
    } else {
        // The rich edit shows rich text (RTF) as such, any other text as it stands.
        platform::RtfDocument rtf;
        // Text opening with {\rtf is encoded to CP1252 and parsed; if parsing fails it is shown as
        // plain text.
        if (risultato.trimmed().startsWith(u"{\\rtf"_s) &&
            platform::readRtf(platform::encodeCp1252(risultato.trimmed()), rtf).ok)
            base::ui::fillTextDocument(rtf, *m_memOutput->document());
        else
            m_memOutput->setPlainText(risultato);
        // A partial rendering gets the piece notice inserted at the very start of the document.
        if (!m_pezzo.intera())
            QTextCursor(m_memOutput->document()).insertText(AvvisoPezzo(m_pezzo) + u'\n');
        m_pagine->setCurrentWidget(m_tabRtf);
    }
    if (salvaRisultato) {
        // The result goes in UTF-8 to the path FilePaginaAiuto gives for this XML and name; a
        // write failure is reported with its message.
        const QString file = base::FilePaginaAiuto(m_fileXml, nomeRisultato);
        if (platform::Result r = platform::writeWholeFile(file, risultato.toUtf8()); !r)
            base::ErroreTrPiuTr(u"Impossibile scrivere "_s, file, u": "_s + r.message);
    }
}

// Transforms the current piece with the wait cursor shown; returns false only when the transform
// fails, so an empty result is reported yet the caller goes on. Only HTML output is wrapped by
// PaginaPezzo.
bool TFormVsXml3::rendiPezzo(QString& risultato)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const EsitoXml esito = TrasformaXml(m_xml, m_xsl, risultato, m_pezzo);
    QApplication::restoreOverrideCursor();
    if (!esito.ok) {
        base::MessaggioErrore(esito.errore);
        return false;
    }
    if (risultato.trimmed().isEmpty()) {
        base::ErroreTr(u"Nella trasformazione"_s);
        return true;
    }
    if (m_htmlOutput)
        risultato = PaginaPezzo(risultato, m_pezzo);
    return true;
}

// Ignores starts outside 0 to totale-1 and the piece already shown; e.g. with totale 500 and the
// first piece at 0, a link to 200 renders from there, while 500 or -1 does nothing. A failed or
// empty rendering puts the previous piece back, so m_pezzo matches what the page shows.
void TFormVsXml3::mostraPezzo(qint64 prima)
{
    if (prima < 0 || prima >= m_pezzo.totale || prima == m_pezzo.prima)
        return;
    const PezzoFattura mostrato = m_pezzo;
    m_pezzo.prima = prima;
    QString risultato;
    if (!rendiPezzo(risultato) || risultato.trimmed().isEmpty()) {
        m_pezzo = mostrato;
        return;
    }
    m_memOutput->setPlainText(risultato);
    m_browser->setHtml(risultato);
}

void TFormVsXml3::riempiAllegati()
{
    m_allegati = ElencaAllegati(
        m_xml, m_semplificata ? u"FatturaElettronicaSemplificata"_s : u"FatturaElettronica"_s);
    const int n = int(m_allegati.size());
    // The grid counts its title row too: three rows at first, three past an attachment
    // that finds no row for itself.
    int righe = 3;
    // Rows grow in steps of three; with the title row left out, 2 attachments give 2 rows, 3 give
    // 5 and 6 give 8.
    for (int i = 1; i <= n; ++i)
        if (i >= righe)
            righe = i + 3;
    m_griglia->setRowCount(righe - 1);
    // Drops the old items but keeps the header labels.
    m_griglia->clearContents();
    for (int i = 0; i < n; ++i) {
        const AllegatoFE& a = m_allegati[size_t(i)];
        const QStringList celle{a.NomeAttachment, a.DescrizioneAttachment, a.FormatoAttachment,
                                a.AlgoritmoCompressione, QString()};
        for (int c = 0; c < celle.size(); ++c)
            m_griglia->setItem(i, c, new QTableWidgetItem(celle[c]));
    }
    // The attachments page always goes last on the bar.
    mostraPagina(m_pagine, m_tabAlleg, u"Allegati"_s, m_pagine->count(), n > 0);
    if (n > 0) {
        adattaColonneAllegati();
        m_griglia->setCurrentCell(0, 0);
    }
    // Before the window is shown its height is not final; showEvent fits the grid then.
    if (isVisible())
        adattaAltezzaAllegati();
    aggiornaPulsantiAllegati();
}

void TFormVsXml3::adattaColonneAllegati()
{
    // Every column to its texts (at most 60 characters), then stretched to the grid's width.
    if (!m_allegati.empty())
        shell::ui::AdattaColonneSgMax(m_griglia, 0, -1, 0, -1, -1, 60, true);
}

// Every event is passed on after the refit; nothing is filtered out.
bool TFormVsXml3::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_griglia->viewport() && evento->type() == QEvent::Resize)
        adattaColonneAllegati();
    return QDialog::eventFilter(oggetto, evento);
}

void TFormVsXml3::adattaAltezzaAllegati()
{
    // As high as the attachments and two rows more, while the window leaves room for it;
    // otherwise the grid takes the room there is.
    const int altezza =
        (m_griglia->verticalHeader()->defaultSectionSize() + 3) * (int(m_allegati.size()) + 2);
    // With rows 30 high and 4 attachments the grid wants (30+3)*6 = 198 pixels, fixed at that only
    // if the window exceeds 198 plus the key's height plus 120; otherwise the fixed height is
    // lifted and the layout sizes the grid.
    if (altezza < height() - m_visAllegato->sizeHint().height() - 120) {
        m_griglia->setFixedHeight(altezza);
    } else {
        m_griglia->setMinimumHeight(0);
        m_griglia->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void TFormVsXml3::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The window has its size by now: the contract placed it when the show began.
    adattaAltezzaAllegati();
}

// The keys show only on a row that holds an attachment while the invoice file still exists, since
// both keys extract from that file.
void TFormVsXml3::aggiornaPulsantiAllegati()
{
    const int r = m_griglia->currentRow();
    const bool ok = r >= 0 && r < int(m_allegati.size()) && QFileInfo::exists(m_fileXml);
    m_visAllegato->setVisible(ok);
    m_espAllegato->setVisible(ok);
}

void TFormVsXml3::aggiornaIspettore()
{
    caricaSorgente();
    const int r = m_riga->value();
    const int c = m_colonna->value();
    // A line edit keeps no more than its 32767 characters.
    const QString riga = r >= 1 ? m_memXml->testoRiga(r - 1, qMax(c, 32767)) : QString();
    m_testoRiga->setText(riga);
    const QString carattere = c >= 1 && c <= riga.size() ? riga.mid(c - 1, 1) : QString();
    m_carattere->setText(carattere);
    m_codice->setText(carattere.isEmpty() ? QString() : QString::number(carattere[0].unicode()));
}

void TFormVsXml3::visualizzaAllegato()
{
    // Row r is passed on as r + 1, here and in esportaAllegato.
    const int r = m_griglia->currentRow();
    if (r < 0 || r >= int(m_allegati.size()))
        return;
    QString cartella;
    if (platform::Result c = CartellaAllegati(cartella); !c) {
        base::ErroreTrPiuTr(c.message, u" "_s, c.location);
        return;
    }
    // Any earlier file of that name is removed first, and after the export the file must exist
    // before it is opened.
    const QString file = cartella + u'/' + NomeFileAllegato(m_allegati[size_t(r)]);
    QFile::remove(file);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const platform::Result scritto = EsportaAllegato(m_fileXml, r + 1, file);
    QApplication::restoreOverrideCursor();
    if (!scritto || !QFileInfo::exists(file)) {
        base::ErroreTr(u"Nessun file da visualizzare"_s);
        return;
    }
    // A program received by mail is never started, a page never reaches the desktop's
    // browser: the user may export either on purpose.
    switch (ModoAperturaFile(file)) {
        case ModoApertura::Programma:
            base::ErroreTrPiuTr(u"L'allegato ["_s, QFileInfo(file).fileName(),
                                u"] è un programma e non viene aperto"_s);
            break;
        case ModoApertura::Interno:
            MostraFileHtml(file);
            break;
        case ModoApertura::Desktop:
            report::ApriFileShell(file);
            break;
    }
}

// The save dialog opens in the folder of the last exported attachment, or in the exchange folder
// the first time; the path is remembered only after the export succeeds.
void TFormVsXml3::esportaAllegato()
{
    const int r = m_griglia->currentRow();
    if (r < 0 || r >= int(m_allegati.size()))
        return;
    StatoVsXml3& s = statoVsXml3();
    const QString cartella = s.UltimoAllegatoEsportato.isEmpty()
                                 ? base::CartellaScambioEspansa()
                                 : QFileInfo(s.UltimoAllegatoEsportato).absolutePath();
    if (!report::ScegliFileStd(u"Salvare su:"_s, QString(), NomeFileAllegato(m_allegati[size_t(r)]),
                               cartella, QString(), u"Tutti|*.*"_s, QString(), QString(), true,
                               false))
        return;
    // ScegliFileStd leaves its choice in the shared file-choice state.
    const QString file = report::statoSceltaFile().FileScelto;
    if (platform::Result e = EsportaAllegato(m_fileXml, r + 1, file); !e) {
        base::ErroreTrPiuTr(e.message, u" "_s, file);
        return;
    }
    s.UltimoAllegatoEsportato = file;
}

void TFormVsXml3::stampa()
{
    QPrinter stampante;
    if (dialogoStampa(stampante))
        stampaDocumento(&stampante);
}

void TFormVsXml3::anteprimaStampa()
{
    QPrinter stampante;
    // The preview calls stampaDocumento each time it needs its pages.
    QPrintPreviewDialog dialogo(&stampante, this);
    connect(&dialogo, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { stampaDocumento(p); });
    mostraAnteprima(dialogo);
}

namespace {

// The page's narrower columns on paper break a word only where it cannot fit whole: a heading
// such as "Descrizione" is never cut in two.
void stampaSenzaSpezzare(const QTextDocument& documento, QPrinter* stampante)
{
    // Works on a clone, so wrap mode, width and margins never alter the document on screen.
    const std::unique_ptr<QTextDocument> copia(documento.clone());
    QTextOption opzioni = copia->defaultTextOption();
    opzioni.setWrapMode(QTextOption::WordWrap);
    copia->setDefaultTextOption(opzioni);
    // A page whose tables do not narrow to the paper's width is printed scaled down to it:
    // cut at the edge, what passed it would be lost.
    constexpr int punti = 96;
    const QSizeF carta = stampante->pageLayout().paintRectPixels(punti).size();
    // At 96 pixels per inch a 2 cm margin is about 75.6 pixels.
    const qreal margine = 2 / 2.54 * punti;
    const qreal utile = carta.width() - 2 * margine;
    copia->setTextWidth(utile);
    const qreal usata = copia->idealWidth();
    // E.g. a usable width of 600 with an ideal width of 900 gives factor 1.5: the margin grows by
    // about 113.4 and the page size becomes 1.5 times the paper.
    if (utile > 0 && usata > utile + 1) {
        const qreal fattore = usata / utile;
        QTextFrameFormat cornice = copia->rootFrame()->frameFormat();
        cornice.setMargin(cornice.margin() + margine * fattore);
        copia->rootFrame()->setFrameFormat(cornice);
        copia->setPageSize(carta * fattore);
    } else {
        // Width -1 undoes the trial width, so the page size is not set here.
        copia->setTextWidth(-1);
    }
    copia->print(stampante);
}

}  // namespace

void TFormVsXml3::stampaDocumento(QPrinter* stampante)
{
    // A whole invoice prints from the document the browser already holds.
    if (m_pezzo.intera()) {
        stampaSenzaSpezzare(*m_browser->document(), stampante);
        return;
    }
    // The page holds one piece of a large invoice: the printout takes the whole document,
    // without the notice and the links between the pieces.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString risultato;
    // No piece is passed here, so the whole invoice is rendered.
    const EsitoXml esito = TrasformaXml(m_xml, m_xsl, risultato);
    if (esito.ok && !risultato.trimmed().isEmpty()) {
        QTextDocument documento;
        // The printout uses the browser's default font, so it matches the screen's lettering.
        documento.setDefaultFont(m_browser->document()->defaultFont());
        documento.setHtml(risultato);
        stampaSenzaSpezzare(documento, stampante);
    }
    // The cursor is restored before any message box appears.
    QApplication::restoreOverrideCursor();
    if (!esito.ok)
        base::MostraErrore(esito.errore);
    else if (risultato.trimmed().isEmpty())
        base::ErroreTr(u"Nella trasformazione"_s);
}

void MostraDocumentoElettronico(const QString& fileXml, const QString& fileXsl,
                                const QString& nomeRisultato, bool salvaRisultato, bool modale)
{
    // With modale false the window is destroyed on return, right after loading: only the saved
    // output and the messages remain.
    TFormVsXml3 finestra(QApplication::activeWindow());
    finestra.caricaETrasforma(fileXml, fileXsl, nomeRisultato, salvaRisultato);
    if (modale)
        finestra.exec();
}

void VisualizzaDocumentoElettronico(const QString& fileXml, bool tabellare,
                                    const QString& nomeRisultato, bool salvaRisultato, bool modale)
{
    // Repeats while the format key was used: each pass clears the flag, shows the invoice with the
    // sheet FoglioStileFatturaXml picks for the current format, and flips the format for the next
    // pass; closing the window any other way ends the loop.
    base::ui::entryPoint([&] {
        bool t = tabellare;
        for (;;) {
            // Cleared before each window, so a true left by an earlier window cannot reopen this
            // one.
            statoVsXml3().CambioFormatoOk = false;
            MostraDocumentoElettronico(fileXml, FoglioStileFatturaXml(fileXml, t), nomeRisultato,
                                       salvaRisultato, modale);
            if (!statoVsXml3().CambioFormatoOk)
                return;
            t = !t;
        }
    });
}

}  // namespace mail::ui

/*
 * Shows a rich-text or plain-text file as printable pages in a modal dialog. A tab widget with its
 * tab bar hidden holds the editor that receives the file and a page view that lays out the
 * editor's document on the shared preview printer; the side panel picks height, width, zoom or
 * multi-page scaling, margins and the column/row grid, and prints. Data goes caricaFile → editor
 * document → RendiAnteprima (PagineTesto) → VistaPagine, and the view's cambiata signal comes back
 * through AggiornaPagineAnteprima, which copies the view's actual settings into the controls with
 * their signals blocked. Panel visibility changes only once pronta is set, which
 * MostraPaginaAnteprima does after loading and switching to the page tab. Printing and printer
 * set-up both work on stampanteAnteprima(), so a set-up change alters the pages shown.
 */
#include "report/ui/form_anteprima_st3.h"

#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/testo_rtf.h"
#include "platform/rtf.h"
#include "platform/text_file.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/pagine_testo.h"
#include "report/ui/vista_pagine.h"
#include "shell/ui/contratto_finestra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

QLabel* etichetta(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    return l;
}

}  // namespace

// The page view is built after the panel controls because it takes its first margins, grid and
// zoom from them: unchecked, 1 × 1 and 100.
TFormAnteprimaSt3::TFormAnteprimaSt3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"FormAnteprimaSt3"_s);
    setWindowTitle(u"Anteprima di stampa - "_s);

    auto* layout = new QHBoxLayout(this);
    m_pageControl1 = new QTabWidget(this);
    m_pageControl1->setObjectName(u"PageControl1"_s);
    // Index 0 is the editor and index 1 the page view; only code switches between them, and the
    // currentChanged handler relies on index 1 being the pages.
    m_pageControl1->tabBar()->hide();
    m_editor = new QTextEdit(m_pageControl1);
    m_editor->setObjectName(u"Editor"_s);
    QFont carattere(u"Courier New"_s);
    carattere.setStyleHint(QFont::TypeWriter);
    m_editor->document()->setDefaultFont(carattere);
    // Tab inserts a tab character into the text instead of moving the focus.
    m_editor->setTabChangesFocus(false);
    m_pageControl1->addTab(m_editor, QString());
    tabPreview = new QWidget(m_pageControl1);
    tabPreview->setObjectName(u"tabPreview"_s);
    auto* pagina = new QVBoxLayout(tabPreview);
    pagina->setContentsMargins(0, 0, 0, 0);
    m_pageControl1->addTab(tabPreview, QString());
    layout->addWidget(m_pageControl1, 1);

    // The side panel: the panel colour under the gradient bar, as the theme gives them.
    auto* pannello = new shell::ui::PannelloPulsanti(this);
    pannello->setObjectName(u"Panel1"_s);
    auto* lato = new QGridLayout;
    pannello->righe()->addLayout(lato);
    m_labelVisualizzare = etichetta(pannello, u"LabelVisualizzare"_s, u"Visualizzare: "_s);
    cbScaleMode = new QComboBox(pannello);
    cbScaleMode->setObjectName(u"cbScaleMode"_s);
    cbScaleMode->addItems({u"Altezza"_s, u"Larghezza"_s, u"Zoom"_s, u"Più pagine"_s});
    mnuMargins = new QCheckBox(pannello);
    mnuMargins->setObjectName(u"mnuMargins"_s);
    m_labelMargini = etichetta(pannello, u"LabelMargini"_s, u"Margini"_s);
    // Lets a click on the "Margini" text toggle the check box, through eventFilter.
    m_labelMargini->installEventFilter(this);
    m_labelZoom = etichetta(pannello, u"LabelZoom"_s, u"Zoom"_s);
    udZoom = base::ui::makeSpinBox(pannello, u"udZoom"_s, 1, 500, 100);
    m_labelColonne = etichetta(pannello, u"LabelColonne"_s, u"Colonne"_s);
    udCols = base::ui::makeSpinBox(pannello, u"udCols"_s, 1, 99, 1);
    m_labelRighe = etichetta(pannello, u"LabelRighe"_s, u"Righe"_s);
    udRows = base::ui::makeSpinBox(pannello, u"udRows"_s, 1, 99, 1);
    // Stays empty until AggiornaPagineAnteprima writes "Pag. n" into it.
    m_labelPagine = etichetta(pannello, u"LabelPagine"_s, QString());
    QPalette rosso = m_labelPagine->palette();
    rosso.setColor(QPalette::WindowText, Qt::red);
    m_labelPagine->setPalette(rosso);
    m_bitBtnStampa = base::ui::makeButton(pannello, u"BitBtnStampa"_s, u"&Stampa"_s);
    m_bitBtnImposta = base::ui::makeButton(pannello, u"BitBtnImposta"_s, u"Imposta"_s);
    m_bitBtnEsci = base::ui::makeButton(pannello, u"BitBtnEsci"_s, u"&Esci"_s);
    lato->addWidget(m_labelVisualizzare, 0, 0, 1, 2);
    lato->addWidget(cbScaleMode, 1, 0, 1, 2);
    lato->addWidget(mnuMargins, 2, 0);
    lato->addWidget(m_labelMargini, 2, 1);
    lato->addWidget(m_labelZoom, 3, 0);
    lato->addWidget(udZoom, 3, 1);
    lato->addWidget(m_labelColonne, 4, 0);
    lato->addWidget(udCols, 4, 1);
    lato->addWidget(m_labelRighe, 5, 0);
    lato->addWidget(udRows, 5, 1);
    lato->addWidget(m_labelPagine, 6, 0, 1, 2);
    lato->setRowStretch(7, 1);
    lato->addWidget(m_bitBtnStampa, 8, 0, 1, 2);
    lato->addWidget(m_bitBtnImposta, 9, 0, 1, 2);
    lato->addWidget(m_bitBtnEsci, 10, 0, 1, 2);
    layout->addWidget(pannello);

    eseguiDialogoStampa = [](QPrintDialog& dialogo) { return dialogo.exec() == QDialog::Accepted; };
    dialogoImpostaStampante = [this](QPrinter& stampante) {
        QPageSetupDialog dialogo(&stampante, this);
        return dialogo.exec() == QDialog::Accepted;
    };

    // The page view; its updates are held back while it is set up.
    m_jvPreviewDoc1 = new VistaPagine(tabPreview);
    m_jvPreviewDoc1->setObjectName(u"JvPreviewDoc1"_s);
    m_jvPreviewDoc1->setFocusPolicy(Qt::TabFocus);
    pagina->addWidget(m_jvPreviewDoc1);
    // The catch turns updates back on even when a set-up step throws, then rethrows.
    m_jvPreviewDoc1->setUpdatesEnabled(false);
    try {
        // Connected before the setters run, so any cambiata they emit already refreshes the
        // controls; with pronta still false, panel visibility is left alone.
        connect(m_jvPreviewDoc1, &VistaPagine::cambiata, this,
                &TFormAnteprimaSt3::AggiornaPagineAnteprima);
        m_jvPreviewDoc1->setMargini(mnuMargins->isChecked());
        m_jvPreviewDoc1->setColonneRighe(udCols->value(), udRows->value());
        m_jvPreviewDoc1->setZoom(udZoom->value());
        // The editor is still empty here, so m_pagine is 0 after this render.
        ImpostaPaginaAnteprima();
        // Combo indexes equal ModoScala values because the items were added in enum order; index 1
        // is page width.
        cbScaleMode->setCurrentIndex(Larghezza);
        impostaModo(Larghezza);
    } catch (...) {
        m_jvPreviewDoc1->setUpdatesEnabled(true);
        throw;
    }
    m_jvPreviewDoc1->setUpdatesEnabled(true);

    // activated comes only from the user, so the setCurrentIndex in AggiornaPagineAnteprima does
    // not run this handler again.
    connect(cbScaleMode, &QComboBox::activated, this, [this](int modo) {
        impostaModo(modo);
        AggiornaPagineAnteprima();
        AggiornaPannelloAnteprima();
    });
    // Outside Zoom mode the value is only kept; impostaModo applies it when Zoom is chosen.
    connect(udZoom, &QSpinBox::valueChanged, this, [this](int valore) {
        if (modoCorrente() == Zoom)
            m_jvPreviewDoc1->setZoom(valore);
    });
    // The view takes the grid it can show; the boxes then show what it took.
    const auto griglia = [this] {
        m_jvPreviewDoc1->setColonneRighe(udCols->value(), udRows->value());
        AggiornaPagineAnteprima();
    };
    connect(udCols, &QSpinBox::valueChanged, this, griglia);
    connect(udRows, &QSpinBox::valueChanged, this, griglia);
    connect(mnuMargins, &QCheckBox::toggled, m_jvPreviewDoc1, &VistaPagine::setMargini);
    connect(m_pageControl1, &QTabWidget::currentChanged, this, [this](int pagina) {
        // Each switch to the pages renders again, so edits made in the editor show up.
        paginaAttiva = pagina == 1;
        if (paginaAttiva)
            RendiAnteprima();
        AggiornaPannelloAnteprima();
    });
    connect(m_bitBtnStampa, &QPushButton::clicked, this, &TFormAnteprimaSt3::stampa);
    connect(m_bitBtnImposta, &QPushButton::clicked, this, &TFormAnteprimaSt3::impostaStampante);
    // Closing ends in done, which empties the editor.
    connect(m_bitBtnEsci, &QPushButton::clicked, this, &QWidget::close);

    new shell::ui::ContrattoFinestra(this, u"FormAnteprimaSt3"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
}

// Name and title are set before loading, so the title shows the file even when loading fails.
platform::Result TFormAnteprimaSt3::caricaFile(const QString& nomeFile)
{
    nomeDocumento = nomeFile;
    setWindowTitle(u"Anteprima di stampa - "_s + QFileInfo(nomeFile).fileName());
    platform::Result esito;
    // The suffix compares without case: "Report.TXT" loads as plain text, its lines joined with
    // '\n'; a failed read leaves the editor empty.
    if (QFileInfo(nomeFile).suffix().compare(u"txt"_s, Qt::CaseInsensitive) == 0) {
        QStringList righe;
        esito = platform::readTextLines(nomeFile, righe);
        m_editor->setPlainText(esito ? righe.join(u'\n') : QString());
    } else {
        platform::RtfDocument documento;
        esito = base::ui::loadRtfFile(nomeFile, documento);
        // The document is filled with whatever loadRtfFile produced, whether or not it succeeded.
        base::ui::fillTextDocument(documento, *m_editor->document());
    }
    m_editor->moveCursor(QTextCursor::Start);
    // The loaded text counts as unchanged.
    m_editor->document()->setModified(false);
    return esito;
}

// Lays out the editor's document on the shared printer. The page count is read before the layout
// is moved into the view, because after the move the local pointer is null.
void TFormAnteprimaSt3::RendiAnteprima()
{
    auto pagine = std::make_unique<PagineTesto>(*m_editor->document(), stampanteAnteprima());
    m_pagine = pagine->pagine();
    m_jvPreviewDoc1->impostaDocumento(std::move(pagine));
}

void TFormAnteprimaSt3::ImpostaPaginaAnteprima()
{
    // Margins go onto the printer before rendering, so the pages follow the current printer
    // set-up.
    MarginiStampaTesto(stampanteAnteprima());
    RendiAnteprima();
}

// Only std::exception is caught and counted as a failure; other exceptions propagate. Any failure
// shows the error box with the document name.
bool TFormAnteprimaSt3::stampaSu(QPrinter& stampante, int da, int a)
{
    bool riuscita = false;
    try {
        stampante.setDocName(nomeDocumento);
        riuscita = StampaTesto(*m_editor->document(), stampante, da, a);
    } catch (const std::exception&) {
        riuscita = false;
    }
    if (!riuscita)
        base::MostraErrore(u"Stampa non riuscita: "_s + nomeDocumento);
    return riuscita;
}

int TFormAnteprimaSt3::modoCorrente() const
{
    // ColonneRighe maps to PiuPagine; Larghezza, and any mode not listed, map to Larghezza.
    switch (m_jvPreviewDoc1->modo()) {
        case VistaPagine::Modo::Altezza:
            return Altezza;
        case VistaPagine::Modo::Zoom:
            return Zoom;
        case VistaPagine::Modo::ColonneRighe:
            return PiuPagine;
        case VistaPagine::Modo::Larghezza:
            break;
    }
    return Larghezza;
}

// Zoom sets the spin box's value before the mode, so the view opens at that zoom. Any index other
// than 0, 2 or 3 gives page width.
void TFormAnteprimaSt3::impostaModo(int modo)
{
    switch (modo) {
        case Altezza:
            m_jvPreviewDoc1->setModo(VistaPagine::Modo::Altezza);
            break;
        case Zoom:
            m_jvPreviewDoc1->setZoom(udZoom->value());
            m_jvPreviewDoc1->setModo(VistaPagine::Modo::Zoom);
            break;
        case PiuPagine:
            m_jvPreviewDoc1->setModo(VistaPagine::Modo::ColonneRighe);
            break;
        default:
            m_jvPreviewDoc1->setModo(VistaPagine::Modo::Larghezza);
            break;
    }
}

// The blockers stop the spin box and check box handlers from writing these values back into the
// view, which would emit cambiata again. They are released before the combo update, which emits no
// activated.
void TFormAnteprimaSt3::AggiornaPagineAnteprima()
{
    {
        const QSignalBlocker b1(udZoom);
        const QSignalBlocker b2(mnuMargins);
        const QSignalBlocker b3(udCols);
        const QSignalBlocker b4(udRows);
        udZoom->setValue(m_jvPreviewDoc1->zoom());
        mnuMargins->setChecked(m_jvPreviewDoc1->margini());
        udCols->setValue(m_jvPreviewDoc1->colonne());
        udRows->setValue(m_jvPreviewDoc1->righe());
    }
    cbScaleMode->setCurrentIndex(modoCorrente());
    m_labelPagine->setText(u"Pag. %1"_s.arg(m_pagine));
    // The row and column boxes appear only when the view shows more than one column: a 3 × 2 grid
    // shown as one column hides them.
    m_piuColonne = m_jvPreviewDoc1->colonneMostrate() > 1;
    AggiornaPannelloAnteprima();
}

void TFormAnteprimaSt3::AggiornaPannelloAnteprima()
{
    // While the window is set up, the panel keeps its default visibility.
    if (!pronta)
        return;
    const int modo = cbScaleMode->currentIndex();
    const bool zoom = modo == Zoom && paginaAttiva;
    m_labelZoom->setVisible(zoom);
    udZoom->setVisible(zoom);
    const bool piu = modo == PiuPagine && paginaAttiva && m_piuColonne;
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelColonne, udCols, m_labelRighe, udRows})
        w->setVisible(piu);
    m_labelVisualizzare->setVisible(paginaAttiva);
    cbScaleMode->setVisible(paginaAttiva);
}

void TFormAnteprimaSt3::stampa()
{
    base::ui::entryPoint([&] {
        RendiAnteprima();
        QPrinter& stampante = stampanteAnteprima();
        QPrintDialog dialogo(&stampante, this);
        dialogo.setPrintRange(QAbstractPrintDialog::AllPages);
        // The range is preset to 1..m_pagine; with no pages, range printing is turned off.
        if (m_pagine >= 1) {
            dialogo.setMinMax(1, m_pagine);
            dialogo.setFromTo(1, m_pagine);
            dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
        } else {
            dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
        }
        if (!eseguiDialogoStampa(dialogo))
            return;
        // Without a page range, 0, 0 asks stampaSu for all pages.
        const bool intervallo = dialogo.printRange() == QAbstractPrintDialog::PageRange;
        stampaSu(stampante, intervallo ? dialogo.fromPage() : 0, intervallo ? dialogo.toPage() : 0);
    });
}

void TFormAnteprimaSt3::impostaStampante()
{
    base::ui::entryPoint([&] {
        // The dialog's answer is ignored: the margins and pages are computed again either way.
        dialogoImpostaStampante(stampanteAnteprima());
        ImpostaPaginaAnteprima();
    });
}

bool TFormAnteprimaSt3::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_labelMargini && evento->type() == QEvent::MouseButtonRelease) {
        mnuMargins->toggle();
        // Consumes the release so the label does nothing else with it.
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormAnteprimaSt3::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The page view fits the pages to its final size once the window is laid out: the first
    // page's top in view after that.
    QTimer::singleShot(0, this, &TFormAnteprimaSt3::mostraInizio);
}

void TFormAnteprimaSt3::mostraInizio()
{
    // Moves to the top of the first page once the view has taken its final size.
    QScrollBar* barra = m_jvPreviewDoc1->verticalScrollBar();
    barra->setValue(barra->minimum());
}

void TFormAnteprimaSt3::done(int risultato)
{
    QDialog::done(risultato);
    // Runs after the dialog has closed, so the next file starts from an empty editor.
    m_editor->clear();
}

// Each call builds its own window. A load error is shown but the pages are still rendered,
// possibly empty. The set-up button is hidden. pronta is set only after the switch to the page
// tab, so AggiornaPagineAnteprima sets the controls and the panel once, in their final state.
void MostraPaginaAnteprima(const QString& nomeFile)
{
    base::ui::entryPoint([&] {
        TFormAnteprimaSt3 finestra(FinestraProprietaria());
        const platform::Result esito = finestra.caricaFile(nomeFile);
        if (!esito)
            base::MostraErrore(esito.message);
        finestra.RendiAnteprima();
        finestra.m_bitBtnImposta->hide();
        finestra.m_pageControl1->setCurrentIndex(1);
        finestra.paginaAttiva = true;
        finestra.pronta = true;
        finestra.AggiornaPagineAnteprima();
        finestra.setWindowTitle(base::AggiungiPrefissoTitolo(finestra.windowTitle()));
        finestra.exec();
    });
}

}  // namespace report::ui

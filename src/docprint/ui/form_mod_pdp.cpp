/*
 * Edits a print layout, held by reference, in a dialog with tabs: a dimensions page, one editable
 * grid for each grid type from 1 to NumGriglieEditor, and pages for images, codes and preferences.
 * The constructor only builds the controls; RiempiEditorLayout copies the layout into them and
 * records a snapshot of every grid row. prendiGriglie, through SalvaControlli, writes back only
 * the rows that differ from that snapshot. The row commands act on the row, column and grid type
 * held in the shared statoEditorLayout(), which AggiornaComandiGriglia sets whenever the current
 * cell or tab changes. Transform, font resize and import run through sulLayout, which takes the
 * grids back, runs the command and refills the grids.
 */
#include "docprint/ui/form_mod_pdp.h"

#include "archive/archivio.h"
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "base/ui/testo_dati.h"
#include "docprint/editor_layout.h"
#include "docprint/file_layout.h"
#include "docprint/print_layout.h"
#include "docprint/ui/legami_layout.h"
#include "docprint/ui/righe_mod_pdp.h"
#include "docprint/ui/scelte_mod_pdp.h"
#include "docprint/ui/schede_mod_pdp.h"
#include "docprint/valori_layout.h"
#include "report/scelta_file.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// A column is never fitted wider than this many characters.
constexpr int CaratteriMaxColonna = 45;

// Each call replaces the cell with a new item, which the table owns; it deletes any item set there
// before. A read-only cell loses only its editable flag and stays selectable.
void impostaCella(QTableWidget* g, int riga, int colonna, const QString& testo, bool modificabile)
{
    auto* cella = new QTableWidgetItem(testo);
    if (!modificabile)
        cella->setFlags(cella->flags() & ~Qt::ItemIsEditable);
    g->setItem(riga, colonna, cella);
}

// A cell that never received an item reads as an empty string, so it compares equal to a cell
// emptied by the user.
QString testoCella(const QTableWidget* g, int riga, int colonna)
{
    const QTableWidgetItem* cella = g->item(riga, colonna);
    return cella ? cella->text() : QString();
}

QStringList testiRiga(const QTableWidget* g, int riga)
{
    QStringList celle;
    for (int c = 0; c < g->columnCount(); ++c)
        celle << testoCella(g, riga, c);
    return celle;
}

// Replaces righe with the texts of every row of g, in order: grid row r ends up in righe[r]. This
// is the snapshot that rigaInvariata compares against.
void registraRighe(const QTableWidget* g, std::vector<QStringList>& righe)
{
    righe.clear();
    for (int r = 0; r < g->rowCount(); ++r)
        righe.push_back(testiRiga(g, r));
}

// What a column of the grids typically holds, by its heading: a value typed there later must
// not be cut because the layout's own values were shorter.
QString valoreTipico(const QString& titolo)
{
    // The order of the tests matters. "N." has two characters but returns "150" here, before the
    // two-character rule for measures is reached.
    if (titolo == u"N.")
        return u"150"_s;
    if (titolo.startsWith(u"Carattere"))
        return u"Courier New"_s;
    if (titolo.startsWith(u"Colore") || titolo.startsWith(u"Col."))
        return u"16777215"_s;
    if (titolo.startsWith(u"Allinea"))
        return u"103"_s;
    if (titolo.startsWith(u"Stile") || titolo.startsWith(u"Dim") || titolo == u"Disegno")
        return u"15"_s;
    if (titolo == u"Prefisso" || titolo == u"Suffisso")
        return u"Totale merce kg"_s;
    if (titolo == u"Disattiva" || titolo == u"Dis cb")
        return u"S"_s;
    // Measures in millimetres, with their decimals: L1, X1, Y1, S1, "X cb", "Spessore" ...
    if (titolo.size() == 2 || titolo.endsWith(u" cb") || titolo == u"Spessore")
        return u"888,88"_s;
    return {};
}

// Each column is first sized to its contents, then raised to the width of its heading or of its
// typical value plus a margin, then capped. For example, with an average character width of 7 px
// the cap is 315 px and the margin 14 px. A column whose contents are 40 px wide, with heading
// "X1" at 14 px and "888,88" at 42 px, becomes 56 px. The cap is applied last, so a heading wider
// than 45 characters is cut.
void adattaColonne(QTableWidget* g)
{
    g->resizeColumnsToContents();
    const QFontMetrics& fm = g->fontMetrics();
    const int massimo = fm.averageCharWidth() * CaratteriMaxColonna;
    // The room a cell and a heading leave around their text.
    const int margine = 2 * fm.averageCharWidth();
    for (int c = 0; c < g->columnCount(); ++c) {
        const QTableWidgetItem* titolo = g->horizontalHeaderItem(c);
        const QString testo = titolo ? titolo->text() : QString();
        const int minimo = std::max(g->horizontalHeader()->fontMetrics().horizontalAdvance(testo),
                                    fm.horizontalAdvance(valoreTipico(testo))) +
                           margine;
        g->setColumnWidth(c, std::min(std::max(g->columnWidth(c), minimo), massimo));
    }
}

}  // namespace

TFormModPdP::TFormModPdP(LayoutPdp& layout, const ContestoValori& c,
                         const archive::RecArchivio* controparte,
                         const archive::RecArchivio* articoli, QWidget* parent)
    : QDialog(parent),
      m_layout(layout),
      m_contesto(c),
      m_controparte(controparte),
      m_articoli(articoli),
      m_legami(std::make_unique<LegamiLayout>(layout))
{
    setObjectName(u"FormModPdP"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Modifica Parametri"_s));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Article slots whose name is blank are left out, so campiArticoli can be shorter than
    // NumSlotArticoli.
    for (int n = 1; n <= NumSlotArticoli; ++n) {
        const QString nome = NomeCampoArchivio(articoli, n);
        if (!nome.trimmed().isEmpty())
            m_dati.campiArticoli << nome;
    }
    // With no counterpart archive, elementoControparte and fotoControparte keep their defaults.
    if (controparte) {
        m_dati.elementoControparte = controparte->DAT.NomeElemento1s;
        m_dati.fotoControparte = controparte->DAT.GestFotoOk;
    }

    m_pagine = new SchedeModPdP(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    // Building the grids between "Dimensioni" and "Immagini" sets the tab order: Dimensioni, grids
    // 1 to NumGriglieEditor, Immagini, Codici, Preferenze. The pages take *m_legami, so m_legami
    // must exist before this line.
    m_pagine->addTab(PaginaDimensioni(*m_legami, m_pagine, m_controlli), u"Dimensioni"_s);
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo)
        costruisciGriglia(tipo);
    m_pagine->addTab(PaginaImmagini(*m_legami, m_pagine, m_dati, m_controlli), u"Immagini"_s);
    m_pagine->addTab(PaginaCodici(*m_legami, m_pagine, m_controlli), u"Codici"_s);
    m_pagine->addTab(PaginaPreferenze(*m_legami, m_pagine, m_dati), u"Preferenze"_s);
    ControlliTrasforma& tr = m_controlli.trasforma;
    // "Tutte" sits at index 0, so each grid type that follows has its own number as its index in
    // the combo.
    tr.tabella->addItem(u"Tutte"_s);
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo)
        tr.tabella->addItem(PaginaGriglia(tipo, statoEditorLayout().vendita).trimmed());

    m_taglia = base::ui::makeCheckBox(this, u"CheckBoxTaglia"_s, u"Taglia"_s);
    m_copia = base::ui::makeButton(this, u"ButtonCopiaRiga"_s, QString());
    m_aggiungi = base::ui::makeButton(this, u"ButtonAggiungiRiga"_s, QString());
    m_incolla = base::ui::makeButton(this, u"ButtonIncollaRighe"_s, u"Incolla righe"_s);
    m_incolla->setToolTip(u"Incolla le righe degli appunti dalla riga attiva in giù"_s);
    m_duplica = base::ui::makeButton(this, u"ButtonDuplicaRiga"_s, u"Duplica riga"_s);
    m_duplica->setToolTip(u"Copia la riga attiva nella prima riga libera"_s);
    m_cancella = base::ui::makeButton(this, u"ButtonCancellaRiga"_s, u"Cancella riga"_s);
    m_scegli = base::ui::makeButton(this, u"ButtonScegli"_s, u"Scegli..."_s);
    m_scegli->setToolTip(
        u"Sceglie carattere, stile, colore, allineamento o disegno della "
        u"cella (anche con doppio clic o F4)"_s);
    m_attiva = base::ui::makeButton(this, u"ButtonAttiva"_s, u"Disattiva"_s);
    m_tag = new QComboBox(this);
    m_tag->setObjectName(u"ComboBoxAus1"_s);
    m_tag->setToolTip(u"Inserisce il dato scelto nel prefisso della riga attiva"_s);
    m_tag->setMinimumContentsLength(24);
    m_tag->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const StatoEditorLayout& st = statoEditorLayout();
    m_tag->addItem(u"Dati del documento"_s);
    // Entry i+1 of the combo stands for primoAusiliario[i]; inserisciTag subtracts the 1. value(i)
    // gives an empty string when the second list is shorter.
    for (qsizetype i = 0; i < st.primoAusiliario.size(); ++i)
        m_tag->addItem(st.primoAusiliario[i] + u"  -  "_s + st.secondoAusiliario.value(i));

    auto* comandi = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_attiva, m_taglia, m_copia, m_aggiungi, m_incolla,
                                         m_duplica, m_cancella, m_scegli, m_tag})
        comandi->addWidget(w);
    comandi->addStretch(1);

    auto* pulsanti = new shell::ui::PannelloPulsanti(this);
    const TestiImporta importa = TestiComandoImporta(moduliPersonalizzati().ModuliPersonalizzatiOk);
    m_importa = base::ui::makeButton(pulsanti, u"ButtonImporta"_s, importa.comando);
    m_importa->setToolTip(importa.suggerimento);
    m_gemello = base::ui::makeButton(pulsanti, u"ButtonModuloPdf"_s, u"Modifica versione Pdf"_s);
    m_gemello->setToolTip(u"Salva questo modulo e modifica la sua versione per i Pdf"_s);
    // The button starts hidden; impostaGemelloPdf shows it when the layout has a separate PDF
    // version.
    m_gemello->hide();
    m_dimensioneMax = base::ui::makeCheckBox(pulsanti, u"CheckBoxDimensioneMax"_s,
                                             u"Visualizza la dimensione max dei dati"_s);
    m_conferma = base::ui::makeButton(pulsanti, u"BitBtnOk"_s, u"&Conferma"_s);
    m_annulla = base::ui::makeButton(pulsanti, u"BitBtnAnnulla"_s, u"&Annulla"_s);
    m_conferma->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_importa, m_gemello, m_dimensioneMax})
        pulsanti->righe()->addWidget(w);
    pulsanti->righe()->addStretch(1);
    pulsanti->righe()->addWidget(m_conferma);
    pulsanti->righe()->addWidget(m_annulla);

    auto* principale = new QVBoxLayout(this);
    principale->addWidget(m_pagine, 1);
    principale->addLayout(comandi);
    principale->addWidget(pulsanti);
    resize(1000, 640);

    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"FormModPdP"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);

    connect(m_taglia, &QCheckBox::toggled, this, [this] { aggiornaTestiAppunti(); });
    connect(m_copia, &QPushButton::clicked, this, [this] { copiaRiga(false); });
    connect(m_aggiungi, &QPushButton::clicked, this, [this] { copiaRiga(true); });
    connect(m_incolla, &QPushButton::clicked, this, &TFormModPdP::IncollaClick);
    connect(m_duplica, &QPushButton::clicked, this, &TFormModPdP::DuplicaClick);
    connect(m_cancella, &QPushButton::clicked, this, &TFormModPdP::CancellaClick);
    connect(m_scegli, &QPushButton::clicked, this, [this] { (void)ScegliClick(); });
    connect(m_attiva, &QPushButton::clicked, this, &TFormModPdP::attivaRiga);
    connect(m_tag, &QComboBox::activated, this, [this] { inserisciTag(); });
    connect(tr.comando, &QPushButton::clicked, this, &TFormModPdP::TrasformaClick);
    connect(tr.comandoCaratteri, &QPushButton::clicked, this, &TFormModPdP::CaratteriClick);
    connect(m_importa, &QPushButton::clicked, this, &TFormModPdP::ImportaClick);
    // The flag is set in the shared state before conferma runs, so it is already set when the
    // dialog is accepted.
    connect(m_gemello, &QPushButton::clicked, this, [this] {
        statoEditorLayout().apriGemello = true;
        conferma();
    });
    // The paste command follows what the clipboard holds; the focus stays where it is.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        const StatoEditorLayout& s = statoEditorLayout();
        m_incolla->setEnabled(
            ComandiAbilitati(s.rigaGriglia, s.colonnaGriglia, s.tipoGriglia, false).righe &&
            AppuntiIncollabili(s.tipoGriglia));
    });
    // The grid whose tab is shown becomes the target of the commands. currentRow()+1 turns the
    // 0-based row into the 1-based row kept in the state, and -1 for "no row" into 0. A tab
    // without a grid passes 0, 0, 0, which leaves no grid as the target.
    connect(m_pagine, &QTabWidget::currentChanged, this, [this] {
        // The row commands follow the page shown.
        for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo) {
            const QTableWidget* g = griglia(tipo);
            if (paginaGriglia(tipo) == m_pagine->currentWidget()) {
                AggiornaComandiGriglia(g->currentRow() + 1, g->currentColumn(), tipo);
                return;
            }
        }
        AggiornaComandiGriglia(0, 0, 0);
    });
    connect(m_conferma, &QPushButton::clicked, this, &TFormModPdP::conferma);
    connect(m_annulla, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the captions for the current Taglia state and the command state for "no grid", before
    // any grid has a current cell.
    aggiornaTestiAppunti();
    AggiornaComandiGriglia(0, 0, 0);
}

TFormModPdP::~TFormModPdP() = default;

void TFormModPdP::impostaDimensioneMax(bool si)
{
    m_dimensioneMax->setChecked(si);
}

bool TFormModPdP::dimensioneMax() const
{
    return m_dimensioneMax->isChecked();
}

void TFormModPdP::impostaNomeFile(const QString& nomeBase)
{
    m_controlli.titolo->setToolTip(nomeBase.section(u' ', 0, 0, QString::SectionSkipEmpty));
}

void TFormModPdP::impostaGemelloPdf(bool distinto)
{
    m_gemello->setVisible(distinto);
}

// Types run from 1 to NumGriglieEditor, so index 0 of m_griglie and m_pagineGriglie is never
// filled. Any other type gives null, which callers such as AggiornaComandiGriglia and attivaRiga
// test.
QTableWidget* TFormModPdP::griglia(int tipo) const
{
    return tipo >= 1 && tipo <= NumGriglieEditor ? m_griglie[std::size_t(tipo)] : nullptr;
}

QWidget* TFormModPdP::paginaGriglia(int tipo) const
{
    return tipo >= 1 && tipo <= NumGriglieEditor ? m_pagineGriglie[std::size_t(tipo)] : nullptr;
}

void TFormModPdP::costruisciGriglia(int tipo)
{
    auto* g = new base::ui::GrigliaModificabile(m_pagine);
    g->setObjectName(u"StringGrid"_s + QString::number(tipo));
    const QStringList titoli = RigaTitoliGriglia(tipo);
    g->setColumnCount(int(titoli.size()));
    g->setHorizontalHeaderLabels(titoli);
    // The grid gets RigheGriglia(tipo)-1 rows.
    g->setRowCount(RigheGriglia(tipo) - 1);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    report::ui::ImpostaGrigliaSg(g);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter is installed on the table and on its viewport, because mouse double clicks reach
    // the viewport while key presses reach the table.
    g->installEventFilter(this);
    g->viewport()->installEventFilter(this);
    m_griglie[std::size_t(tipo)] = g;
    // The signal gives a 0-based row, or -1 when there is none; adding 1 gives the 1-based row
    // that the commands expect, with 0 meaning none.
    connect(g, &QTableWidget::currentCellChanged, this, [this, tipo](int riga, int colonna) {
        AggiornaComandiGriglia(riga + 1, colonna, tipo);
    });
    const QString titolo = PaginaGriglia(tipo, statoEditorLayout().vendita);
    QWidget* pagina = g;
    // The type 5 grid sits inside a group box whose title names the counterpart archive.
    // m_pagineGriglie keeps the widget actually placed in the tab (the group for type 5), because
    // the tab handler and TrovaVoceNelPunto compare and select tabs by that widget.
    if (tipo == 5) {
        auto* gruppo = new QGroupBox(
            u"Campi dell'anagrafica "_s + titolo + u" da stampare nel documento"_s, m_pagine);
        gruppo->setObjectName(u"GroupAnagrafica"_s);
        g->setParent(gruppo);
        (new QVBoxLayout(gruppo))->addWidget(g);
        pagina = gruppo;
    }
    m_pagineGriglie[std::size_t(tipo)] = pagina;
    m_pagine->addTab(pagina, titolo);
}

// Returning true swallows the event, so the cell editor does not open over the chooser. Returning
// false leaves the event to the default handling, including in-place editing.
bool TFormModPdP::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A double click or F4 on a cell with a chooser opens the chooser, not the cell's editor.
    const bool doppio = evento->type() == QEvent::MouseButtonDblClick;
    const bool tasto =
        evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F4;
    if (!doppio && !tasto)
        return false;
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo) {
        QTableWidget* g = griglia(tipo);
        if (oggetto != g && oggetto != g->viewport())
            continue;
        if (doppio) {
            const QModelIndex i =
                g->indexAt(static_cast<QMouseEvent*>(evento)->position().toPoint());
            // A double click outside any cell (empty area below the rows) is passed on untouched.
            if (!i.isValid())
                return false;
            g->setCurrentCell(i.row(), i.column());
        }
        // For F4 the check uses the current cell. For a double click it uses the cell just made
        // current under the pointer.
        if (SceltaColonna(tipo, g->currentColumn()) == SceltaCella::Nessuna)
            return false;
        (void)ScegliClick();
        return true;
    }
    return false;
}

// Types 6, 7 and 8, and any type not listed, have no default name and show an empty string when
// the layout has no text.
QString TFormModPdP::nomeRiga(int tipo, int riga) const
{
    switch (tipo) {
        case 1:
            return NomeTestata(m_contesto, riga);
        case 2:
            return NomeDatoAgg(m_contesto, riga);
        case 3:
            return NomeDettaglio(m_contesto, riga);
        case 4:
            return NomeTotale(m_contesto, riga);
        case 5:
            return NomeCampoArchivio(m_controparte, riga);
        case 9:
            return NomeCampoArchivio(m_articoli, riga);
        case 10:
            return NomeElettronico(riga);
        default:
            return {};
    }
}

void TFormModPdP::riempiGriglia(int tipo)
{
    QTableWidget* g = griglia(tipo);
    // The blocker stops currentCellChanged from firing while every cell is replaced, so the shared
    // row state is not changed by filling.
    const QSignalBlocker blocco(g);
    if (tipo == GrigliaSchema) {
        // Schema rows run from 1 to NumDisegni, and only column 0 is read-only.
        for (int r = 1; r <= NumDisegni; ++r) {
            for (int c = 0; c < ColonneGrigliaDisegni; ++c)
                impostaCella(g, r - 1, c, CellaDisegno(m_layout, r, c), c != 0);
        }
        // The snapshot is taken after filling and before the user edits, so later reads write back
        // only rows that differ from what was shown.
        registraRighe(g, m_righeRiempite[std::size_t(tipo)]);
        adattaColonne(g);
        return;
    }
    const std::span<const RecParDoc2> tabella = TabellaGriglia(std::as_const(m_layout), tipo);
    for (int r = 1; r <= int(tabella.size()); ++r) {
        const RecParDoc2& v = tabella[std::size_t(r - 1)];
        // The additional data show their default name beside the number.
        impostaCella(g, r - 1, 0, tipo == 2 ? EtichettaDatoAgg(r) : NumeroRigaGriglia(tipo, r),
                     false);
        // The row shows the layout's own text when it has one, otherwise the default name from
        // nomeRiga.
        const QString* testo = TestoRigaGriglia(m_layout, tipo, r);
        impostaCella(g, r - 1, 1, testo ? *testo : nomeRiga(tipo, r),
                     tipo == 2 || tipo == 6 || tipo == 8);
        for (int c = 2; c < ColonneGrigliaVoci; ++c)
            impostaCella(g, r - 1, c, CellaVoce(v, c), true);
    }
    registraRighe(g, m_righeRiempite[std::size_t(tipo)]);
    adattaColonne(g);
}

void TFormModPdP::RiempiEditorLayout()
{
    // The bound controls are filled first, then every grid, then the extents computed from the
    // layout. The font hints come last.
    m_legami->riempi();
    m_controlli.rilevaFoglio->setChecked(statoStampaLayout().RilevaFoglioOk);
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo)
        riempiGriglia(tipo);
    mostraEstensioni();
    AggiornaSuggerimentiFonti(m_controlli, m_dati);
    // The SEPA code is shown first when it is printed.
    m_controlli.codici->setCurrentIndex(m_layout.Codici[NumCodici - 1].Inserire ? NumCodici - 1
                                                                                : 0);
}

// The extents are recomputed from the layout and stored in the shared state. Their three texts go
// into the three labels in the same order.
void TFormModPdP::mostraEstensioni()
{
    StatoEditorLayout& st = statoEditorLayout();
    st.estensioni = CalcolaEstensioni(m_layout);
    const std::array<QString, 3> testi = TestiEstensioni(m_layout, st.estensioni);
    for (std::size_t i = 0; i < testi.size(); ++i)
        m_controlli.estensioni[i]->setText(testi[i]);
}

void TFormModPdP::AggiornaVisibilitaEditor()
{
    m_legami->AggiornaVisibilitaEditor();
}

// riga is 1-based. A row outside the snapshot counts as changed. The snapshot changes only in
// riempiGriglia, so every comparison is against the last fill.
bool TFormModPdP::rigaInvariata(int tipo, int riga) const
{
    const std::vector<QStringList>& righe = m_righeRiempite[std::size_t(tipo)];
    return riga >= 1 && riga <= int(righe.size()) &&
           righe[std::size_t(riga - 1)] == testiRiga(griglia(tipo), riga - 1);
}

bool TFormModPdP::SalvaControlli()
{
    // The bound controls are saved before the grids, and prendiGriglie runs whatever salva
    // returned. A failure in either makes the result false.
    const bool letti = m_legami->salva();
    // The type of the last code is reset to 0 on every save.
    m_layout.Codici[NumCodici - 1].TipoCodice = 0;
    // A switch of the print runs, not of the layout: it lasts until the program ends.
    statoStampaLayout().RilevaFoglioOk = m_controlli.rilevaFoglio->isChecked();
    return prendiGriglie() && letti;
}

bool TFormModPdP::prendiGriglie()
{
    bool errati = false;
    // errati is shared by all parsers. A cell that does not read marks the whole read as failed,
    // but the remaining rows and grids are still written.
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo) {
        const QTableWidget* g = griglia(tipo);
        if (tipo == GrigliaSchema) {
            std::array<QString, ColonneGrigliaDisegni> celle;
            for (int r = 1; r <= NumDisegni; ++r) {
                // An untouched row keeps the digits its cells do not show.
                if (rigaInvariata(tipo, r))
                    continue;
                for (int c = 0; c < ColonneGrigliaDisegni; ++c)
                    celle[std::size_t(c)] = testoCella(g, r - 1, c);
                DisegnoDaRiga(m_layout, r, celle, errati);
            }
            continue;
        }
        const std::span<RecParDoc2> tabella = TabellaGriglia(m_layout, tipo);
        std::array<QString, ColonneGrigliaVoci> celle;
        for (int r = 1; r <= int(tabella.size()); ++r) {
            for (int c = 0; c < ColonneGrigliaVoci; ++c)
                celle[std::size_t(c)] = testoCella(g, r - 1, c);
            if (!rigaInvariata(tipo, r)) {
                VoceDaRiga(tabella[std::size_t(r - 1)], celle, errati);
                if (QString* testo = TestoRigaGriglia(m_layout, tipo, r))
                    *testo = celle[1].trimmed();
            }
            // The names shown (the type's, when the layout has none) become the layout's.
            if (tipo == 2)
                m_layout.NomiDatiAgg[std::size_t(r - 1)] = celle[1].trimmed();
        }
    }
    return !errati;
}

// prima keeps the layout as it was. If the grids do not read, it is restored, the error is
// reported and the command never runs. After a command the grids are refilled, which also replaces
// the snapshots, so every row counts as untouched from then on.
void TFormModPdP::sulLayout(const std::function<EsitoComando(LayoutPdp&)>& comando)
{
    // What a grid shows is the layout until it is taken back: a command works on both.
    LayoutPdp prima = m_layout;
    if (!prendiGriglie()) {
        m_layout = std::move(prima);
        base::SegnalaDatiErrati(true, statoEditorLayout().fileLayout);
        return;
    }
    const EsitoComando esito = comando(m_layout);
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo)
        riempiGriglia(tipo);
    mostraEstensioni();
    m_controlli.trasforma.esito->setText(
        u"Voci cambiate: %1   Disegni cambiati: %2"_s.arg(esito.voci).arg(esito.disegni));
}

// v.tipo 0 means no entry lies at (x, y), and nothing in the dialog changes. Otherwise the grid's
// tab is shown and column 1 of the found row becomes current.
bool TFormModPdP::TrovaVoceNelPunto(double x, double y)
{
    const VoceTrovata v = docprint::TrovaVoceNelPunto(m_layout, x, y);
    if (v.tipo == 0)
        return false;
    QTableWidget* g = griglia(v.tipo);
    m_pagine->setCurrentWidget(paginaGriglia(v.tipo));
    // Centred on its row, the row's number still in view.
    g->scrollToItem(g->item(v.riga - 1, 0), QAbstractItemView::PositionAtCenter);
    g->setCurrentCell(v.riga - 1, 1);
    return true;
}

// riga is 1-based, with 0 meaning no row, and tipo 0 means no grid. The three values are stored in
// the shared state that every row command reads. An entry counts as disabled when column 10 of its
// row holds "S". Focus returns to the grid, so the keyboard keeps working on the cells after a
// button.
void TFormModPdP::AggiornaComandiGriglia(int riga, int colonna, int tipo)
{
    StatoEditorLayout& st = statoEditorLayout();
    st.rigaGriglia = riga;
    st.colonnaGriglia = colonna;
    st.tipoGriglia = tipo;
    QTableWidget* g = griglia(tipo);
    const bool spenta = g && riga > 0 && testoCella(g, riga - 1, 10).trimmed() == u"S"_s;
    const ComandiGriglia c = ComandiAbilitati(riga, colonna, tipo, spenta);
    for (QWidget* w : std::initializer_list<QWidget*>{m_copia, m_aggiungi, m_taglia, m_cancella})
        w->setEnabled(c.righe);
    m_incolla->setEnabled(c.righe && AppuntiIncollabili(tipo));
    m_duplica->setEnabled(c.duplica);
    m_scegli->setEnabled(c.scelta);
    m_attiva->setEnabled(c.attiva);
    m_tag->setEnabled(c.attiva);
    // The caption changes only when the command is available; otherwise the button keeps its last
    // text.
    if (c.attiva)
        m_attiva->setText(c.voceSpenta ? u"Attiva"_s : u"Disattiva"_s);
    if (g)
        g->setFocus();
}

void TFormModPdP::attivaRiga()
{
    const StatoEditorLayout& st = statoEditorLayout();
    QTableWidget* g = griglia(st.tipoGriglia);
    if (!g || st.tipoGriglia == GrigliaSchema || st.rigaGriglia < 1)
        return;
    // The flag switches between "S" and a single space. Refreshing the commands afterwards
    // relabels the button "Attiva" or "Disattiva".
    const bool spenta = testoCella(g, st.rigaGriglia - 1, 10).trimmed() == u"S"_s;
    impostaCella(g, st.rigaGriglia - 1, 10, spenta ? u" "_s : u"S"_s, true);
    AggiornaComandiGriglia(st.rigaGriglia, st.colonnaGriglia, st.tipoGriglia);
}

void TFormModPdP::copiaRiga(bool aggiungi)
{
    const StatoEditorLayout& st = statoEditorLayout();
    // aggiungi selects the second command, which adds to the clipboard; Taglia is passed as the
    // cut option.
    CopiaRigaAppunti(griglia(st.tipoGriglia), st.tipoGriglia, st.rigaGriglia, aggiungi,
                     m_taglia->isChecked());
}

void TFormModPdP::IncollaClick()
{
    const StatoEditorLayout& st = statoEditorLayout();
    (void)IncollaRigheAppunti(griglia(st.tipoGriglia), st.tipoGriglia, st.rigaGriglia);
}

void TFormModPdP::DuplicaClick()
{
    const StatoEditorLayout& st = statoEditorLayout();
    // DuplicaRiga returns the 1-based row of the copy, or 0 when the grid has no free row.
    const int nuova = DuplicaRiga(griglia(st.tipoGriglia), st.tipoGriglia, st.rigaGriglia);
    if (nuova == 0) {
        base::MostraAvviso(u"Nessuna riga libera"_s);
        return;
    }
    rigaScelta(griglia(st.tipoGriglia), nuova);
}

void TFormModPdP::CancellaClick()
{
    const StatoEditorLayout& st = statoEditorLayout();
    CancellaRiga(griglia(st.tipoGriglia), st.tipoGriglia, st.rigaGriglia);
}

// riga is 1-based. The row is centred in view and its column 1 becomes current.
void TFormModPdP::rigaScelta(QTableWidget* g, int riga)
{
    g->scrollToItem(g->item(riga - 1, 0), QAbstractItemView::PositionAtCenter);
    g->setCurrentCell(riga - 1, 1);
}

bool TFormModPdP::ScegliClick()
{
    const StatoEditorLayout& st = statoEditorLayout();
    const int tipo = st.tipoGriglia;
    QTableWidget* g = griglia(tipo);
    // The method returns false with no grid, no current row, or when ScegliCella returns false;
    // the cell then stays current.
    if (!g || g->currentRow() < 0 || !ScegliCella(g, tipo, this))
        return false;
    // Back on the grid, on the next cell.
    if (g->currentColumn() + 1 < g->columnCount())
        g->setCurrentCell(g->currentRow(), g->currentColumn() + 1);
    g->setFocus();
    return true;
}

void TFormModPdP::TrasformaClick()
{
    const ControlliTrasforma& tr = m_controlli.trasforma;
    bool errati = false;
    // Both readers share errati, so a bad value in either field stops the command before the
    // layout is touched.
    const IntervalloPosizioni r = tr.intervallo(errati);
    const Trasformazione t = tr.trasformazione(errati);
    if (errati) {
        base::SegnalaDatiErrati(true, tr.comando->text());
        return;
    }
    // Only the zeroing mode asks for confirmation; a refusal leaves grids and layout as they were.
    if (t.modo == ModoTrasforma::Azzera &&
        !base::DomandaTr(u"Confermi azzeramento delle posizioni nell'intervallo"_s))
        return;
    sulLayout([&](LayoutPdp& l) { return TrasformaPosizioni(l, r, t); });
}

void TFormModPdP::CaratteriClick()
{
    const ControlliTrasforma& tr = m_controlli.trasforma;
    bool errati = false;
    const IntervalloPosizioni r = tr.intervallo(errati);
    const double percento = tr.percentoDimensione(errati);
    if (errati) {
        base::SegnalaDatiErrati(true, tr.comandoCaratteri->text());
        return;
    }
    const bool aumenta = tr.aumentaCaratteri->isChecked();
    // The lambda captures r and percento by reference, which is sound because sulLayout calls it
    // before returning.
    sulLayout([&](LayoutPdp& l) { return CambiaDimensioneCaratteri(l, r, percento, aumenta); });
}

void TFormModPdP::ImportaClick()
{
    const ModuliPersonalizzati& m = moduliPersonalizzati();
    // Custom modules read from their own folder when enabled; otherwise the parameters folder is
    // used.
    const QString cartella = m.ModuliPersonalizzatiOk
                                 ? m.CartellaModuliPersonalizzati
                                 : base::CartellaODati(base::cartelle().CartellaParametri);
    const TestiImporta testi = TestiComandoImporta(m.ModuliPersonalizzatiOk);
    if (!report::ScegliFileApri(testi.suggerimento, QString(), cartella, u"Pdp"_s,
                                u"File Parametri |*.Pdp"_s))
        return;
    const QString file = report::statoSceltaFile().FileScelto;
    if (!base::DomandaTrPiu(u"Confermi la copia dei dati del file "_s,
                            QFileInfo(file).fileName() +
                                u"? I dati delle tabelle e dello schema saranno sostituiti"_s))
        return;
    LayoutPdp sorgente;
    // A file that does not read leaves the layout and the grids untouched.
    if (!ReadLayoutFile(file, sorgente, false))
        return;
    // The import runs through sulLayout, so edits in the grids are taken back before the imported
    // entries replace them. The empty result is overwritten by the clear() that follows.
    sulLayout([&](LayoutPdp& l) {
        ImportaVoci(l, sorgente);
        return EsitoComando{};
    });
    m_controlli.trasforma.esito->clear();
}

void TFormModPdP::aggiornaTestiAppunti()
{
    const TestiAppunti t = TestiComandiAppunti(m_taglia->isChecked());
    m_copia->setText(t.copia);
    m_copia->setToolTip(t.suggerimentoCopia);
    m_aggiungi->setText(t.aggiungi);
    m_aggiungi->setToolTip(t.suggerimentoAggiungi);
}

void TFormModPdP::inserisciTag()
{
    // Index 0 is the heading "Dati del documento", so i is -1 for it. Resetting the combo to 0
    // makes every choice act like a menu command, even when nothing is inserted.
    const int i = m_tag->currentIndex() - 1;
    const StatoEditorLayout& st = statoEditorLayout();
    QTableWidget* g = griglia(st.tipoGriglia);
    m_tag->setCurrentIndex(0);
    if (!g || st.tipoGriglia == GrigliaSchema || st.rigaGriglia < 1 || i < 0 ||
        i >= st.primoAusiliario.size())
        return;
    // The tag is appended to the row's prefix in column 24. For example, "Tot " with tag "Peso"
    // becomes "Tot Peso".
    const QString prefisso = testoCella(g, st.rigaGriglia - 1, 24) + st.primoAusiliario[i];
    impostaCella(g, st.rigaGriglia - 1, 24, prefisso, true);
    g->setFocus();
}

bool TFormModPdP::numeriLeggibili()
{
    // Columns read as measures (picture 11, as the grids show them) and as integers
    // (VoceDaRiga, DisegnoDaRiga).
    constexpr int misure = 11;
    static const std::vector<int> misureVoci{2, 3, 4, 11, 12, 13, 19, 20, 21, 22};
    static const std::vector<int> interiVoci{6, 7, 8, 9, 15, 16, 17, 18};
    static const std::vector<int> misureDisegni{3, 4, 5, 6};
    static const std::vector<int> interiDisegni{7, 8, 9};
    // The climb goes up the parents until it reaches a widget that is a tab page. For the type 5
    // grid that is its group box, not the grid.
    auto pagina = [this](QWidget* w) {
        while (w && m_pagine->indexOf(w) < 0)
            w = w->parentWidget();
        return w;
    };
    auto segnala = [&](QWidget* dove, const QString& campo) {
        if (QWidget* p = pagina(dove)) {
            m_pagine->setCurrentWidget(p);
            base::SegnalaDatiErrati(true, m_pagine->tabText(m_pagine->indexOf(p)).trimmed() +
                                              (campo.isEmpty() ? QString() : u", "_s + campo));
        } else {
            base::SegnalaDatiErrati(true, campo);
        }
        dove->setFocus();
    };
    // Only changed rows are checked, matching what prendiGriglie writes. Measure columns are
    // tested before integer columns. For the first bad cell, that cell becomes current and the
    // message names the tab, "riga" with the 1-based row, and the column heading.
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo) {
        QTableWidget* g = griglia(tipo);
        const bool schema = tipo == GrigliaSchema;
        for (int r = 0; r < g->rowCount(); ++r) {
            if (rigaInvariata(tipo, r + 1))
                continue;
            for (const bool misura : {true, false}) {
                const std::vector<int>& colonne = schema ? (misura ? misureDisegni : interiDisegni)
                                                         : (misura ? misureVoci : interiVoci);
                for (const int c : colonne) {
                    bool errato = false;
                    const QString t = testoCella(g, r, c);
                    if (misura)
                        (void)base::TestoInNumeroErr(t, misure, errato);
                    else
                        (void)base::TestoInInteroErr(t, errato);
                    if (!errato)
                        continue;
                    const QTableWidgetItem* titolo = g->horizontalHeaderItem(c);
                    g->setCurrentCell(r, c);
                    segnala(g, u"riga "_s + QString::number(r + 1) + u", "_s +
                                   (titolo ? titolo->text() : QString()));
                    return false;
                }
            }
        }
    }
    // Only line edits marked with the property numeroLayout are read as measures; all others are
    // skipped.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        bool errato = false;
        if (e->property("numeroLayout").toBool())
            (void)base::TestoInNumeroErr(e->text(), misure, errato);
        if (errato) {
            // Named by its caption, the label whose buddy it is.
            QString campo;
            // If several labels have this edit as buddy, the last one found names it. With none,
            // the message names only the tab.
            for (const QLabel* l : findChildren<QLabel*>())
                if (l->buddy() == e)
                    campo = l->text().remove(u'&');
            segnala(e, campo);
            return false;
        }
    }
    return true;
}

void TFormModPdP::conferma()
{
    // A number that does not read is refused where it stands, kept as typed: saved, it would
    // become 0.
    if (!base::ui::confermaCelleAperte(this) || !numeriLeggibili())
        return;
    // salvato is set only after every check passes; a refusal leaves the dialog open with the
    // values as typed.
    statoEditorLayout().salvato = true;
    accept();
}

}  // namespace docprint::ui

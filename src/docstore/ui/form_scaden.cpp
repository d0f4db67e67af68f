/*
 * Shows and edits the active due-date register in two grids, m_jvSg for the entries
 * RiempiGriglieScadenze puts in view and m_jvSg2 for the ones it sets aside, both filled from
 * statoScadenze().ListaScadenze. The constructor builds the widgets and wires the grids' hooks,
 * then riempi loads the data and applicaModi switches between viewing and editing. Each edit ends
 * in lasciaCella, which normalises the cell, redraws the row and refreshes the totals; the buttons
 * change rows through setCella, which also drops a cell's unreadable-text marker. ModificaClick
 * takes the file's lock and reloads before editing, salva writes both grids back, and
 * ApriScadenzario runs the window and releases any lock it took.
 */
#include "docstore/ui/form_scaden.h"

#include "archive/archivio.h"
#include "archive/ui/form_ricer.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/colori.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "docstore/scadenzari.h"
#include "docstore/ui/file_non_letto.h"
#include "docstore/ui/griglia_scaden.h"
#include "report/anteprima.h"
#include "report/griglia.h"
#include "report/tabella.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/griglia_widget.h"
#include "shell/avvio_programma.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/contratto_finestra.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace docstore::ui {

namespace {

/// The saved column widths of the grid.
constexpr char16_t NomeLayoutColonne[] = u"FormScaden";

// Background of a row whose weekday cell contains '<'; coloraRiga gives it priority over the
// alternating colours.
const QColor coloreScaduta(255, 214, 214);
// Amber: apart from the light yellow of the default alternate rows.
const QColor coloreOggi(255, 222, 150);

// A total formatted with the register's own tipoArr, the same type lasciaCella and
// ConversioneClick use to read amounts.
QString somma(double x, int tipoArr)
{
    return base::FormattaNumero(tipoArr, true, x);
}

// A count goes through the same formatter as the amounts but with type 0 instead of the register's
// type.
QString conteggio(int n)
{
    return base::FormattaNumero(0, true, double(n));
}

}  // namespace

// modifica opens straight into editing; scorrimento shows Panel2 and makes the second button the
// default "Avanti". The order at the end matters: riempi sets the current cell that applicaModi's
// aggiornaPulsanti then reads.
TFormScaden::TFormScaden(bool modifica, bool scorrimento, const QString& paginaAiuto,
                         QWidget* parent)
    : QDialog(parent), m_modifica(modifica), m_scorrimento(scorrimento)
{
    setObjectName(u"FormScaden"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Read once: every amount in this window is parsed and formatted with this value, so a
    // settings change while it is open has no effect here.
    m_tipoArr = base::impostazioni().TipoArrScadenze;
    // The working-date key used for each weekday, the paid date and the move to next year, and
    // when the list is split between the two grids.
    m_chiaveLavoro = ChiaveDataLavoro();
    m_titolo = u"Scadenzario "_s + statoScadenze().DescrScadenzarioAttivo;
    setWindowTitle(base::AggiungiPrefissoTitolo(m_titolo));

    m_panel2 = new QWidget(this);
    m_panel2->setObjectName(u"Panel2"_s);
    auto* titoloElenco = new QLabel(u"Elenco Prossime Scadenze"_s, m_panel2);
    QFont grassetto = titoloElenco->font();
    grassetto.setBold(true);
    titoloElenco->setFont(grassetto);
    m_labelScadenzario =
        new QLabel(u"Scadenzario: "_s + statoScadenze().DescrScadenzarioAttivo, m_panel2);
    m_labelScadenzario->setObjectName(u"LabelScadenzario"_s);
    m_checkModifica = base::ui::makeCheckBox(m_panel2, u"CheckBoxModifica"_s, u"Modifica"_s);
    auto* p2 = new QHBoxLayout(m_panel2);
    p2->addWidget(titoloElenco);
    p2->addSpacing(20);
    p2->addWidget(m_labelScadenzario, 1);
    p2->addWidget(m_checkModifica);

    auto* strumenti = new QHBoxLayout;
    m_buttonPag = base::ui::makeButton(this, u"Button_Pag"_s, u"Segna \"Pagata\""_s);
    m_cancella = base::ui::makeButton(this, u"Button_Canc"_s, u"Cancella"_s);
    m_anno = base::ui::makeButton(this, u"Button_Anno"_s, u"Anno +1"_s);
    m_anno->setToolTip(u"Trasferisce la scadenza all'anno successivo"_s);
    m_annuale = base::ui::makeButton(this, u"Button_Annuale"_s, u"Annuale"_s);
    m_annuale->setToolTip(u"Imposta annuale la scadenza attiva"_s);
    m_tipo = base::ui::makeButton(this, u"Button_Tipo"_s, u"Tipo..."_s);
    m_tipo->setToolTip(u"Tipo Scadenza"_s);
    m_incolla = base::ui::makeButton(this, u"Button_Incolla"_s, u"Incolla"_s);
    m_incolla->setToolTip(u"Incolla il contenuto degli appunti nella tabella"_s);
    m_copia = base::ui::makeButton(this, u"Button_Copy"_s, u"Copia"_s);
    m_copia->setToolTip(u"Copia il contenuto della cella negli appunti"_s);
    m_button1 = base::ui::makeButton(this, u"Button1"_s, u"Conversione"_s);
    m_button1->setToolTip(
        u"Effettua la conversione di tutti gli importi presenti nella scheda in "_s +
        base::NomeValutaLire());
    m_ordina = base::ui::makeButton(this, u"Button_Ordina"_s, u"Ordina"_s);
    m_ordina->setToolTip(u"Ordina la tabella secondo la colonna attiva"_s);
    m_clienti = base::ui::makeButton(this, u"Button_Clienti"_s, u"Clienti..."_s);
    m_clienti->setToolTip(u"Clienti"_s);
    m_fornitori = base::ui::makeButton(this, u"Button_Fornitori"_s, u"Fornitori..."_s);
    m_fornitori->setToolTip(u"Fornitori"_s);
    m_larghezze = base::ui::makeButton(this, u"Button_Larghezze"_s, u"Larghezza Colonne"_s);
    auto* menuLarghezze = new QMenu(m_larghezze);
    menuLarghezze->setObjectName(u"MenuLarghezzaColonne"_s);
    const QString vociLarghezze[] = {u"Automatica"_s, u"Blocca e Memorizza"_s,
                                     u"Ottimizza solo ora"_s};
    // The menu index is the choice LarghezzaColonneClick switches on, so the entries must stay in
    // this order: 0 resets, 1 saves, 2 toggles.
    for (int i = 0; i < 3; ++i) {
        QAction* a = menuLarghezze->addAction(vociLarghezze[i]);
        connect(a, &QAction::triggered, this, [this, i] { LarghezzaColonneClick(i); });
    }
    m_larghezze->setMenu(menuLarghezze);
    m_ottimizza = base::ui::makeButton(this, u"Button_Ottimizza"_s, u"Ottimizza"_s);
    m_ottimizza->setToolTip(u"Adatta automaticamente la larghezza delle colonne"_s);
    m_ottimizza->setCheckable(true);
    // The optimise button sends choice 2, the same toggle as "Ottimizza solo ora"; being
    // checkable, it shows whether automatic widths are on.
    connect(m_ottimizza, &QPushButton::clicked, this, [this] { LarghezzaColonneClick(2); });
    m_comboCerca = new QComboBox(this);
    m_comboCerca->setObjectName(u"ComboBoxCerca"_s);
    // NoInsert keeps typed text out of the history; entries are added only by "Continua", through
    // AggiungiVoceCombo.
    m_comboCerca->setEditable(true);
    m_comboCerca->setInsertPolicy(QComboBox::NoInsert);
    m_comboCerca->setMinimumWidth(160);
    m_comboCerca->setToolTip(u"Cerca"_s);
    m_cercaAvanti = base::ui::makeButton(this, u"Button_CercaAvanti"_s, u"Continua"_s);
    m_cercaAvanti->setToolTip(u"Continua la ricerca"_s);
    // Two rows, so that the window fits the smallest screen: the editing commands, then the
    // view's (copy, sort, widths, search).
    for (QWidget* w : std::initializer_list<QWidget*>{m_buttonPag, m_cancella, m_anno, m_annuale,
                                                      m_tipo, m_clienti, m_fornitori, m_incolla})
        strumenti->addWidget(w);
    strumenti->addStretch(1);
    auto* vista = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_copia, m_button1, m_ordina, m_larghezze, m_ottimizza})
        vista->addWidget(w);
    vista->addStretch(1);
    vista->addWidget(new QLabel(u"Cerca"_s, this));
    vista->addWidget(m_comboCerca);
    vista->addWidget(m_cercaAvanti);

    // Both grids come from the same factory and get the same hooks below; only the second has its
    // height capped.
    m_jvSg = NuovaGrigliaScadenze(this, u"JvSg"_s);
    m_jvSg2 = NuovaGrigliaScadenze(this, u"JvSg2"_s);
    m_jvSg2->setMaximumHeight(110);

    m_labelTotali = new QLabel(this);
    m_labelTotali->setObjectName(u"LabelTotali"_s);
    m_labelParziali = new QLabel(this);
    m_labelParziali->setObjectName(u"LabelParziali"_s);

    auto* pulsanti = new shell::ui::PannelloPulsanti(this);
    m_stampa = base::ui::makeButton(pulsanti, u"BitBtnStampa"_s, u"&Stampa"_s);
    m_calcolatrice = base::ui::makeButton(pulsanti, u"BitBtnCalcolatrice"_s, u"Calcolatrice"_s);
    m_help = shell::ui::helpButton(this, u"BitBtnHelp"_s);
    m_bitBtn2 = base::ui::makeButton(pulsanti, u"BitBtn2"_s, u"&Salva"_s);
    m_chiudi = base::ui::makeButton(pulsanti, u"BitBtnChiudi"_s, u"&Chiudi"_s);
    pulsanti->righe()->addWidget(m_stampa);
    pulsanti->righe()->addWidget(m_calcolatrice);
    pulsanti->righe()->addWidget(m_help);
    pulsanti->righe()->addStretch(1);
    pulsanti->righe()->addWidget(m_bitBtn2);
    pulsanti->righe()->addWidget(m_chiudi);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel2);
    layout->addLayout(strumenti);
    layout->addLayout(vista);
    layout->addWidget(m_jvSg, 1);
    layout->addWidget(m_jvSg2);
    layout->addWidget(m_labelTotali);
    layout->addWidget(m_labelParziali);
    layout->addWidget(pulsanti);
    resize(980, 600);

    // With no help page given, the register's default page is used.
    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"FormScaden"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
        paginaAiuto.isEmpty() ? u"scadenze\\in_scadenza.html"_s : paginaAiuto);

    // Each lambda captures its own grid, so the shared handlers know which table raised them.
    for (base::ui::GrigliaModificabile* t : {m_jvSg, m_jvSg2}) {
        // lasciaCella returns true on every path, so leaving a cell is never refused.
        t->regole = [this, t](const base::ui::CellaLasciata& c) { return lasciaCella(t, c); };
        t->dopoInvio = [this, t](const QModelIndex& c) { return dopoInvio(t, c); };
        t->doppioClic = [this, t](const QModelIndex& c) {
            // The type column's double click chooses from the table, with no editor under it,
            // for the grid and row clicked.
            if (!m_modifica || c.column() != ColTipoSc)
                return false;
            scegliTipo(t, c.row());
            return true;
        };
        // The partial totals depend on the current row (CalcolaTotaliScadenze takes it), so moving
        // the cursor must refresh them as well as the pay button.
        connect(t, &QTableWidget::currentCellChanged, this, [this] {
            aggiornaPulsanti();
            aggiornaTotali();
        });
    }
    // With automatic widths on, the columns follow what is typed.
    connect(m_jvSg, &QTableWidget::itemChanged, this, [this] {
        // m_aggiornando is set while scriviGriglia and coloraRiga write items; without it, loading
        // or recolouring would refit the columns once for every cell written.
        if (m_larghezzeAutomatiche && !m_aggiornando)
            adattaColonne();
    });
    connect(m_buttonPag, &QPushButton::clicked, this, &TFormScaden::SegnaPagataClick);
    connect(m_cancella, &QPushButton::clicked, this, &TFormScaden::CancellaClick);
    connect(m_anno, &QPushButton::clicked, this, &TFormScaden::AnnoSuccessivoClick);
    connect(m_annuale, &QPushButton::clicked, this, &TFormScaden::AnnualeClick);
    connect(m_stampa, &QPushButton::clicked, this, &TFormScaden::StampaClick);
    connect(m_button1, &QPushButton::clicked, this, &TFormScaden::ConversioneClick);
    connect(m_checkModifica, &QCheckBox::clicked, this, &TFormScaden::ModificaClick);
    connect(m_bitBtn2, &QPushButton::clicked, this, &TFormScaden::bitBtn2Click);
    connect(m_chiudi, &QPushButton::clicked, this, &TFormScaden::reject);
    connect(m_tipo, &QPushButton::clicked, this,
            [this] { scegliTipo(m_jvSg, m_jvSg->currentRow()); });
    connect(m_clienti, &QPushButton::clicked, this, [this] { NomeDaArchivioClick(true); });
    connect(m_fornitori, &QPushButton::clicked, this, [this] { NomeDaArchivioClick(false); });
    // A button with no archive behind it stays disabled.
    m_clienti->setEnabled(bool(archive::statoArchivi().ArchClienti));
    m_fornitori->setEnabled(bool(archive::statoArchivi().ArchFornitori));
    // The grid is read before and after the paste, so the window is marked changed only when the
    // paste actually altered the grid.
    connect(m_incolla, &QPushButton::clicked, this, [this] {
        if (!base::DomandaTr(u"Incollo i dati degli appunti sulla tabella delle scadenze"_s))
            return;
        // Added after the last due date: the register's own entries are never emptied.
        const GrigliaScadenze prima = leggi(m_jvSg);
        report::ui::IncollaAppuntiSg(m_jvSg, true, ColDataSc, NumColonneSc - 1);
        // Pasted dates arrive as plain text: ricolora recomputes each row's weekday and colours
        // from them.
        ricolora(m_jvSg);
        // An empty clipboard adds nothing to ask about on closing.
        if (leggi(m_jvSg) != prima)
            segnaModificato();
        aggiornaTotali();
    });
    connect(m_copia, &QPushButton::clicked, this, [this] {
        if (const QTableWidgetItem* i = m_jvSg->currentItem())
            QApplication::clipboard()->setText(i->text());
    });
    // The texts and the unreadable markers are read before sorting, so SeguiRighe can move each
    // marker to the row its text ends up on.
    connect(m_ordina, &QPushButton::clicked, this, [this] {
        const GrigliaScadenze g = leggi(m_jvSg);
        const IllegibiliScadenze ill = LeggiIllegibili(m_jvSg);
        const int ultima = UltimaRigaConDescrizione(g);
        // With no current cell currentColumn is -1; the sort then uses the first column.
        const int colonna = std::max(0, m_jvSg->currentColumn());
        report::ui::OrdinaDatiJvSg(m_jvSg, u"Ordina "_s + m_titolo, IntestazioneScadenze(colonna),
                                   colonna, 0, 1, ultima, 2, 2, 2, false);
        // The sort moves texts: what did not read goes with the row that shows it.
        SeguiRighe(m_jvSg, g, ill);
        // Saved in the grid's order, read back by date and description: a sort is a change
        // where it moved entries those leave in the order they are saved in.
        if (OrdineScadenzeCambiato(g, leggi(m_jvSg), m_tipoArr))
            segnaModificato();
        ricolora(m_jvSg);
        aggiornaTotali();
        aggiornaPulsanti();
    });
    // Wraps the grid search with the combo's text; the found-row output is not used here, the
    // search itself moves the grid's cursor.
    const auto cerca = [this](int rigaInizio, int colonnaInizio) {
        int trovata = 0;
        (void)report::ui::CercaInJvSg(1, 0, rigaInizio, m_comboCerca, m_jvSg, trovata,
                                      colonnaInizio);
    };
    // Upper-casing the text sets it again, which emits this signal a second time with the
    // upper-case text; the return keeps the mixed-case text from being searched first.
    connect(m_comboCerca, &QComboBox::editTextChanged, this, [this, cerca](const QString& t) {
        const QString maiuscolo = t.toUpper();
        if (maiuscolo != t) {
            m_comboCerca->setEditText(maiuscolo);
            return;
        }
        // Every change of the text starts again from search row 1, column 0.
        cerca(1, 0);
    });
    // The search counts rows from 1 while currentRow() counts from 0: +1 converts and +1 moves
    // past the match, so a match on grid row 4 (search row 5) resumes at search row 6.
    connect(m_cercaAvanti, &QPushButton::clicked, this, [this, cerca] {
        {
            // The history in alphabetical order; the typed text stays, without a new search.
            const QSignalBlocker fermo(m_comboCerca);
            // The blocker keeps the history update and the sort from firing editTextChanged, which
            // would restart the search from the top.
            const QString testo = m_comboCerca->currentText();
            report::ui::AggiungiVoceCombo(m_comboCerca);
            m_comboCerca->model()->sort(0);
            m_comboCerca->setEditText(testo);
        }
        // On from the row after the match, in the match's column: from the first column the
        // scan would restart every later column at the top and find the same row again.
        cerca(m_jvSg->currentRow() + 2, std::max(m_jvSg->currentColumn(), 0));
    });
    // The calculator is optional: the button is enabled only when the service is present, and the
    // click checks again before calling it.
    const auto& calcolatrice = shell::serviziPrincipale().ApriCalcolatrice;
    m_calcolatrice->setEnabled(bool(calcolatrice));
    connect(m_calcolatrice, &QPushButton::clicked, this, [] {
        if (const auto& c = shell::serviziPrincipale().ApriCalcolatrice)
            (void)c(QString(), false);
    });

    // riempi sets the current cell, which applicaModi relies on; the focus then goes to the
    // default "Avanti" only while scrolling read-only.
    riempi();
    applicaModi();
    if (m_scorrimento && !m_modifica)
        m_bitBtn2->setFocus();
    else
        m_jvSg->setFocus();
}

// A missing item reads as empty text, so rows created by setRowCount need no items to be read.
QString TFormScaden::cella(const QTableWidget* t, int colonna, int riga) const
{
    const QTableWidgetItem* i = t->item(riga, colonna);
    return i ? i->text() : QString();
}

// Creates the item on demand, so the buttons can write into rows whose cells never had one.
void TFormScaden::setCella(QTableWidget* t, int colonna, int riga, const QString& testo)
{
    QTableWidgetItem* i = t->item(riga, colonna);
    if (!i) {
        i = new QTableWidgetItem;
        t->setItem(riga, colonna, i);
    }
    i->setText(testo);
    // A value the program gives is no longer the file's line that did not read.
    i->setData(RuoloIllegibile, QVariant());
}

GrigliaScadenze TFormScaden::leggi(const QTableWidget* t) const
{
    return LeggiGrigliaScadenze(t);
}

// Rebuilds the grid from scratch: clearContents drops every item, the row count becomes the data's
// length, and each cell gets a new item, with the amount column right-aligned.
void TFormScaden::scriviGriglia(QTableWidget* t, const GrigliaScadenze& g)
{
    // The rollback restores the earlier value on return, so the nested coloraRiga, which sets the
    // flag too, does not clear it before this loop ends.
    const QScopedValueRollback<bool> aggiornando(m_aggiornando, true);
    t->clearContents();
    t->setRowCount(int(g.size()));
    for (int r = 0; r < int(g.size()); ++r) {
        for (int c = 0; c < NumColonneSc; ++c) {
            auto* i = new QTableWidgetItem(g[std::size_t(r)][std::size_t(c)]);
            if (c == ColImportoSc)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(r, c, i);
        }
        coloraRiga(t, r);
    }
}

// Paints one row from its weekday text: '<' selects the expired colour and '=' the today colour,
// otherwise odd rows take the ColoreClienti setting and even rows white. Missing items are created
// so that every cell is painted.
void TFormScaden::coloraRiga(QTableWidget* t, int r)
{
    const QScopedValueRollback<bool> aggiornando(m_aggiornando, true);
    const QString giorno = cella(t, ColGiornoSc, r);
    // r % 2 alternates: row 0 is white, row 1 takes the setting's colour, row 2 is white again.
    QColor sfondo =
        r % 2 ? base::ui::coloreQt(base::impostazioni().ColoreClienti) : QColor(Qt::white);
    if (giorno.contains(u'<'))
        sfondo = coloreScaduta;
    else if (giorno.contains(u'='))
        sfondo = coloreOggi;
    for (int c = 0; c < NumColonneSc; ++c) {
        QTableWidgetItem* i = t->item(r, c);
        if (!i) {
            i = new QTableWidgetItem;
            t->setItem(r, c, i);
        }
        // The amount column's background is the row colour three steps darker, so it stands apart
        // even on the expired or today colour.
        i->setBackground(c == ColImportoSc ? base::ui::coloreQt(base::LuminositaColore(
                                                 base::ui::coloreWindows(sfondo), -3))
                                           : sfondo);
        if (c == ColDataSc)
            i->setForeground(QColor(0, 0, 128));
        else if (c == ColImportoSc)
            i->setForeground(QColor(128, 0, 0));
        else if (c == ColPagatoSc || c == ColDataPagSc)
            i->setForeground(QColor(Qt::red));
    }
}

// Recomputes each row's weekday from its date and repaints it, for use after texts move between
// rows.
void TFormScaden::ricolora(QTableWidget* t)
{
    // Rows moved or added as texts: each row's weekday and colours follow its own date again.
    for (int r = 0; r < t->rowCount(); ++r) {
        const QString giorno = GiornoScadenza(cella(t, ColDataSc, r), m_chiaveLavoro);
        // The weekday is written only when it differs, because setCella also clears the cell's
        // unreadable marker.
        if (giorno != cella(t, ColGiornoSc, r))
            setCella(t, ColGiornoSc, r, giorno);
        coloraRiga(t, r);
    }
}

// Splits the register's list into the two grids, then attaches the unreadable texts of each group
// to the cells just written; writing them first would lose them to scriviGriglia's clearContents.
void TFormScaden::riempi()
{
    GrigliaScadenze visibili;
    GrigliaScadenze nascoste;
    RiempiGriglieScadenze(statoScadenze().ListaScadenze, visibili, nascoste, m_tipoArr,
                          m_chiaveLavoro);
    scriviGriglia(m_jvSg, visibili);
    scriviGriglia(m_jvSg2, nascoste);
    ScriviIllegibili(m_jvSg, IllegibiliDaLista(statoScadenze().ListaScadenze, false));
    ScriviIllegibili(m_jvSg2, IllegibiliDaLista(statoScadenze().ListaScadenze, true));
    // The totals follow below, once: the load has reported what did not read.
    const QSignalBlocker fermo(m_jvSg);
    // The cursor goes RigheVuoteScadenze rows up from the end: with 20 rows written it lands on
    // row index 20 - RigheVuoteScadenze. The blocker keeps currentCellChanged from computing
    // totals before the reset below.
    m_jvSg->setCurrentCell(int(visibili.size()) - RigheVuoteScadenze, ColDataSc);
    m_jvSg->resizeColumnsToContents();
    m_jvSg2->resizeColumnsToContents();
    LarghezzeMinimeScadenze(m_jvSg);
    LarghezzeMinimeScadenze(m_jvSg2);
    // A load, including the reload on entering edit mode, leaves nothing to save and forgets which
    // bad amounts were reported, then refreshes the totals without a message.
    m_modificato = false;
    // The load reported the amounts of the file that did not read.
    m_importiSegnalati.clear();
    aggiornaTotali(Segnala::Nessuno);
}

// Runs at construction and again when ModificaClick switches to editing; every widget that depends
// on the mode is set here.
void TFormScaden::applicaModi()
{
    m_bitBtn2->setText(m_modifica ? u"&Salva"_s : u"&Avanti"_s);
    m_bitBtn2->setToolTip(
        m_modifica ? u"Salva le modifiche effettuate sulle scadenze"_s
                   : u"Visualizza eventuali altre scadenze relative ad altri scadenzari"_s);
    const auto modo = m_modifica
                          ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed
                          : QAbstractItemView::NoEditTriggers;
    m_jvSg->setEditTriggers(modo);
    m_jvSg2->setEditTriggers(modo);
    // The second button is shown only when it can save or go on; as the default button while
    // scrolling, Enter presses it.
    m_bitBtn2->setVisible(m_modifica || m_scorrimento);
    m_bitBtn2->setDefault(m_scorrimento);
    m_panel2->setVisible(m_scorrimento);
    for (QPushButton* b :
         {m_buttonPag, m_cancella, m_anno, m_annuale, m_tipo, m_clienti, m_fornitori, m_incolla})
        b->setVisible(m_modifica);
    // The conversion takes the copy button's place.
    const bool conversione = m_modifica && base::impostazioni().ComandiConversioneOk;
    m_button1->setVisible(conversione);
    m_copia->setVisible(!conversione);
    aggiornaPulsanti();
}

// Only "Segna Pagata" depends on the row: it needs edit mode, a current row, a date and a row not
// already marked paid.
void TFormScaden::aggiornaPulsanti()
{
    const int r = m_jvSg->currentRow();
    m_buttonPag->setEnabled(m_modifica && r >= 0 &&
                            !cella(m_jvSg, ColDataSc, r).trimmed().isEmpty() &&
                            !FlagPagatoDaTesto(cella(m_jvSg, ColPagatoSc, r)));
}

// The automatic fit may shrink columns below the register's minimums, so those are applied again
// after it.
void TFormScaden::adattaColonne()
{
    shell::ui::AdattaColonneJvSgTutte(m_jvSg);
    LarghezzeMinimeScadenze(m_jvSg);
}

// Reads the grid, recomputes the totals and partials around the current row, and decides whether
// to show a bad amount. Segnala::Nessuno never shows a message, Segnala::Tutti asks for every bad
// amount, not only new ones.
void TFormScaden::aggiornaTotali(Segnala segnala)
{
    const GrigliaScadenze g = leggi(m_jvSg);
    m_totali = CalcolaTotaliScadenze(g, m_jvSg->currentRow(), m_tipoArr, LeggiIllegibili(m_jvSg));
    const TotaliScadenze& t = m_totali;
    m_labelTotali->setText(u"Totali      Pagate: "_s + conteggio(t.nPagate) + u"  "_s +
                           somma(t.pagate, m_tipoArr) + u"      Non pagate: "_s +
                           conteggio(t.nNonPagate) + u"  "_s + somma(t.nonPagate, m_tipoArr) +
                           u"      Sommano: "_s + conteggio(t.nTutte()) + u"  "_s +
                           somma(t.tutte(), m_tipoArr));
    // The partials line is shown only while the cursor sits above the last row with an amount.
    const bool parziali = m_jvSg->currentRow() >= 0 && m_jvSg->currentRow() < t.ultimaConImporto;
    m_labelParziali->setVisible(parziali);
    m_labelParziali->setText(u"Parziali    Pagate: "_s + conteggio(t.nPagateParz) + u"  "_s +
                             somma(t.pagateParz, m_tipoArr) + u"      Non pagate: "_s +
                             conteggio(t.nNonPagateParz) + u"  "_s +
                             somma(t.nonPagateParz, m_tipoArr) + u"      Sommano: "_s +
                             conteggio(t.nTutteParz()) + u"  "_s + somma(t.tutteParz(), m_tipoArr));
    // A bad amount was reported when it was typed (or read): the totals that follow a move
    // report only one not reported yet.
    const std::optional<QString> errato =
        ImportoDaSegnalare(g, t, m_importiSegnalati, segnala == Segnala::Tutti);
    // The last bad text is stored even when no message is shown; it is emptied when there is
    // nothing to report.
    base::statoNumeri().UltimoTestoErrato = errato.value_or(QString());
    base::SegnalaDatiErrati(errato && segnala != Segnala::Nessuno, QString());
}

// In read-only mode nothing is marked changed, so closing never asks to save.
void TFormScaden::segnaModificato()
{
    if (m_modifica)
        m_modificato = true;
}

// Read-only grids return at once. A changed cell is marked modified, its ditto shortcut is
// applied, then the text is normalised for its column and written back.
bool TFormScaden::lasciaCella(QTableWidget* t, const base::ui::CellaLasciata& c)
{
    if (!m_modifica)
        return true;
    const int riga = c.cella.row();
    const int colonna = c.cella.column();
    // The leave-cell rule runs on a cell whose text the user changed.
    if (c.cambiata) {
        segnaModificato();
        // The ditto shortcuts go first: "+" takes the cell above, "++N" the cell of row N.
        report::ui::RipetiCellaJvSgRC(t, colonna, riga + 1, 1);
        const QString testo = cella(t, colonna, riga);
        // The normalised text becomes the cell's content; for the date it also drives the weekday
        // and the row's colours below, for the amount and the paid flag the totals.
        const QString nuovo = UscitaCellaScadenze(colonna, testo, m_tipoArr);
        // What is typed is judged as typed, even the text of the line that did not read.
        if (nuovo != testo || (colonna == ColImportoSc || colonna == ColDataPagSc))
            setCella(t, colonna, riga, nuovo);
        // Its message was shown just now.
        if (double x = 0; t == m_jvSg && colonna == ColImportoSc &&
                          !base::TestoInNumeroOk(nuovo.trimmed(), x, m_tipoArr))
            m_importiSegnalati.emplace(riga, nuovo);
        // A new date changes the weekday, and with it the expired or today colour of the row.
        if (colonna == ColDataSc) {
            setCella(t, ColGiornoSc, riga, GiornoScadenza(nuovo, m_chiaveLavoro));
            coloraRiga(t, riga);
        }
        // Only the amount and the paid column change the totals; the other columns need only the
        // pay button refreshed.
        if (colonna == ColImportoSc || colonna == ColPagatoSc)
            aggiornaTotali();
        aggiornaPulsanti();
    }
    // Enter on the amount or the notes refreshes the totals even when the text did not change.
    if (c.fine == base::ui::FineCella::Invio && t == m_jvSg &&
        (colonna == ColImportoSc || colonna == ColNoteSc))
        aggiornaTotali();
    return true;
}

// Returns the cell Enter moves to: Enter in the notes of row 5 goes to the date of row 6. Past the
// last row or the last column it returns an invalid index.
QModelIndex TFormScaden::dopoInvio(QTableWidget* t, const QModelIndex& c) const
{
    // From the amount or the notes to the date of the next row, elsewhere to the next column.
    if (c.column() == ColImportoSc || c.column() == ColNoteSc)
        return c.row() + 1 < t->rowCount() ? t->model()->index(c.row() + 1, ColDataSc)
                                           : QModelIndex();
    // Any other column moves one to the right in the same row.
    return c.column() + 1 < NumColonneSc ? c.siblingAtColumn(c.column() + 1) : QModelIndex();
}

// Chooses the type from the "TipoScad" table and upper-cases it; a negative row, as when there is
// no current row, does nothing.
void TFormScaden::scegliTipo(QTableWidget* griglia, int r)
{
    if (r < 0)
        return;
    const QString attuale = cella(griglia, ColTipoSc, r);
    const QString scelto = report::ScegliValoreTabella(u"Tipo Scadenza"_s, u"Tipo Scadenza"_s,
                                                       u"TipoScad"_s, attuale, false, true, true, 0)
                               .toUpper();
    // A closed table gives the cell back: nothing to save then.
    if (scelto == attuale)
        return;
    // Only a different value is written and marks the register changed.
    setCella(griglia, ColTipoSc, r, scelto);
    segnaModificato();
}

// Searches the customers' or suppliers' archive for a name and appends it to the current row's
// description, or to its notes when the notes are the current column; an empty result changes
// nothing.
void TFormScaden::NomeDaArchivioClick(bool clienti)
{
    const int r = m_jvSg->currentRow();
    archive::RecArchivio* arc = clienti ? archive::statoArchivi().ArchClienti.get()
                                        : archive::statoArchivi().ArchFornitori.get();
    if (!m_modifica || r < 0 || !arc)
        return;
    // Any column other than the notes writes into the description.
    const int colonna = m_jvSg->currentColumn() == ColNoteSc ? ColNoteSc : ColDescrizioneSc;
    QString nome;
    archive::ui::RicercaValoreCampo(1, arc, QString(), nome, false);
    nome = nome.trimmed();
    if (nome.isEmpty())
        return;
    const QString attuale = cella(m_jvSg, colonna, r);
    setCella(m_jvSg, colonna, r, attuale.isEmpty() ? nome : attuale + u' ' + nome);
    segnaModificato();
    m_jvSg->setCurrentCell(r, colonna);
    m_jvSg->setFocus();
}

// Choice 0 drops the saved widths and refits the columns, 1 saves the current widths under
// NomeLayoutColonne, anything else switches the automatic widths on or off and refits.
void TFormScaden::LarghezzaColonneClick(int scelta)
{
    const QString nome = QString::fromUtf16(NomeLayoutColonne);
    switch (scelta) {
        case 0:
            shell::ui::CancellaColJvSg(m_jvSg, nome);
            adattaColonne();
            break;
        case 1:
            shell::ui::SaveColJvSg(m_jvSg, nome);
            break;
        default:
            // "Ottimizza solo ora" and the optimise button switch the automatic widths.
            m_larghezzeAutomatiche = !m_larghezzeAutomatiche;
            m_ottimizza->setChecked(m_larghezzeAutomatiche);
            shell::ui::impostaMarcaLayout(m_jvSg, 2);
            adattaColonne();
            break;
    }
}

// The saved widths are loaded once, at the first show; without saved widths the columns fit their
// contents, then get the minimum widths.
void TFormScaden::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The widths are checked against the grid's width, known once the window is laid out.
    if (!m_colonneCaricate) {
        m_colonneCaricate = true;
        if (!shell::ui::LoadColJvSg(m_jvSg, QString::fromUtf16(NomeLayoutColonne))) {
            m_jvSg->resizeColumnsToContents();
            LarghezzeMinimeScadenze(m_jvSg);
        }
    }
}

// Works on a copy of the row: SegnaPagata fills its paid and paid-date fields, and only those two
// cells are written back, then the row is repainted.
void TFormScaden::SegnaPagataClick()
{
    const int r = m_jvSg->currentRow();
    if (!m_modifica || r < 0 || cella(m_jvSg, ColDataSc, r).trimmed().isEmpty())
        return;
    RigaScadenze riga = leggi(m_jvSg)[std::size_t(r)];
    // Uses the working date key, the same one the weekday and the colours come from.
    SegnaPagata(riga, m_chiaveLavoro);
    setCella(m_jvSg, ColPagatoSc, r, riga[ColPagatoSc]);
    setCella(m_jvSg, ColDataPagSc, r, riga[ColDataPagSc]);
    coloraRiga(m_jvSg, r);
    segnaModificato();
    aggiornaTotali();
    aggiornaPulsanti();
}

// Empties every cell of the current row but leaves the row itself in the grid.
void TFormScaden::CancellaClick()
{
    const int r = m_jvSg->currentRow();
    if (!m_modifica || r < 0)
        return;
    // An empty row stays as it was: nothing to ask about on closing.
    const RigaScadenze prima = leggi(m_jvSg)[std::size_t(r)];
    // setCella also drops any unreadable marker, so the emptied row no longer holds the file's
    // text.
    for (int c = 0; c < NumColonneSc; ++c)
        setCella(m_jvSg, c, r, QString());
    coloraRiga(m_jvSg, r);
    if (prima != RigaScadenze{})
        segnaModificato();
    aggiornaTotali();
    aggiornaPulsanti();
}

// Moves the current row's date on by a year, through TrasferisciAnnoSuccessivo.
void TFormScaden::AnnoSuccessivoClick()
{
    const int r = m_jvSg->currentRow();
    if (!m_modifica || r < 0)
        return;
    const RigaScadenze prima = leggi(m_jvSg)[std::size_t(r)];
    RigaScadenze riga = prima;
    TrasferisciAnnoSuccessivo(riga, m_chiaveLavoro);
    // A row without a date is left as it is.
    if (riga == prima)
        return;
    // Only the weekday, date and paid cells are written back; the rest of the row keeps its text
    // and markers.
    for (const int c : {int(ColGiornoSc), int(ColDataSc), int(ColPagatoSc)})
        setCella(m_jvSg, c, r, riga[std::size_t(c)]);
    coloraRiga(m_jvSg, r);
    segnaModificato();
    aggiornaTotali();
    aggiornaPulsanti();
}

// Sets the current row's type to "ANNUALE".
void TFormScaden::AnnualeClick()
{
    const int r = m_jvSg->currentRow();
    if (!m_modifica || r < 0)
        return;
    // A yearly entry chosen again is no change.
    if (cella(m_jvSg, ColTipoSc, r) == u"ANNUALE"_s)
        return;
    setCella(m_jvSg, ColTipoSc, r, u"ANNUALE"_s);
    segnaModificato();
}

// Converts each amount of the main grid through EuroInLire and formats it again; empty cells,
// unreadable file text and texts that do not parse are left as they are.
void TFormScaden::ConversioneClick()
{
    if (!m_modifica)
        return;
    bool convertiti = false;
    for (int r = 0; r < m_jvSg->rowCount(); ++r) {
        const QString testo = cella(m_jvSg, ColImportoSc, r);
        if (testo.trimmed().isEmpty())
            continue;
        // The file's line that did not read is no amount to convert: it stays refused.
        if (const QTableWidgetItem* i = m_jvSg->item(r, ColImportoSc);
            i && !i->data(RuoloIllegibile).toString().isEmpty() &&
            testo.trimmed() == i->data(RuoloIllegibile).toString())
            continue;
        double x = 0;
        // An amount that does not parse is skipped, not zeroed; the refresh below reports it among
        // all bad amounts.
        if (!base::TestoInNumeroOk(testo, x, m_tipoArr))
            continue;
        setCella(m_jvSg, ColImportoSc, r,
                 base::FormattaNumero(m_tipoArr, true, base::EuroInLire(x)));
        convertiti = true;
    }
    // A register without amounts has nothing converted to save.
    if (convertiti)
        segnaModificato();
    aggiornaTotali(Segnala::Tutti);
}

// Prints the rows up to the last one with a description, with the totals as notes and the
// working-date prefix on the title.
void TFormScaden::StampaClick()
{
    // The printed totals count a bad amount as 0: it is reported again.
    aggiornaTotali(Segnala::Tutti);
    const GrigliaScadenze g = leggi(m_jvSg);
    const int ultima = UltimaRigaConDescrizione(g);
    // m_totali comes from the aggiornaTotali call just above, so the printed notes match the grid.
    report::GrigliaTesti stampa = GrigliaStampaScadenze(g, ultima);
    const QString note = NoteStampaScadenze(m_totali, m_tipoArr);
    // Texts to the left, the amount to the right, as on screen.
    report::InsiemeColonne sinistra;
    for (int c = 0; c < NumColonneSc; ++c)
        if (c != ColImportoSc)
            sinistra.aggiungi(c);
    QString colonne;
    // Every column but the amount is in the left-aligned set.
    report::AnteprimaStampaGriglia(stampa, 9, 0, NumColonneSc - 1, 0, ultima, 0, sinistra, {}, {},
                                   false, colonne, base::PrefissoDataLavoro() + m_titolo, note);
}

// Acts only when the box is ticked in read-only mode. It waits for the register's lock and on
// failure unticks the box with its signals blocked, so no second click handler runs.
void TFormScaden::ModificaClick(bool spuntato)
{
    if (!spuntato || m_modifica)
        return;
    const QString blocco = NomeBloccoFileScadenze();
    // The lock's file name and the title shown while waiting are separate values.
    if (!base::AttendiBloccoArchivioTitolo(blocco, QStringView(NomeBloccoScadenze).toString())) {
        const QSignalBlocker b(m_checkModifica);
        m_checkModifica->setChecked(false);
        return;
    }
    // Kept so ApriScadenzario can release the lock after the window closes.
    m_bloccoPreso = blocco;
    // What was shown may be older than the file: others may have appended meanwhile.
    CaricaScadenze();
    // The grids are refilled from the reloaded list before the mode switch, so editing starts from
    // the file's current content.
    riempi();
    m_modifica = true;
    applicaModi();
    // Editing lasts until the window closes: a second click would untick a box that no
    // longer says how the register is open.
    m_checkModifica->setEnabled(false);
    m_jvSg->setFocus();
}

// Writes both grids, with their unreadable texts, through SalvaGriglieScadenze. A register that
// could not be read is overwritten only after SostituireFileNonLetto agrees; a failed write shows
// its message and leaves m_modificato set.
bool TFormScaden::salva()
{
    // An empty grid over a register that could not be read would replace it.
    if (statoScadenze().RegistroNonLetto && !SostituireFileNonLetto(NomeFileScadenze()))
        return false;
    // The unreadable texts are passed in the same order as the grids: main first, then the
    // set-aside one.
    const platform::Result r =
        SalvaGriglieScadenze(leggi(m_jvSg), leggi(m_jvSg2), m_titolo,
                             std::pair{LeggiIllegibili(m_jvSg), LeggiIllegibili(m_jvSg2)});
    if (!r) {
        base::MostraErrore(u"Nel salvataggio dati: "_s + r.message +
                           (r.location.isEmpty() ? QString() : u" ("_s + r.location + u')'));
        return false;
    }
    m_modificato = false;
    m_salvato = true;
    return true;
}

// Saves first in edit mode; in read-only mode the button is "Avanti" and closes with salvato()
// true, without writing anything.
void TFormScaden::bitBtn2Click()
{
    if (!base::ui::confermaCelleAperte(this) || (m_modifica && !salva()))
        return;
    m_modificato = false;
    m_salvato = true;
    accept();
}

// While editing, Esc is swallowed, so the window closes only through "Chiudi" and reject, where
// unsaved changes are asked about.
void TFormScaden::keyPressEvent(QKeyEvent* evento)
{
    // "Chiudi" answers Esc only while the register is not being edited.
    if (m_modifica && evento->matches(QKeySequence::Cancel)) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Runs for "Chiudi" and for closing the window.
void TFormScaden::reject()
{
    if (!base::ui::confermaCelleAperte(this))
        return;
    // chiusuraConSalvataggio receives salva as the save step and returns false when the window
    // must stay open.
    if (m_modifica && m_modificato && !base::chiusuraConSalvataggio([this] { return salva(); }))
        return;
    QDialog::reject();
}

// Runs the register window through entryPoint and returns whether it was left with the second
// button.
bool ApriScadenzario(bool modifica, bool scorrimento, const QString& paginaAiuto)
{
    return base::ui::entryPoint(
        [&] {
            // An empty grid is not an empty register.
            if (statoScadenze().RegistroNonLetto)
                base::MostraErrore(u"Il file "_s + NomeFileScadenze() + u" non è stato letto"_s);
            // The error above is shown first, then the window opens anyway on whatever the list
            // holds.
            TFormScaden finestra(modifica, scorrimento, paginaAiuto, QApplication::activeWindow());
            finestra.exec();
            // The lock taken by ModificaClick is released here, once the dialog has returned; a
            // window never switched to editing holds none.
            if (!finestra.bloccoPreso().isEmpty())
                base::SbloccaArchivio(finestra.bloccoPreso());
            return finestra.salvato();
        },
        false);
}

}  // namespace docstore::ui

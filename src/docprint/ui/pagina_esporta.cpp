/*
 * Builds the "Dati Esporta" page with three editable grids (VAT codes, series, account codes), the
 * company code and "Salva parametri", plus a second widget, "Datev", holding the additional-data
 * grid; both pages save into the one parameters file of the document type. The constructor fills
 * the grids from prepared defaults, and the file itself is read the first time either page is
 * shown. That load happens in showEvent for this page and in the event filter for the Datev
 * widget. Each load or save keeps the file bytes of what the grids held, and modificati() compares
 * the current grids against those bytes. parametriPerEsportare() either reloads the file when
 * nothing was edited or asks whether to save the edits first.
 */
#include "docprint/ui/pagina_esporta.h"

#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "docprint/ui/esporta_documenti_ui.h"
#include "report/ui/griglia_widget.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

/// The characters a company code is typed with ("Codice Ditta MULTI  (5 car.)").
constexpr int LunghezzaCodiceDitta = 5;

/// fisse: the columns the program fills, drawn as headings.
QTableWidget* nuovaGriglia(QTableWidget* t, const char* nome, int colonne, int fisse)
{
    t->setObjectName(QString::fromLatin1(nome));
    t->setColumnCount(colonne);
    // Rows are 19 units high, the same figure costruisci() uses when it sizes the series group
    // from its row count.
    t->verticalHeader()->setDefaultSectionSize(19);
    report::ui::ImpostaGrigliaJvSg(t);
    t->verticalHeader()->hide();
    // The rows on the customers' colour, every other one three units darker.
    auto* delegato = new report::ui::DelegatoGriglia(t);
    delegato->colonneFisse = fisse;
    // The colour is read from the settings each time a cell is styled, not once when the grid is
    // built.
    delegato->stile = [](int, int riga) {
        const quint32 chiaro = base::impostazioni().ColoreClienti;
        report::ui::StileCella s;
        s.sfondo = riga % 2 == 1 ? base::LuminositaColore(chiaro, -3) : chiaro;
        return s;
    };
    t->setItemDelegate(delegato);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on any key, a double click or the platform's edit key; one cell is selected
    // at a time.
    t->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                       QAbstractItemView::EditKeyPressed);
    return t;
}

QGroupBox* gruppo(const QString& titolo, QWidget* dentro, QWidget* parent)
{
    auto* g = new QGroupBox(titolo, parent);
    auto* l = new QVBoxLayout(g);
    l->addWidget(dentro);
    return g;
}

/// Fills the table from a grid (row 0 the titles); the first fisse columns are read-only.
void riempi(QTableWidget* t, const std::vector<QStringList>& g, int fisse)
{
    const int colonne = t->columnCount();
    // An empty grid gives no headings and zero rows, since the max() keeps the count from going to
    // -1. A grid of 4 lists gives 3 rows.
    t->setHorizontalHeaderLabels(g.empty() ? QStringList() : g.front());
    t->setRowCount(std::max(0, int(g.size()) - 1));
    for (int r = 1; r < int(g.size()); ++r) {
        for (int c = 0; c < colonne; ++c) {
            // QStringList::value returns an empty string past the end, so a row shorter than the
            // column count is padded with empty cells.
            auto* item = new QTableWidgetItem(g[std::size_t(r)].value(c));
            if (c < fisse)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            t->setItem(r - 1, c, item);
        }
    }
    // Fitted to the contents, at most 30 characters a column.
    t->resizeColumnsToContents();
    const int massimo = t->fontMetrics().averageCharWidth() * 30;
    for (int c = 0; c < colonne; ++c)
        t->setColumnWidth(c, std::min(t->columnWidth(c), massimo));
}

// The inverse of riempi(): row 0 holds the headings and each missing item reads as an empty
// string, so every row has columnCount() entries.
std::vector<QStringList> leggi(const QTableWidget* t)
{
    std::vector<QStringList> g;
    QStringList titoli;
    for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* h = t->horizontalHeaderItem(c);
        titoli.append(h ? h->text() : QString());
    }
    g.push_back(titoli);
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList riga;
        for (int c = 0; c < t->columnCount(); ++c) {
            const QTableWidgetItem* item = t->item(r, c);
            riga.append(item ? item->text() : QString());
        }
        g.push_back(riga);
    }
    return g;
}

void imposta(QTableWidget* t, int r, int c, const QString& s)
{
    // An existing item keeps its flags, so a read-only cell stays read-only. A new item gets
    // QTableWidgetItem's default flags.
    if (QTableWidgetItem* item = t->item(r, c))
        item->setText(s);
    else
        t->setItem(r, c, new QTableWidgetItem(s));
}

}  // namespace

PaginaEsporta::PaginaEsporta(int tipo, QWidget* parent)
    : QWidget(parent), m_tipo(tipo), m_contesto(ContestoParametriExportCorrente(tipo))
{
    setObjectName(u"TabSheet6"_s);
    costruisci();
    DatiGriglieExport g;
    // The defaults are prepared from the current context, the account grid is filled and the
    // additional data are named. The error result of the naming is discarded, so no message is
    // shown while the page is being built.
    docprint::PreparaGriglieExport(g, m_contesto);
    docprint::ImpostaGrigliaConti(g, m_contesto, 2);
    (void)docprint::AggiornaDatiAggiuntiviExport(g, m_contesto.nomiDati);
    mostra(g);
}

void PaginaEsporta::costruisci()
{
    setWindowTitle(u"Dati Esporta"_s);
    // Column and read-only counts: the VAT grid has 2 columns, all editable; the series grid has 3
    // with the first 2 fixed; the account grid has 4 with the first 3 fixed.
    m_JvSg_Iva = nuovaGriglia(new base::ui::GrigliaModificabile(this), "JvSg_Iva", 2, 0);
    m_JvSg_Boll = nuovaGriglia(new base::ui::GrigliaModificabile(this), "JvSg_Boll", 3, 2);
    m_JvSg_Cod = nuovaGriglia(new base::ui::GrigliaModificabile(this), "JvSg_Cod", 4, 3);
    m_Edit_CodDitta = new QLineEdit(this);
    m_Edit_CodDitta->setObjectName(u"Edit_CodDitta"_s);
    m_Edit_CodDitta->setMaxLength(LunghezzaCodiceDitta);
    // Once the user brings a longer code from the file down to 5 characters, typing keeps to 5.
    connect(m_Edit_CodDitta, &QLineEdit::textEdited, this, [this](const QString& testo) {
        if (testo.size() <= LunghezzaCodiceDitta)
            m_Edit_CodDitta->setMaxLength(LunghezzaCodiceDitta);
    });
    m_BitBtn8 = new QPushButton(u"Salva parametri"_s, this);
    m_BitBtn8->setObjectName(u"BitBtn8"_s);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(gruppo(u" Codici IVA (3 car.) "_s, m_JvSg_Iva, this));
    auto* destra = new QVBoxLayout;
    QGroupBox* boll = gruppo(u" Bollettario / Sezionale (max 2 caratteri) "_s, m_JvSg_Boll, this);
    boll->setObjectName(u"GroupBox_Boll"_s);
    // One row per series plus the heading row, at 19 units each plus 52. For example, 2 series
    // give 3 rows and a height of 57 + 22 + 30 = 109. Above 4 rows the height is a fixed 105.
    const int righe = int(m_contesto.serie.size()) + 1;
    boll->setFixedHeight(righe > 4 ? 105 : righe * 19 + 22 + 30);
    destra->addWidget(boll);
    destra->addWidget(gruppo(u" Codici Conto (max 7 caratteri) "_s, m_JvSg_Cod, this));
    auto* ditta = new QHBoxLayout;
    ditta->addWidget(new QLabel(u"Codice Ditta MULTI  (5 car.)"_s, this));
    ditta->addWidget(m_Edit_CodDitta);
    ditta->addStretch();
    ditta->addWidget(m_BitBtn8);
    destra->addLayout(ditta);
    auto* l = new QHBoxLayout(this);
    l->addLayout(sinistra, 2);
    l->addLayout(destra, 5);
    connect(m_BitBtn8, &QPushButton::clicked, this, &PaginaEsporta::SalvaParametriExport);

    // The Datev widget is a hidden child of this page until the dialog inserts it as a page. The
    // event filter lets its first showing also trigger the load.
    m_datev = new QWidget(this);
    m_datev->hide();
    m_datev->setObjectName(u"TabSheet7"_s);
    m_datev->setWindowTitle(u"Datev"_s);
    m_JvSg_DtExp = new base::ui::GrigliaModificabile(m_datev);
    // The grid object is created above; nuovaGriglia() only configures it here, so its return
    // value is not needed.
    nuovaGriglia(m_JvSg_DtExp, "JvSg_DtExp", 3, 0);
    m_BitBtn13 = new QPushButton(u"Salva parametri"_s, m_datev);
    m_BitBtn13->setObjectName(u"BitBtn13"_s);
    m_BitBtn14 = new QPushButton(u"Aggiorna"_s, m_datev);
    m_BitBtn14->setObjectName(u"BitBtn14"_s);
    auto* ld = new QVBoxLayout(m_datev);
    ld->addWidget(m_JvSg_DtExp);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(m_BitBtn14);
    bottoni->addWidget(m_BitBtn13);
    ld->addLayout(bottoni);
    m_datev->installEventFilter(this);
    connect(m_BitBtn13, &QPushButton::clicked, this, &PaginaEsporta::SalvaParametriExport);
    connect(m_BitBtn14, &QPushButton::clicked, this, &PaginaEsporta::AggiornaDatiAggiuntiviExport);
    // Runs when a cell is left. The number is formatted and the data named unless the cell was
    // left by going elsewhere without a change. The rule returns true in every case.
    m_JvSg_DtExp->regole = [this](const base::ui::CellaLasciata& c) {
        if (c.fine != base::ui::FineCella::Altrove || c.cambiata)
            avanzaDatev(c.cella);
        return true;
    };
    // Enter and Tab go to the next row's number.
    const auto dopo = [this](const QModelIndex& c) {
        // The target is column 1 of the next row, clamped to the last row.
        return m_JvSg_DtExp->model()->index(std::min(c.row() + 1, m_JvSg_DtExp->rowCount() - 1), 1);
    };
    m_JvSg_DtExp->dopoInvio = dopo;
    m_JvSg_DtExp->dopoTab = dopo;
}

void PaginaEsporta::mostra(const DatiGriglieExport& g)
{
    // Typing keeps to the code's 5 characters; a longer code the file holds is shown and
    // saved whole, never cut.
    m_Edit_CodDitta->setMaxLength(std::max(LunghezzaCodiceDitta, int(g.CodiceDitta.size())));
    m_Edit_CodDitta->setText(g.CodiceDitta);
    // The read-only column counts here match those the grids were built with in costruisci().
    riempi(m_JvSg_Iva, g.Iva, 0);
    riempi(m_JvSg_Boll, g.Boll, 2);
    riempi(m_JvSg_Cod, g.Cod, 3);
    // The QPointer turns null once the Datev widget is destroyed, so each use of its grid checks
    // it first.
    if (m_JvSg_DtExp) {
        riempi(m_JvSg_DtExp, g.DtExp, 0);
        for (int r = 0; r < m_JvSg_DtExp->rowCount(); ++r) {
            // Columns 0 and 2 are filled by AggiornaDatiAggiuntiviExport(), so only column 1 is
            // typed. riempi() has just created every item, so none is null.
            for (int c : {0, 2}) {
                QTableWidgetItem* item = m_JvSg_DtExp->item(r, c);
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
        }
    }
}

DatiGriglieExport PaginaEsporta::dati() const
{
    DatiGriglieExport g;
    g.CodiceDitta = m_Edit_CodDitta->text();
    g.Iva = leggi(m_JvSg_Iva);
    g.Boll = leggi(m_JvSg_Boll);
    g.Cod = leggi(m_JvSg_Cod);
    if (m_JvSg_DtExp)
        g.DtExp = leggi(m_JvSg_DtExp);
    return g;
}

ParametriExport PaginaEsporta::ParametriExportDaGriglie() const
{
    return docprint::ParametriExportDaGriglie(dati());
}

void PaginaEsporta::CaricaParametriExport()
{
    DatiGriglieExport g;
    const QString file = NomeFileParametriExport(m_tipo);
    // The grids show whatever the load produced, even on error. m_salvati is taken from the grids
    // rather than from the file, so modificati() compares values in the same form.
    const EsitoParametriExport e = docprint::CaricaParametriExport(file, m_contesto, g);
    mostra(g);
    m_caricato = true;
    m_salvati = BytesParametriExport(dati());
    m_lettoInParte = e.inParte();
    SegnalaParametriExportErrati(e, file);
}

bool PaginaEsporta::SalvaParametriExport()
{
    // Open cell edits are dealt with first; if confirmCelleAperte() returns false, nothing is
    // saved.
    if (!base::ui::confermaCelleAperte(this))
        return false;
    const QString file = NomeFileParametriExport(m_tipo);
    // What the grids show of a file not read whole is not all it holds.
    if (m_lettoInParte &&
        !base::Domanda(u"Il file "_s + file +
                       u" non è stato letto per intero: sostituirlo con i dati delle griglie"_s))
        return false;
    const DatiGriglieExport g = dati();
    const platform::Result r = docprint::SalvaParametriExport(file, g);
    // On failure m_salvati is left as it was, so modificati() still reports the edits and closing
    // asks again.
    if (!r) {
        base::MostraErrore(r.message + u"\r\n"_s + r.location);
        return false;
    }
    // The file now holds exactly what the grids show, which is why the partial-read flag is
    // cleared.
    m_salvati = BytesParametriExport(g);
    m_lettoInParte = false;
    base::MostraMessaggio(MessaggioParametriExportSalvati());
    return true;
}

bool PaginaEsporta::modificati() const
{
    // Before the first load this is always false, so closing a dialog whose pages were never shown
    // asks nothing.
    return m_caricato && BytesParametriExport(dati()) != m_salvati;
}

bool PaginaEsporta::chiusura()
{
    if (!modificati())
        return true;
    return base::chiusuraConSalvataggio([this] { return SalvaParametriExport(); });
}

std::optional<ParametriExport> PaginaEsporta::parametriPerEsportare()
{
    if (!base::ui::confermaCelleAperte(this))
        return std::nullopt;
    if (!modificati()) {
        // Reloading also resets m_salvati and m_lettoInParte to the state of the file as it is
        // now.
        CaricaParametriExport();
        // The grids hold the file only in part: an export would lose what they miss.
        if (m_lettoInParte) {
            base::MostraErrore(MessaggioParametriExportInParte(NomeFileParametriExport(m_tipo)));
            return std::nullopt;
        }
        return ParametriExportDaGriglie();
    }
    // Yes saves first and stops if the save fails. No exports what the grids show without saving.
    // Any other answer cancels.
    switch (base::ChiediDomanda(QString(), DomandaParametriExportModificati(), false, true)) {
        case base::RispostaSi:
            if (!SalvaParametriExport())
                return std::nullopt;
            break;
        case base::RispostaNo:
            break;
        default:
            return std::nullopt;
    }
    return ParametriExportDaGriglie();
}

void PaginaEsporta::AggiornaDatiAggiuntiviExport()
{
    if (!m_JvSg_DtExp)
        return;
    DatiGriglieExport g;
    // Only the current additional-data grid is sent. Row r of the result maps to table row r - 1,
    // because row 0 holds the headings.
    g.DtExp = leggi(m_JvSg_DtExp);
    const bool errore = docprint::AggiornaDatiAggiuntiviExport(g, m_contesto.nomiDati);
    for (int r = 1; r < int(g.DtExp.size()); ++r) {
        for (int c = 0; c < 3; ++c) {
            // Only cells whose text differs are written, and imposta() keeps the flags of existing
            // items.
            if (m_JvSg_DtExp->item(r - 1, c) == nullptr ||
                m_JvSg_DtExp->item(r - 1, c)->text() != g.DtExp[std::size_t(r)][c])
                imposta(m_JvSg_DtExp, r - 1, c, g.DtExp[std::size_t(r)][c]);
        }
    }
    m_JvSg_DtExp->resizeColumnsToContents();
    // The error message comes after the cells are updated, so the grid already shows the new names
    // when it appears.
    base::SegnalaDatiErrati(errore, u"Numero Dato Aggiuntivo"_s);
}

void PaginaEsporta::avanzaDatev(const QModelIndex& cella)
{
    QTableWidget* t = m_JvSg_DtExp;
    const int r = cella.row();
    // An invalid column (-1) is treated as column 0; an invalid row stops the method.
    const int c = std::max(cella.column(), 0);
    if (r < 0)
        return;
    const QTableWidgetItem* item = t->item(r, c);
    QString testo = item ? item->text() : QString();
    // An empty cell takes the text of the cell above, if that cell exists; row 0 has no cell above
    // to copy from.
    if (testo.trimmed().isEmpty() && r > 0 && t->item(r - 1, c))
        testo = t->item(r - 1, c)->text();
    if (c == 1) {
        bool ok = false;
        // A number is read from the trimmed text, so " 7 " is read as 7 and then formatted. Text
        // that is not a number stays as typed.
        const int n = testo.trimmed().toInt(&ok);
        if (ok)
            testo = base::FormattaNumero(1, false, n);
    }
    if (item == nullptr || item->text() != testo)
        imposta(t, r, c, testo);
    AggiornaDatiAggiuntiviExport();
}

void PaginaEsporta::caricaSeServe()
{
    // Loads only once until azzeraCaricamento() clears the flag, so later showings keep the user's
    // edits.
    if (!m_caricato)
        CaricaParametriExport();
}

void PaginaEsporta::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    caricaSeServe();
}

bool PaginaEsporta::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_datev && e->type() == QEvent::Show)
        caricaSeServe();
    // The event is passed on, so the Datev widget still handles its own showing.
    return QWidget::eventFilter(o, e);
}

}  // namespace docprint::ui

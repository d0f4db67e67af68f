/*
 * Shows a family's municipalities table in a grid so the user can pick a town for an address, or
 * correct the table and save it. CercaComune first tries CercaComuneFile; when that fails, or
 * elencaSempre asks, it opens TFormAggCap at the record the lookup probed last. It then copies the
 * picked row's town, province, code and region into the shared statoAggCap. The dialog loads the
 * file in CaricaComuni and addresses rows 1-based through testo, scrivi and rigaCorrente. While
 * "Consenti modifica" is checked, rows can be edited, blanked and saved back sorted; a table read
 * only in part is flagged in m_letturaParziale and never saved.
 */
#include "archive/ui/form_agg_cap.h"

#include "archive/comuni.h"
#include "archive/trasformazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "base/ui/scelta_utente.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "report/griglia.h"
#include "report/ui/griglia_widget.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"
#include "shell/ui/form_messaggio.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace archive::ui {

using namespace Qt::StringLiterals;

// Returns one StatoAggCap for the process; the StateReset made on the first call clears it by
// assigning a default value through this same function.
StatoAggCap& statoAggCap()
{
    static const platform::StateReset reset{[] { statoAggCap() = {}; }};
    static StatoAggCap stato;
    return stato;
}

namespace {

// Columns: row number, town, province, code, region.
constexpr int colonne = 5;
// Blank rows added after the towns so new entries can be typed in.
constexpr int righeLibere = 30;

// verdeTrovata fills the cell the phrase search found, verdeRiga the rest of its row, and bianco
// the odd rows.
constexpr quint32 verdeTrovata = 0x00F200;
constexpr quint32 verdeRiga = 0xA6FFA6;
constexpr quint32 bianco = 0xFFFFFF;

/// The text colour of a row, from the check character of its province.
quint32 coloreProvincia(const QString& provincia)
{
    // Indexed by the digit 0..8 that CarattereControllo gives for the province; any other result,
    // or one longer than one character, gives 0x000000.
    static const quint32 colori[] = {0x000080, 0x0000FF, 0x800000, 0xFF0000, 0x008080,
                                     0xFF00FF, 0x808080, 0x800080, 0x008000};
    const QString c = base::CarattereControllo(provincia);
    if (c.size() == 1 && c[0] >= u'0' && c[0] <= u'8')
        return colori[c[0].unicode() - u'0'];
    return 0x000000;
}

}  // namespace

// m_file is chosen from famiglia in the initializer because CaricaComuni reads it; the closing
// calls load, set view mode and then position, so the cursor is placed only once the rows exist.
TFormAggCap::TFormAggCap(int famiglia, std::int64_t ultimoSondato, QWidget* parent)
    : QDialog(parent),
      m_famiglia(famiglia),
      m_file(NomeFileComuni(famiglia)),
      m_ultimoSondato(ultimoSondato)
{
    setObjectName(u"FormAggCap"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Elenco Comuni d'Italia"_s));
    new shell::ui::ContrattoFinestra(this, u"FormAggCap"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
    auto* colonna = new QVBoxLayout(this);

    auto* griglia = new base::ui::GrigliaModificabile(this);
    // Enter confirms the row while viewing, and moves on while the list is changed.
    griglia->tastiInSolaLettura = true;
    griglia->ricercaDaTastiera = false;
    // Runs as a cell is left: Enter in view mode confirms the row. It always returns true, so
    // leaving is never refused.
    griglia->regole = [this](const base::ui::CellaLasciata& c) {
        if (c.fine == base::ui::FineCella::Invio && !m_CheckBox1->isChecked())
            conferma();
        return true;
    };
    griglia->dopoInvio = [this](const QModelIndex& c) { return cellaDopoInvio(c); };
    m_StringGrid1 = griglia;
    m_StringGrid1->setObjectName(u"StringGrid1"_s);
    m_StringGrid1->setColumnCount(colonne);
    m_StringGrid1->setHorizontalHeaderLabels(
        {QString(), u"Città"_s, u"Prov"_s, u"Cod"_s, u"Regione"_s});
    m_StringGrid1->verticalHeader()->setVisible(false);
    // The row numbers are the fixed column: the cursor and the phrase search stay off them.
    m_StringGrid1->setProperty("colonneFisse", 1);
    m_StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* delegato = new report::ui::DelegatoGriglia(m_StringGrid1);
    delegato->colonneFisse = 1;
    // riga is 1-based with 0 for the heading, as in testo. The heading, row numbers, province and
    // code are centred. The found row is green and its found cell a stronger green; other rows are
    // white when odd and the tooltip colour when even. The province column is darkened by 6 and
    // the region by 3, and the text colour follows the province.
    delegato->stile = [this](int col, int riga) {
        report::ui::StileCella s;
        s.centro = riga == 0 || col == 0 || col == 2 || col == 3;
        const shell::StatoRicercaFrase& r = shell::statoRicercaFrase();
        if (riga == r.rigaTrovata)
            s.sfondo = col == r.colonnaTrovata ? verdeTrovata : verdeRiga;
        else
            s.sfondo = riga % 2 == 1
                           ? bianco
                           : base::ui::coloreWindows(palette().color(QPalette::ToolTipBase));
        if (col == 2)
            s.sfondo = base::LuminositaColore(s.sfondo, -6);
        else if (col == 4)
            s.sfondo = base::LuminositaColore(s.sfondo, -3);
        s.testo = coloreProvincia(testo(2, riga));
        return s;
    };
    m_StringGrid1->setItemDelegate(delegato);
    report::ui::ImpostaGrigliaSg(m_StringGrid1);
    colonna->addWidget(m_StringGrid1, 1);

    auto* riga = new QHBoxLayout;
    colonna->addLayout(riga);
    m_Button_trov = base::ui::makeButton(this, u"Button_trov"_s, u"Trova"_s);
    m_Button_trov->setToolTip(u"Consente la ricerca di una frase all'interno della tabella"_s);
    m_Button_succ = base::ui::makeButton(this, u"Button_succ"_s, u"Succ."_s);
    m_Button_succ->setEnabled(false);
    m_CheckBox1 = base::ui::makeCheckBox(this, u"CheckBox1"_s, u"Consenti modifica"_s);
    m_Button_SavAll = base::ui::makeButton(this, u"Button_SavAll"_s, u"Salva Tutto"_s);
    m_Button_CancRiga = base::ui::makeButton(this, u"Button_CancRiga"_s, u"Cancella riga"_s);
    // OK is not the default button, so Enter stays with the grid, whose regole confirm the row.
    const base::ui::OkCancelButtons ok = base::ui::makeOkCancel(
        this, {.okName = u"Button_Ok"_s, .cancelName = u"Button_Chiudi"_s, .okDefault = false});
    m_Button_Ok = ok.ok;
    m_Button_Chiudi = ok.cancel;
    for (QWidget* w : std::initializer_list<QWidget*>{m_Button_trov, m_Button_succ, m_CheckBox1,
                                                      m_Button_SavAll, m_Button_CancRiga})
        riga->addWidget(w);
    riga->addStretch();
    riga->addWidget(m_Button_Ok);
    riga->addWidget(m_Button_Chiudi);

    connect(m_Button_Ok, &QPushButton::clicked, this, &TFormAggCap::conferma);
    connect(m_Button_Chiudi, &QPushButton::clicked, this, &QDialog::reject);
    // A double click confirms in either mode; conferma checks only that the row names a town.
    connect(m_StringGrid1, &QTableWidget::cellDoubleClicked, this, &TFormAggCap::conferma);
    // The found town is forgotten once the user moves, with the mouse or the keys alike.
    const auto dimenticaTrovata = [this] {
        (void)shell::ui::SegnaCellaTrovata(m_StringGrid1, false, false);
        m_StringGrid1->viewport()->update();
    };
    connect(m_StringGrid1, &QTableWidget::cellClicked, this, dimenticaTrovata);
    base::ui::SeguiSceltaUtente(m_StringGrid1,
                                [dimenticaTrovata](const QModelIndex&) { dimenticaTrovata(); });
    connect(m_CheckBox1, &QCheckBox::toggled, this, &TFormAggCap::impostaModifica);
    connect(m_Button_SavAll, &QPushButton::clicked, this, &TFormAggCap::Button_SavAllClick);
    connect(m_Button_CancRiga, &QPushButton::clicked, this, &TFormAggCap::Button_CancRigaClick);
    connect(m_Button_trov, &QPushButton::clicked, this, [this] { cercaFrase(true); });
    connect(m_Button_succ, &QPushButton::clicked, this, [this] { cercaFrase(false); });

    const QScreen* schermo = QGuiApplication::primaryScreen();
    // The height is 90% of the primary screen (972 on a 1080-pixel screen), or 600 without a
    // screen.
    resize(760, schermo ? int(std::nearbyint(0.9 * schermo->geometry().height())) : 600);
    CaricaComuni();
    impostaModifica(false);
    posiziona();
    m_StringGrid1->setFocus();
}

QString TFormAggCap::testo(int colonna, int riga) const
{
    return shell::ui::testoCella(m_StringGrid1, colonna, riga);
}

// Takes a 1-based row. An item is created on the first write, and those in column 0, the row
// numbers, are made read-only so editing never changes them.
void TFormAggCap::scrivi(int colonna, int riga, const QString& testo)
{
    QTableWidgetItem* item = m_StringGrid1->item(riga - 1, colonna);
    if (!item) {
        item = new QTableWidgetItem;
        if (colonna == 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_StringGrid1->setItem(riga - 1, colonna, item);
    }
    item->setText(testo);
}

QString TFormAggCap::cella(int colonna) const
{
    return testo(colonna, rigaCorrente());
}

int TFormAggCap::rigaCorrente() const
{
    // currentRow is -1 with no current cell, which gives 0 here; conferma and Button_CancRigaClick
    // reject that.
    return m_StringGrid1->currentRow() + 1;
}

// Each record not marked 'A' becomes one row, cut at W: the town (with '+' read as a space,
// trimmed), the two-character province and the five-character code. The region is derived from the
// province with RegioneProvincia.
void TFormAggCap::CaricaComuni()
{
    // Through a window, whatever the file's size.
    platform::RecordWindow f;
    m_letturaParziale = false;
    // A missing file leaves the grid empty and unflagged; one that exists but fails to open sets
    // m_letturaParziale, so Salva Tutto refuses.
    if (const platform::Result aperto = f.open(m_file.percorso, m_file.dimensioneRecord); !aperto) {
        // A table that is there but cannot be read must not be replaced by an empty list.
        if (!QFile::exists(m_file.percorso))
            return;
        m_letturaParziale = true;
        base::MostraErrore(u"Lettura della tabella dei comuni non riuscita ("_s + m_file.percorso +
                           u": "_s + aperto.message + u')');
        return;
    }
    std::vector<RecordComune> record;
    const platform::Result letto = LeggiRecordComuni(f, m_file.dimensioneRecord, record);
    // What was read is listed, but a table read only in part is never written back.
    m_letturaParziale = !letto.ok;
    if (!letto)
        base::MostraErrore(letto.message + u" ("_s + m_file.percorso + u", "_s + letto.location +
                           u')');

    const int W = m_file.W;
    m_StringGrid1->clearContents();
    // Sized for all records plus the spare rows. With 100 records of which 3 are marked 'A', there
    // are 130 rows: 97 towns, then rows 98..130 blank.
    m_StringGrid1->setRowCount(int(record.size()) + righeLibere);
    int r = 0;
    for (const RecordComune& c : record) {
        if (c.stato == 'A')
            continue;
        ++r;
        const QString riga = platform::decodeCp1252(c.testo);
        // With W = 30, a line's characters 0..29 hold the town, 30..31 the province and 32..36 the
        // code.
        const QString prov = riga.mid(W, 2);
        scrivi(0, r, base::InteroInTestoOVuoto(r));
        scrivi(1, r, riga.left(W).replace(u'+', u' ').trimmed());
        scrivi(2, r, prov);
        scrivi(3, r, riga.mid(W + 2, 5));
        scrivi(4, r, RegioneProvincia(prov));
    }
    // Every remaining row is written blank explicitly, so each cell has an item and a row number.
    for (int k = r + 1; k <= m_StringGrid1->rowCount(); ++k) {
        scrivi(0, k, base::InteroInTestoOVuoto(k));
        for (int c = 1; c < colonne; ++c)
            scrivi(c, k, QString());
    }
    (void)shell::ui::SegnaCellaTrovata(m_StringGrid1, false, false);
}

// Puts the cursor two rows past ultimoSondato and moves on while the next row repeats the same
// town: ultimoSondato 9 starts at row 11, and if rows 11 and 12 read the same town it ends on 12.
void TFormAggCap::posiziona()
{
    const int conteggio = m_StringGrid1->rowCount() + 1;  // with the heading row
    int riga = int(m_ultimoSondato) + 2;
    while (riga < conteggio - 1 && testo(1, riga) == testo(1, riga + 1))
        ++riga;
    // Clamp: a start past the end goes to the last row (conteggio - 1 is rowCount), and one below
    // 1 goes to 1. With no rows this gives 0, and no cell is set.
    riga = riga < conteggio ? std::max(riga, 1) : conteggio - 1;
    if (riga >= 1)
        m_StringGrid1->setCurrentCell(riga - 1, 1);
}

// Switches between viewing (whole rows selected, no editing) and changing (single cells, edited by
// typing, F2 or a click on the selected cell). Save and clear-row buttons show only while
// changing; the cancel button is relabelled Chiudi on switching to changing.
void TFormAggCap::impostaModifica(bool modifica)
{
    if (modifica) {
        m_StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                       QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::SelectedClicked);
        m_StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
        m_Button_Chiudi->setText(u"Chiudi"_s);
    } else {
        m_StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    // While the table is changed the widths stay the window's own.
    m_StringGrid1->horizontalHeader()->setSectionResizeMode(modifica ? QHeaderView::Fixed
                                                                     : QHeaderView::Interactive);
    m_StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab walks the cells only while the list is changed; viewing, it goes to the next control.
    m_StringGrid1->setTabKeyNavigation(modifica);
    m_Button_SavAll->setVisible(modifica);
    m_Button_CancRiga->setVisible(modifica);
}

// Scans from the bottom for the last 1-based row whose town cell is non-empty; 0 when there is
// none.
int TFormAggCap::ultimaRigaConCitta() const
{
    for (int r = m_StringGrid1->rowCount(); r >= 1; --r)
        if (!testo(1, r).isEmpty())
            return r;
    return 0;
}

// Sorts the rows up to the last town and writes them back into the grid in that order. It then
// saves town, province and code of each through SalvaComuni; the region is not stored, as loading
// derives it from the province.
void TFormAggCap::Button_SavAllClick()
{
    // Open cell editors are settled first; if that fails nothing is saved.
    if (!base::ui::confermaCelleAperte(this))
        return;
    if (!m_CheckBox1->isChecked())
        return;
    if (m_letturaParziale) {
        base::MostraErrore(u"La tabella è stata letta solo in parte e non viene salvata"_s);
        return;
    }
    const int ultima = ultimaRigaConCitta();
    struct Riga {
        bool vuota = false;
        QString chiave;
        QString campi[4];
    };
    std::vector<Riga> righe;
    shell::ui::ApriAttesaTr(u"Ordino Tabella"_s);
    for (int r = 1; r <= ultima; ++r) {
        // A row is spare when its town is empty after MaiuscoloPulito; the sort key is
        // ChiaveOrdinamento of the raw town text.
        Riga riga{
            base::MaiuscoloPulito(testo(1, r)).isEmpty(), base::ChiaveOrdinamento(testo(1, r)), {}};
        for (int c = 1; c < colonne; ++c)
            riga.campi[c - 1] = testo(c, r);
        righe.push_back(std::move(riga));
    }
    // Stable, as the exchange of neighbours only when strictly out of order; the rows that
    // name no town are spare rows and go after the towns.
    std::stable_sort(righe.begin(), righe.end(), [](const Riga& a, const Riga& b) {
        // A spare row sorts after every town; towns compare their keys by QString ordering, and
        // equal keys keep their grid order.
        return a.vuota != b.vuota ? b.vuota : a.chiave < b.chiave;
    });
    for (int r = 1; r <= ultima; ++r)
        for (int c = 1; c < colonne; ++c)
            scrivi(c, r, righe[std::size_t(r - 1)].campi[c - 1]);
    shell::ui::ChiudiAttesa();
    std::vector<RigaComune> daSalvare;
    // Every sorted row is passed on, spare ones included at the end.
    for (const Riga& r : righe)
        daSalvare.push_back({r.campi[0], r.campi[1], r.campi[2]});
    // The family's file is chosen again, as at every lookup.
    m_file = NomeFileComuni(m_famiglia);
    shell::ui::ApriAttesaTr(u"Salvo Tabella"_s);
    (void)SalvaComuni(std::move(daSalvare), m_file);
    shell::ui::ChiudiAttesa();
    m_StringGrid1->viewport()->update();
}

// Blanks every column but the number of the current row. The row stays, and on save it sorts after
// the towns as a spare row.
void TFormAggCap::Button_CancRigaClick()
{
    if (!m_CheckBox1->isChecked())
        return;
    const int r = rigaCorrente();
    if (r < 1 || r > m_StringGrid1->rowCount())
        return;
    for (int c = 1; c < colonne; ++c)
        scrivi(c, r, QString());
}

// chiedi is true for Trova and false for Succ.; Succ. is enabled only while the last search found
// something.
void TFormAggCap::cercaFrase(bool chiedi)
{
    const bool trovata =
        shell::ui::CercaFraseGriglia(chiedi, m_StringGrid1, 1, m_StringGrid1->rowCount());
    m_Button_succ->setEnabled(trovata);
    m_StringGrid1->viewport()->update();
}

QModelIndex TFormAggCap::cellaDopoInvio(const QModelIndex& c) const
{
    // In view mode the empty index leaves Enter to regole. While changing, a cell before the
    // region moves right, and the region goes to the next row's town: (row 5, col 4) gives (row 6,
    // col 1).
    if (!m_CheckBox1->isChecked())
        return {};
    if (c.column() < colonne - 1)
        return c.siblingAtColumn(c.column() + 1);
    return m_StringGrid1->model()->index(c.row() + 1, 1);
}

void TFormAggCap::conferma()
{
    // A spare row names no town: taking it would blank the address the user is filling.
    if (rigaCorrente() < 1 || base::StringaVuota(cella(1)))
        return;
    // CercaComune tells a pick from a close by this flag; it does not read exec's result.
    m_confermato = true;
    accept();
}

// Splits the grid's client width: 8% numbers, 5% province, 8% code, 24% region, and the rest to
// the town. On 700 pixels that is about 56, 35, 56, 168 and 385.
void TFormAggCap::larghezze()
{
    base::IniziaLarghezzeColonne(shell::ui::larghezzaClientGriglia(m_StringGrid1));
    const int w0 = base::LarghezzaColonnaQuota(0.08);
    const int w2 = base::LarghezzaColonnaQuota(0.05);
    const int w3 = base::LarghezzaColonnaQuota(0.08);
    const int w4 = base::LarghezzaColonnaQuota(0.24);
    const int w1 = base::LarghezzaColonnaResto();
    const int larghezze[] = {w0, w1, w2, w3, w4};
    for (int c = 0; c < colonne; ++c)
        shell::ui::impostaLarghezzaColonna(m_StringGrid1, c, larghezze[c]);
}

void TFormAggCap::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Widths follow every resize, and each show below.
    larghezze();
}

void TFormAggCap::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    larghezze();
    report::AzzeraCercaSg();
    (void)shell::ui::SegnaCellaTrovata(m_StringGrid1, false, true);
    // The row chosen by posiziona is centred once the window is on screen.
    if (m_StringGrid1->currentItem())
        m_StringGrid1->scrollToItem(m_StringGrid1->currentItem(),
                                    QAbstractItemView::PositionAtCenter);
}

// Clears the shared state and keeps the typed town as the result unless a lookup or pick replaces
// it. It also hands the phrase search the typed town with accents turned to apostrophes,
// upper-case ASCII and no spaces, then tries the file lookup.
bool CercaComune(const QString& comune, int famiglia, bool elencaSempre)
{
    return base::ui::entryPoint(
        [&] {
            StatoAggCap& s = statoAggCap();
            s = {};
            s.ComuneTrovato = comune;
            shell::statoRicercaFrase().FraseRicerca =
                base::TogliSpazi(base::MaiuscoloAscii(base::AccentiInApostrofi(comune)));
            const RisultatoComune r = CercaComuneFile(comune, famiglia);
            if (r.trovato) {
                s.ComuneTrovato = r.ComuneTrovato;
                s.ProvinciaTrovata = r.ProvinciaTrovata;
                s.CapTrovato = r.CapTrovato;
                s.RegioneTrovata = r.RegioneTrovata;
                if (!elencaSempre)
                    return true;
            }
            // A negative ultimoSondato means there is no list to show: false with no window.
            if (r.ultimoSondato < 0)
                return false;
            // Modal and on the stack, parented to the active window; its cells are read after exec
            // returns.
            TFormAggCap finestra(famiglia, r.ultimoSondato, QApplication::activeWindow());
            finestra.exec();
            if (!finestra.confermato())
                return false;
            QString citta = finestra.cella(1);
            // Only the part before a '-' is kept as the town: "ABC-DEF" gives "ABC".
            if (const qsizetype t = citta.indexOf(u'-'); t >= 0)
                citta = citta.left(t);
            s.ComuneTrovato = citta;
            s.CapTrovato = finestra.cella(3);
            s.ProvinciaTrovata = finestra.cella(2);
            s.RegioneTrovata = finestra.cella(4);
            return true;
        },
        false, u"CercaComune"_s);
}

}  // namespace archive::ui

/*
 * Shows an account's table of standard registrations in a modal dialog that opens in view mode,
 * where the search field filters rows. The Modifica button switches it to edit mode, where rows
 * can be changed, moved, imported, cleared, sorted or searched. LeggiTabellaConto loads the rows
 * into the grid, which is addressed through m_sg with data from row 1. They are also copied into
 * m_letto, which the filter and the switch to edit mode redraw from. ApriTabellaConto opens the
 * dialog and takes the confirmed row as its result. Only after a confirmation in edit mode does it
 * write every grid row back with ScriviTabellaConto.
 */
#include "cashbook/ui/form_tab_sch.h"

#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/form_psccmov.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "report/anteprima.h"
#include "report/griglia.h"
#include "report/scelta_file.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/griglia_widget.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_password.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

/// The per-column print choice, kept for the program's lifetime.
QString& colonneStampa()
{
    // Built once, on the first call; it holds the clearing of the string below for the platform's
    // state reset.
    static const platform::StateReset reset{[] { colonneStampa().clear(); }};
    static QString s;
    return s;
}

QStringList intestazioni()
{
    // The first heading depends on the active account's SchedaUnicaOk flag, which is read at each
    // call.
    return {statoContoAttivo().SchedaUnicaOk ? u"data"_s : u"gg"_s,
            u"Codice"_s,
            u"Annotazione"_s,
            u"Entrate"_s,
            u"Uscite"_s,
            u"Commento"_s};
}

}  // namespace

TFormTabSch::TFormTabSch(const QString& percorso, QWidget* parent)
    : QDialog(parent), m_percorso(percorso), m_griglia(new base::ui::GrigliaModificabile(this))
{
    setObjectName(u"FormTabSch"_s);
    auto* contratto = new shell::ui::ContrattoFinestra(
        this, u"FormTabSch"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
        u"prima_nota\\scheda.html"_s);
    // As tall as the table needs, at every opening; the width is the saved one.
    contratto->regolaCaricamento = [this](shell::GeometriaForm& g, bool fileAperto) {
        // A width below 640 is raised only when fileAperto is false; otherwise the width given is
        // kept.
        if (!fileAperto)
            g.larghezza = std::max(g.larghezza, 640);
        g.altezza = altezzaIniziale(g.alto);
    };
    m_griglia->setObjectName(u"StringGrid1"_s);
    m_griglia->setColumnCount(ColonneTabellaConto);
    m_griglia->setHorizontalHeaderLabels(intestazioni());
    m_griglia->verticalHeader()->setVisible(false);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // m_sg addresses the same grid as (column, row), with the table's rows from row 1 on; all the
    // row arithmetic below uses its numbering.
    m_sg = std::make_unique<report::ui::GrigliaWidget>(m_griglia);
    report::ui::ImpostaGrigliaSg(m_griglia);
    // Returning true always lets the cell be left; lasciaCella only rewrites cells, it never
    // refuses them.
    m_griglia->regole = [this](const base::ui::CellaLasciata& c) {
        lasciaCella(c);
        return true;
    };
    // Enter moves on in view mode too; only OK and a double click confirm.
    m_griglia->tastiInSolaLettura = true;
    // To the next column, from the last to the first of the next row.
    m_griglia->dopoInvio = [this](const QModelIndex& c) {
        // From the last column of row 3 this gives column 0 of row 4; past the last row the model
        // gives an invalid index.
        if (c.column() + 1 < m_griglia->columnCount())
            return c.siblingAtColumn(c.column() + 1);
        return m_griglia->model()->index(c.row() + 1, 0);
    };
    connect(m_griglia, &QTableWidget::cellDoubleClicked, this, [this] {
        // Marks the dialog confirmed, so ApriTabellaConto takes rigaCorrente as its result.
        m_confermato = true;
        accept();
    });
    connect(m_griglia, &QTableWidget::currentCellChanged, this, [this] {
        // A move keeps Succ. enabled only if it already was and the search text is not empty, so a
        // move alone never enables it.
        m_continua->setEnabled(!m_cerca->currentText().isEmpty() && m_continua->isEnabled());
        abilitaSposta();
    });
    // A click offers to go on with the search from the row clicked.
    connect(m_griglia, &QTableWidget::cellClicked, this, [this] {
        // Unlike a move, a click enables Succ. whenever there is search text, because
        // JvXPButton_RicClick searches from the row after the current one.
        m_continua->setEnabled(!m_cerca->currentText().isEmpty());
        abilitaSposta();
    });

    auto* alto = new QHBoxLayout;
    m_filtro = new QLineEdit(this);
    m_filtro->setObjectName(u"Edit_Cerca"_s);
    m_filtro->setPlaceholderText(u"Cerca ..."_s);
    m_pulsanteFiltro = new QToolButton(this);
    m_pulsanteFiltro->setObjectName(u"SpeedButton_Cerca"_s);
    m_pulsanteFiltro->setText(u"Cerca ..."_s);
    m_cerca = new QComboBox(this);
    m_cerca->setObjectName(u"ComboBox_Ric"_s);
    m_cerca->setEditable(true);
    m_cerca->setValidator(new shell::ui::ValidatoreMaiuscolo(m_cerca));
    m_continua = new QToolButton(this);
    m_continua->setObjectName(u"JvXPButton_Ric"_s);
    m_continua->setText(u"Succ."_s);
    // Succ. starts disabled until a search finds something.
    m_continua->setEnabled(false);
    alto->addWidget(m_filtro, 1);
    alto->addWidget(m_pulsanteFiltro);
    alto->addWidget(m_cerca, 1);
    alto->addWidget(m_continua);
    // Both typing and the button rerun the filter over m_letto.
    connect(m_filtro, &QLineEdit::textChanged, this, &TFormTabSch::Edit_CercaChange);
    connect(m_pulsanteFiltro, &QToolButton::clicked, this, &TFormTabSch::Edit_CercaChange);
    connect(m_cerca, &QComboBox::editTextChanged, this, &TFormTabSch::ComboBox_RicChange);
    connect(m_continua, &QToolButton::clicked, this, &TFormTabSch::JvXPButton_RicClick);
    // Both the combo and its line edit are watched: eventFilter takes double clicks from the line
    // edit and Enter or Tab from the combo.
    m_cerca->installEventFilter(this);
    m_cerca->lineEdit()->installEventFilter(this);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    QHBoxLayout* basso = pannello->righe();
    auto pulsante = [&](const QString& nome, const QString& testo, auto slot) {
        auto* b = new QPushButton(testo, this);
        b->setObjectName(nome);
        // Without auto-default, a focused button does not become the default button that Enter
        // would press.
        b->setAutoDefault(false);
        basso->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto freccia = [&](const QString& nome, const QString& testo, auto slot) {
        auto* b = new QToolButton(this);
        b->setObjectName(nome);
        b->setText(testo);
        basso->addWidget(b);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    auto* stampa = pulsante(u"BitBtn3"_s, u"Stampa"_s, &TFormTabSch::BitBtn3Click);
    m_modificaPulsante = pulsante(u"Button1"_s, u"Modifica"_s, &TFormTabSch::Button1Click);
    auto* importa = pulsante(u"BitBtn6"_s, u"Importa"_s, &TFormTabSch::BitBtn6Click);
    auto* riga = pulsante(u"Button_Canc"_s, u"Riga"_s, &TFormTabSch::Button_CancClick);
    auto* codici = pulsante(u"BitBtn4"_s, u"Codici"_s, &TFormTabSch::BitBtn4Click);
    auto* incolla =
        pulsante(u"Button_IncCol"_s, u"Incolla col."_s, &TFormTabSch::Button_IncColClick);
    basso->addStretch();
    auto* azzera = pulsante(u"Button_azz"_s, u"Azzera"_s, &TFormTabSch::Button_azzClick);
    m_su = freccia(u"JvXPButton_su"_s, u"▲"_s, &TFormTabSch::JvXPButton_suClick);
    m_giu = freccia(u"JvXPButton_giu"_s, u"▼"_s, &TFormTabSch::JvXPButton_giuClick);
    pulsante(u"Button_Ordina"_s, u"Ordina"_s, &TFormTabSch::Button_OrdinaClick);
    const base::ui::OkCancelButtons ok = base::ui::addOkCancel(basso, this,
                                                               {.okName = u"BitBtn1"_s,
                                                                .cancelName = u"BitBtn2"_s,
                                                                .translated = false,
                                                                .okDefault = false,
                                                                .autoDefault = false});
    connect(ok.ok, &QPushButton::clicked, this, &TFormTabSch::BitBtn1Click);
    connect(ok.cancel, &QPushButton::clicked, this, &QDialog::reject);
    Q_UNUSED(stampa);

    // applicaModo shows these only in edit mode; the filter field and its button get the opposite
    // visibility.
    m_soloModifica = {importa, riga, codici, m_cerca, m_continua, m_su, m_giu, azzera, incolla};

    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(alto);
    tutto->addWidget(m_griglia, 1);
    tutto->addWidget(pannello);
    // The grid was made first but stands under the search row.
    QWidget::setTabOrder(m_continua, m_griglia);
    // carica needs m_filtro and the grid set up, so it runs after every control exists;
    // applicaModo then applies view mode, since m_modifica starts false.
    carica(percorso);
    applicaModo();
}

TFormTabSch::~TFormTabSch() = default;

void TFormTabSch::carica(const QString& percorso)
{
    std::vector<RigaTabella> righe;
    const platform::Result letto = LeggiTabellaConto(percorso, righe);
    // A table that is there but cannot be read shows empty: the user is told, and asked
    // before a save replaces it.
    m_nonLetto = !letto.ok && QFileInfo::exists(letto.location);
    if (m_nonLetto)
        base::MostraErrore(letto.message);
    caricaRighe(righe);
}

void TFormTabSch::caricaRighe(const std::vector<RigaTabella>& righe)
{
    // RigheGrigliaTabella gives the row count for this many table rows; clearContents then empties
    // cells left by an earlier load.
    m_sg->setRowCount(RigheGrigliaTabella(static_cast<int>(righe.size())));
    m_griglia->clearContents();
    for (size_t i = 0; i < righe.size(); ++i)
        for (int c = 0; c < ColonneTabellaConto; ++c)
            m_sg->setCell(c, static_cast<int>(i) + 1, righe[i][static_cast<size_t>(c)]);
    // The copy holds every data row, blank padding rows too, and is what Edit_CercaChange and
    // Button1Click redraw from.
    m_letto = this->righe();
    // Signals are blocked, so clearing the filter does not call Edit_CercaChange and redraw the
    // rows just loaded.
    m_filtro->blockSignals(true);
    m_filtro->clear();
    m_filtro->blockSignals(false);
    adattaColonne();
}

std::vector<RigaTabella> TFormTabSch::righe() const
{
    std::vector<RigaTabella> out;
    // Row 0 is skipped: rows 1 to rowCount() - 1 are data, blank ones included.
    for (int r = 1; r < m_sg->rowCount(); ++r) {
        RigaTabella x;
        for (int c = 0; c < ColonneTabellaConto; ++c)
            x[static_cast<size_t>(c)] = m_sg->cell(c, r);
        out.push_back(std::move(x));
    }
    return out;
}

QString TFormTabSch::rigaCorrente() const
{
    RigaTabella x;
    // With no current row (-1) or with row 0, row 1 is taken, so there is always a row text.
    const int r = std::max(m_sg->row(), 1);
    for (int c = 0; c < ColonneTabellaConto; ++c)
        x[static_cast<size_t>(c)] = m_sg->cell(c, r);
    return RigaTabellaConto(x);
}

int TFormTabSch::ultimaRiga() const
{
    // Passed the code and annotation columns; printing, sorting, the height and the Modifica jump
    // all stop at this row.
    return report::UltimaRigaSg(*m_sg, TabCodice, TabAnnotazione);
}

void TFormTabSch::adattaColonne()
{
    // The comment, last, takes what is left, so every column stays in view.
    shell::ui::AdattaColonneSg(m_griglia, 0, ColonneTabellaConto - 1, 0, m_sg->rowCount() - 1,
                               TabCommento, true);
}

int TFormTabSch::altezzaIniziale(int alto) const
{
    // Uses the primary screen before the dialog has one, and 768 pixels of height when there is no
    // screen at all.
    const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    const int schermoAlto = schermo ? schermo->availableGeometry().height() : 768;
    const int riga = m_griglia->verticalHeader()->defaultSectionSize() + 1;
    const int pannelli = m_filtro->sizeHint().height() + m_modificaPulsante->sizeHint().height();
    // Example: ultimaRiga 10, sections 30 (riga 31), panels 60: (10 + 2) * 31 + 60 + 42 = 474,
    // which is under 90 % of a 1080 screen (972), so 474 stays.
    int h = (ultimaRiga() + 2) * riga + pannelli + 42;
    h = std::min(h, static_cast<int>(std::nearbyint(0.9 * schermoAlto)));
    // If the top plus the height plus 60 passes the screen, the height shrinks: with alto 100 on a
    // 1080 screen, 972 becomes 1080 - 200 - 60 = 820.
    if (schermoAlto < h + alto + 60)
        h = schermoAlto - 2 * alto - 60;
    // Never below 223 nor within 30 of the screen's height; on a screen under 253 pixels the 223
    // floor wins.
    return std::clamp(h, 223, std::max(223, schermoAlto - 30));
}

void TFormTabSch::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Widths are refit on every show and resize, because the comment column fills whatever width
    // remains.
    adattaColonne();
}

void TFormTabSch::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    adattaColonne();
}

void TFormTabSch::applicaModo()
{
    // View mode shows Modifica and the filter; edit mode shows the m_soloModifica controls
    // instead, and only edit mode lets cells be edited.
    m_modificaPulsante->setVisible(!m_modifica);
    for (QWidget* w : m_soloModifica)
        w->setVisible(m_modifica);
    m_filtro->setVisible(!m_modifica);
    m_pulsanteFiltro->setVisible(!m_modifica);
    m_griglia->setEditTriggers(m_modifica ? QAbstractItemView::AnyKeyPressed |
                                                QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::SelectedClicked
                                          : QAbstractItemView::NoEditTriggers);
    abilitaSposta();
}

void TFormTabSch::abilitaSposta()
{
    const int r = m_sg->row();
    // Up needs a data row above (row 2 on); down needs one below, so the grid's last row disables
    // it.
    m_su->setEnabled(r > 1);
    m_giu->setEnabled(r < m_sg->rowCount() - 1);
}

void TFormTabSch::BitBtn1Click()
{
    // When confermaCelleAperte returns false, the dialog stays open and unconfirmed.
    if (!base::ui::confermaCelleAperte(this))
        return;
    m_confermato = true;
    accept();
}

void TFormTabSch::Button1Click()
{
    m_modifica = true;
    // Every row again, the filter forgotten.
    const int col = m_sg->col();
    // Keeps at least one grid row per saved row plus row 0; redrawing from m_letto brings back the
    // rows a filter hid.
    m_sg->setRowCount(std::max(m_sg->rowCount(), static_cast<int>(m_letto.size()) + 1));
    m_griglia->clearContents();
    for (size_t i = 0; i < m_letto.size(); ++i)
        for (int c = 0; c < ColonneTabellaConto; ++c)
            m_sg->setCell(c, static_cast<int>(i) + 1, m_letto[i][static_cast<size_t>(c)]);
    applicaModo();
    // The column is kept, and the row after the last used one becomes current, clamped to the data
    // rows: with rows 1 to 5 used it is row 6, or the last row if there is no row 6.
    m_sg->setCurrent(col, std::clamp(ultimaRiga() + 1, 1, m_sg->rowCount() - 1));
    abilitaSposta();
    // Focus goes to the search combo, which is now visible.
    m_cerca->setFocus();
}

void TFormTabSch::Button_OrdinaClick()
{
    report::ui::OrdinaDatiSg(m_griglia, u"Ordina "_s + windowTitle(), QString(), m_sg->col(), 0, 1,
                             ultimaRiga(), 2, 2, 2, false);
    m_griglia->setFocus();
}

void TFormTabSch::BitBtn6Click()
{
    // The chosen file comes back through report::statoSceltaFile().FileScelto, which is read just
    // below.
    if (!report::ScegliFile(u"Tabella da copiare"_s, u"Copia"_s, m_percorso,
                            base::cartelle().CartellaArchivi, u"tab"_s, QString(), QString(),
                            QString(), false, false))
        return;
    // A table that gives no rows leaves the rows the grid has.
    std::vector<RigaTabella> righe;
    const platform::Result letto = LeggiTabellaConto(report::statoSceltaFile().FileScelto, righe);
    // A row counts when its code and annotation together are not blank.
    const bool conRighe = std::any_of(righe.begin(), righe.end(), [](const RigaTabella& r) {
        return !base::StringaVuota(r[TabCodice] + r[TabAnnotazione]);
    });
    if (!letto.ok)
        base::MostraErrore(letto.message);
    else if (!conRighe)
        base::MostraErrore(u"Nessuna riga nel file "_s + letto.location);
    else
        caricaRighe(righe);
    m_griglia->setFocus();
}

void TFormTabSch::Button_CancClick()
{
    const int r = m_sg->row();
    // Only the current row's cells are blanked; the row itself stays, so later rows do not move
    // up.
    for (int c = 0; c < ColonneTabellaConto; ++c)
        m_sg->setCell(c, r, QString());
    m_griglia->setFocus();
}

void TFormTabSch::Button_azzClick()
{
    if (base::DomandaTr(u"Confermi la cancellazione di tutti i dati contenuti nella Tabella"_s))
        report::PulisciDatiSg(*m_sg, 0);
    m_griglia->setFocus();
}

void TFormTabSch::codiceInRiga(int riga, const QString& codice)
{
    m_sg->setCell(TabCodice, riga, codice);
    // The description, brackets removed, fills the annotation only when it is blank, so a typed
    // annotation is kept.
    if (base::StringaVuota(m_sg->cell(TabAnnotazione, riga)))
        m_sg->setCell(TabAnnotazione, riga, base::TogliQuadre(DescrizioneCodice(codice)));
}

void TFormTabSch::BitBtn4Click()
{
    QString codice;
    const bool scelto = ScegliCodice(true, true, false, codice);
    // The active account's code list is reloaded whether or not a code was chosen.
    CaricaCodici(percorsoCodici(contoAttivo()), true);
    if (scelto && !codice.isEmpty())
        codiceInRiga(std::max(m_sg->row(), 1), codice);
    m_griglia->setFocus();
}

void TFormTabSch::BitBtn3Click()
{
    // Previews columns 0 to TabCommento of rows 0 to ultimaRiga; colonneStampa carries the column
    // choice from one opening to the next.
    report::AnteprimaStampaGriglia(*m_sg, 41, 0, TabCommento, 0, ultimaRiga(), 0,
                                   {0, 1, 2, 3, 4, 5}, {}, {}, false, colonneStampa(),
                                   base::PrefissoDataLavoro() + windowTitle(), QString());
    m_griglia->setFocus();
}

void TFormTabSch::Edit_CercaChange()
{
    // Both sides are upper-cased, so case is ignored: the filter "aff" keeps a row whose
    // annotation is "Affitto".
    const QString filtro = base::Maiuscolo(m_filtro->text());
    // Matching rows from m_letto are packed from row 1 on; the row count is unchanged and the rows
    // below stay empty.
    m_griglia->clearContents();
    int riga = 1;
    for (const RigaTabella& r : m_letto) {
        // An empty filter keeps every row.
        bool dentro = filtro.isEmpty();
        for (const QString& cella : r)
            dentro = dentro || base::Maiuscolo(cella).contains(filtro);
        if (!dentro)
            continue;
        for (int c = 0; c < ColonneTabellaConto; ++c)
            m_sg->setCell(c, riga, r[static_cast<size_t>(c)]);
        ++riga;
    }
}

void TFormTabSch::ComboBox_RicChange()
{
    const QString testo = base::Maiuscolo(m_cerca->currentText());
    // Blank or spaces-only text disables Succ. without searching.
    if (testo.trimmed().isEmpty()) {
        m_continua->setEnabled(false);
        return;
    }
    // New text searches from row 1; what CercaInSg returns enables or disables Succ.
    m_continua->setEnabled(report::ui::CercaInSg(1, 0, 1, m_cerca, m_griglia, m_colonnaTrovata, 0));
}

void TFormTabSch::JvXPButton_RicClick()
{
    // Goes on from the row after the current one, with m_colonnaTrovata passed as in
    // ComboBox_RicChange and also as the starting column.
    m_continua->setEnabled(report::ui::CercaInSg(1, 0, m_sg->row() + 1, m_cerca, m_griglia,
                                                 m_colonnaTrovata, m_colonnaTrovata));
    // The searched text goes to AggiungiVoceCombo after each continued search.
    report::ui::AggiungiVoceCombo(m_cerca);
}

void TFormTabSch::JvXPButton_suClick()
{
    report::ui::SpostaRigaSg(m_griglia, false);
    // Up and down are re-enabled for wherever the current row now is.
    abilitaSposta();
    m_griglia->setFocus();
}

void TFormTabSch::JvXPButton_giuClick()
{
    report::ui::SpostaRigaSg(m_griglia, true);
    abilitaSposta();
    m_griglia->setFocus();
}

void TFormTabSch::Button_IncColClick()
{
    const int colonna = m_sg->col();
    const int prima = m_sg->row();
    // The clipboard's line count is taken before the paste, to know which rows the paste filled.
    const auto righe = report::righeAppunti(QApplication::clipboard()->text()).size();
    // Pasted codes are read as typed ones: normalised, with their description.
    if (report::ui::IncollaColonnaSg(m_griglia) && colonna == TabCodice)
        for (int r = std::max(prima, 1); r < prima + righe && r < m_sg->rowCount(); ++r)
            if (!base::StringaVuota(m_sg->cell(TabCodice, r)))
                codiceInRiga(r, NormalizzaCodice(m_sg->cell(TabCodice, r), true));
    m_griglia->setFocus();
}

bool TFormTabSch::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A double click searches again from the first row.
    if (oggetto == m_cerca->lineEdit() && evento->type() == QEvent::MouseButtonDblClick)
        ComboBox_RicChange();
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(oggetto, evento);
    const int tasto = static_cast<QKeyEvent*>(evento)->key();
    const bool invio = tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
    // Enter or Tab on the combo confirms as OK does and is consumed; these keys sent to its line
    // edit pass on.
    if (oggetto == m_cerca && (invio || tasto == Qt::Key_Tab)) {
        BitBtn1Click();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormTabSch::lasciaCella(const base::ui::CellaLasciata& c)
{
    // Enter and Tab apply the rules to any cell, in view mode too; a cell left otherwise, once
    // typed into.
    if (c.fine == base::ui::FineCella::Altrove && !c.cambiata)
        return;
    // The view's row plus m_sg's fixed rows gives the row in m_sg's numbering.
    const int riga = c.cella.row() + m_sg->fixedRows();
    const int col = c.cella.column();
    report::RipetiCellaJvSgRC(*m_sg, col, riga, 1);
    // A non-blank code is normalised and, if the annotation is blank, given its description.
    if (col == TabCodice && !base::StringaVuota(m_sg->cell(TabCodice, riga)))
        codiceInRiga(riga, NormalizzaCodice(m_sg->cell(TabCodice, riga), true));
}

void ApriTabellaConto(const QString& titolo, const QString& nomeFile, const QString& predefinito,
                      QString& risultato)
{
    // risultato keeps predefinito on every early return and on cancel.
    risultato = predefinito;
    const QString nome = nomeFile.trimmed();
    // A blank name, or one that starts with a dot, opens nothing.
    if (nome.isEmpty() || nome.startsWith(u'.'))
        return;
    const QString percorso = PercorsoTabellaConto(nome);
    // The dialog lives on the stack and is modal; exec() returns once OK, a double click or cancel
    // closes it.
    TFormTabSch finestra(percorso, QApplication::activeWindow());
    finestra.setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
    // The dialog opens on the first cell, with the keyboard in the filter field.
    finestra.griglia()->setCurrentCell(0, 0);
    finestra.findChild<QLineEdit*>(u"Edit_Cerca"_s)->setFocus();
    finestra.exec();
    if (!finestra.confermato())
        return;
    // The current row's text becomes the result whether or not the edits are then saved.
    risultato = finestra.rigaCorrente();
    // A confirmation in view mode writes nothing.
    if (!finestra.modifica())
        return;
    // The rows of a table that could not be read are not replaced unasked.
    const QString file = platform::findExistingPath(percorso);
    if (finestra.nonLetto() && QFileInfo::exists(file) &&
        !base::Domanda(u"Il file "_s + file +
                       u" non è stato letto: sostituirlo con i dati della tabella"_s))
        return;
    // The wait cursor stays while the write runs, until the function returns.
    const base::ui::CursoreAttesa attesa;
    // The confirmed edits would be gone without a word otherwise.
    if (!ScriviTabellaConto(percorso, finestra.righe()).ok)
        base::MostraErrore(u"Nel salvataggio dati"_s);
}

}  // namespace cashbook::ui

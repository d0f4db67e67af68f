/*
 * Edits the account list in a dialog whose grid has MaxConti rows of four columns: number,
 * description, kind code and visibility flag. CaricaGrigliaConti fills the grid from
 * LeggiGrigliaConti and keeps that list in m_salvata as the baseline. StringGrid1Click copies the
 * current row into the radio buttons and check boxes, and RadioButton1Click writes them back into
 * columns 2 and 3; m_guardia separates the two. Typed edits, Enter, "Cancella" and control changes
 * set m_modificato. OK, the close button and Esc all pass through SalvaGrigliaConti or
 * FormCloseQuery, which ask before an account with movements leaves the list or an unread file is
 * replaced. Rows are addressed 1-based through cella and impostaCella, and row 0 of the data
 * vector holds the headings.
 */
#include "cashbook/ui/form_pconti.h"

#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "cashbook/conto_attivo.h"
#include "platform/paths.h"
#include "report/anteprima.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

TFormpConti::TFormpConti(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormpConti"_s);
    setWindowTitle(base::statoRoutineVarie().PrefissoTitoli + u"Lista conti"_s);
    new shell::ui::ContrattoFinestra(this, u"FormpConti"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
                                     u"prima_nota\\conti.html"_s);
    // MaxConti rows and four columns; the grid never grows, so every account lives in one of these
    // fixed rows.
    auto* griglia = new base::ui::GrigliaModificabile(MaxConti, 4, this);
    m_griglia = griglia;
    m_griglia->setObjectName(u"StringGrid1"_s);
    m_griglia->verticalHeader()->setVisible(false);
    m_griglia->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    report::ui::ImpostaGrigliaSg(m_griglia);
    // Every cell that is left runs StringGrid1KeyDown, and the rule returns true in every case.
    griglia->regole = [this](const base::ui::CellaLasciata& c) {
        StringGrid1KeyDown(c);
        return true;
    };
    // Down the same column; from the kind or the visibility, down the description. The last
    // row has no row below: the kind or visibility goes back to its own description.
    griglia->dopoInvio = [griglia](const QModelIndex& c) {
        // Worked example: Enter in column 3 of model row 4 goes to (5, 1), the next description;
        // on the last row the row stays the same and only the column moves back to 1.
        const int ultima = griglia->model()->rowCount() - 1;
        return griglia->model()->index(std::min(c.row() + 1, ultima),
                                       c.column() >= 2 ? 1 : c.column());
    };
    // "N." is a fixed column: the phrase search starts after it, and the cursor never goes
    // onto it, by a click, an arrow or Tab.
    m_griglia->setProperty("colonneFisse", 1);
    // The commands act on the current row: one cell is selected, the current one.
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // Moving the current cell keeps the kind and visibility controls in step with the new row.
    connect(m_griglia, &QTableWidget::currentCellChanged, this, &TFormpConti::StringGrid1Click);

    auto* tipi = new QHBoxLayout;
    tipi->addWidget(new QLabel(u"Utilizzare per questo conto i codici:"_s, this));
    const QStringList nomi = {u"Cassa"_s, u"Banca"_s, u"Personali"_s};
    // The button index 0..2 is the kind index that TipoDaLettera returns and LetteraTipoConto
    // takes.
    for (int i = 0; i < 3; ++i) {
        m_tipo[i] = new QRadioButton(nomi[i], this);
        m_tipo[i]->setObjectName(u"RadioButton%1"_s.arg(i + 1));
        tipi->addWidget(m_tipo[i]);
        connect(m_tipo[i], &QRadioButton::clicked, this, &TFormpConti::RadioButton1Click);
    }
    m_unica = new QCheckBox(u"Scheda unica"_s, this);
    m_unica->setObjectName(u"CheckBox1"_s);
    m_visibile = new QCheckBox(u"Conto Attivo (Visualizza)"_s, this);
    m_visibile->setObjectName(u"CheckBox2"_s);
    // Both check boxes take the same path as the radio buttons, so any of the five controls
    // rewrites columns 2 and 3 of the current row.
    connect(m_unica, &QCheckBox::clicked, this, &TFormpConti::RadioButton1Click);
    connect(m_visibile, &QCheckBox::clicked, this, &TFormpConti::RadioButton1Click);
    tipi->addWidget(m_unica);
    tipi->addWidget(m_visibile);
    tipi->addStretch();
    m_avviso = new QLabel(u"> > >   Attenzione! Il conto non è attivo. < < < "_s, this);
    m_avviso->setObjectName(u"Label2"_s);
    m_avviso->setStyleSheet(u"color: red"_s);

    auto* basso = new QHBoxLayout;
    // None of these takes Enter: "Cancella" would empty the current row.
    auto pulsante = [&](const QString& nome, const QString& testo) {
        QPushButton* b = base::ui::makeButton(this, nome, testo);
        basso->addWidget(b);
        return b;
    };
    connect(pulsante(u"SpeedButton1"_s, u"Cancella"_s), &QPushButton::clicked, this,
            &TFormpConti::SpeedButton1Click);
    connect(pulsante(u"BitBtn3"_s, u"Stampa"_s), &QPushButton::clicked, this,
            &TFormpConti::BitBtn3Click);
    connect(pulsante(u"Button_Trova"_s, u"Trova"_s), &QPushButton::clicked, this,
            &TFormpConti::Button_TrovaClick);
    m_succ = pulsante(u"Button_succ"_s, u"Succ."_s);
    m_succ->setEnabled(false);
    connect(m_succ, &QPushButton::clicked, this, &TFormpConti::Button_succClick);
    basso->addStretch();
    // OK is neither default nor autoDefault, so Enter reaches the grid's own step instead of
    // closing the dialog.
    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(basso, this,
                                                                      {.okName = u"BitBtn1"_s,
                                                                       .cancelName = u"BitBtn2"_s,
                                                                       .translated = false,
                                                                       .okDefault = false,
                                                                       .autoDefault = false});
    connect(okAnnulla.ok, &QPushButton::clicked, this, &TFormpConti::BitBtn1Click);
    // Cancel goes through close(), so closeEvent and FormCloseQuery decide whether unsaved edits
    // are saved, dropped or kept open.
    connect(okAnnulla.cancel, &QPushButton::clicked, this, &TFormpConti::close);
    QPushButton* aiuto = pulsante(u"BitBtn4"_s, u"Help"_s);
    shell::ui::markHelpButton(aiuto);
    connect(aiuto, &QPushButton::clicked, this, [this] {
        if (auto* c = findChild<shell::ui::ContrattoFinestra*>())
            c->apriAiuto();
    });

    auto* v = new QVBoxLayout(this);
    v->addWidget(m_griglia, 1);
    v->addLayout(tipi);
    v->addWidget(m_avviso);
    v->addLayout(basso);
    resize(560, 520);
}

// riga is 1-based: account row 1 is model row 0. col is the model column, and a cell with no item
// reads as an empty string.
QString TFormpConti::cella(int col, int riga) const
{
    const QTableWidgetItem* i = m_griglia->item(riga - 1, col);
    return i ? i->text() : QString();
}

// Creates the item when the cell has none, so writing never depends on the grid having been filled
// before.
void TFormpConti::impostaCella(int col, int riga, const QString& testo)
{
    if (QTableWidgetItem* i = m_griglia->item(riga - 1, col))
        i->setText(testo);
    else
        m_griglia->setItem(riga - 1, col, new QTableWidgetItem(testo));
}

void TFormpConti::CaricaGrigliaConti()
{
    // The loops below index g up to MaxConti, so g must hold MaxConti + 1 rows after the call
    // whether or not the read succeeded.
    std::vector<RigaConti> g;
    const platform::Result letto = LeggiGrigliaConti(g);
    // An empty list saved from here would drop every account: the user is told, and asked
    // before it replaces the file.
    m_nonLetto = !letto.ok;
    if (!letto.ok)
        base::ErroreTrPiu(u"Lettura file "_s, letto.location + u": "_s + letto.message);
    // Row 0 of the data holds the column headings, not an account.
    m_griglia->setHorizontalHeaderLabels({g[0][0], g[0][1], g[0][2], g[0][3]});
    for (int r = 1; r <= MaxConti; ++r) {
        for (int c = 0; c < 4; ++c)
            impostaCella(c, r, g[static_cast<size_t>(r)][c]);
        // "N." is the grid's fixed column: read-only and in the fixed cells' colour.
        QTableWidgetItem* numero = m_griglia->item(r - 1, 0);
        // With only ItemIsEnabled set, the number cell can be neither selected nor edited.
        numero->setFlags(Qt::ItemIsEnabled);
        numero->setBackground(m_griglia->palette().color(QPalette::Button));
    }
    // The cursor starts on row 1's description, since column 0 is fixed. StringGrid1Click is then
    // run directly so the controls show that row.
    m_griglia->setCurrentCell(0, 1);
    StringGrid1Click();
    // The baseline for SalvaGrigliaConti's check of emptied descriptions; no removal is confirmed
    // yet.
    m_salvata = g;
    m_confermate.clear();
}

std::vector<RigaConti> TFormpConti::leggi() const
{
    // GrigliaContiVuota provides the sized vector with row 0, which leggi leaves as given; rows
    // 1..MaxConti are read from the grid.
    std::vector<RigaConti> g = GrigliaContiVuota();
    for (int r = 1; r <= MaxConti; ++r)
        for (int c = 0; c < 4; ++c)
            g[static_cast<size_t>(r)][c] = cella(c, r);
    return g;
}

bool TFormpConti::SalvaGrigliaConti()
{
    const std::vector<RigaConti> g = leggi();
    // A description emptied in the grid takes the account out as "Cancella" does.
    for (int r = 1; r <= MaxConti && r < static_cast<int>(m_salvata.size()); ++r) {
        const QString prima = m_salvata[static_cast<size_t>(r)][1];
        if (!base::StringaVuota(prima) && base::StringaVuota(g[static_cast<size_t>(r)][1]) &&
            !m_confermate.count(r) && !confermaCancellazione(r, prima))
            return false;
    }
    const QString file = platform::findExistingPath(NomeFileConti());
    // Only a file that exists and failed to read triggers the question; a missing file is simply
    // written.
    if (m_nonLetto && QFileInfo::exists(file) &&
        !base::Domanda(u"Il file "_s + file +
                       u" non è stato letto: sostituirlo con i dati della lista"_s))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = cashbook::SalvaGrigliaConti(g).ok;
    QApplication::restoreOverrideCursor();
    // Flags and baseline change only on success, so a failed write leaves the list marked as
    // modified and the confirmations still held.
    if (ok) {
        m_nonLetto = false;
        m_modificato = false;
        m_salvata = g;
        m_confermate.clear();
    }
    return ok;
}

bool TFormpConti::confermaCancellazione(int riga, const QString& descrizione)
{
    // The account is looked up by its row number formatted through base::DueCifre.
    const QString numero = base::DueCifre(riga);
    const MovimentiConto m = MovimentiRegistratiConto(numero);
    // An account with no movements is removed without a question and is not added to m_confermate.
    if (m.movimenti == 0)
        return true;
    if (!base::DomandaTr(DomandaCancellazioneConto(numero, descrizione, m)))
        return false;
    // Remembered so SalvaGrigliaConti does not ask again for this row before the next save.
    m_confermate.insert(riga);
    return true;
}

void TFormpConti::StringGrid1Click()
{
    // currentRow() is -1 with no current cell, which gives 0 here and returns.
    const int riga = m_griglia->currentRow() + 1;
    if (riga < 1)
        return;
    // While m_guardia is up, RadioButton1Click returns at once, so setting the controls here
    // cannot rewrite the row.
    m_guardia = true;
    const QChar tipo = TipoContoDaCodice(cella(2, riga));
    m_tipo[TipoDaLettera(cella(2, riga))]->setChecked(true);
    // Single card is shown for the letters N, R and S from TipoContoDaCodice.
    m_unica->setChecked(tipo == u'N' || tipo == u'R' || tipo == u'S');
    // Only an "N" after trimming and upper-casing hides the account: " n " hides it, and an empty
    // cell shows it.
    m_visibile->setChecked(base::Maiuscolo(base::TogliSpazi(cella(3, riga))) != u"N"_s);
    m_avviso->setVisible(!m_visibile->isChecked());
    m_guardia = false;
}

void TFormpConti::RadioButton1Click()
{
    if (m_guardia)
        return;
    const int riga = m_griglia->currentRow() + 1;
    if (riga < 1)
        return;
    // With no radio button checked, the kind falls back to index 0.
    int tipo = 0;
    for (int i = 0; i < 3; ++i)
        if (m_tipo[i]->isChecked())
            tipo = i;
    const QString codice = QString(LetteraTipoConto(tipo, m_unica->isChecked()));
    // A visible account is stored as an empty cell and a hidden one as "N".
    const QString visibile = m_visibile->isChecked() ? QString() : u"N"_s;
    // A kind or visibility changed here is a change of the list like one typed.
    if (codice != cella(2, riga) || visibile != cella(3, riga))
        m_modificato = true;
    impostaCella(2, riga, codice);
    impostaCella(3, riga, visibile);
    m_avviso->setVisible(!m_visibile->isChecked());
    m_griglia->setFocus();
}

void TFormpConti::StringGrid1KeyDown(const base::ui::CellaLasciata& c)
{
    if (c.cambiata)
        m_modificato = true;
    if (c.fine != base::ui::FineCella::Invio)
        return;
    const int riga = c.cella.row() + 1;
    const int col = c.cella.column();
    // The grids' own ditto step: it also cleans any other text, so " N" hides the account.
    report::ui::RipetiCellaJvSgRC(m_griglia, col, riga, 1);
    // A kind or visibility cell edited by hand is shown again in the controls.
    if (col == 2 || col == 3)
        StringGrid1Click();
    // Worked example: Enter on row 5 writes the numbers for rows 1..6, so the next row is numbered
    // before the cursor reaches it. On row MaxConti nothing is numbered.
    if (riga < MaxConti)
        for (int r = 1; r <= riga + 1; ++r)
            impostaCella(0, r, base::DueCifre(r));
    // Every Enter marks the list changed, even when the text was not.
    m_modificato = true;
}

void TFormpConti::SpeedButton1Click()
{
    const int riga = m_griglia->currentRow() + 1;
    if (riga < 1)
        return;
    const QString descrizione = cella(1, riga);
    // An empty description is cleared without asking; a refused confirmation leaves the row as it
    // is.
    if (!base::StringaVuota(descrizione) && !confermaCancellazione(riga, descrizione))
        return;
    // All four columns are emptied, the number included.
    for (int c = 0; c < 4; ++c)
        impostaCella(c, riga, QString());
    m_modificato = true;
    StringGrid1Click();
}

void TFormpConti::BitBtn1Click()
{
    // A failed save was shown to the user; the list stays open with its edits.
    if (!base::ui::confermaCelleAperte(this) || !SalvaGrigliaConti())
        return;
    m_salvato = true;
    m_modificato = false;
    done(QDialog::Accepted);
}

void TFormpConti::BitBtn3Click()
{
    const std::vector<RigaConti> g = leggi();
    // ultima is the last row with a description, or 0 when there is none; then only the heading
    // row 0 is printed.
    int ultima = 0;
    for (int r = MaxConti; r >= 1 && ultima == 0; --r)
        if (!base::StringaVuota(g[static_cast<size_t>(r)][1]))
            ultima = r;
    // "N.", "Descrizione" and "Cod.": the shown flag is not printed.
    report::GrigliaTesti stampa(3, ultima + 1);
    for (int r = 0; r <= ultima; ++r)
        for (int c = 0; c < 3; ++c)
            stampa.setCell(c, r, g[static_cast<size_t>(r)][c]);
    QString colonne;
    report::AnteprimaStampaGriglia(stampa, 12, 0, 2, 0, ultima, 0, {}, {}, {}, false, colonne,
                                   base::PrefissoDataLavoro() + u"Elenco Conti"_s, QString());
}

void TFormpConti::cercaFrase(bool chiedi)
{
    (void)shell::ui::SegnaCellaTrovata(m_griglia, false, true);
    // ultima is never below 1, so the search covers rows 1..ultima even on an empty list.
    int ultima = 1;
    for (int r = MaxConti; r > 1 && ultima == 1; --r)
        if (!base::StringaVuota(cella(1, r)))
            ultima = r;
    // "Succ." stays enabled only while the search reports a result to go on from.
    m_succ->setEnabled(shell::ui::CercaFraseGriglia(chiedi, m_griglia, 1, ultima));
}

void TFormpConti::Button_TrovaClick()
{
    cercaFrase(true);
}

void TFormpConti::Button_succClick()
{
    cercaFrase(false);
}

bool TFormpConti::FormCloseQuery()
{
    // An unchanged list closes without a question; otherwise the save callback also sets
    // m_salvato, so ApriListaConti reports a save made at closing.
    if (!m_modificato)
        return true;
    return base::chiusuraConSalvataggio([this] {
        if (!SalvaGrigliaConti())
            return false;
        m_salvato = true;
        return true;
    });
}

void TFormpConti::closeEvent(QCloseEvent* event)
{
    // After BitBtn1Click's done(Accepted) the list is already saved and is not asked about again.
    if (result() == QDialog::Accepted || FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TFormpConti::reject()
{
    // Esc and the title bar go through the same open-cell and save questions as Cancel.
    if (base::ui::confermaCelleAperte(this) && FormCloseQuery())
        QDialog::reject();
}

void TFormpConti::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = m_griglia->viewport()->width();
    // Worked example: a viewport 500 wide gives 35 to each narrow column and 395 to the
    // description, which never drops below 40.
    const int stretta = w * 7 / 100;
    m_griglia->setColumnWidth(0, stretta);
    m_griglia->setColumnWidth(2, stretta);
    m_griglia->setColumnWidth(3, stretta);
    m_griglia->setColumnWidth(1, std::max(40, w - 3 * stretta));
}

bool ApriListaConti()
{
    // When AccessoModulo refuses, the function returns false without opening the dialog.
    if (!shell::AccessoModulo(13, true, true))
        return false;
    return base::ui::entryPoint(
        [] {
            TFormpConti finestra(QApplication::activeWindow());
            finestra.CaricaGrigliaConti();
            finestra.griglia()->setFocus();
            finestra.exec();
            // true when any save succeeded during the session, including one made from the closing
            // question.
            return finestra.salvato();
        },
        false);
}

}  // namespace cashbook::ui

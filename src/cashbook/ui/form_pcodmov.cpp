/*
 * Editor of the active account's movement codes. Two grids, incomes above and expenses below in a
 * splitter, are loaded from the account's codes file and written back on OK. Changes go through
 * leggi and scrivi. leggi snapshots both grids into a GriglieCodici whose rows start at index 1.
 * scrivi rebuilds the grids from one with signals blocked. Checking, sorting, importing and saving
 * all work on that snapshot. m_ultima is the grid that row commands act on, and m_trovata the grid
 * holding the current search hit. m_modificato and m_nonLetto decide when closing, switching
 * account or saving must ask the user.
 */
#include "cashbook/ui/form_pcodmov.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "base/ui/scelta_utente.h"
#include "base/ui/tab_order.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/colori_codici.h"
#include "cashbook/ui/combo_conti.h"
#include "cashbook/ui/form_ric_cat.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "report/anteprima.h"
#include "report/scelta_file.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

QString cella(const QTableWidget* g, int riga, int col)
{
    const QTableWidgetItem* i = g->item(riga, col);
    return i ? i->text() : QString();
}

void impostaCella(QTableWidget* g, int riga, int col, const QString& testo)
{
    // An existing item is reused so its flags survive. A cell never set gets a new item.
    if (QTableWidgetItem* i = g->item(riga, col))
        i->setText(testo);
    else
        g->setItem(riga, col, new QTableWidgetItem(testo));
}

GrigliaCodiciMov* nuovaGriglia(QWidget* padre, const QString& nome, const QString& descrizione,
                               const QColor& sfondo)
{
    // The grids start with no rows, and scrivi sizes them from the snapshot.
    auto* g = new GrigliaCodiciMov(0, 2, padre);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({u"Codice"_s, descrizione});
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    report::ui::ImpostaGrigliaSg(g);
    QPalette p = g->palette();
    // The palette's Base colour fills the area outside the cells. The cells themselves take their
    // background from the delegate installed by ColoriGrigliaCodici.
    p.setColor(QPalette::Base, sfondo);
    g->setPalette(p);
    return g;
}

}  // namespace

TFormpCodMov::TFormpCodMov(bool cambioConto, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormpCodMov"_s);
    auto* contratto = new shell::ui::ContrattoFinestra(
        this, u"FormpCodMov"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
        u"prima_nota\\codici_mov.html"_s);
    contratto->setLarghezzaMinima(475);
    m_entrate =
        nuovaGriglia(this, u"StringGrid1e"_s, u"Descrizione Entrate"_s, QColor(208, 253, 200));
    m_uscite =
        nuovaGriglia(this, u"StringGrid2u"_s, u"Descrizione Uscite"_s, QColor(255, 210, 210));
    // Row commands act on incomes until the user picks a grid.
    m_ultima = m_entrate;
    for (GrigliaCodiciMov* g : {m_entrate, m_uscite}) {
        // Every cell left goes through tasto, which checks and ditto-expands it. Returning true
        // always lets the user leave the cell.
        g->regole = [this, g](const base::ui::CellaLasciata& c) {
            tasto(g, c);
            return true;
        };
        // From the code to its description, from the description to the next row's code.
        g->dopoInvio = [g](const QModelIndex& c) {
            return c.column() == 1 ? g->model()->index(c.row() + 1, 0) : c.siblingAtColumn(1);
        };
        connect(g, &QTableWidget::cellClicked, this, [this, g] {
            m_ultima = g;
            // Clicking elsewhere drops the search hit, so the green highlight and the global found
            // cell are cleared.
            dimenticaTrovata();
        });
        // The grid the user went to with the keys is the one the row commands act on too.
        base::ui::SeguiSceltaUtente(g, [this, g](const QModelIndex&) {
            m_ultima = g;
            dimenticaTrovata();
        });
        // Incomes and expenses get different even-row colours. The callback lets only the grid
        // holding the last hit paint it green.
        ColoriGrigliaCodici(g, g == m_entrate ? 0xC8FDD0 : 0xD2D2FF,
                            [this, g] { return m_trovata == g; });
        // scrivi blocks signals, so its rewrites do not count here. Only edits by the user or by
        // the unblocked commands set the modified flag.
        connect(g, &QTableWidget::itemChanged, this, [this] { m_modificato = true; });
    }

    auto* barraComandi = new QWidget(this);
    barraComandi->setObjectName(u"ToolBar1"_s);
    // The filter consumes double clicks on the bar itself; see eventFilter.
    barraComandi->installEventFilter(this);
    auto* barra = new QHBoxLayout(barraComandi);
    barra->setContentsMargins(0, 0, 0, 0);
    // Each tool button is added to the bar in creation order, which later also gives the tab
    // order.
    auto pulsante = [&](const QString& nome, const QString& testo, const QString& aiuto) {
        auto* b = new QToolButton(this);
        b->setObjectName(nome);
        b->setText(testo);
        b->setToolTip(aiuto);
        barra->addWidget(b);
        return b;
    };
    connect(pulsante(u"ToolButton7"_s, u"Cancella Riga "_s, QString()), &QToolButton::clicked, this,
            &TFormpCodMov::ToolButton7Click);
    connect(pulsante(u"ToolButton3"_s, u"Copia"_s,
                     u"Sostituisce gli attuali codici con quelli importati da un altro conto"_s),
            &QToolButton::clicked, this, &TFormpCodMov::ToolButton3Click);
    connect(pulsante(u"ToolButton12"_s, u"Aggiungi"_s,
                     u"Importa i codici da un altro conto aggiungendoli all’attuali codici"_s),
            &QToolButton::clicked, this, &TFormpCodMov::ToolButton12Click);
    m_ordinaCodice = pulsante(u"ToolButton9"_s, u"Ord. Codice"_s, QString());
    m_ordinaDescrizione = pulsante(u"ToolButton10"_s, u"Ord. Descr."_s, QString());
    connect(m_ordinaCodice, &QToolButton::clicked, this, &TFormpCodMov::ToolButton9Click);
    connect(m_ordinaDescrizione, &QToolButton::clicked, this, &TFormpCodMov::ToolButton10Click);
    connect(pulsante(u"ToolButton5"_s, u"Stampa"_s, u"Stampa l'elenco dei codici"_s),
            &QToolButton::clicked, this, &TFormpCodMov::ToolButton5Click);
    QToolButton* daA = pulsante(u"ToolButton4"_s, u"Da .. a"_s,
                                u"Consente la modifica dei codici da .. a su tutte le schede"_s);
    // "Da .. a" is enabled only when the main program provides the ApriModificaRapida service.
    daA->setEnabled(bool(shell::serviziPrincipale().ApriModificaRapida));
    connect(daA, &QToolButton::clicked, this, &TFormpCodMov::ToolButton4Click);
    auto* albero = pulsante(u"ToolButton11"_s, u"Gruppi"_s, QString());
    // The tree button appears only when GestioneCodiciMov is 2, and its visibility also decides
    // what a double click on a grid does.
    albero->setVisible(base::impostazioni().GestioneCodiciMov == 2);
    connect(albero, &QToolButton::clicked, this, &TFormpCodMov::ToolButton11Click);
    // While the tree button is offered, a double click on either grid takes a code from it.
    for (GrigliaCodiciMov* g : {m_entrate, m_uscite})
        g->doppioClic = [this, g, albero](const QModelIndex&) {
            // While the tree button is hidden, the double click is not taken as a tree request and
            // false is returned.
            if (albero->isHidden())
                return false;
            m_ultima = g;
            ToolButton11Click();
            return true;
        };
    barra->addStretch();
    m_conti = new QComboBox(this);
    m_conti->setObjectName(u"ComboBox1"_s);
    barra->addWidget(m_conti);

    m_divisore = new QSplitter(Qt::Vertical, this);
    m_divisore->setObjectName(u"Splitter1"_s);
    m_divisore->addWidget(m_entrate);
    m_divisore->addWidget(m_uscite);

    auto* legenda = new QHBoxLayout;
    legenda->addWidget(new QLabel(u"Lettera iniziale codici:"_s, this));
    auto etichetta = [&](const QString& testo, const char* colore) {
        auto* l = new QLabel(testo, this);
        l->setStyleSheet(u"color: "_s + QString::fromLatin1(colore));
        legenda->addWidget(l);
    };
    etichetta(u"E = entrate"_s, "green");
    etichetta(u"U = uscite"_s, "red");
    etichetta(u"X = commenti"_s, "navy");
    legenda->addWidget(new QLabel(u"Stampa:"_s, this));
    auto* stampaE = new QCheckBox(u"Entrate"_s, this);
    stampaE->setObjectName(u"CheckBoxStampaE"_s);
    stampaE->setChecked(true);
    auto* stampaU = new QCheckBox(u"Uscite"_s, this);
    stampaU->setObjectName(u"CheckBoxStampaU"_s);
    stampaU->setChecked(true);
    legenda->addWidget(stampaE);
    legenda->addWidget(stampaU);
    legenda->addStretch();

    auto* ricerca = new QHBoxLayout;
    const PulsantiRicerca e = AggiungiPulsantiRicerca(this, ricerca, u"nelle entrate"_s, u"E"_s);
    ricerca->addSpacing(20);
    const PulsantiRicerca u = AggiungiPulsantiRicerca(this, ricerca, u"nelle uscite"_s, u"U"_s);
    ricerca->addStretch();
    m_succE = e.succ;
    m_succU = u.succ;
    connect(e.trova, &QPushButton::clicked, this, &TFormpCodMov::Button_trovEClick);
    connect(e.succ, &QPushButton::clicked, this, &TFormpCodMov::Button_succEClick);
    connect(u.trova, &QPushButton::clicked, this, &TFormpCodMov::Button_trovUClick);
    connect(u.succ, &QPushButton::clicked, this, &TFormpCodMov::Button_succUClick);

    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(legenda, this,
                                                                      {.okName = u"BitBtn1"_s,
                                                                       .cancelName = u"BitBtn2"_s,
                                                                       .translated = false,
                                                                       .okDefault = false,
                                                                       .autoDefault = false});
    auto* ok = okAnnulla.ok;
    auto* annulla = okAnnulla.cancel;
    ok->setToolTip(u"Salva i dati ed esce"_s);
    connect(ok, &QPushButton::clicked, this, &TFormpCodMov::BitBtn1Click);
    connect(annulla, &QPushButton::clicked, this, &TFormpCodMov::close);
    // Help opens the window's topic; disabled while there is no help viewer.
    auto* aiuto = shell::ui::helpButton(this, u"BitBtn3"_s);
    legenda->addWidget(aiuto);

    auto* v = new QVBoxLayout(this);
    v->addWidget(barraComandi);
    v->addWidget(m_divisore, 1);
    v->addLayout(ricerca);
    v->addLayout(legenda);
    // The grids were made before the command bar, and the print choices before the search
    // row below which they stand.
    QList<QWidget*> ordine;
    // Tab goes through the bar's widgets in layout order, then the grids, the search buttons, the
    // print boxes, OK, cancel and help.
    for (int i = 0; i < barra->count(); ++i)
        if (QWidget* w = barra->itemAt(i)->widget())
            ordine << w;
    ordine << m_entrate << m_uscite << e.trova << e.succ << u.trova << u.succ << stampaE << stampaU
           << ok << annulla << aiuto;
    base::ui::tabOrder(ordine);

    CaricaContiCombo(m_conti, false);
    // The combo starts on the active account's description, and m_contoScelto remembers it so that
    // reselecting it is ignored.
    SelezionaTestoCombo(statoContoAttivo().DesContoAttivo, m_conti);
    m_contoScelto = m_conti->currentText();
    // Changing account needs both the cambioConto argument and a successful module access check.
    // Otherwise the combo only shows the account.
    m_conti->setEnabled(cambioConto && shell::AccessoModulo(13, true, false));
    connect(m_conti, &QComboBox::activated, this, &TFormpCodMov::ComboBox1Change);
    // The shared sort direction is flipped on each opening. SuggerimentoOrdinamento reads it for
    // both tooltips.
    statoEditorCodici().ordineCrescente = !statoEditorCodici().ordineCrescente;
    m_ordinaCodice->setToolTip(SuggerimentoOrdinamento(0));
    m_ordinaDescrizione->setToolTip(SuggerimentoOrdinamento(1));
    // scegliFile returns an empty string when the user cancels the file dialog, and the import
    // commands treat that as nothing to do.
    scegliFile = [this] {
        // The codes folder as the codes files are found in it: a relative folder setting
        // is the data folder's, never the program's.
        const QString cartella = platform::findExistingPath(
            QFileInfo(platform::toInternalPath(percorsoCodici(contoAttivo()))).absolutePath());
        if (!report::ScegliFileApri(u"Copia da ..."_s, QString(), cartella, u"cmv"_s,
                                    u"Codici Movimenti |*.cmv"_s))
            return QString();
        return report::statoSceltaFile().FileScelto;
    };
    impostaTitolo();
    caricaCodiciConto();
    resize(640, 560);
}

void TFormpCodMov::impostaTitolo()
{
    const StatoContoAttivo& c = statoContoAttivo();
    setWindowTitle(base::statoRoutineVarie().PrefissoTitoli + u"Codici Movimento (sottoconti) ["_s +
                   c.TipContoAttivo + u"] "_s + c.DesContoAttivo);
}

GriglieCodici TFormpCodMov::leggi() const
{
    // Each list is resized to rowCount + 1, with table row r stored at index r + 1, so index 0
    // never holds a table row.
    GriglieCodici g = GriglieCodiciVuote(1);
    for (const QTableWidget* w : {static_cast<const QTableWidget*>(m_entrate),
                                  static_cast<const QTableWidget*>(m_uscite)}) {
        std::vector<RigaCodice>& righe = w == m_entrate ? g.entrate : g.uscite;
        righe.resize(static_cast<size_t>(w->rowCount()) + 1);
        for (int r = 0; r < w->rowCount(); ++r)
            righe[static_cast<size_t>(r) + 1] = {cella(w, r, 0), cella(w, r, 1)};
    }
    return g;
}

void TFormpCodMov::scrivi(const GriglieCodici& g)
{
    // Blocking both grids keeps the itemChanged handler from setting m_modificato on a mere
    // reload.
    const QSignalBlocker b1(m_entrate);
    const QSignalBlocker b2(m_uscite);
    for (QTableWidget* w :
         {static_cast<QTableWidget*>(m_entrate), static_cast<QTableWidget*>(m_uscite)}) {
        const std::vector<RigaCodice>& righe = w == m_entrate ? g.entrate : g.uscite;
        // Index 0 is no table row, so a list of 11 entries makes 10 rows.
        w->setRowCount(static_cast<int>(righe.size()) - 1);
        for (size_t r = 1; r < righe.size(); ++r) {
            impostaCella(w, static_cast<int>(r) - 1, 0, righe[r][0]);
            impostaCella(w, static_cast<int>(r) - 1, 1, righe[r][1]);
        }
    }
}

bool TFormpCodMov::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A double click on the tool bar is swallowed with a repaint and a beep, and every other event
    // goes to QDialog.
    if (oggetto->objectName() == u"ToolBar1"_s && evento->type() == QEvent::MouseButtonDblClick) {
        static_cast<QWidget*>(oggetto)->update();
        base::presenter().beep();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

namespace {

/// Why a codes file gives no codes: missing, unreadable; empty when it reads.
platform::Result leggibile(const QString& percorso)
{
    // Only existence and readability are checked. A file that reads but holds no codes still
    // succeeds here, and callers detect the empty case themselves.
    const QString file = platform::findExistingPath(percorso);
    if (!QFileInfo::exists(file))
        return platform::Result::failure(u"File "_s + file + u" non trovato"_s, file);
    QStringList righe;
    if (const platform::Result r = platform::readTextLines(file, righe); !r.ok)
        return platform::Result::failure(u"Lettura file "_s + file + u": "_s + r.message, file);
    return platform::Result::success();
}

}  // namespace

void TFormpCodMov::caricaCodiciConto()
{
    const QString percorso = percorsoCodici(contoAttivo());
    // true replaces the grid contents with the file's codes.
    CaricaGriglieCodici(percorso, true);
    // A codes file that is there but cannot be read shows as empty grids: the user is told,
    // and asked before they replace it.
    const QString file = platform::findExistingPath(percorso);
    const platform::Result r = leggibile(file);
    // Only a file that exists and cannot be read sets the flag. A missing file is a new list with
    // nothing to lose.
    m_nonLetto = QFileInfo::exists(file) && !r.ok;
    if (m_nonLetto)
        base::MostraErrore(r.message);
}

bool TFormpCodMov::importaCodici(const QString& percorso, bool sostituisci)
{
    // A source that gives no codes leaves the grids as they are.
    if (const platform::Result r = leggibile(percorso); !r.ok) {
        base::MostraErrore(r.message);
        return false;
    }
    GriglieCodici prova = leggi();
    // The file is first loaded into a copy of the grids, and a result of 0 means no code came in.
    // The grids on screen are touched only after this succeeds.
    if (cashbook::CaricaGriglieCodici(prova, percorso, sostituisci) == 0) {
        base::MostraErrore(u"Nessun codice nel file "_s + platform::findExistingPath(percorso));
        return false;
    }
    // The file is read again, now into the shown grids, merged or replacing according to
    // sostituisci.
    CaricaGriglieCodici(percorso, sostituisci);
    m_modificato = true;
    return true;
}

void TFormpCodMov::CaricaGriglieCodici(const QString& percorso, bool sostituisci)
{
    const base::ui::CursoreAttesa attesa;
    GriglieCodici g = leggi();
    // The snapshot is taken from the current grids, so a merge keeps the codes already shown.
    cashbook::CaricaGriglieCodici(g, percorso, sostituisci);
    scrivi(g);
    // After a load the cursor is on each grid's first cell, incomes have focus and row commands
    // target incomes again.
    m_entrate->setCurrentCell(0, 0);
    m_uscite->setCurrentCell(0, 0);
    m_entrate->setFocus();
    m_ultima = m_entrate;
    dimenticaTrovata();
    // Heights are shared out again because the number of codes per grid may have changed.
    altezze();
}

bool TFormpCodMov::SalvaGriglieCodici()
{
    const QString file = platform::findExistingPath(NomeFileCodici());
    if (m_nonLetto && QFileInfo::exists(file) &&
        !base::Domanda(u"Il file "_s + file +
                       u" non è stato letto: sostituirlo con i codici dell'elenco"_s))
        return false;
    const base::ui::CursoreAttesa attesa;
    GriglieCodici g = leggi();
    // g is written back whatever the save's outcome, so the grids show what the save left in the
    // snapshot.
    const bool ok = cashbook::SalvaGriglieCodici(g).ok;
    scrivi(g);
    if (ok) {
        m_modificato = false;
        // A successful save clears both flags, so a later save no longer asks about the unread
        // file.
        m_nonLetto = false;
    }
    return ok;
}

void TFormpCodMov::tasto(GrigliaCodiciMov* griglia, const base::ui::CellaLasciata& c)
{
    // Enter and Tab check any cell; a cell left otherwise, once typed into.
    if (c.fine == base::ui::FineCella::Altrove && !c.cambiata)
        return;
    // riga is the zero-based table row, and r its index in the snapshot, one higher.
    const int riga = c.cella.row();
    GriglieCodici g = leggi();
    const bool entrate = griglia == m_entrate;
    std::vector<RigaCodice>& righe = entrate ? g.entrate : g.uscite;
    const size_t r = static_cast<size_t>(riga) + 1;
    if (c.cella.column() == 1) {
        // The program's ditto shortcuts on the description ("+", "++N", "N++").
        report::ui::RipetiCellaJvSgRC(griglia, 1, riga + 1, 1);
        // The ditto rewrote the grid, so the snapshot is taken again. righe still refers to the
        // same vector inside g, which now holds the new rows.
        g = leggi();
    }
    // ControllaCodice returns the code the row keeps, told whether it is an income or expense
    // code. The new code is then checked for duplicates against the whole snapshot.
    righe[r][0] = ControllaCodice(g, righe[r][0], entrate);
    CodiceDuplicato(g, righe[r][0]);
    // The checked code reaches the grid only through this rewrite.
    scrivi(g);
    m_modificato = true;
}

void TFormpCodMov::BitBtn1Click()
{
    // A failed save was shown to the user; the editor stays open with its edits.
    if (!base::ui::confermaCelleAperte(this) || !SalvaGriglieCodici())
        return;
    // m_salvato is what ApriEditorCodici returns through salvato(), telling the caller the codes
    // file was written.
    m_salvato = true;
    m_modificato = false;
    // done(Accepted) sets result(), so the close event that follows skips the save question.
    done(QDialog::Accepted);
}

bool TFormpCodMov::FormCloseQuery()
{
    if (!m_modificato)
        return true;
    // When the user chooses to save and the save fails, the false result keeps the window open
    // with its edits.
    return base::chiusuraConSalvataggio([this] {
        if (!SalvaGriglieCodici())
            return false;
        m_salvato = true;
        return true;
    });
}

void TFormpCodMov::closeEvent(QCloseEvent* event)
{
    // An accepted dialog closes at once. Otherwise unsaved changes are offered for saving, and the
    // close is ignored when the user backs out.
    if (result() == QDialog::Accepted || FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TFormpCodMov::reject()
{
    // Escape and cancel come here: open cell edits are confirmed first, then unsaved changes are
    // offered for saving.
    if (base::ui::confermaCelleAperte(this) && FormCloseQuery())
        QDialog::reject();
}

void TFormpCodMov::ToolButton4Click()
{
    const auto& modifica = shell::serviziPrincipale().ApriModificaRapida;
    if (!modifica)
        return;
    // With no current row, the first row of the last-used grid is used.
    const int riga = std::max(m_ultima->currentRow(), 0);
    const QString codice = cella(m_ultima, riga, 0);
    QString nuovo = codice;
    // The service edits nuovo in place. An unchanged value means the user made no change.
    modifica(codice, true, 1, nuovo);
    if (nuovo == codice)
        return;
    impostaCella(m_ultima, riga, 0, nuovo);
    (void)CodiceDuplicato(leggi(), nuovo);
    m_modificato = true;
}

void TFormpCodMov::ToolButton11Click()
{
    const int scelto = ApriGruppiCodici(0, 1, false, false, false, false);
    // The codes file rewritten from the tree is what the grids show from now on, however the
    // tree was closed ("Salva ed Esci" chooses nothing): OK would otherwise write it back over.
    if (statoGruppi().codiciRiscritti) {
        // The grids are reloaded from the rewritten file, whatever was chosen in the tree.
        caricaCodiciConto();
        return;
    }
    if (scelto < 0)
        return;
    // The path chosen in the tree becomes the code in the current row of the last-used grid.
    const QString nuovo = CodiceDaGruppo(statoGruppi().PercorsoGruppo);
    const int riga = std::max(m_ultima->currentRow(), 0);
    impostaCella(m_ultima, riga, 0, nuovo);
    (void)CodiceDuplicato(leggi(), nuovo);
    m_modificato = true;
}

void TFormpCodMov::ToolButton7Click()
{
    const int riga = m_ultima->currentRow();
    // With no current row there is nothing to clear.
    if (riga < 0)
        return;
    // The row is blanked, not removed, so the grid keeps its size.
    impostaCella(m_ultima, riga, 0, QString());
    impostaCella(m_ultima, riga, 1, QString());
    dimenticaTrovata();
    m_modificato = true;
}

void TFormpCodMov::ToolButton3Click()
{
    // An empty name, from a cancel or an unset scegliFile, imports nothing.
    const QString f = scegliFile ? scegliFile() : QString();
    if (!f.isEmpty())
        (void)importaCodici(f, true);
}

void TFormpCodMov::ToolButton12Click()
{
    const QString f = scegliFile ? scegliFile() : QString();
    if (!f.isEmpty())
        (void)importaCodici(f, false);
}

void TFormpCodMov::ordina(int colonna)
{
    GriglieCodici g = leggi();
    // The grids' rows, the free ones too (the heading row counted as the grids count it).
    const int righe = static_cast<int>(std::max(g.entrate.size(), g.uscite.size()));
    // RinunciaOrdinamento gets the row count and can stop the sort before anything changes.
    if (base::RinunciaOrdinamento(righe))
        return;
    // The copy taken before sorting tells whether the sort moved any row.
    const GriglieCodici prima = g;
    OrdinaGriglieCodici(g, colonna);
    // The order is written to the file: a sort that moved rows is a change to save.
    if (g.entrate != prima.entrate || g.uscite != prima.uscite)
        m_modificato = true;
    scrivi(g);
    dimenticaTrovata();
    m_ordinaCodice->setToolTip(SuggerimentoOrdinamento(0));
    m_ordinaDescrizione->setToolTip(SuggerimentoOrdinamento(1));
}

void TFormpCodMov::ToolButton9Click()
{
    ordina(0);
}

void TFormpCodMov::ToolButton10Click()
{
    ordina(1);
}

void TFormpCodMov::ToolButton5Click()
{
    const GriglieCodici g = leggi();
    // The print check boxes are found by the object names given in the constructor.
    const bool entrate = findChild<QCheckBox*>(u"CheckBoxStampaE"_s)->isChecked();
    const bool uscite = findChild<QCheckBox*>(u"CheckBoxStampaU"_s)->isChecked();
    // "Parametri" offers the columns of the first grid printed.
    report::GrigliaTesti colonneScelte =
        GrigliaStampaCodici(entrate || !uscite ? g.entrate : g.uscite);
    QString& colonne = statoEditorCodici().colonneStampa;
    // The text is rebuilt and shown until MostraAnteprimaDati returns true. colonne lives in the
    // shared state, so the column choice carries over between rounds and between openings.
    do {
        ScriviStampaCodici(g, entrate, uscite, colonne);
    } while (!report::MostraAnteprimaDati(colonneScelte, 0, 1, colonne, false));
}

void TFormpCodMov::ComboBox1Change()
{
    const QString scelto = m_conti->currentText();
    // activated also fires when the current account is chosen again, which needs no reload.
    if (scelto == m_contoScelto)
        return;
    if (!base::ui::confermaCelleAperte(this)) {
        // A refused cell confirmation puts the combo back on the account still being edited.
        SelezionaTestoCombo(m_contoScelto, m_conti);
        return;
    }
    if (m_modificato) {
        // 0 cancels and restores the combo, 1 saves first, and any other answer switches without
        // saving.
        const int r = base::ChiediSalvaModifiche();
        if (r == 0) {
            SelezionaTestoCombo(m_contoScelto, m_conti);
            return;
        }
        // A save that failed keeps the edits and the account: switching would discard them.
        if (r == 1 && !SalvaGriglieCodici()) {
            SelezionaTestoCombo(m_contoScelto, m_conti);
            return;
        }
        if (r == 1)
            m_salvato = true;
    }
    // The active account changes only after the edits are dealt with. The codes are then loaded
    // from the new account's file.
    AttivaContoDaDescrizione(scelto);
    m_contoScelto = scelto;
    caricaCodiciConto();
    // The freshly loaded codes of the new account start unmodified.
    m_modificato = false;
    impostaTitolo();
}

void TFormpCodMov::dimenticaTrovata()
{
    m_trovata = nullptr;
    (void)shell::segnaCellaTrovata(false, -1, -1);
    m_entrate->viewport()->update();
    m_uscite->viewport()->update();
}

void TFormpCodMov::cercaFrase(QTableWidget* griglia, bool chiedi)
{
    dimenticaTrovata();
    // The range ends at the last used row, never below 1, so an empty grid still gives a valid
    // range.
    const bool trovata =
        shell::ui::CercaFraseGriglia(chiedi, griglia, 1, std::max(1, UltimaRigaUsata(griglia)));
    m_trovata = trovata ? griglia : nullptr;
    m_ultima = griglia;
    (griglia == m_entrate ? m_succE : m_succU)->setEnabled(trovata);
    griglia->viewport()->update();
}

void TFormpCodMov::Button_trovEClick()
{
    cercaFrase(m_entrate, true);
}

void TFormpCodMov::Button_succEClick()
{
    cercaFrase(m_entrate, false);
}

void TFormpCodMov::Button_trovUClick()
{
    cercaFrase(m_uscite, true);
}

void TFormpCodMov::Button_succUClick()
{
    cercaFrase(m_uscite, false);
}

void TFormpCodMov::larghezze()
{
    for (QTableWidget* g :
         {static_cast<QTableWidget*>(m_entrate), static_cast<QTableWidget*>(m_uscite)}) {
        const int w = g->viewport()->width();
        // The code column gets a tenth of the viewport, and descriptions the rest but at least 40.
        // A 600 px viewport gives 60 and 540.
        g->setColumnWidth(0, w / 10);
        g->setColumnWidth(1, std::max(40, w - w / 10));
    }
}

void TFormpCodMov::altezze()
{
    // Each grid's share of the height follows its number of codes.
    const int entrate = UltimaRigaUsata(m_entrate) + 1;
    const int uscite = UltimaRigaUsata(m_uscite) + 1;
    // The handle's width is taken off, and the floor of 2 keeps the split sane before the splitter
    // has its size.
    const int h = std::max(m_divisore->height() - m_divisore->handleWidth(), 2);
    // With 9 income and 3 expense codes (10 and 4) and h = 560, incomes get 560 * 10 / 14 = 400
    // and expenses 160. The 64-bit product avoids overflow.
    const int alta = static_cast<int>(static_cast<qint64>(h) * entrate / (entrate + uscite));
    m_divisore->setSizes({alta, h - alta});
}

void TFormpCodMov::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    larghezze();
    altezze();
}

void TFormpCodMov::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The splitter has its height only once the layout has run.
    layout()->activate();
    altezze();
}

bool ApriEditorCodici(bool cambioConto)
{
    const StatoContoAttivo& c = statoContoAttivo();
    // Opening needs access to the cash-book module together with the right the active account's
    // number gives.
    if (!shell::AccessoContoPnota(13, true, true, dirittoConto(c.NumContoAttivo)))
        return false;
    // The scope object lives for the whole dialog, during which the combo can change the active
    // account.
    const ContoAttivoScope copia;
    return base::ui::entryPoint(
        [cambioConto] {
            TFormpCodMov finestra(cambioConto, QApplication::activeWindow());
            finestra.exec();
            // True only when a save was made, by OK, the close question or an account switch.
            return finestra.salvato();
        },
        false);
}

bool ApriCodiciMovimento(bool cambioConto)
{
    // When GestioneCodiciMov is 1, only the codes tree is opened and the grid editor never
    // appears.
    if (base::impostazioni().GestioneCodiciMov == 1) {
        // Editing the tree offers no choice, so nothing tells the caller to reload.
        (void)ApriGruppiCodici(0, 1, false, false, false, true);
        return false;
    }
    return ApriEditorCodici(cambioConto);
}

}  // namespace cashbook::ui

/*
 * Edits one FILCONAD layout file: three grids for the header, detail and total records, plus a
 * page of options. Each row is a field with its width, type and positions. Every change makes the
 * same round trip. leggiGriglia copies a grid into a GrigliaFilconad whose row 0 is a heading, so
 * widget row r is model row r + 1. The operation edits that copy, posizioni recomputes the
 * positions from the widths, and scriviGriglia writes the copy back. The field combos offer a
 * catalogue built from the current document kind's additional data names, so stato() must be set
 * before the dialog is built. Saving writes the whole layout from tracciato(), either to the
 * opened file or to one chosen for export.
 */
#include "docstore/ui/form_mod_pfc.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "base/ui/testo_dati.h"
#include "docstore/stato_documenti.h"
#include "docstore/ui/colonne_fisse.h"
#include "docstore/ui/file_non_letto.h"
#include "platform/paths.h"
#include "report/configurazioni.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_sc_allineam.h"
#include "shell/ui/form_sc_tipo.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docstore::ui {

namespace {

// Each array has one entry per record grid, indexed like m_griglie: 0 header, 1 detail, 2 totals.
const std::array<QString, 3> NomiGriglie{u"StringGrid1_Test"_s, u"StringGrid2_Dett"_s,
                                         u"StringGrid3_Tota"_s};
const std::array<QString, 3> NomiCampi{u"ComboBox1_Test1"_s, u"ComboBox2_Dett1"_s,
                                       u"ComboBox3_Tota1"_s};
const std::array<QString, 3> NomiDefinizioni{u"ComboBox1_Test2"_s, u"ComboBox2_Dett2"_s,
                                             u"ComboBox3_Tota2"_s};
const std::array<QString, 3> TitoliPagine{u"Record Testata"_s, u"Record Dettaglio"_s,
                                          u"Record Totali"_s};
const std::array<QString, 3> TitoliPannelli{
    u" Elenco Campi Testata "_s, u" Elenco Campi Dettaglio "_s, u" Elenco Campi Totali "_s};

}  // namespace

// Colours are written as 0xBBGGRR, so rosso 0x0000FF is red, and marrone and blu match the colours
// scriviGriglia gives the same columns' items. Odd rows are white and even rows take the client
// colour. The fixed columns are darkened by 6 and the type and fill columns by 3, so the fixed
// part stands out most.
report::ui::StileCella StileCellaFilconad(int col, int row)
{
    constexpr quint32 rosso = 0x0000FF;
    constexpr quint32 marrone = 0x000080;
    constexpr quint32 blu = 0x800000;
    report::ui::StileCella s;
    s.sfondo = row % 2 == 1 ? 0xFFFFFF : base::impostazioni().ColoreClienti;
    if (col < ColonneFisseFilconad)
        s.sfondo = base::LuminositaColore(s.sfondo, -6);
    else if (col == ColTipo || col == ColRiempi)
        s.sfondo = base::LuminositaColore(s.sfondo, -3);
    if (col == ColLunghezza)
        s.testo = rosso;
    else if (col == ColDefault)
        s.testo = marrone;
    else if (col == ColPrefisso || col == ColSuffisso)
        s.testo = blu;
    return s;
}

TFormModPfc::TFormModPfc(const QString& percorso, QWidget* parent)
    : QDialog(parent),
      m_percorso(platform::findExistingPath(percorso)),
      m_catalogo(CreaCatalogoCampiFilconad(stato().ParametriDoc.NomiDatiAggDoc))
{
    setObjectName(u"FormModPfc"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Personalizzazione tracciato FILCONAD"_s));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"FormModPfc"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
        u"vendite\\filconad.html"_s);

    m_label1 = new QLabel(base::NomeBaseFile(m_percorso), this);
    m_label1->setObjectName(u"Label1"_s);
    base::ui::markDataText(m_label1);

    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    const auto& voci = VociOpzioniFilconad();
    for (int k = 0; k < 3; ++k) {
        auto* pagina = new QWidget(m_pagine);
        auto* tabella =
            new base::ui::GrigliaModificabile(RigheGrigliaFilconad - 1, ColonneFilconad, pagina);
        tabella->setObjectName(NomiGriglie[k]);
        tabella->regole = [this, k](const base::ui::CellaLasciata& c) {
            // Enter and Tab tidy any cell; a cell left otherwise, once typed into.
            if (c.fine != base::ui::FineCella::Altrove || c.cambiata)
                lasciaCella(k, c.cella.row(), c.cella.column());
            // Leaving a cell is never refused.
            return true;
        };
        QStringList intestazioni;
        for (const QString& t : IntestazioniColonneFilconad())
            intestazioni.append(t);
        tabella->setHorizontalHeaderLabels(intestazioni);
        tabella->setSelectionMode(QAbstractItemView::SingleSelection);
        // The layout's grids draw their own cells.
        auto* delegato = new report::ui::DelegatoGriglia(tabella);
        delegato->stile = [](int col, int row) { return StileCellaFilconad(col, row); };
        report::ui::ImpostaGrigliaJvSg(tabella);
        // ColonneFisse has its own viewport for the first ColonneFisseFilconad columns, which the
        // lambda below repaints when the current row changes.
        m_fisse[k] = new ColonneFisse(tabella, ColonneFisseFilconad);
        // Shift+Tab from the width goes back to the row above, as over any fixed columns.
        tabella->setProperty("colonneFisse", ColonneFisseFilconad);
        m_griglie[k] = tabella;

        m_pannelli[k] = new QWidget(pagina);
        auto* campi = new QComboBox(m_pannelli[k]);
        campi->setObjectName(NomiCampi[k]);
        auto* definizioni = new QComboBox(m_pannelli[k]);
        definizioni->setObjectName(NomiDefinizioni[k]);
        definizioni->hide();
        // Both combos are filled from the same catalogue entries in the same order, so item i of
        // the hidden definitions combo belongs to item i of the names combo. The signal keeps
        // their indexes together.
        const CampiFilconad offerti = m_catalogo.offerti(RecordFilconad(k));
        campi->addItems(offerti.nomi);
        definizioni->addItems(offerti.definizioni);
        connect(campi, &QComboBox::currentIndexChanged, definizioni, &QComboBox::setCurrentIndex);
        m_campi[k] = campi;
        m_definizioni[k] = definizioni;
        auto* riporta =
            base::ui::makeButton(m_pannelli[k], u"BitBtnRiporta"_s + QString::number(k + 1),
                                 u"Riporta sulla riga attiva"_s);
        connect(riporta, &QPushButton::clicked, this, &TFormModPfc::riportaCampo);
        m_soloNome[k] =
            base::ui::makeCheckBox(m_pannelli[k], u"CheckBoxSoloNome"_s + QString::number(k + 1),
                                   u"Riporta solo il Nome"_s);
        // Each record's use box is labelled from the option list at 1 + k, and its state is saved
        // as option OpzUsaTestata + k in tracciato().
        m_usa[k] = base::ui::makeCheckBox(pagina, u"CheckBoxUsa"_s + QString::number(k + 1),
                                          voci[1 + k].nome);
        connect(m_usa[k], &QCheckBox::toggled, this, &TFormModPfc::aggiornaVisibilita);

        auto* pannello = new QHBoxLayout(m_pannelli[k]);
        pannello->setContentsMargins(0, 0, 0, 0);
        pannello->addWidget(new QLabel(TitoliPannelli[k], m_pannelli[k]));
        pannello->addWidget(campi, 1);
        pannello->addWidget(riporta);
        pannello->addWidget(m_soloNome[k]);
        auto* v = new QVBoxLayout(pagina);
        v->addWidget(m_usa[k]);
        v->addWidget(m_pannelli[k]);
        v->addWidget(tabella, 1);
        m_pagine->addTab(pagina, TitoliPagine[k]);

        // Name and positions are the row's heading: no extra strip before them, and the cursor
        // never stays on them; a click there (or a key that moves there) takes the width.
        tabella->verticalHeader()->hide();
        ColonneFisse* fisse = m_fisse[k];
        connect(tabella, &QTableWidget::currentCellChanged, this,
                [tabella, fisse](int riga, int colonna, int rigaPrima, int) {
                    // The current row's colour spans the row: the grid's own cell drawing
                    // repaints its part, the kept columns are drawn again here.
                    if (riga != rigaPrima)
                        fisse->viewport()->update();
                    if (riga >= 0 && colonna < ColonneFisseFilconad)
                        tabella->setCurrentCell(riga, ColLunghezza);
                });
        // aggiornaPulsanti reads the grid's current cell, not the signal's arguments, so it also
        // sees the width column that the redirect above moved to.
        connect(tabella, &QTableWidget::currentCellChanged, this, &TFormModPfc::aggiornaPulsanti);
    }
    // The numeric and DDT options are on a fourth page. griglia() gives -1 there, so the row
    // commands do nothing on it.
    auto* parametri = new QWidget(m_pagine);
    m_radioGroup5Nm = new shell::ui::GruppoRadio(voci[OpzTrasformaNumerici].nome, parametri);
    m_radioGroup5Nm->setObjectName(u"RadioGroup5_Nm"_s);
    m_radioGroup5Nm->setVoci(ScelteTrasformaNumerici());
    m_checkBoxDdtAlfa =
        base::ui::makeCheckBox(parametri, u"CheckBox_DdtAlfa"_s, voci[OpzDdtAlfanumerico].nome);
    auto* vp = new QVBoxLayout(parametri);
    vp->addWidget(m_radioGroup5Nm);
    vp->addWidget(m_checkBoxDdtAlfa);
    vp->addStretch(1);
    m_pagine->addTab(parametri, u"Parametri"_s);
    // Switching pages refreshes the buttons, which hide on the Parameters page.
    connect(m_pagine, &QTabWidget::currentChanged, this, &TFormModPfc::aggiornaPulsanti);

    auto* salva = base::ui::makeButton(this, u"BitBtnSalva"_s, u"Salva"_s);
    auto* salvaChiudi = base::ui::makeButton(this, u"BitBtnSalvaChiudi"_s, u"Salva+Chiudi"_s);
    auto* chiudi = base::ui::makeButton(this, u"BitBtnChiudi"_s, u"Chiudi"_s);
    m_eliminaRiga = base::ui::makeButton(this, u"BitBtnEliminaRiga"_s, u"Elimina riga"_s);
    m_azzeraRiga = base::ui::makeButton(this, u"BitBtnAzzeraRiga"_s, u"Azzera riga"_s);
    m_tipoDato = base::ui::makeButton(this, u"BitBtnTipoDato"_s, u"Tipo Dato"_s);
    m_arrTrasf = base::ui::makeButton(this, u"BitBtnArrTrasf"_s, u"Trasforma"_s);
    m_allinea = base::ui::makeButton(this, u"BitBtnAllinea"_s, u"Allinea"_s);
    auto* azzera = base::ui::makeButton(this, u"BitBtnAzzera"_s, u"Azzera"_s);
    m_inserisciRiga = base::ui::makeButton(this, u"BitBtnInserisciRiga"_s, u"Inserisci riga"_s);
    auto* inizializza = base::ui::makeButton(this, u"BitBtnInizializza"_s, u"Inizializza"_s);
    auto* esportaB = base::ui::makeButton(this, u"BitBtnEsporta"_s, u"Esporta"_s);
    auto* importaB = base::ui::makeButton(this, u"BitBtnImporta"_s, u"Importa"_s);
    auto* larghezze = base::ui::makeButton(this, u"BitBtnLarghezze"_s, u"Larg. colonne"_s);
    larghezze->setToolTip(u"Adatta automaticamente la larghezza delle colonne"_s);
    m_copia = base::ui::makeButton(this, u"BitBtnCopia"_s, u"Copia lungh."_s);
    m_copia->setToolTip(u"Copia negli appunti le lunghezze dei campi"_s);

    // Salva writes to the opened file and keeps the dialog open without setting m_salvato.
    connect(salva, &QPushButton::clicked, this, [this] { (void)salvaIn(m_percorso); });
    connect(salvaChiudi, &QPushButton::clicked, this, [this] {
        // Only a successful save sets m_salvato and closes the dialog as accepted.
        if (salvaIn(m_percorso)) {
            m_salvato = true;
            accept();
        }
    });
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
    // All three row commands go through comando, which needs a current row on a record page.
    connect(m_eliminaRiga, &QPushButton::clicked, this, [this] { comando(&EliminaRigaFilconad); });
    connect(m_inserisciRiga, &QPushButton::clicked, this,
            [this] { comando(&InserisciRigaFilconad); });
    connect(m_azzeraRiga, &QPushButton::clicked, this, [this] { comando(&AzzeraRigaFilconad); });
    connect(m_tipoDato, &QPushButton::clicked, this, &TFormModPfc::scegliTipo);
    connect(m_arrTrasf, &QPushButton::clicked, this, &TFormModPfc::scegliArrTrasf);
    connect(m_allinea, &QPushButton::clicked, this, &TFormModPfc::scegliAllineamento);
    connect(azzera, &QPushButton::clicked, this, &TFormModPfc::azzera);
    connect(inizializza, &QPushButton::clicked, this, &TFormModPfc::inizializza);
    connect(esportaB, &QPushButton::clicked, this, &TFormModPfc::esporta);
    connect(importaB, &QPushButton::clicked, this, &TFormModPfc::importa);
    // Larg. colonne toggles between fitting the columns to their contents and the fixed widths in
    // adattaColonne.
    connect(larghezze, &QPushButton::clicked, this, [this] {
        m_larghezzeAutomatiche = !m_larghezzeAutomatiche;
        adattaColonne();
    });
    connect(m_copia, &QPushButton::clicked, this, &TFormModPfc::copiaLarghezze);

    auto* riga1 = new QHBoxLayout;
    for (QPushButton* b :
         {m_eliminaRiga, m_inserisciRiga, m_azzeraRiga, m_tipoDato, m_arrTrasf, m_allinea, m_copia})
        riga1->addWidget(b);
    riga1->addStretch(1);
    auto* riga2 = new QHBoxLayout;
    for (QPushButton* b : {azzera, inizializza, esportaB, importaB, larghezze})
        riga2->addWidget(b);
    riga2->addStretch(1);
    for (QPushButton* b : {salva, salvaChiudi, chiudi})
        riga2->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_label1);
    v->addWidget(m_pagine, 1);
    v->addLayout(riga1);
    v->addLayout(riga2);
    resize(1000, 600);

    // This is the same chooser the list dialog uses, with the save flag taken from the call: true
    // for Esporta, false for Importa.
    sceltaFile = [](const QString& titolo, bool salva) {
        return report::ScegliConfigurazione(
            titolo, QString(), base::CartellaODati(base::cartelle().CartellaParametri), u"pfc"_s,
            QString(), QString(), u"pfc"_s, salva, true, false);
    };

    TracciatoFilconad t;
    // The path as passed is read here, while saves go to m_percorso.
    const platform::Result letto = CaricaTracciatoFilconad(percorso, m_catalogo, t);
    // A missing file is not reported: the dialog opens on whatever CaricaTracciatoFilconad left in
    // t. Only a file that exists but fails to load shows an error with its location.
    if (platform::existsNoCase(percorso) && !letto)
        base::MostraErrore(letto.message + u" ("_s + letto.location + u')');
    base::SegnalaDatiErrati(t.erroreLettura, base::NomeBaseFile(percorso));
    // While this is set, salvaIn asks before overwriting a file that exists but was not read
    // cleanly.
    m_nonLetto = platform::existsNoCase(percorso) && (!letto || t.erroreLettura);
    impostaTracciato(t);
    // The dialog opens on the first record the layout uses, header first. A layout using none
    // opens on the header page.
    int pagina = 0;
    for (int k = 0; k < 3; ++k)
        if (t.usa(RecordFilconad(k))) {
            pagina = k;
            break;
        }
    m_pagine->setCurrentIndex(pagina);
    aggiornaPulsanti();
}

TracciatoFilconad TFormModPfc::tracciato() const
{
    TracciatoFilconad t;
    for (int k = 0; k < 3; ++k)
        t.griglie[k] = leggiGriglia(k);
    // With no radio chosen, indice() is below 0, and 0 is saved.
    t.opzioni[OpzTrasformaNumerici] = std::max(0, m_radioGroup5Nm->indice());
    for (int k = 0; k < 3; ++k)
        t.opzioni[OpzUsaTestata + k] = m_usa[k]->isChecked() ? 1 : 0;
    t.opzioni[OpzDdtAlfanumerico] = m_checkBoxDdtAlfa->isChecked() ? 1 : 0;
    return t;
}

void TFormModPfc::impostaTracciato(const TracciatoFilconad& t)
{
    for (int k = 0; k < 3; ++k)
        scriviGriglia(k, t.griglie[k]);
    m_radioGroup5Nm->setIndice(t.opzioni[OpzTrasformaNumerici]);
    for (int k = 0; k < 3; ++k)
        m_usa[k]->setChecked(t.opzioni[OpzUsaTestata + k] != 0);
    m_checkBoxDdtAlfa->setChecked(t.opzioni[OpzDdtAlfanumerico] != 0);
    aggiornaVisibilita();
    adattaColonne();
}

bool TFormModPfc::salvaIn(const QString& percorso)
{
    if (!base::ui::confermaCelleAperte(this))
        return false;
    // Only a save over the opened file asks about an unread file and clears the flag. Exporting
    // elsewhere does neither, even while the flag is set.
    const bool proprio = percorso == m_percorso;
    if (proprio && m_nonLetto && !SostituireFileNonLetto(percorso))
        return false;
    const platform::Result r = SalvaTracciatoFilconad(percorso, tracciato());
    if (!r)
        base::MostraErrore(u"Salvataggio non riuscito: "_s + percorso + u" - "_s + r.message);
    else if (proprio)
        m_nonLetto = false;
    return r.ok;
}

void TFormModPfc::riportaCampo()
{
    const int k = griglia();
    const int r = rigaCorrente();
    // rigaCorrente() gives 0 with no current row, and griglia() gives -1 on the Parameters page.
    // Either case stops here, as does an empty combo.
    if (k < 0 || r < 1 || m_campi[k]->currentIndex() < 0)
        return;
    GrigliaFilconad g = leggiGriglia(k);
    const int i = m_campi[k]->currentIndex();
    // The same index picks both the name and the hidden definition. The Riporta solo il Nome box
    // is passed along with them.
    ApplicaCampoFilconad(g[r], m_campi[k]->itemText(i), m_definizioni[k]->itemText(i),
                         m_soloNome[k]->isChecked());
    // Positions are recomputed after the row changes, as in comando and lasciaCella.
    posizioni(g);
    scriviGriglia(k, g);
    aggiornaPulsanti();
}

int TFormModPfc::griglia() const
{
    const int i = m_pagine->currentIndex();
    // Pages 0-2 are the record grids; the Parameters page, or no page at all, gives -1.
    return i >= 0 && i < 3 ? i : -1;
}

QTableWidget* TFormModPfc::tabellaCorrente() const
{
    const int k = griglia();
    return k < 0 ? nullptr : m_griglie[k];
}

int TFormModPfc::rigaCorrente() const
{
    const QTableWidget* t = tabellaCorrente();
    // Rows are counted from 1 like GrigliaFilconad rows: widget row 0 gives 1, and no current row
    // gives 0.
    return t && t->currentRow() >= 0 ? t->currentRow() + 1 : 0;
}

GrigliaFilconad TFormModPfc::leggiGriglia(int k) const
{
    const QTableWidget* t = m_griglie[k];
    // The model has one row per widget row plus heading row 0. Cells with no item keep what
    // GrigliaVuotaFilconad put there. For example, a grid of 20 rows gives a model of 21 rows with
    // the data in rows 1-20.
    GrigliaFilconad g = GrigliaVuotaFilconad(t->rowCount() + 1);
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < ColonneFilconad; ++c)
            if (const QTableWidgetItem* it = t->item(r, c))
                g[r + 1][c] = it->text();
    return g;
}

void TFormModPfc::scriviGriglia(int k, const GrigliaFilconad& g)
{
    QTableWidget* t = m_griglie[k];
    // The heading row is not shown, so a model of n rows gives n - 1 widget rows, and an empty
    // model gives none.
    t->setRowCount(std::max(int(g.size()) - 1, 0));
    for (int r = 1; r < int(g.size()); ++r) {
        for (int c = 0; c < ColonneFilconad; ++c) {
            QTableWidgetItem* it = t->item(r - 1, c);
            // Each item is created once with its column's colour, and with editing removed for the
            // fixed columns; later writes change only the text of cells that differ.
            if (!it) {
                it = new QTableWidgetItem;
                if (c < ColonneFisseFilconad)
                    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
                if (c == ColLunghezza)
                    it->setForeground(Qt::red);
                else if (c == ColDefault)
                    it->setForeground(QColor(0x80, 0, 0));
                else if (c == ColPrefisso || c == ColSuffisso)
                    it->setForeground(QColor(0, 0, 0x80));
                t->setItem(r - 1, c, it);
            }
            if (it->text() != g[r][c])
                it->setText(g[r][c]);
        }
    }
}

// Every row command makes the same round trip on a copy: read the grid, apply the action to model
// row r, recompute positions, write back and refresh the buttons.
void TFormModPfc::comando(void (*azione)(GrigliaFilconad&, int))
{
    const int k = griglia();
    const int r = rigaCorrente();
    if (k < 0 || r < 1)
        return;
    GrigliaFilconad g = leggiGriglia(k);
    azione(g, r);
    posizioni(g);
    scriviGriglia(k, g);
    aggiornaPulsanti();
}

void TFormModPfc::posizioni(GrigliaFilconad& g)
{
    bool errore = false;
    // Positions follow from the widths; a flagged error is reported as bad data in the width
    // column.
    CalcolaPosizioniFilconad(g, errore);
    base::SegnalaDatiErrati(errore, u"Nella colonna Lunghezza"_s);
}

void TFormModPfc::lasciaCella(int k, int riga, int colonna)
{
    // The ditto shortcuts first, then the width and the type are tidied, even when the
    // shortcut left the text as it was.
    report::ui::RipetiCellaJvSgRC(m_griglie[k], colonna, riga + 1, 1);
    // riga is a widget row, so the ditto helper above and the model both use riga + 1.
    GrigliaFilconad g = leggiGriglia(k);
    RigaFilconad& r = g[riga + 1];
    // For example, a type typed as " n " is stored as "N". Any other column returns without
    // recomputing positions.
    if (colonna == ColLunghezza)
        r[ColLunghezza] = NormalizzaLarghezzaFilconad(r[ColLunghezza]);
    else if (colonna == ColTipo)
        r[ColTipo] = r[ColTipo].trimmed().toUpper();
    else
        return;
    posizioni(g);
    scriviGriglia(k, g);
    aggiornaPulsanti();
}

void TFormModPfc::aggiornaPulsanti()
{
    const QTableWidget* t = tabellaCorrente();
    // The row buttons hide when column 0 is current, as they do with no current row or on the
    // Parameters page.
    const bool attiva = t && t->currentRow() >= 0 && t->currentColumn() >= 1;
    for (QPushButton* b :
         {m_eliminaRiga, m_azzeraRiga, m_tipoDato, m_inserisciRiga, m_copia, m_allinea, m_arrTrasf})
        b->setVisible(attiva);
    if (!attiva)
        return;
    const QTableWidgetItem* it = t->item(t->currentRow(), ColTipo);
    const QString tipo = it ? it->text().trimmed().toUpper() : QString();
    // One button serves the three dialogs that scegliArrTrasf picks by the row's type, so its text
    // follows the type: rounding for N, date format for D, a text transform for anything else.
    if (tipo == u"N"_s) {
        m_arrTrasf->setText(u"Arrotond."_s);
        m_arrTrasf->setToolTip(
            u"Consente di impostare un diverso arrotondamento per il campo attivo"_s);
    } else if (tipo == u"D"_s) {
        m_arrTrasf->setText(u"Trasf. Data"_s);
        m_arrTrasf->setToolTip(u"Consente di trasformare le date (es 30/05/2021 in 300521)"_s);
    } else {
        m_arrTrasf->setText(u"Trasforma"_s);
        m_arrTrasf->setToolTip(
            u"Consente di trasformare il contenuto del campo attivo (Maiuscolo/minuscolo/ecc.))"_s);
    }
}

void TFormModPfc::aggiornaVisibilita()
{
    for (int k = 0; k < 3; ++k) {
        // The use box itself stays visible, so an unused record can be switched back on.
        m_griglie[k]->setVisible(m_usa[k]->isChecked());
        m_pannelli[k]->setVisible(m_usa[k]->isChecked());
    }
}

void TFormModPfc::scegliTipo()
{
    const int k = griglia();
    const int r = rigaCorrente();
    if (k < 0 || r < 1)
        return;
    GrigliaFilconad g = leggiGriglia(k);
    const QString tipo = g[r][ColTipo].trimmed().toUpper();
    // Types map to the dialog's 1-4: A or anything unknown gives 1, N 2, D 3 and NO 4. For
    // example, "no" gives 4.
    int valore = tipo == u"N"_s ? 2 : tipo == u"D"_s ? 3 : tipo == u"NO"_s ? 4 : 1;
    if (!shell::ui::ScegliTipoDato(valore, true))
        return;
    static const std::array<QString, 4> tipi{u"A"_s, u"N"_s, u"D"_s, u"NO"_s};
    // The answer is clamped into 1-4 before indexing, so a value out of range gives A or NO.
    // Positions are not recomputed.
    g[r][ColTipo] = tipi[std::clamp(valore, 1, 4) - 1];
    scriviGriglia(k, g);
    aggiornaPulsanti();
}

void TFormModPfc::scegliArrTrasf()
{
    const int k = griglia();
    const int r = rigaCorrente();
    if (k < 0 || r < 1)
        return;
    GrigliaFilconad g = leggiGriglia(k);
    const QString tipo = g[r][ColTipo].trimmed().toUpper();
    bool ok = false;
    int valore = g[r][ColArrTrasf].trimmed().toInt(&ok);
    // For N the cell holds decimals counted from 0, while the dialog counts from 1. A stored 2 is
    // shown as 3, and an answer of 3 is stored as 2. An empty or non-numeric cell starts at 0,
    // which the dialog shows as 1.
    if (tipo == u"N"_s) {
        valore = (ok ? valore : 0) + 1;
        if (!shell::ui::ScegliDecimali(valore))
            return;
        g[r][ColArrTrasf] = QString::number(valore - 1);
    } else if (tipo == u"D"_s) {
        // When the cell holds no number, dates start at format 1 and other types at 0.
        valore = ok ? valore : 1;
        if (!shell::ui::ScegliFormatoData(valore))
            return;
        g[r][ColArrTrasf] = QString::number(valore);
    } else {
        valore = ok ? valore : 0;
        if (!shell::ui::ScegliTrasformazione(valore))
            return;
        g[r][ColArrTrasf] = QString::number(valore);
    }
    scriviGriglia(k, g);
}

void TFormModPfc::scegliAllineamento()
{
    const int k = griglia();
    const int r = rigaCorrente();
    if (k < 0 || r < 1)
        return;
    GrigliaFilconad g = leggiGriglia(k);
    // An empty cell reads as 0, and 0 is written back as an empty cell.
    int valore = g[r][ColAllinea].trimmed().toInt();
    if (!shell::ui::ScegliAllineamento(valore, false, false))
        return;
    g[r][ColAllinea] = valore == 0 ? QString() : QString::number(valore);
    scriviGriglia(k, g);
}

void TFormModPfc::azzera()
{
    if (!base::Domanda(u"Confermi azzeramento tabelle"_s))
        return;
    // Each grid keeps its row count but loses every value; the options and use boxes are
    // untouched.
    for (int k = 0; k < 3; ++k)
        scriviGriglia(k, GrigliaVuotaFilconad(int(m_griglie[k]->rowCount()) + 1));
}

void TFormModPfc::inizializza()
{
    // The catalogue's default layout replaces the three grids only; the options and use boxes stay
    // as they are.
    const TracciatoFilconad t = TracciatoFilconadPredefinito(m_catalogo);
    for (int k = 0; k < 3; ++k)
        scriviGriglia(k, t.griglie[k]);
    adattaColonne();
}

void TFormModPfc::esporta()
{
    // An export to another file saves the grids as shown, without the unread-file question that
    // guards m_percorso.
    const QString p = sceltaFile(u"File parametri dove esportare"_s, true);
    if (!p.isEmpty())
        (void)salvaIn(p);
}

void TFormModPfc::importa()
{
    const QString p = sceltaFile(u"File parametri da importare"_s, false);
    if (p.isEmpty())
        return;
    TracciatoFilconad t;
    // A failed import leaves the dialog as it was. A successful one replaces the grids and
    // options, while Salva still writes to the opened file.
    const platform::Result r = CaricaTracciatoFilconad(p, m_catalogo, t);
    if (!r) {
        base::MostraErrore(r.message + u" ("_s + r.location + u')');
        return;
    }
    base::SegnalaDatiErrati(t.erroreLettura, base::NomeBaseFile(p));
    impostaTracciato(t);
}

void TFormModPfc::copiaLarghezze()
{
    const int k = griglia();
    // Copies the current record's widths to the clipboard as text; on the Parameters page it
    // copies nothing.
    if (k >= 0)
        QApplication::clipboard()->setText(LarghezzeFilconad(leggiGriglia(k)));
}

void TFormModPfc::adattaColonne()
{
    // Applies to all three grids, hidden ones included.
    for (QTableWidget* t : m_griglie) {
        if (m_larghezzeAutomatiche) {
            t->resizeColumnsToContents();
        } else {
            // Fixed widths: 260 pixels for the name, 200 for the notes and 80 for every other
            // column.
            t->setColumnWidth(ColNome, 260);
            for (int c = 1; c < ColonneFilconad; ++c)
                t->setColumnWidth(c, c == ColNote ? 200 : 80);
        }
    }
}

// Runs the editor modally on the given file and returns f.salvato(). Of the dialog's buttons, only
// Salva+Chiudi sets m_salvato.
bool ApriModificaTracciatoFilconad(const QString& percorso)
{
    return base::ui::entryPoint(
        [&] {
            TFormModPfc f(percorso, QApplication::activeWindow());
            f.exec();
            return f.salvato();
        },
        false);
}

}  // namespace docstore::ui

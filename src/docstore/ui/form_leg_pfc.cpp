/*
 * Shows the numbered list of user FILCONAD layouts in a two-column grid, lets the user add,
 * replace or blank out each row's file name, and opens a row's layout file in the editor. The
 * constructor reads the list. When reading fails it falls back to the default names and records in
 * m_nonLetto whether a list file was there, so that salva asks before replacing it. The grid
 * starts read-only. Mod.Lista switches to editing, which shows the insert/replace/delete panel and
 * Salva and turns Chiudi into Annulla. Each change of current row refreshes the button states and
 * loads that row's help text into the box below.
 */
#include "docstore/ui/form_leg_pfc.h"

#include "base/cartelle.h"
#include "base/lettere.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "docstore/filconad.h"
#include "docstore/filconad_scrittura.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/ui/file_non_letto.h"
#include "docstore/ui/form_mod_pfc.h"
#include "platform/paths.h"
#include "report/anteprima.h"
#include "report/configurazioni.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docstore::ui {

namespace {

// Column 0 holds the layout's number, made read-only by aggiungiRiga; column 1 holds the name that
// nomi() and salva read.
constexpr int ColTipoLista = 0;
constexpr int ColNomeLista = 1;
/// The base name of the rows' help texts in the help folder.
constexpr char16_t nomeHelp[] = u"FormLegPfc";

// A cell with no item reads as an empty string, so a row never filled reads as blank instead of
// going through a null pointer.
QString testo(const QTableWidget* t, int r, int c)
{
    const QTableWidgetItem* it = t->item(r, c);
    return it ? it->text() : QString();
}

}  // namespace

TFormLegPfc::TFormLegPfc(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormLegPfc"_s);
    setWindowTitle(
        base::AggiungiPrefissoTitolo(u"Lista tracciati record FILCONAD personalizzabili"_s));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"FormLegPfc"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
        u"vendite\\filconad.html"_s);

    auto* griglia = new base::ui::GrigliaModificabile(0, 2, this);
    // Enter repeats the name above into a "+" and goes to the next row, also while viewing.
    griglia->tastiInSolaLettura = true;
    // Only a cell left with Enter goes to the ditto helper, on the name column, with the row
    // counted from 1 (widget row r is row r + 1). Every way of leaving the cell is accepted.
    griglia->regole = [this](const base::ui::CellaLasciata& c) {
        if (c.fine == base::ui::FineCella::Invio)
            report::ui::RipetiCellaJvSgRC(m_stringGrid1, ColNomeLista, c.cella.row() + 1, 1);
        return true;
    };
    // After Enter the cursor drops one row in the same column instead of moving sideways.
    griglia->dopoInvio = [griglia](const QModelIndex& c) {
        return griglia->model()->index(c.row() + 1, c.column());
    };
    // The lambdas above read m_stringGrid1 only when they run, which is after this assignment.
    m_stringGrid1 = griglia;
    m_stringGrid1->setObjectName(u"StringGrid1"_s);
    m_stringGrid1->setHorizontalHeaderLabels({u"Tipo"_s, u"Nome File"_s});
    m_stringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    report::ui::ImpostaGrigliaJvSg(m_stringGrid1);
    m_stringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_stringGrid1->horizontalHeader()->setStretchLastSection(true);
    m_stringGrid1->verticalHeader()->hide();

    m_richEdit1 = new QTextEdit(this);
    m_richEdit1->setObjectName(u"RichEdit1"_s);
    m_richEdit1->setReadOnly(true);
    // The current row's help text, which a double click opens in the help viewer.
    m_richEdit1->viewport()->installEventFilter(this);

    m_modLista = base::ui::makeButton(this, u"BitBtnModLista"_s, u"Mod.Lista"_s);
    m_tracciato = base::ui::makeButton(this, u"BitBtnTracciato"_s, u"Tracciato"_s);
    m_salva = base::ui::makeButton(this, u"BitBtnSalva"_s, u"Salva"_s);
    m_stampa = base::ui::makeButton(this, u"BitBtnStampa"_s, u"Stampa"_s);
    m_chiudi = base::ui::makeButton(this, u"BitBtnChiudi"_s, u"Chiudi"_s);
    m_panel2 = new QWidget(this);
    m_panel2->setObjectName(u"Panel2"_s);
    auto* inserisciB = base::ui::makeButton(m_panel2, u"BitBtnInserisci"_s, u"Inserisci"_s);
    m_sostituisci = base::ui::makeButton(m_panel2, u"BitBtnSostituisci"_s, u"Sostituisci"_s);
    m_cancella = base::ui::makeButton(m_panel2, u"BitBtnCancella"_s, u"Cancella"_s);
    auto* pannello = new QHBoxLayout(m_panel2);
    pannello->setContentsMargins(0, 0, 0, 0);
    pannello->addWidget(inserisciB);
    pannello->addWidget(m_sostituisci);
    pannello->addWidget(m_cancella);
    pannello->addStretch(1);

    auto* pulsanti = new QHBoxLayout;
    for (QPushButton* b : {m_modLista, m_tracciato, m_salva, m_stampa})
        pulsanti->addWidget(b);
    pulsanti->addStretch(1);
    pulsanti->addWidget(m_chiudi);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_stringGrid1, 3);
    v->addWidget(m_richEdit1, 1);
    v->addWidget(m_panel2);
    v->addLayout(pulsanti);
    resize(560, 460);

    connect(m_modLista, &QPushButton::clicked, this, [this] { modificaLista(true); });
    connect(m_tracciato, &QPushButton::clicked, this, &TFormLegPfc::tracciato);
    connect(m_salva, &QPushButton::clicked, this, &TFormLegPfc::salva);
    connect(m_stampa, &QPushButton::clicked, this, &TFormLegPfc::stampa);
    // Chiudi, shown as Annulla while editing, always rejects, so list changes are dropped unless
    // Salva succeeded.
    connect(m_chiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(inserisciB, &QPushButton::clicked, this, &TFormLegPfc::inserisci);
    connect(m_sostituisci, &QPushButton::clicked, this, &TFormLegPfc::sostituisci);
    connect(m_cancella, &QPushButton::clicked, this, &TFormLegPfc::cancella);
    connect(m_stringGrid1, &QTableWidget::currentCellChanged, this,
            &TFormLegPfc::selezioneCambiata);
    // The layout opens on a double click only while viewing. While editing, a double click is an
    // edit trigger and starts editing the name instead.
    connect(m_stringGrid1, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!m_modifica)
            tracciato();
    });

    // This is the same chooser TFormModPfc uses, on the parameters folder for .pfc files. The
    // argument that TFormModPfc fills from its salva flag is fixed to false here.
    sceltaFile = [](const QString& titolo) {
        return report::ScegliConfigurazione(
            titolo, QString(), base::CartellaODati(base::cartelle().CartellaParametri), u"pfc"_s,
            QString(), QString(), u"pfc"_s, false, true, false);
    };
    apriTracciato = [](const QString& percorso) { return ApriModificaTracciatoFilconad(percorso); };

    QStringList nomiLetti;
    // A list that was read whole numbers its rows by position. For example, the third name read
    // gets PrimoTracciatoUtente + 2.
    if (CaricaListaTracciatiFilconad(nomiLetti).ok) {
        for (qsizetype i = 0; i < nomiLetti.size(); ++i)
            aggiungiRiga(QString::number(PrimoTracciatoUtente + i), nomiLetti[i]);
    } else {
        // This is set only when reading failed and a list file exists whatever its case. A missing
        // file gives no reason to ask before saving.
        m_nonLetto = platform::existsNoCase(NomeFileListaFilconad());
        for (const QString& nome : ListaTracciatiPredefinita())
            aggiungiRiga(QString::number(PrimoTracciatoUtente), nome);
    }
    // The dialog starts read-only. selezioneCambiata is also called directly, so the buttons and
    // help match the first state even on an empty list, where no current-cell change fires.
    modificaLista(false);
    if (m_stringGrid1->rowCount() > 0)
        m_stringGrid1->setCurrentCell(0, ColNomeLista);
    selezioneCambiata();
}

// Empty names are kept, so a row blanked by cancella still holds its place and the names after it
// keep their numbers.
QStringList TFormLegPfc::nomi() const
{
    QStringList l;
    for (int r = 0; r < m_stringGrid1->rowCount(); ++r)
        l.append(testo(m_stringGrid1, r, ColNomeLista).trimmed());
    return l;
}

// Appends at the bottom; only the name cell stays editable.
void TFormLegPfc::aggiungiRiga(const QString& numero, const QString& nome)
{
    const int r = m_stringGrid1->rowCount();
    m_stringGrid1->insertRow(r);
    auto* tipo = new QTableWidgetItem(numero);
    tipo->setFlags(tipo->flags() & ~Qt::ItemIsEditable);
    m_stringGrid1->setItem(r, ColTipoLista, tipo);
    m_stringGrid1->setItem(r, ColNomeLista, new QTableWidgetItem(nome));
}

void TFormLegPfc::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // The number column keeps a sixth of the grid; the name takes the rest.
    m_stringGrid1->setColumnWidth(ColTipoLista, m_stringGrid1->viewport()->width() * 16 / 100);
}

// The panel and Salva appear only while editing, and Mod.Lista only while viewing.
void TFormLegPfc::modificaLista(bool attiva)
{
    m_modifica = attiva;
    m_panel2->setVisible(attiva);
    m_salva->setVisible(attiva);
    m_modLista->setVisible(!attiva);
    m_chiudi->setText(attiva ? u"Annulla"_s : u"Chiudi"_s);
    // Names can be typed only while the list is being changed.
    m_stringGrid1->setEditTriggers(attiva ? QAbstractItemView::DoubleClicked |
                                                QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::AnyKeyPressed
                                          : QAbstractItemView::NoEditTriggers);
}

void TFormLegPfc::selezioneCambiata()
{
    const int r = m_stringGrid1->currentRow();
    // A row with an empty number, or no current row, disables Sostituisci, Cancella and Tracciato
    // together.
    const bool conTipo = r >= 0 && !testo(m_stringGrid1, r, ColTipoLista).trimmed().isEmpty();
    m_sostituisci->setEnabled(conTipo);
    m_cancella->setEnabled(conTipo);
    m_tracciato->setEnabled(conTipo);
    if (r < 0)
        return;
    // Grid row 0 is the heading, so widget row r is grid row r + 1.
    m_fileHelp = base::PercorsoRtfHelp(QString::fromUtf16(nomeHelp), r + 1);
    report::ui::CaricaInfoJvRichEdit(m_richEdit1, 1, QString::fromUtf16(nomeHelp), r + 1);
}

void TFormLegPfc::apriHelp()
{
    // The viewer is an optional service of the main program. With none set, or no row visited yet,
    // nothing opens.
    const auto& visualizza = shell::serviziPrincipale().VisualizzaFileRtf;
    if (!visualizza || m_fileHelp.isEmpty())
        return;
    visualizza(m_fileHelp, u"Help"_s, true, true, false);
    // The viewer may have changed the text: the box reads it again.
    report::ui::CaricaInfoJvRichEdit(m_richEdit1, 1, QString::fromUtf16(nomeHelp), -1);
}

bool TFormLegPfc::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The double click is consumed, so the read-only box does not also select a word.
    if (oggetto == m_richEdit1->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
        apriHelp();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormLegPfc::inserisci()
{
    const QString p = sceltaFile(u"Tracciato record da inserire"_s);
    if (p.isEmpty())
        return;
    // The number is taken before the row is added. With 3 rows the new one gets
    // PrimoTracciatoUtente + 3, and its name is the chosen file's base name with capital initials.
    aggiungiRiga(QString::number(m_stringGrid1->rowCount() + PrimoTracciatoUtente),
                 base::MaiuscoleIniziali(base::NomeBaseFile(p)));
    m_stringGrid1->setCurrentCell(m_stringGrid1->rowCount() - 1, ColNomeLista);
}

void TFormLegPfc::sostituisci()
{
    const int r = m_stringGrid1->currentRow();
    if (r < 0)
        return;
    const QString p = sceltaFile(u"Sostituire il tracciato record con ..."_s);
    // A cancelled choice leaves the name as it was, and the row keeps its number either way.
    if (!p.isEmpty())
        m_stringGrid1->item(r, ColNomeLista)
            ->setText(base::MaiuscoleIniziali(base::NomeBaseFile(p)));
}

void TFormLegPfc::cancella()
{
    // The row and its number stay, so later layouts keep their numbers.
    const int r = m_stringGrid1->currentRow();
    if (r >= 0)
        m_stringGrid1->item(r, ColNomeLista)->setText(QString());
}

void TFormLegPfc::tracciato()
{
    const int r = m_stringGrid1->currentRow();
    if (r < 0)
        return;
    // Only the file-name part of the cell is kept, and the layout is looked up as that name plus
    // .pfc in the parameters folder. A blank name opens nothing.
    const QString nome = base::NomeFileDaPercorso(testo(m_stringGrid1, r, ColNomeLista)).trimmed();
    if (!nome.isEmpty())
        (void)apriTracciato(platform::findExistingPath(
            base::UnisciPercorso(base::cartelle().CartellaParametri, nome + u".pfc"_s)));
}

void TFormLegPfc::salva()
{
    // Commits any cell still being edited before nomi() reads the grid; a refusal stops the save.
    if (!base::ui::confermaCelleAperte(this))
        return;
    // The numbers of the layouts follow their places in the file: a list not read whole
    // would number them anew.
    if (m_nonLetto && !SostituireFileNonLetto(NomeFileListaFilconad()))
        return;
    const platform::Result r = SalvaListaTracciatiFilconad(nomi());
    if (!r) {
        base::MostraErrore(u"Salvataggio non riuscito: "_s + NomeFileListaFilconad() + u" - "_s +
                           r.message);
        return;
    }
    // The dialog closes as accepted only after a successful save; a failure keeps it open with the
    // error shown.
    accept();
}

void TFormLegPfc::stampa()
{
    // The grid is printed through the report preview, titled with the working-date prefix followed
    // by the window title.
    report::ui::GrigliaWidget g(m_stringGrid1);
    QString colonne;
    report::AnteprimaStampaGriglia(g, 6, 0, 1, 0, g.rowCount() - 1, 0, {}, {}, {}, false, colonne,
                                   base::PrefissoDataLavoro() + windowTitle(), QString());
}

void ApriListaTracciatiFilconad(int tipoDoc, int serie)
{
    // The body runs inside entryPoint. Without access to the module, nothing is set and no dialog
    // opens.
    base::ui::entryPoint([&] {
        if (!shell::AccessoModulo(6, true, true))
            return;
        // The kind and its parameters, which title the catalogue's additional data.
        stato().TipoDocCorrente = tipoDoc;
        (void)ImpostaSerieDoc(tipoDoc, serie);
        if (const auto& carica = serviziFilconad().CaricaParametriTipoDocumento)
            carica();
        // The dialog is modal, and its result is not used here.
        TFormLegPfc f(QApplication::activeWindow());
        f.exec();
    });
}

}  // namespace docstore::ui

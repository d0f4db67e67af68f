/*
 * Shows a log file as a grid of its "|" fields, searchable with up to three texts joined by and or
 * or. VisualizzaLog stores the column titles in statoVisLog before building the dialog, because
 * carica reads them from there. carica reads the file into m_letto, the full copy that every
 * FiltraLog call filters afresh; FiltraLog then rewrites the grid cells, the found label and the
 * current row. Printing and the document-record viewer are callbacks in serviziVisLog installed by
 * other subsystems, and an empty callback leaves its button marked unavailable.
 */
#include "shell/ui/form_vis_log.h"

#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "shell/ui/aspetto_griglie.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// The report number handed to the print service for this viewer.
constexpr int numeroReportLog = 37;

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// Text and tooltip are both translated; an empty suggestion leaves the tooltip unset.
QPushButton* pulsante(QWidget* parent, const QString& nome, const QString& testo,
                      const QString& suggerimento = QString())
{
    QPushButton* p = base::ui::makeButton(parent, nome, traduci(testo));
    if (!suggerimento.isEmpty())
        p->setToolTip(traduci(suggerimento));
    return p;
}

QLineEdit* casellaRicerca(QWidget* parent, const QString& nome)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setPlaceholderText(traduci(u"Cerca ..."_s));
    e->setToolTip(traduci(u"Consente di ricercare un testo all'interno dell'elenco"_s));
    return e;
}

}  // namespace

// Created on first use; the registered StateReset assigns a fresh, empty ServiziVisLog back to
// this same object.
ServiziVisLog& serviziVisLog()
{
    static const platform::StateReset reset{[] { serviziVisLog() = {}; }};
    static ServiziVisLog s;
    return s;
}

StatoVisLog& statoVisLog()
{
    static const platform::StateReset reset{[] { statoVisLog() = {}; }};
    static StatoVisLog s;
    return s;
}

TFormVisLog::TFormVisLog(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormVisLog"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Visualizza Log"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* etichetta = new QLabel(traduci(u"Cerca"_s), this);
    m_editCerca1 = casellaRicerca(this, u"Edit_Cerca1"_s);
    m_editCerca2 = casellaRicerca(this, u"Edit_Cerca2"_s);
    m_editCerca3 = casellaRicerca(this, u"Edit_Cerca3"_s);
    etichetta->setBuddy(m_editCerca1);
    m_radioButton1And = new QRadioButton(traduci(u"and"_s), this);
    m_radioButton1And->setObjectName(u"RadioButton1_And"_s);
    m_radioButton1And->setToolTip(
        traduci(u"Indica che la riga è valida solo se contiene tutti i testi da ricercare"_s));
    // And is the default, so a new viewer keeps only rows that match every search text.
    m_radioButton1And->setChecked(true);
    m_radioButton2 = new QRadioButton(traduci(u"or"_s), this);
    m_radioButton2->setObjectName(u"RadioButton2"_s);
    m_radioButton2->setToolTip(traduci(
        u"Indica che la riga è valida anche se contiene uno solo dei testi da ricercare"_s));
    m_buttonRic =
        pulsante(this, u"Button_Ric"_s, QString(), u"Consente di effettuare la ricerca"_s);
    m_buttonRic->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_jvXPButton1 = pulsante(this, u"JvXPButton1"_s, QString(), u"Visualizza tutti i dati"_s);
    m_jvXPButton1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_jvXPButton2 = pulsante(this, u"JvXPButton2"_s, QString(), u"Visualizza Record Documenti"_s);
    m_jvXPButton2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_jvXPButton2->setVisible(false);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(u"Label1"_s);

    auto* ricerca = new QHBoxLayout;
    ricerca->addWidget(etichetta);
    for (QLineEdit* e : {m_editCerca1, m_editCerca2, m_editCerca3})
        ricerca->addWidget(e, 1);
    ricerca->addWidget(m_radioButton1And);
    ricerca->addWidget(m_radioButton2);
    ricerca->addWidget(m_buttonRic);
    ricerca->addWidget(m_jvXPButton1);
    ricerca->addWidget(m_jvXPButton2);
    ricerca->addSpacing(8);
    ricerca->addWidget(m_label1);

    // Its row count is one less than the figures of RigheInizialiLog and RigheGrigliaLog, which
    // include the title row (see righeGriglia); carica later replaces both rows and columns.
    m_stringGrid1Vis = new base::ui::GrigliaModificabile(RigheInizialiLog - 1, 2, this);
    m_stringGrid1Vis->setObjectName(u"StringGrid1_Vis"_s);
    m_stringGrid1Vis->verticalHeader()->hide();
    m_stringGrid1Vis->verticalHeader()->setDefaultSectionSize(18);
    m_stringGrid1Vis->verticalHeader()->setMinimumSectionSize(18);
    m_stringGrid1Vis->horizontalHeader()->setDefaultSectionSize(66);
    m_stringGrid1Vis->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_stringGrid1Vis->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_stringGrid1Vis->horizontalHeader()->setStretchLastSection(false);
    m_stringGrid1Vis->setWordWrap(false);
    ImpostaGrigliaSg(m_stringGrid1Vis);

    auto* pannello = new PannelloPulsanti(this);
    m_bitBtn3 = pulsante(pannello, u"BitBtn3"_s, u"Stampa"_s);
    m_bitBtn3->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_bitBtn2 = pulsante(pannello, u"BitBtn2"_s, u"Chiudi"_s);
    m_bitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    pannello->righe()->addWidget(m_bitBtn3);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(m_bitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(ricerca);
    layout->addWidget(m_stringGrid1Vis, 1);
    layout->addWidget(pannello);
    resize(784, 532);

    m_contratto =
        new ContrattoFinestra(this, u"FormVisLog"_s, ContrattoFinestra::Tipo::Ridimensionabile);

    // Availability is decided once, here; a service installed after construction does not change
    // the buttons' marking.
    if (!serviziVisLog().stampaGriglia)
        base::ui::markNotAvailable(m_bitBtn3, traduci(u"Stampa non disponibile"_s));
    if (!serviziVisLog().apriRecordDocumenti)
        base::ui::markNotAvailable(m_jvXPButton2, traduci(u"Non disponibile"_s));

    // Enter in any search box runs the same search as the search button, while JvXPButton1 shows
    // every row instead.
    for (QLineEdit* e : {m_editCerca1, m_editCerca2, m_editCerca3})
        connect(e, &QLineEdit::returnPressed, this, [this] { FiltraLog(false); });
    connect(m_buttonRic, &QPushButton::clicked, this, [this] { FiltraLog(false); });
    connect(m_jvXPButton1, &QPushButton::clicked, this, [this] { FiltraLog(true); });
    // The callback is checked again at click time, since it may be empty.
    connect(m_jvXPButton2, &QPushButton::clicked, this, [] {
        if (serviziVisLog().apriRecordDocumenti)
            serviziVisLog().apriRecordDocumenti();
    });
    connect(m_bitBtn3, &QPushButton::clicked, this, &TFormVisLog::stampa);
    connect(m_bitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    m_editCerca1->setFocus();
}

int TFormVisLog::righeGriglia() const
{
    // Adds the title row, which the widget keeps in its header rather than among its rows.
    return m_stringGrid1Vis->rowCount() + 1;
}

void TFormVisLog::carica(const QString& file)
{
    // Read from the shared state, so VisualizzaLog must set it before calling this.
    const QString& titoliLog = statoVisLog().TitoliColonneLog;
    QStringList titoli = TitoliGrigliaLog(titoliLog);
    // Without titles every field of the lines gets a column, so a log of "|" fields opened
    // without its titles shows more than its first field.
    m_caricato = !file.isEmpty() &&
                 CaricaRigheLog(platform::findExistingPath(file),
                                titoliLog.isEmpty() ? 0 : static_cast<int>(titoli.size()), m_letto)
                     .ok;
    // With no titles given, empty titles are appended until there is one per field of the first
    // line read; a first line of 4 fields gives at least 4 columns.
    if (titoliLog.isEmpty() && !m_letto.empty()) {
        while (titoli.size() < m_letto.front().size())
            titoli.append(QString());
    }
    const int colonne = static_cast<int>(titoli.size());
    m_stringGrid1Vis->clearContents();
    m_stringGrid1Vis->setColumnCount(colonne);
    m_stringGrid1Vis->setHorizontalHeaderLabels(titoli);
    // Rows are sized by RigheGrigliaLog from the number of lines read, less the title row.
    m_stringGrid1Vis->setRowCount(RigheGrigliaLog(static_cast<int>(m_letto.size())) - 1);
    // A failed load or an empty file name skips the fill, leaving the grid empty under its titles.
    if (m_caricato) {
        // The widths are fitted to every loaded row, as the full copy holds them.
        for (int r = 0; r < static_cast<int>(m_letto.size()); ++r) {
            for (int c = 0; c < colonne; ++c)
                m_stringGrid1Vis->setItem(r, c, new QTableWidgetItem(m_letto[r].value(c)));
        }
        adattaColonne();
    }
    // The cells are then rewritten through the filter with every row shown, which also sets the
    // found label and the current row.
    FiltraLog(true);
}

void TFormVisLog::FiltraLog(bool mostraTutto)
{
    const QStringList testi = {m_editCerca1->text(), m_editCerca2->text(), m_editCerca3->text()};
    const ModoFiltroLog modo =
        m_radioButton1And->isChecked() ? ModoFiltroLog::And : ModoFiltroLog::Or;
    // The filter always runs over m_letto, never over the grid, so a new search does not narrow
    // the previous one.
    const std::vector<QStringList> righe = FiltraRigheLog(m_letto, testi, modo, mostraTutto);
    // clearContents keeps the row and column counts, so rows past the result stay blank.
    m_stringGrid1Vis->clearContents();
    const int colonne = m_stringGrid1Vis->columnCount();
    for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
        for (int c = 0; c < colonne; ++c)
            m_stringGrid1Vis->setItem(r, c, new QTableWidgetItem(righe[r].value(c)));
    }
    m_ultimaRiga = UltimaRigaLog(righe);
    m_label1->setText(TestoTrovatiLog(m_ultimaRiga));
    // The current row is set three rows above the last found, counted with the title row and kept
    // between 1 and the last row: a last row of 10 selects grid row 6, and one of 2 selects row 0.
    const int corrente = std::clamp(m_ultimaRiga - 3, 1, righeGriglia() - 1);
    m_stringGrid1Vis->setCurrentCell(corrente - 1, 0);
    mostraFine();
}

void TFormVisLog::mostraFine()
{
    // When m_ultimaRiga is 0 nothing is scrolled.
    if (m_ultimaRiga > 0)
        m_stringGrid1Vis->scrollToItem(m_stringGrid1Vis->item(m_ultimaRiga - 1, 0),
                                       QAbstractItemView::PositionAtBottom);
}

void TFormVisLog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only now does the grid know how many rows it shows.
    mostraFine();
}

void TFormVisLog::impostaRicerca(const QString& testo)
{
    m_editCerca1->setText(testo);
}

void TFormVisLog::mostraPulsanteDocumenti(bool visibile)
{
    m_jvXPButton2->setVisible(visibile);
}

void TFormVisLog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Widths follow the window only after a successful load.
    if (m_caricato)
        adattaColonne();
}

void TFormVisLog::adattaColonne()
{
    const int colonne = m_stringGrid1Vis->columnCount();
    // More than two columns go to the shared fitting routine. With two columns, column 1 fills the
    // client width less column 0 and 16 pixels, e.g. 700 - 66 - 16 = 618. With fewer columns the
    // widths stay as they are.
    if (colonne > 2) {
        AdattaColonneSgMax(m_stringGrid1Vis, 0, -1, 0, -1, -1, 60, false);
    } else if (colonne == 2) {
        impostaLarghezzaColonna(
            m_stringGrid1Vis, 1,
            larghezzaClientGriglia(m_stringGrid1Vis) - larghezzaColonna(m_stringGrid1Vis, 0) - 16);
    }
}

void TFormVisLog::stampa()
{
    // Does nothing when no print service is installed.
    if (!serviziVisLog().stampaGriglia)
        return;
    // The kept column string goes by non-const reference, so the service can change it for later
    // prints in this run; the title gets the working-date prefix.
    serviziVisLog().stampaGriglia(m_stringGrid1Vis, numeroReportLog,
                                  m_stringGrid1Vis->columnCount() - 1, m_ultimaRiga,
                                  {0, 1, 2, 3, 4, 5}, statoVisLog().ColonneStampaLog,
                                  base::PrefissoDataLavoro() + windowTitle());
}

void VisualizzaLog(const QString& titolo, const QString& file, const QString& ricerca,
                   const QString& titoli, bool documenti)
{
    base::ui::entryPoint([&] {
        // Must precede carica, which reads the titles from this state.
        statoVisLog().TitoliColonneLog = titoli;
        TFormVisLog finestra(QApplication::activeWindow());
        finestra.carica(file);
        finestra.mostraPulsanteDocumenti(documenti);
        // Replaces the default title set in the constructor.
        finestra.setWindowTitle(base::AggiungiPrefissoTitolo(traduci(titolo)));
        // A search text is trimmed and upper-cased, then applied at once; without one the view
        // stays unfiltered, as carica left it.
        if (!ricerca.isEmpty()) {
            finestra.impostaRicerca(base::MaiuscoloPulito(ricerca));
            finestra.FiltraLog(false);
        }
        finestra.exec();
    });
}

}  // namespace shell::ui

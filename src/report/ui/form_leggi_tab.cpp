/*
 * Lets the user pick a lookup table from a list on the right, with a two-column preview of values
 * and comments on the left, inside a splitter. ScegliTabella resets the shared StatoLeggiTab,
 * fills the list for the requested extension and preselects the current table. It then runs the
 * dialog and, on confirmation, turns the chosen base name into a full path. SelezionaTabella
 * records each choice in that shared state and, while the preview box is ticked, AnteprimaTabella
 * reads the table's file into the grid. The state lives in one function-static object whose
 * defaults are restored by the platform::StateReset callback.
 */
#include "report/ui/form_leggi_tab.h"

#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/tabella.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

}  // namespace

StatoLeggiTab& statoLeggiTab()
{
    // On the first call, registers a callback with platform::StateReset that assigns default
    // values to the single state object.
    static const platform::StateReset reset{[] { statoLeggiTab() = {}; }};
    static StatoLeggiTab s;
    return s;
}

TFormLeggiTab::TFormLeggiTab(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormLeggiTab"_s);
    setWindowTitle(traduci(u" Elenco Tabelle"_s));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    new shell::ui::ContrattoFinestra(this, u"FormLeggiTab"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);

    m_groupBoxAnteprima = new QGroupBox(traduci(u" Anteprima "_s));
    m_groupBoxAnteprima->setObjectName(u"GroupBox_Anteprima"_s);
    m_stringGrid1 = new QTableWidget(m_groupBoxAnteprima);
    m_stringGrid1->setObjectName(u"StringGrid1"_s);
    // Nothing edited in the preview would be saved: it is read-only.
    m_stringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    impostaParteFissa(m_stringGrid1, 1, 0);
    // The wrapper over the preview grid is owned by the dialog. The grid starts with 2 columns and
    // 301 rows, headings in row 0; AnteprimaTabella grows it as needed.
    m_griglia = std::make_unique<GrigliaWidget>(m_stringGrid1);
    m_griglia->setColCount(2);
    m_griglia->setRowCount(301);
    m_stringGrid1->verticalHeader()->setDefaultSectionSize(18);
    // The grid gets its width from the splitter only once shown: fit it then, and on every
    // later resize.
    m_stringGrid1->viewport()->installEventFilter(this);
    auto* colonnaAnteprima = new QVBoxLayout(m_groupBoxAnteprima);
    colonnaAnteprima->addWidget(m_stringGrid1);

    m_groupBoxElenco = new QGroupBox(traduci(u" Elenco "_s));
    m_groupBoxElenco->setObjectName(u"GroupBox_Elenco"_s);
    m_listBox1 = new QListWidget(m_groupBoxElenco);
    m_listBox1->setObjectName(u"ListBox1"_s);
    // With sorting on, the list is shown in alphabetical order whatever order
    // report::ElencoTabelle returns.
    m_listBox1->setSortingEnabled(true);
    // Cream, as designed: the theme colours leave this list alone.
    QPalette crema = m_listBox1->palette();
    crema.setColor(QPalette::Base, shell::ui::coloreQt(0xF0FBFF));
    m_listBox1->setPalette(crema);
    m_checkBox1 = new QCheckBox(traduci(u"Visualizza Anteprima"_s), m_groupBoxElenco);
    m_checkBox1->setObjectName(u"CheckBox1"_s);
    m_checkBox1->setChecked(true);
    auto* pulsanti = new QHBoxLayout;
    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(
        pulsanti, m_groupBoxElenco,
        {.okName = u"BitBtn1"_s, .cancelName = u"JvXPButton1"_s, .okDefault = false});
    m_bitBtn1 = okAnnulla.ok;
    m_jvXPButton1 = okAnnulla.cancel;
    auto* colonnaElenco = new QVBoxLayout(m_groupBoxElenco);
    colonnaElenco->addWidget(m_listBox1, 1);
    colonnaElenco->addWidget(m_checkBox1);
    colonnaElenco->addLayout(pulsanti);

    auto* divisore = new QSplitter(this);
    divisore->setObjectName(u"Splitter1"_s);
    shell::ui::impostaRuoloColore(divisore, shell::ui::RuoloColore::Divisore);
    divisore->addWidget(m_groupBoxAnteprima);
    divisore->addWidget(m_groupBoxElenco);
    // The preview takes three parts of the width and the list takes one.
    divisore->setStretchFactor(0, 3);
    divisore->setStretchFactor(1, 1);
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(divisore);
    resize(774, 531);

    // The choice follows the user's selection, by mouse or keys; a row Qt only makes current
    // (on focus) selects nothing.
    connect(m_listBox1, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> scelte = m_listBox1->selectedItems();
        if (!scelte.isEmpty())
            SelezionaTabella(scelte.first()->text());
    });
    // A click on the name already selected changes no selection, yet it is a choice too: the
    // caption names it and its rows are read again.
    AlClicSullaVoceScelta(m_listBox1,
                          [this](QListWidgetItem* voce) { SelezionaTabella(voce->text()); });
    // A double-click confirms the dialog just as OK does.
    connect(m_listBox1, &QListWidget::itemDoubleClicked, this, [this] { conferma(); });
    connect(m_bitBtn1, &QPushButton::clicked, this, &TFormLeggiTab::conferma);
    connect(m_jvXPButton1, &QPushButton::clicked, this, &QDialog::reject);
    // Re-selects the current name, so ticking the box shows its preview. When unticked,
    // SelezionaTabella returns before the preview, and the previous rows stay in the grid.
    connect(m_checkBox1, &QCheckBox::clicked, this,
            [this] { SelezionaTabella(statoLeggiTab().NomeTabellaScelta); });
}

TFormLeggiTab::~TFormLeggiTab() = default;

// Needs EstensioneTabelle to be set first, which ScegliTabella does before calling this.
void TFormLeggiTab::ElencoTabelle()
{
    m_listBox1->clear();
    m_listBox1->addItems(report::ElencoTabelle(statoLeggiTab().EstensioneTabelle));
}

void TFormLeggiTab::SelezionaTabella(const QString& nome)
{
    StatoLeggiTab& s = statoLeggiTab();
    // The name is reduced by base::NomeBaseFile, so a full path given by the caller can match a
    // list entry.
    s.NomeTabellaScelta = base::NomeBaseFile(nome);
    const QList<QListWidgetItem*> voci =
        m_listBox1->findItems(s.NomeTabellaScelta, Qt::MatchFixedString);
    if (!voci.isEmpty()) {
        // The name as listed, whatever case the caller wrote it in.
        s.NomeTabellaScelta = voci.first()->text();
        // The blocker stops setCurrentItem from re-entering this method through
        // itemSelectionChanged.
        const QSignalBlocker blocco(m_listBox1);
        m_listBox1->setCurrentItem(voci.first());
    }
    if (!m_checkBox1->isChecked())
        return;
    m_groupBoxAnteprima->setTitle(traduci(u" Anteprima: "_s) + s.NomeTabellaScelta + u' ');
    AnteprimaTabella(s.NomeTabellaScelta);
}

// Clears rows 1 and below, rewrites the headings, then reads the table file from CartellaArchivi
// using the state's extension. An unreadable file leaves only the headings.
void TFormLeggiTab::AnteprimaTabella(const QString& nome)
{
    GrigliaWidget& g = *m_griglia;
    for (int r = 1; r < g.rowCount(); ++r) {
        g.setCell(0, r, QString());
        g.setCell(1, r, QString());
    }
    g.setCell(0, 0, traduci(u"Valore"_s));
    g.setCell(1, 0, traduci(u"Commento"_s));
    const QString file = base::UnisciCambiaEstensione(base::cartelle().CartellaArchivi, nome,
                                                      statoLeggiTab().EstensioneTabelle);
    QStringList righe;
    if (platform::readTextLines(platform::findExistingPath(file), righe)) {
        int k = 0;
        for (const RigaTabella& r : RigheDaTesto(righe)) {
            ++k;
            // Keeps at least 30 spare rows below the last one filled: with 301 rows, k = 271
            // reaches 301 and the grid grows to 302. The grid never shrinks, which is why the loop
            // above clears every row.
            if (k + 30 >= g.rowCount())
                g.setRowCount(k + 31);
            g.setCell(0, k, r.valore);
            g.setCell(1, k, r.commento);
        }
    }
    adattaColonne();
}

bool TFormLeggiTab::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Refits on every resize of the viewport, and always passes the event on.
    if (oggetto == m_stringGrid1->viewport() && evento->type() == QEvent::Resize)
        adattaColonne();
    return QDialog::eventFilter(oggetto, evento);
}

void TFormLeggiTab::adattaColonne()
{
    shell::ui::AdattaColonneSg(m_stringGrid1, 0, -1, 0, -1, -1, true);
}

void TFormLeggiTab::conferma()
{
    // The flag is set before accept(); ScegliTabella reads this flag rather than the result of
    // exec.
    statoLeggiTab().TabellaSceltaOk = true;
    accept();
}

bool ScegliTabella(const QString& titolo, const QString& tabellaAttuale, const QString& estensione)
{
    return base::ui::entryPoint(
        [&] {
            StatoLeggiTab& s = statoLeggiTab();
            // Each call starts from a fresh choice, with the current table and an upper-case
            // extension. ElencoTabelle and SelezionaTabella both depend on these values.
            s.TabellaSceltaOk = false;
            s.TabellaScelta = tabellaAttuale;
            s.EstensioneTabelle = base::Maiuscolo(estensione);
            TFormLeggiTab finestra(QApplication::activeWindow());
            finestra.ElencoTabelle();
            finestra.SelezionaTabella(tabellaAttuale);
            finestra.setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
            finestra.exec();
            // Without confirmation, TabellaScelta keeps the tabellaAttuale passed in.
            if (s.TabellaSceltaOk)
                s.TabellaScelta = platform::findExistingPath(base::UnisciCambiaEstensione(
                    base::cartelle().CartellaArchivi, s.NomeTabellaScelta, s.EstensioneTabelle));
            return s.TabellaSceltaOk;
        },
        false);
}

}  // namespace report::ui

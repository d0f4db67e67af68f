/*
 * Builds the export dialog and the calls that run it. A "Parametri" tab holds the format radio
 * groups, the file name and folder boxes and a checkable column list. A "Dati" tab holds a working
 * copy of the rows, and a row of buttons sits below. EsportaGriglia needs a fixed order of calls:
 * caricaGriglia first, since it builds the column list from the grid's first row. Then
 * leggiImpostazioni ticks that list and sets the controls from base::ultima(), the dialog runs,
 * and scriviImpostazioni writes the controls back. While the dialog is open, AggiornaEsportazione
 * keeps the Esporta button and the format groups in step, and export, copy and the configuration
 * buttons all read the controls through parametri() and spunte().
 */
#include "report/ui/form_exp_tot.h"

#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "base/ui/tab_order.h"
#include "base/ultima.h"
#include "report/configurazioni.h"
#include "report/scelta_file.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/griglia_widget.h"
#include "shell/note.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

// Upper bounds for the clamps in caricaGriglia, so a caller's count can never size the working
// grid beyond them.
constexpr int maxColonne = 999;
constexpr int maxRighe = 9999999;
// Default section width of the data grid; mostraPaginaDati fits the columns only while column 0
// still has this exact width.
constexpr int larghezzaColonnaDefault = 75;

// Shared by the label above the name box and by the file request in Sfoglia.
const QString titoloNomeFile = u"Nome da dare al file di testo che conterrà i dati esportati"_s;
// Used three ways: as the folder label, as the tooltip of the "..." button, and as the title of
// the folder chooser.
const QString titoloCartella = u"Cartella dove esportare i dati"_s;

// Enter in the name or folder box must not open a chooser: no button takes it.
QPushButton* pulsante(QWidget* padre, const QString& nome, const QString& testo)
{
    return base::ui::makeButton(padre, nome, testo);
}

// Builds a named radio group with its choices laid out in the given number of columns. The order
// of voci fixes the indices that parametri() reads and impostaParametri sets.
shell::ui::GruppoRadio* gruppo(QWidget* padre, const QString& nome, const QString& titolo,
                               const QStringList& voci, int colonne = 1)
{
    auto* g = new shell::ui::GruppoRadio(titolo, padre);
    g->setObjectName(nome);
    g->setVoci(voci);
    g->setColonne(colonne);
    return g;
}

}  // namespace

TFormExpTot::TFormExpTot(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormExpTot"_s);
    setWindowTitle(u"Esporta"_s);
    auto* layout = new QVBoxLayout(this);

    m_pageControl1 = new QTabWidget(this);
    m_pageControl1->setObjectName(u"PageControl1"_s);
    layout->addWidget(m_pageControl1);

    // The parameters page is two columns, with the options on the left and the column choice on
    // the right, sharing the width 3 to 2.
    auto* parametri = new QWidget;
    parametri->setObjectName(u"TabSheet_Parametri"_s);
    auto* colonnaSx = new QVBoxLayout;
    auto* colonnaDx = new QVBoxLayout;
    auto* righeParametri = new QHBoxLayout(parametri);
    righeParametri->addLayout(colonnaSx, 3);
    righeParametri->addLayout(colonnaDx, 2);

    m_checkBox_ExpStd = new QCheckBox(u"Esportazione Standard (excel)"_s, parametri);
    m_checkBox_ExpStd->setObjectName(u"CheckBox_ExpStd"_s);
    colonnaSx->addWidget(m_checkBox_ExpStd);
    // Index 0 is delimited and index 1 is fixed width; parametri() treats any index other than 1
    // as delimited.
    m_radioGroup1_Tp =
        gruppo(parametri, u"RadioGroup1_Tp"_s, u"Riga testo dell'archivio su disco"_s,
               {u"Delimitata. I campi sono separati con un carattere (tabulazione ecc.)"_s,
                u"A larghezza fissa. I campi sono allineati in colonne utilizzando spazi."_s});
    colonnaSx->addWidget(m_radioGroup1_Tp);
    auto* gruppiBassi = new QHBoxLayout;
    // Twelve choices in two columns, indices 0 to 11; impostaParametri clamps a stored value to
    // the range 0..DelimitatoreInvio before setting it.
    m_radioGroup3_Del =
        gruppo(parametri, u"RadioGroup3_Del"_s, u" Delimitatore di campo "_s,
               {u"niente"_s, u", virgola"_s, u"tabulazione"_s, u"; punto e virgola"_s,
                u": due punti"_s, u"spazio"_s, u"$"_s, u"#"_s, u"@"_s, u"|"_s, u"*"_s, u"invio"_s},
               2);
    gruppiBassi->addWidget(m_radioGroup3_Del);
    auto* gruppiDestra = new QVBoxLayout;
    // Three choices, indices 0 to 2, which is the range impostaParametri clamps to;
    // AggiornaEsportazione hides this group for fixed-width output.
    m_radioGroup2_Qu = gruppo(parametri, u"RadioGroup2_Qu"_s, u" Qualificatore di testo "_s,
                              {u"{nessuno}"_s, u"'"_s, u"\""_s});
    gruppiDestra->addWidget(m_radioGroup2_Qu);
    // Three choices, indices 0 to 2, matching the clamp in impostaParametri.
    m_radioGroup5_Nm = gruppo(
        parametri, u"RadioGroup5_Nm"_s, u" Trasformare i campi Numerici "_s,
        {u"Non trasformare"_s, u"1234,56 (virgola decimale)"_s, u"1234.56 (punto decimale)"_s});
    gruppiDestra->addWidget(m_radioGroup5_Nm);
    gruppiBassi->addLayout(gruppiDestra);
    colonnaSx->addLayout(gruppiBassi);

    m_checkBox2 = new QCheckBox(u"Esportare anche i nomi dei campi"_s, parametri);
    m_checkBox2->setObjectName(u"CheckBox2"_s);
    colonnaSx->addWidget(m_checkBox2);
    m_checkBox1 = new QCheckBox(u"Utilizza sempre lo stesso nome file"_s, parametri);
    m_checkBox1->setObjectName(u"CheckBox1"_s);
    colonnaSx->addWidget(m_checkBox1);

    auto* file = new QGridLayout;
    auto* etichettaFile = new QLabel(titoloNomeFile, parametri);
    etichettaFile->setObjectName(u"Label1"_s);
    file->addWidget(etichettaFile, 0, 0, 1, 3);
    m_edit1 = new QLineEdit(parametri);
    m_edit1->setObjectName(u"Edit1"_s);
    file->addWidget(m_edit1, 1, 0, 1, 2);
    m_button_Sfoglia = pulsante(parametri, u"Button_Sfoglia"_s, u"Sfoglia ..."_s);
    file->addWidget(m_button_Sfoglia, 1, 2);
    auto* etichettaCartella = new QLabel(titoloCartella, parametri);
    etichettaCartella->setObjectName(u"Label2"_s);
    file->addWidget(etichettaCartella, 2, 0, 1, 3);
    m_edit2 = new QLineEdit(parametri);
    m_edit2->setObjectName(u"Edit2"_s);
    file->addWidget(m_edit2, 3, 0);
    m_speedButton_Cartella = pulsante(parametri, u"SpeedButton_Cartella"_s, u"..."_s);
    m_speedButton_Cartella->setToolTip(titoloCartella);
    m_speedButton_Cartella->setMaximumWidth(32);
    file->addWidget(m_speedButton_Cartella, 3, 1);
    m_speedButton_Esplora = pulsante(parametri, u"SpeedButton_Esplora"_s, u"Apri cartella"_s);
    file->addWidget(m_speedButton_Esplora, 3, 2);
    colonnaSx->addLayout(file);
    colonnaSx->addStretch();

    m_groupBox_Colonne = new QGroupBox(u"Dati da esportare"_s, parametri);
    m_groupBox_Colonne->setObjectName(u"GroupBox_Colonne"_s);
    auto* righeColonne = new QVBoxLayout(m_groupBox_Colonne);
    m_checkListBox1 = new QListWidget(m_groupBox_Colonne);
    m_checkListBox1->setObjectName(u"CheckListBox1"_s);
    righeColonne->addWidget(m_checkListBox1);
    auto* spunte = new QHBoxLayout;
    m_button_SelTutti = pulsante(m_groupBox_Colonne, u"Button_SelTutti"_s, u"Seleziona tutti"_s);
    m_button_Deseleziona = pulsante(m_groupBox_Colonne, u"Button_Deseleziona"_s, u"Deseleziona"_s);
    spunte->addWidget(m_button_SelTutti);
    spunte->addWidget(m_button_Deseleziona);
    righeColonne->addLayout(spunte);
    colonnaDx->addWidget(m_groupBox_Colonne);
    m_pageControl1->addTab(parametri, u"Parametri"_s);

    m_stringGrid1 = new base::ui::GrigliaModificabile;
    m_stringGrid1->setObjectName(u"StringGrid1"_s);
    // Columns stay resizable by the user at the default width; mostraPaginaDati relies on that
    // width to tell whether a column was touched.
    m_stringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_stringGrid1->horizontalHeader()->setDefaultSectionSize(larghezzaColonnaDefault);
    impostaParteFissa(m_stringGrid1, 1, 0);
    m_pageControl1->addTab(m_stringGrid1, u"Dati"_s);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    m_bitBtn_Esporta = pulsante(pannello, u"BitBtn_Esporta"_s, u"Esporta"_s);
    m_bitBtn_Copia = pulsante(pannello, u"BitBtn_Copia"_s, u"Copy"_s);
    m_speedButton_SalvaConf = pulsante(pannello, u"SpeedButton_SalvaConf"_s, u"Salva config."_s);
    m_speedButton_SalvaConf->setToolTip(u"Memorizza le impostazioni con un nome"_s);
    m_speedButton_CaricaConf = pulsante(pannello, u"SpeedButton_CaricaConf"_s, u"Carica config."_s);
    m_speedButton_CaricaConf->setToolTip(u"Carica le impostazioni memorizzate"_s);
    m_bitBtn_Chiudi = pulsante(pannello, u"BitBtn_Chiudi"_s, u"Chiudi"_s);
    pannello->righe()->addWidget(m_speedButton_SalvaConf);
    pannello->righe()->addWidget(m_speedButton_CaricaConf);
    pannello->righe()->addStretch();
    pannello->righe()->addWidget(m_bitBtn_Copia);
    pannello->righe()->addWidget(m_bitBtn_Esporta);
    pannello->righe()->addWidget(m_bitBtn_Chiudi);
    layout->addWidget(pannello);
    // The buttons were made in another order than they stand.
    base::ui::tabOrder({m_speedButton_SalvaConf, m_speedButton_CaricaConf, m_bitBtn_Copia,
                        m_bitBtn_Esporta, m_bitBtn_Chiudi});

    // One refresh for every change that affects the Esporta button or which groups are visible.
    // Edits to the name box are not connected, which is why EseguiEsportazione checks the name
    // again itself.
    const auto aggiorna = [this] { AggiornaEsportazione(); };
    connect(m_radioGroup1_Tp, &shell::ui::GruppoRadio::indiceCambiato, this, aggiorna);
    connect(m_radioGroup3_Del, &shell::ui::GruppoRadio::indiceCambiato, this, aggiorna);
    connect(m_checkBox_ExpStd, &QCheckBox::toggled, this, aggiorna);
    connect(m_checkListBox1, &QListWidget::itemChanged, this, aggiorna);
    connect(m_button_SelTutti, &QPushButton::clicked, this,
            [this] { SpuntaTuttaLista(m_checkListBox1, true); });
    connect(m_button_Deseleziona, &QPushButton::clicked, this,
            [this] { SpuntaTuttaLista(m_checkListBox1, false); });
    // Every button action below runs inside base::ui::entryPoint, just as EsportaGriglia does.
    connect(m_button_Sfoglia, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { Sfoglia(); }); });
    connect(m_speedButton_Cartella, &QPushButton::clicked, this, [this] {
        base::ui::entryPoint(
            [this] { m_edit2->setText(ScegliCartella(m_edit2->text(), titoloCartella)); });
    });
    connect(m_speedButton_Esplora, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { EsploraCartella(m_edit2->text()); }); });
    // The boolean result is dropped here; the messages shown inside EseguiEsportazione are what
    // reach the user.
    connect(m_bitBtn_Esporta, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { (void)EseguiEsportazione(); }); });
    connect(m_bitBtn_Copia, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { Copia(); }); });
    connect(m_speedButton_SalvaConf, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { salvaConfigurazione(); }); });
    connect(m_speedButton_CaricaConf, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { caricaConfigurazione(); }); });
    // Chiudi only rejects the dialog; EsportaGriglia writes the settings back however exec ends.
    connect(m_bitBtn_Chiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Runs each time the Dati tab becomes current; mostraPaginaDati itself makes sure the column
    // widths are fitted only once.
    connect(m_pageControl1, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (m_pageControl1->widget(pagina) == m_stringGrid1)
            mostraPaginaDati();
    });

    resize(780, 560);
    // Typing starts on the page's first choice, not on the page tabs.
    m_checkBox_ExpStd->setFocus();
    new shell::ui::ContrattoFinestra(this, u"FormExpTot"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
}

// Copies the source rows into the working grid, with row 0 of the working grid taken from source
// row primaRiga. For example, primaRiga 3 and ultimaRiga 10 give 8 rows. An inverted range or a
// column count of 0 still yields one row or one column.
void TFormExpTot::caricaGriglia(const Griglia& griglia, int colonne, int ultimaRiga, int primaRiga)
{
    GrigliaWidget g(m_stringGrid1);
    g.setColCount(std::clamp(colonne, 1, maxColonne));
    g.setRowCount(std::clamp(ultimaRiga - primaRiga + 1, 1, maxRighe));
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c)
            g.setCell(c, r, griglia.cell(c, primaRiga + r));

    // Signals are blocked so that clearing and filling the list does not run AggiornaEsportazione
    // once for each item.
    const QSignalBlocker blocco(m_checkListBox1);
    m_checkListBox1->clear();
    for (int c = 0; c < g.colCount(); ++c) {
        // Each column's name comes from its heading in row 0; a blank heading in the third column
        // becomes "Dato 2".
        const QString titolo = g.cell(c, 0).trimmed();
        auto* voce = new QListWidgetItem(
            titolo.isEmpty() ? u"Dato "_s + QString::number(c) : titolo, m_checkListBox1);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        // Every column starts unticked; leggiImpostazioni then sets the ticks from the settings.
        voce->setCheckState(Qt::Unchecked);
    }
}

// Clamps each stored index into its group's range, so a stored qualifier of 5 selects index 2.
// Setting the standard check box last can fire toggled, which refreshes the visibility of the
// groups.
void TFormExpTot::impostaParametri(const ParametriEsportazione& p)
{
    m_radioGroup1_Tp->setIndice(p.EsportaLarghezzaFissaOk ? 1 : 0);
    m_radioGroup2_Qu->setIndice(std::clamp(p.QualificatoreEsportazione, 0, 2));
    m_radioGroup3_Del->setIndice(std::clamp(p.DelimitatoreEsportazione, 0, DelimitatoreInvio));
    m_radioGroup5_Nm->setIndice(std::clamp(p.NumeriEsportazione, 0, 2));
    m_checkBox2->setChecked(p.EsportaNomiCampiOk);
    m_checkBox_ExpStd->setChecked(p.EsportazioneStandardOk);
}

void TFormExpTot::leggiImpostazioni(const QString& titolo, const QString& colonne)
{
    // The source of every value below is the shared last-use settings object.
    const base::Ultima& u = base::ultima();
    {
        const QSignalBlocker blocco(m_checkListBox1);
        // The ticks are restored with signals blocked, so the single AggiornaEsportazione call at
        // the end has to do the refresh.
        SpunteDaTestoDef(m_checkListBox1, colonne);
    }
    impostaParametri({u.EsportaLarghezzaFissaOk, u.QualificatoreEsportazione,
                      u.DelimitatoreEsportazione, u.NumeriEsportazione, u.EsportaNomiCampiOk,
                      u.EsportazioneStandardOk});
    m_checkBox1->setChecked(u.StessoFileEsportazioneOk);
    // When the same file is not reused, the name comes from the title reduced by
    // SoloCaratteriNome, with ".txt" added.
    m_edit1->setText(u.StessoFileEsportazioneOk ? u.FileEsportazione
                                                : base::SoloCaratteriNome(titolo) + u".txt"_s);
    // A blank stored folder falls back to the exchange folder.
    m_edit2->setText(base::StringaVuota(u.CartellaEsportazione) ? base::cartelle().CartellaScambio
                                                                : u.CartellaEsportazione);
    // The dialog always opens on the Parametri tab.
    m_pageControl1->setCurrentIndex(0);
    AggiornaEsportazione();
}

// Called after the dialog closes, however it closed.
void TFormExpTot::scriviImpostazioni(bool sceltaColonne) const
{
    base::Ultima& u = base::ultima();
    // The column ticks are stored only when the column list was offered; otherwise
    // ColonneEsportazione is left unchanged.
    if (sceltaColonne)
        u.ColonneEsportazione = SpunteInTesto(m_checkListBox1);
    const ParametriEsportazione p = parametri();
    u.EsportaLarghezzaFissaOk = p.EsportaLarghezzaFissaOk;
    u.QualificatoreEsportazione = p.QualificatoreEsportazione;
    u.DelimitatoreEsportazione = p.DelimitatoreEsportazione;
    u.NumeriEsportazione = p.NumeriEsportazione;
    u.EsportaNomiCampiOk = p.EsportaNomiCampiOk;
    u.EsportazioneStandardOk = p.EsportazioneStandardOk;
    u.StessoFileEsportazioneOk = m_checkBox1->isChecked();
    // The file name is kept only when "same file" is ticked; otherwise it is cleared, so the next
    // run rebuilds the name from the title.
    u.FileEsportazione = m_checkBox1->isChecked() ? m_edit1->text() : QString();
    u.CartellaEsportazione = m_edit2->text();
}

ParametriEsportazione TFormExpTot::parametri() const
{
    // Each std::max turns an index of -1, meaning no choice, into 0. The order of the fields
    // matches the aggregate built in leggiImpostazioni.
    return {m_radioGroup1_Tp->indice() == 1,
            std::max(m_radioGroup2_Qu->indice(), 0),
            std::max(m_radioGroup3_Del->indice(), 0),
            std::max(m_radioGroup5_Nm->indice(), 0),
            m_checkBox2->isChecked(),
            m_checkBox_ExpStd->isChecked()};
}

std::vector<bool> TFormExpTot::spunte() const
{
    std::vector<bool> r;
    // Returns one flag per list item, in list order, which is the grid's column order as built by
    // caricaGriglia.
    for (int i = 0; i < m_checkListBox1->count(); ++i)
        r.push_back(m_checkListBox1->item(i)->checkState() == Qt::Checked);
    return r;
}

void TFormExpTot::AggiornaEsportazione()
{
    // Esporta is enabled only with a non-blank file name and at least one ticked column.
    m_bitBtn_Esporta->setEnabled(!base::StringaVuota(m_edit1->text()) &&
                                 ContaSpunte(m_checkListBox1) > 0);
    // Standard export hides all four format groups. Otherwise the qualifier group is shown only
    // for delimited output, that is, when the type index is not 1.
    const bool tipo = !m_checkBox_ExpStd->isChecked();
    m_radioGroup1_Tp->setVisible(tipo);
    m_radioGroup2_Qu->setVisible(tipo && m_radioGroup1_Tp->indice() != 1);
    m_radioGroup3_Del->setVisible(tipo);
    m_radioGroup5_Nm->setVisible(tipo);
}

bool TFormExpTot::EseguiEsportazione()
{
    // The button follows the name only when the controls are refreshed, so it may still be on.
    if (base::StringaVuota(m_edit1->text()))
        return false;
    // The full path joins the expanded folder with the trimmed name; the untrimmed name was
    // checked above only for blankness.
    const QString file = FileEsportazioneCompleto(base::EspandiCartellaDati(m_edit2->text()),
                                                  m_edit1->text().trimmed());
    const ParametriEsportazione p = parametriEffettivi(parametri());
    // For standard export, the controls are set to the effective parameters, so the dialog then
    // shows the values that were actually used.
    if (p.EsportazioneStandardOk)
        impostaParametri(p);
    platform::Result esito;
    {
        // The wait cursor lasts only for the export call and ends before either message box
        // appears.
        const base::ui::CursoreAttesa attesa;
        esito = report::EseguiEsportazione(GrigliaWidget(m_stringGrid1), spunte(), p, file);
    }
    // On failure the error names the full path that could not be created, and false is returned.
    if (!esito) {
        base::MostraErrore(u"Impossibile creare il file "_s + file);
        return false;
    }
    base::MostraMessaggio(u"Esportazione dati terminata"_s);
    return true;
}

void TFormExpTot::Sfoglia()
{
    // An open dialog that takes a new name: the export writes the file named here. A plain
    // open dialog, so its cancels never offer the other mode of the file dialogs.
    RichiestaFile r{titoloNomeFile, m_edit1->text(), base::CartellaODati(m_edit2->text()),
                    u"File Dati|*.txt;*.csv|File testo|*.txt|File csv|*.csv|Tutti i file|*.*"_s};
    r.nomeLibero = true;
    // If no file dialog service is set, this acts as a cancel and nothing changes.
    const auto& dialogo = serviziFile().dialogoFile;
    const QString scelto = dialogo ? dialogo(r) : QString();
    if (scelto.isEmpty())
        return;
    const QString cartella = base::CartellaDiFile(scelto);
    // The chosen name gets the "txt" extension through AggiungiEstensione. The folder box changes
    // only when the chosen path has a folder part.
    m_edit1->setText(base::AggiungiEstensione(base::NomeFileDaPercorso(scelto), u"txt"_s));
    if (!base::StringaVuota(cartella))
        m_edit2->setText(cartella);
    // Needed because setting the name box does not trigger a refresh by itself.
    AggiornaEsportazione();
}

void TFormExpTot::Copia()
{
    // The number mode is fixed at 1, whatever the numbers group shows. Starting at row 0 includes
    // the headings row when field names are ticked; starting at row 1 skips it.
    CopiaTabellaAppunti(GrigliaWidget(m_stringGrid1), spunte(), 1,
                        m_checkBox2->isChecked() ? 0 : 1);
}

void TFormExpTot::salvaConfigurazione()
{
    // The same request as caricaConfigurazione except for the eighth argument. An empty result
    // means nothing was chosen, and nothing is saved.
    const QString file =
        ScegliConfigurazione(windowTitle(), QString(), base::CartellaDatiUtente(), u"~23"_s,
                             QString(), QString(), QString(), true, false, true);
    if (file.isEmpty())
        return;
    SalvaConfigurazioneEsportazione(
        file, {m_edit1->text(), m_edit2->text(), parametri(), m_checkBox1->isChecked(),
               SpunteInTesto(m_checkListBox1)});
}

void TFormExpTot::caricaConfigurazione()
{
    const QString file =
        ScegliConfigurazione(windowTitle(), QString(), base::CartellaDatiUtente(), u"~23"_s,
                             QString(), QString(), QString(), false, false, true);
    ConfigurazioneEsportazione c;
    // A cancel or a failed load leaves every control as it was.
    if (file.isEmpty() || !CaricaConfigurazioneEsportazione(file, c))
        return;
    m_edit1->setText(c.file);
    m_edit2->setText(c.cartella);
    impostaParametri(c.parametri);
    m_checkBox1->setChecked(c.StessoFileEsportazioneOk);
    {
        // The ticks are restored with signals blocked, so AggiornaEsportazione runs once
        // afterwards rather than once per item.
        const QSignalBlocker blocco(m_checkListBox1);
        SpunteDaTestoDef(m_checkListBox1, c.colonne);
    }
    AggiornaEsportazione();
}

// Fits columns to their contents only the first time the Dati tab is shown, and only if the user
// has not already resized column 0.
void TFormExpTot::mostraPaginaDati()
{
    if (m_larghezzeAdattate || m_stringGrid1->columnWidth(0) != larghezzaColonnaDefault)
        return;
    m_larghezzeAdattate = true;
    // Fits the first eight columns at most, 0 to 7: 3 columns fit 0..2 and 20 columns fit 0..7.
    // With no columns the bound is -1 and nothing is fitted.
    for (int c = 0; c <= std::min(m_stringGrid1->columnCount() - 1, 7); ++c)
        m_stringGrid1->resizeColumnToContents(c);
}

void EsportaGriglia(const Griglia& griglia, int colonne, int ultimaRiga, int primaRiga,
                    const QString& titolo, const QString& colonneScelte, bool sceltaColonne)
{
    base::ui::entryPoint([&] {
        base::Ultima& u = base::ultima();
        // When the column choice is offered but no ticks are stored yet, ColonneEsportazione first
        // gets a default of 33 'S' characters.
        if (sceltaColonne && u.ColonneEsportazione.isEmpty())
            u.ColonneEsportazione = QString(33, u'S');
        TFormExpTot dialogo(FinestraProprietaria());
        dialogo.setWindowTitle(base::AggiungiPrefissoTitolo(u"Esporta dati: "_s + titolo));
        // The group box is hidden when the ticks come from colonneScelte, so the user cannot
        // change them.
        dialogo.m_groupBox_Colonne->setVisible(sceltaColonne);
        // The grid must be loaded before leggiImpostazioni, since the ticks are applied to the
        // column list this call builds.
        dialogo.caricaGriglia(griglia, colonne, ultimaRiga, primaRiga);
        dialogo.leggiImpostazioni(titolo, sceltaColonne ? u.ColonneEsportazione : colonneScelte);
        dialogo.exec();
        // Runs after exec returns, so the settings are saved even when the dialog was closed
        // without exporting.
        dialogo.scriviImpostazioni(sceltaColonne);
    });
}

void CopiaTabellaAppunti(const Griglia& griglia, const std::vector<bool>& spunte, int modoNumeri,
                         int rigaInizio)
{
    // The rows replace the contents of the shell notes buffer's Memo1.
    shell::statoNote().Memo1 = RigheAppuntiTabella(griglia, spunte, modoNumeri, rigaInizio);
    QString testo;
    // Each row is followed by a newline: rows "a" and "b" give "a\nb\n".
    for (const QString& riga : shell::statoNote().Memo1)
        testo += riga + u'\n';
    QApplication::clipboard()->setText(testo);
    base::MostraMessaggio(u"Tabella copiata negli appunti di Windows"_s);
}

}  // namespace report::ui

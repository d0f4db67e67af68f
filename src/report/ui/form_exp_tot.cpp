#include "report/ui/form_exp_tot.h"

#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/entry_point.h"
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

constexpr int maxColonne = 999;
constexpr int maxRighe = 9999999;
constexpr int larghezzaColonnaDefault = 75;

const QString titoloNomeFile = u"Nome da dare al file di testo che conterrà i dati esportati"_s;
const QString titoloCartella = u"Cartella dove esportare i dati"_s;

QPushButton* pulsante(QWidget* padre, const QString& nome, const QString& testo)
{
    auto* p = new QPushButton(testo, padre);
    p->setObjectName(nome);
    return p;
}

shell::ui::GruppoRadio* gruppo(QWidget* padre, const QString& nome, const QString& titolo,
                               const QStringList& voci, int colonne = 1)
{
    auto* g = new shell::ui::GruppoRadio(titolo, padre);
    g->setObjectName(nome);
    g->setVoci(voci);
    g->setColonne(colonne);
    return g;
}

// The hourglass for the length of a write, restored on every way out.
class CursoreAttesa {
public:
    CursoreAttesa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreAttesa() { QApplication::restoreOverrideCursor(); }
    CursoreAttesa(const CursoreAttesa&) = delete;
    CursoreAttesa& operator=(const CursoreAttesa&) = delete;
};

}  // namespace

TFormExpTot::TFormExpTot(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormExpTot"_s);
    setWindowTitle(u"Esporta"_s);
    auto* layout = new QVBoxLayout(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    layout->addWidget(PageControl1);

    auto* parametri = new QWidget;
    parametri->setObjectName(u"TabSheet_Parametri"_s);
    auto* colonnaSx = new QVBoxLayout;
    auto* colonnaDx = new QVBoxLayout;
    auto* righeParametri = new QHBoxLayout(parametri);
    righeParametri->addLayout(colonnaSx, 3);
    righeParametri->addLayout(colonnaDx, 2);

    CheckBox_ExpStd = new QCheckBox(u"Esportazione Standard (excel)"_s, parametri);
    CheckBox_ExpStd->setObjectName(u"CheckBox_ExpStd"_s);
    colonnaSx->addWidget(CheckBox_ExpStd);
    RadioGroup1_Tp =
        gruppo(parametri, u"RadioGroup1_Tp"_s, u"Riga testo dell'archivio su disco"_s,
               {u"Delimitata. I campi sono separati con un carattere (tabulazione ecc.)"_s,
                u"A larghezza fissa. I campi sono allineati in colonne utilizzando spazi."_s});
    colonnaSx->addWidget(RadioGroup1_Tp);
    auto* gruppiBassi = new QHBoxLayout;
    RadioGroup3_Del =
        gruppo(parametri, u"RadioGroup3_Del"_s, u" Delimitatore di campo "_s,
               {u"niente"_s, u", virgola"_s, u"tabulazione"_s, u"; punto e virgola"_s,
                u": due punti"_s, u"spazio"_s, u"$"_s, u"#"_s, u"@"_s, u"|"_s, u"*"_s, u"invio"_s},
               2);
    gruppiBassi->addWidget(RadioGroup3_Del);
    auto* gruppiDestra = new QVBoxLayout;
    RadioGroup2_Qu = gruppo(parametri, u"RadioGroup2_Qu"_s, u" Qualificatore di testo "_s,
                            {u"{nessuno}"_s, u"'"_s, u"\""_s});
    gruppiDestra->addWidget(RadioGroup2_Qu);
    RadioGroup5_Nm = gruppo(
        parametri, u"RadioGroup5_Nm"_s, u" Trasformare i campi Numerici "_s,
        {u"Non trasformare"_s, u"1234,56 (virgola decimale)"_s, u"1234.56 (punto decimale)"_s});
    gruppiDestra->addWidget(RadioGroup5_Nm);
    gruppiBassi->addLayout(gruppiDestra);
    colonnaSx->addLayout(gruppiBassi);

    CheckBox2 = new QCheckBox(u"Esportare anche i nomi dei campi"_s, parametri);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    colonnaSx->addWidget(CheckBox2);
    CheckBox1 = new QCheckBox(u"Utilizza sempre lo stesso nome file"_s, parametri);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    colonnaSx->addWidget(CheckBox1);

    auto* file = new QGridLayout;
    auto* etichettaFile = new QLabel(titoloNomeFile, parametri);
    etichettaFile->setObjectName(u"Label1"_s);
    file->addWidget(etichettaFile, 0, 0, 1, 3);
    Edit1 = new QLineEdit(parametri);
    Edit1->setObjectName(u"Edit1"_s);
    file->addWidget(Edit1, 1, 0, 1, 2);
    Button_Sfoglia = pulsante(parametri, u"Button_Sfoglia"_s, u"Sfoglia ..."_s);
    file->addWidget(Button_Sfoglia, 1, 2);
    auto* etichettaCartella = new QLabel(titoloCartella, parametri);
    etichettaCartella->setObjectName(u"Label2"_s);
    file->addWidget(etichettaCartella, 2, 0, 1, 3);
    Edit2 = new QLineEdit(parametri);
    Edit2->setObjectName(u"Edit2"_s);
    file->addWidget(Edit2, 3, 0);
    SpeedButton_Cartella = pulsante(parametri, u"SpeedButton_Cartella"_s, u"..."_s);
    SpeedButton_Cartella->setToolTip(titoloCartella);
    SpeedButton_Cartella->setMaximumWidth(32);
    file->addWidget(SpeedButton_Cartella, 3, 1);
    SpeedButton_Esplora = pulsante(parametri, u"SpeedButton_Esplora"_s, u"Apri cartella"_s);
    file->addWidget(SpeedButton_Esplora, 3, 2);
    colonnaSx->addLayout(file);
    colonnaSx->addStretch();

    GroupBox_Colonne = new QGroupBox(u"Dati da esportare"_s, parametri);
    GroupBox_Colonne->setObjectName(u"GroupBox_Colonne"_s);
    auto* righeColonne = new QVBoxLayout(GroupBox_Colonne);
    CheckListBox1 = new QListWidget(GroupBox_Colonne);
    CheckListBox1->setObjectName(u"CheckListBox1"_s);
    righeColonne->addWidget(CheckListBox1);
    auto* spunte = new QHBoxLayout;
    Button_SelTutti = pulsante(GroupBox_Colonne, u"Button_SelTutti"_s, u"Seleziona tutti"_s);
    Button_Deseleziona = pulsante(GroupBox_Colonne, u"Button_Deseleziona"_s, u"Deseleziona"_s);
    spunte->addWidget(Button_SelTutti);
    spunte->addWidget(Button_Deseleziona);
    righeColonne->addLayout(spunte);
    colonnaDx->addWidget(GroupBox_Colonne);
    PageControl1->addTab(parametri, u"Parametri"_s);

    StringGrid1 = new QTableWidget;
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(larghezzaColonnaDefault);
    impostaParteFissa(StringGrid1, 1, 0);
    PageControl1->addTab(StringGrid1, u"Dati"_s);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    BitBtn_Esporta = pulsante(pannello, u"BitBtn_Esporta"_s, u"Esporta"_s);
    BitBtn_Copia = pulsante(pannello, u"BitBtn_Copia"_s, u"Copia"_s);
    BitBtn_Copia->setToolTip(u"Copia la tabella negli appunti"_s);
    SpeedButton_SalvaConf = pulsante(pannello, u"SpeedButton_SalvaConf"_s, u"Salva config."_s);
    SpeedButton_SalvaConf->setToolTip(u"Memorizza le impostazioni con un nome"_s);
    SpeedButton_CaricaConf = pulsante(pannello, u"SpeedButton_CaricaConf"_s, u"Carica config."_s);
    SpeedButton_CaricaConf->setToolTip(u"Carica le impostazioni memorizzate"_s);
    BitBtn_Chiudi = pulsante(pannello, u"BitBtn_Chiudi"_s, u"Chiudi"_s);
    pannello->righe()->addWidget(SpeedButton_SalvaConf);
    pannello->righe()->addWidget(SpeedButton_CaricaConf);
    pannello->righe()->addStretch();
    pannello->righe()->addWidget(BitBtn_Copia);
    pannello->righe()->addWidget(BitBtn_Esporta);
    pannello->righe()->addWidget(BitBtn_Chiudi);
    layout->addWidget(pannello);

    const auto aggiorna = [this] { AggiornaEsportazione(); };
    connect(RadioGroup1_Tp, &shell::ui::GruppoRadio::indiceCambiato, this, aggiorna);
    connect(RadioGroup3_Del, &shell::ui::GruppoRadio::indiceCambiato, this, aggiorna);
    connect(CheckBox_ExpStd, &QCheckBox::toggled, this, aggiorna);
    connect(Edit1, &QLineEdit::textChanged, this, aggiorna);
    connect(CheckListBox1, &QListWidget::itemChanged, this, aggiorna);
    connect(Button_SelTutti, &QPushButton::clicked, this,
            [this] { SpuntaTuttaLista(CheckListBox1, true); });
    connect(Button_Deseleziona, &QPushButton::clicked, this,
            [this] { SpuntaTuttaLista(CheckListBox1, false); });
    connect(Button_Sfoglia, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { Sfoglia(); }); });
    connect(SpeedButton_Cartella, &QPushButton::clicked, this, [this] {
        base::ui::entryPoint(
            [this] { Edit2->setText(ScegliCartella(Edit2->text(), titoloCartella)); });
    });
    connect(SpeedButton_Esplora, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { EsploraCartella(Edit2->text()); }); });
    connect(BitBtn_Esporta, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { (void)EseguiEsportazione(); }); });
    connect(BitBtn_Copia, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { Copia(); }); });
    connect(SpeedButton_SalvaConf, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { salvaConfigurazione(); }); });
    connect(SpeedButton_CaricaConf, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { caricaConfigurazione(); }); });
    connect(BitBtn_Chiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (PageControl1->widget(pagina) == StringGrid1)
            mostraPaginaDati();
    });

    resize(780, 560);
    new shell::ui::ContrattoFinestra(this, u"FormExpTot"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);
}

void TFormExpTot::caricaGriglia(const Griglia& griglia, int colonne, int ultimaRiga, int primaRiga)
{
    GrigliaWidget g(StringGrid1);
    g.setColCount(std::clamp(colonne, 1, maxColonne));
    g.setRowCount(std::clamp(ultimaRiga - primaRiga + 1, 1, maxRighe));
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c)
            g.setCell(c, r, griglia.cell(c, primaRiga + r));

    const QSignalBlocker blocco(CheckListBox1);
    CheckListBox1->clear();
    for (int c = 0; c < g.colCount(); ++c) {
        const QString titolo = g.cell(c, 0).trimmed();
        auto* voce = new QListWidgetItem(
            titolo.isEmpty() ? u"Dato "_s + QString::number(c) : titolo, CheckListBox1);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        voce->setCheckState(Qt::Unchecked);
    }
}

void TFormExpTot::impostaParametri(const ParametriEsportazione& p)
{
    RadioGroup1_Tp->setIndice(p.EsportaLarghezzaFissaOk ? 1 : 0);
    RadioGroup2_Qu->setIndice(std::clamp(p.QualificatoreEsportazione, 0, 2));
    RadioGroup3_Del->setIndice(std::clamp(p.DelimitatoreEsportazione, 0, DelimitatoreInvio));
    RadioGroup5_Nm->setIndice(std::clamp(p.NumeriEsportazione, 0, 2));
    CheckBox2->setChecked(p.EsportaNomiCampiOk);
    CheckBox_ExpStd->setChecked(p.EsportazioneStandardOk);
}

void TFormExpTot::leggiImpostazioni(const QString& titolo, const QString& colonne)
{
    const base::Ultima& u = base::ultima();
    {
        const QSignalBlocker blocco(CheckListBox1);
        SpunteDaTestoDef(CheckListBox1, colonne);
    }
    impostaParametri({u.EsportaLarghezzaFissaOk, u.QualificatoreEsportazione,
                      u.DelimitatoreEsportazione, u.NumeriEsportazione, u.EsportaNomiCampiOk,
                      u.EsportazioneStandardOk});
    CheckBox1->setChecked(u.StessoFileEsportazioneOk);
    Edit1->setText(u.StessoFileEsportazioneOk ? u.FileEsportazione
                                              : base::SoloCaratteriNome(titolo) + u".txt"_s);
    Edit2->setText(base::StringaVuota(u.CartellaEsportazione) ? base::cartelle().CartellaScambio
                                                              : u.CartellaEsportazione);
    PageControl1->setCurrentIndex(0);
    AggiornaEsportazione();
}

void TFormExpTot::scriviImpostazioni(bool sceltaColonne) const
{
    base::Ultima& u = base::ultima();
    if (sceltaColonne)
        u.ColonneEsportazione = SpunteInTesto(CheckListBox1);
    const ParametriEsportazione p = parametri();
    u.EsportaLarghezzaFissaOk = p.EsportaLarghezzaFissaOk;
    u.QualificatoreEsportazione = p.QualificatoreEsportazione;
    u.DelimitatoreEsportazione = p.DelimitatoreEsportazione;
    u.NumeriEsportazione = p.NumeriEsportazione;
    u.EsportaNomiCampiOk = p.EsportaNomiCampiOk;
    u.EsportazioneStandardOk = p.EsportazioneStandardOk;
    u.StessoFileEsportazioneOk = CheckBox1->isChecked();
    u.FileEsportazione = CheckBox1->isChecked() ? Edit1->text() : QString();
    u.CartellaEsportazione = Edit2->text();
}

ParametriEsportazione TFormExpTot::parametri() const
{
    return {RadioGroup1_Tp->indice() == 1,
            std::max(RadioGroup2_Qu->indice(), 0),
            std::max(RadioGroup3_Del->indice(), 0),
            std::max(RadioGroup5_Nm->indice(), 0),
            CheckBox2->isChecked(),
            CheckBox_ExpStd->isChecked()};
}

std::vector<bool> TFormExpTot::spunte() const
{
    std::vector<bool> r;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        r.push_back(CheckListBox1->item(i)->checkState() == Qt::Checked);
    return r;
}

void TFormExpTot::AggiornaEsportazione()
{
    BitBtn_Esporta->setEnabled(!base::StringaVuota(Edit1->text()) &&
                               ContaSpunte(CheckListBox1) > 0);
    const bool tipo = !CheckBox_ExpStd->isChecked();
    RadioGroup1_Tp->setVisible(tipo);
    RadioGroup2_Qu->setVisible(tipo && RadioGroup1_Tp->indice() != 1);
    RadioGroup3_Del->setVisible(tipo);
    RadioGroup5_Nm->setVisible(tipo);
}

bool TFormExpTot::EseguiEsportazione()
{
    const QString file =
        FileEsportazioneCompleto(base::EspandiCartellaDati(Edit2->text()), Edit1->text().trimmed());
    const ParametriEsportazione p = parametriEffettivi(parametri());
    if (p.EsportazioneStandardOk)
        impostaParametri(p);
    platform::Result esito;
    {
        const CursoreAttesa attesa;
        esito = report::EseguiEsportazione(GrigliaWidget(StringGrid1), spunte(), p, file);
    }
    if (!esito) {
        base::MostraErrore(u"Impossibile creare il file "_s + file);
        return false;
    }
    base::MostraMessaggio(u"Esportazione dati terminata"_s);
    return true;
}

void TFormExpTot::Sfoglia()
{
    if (!ScegliFileApri(
            titoloNomeFile, Edit1->text(), Edit2->text(), QString(),
            u"File Dati|*.txt;*.csv|File testo|*.txt|File csv|*.csv|Tutti i file|*.*"_s))
        return;
    const QString scelto = statoSceltaFile().FileScelto;
    const QString cartella = base::CartellaDiFile(scelto);
    Edit1->setText(base::AggiungiEstensione(base::NomeFileDaPercorso(scelto), u"txt"_s));
    if (!base::StringaVuota(cartella))
        Edit2->setText(cartella);
    AggiornaEsportazione();
}

void TFormExpTot::Copia()
{
    CopiaTabellaAppunti(GrigliaWidget(StringGrid1), spunte(), 1, CheckBox2->isChecked() ? 0 : 1);
}

void TFormExpTot::salvaConfigurazione()
{
    const QString file =
        ScegliConfigurazione(windowTitle(), QString(), base::CartellaDatiUtente(), u"~23"_s,
                             QString(), QString(), QString(), true, false, true);
    if (file.isEmpty())
        return;
    SalvaConfigurazioneEsportazione(file, {Edit1->text(), Edit2->text(), parametri(),
                                           CheckBox1->isChecked(), SpunteInTesto(CheckListBox1)});
}

void TFormExpTot::caricaConfigurazione()
{
    const QString file =
        ScegliConfigurazione(windowTitle(), QString(), base::CartellaDatiUtente(), u"~23"_s,
                             QString(), QString(), QString(), false, false, true);
    ConfigurazioneEsportazione c;
    if (file.isEmpty() || !CaricaConfigurazioneEsportazione(file, c))
        return;
    Edit1->setText(c.file);
    Edit2->setText(c.cartella);
    impostaParametri(c.parametri);
    CheckBox1->setChecked(c.StessoFileEsportazioneOk);
    {
        const QSignalBlocker blocco(CheckListBox1);
        SpunteDaTestoDef(CheckListBox1, c.colonne);
    }
    AggiornaEsportazione();
}

void TFormExpTot::mostraPaginaDati()
{
    if (m_larghezzeAdattate || StringGrid1->columnWidth(0) != larghezzaColonnaDefault)
        return;
    m_larghezzeAdattate = true;
    for (int c = 0; c <= std::min(StringGrid1->columnCount() - 1, 7); ++c)
        StringGrid1->resizeColumnToContents(c);
}

void EsportaGriglia(const Griglia& griglia, int colonne, int ultimaRiga, int primaRiga,
                    const QString& titolo, const QString& colonneScelte, bool sceltaColonne)
{
    base::ui::entryPoint([&] {
        base::Ultima& u = base::ultima();
        if (sceltaColonne && u.ColonneEsportazione.isEmpty())
            u.ColonneEsportazione = QString(33, u'S');
        TFormExpTot dialogo(shell::ui::statoUiFinestre().principale);
        dialogo.setWindowTitle(base::AggiungiPrefissoTitolo(u"Esporta dati: "_s + titolo));
        dialogo.GroupBox_Colonne->setVisible(sceltaColonne);
        dialogo.caricaGriglia(griglia, colonne, ultimaRiga, primaRiga);
        dialogo.leggiImpostazioni(titolo, sceltaColonne ? u.ColonneEsportazione : colonneScelte);
        dialogo.exec();
        dialogo.scriviImpostazioni(sceltaColonne);
    });
}

void CopiaTabellaAppunti(const Griglia& griglia, const std::vector<bool>& spunte, int modoNumeri,
                         int rigaInizio)
{
    shell::statoNote().Memo1 = RigheAppuntiTabella(griglia, spunte, modoNumeri, rigaInizio);
    QString testo;
    for (const QString& riga : shell::statoNote().Memo1)
        testo += riga + u'\n';
    QApplication::clipboard()->setText(testo);
    base::MostraMessaggio(u"Tabella copiata negli appunti di Windows"_s);
}

}  // namespace report::ui

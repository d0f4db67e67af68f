#include "report/ui/form_scnfil.h"

#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ultima.h"
#include "report/controlli.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

QToolButton* pulsanteStrumento(const QString& nome, const QString& testo,
                               const QString& suggerimento, QWidget* padre)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(nome);
    b->setText(testo);
    b->setToolTip(traduci(suggerimento));
    return b;
}

}  // namespace

TFormScNfil::TFormScNfil(const RichiestaConfigurazioni& richiesta, QWidget* parent)
    : QDialog(parent)
{
    const StatoConfigurazioni& s = statoConfigurazioni();
    const bool salva = s.SalvataggioConfigurazioneOk;
    setObjectName(u"FormScNfil"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    new shell::ui::ContrattoFinestra(this, u"FormScNfil"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto* tabSheet1 = new QWidget;
    tabSheet1->setObjectName(u"TabSheet1"_s);
    GroupBox1 = new QGroupBox(traduci(u" Nome "_s), tabSheet1);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(u"Edit1"_s);
    Button_Ultm =
        pulsanteStrumento(u"Button_Ultm"_s, u"..."_s,
                          u"Consente di incollare l'ultimo nome selezionato"_s, GroupBox1);
    auto* rigaNome = new QHBoxLayout(GroupBox1);
    rigaNome->addWidget(Edit1, 1);
    rigaNome->addWidget(Button_Ultm);
    ListBox1 = new QListWidget(tabSheet1);
    ListBox1->setObjectName(u"ListBox1"_s);
    auto* colonna1 = new QVBoxLayout(tabSheet1);
    colonna1->addWidget(GroupBox1);
    colonna1->addWidget(ListBox1, 1);
    PageControl1->addTab(tabSheet1, traduci(u" Elenco "_s));

    auto* tabSheet2 = new QWidget;
    tabSheet2->setObjectName(u"TabSheet2"_s);
    CheckBox1 = new QCheckBox(traduci(u"chiedere conferma ad ogni cancellazione"_s), tabSheet2);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(
        traduci(u"Cancellare la riga evidenziata e tutte le righe precedenti"_s), tabSheet2);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    CheckBox3 =
        new QCheckBox(traduci(u"Trasformare i nomi in minuscolo tranne le iniziali"_s), tabSheet2);
    CheckBox3->setObjectName(u"CheckBox3"_s);
    auto* colonna2 = new QVBoxLayout(tabSheet2);
    colonna2->addWidget(CheckBox1);
    colonna2->addWidget(CheckBox2);
    colonna2->addWidget(CheckBox3);
    colonna2->addStretch(1);
    PageControl1->addTab(tabSheet2, traduci(u"Parametri"_s));

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    pannello->setObjectName(u"Panel1"_s);
    Label1 = new QLabel(pannello);
    Label1->setObjectName(u"Label1"_s);
    SpeedButton1 =
        pulsanteStrumento(u"SpeedButton1"_s, u"+"_s, u"Ingrandisce le scritte"_s, pannello);
    SpeedButton2 = pulsanteStrumento(u"SpeedButton2"_s, u"-"_s, u"Riduce le scritte"_s, pannello);
    SpeedButton3 = pulsanteStrumento(u"SpeedButton3"_s, u"|<"_s,
                                     u"Si posiziona all'inizio della lista"_s, pannello);
    SpeedButton4 = pulsanteStrumento(u"SpeedButton4"_s, u">|"_s,
                                     u"Si posiziona alla fine della lista"_s, pannello);
    BitBtn1 = new QPushButton(pannello);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    Button_canc = new QPushButton(traduci(u"Cancella"_s), pannello);
    Button_canc->setObjectName(u"Button_canc"_s);
    Button_Load = new QPushButton(u"..."_s, pannello);
    Button_Load->setObjectName(u"Button_Load"_s);
    Button_Load->setToolTip(
        traduci(u"Sceglie il file con la finestra di sistema (Esplora file)"_s));
    Edit2 = new QLineEdit(pannello);
    Edit2->setObjectName(u"Edit2"_s);
    Edit2->setPlaceholderText(traduci(u"Cerca ..."_s));
    Button_Azz = pulsanteStrumento(u"Button_Azz"_s, u"x"_s, QString(), pannello);
    BitBtn3 = new QPushButton(traduci(u"Annulla"_s), pannello);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    for (QPushButton* b : {BitBtn1, Button_canc, Button_Load, BitBtn3})
        b->setAutoDefault(false);
    QHBoxLayout* riga = pannello->righe();
    for (QWidget* w : std::initializer_list<QWidget*>{
             Label1, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, BitBtn1, Button_canc,
             Button_Load, Edit2, Button_Azz, BitBtn3})
        riga->addWidget(w);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->addWidget(PageControl1, 1);
    principale->addWidget(pannello);

    // Step 3 to 7 of the chooser: the window as the call wants it.
    CheckBox3->setChecked(base::ultima().NomiInizialiMaiuscoleOk);
    ElencoConfigurazioni();
    QString titolo =
        richiesta.titolo.isEmpty() ? traduci(u"Gestione configurazioni"_s) : richiesta.titolo;
    setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
    Button_Ultm->setVisible(base::StringaPiena(s.UltimoNomeConfigurazione));
    GroupBox1->setVisible(salva);
    Label1->setVisible(!salva);
    BitBtn1->setText(!richiesta.pulsanteConferma.isEmpty()
                         ? richiesta.pulsanteConferma
                         : traduci(salva ? u"Memorizza"_s : u"Seleziona"_s));
    const QString proposto = NomeVisualizzato(richiesta.nomeProposto, CheckBox3->isChecked());
    Edit1->setText(proposto);
    Label1->setText(proposto);
    AggiornaComandi();
    Button_Load->setVisible(richiesta.pulsanteStandard && !salva);

    QPalette elenco = ListBox1->palette();
    elenco.setColor(QPalette::Base, salva ? QApplication::palette().color(QPalette::ToolTipBase)
                                          : QApplication::palette().color(QPalette::Base));
    ListBox1->setPalette(elenco);
    Edit1->setPalette(elenco);
    Edit2->setPalette(elenco);
    if (salva) {
        Edit1->setFocus();
    } else if (ListBox1->count() == 1) {
        selezionaNome(0);
        BitBtn1->setFocus();
    } else if (!Edit2->isHidden()) {
        Edit2->setFocus();
    }

    int carattere = base::ultima().CarattereConfigurazioni;
    if (carattere < 6 || carattere > 32)
        carattere = 10;
    impostaCarattere(carattere);
    PageControl1->setCurrentIndex(0);
    resize(462, 444);
    DimensionaFormConfigurazioni();

    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* voce) { selezionaNome(ListBox1->row(voce)); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* voce) {
        if (BitBtn1->isHidden())
            return;
        selezionaNome(ListBox1->row(voce));
        chiudi(1);
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { chiudi(1); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { chiudi(0); });
    connect(Button_Load, &QPushButton::clicked, this, [this] { chiudi(2); });
    connect(Button_canc, &QPushButton::clicked, this, &TFormScNfil::Button_cancClick);
    connect(Button_Ultm, &QToolButton::clicked, this,
            [this] { Edit1->setText(statoConfigurazioni().UltimoNomeConfigurazione); });
    connect(Button_Azz, &QToolButton::clicked, Edit2, &QLineEdit::clear);
    connect(Edit1, &QLineEdit::textChanged, this, &TFormScNfil::AggiornaComandi);
    connect(CheckBox1, &QCheckBox::toggled, this, &TFormScNfil::AggiornaComandi);
    connect(CheckBox2, &QCheckBox::toggled, this, &TFormScNfil::AggiornaComandi);
    connect(Edit2, &QLineEdit::textChanged, this, &TFormScNfil::ElencoConfigurazioni);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 0)
            ElencoConfigurazioni();
    });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { impostaCarattere(std::min(m_carattere + 1, 32)); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { impostaCarattere(std::max(m_carattere - 1, 6)); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { selezionaNome(0); });
    connect(SpeedButton4, &QToolButton::clicked, this,
            [this] { selezionaNome(ListBox1->count() - 1); });
}

void TFormScNfil::ElencoConfigurazioni()
{
    const QString cerca = Edit2->isHidden() ? QString() : Edit2->text();
    const QStringList nomi = report::ElencoConfigurazioni(cerca, CheckBox3->isChecked());
    ListBox1->clear();
    ListBox1->addItems(nomi);
    const int n = ListBox1->count();
    Edit2->setVisible(!cerca.isEmpty() || n > 1);
    PageControl1->setTabText(0, traduci(u"Elenco ("_s) + QString::number(n) + u')');
    Button_Azz->setVisible(!Edit2->isHidden());
    SpeedButton3->setVisible(n > 1);
    SpeedButton4->setVisible(n > 1);
    AggiornaComandi();
}

void TFormScNfil::AggiornaComandi()
{
    const ComandiConfigurazioni c = report::AggiornaComandi(
        Edit1->text(), ListBox1->currentRow(), CheckBox1->isChecked(), CheckBox2->isChecked());
    BitBtn1->setVisible(c.conferma);
    Button_canc->setVisible(c.cancella);
    CheckBox1->setVisible(c.chiediConferma);
    CheckBox2->setVisible(c.cancellaPrecedenti);
    Button_canc->setToolTip(traduci(c.suggerimentoCancella));
}

void TFormScNfil::DimensionaFormConfigurazioni()
{
    const QScreen* schermo = screen() ? screen() : QApplication::primaryScreen();
    const int altezzaSchermo = schermo ? schermo->availableGeometry().height() : 768;
    const QWidget* main = shell::ui::statoUiFinestre().principale;
    const int voce = std::max(ListBox1->fontMetrics().height(), ListBox1->sizeHintForRow(0));
    const int h = AltezzaConfigurazioni(
        ListBox1->count(), voce, GroupBox1->isHidden() ? 0 : GroupBox1->sizeHint().height(),
        BitBtn3->parentWidget()->sizeHint().height(), main ? main->height() : 0, altezzaSchermo);
    resize(width(), AltezzaFormLimitata(h, height(), std::max(y(), 0), altezzaSchermo, 270, 60));
}

void TFormScNfil::chiudi(int esito)
{
    StatoConfigurazioni& s = statoConfigurazioni();
    s.EsitoConfigurazioni = esito;
    s.nomeScelto = Edit1->text();
    if (esito == 1)
        accept();
    else
        reject();
}

void TFormScNfil::selezionaNome(int indice)
{
    if (indice < 0 || indice >= ListBox1->count())
        return;
    ListBox1->setCurrentRow(indice);
    const QString nome = ListBox1->item(indice)->text();
    Edit1->setText(nome);
    Label1->setText(nome);
    AggiornaComandi();
}

void TFormScNfil::Button_cancClick()
{
    const int i = ListBox1->currentRow();
    if (i < 0)
        return;
    QStringList nomi;
    for (int k = 0; k < ListBox1->count(); ++k)
        nomi.append(ListBox1->item(k)->text());
    const int nuovo = CancellaConfigurazioniScelte(
        nomi, i, CheckBox1->isChecked(), !CheckBox2->isHidden() && CheckBox2->isChecked());
    ElencoConfigurazioni();
    if (ListBox1->count() == 0) {
        Edit1->clear();
        Label1->clear();
        AggiornaComandi();
        return;
    }
    // The name follows the selection, so that a confirm never names a deleted file.
    selezionaNome(std::clamp(nuovo < 0 ? i : nuovo, 0, ListBox1->count() - 1));
    ListBox1->setFocus();
}

void TFormScNfil::impostaCarattere(int dimensione)
{
    m_carattere = dimensione;
    for (QWidget* w : std::initializer_list<QWidget*>{ListBox1, Edit1}) {
        QFont f = w->font();
        f.setPointSize(dimensione);
        w->setFont(f);
    }
}

void installaFinestraConfigurazioni()
{
    finestraConfigurazioni() = [](const RichiestaConfigurazioni& richiesta) {
        TFormScNfil finestra(richiesta, QApplication::activeWindow());
        finestra.exec();
        base::ultima().NomiInizialiMaiuscoleOk = finestra.CheckBox3->isChecked();
        base::ultima().CarattereConfigurazioni = finestra.ListBox1->font().pointSize();
    };
}

}  // namespace report::ui

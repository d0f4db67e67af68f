#include "analysis/ui/form_pbilanc.h"

#include "analysis/ui/comuni.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/combo_conti.h"
#include "cashbook/ui/form_psccmov.h"
#include "platform/state_reset.h"
#include "report/configurazioni.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

constexpr quint32 verde = 0x008000;
constexpr quint32 rosso = 0x0000FF;
constexpr quint32 trovata = 0x00F200;
constexpr quint32 rigaTrovata = 0xA6FFA6;
const QDate origine(1899, 12, 30);

QDateEdit* campoData(QWidget* padre, const QString& nome)
{
    auto* d = new QDateEdit(padre);
    d->setObjectName(nome);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    d->setCalendarPopup(true);
    return d;
}

}  // namespace

MemoriaBilancio& memoriaBilancio()
{
    static const platform::StateReset reset{[] { memoriaBilancio() = {}; }};
    static MemoriaBilancio m;
    return m;
}

TFormpBilanc::TFormpBilanc(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormpBilanc"_s);
    setWindowTitle(u"Bilancio"_s);
    new shell::ui::ContrattoFinestra(this, u"FormpBilanc"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
                                     u"prima_nota\\bilancio.html"_s);
    // Top panel: account, period, further accounts, filters.
    m_conto = new QComboBox(this);
    m_conto->setObjectName(u"ComboBox1"_s);
    m_conto->setMinimumContentsLength(22);
    m_perAnno = new QRadioButton(u"anno"_s, this);
    m_perAnno->setObjectName(u"RadioButton_anno"_s);
    m_anno = base::ui::makeSpinBox(this, u"SpinEdit_anno"_s, 1, 9999);
    m_anno->setGroupSeparatorShown(false);
    m_perPeriodo = new QRadioButton(u"dal ..."_s, this);
    m_perPeriodo->setObjectName(u"RadioButton_dal"_s);
    m_dal = campoData(this, u"DateTimePicker_dal"_s);
    m_labelAl = new QLabel(u"al  "_s, this);
    m_labelAl->setObjectName(u"Label_al"_s);
    m_al = campoData(this, u"DateTimePicker_al"_s);
    m_periodo = new QComboBox(this);
    m_periodo->setObjectName(u"ComboBox_Per"_s);
    m_periodo->addItem(u"  < Periodo >"_s);
    for (int m = 1; m <= 12; ++m)
        m_periodo->addItem(base::NomeMese(m));
    m_periodo->addItems({u"I° Trimestre"_s, u"II° Trimestre"_s, u"III° Trimestre"_s,
                         u"IV° Trimestre"_s, u"Intero Anno"_s, u"Avantieri"_s, u"Ieri"_s, u"Oggi"_s,
                         u"Domani "_s, u"Dopodomani"_s, u"Ultimo Anno"_s, u"Anno Precedente"_s});
    const QStringList nomiData{u"Label7_gg"_s, u"Label7_mm"_s, u"Label7_aa"_s};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(nomiData[i]);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        m_dataLavoro[std::size_t(i)] = l;
    }
    m_altri = base::ui::makeCheckBox(this, u"CheckBox9_Altri"_s, u"e sui conti "_s);
    m_tutti = base::ui::makeCheckBox(this, u"CheckBox10_Tutti"_s, u"su tutti i conti"_s);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(u"CheckListBox1"_s);
    m_lista->setMaximumHeight(90);
    m_seleziona = base::ui::makeButton(this, u"Button_Sel"_s, u"Seleziona"_s);
    m_deseleziona = base::ui::makeButton(this, u"Button_Des"_s, u"Deseleziona"_s);

    auto* filtro = new QGroupBox(u" Utilizza filtro "_s, this);
    m_filtroCodice = base::ui::makeCheckBox(filtro, u"CheckBox7c"_s, u"sul Codice"_s);
    m_codice = new QLineEdit(filtro);
    m_codice->setObjectName(u"Edit1c"_s);
    m_codice->setToolTip(u"* per indicare qualsiasi carattere"_s);
    m_codice->setMaximumWidth(80);
    m_codice->installEventFilter(this);
    m_sceltaCodice = base::ui::makeButton(filtro, u"BitBtn4_Cod"_s, u"..."_s);
    m_sceltaGruppo = base::ui::makeButton(filtro, u"Button_RicGpp"_s, u"Codici"_s);
    m_codiceDiverso = base::ui::makeCheckBox(filtro, u"CheckBox6c"_s, u"diverso"_s);
    m_filtroAnnotazione = base::ui::makeCheckBox(filtro, u"CheckBox7d"_s, u"sull’Annotazione"_s);
    m_annotazione = new QLineEdit(filtro);
    m_annotazione->setObjectName(u"Edit1d"_s);
    m_annotazione->setToolTip(u"Frase che deve essere contenuta nell’Annotazione"_s);
    m_annotazione->installEventFilter(this);
    m_annotazioneDiverso = base::ui::makeCheckBox(filtro, u"CheckBox6d"_s, u"diverso"_s);
    auto* f1 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_filtroCodice, m_codice, m_sceltaCodice,
                                                      m_sceltaGruppo, m_codiceDiverso})
        f1->addWidget(w);
    f1->addStretch();
    auto* f2 = new QHBoxLayout;
    f2->addWidget(m_filtroAnnotazione);
    f2->addWidget(m_annotazione, 1);
    f2->addWidget(m_annotazioneDiverso);
    auto* vf = new QVBoxLayout(filtro);
    vf->addLayout(f1);
    vf->addLayout(f2);

    auto* riga1 = new QHBoxLayout;
    riga1->addWidget(m_conto, 1);
    riga1->addWidget(m_perAnno);
    riga1->addWidget(m_anno);
    riga1->addWidget(m_perPeriodo);
    riga1->addWidget(m_dal);
    riga1->addWidget(m_labelAl);
    riga1->addWidget(m_al);
    riga1->addWidget(m_periodo);
    for (QLabel* l : m_dataLavoro)
        riga1->addWidget(l);
    auto* conti = new QVBoxLayout;
    auto* contiAlto = new QHBoxLayout;
    contiAlto->addWidget(m_altri);
    contiAlto->addWidget(m_tutti);
    contiAlto->addWidget(m_seleziona);
    contiAlto->addWidget(m_deseleziona);
    contiAlto->addStretch();
    conti->addLayout(contiAlto);
    conti->addWidget(m_lista);
    auto* riga2 = new QHBoxLayout;
    riga2->addLayout(conti, 1);
    riga2->addWidget(filtro, 1);

    m_griglia = new QTableWidget(99, 6, this);
    m_griglia->setObjectName(u"JvSg"_s);
    report::ui::impostaParteFissa(m_griglia, 1, 0);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->verticalHeader()->setVisible(false);
    auto* delegato = new report::ui::DelegatoGriglia(m_griglia);
    delegato->colonneFisse = 0;
    delegato->stile = [this](int col, int riga) {
        report::ui::StileCella s;
        const report::ui::GrigliaWidget g(m_griglia);
        if (col == 3)
            s.testo = verde;
        else if (col == 4)
            s.testo = rosso;
        else if (col == 5)
            s.testo = base::ColoreImporto(g.cell(5, riga));
        else
            s.testo = cashbook::ColoreCodice(g.cell(0, riga));
        const shell::StatoRicercaFrase& r = shell::statoRicercaFrase();
        if (riga == r.rigaTrovata) {
            s.sfondo = col == r.colonnaTrovata ? trovata : rigaTrovata;
        } else {
            s.sfondo = riga % 2 == 1 ? 0xFFFFFF : base::impostazioni().ColoreClienti;
            if (col == 3 || col == 4)
                s.sfondo = base::LuminositaColore(s.sfondo, -3);
        }
        s.centro = riga == 0 || col == 0;
        s.destro = riga > 0 && col >= 2;
        return s;
    };
    m_griglia->setItemDelegate(delegato);
    connect(m_griglia, &QTableWidget::cellClicked, this, &TFormpBilanc::JvSgClick);

    // Bottom panel.
    m_raggruppa = base::ui::makeCheckBox(this, u"CheckBox8"_s, u" Raggruppa codici"_s);
    auto* basso1 = new QHBoxLayout;
    basso1->addWidget(m_raggruppa);
    for (int i = 0; i < 5; ++i) {
        m_gruppo[std::size_t(i)] =
            base::ui::makeCheckBox(this, u"CheckBox"_s + QString::number(i + 1), QString());
        m_gruppo[std::size_t(i)]->setToolTip(u"Carattere %1 del codice"_s.arg(i + 1));
        basso1->addWidget(m_gruppo[std::size_t(i)]);
    }
    m_gruppo[4]->setChecked(true);
    m_somma = base::ui::makeCheckBox(this, u"CheckBox_Somma"_s, u"Somma riga"_s);
    m_testoSomma = new QLineEdit(this);
    m_testoSomma->setObjectName(u"Edit_Somma"_s);
    m_testoSomma->setMaximumWidth(120);
    m_testoSomma->setAlignment(Qt::AlignRight);
    basso1->addSpacing(12);
    basso1->addWidget(m_somma);
    basso1->addWidget(m_testoSomma);
    QPushButton* pulisci =
        pulsante(this, basso1, u"SpeedButton3"_s, u"C"_s, u"Ripulisce casella somma"_s);
    connect(pulisci, &QPushButton::clicked, m_testoSomma, &QLineEdit::clear);
    connect(pulsante(this, basso1, u"Button_riga"_s, u"Riga"_s, u"Inserisce una riga vuota"_s),
            &QPushButton::clicked, this, &TFormpBilanc::Button_rigaClick);
    pulsanteCalcolatrice(this, basso1);
    connect(pulsante(this, basso1, u"Button_trov"_s, u"Trova"_s), &QPushButton::clicked, this,
            [this] { cercaFrase(true); });
    m_succ = pulsante(this, basso1, u"Button_succ"_s, u"Succ."_s);
    m_succ->setEnabled(false);
    connect(m_succ, &QPushButton::clicked, this, [this] { cercaFrase(false); });
    basso1->addStretch();

    auto* basso2 = new QHBoxLayout;
    connect(pulsante(this, basso2, u"JvXPButton5"_s, u"Memorizza"_s,
                     u"Memorizza la configurazione dei parametri utilizzati nella finestra"_s),
            &QPushButton::clicked, this, &TFormpBilanc::JvXPButton5Click);
    connect(pulsante(this, basso2, u"JvXPButton6"_s, u"Carica"_s,
                     u"Carica una configurazione precedentemente memorizzata"_s),
            &QPushButton::clicked, this, &TFormpBilanc::JvXPButton6Click);
    connect(pulsante(this, basso2, u"Button_Ordina"_s, u"Ordina"_s), &QPushButton::clicked, this,
            &TFormpBilanc::Button_OrdinaClick);
    basso2->addStretch();
    pulsanteAiuto(this, basso2, u"BitBtn5"_s);
    QPushButton* calcola = pulsante(this, basso2, u"BitBtn3"_s, u"Calcola"_s);
    calcola->setDefault(true);
    connect(calcola, &QPushButton::clicked, this, &TFormpBilanc::BitBtn3Click);
    connect(pulsante(this, basso2, u"BitBtn2"_s, u"Stampa"_s), &QPushButton::clicked, this,
            &TFormpBilanc::BitBtn2Click);
    connect(pulsante(this, basso2, u"BitBtn1"_s, u"Chiudi"_s), &QPushButton::clicked, this,
            &QDialog::reject);

    auto* v = new QVBoxLayout(this);
    v->addLayout(riga1);
    v->addLayout(riga2);
    v->addWidget(m_griglia, 1);
    v->addLayout(basso1);
    v->addLayout(basso2);
    resize(980, 640);

    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{m_perAnno, m_perPeriodo, m_altri, m_tutti,
                                                 m_filtroCodice, m_filtroAnnotazione, m_raggruppa})
        connect(b, &QAbstractButton::toggled, this, &TFormpBilanc::visibilita);
    connect(m_periodo, &QComboBox::activated, this,
            [this] { report::ui::ImpostaPeriodoDaCombo(m_dal, m_al, m_periodo, 0); });
    connect(m_seleziona, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_lista->count(); ++i)
            m_lista->item(i)->setCheckState(Qt::Checked);
    });
    connect(m_deseleziona, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_lista->count(); ++i)
            m_lista->item(i)->setCheckState(Qt::Unchecked);
    });
    connect(m_sceltaCodice, &QPushButton::clicked, this, &TFormpBilanc::BitBtn4_CodClick);
    connect(m_sceltaGruppo, &QPushButton::clicked, this, &TFormpBilanc::Button_RicGppClick);
    connect(m_codice, &QLineEdit::editingFinished, this,
            [this] { m_codice->setText(cashbook::NormalizzaCodice(m_codice->text(), false)); });
    connect(m_codice, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper())
            m_codice->setText(t.toUpper());
    });
    connect(m_annotazione, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper())
            m_annotazione->setText(t.toUpper());
    });
}

void TFormpBilanc::prepara()
{
    const cashbook::StatoContoAttivo& c = cashbook::statoContoAttivo();
    cashbook::ui::CaricaContiCombo(m_conto, false);
    for (int i = 0; i < m_conto->count(); ++i) {
        auto* voce = new QListWidgetItem(m_conto->itemText(i), m_lista);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        voce->setCheckState(Qt::Unchecked);
    }
    (void)cashbook::ui::SelezionaTestoCombo(c.DesContoAttivo, m_conto);
    m_griglia->setFocus();
    larghezzeColonne();
    report::ui::GrigliaWidget g(m_griglia);
    const QStringList testa{u"Cod"_s,     u"Descrizione"_s, u"%"_s,
                            u"Entrate"_s, u"Uscite"_s,      u"Saldo"_s};
    for (int col = 0; col < 6; ++col)
        g.setCell(col, 0, testa[col]);
    MemoriaBilancio& m = memoriaBilancio();
    if (!m.valida)
        m = {true, QDate(c.AnnoAttivo, 1, 1), QDate(c.AnnoAttivo, 12, 31), c.AnnoAttivo, true};
    m_anno->setValue(m.anno);
    m_perAnno->setChecked(m.perAnno);
    m_perPeriodo->setChecked(!m.perAnno);
    m_dal->setDate(m.dal);
    m_al->setDate(m.al);
    visibilita();
    ElaboraBilancio(true);
    const base::StatoDate& d = base::statoDate();
    m_dataLavoro[0]->setText(u' ' + base::DueCifre(d.GiornoLavoro) + u' ');
    m_dataLavoro[1]->setText(base::NomeMese(d.MeseLavoro));
    m_dataLavoro[2]->setText(QString::number(d.AnnoLavoro));
    visibilita();
}

void TFormpBilanc::ricordaPeriodo() const
{
    memoriaBilancio() = {true, m_dal->date(), m_al->date(), m_anno->value(),
                         m_perAnno->isChecked()};
}

ParametriBilancio TFormpBilanc::parametri() const
{
    ParametriBilancio p;
    const QDate dal = m_dal->date();
    const QDate al = m_al->date();
    p.d1 = dal.day();
    p.m1 = dal.month();
    p.y1 = dal.year();
    p.d2 = al.day();
    p.m2 = al.month();
    p.y2 = al.year();
    p.contoPrincipale = m_conto->currentText();
    p.altriConti = m_altri->isChecked();
    p.tuttiConti = m_tutti->isChecked();
    for (int i = 0; i < m_lista->count(); ++i) {
        p.conti << m_lista->item(i)->text();
        p.spuntati.push_back(m_lista->item(i)->checkState() == Qt::Checked);
    }
    p.filtroCodice = m_filtroCodice->isChecked();
    p.codice = m_codice->text();
    p.codiceDiverso = m_codiceDiverso->isChecked();
    p.filtroAnnotazione = m_filtroAnnotazione->isChecked();
    p.annotazione = m_annotazione->text();
    p.annotazioneDiverso = m_annotazioneDiverso->isChecked();
    p.raggruppa = m_raggruppa->isChecked();
    for (std::size_t i = 0; i < 5; ++i)
        p.gruppo[i] = m_gruppo[i]->isChecked();
    p.threads = std::clamp(QThread::idealThreadCount(), 1, 4);
    return p;
}

void TFormpBilanc::ElaboraBilancio(bool apertura)
{
    if (m_perAnno->isChecked()) {
        m_dal->setDate(QDate(m_anno->value(), 1, 1));
        m_al->setDate(QDate(m_anno->value(), 12, 31));
    }
    const ParametriBilancio p = parametri();
    report::ui::GrigliaWidget g(m_griglia);
    for (int r = 1; r < g.rowCount(); ++r)
        for (int c = 0; c < 6; ++c)
            g.setCell(c, r, QString());
    if (!ControllaPeriodoBilancio(p, apertura))
        return;
    setWindowTitle(TitoloBilancio(p));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    (void)CalcolaBilancio(p, g);
    QApplication::restoreOverrideCursor();
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
    m_griglia->viewport()->update();
}

void TFormpBilanc::visibilita()
{
    const bool anno = m_perAnno->isChecked();
    m_anno->setVisible(anno);
    for (QWidget* w : std::initializer_list<QWidget*>{m_dal, m_labelAl, m_al, m_periodo})
        w->setVisible(!anno);
    for (QLabel* l : m_dataLavoro)
        l->setVisible(!anno);
    m_tutti->setVisible(m_altri->isChecked());
    const bool lista = m_altri->isChecked() && !m_tutti->isChecked();
    m_lista->setVisible(lista);
    m_seleziona->setVisible(lista);
    m_deseleziona->setVisible(lista);
    const bool codice = m_filtroCodice->isChecked();
    m_codice->setVisible(codice);
    m_codiceDiverso->setVisible(codice);
    m_annotazione->setVisible(m_filtroAnnotazione->isChecked());
    m_annotazioneDiverso->setVisible(m_filtroAnnotazione->isChecked());
    const bool gruppi = codice && cashbook::ui::GruppiCodiciAttivi();
    m_sceltaGruppo->setVisible(gruppi);
    m_sceltaCodice->setVisible(codice && !gruppi && base::impostazioni().GestioneCodiciMov != 1);
    for (QCheckBox* b : m_gruppo)
        b->setVisible(m_raggruppa->isChecked());
}

void TFormpBilanc::BitBtn3Click()
{
    ElaboraBilancio(false);
}

void TFormpBilanc::BitBtn2Click()
{
    report::ui::GrigliaWidget g(m_griglia);
    StampaBilancio(g, windowTitle());
}

void TFormpBilanc::JvSgClick()
{
    if (m_somma->isChecked()) {
        const report::ui::GrigliaWidget g(m_griglia);
        const int r = g.row();
        const int tipo = base::impostazioni().TipoArrImportiPN;
        const double somma = base::TestoInNumeroMsg(m_testoSomma->text(), tipo) +
                             base::TestoInNumeroMsg(g.cell(3, r), tipo) -
                             base::TestoInNumeroMsg(g.cell(4, r), tipo);
        m_testoSomma->setText(base::FormattaNumero(tipo, true, somma));
    }
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
}

void TFormpBilanc::Button_rigaClick()
{
    report::ui::GrigliaWidget g(m_griglia);
    InserisciRigaBilancio(g, g.row());
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
}

int TFormpBilanc::ultimaRigaDescritta() const
{
    const report::ui::GrigliaWidget g(m_griglia);
    for (int r = g.rowCount() - 1; r >= 1; --r)
        if (!g.cell(1, r).isEmpty())
            return r;
    return 0;
}

void TFormpBilanc::cercaFrase(bool chiedi)
{
    m_succ->setEnabled(
        shell::ui::CercaFraseGrigliaJv(chiedi, m_griglia, 1, std::max(1, ultimaRigaDescritta())));
}

void TFormpBilanc::Button_OrdinaClick()
{
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
    const int col = report::ui::GrigliaWidget(m_griglia).col();
    report::ui::OrdinaDatiJvSg(m_griglia, u"Ordina "_s + windowTitle(), windowTitle(), col, 0, 1,
                               ultimaRigaDescritta() - 1, 2, col >= 2 ? 1 : 0, 0, false);
}

void TFormpBilanc::BitBtn4_CodClick()
{
    cashbook::AttivaContoDaDescrizione(m_conto->currentText());
    QString codice;
    if (cashbook::ui::ScegliCodice(false, true, true, codice) && !codice.isEmpty())
        m_codice->setText(codice);
}

void TFormpBilanc::Button_RicGppClick()
{
    cashbook::AttivaContoDaDescrizione(m_conto->currentText());
    QString codice;
    if (cashbook::ui::ScegliCodiceGruppo(false, true, true, codice) && !codice.isEmpty())
        m_codice->setText(codice);
}

ConfigurazioneBilancio TFormpBilanc::configurazione() const
{
    ConfigurazioneBilancio c;
    c.somma = m_somma->isChecked();
    for (std::size_t i = 0; i < 5; ++i)
        c.gruppo[i] = m_gruppo[i]->isChecked();
    c.tuttiConti = m_tutti->isChecked();
    c.codiceDiverso = m_codiceDiverso->isChecked();
    c.filtroCodice = m_filtroCodice->isChecked();
    c.raggruppa = m_raggruppa->isChecked();
    c.altriConti = m_altri->isChecked();
    for (int i = 0; i < m_lista->count(); ++i)
        c.spunte += m_lista->item(i)->checkState() == Qt::Checked ? u'S' : u'N';
    c.indiceConto = m_conto->currentIndex();
    c.dal = int(origine.daysTo(m_dal->date()));
    c.al = int(origine.daysTo(m_al->date()));
    c.testoSomma = m_testoSomma->text();
    c.codice = m_codice->text();
    c.anno = m_perAnno->isChecked();
    c.periodo = m_perPeriodo->isChecked();
    c.annoValore = m_anno->value();
    c.annotazioneDiverso = m_annotazioneDiverso->isChecked();
    c.filtroAnnotazione = m_filtroAnnotazione->isChecked();
    c.annotazione = m_annotazione->text();
    return c;
}

void TFormpBilanc::applica(const ConfigurazioneBilancio& c)
{
    m_somma->setChecked(c.somma);
    for (std::size_t i = 0; i < 5; ++i)
        m_gruppo[i]->setChecked(c.gruppo[i]);
    m_tutti->setChecked(c.tuttiConti);
    m_codiceDiverso->setChecked(c.codiceDiverso);
    m_filtroCodice->setChecked(c.filtroCodice);
    m_raggruppa->setChecked(c.raggruppa);
    m_altri->setChecked(c.altriConti);
    for (int i = 0; i < m_lista->count(); ++i) {
        const QChar s = i < c.spunte.size() ? c.spunte[i] : u'N';
        m_lista->item(i)->setCheckState(s == u'S' || s == u's' ? Qt::Checked : Qt::Unchecked);
    }
    if (m_conto->count() > 0)
        m_conto->setCurrentIndex(base::LimitaIndice(c.indiceConto, m_conto->count()));
    m_dal->setDate(origine.addDays(c.dal));
    m_al->setDate(origine.addDays(c.al));
    m_testoSomma->setText(c.testoSomma);
    m_codice->setText(c.codice);
    m_perAnno->setChecked(c.anno);
    m_perPeriodo->setChecked(c.periodo);
    m_anno->setValue(c.annoValore);
    m_annotazioneDiverso->setChecked(c.annotazioneDiverso);
    m_filtroAnnotazione->setChecked(c.filtroAnnotazione);
    m_annotazione->setText(c.annotazione);
    visibilita();
}

void TFormpBilanc::JvXPButton5Click()
{
    const QString file =
        report::ScegliConfigurazione(windowTitle(), QString(), base::CartellaDatiUtente(), u"~04"_s,
                                     QString(), QString(), QString(), true, false, true);
    if (!file.isEmpty())
        SalvaIn(file, configurazione());
}

void TFormpBilanc::JvXPButton6Click()
{
    const QString file =
        report::ScegliConfigurazione(windowTitle(), QString(), base::CartellaDatiUtente(), u"~04"_s,
                                     QString(), QString(), QString(), false, false, true);
    ConfigurazioneBilancio c;
    if (!file.isEmpty() && CaricaDa(file, c))
        applica(c);
}

bool TFormpBilanc::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i) {
            if (oggetto == m_dataLavoro[std::size_t(i)]) {
                report::ui::ImpostaPeriodoDate(m_dal, m_al, i + 1);
                return true;
            }
        }
    }
    if (evento->type() == QEvent::MouseButtonDblClick &&
        (oggetto == m_codice || oggetto == m_annotazione)) {
        Button_RicGppClick();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormpBilanc::larghezzeColonne()
{
    const int w = m_griglia->viewport()->width();
    const auto quota = [w](double q) { return int(std::nearbyint(q * w)); };
    m_griglia->setColumnWidth(0, quota(0.06));
    m_griglia->setColumnWidth(2, quota(0.06));
    for (int c = 3; c <= 5; ++c)
        m_griglia->setColumnWidth(c, quota(0.13));
    m_griglia->setColumnWidth(1, std::max(40, w - 2 * quota(0.06) - 3 * quota(0.13)));
}

void TFormpBilanc::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    larghezzeColonne();
}

void TFormpBilanc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, false);
    report::ui::ImpostaGrigliaJvSg(m_griglia);
    larghezzeColonne();
}

void ApriBilancio()
{
    if (!shell::AccessoContoPnota(
            13, false, true, cashbook::dirittoConto(cashbook::statoContoAttivo().NumContoAttivo)))
        return;
    base::ui::entryPoint([] {
        const cashbook::ContoAttivoScope copia;
        TFormpBilanc finestra(QApplication::activeWindow());
        finestra.prepara();
        finestra.exec();
        finestra.ricordaPeriodo();
    });
}

}  // namespace analysis::ui

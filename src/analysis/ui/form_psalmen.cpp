#include "analysis/ui/form_psalmen.h"

#include "analysis/ui/comuni.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/casella_intero.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/combo_conti.h"
#include "cashbook/ui/form_pscheda.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

constexpr quint32 verde = 0x008000;
constexpr quint32 rosso = 0x0000FF;
constexpr quint32 fondoTotale = 0xF5F1F1;

}  // namespace

TFormpSalMen::TFormpSalMen(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormpSalMen"_s);
    setWindowTitle(u"Saldi Mensili"_s);
    new shell::ui::ContrattoFinestra(this, u"FormpSalMen"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
                                     u"prima_nota\\saldi_mt.html"_s);
    m_conto = new QComboBox(this);
    m_conto->setObjectName(u"ComboBox1"_s);
    m_conto->setMaxVisibleItems(22);
    m_conto->setMinimumContentsLength(24);
    m_periodo = new QComboBox(this);
    m_periodo->setObjectName(u"ComboBox2"_s);
    m_periodo->addItems({u"Mensile"_s, u"Trimestrale"_s});
    m_anno = new base::ui::CasellaIntero(this);
    m_anno->setObjectName(u"SpinEdit1"_s);
    m_anno->setRange(1, 9999);
    m_anno->setGroupSeparatorShown(false);
    // A year counts once typed in full (Enter, leaving the box) or stepped, not at each digit.
    m_anno->setKeyboardTracking(false);

    auto* alto = new QHBoxLayout;
    alto->addWidget(new QLabel(u"Conto"_s, this));
    alto->addWidget(m_conto, 1);
    alto->addWidget(m_periodo);
    alto->addWidget(new QLabel(u"Anno"_s, this));
    alto->addWidget(m_anno);

    creaGriglia();
    connect(m_griglia, &QTableWidget::cellClicked, this, &TFormpSalMen::JvSgClick);
    connect(m_griglia, &QTableWidget::currentCellChanged, this, &TFormpSalMen::JvSgClick);

    auto* basso = new QHBoxLayout;
    // No default button: Enter on a month keeps the month and the figures shown.
    QPushButton* calcola = pulsante(this, basso, u"BitBtn1"_s, u"&Calcola"_s);
    connect(calcola, &QPushButton::clicked, this, &TFormpSalMen::BitBtn1Click);
    pulsanteCalcolatrice(this, basso);
    connect(pulsante(this, basso, u"BitBtn3"_s, u"Stampa"_s), &QPushButton::clicked, this,
            &TFormpSalMen::BitBtn3Click);
    m_scheda = pulsante(this, basso, u"JvXPButton1"_s, u"Scheda"_s);
    connect(m_scheda, &QPushButton::clicked, this, &TFormpSalMen::JvXPButton1Click);
    basso->addStretch();
    pulsanteAiuto(this, basso, u"BitBtn4"_s);
    connect(pulsante(this, basso, u"BitBtn2"_s, u"Chiudi"_s), &QPushButton::clicked, this,
            &QDialog::reject);
    // A change computes; the item already shown chosen again keeps the month chosen.
    connect(m_periodo, &QComboBox::currentIndexChanged, this, &TFormpSalMen::sceltaCambiata);
    // The grid and its printout name the account and the year: a change of either computes,
    // so no figures stand under a heading that is not theirs.
    connect(m_conto, &QComboBox::currentIndexChanged, this, &TFormpSalMen::sceltaCambiata);
    connect(m_anno, &QSpinBox::valueChanged, this, &TFormpSalMen::sceltaCambiata);

    auto* v = new QVBoxLayout(this);
    v->addLayout(alto);
    v->addWidget(m_griglia, 1);
    v->addLayout(basso);
    resize(640, 440);
}

void TFormpSalMen::creaGriglia()
{
    auto* griglia = new base::ui::GrigliaModificabile(13, 5, this);
    m_griglia = griglia;
    m_griglia->setObjectName(u"JvSg"_s);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0, the period, is drawn as a cell of its row, not as a heading; it is a fixed
    // column all the same: a click or a key never puts the cursor on it.
    report::ui::impostaParteFissa(m_griglia, 1, 0);
    m_griglia->setProperty("colonneFisse", 1);
    // A double click on the period opens its month too, the cursor staying off the period.
    griglia->doppioClic = [this](const QModelIndex& cella) {
        m_griglia->setCurrentCell(cella.row(), std::max(cella.column(), 1));
        JvSgDblClick();
        return true;
    };
    m_griglia->verticalHeader()->setDefaultSectionSize(23);
    m_griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto* delegato = new report::ui::DelegatoGriglia(m_griglia);
    delegato->colonneFisse = 0;
    delegato->stile = [this](int col, int riga) {
        report::ui::StileCella s;
        const report::ui::GrigliaWidget g(m_griglia);
        if (col == 1)
            s.testo = verde;
        else if (col == 2)
            s.testo = rosso;
        else if (col >= 3)
            s.testo = base::ColoreImporto(g.cell(col, riga));
        s.sfondo = riga % 2 == 1 ? 0xFFFFFF : base::impostazioni().ColoreClienti;
        if (riga == g.rowCount() - 1)
            s.sfondo = fondoTotale;
        if (col == 0 || col == 4)
            s.sfondo = base::LuminositaColore(s.sfondo, -3);
        s.centro = riga == 0 || col == 0;
        s.destro = riga > 0 && col >= 1;
        return s;
    };
    m_griglia->setItemDelegate(delegato);
}

bool TFormpSalMen::trimestrale() const
{
    return m_periodo->currentIndex() == 1;
}

void TFormpSalMen::prepara()
{
    const cashbook::StatoContoAttivo& c = cashbook::statoContoAttivo();
    m_calcolato = cashbook::contoAttivo();
    cashbook::ui::CaricaContiCombo(m_conto, false);
    larghezzeColonne();
    (void)cashbook::ui::SelezionaTestoCombo(c.DesContoAttivo, m_conto);
    m_periodo->setCurrentIndex(0);
    m_griglia->setFocus();
    m_anno->setValue(c.AnnoAttivo);
    report::ui::GrigliaWidget g(m_griglia);
    const QStringList testa = intestazioneSaldiMensili(false);
    for (int col = 1; col < 5; ++col)
        g.setCell(col, 0, testa[col]);
    CalcolaSaldiMensili();
    AggiornaPulsanteScheda();
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Saldi Mensili"_s));
    m_pronta = true;
}

void TFormpSalMen::sceltaCambiata()
{
    if (m_pronta)
        BitBtn1Click();
}

void TFormpSalMen::CalcolaSaldiMensili()
{
    // An account the list no longer holds leaves the last one computed.
    if (cashbook::Conto c = cashbook::contoDaDescrizione(m_conto->currentText()); c.valido())
        m_calcolato = std::move(c);
    {
        const base::ui::CursoreAttesa attesa;
        m_annoCalcolato = m_anno->value();
        const SaldiAnno s = analysis::CalcolaSaldiMensili(m_calcolato, m_annoCalcolato);
        report::ui::GrigliaWidget g(m_griglia);
        RiempiSaldiMensili(g, s, trimestrale());
    }
    AggiornaPulsanteScheda();
}

void TFormpSalMen::AggiornaPulsanteScheda()
{
    const int riga = report::ui::GrigliaWidget(m_griglia).row();
    const bool visibile = !trimestrale() && riga >= 1 && riga <= 12;
    m_scheda->setVisible(visibile);
    if (!visibile)
        return;
    cashbook::StatoContoAttivo& c = cashbook::statoContoAttivo();
    c.MeseAttivo = riga;
    c.AnnoAttivo = m_annoCalcolato;
    if (m_calcolato.schedaUnica) {
        m_scheda->setText(u"Vis. Scheda di P.N."_s);
        m_scheda->setToolTip(u"Visualizza la scheda di Prima Nota"_s);
    } else {
        m_scheda->setText(u"Vis. P.N. di "_s + base::NomeMese(riga));
        m_scheda->setToolTip(u"Visualizza la scheda di Prima Nota del mese di "_s +
                             base::NomeMese(riga));
    }
}

void TFormpSalMen::BitBtn1Click()
{
    // A year typed and not yet left (Alt+C keeps the focus in the box) is the year computed;
    // one that does not read computes nothing.
    {
        const QSignalBlocker b(m_anno);
        if (!m_anno->prendiTesto())
            return;
    }
    AggiornaPulsanteScheda();
    CalcolaSaldiMensili();
}

void TFormpSalMen::JvSgClick()
{
    AggiornaPulsanteScheda();
    m_griglia->viewport()->update();
}

void TFormpSalMen::JvSgDblClick()
{
    const int riga = report::ui::GrigliaWidget(m_griglia).row();
    if (riga >= 1 && riga <= 12 && !m_scheda->isHidden())
        apriScheda();
}

void TFormpSalMen::JvXPButton1Click()
{
    apriScheda();
}

void TFormpSalMen::apriScheda()
{
    AggiornaPulsanteScheda();
    // The sheet works on the active account: the one computed becomes active for it.
    if (m_calcolato.valido())
        cashbook::AttivaContoDaDescrizione(m_calcolato.descrizione);
    if (cashbook::ui::ApriSchedaMensile())
        CalcolaSaldiMensili();
}

void TFormpSalMen::BitBtn3Click()
{
    report::ui::GrigliaWidget g(m_griglia);
    // The heading names what the figures are of.
    StampaSaldiMensili(g, m_annoCalcolato, m_calcolato.descrizione);
}

void TFormpSalMen::larghezzeColonne()
{
    const int w = m_griglia->viewport()->width() / 5 - 1;
    for (int c = 0; c < 5; ++c)
        m_griglia->setColumnWidth(c, w);
}

void TFormpSalMen::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    larghezzeColonne();
}

void TFormpSalMen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    report::ui::ImpostaGrigliaJvSg(m_griglia);
    larghezzeColonne();
}

void ApriSaldiMensili()
{
    if (!shell::AccessoModulo(13, false, true))
        return;
    base::ui::entryPoint([] {
        const cashbook::ContoAttivoScope copia;
        TFormpSalMen finestra(QApplication::activeWindow());
        finestra.prepara();
        finestra.exec();
    });
}

}  // namespace analysis::ui

/*
 * Builds the period-and-accounts controls shared by several windows and moves their state in and
 * out. crea creates the widgets, the two layouts the window places, and the connections for the
 * period combo and the selection buttons; every other method uses the pointers it sets, so it must
 * run first. caricaConti fills the combo and then builds the tickable list from it. applica and
 * memoria move the period between the controls and a MemoriaPeriodo, and leggi copies it into a
 * PeriodoConti. annoIntero turns the chosen year into the two dates before a computation. The free
 * helpers read dates, convert them to day counts, lay the list out in columns and keep its ticks
 * as S/N strings.
 */
#include "analysis/ui/pannello_periodo.h"

#include "analysis/periodo_conti.h"
#include "base/date.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/ui/campo_data.h"
#include "base/ui/casella_intero.h"
#include "base/ui/controlli_comuni.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/combo_conti.h"
#include "report/ui/controlli_ui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

// Day zero of the day counts, which makes giorniData and dataGiorni inverses: 31/12/1899 is day 1
// and 29/12/1899 is day -1.
const QDate origine(1899, 12, 30);

// Used by Seleziona and Deseleziona on every item of the list.
void spuntaTutte(QListWidget* lista, Qt::CheckState stato)
{
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(stato);
}

/// Lays the account list out in columns again whenever it is resized.
class ColonneLista final : public QObject {
public:
    // Parented to the list, so it is destroyed with the list and needs no other owner.
    ColonneLista(QListWidget* lista, int larghezza, int vociPerColonna)
        : QObject(lista), m_lista(lista), m_larghezza(larghezza), m_voci(vociPerColonna)
    {
        lista->installEventFilter(this);
    }

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // The column count and the grid width both depend on the list's width, so every resize
        // recomputes them.
        if (oggetto == m_lista && evento->type() == QEvent::Resize)
            colonneListaConti(m_lista, m_larghezza, m_voci);
        // Returning false lets the resize still reach the list itself.
        return false;
    }

private:
    QListWidget* m_lista;
    int m_larghezza;
    int m_voci;
};

}  // namespace

QDateEdit* campoData(QWidget* padre, const QString& nome)
{
    auto* d = new base::ui::CampoData(padre);
    d->setObjectName(nome);
    return d;
}

QComboBox* comboPeriodo(QWidget* padre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(u"ComboBox_Per"_s);
    // Index 0 is this placeholder and the months take 1 to 12, so a month's index equals its
    // number; the quarters follow at 13 to 16, then "Intero Anno" at 17 and the remaining entries
    // up to 24.
    c->addItem(u"  < Periodo >"_s);
    for (int m = 1; m <= 12; ++m)
        c->addItem(base::NomeMese(m));
    c->addItems({u"I° Trimestre"_s, u"II° Trimestre"_s, u"III° Trimestre"_s, u"IV° Trimestre"_s,
                 u"Intero Anno"_s, u"Avantieri"_s, u"Ieri"_s, u"Oggi"_s, u"Domani "_s,
                 u"Dopodomani"_s, u"Ultimo Anno"_s, u"Anno Precedente"_s});
    return c;
}

void leggiDate(const QDateEdit* dal, const QDateEdit* al, int& d1, int& m1, int& y1, int& d2,
               int& m2, int& y2)
{
    const QDate inizio = dal->date();
    const QDate fine = al->date();
    d1 = inizio.day();
    m1 = inizio.month();
    y1 = inizio.year();
    d2 = fine.day();
    m2 = fine.month();
    y2 = fine.year();
}

qint64 giorniData(const QDateEdit* campo)
{
    return origine.daysTo(campo->date());
}

QDate dataGiorni(qint64 giorni)
{
    return origine.addDays(giorni);
}

void aggiungiSpuntabile(QListWidget* lista, const QString& testo)
{
    auto* voce = new QListWidgetItem(testo, lista);
    voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
    // Setting a check state explicitly is what makes the item show its check box.
    voce->setCheckState(Qt::Unchecked);
}

// Appends without clearing, so voci and spuntati stay aligned index by index only if they come in
// equally long.
void leggiLista(const QListWidget* lista, QStringList& voci, std::vector<bool>& spuntati)
{
    for (int i = 0; i < lista->count(); ++i) {
        voci << lista->item(i)->text();
        spuntati.push_back(lista->item(i)->checkState() == Qt::Checked);
    }
}

QString spunteLista(const QListWidget* lista)
{
    QString s;
    for (int i = 0; i < lista->count(); ++i)
        s += lista->item(i)->checkState() == Qt::Checked ? u'S' : u'N';
    return s;
}

void applicaSpunteLista(QListWidget* lista, const QString& spunte)
{
    for (int i = 0; i < lista->count(); ++i) {
        // A short string unticks the rest, and extra characters are ignored: "S" on three items
        // ticks only the first.
        const QChar s = i < spunte.size() ? spunte[i] : u'N';
        lista->item(i)->setCheckState(s == u'S' || s == u's' ? Qt::Checked : Qt::Unchecked);
    }
}

void PannelloPeriodoConti::crea(QWidget* finestra, const OpzioniPannello& o)
{
    conto = new QComboBox(finestra);
    conto->setObjectName(u"ComboBox1"_s);
    conto->setMinimumContentsLength(o.larghezzaConto);
    perAnno = new QRadioButton(u"anno"_s, finestra);
    perAnno->setObjectName(u"RadioButton_anno"_s);
    anno = new base::ui::CasellaIntero(finestra);
    anno->setObjectName(u"SpinEdit_anno"_s);
    // The range keeps the year within 1 to 9999, and with the group separator hidden the year
    // shows as plain digits.
    anno->setRange(1, 9999);
    anno->setGroupSeparatorShown(false);
    perPeriodo = new QRadioButton(u"dal ..."_s, finestra);
    perPeriodo->setObjectName(u"RadioButton_dal"_s);
    // A group of their own: loose, a click on the one chosen took it off whenever the window
    // holds another chosen radio button in a box, which Qt counts among its siblings.
    auto* periodoScelto = new QButtonGroup(finestra);
    periodoScelto->addButton(perAnno);
    periodoScelto->addButton(perPeriodo);
    dal = campoData(finestra, u"DateTimePicker_dal"_s);
    labelAl = new QLabel(o.testoAl, finestra);
    labelAl->setObjectName(u"Label_al"_s);
    al = campoData(finestra, u"DateTimePicker_al"_s);
    periodo = comboPeriodo(finestra);
    // The labels are created in day, month, year order; clicDataLavoro relies on this order for
    // the number it passes.
    const QStringList nomiData{u"Label7_gg"_s, u"Label7_mm"_s, u"Label7_aa"_s};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(finestra);
        l->setObjectName(nomiData[i]);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(finestra);
        dataLavoro[std::size_t(i)] = l;
    }
    altri = base::ui::makeCheckBox(finestra, o.nomeAltri, u"e sui conti "_s);
    tutti = base::ui::makeCheckBox(finestra, o.nomeTutti, u"su tutti i conti"_s);
    lista = new QListWidget(finestra);
    lista->setObjectName(u"CheckListBox1"_s);
    lista->setMaximumHeight(o.altezzaLista);
    // Kept so caricaConti can lay the list out itself after filling it, because no resize may
    // follow.
    m_larghezzaColonneLista = o.larghezzaColonneLista;
    m_vociPerColonna = o.vociPerColonna;
    // Owned by the list through its QObject parent, so the pointer is not kept.
    new ColonneLista(lista, o.larghezzaColonneLista, o.vociPerColonna);
    seleziona = base::ui::makeButton(finestra, u"Button_Sel"_s, u"Seleziona"_s);
    deseleziona = base::ui::makeButton(finestra, u"Button_Des"_s, u"Deseleziona"_s);

    m_riga = new QHBoxLayout;
    // Stretch factor 1 gives the account combo the row's spare width.
    m_riga->addWidget(conto, 1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{perAnno, anno, perPeriodo, dal, labelAl, al, periodo})
        m_riga->addWidget(w);
    for (QLabel* l : dataLavoro)
        m_riga->addWidget(l);
    m_conti = new QVBoxLayout;
    auto* contiAlto = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{altri, tutti, seleziona, deseleziona})
        contiAlto->addWidget(w);
    contiAlto->addStretch();
    m_conti->addLayout(contiAlto);
    m_conti->addWidget(lista);

    // Each connection has finestra as context, so it ends with the window; the lambdas capture
    // this, so the panel has to stay alive as long as the window can emit these signals.
    QObject::connect(periodo, &QComboBox::activated, finestra,
                     [this] { report::ui::ImpostaPeriodoDaCombo(dal, al, periodo, 0); });
    QObject::connect(seleziona, &QPushButton::clicked, finestra,
                     [this] { spuntaTutte(lista, Qt::Checked); });
    QObject::connect(deseleziona, &QPushButton::clicked, finestra,
                     [this] { spuntaTutte(lista, Qt::Unchecked); });
}

void PannelloPeriodoConti::caricaConti()
{
    // The list is built from the combo's items in the same order, and it is appended to without
    // being cleared first.
    cashbook::ui::CaricaContiCombo(conto, false);
    for (int i = 0; i < conto->count(); ++i)
        aggiungiSpuntabile(lista, conto->itemText(i));
    // Laid out here because ColonneLista reacts only to resizes.
    colonneListaConti(lista, m_larghezzaColonneLista, m_vociPerColonna);
    (void)cashbook::ui::SelezionaTestoCombo(cashbook::statoContoAttivo().DesContoAttivo, conto);
}

void PannelloPeriodoConti::mostraDataLavoro()
{
    const base::StatoDate& d = base::statoDate();
    // The day text gets one space on each side.
    dataLavoro[0]->setText(u' ' + base::DueCifre(d.GiornoLavoro) + u' ');
    dataLavoro[1]->setText(base::NomeMese(d.MeseLavoro));
    dataLavoro[2]->setText(QString::number(d.AnnoLavoro));
}

void PannelloPeriodoConti::applica(const MemoriaPeriodo& m)
{
    anno->setValue(m.anno);
    // Read back from the box rather than taken from m.anno, so it holds the value the box
    // accepted.
    m_annoPreso = anno->value();
    perAnno->setChecked(m.perAnno);
    // Both buttons are set explicitly, although they share an exclusive group.
    perPeriodo->setChecked(!m.perAnno);
    dal->setDate(m.dal);
    al->setDate(m.al);
}

MemoriaPeriodo PannelloPeriodoConti::memoria() const
{
    // A memory read from the controls is always marked valid.
    return {true, dal->date(), al->date(), anno->value(), perAnno->isChecked()};
}

bool PannelloPeriodoConti::annoIntero()
{
    // In "dal ..." mode the dates stay as the user set them; only year mode rewrites them.
    if (!perAnno->isChecked())
        return true;
    // The year typed and not yet left (a shortcut keeps the focus in the box) is the one read.
    if (!anno->prendiTesto())
        return false;
    const QDate inizio(anno->value(), 1, 1);
    // The date boxes would take the first day they can show, and the period would not be the
    // year the box shows.
    if (inizio < dal->minimumDate() || QDate(anno->value(), 12, 31) > al->maximumDate()) {
        const QString testo = u"01/01/"_s + QString::number(anno->value());
        // m_annoPreso is 0 until a year has been taken; until then the refused value stays in the
        // box.
        if (m_annoPreso > 0)
            anno->setValue(m_annoPreso);
        base::MostraErrore(u"Data \""_s + testo + u"\" errata"_s);
        return false;
    }
    // A year of 2023, for example, gives the period 01/01/2023 to 31/12/2023.
    dal->setDate(inizio);
    al->setDate(QDate(anno->value(), 12, 31));
    m_annoPreso = anno->value();
    return true;
}

void PannelloPeriodoConti::periodoVisibile()
{
    const bool perAnni = perAnno->isChecked();
    anno->setVisible(perAnni);
    for (QWidget* w : std::initializer_list<QWidget*>{dal, labelAl, al, periodo})
        w->setVisible(!perAnni);
    for (QLabel* l : dataLavoro)
        l->setVisible(!perAnni);
}

void PannelloPeriodoConti::leggi(PeriodoConti& p) const
{
    // Fills d1, m1, y1 from dal and d2, m2, y2 from al.
    leggiPeriodo(dal, al, p);
    p.contoPrincipale = conto->currentText();
    p.altriConti = altri->isChecked();
    p.tuttiConti = tutti->isChecked();
    // leggiLista appends, so p should come in with conti and spuntati empty.
    leggiLista(lista, p.conti, p.spuntati);
}

bool PannelloPeriodoConti::clicDataLavoro(QObject* oggetto, QEvent* evento)
{
    // Only presses are handled, so a label acts on the press, not on the release.
    if (evento->type() != QEvent::MouseButtonPress)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (oggetto == dataLavoro[std::size_t(i)]) {
            // Passes 1 for the day label, 2 for the month and 3 for the year, by their position in
            // dataLavoro.
            report::ui::ImpostaPeriodoDate(dal, al, i + 1);
            return true;
        }
    }
    return false;
}

void colonneListaConti(QListWidget* lista, int larghezza, int vociPerColonna)
{
    const int w = lista->width();
    int colonne = 1;
    // Example: a width of 500, larghezza 222, 30 items and 9 per column give min(500/222+1 = 3,
    // 30/9+1 = 4) = 3 columns; nine items or fewer always stay in one column.
    if (lista->count() > 9 && w > larghezza)
        colonne = std::min(w / larghezza + 1, int(lista->count()) / vociPerColonna + 1);
    // Top-to-bottom flow makes the wrapping fill columns rather than rows.
    lista->setFlow(QListView::TopToBottom);
    // Items fill a column down to the list's foot, then the next one, each a share of the width.
    lista->setWrapping(colonne > 1);
    // Each cell is the contents width divided by the column count and one row's height plus 2; row
    // 0 exists here because more than nine items are needed for more than one column. An empty
    // QSize returns to default item sizing.
    lista->setGridSize(
        colonne > 1 ? QSize(lista->contentsRect().width() / colonne, lista->sizeHintForRow(0) + 2)
                    : QSize());
}

}  // namespace analysis::ui

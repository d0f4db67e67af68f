/*
 * A read-only dialog shows an electronic invoice's lines and its VAT summary in two tables, filled
 * once in the constructor from a FatturaFE. Helpers build tables that cannot be edited and select
 * whole rows, and add items with numeric cells right-aligned. ApriDettaglioFE runs the dialog
 * modally on the stack and returns when it is closed.
 */
#include "docprint/ui/form_dettaglio_fe.h"

#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "shell/ui/contratto_finestra.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// Amounts with two decimals; quantities and unit prices keep what they hold.
QString importo(double x)
{
    // Used for line totals, VAT rates and every amount of the summary.
    return base::FormattaNumero(12, false, x);
}

QString numero(double x)
{
    // Formatted without thousands separators, for quantities, unit prices and discount values.
    return base::FormattaSenzaMigliaia(x);
}

// The line's discounts and markups in the order they apply: "-10%", "+5%", an amount per unit.
QString sconti(const RigaFE& x)
{
    QStringList voci;
    for (const ScontoFE& sc : x.sconti) {
        // A markup is shown with "+", a discount with "-".
        const QChar segno = sc.maggiorazione ? u'+' : u'-';
        // A non-zero percentage wins; with a zero percentage the amount is shown instead, with no
        // "%".
        voci.append(sc.percentuale != 0 ? segno + numero(sc.percentuale) + u'%'
                                        : segno + numero(sc.importo));
    }
    // A line without discounts gives an empty cell.
    return voci.join(u' ');
}

QTableWidget* tabella(QWidget* parent, const QString& nome, const QStringList& intestazioni)
{
    auto* t = new QTableWidget(parent);
    t->setObjectName(nome);
    t->setColumnCount(int(intestazioni.size()));
    t->setHorizontalHeaderLabels(intestazioni);
    // Cells cannot be edited, and a click selects the whole row.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    return t;
}

void cella(QTableWidget* t, int r, int c, const QString& testo, bool destra = false)
{
    // setItem gives the table ownership of the item.
    auto* i = new QTableWidgetItem(testo);
    if (destra)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(r, c, i);
}

}  // namespace

TFormDettaglioFE::TFormDettaglioFE(const FatturaFE& fattura, const QString& descrizione,
                                   QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"FormDettaglioFE"_s);
    // Parented to the dialog, so it lives as long as the window.
    new shell::ui::ContrattoFinestra(this, u"FormDettaglioFE"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Dettaglio linee -> "_s + descrizione));
    auto* l = new QVBoxLayout(this);
    m_righe =
        tabella(this, u"StringGrid_Dett"_s,
                {u"N. Linea"_s, u"Descrizione"_s, u"Quantità"_s, u"U.M."_s, u"Prezzo Unitario"_s,
                 u"Sconti"_s, u"Prezzo Totale"_s, u"Aliquota IVA"_s, u"Natura"_s});
    m_righe->setRowCount(int(fattura.righe.size()));
    for (int r = 0; r < int(fattura.righe.size()); ++r) {
        const RigaFE& x = fattura.righe[std::size_t(r)];
        // Line numbers count from 1, whatever the invoice's own numbering.
        cella(m_righe, r, 0, QString::number(r + 1), true);
        // The article code the line carries, in front as the printed invoice shows it.
        cella(m_righe, r, 1,
              x.codiceValore.isEmpty() ? x.descrizione : x.codiceValore + u' ' + x.descrizione);
        // A zero quantity leaves the cell blank rather than showing 0.
        cella(m_righe, r, 2, x.quantita == 0 ? QString() : numero(x.quantita), true);
        cella(m_righe, r, 3, x.unitaMisura);
        cella(m_righe, r, 4, numero(x.prezzoUnitario), true);
        cella(m_righe, r, 5, sconti(x), true);
        cella(m_righe, r, 6, importo(x.prezzoTotale), true);
        // The rate is shown with the amount format, two decimals.
        cella(m_righe, r, 7, importo(x.aliquota), true);
        cella(m_righe, r, 8, x.natura);
    }
    m_righe->resizeColumnsToContents();
    // The description column takes the spare width; the others stay fitted to their contents.
    m_righe->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Stretch factors 3 and 1 give the lines table three quarters of the spare height.
    l->addWidget(m_righe, 3);
    auto* etichetta = new QLabel(u"Riepilogo IVA"_s, this);
    l->addWidget(etichetta);
    m_riepilogo =
        tabella(this, u"StringGrid_Riep"_s,
                {u"Aliquota IVA"_s, u"Natura"_s, u"Imponibile"_s, u"Imposta"_s, u"Esigibilità"_s});
    m_riepilogo->setRowCount(int(fattura.riepilogo.size()));
    for (int r = 0; r < int(fattura.riepilogo.size()); ++r) {
        const RiepilogoFE& x = fattura.riepilogo[std::size_t(r)];
        cella(m_riepilogo, r, 0, importo(x.aliquota), true);
        cella(m_riepilogo, r, 1, x.natura);
        cella(m_riepilogo, r, 2, importo(x.imponibile), true);
        cella(m_riepilogo, r, 3, importo(x.imposta), true);
        cella(m_riepilogo, r, 4, x.esigibilita);
    }
    m_riepilogo->resizeColumnsToContents();
    l->addWidget(m_riepilogo, 1);
    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    QPushButton* chiudi = base::ui::makeButton(this, u"BitBtn_Chiudi"_s, u"Chiudi"_s);
    // As the default button, Enter also closes the dialog.
    chiudi->setDefault(true);
    riga->addWidget(chiudi);
    l->addLayout(riga);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 480);
}

void ApriDettaglioFE(const FatturaFE& fattura, const QString& descrizione, QWidget* parent)
{
    // The dialog is shown modally, its result is ignored, and it is destroyed on return.
    TFormDettaglioFE f(fattura, descrizione, parent);
    f.exec();
}

}  // namespace docprint::ui

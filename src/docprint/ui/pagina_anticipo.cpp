/*
 * Shows and edits an invoice's advance instalments: a register combo, a payment-terms code, a grid
 * of RigheRateAnticipo rows by five columns, and buttons to compute, post and view instalments.
 * The owner supplies the registers through impostaRegistri and the document through
 * impostaDocumento; MostraAnticipoFatture then shows the header's code, number, date and total and
 * loads the document's own instalments. Instalments can also come from CalcolaRate on the code and
 * total, or from typing, where each changed cell is tidied when it is left. rate() reads the grid
 * back for RiportaRate, and scegliCodice and visualizza are optional callbacks set by the owner.
 */
#include "docprint/ui/pagina_anticipo.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/griglia_modificabile.h"
#include "report/ui/griglia_widget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace docprint::ui {

PaginaAnticipo::PaginaAnticipo(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TabSheet3"_s);
    m_registro = new QComboBox(this);
    m_registro->setObjectName(u"ComboBox1"_s);
    m_registro->setMinimumWidth(200);
    m_codice = new QLineEdit(this);
    m_codice->setObjectName(u"Edit1"_s);
    m_codice->setMaximumWidth(100);
    // See eventFilter: Enter is swallowed in this box.
    m_codice->installEventFilter(this);
    m_sceltaCodice = new QToolButton(this);
    m_sceltaCodice->setObjectName(u"SpeedButton3"_s);
    m_sceltaCodice->setText(u"..."_s);
    m_sceltaCodice->setToolTip(u"Codice Scadenze"_s);
    // A speed button: a click, never the focus (Enter would reach the dialog's command).
    m_sceltaCodice->setFocusPolicy(Qt::NoFocus);
    auto* calcolo = new QGroupBox(u" Calcolo rate "_s, this);
    calcolo->setObjectName(u"RadioGroup2"_s);
    m_automatico = new QRadioButton(u"automatico "_s, calcolo);
    m_automatico->setObjectName(u"RadioGroup2_0"_s);
    m_manuale = new QRadioButton(u"manuale"_s, calcolo);
    m_manuale->setObjectName(u"RadioGroup2_1"_s);
    // Automatic is the default, so Calcola starts hidden once aggiornaCalcola runs.
    m_automatico->setChecked(true);
    auto* cl = new QHBoxLayout(calcolo);
    cl->addWidget(m_automatico);
    cl->addWidget(m_manuale);
    m_calcola = base::ui::makeButton(this, u"Button3"_s, u"Calcola"_s);
    base::ui::tieniPosto({m_calcola});
    m_label6 = new QLabel(this);
    m_label6->setObjectName(u"Label6"_s);
    m_label7 = new QLabel(this);
    m_label7->setObjectName(u"Label7"_s);
    m_label8 = new QLabel(this);
    m_label8->setObjectName(u"Label8"_s);
    // Columns are number, weekday, date, amount and paid mark; riempi makes the first two
    // read-only and derives the weekday from the date.
    auto* griglia = new base::ui::GrigliaModificabile(RigheRateAnticipo, 5, this);
    m_griglia = griglia;
    m_griglia->setObjectName(u"StringGrid2"_s);
    m_griglia->setHorizontalHeaderLabels({u"Rata"_s, QString(), u"Data"_s, u"Importo"_s, u"P"_s});
    report::ui::ImpostaGrigliaSg(m_griglia);
    m_griglia->verticalHeader()->hide();
    m_griglia->horizontalHeader()->setStretchLastSection(false);
    // White and customers' colour by turns, the paid column three units darker; the date
    // navy, the amount maroon and right-aligned, the paid mark red.
    auto* delegato = new report::ui::DelegatoGriglia(m_griglia);
    delegato->colonneFisse = 2;
    delegato->stile = [](int colonna, int riga) {
        report::ui::StileCella s;
        // Row 0 takes the customers' colour and row 1 is white, alternating from there.
        s.sfondo = riga % 2 == 1 ? 0xFFFFFFu : base::impostazioni().ColoreClienti;
        if (colonna == 4)
            s.sfondo = base::LuminositaColore(s.sfondo, -3);
        s.testo = colonna == 2   ? 0x800000u
                  : colonna == 3 ? 0x000080u
                  : colonna == 4 ? 0x0000FFu
                                 : 0;
        s.destro = colonna == 3 && riga > 0;
        return s;
    };
    m_griglia->setItemDelegate(delegato);
    // A date or an amount typed is tidied once its editor is closed: its message may take the
    // focus.
    griglia->regole = [this](const base::ui::CellaLasciata& c) {
        // Only a cell whose text changed is tidied; returning true always lets the cursor leave.
        if (c.cambiata)
            uscitaCella(c.cella.row(), c.cella.column());
        return true;
    };
    // From the amount or the mark to the next row's date; elsewhere, and on the last row, to
    // the next column (none after the mark: the cursor stays).
    griglia->dopoInvio = [this](const QModelIndex& c) {
        // From column 0 or 1 the cursor goes to column 2; Enter on row 3's amount goes to row 4's
        // date; on the last row the amount goes to the mark, and from the mark the target column 5
        // does not exist.
        if (c.column() > 2 && c.row() + 1 < m_griglia->rowCount())
            return m_griglia->model()->index(c.row() + 1, 2);
        return c.siblingAtColumn(std::max(c.column() + 1, 2));
    };
    m_riporta = base::ui::makeButton(this, u"JvXPButton1"_s, u"Riporta Scadenze"_s);
    m_visualizza = base::ui::makeButton(this, u"JvXPButton2"_s, u"Visualizza"_s);

    auto* alto = new QHBoxLayout;
    alto->addWidget(new QLabel(u"Scadenzario"_s, this));
    alto->addWidget(m_registro);
    alto->addWidget(new QLabel(u"Codice Scadenze"_s, this));
    alto->addWidget(m_codice);
    alto->addWidget(m_sceltaCodice);
    alto->addWidget(calcolo);
    alto->addWidget(m_calcola);
    alto->addStretch();
    auto* basso = new QHBoxLayout;
    basso->addWidget(m_riporta);
    basso->addWidget(m_visualizza);
    basso->addStretch();
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(alto);
    colonna->addWidget(m_label6);
    colonna->addWidget(m_label7);
    colonna->addWidget(m_label8);
    colonna->addWidget(m_griglia, 1);
    colonna->addLayout(basso);

    // The radio buttons are exclusive, so this fires on every switch between automatic and manual.
    connect(m_manuale, &QRadioButton::toggled, this, [this] { aggiornaCalcola(); });
    connect(m_calcola, &QPushButton::clicked, this, [this] { CalcolaRate(); });
    connect(m_sceltaCodice, &QToolButton::clicked, this, [this] { ScegliCodiceScadenze(); });
    connect(m_riporta, &QPushButton::clicked, this, [this] { RiportaScadenze(); });
    connect(m_visualizza, &QPushButton::clicked, this, [this] { VisualizzaScadenzario(); });
    aggiornaCalcola();
    // The grid starts with blank rows until a document or a computation fills it.
    riempi(std::vector<RataAnticipo>(RigheRateAnticipo));
}

void PaginaAnticipo::aggiornaCalcola()
{
    m_calcola->setVisible(m_manuale->isChecked());
}

void PaginaAnticipo::impostaRegistri(const std::vector<docstore::CodS>& registri, int indice)
{
    // The list is kept so ScadenzarioSelezionato can find a register's code by its description; an
    // out-of-range indice selects the first.
    m_registri = registri;
    m_registro->clear();
    for (const docstore::CodS& r : registri)
        m_registro->addItem(r.Descr);
    m_registro->setCurrentIndex(indice >= 0 && indice < m_registro->count() ? indice : 0);
}

int PaginaAnticipo::indiceRegistro() const
{
    // -1 when no registers were given.
    return m_registro->currentIndex();
}

void PaginaAnticipo::impostaDocumento(const docstore::Rec_TestFatt2v& testata,
                                      const QString& cliente, const QString& numero,
                                      const QString& etichetta)
{
    // Stored for MostraAnticipoFatture and RiportaScadenze; only the customer is shown at this
    // point.
    m_testata = testata;
    m_cliente = cliente;
    m_numero = numero;
    m_etichetta = etichetta;
    m_label6->setText(cliente);
}

void PaginaAnticipo::MostraAnticipoFatture()
{
    // A code of 0 is shown blank, matching CalcolaRate, which reads a blank code as 0.
    m_codice->setText(m_testata.COPASC9 == 0 ? QString() : QString::number(m_testata.COPASC9));
    m_label7->setText(u"Fattura N° "_s + m_numero + u" del "_s +
                      base::DataInTesto(m_testata.DGG, m_testata.DMM, m_testata.DAA));
    m_label8->setText(
        u"Totale Fattura "_s +
        base::FormattaNumero(base::impostazioni().TipoArrImporti, false, m_testata.TOT_FATTURA));
    RateDaDocumento();
}

void PaginaAnticipo::RateDaDocumento()
{
    // The namespace-qualified free function, not this member, turns the document's payload into
    // rows.
    riempi(docprint::RateDaDocumento(m_testata.sScadDoc));
}

void PaginaAnticipo::CalcolaRate()
{
    // A code that is no number is refused: read as 0 it would give one instalment on the
    // document date. A blank code is code 0.
    const QString testo = m_codice->text().trimmed();
    bool errore = false;
    const int codice = base::TestoInInteroErr(testo, errore);
    if (errore) {
        base::ErroreTrPiuTr(u"Valore numerico errato ("_s, testo, u")"_s);
        return;
    }
    riempi(docprint::CalcolaRate(m_testata.DGG, m_testata.DMM, m_testata.DAA, m_testata.TOT_FATTURA,
                                 codice));
}

void PaginaAnticipo::ScegliCodiceScadenze()
{
    if (!scegliCodice)
        return;
    QString codice = m_codice->text().trimmed();
    // The callback may replace codice in place; false means nothing was chosen and the page is
    // left as it is.
    if (!scegliCodice(codice))
        return;
    m_codice->setText(codice);
    // A chosen code recomputes the instalments at once, even in automatic mode.
    CalcolaRate();
}

void PaginaAnticipo::riempi(const std::vector<RataAnticipo>& rate)
{
    // Blocked so that replacing items does not look like user edits to the grid's cell handling.
    const QSignalBlocker b(m_griglia);
    for (int r = 0; r < RigheRateAnticipo; ++r) {
        // Rows beyond the list come out blank, and entries past RigheRateAnticipo are ignored.
        const RataAnticipo v = r < int(rate.size()) ? rate[std::size_t(r)] : RataAnticipo{};
        const QString testi[] = {QString::number(r + 1),
                                 v.data.isEmpty() ? QString() : base::NomeGiornoBreveTesto(v.data),
                                 v.data, v.importo, v.pagato};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(testi[c]);
            if (c < 2)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_griglia->setItem(r, c, item);
        }
    }
}

std::vector<RataAnticipo> PaginaAnticipo::rate() const
{
    // Always exactly RigheRateAnticipo entries, blank rows included; a missing item reads as empty
    // text.
    std::vector<RataAnticipo> r(RigheRateAnticipo);
    auto testo = [this](int riga, int c) {
        const QTableWidgetItem* i = m_griglia->item(riga, c);
        return i ? i->text() : QString();
    };
    for (int i = 0; i < RigheRateAnticipo; ++i)
        r[std::size_t(i)] = {testo(i, 2), testo(i, 3), testo(i, 4)};
    return r;
}

void PaginaAnticipo::uscitaCella(int riga, int colonna)
{
    QTableWidgetItem* item = m_griglia->item(riga, colonna);
    if (!item)
        return;
    // Blocked so that the setText calls below do not re-enter this handler.
    const QSignalBlocker b(m_griglia);
    if (colonna == 2) {
        // A text that is no date (letters, 31/11) is reported and stays as typed.
        const std::optional<QString> data = base::normalizzaDataCella(item->text());
        if (data)
            item->setText(*data);
        // An empty or unreadable date leaves the weekday blank; a valid one rewrites it from the
        // tidied date.
        if (QTableWidgetItem* giorno = m_griglia->item(riga, 1))
            giorno->setText(data && !data->isEmpty() ? base::NomeGiornoBreveTesto(*data)
                                                     : QString());
    } else if (colonna == 3) {
        // An amount that is no number is reported and stays as typed, not blanked as a 0.
        const int tipo = base::impostazioni().TipoArrScadenze;
        double x = 0;
        if (base::TestoInNumeroOk(item->text(), x, tipo))
            item->setText(base::FormattaNumero(tipo, true, x));
        else
            base::ErroreTrPiuTr(u"Valore numerico errato ("_s, item->text(), u")"_s);
    }
}

void PaginaAnticipo::larghezzeColonne()
{
    // For a 500-pixel viewport: number and weekday 60 each, date 150, mark 35, and the amount
    // takes the remaining 195, never less than 0.
    const int w = m_griglia->viewport()->width();
    const int stretta = int(w * 0.12);
    const int data = int(w * 0.3);
    const int pagato = int(w * 0.07);
    m_griglia->setColumnWidth(0, stretta);
    m_griglia->setColumnWidth(1, stretta);
    m_griglia->setColumnWidth(2, data);
    m_griglia->setColumnWidth(4, pagato);
    m_griglia->setColumnWidth(3, std::max(0, w - 2 * stretta - data - pagato));
}

void PaginaAnticipo::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    larghezzeColonne();
}

void PaginaAnticipo::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Also recomputed on show, when the viewport first gets its real width.
    larghezzeColonne();
}

bool PaginaAnticipo::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Enter in the code box stays there: it must not reach the dialog's default command, which
    // would print the invoice. The code is taken by "..." or "Calcola".
    if (oggetto == m_codice && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}

bool PaginaAnticipo::ScadenzarioSelezionato(QString& codice, QString& descrizione) const
{
    // Matched without regard to case against the descriptions, the first match winning; an empty
    // combo or an unlisted text falls through to the error.
    const QString scelto = m_registro->currentText().toUpper();
    for (const docstore::CodS& r : m_registri)
        if (r.Descr.toUpper() == scelto) {
            codice = base::InteroInCifreFisse(r.Codice, 4);
            descrizione = r.Descr;
            return true;
        }
    base::MostraErrore(u"Scadenzario non definito"_s);
    return false;
}

void PaginaAnticipo::RiportaScadenze()
{
    // No register chosen is no register: never the first one by default.
    QString codice;
    QString descrizione;
    if (!ScadenzarioSelezionato(codice, descrizione))
        return;
    // The register's own code: the list may skip numbers or hold them in another order.
    const EsitoRiporto e = RiportaRate(rate(), m_testata, m_cliente, m_etichetta, codice.toInt());
    // An unreadable amount stops the posting report and is the only message shown.
    if (!e.importoErrato.isEmpty()) {
        base::MostraErrore(u"Valore numerico errato ("_s + e.importoErrato + u")"_s);
        return;
    }
    // A partial post reports how many instalments were added; when nothing was added and nothing
    // failed, no message is shown.
    if (e.fallito)
        base::MostraErrore(u"Le Scadenze sono state riportate solo in parte ("_s +
                           QString::number(e.aggiunte) + u")"_s);
    else if (e.aggiunte > 0)
        base::MostraMessaggio(u"Le Scadenze sono state riportate"_s);
}

void PaginaAnticipo::VisualizzaScadenzario()
{
    QString codice;
    QString descrizione;
    // Nothing happens without a chosen register or without the owner's callback.
    if (!ScadenzarioSelezionato(codice, descrizione) || !visualizza)
        return;
    visualizza(codice, descrizione);
}

}  // namespace docprint::ui

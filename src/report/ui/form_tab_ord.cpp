/*
 * Builds the "Ordinamento Dati" dialog and the free functions that sort a grid's rows through it.
 * OrdinaDatiSg copies the caller's grid into the dialog's StringGrid1, clamps the column and row
 * bounds, and presets the controls. It then either runs ordina(true) at once or shows the dialog,
 * whose "Ordina" button runs ordina(false). ordina turns the chosen column kind into numeric and
 * date modes and calls report::OrdinaRigheGriglia with a progress reporter: the dialog's bar, the
 * wait window, or none. Only when that call reports success is ordinata set, and only then is the
 * copy written back into the caller's grid.
 */
#include "report/ui/form_tab_ord.h"

#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/entry_point.h"
#include "report/ordina.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_messaggio.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

// Creates a radio button inside the group box, gives it an object name and appends it to the
// group's column; the caller keeps the returned pointer in its array.
QRadioButton* voce(QWidget* gruppo, QVBoxLayout* righe, const QString& nome, const QString& testo)
{
    auto* r = new QRadioButton(testo, gruppo);
    r->setObjectName(nome);
    righe->addWidget(r);
    return r;
}

// Changes only the WindowText role, on a copy of the label's palette, so only the text colour
// changes.
void colora(QLabel* etichetta, Qt::GlobalColor colore)
{
    QPalette p = etichetta->palette();
    p.setColor(QPalette::WindowText, colore);
    etichetta->setPalette(p);
}

// The dialog's bar.
class BarraOrdinamento final : public report::ProgressoOrdinamento {
public:
    // Reports progress to the dialog's own bar, which stays hidden until the first inizio call.
    explicit BarraOrdinamento(QProgressBar* barra) : m_barra(barra) {}
    void inizio(int totale) override
    {
        // The maximum is at least 1, so a sort of zero rows still has a valid range and fine() can
        // fill the bar.
        m_barra->setMaximum(std::max(totale, 1));
        m_barra->setValue(0);
        m_barra->show();
    }
    void avanza(int posizione) override
    {
        // A position past the total is capped at the maximum rather than overflowing the bar.
        m_barra->setValue(std::min(posizione, m_barra->maximum()));
    }
    void fine() override { m_barra->setValue(m_barra->maximum()); }

private:
    QProgressBar* m_barra;
};

// The wait window of a sort run at once.
class AttesaOrdinamento final : public report::ProgressoOrdinamento {
public:
    void inizio(int totale) override
    {
        // Kept so that each avanza call can show the position against the total.
        m_totale = totale;
        shell::ui::ApriAttesaTrBarra(u"Ordino Tabella"_s, true);
    }
    void avanza(int posizione) override
    {
        // The caption is translated again on each update, so the wait window follows the current
        // language.
        shell::ui::AggiornaAttesa(base::TraduciFrase(u"Ordino Tabella"_s), posizione, m_totale);
    }
    void fine() override { shell::ui::ChiudiAttesa(); }

private:
    int m_totale = 0;
};

}  // namespace

TFormTabOrd::TFormTabOrd(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormTabOrd"_s);
    setWindowTitle(u"Ordinamento Dati"_s);

    auto* layout = new QVBoxLayout(this);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(u"Label1"_s);
    m_label1->setTextFormat(Qt::PlainText);
    colora(m_label1, Qt::red);
    layout->addWidget(m_label1);

    auto* etichettaColonna = new QLabel(u"Colonna rispetto a cui ordinare:"_s, this);
    etichettaColonna->setObjectName(u"Label2"_s);
    layout->addWidget(etichettaColonna);
    m_comboBox1 = new QComboBox(this);
    m_comboBox1->setObjectName(u"ComboBox1"_s);
    m_comboBox1->setMaxVisibleItems(22);
    layout->addWidget(m_comboBox1);

    auto* gruppi = new QHBoxLayout;
    auto* tipo = new QGroupBox(u" Tipo colonna ..."_s, this);
    tipo->setObjectName(u"RadioGroup_Tp"_s);
    auto* righeTipo = new QVBoxLayout(tipo);
    m_radioGroupTp[0] = voce(tipo, righeTipo, u"RadioGroup_Tp0"_s, u"Alfanumerica"_s);
    m_radioGroupTp[1] = voce(tipo, righeTipo, u"RadioGroup_Tp1"_s, u"Numerica"_s);
    m_radioGroupTp[2] = voce(tipo, righeTipo, u"RadioGroup_Tp2"_s, u"Data (gg/mm/aaaa)"_s);
    m_radioGroupTp[3] = voce(tipo, righeTipo, u"RadioGroup_Tp3"_s, u"Auto"_s);
    gruppi->addWidget(tipo);
    auto* verso = new QGroupBox(u" Ordinamento della colonna ..."_s, this);
    verso->setObjectName(u"RadioGroup_Cre"_s);
    auto* righeVerso = new QVBoxLayout(verso);
    m_radioGroupCre[0] =
        voce(verso, righeVerso, u"RadioGroup_Cre0"_s, u"Decrescente  (9 - 1;   Z - A)"_s);
    m_radioGroupCre[1] =
        voce(verso, righeVerso, u"RadioGroup_Cre1"_s, u"Crescente  (1 - 9;   A - Z)"_s);
    m_radioGroupCre[2] = voce(verso, righeVerso, u"RadioGroup_Cre2"_s, u"Auto"_s);
    gruppi->addWidget(verso);
    layout->addLayout(gruppi);

    m_label4 = new QLabel(this);
    m_label4->setObjectName(u"Label4"_s);
    colora(m_label4, Qt::blue);
    layout->addWidget(m_label4);
    m_progressBar1 = new QProgressBar(this);
    m_progressBar1->setObjectName(u"ProgressBar1"_s);
    m_progressBar1->hide();
    layout->addWidget(m_progressBar1);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    m_bitBtnOrdina = new QPushButton(u"Ordina"_s, pannello);
    m_bitBtnOrdina->setObjectName(u"BitBtnOrdina"_s);
    m_bitBtnChiudi = new QPushButton(u"Chiudi"_s, pannello);
    m_bitBtnChiudi->setObjectName(u"BitBtnChiudi"_s);
    pannello->righe()->addStretch();
    pannello->righe()->addWidget(m_bitBtnOrdina);
    pannello->righe()->addWidget(m_bitBtnChiudi);
    layout->addWidget(pannello);

    // The sort runs inside entryPoint, and the dialog is then accepted whatever the sort reported.
    // Callers must test ordinata, not the result of exec, to know whether rows moved.
    connect(m_bitBtnOrdina, &QPushButton::clicked, this, [this] {
        base::ui::entryPoint([this] { ordina(false); });
        accept();
    });
    connect(m_bitBtnChiudi, &QPushButton::clicked, this, &QDialog::reject);

    new shell::ui::ContrattoFinestra(this, u"FormTabOrd"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa,
                                     u"utilita\\ordina_dati.html"_s);
}

// Needs StringGrid1 and primaRiga set first. The combo lists, for each column, the cell of row
// primaRiga - 1, which is taken as the column's name. The requested column is clamped into the
// combo's range: with 5 columns, 9 becomes 4.
void TFormTabOrd::preimposta(const QString& etichetta, int colonna, int direzione, int modoNumerico,
                             int modoData)
{
    m_label1->setText(base::TroncaConPuntini(etichetta, 60));
    m_comboBox1->clear();
    for (int c = 0; c < StringGrid1.colCount(); ++c)
        m_comboBox1->addItem(StringGrid1.cell(c, primaRiga - 1));
    m_comboBox1->setCurrentIndex(std::clamp(colonna, 0, std::max(m_comboBox1->count() - 1, 0)));

    // Date takes precedence over numeric. modoData 1 gives Data whatever modoNumerico is.
    // modoNumerico 1 gives Numerica. A 2 in either mode gives Auto. Anything else gives
    // Alfanumerica. For example, numeric 2 with date 0 checks "Auto".
    int tipo = 0;
    if (modoData == 1)
        tipo = 2;
    else if (modoNumerico == 1)
        tipo = 1;
    else if (modoNumerico == 2 || modoData == 2)
        tipo = 3;
    m_radioGroupTp[tipo]->setChecked(true);
    // An out-of-range direction is clamped: 5 checks "Auto" (2) and -1 checks "Decrescente" (0).
    m_radioGroupCre[std::clamp(direzione, 0, 2)]->setChecked(true);

    // For rows 1..10 this shows 10. An empty or inverted range still shows 1.
    const int conteggio = std::max(ultimaRiga - primaRiga + 1, 1);
    m_label4->setText(QString::number(conteggio) + u" elementi da ordinare"_s);
}

int TFormTabOrd::tipoScelto() const
{
    for (int i = 0; i < 4; ++i)
        if (m_radioGroupTp[i]->isChecked())
            return i;
    // With no button checked, the kind falls back to Alfanumerica.
    return 0;
}

int TFormTabOrd::direzioneScelta() const
{
    for (int i = 0; i < 3; ++i)
        if (m_radioGroupCre[i]->isChecked())
            return i;
    // With no button checked, the direction falls back to Auto.
    return 2;
}

void TFormTabOrd::ordina(bool alVolo)
{
    // These tables invert preimposta's mapping, indexed by the chosen kind. Numerica gives numeric
    // 1 and date 0. Data gives numeric 0 and date 1. Auto gives 2 for both, which means detect.
    static constexpr int numerico[4] = {0, 1, 0, 2};
    static constexpr int data[4] = {0, 0, 1, 2};
    const int tipo = tipoScelto();
    const report::ModiOrdinamento modi{direzioneScelta(), numerico[tipo], data[tipo]};

    BarraOrdinamento barra(m_progressBar1);
    AttesaOrdinamento attesa;
    // A shown dialog always reports to its bar. A sort run at once reports to the wait window only
    // when the last row is above 299, and otherwise reports nothing.
    report::ProgressoOrdinamento* progresso = nullptr;
    if (!alVolo)
        progresso = &barra;
    else if (ultimaRiga > 299)
        progresso = &attesa;
    // The key column is the combo's index into StringGrid1. ordinata stays false when the sort
    // reports failure.
    if (report::OrdinaRigheGriglia(StringGrid1, m_comboBox1->currentIndex(), primaColonnaMossa,
                                   primaRiga, ultimaRiga, modi, progresso))
        ordinata = true;
}

void OrdinaDatiSg(report::Griglia& griglia, const QString& titolo, const QString& etichetta,
                  int colonna, int primaColonnaMossa, int primaRiga, int ultimaRiga, int direzione,
                  int modoNumerico, int modoData, bool alVolo)
{
    // The dialog lives only for this call. Its working copy, not the caller's grid, is what the
    // sort rearranges.
    base::ui::entryPoint([&] {
        TFormTabOrd dialogo(FinestraProprietaria());
        dialogo.StringGrid1 = GrigliaTesti::copiaDi(griglia);
        const int ultimaColonna = griglia.colCount() - 1;
        // The first moved column is kept between 0 and the last column index; a grid with no
        // columns gives 0.
        dialogo.primaColonnaMossa = std::clamp(primaColonnaMossa, 0, std::max(ultimaColonna, 0));
        // Row 0 at least is reserved, because preimposta reads the column names from row primaRiga
        // - 1.
        dialogo.primaRiga = std::max(primaRiga, 1);
        // An end row before the first row means "through the last row of the grid": with primaRiga
        // 1, ultimaRiga 0 and 31 rows, rows 1..30 are sorted.
        dialogo.ultimaRiga = ultimaRiga < dialogo.primaRiga ? griglia.rowCount() - 1 : ultimaRiga;
        if (!titolo.isEmpty())
            dialogo.setWindowTitle(titolo);
        // The prefix is added after the optional replacement, so a caller's title gets it too.
        dialogo.setWindowTitle(base::AggiungiPrefissoTitolo(dialogo.windowTitle()));
        dialogo.preimposta(etichetta, colonna, direzione, modoNumerico, modoData);
        // Sorting at once never shows the dialog; the preset controls alone give the choice.
        if (alVolo)
            dialogo.ordina(true);
        else
            dialogo.exec();
        if (!dialogo.ordinata)
            return;
        // Every cell of the grid is written back, not only the sorted range. This relies on the
        // copy having the caller's grid's size.
        for (int r = 0; r < griglia.rowCount(); ++r)
            for (int c = 0; c < griglia.colCount(); ++c)
                griglia.setCell(c, r, dialogo.StringGrid1.cell(c, r));
    });
}

void OrdinaDatiSg(QTableWidget* griglia, const QString& titolo, const QString& etichetta,
                  int colonna, int primaColonnaMossa, int primaRiga, int ultimaRiga, int direzione,
                  int modoNumerico, int modoData, bool alVolo)
{
    // Wraps the table so the generic overload can read and rewrite its cells; the wrapper lasts
    // only for this call.
    GrigliaWidget g(griglia);
    OrdinaDatiSg(static_cast<report::Griglia&>(g), titolo, etichetta, colonna, primaColonnaMossa,
                 primaRiga, ultimaRiga, direzione, modoNumerico, modoData, alVolo);
}

void OrdinaDatiJvSg(QTableWidget* griglia, const QString& titolo, const QString& etichetta,
                    int colonna, int primaColonnaMossa, int primaRiga, int ultimaRiga,
                    int direzione, int modoNumerico, int modoData, bool alVolo)
{
    OrdinaDatiSg(griglia, titolo, etichetta, colonna, primaColonnaMossa, primaRiga, ultimaRiga,
                 direzione, modoNumerico, modoData, alVolo);
}

}  // namespace report::ui

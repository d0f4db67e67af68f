/*
 * Implements the balance window. The user picks an account and period in a shared top panel, plus
 * optional further accounts, code and annotation filters and code grouping. Calcola then fills a
 * six-column grid: Cod, Descrizione, %, Entrate, Uscite and Saldo. parametri gathers every control
 * into a ParametriBilancio. ElaboraBilancio clears the grid, checks the period, resolves the
 * accounts and writes the balance. The period survives between openings through memoriaBilancio,
 * and the full control set can be saved to and reloaded from a configuration file. ApriBilancio
 * runs the window modally: prepara, exec, then ricordaPeriodo.
 */
#include "analysis/ui/form_pbilanc.h"

#include "analysis/ui/comuni.h"
#include "base/impostazioni.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/form_psccmov.h"
#include "platform/state_reset.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_leggi_str.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace analysis::ui {

// A function-local static shared by every opening of the window. The StateReset registered on the
// first call assigns {} to it when state is reset; the lambda calls back into this function only
// at that later time.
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
    m_pannello.crea(this, {22, u"al  "_s, u"CheckBox9_Altri"_s, u"CheckBox10_Tutti"_s, 90});

    // The filter box is built before the grid, and its checkboxes must exist before the toggled
    // connections below.
    QGroupBox* filtro = creaFiltri();

    auto* riga2 = new QHBoxLayout;
    riga2->addLayout(m_pannello.conti(), 1);
    riga2->addWidget(filtro, 1);

    // The header row and the Cod column are centred, and from row 1 columns 2 and up are
    // right-aligned. stileImporti receives columns 3, 4, 5 and 0 and a last argument of −3 for
    // Entrate and Uscite, 0 elsewhere. The lambda reads m_griglia, so it must only run once the
    // assignment has completed.
    m_griglia = grigliaRisultati(this, 100, 6, [this](int col, int riga) {
        report::ui::StileCella s =
            stileImporti(m_griglia, col, riga, {3, 4, 5, 0}, col == 3 || col == 4 ? -3 : 0);
        s.centro = riga == 0 || col == 0;
        s.destro = riga > 0 && col >= 2;
        return s;
    });
    // A row reached with the keys is the user's choice as a clicked one is.
    clicERigheUtente(m_griglia, [this] { JvSgClick(); });

    // Bottom panel.
    QHBoxLayout* basso1 = creaRigaGruppi();
    QHBoxLayout* basso2 = creaRigaComandi();

    auto* v = new QVBoxLayout(this);
    v->addLayout(m_pannello.rigaPeriodo());
    v->addLayout(riga2);
    v->addWidget(m_griglia, 1);
    v->addLayout(basso1);
    v->addLayout(basso2);
    resize(980, 640);

    // Each of these toggles reruns visibilita, so the dependent controls appear and disappear as
    // the checks change.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             m_pannello.perAnno, m_pannello.perPeriodo, m_pannello.altri, m_pannello.tutti,
             m_filtroCodice, m_filtroAnnotazione, m_raggruppa})
        connect(b, &QAbstractButton::toggled, this, &TFormpBilanc::visibilita);
    connect(m_sceltaCodice, &QPushButton::clicked, this, &TFormpBilanc::BitBtn4_CodClick);
    connect(m_sceltaGruppo, &QPushButton::clicked, this, &TFormpBilanc::Button_RicGppClick);
    normalizzaCodice(m_codice);
    maiuscolo(m_codice);
    maiuscolo(m_annotazione);
}

QGroupBox* TFormpBilanc::creaFiltri()
{
    auto* filtro = new QGroupBox(u" Utilizza filtro "_s, this);
    m_filtroCodice = base::ui::makeCheckBox(filtro, u"CheckBox7c"_s, u"sul Codice"_s);
    m_codice = new QLineEdit(filtro);
    m_codice->setObjectName(u"Edit1c"_s);
    m_codice->setToolTip(u"* per indicare qualsiasi carattere"_s);
    m_codice->setMaximumWidth(80);
    // Both edits are filtered by this dialog; in eventFilter a double-click on either opens the
    // group code chooser.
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
    return filtro;
}

/// Code grouping, row sum, blank row, calculator and phrase search.
QHBoxLayout* TFormpBilanc::creaRigaGruppi()
{
    // Creates the Raggruppa check and five untitled checks named CheckBox1 to CheckBox5.
    // visibilita shows the five only while Raggruppa is checked.
    m_raggruppa = base::ui::makeCheckBox(this, u"CheckBox8"_s, u" Raggruppa codici"_s);
    auto* basso1 = new QHBoxLayout;
    basso1->addWidget(m_raggruppa);
    for (int i = 0; i < 5; ++i) {
        m_gruppo[std::size_t(i)] =
            base::ui::makeCheckBox(this, u"CheckBox"_s + QString::number(i + 1), QString());
        basso1->addWidget(m_gruppo[std::size_t(i)]);
    }
    // The fifth group check starts checked.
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
    // Succ. stays disabled until cercaFrase reports a match; each search sets it from its own
    // result.
    m_succ->setEnabled(false);
    connect(m_succ, &QPushButton::clicked, this, [this] { cercaFrase(false); });
    basso1->addStretch();
    return basso1;
}

QHBoxLayout* TFormpBilanc::creaRigaComandi()
{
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
    // No default button: Enter in a field or the grid computes nothing.
    QPushButton* calcola = pulsante(this, basso2, u"BitBtn3"_s, u"Calcola"_s);
    connect(calcola, &QPushButton::clicked, this, &TFormpBilanc::BitBtn3Click);
    connect(pulsante(this, basso2, u"BitBtn2"_s, u"Stampa"_s), &QPushButton::clicked, this,
            &TFormpBilanc::BitBtn2Click);
    connect(pulsante(this, basso2, u"BitBtn1"_s, u"Chiudi"_s), &QPushButton::clicked, this,
            &QDialog::reject);
    return basso2;
}

void TFormpBilanc::prepara()
{
    // Reads the active account state before the panel and memory are set up; its AnnoAttivo is
    // used for the default period below.
    const cashbook::StatoContoAttivo& c = cashbook::statoContoAttivo();
    m_pannello.caricaConti();
    m_griglia->setFocus();
    larghezzeColonne();
    report::ui::GrigliaWidget g(m_griglia);
    const QStringList testa{u"Cod"_s,     u"Descrizione"_s, u"%"_s,
                            u"Entrate"_s, u"Uscite"_s,      u"Saldo"_s};
    // Writes the header into row 0. ElaboraBilancio clears only rows 1 and up, so the header is
    // never wiped.
    for (int col = 0; col < 6; ++col)
        g.setCell(col, 0, testa[col]);
    MemoriaBilancio& m = memoriaBilancio();
    // On a first opening, or after a reset, the period defaults to the whole of AnnoAttivo, chosen
    // by year.
    if (!m.valida)
        m = {true, QDate(c.AnnoAttivo, 1, 1), QDate(c.AnnoAttivo, 12, 31), c.AnnoAttivo, true};
    m_pannello.applica(m);
    visibilita();
    ElaboraBilancio(true);
    m_pannello.mostraDataLavoro();
    // Runs again after mostraDataLavoro so visibility follows any change that call makes to the
    // panel.
    visibilita();
}

void TFormpBilanc::ricordaPeriodo() const
{
    // Called by ApriBilancio after exec however the window was closed, so the next opening starts
    // from this period.
    memoriaBilancio() = m_pannello.memoria();
}

ParametriBilancio TFormpBilanc::parametri() const
{
    ParametriBilancio p;
    m_pannello.leggi(p);
    p.filtroCodice = m_filtroCodice->isChecked();
    p.codice = m_codice->text();
    p.codiceDiverso = m_codiceDiverso->isChecked();
    p.filtroAnnotazione = m_filtroAnnotazione->isChecked();
    p.annotazione = m_annotazione->text();
    p.annotazioneDiverso = m_annotazioneDiverso->isChecked();
    p.raggruppa = m_raggruppa->isChecked();
    for (std::size_t i = 0; i < 5; ++i)
        p.gruppo[i] = m_gruppo[i]->isChecked();
    // The worker count is capped at 4. A machine reporting 8 gives 4, and a value below 1 becomes
    // 1.
    p.threads = std::clamp(QThread::idealThreadCount(), 1, 4);
    return p;
}

void TFormpBilanc::ElaboraBilancio(bool apertura)
{
    // Does nothing, not even clearing the grid, unless m_pannello.annoIntero() holds.
    if (!m_pannello.annoIntero())
        return;
    const ParametriBilancio p = parametri();
    report::ui::GrigliaWidget g(m_griglia);
    // Rows are cleared before the period check, so a rejected period leaves only the header.
    for (int r = 1; r < g.rowCount(); ++r)
        for (int c = 0; c < 6; ++c)
            g.setCell(c, r, QString());
    if (!ControllaPeriodoBilancio(p, apertura))
        return;
    cashbook::AttivaContoDaDescrizione(p.contoPrincipale);
    // The title is set before the accounts are resolved, so it changes even when no account
    // qualifies and the grid stays empty.
    setWindowTitle(TitoloBilancio(p));
    // The accounts are found and their access checked here; the balance works on them.
    const std::vector<cashbook::Conto> conti = contiDelCalcolo(p);
    if (!conti.empty()) {
        // The wait cursor lasts only for the computation and the writing of the grid.
        const base::ui::CursoreAttesa attesa;
        ScriviBilancio(g, bilancioDeiConti(conti, p));
    }
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
    m_griglia->viewport()->update();
}

void TFormpBilanc::visibilita()
{
    m_pannello.periodoVisibile();
    const PannelloPeriodoConti& p = m_pannello;
    // Tutti is shown only with Altri. The account list and its two buttons appear only with Altri
    // checked and Tutti unchecked.
    p.tutti->setVisible(p.altri->isChecked());
    const bool lista = p.altri->isChecked() && !p.tutti->isChecked();
    p.lista->setVisible(lista);
    p.seleziona->setVisible(lista);
    p.deseleziona->setVisible(lista);
    const bool codice = m_filtroCodice->isChecked();
    m_codice->setVisible(codice);
    m_codiceDiverso->setVisible(codice);
    m_annotazione->setVisible(m_filtroAnnotazione->isChecked());
    m_annotazioneDiverso->setVisible(m_filtroAnnotazione->isChecked());
    // With code groups active, Codici replaces "..."; "..." also stays hidden when
    // GestioneCodiciMov is 1.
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
    // With Somma riga checked, passes columns 3 and 4 (Entrate and Uscite) of the clicked row to
    // sommaRiga with the sum field.
    if (m_somma->isChecked())
        sommaRiga(m_testoSomma, m_griglia, 3, 4);
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
}

void TFormpBilanc::Button_rigaClick()
{
    report::ui::GrigliaWidget g(m_griglia);
    // Inserts a blank row at the current row.
    InserisciRigaBilancio(g, g.row());
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
}

// Scans upward for the last row with a description; if descriptions fill rows 1 to 12 the result
// is 12, and a grid with only the header gives 0.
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
    // Searches column 1 up to the last described row, never below 1, so an empty grid still gets a
    // valid range.
    m_succ->setEnabled(
        shell::ui::CercaFraseGrigliaJv(chiedi, m_griglia, 1, std::max(1, ultimaRigaDescritta())));
}

void TFormpBilanc::Button_OrdinaClick()
{
    shell::ui::SegnaCellaTrovataJv(m_griglia, false, true);
    const int col = report::ui::GrigliaWidget(m_griglia).col();
    // Passes 1 for columns from % onward and 0 for Cod and Descrizione, with the last described
    // row minus one as a bound.
    report::ui::OrdinaDatiJvSg(m_griglia, u"Ordina "_s + windowTitle(), windowTitle(), col, 0, 1,
                               ultimaRigaDescritta() - 1, 2, col >= 2 ? 1 : 0, 0, false);
}

void TFormpBilanc::BitBtn4_CodClick()
{
    // Activates the account shown in the combo before the chooser opens. A cancelled or empty
    // choice leaves the code field unchanged.
    cashbook::AttivaContoDaDescrizione(m_pannello.conto->currentText());
    QString codice;
    if (cashbook::ui::ScegliCodice(false, true, true, codice) && !codice.isEmpty())
        m_codice->setText(codice);
}

void TFormpBilanc::Button_RicGppClick()
{
    cashbook::AttivaContoDaDescrizione(m_pannello.conto->currentText());
    QString codice;
    if (cashbook::ui::ScegliCodiceGruppo(false, true, true, codice) && !codice.isEmpty())
        m_codice->setText(codice);
}

// Dates are stored as day counts through giorniData, and applica converts them back with
// dataGiorni; the two methods must stay field-for-field in step.
ConfigurazioneBilancio TFormpBilanc::configurazione() const
{
    ConfigurazioneBilancio c;
    c.somma = m_somma->isChecked();
    for (std::size_t i = 0; i < 5; ++i)
        c.gruppo[i] = m_gruppo[i]->isChecked();
    c.tuttiConti = m_pannello.tutti->isChecked();
    c.codiceDiverso = m_codiceDiverso->isChecked();
    c.filtroCodice = m_filtroCodice->isChecked();
    c.raggruppa = m_raggruppa->isChecked();
    c.altriConti = m_pannello.altri->isChecked();
    c.spunte = spunteLista(m_pannello.lista);
    c.indiceConto = m_pannello.conto->currentIndex();
    c.dal = int(giorniData(m_pannello.dal));
    c.al = int(giorniData(m_pannello.al));
    c.testoSomma = m_testoSomma->text();
    c.codice = m_codice->text();
    c.anno = m_pannello.perAnno->isChecked();
    c.periodo = m_pannello.perPeriodo->isChecked();
    c.annoValore = m_pannello.anno->value();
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
    m_pannello.tutti->setChecked(c.tuttiConti);
    m_codiceDiverso->setChecked(c.codiceDiverso);
    m_filtroCodice->setChecked(c.filtroCodice);
    m_raggruppa->setChecked(c.raggruppa);
    m_pannello.altri->setChecked(c.altriConti);
    applicaSpunteLista(m_pannello.lista, c.spunte);
    QComboBox* conto = m_pannello.conto;
    // The index is clamped with LimitaIndice only when the combo has entries, so a saved index
    // larger than the current account list still selects a valid one.
    if (conto->count() > 0)
        conto->setCurrentIndex(base::LimitaIndice(c.indiceConto, conto->count()));
    m_pannello.dal->setDate(dataGiorni(c.dal));
    m_pannello.al->setDate(dataGiorni(c.al));
    m_testoSomma->setText(c.testoSomma);
    m_codice->setText(c.codice);
    m_pannello.perAnno->setChecked(c.anno);
    m_pannello.perPeriodo->setChecked(c.periodo);
    m_pannello.anno->setValue(c.annoValore);
    m_annotazioneDiverso->setChecked(c.annotazioneDiverso);
    m_filtroAnnotazione->setChecked(c.filtroAnnotazione);
    m_annotazione->setText(c.annotazione);
    // setChecked emits toggled only when the state changes, so this last call makes sure the
    // layout matches even if nothing toggled.
    visibilita();
}

void TFormpBilanc::JvXPButton5Click()
{
    // Saving and loading use the same tag, so both dialogs address the same set of configurations.
    const QString file = scegliConfigurazione(this, u"~04"_s, true);
    if (!file.isEmpty())
        SalvaIn(file, configurazione());
}

void TFormpBilanc::JvXPButton6Click()
{
    const QString file = scegliConfigurazione(this, u"~04"_s, false);
    ConfigurazioneBilancio c;
    // A cancelled dialog or a failed CaricaDa leaves every control as it was.
    if (!file.isEmpty() && CaricaDa(file, c))
        applica(c);
}

bool TFormpBilanc::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The panel's date-click handling comes first; a double-click on the code or annotation edit
    // opens the group chooser and consumes the event.
    if (m_pannello.clicDataLavoro(oggetto, evento))
        return true;
    if (evento->type() == QEvent::MouseButtonDblClick &&
        (oggetto == m_codice || oggetto == m_annotazione)) {
        Button_RicGppClick();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormpBilanc::larghezzeColonne()
{
    // Widths are derived from the viewport width, so they are recomputed on every resize and when
    // the window is first shown.
    const std::array<int, 6> l = LarghezzeColonneBilancio(m_griglia->viewport()->width());
    for (int c = 0; c < 6; ++c)
        m_griglia->setColumnWidth(c, l[std::size_t(c)]);
}

void TFormpBilanc::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    larghezzeColonne();
}

void TFormpBilanc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // grigliaMostrata runs before the widths are computed from the now laid-out viewport.
    grigliaMostrata(m_griglia);
    larghezzeColonne();
}

void ApriBilancio()
{
    // The dialog lives on the stack inside the callback and is run modally; the period is
    // remembered after exec returns.
    apriSulContoAttivo([](QWidget* padre) {
        TFormpBilanc finestra(padre);
        finestra.prepara();
        finestra.exec();
        finestra.ricordaPeriodo();
    });
}

}  // namespace analysis::ui

/*
 * Changes an account's registrations in bulk over a date range. The possible operations are
 * changing one code to another, converting into the currency named by NomeValutaLire, deleting, or
 * applying the changes listed in an editable table. The radio buttons choose the operation, and
 * AggiornaModificaRapida shows the controls that operation needs and resizes the window around the
 * table panel. When the account combo is shown, attivaContoScelto makes its choice the active
 * account before each command. The commands pass the table, dates and codes to
 * EseguiModificaRapida, RicercaCodiciUsati or DecodificaCodiciTabella and show the returned text
 * in m_esito. ApriModificaRapida loads the stored table before exec and calls salvaStato after it,
 * which keeps the dates and, in table mode, the table.
 */
#include "cashbook/ui/form_pmod_daa.h"

#include "base/date.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/campo_data.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "base/ui/griglia_modificabile.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/ui/combo_conti.h"
#include "cashbook/ui/form_psccmov.h"
#include "report/ordina.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

// Window height without the table panel, and the height it grows to when the panel appears.
constexpr int AltezzaBreve = 270;
constexpr int AltezzaTabella = 480;

// modo 0 is change only, 2 is delete only, and any other value allows both; the titles and the
// radio visibility follow the same split.
QString argomentoAiuto(int modo)
{
    if (modo == 0)
        return u"prima_nota\\modifica.html"_s;
    if (modo == 2)
        return u"prima_nota\\cancella.html"_s;
    return u"prima_nota\\modifica_cancella.html"_s;
}

QString titolo(int modo)
{
    if (modo == 0)
        return u"Modifica rapida delle registrazioni"_s;
    if (modo == 2)
        return u"Cancellazione rapida delle registrazioni"_s;
    return u"Modifica / Cancellazione rapida delle registrazioni"_s;
}

QDate dataLavoro()
{
    // The working date from the fields of base::statoDate.
    const base::StatoDate& d = base::statoDate();
    return QDate(d.AnnoLavoro, d.MeseLavoro, d.GiornoLavoro);
}

QString dataBreve(const QDate& d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

}  // namespace

// m_gruppi from GruppiCodiciAttivi decides whether the "..." code choosers are ever shown.
TFormpModDaa::TFormpModDaa(int modo, bool sceltaConto, const QString& codice, QWidget* parent)
    : QDialog(parent), m_sceltaConto(sceltaConto), m_gruppi(GruppiCodiciAttivi())
{
    setObjectName(u"FormpModDaa"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(titolo(modo)));
    new shell::ui::ContrattoFinestra(
        this, u"FormpModDaa"_s, shell::ui::ContrattoFinestra::Tipo::Fissa, argomentoAiuto(modo));

    m_etichettaConto = new QLabel(this);
    m_etichettaConto->setObjectName(u"Label1"_s);
    m_conti = new QComboBox(this);
    m_conti->setObjectName(u"ComboBox1"_s);
    m_conti->setMinimumContentsLength(24);
    const QString attivo = statoContoAttivo().DesContoAttivo;
    // With a choice of account the combo is filled and set to the active one; without it the combo
    // is hidden and the label names the active account.
    if (sceltaConto) {
        m_etichettaConto->setText(u"Sul Conto"_s);
        CaricaContiCombo(m_conti, false);
        SelezionaVoceCombo(m_conti, attivo);
    } else {
        m_conti->hide();
        m_etichettaConto->setText(u"Sul Conto "_s + attivo);
    }
    // A new choice becomes the active account at once, and the view is refreshed for it.
    connect(m_conti, &QComboBox::currentIndexChanged, this, [this] {
        attivaContoScelto();
        AggiornaModificaRapida();
    });

    StatoModificaRapida& s = statoModificaRapida();
    // On first use the range runs from 1 January of the active year to the working date; later
    // openings reuse the dates stored by salvaStato.
    if (!s.DataDaModificaRapida.isValid()) {
        s.DataDaModificaRapida = QDate(statoContoAttivo().AnnoAttivo, 1, 1);
        s.DataAModificaRapida = dataLavoro();
    }
    const auto data = [this](const QString& nome, const QDate& valore) {
        auto* d = new base::ui::CampoData(valore, this);
        d->setObjectName(nome);
        // Enter in a date box signals its date again unchanged: only a change counts.
        connect(d, &QDateEdit::dateChanged, this,
                [this, prima = valore](const QDate& nuova) mutable {
                    if (nuova == prima)
                        return;
                    prima = nuova;
                    AggiornaModificaRapida();
                });
        return d;
    };
    m_dal = data(u"DateTimePicker1"_s, s.DataDaModificaRapida);
    m_al = data(u"DateTimePicker2"_s, s.DataAModificaRapida);

    const auto campo = [this](const QString& nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setMaxLength(MaxCodiceMovimento);
        e->setMaximumWidth(90);
        // Typed text is upper-cased while the cursor keeps its place.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
        // On leaving the box or pressing Enter, the text is rewritten in full code form by
        // NormalizzaCodice.
        connect(e, &QLineEdit::editingFinished, e,
                [e] { e->setText(NormalizzaCodice(e->text(), true)); });
        return e;
    };
    m_edit1 = campo(u"Edit1"_s);
    m_edit2 = campo(u"Edit2"_s);
    m_edit1->setText(codice);
    m_alCodice = new QLabel(u"al codice"_s, this);
    const auto pulsante = [this](const QString& nome, const QString& testo,
                                 const QString& suggerimento) {
        QPushButton* b = base::ui::makeButton(this, nome, testo);
        b->setToolTip(suggerimento);
        return b;
    };
    const QString suggerimentoCodici = u"Consente di selezionare i codici movimento"_s;
    m_ricGpp1 = pulsante(u"Button_RicGpp1"_s, u"..."_s, suggerimentoCodici);
    m_ricGpp2 = pulsante(u"Button_RicGpp2"_s, u"..."_s, suggerimentoCodici);
    connect(m_ricGpp1, &QPushButton::clicked, this, &TFormpModDaa::Button_RicGpp1Click);
    connect(m_ricGpp2, &QPushButton::clicked, this, &TFormpModDaa::Button_RicGpp2Click);

    const QStringList testi = {
        u"modifica le registrazioni dal codice"_s,
        u"Convertire in "_s + base::NomeValutaLire(),
        u"Cancella le registrazioni"_s,
        u"modifica le registrazioni specificate nella seguente tabella ..."_s,
    };
    // Index 0 is code change, 1 conversion, 2 deletion and 3 the table, in the order of the texts;
    // operazione() reads them back.
    for (int i = 0; i < 4; ++i) {
        m_radio[std::size_t(i)] = new QRadioButton(testi[i], this);
        m_radio[std::size_t(i)]->setObjectName(u"RadioButton%1"_s.arg(i + 1));
        connect(m_radio[std::size_t(i)], &QRadioButton::toggled, this, [this](bool acceso) {
            if (acceso)
                AggiornaModificaRapida();
        });
    }
    // modo 0 hides deletion, modo 2 hides change, table and conversion, and conversion also needs
    // ComandiRiservatiOk.
    const bool cambio = modo != 2;
    const bool cancella = modo != 0;
    m_radio[0]->setVisible(cambio);
    m_radio[3]->setVisible(cambio);
    m_radio[2]->setVisible(cancella);
    m_radio[1]->setVisible(cambio && shell::statoProgramma().ComandiRiservatiOk);

    m_pannelloTab = new QWidget(this);
    m_pannelloTab->setObjectName(u"Panel_Tab"_s);
    auto* tabella = new base::ui::GrigliaModificabile(m_pannelloTab);
    m_tabella = tabella;
    m_tabella->setObjectName(u"StringGrid1"_s);
    report::ui::impostaParteFissa(m_tabella, 1, 0);
    report::ui::ImpostaGrigliaSg(m_tabella);
    m_tabella->setTabKeyNavigation(true);
    // An empty table to start with; ApriModificaRapida later replaces it with the stored one
    // through tabellaLetta.
    scriviTabella(tabModDaaVuota());
    // The two code columns are read as "dal codice" and "al codice" are: "e4" is E0004.
    tabella->regole = [this](const base::ui::CellaLasciata& c) {
        // Only model columns 0 and 1 are normalised; the others are accepted as typed.
        if (c.cella.column() > 1)
            return true;
        report::ui::GrigliaWidget g(m_tabella);
        // Model indices are shifted by the fixed parts into GrigliaWidget coordinates before
        // reading the cell.
        const int col = c.cella.column() + g.fixedCols();
        const int riga = c.cella.row() + g.fixedRows();
        // Cut to a code's length only where the table is applied: the cell keeps what was
        // typed.
        const QString codice = NormalizzaCodice(g.cell(col, riga), true);
        if (codice != g.cell(col, riga))
            g.setCell(col, riga, codice);
        return true;
    };
    // A double click chooses the code, with no editor left open under the chooser.
    tabella->doppioClic = [this](const QModelIndex&) {
        BitBtn_SelCodClick();
        return true;
    };
    m_soloVecchi = base::ui::makeCheckBox(m_pannelloTab, u"CheckBox1"_s, u"solo i vecchi codici"_s);
    m_soloVecchi->setToolTip(
        u"Ricerca solo i vecchi codici non più presenti nella lista dei codici movimento"_s);
    auto* comandiTab = new QHBoxLayout;
    // Each table command is a tooltip button in the table row, connected to its member function.
    const auto pulsanteTab = [&](const QString& nome, const QString& testo,
                                 const QString& suggerimento, void (TFormpModDaa::*azione)()) {
        QPushButton* b = pulsante(nome, testo, suggerimento);
        comandiTab->addWidget(b);
        connect(b, &QPushButton::clicked, this, azione);
    };
    pulsanteTab(u"BitBtn4"_s, u"Ricerca Codici utilizzati"_s,
                u"Ricerca tutti i Codici utilizzati sul conto attivo e nel periodo impostato"_s,
                &TFormpModDaa::BitBtn4Click);
    comandiTab->addWidget(m_soloVecchi);
    pulsanteTab(u"BitBtn7"_s, u"Decodifica Codici"_s, QString(), &TFormpModDaa::BitBtn7Click);
    pulsanteTab(u"BitBtn6"_s, u"Ordina Tabella"_s,
                u"Ordina la tabella rispetto alla colonna attiva"_s, &TFormpModDaa::BitBtn6Click);
    pulsanteTab(u"BitBtn5"_s, u"Azzera Tabella"_s, u"Ripulisce l'intera Tabella"_s,
                &TFormpModDaa::BitBtn5Click);
    pulsanteTab(u"BitBtn_SelCod"_s, u"Seleziona Codici"_s,
                u"Consente di selezionare un codice movimento da inserire nella riga attiva"_s,
                &TFormpModDaa::BitBtn_SelCodClick);
    comandiTab->addStretch();
    auto* vTab = new QVBoxLayout(m_pannelloTab);
    vTab->setContentsMargins(0, 0, 0, 0);
    vTab->addLayout(comandiTab);
    vTab->addWidget(m_tabella, 1);

    m_esito = new QLabel(u" "_s, this);
    m_esito->setObjectName(u"Label6"_s);
    m_esito->setStyleSheet(u"color: navy; font-weight: bold"_s);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    QHBoxLayout* basso = pannello->righe();
    // Never the default button: Enter must not start a deletion.
    m_esegui = pulsante(u"BitBtn1"_s, u"Modifica"_s, QString());
    connect(m_esegui, &QPushButton::clicked, this, &TFormpModDaa::BitBtn1Click);
    basso->addWidget(m_esegui);
    basso->addWidget(m_esito, 1);
    QPushButton* aiuto = shell::ui::helpButton(this, u"BitBtn3"_s);
    basso->addWidget(aiuto);
    QPushButton* chiudi = pulsante(u"BitBtn2"_s, u"Chiudi"_s, QString());
    // "Chiudi" goes through reject(), so an open cell editor is settled first.
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
    basso->addWidget(chiudi);

    auto* griglia = new QGridLayout;
    griglia->addWidget(m_etichettaConto, 0, 0);
    griglia->addWidget(m_conti, 0, 1, 1, 4);
    auto* date = new QHBoxLayout;
    date->addWidget(new QLabel(u"dal"_s, this));
    date->addWidget(m_dal);
    date->addWidget(new QLabel(u" al "_s, this));
    date->addWidget(m_al);
    date->addStretch();
    griglia->addLayout(date, 1, 0, 1, 5);
    auto* codici = new QHBoxLayout;
    codici->addWidget(m_radio[0]);
    codici->addWidget(m_edit1);
    codici->addWidget(m_ricGpp1);
    codici->addWidget(m_alCodice);
    codici->addWidget(m_edit2);
    codici->addWidget(m_ricGpp2);
    codici->addStretch();
    griglia->addLayout(codici, 2, 0, 1, 5);
    griglia->addWidget(m_radio[3], 3, 0, 1, 5);
    griglia->addWidget(m_radio[2], 4, 0, 1, 5);
    griglia->addWidget(m_radio[1], 5, 0, 1, 5);

    auto* v = new QVBoxLayout(this);
    v->addLayout(griglia);
    v->addWidget(m_pannelloTab, 1);
    v->addStretch();
    v->addWidget(pannello);

    // Tab goes row by row, as laid out, not in the order the controls were made.
    QWidget* const ordine[] = {m_al,      m_radio[0], m_edit1,    m_ricGpp1, m_edit2,
                               m_ricGpp2, m_radio[3], m_radio[2], m_radio[1]};
    for (std::size_t i = 1; i < std::size(ordine); ++i)
        QWidget::setTabOrder(ordine[i - 1], ordine[i]);

    (m_radio[0]->isVisibleTo(this) ? m_radio[0] : m_radio[2])->setChecked(true);
    resize(720, AltezzaBreve);
    AggiornaModificaRapida();
}

// Table, deletion and conversion are checked in turn; anything else is CambioCodice.
OperazioneModifica TFormpModDaa::operazione() const
{
    if (m_radio[3]->isChecked())
        return OperazioneModifica::Tabella;
    if (m_radio[2]->isChecked())
        return OperazioneModifica::Cancella;
    if (m_radio[1]->isChecked())
        return OperazioneModifica::ConvertiLire;
    return OperazioneModifica::CambioCodice;
}

TabModDaa TFormpModDaa::leggiTabella() const
{
    const report::ui::GrigliaWidget g(m_tabella);
    // One entry for each grid row, in GrigliaWidget coordinates with the fixed rows included, so
    // entry 0 is the grid's first row, which BitBtn5Click never clears.
    TabModDaa tab(std::size_t(g.rowCount()));
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < ColonneTabModDaa; ++c)
            tab[std::size_t(r)][std::size_t(c)] = g.cell(c, r);
    return tab;
}

// The grid takes the table's row count, so a table read or searched may grow or shrink it; the
// widths are then set again.
void TFormpModDaa::scriviTabella(const TabModDaa& tab)
{
    report::ui::GrigliaWidget g(m_tabella);
    g.setColCount(ColonneTabModDaa);
    g.setRowCount(int(tab.size()));
    for (int r = 0; r < int(tab.size()); ++r)
        for (int c = 0; c < ColonneTabModDaa; ++c)
            g.setCell(c, r, tab[std::size_t(r)][std::size_t(c)]);
    larghezzeColonne();
}

void TFormpModDaa::AggiornaModificaRapida()
{
    const bool codice = m_radio[0]->isChecked();
    m_alCodice->setVisible(codice);
    m_edit1->setVisible(codice);
    m_edit2->setVisible(codice);
    // The "..." choosers appear only in code mode and only when code groups are active.
    m_ricGpp1->setVisible(codice && m_gruppi);
    m_ricGpp2->setVisible(codice && m_gruppi);

    const bool tabella = m_radio[3]->isChecked();
    // Worked example: at height 270, turning the table on grows the window to 480, while a window
    // already enlarged to 600 keeps its height; turning it off always returns to 270.
    const bool prima = m_pannelloTab->isVisibleTo(this);
    m_pannelloTab->setVisible(tabella);
    if (tabella && !prima && height() <= AltezzaBreve)
        resize(width(), AltezzaTabella);
    else if (!tabella && prima)
        resize(width(), AltezzaBreve);

    // In deletion mode the run button reads "Cancella" and the radio shows the whole date range in
    // red.
    if (m_radio[2]->isChecked()) {
        m_esegui->setText(u"Cancella"_s);
        m_radio[2]->setText(u"ATTENZIONE! Cancella TUTTE le registrazioni dal "_s +
                            dataBreve(m_dal->date()) + u" al "_s + dataBreve(m_al->date()));
        m_radio[2]->setStyleSheet(u"color: red"_s);
    } else {
        m_esegui->setText(u"Modifica"_s);
        m_radio[2]->setText(u"Cancella le registrazioni"_s);
        m_radio[2]->setStyleSheet(QString());
    }
    base::ControllaData1980(base::toDataOra(m_dal->date()));
}

void TFormpModDaa::attivaContoScelto()
{
    // An empty combo text leaves the active account as it is.
    if (m_sceltaConto && !m_conti->currentText().isEmpty())
        AttivaContoDaDescrizione(m_conti->currentText());
}

void TFormpModDaa::BitBtn1Click()
{
    // The previous result is cleared before the run, so an old message never stands beside a new
    // run.
    m_esito->setText(QString());
    attivaContoScelto();
    QString testo;
    {
        // The wait cursor lasts only for the work; it is gone before the result text is shown.
        const base::ui::CursoreAttesa attesa;
        testo =
            EseguiModificaRapida(contoAttivo(), operazione(), leggiTabella(), m_dal->date(),
                                 m_al->date(), m_edit1->text(), m_edit2->text(), m_esegui->text());
    }
    // The code boxes are reloaded from statoModificaRapida after the run.
    m_edit1->setText(statoModificaRapida().CodiceDa);
    m_edit2->setText(statoModificaRapida().CodiceA);
    m_esito->setText(testo);
}

void TFormpModDaa::BitBtn4Click()
{
    m_esito->setText(QString());
    attivaContoScelto();
    // The table is passed for RicercaCodiciUsati to fill and is then written back, its size
    // included.
    TabModDaa tab = leggiTabella();
    QString testo;
    {
        const base::ui::CursoreAttesa attesa;
        testo = RicercaCodiciUsati(contoAttivo(), tab, m_soloVecchi->isChecked(), m_dal->date(),
                                   m_al->date());
    }
    scriviTabella(tab);
    m_esito->setText(testo);
}

void TFormpModDaa::BitBtn7Click()
{
    attivaContoScelto();
    TabModDaa tab = leggiTabella();
    DecodificaCodiciTabella(contoAttivo(), tab);
    LiberaCodici();
    scriviTabella(tab);
}

void TFormpModDaa::BitBtn6Click()
{
    report::ui::GrigliaWidget g(m_tabella);
    // Sorting covers rows 1 to the last used row, so row 0 and the empty rows below stay where
    // they are.
    const int ultima = ultimaRigaTabModDaa(leggiTabella());
    const int colonna = g.col();
    // "N.Utilizzato" as numbers, highest first; any other column as text.
    const bool numerica = colonna == 2;
    (void)report::OrdinaColonnaSg(g, colonna, 1, ultima, numerica ? 0 : 1, numerica ? 1 : 0, 0,
                                  nullptr);
}

void TFormpModDaa::BitBtn5Click()
{
    if (!base::Domanda(u"Confermi azzeramento tabella"_s))
        return;
    TabModDaa tab = leggiTabella();
    // Row 0 is kept; every other row is emptied and the row count stays the same.
    for (std::size_t r = 1; r < tab.size(); ++r)
        tab[r] = {};
    scriviTabella(tab);
}

bool TFormpModDaa::scegliCodice(bool ripiego, QString& codice)
{
    attivaContoScelto();
    // false when the chooser is left or the chosen code is blank.
    return ScegliCodiceGruppo(false, ripiego, false, codice) && !codice.trimmed().isEmpty();
}

void TFormpModDaa::BitBtn_SelCodClick()
{
    QString codice;
    // The table's chooser passes ripiego true, while the two "..." buttons pass false.
    if (!scegliCodice(true, codice))
        return;
    report::ui::GrigliaWidget g(m_tabella);
    // The chosen code goes into column 1 of the current row, in GrigliaWidget coordinates.
    g.setCell(1, g.row(), codice);
    m_tabella->setFocus();
}

void TFormpModDaa::Button_RicGpp1Click()
{
    QString codice;
    if (scegliCodice(false, codice))
        m_edit1->setText(codice);
}

void TFormpModDaa::Button_RicGpp2Click()
{
    QString codice;
    if (scegliCodice(false, codice))
        m_edit2->setText(codice);
}

void TFormpModDaa::salvaStato()
{
    StatoModificaRapida& s = statoModificaRapida();
    s.DataDaModificaRapida = m_dal->date();
    s.DataAModificaRapida = m_al->date();
    // The dates are stored on every close, the table only when table mode was the chosen
    // operation.
    if (!m_radio[3]->isChecked())
        return;
    const TabModDaa tab = leggiTabella();
    // Rows the reading may have missed are not written over by a table the user never touched.
    if (!m_tabellaIntera && tab == m_tabellaAperta)
        return;
    (void)ScriviTabModDaa(tab);
}

void TFormpModDaa::tabellaLetta(const TabModDaa& tab, bool intera)
{
    scriviTabella(tab);
    // The baseline is read back from the grid rather than taken from tab, so salvaStato compares
    // two readings made the same way.
    m_tabellaAperta = leggiTabella();
    m_tabellaIntera = intera;
}

void TFormpModDaa::larghezzeColonne()
{
    const int w = m_tabella->viewport()->width();
    // Worked example: a viewport 700 wide gives 70, 70, 42 and 210, each raised to its heading's
    // width if that is wider; column 4 takes the remaining 308, never less than 40.
    const int p[] = {10, 10, 6, 30};
    int usata = 0;
    for (int c = 0; c < 4; ++c) {
        // A heading never cut: "N.Utilizzato" is wider than its share.
        const int larghezza =
            std::max(w * p[c] / 100, m_tabella->horizontalHeader()->sectionSizeHint(c));
        m_tabella->setColumnWidth(c, larghezza);
        usata += larghezza;
    }
    m_tabella->setColumnWidth(4, std::max(40, w - usata));
}

void TFormpModDaa::reject()
{
    // Only Esc is stopped earlier by keyPressEvent; this path comes from "Chiudi" and the title
    // bar.
    if (base::ui::confermaCelleAperte(this))
        QDialog::reject();
}

void TFormpModDaa::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Esc leaves the window open, "Chiudi" and the title bar close it.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormpModDaa::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    larghezzeColonne();
}

void TFormpModDaa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The widths are set again once the viewport has its real width, and the focus starts on the
    // first date.
    larghezzeColonne();
    m_dal->setFocus();
}

void ApriModificaRapida(const QString& codice, bool sceltaConto, int modo, QString& risultato)
{
    // When access is refused, the dialog does not open and risultato is left untouched.
    if (!shell::AccessoModulo(13, true, true))
        return;
    base::ui::entryPoint([&] {
        ContoAttivoScope conto;
        StatoModificaRapida& s = statoModificaRapida();
        // The caller's code is stored before the dialog opens; after exec the stored value goes
        // back through risultato.
        s.CodiceModificaRapida = codice;
        TFormpModDaa finestra(modo, sceltaConto, codice, QApplication::activeWindow());
        // The stored table is loaded only when the table operation can be shown, that is in every
        // mode but deletion only.
        if (modo != 2) {
            TabModDaa tab = finestra.leggiTabella();
            // intera travels with the table so salvaStato can tell a complete read from one that
            // may have missed rows.
            const bool intera = LeggiTabModDaa(tab);
            finestra.tabellaLetta(tab, intera);
        }
        finestra.exec();
        // The state is stored however the dialog was closed.
        finestra.salvaStato();
        risultato = s.CodiceModificaRapida;
    });
}

}  // namespace cashbook::ui

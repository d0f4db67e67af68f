/*
 * Lets the user pick one of nine kinds of bulk change for one grid column, with its values, and
 * packs the choice into a SceltaModificaColonna. ModificaColonnaJvSg reads the current column and
 * row from the grid and calls ApriModificaColonna. That function builds the dialog, presets it
 * from the shared StatoModificaColonna, runs it modally, writes some fields back to that state,
 * and calls LeggiScelta only on OK. The grid is then changed by ApplicaModificaColonna. While the
 * dialog is open, every toggle of a kind, checkbox or take mode reruns AggiornaVisibilita, so only
 * the ticked kind's controls show. The rounding code for kind 7 lives in the shared state, not in
 * the dialog.
 */
#include "report/ui/form_mod_col.h"

#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/griglia_widget.h"
#include "shell/arrotondamento.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/gruppo_radio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

// Upper bound for every spin box. Start, increment and N may go down to its negative; minimum
// length and the row range start at zero.
constexpr int massimoSpin = 9999999;

// Creates a line edit with the given object name as a child of padre, so Qt deletes it together
// with the dialog.
QLineEdit* casella(QWidget* padre, const QString& nome)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nome);
    return e;
}

QLabel* etichetta(QWidget* padre, const QString& nome, const QString& testo)
{
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

}  // namespace

// Each kind's radio button sits in grid row k-1, column 0, and its editors sit in column 1 of the
// same row. When colonnaTesto is true, the arithmetic kind 2 is hidden.
TFormModCol::TFormModCol(const QString& nomeColonna, bool colonnaTesto, QWidget* parent)
    : QDialog(parent), m_nomeColonna(nomeColonna)
{
    setObjectName(u"FormModCol"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Modifica rapida dei dati"_s));
    auto* layout = new QVBoxLayout(this);

    m_groupBox1 = new QGroupBox(u"Modifica della colonna -> "_s + nomeColonna + u" "_s, this);
    m_groupBox1->setObjectName(u"GroupBox1"_s);
    auto* g = new QGridLayout(m_groupBox1);
    // Index 0 is empty so that each index equals a kind number; the size of 10 matches
    // m_radioButton.
    static const char16_t* const titoli[10] = {
        u"",
        u"Modifica da .. a",
        u"Modifica",
        u"Sostituisci ...",
        u"Aggiungi un prefisso ...",
        u"Aggiungi un suffisso ...",
        u"Progressivo",
        u"Arrotondare a ...",
        u"Assegna il valore  ...",
        u"Prendere ...",
    };
    // Every loop and lookup in this file uses indices 1..9 only, so this null entry is never
    // dereferenced.
    m_radioButton[0] = nullptr;
    for (int k = 1; k <= 9; ++k) {
        m_radioButton[k] = new QRadioButton(QString::fromUtf16(titoli[k]), m_groupBox1);
        m_radioButton[k]->setObjectName(u"RadioButton"_s + QString::number(k));
        g->addWidget(m_radioButton[k], k - 1, 0, Qt::AlignTop);
    }
    // tipoScelto skips hidden buttons, so on a text column kind 2 reads as no choice even if it is
    // checked.
    m_radioButton[2]->setVisible(!colonnaTesto);

    // Kind 1.
    auto* r1 = new QHBoxLayout;
    m_label_Da = etichetta(m_groupBox1, u"Label_Da"_s, u"da"_s);
    m_edit1 = casella(m_groupBox1, u"Edit1"_s);
    m_label_A = etichetta(m_groupBox1, u"Label_A"_s, u"a   (nuovo valore)"_s);
    m_edit2 = casella(m_groupBox1, u"Edit2"_s);
    m_checkBox2 = base::ui::makeCheckBox(m_groupBox1, u"CheckBox2"_s, u"qualsiasi"_s);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_label_Da, m_edit1, m_label_A, m_edit2, m_checkBox2})
        r1->addWidget(w);
    g->addLayout(r1, 0, 1);

    // Kind 2.
    auto* r2 = new QVBoxLayout;
    auto* r2a = new QHBoxLayout;
    m_comboBox1 = new QComboBox(m_groupBox1);
    m_comboBox1->setObjectName(u"ComboBox1"_s);
    m_comboBox1->addItems({u"% applicando la percentuale del"_s, u"/  dividendo per il numero"_s,
                           u"*  moltiplicando per il numero"_s, u"+ addizionando il numero"_s,
                           u"-  sottraendo il numero"_s});
    m_edit3 = casella(m_groupBox1, u"Edit3"_s);
    // Starts at 1. ApriModificaColonna replaces it only when a saved number is non-empty, so the
    // first use shows 1.
    m_edit3->setText(u"1"_s);
    m_edit3->setMinimumWidth(100);
    m_radioGroup_Arr = new shell::ui::GruppoRadio(u" Arrotondamento ... "_s, m_groupBox1);
    m_radioGroup_Arr->setObjectName(u"RadioGroup_Arr"_s);
    // The index order (0 normal, 1 up, 2 down) is what LeggiScelta stores in
    // direzioneArrotondamento.
    m_radioGroup_Arr->setVoci({u"normale"_s, u"per eccesso"_s, u"per difetto"_s});
    m_radioGroup_Arr->setColonne(3);
    m_radioGroup_Arr->setIndice(0);
    r2a->addWidget(m_comboBox1);
    r2a->addWidget(m_edit3);
    r2a->addStretch();
    r2->addLayout(r2a);
    r2->addWidget(m_radioGroup_Arr);
    g->addLayout(r2, 1, 1);

    // Kinds 3, 4, 5.
    auto* r3 = new QHBoxLayout;
    m_edit4 = casella(m_groupBox1, u"Edit4"_s);
    m_label_Con = etichetta(m_groupBox1, u"Label_Con"_s, u"con "_s);
    m_edit5 = casella(m_groupBox1, u"Edit5"_s);
    r3->addWidget(m_edit4);
    r3->addWidget(m_label_Con);
    r3->addWidget(m_edit5);
    g->addLayout(r3, 2, 1);
    m_edit6 = casella(m_groupBox1, u"Edit6"_s);
    g->addWidget(m_edit6, 3, 1);
    m_edit7 = casella(m_groupBox1, u"Edit7"_s);
    g->addWidget(m_edit7, 4, 1);

    // Kind 6.
    auto* r6 = new QVBoxLayout;
    auto* r6a = new QHBoxLayout;
    auto* r6b = new QHBoxLayout;
    m_label_Iniziale = etichetta(m_groupBox1, u"Label_Iniziale"_s, u"N. iniziale"_s);
    m_spinEdit1 = base::ui::makeSpinBox(m_groupBox1, u"SpinEdit1"_s, -massimoSpin, massimoSpin, 1);
    m_label_Incremento = etichetta(m_groupBox1, u"Label_Incremento"_s, u"Incremento"_s);
    m_spinEdit2 = base::ui::makeSpinBox(m_groupBox1, u"SpinEdit2"_s, -massimoSpin, massimoSpin, 1);
    m_label_Lunghezza = etichetta(m_groupBox1, u"Label_Lunghezza"_s, u"Lunghezza min."_s);
    m_spinEdit3 = base::ui::makeSpinBox(m_groupBox1, u"SpinEdit3"_s, 0, massimoSpin, 1);
    // The separator shares this row with Sostituisci and Prefisso. Both the separator and Prefisso
    // are hidden while Sostituisci is ticked.
    m_edit8 = casella(m_groupBox1, u"Edit8"_s);
    m_edit8->setMaximumWidth(40);
    m_checkBox3 = base::ui::makeCheckBox(m_groupBox1, u"CheckBox3"_s, u"Sostituisci"_s);
    m_checkBox4 = base::ui::makeCheckBox(m_groupBox1, u"CheckBox4"_s, u"Prefisso"_s);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_label_Iniziale, m_spinEdit1, m_label_Incremento,
                                         m_spinEdit2, m_label_Lunghezza, m_spinEdit3})
        r6a->addWidget(w);
    r6a->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{m_edit8, m_checkBox3, m_checkBox4})
        r6b->addWidget(w);
    r6b->addStretch();
    r6->addLayout(r6a);
    r6->addLayout(r6b);
    g->addLayout(r6, 5, 1);

    // Kind 7.
    auto* r7 = new QHBoxLayout;
    m_edit9 = casella(m_groupBox1, u"Edit9"_s);
    // Read-only: the text is only a description rebuilt from the rounding code. A click on it
    // opens the chooser through eventFilter.
    m_edit9->setReadOnly(true);
    m_button_Arr = new QPushButton(u"..."_s, m_groupBox1);
    m_button_Arr->setObjectName(u"Button_Arr"_s);
    r7->addWidget(m_edit9);
    r7->addWidget(m_button_Arr);
    g->addLayout(r7, 6, 1);

    m_edit10 = casella(m_groupBox1, u"Edit10"_s);
    g->addWidget(m_edit10, 7, 1);

    // Kind 9.
    m_panel_Prendere = new QWidget(m_groupBox1);
    m_panel_Prendere->setObjectName(u"Panel_Prendere"_s);
    auto* r9 = new QHBoxLayout(m_panel_Prendere);
    r9->setContentsMargins(0, 0, 0, 0);
    m_comboBox2 = new QComboBox(m_panel_Prendere);
    m_comboBox2->setObjectName(u"ComboBox2"_s);
    // Order matters: indices 2 to 4 are the word modes, which AggiornaVisibilita tests with >= 2.
    // The index is stored as modoPrendere.
    m_comboBox2->addItems({u"i primi N. caratteri"_s, u"dal carattere N in poi"_s,
                           u"le prime N. parole"_s, u"solo la parola N"_s,
                           u"dalla parola N in poi"_s});
    m_spinEdit4 =
        base::ui::makeSpinBox(m_panel_Prendere, u"SpinEdit4"_s, -massimoSpin, massimoSpin, 1);
    m_label_Sep = etichetta(m_panel_Prendere, u"Label_Sep"_s, u"separatore"_s);
    m_edit11 = casella(m_panel_Prendere, u"Edit11"_s);
    m_edit11->setMaximumWidth(40);
    r9->addWidget(m_comboBox2);
    r9->addWidget(etichetta(m_panel_Prendere, u"Label_N"_s, u" N. "_s));
    r9->addWidget(m_spinEdit4);
    r9->addWidget(m_label_Sep);
    r9->addWidget(m_edit11);
    r9->addStretch();
    g->addWidget(m_panel_Prendere, 8, 1);
    g->setColumnStretch(1, 1);
    layout->addWidget(m_groupBox1);

    auto* righe = new QHBoxLayout;
    // Ticked by default, which hides the row range until the user unticks it.
    m_checkBox1 = base::ui::makeCheckBox(this, u"CheckBox1"_s, u"Tutte le righe"_s);
    m_checkBox1->setChecked(true);
    m_label_DaRiga = etichetta(this, u"Label_DaRiga"_s, u"da riga"_s);
    m_spinEdit5 = base::ui::makeSpinBox(this, u"SpinEdit5"_s, 0, massimoSpin, 1);
    m_label_ARiga = etichetta(this, u"Label_ARiga"_s, u"a riga"_s);
    m_spinEdit6 = base::ui::makeSpinBox(this, u"SpinEdit6"_s, 0, massimoSpin, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{m_checkBox1, m_label_DaRiga, m_spinEdit5,
                                                      m_label_ARiga, m_spinEdit6})
        righe->addWidget(w);
    righe->addStretch();
    layout->addLayout(righe);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    m_bitBtn1n = new QPushButton(u"OK"_s, pannello);
    m_bitBtn1n->setObjectName(u"BitBtn1n"_s);
    m_bitBtn1n->setDefault(true);
    m_bitBtn2n = new QPushButton(u"Annulla"_s, pannello);
    m_bitBtn2n->setObjectName(u"BitBtn2n"_s);
    pannello->righe()->addStretch();
    pannello->righe()->addWidget(m_bitBtn1n);
    pannello->righe()->addWidget(m_bitBtn2n);
    layout->addWidget(pannello);

    // One refresh is shared by every control that changes what is shown. A radio switch emits
    // toggled for both the old and the new button, so it runs twice; that does no harm, because it
    // only reads the current state.
    const auto aggiorna = [this] { AggiornaVisibilita(); };
    for (int k = 1; k <= 9; ++k)
        connect(m_radioButton[k], &QRadioButton::toggled, this, aggiorna);
    connect(m_checkBox1, &QCheckBox::toggled, this, aggiorna);
    connect(m_checkBox2, &QCheckBox::toggled, this, aggiorna);
    connect(m_checkBox3, &QCheckBox::toggled, this, aggiorna);
    connect(m_comboBox2, &QComboBox::currentIndexChanged, this, aggiorna);
    // The chooser runs through base::ui::entryPoint both here and from a click on the description
    // in eventFilter.
    connect(m_button_Arr, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { Edit9Click(); }); });
    // A click on the description opens the chooser too.
    m_edit9->installEventFilter(this);
    // The flag is set before accept. Annulla, Escape and the close button go through reject and
    // leave it false, so confirmato() is true only for OK.
    connect(m_bitBtn1n, &QPushButton::clicked, this, [this] {
        m_confermato = true;
        accept();
    });
    connect(m_bitBtn2n, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumWidth(720);  // the widest kind fits, so switching kinds does not resize
    // Created with the dialog as its parent, so Qt deletes it with the dialog.
    new shell::ui::ContrattoFinestra(this, u"FormModCol"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
}

// Returns the first kind in 1..9 whose button is checked and not hidden, or 0 when there is none.
// The buttons share one parent, so Qt's auto-exclusivity allows at most one to be checked.
// isHidden is used instead of isVisible because ApriModificaColonna asks before the dialog is
// shown, when no widget is visible yet.
int TFormModCol::tipoScelto() const
{
    for (int k = 1; k <= 9; ++k)
        if (!m_radioButton[k]->isHidden() && m_radioButton[k]->isChecked())
            return k;
    return 0;
}

// Each kind's controls are visible only when that kind is ticked, so with no kind (0) all of them
// are hidden. The row range depends only on "Tutte le righe". Example: kind 1 with "qualsiasi"
// ticked shows the labels, Edit2 and the checkbox, but hides Edit1.
void TFormModCol::AggiornaVisibilita()
{
    const int k = tipoScelto();
    m_edit1->setVisible(k == 1 && !m_checkBox2->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{m_edit2, m_label_Da, m_label_A, m_checkBox2})
        w->setVisible(k == 1);
    for (QWidget* w : std::initializer_list<QWidget*>{m_comboBox1, m_edit3, m_radioGroup_Arr})
        w->setVisible(k == 2);
    for (QWidget* w : std::initializer_list<QWidget*>{m_edit4, m_label_Con, m_edit5})
        w->setVisible(k == 3);
    m_edit6->setVisible(k == 4);
    m_edit7->setVisible(k == 5);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_label_Iniziale, m_spinEdit1, m_label_Incremento,
                                         m_spinEdit2, m_label_Lunghezza, m_spinEdit3, m_checkBox3})
        w->setVisible(k == 6);
    // With Sostituisci ticked, the separator and Prefisso are hidden.
    m_edit8->setVisible(k == 6 && !m_checkBox3->isChecked());
    m_checkBox4->setVisible(k == 6 && !m_checkBox3->isChecked());
    m_edit9->setVisible(k == 7);
    m_button_Arr->setVisible(k == 7);
    m_edit10->setVisible(k == 8);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_label_DaRiga, m_spinEdit5, m_label_ARiga, m_spinEdit6})
        w->setVisible(!m_checkBox1->isChecked());
    m_panel_Prendere->setVisible(k == 9);
    // Example: "solo la parola N" is index 3, so the separator shows; "dal carattere N in poi" is
    // index 1, so it stays hidden.
    const bool parole = m_comboBox2->currentIndex() >= 2;
    m_label_Sep->setVisible(k == 9 && parole);
    m_edit11->setVisible(k == 9 && parole);
}

// A left-button release on the description opens the rounding chooser and is consumed by returning
// true. All other events go to QDialog.
bool TFormModCol::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_edit9 && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        base::ui::entryPoint([this] { Edit9Click(); });
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

// The chooser starts from the code stored in the shared state, and its result overwrites that code
// at once, even if the dialog is later cancelled. The description text is then rebuilt from the
// new code.
void TFormModCol::Edit9Click()
{
    StatoModificaColonna& s = statoModificaColonna();
    s.codiceArrotondamento = shell::ui::ScegliArrotondamento(
        u"Arrotondamento dati colonna -> "_s + m_nomeColonna, s.codiceArrotondamento);
    QString testo;
    shell::DescrizioneArrotondamento(s.codiceArrotondamento, testo);
    m_edit9->setText(testo);
}

// With no kind ticked, an error is shown and false is returned. Otherwise the kind is saved in the
// shared state so the next opening ticks it again. scelta is reset, so fields of other kinds keep
// their defaults. The row range is copied even when "Tutte le righe" is ticked.
bool TFormModCol::LeggiScelta(SceltaModificaColonna& scelta)
{
    const int k = tipoScelto();
    if (k == 0) {
        base::MostraErrore(u"Non è stato selezionato nessun tipo di modifica"_s);
        return false;
    }
    statoModificaColonna().TipoModificaColonna = k;
    scelta = {};
    scelta.TipoModificaColonna = k;
    scelta.tutteRighe = m_checkBox1->isChecked();
    scelta.daRiga = m_spinEdit5->value();
    scelta.aRiga = m_spinEdit6->value();
    switch (k) {
        case 1:
            scelta.qualsiasi = m_checkBox2->isChecked();
            scelta.testo1 = m_edit1->text();
            scelta.testo2 = m_edit2->text();
            break;
        case 2:
            // An index of -1 (nothing selected) becomes 0, normal rounding.
            scelta.direzioneArrotondamento = std::max(m_radioGroup_Arr->indice(), 0);
            // For kind 2, the return value is whatever ConvalidaOperazione returns for the
            // number's text and the operation's text, not a fixed true.
            return ConvalidaOperazione(scelta, m_edit3->text(), m_comboBox1->currentText());
        case 3:
            scelta.testo1 = m_edit4->text();
            scelta.testo2 = m_edit5->text();
            break;
        case 4:
            scelta.testo2 = m_edit6->text();
            break;
        case 5:
            scelta.testo2 = m_edit7->text();
            break;
        case 6:
            scelta.inizio = m_spinEdit1->value();
            scelta.incremento = m_spinEdit2->value();
            scelta.lunghezzaMinima = m_spinEdit3->value();
            scelta.sostituisci = m_checkBox3->isChecked();
            scelta.prefisso = m_checkBox4->isChecked();
            scelta.testo1 = m_edit8->text();
            break;
        case 7:
            // Takes the code last stored by Edit9Click, or by an earlier opening when the user did
            // not choose again.
            scelta.codiceArrotondamento = statoModificaColonna().codiceArrotondamento;
            break;
        case 8:
            scelta.testo2 = m_edit10->text();
            break;
        case 9:
            // An index of -1 (no selection) becomes 0, the first N characters.
            scelta.modoPrendere = std::max(m_comboBox2->currentIndex(), 0);
            scelta.n = m_spinEdit4->value();
            // An empty separator becomes a single space.
            scelta.testo1 = m_edit11->text().isEmpty() ? u" "_s : m_edit11->text();
            break;
        default:
            break;
    }
    return true;
}

// tipoColonna 1 marks a text column, which hides kind 2. The dialog lives on the stack for this
// call only.
bool ApriModificaColonna(const QString& nomeColonna, const QString& valore, int tipoColonna,
                         int rigaCorrente, int ultimaRiga, SceltaModificaColonna& scelta)
{
    return base::ui::entryPoint(
        [&] {
            StatoModificaColonna& s = statoModificaColonna();
            TFormModCol dialogo(nomeColonna, tipoColonna == 1, FinestraProprietaria());
            // The current cell's value is preset both as the value to find (kind 1) and as the
            // text to replace (kind 3).
            dialogo.m_edit1->setText(valore);
            dialogo.m_edit4->setText(valore);
            const int tipo = s.TipoModificaColonna;
            // The last kind is reused only when it lies in 1..9 and is offered; otherwise kind 3
            // is ticked. Example: last kind 2 on a text column ticks kind 3. isHidden works here
            // even though the dialog is not shown yet.
            const bool offerto = tipo >= 1 && tipo <= 9 && !dialogo.m_radioButton[tipo]->isHidden();
            dialogo.m_radioButton[offerto ? tipo : 3]->setChecked(true);
            dialogo.m_checkBox2->setChecked(s.qualsiasi);
            // Clamped to the five valid combo indices; a saved -1 becomes 0.
            dialogo.m_comboBox1->setCurrentIndex(std::clamp(s.operazione, 0, 4));
            dialogo.m_edit2->setText(s.nuovoValore);
            if (!s.numero.isEmpty())
                dialogo.m_edit3->setText(s.numero);
            QString descrizione;
            shell::DescrizioneArrotondamento(s.codiceArrotondamento, descrizione);
            dialogo.m_edit9->setText(descrizione);
            // ultima is at least 1, so the clamp's range stays valid when ultimaRiga is 0 or
            // negative. Examples: rigaCorrente 0 with ultimaRiga 10 gives 1; rigaCorrente 25 gives
            // 10.
            const int ultima = std::max(ultimaRiga, 1);
            dialogo.m_spinEdit5->setValue(std::clamp(rigaCorrente, 1, ultima));
            dialogo.m_spinEdit6->setValue(ultimaRiga);
            // Called explicitly because some presets may emit no signal; for example "Tutte le
            // righe" was ticked before its connection existed.
            dialogo.AggiornaVisibilita();
            // The exec result is not used; confirmation is read from confermato().
            dialogo.exec();

            // These values are saved back whether the dialog was confirmed or cancelled, so the
            // last entries reappear at the next opening.
            s.qualsiasi = dialogo.m_checkBox2->isChecked();
            s.operazione = dialogo.m_comboBox1->currentIndex();
            s.nuovoValore = dialogo.m_edit2->text();
            s.numero = dialogo.m_edit3->text();
            // Because of the short-circuit, LeggiScelta, and so its error message, runs only after
            // OK.
            return dialogo.confermato() && dialogo.LeggiScelta(scelta);
        },
        false);
}

bool ModificaColonnaJvSg(Griglia& griglia, int codice, int ultimaRiga,
                         const std::set<int>& colonneTesto)
{
    const int c = griglia.col();
    // Only columns 0..255 can count as text. Example: column 300 is handled as numeric even if it
    // is in colonneTesto.
    const bool testo = c <= 255 && colonneTesto.count(c) > 0;
    SceltaModificaColonna scelta;
    // The header in row 0 gives the column name, and the cell in the current row gives the preset
    // value.
    if (!ApriModificaColonna(griglia.cell(c, 0), griglia.cell(c, griglia.row()), testo ? 1 : 2,
                             griglia.row(), ultimaRiga, scelta))
        return false;
    base::ui::entryPoint(
        [&] { ApplicaModificaColonna(griglia, c, codice, ultimaRiga, testo, scelta); });
    return true;
}

bool ModificaColonnaJvSg(QTableWidget* griglia, int codice, int ultimaRiga,
                         const std::set<int>& colonneTesto)
{
    // Wraps the table in a GrigliaWidget, which is a Griglia and lives only for this call.
    GrigliaWidget g(griglia);
    return ModificaColonnaJvSg(static_cast<Griglia&>(g), codice, ultimaRiga, colonneTesto);
}

}  // namespace report::ui

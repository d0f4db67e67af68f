/*
 * Edits three cashbook posting rows (Imponibile, Imposta, Totale): for each row, an active flag,
 * an account chosen from a list and a code with its description. The rows are converted to and
 * from a text form through the docprint functions: ImpostaRegistrazioniPN loads text into the
 * widgets, and TestoRegistrazioniPN builds text from righe. Descriptions and code picking go
 * through the descrizioneCodice and scegliCodice callbacks, and shared defaults go through
 * condiviso and salvaCondiviso. Every callback is optional. The "Consenti Modifica" box controls
 * what is enabled, and aggiornaAbilitazione must run after any change to the row or edit boxes.
 */
#include "docprint/ui/pagina_prima_nota.h"

#include "base/messaggi.h"
#include "base/testo.h"
#include "base/ui/controlli_comuni.h"
#include "cashbook/codici_movimento.h"
#include "report/configurazioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace docprint::ui {

namespace {

// A line edit whose double-click runs doppioClic when one is set. Otherwise it keeps QLineEdit's
// normal double-click behaviour.
class CodiceEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> doppioClic;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (doppioClic)
            doppioClic();
        else
            QLineEdit::mouseDoubleClickEvent(e);
    }
};

}  // namespace

PaginaPrimaNota::PaginaPrimaNota(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TabSheet4"_s);
    auto* griglia = new QGridLayout;
    // Each row's object names end in its letter: row 0 gets CheckBoxA, ComboBoxA, EditA,
    // SpeedButtonA and LabelA.
    const char16_t* const lettere[] = {u"A", u"B", u"C"};
    const QString titoli[] = {u"Imponibile"_s, u"Imposta"_s, u"Totale"_s};
    for (int i = 0; i < 3; ++i) {
        const QString l = QString::fromUtf16(lettere[i]);
        Riga& r = m_righe[std::size_t(i)];
        r.attiva = base::ui::makeCheckBox(this, u"CheckBox"_s + l, titoli[i]);
        r.conto = new QComboBox(this);
        r.conto->setObjectName(u"ComboBox"_s + l);
        r.conto->setMinimumWidth(200);
        auto* edit = new CodiceEdit(this);
        edit->setObjectName(u"Edit"_s + l);
        edit->setMaxLength(10);
        // i is captured by value, so each row's double-click and button open the picker for that
        // row only.
        edit->doppioClic = [this, i] { scegli(i); };
        r.codice = edit;
        r.scegli = new QToolButton(this);
        r.scegli->setObjectName(u"SpeedButton"_s + l);
        r.scegli->setText(u"..."_s);
        r.scegli->setToolTip(u"Scegli il codice"_s);
        r.descrizione = new QLabel(this);
        r.descrizione->setObjectName(u"Label"_s + l);
        r.descrizione->setMinimumWidth(220);
        griglia->addWidget(r.attiva, i, 0);
        griglia->addWidget(r.conto, i, 1);
        griglia->addWidget(r.codice, i, 2);
        griglia->addWidget(r.scegli, i, 3);
        griglia->addWidget(r.descrizione, i, 4);
        base::ui::tieniPosto({r.conto, r.codice, r.scegli, r.descrizione});
        connect(r.attiva, &QCheckBox::toggled, this, [this] { aggiornaAbilitazione(); });
        connect(r.conto, &QComboBox::currentIndexChanged, this,
                [this, i] { aggiornaDescrizione(i); });
        // Typed text is uppercased as it is entered. The cursor position is saved and restored
        // because setText would otherwise move it to the end.
        connect(r.codice, &QLineEdit::textEdited, r.codice, [e = r.codice](const QString& t) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
        // When editing ends, the code is normalized and the row's description is refreshed. The
        // row is looked up again by its index, because the loop's reference r does not outlive the
        // constructor.
        connect(r.codice, &QLineEdit::editingFinished, this, [this, i] {
            QLineEdit* e = m_righe[std::size_t(i)].codice;
            e->setText(cashbook::NormalizzaCodice(e->text(), true));
            aggiornaDescrizione(i);
        });
        connect(r.scegli, &QToolButton::clicked, this, [this, i] { scegli(i); });
    }
    m_modifica = base::ui::makeCheckBox(this, u"CheckBox12"_s, u"Consenti Modifica"_s);
    m_leggiDef = base::ui::makeButton(this, u"Button1_LegDef"_s, u"Leggi da default"_s);
    m_salvaDef = base::ui::makeButton(this, u"Button3_SavDef"_s, u"Salva in default"_s);
    m_iniz = base::ui::makeButton(this, u"Button_Iniz"_s, u"Inizializza"_s);
    m_azzera = base::ui::makeButton(this, u"Button2"_s, u"Azzera"_s);
    m_aiuto1 = new QLabel(u"Il conto è il numero del conto nell'elenco dei conti."_s, this);
    m_aiuto1->setObjectName(u"Label_H1"_s);
    m_aiuto2 = new QLabel(u"Doppio clic sul codice per sceglierlo dai codici del conto."_s, this);
    m_aiuto2->setObjectName(u"Label_H2"_s);
    base::ui::tieniPosto({m_leggiDef, m_salvaDef, m_iniz, m_azzera, m_aiuto1, m_aiuto2});

    auto* pulsanti = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_modifica), static_cast<QWidget*>(m_leggiDef),
                       static_cast<QWidget*>(m_salvaDef), static_cast<QWidget*>(m_iniz),
                       static_cast<QWidget*>(m_azzera)})
        pulsanti->addWidget(w);
    pulsanti->addStretch();
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addWidget(m_aiuto1);
    colonna->addWidget(m_aiuto2);
    colonna->addLayout(pulsanti);
    colonna->addStretch();

    connect(m_modifica, &QCheckBox::toggled, this, [this] { aggiornaAbilitazione(); });
    connect(m_azzera, &QPushButton::clicked, this, [this] { AzzeraClick(); });
    connect(m_iniz, &QPushButton::clicked, this, [this] { InizializzaClick(); });
    connect(m_salvaDef, &QPushButton::clicked, this, [this] { SalvaDefaultClick(); });
    connect(m_leggiDef, &QPushButton::clicked, this, [this] { LeggiDefaultClick(); });
    // Sets the starting state: with "Consenti Modifica" unticked, the controls are disabled and
    // the buttons and help labels are hidden.
    aggiornaAbilitazione();
}

void PaginaPrimaNota::impostaConti(const QStringList& voci)
{
    for (Riga& r : m_righe) {
        // Signals are blocked so reloading the list does not refresh descriptions one by one. Each
        // row is left with no account selected, and its code text is kept.
        const QSignalBlocker b(r.conto);
        r.conto->clear();
        r.conto->addItems(voci);
        r.conto->setCurrentIndex(-1);
    }
}

QString PaginaPrimaNota::numeroConto(int i) const
{
    const QComboBox* c = m_righe[std::size_t(i)].conto;
    // The account number is the first three characters of the entry, trimmed. For example, "12
    // Cassa" gives "12". With nothing selected, the result is empty.
    return c->currentIndex() < 0 ? QString() : c->currentText().left(3).trimmed();
}

void PaginaPrimaNota::ImpostaRegistrazioniPN(const QString& testo)
{
    const RegistrazioniPN righe = docprint::ImpostaRegistrazioniPN(testo);
    for (int i = 0; i < 3; ++i) {
        Riga& r = m_righe[std::size_t(i)];
        const RigaRegistrazionePN& v = righe[std::size_t(i)];
        r.attiva->setChecked(v.attiva);
        int trovato = -1;
        // The loop looks for the first entry whose number matches the stored account. An empty
        // stored account skips the search and leaves the row with no selection.
        for (int k = 0; k < r.conto->count() && !v.conto.isEmpty(); ++k)
            if (r.conto->itemText(k).left(3).trimmed() == v.conto) {
                trovato = k;
                break;
            }
        {
            // Blocked so the index change does not refresh the description before the row's code
            // is set. All three descriptions are refreshed after the loop.
            const QSignalBlocker b(r.conto);
            r.conto->setCurrentIndex(trovato);
        }
        r.codice->setText(v.codice);
    }
    for (int i = 0; i < 3; ++i)
        aggiornaDescrizione(i);
    aggiornaAbilitazione();
}

RegistrazioniPN PaginaPrimaNota::righe() const
{
    RegistrazioniPN r;
    for (int i = 0; i < 3; ++i) {
        r[std::size_t(i)].attiva = m_righe[std::size_t(i)].attiva->isChecked();
        r[std::size_t(i)].conto = numeroConto(i);
        r[std::size_t(i)].codice = m_righe[std::size_t(i)].codice->text().trimmed();
    }
    return r;
}

QString PaginaPrimaNota::TestoRegistrazioniPN() const
{
    return docprint::TestoRegistrazioniPN(righe());
}

void PaginaPrimaNota::LeggiRegistrazioniPN(const QString& testata)
{
    // The rows read from the header and the shared value go through the text form and back, so
    // they load exactly like stored text. Without a condiviso callback, an empty shared value is
    // passed.
    ImpostaRegistrazioniPN(docprint::TestoRegistrazioniPN(
        docprint::LeggiRegistrazioniPN(testata, condiviso ? condiviso() : QString())));
}

void PaginaPrimaNota::AzzeraClick()
{
    // Clearing the rows asks for confirmation first. The others load without asking.
    if (!base::Domanda(u"Confermi azzeramento campi"_s))
        return;
    ImpostaRegistrazioniPN(TestoRegistrazioniAzzerato.toString());
}

void PaginaPrimaNota::InizializzaClick()
{
    ImpostaRegistrazioniPN(TestoRegistrazioniDefault.toString());
}

void PaginaPrimaNota::SalvaDefaultClick()
{
    const QString testo = TestoRegistrazioniPN();
    // The shared callback, when set, receives the same text that is then saved as the document
    // default.
    if (salvaCondiviso)
        salvaCondiviso(testo);
    report::SalvaDefaultDoc(testo);
}

void PaginaPrimaNota::LeggiDefaultClick()
{
    const QString testo = report::LeggiDefaultDoc();
    // Text that base::StringaVuota finds empty leaves the rows unchanged.
    if (!base::StringaVuota(testo))
        ImpostaRegistrazioniPN(testo);
}

void PaginaPrimaNota::aggiornaAbilitazione()
{
    // Each row's box can be changed only with "Consenti Modifica" ticked. The row's other widgets
    // are shown only while the row is active, and are enabled only with modifica.
    const bool modifica = m_modifica->isChecked();
    for (Riga& r : m_righe) {
        r.attiva->setEnabled(modifica);
        const bool vista = r.attiva->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(r.conto), static_cast<QWidget*>(r.codice),
                           static_cast<QWidget*>(r.scegli), static_cast<QWidget*>(r.descrizione)}) {
            w->setVisible(vista);
            w->setEnabled(modifica);
        }
    }
    for (QWidget* w : {static_cast<QWidget*>(m_leggiDef), static_cast<QWidget*>(m_salvaDef),
                       static_cast<QWidget*>(m_iniz), static_cast<QWidget*>(m_azzera),
                       static_cast<QWidget*>(m_aiuto1), static_cast<QWidget*>(m_aiuto2)})
        w->setVisible(modifica);
}

void PaginaPrimaNota::aggiornaDescrizione(int i)
{
    Riga& r = m_righe[std::size_t(i)];
    const QString codice = r.codice->text().trimmed();
    const QString conto = numeroConto(i);
    // The description is asked for only when the callback is set and both the account and the code
    // are present. Otherwise the label is cleared.
    r.descrizione->setText(descrizioneCodice && !conto.isEmpty() && !codice.isEmpty()
                               ? descrizioneCodice(conto, codice)
                               : QString());
}

void PaginaPrimaNota::scegli(int i)
{
    const QString conto = numeroConto(i);
    // Picking needs a selected account, a scegliCodice callback and "Consenti Modifica" ticked.
    if (conto.isEmpty() || !scegliCodice || !m_modifica->isChecked())
        return;
    QString codice = m_righe[std::size_t(i)].codice->text().trimmed();
    // The callback gets the current code. When it returns true, the code left in that variable is
    // written back and described. A false return leaves the row unchanged.
    if (!scegliCodice(conto, codice))
        return;
    m_righe[std::size_t(i)].codice->setText(codice);
    aggiornaDescrizione(i);
}

}  // namespace docprint::ui

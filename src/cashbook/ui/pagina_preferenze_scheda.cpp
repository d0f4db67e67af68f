/*
 * Builds the sheet's preferences page and moves values between its widgets and an OpzioniScheda.
 * The ticks come from a table bound through pointers to members of OpzioniScheda, and four number
 * boxes are bound the same way, next to a note box. mostra fills the widgets with the page's
 * signals blocked, and leggi writes them back. prendiNumeri takes text still being typed in a box,
 * so it belongs before leggi. The one tick with no member, the row colours, is shown from the
 * program setting and read back through coloriRighe.
 */
#include "cashbook/ui/pagina_preferenze_scheda.h"

#include "base/ui/casella_intero.h"
#include "base/ultima.h"
#include "cashbook/scheda.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

using O = OpzioniScheda;

// One tick: its object name, its caption and the boolean option it mirrors; a null opzione keeps
// it out of m_caselle and makes it the row-colour tick.
struct Casella {
    const char16_t* nome;
    const char16_t* testo;
    bool O::*opzione;  ///< none: the colours of the rows, a setting of the program
};

// Entries appear on the page in this order, except stampaMittente, which is created inside the
// receipt group and placed there below the numbers.
const Casella caselle[] = {
    {u"CheckBox1", u"Riporta nelle annotazioni le descr. dei codici", &O::descrizioneInAnnotazione},
    {u"CheckBox4", u"Blocca modifica accidentale della P. Nota", &O::bloccaModifica},
    {u"CheckBox2", u"Stampa i totali nella stampa della P. Nota", &O::stampaTotali},
    {u"CheckBox5", u"stampare mittente", &O::stampaMittente},
    {u"CheckBox6", u"Stampa Tabellare", &O::stampaTabellare},
    {u"CheckBox7", u"Visualizzare colonna numero progressivo", &O::ColonnaNumProgrOk},
    {u"CheckBox8", u"Saltare la digitazione dell'Annotazione", &O::saltaAnnotazione},
    {u"CheckBox_Cart", u"Associare una cartella ad ogni singola registrazione",
     &O::cartellaRegistrazione},
    {u"CheckBox_rcol", u"Evidenziare le righe entrate / uscite", nullptr},
    {u"CheckBox_Agg", u"Aggiungi senza cancellare gli appunti precedenti", &O::aggiungiAppunti},
};

/// The receipt's numbers of SpinEdit1 .. SpinEdit4.
constexpr std::array<int O::*, 4> numeri = {&O::righeVuoteIniziali, &O::numeroCopie,
                                            &O::lunghezzaMinimaRicevuta,
                                            &O::registrazioniDaStampare};

}  // namespace

PaginaPreferenzeScheda::PaginaPreferenzeScheda(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    // The receipt's options stand in a group of their own.
    auto* ricevuta = new QGroupBox(u" Nella stampa della ricevuta ... "_s, this);
    ricevuta->setObjectName(u"GroupBox1"_s);
    auto* vRicevuta = new QVBoxLayout(ricevuta);
    for (const Casella& c : caselle) {
        // Only the stampaMittente tick is parented to the receipt group and left out of the main
        // layout.
        const bool diRicevuta = c.opzione == &O::stampaMittente;
        auto* b = new QCheckBox(QString::fromUtf16(c.testo),
                                diRicevuta ? static_cast<QWidget*>(ricevuta) : this);
        b->setObjectName(QString::fromUtf16(c.nome));
        if (!diRicevuta)
            v->addWidget(b);
        if (c.opzione)
            m_caselle.emplace_back(b, c.opzione);
        else
            m_coloriRighe = b;
        // Ticks emit cambiate(true), while numbers and the note emit cambiate(false), so a
        // listener can tell a tick from other edits.
        connect(b, &QCheckBox::toggled, this, [this] { emit cambiate(true); });
    }
    const QStringList testi = {u"righe vuote iniziali"_s, u"numero di copie"_s,
                               u"lunghezza minima della ricevuta"_s,
                               u"n. di registrazioni da stampare"_s};
    auto* griglia = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* n = new base::ui::CasellaIntero(ricevuta);
        n->setObjectName(u"SpinEdit%1"_s.arg(i + 1));
        // Every receipt number is limited to 0..9999.
        n->setRange(0, 9999);
        griglia->addWidget(n, i, 0);
        griglia->addWidget(new QLabel(testi[i], ricevuta), i, 1);
        m_numeri[size_t(i)] = n;
        connect(n, &QSpinBox::valueChanged, this, [this] { emit cambiate(false); });
    }
    vRicevuta->addLayout(griglia);
    // Finds by object name the stampaMittente tick made in the loop above, so it sits in the group
    // between the numbers and the note.
    vRicevuta->addWidget(findChild<QCheckBox*>(u"CheckBox5"_s));
    vRicevuta->addWidget(new QLabel(u"Note"_s, ricevuta));
    m_note = new QPlainTextEdit(ricevuta);
    m_note->setObjectName(u"Memo1"_s);
    vRicevuta->addWidget(m_note, 1);
    v->addWidget(ricevuta, 1);
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] { emit cambiate(false); });
}

void PaginaPreferenzeScheda::mostra(const OpzioniScheda& o)
{
    // Blocking the page's own signals keeps the lambdas' cambiate from firing while values are
    // only being shown.
    const QSignalBlocker blocco(this);
    for (const auto& [casella, opzione] : m_caselle)
        casella->setChecked(o.*opzione);
    // The row-colour tick shows the program setting, not a field of o.
    m_coloriRighe->setChecked(base::ultima().ColoriCodiciOk);
    for (size_t i = 0; i < m_numeri.size(); ++i)
        m_numeri[i]->setValue(o.*numeri[i]);
    m_note->setPlainText(o.note);
}

bool PaginaPreferenzeScheda::prendiNumeri()
{
    for (QSpinBox* n : m_numeri)
        if (!static_cast<base::ui::CasellaIntero*>(n)->prendiTesto())
            return false;
    return true;
}

void PaginaPreferenzeScheda::leggi(OpzioniScheda& o) const
{
    // Fields with no widget on this page keep the values they already had in o.
    for (const auto& [casella, opzione] : m_caselle)
        o.*opzione = casella->isChecked();
    for (size_t i = 0; i < m_numeri.size(); ++i)
        o.*numeri[i] = m_numeri[i]->value();
    o.note = m_note->toPlainText();
}

bool PaginaPreferenzeScheda::coloriRighe() const
{
    return m_coloriRighe->isChecked();
}

}  // namespace cashbook::ui

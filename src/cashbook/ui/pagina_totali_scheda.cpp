/*
 * Lays out the sheet's Totali page on one grid: a 3×3 table of totals under three titles, the
 * income and expense code combos, the running-sum box, the prefix chooser and the row position.
 * The page keeps no sheet data. Its owner pushes figures, code lists and enabled states in through
 * the mostra and abilita calls, and reacts to the signals the controls emit. Clicks on the two
 * combo labels are caught by eventFilter, which the labels are registered with as they are built.
 */
#include "cashbook/ui/pagina_totali_scheda.h"

#include "cashbook/codici_movimento.h"
#include "cashbook/vista_scheda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

// Text-only tool button with object name and tooltip; an empty suggerimento gives no tooltip.
QToolButton* pulsante(QWidget* padre, const QString& nome, const QString& testo,
                      const QString& suggerimento)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(nome);
    b->setText(testo);
    b->setToolTip(suggerimento);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

}  // namespace

PaginaTotaliScheda::PaginaTotaliScheda(QWidget* parent) : QWidget(parent)
{
    auto* g = new QGridLayout(this);
    const QStringList colonne = {u"del mese"_s, u"mesi precedenti"_s, u"totale"_s};
    const QStringList righe = {u"Entrate"_s, u"Uscite"_s, u"Saldo"_s};
    // Titles go in row 0, columns 1..3; column 0 holds the row names.
    for (int c = 0; c < 3; ++c) {
        m_titoli[size_t(c)] = new QLabel(colonne[c], this);
        m_titoli[size_t(c)]->setObjectName(u"LabelTitoloTotale%1"_s.arg(c));
        g->addWidget(m_titoli[size_t(c)], 0, c + 1);
    }
    for (int r = 0; r < 3; ++r) {
        g->addWidget(new QLabel(righe[r], this), r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            auto* l = new QLabel(this);
            l->setObjectName(u"LabelTotale%1%2"_s.arg(r).arg(c));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->addWidget(l, r + 1, c + 1);
            // Stored row-major at r*3+c (rows Entrate/Uscite/Saldo, columns month/previous/total),
            // e.g. Uscite totale at 1*3+2 = 5, the order testiTotaliScheda returns.
            m_totali[size_t(r * 3 + c)] = l;
        }
    }
    // A click on the label of a combo opens the code chooser.
    const auto combo = [&](const QString& etichetta, const QString& nomeEtichetta,
                           const QString& nome, int riga, bool entrata) {
        auto* l = new QLabel(etichetta, this);
        l->setObjectName(nomeEtichetta);
        // The page filters this label's events so a mouse release on it becomes sceltaCodici.
        l->installEventFilter(this);
        auto* c = new QComboBox(this);
        c->setObjectName(nome);
        // activated fires only on a user choice, so setCurrentIndex in mostraCodici or
        // selezionaCodice emits no codiceScelto.
        connect(c, &QComboBox::activated, this, [this, c, entrata] {
            emit codiceScelto(CodiceDaDescrizione(c->currentText(), entrata));
        });
        // The label spans columns 0..2 of riga, the combo all four columns of the next row:
        // incomes use rows 4-5, expenses 6-7.
        g->addWidget(l, riga, 0, 1, 3);
        g->addWidget(c, riga + 1, 0, 1, 4);
        return std::pair{l, c};
    };
    std::tie(m_etichettaEntrate, m_entrate) =
        combo(u"Codici entrate"_s, u"LabelCodiciEntrate"_s, u"ComboBox2"_s, 4, true);
    // The group chooser beside the code lists; its twin is in the toolbar.
    m_gruppi = pulsante(this, u"Button_RicGpp"_s, u"Codici"_s, QString());
    m_gruppi->setVisible(false);
    connect(m_gruppi, &QToolButton::clicked, this, &PaginaTotaliScheda::sceltaGruppi);
    // The group button takes column 3 of row 4, the cell the income label leaves free.
    g->addWidget(m_gruppi, 4, 3, Qt::AlignRight);
    std::tie(m_etichettaUscite, m_uscite) =
        combo(u"Codici uscite"_s, u"LabelCodiciUscite"_s, u"ComboBox1"_s, 6, false);

    m_sommaAttiva = new QCheckBox(u"Somma importi riga attiva"_s, this);
    m_sommaAttiva->setObjectName(u"CheckBox3"_s);
    m_somma = new QLineEdit(this);
    m_somma->setObjectName(u"Edit1"_s);
    auto* pulisci = pulsante(this, u"SpeedButton6"_s, u"C"_s, u"Ripulisce casella somma"_s);
    connect(pulisci, &QToolButton::clicked, m_somma, &QLineEdit::clear);
    g->addWidget(m_sommaAttiva, 8, 0, 1, 2);
    g->addWidget(m_somma, 8, 2);
    g->addWidget(pulisci, 8, 3);

    m_prefisso = new QComboBox(this);
    m_prefisso->setObjectName(u"ComboBox_Pref"_s);
    m_prefisso->setEditable(true);
    m_prefisso->addItems({u"<S>"_s, u"!"_s, u"#"_s, u"$"_s, u"%"_s, u"&"_s, u"*"_s, u"+"_s, u"-"_s,
                          u"--->"_s, u"-->"_s, u"->"_s, u"/"_s, u"<"_s, u"="_s, u"?"_s, u"@"_s,
                          u"^"_s, u"~"_s});
    // No prefix is chosen at start; the combo is editable, so a prefix not in the list can be
    // typed.
    m_prefisso->setCurrentIndex(-1);
    connect(m_prefisso, &QComboBox::currentTextChanged, this,
            &PaginaTotaliScheda::prefissoCambiato);
    m_insPrefisso = pulsante(this, u"SpeedButton_InsPref"_s, u">"_s,
                             u"Inserisce nella riga attiva il prefisso riportato a lato"_s);
    m_delPrefisso = pulsante(this, u"SpeedButton_DelPref"_s, u"<"_s,
                             u"Cancella il prefisso dalla riga attiva"_s);
    connect(m_insPrefisso, &QToolButton::clicked, this, &PaginaTotaliScheda::inserisciPrefisso);
    connect(m_delPrefisso, &QToolButton::clicked, this, &PaginaTotaliScheda::togliPrefisso);
    g->addWidget(m_prefisso, 9, 0, 1, 2);
    g->addWidget(m_insPrefisso, 9, 2);
    g->addWidget(m_delPrefisso, 9, 3);

    m_posizione = new QLabel(this);
    m_posizione->setObjectName(u"LabelPosizione"_s);
    g->addWidget(new QLabel(u"Posizione"_s, this), 10, 0);
    g->addWidget(m_posizione, 10, 1, 1, 3);
    // The stretch on the empty row below packs the controls at the top.
    g->setRowStretch(11, 1);
}

void PaginaTotaliScheda::mostraTotali(const TotaliScheda& t, bool schedaUnica)
{
    const std::array<QString, 9> testi = testiTotaliScheda(t);
    for (size_t i = 0; i < testi.size(); ++i)
        m_totali[i]->setText(testi[i]);
    // For a single sheet, columns 1 and 2 (previous months and total) are hidden with their
    // titles; column 0 always shows.
    for (size_t c = 1; c < 3; ++c) {
        m_titoli[c]->setVisible(!schedaUnica);
        for (size_t r = 0; r < 3; ++r)
            m_totali[r * 3 + c]->setVisible(!schedaUnica);
    }
}

void PaginaTotaliScheda::mostraCodici(const ElenchiCodici& elenchi)
{
    for (auto [combo, voci] :
         {std::pair{m_entrate, &elenchi.entrate}, std::pair{m_uscite, &elenchi.uscite}}) {
        // Each list is replaced whole and left with no selection, so neither combo shows a code
        // until selezionaCodice.
        combo->clear();
        combo->addItems(*voci);
        combo->setCurrentIndex(-1);
    }
}

void PaginaTotaliScheda::selezionaCodice(const QString& descrizione, bool entrata)
{
    // findText gives -1 for a description not in the list, which clears that combo as well.
    m_entrate->setCurrentIndex(entrata ? m_entrate->findText(descrizione) : -1);
    m_uscite->setCurrentIndex(entrata ? -1 : m_uscite->findText(descrizione));
}

QString PaginaTotaliScheda::testoCodici() const
{
    // While selezionaCodice has left the other combo empty, the result is the one chosen
    // description.
    return m_entrate->currentText() + m_uscite->currentText();
}

QString PaginaTotaliScheda::prefisso() const
{
    return m_prefisso->currentText();
}

void PaginaTotaliScheda::impostaPrefisso(const QString& prefisso)
{
    // Signals are blocked so prefissoCambiato is not emitted; the index is cleared first so the
    // text need not be one of the list's items.
    const QSignalBlocker blocco(m_prefisso);
    m_prefisso->setCurrentIndex(-1);
    m_prefisso->setEditText(prefisso);
}

void PaginaTotaliScheda::sommaRiga(int riga)
{
    // Unticked, the box keeps its content; ticked, sommaRigaScheda adds the row's amounts to the
    // current text.
    if (m_sommaAttiva->isChecked())
        m_somma->setText(sommaRigaScheda(m_somma->text(), riga));
}

void PaginaTotaliScheda::mostraGruppi(bool attivi)
{
    m_gruppi->setVisible(attivi);
}

void PaginaTotaliScheda::mostraPosizione(int riga, int righe)
{
    // E.g. row 3 of 20 reads "3/20".
    m_posizione->setText(QString::number(riga) + u'/' + QString::number(righe));
}

void PaginaTotaliScheda::abilita(bool modifica, bool prefisso)
{
    m_entrate->setEnabled(modifica);
    m_uscite->setEnabled(modifica);
    m_insPrefisso->setEnabled(prefisso);
    m_delPrefisso->setEnabled(prefisso);
}

bool PaginaTotaliScheda::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Only a mouse release on one of the code labels is consumed; every other event goes on to
    // QWidget's handling.
    if ((oggetto == m_etichettaEntrate || oggetto == m_etichettaUscite) &&
        evento->type() == QEvent::MouseButtonRelease) {
        emit sceltaCodici();
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}

}  // namespace cashbook::ui

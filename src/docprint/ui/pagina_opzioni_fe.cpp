/*
 * Builds the "Parametri" and "Altri Dati" pages of the electronic-invoice window and moves their
 * values to and from OpzioniFinestraFE and DatiSdIFE. Each page is filled by mostra and read back
 * by leggi. PaginaParametriFE emits cambiata on each change of a check box or radio choice, but
 * stays silent while mostra fills it. PaginaAltriDatiFE keeps the last StatoAltriDatiFE and
 * DatiSdIFE it was shown. The state drives the visibility and read-only rules in aggiornaStati,
 * and the stored data is the base leggi copies before writing over the fields the page edits.
 */
#include "docprint/ui/pagina_opzioni_fe.h"

#include "docprint/ditta_fe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// Gives the check box an object name, so the widget can be found by name like the other controls
// on these pages.
QCheckBox* spunta(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* c = new QCheckBox(testo, parent);
    c->setObjectName(nome);
    return c;
}

// Adds a titled box of radio buttons to the layout dove and returns their button group. Each
// button's id is its position in voci and its object name is nome plus "_" and that position. For
// example, the third button of "RadioGroup_Link" gets id 2 and the name "RadioGroup_Link_2". The
// group is parented to the box, so it lives as long as the box.
QButtonGroup* scelte(QWidget* parent, QVBoxLayout* dove, const QString& nome, const QString& titolo,
                     const QStringList& voci)
{
    auto* g = new QGroupBox(titolo, parent);
    g->setObjectName(nome);
    auto* l = new QVBoxLayout(g);
    auto* gruppo = new QButtonGroup(g);
    for (int i = 0; i < voci.size(); ++i) {
        auto* r = new QRadioButton(voci.at(i), g);
        r->setObjectName(nome + u'_' + QString::number(i));
        gruppo->addButton(r, i);
        l->addWidget(r);
    }
    dove->addWidget(g);
    return gruppo;
}

// Checks the button with id i. If no button has that id (a negative or too-large stored value), it
// falls back to button 0. An empty group is left as it is.
void scegli(QButtonGroup* g, int i)
{
    if (QAbstractButton* b = g->button(i))
        b->setChecked(true);
    else if (QAbstractButton* primo = g->button(0))
        primo->setChecked(true);
}

}  // namespace

PaginaParametriFE::PaginaParametriFE(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TabSheet_Parametri"_s);
    auto* colonne = new QHBoxLayout(this);
    auto* l = new QVBoxLayout;
    auto* destra = new QVBoxLayout;
    colonne->addLayout(l, 1);
    colonne->addLayout(destra, 1);
    // The left column holds the options and radio groups, and the right column holds the checks
    // and the extra causale. Both columns have stretch 1, so they share the width equally.
    m_lineeDdt =
        spunta(this, u"CheckBox_LineeDdt"_s, u"Indicare le linee dettaglio legate ai DdT"_s);
    m_datiOrd = spunta(this, u"CheckBox_DatiOrd"_s,
                       u"Compilare i Dati Ordine di Acquisto dai riferimenti del documento"_s);
    for (QCheckBox* c : {m_lineeDdt, m_datiOrd})
        l->addWidget(c);
    m_anteprima = scelte(
        this, l, u"RadioGroup_Antpr"_s, u" Tipo di Anteprima dopo la creazione del file xml "_s,
        {u"Formato Ministeriale"_s, u"Formato Tabellare"_s, u"Nessuna anteprima"_s});
    m_link = scelte(this, l, u"RadioGroup_Link"_s, u" Link per il Controllo Fattura "_s,
                    {u"Login Agenzia delle Entrate"_s, u"Controllo Fattura Elettronica"_s,
                     u"Strumenti"_s, u"Nessuno"_s});
    m_enasarco = scelte(this, l, u"RadioGroup_Enasarco"_s, u" Contributo Enasarco "_s,
                        {u"Dati Ritenuta (RT04)"_s, u"Dati Cassa Previdenziale (TC07)"_s});
    m_pec = scelte(this, l, u"RadioGroup_pec"_s, u" Pulsanti Invio pec e Firma "_s,
                   {u"Automatica"_s, u"Invio pec"_s, u"Firma"_s, u"Non visualizzare"_s});
    // This box is shown only while the pec group's choice is 0 ("Automatica"). The lambda below
    // and mostra both apply that rule.
    m_visPec = spunta(this, u"CheckBox_VisPec"_s,
                      u"Visualizzare il pulsante di invio anche per le fatture verso la PA"_s);
    l->addWidget(m_visPec);
    l->addStretch(1);

    auto* controlli = new QGroupBox(u" Controlli alla creazione del file xml "_s, this);
    controlli->setObjectName(u"GroupBox_Controlli"_s);
    auto* lc = new QVBoxLayout(controlli);
    // The index of each check here is fixed. mostra and leggi map index 0..5 to the CheckBox_Contr
    // fields in this same order, so reordering this list breaks that mapping.
    m_controlli = {
        spunta(controlli, u"CheckBox_ContrDest"_s, u"Codice Destinatario e pec"_s),
        spunta(controlli, u"CheckBox_ContrIdFisc"_s, u"Partita IVA e Codice Fiscale presenti"_s),
        spunta(controlli, u"CheckBox_ContrCifra"_s,
               u"Cifra di controllo di Partita IVA e Codice Fiscale"_s),
        spunta(controlli, u"CheckBox_ContrTot"_s, u"Totali delle righe e riepilogo IVA"_s),
        spunta(controlli, u"CheckBox_ContrPag"_s,
               u"Importi e somma dei pagamenti, IBAN del bonifico"_s),
        spunta(controlli, u"CheckBox_ContrNatura"_s, u"Natura delle righe con IVA zero"_s),
    };
    m_controlli[5]->setToolTip(
        u"Una riga con aliquota zero deve avere la Natura del suo codice "_s
        u"IVA (indicata nella descrizione della tabella IVA)"_s);
    m_controlli[0]->setToolTip(
        u"6 caratteri per il Codice Ufficio della PA, 7 per il Codice SdI, pec ben formata"_s);
    m_controlli[3]->setToolTip(
        u"L'imponibile del riepilogo non deve scostarsi di oltre un euro dalle sue righe"_s);
    m_controlli[4]->setToolTip(
        u"La somma delle rate deve essere uguale al totale del documento "
        u"meno ritenute e IVA in scissione dei pagamenti"_s);
    for (QCheckBox* c : m_controlli)
        lc->addWidget(c);
    destra->addWidget(controlli);
    m_causaleAgg = spunta(this, u"CheckBox_CausaleAgg"_s,
                          u"Aggiungere a ogni documento la causale (solo in questa sessione)"_s);
    m_testoCausaleAgg = new QLineEdit(this);
    m_testoCausaleAgg->setObjectName(u"Ed_CausaleAgg"_s);
    m_testoCausaleAgg->setMaxLength(200);
    destra->addWidget(m_causaleAgg);
    destra->addWidget(m_testoCausaleAgg);
    destra->addStretch(1);
    // The causale text field is shown only while its box is ticked. mostra also sets this
    // directly, because toggled does not fire when the checked state does not change.
    connect(m_causaleAgg, &QCheckBox::toggled, m_testoCausaleAgg, &QWidget::setVisible);
    // These are signal-to-signal connections. A toggle re-emits cambiata from the page, so a
    // QSignalBlocker on the page also silences them.
    for (QCheckBox* c : {m_lineeDdt, m_datiOrd, m_visPec, m_causaleAgg})
        connect(c, &QCheckBox::toggled, this, &PaginaParametriFE::cambiata);
    for (QCheckBox* c : m_controlli)
        connect(c, &QCheckBox::toggled, this, &PaginaParametriFE::cambiata);
    // idToggled fires twice when the choice changes: once for the button turned off and once for
    // the one turned on. Acting only when acceso is true gives one cambiata per change. The
    // pec-box visibility is also recomputed on a change in any of the four groups.
    for (QButtonGroup* g : {m_anteprima, m_link, m_enasarco, m_pec})
        connect(g, &QButtonGroup::idToggled, this, [this](int, bool acceso) {
            if (acceso) {
                m_visPec->setVisible(m_pec->checkedId() == 0);
                emit cambiata();
            }
        });
}

void PaginaParametriFE::mostra(const OpzioniFinestraFE& o)
{
    // The blocker stops cambiata while the stored options are loaded. The child widgets still emit
    // their own signals, so the causale field's visibility connection still runs.
    const QSignalBlocker b(this);
    m_lineeDdt->setChecked(o.CheckBox_LineeDdt);
    m_datiOrd->setChecked(o.CheckBox_DatiOrd);
    m_visPec->setChecked(o.CheckBox_VisPec);
    scegli(m_anteprima, o.RadioGroup_Antpr);
    scegli(m_link, o.RadioGroup_Link);
    scegli(m_enasarco, o.RadioGroup_Enasarco);
    scegli(m_pec, o.RadioGroup_pec);
    // This is applied directly, because the idToggled lambda that normally does it emits nothing
    // when the pec choice is unchanged.
    m_visPec->setVisible(m_pec->checkedId() == 0);
    m_controlli[0]->setChecked(o.CheckBox_ContrDest);
    m_controlli[1]->setChecked(o.CheckBox_ContrIdFisc);
    m_controlli[2]->setChecked(o.CheckBox_ContrCifra);
    m_controlli[3]->setChecked(o.CheckBox_ContrTot);
    m_controlli[4]->setChecked(o.CheckBox_ContrPag);
    m_controlli[5]->setChecked(o.CheckBox_ContrNatura);
    m_causaleAgg->setChecked(o.CheckBox_CausaleAgg);
    m_testoCausaleAgg->setText(o.Ed_CausaleAgg);
    m_testoCausaleAgg->setVisible(o.CheckBox_CausaleAgg);
}

void PaginaParametriFE::leggi(OpzioniFinestraFE& o) const
{
    o.CheckBox_LineeDdt = m_lineeDdt->isChecked();
    o.CheckBox_DatiOrd = m_datiOrd->isChecked();
    o.CheckBox_VisPec = m_visPec->isChecked();
    // checkedId is -1 when no button in a group is checked, so each choice is stored as at least
    // 0. That matches the fallback in scegli.
    o.RadioGroup_Antpr = std::max(0, m_anteprima->checkedId());
    o.RadioGroup_Link = std::max(0, m_link->checkedId());
    o.RadioGroup_Enasarco = std::max(0, m_enasarco->checkedId());
    o.RadioGroup_pec = std::max(0, m_pec->checkedId());
    o.CheckBox_ContrDest = m_controlli[0]->isChecked();
    o.CheckBox_ContrIdFisc = m_controlli[1]->isChecked();
    o.CheckBox_ContrCifra = m_controlli[2]->isChecked();
    o.CheckBox_ContrTot = m_controlli[3]->isChecked();
    o.CheckBox_ContrPag = m_controlli[4]->isChecked();
    o.CheckBox_ContrNatura = m_controlli[5]->isChecked();
    o.CheckBox_CausaleAgg = m_causaleAgg->isChecked();
    o.Ed_CausaleAgg = m_testoCausaleAgg->text();
}

// Row 0 holds the document status, row 1 the XML name and its "Salva" box, row 2 the
// exchange-system group and row 3 the block box. Row 4 and column 1 take the spare space.
PaginaAltriDatiFE::PaginaAltriDatiFE(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TabSheet_AltriDati"_s);
    auto* l = new QGridLayout(this);
    m_etichettaStato = new QLabel(u"Stato del documento"_s, this);
    m_statoFE = new QComboBox(this);
    m_statoFE->setObjectName(u"ComboBox_StatoFE"_s);
    m_statoFE->addItems(StatiDocumentoFE());
    m_etichettaStato->setBuddy(m_statoFE);
    l->addWidget(m_etichettaStato, 0, 0);
    l->addWidget(m_statoFE, 0, 1);
    auto* etichettaNome = new QLabel(u"Nome file Xml"_s, this);
    m_nomeXml = new QLineEdit(this);
    m_nomeXml->setObjectName(u"Edit_NfXml3"_s);
    etichettaNome->setBuddy(m_nomeXml);
    m_salvaNome = spunta(this, u"CheckBox_SavNfXml"_s, u"Salva"_s);
    l->addWidget(etichettaNome, 1, 0);
    l->addWidget(m_nomeXml, 1, 1);
    l->addWidget(m_salvaNome, 1, 2);

    m_gruppoSdI = new QGroupBox(u" Dati scaricati dal Sistema di Interscambio "_s, this);
    m_gruppoSdI->setObjectName(u"GroupBox_SdI"_s);
    auto* g = new QGridLayout(m_gruppoSdI);
    // The ten fields fill two column pairs of five rows. Row is i % 5, and the label goes in
    // column (i / 5) * 2 with the field next to it. For example, i = 7 lands in row 2 with the
    // label "8" in column 2 and the field in column 3.
    for (std::size_t i = 0; i < m_sdi.size(); ++i) {
        m_sdi[i] = new QLineEdit(m_gruppoSdI);
        m_sdi[i]->setObjectName(u"Edit_SdI"_s + QString::number(i + 1));
        auto* e = new QLabel(QString::number(i + 1), m_gruppoSdI);
        e->setBuddy(m_sdi[i]);
        g->addWidget(e, int(i % 5), int(i / 5) * 2);
        g->addWidget(m_sdi[i], int(i % 5), int(i / 5) * 2 + 1);
    }
    m_consenti = spunta(m_gruppoSdI, u"CheckBox_ConsMod"_s, u"Consenti Modifica"_s);
    g->addWidget(m_consenti, 5, 0, 1, 4);
    l->addWidget(m_gruppoSdI, 2, 0, 1, 3);
    m_blocco = spunta(this, u"CheckBox_BlocXml"_s,
                      u"Fattura incompleta (Bloccare la creazione del file XML)"_s);
    l->addWidget(m_blocco, 3, 0, 1, 3);
    l->setRowStretch(4, 1);
    l->setColumnStretch(1, 1);
    // Toggling "Consenti Modifica" or "Salva" reruns aggiornaStati, which sets which fields are
    // editable.
    connect(m_consenti, &QCheckBox::toggled, this, &PaginaAltriDatiFE::aggiornaStati);
    connect(m_salvaNome, &QCheckBox::toggled, this, &PaginaAltriDatiFE::aggiornaStati);
    // A name typed is one to keep: "Salva" follows it, so the next refresh does not put the
    // file's name back over it.
    connect(m_nomeXml, &QLineEdit::textEdited, this, [this] { m_salvaNome->setChecked(true); });
    // The block box's toggles are passed on as bloccoCambiato. mostra blocks them while it loads
    // the stored flag.
    connect(m_blocco, &QCheckBox::toggled, this, &PaginaAltriDatiFE::bloccoCambiato);
}

void PaginaAltriDatiFE::mostra(const DatiSdIFE& sdi, const QString& nomeXml,
                               const StatoAltriDatiFE& s)
{
    // m_letti keeps every field of the data shown, so leggi returns unchanged the fields this page
    // does not display.
    m_stato = s;
    m_letti = sdi;
    const QSignalBlocker b(m_blocco);
    for (std::size_t i = 0; i < m_sdi.size(); ++i)
        m_sdi[i]->setText(sdi.valori[i]);
    m_blocco->setChecked(sdi.bloccata);
    // The stored status is clamped to the list's indexes, so an out-of-range value selects the
    // first or last entry.
    m_statoFE->setCurrentIndex(std::clamp(sdi.StatoFE, 0, int(m_statoFE->count() - 1)));
    m_nomeXml->setText(nomeXml);
    // Each showing starts locked, with "Salva" unticked. aggiornaStati is then called directly,
    // because toggled does not fire when a box was already unticked.
    m_consenti->setChecked(false);
    m_salvaNome->setChecked(false);
    aggiornaStati();
}

// A name the user chose to keep ("Salva" ticked) is not replaced. Otherwise the field follows the
// name supplied.
void PaginaAltriDatiFE::mostraNomeXml(const QString& nome)
{
    if (!m_salvaNome->isChecked())
        m_nomeXml->setText(nome);
}

void PaginaAltriDatiFE::aggiornaStati()
{
    // The exchange-system fields and the status list are editable only when the document can be
    // changed and "Consenti Modifica" is ticked.
    const bool modifica = m_stato.modificabile && m_consenti->isChecked();
    m_consenti->setVisible(m_stato.modificabile);
    for (QLineEdit* e : m_sdi)
        e->setReadOnly(!modifica);
    m_etichettaStato->setVisible(m_stato.fatturaVendita);
    m_statoFE->setVisible(m_stato.fatturaVendita);
    m_statoFE->setEnabled(modifica);
    // "Salva" shows, and the XML name can be typed, only when the document can be changed and
    // reserved commands are allowed. Otherwise the name field stays read-only.
    const bool salva = m_stato.modificabile && m_stato.comandiRiservati;
    m_salvaNome->setVisible(salva);
    m_nomeXml->setReadOnly(!salva);
    m_blocco->setEnabled(m_stato.modificabile);
}

void PaginaAltriDatiFE::leggi(DatiSdIFE& sdi) const
{
    // The last data shown is copied first, then the edited values, the block flag and the status
    // index are written over it.
    sdi = m_letti;
    for (std::size_t i = 0; i < m_sdi.size(); ++i)
        sdi.valori[i] = m_sdi[i]->text();
    sdi.bloccata = m_blocco->isChecked();
    sdi.StatoFE = m_statoFE->currentIndex();
}

QString PaginaAltriDatiFE::nomeXmlDaSalvare() const
{
    // isVisibleTo(this) checks the box's own visibility within the page, whether or not the page
    // itself is on screen. A box that is ticked but hidden by aggiornaStati therefore gives an
    // empty name.
    return m_salvaNome->isChecked() && m_salvaNome->isVisibleTo(this) ? m_nomeXml->text()
                                                                      : QString();
}

bool PaginaAltriDatiFE::bloccata() const
{
    return m_blocco->isChecked();
}

}  // namespace docprint::ui

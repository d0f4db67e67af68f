/*
 * Builds the electronic-invoice data page: a scrolling column of tickable blocks, each a framed
 * panel with a tick and a body, next to a recipient group and a withholding panel. The helpers
 * that create fields bind each one, through a member pointer into DatiCreazioneFE, in m_testi,
 * m_liste, m_spunte or m_griglie; mostra walks those lists to load a record into the widgets, and
 * leggi walks them to write it back. Widgets the user edits also go into m_modificabili, which
 * impostaModificabile enables or disables as a group. aggiorna recomputes visibility and fixed
 * heights from the ticks and the document's flags. The m_aggiornando flag stops the setChecked
 * calls made inside aggiorna, and the loading in mostra, from re-entering it.
 */
#include "docprint/ui/pagina_dati_fe.h"

#include "base/ui/griglia_modificabile.h"
#include "docprint/codici_fe.h"
#include "docprint/ui/tabelle_dati_fe.h"
#include "report/ui/griglia_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

using B = BloccoDatiFE;

}  // namespace

PaginaDatiFE::PaginaDatiFE(const DocumentoPaginaDatiFE& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc)
{
    setObjectName(u"TabSheet_Dati"_s);
    auto* l = new QHBoxLayout(this);
    auto* scorri = new QScrollArea(this);
    scorri->setObjectName(u"ScrollBox_Dati"_s);
    scorri->setWidgetResizable(true);
    // costruisciBlocchi creates m_divisa, so it must run before the font measuring below that
    // reads it.
    scorri->setWidget(costruisciBlocchi());
    // The blocks take the width the recipient's column leaves.
    l->addWidget(scorri, 1);
    auto* destra = new QVBoxLayout;
    destra->addWidget(costruisciDestinatario());
    destra->addWidget(costruisciRitenuta());
    destra->addStretch(1);
    l->addLayout(destra, 0);

    // The currency box is as wide as "EUR" plus 36 pixels, and FattoreDimensioneFE turns that
    // width into the scale factor that every later AltezzaBloccoFE and AltezzaPaginaDatiFE call
    // uses.
    const QFontMetrics fm(m_divisa->font());
    m_divisa->setFixedWidth(fm.horizontalAdvance(u"EUR"_s) + 36);
    m_fattore = FattoreDimensioneFE(m_divisa->width());
    m_tipDoc->setToolTip(
        u"Tipologia del documento oggetto della trasmissione (fattura, acconto/anticipo su fattura, nota di credito, parcella …) "_s +
        QString::number(m_divisa->width()));

    // Only block ticks emit cambiata; the plain ticks and radios below just call aggiorna. The
    // null test skips any slot of m_blocchi that no builder filled.
    for (Blocco& b : m_blocchi) {
        if (b.spunta)
            connect(b.spunta, &QCheckBox::toggled, this, [this] {
                aggiorna();
                emit cambiata();
            });
    }
    for (QCheckBox* c : {m_bollo, m_codArt, m_fisV, m_fis15, m_autofattura})
        connect(c, &QCheckBox::toggled, this, &PaginaDatiFE::aggiorna);
    for (QRadioButton* r : m_soggetti)
        connect(r, &QRadioButton::toggled, this, &PaginaDatiFE::aggiorna);
    // Only m_privati is connected: m_pa shares its parent group box and is auto-exclusive with it,
    // so any change of choice toggles m_privati too.
    connect(m_privati, &QRadioButton::toggled, this, [this] {
        aggiornaDestinatario();
        emit cambiata();
    });
    // The starting enabled state comes from the document; the send progressive is read-only
    // whenever comandiRiservati is set.
    for (QWidget* w : m_modificabili)
        w->setEnabled(m_doc.modificabile);
    m_numInvio->setReadOnly(m_doc.comandiRiservati);
}

void PaginaDatiFE::impostaModificabile(bool si)
{
    // The stored flag is updated as well, because aggiorna reads m_doc.modificabile when it
    // enables the issuer group, and the call below applies that.
    m_doc.modificabile = si;
    for (QWidget* w : m_modificabili)
        w->setEnabled(si);
    aggiorna();
}

// Fills the m_blocchi slot for b with a styled frame holding a tick and an empty body widget, then
// returns it; the caller lays out the body and may move the tick into a header row. The tick's
// object name comes from RigaBlocco(b), and the panel's name adds the "Panel_" prefix.
PaginaDatiFE::Blocco& PaginaDatiFE::nuovoBlocco(BloccoDatiFE b, QWidget* parent,
                                                const QString& titolo)
{
    Blocco& k = blocco(b);
    k.pannello = new QFrame(parent);
    k.pannello->setObjectName(u"Panel_"_s + QString::fromUtf16(RigaBlocco(b).spunta));
    k.pannello->setFrameShape(QFrame::StyledPanel);
    auto* l = new QVBoxLayout(k.pannello);
    l->setContentsMargins(4, 1, 4, 1);
    l->setSpacing(2);
    k.spunta = new QCheckBox(titolo, k.pannello);
    k.spunta->setObjectName(QString::fromUtf16(RigaBlocco(b).spunta));
    // The tick is not bound to data here: the table at the end of costruisciBlocchi binds the
    // block ticks it lists.
    m_modificabili.push_back(k.spunta);
    l->addWidget(k.spunta);
    k.corpo = new QWidget(k.pannello);
    l->addWidget(k.corpo, 1);
    return k;
}

// Logical column c takes two grid columns, label then field, so c = 2 goes into grid columns 4 and
// 5. The label is added just before the field, which conEtichetta in aggiorna relies on to find it
// at index minus one.
QLineEdit* PaginaDatiFE::testo(QWidget* p, QGridLayout* g, int r, int c, const QString& nome,
                               const QString& etichetta, QString DatiCreazioneFE::*m)
{
    auto* e = new QLineEdit(p);
    e->setObjectName(nome);
    auto* t = new QLabel(etichetta, p);
    t->setBuddy(e);
    g->addWidget(t, r, c * 2);
    g->addWidget(e, r, c * 2 + 1);
    m_testi.emplace_back(e, m);
    m_modificabili.push_back(e);
    return e;
}

// Same two-column placement as testo; a null member pointer leaves the combo box out of m_liste,
// so mostra and leggi ignore it.
QComboBox* PaginaDatiFE::lista(QWidget* p, QGridLayout* g, int r, int c, const QString& nome,
                               const QString& etichetta, const QStringList& voci,
                               int DatiCreazioneFE::*m)
{
    auto* b = new QComboBox(p);
    b->setObjectName(nome);
    b->addItems(voci);
    // The box keeps room for at least 12 characters, whatever the width of its items.
    b->setMinimumContentsLength(12);
    b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* t = new QLabel(etichetta, p);
    t->setBuddy(b);
    g->addWidget(t, r, c * 2);
    g->addWidget(b, r, c * 2 + 1);
    if (m)
        m_liste.emplace_back(b, m);
    m_modificabili.push_back(b);
    return b;
}

// The tick is created but not placed; each caller puts it into its own layout.
QCheckBox* PaginaDatiFE::spunta(QWidget* p, const QString& nome, const QString& testo,
                                bool DatiCreazioneFE::*m)
{
    auto* c = new QCheckBox(testo, p);
    c->setObjectName(nome);
    if (m)
        m_spunte.emplace_back(c, m);
    m_modificabili.push_back(c);
    return c;
}

// Builds an editable grid whose column count and headings come from IntestazioniGriglia(g), with
// rows 20 pixels high, and records it in m_griglie so that mostra and leggi can move its rows.
QTableWidget* PaginaDatiFE::griglia(QWidget* p, const QString& nome, GrigliaDatiFE g)
{
    auto* t = new base::ui::GrigliaModificabile(p);
    t->setObjectName(nome);
    t->setColumnCount(int(IntestazioniGriglia(g).size()));
    t->setHorizontalHeaderLabels(IntestazioniGriglia(g));
    t->verticalHeader()->setDefaultSectionSize(20);
    report::ui::ImpostaGrigliaSg(t);
    // A CUP or CIG code shows whole, whatever the window's font scale; every heading opens
    // whole.
    QHeaderView* testata = t->horizontalHeader();
    for (int c = 0; c < t->columnCount(); ++c) {
        const QString titolo = IntestazioniGriglia(g).at(c);
        // Other columns only grow: a column narrower than its heading's size hint is widened to
        // it, and a wider one is left as it is.
        if (titolo.endsWith(u"CUP"_s) || titolo.endsWith(u"CIG"_s))
            testata->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        else
            t->setColumnWidth(c, std::max(t->columnWidth(c), testata->sectionSizeHint(c)));
    }
    m_griglie.emplace_back(t, g);
    m_modificabili.push_back(t);
    return t;
}

QWidget* PaginaDatiFE::costruisciBlocchi()
{
    // m_interno is the widget the scroll area shows; aggiorna later fixes its height to the sum of
    // the block heights.
    m_interno = new QWidget(this);
    m_interno->setObjectName(u"Panel_Dati"_s);
    auto* l = new QVBoxLayout(m_interno);
    l->setContentsMargins(4, 18, 4, 18);
    l->setSpacing(0);
    auto aggiungi = [l](Blocco& b) { l->addWidget(b.pannello); };

    // " Documento "
    Blocco& doc = nuovoBlocco(B::Documento, m_interno, u"Altri ..."_s);
    doc.pannello->setObjectName(u"Panel_Documento"_s);
    {
        auto* testa = new QHBoxLayout;
        auto* titolo = new QLabel(u" Documento "_s, doc.pannello);
        m_etichettaTipDoc = new QLabel(u"Tipo Documento"_s, doc.pannello);
        m_etichettaTipDoc->setObjectName(u"Label_TipDoc4"_s);
        m_tipDoc = new QComboBox(doc.pannello);
        m_tipDoc->setObjectName(u"Cb_TipDoc4"_s);
        m_tipDoc->setMinimumContentsLength(24);
        m_tipDoc->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Simplified documents get a different list of document types, and a label that also tells
        // credit notes apart.
        m_tipDoc->addItems(m_doc.semplificata ? TipiDocumentoSemplificati()
                                              : TipiDocumentoOrdinari());
        m_etichettaTipDoc->setText(
            m_doc.semplificata
                ? (m_doc.notaCredito ? u"Nota Credito Semplificata"_s : u"Fattura Semplificata"_s)
                : u"Tipo Documento"_s);
        m_etichettaTipDoc->setBuddy(m_tipDoc);
        // The type box lives in the header, not in a grid, so it is bound by hand instead of
        // through lista.
        m_liste.emplace_back(m_tipDoc, &DatiCreazioneFE::Cb_TipDoc4);
        m_modificabili.push_back(m_tipDoc);
        // Each change of type recolors the box through ColoraTipoDocumentoFE.
        connect(m_tipDoc, &QComboBox::currentIndexChanged, this,
                [this] { ColoraTipoDocumentoFE(m_tipDoc, m_doc.semplificata); });
        // The panel's layout is the QVBoxLayout made by nuovoBlocco, so the cast succeeds.
        // Inserting at index 0 puts the header above the body.
        auto* pl = qobject_cast<QVBoxLayout*>(doc.pannello->layout());
        pl->removeWidget(doc.spunta);
        testa->addWidget(doc.spunta);
        testa->addWidget(titolo);
        testa->addWidget(m_etichettaTipDoc);
        testa->addWidget(m_tipDoc, 1);
        pl->insertLayout(0, testa);
    }
    {
        QGridLayout* g = grigliaCompatta(doc.corpo);
        m_divisa = new QComboBox(doc.corpo);
        m_divisa->setObjectName(u"Cbt_Divisa4"_s);
        // The currency box is editable and is not in m_liste: mostra and leggi carry its text
        // through Cbt_Divisa4, not an index.
        m_divisa->setEditable(true);
        m_divisa->addItems(Divise());
        m_modificabili.push_back(m_divisa);
        m_art73 = spunta(doc.corpo, u"CheckBox_Art73"_s, u"Documento emesso...art 73 DPR  633/72"_s,
                         &DatiCreazioneFE::CheckBox_Art73);
        m_bollo = spunta(doc.corpo, u"CheckBox_BolVirt"_s, u"Bollo Virtuale"_s,
                         &DatiCreazioneFE::CheckBox_BolVirt);
        auto* riga = new QHBoxLayout;
        riga->addWidget(m_divisa);
        riga->addWidget(m_art73);
        riga->addWidget(m_bollo);
        riga->addStretch(1);
        // Row 0 spans four grid columns, which is two logical testo columns.
        g->addLayout(riga, 0, 0, 1, 4);
        m_numBollo =
            testo(doc.corpo, g, 1, 0, u"Ed_21161"_s, u"N.Bollo"_s, &DatiCreazioneFE::Ed_21161);
        m_importoBollo = testo(doc.corpo, g, 1, 1, u"Ed_21162"_s, u"Importo Bollo"_s,
                               &DatiCreazioneFE::Ed_21162);
        m_rif126 = testo(doc.corpo, g, 2, 0, u"Ed_Rif_126"_s, u"Riferimento Amministrazione"_s,
                         &DatiCreazioneFE::Ed_Rif_126);
        m_causale = testo(doc.corpo, g, 3, 0, u"Ed_Causale"_s, u"Causale del documento"_s,
                          &DatiCreazioneFE::Ed_Causale);
        m_grigliaCausale = griglia(doc.corpo, u"StringGrid_Causale"_s, GrigliaDatiFE::Causali);
        m_grigliaCausale->horizontalHeader()->setStretchLastSection(true);
        g->addWidget(m_grigliaCausale, 4, 0, 1, 4);
        g->setRowStretch(4, 1);
    }
    aggiungi(doc);

    // The block, title, object name and grid kind of the eight grid blocks, indexed by
    // bloccoGriglia.
    const std::array<std::tuple<B, QString, QString, GrigliaDatiFE, int>, 8> griglie{{
        {B::Ordini, u"Dati Ordine di Acquisto"_s, u"StringGrid_212"_s, GrigliaDatiFE::Ordini, 0},
        {B::Contratti, u"Dati Contratto"_s, u"StringGrid_213"_s, GrigliaDatiFE::Contratti, 0},
        {B::Convenzioni, u"Dati Convenzione"_s, u"StringGrid_214"_s, GrigliaDatiFE::Convenzioni, 0},
        {B::Ricezioni, u"Dati Ricezione"_s, u"StringGrid_215"_s, GrigliaDatiFE::Ricezioni, 0},
        {B::FattureCollegate,
         u"Dati Fatture Collegate  (nei casi di Note di Credito o Fatture di conguaglio)"_s,
         u"StringGrid_216"_s, GrigliaDatiFE::FattureCollegate, 0},
        {B::Sal, u"Dati SAL"_s, u"StringGrid_217"_s, GrigliaDatiFE::Sal, 0},
        {B::Ddt, u"Dati DdT"_s, u"StringGrid_218"_s, GrigliaDatiFE::Ddt, 0},
        {B::Allegati, u"Allegati"_s, u"StringGrid_25"_s, GrigliaDatiFE::Allegati, 0},
    }};
    auto bloccoGriglia = [&](int i) {
        const auto& [b, titolo, nome, g, _] = griglie[std::size_t(i)];
        Blocco& k = nuovoBlocco(b, m_interno, titolo);
        auto* gl = new QVBoxLayout(k.corpo);
        gl->setContentsMargins(0, 0, 0, 0);
        gl->addWidget(griglia(k.corpo, nome, g));
        aggiungi(k);
    };
    // Only the first seven are built here; index 7, the attachments, is built after the detail
    // block so that it appears below it.
    for (int i = 0; i < 7; ++i)
        bloccoGriglia(i);

    // Transport, with return and carrier inside.
    Blocco& tr = nuovoBlocco(B::Trasporto, m_interno, u"Dati Trasporto"_s);
    {
        QGridLayout* g = grigliaCompatta(tr.corpo);
        using D = DatiCreazioneFE;
        testo(tr.corpo, g, 0, 0, u"Ed_2192"_s, u"Mezzo Trasporto"_s, &D::Ed_2192);
        testo(tr.corpo, g, 0, 1, u"Ed_2193"_s, u"Causale Trasporto"_s, &D::Ed_2193);
        testo(tr.corpo, g, 0, 2, u"Ed_2194"_s, u"N. Colli"_s, &D::Ed_2194);
        testo(tr.corpo, g, 1, 0, u"Ed_2195"_s, u"Descrizione"_s, &D::Ed_2195);
        testo(tr.corpo, g, 1, 1, u"Ed_2196"_s, u"Unità Misura Peso"_s, &D::Ed_2196);
        testo(tr.corpo, g, 1, 2, u"Ed_2197"_s, u"Peso Lordo"_s, &D::Ed_2197);
        testo(tr.corpo, g, 2, 0, u"Ed_2198"_s, u"Peso Netto"_s, &D::Ed_2198);
        testo(tr.corpo, g, 2, 1, u"Ed_2199d"_s, u"Data Ritiro"_s, &D::Ed_2199d);
        testo(tr.corpo, g, 2, 2, u"Ed_2199o"_s, u"Ora"_s, &D::Ed_2199o);
        testo(tr.corpo, g, 3, 0, u"Ed_2199m"_s, u"Minuti"_s, &D::Ed_2199m);
        testo(tr.corpo, g, 3, 1, u"Ed_21910"_s, u"Data Inizio Trasporto"_s, &D::Ed_21910);
        testo(tr.corpo, g, 3, 2, u"Ed_21913d"_s, u"Data Consegna"_s, &D::Ed_21913d);
        testo(tr.corpo, g, 4, 0, u"Ed_21913o"_s, u"Ora"_s, &D::Ed_21913o);
        testo(tr.corpo, g, 4, 1, u"Ed_21913m"_s, u"Minuti"_s, &D::Ed_21913m);
    }
    {
        // Return and carrier are nested inside the transport panel's layout, after its body, and
        // aggiorna shows them only while transport is ticked.
        auto* pl = qobject_cast<QVBoxLayout*>(tr.pannello->layout());
        Blocco& reso = nuovoBlocco(B::Reso, tr.pannello, u"Dati Reso"_s);
        QGridLayout* g = grigliaCompatta(reso.corpo);
        using D = DatiCreazioneFE;
        testo(reso.corpo, g, 0, 0, u"Ed_21911"_s, u"Tipo Resa"_s, &D::Ed_21911);
        testo(reso.corpo, g, 0, 1, u"Ed_219121"_s, u"Indirizzo"_s, &D::Ed_219121);
        testo(reso.corpo, g, 1, 0, u"Ed_219122"_s, u"N. Civico"_s, &D::Ed_219122);
        testo(reso.corpo, g, 1, 1, u"Ed_219123"_s, u"CAP"_s, &D::Ed_219123);
        testo(reso.corpo, g, 2, 0, u"Ed_219124"_s, u"Comune"_s, &D::Ed_219124);
        testo(reso.corpo, g, 2, 1, u"Ed_219125"_s, u"Provincia"_s, &D::Ed_219125);
        testo(reso.corpo, g, 3, 0, u"Ed_219126"_s, u"Nazione"_s, &D::Ed_219126);
        pl->addWidget(reso.pannello);

        Blocco& vet = nuovoBlocco(B::Vettore, tr.pannello, u"Dati Vettore"_s);
        QGridLayout* v = grigliaCompatta(vet.corpo);
        m_fisV = spunta(vet.corpo, u"CheckBox_FisV"_s, u"Persona Fisica"_s, &D::CheckBox_FisV);
        // The tick covers grid columns 0 and 1, so the next field goes into logical column 1.
        v->addWidget(m_fisV, 0, 0, 1, 2);
        testo(vet.corpo, v, 0, 1, u"Ed_ITV"_s, u"Paese"_s, &D::Ed_ITV);
        testo(vet.corpo, v, 0, 2, u"Ed_PivaV"_s, u"Partita IVA"_s, &D::Ed_PivaV);
        testo(vet.corpo, v, 1, 0, u"Ed_CodFiscV"_s, u"Codice Fiscale"_s, &D::Ed_CodFiscV);
        // These three are kept so that aggiorna can swap the company name for first name and
        // surname when the carrier is a natural person.
        m_ragSocV = testo(vet.corpo, v, 1, 1, u"Ed_RagSocV"_s, u"Denominazione"_s, &D::Ed_RagSocV);
        m_nomeV = testo(vet.corpo, v, 2, 0, u"Ed_NomeV"_s, u"Nome"_s, &D::Ed_NomeV);
        m_cognV = testo(vet.corpo, v, 2, 1, u"Ed_CognV"_s, u"Cognome"_s, &D::Ed_CognV);
        testo(vet.corpo, v, 2, 2, u"Ed_TitV"_s, u"Titolo"_s, &D::Ed_TitV);
        testo(vet.corpo, v, 3, 0, u"Ed_EoriV"_s, u"Codice EORI"_s, &D::Ed_EoriV);
        testo(vet.corpo, v, 3, 1, u"Ed_21914"_s, u"N. Licenza Guida"_s, &D::Ed_21914);
        pl->addWidget(vet.pannello);
    }
    aggiungi(tr);

    // "Reverse charge" and the haulier share a panel.
    Blocco& rc = nuovoBlocco(B::ReverseCharge, m_interno, u"Reverse charge"_s);
    {
        // The reverse-charge tick leaves the panel layout and goes into a header row beside the
        // haulier tick.
        auto* pl = qobject_cast<QVBoxLayout*>(rc.pannello->layout());
        pl->removeWidget(rc.spunta);
        // The haulier block owns no panel: it shares the reverse-charge panel, and its body is
        // m_autotrasp inside that block's body, which is why aggiorna skips it when it sizes
        // panels.
        Blocco& au = blocco(B::Autotrasportatore);
        au.pannello = rc.pannello;
        // This tick is not made by nuovoBlocco, so its object name is set here.
        au.spunta = new QCheckBox(u"Fattura emessa da un autotrasportatore"_s, rc.pannello);
        au.spunta->setObjectName(u"CheckBox_2111"_s);
        m_modificabili.push_back(au.spunta);
        auto* testa = new QHBoxLayout;
        testa->addWidget(rc.spunta);
        testa->addWidget(au.spunta);
        testa->addStretch(1);
        pl->insertLayout(0, testa);
        QGridLayout* g = grigliaCompatta(rc.corpo);
        m_rifRc = testo(rc.corpo, g, 0, 0, u"Ed_2110"_s, u"Normativa di riferimento"_s,
                        &DatiCreazioneFE::Ed_2110);
        m_autotrasp = new QWidget(rc.corpo);
        au.corpo = m_autotrasp;
        QGridLayout* a = grigliaCompatta(m_autotrasp);
        testo(m_autotrasp, a, 0, 0, u"Ed_21111"_s, u"Numero Fattura"_s, &DatiCreazioneFE::Ed_21111);
        testo(m_autotrasp, a, 0, 1, u"Ed_21112"_s, u"Data Fattura"_s, &DatiCreazioneFE::Ed_21112);
        g->addWidget(m_autotrasp, 1, 0, 1, 2);
    }
    aggiungi(rc);

    Blocco& pag = nuovoBlocco(B::Pagamenti, m_interno, u"Dati Pagamenti"_s);
    {
        QGridLayout* g = grigliaCompatta(pag.corpo);
        m_condPag = lista(pag.corpo, g, 0, 0, u"Cb_CondPag6"_s, u"Modalità"_s, ModalitaPagamento(),
                          &DatiCreazioneFE::Cb_CondPag6);
        QComboBox* condizioni = lista(pag.corpo, g, 0, 1, u"Cb_TipoPag6"_s, u"Condizioni"_s,
                                      CondizioniPagamento(), &DatiCreazioneFE::Cb_TipoPag6);
        // Each mode and condition reads whole: a narrow window scrolls rather than cut them.
        for (QComboBox* b : {m_condPag, condizioni}) {
            b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            b->setMinimumWidth(b->sizeHint().width());
        }
        auto* riporta = new QPushButton(u"riporta su tutte le righe"_s, pag.corpo);
        riporta->setObjectName(u"Button_RipPag"_s);
        riporta->setAutoDefault(false);
        m_modificabili.push_back(riporta);
        QTableWidget* righe = griglia(pag.corpo, u"StringGrid_242"_s, GrigliaDatiFE::Pagamenti);
        // The grid follows the chosen payment mode; the flag's address lets SeguiModalitaPagamenti
        // see m_aggiornando.
        SeguiModalitaPagamenti(righe, m_condPag, &m_aggiornando);
        // The button copies the mode shown in m_condPag into the rows of the payment grid.
        connect(riporta, &QPushButton::clicked, this,
                [this, righe] { RiportaModalitaSuRighe(righe, m_condPag->currentText()); });
        g->addWidget(riporta, 0, 4);
        g->addWidget(righe, 1, 0, 1, 5);
        g->setRowStretch(1, 1);
    }
    aggiungi(pag);

    Blocco& det = nuovoBlocco(B::Dettaglio, m_interno, u"Nel dettaglio documento ... "_s);
    {
        QGridLayout* g = grigliaCompatta(det.corpo);
        // Its four texts are read in full: "S   scissione dei pagamenti" is the longest.
        lista(det.corpo, g, 0, 0, u"Cb_EsigIva5"_s, u"Esigibilità IVA"_s, EsigibilitaIva(),
              &DatiCreazioneFE::Cb_EsigIva5)
            ->setMinimumContentsLength(int(EsigibilitaIva().constLast().size()));
        testo(det.corpo, g, 0, 1, u"Ed_Rif_22115"_s, u"Riferimento Amministrazione"_s,
              &DatiCreazioneFE::Ed_Rif_22115);
        m_codArt = spunta(det.corpo, u"CheckBox_CodArt5"_s, u"Riportare il codice articolo"_s,
                          &DatiCreazioneFE::CheckBox_CodArt5);
        g->addWidget(m_codArt, 1, 0, 1, 2);
        // The article-code type is editable and travels as text in Cbt_TipCod5; aggiorna shows it
        // only while m_codArt is ticked.
        m_tipCod = new QComboBox(det.corpo);
        m_tipCod->setObjectName(u"Cbt_TipCod5"_s);
        m_tipCod->setEditable(true);
        m_tipCod->addItems(TipiCodiceArticolo());
        m_modificabili.push_back(m_tipCod);
        g->addWidget(m_tipCod, 1, 2, 1, 2);
    }
    aggiungi(det);

    // The attachments block, kept back from the loop above.
    bloccoGriglia(7);

    Blocco& ti = nuovoBlocco(B::Intermediario, m_interno, u"Dati Terzo Intermediario"_s);
    {
        // The issuer radios, the intermediary tick and the self-invoice tick share one header row
        // above the body.
        auto* pl = qobject_cast<QVBoxLayout*>(ti.pannello->layout());
        pl->removeWidget(ti.spunta);
        m_emittente = new QGroupBox(u" Soggetto Emittente "_s, ti.pannello);
        m_emittente->setObjectName(u"RadioGroup_16"_s);
        auto* el = new QHBoxLayout(m_emittente);
        el->setContentsMargins(4, 0, 4, 0);
        auto* gruppo = new QButtonGroup(m_emittente);
        const QStringList soggetti = SoggettiEmittenti();
        // A radio with no entry in SoggettiEmittenti is labelled with its index; the index is also
        // its id in the button group.
        for (std::size_t i = 0; i < m_soggetti.size(); ++i) {
            const QString voce =
                int(i) < soggetti.size() ? soggetti.at(int(i)) : QString::number(i);
            m_soggetti[i] = new QRadioButton(voce, m_emittente);
            m_soggetti[i]->setObjectName(u"RadioGroup_16_"_s + QString::number(i));
            gruppo->addButton(m_soggetti[i], int(i));
            el->addWidget(m_soggetti[i]);
        }
        // The group box goes into m_modificabili rather than each radio, so disabling it disables
        // all its radios.
        m_modificabili.push_back(m_emittente);
        m_autofattura = spunta(ti.pannello, u"CheckBox_Autofat"_s, u"Autofattura"_s,
                               &DatiCreazioneFE::CheckBox_Autofat);
        auto* testa = new QHBoxLayout;
        testa->addWidget(ti.spunta);
        testa->addWidget(m_emittente);
        testa->addWidget(m_autofattura);
        testa->addStretch(1);
        pl->insertLayout(0, testa);
        QGridLayout* g = grigliaCompatta(ti.corpo);
        using D = DatiCreazioneFE;
        m_fis15 = spunta(ti.corpo, u"CheckBox_15Fis"_s, u"Persona Fisica"_s, &D::CheckBox_15Fis);
        g->addWidget(m_fis15, 0, 0, 1, 2);
        testo(ti.corpo, g, 0, 1, u"Ed_15111_IdP"_s, u"Paese"_s, &D::Ed_15111_IdP);
        testo(ti.corpo, g, 0, 2, u"Ed_15112_Iva"_s, u"Partita IVA"_s, &D::Ed_15112_Iva);
        testo(ti.corpo, g, 1, 0, u"Ed_1512_CodFisc"_s, u"Codice Fiscale"_s, &D::Ed_1512_CodFisc);
        m_den15 = testo(ti.corpo, g, 1, 1, u"Ed_15131_Den"_s, u"Denominazione"_s, &D::Ed_15131_Den);
        m_nome15 = testo(ti.corpo, g, 2, 0, u"Ed_15132_Nome"_s, u"Nome"_s, &D::Ed_15132_Nome);
        m_cogn15 = testo(ti.corpo, g, 2, 1, u"Ed_15133_Cogn"_s, u"Cognome"_s, &D::Ed_15133_Cogn);
        testo(ti.corpo, g, 2, 2, u"Ed_15134_Tit"_s, u"Titolo"_s, &D::Ed_15134_Tit);
        testo(ti.corpo, g, 3, 0, u"Ed_15135_Eori"_s, u"Codice EORI"_s, &D::Ed_15135_Eori);
    }
    aggiungi(ti);

    Blocco& rf = nuovoBlocco(B::RappresentanteFiscale, m_interno, u"Rappresentante Fiscale"_s);
    {
        QGridLayout* g = grigliaCompatta(rf.corpo);
        using D = DatiCreazioneFE;
        testo(rf.corpo, g, 0, 0, u"Ed_14411_IdP"_s, u"Paese"_s, &D::Ed_14411_IdP);
        testo(rf.corpo, g, 0, 1, u"Ed_14412_Iva"_s, u"Partita IVA"_s, &D::Ed_14412_Iva);
        testo(rf.corpo, g, 1, 0, u"Ed_1442_RagSoc"_s, u"Denominazione"_s, &D::Ed_1442_RagSoc);
        testo(rf.corpo, g, 2, 0, u"Ed_1443_Nome"_s, u"Nome"_s, &D::Ed_1443_Nome);
        testo(rf.corpo, g, 2, 1, u"Ed_1444_Cogn"_s, u"Cognome"_s, &D::Ed_1444_Cogn);
    }
    aggiungi(rf);

    Blocco& so = nuovoBlocco(B::StabileOrganizzazione, m_interno, u"Stabile Organizzazione"_s);
    {
        QGridLayout* g = grigliaCompatta(so.corpo);
        using D = DatiCreazioneFE;
        testo(so.corpo, g, 0, 0, u"Ed_1431_Ind"_s, u"Indirizzo"_s, &D::Ed_1431_Ind);
        testo(so.corpo, g, 0, 1, u"Ed_1433_Cap"_s, u"CAP"_s, &D::Ed_1433_Cap);
        testo(so.corpo, g, 1, 0, u"Ed_1434_Cit"_s, u"Comune"_s, &D::Ed_1434_Cit);
        testo(so.corpo, g, 1, 1, u"Ed_1435_Prov"_s, u"Provincia"_s, &D::Ed_1435_Prov);
        testo(so.corpo, g, 1, 2, u"Ed_1436_Naz"_s, u"Nazione"_s, &D::Ed_1436_Naz);
    }
    aggiungi(so);

    Blocco& pa = nuovoBlocco(B::Parametri, m_interno, u"Parametri ..."_s);
    {
        auto* pl = new QVBoxLayout(pa.corpo);
        pl->setContentsMargins(0, 0, 0, 0);
        // This tick is not in m_modificabili or m_spunte: it is read and written only through the
        // window options.
        m_mantieni = new QCheckBox(
            u"Mantenere le attuali tabelle (Acquisti, Contratto, Convenzione) anche per i successivi documenti inseriti"_s,
            pa.corpo);
        m_mantieni->setObjectName(u"CheckBox1_Parm"_s);
        pl->addWidget(m_mantieni);
        pl->addStretch(1);
    }
    aggiungi(pa);
    l->addStretch(1);

    // The tick boxes the data string holds.
    const std::array<std::pair<B, bool DatiCreazioneFE::*>, 17> spunte{{
        {B::Ordini, &DatiCreazioneFE::CheckBox_212},
        {B::Contratti, &DatiCreazioneFE::CheckBox_213},
        {B::Convenzioni, &DatiCreazioneFE::CheckBox_214},
        {B::Ricezioni, &DatiCreazioneFE::CheckBox_215},
        {B::FattureCollegate, &DatiCreazioneFE::CheckBox_216},
        {B::Sal, &DatiCreazioneFE::CheckBox_217},
        {B::Ddt, &DatiCreazioneFE::CheckBox_218},
        {B::Trasporto, &DatiCreazioneFE::CheckBox_219},
        {B::Reso, &DatiCreazioneFE::CheckBox_21912},
        {B::Vettore, &DatiCreazioneFE::CheckBox_2191},
        {B::ReverseCharge, &DatiCreazioneFE::CheckBox_2110},
        {B::Autotrasportatore, &DatiCreazioneFE::CheckBox_2111},
        {B::Pagamenti, &DatiCreazioneFE::CheckBox_24},
        {B::Allegati, &DatiCreazioneFE::CheckBox_25},
        {B::Intermediario, &DatiCreazioneFE::CheckBox_151},
        {B::StabileOrganizzazione, &DatiCreazioneFE::CheckBox_143_StabOrg},
        {B::RappresentanteFiscale, &DatiCreazioneFE::CheckBox_144_RapprIt},
    }};
    // This must come after every block is built, since it reads each block's tick.
    for (const auto& [b, m] : spunte)
        m_spunte.emplace_back(blocco(b).spunta, m);
    return m_interno;
}

QWidget* PaginaDatiFE::costruisciDestinatario()
{
    auto* g = new QGroupBox(u" Cessionario / Committente / Destinatario "_s, this);
    g->setObjectName(u"GroupBox_Destinatario"_s);
    // Rows added to this form are later hidden by field through setRowVisible.
    auto* f = new QFormLayout(g);
    using D = DatiCreazioneFE;
    m_pa = new QRadioButton(u"Fattura verso PA"_s, g);
    m_pa->setObjectName(u"RadioButton_UPA6"_s);
    m_privati = new QRadioButton(u"Fattura verso Privati B2B e B2C"_s, g);
    m_privati->setObjectName(u"RadioButton_Prv6"_s);
    m_modificabili.insert(m_modificabili.end(), {m_pa, m_privati});
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(m_pa);
    tipo->addWidget(m_privati);
    f->addRow(tipo);
    // Adds a labelled edit row to the form and binds it like testo does.
    auto riga = [&](const QString& nome, const QString& etichetta, QString D::*m) {
        auto* e = new QLineEdit(g);
        e->setObjectName(nome);
        f->addRow(etichetta, e);
        m_testi.emplace_back(e, m);
        m_modificabili.push_back(e);
        return e;
    };
    m_codUf = riga(u"Ed_CodUf1"_s, u"Codice Ufficio"_s, &D::Ed_CodUf1);
    // The pec edit shares its row with the Codice button, so it is built by hand;
    // aggiornaDestinatario hides this row for PA invoices.
    m_pec = new QLineEdit(g);
    m_pec->setObjectName(u"Ed_PecCl1"_s);
    m_testi.emplace_back(m_pec, &D::Ed_PecCl1);
    m_codice = new QPushButton(u"Codice"_s, g);
    m_codice->setObjectName(u"Button_CodSdI"_s);
    m_codice->setAutoDefault(false);
    // The button fills the office code from the country; see codiceDestinatario.
    connect(m_codice, &QPushButton::clicked, this, &PaginaDatiFE::codiceDestinatario);
    m_modificabili.insert(m_modificabili.end(), {m_pec, m_codice});
    m_rigaPec = new QHBoxLayout;
    m_rigaPec->addWidget(m_pec, 1);
    m_rigaPec->addWidget(m_codice);
    f->addRow(u"pec"_s, m_rigaPec);
    m_it = riga(u"Ed_IT6"_s, u"Paese"_s, &D::Ed_IT6);
    // Unlike the others, this tick fills a whole form row with no label.
    auto* fis = spunta(g, u"CheckBox_Fis6"_s, u"Persona Fisica"_s, &D::CheckBox_Fis6);
    f->addRow(fis);
    // Kept so that aggiorna can hide these two rows on simplified invoices.
    m_titOnor = riga(u"Ed_TitOnor6"_s, u"Titolo Onorifico"_s, &D::Ed_TitOnor6);
    m_eori = riga(u"Ed_NumEori6"_s, u"N. codice EORI"_s, &D::Ed_NumEori6);
    // The progressive edit and the send number share a row.
    auto* progr = new QLineEdit(g);
    progr->setObjectName(u"Ed_ProgrFile1"_s);
    m_testi.emplace_back(progr, &D::Ed_ProgrFile1);
    m_numeroInvio = new base::ui::CasellaIntero(g);
    m_numeroInvio->setObjectName(u"SpinEdit_Inv"_s);
    // The send number is a plain count from 0 to 99, read by numeroInvio and not bound to
    // DatiCreazioneFE.
    m_numeroInvio->setRange(0, 99);
    m_numeroInvio->setValue(0);  // the box's text, taken by Crea XML before it was ever shown
    m_numeroInvio->setToolTip(
        u"Numero da cui si ricava il progressivo del nome del file Xml quando il Progressivo file è vuoto"_s);
    m_modificabili.insert(m_modificabili.end(), {progr, m_numeroInvio});
    auto* rigaProgr = new QHBoxLayout;
    rigaProgr->addWidget(progr, 1);
    rigaProgr->addWidget(m_numeroInvio);
    f->addRow(u"Progressivo file"_s, rigaProgr);
    // The year-and-series name does not use the progressive.
    f->setRowVisible(rigaProgr, !m_doc.nomeXmlAnnoSerie);
    // The send progressive, made read-only by the constructor when comandiRiservati is set.
    m_numInvio = riga(u"Ed_NumInvio1"_s, u"Progressivo invio"_s, &D::Ed_NumInvio1);
    return g;
}

QWidget* PaginaDatiFE::costruisciRitenuta()
{
    // Rows 0 to 4 each hold a label in column 0 and a field in column 1.
    m_ritenuta = new QFrame(this);
    m_ritenuta->setObjectName(u"Panel_Ritenuta"_s);
    QGridLayout* g = grigliaCompatta(m_ritenuta);
    using D = DatiCreazioneFE;
    // Returns the label and field of row r, so a group can be shown or hidden together with its
    // labels. It must run after the row is filled, or itemAtPosition finds nothing.
    auto coppia = [g](int r) {
        return std::vector<QWidget*>{g->itemAtPosition(r, 0)->widget(),
                                     g->itemAtPosition(r, 1)->widget()};
    };
    lista(m_ritenuta, g, 0, 0, u"Cb_TipRit4"_s, u"Tipo Ritenuta"_s, TipiRitenuta(), &D::Cb_TipRit4);
    lista(m_ritenuta, g, 1, 0, u"Cb_CasPag4"_s, u"Causale Pagamento"_s, CausaliPagamentoRitenuta(),
          &D::Cb_CasPag4);
    lista(m_ritenuta, g, 2, 0, u"Cb_TpCas4"_s, u"Cassa Previdenziale"_s, CassePrevidenza(),
          &D::Cb_TpCas4);
    lista(m_ritenuta, g, 3, 0, u"Cb_EsCas4"_s, u"Natura Esenzione"_s, NatureEsenzione(),
          &D::Cb_EsCas4);
    testo(m_ritenuta, g, 4, 0, u"Ed_RifAmm4"_s, u"Riferimento Amministrazione"_s, &D::Ed_RifAmm4);
    // Row 0 is the withholding type, row 1 the payment reason, and rows 2 to 4 the pension-fund
    // fields that aggiorna shows only when there are contributions.
    std::ranges::copy(coppia(0), std::back_inserter(m_campiRitenuta));
    std::ranges::copy(coppia(1), std::back_inserter(m_campiCausale));
    for (int r : {2, 3, 4})
        std::ranges::copy(coppia(r), std::back_inserter(m_campiCassa));
    return m_ritenuta;
}

void PaginaDatiFE::mostra(const DatiCreazioneFE& d)
{
    // With the flag set, every toggled signal fired by loading reaches aggiorna and returns at
    // once; block ticks still emit cambiata, since only aggiorna checks the flag. A single
    // aggiorna runs at the end.
    m_aggiornando = true;
    for (const auto& [e, m] : m_testi)
        e->setText(d.*m);
    for (const auto& [b, m] : m_liste)
        b->setCurrentIndex(std::clamp(d.*m, 0, std::max(0, b->count() - 1)));
    for (const auto& [c, m] : m_spunte)
        c->setChecked(d.*m);
    for (const auto& [t, g] : m_griglie)
        griglieInTabella(d.griglia(g), t);
    m_divisa->setCurrentText(d.Cbt_Divisa4);
    m_tipCod->setCurrentText(d.Cbt_TipCod5);
    // The stored issuer is clamped to 0 to 2, so an out-of-range value picks the nearest radio.
    if (QRadioButton* r = m_soggetti[std::size_t(std::clamp(d.RadioGroup_16, 0, 2))])
        r->setChecked(true);
    // Both radios are set, so the result does not depend on either one's previous state.
    m_privati->setChecked(d.RadioButton_Prv6);
    m_pa->setChecked(!d.RadioButton_Prv6);
    // A causale in the grid's first row or a virtual stamp ticks the document block; this line
    // only ticks it, never unticks it.
    if (causaleInRiga1(m_grigliaCausale) || d.CheckBox_BolVirt)
        blocco(B::Documento).spunta->setChecked(true);
    m_aggiornando = false;
    aggiorna();
}

void PaginaDatiFE::leggi(DatiCreazioneFE& d) const
{
    for (const auto& [e, m] : m_testi)
        d.*m = e->text();
    for (const auto& [b, m] : m_liste)
        d.*m = std::max(0, b->currentIndex());
    for (const auto& [c, m] : m_spunte)
        d.*m = c->isChecked();
    for (const auto& [t, g] : m_griglie)
        tabellaInGriglia(t, d.griglia(g));
    d.Cbt_Divisa4 = m_divisa->currentText();
    d.Cbt_TipCod5 = m_tipCod->currentText();
    // If no issuer radio is checked, 0 is stored.
    d.RadioGroup_16 = 0;
    for (std::size_t i = 0; i < m_soggetti.size(); ++i) {
        if (m_soggetti[i]->isChecked())
            d.RadioGroup_16 = int(i);
    }
    d.RadioButton_Prv6 = m_privati->isChecked();
    // What the window hands on never carries a bank for a mode other than a transfer.
    PulisciBancaPagamenti(d);
}

void PaginaDatiFE::mostraOpzioni(const OpzioniFinestraFE& o)
{
    blocco(B::Documento).spunta->setChecked(o.CheckBox_AltriDoc);
    m_mantieni->setChecked(o.CheckBox1_Parm);
}

void PaginaDatiFE::leggiOpzioni(OpzioniFinestraFE& o) const
{
    // The document block tick is saved as a window option, not in DatiCreazioneFE.
    o.CheckBox_AltriDoc = m_blocchi[std::size_t(B::Documento)].spunta->isChecked();
    o.CheckBox1_Parm = m_mantieni->isChecked();
}

void PaginaDatiFE::impostaDettaglio(bool si)
{
    blocco(B::Dettaglio).spunta->setChecked(si);
}

// Only the caption of the DDT block's tick changes; its binding stays as it is.
void PaginaDatiFE::impostaDidascaliaDdt(const QString& testo)
{
    blocco(B::Ddt).spunta->setText(testo);
}

bool PaginaDatiFE::privati() const
{
    return m_privati->isChecked();
}

int PaginaDatiFE::numeroInvio() const
{
    return m_numeroInvio->value();
}

StatoBlocchiFE PaginaDatiFE::statoBlocchi() const
{
    StatoBlocchiFE s;
    // For each block in TabellaBlocchiFE this records its tick and whether its panel was hidden
    // explicitly. isHidden ignores hidden ancestors, so the haulier reports the reverse-charge
    // panel it shares.
    for (const RigaBloccoFE& r : TabellaBlocchiFE()) {
        const Blocco& b = m_blocchi[std::size_t(r.blocco)];
        s.imposta(r.blocco, b.spunta->isChecked());
        s.visibile[std::size_t(r.blocco)] = !b.pannello->isHidden();
    }
    return s;
}

void PaginaDatiFE::aggiorna()
{
    // aggiorna ticks and unticks boxes that are connected back to it, so nested calls must stop
    // here.
    if (m_aggiornando)
        return;
    m_aggiornando = true;
    const bool sempl = m_doc.semplificata;
    // A simplified invoice has none of these blocks; their boxes are unticked.
    for (const RigaBloccoFE& r : TabellaBlocchiFE()) {
        Blocco& b = blocco(r.blocco);
        // A block is hidden only on a simplified invoice that does not allow it; it is unticked
        // too, so the state read below counts it as off.
        const bool nascosto = sempl && !r.semplificata;
        if (nascosto)
            b.spunta->setChecked(false);
        // An outer block hides its whole panel; a nested one hides only its tick.
        if (BloccoEsternoFE(r.blocco))
            b.pannello->setHidden(nascosto);
        else
            b.spunta->setHidden(nascosto);
    }
    // These are only hidden, never shown again here: m_doc.semplificata is fixed when the page is
    // built.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_art73, m_importoBollo, m_rif126, m_grigliaCausale}) {
        if (sempl)
            w->hide();
    }
    if (sempl)
        m_art73->setChecked(false);
    if (auto* f = qobject_cast<QFormLayout*>(m_titOnor->parentWidget()->layout())) {
        f->setRowVisible(m_titOnor, !sempl);
        f->setRowVisible(m_eori, !sempl);
    }

    // Withholding fields need a nonzero withholding total, and fund fields a nonzero contribution
    // total, and neither shows on a simplified invoice. Example: withholding 0, contributions 50
    // and enasarcoTrattenuto set show the reason and fund rows but hide the type, and keep the
    // panel visible.
    const bool ritenuta = m_doc.totaleRitenuta != 0 && !sempl;
    const bool cassa = m_doc.totaleContributi != 0 && !sempl;
    for (QWidget* w : m_campiRitenuta)
        w->setVisible(ritenuta);
    for (QWidget* w : m_campiCausale)
        w->setVisible(ritenuta || (cassa && m_doc.enasarcoTrattenuto));
    for (QWidget* w : m_campiCassa)
        w->setVisible(cassa);
    m_ritenuta->setVisible(ritenuta || cassa);

    // Taken after the simplified pass above, so ticks cleared there count as off.
    const StatoBlocchiFE s = statoBlocchi();
    for (const RigaBloccoFE& r : TabellaBlocchiFE()) {
        Blocco& b = blocco(r.blocco);
        // The haulier shares the reverse-charge panel, so that block alone sizes the panel, and
        // its body opens when either tick is on.
        if (r.blocco == B::Autotrasportatore)
            continue;
        b.corpo->setVisible(r.blocco == B::ReverseCharge
                                ? s.spunta(B::ReverseCharge) || s.spunta(B::Autotrasportatore)
                                : s.spunta(r.blocco));
        // Each panel gets a fixed height that depends on the tick state and the font scale factor.
        b.pannello->setFixedHeight(AltezzaBloccoFE(r.blocco, s, m_fattore));
    }
    const bool trasporto = s.spunta(B::Trasporto);
    blocco(B::Reso).pannello->setVisible(trasporto);
    blocco(B::Vettore).pannello->setVisible(trasporto);
    m_rifRc->setVisible(s.spunta(B::ReverseCharge));
    // The label at row 0, column 0 of the reverse-charge body is the one testo made for m_rifRc.
    if (auto* g = qobject_cast<QGridLayout*>(m_rifRc->parentWidget()->layout()))
        g->itemAtPosition(0, 0)->widget()->setVisible(s.spunta(B::ReverseCharge));
    m_autotrasp->setVisible(s.spunta(B::Autotrasportatore));

    // " Documento "
    const bool altri = s.spunta(B::Documento);
    const bool bollo = m_bollo->isChecked();
    m_divisa->setVisible(altri);
    m_bollo->setVisible(altri);
    // Shows or hides a field together with its label, which testo put at the layout index just
    // before it.
    auto conEtichetta = [](QLineEdit* e, bool si) {
        e->setVisible(si);
        if (auto* g = qobject_cast<QGridLayout*>(e->parentWidget()->layout())) {
            const int i = g->indexOf(e);
            if (i > 0)
                g->itemAt(i - 1)->widget()->setVisible(si);
        }
    };
    // Period 0 uses the single causale line and the stamp number; period 1 or more uses the
    // causale grid instead, unless the invoice is simplified.
    conEtichetta(m_numBollo, bollo && m_doc.periodo == 0);
    conEtichetta(m_importoBollo, bollo && !sempl);
    conEtichetta(m_causale, m_doc.periodo == 0);
    conEtichetta(m_rif126, !sempl);
    m_grigliaCausale->setVisible(m_doc.periodo >= 1 && !sempl);
    m_tipCod->setVisible(m_codArt->isChecked());

    // Natural persons show first name and surname in place of the company name.
    const bool fisV = m_fisV->isChecked();
    conEtichetta(m_nomeV, fisV);
    conEtichetta(m_cognV, fisV);
    conEtichetta(m_ragSocV, !fisV);
    const bool fis15 = m_fis15->isChecked();
    conEtichetta(m_nome15, fis15);
    conEtichetta(m_cogn15, fis15);
    conEtichetta(m_den15, !fis15);

    // A ticked intermediary forces the third issuer choice and locks the group so it cannot be
    // changed.
    const bool terzo = s.spunta(B::Intermediario);
    if (terzo)
        m_soggetti[2]->setChecked(true);
    m_emittente->setEnabled(m_doc.modificabile && !terzo);
    // The self-invoice tick only shows while the second issuer choice is checked.
    m_autofattura->setVisible(m_soggetti[1]->isChecked());

    // The state is taken again because the visibility changes above alter what statoBlocchi
    // reports, and the page height is the sum of the block heights.
    m_interno->setFixedHeight(AltezzaPaginaDatiFE(statoBlocchi(), m_fattore));
    // Runs while the flag is still set, like the rest of the refresh.
    aggiornaDestinatario();
    m_aggiornando = false;
}

void PaginaDatiFE::aggiornaDestinatario()
{
    // The same field holds the SdI code for private customers and the office code for the PA; the
    // label, tooltip and pec row follow the choice.
    const bool privati = m_privati->isChecked();
    if (auto* f = qobject_cast<QFormLayout*>(m_codUf->parentWidget()->layout())) {
        if (auto* e = qobject_cast<QLabel*>(f->labelForField(m_codUf)))
            e->setText(privati ? u"Codice SdI"_s : u"Codice Ufficio"_s);
        // Hiding the form row also hides its "pec" label; the explicit calls below set the widgets
        // themselves.
        f->setRowVisible(m_rigaPec, privati);
    }
    m_codUf->setToolTip(
        privati
            ? u"Codice Destinatario della fattura assegnato dal SdI o 0000000 se non ha un codice assegnato e si vuole utilizzare l'indirizzo pec del destinatario"_s
            : u"Codice dell'ufficio dell’amministrazione dello stato destinatario della fattura, definito dall'amministrazione di appartenenza come riportato nella rubrica \"Indice PA\"."_s);
    m_pec->setVisible(privati);
    m_codice->setVisible(privati);
    m_codice->setToolTip(
        privati
            ? u"Inserisce \"0000000\" per chi non ha il codice oppure, il codice \"XXXXXXX\" per i clienti esteri"_s
            : u"Cerca nell'Indice PA i codici ufficio del codice fiscale dell'ente"_s);
}

void PaginaDatiFE::codiceDestinatario()
{
    // An empty country or "IT" gives "0000000", and any other gives "XXXXXXX": " it" becomes "IT",
    // and so "0000000"; "DE" gives "XXXXXXX".
    const QString paese = m_it->text().trimmed().toUpper();
    m_codUf->setText(paese.isEmpty() || paese == u"IT"_s ? u"0000000"_s : u"XXXXXXX"_s);
}

}  // namespace docprint::ui

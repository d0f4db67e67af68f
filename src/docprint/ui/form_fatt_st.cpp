/*
 * Builds and runs the document printing dialog: a tab widget with the document, module, prima nota
 * and advance pages, plus a command bar whose buttons run the jobs the context supplies in
 * LavoriStampa. The constructor builds the widgets, sets them up for the mode, then picks a series
 * and its last document. Two guards, m_guardiaSerie and m_guardiaAggiorna, keep signal handlers
 * from reloading series parameters or reading documents before that point. Most commands go
 * through esegui, which reads the controls into options and a range, lets only one job run at a
 * time, and then reads the selected document again. Visibility is worked out in cascades where
 * each control depends on ones set just before it, so the order of the setVisible calls matters.
 */
#include "docprint/ui/form_fatt_st.h"

#include "base/messaggi.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/griglia_modificabile.h"
#include "docprint/editor_layout.h"
#include "docprint/ui/pagina_anticipo.h"
#include "docprint/ui/pagina_modulo.h"
#include "docprint/ui/pagina_prima_nota.h"
#include "report/ui/form_antp_st.h"
#include "shell/ui/contratto_finestra.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace docprint::ui {

namespace {

// Uses isHidden rather than isVisible, so the test also works while the dialog itself is not yet
// shown: it only tells whether the code hid the widget. A null widget counts as not shown.
bool vista(const QWidget* w)
{
    return w && !w->isHidden();
}

// A ticked box that has been hidden reads as unticked. Options taken from hidden controls
// therefore never reach a job.
bool spuntata(const QCheckBox* c)
{
    return vista(c) && c->isChecked();
}

constexpr char16_t nonDisponibile[] = u"Non disponibile in questa versione del programma";

}  // namespace

// The order matters. The widgets are built and set up with both guards off. The series guard is
// turned on only afterwards, so the single CambiaBollettario(false) below is the first point that
// reads the last document number.
TFormFattSt::TFormFattSt(ContestoStampa contesto, QWidget* parent)
    : QDialog(parent), m_c(std::move(contesto))
{
    setObjectName(u"FormFattSt"_s);
    // Mode 8 with a list of numbers opens as mode 1 with the range and "only these numbers" boxes
    // ticked below. Mode 8 without numbers is plain mode 1.
    m_elenco = m_c.modo == 8 && !m_c.numeri.trimmed().isEmpty();
    if (m_c.modo == 8)
        m_c.modo = 1;
    costruisci();
    PreparaFinestraStampa();
    m_guardiaSerie = true;
    m_pagine->setCurrentWidget(m_documento);
    CambiaBollettario(false);
    if (m_c.posizione <= 0) {
        m_c.serie = m_c.serieDefault;
        // The radio's own signal is blocked, because its handler would reload the series a second
        // time. CambiaBollettario(true) just after does that reload once.
        if (m_c.serie >= 0 && m_c.serie < int(m_serie.size())) {
            const QSignalBlocker b(m_serie[std::size_t(m_c.serie)]);
            m_serie[std::size_t(m_c.serie)]->setChecked(true);
        }
        CambiaBollettario(true);
    } else {
        // A given position selects that document directly, and the default series is not applied.
        // The explicit read that follows also covers the case where the spin box already held the
        // value and so emitted no change.
        m_d.numero->setValue(m_c.posizione);
        AggiornaDocumentoSelezionato();
    }
    m_d.editSoloN->setText(m_c.numeri);
    if (m_elenco && vista(m_d.piu)) {
        m_d.piu->setChecked(true);
        m_d.soloN->setChecked(true);
    }
    m_elct->setVisible(m_c.tipo == 1 && m_c.modo == 3);
    m_pec->setVisible(m_c.tipo == 1 && (m_c.modo == 1 || m_c.modo == 4) && m_c.pecAttiva);
    if (vista(m_d.edi)) {
        const int f = m_c.formatoEsporta;
        // An out-of-range saved format falls back to the first button. For example, 9 with five
        // formats checks index 0.
        m_d.formati[std::size_t(f >= 0 && f < int(m_d.formati.size()) ? f : 0)]->setChecked(true);
    }
    // Mode 5 opens with the update boxes ticked: Button4Click ticks the stock box and each visible
    // box that depends on it.
    if (m_c.modo == 5 && vista(m_d.mag) && !m_d.mag->isChecked())
        Button4Click();
    if (vista(m_d.raggrAtt)) {
        m_d.raggrAtt->setChecked(m_c.raggruppaSempre);
        m_d.raggrDef->setChecked(m_c.raggruppaSempre);
    }
    m_d.soloMag->setVisible(m_c.comandiRiservati && (m_c.tipo == 1 || m_c.tipo == 2) &&
                            m_c.modo == 1);
    m_d.anticipo->setVisible(m_c.tipo == 1 && m_c.modo == 1);
    {
        // Blocked so that setting the saved value does not already run aggiornaAnticipo.
        // AggiornaVisibilitaDocumento just after covers that.
        const QSignalBlocker b(m_d.anticipo);
        m_d.anticipo->setChecked(m_c.anticipoAbilitato);
    }
    AggiornaVisibilitaDocumento();
}

TFormFattSt::~TFormFattSt() = default;

void TFormFattSt::costruisci()
{
    // Builds the pages and the bar, then wires each button to its job or marks it unavailable when
    // the context supplies no job.
    m_pagine = new QTabWidget(this);
    m_pagine->setObjectName(u"PageControl1"_s);
    m_documento = CreaPaginaDocumento(this, m_d, m_c.modo);
    collegaDocumento();
    m_pagine->addTab(m_documento, u"Documento"_s);
    m_modulo = new PaginaModulo(this);
    m_pagine->addTab(m_modulo, u"Modulo"_s);
    m_primaNota = new PaginaPrimaNota(this);
    m_pagine->addTab(m_primaNota, u"Prima Nota"_s);
    m_anticipo = new PaginaAnticipo(this);
    m_pagine->addTab(m_anticipo, u"Anticipo Fatture"_s);

    m_stampa = base::ui::makeButton(this, u"BitBtn1_St"_s, u"Stampa"_s);
    m_anteprima = base::ui::makeButton(this, u"BitBtn8_Ant"_s, u"Anteprima"_s);
    m_pdf = base::ui::makeButton(this, u"BitBtn_Pdf"_s, u"-> PDF"_s);
    m_apriPdf = base::ui::makeButton(this, u"Button_ApriPdf"_s, u"Apri"_s);
    m_email = base::ui::makeButton(this, u"Button_Email"_s, u"Email"_s);
    m_cliente = base::ui::makeButton(this, u"Button_cl"_s, u"Cliente"_s);
    m_esporta = base::ui::makeButton(this, u"Button_Exp"_s, u"Esporta"_s);
    m_apri = base::ui::makeButton(this, u"Button_Apri"_s, u"Apri"_s);
    m_fil2 = base::ui::makeButton(this, u"Button_Fil2"_s, u"Filconad"_s);
    m_elct = base::ui::makeButton(this, u"Button_Elct"_s, u"Crea XML"_s);
    m_contabilizzaB = base::ui::makeButton(this, u"BitBtn6b_ScarDoc"_s, u"Contabilizza"_s);
    m_pec = base::ui::makeButton(this, u"Button_pec"_s, u"Invio pec"_s);
    m_contratto = new shell::ui::ContrattoFinestra(
        this, u"FormFattSt"_s, shell::ui::ContrattoFinestra::Tipo::Ridimensionabile,
        PaginaAiutoStampa(m_c.modo == 8 ? 1 : m_c.modo, m_c.tipo));
    m_aiuto = shell::ui::helpButton(this, u"BitBtn5"_s);
    m_chiudi = base::ui::makeButton(this, u"BitBtn2"_s, u"Chiudi"_s);
    auto* barra = new QHBoxLayout;
    barra->setObjectName(u"barra"_s);
    const QString comando = ComandoModo(m_c.modo == 8 ? 1 : m_c.modo);
    // The bar's default order, used as it stands when no button matches the mode's command.
    QList<QPushButton*> ordine{m_stampa,    m_esporta, m_elct, m_contabilizzaB,
                               m_pdf,       m_email,   m_fil2, m_pec,
                               m_anteprima, m_apriPdf, m_apri, m_cliente};
    // The mode's command takes the print button's place, first in the bar, and Enter.
    for (QPushButton* b : QList(ordine))  // a copy: the loop moves b within the list
        if (b->objectName() == comando) {
            ordine.removeOne(b);
            ordine.prepend(b);
            b->setDefault(true);
        }
    // In modes 2 and 9 the Filconad button goes first and becomes the default. This also happens
    // when the mode's command button was already moved ahead of it.
    if (m_c.modo == 2 || m_c.modo == 9) {
        ordine.removeOne(m_fil2);
        ordine.prepend(m_fil2);
        m_fil2->setDefault(true);
    }
    for (QPushButton* b : ordine)
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(m_aiuto);
    barra->addWidget(m_chiudi);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(m_pagine, 1);
    colonna->addLayout(barra);

    connect(m_chiudi, &QPushButton::clicked, this, &QDialog::reject);
    const LavoriStampa& l = m_c.lavori;
    connect(m_stampa, &QPushButton::clicked, this, [this] { BitBtn1_StClick(); });
    if (!l.stampa)
        base::ui::markNotAvailable(m_stampa, u"La stampa dei documenti non è disponibile"_s);
    connect(m_d.contabilizza, &QPushButton::clicked, this, [this] { BitBtn6_ScarDocClick(); });
    connect(m_contabilizzaB, &QPushButton::clicked, this, [this] { BitBtn6_ScarDocClick(); });
    for (QPushButton* b : {m_d.contabilizza, m_contabilizzaB})
        if (!l.contabilizza)
            base::ui::markNotAvailable(b, u"La contabilizzazione non è disponibile"_s);
    connect(m_d.soloMag, &QPushButton::clicked, this, [this] { Button_SoloMagClick(); });
    if (!l.magazzino)
        base::ui::markNotAvailable(m_d.soloMag, u"Lo scarico del magazzino non è disponibile"_s);
    connect(m_anteprima, &QPushButton::clicked, this, [this] { BitBtn8_AntClick(); });
    if (!l.anteprima)
        base::ui::markNotAvailable(m_anteprima, u"L'anteprima non è disponibile"_s);
    collega(m_pdf, l.pdf, false, false);
    collega(m_d.pdfInCart, l.pdfInCartella, false, false);
    collega(m_email, l.email, false, false);
    if (l.pec)
        // Disabled while it runs: a second click would send again.
        connect(m_pec, &QPushButton::clicked, this, [this] {
            m_pec->setEnabled(false);
            esegui(m_c.lavori.pec, false, false);
        });
    else
        collega(m_pec, l.pec, false, false);
    // An export run reads the type's settings as they are now, on the default module.
    collega(m_esporta, !l.esporta ? l.esporta : [this](const auto& o, const auto& r) {
        CaricaParametriStampaTipo();
        m_c.lavori.esporta(o, r);
    }, false, false);
    collega(m_elct, l.creaXml, false, false);
    collega(m_d.fil1, l.filconad, false, false);
    collega(m_fil2, l.filconad, false, false);
    collega(m_d.emailFil, l.emailFilconad, false, false);
    connect(m_cliente, &QPushButton::clicked, this, [this] {
        if (m_testata && m_c.apriCliente)
            m_c.apriCliente(*m_testata);
    });
    if (!m_c.apriCliente)
        base::ui::markNotAvailable(m_cliente, QString::fromUtf16(nonDisponibile));
    for (QPushButton* b : {m_apri, m_apriPdf}) {
        // The PDFs go to the exchange folder in every mode: the PDF mode's folder.
        connect(b, &QPushButton::clicked, this, [this, pdf = b == m_apriPdf] {
            if (m_c.apriCartella)
                m_c.apriCartella(pdf ? 6 : m_c.modo, pdf ? 0 : formatoScelto());
        });
        if (!m_c.apriCartella)
            base::ui::markNotAvailable(b, QString::fromUtf16(nonDisponibile));
    }

    m_modulo->titoloLayout = m_c.titoloLayout;
    m_modulo->sfoglia = m_c.sfogliaModulo;
    m_modulo->modifica = m_c.modificaLayout;
    m_modulo->nomeModulo = [this](int k) { return nomeModulo(k, false, m_d.numero->value()); };
    m_modulo->salvaDefault = [this] { salvaModuli(false); };
    m_primaNota->condiviso = [this] { return m_c.registrazioniCondivise; };
    // The text is kept in the context before it is saved, so registraValori returns it even when
    // saving fails or no save callback exists. The save result is ignored.
    m_primaNota->salvaCondiviso = [this](const QString& t) {
        m_c.registrazioniCondivise = t;
        if (m_c.salvaRegistrazioniCondivise)
            (void)m_c.salvaRegistrazioniCondivise(t);
    };
    m_primaNota->descrizioneCodice = m_c.descrizioneCodice;
    m_primaNota->scegliCodice = m_c.scegliCodice;
    m_anticipo->scegliCodice = m_c.scegliCodiceScadenze;
    m_anticipo->visualizza = m_c.visualizzaScadenzario;
    base::ui::SaltaPagineNascoste(m_pagine);
    connect(m_pagine, &QTabWidget::currentChanged, this, [this] {
        // The FILCONAD page has a help topic of its own.
        const QWidget* pagina = m_pagine->currentWidget();
        m_contratto->setArgomentoAiuto(
            pagina && pagina->objectName() == u"TabSheet5"_s
                ? u"filconad.html"_s
                : PaginaAiutoStampa(m_c.modo == 8 ? 1 : m_c.modo, m_c.tipo));
        // The module page reloads lazily: a series change only raises m_moduliDaRicaricare, and
        // the first visit afterwards runs salvaModuli(true).
        if (m_pagine->currentWidget() == m_modulo) {
            if (m_moduliDaRicaricare) {
                m_moduliDaRicaricare = false;
                salvaModuli(true);
            }
            m_modulo->AggiornaEtichette();
        }
        if (m_pagine->currentWidget() == m_anticipo) {
            // The registers are loaded once, on the first visit to the advance page.
            // registraValori returns their index only after that visit.
            if (!m_registriCaricati && m_c.registri) {
                m_anticipo->impostaRegistri(m_c.registri(), m_c.indiceScadenzario);
                m_registriCaricati = true;
            }
            m_anticipo->MostraAnticipoFatture();
        }
    });
}

void TFormFattSt::collegaDocumento()
{
    for (QRadioButton* r : m_d.formati)
        connect(r, &QRadioButton::toggled, this, [this] { AggiornaVisibilitaDocumento(); });
    // Used by the range controls. It does nothing while CambiaBollettario or the initial setup has
    // the update guard off.
    auto visibilita = [this] {
        if (m_guardiaAggiorna)
            AggiornaVisibilitaDocumento();
    };
    // A range keeps the commands as the document last read set them: "Crea XML" runs on a range.
    connect(m_d.unSolo, &QRadioButton::toggled, this, [this, visibilita](bool unSolo) {
        visibilita();
        // Going to a range does not read a document, so m_testata and the XML and PEC buttons keep
        // what the last single read set.
        unSolo ? AggiornaDocumentoSelezionato() : aggiornaAnticipo();
    });
    connect(m_d.periodo, &QComboBox::currentIndexChanged, this, visibilita);
    connect(m_d.soloN, &QCheckBox::toggled, this, visibilita);
    connect(m_d.raggrAtt, &QCheckBox::toggled, this, visibilita);
    connect(m_d.cancLista, &QPushButton::clicked, m_d.editSoloN, &QLineEdit::clear);
    connect(m_d.numero, &QSpinBox::valueChanged, this, [this] { AggiornaDocumentoSelezionato(); });
    // A new year reloads the series parameters and the year's last document number, the same as a
    // series change.
    connect(m_d.anno, &QSpinBox::valueChanged, this, [this](int a) {
        m_c.anno = a;
        CambiaBollettario(true);
    });
    for (QCheckBox* c : {m_d.mag, m_d.eco, m_d.sca, m_d.pno})
        connect(c, &QCheckBox::toggled, this, [this] { AggiornaPulsantiContabilizza(); });
    connect(m_d.button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(m_d.anticipo, &QCheckBox::toggled, this, [this](bool on) {
        m_c.anticipoAbilitato = on;
        aggiornaAnticipo();
    });
    // "Consenti Modifica" unlocks the single boxes; "+/-" switches them all at any time.
    connect(m_d.consentiModifica, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_d.mag, m_d.eco, m_d.sca, m_d.pno, m_d.aggiornare})
            w->setEnabled(on);
    });
    // The update boxes start locked. Only "Consenti Modifica" enables them, while Button4Click can
    // still tick them.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_d.mag, m_d.eco, m_d.sca, m_d.pno, m_d.aggiornare})
        w->setEnabled(false);
}

void TFormFattSt::collega(QPushButton* b, const LavoriStampa::Lavoro& lavoro, bool controllaConti,
                          bool chiudi)
{
    if (!lavoro) {
        base::ui::markNotAvailable(b, u"Comando non ancora disponibile in questo programma"_s);
        return;
    }
    connect(b, &QPushButton::clicked, this,
            [this, lavoro, controllaConti, chiudi] { esegui(lavoro, controllaConti, chiudi); });
}

void TFormFattSt::esegui(const LavoriStampa::Lavoro& lavoro, bool controllaConti, bool chiudi)
{
    // A run processes events: a click while it goes starts no second run within it.
    if (!lavoro || m_inCorso || (controllaConti && !ControllaContiPN()))
        return;
    // The module page's choices are stored into the parameters before the options are read, so the
    // job sees them.
    m_modulo->conservaOpzioni(m_c.parametri);
    const OpzioniStampaDocumenti o = LeggiOpzioniStampa();
    const IntervalloStampa r = IntervalloDocumenti(o);
    // The flag returns to its old value when the scope ends, even if the job throws. reject() also
    // refuses to close while the flag is set.
    const QScopedValueRollback inCorso(m_inCorso, true);
    lavoro(o, r);
    // Reads the document again after the job, so marks such as "Già contabilizzato" and the
    // enabled commands show what the job did.
    AggiornaDocumentoSelezionato();
    if (chiudi)
        accept();
}

void TFormFattSt::aggiungiPagina(QWidget* pagina, const QString& titolo,
                                 std::function<bool()> visibile)
{
    // With no predicate the tab stays visible. With one, the predicate is checked now and again on
    // each AggiornaVisibilitaDocumento.
    m_pagine->addTab(pagina, titolo);
    if (visibile)
        m_pagine->setTabVisible(m_pagine->indexOf(pagina), visibile());
    m_pagineAggiunte.emplace_back(pagina, std::move(visibile));
}

void TFormFattSt::mostraPagina(QWidget* pagina)
{
    m_pagine->setCurrentWidget(pagina);
}

void TFormFattSt::reject()
{
    // Esc, "Chiudi" and the title bar alike: what was typed is asked about, never dropped.
    if (!m_inCorso && base::ui::confermaCelleAperte(this) &&
        std::ranges::all_of(m_controlliChiusura, [](const auto& c) { return !c || c(); }))
        QDialog::reject();
}

int TFormFattSt::formatoEsportaVisibile() const
{
    // -1 tells a caller that the export formats are hidden, which in this file means any mode
    // other than 0.
    return vista(m_d.edi) ? formatoScelto() : -1;
}

bool TFormFattSt::filconadVisibile() const
{
    return vista(m_d.fil1) || vista(m_fil2);
}

void TFormFattSt::PreparaFinestraStampa()
{
    // Both guards are off while the mode is set up, so that changing spin boxes and checkboxes
    // neither reads documents nor reloads a series. The constructor and CambiaBollettario turn
    // them back on.
    m_guardiaAggiorna = false;
    m_guardiaSerie = false;
    m_primaNota->impostaConti(m_c.conti);
    m_primaNota->LeggiRegistrazioniPN(QString());
    ImpostaFinestraPerModo();
    // Types 2 and 6 get the text without stock unloading.
    const bool ddt = m_c.tipo == 2 || m_c.tipo == 6;
    m_d.contabilizza->setToolTip(
        ddt ? u"Consente di effettuare la contabilizzazione del documento"_s
            : u"Consente di effettuare lo scarico e la contabilizzazione del documento"_s);
    m_contabilizzaB->setToolTip(
        ddt ? u"Consente di effettuare solo la contabilizzazione del documento senza stamparlo"_s
            : u"Consente di effettuare solo lo scarico e la contabilizzazione del documento "
              u"senza stamparlo"_s);
    m_contabilizzaB->setText(m_d.contabilizza->text());
    m_d.raggrAtt->setText(u"Raggruppa "_s + m_c.elementiArticoli + u" uguali nella stampa"_s);
    m_modulo->impostaAccountPec(m_c.accountMail);
    AggiornaVisibilitaDocumento();
}

void TFormFattSt::applicaParametriTipo()
{
    const ParametriDocumento& p = m_c.parametri;
    // When this flag is set, the price and total boxes are hidden. LeggiOpzioniStampa then always
    // sends prices off and totals on.
    const bool forzaPrezzi = p.numero[514] != 0;
    m_d.nid->setVisible(!forzaPrezzi);
    m_d.ntt->setVisible(!forzaPrezzi);
    m_modulo->impostaAutomatismi(p.numero[207] != 0 && m_c.tipo == 1,
                                 p.numero[227] != 0 && p.doc.GestRitContrDoc,
                                 p.doc.DatoAggModulo > 0);
}

void TFormFattSt::ImpostaFinestraPerModo()
{
    const int modo = m_c.modo;
    // The series radios are rebuilt from the names. deleteLater defers deleting the old buttons
    // until control returns to the event loop.
    for (QRadioButton* r : m_serie)
        r->deleteLater();
    m_serie.clear();
    m_serie = CreaRadioSerie(m_d.bollettario, m_c.nomiSerie, m_c.serie,
                             [this] { CambiaBollettario(true); });
    {
        // Blocked because the year's handler would reload the series while the guards are off.
        const QSignalBlocker b(m_d.anno);
        m_d.anno->setValue(m_c.anno);
    }
    const QString nomeTipo = m_c.nomeTipo ? m_c.nomeTipo(m_c.tipo, nullptr) : QString();
    m_d.nomeDoc->setText(nomeTipo);
    const bool aggiornamenti =
        modo == 1 || modo == 5 || (modo == 4 && m_c.parametri.numero[483] != 0);
    ImpostaTestiComandi(m_c.tipo, m_c.portale, m_pec, m_cliente);
    setWindowTitle(TitoloModo(modo) + u' ' + nomeTipo);
    m_stampa->setVisible(modo == 1);
    m_esporta->setVisible(modo == 0);
    m_contabilizzaB->setVisible(false);
    m_d.eco->setVisible(m_c.tipo == 1 && aggiornamenti);
    // The prima nota and payment-schedule boxes follow the account-statement box, so that box's
    // visibility must be set before these lines read it.
    m_d.sca->setVisible(vista(m_d.eco));
    m_d.pno->setVisible(vista(m_d.eco));
    m_d.mag->setVisible((m_c.tipo == 1 || m_c.tipo == 2) && aggiornamenti);
    m_d.button4->setVisible(vista(m_d.mag));
    m_d.aggiornare->setVisible(vista(m_d.mag));
    m_pagine->setTabVisible(m_pagine->indexOf(m_primaNota), vista(m_d.pno));
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_d.nonStampare, m_d.raggrAtt, m_d.label3, m_d.copie})
        w->setVisible(modo == 1);
    m_d.creaPdf->setVisible(false);
    m_pdf->setVisible(modo == 1 || modo == 2 || modo == 6 || modo == 9);
    m_email->setVisible(modo == 1 || modo == 7);
    m_apri->setVisible(modo == 0 || modo == 3 || modo == 6 || modo == 7);
    // The "Apri" beside the PDF button appears only when the PDF button is shown and the general
    // "Apri" is not. Mode 2 shows it. Mode 6 shows both of the other buttons, so it does not.
    m_apriPdf->setVisible(vista(m_pdf) && !vista(m_apri));
    if (const QString suggerimento = SuggerimentoApri(modo); !suggerimento.isEmpty())
        m_apri->setToolTip(suggerimento);
    m_d.unSolo->setVisible(modo != 2 && modo != 9);
    m_d.piu->setVisible(modo != 2 && modo != 9);
    m_d.label16->setVisible(modo == 2 || modo == 9);
    const bool qtaMag = m_c.parametri.numero[222] != 0;
    // Type 2 without the quantity flag reads "Quantità Attuale". Any type with the flag reads
    // "Q.tà+Magazzino". All other cases read "Magazzino".
    m_d.mag->setText(m_c.tipo == 2 && !qtaMag ? u"Quantità Attuale"_s
                     : qtaMag                 ? u"Q.tà+Magazzino"_s
                                              : u"Magazzino"_s);
    m_d.consentiModifica->setVisible(vista(m_d.mag) || vista(m_d.eco));
    applicaParametriTipo();
    // The module page as the settings give it; later only a series or year loads it again.
    m_modulo->impostaModuli(NomiModuli(m_c.parametri), int(m_c.parametri.numero[134]),
                            int(m_c.parametri.numero[206]));
    // Choices of the print, not of a series: set once, at opening.
    m_modulo->impostaDimensioneMax(statoEditorLayout().VisualizzaDimensioneDati);
    m_d.nps->setVisible(m_c.pesoArticoli && m_c.modo == 1);
    m_d.nps->setChecked(m_c.pesoArticoli && m_c.nonPeso);
    // 255 applies every default. No document has been read at this point.
    ImpostaOpzioniAggiornamento(255);
    AggiornaVisibilitaDocumento();
}

int TFormFattSt::serieScelta() const
{
    // Returns the first checked radio. When none is checked (or there are none), it falls back to
    // the context's series.
    for (std::size_t i = 0; i < m_serie.size(); ++i)
        if (m_serie[i]->isChecked())
            return int(i);
    return m_c.serie;
}

int TFormFattSt::formatoScelto() const
{
    // The format number comes from the checked button's text, not its position. When none is
    // checked it is 0.
    for (std::size_t i = 0; i < m_d.formati.size(); ++i)
        if (m_d.formati[i]->isChecked())
            return FormatoEsportaDaTesto(m_d.formati[i]->text());
    return 0;
}

void TFormFattSt::CambiaBollettario(bool ricarica)
{
    // Does nothing until the constructor enables it after the initial setup. A radio or year
    // change during that setup therefore reloads nothing.
    if (!m_guardiaSerie)
        return;
    // Turned off while the three spin boxes are set, and turned back on before the single explicit
    // read at the end.
    m_guardiaAggiorna = false;
    if (ricarica) {
        m_c.serie = serieScelta();
        // Copies, modules and defaults are the series' own, and "Default" saves there.
        CaricaParametriStampaTipo();
        ImpostaOpzioniAggiornamento(255);
        // Only a flag is set here: the module page reloads its names on its next visit.
        m_moduliDaRicaricare = true;
    }
    m_ultimoDocumento =
        m_c.ultimoDocumento ? std::max(0, m_c.ultimoDocumento(m_c.tipo, m_c.anno, m_c.serie)) : 0;
    for (QSpinBox* s : {m_d.da, m_d.a, m_d.numero}) {
        const QSignalBlocker b(s);
        s->setValue(m_ultimoDocumento);
    }
    m_guardiaAggiorna = true;
    AggiornaDocumentoSelezionato();
}

void TFormFattSt::CaricaParametriStampaTipo()
{
    // Without a loader the parameters stay as they are, but the module page is still refreshed
    // from them.
    if (m_c.caricaParametri) {
        m_c.parametri = m_c.caricaParametri(m_c.serie);
        applicaParametriTipo();
    }
    m_modulo->impostaModuli(NomiModuli(m_c.parametri), int(m_c.parametri.numero[134]),
                            int(m_c.parametri.numero[206]));
}

void TFormFattSt::AggiornaDocumentoSelezionato()
{
    // Everything is reset first, so a failed read leaves no name, no mark and the XML and PEC
    // commands disabled.
    m_d.nomeCliente->clear();
    m_d.giaContabilizzato->clear();
    m_elct->setEnabled(false);
    m_pec->setEnabled(false);
    m_d.nomeDoc->setText(m_c.nomeTipo ? m_c.nomeTipo(m_c.tipo, nullptr) : QString());
    m_testata.reset();
    // A document is read only when the guard is on, the number box is shown and the number is
    // positive. A range or 0 leaves m_testata empty.
    if (m_guardiaAggiorna && vista(m_d.numero) && m_d.numero->value() > 0 && m_c.leggiTestata)
        m_testata =
            m_c.leggiTestata(m_c.tipo, m_d.anno->value(), serieScelta(), m_d.numero->value());
    if (m_testata) {
        const docstore::Rec_TestFatt2v& t = *m_testata;
        m_d.nomeCliente->setText(m_c.nomeCliente ? m_c.nomeCliente(t) : QString());
        m_d.nomeDoc->setText(t.NomeDoc);
        // The document's record of what was already done overrides the defaults; see
        // ImpostaOpzioniAggiornamento.
        ImpostaOpzioniAggiornamento(t.ScaricatoMag);
        if (t.ScaricatoMag != 0)
            m_d.giaContabilizzato->setText(u"Già contabilizzato"_s);
        // In mode 1 the PDF box is ticked always when the value is 2. When it is 1, it is ticked
        // only if the low four bits of StampatoDoc3 are zero: 0x10 ticks it, 0x12 does not.
        const int pdfAnche = int(m_c.parametri.numero[120]);
        m_d.creaPdf->setChecked(m_c.modo == 1 &&
                                (pdfAnche == 2 || (pdfAnche == 1 && (t.StampatoDoc3 & 0x0F) == 0)));
        m_elct->setEnabled(t.FatturaPaOk && m_c.lavori.creaXml);
        m_pec->setEnabled(t.FatturaPaOk && m_c.lavori.pec);
        // The prima nota rows are loaded only when that page is shown.
        if (m_pagine->isTabVisible(m_pagine->indexOf(m_primaNota)))
            m_primaNota->LeggiRegistrazioniPN(t.sRegPnotaDoc2);
    }
    aggiornaAnticipo();
}

void TFormFattSt::aggiornaAnticipo()
{
    // The advance page gets the document even when its tab is hidden. The tab shows only for a
    // single type-1 document in mode 1, with a client name and the advance enabled.
    const QString cliente = m_testata && m_c.nomeCliente ? m_c.nomeCliente(*m_testata) : QString();
    const bool visibile = m_c.anticipoAbilitato && m_d.unSolo->isChecked() && m_c.tipo == 1 &&
                          !cliente.isEmpty() && m_c.modo == 1;
    if (m_testata)
        m_anticipo->impostaDocumento(
            *m_testata, cliente, m_c.numeroFattura ? m_c.numeroFattura(*m_testata) : QString(),
            m_c.etichettaDocumento ? m_c.etichettaDocumento(*m_testata) : QString());
    m_pagine->setTabVisible(m_pagine->indexOf(m_anticipo), visibile);
}

void TFormFattSt::ImpostaOpzioniAggiornamento(int maschera)
{
    // At least one copy, even when the setting is 0 or negative.
    const ParametriDocumento& p = m_c.parametri;
    m_d.copie->setValue(std::max(1, int(p.numero[113])));
    // A mask of 255 means "all defaults". Otherwise a set bit (bit-1) marks that step as already
    // done and unticks it. With mask 5, stock and prima nota are unticked, while account statement
    // and payment schedule follow their defaults. Hidden boxes are always unticked.
    auto imposta = [maschera](QCheckBox* c, bool predefinito, int bit) {
        c->setChecked(predefinito && vista(c) &&
                      (maschera == 255 || (maschera & (1 << (bit - 1))) == 0));
    };
    imposta(m_d.mag, p.numero[136] != 0, 1);
    imposta(m_d.eco, p.numero[135] != 0, 2);
    imposta(m_d.pno, p.numero[141] != 0, 3);
    imposta(m_d.sca, p.numero[140] != 0, 4);
    AggiornaPulsantiContabilizza();
}

void TFormFattSt::AggiornaPulsantiContabilizza()
{
    const bool qualcuno =
        spuntata(m_d.mag) || spuntata(m_d.eco) || spuntata(m_d.sca) || spuntata(m_d.pno);
    // Mode 5 uses the bar's button; the other modes use the page's own.
    m_contabilizzaB->setVisible(qualcuno && m_c.modo == 5);
    m_d.contabilizza->setVisible(qualcuno && m_c.modo != 5);
    m_pagine->setTabVisible(m_pagine->indexOf(m_modulo),
                            m_c.modo == 1 || m_c.modo == 6 || m_c.modo == 7);
    // "Senza conferma" applies only to a range with the posting command. When it is hidden it is
    // also unticked, so it does not come back ticked when shown again.
    m_d.senzaConferma->setVisible(vista(m_d.contabilizza) && m_d.piu->isChecked());
    if (!vista(m_d.senzaConferma))
        m_d.senzaConferma->setChecked(false);
}

void TFormFattSt::Button4Click()
{
    // Works as a toggle on the stock box: if the box is unticked and shown, everything visible is
    // ticked; otherwise everything is unticked.
    const bool on = !m_d.mag->isChecked() && vista(m_d.mag);
    m_d.mag->setChecked(on);
    for (QCheckBox* c : {m_d.eco, m_d.sca, m_d.pno})
        c->setChecked(on && vista(c));
    AggiornaPulsantiContabilizza();
}

void TFormFattSt::AggiornaVisibilitaDocumento()
{
    // The lines below read vista() of controls set just above them. Moving a line can hide or show
    // the wrong box.
    const bool uno = m_d.unSolo->isChecked() && vista(m_d.unSolo);
    const bool piu = m_d.piu->isChecked() && vista(m_d.piu);
    const int modo = m_c.modo;
    m_d.soloN->setVisible(piu);
    m_d.editSoloN->setVisible(spuntata(m_d.soloN));
    m_d.cancLista->setVisible(vista(m_d.editSoloN));
    m_d.periodo->setVisible(piu && (modo == 0 || modo == 1));
    m_d.labelPer->setVisible(vista(m_d.periodo));
    // The end number is locked when a period other than the first is chosen, or when the list of
    // numbers is shown.
    m_d.a->setEnabled(!(vista(m_d.periodo) && m_d.periodo->currentIndex() > 0) &&
                      !vista(m_d.editSoloN));
    // The end box hides with the list of numbers. The start box also hides when the end box is
    // locked, and the label then reads "fino al numero".
    m_d.a->setVisible(piu && !spuntata(m_d.soloN));
    m_d.label2->setVisible(vista(m_d.a));
    m_d.da->setVisible(piu && m_d.a->isEnabled());
    m_d.label1->setVisible(vista(m_d.da));
    m_d.label2->setText(vista(m_d.label1) ? u"a numero"_s : u"fino al numero"_s);
    m_d.labelPer->setText(EtichettaPeriodo(vista(m_d.periodo) ? m_d.periodo->currentIndex() : 0));
    m_d.nomeCliente->setVisible(uno || modo == 2 || modo == 9);
    m_d.numero->setVisible(uno || modo == 2 || modo == 9);
    m_cliente->setVisible(uno || modo == 2 || modo == 9);
    m_anteprima->setVisible(uno || modo == 2 || modo == 9);
    // FILCONAD on the page is offered for a single document in mode 1: always for type 1, and for
    // types 2 and 3 only when the context enables it.
    const bool fil1 = uno && modo == 1 &&
                      (m_c.tipo == 1 || (m_c.tipo == 2 && m_c.filconadSuDdt) ||
                       (m_c.tipo == 3 && m_c.filconadSuOrdini));
    m_d.fil1->setVisible(fil1);
    m_d.emailFil->setVisible(fil1);
    m_d.gruppoFil->setVisible(fil1);
    m_fil2->setVisible(modo == 2 || modo == 9);
    emit visibilitaFil3(fil3Visibile());
    m_d.edi->setVisible(modo == 0);
    const int formato = vista(m_d.edi) ? formatoScelto() : 0;
    // Format 3 gets its own box; formats 4 to 6 share the other.
    m_d.checkBox6->setVisible(modo == 0 && formato >= 4 && formato <= 6);
    m_d.checkBox8->setVisible(modo == 0 && formato == 3);
    m_d.giaContabilizzato->setVisible(uno && (m_c.tipo == 1 || m_c.tipo == 2) && modo == 1);
    m_d.raggrDef->setVisible(spuntata(m_d.raggrAtt));
    m_d.pdfInCart->setVisible(uno && vista(m_pdf) && !m_c.comandiRiservati &&
                              m_c.archiviazioneFile && m_c.parametri.numeroPostazione[11] != 0);
    AggiornaPulsantiContabilizza();
    aggiornaAnticipo();
    // Reruns each added page's predicate, so those tabs follow every visibility change.
    for (const auto& [pagina, visibile] : m_pagineAggiunte)
        if (visibile)
            m_pagine->setTabVisible(m_pagine->indexOf(pagina), visibile());
}

OpzioniStampaDocumenti TFormFattSt::LeggiOpzioniStampa() const
{
    OpzioniStampaDocumenti o;
    o.modo = m_c.modo;
    o.tipo = m_c.tipo;
    o.anno = m_d.anno->value();
    o.serie = serieScelta();
    // Modes 2 and 9 hide the range button, so they always print one document.
    o.unSoloDocumento = !(m_d.piu->isChecked() && vista(m_d.piu));
    o.numero = m_d.numero->value();
    o.daNumero = m_d.da->value();
    o.aNumero = m_d.a->value();
    o.ultimoDocumento = m_ultimoDocumento;
    o.periodo = vista(m_d.periodo) ? m_d.periodo->currentIndex() : 0;
    o.soloNumeri = vista(m_d.editSoloN);
    o.listaNumeri = m_d.editSoloN->text();
    o.modulo = m_modulo->ModuloSelezionato();
    o.nomiModuli = m_modulo->nomi();
    o.mascheraStampaAnche = m_modulo->mascheraStampaAnche();
    o.disabilitaAutomatismi = m_modulo->disabilitaAutomatismi();
    o.anteprimaPdf = m_modulo->anteprimaPdf();
    o.mostraDimensioneMax = m_modulo->mostraDimensioneMax();
    o.contoMail = m_modulo->contoMail();
    o.copie = m_d.copie->value();
    o.nonPeso = spuntata(m_d.nps);
    const bool forzaPrezzi = m_c.parametri.numero[514] != 0;
    // The price flag forces prices off and totals on, whatever the hidden boxes hold.
    o.nonPrezzi = forzaPrezzi || spuntata(m_d.nid);
    o.nonTotali = !forzaPrezzi && spuntata(m_d.ntt);
    o.raggruppaArticoli = spuntata(m_d.raggrAtt);
    // Read with isChecked rather than spuntata: the box is hidden by ImpostaFinestraPerModo, yet
    // AggiornaDocumentoSelezionato sets it.
    o.creaAnchePdf = m_d.creaPdf->isChecked();
    o.magazzino = spuntata(m_d.mag);
    o.estrattoConto = spuntata(m_d.eco);
    o.scadenzario = spuntata(m_d.sca);
    o.primaNota = spuntata(m_d.pno);
    o.senzaConferma = spuntata(m_d.senzaConferma);
    o.contabilizzaDisponibile = vista(m_d.contabilizza);
    o.registrazioni = m_primaNota->righe();
    o.formatoEsporta = vista(m_d.edi) ? formatoScelto() : 0;
    o.infoEsportazione = spuntata(m_d.checkBox6);
    o.istruzioniCsv = spuntata(m_d.checkBox8);
    return o;
}

// Writes the choices that outlive the dialog into the caller's context. Values whose controls were
// never shown or loaded leave the context's own value.
void TFormFattSt::registraValori(ContestoStampa& c) const
{
    // "sempre" is its own choice: unticking the grouping for one run leaves it.
    if (vista(m_d.raggrAtt))
        c.raggruppaSempre = m_d.raggrDef->isChecked();
    c.nonPeso = m_d.nps->isChecked();
    if (vista(m_d.edi))
        c.formatoEsporta = formatoScelto();
    if (m_registriCaricati)
        c.indiceScadenzario = m_anticipo->indiceRegistro();
    c.registrazioniCondivise = m_c.registrazioniCondivise;
    c.anticipoAbilitato = m_c.anticipoAbilitato;
}

bool TFormFattSt::ControllaContiPN()
{
    // Passes when prima nota is not ticked or the rows are complete. Otherwise the user decides.
    if (!spuntata(m_d.pno))
        return true;
    if (RegistrazioniComplete(m_primaNota->righe()))
        return true;
    return base::Domanda(u"Conti Prima Nota non definiti. Continuo"_s);
}

void TFormFattSt::BitBtn1_StClick()
{
    // Print checks the accounts and keeps the dialog open. Posting (next) checks them and closes.
    // Stock only (after that) closes without the check.
    esegui(m_c.lavori.stampa, true, false);
}

void TFormFattSt::BitBtn6_ScarDocClick()
{
    esegui(m_c.lavori.contabilizza, true, true);
}

void TFormFattSt::Button_SoloMagClick()
{
    esegui(m_c.lavori.magazzino, false, true);
}

QString TFormFattSt::nomeModulo(int modulo, bool pdf, int n) const
{
    const OpzioniStampaDocumenti o = LeggiOpzioniStampa();
    // The job's own naming when supplied; otherwise the simple name built from the module names.
    if (m_c.lavori.nomeModulo)
        return m_c.lavori.nomeModulo(o, modulo, pdf, n);
    return NomeModuloSemplice(o.nomiModuli, modulo, pdf, true);
}

void TFormFattSt::BitBtn8_AntClick()
{
    (void)anteprima(LeggiOpzioniStampa());
}

bool TFormFattSt::anteprima(const OpzioniStampaDocumenti& o)
{
    if (!m_c.lavori.anteprima)
        return false;
    m_modulo->conservaOpzioni(m_c.parametri);
    // A range previews its first number.
    const int n = o.unSoloDocumento ? o.numero : o.daNumero;
    QString file = nomeModulo(o.modulo, o.anteprimaPdf, n);
    // When the PDF module has no layout title (a null string), the preview falls back to the
    // ordinary module.
    if (o.anteprimaPdf && m_c.titoloLayout && m_c.titoloLayout(file).isNull())
        file = nomeModulo(o.modulo, false, n);
    if (!m_c.lavori.anteprima(o, file, n))
        return false;
    // "Modifica Modulo" of the preview: the editor on the item under the point clicked.
    const report::ui::StatoAntpSt& a = report::ui::statoAntpSt();
    // The preview window may have asked to edit the module. The editor opens at the point clicked,
    // and the shown maximum size is refreshed afterwards.
    if (!o.anteprimaSenzaFinestra && a.ModificaModuloOk)
        m_modulo->ModificaClick(a.PuntoAnteprimaX, a.PuntoAnteprimaY);
    m_modulo->impostaDimensioneMax(statoEditorLayout().VisualizzaDimensioneDati);
    return true;
}

void TFormFattSt::FilconadConAnteprima(
    const std::function<void(const OpzioniStampaDocumenti&)>& esporta)
{
    // Grouping is turned off for the FILCONAD run and restored afterwards. Both changes fire the
    // visibility handler.
    const bool raggruppa = m_d.raggrAtt->isChecked();
    m_d.raggrAtt->setChecked(false);
    OpzioniStampaDocumenti o = LeggiOpzioniStampa();
    o.anteprimaSenzaFinestra = m_c.modo == 9;
    // The export runs only when a preview job exists and succeeded. In mode 9 the preview runs
    // without its window.
    if (anteprima(o) && esporta)
        esporta(o);
    m_d.raggrAtt->setChecked(raggruppa);
    // The extra PDF job runs whatever the preview or export gave.
    if (m_c.lavori.pdfAnche)
        m_c.lavori.pdfAnche(o, IntervalloDocumenti(o));
}

void TFormFattSt::impostaTestiFilconad(const QString& parola, const QString& suggerimento,
                                       const QString& suggerimentoEmail)
{
    m_d.fil1->setText(u"Crea "_s + parola);
    m_fil2->setText(parola);
    m_d.fil1->setToolTip(suggerimento);
    m_fil2->setToolTip(suggerimento);
    m_d.emailFil->setToolTip(suggerimentoEmail);
}

void TFormFattSt::salvaModuli(bool primaVista)
{
    ParametriDocumento& p = m_c.parametri;
    // With several users the stored parameters are read again first, so this save does not
    // overwrite others' changes.
    if (m_c.multiutente && m_c.caricaParametri)
        p = m_c.caricaParametri(m_c.serie);
    // A normal save stores the page's names, mask and chosen module. The first visit after a
    // series change instead looks for models and, if it finds none, returns without saving.
    if (!primaVista) {
        ImpostaNomiModuli(p, m_modulo->nomi());
        p.numero[206] = m_modulo->mascheraStampaAnche();
        p.numero[134] = m_modulo->ModuloSelezionato();
    } else if (!m_c.cercaModelli || !m_c.cercaModelli(p)) {
        return;
    } else {
        m_modulo->impostaNomi(NomiModuli(p));
    }
    // The layout names are loaded from the chosen module's name without its last four characters.
    if (primaVista || m_modulo->aggiornaDatiAgg())
        (void)LoadLayoutNames(p, nomeModulo(m_modulo->ModuloSelezionato(), false, 0).chopped(4),
                              u"Pdp"_s, m_modulo->modificaRisposte());
    if (m_c.salvaParametri)
        m_c.salvaParametri(m_c.serie, p);
}

// Returns true when the action was not carried out because its button is hidden or disabled, its
// mode does not match, or the action is unknown. For example, 6 in mode 2 returns true. Actions 3
// and 4 always return false, and 4 runs even without a button.
bool TFormFattSt::EseguiAzione(int azione)
{
    const LavoriStampa& l = m_c.lavori;
    auto attivo = [](const QPushButton* b) { return vista(b) && b->isEnabled(); };
    switch (azione) {
        case 2:
            if (!attivo(m_email))
                return true;
            esegui(l.email, false, false);
            return false;
        case 3:
            if (attivo(m_pec))
                esegui(l.pec, false, false);
            return false;
        case 4:
            esegui(l.pdfScambio, false, false);
            return false;
        case 5:
            if (!attivo(m_d.contabilizza) && !attivo(m_contabilizzaB))
                return true;
            esegui(l.contabilizza, true, false);
            return false;
        case 6:
            if (!attivo(m_fil2) || m_c.modo != 9)
                return true;
            esegui(l.filconad, false, false);
            return false;
        default:
            return true;
    }
}

}  // namespace docprint::ui

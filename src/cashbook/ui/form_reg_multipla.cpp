/*
 * A dialog records one cash-book operation across several accounts, on five lines A to E. Lines A
 * to C sit in the first group; D and E sit in the payment group and add a date and an I/P tick.
 * The widgets hold all the state. Each action reads a DatiRegMultipla snapshot with dati(), lets a
 * cashbook routine rework it (recalculation, template, reset, list record), then writes it back
 * with mostra(), which also refreshes what is visible. ImpostaTipoRegMultipla sets the captions
 * for the chosen type. ApriRegistrazioniMultiple checks access and calls PreparaRegMultipla before
 * exec(), inside a ContoAttivoScope, because looking up code descriptions switches the active
 * account.
 */
#include "cashbook/ui/form_reg_multipla.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/campo_data.h"
#include "base/ui/casella_intero.h"
#include "base/ui/colori.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/liste_registrazioni.h"
#include "cashbook/ui/combo_conti.h"
#include "cashbook/ui/form_psccmov.h"
#include "cashbook/ui/form_tab_pnota.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

namespace {

// Line letters, indexed by line, are used to build object names: nome(u"Edit", 1, u"2") gives
// "EditB2".
const std::array<QChar, NumeroRigheReg> lettere = {u'A', u'B', u'C', u'D', u'E'};
const std::array<QString, NumeroRigheReg> suggerimenti = {
    u"Imponibile"_s, u"Imposta"_s, u"Importo totale"_s, u"Importo acconto"_s, u"Importo a saldo"_s};
// The property of a number field holding the refused text it reported in this visit.
const char* const testoSegnalato = "testoSegnalato";
// A code the file does not describe, or a line without account or code, shows nothing.
const QString nessunaDescrizione;
// The widest a code's description grows while the window stays on a 1366 pixel screen.
constexpr int larghezzaMassimaDescrizione = 330;

// at() throws for a line outside 0..4 instead of reading past the array.
QString nome(const QString& prima, int riga, const QString& dopo)
{
    return prima + lettere.at(std::size_t(riga)) + dopo;
}

/// A label that reacts to a click, as the form's clickable labels do.
QPushButton* etichettaCliccabile(QWidget* parent, const QString& nomeOggetto, const QString& testo)
{
    // With NoFocus, Tab skips the label and a click does not move the focus out of the field being
    // edited.
    QPushButton* b = base::ui::makeButton(parent, nomeOggetto, testo);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QDateEdit* campoData(QWidget* parent, const QString& nomeOggetto, const QString& suggerimento)
{
    auto* d = new base::ui::CampoData(parent);
    d->setObjectName(nomeOggetto);
    d->setToolTip(suggerimento);
    return d;
}

// The working date is built from statoDate(). An invalid combination, such as all fields zero,
// falls back to the clock date.
QDate dataLavoro()
{
    const base::StatoDate& s = base::statoDate();
    const QDate d(s.AnnoLavoro, s.MeseLavoro, s.GiornoLavoro);
    return d.isValid() ? d : base::dataOrologio();
}

}  // namespace

// Only widgets are built here; the combos, the template and the dates are filled by
// PreparaRegMultipla, which must run before exec().
TFormRegMultipla::TFormRegMultipla(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormRegMultipla"_s);
    new shell::ui::ContrattoFinestra(this, u"FormRegMultipla"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa,
                                     u"prima_nota\\registrazione_pnotam.html"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Registrazioni su più conti della Prima Nota"_s));

    // Type and "Inizializza".
    auto* gruppoTipi = new QGroupBox(u" Registrare ... "_s, this);
    gruppoTipi->setObjectName(u"RadioGroup1"_s);
    auto* tipiLayout = new QHBoxLayout(gruppoTipi);
    // Button ids 0..3 are the type codes themselves, the same index used by the caption table and
    // by the clamp in PreparaRegMultipla.
    m_tipi = new QButtonGroup(this);
    const QStringList tipi{u"Documenti"_s, u"Versamenti"_s, u"Contropartite"_s, u"Altro"_s};
    for (int i = 0; i < tipi.size(); ++i) {
        auto* r = new QRadioButton(tipi.at(i), gruppoTipi);
        r->setObjectName(u"RadioGroup1_"_s + QString::number(i));
        m_tipi->addButton(r, i);
        tipiLayout->addWidget(r);
    }
    // Only a change of type acts: the type already chosen, clicked again, keeps what was typed.
    connect(m_tipi, &QButtonGroup::idToggled, this, [this](int id, bool scelto) {
        if (scelto && id != m_tipo)
            RadioGroup1Click();
    });
    m_iniz = base::ui::makeCheckBox(this, u"CheckBox_iniz"_s, u"Inizializza"_s);
    // With Inizializza ticked, a change of type reloads the saved template for the new type in
    // RadioGroup1Click.
    m_iniz->setChecked(true);

    // Heading data.
    auto* dati = new QGroupBox(u" Dati "_s, this);
    auto* datiLayout = new QGridLayout(dati);
    m_data = campoData(dati, u"DateTimePickerT1"_s, u"Data"_s);
    m_riferimento = new QLineEdit(dati);
    m_riferimento->setObjectName(u"EditT2"_s);
    m_riferimento->setToolTip(u"Riferimento"_s);
    auto* incolla = base::ui::makeButton(dati, u"Button_Inc"_s, u"Incolla"_s);
    connect(incolla, &QPushButton::clicked, this, [this] { Button_IncClick(); });
    m_tipoOperazione = new QLineEdit(dati);
    m_tipoOperazione->setObjectName(u"EditT1"_s);
    m_tipoOperazione->setToolTip(u"Tipo Operazione"_s);
    auto* elenco = base::ui::makeButton(dati, u"JvXPButton2"_s, u"Scegli da Elenco"_s);
    connect(elenco, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    m_soloRif = base::ui::makeCheckBox(dati, u"CheckBox2"_s,
                                       u"Riportare solo riferimento e tipo in P.N."_s);
    m_soloRif->setToolTip(u"Se riportare solo riferimento e tipo nell'annotazione della P.N."_s);
    auto* inizializza = base::ui::makeButton(dati, u"Button_Inz"_s, u"Inizializza"_s);
    connect(inizializza, &QPushButton::clicked, this, [this] { Button_InzClick(); });
    auto* azzera = base::ui::makeButton(dati, u"Button_Azz"_s, u"Azzera"_s);
    connect(azzera, &QPushButton::clicked, this, [this] { Button_AzzClick(); });
    auto* salva = base::ui::makeButton(dati, u"Button_Sav"_s, u"Salva"_s);
    connect(salva, &QPushButton::clicked, this, [this] {
        SalvaModelloRegMultipla(this->dati());
        // Written at once: a template the user saved outlives a run that ends badly.
        if (!base::ScriviUltima())
            base::ErroreTr(u"Nel salvataggio dati"_s);
    });
    datiLayout->addWidget(new QLabel(u"Data"_s, dati), 0, 0);
    datiLayout->addWidget(m_data, 0, 1);
    datiLayout->addWidget(new QLabel(u"Riferimento"_s, dati), 0, 2);
    datiLayout->addWidget(m_riferimento, 0, 3);
    datiLayout->addWidget(incolla, 0, 4);
    datiLayout->addWidget(new QLabel(u"Tipo Operazione"_s, dati), 1, 0);
    datiLayout->addWidget(m_tipoOperazione, 1, 1, 1, 3);
    datiLayout->addWidget(elenco, 1, 4);
    datiLayout->addWidget(m_soloRif, 2, 0, 1, 2);
    auto* comandi = new QHBoxLayout;
    comandi->addStretch(1);
    comandi->addWidget(inizializza);
    comandi->addWidget(azzera);
    comandi->addWidget(salva);
    datiLayout->addLayout(comandi, 2, 2, 1, 3);
    datiLayout->setColumnStretch(3, 1);

    // The five lines.
    m_parte = new QGroupBox(this);
    m_parte->setObjectName(u"GroupBox4_Part"_s);
    m_contro = new QGroupBox(this);
    m_contro->setObjectName(u"GroupBox1_Contr"_s);
    auto* grigliaParte = new QGridLayout(m_parte);
    auto* grigliaContro = new QGridLayout(m_contro);
    // Lines A to C take grid rows 0 to 2 of the first group; D and E take rows 0 and 1 of the
    // payment group, because their row is i - RigaD.
    for (int i = RigaA; i < NumeroRigheReg; ++i) {
        const bool pagamento = i >= RigaD;
        costruisciRiga(i, pagamento ? m_contro : m_parte, pagamento ? grigliaContro : grigliaParte,
                       pagamento ? i - RigaD : i);
    }
    // The same columns in both groups, so the lines stand one under the other.
    for (QGridLayout* g : {grigliaParte, grigliaContro}) {
        // Columns: 0 tick, 1 VAT percentage, 2 label, 3 amount, 4 account, 5 code, 6 chooser
        // button, 7 description (which stretches), 8 to 10 date label, date and I/P tick.
        g->setColumnMinimumWidth(0, 90);
        g->setColumnMinimumWidth(1, 48);
        g->setColumnMinimumWidth(2, 64);
        g->setColumnStretch(7, 1);
    }

    // Bottom panel.
    auto* registra = base::ui::makeButton(this, u"BitBtn1"_s, u"Registra P.N."_s);
    registra->setToolTip(u"Effettua le registrazioni di prima nota"_s);
    connect(registra, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    auto* annulla = base::ui::makeButton(this, u"BitBtn2"_s, u"Annulla"_s);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    auto* scegli = base::ui::makeButton(this, u"BitBtn3"_s, u"Scegli da Elenco"_s);
    connect(scegli, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    auto* riepilogo = base::ui::makeButton(this, u"BitBtn4"_s, u"Riepilogo"_s);
    connect(riepilogo, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    m_anno = new base::ui::CasellaIntero(this);
    m_anno->setObjectName(u"SpinEdit1"_s);
    m_anno->setRange(1900, 9999);
    m_anno->setToolTip(u"Anno  Riepilogo"_s);
    auto* aggiungi = base::ui::makeButton(this, u"Button_ae"_s, u"Agg.Elenco"_s);
    aggiungi->setToolTip(u"Aggiorna l'Elenco delle registrazioni con quella attuale"_s);
    connect(aggiungi, &QPushButton::clicked, this, [this] {
        // The template is appended with -1, and the message shows only when the append succeeds.
        if (AccodaTabPN(RecordRegMultipla(this->dati()), -1).ok)
            base::MessaggioTr(u"Elenco aggiornato"_s);
    });
    m_aggiornaElenco = base::ui::makeCheckBox(this, u"CheckBox1"_s, u"Aggiorna in elenco"_s);
    m_aggiornaElenco->setChecked(true);
    m_successione = base::ui::makeCheckBox(this, u"CheckBox_succ"_s, u"Reg. in successione"_s);
    auto* calcolatrice = base::ui::makeButton(this, u"Button_calc"_s, u"Calc."_s);
    // The calculator button works only when the main program provides ApriCalcolatrice.
    if (shell::serviziPrincipale().ApriCalcolatrice)
        connect(calcolatrice, &QPushButton::clicked, this, [this] { Button_calcClick(); });
    else
        base::ui::markNotAvailable(calcolatrice, u"Calcolatrice non disponibile"_s);
    auto* aiuto = shell::ui::helpButton(this, u"JvXPButton1"_s);
    aiuto->setAutoDefault(false);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    QHBoxLayout* basso = pannello->righe();
    basso->addWidget(registra);
    basso->addWidget(annulla);
    basso->addSpacing(12);
    basso->addWidget(scegli);
    basso->addWidget(riepilogo);
    basso->addWidget(m_anno);
    basso->addWidget(aggiungi);
    auto* spunte = new QVBoxLayout;
    spunte->addWidget(m_aggiornaElenco);
    spunte->addWidget(m_successione);
    basso->addLayout(spunte);
    basso->addStretch(1);
    basso->addWidget(calcolatrice);
    basso->addWidget(aiuto);

    auto* alto = new QHBoxLayout;
    alto->addWidget(gruppoTipi, 1);
    alto->addWidget(m_iniz);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addWidget(dati);
    layout->addWidget(m_parte);
    layout->addWidget(m_contro);
    layout->addWidget(pannello);
}

// i selects the line in m_righe and its names; riga is the row inside its group's grid. The amount
// and code fields go through eventFilter for focus changes and double clicks.
void TFormRegMultipla::costruisciRiga(int i, QWidget* gruppo, QGridLayout* griglia, int riga)
{
    Riga& r = m_righe.at(std::size_t(i));
    r.spunta = base::ui::makeCheckBox(gruppo, nome(u"CheckBox"_s, i, u"1"_s), QString());
    connect(r.spunta, &QCheckBox::toggled, this, [this] { spuntaCambiata(); });
    r.importo = new QLineEdit(gruppo);
    r.importo->setObjectName(nome(u"Edit"_s, i, u"1"_s));
    r.importo->setToolTip(suggerimenti.at(std::size_t(i)));
    r.importo->setAlignment(Qt::AlignRight);
    r.importo->setFixedWidth(100);
    connect(r.importo, &QLineEdit::editingFinished, this, [this, i] { importoLasciato(i); });
    r.importo->installEventFilter(this);
    r.conto = new QComboBox(gruppo);
    r.conto->setObjectName(nome(u"ComboBox"_s, i, u"1"_s));
    r.conto->setFixedWidth(200);
    connect(r.conto, &QComboBox::currentIndexChanged, this,
            [this, i] { AggiornaDescrizioneRiga(i); });
    r.codice = new QLineEdit(gruppo);
    r.codice->setObjectName(nome(u"Edit"_s, i, u"2"_s));
    r.codice->setToolTip(u"Codice movimento"_s);
    r.codice->setFixedWidth(70);
    // textEdited fires only on user edits, so the setText that uppercases them does not fire it
    // again; the cursor position is put back so that typing in the middle still works.
    connect(r.codice, &QLineEdit::textEdited, r.codice, [e = r.codice](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    connect(r.codice, &QLineEdit::editingFinished, this, [this, i] { codiceLasciato(i); });
    r.codice->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{r.conto, r.codice}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, base::ui::coloreQt(0x00FAE9DE));
        // A list-only combo is painted with the button colour, not the field's.
        p.setColor(QPalette::Button, base::ui::coloreQt(0x00FAE9DE));
        w->setPalette(p);
    }
    r.scelta = base::ui::makeButton(gruppo, nome(u"SpeedButton"_s, i, u"1"_s), u"..."_s);
    r.scelta->setToolTip(u"Elenco codici movimento"_s);
    r.scelta->setMaximumWidth(28);
    connect(r.scelta, &QPushButton::clicked, this, [this, i] { scegliCodice(i); });
    r.descrizione = new QLabel(nessunaDescrizione, gruppo);
    r.descrizione->setObjectName(nome(u"Label"_s, i, u"2"_s));
    // Narrow enough for the window to fit a 1024 pixel screen.
    r.descrizione->setMinimumWidth(60);

    // Line A gets a plain label, shown only for Versamenti; every other line gets a clickable one
    // that drives etichettaCliccata.
    static const std::array<QString, NumeroRigheReg> etichette = {
        u"importo"_s, u" % "_s, u"  =  "_s, u"importo"_s, u"importo"_s};
    if (i == RigaA) {
        m_importoA = new QLabel(etichette[0], gruppo);
        m_importoA->setObjectName(u"LabelA1i"_s);
        griglia->addWidget(m_importoA, riga, 2);
    } else {
        r.etichetta =
            etichettaCliccabile(gruppo, nome(u"Label"_s, i, u"1i"_s), etichette.at(std::size_t(i)));
        connect(r.etichetta, &QPushButton::clicked, this, [this, i] { etichettaCliccata(i); });
        griglia->addWidget(r.etichetta, riga, 2);
    }
    if (i == RigaC)
        r.etichetta->setToolTip(u"Assegna l'importo"_s);
    if (i == RigaB) {
        m_percIva = new QLineEdit(gruppo);
        m_percIva->setObjectName(u"EditB0"_s);
        m_percIva->setToolTip(u"Percentuale IVA"_s);
        m_percIva->setMaximumWidth(48);
        m_percIva->setAlignment(Qt::AlignRight);
        connect(m_percIva, &QLineEdit::editingFinished, this, &TFormRegMultipla::percIvaLasciata);
        m_percIva->installEventFilter(this);
        // Unticking VAT leaves its column's width, so the amounts stay under the mouse.
        base::ui::tieniPosto({m_percIva});
        griglia->addWidget(m_percIva, riga, 1);
    }
    griglia->addWidget(r.spunta, riga, 0);
    griglia->addWidget(r.importo, riga, 3);
    griglia->addWidget(r.conto, riga, 4);
    griglia->addWidget(r.codice, riga, 5);
    griglia->addWidget(r.scelta, riga, 6);
    griglia->addWidget(r.descrizione, riga, 7);
    if (i >= RigaD) {
        r.etichettaData = etichettaCliccabile(gruppo, nome(u"Label"_s, i, u"1d"_s), u"data"_s);
        // The date label copies the heading date into that line's payment date.
        connect(r.etichettaData, &QPushButton::clicked, this,
                [this, i] { m_righe.at(std::size_t(i)).data->setDate(m_data->date()); });
        // Only the deposit line's date and tick carry a hint.
        const bool acconto = i == RigaD;
        r.data = campoData(gruppo, nome(u"DateTimePicker"_s, i, u"1"_s),
                           acconto ? u"Data Pagamento"_s : QString());
        r.pagamento =
            base::ui::makeCheckBox(gruppo, nome(u"CheckBoxPag"_s, i, u"1"_s), u"Agg. I/P"_s);
        if (acconto)
            r.pagamento->setToolTip(u"Indica se aggiornare il conto Incassi/Pagamenti"_s);
        griglia->addWidget(r.etichettaData, riga, 8);
        griglia->addWidget(r.data, riga, 9);
        griglia->addWidget(r.pagamento, riga, 10);
    }
}

bool TFormRegMultipla::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A number field reports its refused text each time the user leaves it: Qt says nothing
    // when it is left unchanged. A message box taking and giving back the focus is no visit.
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        const bool visita = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        auto* campo = qobject_cast<QLineEdit*>(oggetto);
        if (campo && visita && evento->type() == QEvent::FocusIn)
            campo->setProperty(testoSegnalato, QString());
        for (int i = RigaA;
             campo && visita && evento->type() == QEvent::FocusOut && i < NumeroRigheReg; ++i)
            if (campo == m_righe.at(std::size_t(i)).importo)
                importoLasciato(i);
        if (campo && visita && evento->type() == QEvent::FocusOut && campo == m_percIva)
            percIvaLasciata();
    }
    // A double click on a code opens the code chooser and is consumed, so the field does not also
    // select a word.
    if (evento->type() == QEvent::MouseButtonDblClick)
        for (int i = RigaA; i < NumeroRigheReg; ++i)
            if (oggetto == m_righe.at(std::size_t(i)).codice) {
                scegliCodice(i);
                return true;
            }
    return QDialog::eventFilter(oggetto, evento);
}

// The account list is loaded into line A and copied to B through E, and m_voci keeps it for the
// template and record loaders. The stored type is clamped to 0..3 before the template loads. The
// working date then overrides the heading date and both payment dates, whatever the template held.
void TFormRegMultipla::PreparaRegMultipla()
{
    CaricaContiCombo(m_righe[RigaA].conto, true);
    for (int i = RigaB; i < NumeroRigheReg; ++i)
        CopiaVociCombo(m_righe.at(std::size_t(i)).conto, m_righe[RigaA].conto);
    m_voci.clear();
    for (int k = 0; k < m_righe[RigaA].conto->count(); ++k)
        m_voci << m_righe[RigaA].conto->itemText(k);

    DatiRegMultipla d = dati();
    d.tipo = std::clamp(statoRegMultipla().TipoRegMultipla, 0, 3);
    CaricaModelloRegMultipla(d, m_voci);
    d.data = dataLavoro();
    d.righe[RigaD].data = d.data;
    d.righe[RigaE].data = d.data;
    mostra(d);
    ImpostaTipoRegMultipla();
    // The summary year is the working year, or the date's year when the working year is 0.
    m_anno->setValue(base::statoDate().AnnoLavoro > 0 ? base::statoDate().AnnoLavoro
                                                      : d.data.year());
    for (int i = RigaA; i < NumeroRigheReg; ++i)
        AggiornaDescrizioneRiga(i);
    m_tipoOperazione->setFocus();
}

// An account with no current index reads as empty. Only lines D and E have a date and an I/P tick;
// for the others the snapshot keeps its defaults.
DatiRegMultipla TFormRegMultipla::dati() const
{
    DatiRegMultipla d;
    d.tipo = m_tipo;
    d.data = m_data->date();
    d.tipoOperazione = m_tipoOperazione->text();
    d.riferimento = m_riferimento->text();
    d.soloRiferimento = m_soloRif->isChecked();
    d.percIva = m_percIva->text();
    for (int i = RigaA; i < NumeroRigheReg; ++i) {
        const Riga& r = m_righe.at(std::size_t(i));
        RigaRegMultipla& x = d.righe.at(std::size_t(i));
        x.attiva = r.spunta->isChecked();
        x.importo = r.importo->text();
        x.conto = r.conto->currentIndex() >= 0 ? r.conto->currentText() : QString();
        x.codice = r.codice->text();
        if (r.data)
            x.data = r.data->date();
        if (r.pagamento)
            x.aggiornaPag = r.pagamento->isChecked();
    }
    return d;
}

void TFormRegMultipla::mostra(const DatiRegMultipla& d)
{
    // m_tipo is set before the button is checked, so the idToggled handler sees no change of type
    // and does not call RadioGroup1Click.
    m_tipo = d.tipo;
    if (QAbstractButton* b = m_tipi->button(d.tipo))
        b->setChecked(true);
    if (d.data.isValid())
        m_data->setDate(d.data);
    m_tipoOperazione->setText(d.tipoOperazione);
    m_riferimento->setText(d.riferimento);
    m_soloRif->setChecked(d.soloRiferimento);
    m_percIva->setText(d.percIva);
    for (int i = RigaA; i < NumeroRigheReg; ++i) {
        Riga& r = m_righe.at(std::size_t(i));
        const RigaRegMultipla& x = d.righe.at(std::size_t(i));
        // The tick and account signals are blocked so that writing back does not start a
        // recalculation or a description lookup for each line; callers refresh descriptions
        // themselves.
        const QSignalBlocker b1(r.spunta);
        const QSignalBlocker b2(r.conto);
        r.spunta->setChecked(x.attiva);
        r.importo->setText(x.importo);
        // An empty or unknown account gives index -1, because findText returns -1, and the combo
        // shows no selection.
        r.conto->setCurrentIndex(x.conto.isEmpty() ? -1 : r.conto->findText(x.conto));
        r.codice->setText(x.codice);
        // An invalid date leaves the date field as it was.
        if (r.data && x.data.isValid())
            r.data->setDate(x.data);
        if (r.pagamento)
            r.pagamento->setChecked(x.aggiornaPag);
    }
    AggiornaVisibilitaRegMultipla();
}

// The cashbook routine adjusts the snapshot for the type first; then the captions follow. For
// Versamenti the ticks and the "solo riferimento" box are hidden and the ticks keep their old
// text; for Altro the group titles are empty.
void TFormRegMultipla::ImpostaTipoRegMultipla()
{
    DatiRegMultipla d = dati();
    cashbook::ImpostaTipoRegMultipla(d);
    mostra(d);

    const bool versamenti = m_tipo == TipoVersamenti;
    for (Riga& r : m_righe)
        r.spunta->setVisible(!versamenti);
    m_soloRif->setVisible(!versamenti);
    struct Didascalie {
        QString parte;
        QString contro;
        std::array<QString, NumeroRigheReg> spunte;
    };
    static const std::array<Didascalie, 4> tabella = {{
        {u" Importi Documento "_s,
         u" Importi Pagamento "_s,
         {u"Importo"_s, u"IVA"_s, u"Totale"_s, u"acconto"_s, u"a saldo"_s}},
        {u" Conto di Uscita (Prelievo) "_s, u" Conto di Entrata (Versamento) "_s, {}},
        {u" Partita "_s,
         u" Contropartita "_s,
         {u"Importo 1"_s, u"Importo 2"_s, u"Totale"_s, u"Somma 1"_s, u"Somma 2"_s}},
        {QString(),
         QString(),
         {u"Importo 1"_s, u"Importo 2"_s, u"Importo 3"_s, u"Importo 4"_s, u"Importo 5"_s}},
    }};
    const Didascalie& t = tabella.at(std::size_t(std::clamp(m_tipo, 0, 3)));
    m_parte->setTitle(t.parte);
    m_contro->setTitle(t.contro);
    if (!versamenti)
        for (int i = RigaA; i < NumeroRigheReg; ++i)
            m_righe.at(std::size_t(i)).spunta->setText(t.spunte.at(std::size_t(i)));
    AggiornaVisibilitaRegMultipla();
}

void TFormRegMultipla::AggiornaVisibilitaRegMultipla()
{
    const DatiRegMultipla d = dati();
    const bool documenti = d.tipo == TipoDocumenti;
    m_importoA->setVisible(d.tipo == TipoVersamenti);
    for (int i = RigaA; i < NumeroRigheReg; ++i) {
        Riga& r = m_righe.at(std::size_t(i));
        // ImportoVisibile decides whether a line's fields are shown. Line C's label is set apart
        // below: it shows only when C is ticked and the type is not Documenti.
        const bool attiva = ImportoVisibile(d, i);
        for (QWidget* w :
             std::initializer_list<QWidget*>{r.importo, r.conto, r.codice, r.descrizione, r.scelta})
            w->setVisible(attiva);
        if (r.etichetta && i != RigaC)
            r.etichetta->setVisible(attiva);
        if (r.data) {
            r.data->setVisible(attiva);
            r.etichettaData->setVisible(attiva);
            r.pagamento->setVisible(AggiornaPagVisibile(d, i));
        }
    }
    m_percIva->setVisible(PercentualeIvaVisibile(d));
    m_righe[RigaC].etichetta->setVisible(d.righe[RigaC].attiva && !documenti);
    QPushButton* b = m_righe[RigaB].etichetta;
    // For Documenti, line B's label shows the VAT percentage sign and copies nothing; for the
    // other types it reads "=" and copies A's amount.
    b->setText(documenti ? u" % "_s : u"  =  "_s);
    b->setToolTip(documenti ? QString() : u"Assegna l'importo"_s);
    for (const int i : {RigaD, RigaE})
        m_righe.at(std::size_t(i))
            .etichetta->setText(d.tipo == TipoAltro ? u"  =  "_s : u"importo"_s);
}

void TFormRegMultipla::AggiornaDescrizioneRiga(int i)
{
    Riga& r = m_righe.at(std::size_t(i));
    const QString voce = r.conto->currentIndex() >= 0 ? r.conto->currentText() : QString();
    // A description needs both an account and a code. AttivaContoDaVoce makes the line's account
    // active, so the code is looked up in that account's file.
    if (base::StringaVuota(voce) || base::StringaVuota(r.codice->text())) {
        r.descrizione->setText(nessunaDescrizione);
        r.descrizione->setToolTip(QString());
        return;
    }
    AttivaContoDaVoce(voce);
    mostraDescrizione(i, DescrizioneCodiceDaFile(r.codice->text()));
}

void TFormRegMultipla::mostraDescrizione(int i, const QString& descrizione)
{
    Riga& r = m_righe.at(std::size_t(i));
    r.descrizione->setText(descrizione.isEmpty() ? nessunaDescrizione : descrizione);
    // The description is shown whole: its label grows, and the window with it, for the
    // longest one shown while the window is open, as far as a 1366 pixel screen allows; the
    // tooltip holds a longer one.
    const int serve = r.descrizione->fontMetrics().horizontalAdvance(r.descrizione->text()) +
                      2 * (r.descrizione->margin() + r.descrizione->frameWidth());
    // The minimum width only grows and is capped at larghezzaMassimaDescrizione. A 250 pixel text
    // with a 1 pixel frame needs 252, which is applied; a 400 pixel text gets 330 and is shown
    // whole only in the tooltip.
    if (serve > r.descrizione->minimumWidth())
        r.descrizione->setMinimumWidth(std::min(serve, larghezzaMassimaDescrizione));
    r.descrizione->setToolTip(descrizione);
}

void TFormRegMultipla::RadioGroup1Click()
{
    // With no type checked, checkedId() is -1 and reads as type 0. dati() then carries the new
    // type, so the template that is loaded is the one for that type.
    m_tipo = std::max(m_tipi->checkedId(), 0);
    if (m_iniz->isChecked()) {
        DatiRegMultipla d = dati();
        CaricaModelloRegMultipla(d, m_voci);
        mostra(d);
        for (int i = RigaA; i < NumeroRigheReg; ++i)
            AggiornaDescrizioneRiga(i);
    }
    ImpostaTipoRegMultipla();
}

void TFormRegMultipla::spuntaCambiata()
{
    DatiRegMultipla d = dati();
    // A tick that changes recalculates with false as its second argument, the value
    // importoLasciato gives for any line but A.
    RicalcolaImportiRegMultipla(d, false);
    mostra(d);
}

void TFormRegMultipla::importoLasciato(int i)
{
    // Every amount is checked and reformatted when it is left, but only lines A and B drive a
    // recalculation, with true only for A.
    const bool ok =
        numeroLasciato(m_righe.at(std::size_t(i)).importo, base::impostazioni().TipoArrImportiPN);
    if (i != RigaA && i != RigaB)
        return;
    DatiRegMultipla d = dati();
    // The refused text was reported as the field was left: the amounts that follow from it
    // do not report it again.
    RicalcolaImportiRegMultipla(d, i == RigaA, ok);
    mostra(d);
}

// Say a user types "12x", which is refused. The first leave finds an empty property, so it
// reformats and reports, then stores "12x". A second leave with the same text skips setText and
// reports nothing. Changing the text, or entering the field again (which clears the property),
// makes it report again.
bool TFormRegMultipla::numeroLasciato(QLineEdit* e, int codice)
{
    // The edit keeps the refused text it reported in this visit: Enter and then a click
    // elsewhere, or a Tab (the leave, then Qt's editingFinished), report it once. (Kept on
    // the edit, which outlives the window's members while it closes.)
    const QString testo = e->text();
    const bool ok = numeroRegOk(testo, codice);
    if (ok || e->property(testoSegnalato).toString() != testo)
        e->setText(base::RiformattaNumero(testo, codice, true));
    e->setProperty(testoSegnalato, ok ? QString() : testo);
    return ok;
}

void TFormRegMultipla::percIvaLasciata()
{
    // A VAT percentage change always recalculates, with true as its second argument, the same as
    // an amount on line A.
    const bool ok = numeroLasciato(m_percIva, TipoArrPercIva);
    DatiRegMultipla d = dati();
    RicalcolaImportiRegMultipla(d, true, ok);
    mostra(d);
}

void TFormRegMultipla::codiceLasciato(int i)
{
    QLineEdit* e = m_righe.at(std::size_t(i)).codice;
    e->setText(NormalizzaCodice(e->text(), true));
    AggiornaDescrizioneRiga(i);
}

// Without an account the chooser does not open. A chosen code takes its description from the
// chooser's state, not from a new file lookup. The focus goes back to the code field either way.
void TFormRegMultipla::scegliCodice(int i)
{
    Riga& r = m_righe.at(std::size_t(i));
    if (r.conto->currentIndex() < 0 || base::StringaVuota(r.conto->currentText()))
        return;
    AttivaContoDaVoce(r.conto->currentText());
    QString codice;
    if (ScegliCodice(true, true, false, codice)) {
        r.codice->setText(codice);
        mostraDescrizione(i, statoSceltaCodice().DescrizioneCodiceScelto);
    }
    r.codice->setFocus();
}

// Clicking a label on B (for types other than Documenti), C or D copies line A's amount into that
// line, but only while A's amount is visible. E instead gets its balance from SaldoRegMultipla.
// The result is written back without recalculating.
void TFormRegMultipla::etichettaCliccata(int i)
{
    DatiRegMultipla d = dati();
    auto& r = d.righe;
    const bool a = ImportoVisibile(d, RigaA);
    switch (i) {
        case RigaB:
            if (d.tipo != TipoDocumenti && a)
                r[RigaB].importo = r[RigaA].importo;
            break;
        case RigaC:
        case RigaD:
            if (a)
                r.at(std::size_t(i)).importo = r[RigaA].importo;
            break;
        case RigaE:
            SaldoRegMultipla(d);
            break;
        default:
            break;
    }
    mostra(d);
}

// routine is a cashbook function that reworks the snapshot in place; the descriptions and type
// captions are then refreshed from its result.
void TFormRegMultipla::applica(void (*routine)(DatiRegMultipla&))
{
    DatiRegMultipla d = dati();
    routine(d);
    mostra(d);
    for (int i = RigaA; i < NumeroRigheReg; ++i)
        AggiornaDescrizioneRiga(i);
    ImpostaTipoRegMultipla();
}

void TFormRegMultipla::Button_IncClick()
{
    // Nothing to paste, blanks included, leaves the reference as it is.
    const QString testo = QGuiApplication::clipboard()->text();
    if (testo.trimmed().isEmpty()) {
        base::ErroreTr(u"Nessun testo negli appunti"_s);
        return;
    }
    m_riferimento->setText(testo);
}

void TFormRegMultipla::Button_InzClick()
{
    // Declining the question leaves every field unchanged.
    if (!base::DomandaTr(u"Confermi l'inizializzazione dei campi"_s))
        return;
    DatiRegMultipla d = dati();
    InizializzaRegMultipla(d, m_voci);
    mostra(d);
    for (int i = RigaA; i < NumeroRigheReg; ++i)
        AggiornaDescrizioneRiga(i);
    ImpostaTipoRegMultipla();
}

void TFormRegMultipla::Button_AzzClick()
{
    if (base::DomandaTr(u"Confermi l'azzeramento dei campi"_s))
        applica(&AzzeraRegMultipla);
}

void TFormRegMultipla::CaricaRecordRegMultipla(const QString& record)
{
    // An empty record, returned when the list is left without a choice, changes nothing.
    if (record.isEmpty())
        return;
    const DatiRegMultipla prima = dati();
    DatiRegMultipla d = prima;
    cashbook::CaricaRecordRegMultipla(d, record, m_voci);
    mostra(d);
    for (int i = RigaA; i < NumeroRigheReg; ++i)
        AggiornaDescrizioneRiga(i);
    // The ticks show and hide their lines, but the amounts stay as the record keeps them: a
    // recalculation here would put computed amounts in place of the stored ones.
    ImpostaTipoRegMultipla();
    // When the record brings another type, RadioGroup1Click runs as a change of type would;
    // BitBtn3Click unticks Inizializza first, so a template does not replace the record just
    // loaded.
    if (d.tipo != prima.tipo)
        RadioGroup1Click();
}

void TFormRegMultipla::BitBtn1Click()
{
    // The year typed and still in the box (a shortcut keeps the focus there) must read.
    if (!m_anno->prendiTesto())
        return;
    const DatiRegMultipla d = dati();
    // When ControllaRegMultipla refuses the data, nothing is recorded and the window stays open;
    // RegistraRegMultipla's result is ignored.
    if (!ControllaRegMultipla(d))
        return;
    (void)RegistraRegMultipla(d, m_anno->value(), m_aggiornaElenco->isChecked());
    // With "Reg. in successione" ticked, the window stays open for the next registration.
    if (!m_successione->isChecked())
        accept();
}

void TFormRegMultipla::BitBtn3Click()
{
    m_iniz->setChecked(false);
    CaricaRecordRegMultipla(ApriElencoRegistrazioni(u"Elenco Descrizioni"_s, -1));
}

void TFormRegMultipla::BitBtn4Click()
{
    // A year that does not read opens no summary.
    if (!m_anno->prendiTesto())
        return;
    CaricaRecordRegMultipla(ApriElencoRegistrazioni(u"Riepilogo Registrazioni"_s, m_anno->value()));
}

void TFormRegMultipla::Button_calcClick()
{
    // A desk tool only: what the calculator gives back goes into no field.
    if (const auto& calcolatrice = shell::serviziPrincipale().ApriCalcolatrice)
        (void)calcolatrice(QString(), false);
}

void ApriRegistrazioniMultiple()
{
    // If the access check refuses, no window is opened.
    if (!shell::AccessoModulo(13, true, true))
        return;
    base::ui::entryPoint([] {
        // The scope puts back the account that was active before, which the description lookups
        // and code choices switch while the window is open.
        ContoAttivoScope conto;
        TFormRegMultipla finestra(QApplication::activeWindow());
        finestra.PreparaRegMultipla();
        finestra.exec();
    });
}

}  // namespace cashbook::ui

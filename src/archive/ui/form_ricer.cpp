/*
 * Runs the search dialog of an archive: three rows of field, condition and value, filters and
 * option ticks, a table of the results with an optional photo, and buttons that confirm a choice.
 * The widgets and the shared state returned by statoRicerca() are kept in step in both directions.
 * leggiControlli copies the widgets into that state before each action, mostraStato writes the
 * state back into the widgets, and riempiTabella redraws the table from the state. Every
 * confirming path records its outcome in the state (ConfermatoRicerca, NuovoRichiesto, marked
 * rows, PElemtr) and then accepts the dialog, so the caller reads the result from the state and
 * not from the dialog.
 */
#include "archive/ui/form_ricer.h"

#include "archive/campi.h"
#include "archive/campi_categorie.h"
#include "archive/elementi.h"
#include "archive/foto.h"
#include "archive/opzioni.h"
#include "archive/restrizione_costi.h"
#include "archive/ricerca.h"
#include "archive/ricerca_vista.h"
#include "archive/servizi_archivio.h"
#include "archive/ui/form_inser.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/colori.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "cashbook/categorie.h"
#include "cashbook/ui/form_ric_cat.h"
#include "platform/paths.h"
#include "shell/ui/contratto_finestra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace archive::ui {

namespace {

// Suffixes added to the object names of the three selection rows, indexed by row number.
const std::array<const char*, 3> suffissiRiga{"", "_and", "_and3"};

/// The shown text of a cell: with DecodCatInRicOk a numeric code of a category field
/// reads as the category's entry.
QString testoCella(const RecArchivio* arc, const RigaTabellaRicerca& riga, int colonna, int pos)
{
    // Columns 0 and 1 are the row number and the mark, so they are never decoded; only non-empty,
    // all-digit text is looked up.
    const QString t = TestoCellaRicerca(riga, colonna);
    if (colonna < 2 || !arc->DAT.DecodCatInRicOk || !base::HaSoloCifre(t) || t.isEmpty())
        return t;
    // A negative list means the field has no category list, and the raw digits are shown
    // unchanged.
    const int lista = ListaCategoriaCampo(arc, pos, false);
    if (lista < 0)
        return t;
    return cashbook::VoceCategoria(lista, cashbook::NumeroVoceCategoria(t), 0);
}

}  // namespace

// The sections are built top to bottom first, because the signal connections and the filling below
// need every widget to exist.
TFormRicer::TFormRicer(RecArchivio* arc, QWidget* parent) : QDialog(parent), m_arc(arc)
{
    setObjectName(u"FormRicer"_s);
    setWindowTitle(u"Ricerca"_s);
    auto* principale = new QVBoxLayout(this);
    creaSelezione(principale);
    creaFiltri(principale);
    creaRisultati(principale);
    creaConferme(principale);
    collegaComandi();
    collegaConferme();

    // Filling an empty combo makes item 0 current and emits currentIndexChanged, so
    // aggiornaCondizione already adjusts each row's condition here.
    const QStringList voci = VociCampiRicerca(arc, statoRicerca().VisualizzaNumeroCampo);
    for (QComboBox* c : m_campo)
        c->addItems(voci);
    // The history of typed values is kept per archive kind, and each of the three value boxes gets
    // the same entries.
    const auto& storico =
        statoOpzioniArchivi()
            .StoricoValoriRicerca[std::size_t(RigaTestiArchivio(TipoCampiArchivio(*arc)))];
    for (QComboBox* c : m_valore) {
        for (const QString& t : storico) {
            if (!t.isEmpty())
                c->addItem(t);
        }
        // Adding items makes the first history entry current; clearing the index and the text
        // opens every row with an empty value.
        c->setCurrentIndex(-1);
        c->setEditText({});
    }
    // The load button is only offered when a stored-defaults file exists for this archive, matched
    // without regard to case.
    m_defConf->setVisible(platform::existsNoCase(FileDefaultRicerca(*arc)));
    // Hidden until a caller asks for it through mostraBlocca.
    m_blocca->hide();
    resize(900, 600);
    new shell::ui::ContrattoFinestra(this, u"FormRicer"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
}

void TFormRicer::creaSelezione(QVBoxLayout* principale)
{
    // Row r of the grid holds field, condition and value for search row r. Only row 0 is always
    // shown; aggiornaRighe shows the others.
    auto* righe = new QGridLayout;
    for (std::size_t r = 0; r < 3; ++r) {
        const QString suffisso = QString::fromLatin1(suffissiRiga[r]);
        m_campo[r] = new QComboBox(this);
        m_campo[r]->setObjectName(u"ComboBox3_campo"_s + suffisso);
        m_condizione[r] = new QComboBox(this);
        m_condizione[r]->setObjectName(u"ComboBox1_condz"_s + suffisso);
        m_condizione[r]->addItems(CondizioniRicerca());
        m_valore[r] = new QComboBox(this);
        m_valore[r]->setObjectName(u"ComboBox2_sRic"_s + suffisso);
        // The value box is editable, but typed text is never added by the combo itself; cerca
        // moves a successful value to the top of the list.
        m_valore[r]->setEditable(true);
        m_valore[r]->setInsertPolicy(QComboBox::NoInsert);
        // Enter in any value box runs a search over the whole archive, as the Cerca button does.
        connect(m_valore[r]->lineEdit(), &QLineEdit::returnPressed, this,
                [this] { cerca(true, false); });
        righe->addWidget(m_campo[r], int(r), 0);
        righe->addWidget(m_condizione[r], int(r), 1);
        righe->addWidget(m_valore[r], int(r), 2);
        // A change of field or of condition re-decides the forced condition and whether the value
        // box is shown.
        connect(m_condizione[r], &QComboBox::currentIndexChanged, this,
                [this, r] { aggiornaCondizione(int(r)); });
        connect(m_campo[r], &QComboBox::currentIndexChanged, this,
                [this, r] { aggiornaCondizione(int(r)); });
    }
    m_seleziona = new QGroupBox(this);
    m_seleziona->setObjectName(u"GroupBox1"_s);
    auto* selezione = new QVBoxLayout(m_seleziona);
    selezione->addLayout(righe);

    auto* comandi = new QHBoxLayout;
    auto* cercaBtn = base::ui::makeButton(this, u"BitBtn_Cerca"_s, u"Cerca"_s);
    auto* tuttiBtn = base::ui::makeButton(this, u"BitBtn_VisTutti"_s, u"Vis. tutti"_s);
    // Searches only within the current results (cerca(false, false)); the connection is made in
    // collegaComandi.
    m_cercaTabella = base::ui::makeButton(this, u"BitBtn_CercaTab"_s, u"Ricerca sui"_s);
    m_righeAnd = base::ui::makeButton(this, u"BitBtn_And"_s, u"AND"_s);
    m_prec = base::ui::makeButton(this, u"BitBtn_Prec"_s, u"<<"_s);
    m_succ = base::ui::makeButton(this, u"BitBtn_Succ"_s, u">>"_s);
    m_gruppi = base::ui::makeButton(this, u"Button_RicGruppi"_s, u"Gruppi"_s);
    m_rapida = base::ui::makeButton(this, u"Button_RicRapida"_s, u"Ricerca Rapida"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{
             cercaBtn, tuttiBtn, m_cercaTabella, m_righeAnd, m_prec, m_succ, m_gruppi, m_rapida})
        comandi->addWidget(w);
    m_prec->setToolTip(u"Ricerca precedente"_s);
    m_succ->setToolTip(u"Ricerca successiva"_s);
    selezione->addLayout(comandi);
    principale->addWidget(m_seleziona);
    connect(cercaBtn, &QPushButton::clicked, this, [this] { cerca(true, false); });
    // Shows everything: the same archive-wide search with mostraTutti set.
    connect(tuttiBtn, &QPushButton::clicked, this, [this] { cerca(true, true); });
}

void TFormRicer::creaFiltri(QVBoxLayout* principale)
{
    auto* opzioni = new QHBoxLayout;
    m_attivi = new QGroupBox(u" Attivi "_s, this);
    m_attivi->setObjectName(u"RadioGroup1_Attv"_s);
    auto* la = new QHBoxLayout(m_attivi);
    const std::array<QString, 3> testiAttivi{u"si"_s, u"no"_s, u"tutti"_s};
    // No radio button is checked here; mostraStato checks one in each group from the stored
    // parameters.
    for (std::size_t i = 0; i < 3; ++i) {
        m_sceltaAttivi[i] = new QRadioButton(testiAttivi[i], m_attivi);
        m_sceltaAttivi[i]->setObjectName(u"RadioGroup1_Attv_"_s + QString::number(i));
        la->addWidget(m_sceltaAttivi[i]);
    }
    m_giacenza = new QGroupBox(u" Giacenza "_s, this);
    m_giacenza->setObjectName(u"RadioGroup_gia"_s);
    auto* lg = new QHBoxLayout(m_giacenza);
    const std::array<QString, 2> testiGiacenza{u"qualsiasi"_s, u"solo > 0"_s};
    for (std::size_t i = 0; i < 2; ++i) {
        m_sceltaGiacenza[i] = new QRadioButton(testiGiacenza[i], m_giacenza);
        m_sceltaGiacenza[i]->setObjectName(u"RadioGroup_gia_"_s + QString::number(i));
        lg->addWidget(m_sceltaGiacenza[i]);
    }
    opzioni->addWidget(m_attivi);
    opzioni->addWidget(m_giacenza);
    principale->addLayout(opzioni);

    auto* spunte = new QGridLayout;
    // Places each tick in a four-column grid by how many it already holds. For example, the fifth
    // tick finds n = 4 and goes to row 1, column 0.
    const auto spunta = [this, spunte](const QString& nome, const QString& testo) {
        QCheckBox* c = base::ui::makeCheckBox(this, nome, testo);
        const int n = spunte->count();
        spunte->addWidget(c, n / 4, n % 4);
        return c;
    };
    m_visualizza = spunta(u"CheckBox3"_s, u"Visualizza Risultati"_s);
    m_unSolo = spunta(u"CheckBox1"_s, u"Seleziona un solo elemento"_s);
    m_seUnico = spunta(u"CheckBox4"_s, u"Seleziona se trovato uno solo"_s);
    m_vaiInizio = spunta(u"CheckBox2"_s, u"Vai all'inizio dopo ogni ricerca"_s);
    m_ottimizza = spunta(u"CheckBox_Otmz"_s, u"Ottimizza colonne"_s);
    m_soloLettere = spunta(u"CheckBox_RicA1"_s, u"Ricerca solo lettere e numeri"_s);
    m_duplicati = spunta(u"CheckBox_dpl"_s, u"Duplicati: anche il primo"_s);
    m_visFoto = spunta(u"CheckBox_VisFoto"_s, u"Foto"_s);
    m_visArtCmp = spunta(u"CheckBox_VisArtCmp"_s, u"Articoli composti"_s);
    m_ricCat = spunta(u"CheckBox_RicCat"_s, u"Attiva Ricerca Rapida"_s);
    m_blocca = spunta(u"CheckBox_Blocca"_s, u"Blocca"_s);
    m_numeroCampo = spunta(u"VisualizzaNCampo1"_s, u"Visualizza N. Campo"_s);
    // This tick is not kept in a member; only its tooltip is set here.
    spunta(u"CheckBox_RicPrec"_s, u"Apri sull'ultima ricerca"_s)
        ->setToolTip(u"Indica se aprire la ricerca sull'ultima ricerca memorizzata"_s);
    principale->addLayout(spunte);
}

void TFormRicer::creaRisultati(QVBoxLayout* principale)
{
    m_tabella = new QTableWidget(this);
    m_tabella->setObjectName(u"DrawGrid1"_s);
    // Read-only, whole-row, single selection. The event filter turns Enter into marking the
    // current row.
    m_tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabella->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabella->verticalHeader()->hide();
    m_tabella->installEventFilter(this);
    m_foto = new QLabel(this);
    m_foto->setObjectName(u"Image_Foto"_s);
    // Fixed box for the photo, hidden until mostraFotoRiga loads an image for the current row.
    m_foto->setFixedSize(160, 160);
    m_foto->setAlignment(Qt::AlignCenter);
    m_foto->hide();
    m_elementi = new QGroupBox(this);
    m_elementi->setObjectName(u"GroupBox2"_s);
    auto* centro = new QHBoxLayout(m_elementi);
    centro->addWidget(m_tabella, 1);
    centro->addWidget(m_foto);
    // Stretch factor 1 gives the results group all spare height.
    principale->addWidget(m_elementi, 1);

    auto* etichette = new QHBoxLayout;
    m_trovatiTitolo = new QLabel(this);
    m_trovatiTitolo->setObjectName(u"Label3"_s);
    m_trovati = new QLabel(this);
    m_trovati->setObjectName(u"Label5"_s);
    auto* segnatiTitolo = new QLabel(u"Selezionati:"_s, this);
    segnatiTitolo->setObjectName(u"Label4"_s);
    m_segnati = new QLabel(this);
    m_segnati->setObjectName(u"Label6"_s);
    m_tempo = new QLabel(this);
    m_tempo->setObjectName(u"Label_Tempo"_s);
    for (QLabel* l : {m_trovatiTitolo, m_trovati, segnatiTitolo, m_segnati, m_tempo})
        etichette->addWidget(l);
    etichette->addStretch(1);
    principale->addLayout(etichette);
}

void TFormRicer::creaConferme(QVBoxLayout* principale)
{
    auto* fondo = new QHBoxLayout;
    m_ok = base::ui::makeButton(this, u"BitBtn3"_s, u"Ok elemento attivo"_s);
    m_tuttiTabella = base::ui::makeButton(this, u"BitBtn5"_s, u"Tutti"_s);
    m_tuttoArchivio = base::ui::makeButton(this, u"BitBtn7"_s, u"Tutto l'archivio"_s);
    m_nuovo = base::ui::makeButton(this, u"SpeedButton3"_s, u"Nuovo"_s);
    m_modifica = base::ui::makeButton(this, u"SpeedButton_Modifica"_s, u"Modifica"_s);
    auto* lettere = base::ui::makeButton(this, u"SpeedButton_Lettere"_s, u"Lettere"_s);
    lettere->setToolTip(u"Lettere e documenti con i dati dell'elemento attivo"_s);
    // Without the service the button stays in place but is marked as unavailable.
    if (!serviziArchivio().ApriLettereElemento)
        base::ui::markNotAvailable(lettere, u"Le lettere non sono disponibili"_s);
    m_defConf =
        base::ui::makeButton(this, u"Button_DefConf"_s, u"Carica i Parametri memorizzati"_s);
    auto* memorizza =
        base::ui::makeButton(this, u"BitBtn_MemPar"_s, u"Memorizza gli attuali Parametri"_s);
    m_avvia = base::ui::makeCheckBox(this, u"CheckBox_Avvia"_s, u"Avvia ricerca"_s);
    m_azione = new QComboBox(this);
    m_azione->setObjectName(u"ComboBox_Azione"_s);
    m_azione->addItems({u"Nessuna azione"_s, u"Seleziona tutti"_s, u"Conferma tutti"_s});
    auto* annulla = base::ui::makeButton(this, u"BitBtn_Annulla"_s, u"Annulla"_s);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_ok, m_tuttiTabella, m_tuttoArchivio, m_nuovo, m_modifica,
                                         lettere, m_defConf, memorizza, m_avvia, m_azione, annulla})
        fondo->addWidget(w);
    principale->addLayout(fondo);
    connect(memorizza, &QPushButton::clicked, this, [this] {
        // The controls are read first, so the saved file holds what is on screen. The load button
        // is then re-checked, because the file may have just been created.
        leggiControlli();
        SalvaIn(FileDefaultRicerca(*m_arc));
        m_defConf->setVisible(platform::existsNoCase(FileDefaultRicerca(*m_arc)));
        shell::ui::TieniNellAreaDiLavoro(this);
    });
    connect(lettere, &QPushButton::clicked, this, [this] {
        base::ui::entryPoint([this] {
            const StatoRicerca& s = statoRicerca();
            const auto& apri = serviziArchivio().ApriLettereElemento;
            // rigaCorrente counts from 1; 0 or any value past the table means there is no current
            // element to open.
            if (apri && s.rigaCorrente >= 1 && s.rigaCorrente <= int(s.tabella.size()))
                apri(m_arc, s.tabella[std::size_t(s.rigaCorrente - 1)].elemento);
        });
    });
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormRicer::collegaComandi()
{
    // Same search as Cerca, but limited to the rows already found.
    connect(m_cercaTabella, &QPushButton::clicked, this, [this] { cerca(false, false); });
    // Each press reveals one more row: the first press shows row two, the second shows row three.
    // aggiornaRighe then disables the button.
    connect(m_righeAnd, &QPushButton::clicked, this, [this] {
        StatoRicerca& s = statoRicerca();
        if (!s.RigaDueOk)
            s.RigaDueOk = true;
        else
            s.RigaTreOk = true;
        aggiornaRighe();
    });
    // Steps through the stored searches. The controls are read first so the current search is not
    // lost, then the recalled one is written back and drawn.
    const auto scorri = [this](bool precedente) {
        leggiControlli();
        ScorriRicercheMemorizzate(precedente);
        mostraStato();
        riempiTabella();
    };
    connect(m_prec, &QPushButton::clicked, this, [scorri] { scorri(true); });
    connect(m_succ, &QPushButton::clicked, this, [scorri] { scorri(false); });
    connect(m_gruppi, &QPushButton::clicked, this, [this] {
        leggiControlli();
        (void)RicercaPerGruppi();
        if (statoRicerca().ConfermatoRicerca)
            accept();
    });
    connect(m_rapida, &QPushButton::clicked, this, [this] {
        leggiControlli();
        bool annullata = false;
        // scelto means a choice was made in the quick search, and the dialog then closes after the
        // table is redrawn.
        const bool scelto = RicercaRapida(true, &annullata);
        // A cancelled choice of the marks leaves the table and its marks as they were.
        if (annullata)
            return;
        riempiTabella();
        if (scelto)
            accept();
    });
}

void TFormRicer::collegaConferme()
{
    connect(m_ok, &QPushButton::clicked, this, &TFormRicer::conferma);
    connect(m_tuttiTabella, &QPushButton::clicked, this, &TFormRicer::confermaTutti);
    connect(m_tuttoArchivio, &QPushButton::clicked, this, &TFormRicer::confermaArchivio);
    connect(m_nuovo, &QPushButton::clicked, this, &TFormRicer::nuovo);
    connect(m_modifica, &QPushButton::clicked, this, &TFormRicer::modifica);
    connect(m_defConf, &QPushButton::clicked, this, [this] {
        // The controls are refreshed only when loading succeeded; the table itself is not redrawn
        // here.
        if (CaricaDa(FileDefaultRicerca(*m_arc)))
            mostraStato();
    });
    connect(m_visualizza, &QCheckBox::toggled, this, [this] {
        // The controls are read first, so the new tick reaches the state before the result table
        // is rebuilt and drawn.
        leggiControlli();
        const base::ui::CursoreAttesa attesa;
        RiempiTabellaRisultati(false);
        riempiTabella();
    });
    connect(m_numeroCampo, &QCheckBox::toggled, this, [this](bool numero) {
        statoRicerca().VisualizzaNumeroCampo = numero;
        // The list keeps its order and only the labels change, so each combo gets back its
        // previous index after clear() resets it.
        const QStringList voci = VociCampiRicerca(m_arc, numero);
        for (QComboBox* c : m_campo) {
            const int i = c->currentIndex();
            c->clear();
            c->addItems(voci);
            c->setCurrentIndex(i);
        }
        riempiTabella();
    });
    connect(m_tabella, &QTableWidget::cellDoubleClicked, this,
            [this](int riga, int) { segnaRiga(riga + 1); });
    // With no current cell the row is -1, which makes rigaCorrente 0, the "no current row" value
    // checked elsewhere.
    connect(m_tabella, &QTableWidget::currentCellChanged, this, [this](int riga) {
        statoRicerca().rigaCorrente = riga + 1;
        mostraFotoRiga();
    });
    connect(m_tabella->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // Each click on a heading sorts by that column and flips the direction for the next click.
        OrdinaTabellaRicerca(c, m_ordineCrescente);
        m_ordineCrescente = !m_ordineCrescente;
        riempiTabella();
    });
    connect(m_visFoto, &QCheckBox::toggled, this, [this] { mostraFotoRiga(); });
}

void TFormRicer::leggiControlli()
{
    StatoRicerca& s = statoRicerca();
    ParametriRicerca& p = s.parametri;
    p.campo1 = m_campo[0]->currentText();
    p.campo2 = m_campo[1]->currentText();
    p.campo3 = m_campo[2]->currentText();
    // An unselected combo reports -1; it is stored as 0.
    p.condizione1 = std::max(0, m_condizione[0]->currentIndex());
    p.condizione2 = std::max(0, m_condizione[1]->currentIndex());
    p.condizione3 = std::max(0, m_condizione[2]->currentIndex());
    p.valore1 = m_valore[0]->currentText();
    p.valore2 = m_valore[1]->currentText();
    p.valore3 = m_valore[2]->currentText();
    p.duplicatiPrimo = m_duplicati->isChecked();
    p.unSolo = m_unSolo->isChecked();
    p.soloLettereNumeri = m_soloLettere->isChecked();
    p.avvia = m_avvia->isChecked();
    p.azione = m_azione->currentIndex();
    p.colonna = m_tabella->currentColumn();
    // If no radio button is checked, the previous value of attivi is kept.
    for (std::size_t i = 0; i < 3; ++i) {
        if (m_sceltaAttivi[i]->isChecked())
            p.attivi = int(i);
    }
    // Only the second choice ("solo > 0") gives 1.
    p.giacenza = m_sceltaGiacenza[1]->isChecked() ? 1 : 0;
    s.VisualizzaRisultati = m_visualizza->isChecked();
    s.SelezionaSeUnico = m_seUnico->isChecked();
    s.VisualizzaArticoliComposti = m_visArtCmp->isChecked();
    s.VisualizzaNumeroCampo = m_numeroCampo->isChecked();
    s.VaiInizio = m_vaiInizio->isChecked();
    // How many rows fit on screen, kept for the state's own paging.
    s.RigheVisibili = righeVisibili();
}

int TFormRicer::righeVisibili() const
{
    // The height of the first row if there is one, otherwise the header's default. For example, a
    // 300-pixel viewport with 30-pixel rows gives 10.
    const int altezza = m_tabella->rowCount() > 0
                            ? m_tabella->rowHeight(0)
                            : m_tabella->verticalHeader()->defaultSectionSize();
    // A zero height is guarded against the division, and the result is never below 1.
    return altezza > 0 ? std::max(1, m_tabella->viewport()->height() / altezza) : 1;
}

void TFormRicer::mostraStato()
{
    const StatoRicerca& s = statoRicerca();
    const ParametriRicerca& p = s.parametri;
    const std::array<const QString*, 3> campi{&p.campo1, &p.campo2, &p.campo3};
    const std::array<int, 3> condizioni{p.condizione1, p.condizione2, p.condizione3};
    const std::array<const QString*, 3> valori{&p.valore1, &p.valore2, &p.valore3};
    for (std::size_t r = 0; r < 3; ++r) {
        // A field name not in the list gives -1, which leaves the combo with no selection.
        m_campo[r]->setCurrentIndex(m_campo[r]->findText(*campi[r], Qt::MatchExactly));
        m_condizione[r]->setCurrentIndex(condizioni[r]);
        m_valore[r]->setEditText(*valori[r]);
    }
    m_duplicati->setChecked(p.duplicatiPrimo);
    m_unSolo->setChecked(p.unSolo);
    m_soloLettere->setChecked(p.soloLettereNumeri);
    m_avvia->setChecked(p.avvia);
    // Stored indexes are clamped, so a value out of range still selects a valid choice.
    m_azione->setCurrentIndex(std::clamp(p.azione, 0, m_azione->count() - 1));
    m_sceltaAttivi[std::size_t(std::clamp(p.attivi, 0, 2))]->setChecked(true);
    m_sceltaGiacenza[std::size_t(std::clamp(p.giacenza, 0, 1))]->setChecked(true);
    m_visualizza->setChecked(s.VisualizzaRisultati);
    m_seUnico->setChecked(s.SelezionaSeUnico);
    m_visArtCmp->setChecked(s.VisualizzaArticoliComposti);
    m_attivi->setVisible(s.FiltroAttiviVisibile);
    m_giacenza->setVisible(s.FiltroGiacenzaVisibile);
    // Runs last, so row visibility and value boxes follow RigaDueOk and RigaTreOk after the
    // indexes above have been set.
    aggiornaRighe();
}

void TFormRicer::aggiornaRighe()
{
    const StatoRicerca& s = statoRicerca();
    // Row one is always shown; rows two and three depend on the state.
    const std::array<bool, 3> visibile{true, s.RigaDueOk, s.RigaTreOk};
    for (std::size_t r = 0; r < 3; ++r) {
        m_campo[r]->setVisible(visibile[r]);
        m_condizione[r]->setVisible(visibile[r]);
        // Runs after the condition's visibility is set, so a hidden row also hides its value box
        // through isHidden.
        aggiornaCondizione(int(r));
        if (!visibile[r])
            m_valore[r]->hide();
    }
    m_righeAnd->setEnabled(!s.RigaTreOk);
}

void TFormRicer::aggiornaCondizione(int riga)
{
    const std::size_t r = std::size_t(riga);
    // When the field index is 0, any condition other than 1 or 11 is replaced by 1.
    if (m_campo[r]->currentIndex() == 0 && m_condizione[r]->currentIndex() != 1 &&
        m_condizione[r]->currentIndex() != 11)
        m_condizione[r]->setCurrentIndex(1);
    // isHidden, not isVisible: this runs before the dialog is first shown.
    m_valore[r]->setVisible(!m_condizione[r]->isHidden() &&
                            CondizioneConValore(m_condizione[r]->currentIndex()));
}

void TFormRicer::riempiTabella()
{
    const base::ui::CursoreAttesa attesa;
    const StatoRicerca& s = statoRicerca();
    const std::vector<int> pos = PosizioniColonneRicerca(m_arc);
    const int colonne = int(pos.size()) + 2;
    // Blocks signals while the table is rebuilt, so clear() and setCurrentCell do not emit
    // currentCellChanged and overwrite rigaCorrente.
    const QSignalBlocker blocco(m_tabella);
    m_tabella->clear();
    m_tabella->setColumnCount(colonne);
    // Without results shown, the table gets a fixed count of blank rows and the fill loop below
    // does nothing.
    m_tabella->setRowCount(s.VisualizzaRisultati ? int(s.tabella.size()) : 31);
    QStringList titoli{u"N."_s, u"Selez."_s};
    for (int c = 2; c < colonne; ++c)
        titoli << NomeColonnaRicerca(m_arc, c, s.VisualizzaNumeroCampo);
    m_tabella->setHorizontalHeaderLabels(titoli);
    for (std::size_t r = 0; r < s.tabella.size() && s.VisualizzaRisultati; ++r) {
        for (int c = 0; c < colonne; ++c) {
            // Data columns start at 2, and pos[c - 2] is the archive position shown in column c.
            const int p = c >= 2 ? pos[std::size_t(c - 2)] : 0;
            m_tabella->setItem(int(r), c,
                               new QTableWidgetItem(testoCella(m_arc, s.tabella[r], c, p)));
        }
    }
    if (m_ottimizza->isChecked()) {
        OttimizzaColonne();
    } else {
        for (int c = 2; c < colonne; ++c)
            m_tabella->setColumnWidth(c, LarghezzaColonnaRicerca(m_arc, c));
    }
    // The stored current row is restored only when it falls inside the new table.
    if (s.rigaCorrente > 0 && s.rigaCorrente <= m_tabella->rowCount())
        m_tabella->setCurrentCell(s.rigaCorrente - 1, 0);
    if (m_vaiInizio->isChecked())
        m_tabella->scrollToTop();
    else
        m_tabella->scrollToBottom();
    // The ground of the archive's kind, as the prepared search keeps it.
    QPalette colori = m_tabella->palette();
    const QColor fondo = base::ui::coloreQt(s.ColoreTabella);
    colori.setColor(QPalette::Base, fondo);
    colori.setColor(QPalette::AlternateBase, fondo);
    m_tabella->setPalette(colori);
    m_tempo->setText(s.TempoRicerca);
    aggiornaEtichette();
    mostraFotoRiga();
}

// Measures headings and a sample of cell texts, then lets LarghezzeColonneOttimizzate share the
// viewport width among the columns.
void TFormRicer::OttimizzaColonne()
{
    int ultima = 0;
    // Finds the last row, among at most 600, whose first data column is not empty, so trailing
    // blank rows are not measured.
    for (int r = 0; r < m_tabella->rowCount() && r < 600; ++r) {
        if (m_tabella->item(r, 2) && !m_tabella->item(r, 2)->text().isEmpty())
            ultima = r + 1;
    }
    // With more than 12 rows at least 10 are measured. For example, 31 blank rows with data in
    // only 3 give ultima = 10.
    if (m_tabella->rowCount() > 12)
        ultima = std::max(ultima, 10);
    // A heading is drawn bold while its column holds the selected row, inside the header's
    // margins; a value inside the cell's text margins and its grid line. Each width makes room
    // for them, where the 7 pixels of a plain grid cut the text.
    const QHeaderView* intestazione = m_tabella->horizontalHeader();
    QFont grassetto = intestazione->font();
    grassetto.setBold(true);
    const QFontMetricsF titoli(grassetto);
    const QFontMetricsF valori(m_tabella->font());
    const auto larghezza = [](const QFontMetricsF& fm, const QString& testo) {
        return int(std::ceil(fm.horizontalAdvance(testo)));
    };
    const int margineTitolo =
        2 * intestazione->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, intestazione);
    const int margineCella =
        2 * (m_tabella->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tabella) +
             1) +
        (m_tabella->showGrid() ? 1 : 0);
    std::vector<int> testi;
    for (int c = 0; c < m_tabella->columnCount(); ++c) {
        // Assumes every column has a header item, which riempiTabella sets before this is called.
        int massimo = larghezza(titoli, m_tabella->horizontalHeaderItem(c)->text()) + margineTitolo;
        for (int r = 0; r < ultima && r < m_tabella->rowCount(); ++r) {
            if (const QTableWidgetItem* i = m_tabella->item(r, c))
                massimo = std::max(massimo, larghezza(valori, i->text()) + margineCella);
        }
        testi.push_back(massimo);
    }
    const std::vector<int> l =
        LarghezzeColonneOttimizzate(testi, m_tabella->viewport()->width(), 0);
    for (std::size_t c = 0; c < l.size(); ++c)
        m_tabella->setColumnWidth(int(c), l[c]);
}

void TFormRicer::aggiornaEtichette()
{
    // All labels and button texts come from the state's current counts, so this only copies them
    // onto the widgets.
    const EtichetteRicerca e = EtichetteRicercaCorrente();
    m_trovati->setText(e.trovati);
    m_segnati->setText(e.segnati);
    m_trovatiTitolo->setText(e.titoloTrovati);
    m_trovatiTitolo->setVisible(e.titoloTrovatiVisibile);
    m_tuttiTabella->setText(e.tutti);
    m_tuttiTabella->setToolTip(e.suggerimentoTutti);
    m_tuttiTabella->setVisible(e.tuttiVisibile);
    m_tuttoArchivio->setVisible(e.archivioVisibile);
    m_cercaTabella->setText(e.cercaTabella);
    m_cercaTabella->setVisible(e.cercaTabellaVisibile);
    m_ok->setText(e.ok);
    m_ok->setToolTip(e.suggerimentoOk);
    m_prec->setEnabled(RicercaPrecedenteDisponibile());
    m_succ->setEnabled(RicercaSuccessivaDisponibile());
}

void TFormRicer::ImpostaTestiRicerca(const QString& titolo, bool soloGiacenza, bool offriNuovo)
{
    // The stock filter is offered only for article archives. soloGiacenza forces the "solo > 0"
    // parameter, which mostraStato then shows.
    statoRicerca().FiltroGiacenzaVisibile = m_arc->DAT.TipoArchArticoliOk;
    if (soloGiacenza)
        statoRicerca().parametri.giacenza = 1;
    setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
    m_seleziona->setTitle(u"Seleziona "_s + titolo);
    m_elementi->setTitle(u" "_s + titolo + u" "_s);
    const TestiArchivioRicerca t = TestiRicercaArchivio(*m_arc);
    m_unSolo->setText(t.unSolo);
    m_nuovo->setVisible(offriNuovo);
    m_nuovo->setToolTip(t.suggerimentoNuovo);
    m_tabella->setToolTip(t.suggerimentoTabella);
    // The active-filter group keeps its default title when the archive gives none.
    if (!t.titoloAttivi.isEmpty()) {
        m_attivi->setTitle(t.titoloAttivi);
        m_attivi->setToolTip(t.suggerimentoAttivi);
    }
}

void TFormRicer::ImpostaComandiGruppi()
{
    const int cat = m_arc->DAT.iNcCatRic;
    // Groups are offered only when the search category position is valid for the archive and its
    // category file exists.
    const bool gruppi =
        PosizioneValida(cat, m_arc->Arita) && cashbook::ui::EsisteFileCategoria(m_arc->NUMARCH);
    m_gruppi->setVisible(gruppi);
    const bool rapida = m_arc->DAT.GestRicercaRapidaOk;
    m_rapida->setVisible(rapida);
    if (gruppi) {
        m_ricCat->setText(u"Attiva Ricerca per Gruppi"_s);
        m_ricCat->setToolTip(u"Indica se aprire prima la ricerca per gruppi"_s);
    } else {
        m_ricCat->setText(u"Attiva Ricerca Rapida"_s);
        m_ricCat->setToolTip(u"Indica se aprire prima la Ricerca Rapida"_s);
    }
    // The single tick is reused: it is labelled for groups when they exist, otherwise for the
    // quick search, and hidden when neither is offered.
    m_ricCat->setVisible(gruppi || rapida);
    m_ricCat->setChecked(m_arc->DAT.VisCatgRicOk);
    m_visArtCmp->setChecked(m_arc->DAT.VisArtcCompOk);
    // Nothing has been recalled yet, so only going back can be possible.
    m_prec->setEnabled(EsistonoRicercheMemorizzate());
    m_succ->setEnabled(false);
}

bool TFormRicer::mostraGruppiPrima(bool sceltaSingola) const
{
    // Hidden group commands mean groups are never opened first.
    if (m_gruppi->isHidden())
        return false;
    // With a single choice the archive's own option decides, whatever the tick.
    return sceltaSingola ? m_arc->DAT.RicGruppiNeiDocOk : m_ricCat->isChecked();
}

bool TFormRicer::RicercaPerGruppi()
{
    // Returns false when there is no category to search, or when the group picker returns -3. Any
    // other negative result returns true without searching; a group of 0 or more runs the search
    // and redraws.
    if (m_arc->DAT.iNcCatRic <= 0)
        return false;
    const int gruppo = cashbook::ui::ApriGruppiCodici(m_arc->NUMARCH, int(m_arc->TipoArc7), false,
                                                      true, true, false);
    if (gruppo == -3)
        return false;
    if (gruppo >= 0) {
        const base::ui::CursoreAttesa attesa;
        RicercaPerGruppo(gruppo);
        riempiTabella();
    }
    return true;
}

void TFormRicer::mostraBlocca(bool mostra)
{
    m_blocca->setVisible(mostra);
}

bool TFormRicer::bloccaSpuntato() const
{
    return m_blocca->isChecked();
}

void TFormRicer::mostraComandiFoto(bool mostra)
{
    const bool foto = mostra && m_arc->DAT.GestFotoOk;
    m_visFoto->setVisible(foto);
    m_visFoto->setChecked(foto && m_arc->DAT.VisFotoRicOk);
}

int TFormRicer::indiceCampo() const
{
    return m_campo[0]->currentIndex();
}

void TFormRicer::impostaIndiceCampo(int indice)
{
    m_campo[0]->setCurrentIndex(indice);
}

void TFormRicer::cerca(bool tuttoArchivio, bool mostraTutti)
{
    // Reads the controls before searching, because EseguiRicercaArchivio works on the parameters
    // in the state.
    leggiControlli();
    {
        // The wait cursor covers only the search and the redraw; the follow-up action and the
        // closing happen after it is restored.
        const base::ui::CursoreAttesa attesa;
        if (!EseguiRicercaArchivio(tuttoArchivio, true, mostraTutti, true))
            return;
        const QString valore = m_valore[0]->currentText();
        // A value that found something moves to the top of the history: an existing copy is
        // removed first, so it is never listed twice.
        if (!base::StringaVuota(valore) && statoRicerca().TrovatiRicerca > 0) {
            const int i = m_valore[0]->findText(valore, Qt::MatchExactly);
            if (i >= 0)
                m_valore[0]->removeItem(i);
            m_valore[0]->insertItem(0, valore);
            m_valore[0]->setCurrentIndex(0);
        }
        mostraStato();
        riempiTabella();
    }
    // The chosen follow-up action runs before the single-result check. Confirming all can already
    // set ConfermatoRicerca, which then skips SelezionaUnico.
    if (m_avvia->isChecked())
        avviaAzione();
    if (!statoRicerca().ConfermatoRicerca && m_seUnico->isChecked() &&
        statoRicerca().TrovatiRicerca == 1)
        SelezionaUnico();
    if (statoRicerca().ConfermatoRicerca)
        accept();
}

void TFormRicer::avviaAzione()
{
    // Index 1 marks every row and redraws. Index 2 confirms all, but only when there are results.
    if (m_azione->currentIndex() == 1) {
        for (auto& r : statoRicerca().tabella)
            r.segnata = true;
        riempiTabella();
    } else if (m_azione->currentIndex() == 2 && !statoRicerca().tabella.empty()) {
        confermaTutti();
    }
}

void TFormRicer::segnaRiga(int riga)
{
    leggiControlli();
    // SegnaRiga returning true means the mark completes the choice, so the dialog closes.
    if (SegnaRiga(riga)) {
        accept();
        return;
    }
    const auto& t = statoRicerca().tabella;
    // Otherwise only the mark cell of that row is updated, not the whole table; it shows "###" for
    // a marked row.
    if (riga >= 1 && riga <= int(t.size()) && m_tabella->item(riga - 1, 1))
        m_tabella->item(riga - 1, 1)
            ->setText(t[std::size_t(riga - 1)].segnata ? u"###"_s : QString());
    aggiornaEtichette();
}

void TFormRicer::conferma()
{
    leggiControlli();
    // Gathers the marked rows, or the current one, into the selection before the confirmation is
    // flagged.
    RaccogliSelezione();
    statoRicerca().ConfermatoRicerca = true;
    accept();
}

void TFormRicer::confermaTutti()
{
    // Every result row is marked first, so RaccogliSelezione takes them all.
    for (auto& r : statoRicerca().tabella)
        r.segnata = true;
    RaccogliSelezione();
    statoRicerca().ConfermatoRicerca = true;
    accept();
}

void TFormRicer::confermaArchivio()
{
    // Bypasses the table: every element reachable from PE is made valid and selected, and PE
    // becomes PElemtr.
    ImpostaValidoGrdTutti(m_arc->PE, true);
    ImpostaSelezioneTutti(m_arc->PE, true);
    m_arc->PElemtr = m_arc->PE;
    statoRicerca().ConfermatoRicerca = true;
    accept();
}

void TFormRicer::nuovo()
{
    // Nothing is created here; the caller sees NuovoRichiesto after the dialog closes.
    statoRicerca().NuovoRichiesto = true;
    accept();
}

void TFormRicer::modifica()
{
    const StatoRicerca& s = statoRicerca();
    // Does nothing without a current row inside the table.
    if (s.rigaCorrente < 1 || s.rigaCorrente > int(s.tabella.size()))
        return;
    (void)ModificaElemento(m_arc, s.tabella[std::size_t(s.rigaCorrente - 1)].elemento, 0, false,
                           false);
    // The editor may have inserted elements.
    AggiornaTotaleRicerca(ContaElementi(m_arc->PE));
    riempiTabella();
}

bool TFormRicer::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Enter on a row marks it as a double click does.
    if (oggetto == m_tabella && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        // Enter is consumed only on a current row; every other key goes to the default handling.
        if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && m_tabella->currentRow() >= 0) {
            segnaRiga(m_tabella->currentRow() + 1);
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormRicer::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Filled before the dialog had its size: the columns fit and the last screen is known now.
    if (m_ottimizza->isChecked())
        OttimizzaColonne();
    StatoRicerca& s = statoRicerca();
    // Unless the "go to start" tick is on, the view opens at the rows RigaInizialeRicerca picks,
    // using the real number of visible rows.
    if (!m_vaiInizio->isChecked() && s.VisualizzaRisultati && !s.tabella.empty()) {
        s.VaiInizio = false;
        s.RigheVisibili = righeVisibili();
        m_tabella->setCurrentCell(RigaInizialeRicerca() - 1, 0);
        m_tabella->scrollToBottom();
    }
}

void TFormRicer::mostraFotoRiga()
{
    const StatoRicerca& s = statoRicerca();
    // A photo is looked for only when the tick is on, results are shown and the current row is
    // inside the table.
    const bool mostra = m_visFoto->isChecked() && s.VisualizzaRisultati && s.rigaCorrente > 0 &&
                        s.rigaCorrente <= int(s.tabella.size());
    QPixmap immagine;
    if (mostra) {
        ELEM* e = s.tabella[std::size_t(s.rigaCorrente - 1)].elemento;
        // Loading also makes the shown element the archive's PElemtr.
        m_arc->PElemtr = e;
        const QString file = NomeFileFoto(*m_arc, e, false);
        if (QFileInfo::exists(file))
            immagine.load(file);
    }
    // A missing file or one that fails to load hides the box, so an empty frame is never shown.
    if (immagine.isNull()) {
        m_foto->clear();
        m_foto->hide();
        return;
    }
    // Images are only ever scaled down, inside a 4-pixel margin. For example, the 160-pixel box
    // leaves 156×156, so a 312×200 image becomes 156×100.
    const QSize spazio = m_foto->size() - QSize(4, 4);
    if (immagine.width() > spazio.width() || immagine.height() > spazio.height())
        immagine = immagine.scaled(spazio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_foto->setPixmap(immagine);
    m_foto->show();
}

}  // namespace archive::ui

/*
 * A modal date calculator that shows a month calendar, the week number and day of the year of a
 * date, and either adds an amount of days, weeks or months to a date or counts the distance
 * between two dates. Shared state lives in the process-wide statoCalcolaDate() record, which the
 * constructor resets at each opening. Its CalendarioAttivoOk flag stops the signals fired while
 * the grid and spinners are being set from refilling the calendar again. The date boxes, the
 * calendar clicks and the spinners all end in riempi(), which redraws the grid for one month.
 * ApriCalcolaDate runs the dialog, saves the last-used choices and hands back a date or result
 * only when DataRiportataOk was set.
 */
#include "mail/ui/form_calc_date.h"

#include "base/date.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/casella_intero.h"
#include "base/ui/entry_point.h"
#include "base/ui/scelta_utente.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// Calendar rows by weekday: working days white, Saturday and Sunday tinted (0x00BBGGRR).
report::ui::StileCella stileCella(int riga)
{
    // Every cell is centred; rows 0 to 4 keep the grid's default colours.
    report::ui::StileCella s;
    s.centro = true;
    if (riga == 5) {
        s.sfondo = 0xEAF1FF;
        s.testo = 0x000080;
    } else if (riga == 6) {
        s.sfondo = 0xC4C4FF;
        s.testo = 0x0000FF;
    }
    return s;
}

// The calendar moves only by arrows and clicks: typing picks no day.
class VistaCalendario : public QTableWidget {
public:
    // Rows are the weekdays. Column 0 holds their names and columns 1 to 6 hold the weeks that
    // riempi fills.
    explicit VistaCalendario(QWidget* parent) : QTableWidget(7, 7, parent) {}
    void keyboardSearch(const QString&) override {}
};

}  // namespace

// The StateReset is built on the first call, before the state itself. The callback it holds puts
// the state back to its default values.
StatoCalcolaDate& statoCalcolaDate()
{
    static const platform::StateReset reset{[] { statoCalcolaDate() = {}; }};
    static StatoCalcolaDate s;
    return s;
}

// sceltaData makes the dialog only pick a date: it hides the calculation box and shows "Cancella
// data". riporta or sceltaData shows the button that hands the value back.
TFormCalcDate::TFormCalcDate(const QString& data, bool riporta, bool sceltaData, QWidget* parent)
    : QDialog(parent), m_sceltaData(sceltaData)
{
    setObjectName(u"FormCalcDate"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Calcola date"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_griglia = new VistaCalendario(this);
    m_griglia->setObjectName(u"GrigliaCalendario"_s);
    m_griglia->setToolTip(traduci(u"clic aggiorna data"_s));
    m_griglia->horizontalHeader()->hide();
    m_griglia->verticalHeader()->hide();
    m_griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_griglia->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // Days are chosen by click and arrows; Tab goes on to the next control.
    m_griglia->setTabKeyNavigation(false);
    m_griglia->setMinimumSize(300, 190);
    // Indexed by row 0 to 6, so the list needs at least seven names.
    const QStringList giorni = NomiGiorniCalendario();
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            m_griglia->setItem(r, c, new QTableWidgetItem(c == 0 ? traduci(giorni[r]) : QString()));
    // The weekday names are fixed cells: neither a click nor a key puts the cursor on them.
    for (int r = 0; r < 7; ++r)
        m_griglia->item(r, 0)->setFlags(Qt::NoItemFlags);
    // The weekday names are the grid's fixed column; the cells are drawn as every grid's are.
    report::ui::impostaParteFissa(m_griglia, 0, 0);
    // One fixed column matches impostaParteFissa above. The style ignores the column and tints by
    // row only.
    auto* delegato = new report::ui::DelegatoGriglia(m_griglia);
    delegato->colonneFisse = 1;
    delegato->stile = [](int, int riga) { return stileCella(riga); };

    m_mese = new base::ui::CasellaIntero(this);
    m_mese->setObjectName(u"SpinMese"_s);
    // 0 and 13 let the spinner step past January and December; riempiDaSpinner turns them into
    // December of the year before or January of the year after.
    m_mese->setRange(0, 13);
    m_nomeMese = new QLabel(this);
    m_nomeMese->setObjectName(u"PanelMese"_s);
    m_nomeMese->setMinimumWidth(90);
    m_anno = new base::ui::CasellaIntero(this);
    m_anno->setObjectName(u"SpinAnno"_s);
    // riempiDaSpinner does not step the year outside 1 to 2899 when the month wraps.
    m_anno->setRange(0, 2899);
    m_nomeAnno = new QLabel(this);
    m_nomeAnno->setObjectName(u"PanelAnno"_s);

    // aggiornaInformazioni hides every child of this panel except the date label when the date
    // cannot be read.
    m_informazioni = new QWidget(this);
    m_dataInfo = new QLabel(m_informazioni);
    m_dataInfo->setObjectName(u"PanelData"_s);
    m_settimana = new QLabel(m_informazioni);
    m_settimana->setObjectName(u"LabelSettimana"_s);
    m_giornoAnno = new QLabel(m_informazioni);
    m_giornoAnno->setObjectName(u"LabelGiorni"_s);
    auto* copiaSettimana = new QPushButton(traduci(u"Copia"_s), m_informazioni);
    copiaSettimana->setObjectName(u"ButtonCopiaSettimana"_s);
    auto* copiaGiorni = new QPushButton(traduci(u"Copia"_s), m_informazioni);
    copiaGiorni->setObjectName(u"ButtonCopiaGiorni"_s);
    auto* oggi = new QPushButton(traduci(u"Oggi"_s), this);
    oggi->setObjectName(u"ButtonOggi"_s);
    auto* info = new QGridLayout(m_informazioni);
    info->addWidget(m_dataInfo, 0, 0, 1, 3);
    info->addWidget(new QLabel(traduci(u"settimana"_s), m_informazioni), 1, 0);
    info->addWidget(m_settimana, 1, 1);
    info->addWidget(copiaSettimana, 1, 2);
    info->addWidget(new QLabel(traduci(u"giorni"_s), m_informazioni), 2, 0);
    info->addWidget(m_giornoAnno, 2, 1);
    info->addWidget(copiaGiorni, 2, 2);

    m_prima = new QLineEdit(this);
    m_prima->setObjectName(u"EditPrimaData"_s);
    m_seconda = new QLineEdit(this);
    m_seconda->setObjectName(u"EditSecondaData"_s);
    m_risultato = new QLineEdit(this);
    m_risultato->setObjectName(u"EditRisultato"_s);
    // The user cannot type a result; a click on this box runs Calcola through eventFilter.
    m_risultato->setReadOnly(true);
    for (QLineEdit* e : {m_prima, m_seconda, m_risultato})
        e->setMinimumWidth(110);
    m_etichettaSeconda = new QLabel(this);
    m_etichettaRisultato = new QLabel(traduci(u"risultato"_s), this);
    auto* copiaRisultato = new QPushButton(traduci(u"Copia"_s), this);
    copiaRisultato->setObjectName(u"ButtonCopiaRisultato"_s);

    m_calcolo = new shell::ui::GruppoRadio(traduci(u" Calcolo "_s), this);
    m_calcolo->setObjectName(u"RadioGroupCalcolo"_s);
    // Index 0 is the add-to-date mode and index 1 is the distance mode, as scelta() reads them.
    m_calcolo->setVoci({traduci(u"Data"_s), traduci(u"Giorni/Sett./Mesi"_s)});
    m_unita = new shell::ui::GruppoRadio(QString(), this);
    m_unita->setObjectName(u"RadioGroupUnita"_s);
    QStringList unita;
    // unita() clamps the index to 0 to 3 and impostaEtichette reads this list with at(), so it
    // needs four entries.
    for (const QString& u : NomiUnitaDate())
        unita.append(traduci(u));
    m_unita->setVoci(unita);
    m_rapidi = new shell::ui::GruppoRadio(QString(), this);
    m_rapidi->setObjectName(u"RadioGroupNumero"_s);
    // In the add-to-date mode, picking a quick amount writes it into the second box.
    m_rapidi->setVoci(VociSommaRapida());
    m_rapidi->setColonne(3);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    m_calcolaRiporta = new QPushButton(traduci(u"Calcola e riporta"_s), pannello);
    m_calcolaRiporta->setObjectName(u"ButtonCalcolaRiporta"_s);
    m_calcola = new QPushButton(pannello);
    m_calcola->setObjectName(u"ButtonCalcola"_s);
    auto* cancellaData = new QPushButton(traduci(u"Cancella data"_s), pannello);
    cancellaData->setObjectName(u"ButtonCancellaData"_s);
    auto* aiuto = new QPushButton(traduci(u"&Help"_s), pannello);
    aiuto->setObjectName(u"ButtonHelp"_s);
    auto* chiudi = new QPushButton(traduci(u"&Chiudi"_s), pannello);
    chiudi->setObjectName(u"ButtonChiudi"_s);
    // Enter in the date boxes refills the calendar; no button takes it, "Copia" included.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    pannello->righe()->addWidget(m_calcolaRiporta);
    pannello->righe()->addWidget(m_calcola);
    pannello->righe()->addWidget(cancellaData);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(aiuto);
    pannello->righe()->addWidget(chiudi);

    auto* spinner = new QHBoxLayout;
    spinner->addWidget(m_mese);
    spinner->addWidget(m_nomeMese, 1);
    spinner->addWidget(m_anno);
    spinner->addWidget(m_nomeAnno);
    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(spinner);
    sinistra->addWidget(m_griglia, 1);
    auto* destra = new QVBoxLayout;
    destra->addWidget(m_informazioni);
    destra->addWidget(oggi);
    destra->addStretch(1);
    auto* alto = new QHBoxLayout;
    alto->addLayout(sinistra, 1);
    alto->addLayout(destra);

    auto* calcoloBox = new QWidget(this);
    auto* campi = new QGridLayout(calcoloBox);
    campi->setContentsMargins(0, 0, 0, 0);
    auto* etichettaPrima = new QLabel(traduci(u"dalla Data"_s), calcoloBox);
    campi->addWidget(etichettaPrima, 0, 0);
    campi->addWidget(m_prima, 0, 1);
    campi->addWidget(m_etichettaSeconda, 1, 0);
    campi->addWidget(m_seconda, 1, 1);
    campi->addWidget(m_etichettaRisultato, 2, 0);
    campi->addWidget(m_risultato, 2, 1);
    campi->addWidget(copiaRisultato, 2, 2);
    campi->addWidget(m_calcolo, 0, 3, 3, 1);
    campi->addWidget(m_unita, 0, 4, 3, 1);
    campi->addWidget(m_rapidi, 0, 5, 3, 1);

    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(alto, 1);
    tutto->addWidget(calcoloBox);
    tutto->addWidget(pannello);

    m_contratto = new shell::ui::ContrattoFinestra(this, u"FormCalcDate"_s,
                                                   shell::ui::ContrattoFinestra::Tipo::Fissa,
                                                   u"utilita/calcola_date.html"_s);
    shell::ui::markHelpButton(aiuto);
    connect(aiuto, &QPushButton::clicked, m_contratto, &shell::ui::ContrattoFinestra::apriAiuto);

    connect(m_calcola, &QPushButton::clicked, this, &TFormCalcDate::Calcola);
    // The filter runs Calcola when the result box is clicked and tracks focus on the two date
    // boxes. The destructor removes it.
    m_risultato->installEventFilter(this);
    m_prima->installEventFilter(this);
    m_seconda->installEventFilter(this);
    // Calculates first unless the result box is hidden, then marks the value as handed back, which
    // ApriCalcolaDate checks after exec.
    connect(m_calcolaRiporta, &QPushButton::clicked, this, [this] {
        if (!m_risultato->isHidden())
            Calcola();
        statoCalcolaDate().DataRiportataOk = true;
        accept();
    });
    // With the info label emptied, dataScelta() returns an empty text, and that is what the caller
    // receives in date-picking mode.
    connect(cancellaData, &QPushButton::clicked, this, [this] {
        m_dataInfo->clear();
        statoCalcolaDate().DataRiportataOk = true;
        accept();
    });
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Today also becomes the starting date and is written into the first box, and the calendar
    // moves to its month.
    connect(oggi, &QPushButton::clicked, this, [this] {
        StatoCalcolaDate& s = statoCalcolaDate();
        s.DataIniziale = s.OggiTesto;
        m_prima->setText(s.OggiTesto);
        aggiornaInformazioni(s.OggiTesto);
        riempiDaPrimaData();
    });
    connect(copiaSettimana, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_settimana->text()); });
    connect(copiaGiorni, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_giornoAnno->text()); });
    connect(copiaRisultato, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_risultato->text()); });
    // Enter and leaving the box read the date alike: a text that is no date is reported once.
    connect(m_prima, &QLineEdit::returnPressed, this, &TFormCalcDate::lasciaPrima);
    connect(m_prima, &QLineEdit::editingFinished, this, &TFormCalcDate::lasciaPrima);
    connect(m_seconda, &QLineEdit::editingFinished, this, &TFormCalcDate::lasciaSeconda);
    connect(m_griglia, &QTableWidget::cellClicked, this, &TFormCalcDate::clicCella);
    // A day reached with the arrow keys is picked as a clicked one is.
    base::ui::SeguiSceltaUtente(m_griglia,
                                [this](const QModelIndex& i) { clicCella(i.row(), i.column()); });
    // A double-click picks the day and, when the hand-back button is shown, closes the dialog with
    // that day.
    connect(m_griglia, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        clicCella(r, c);
        if (!m_calcolaRiporta->isHidden())
            m_calcolaRiporta->click();
    });
    // riempi itself sets both spinners. It turns CalendarioAttivoOk off first, so these signals
    // return early while a fill is running.
    connect(m_mese, &QSpinBox::valueChanged, this, [this] { riempiDaSpinner(); });
    connect(m_anno, &QSpinBox::valueChanged, this, [this] { riempiDaSpinner(); });
    connect(m_calcolo, &shell::ui::GruppoRadio::indiceCambiato, this, [this] {
        impostaEtichette(true);
        riempiDaPrimaData();
    });
    connect(m_unita, &shell::ui::GruppoRadio::indiceCambiato, this, [this] {
        impostaEtichette(false);
        riempiDaPrimaData();
    });
    // A negative index means no choice, and the distance mode keeps a date in the second box, so
    // both cases write nothing.
    connect(m_rapidi, &shell::ui::GruppoRadio::indiceCambiato, this, [this](int i) {
        if (i >= 0 && scelta() == SceltaCalcolo::Data)
            m_seconda->setText(m_rapidi->voci().at(i));
    });

    // Opening.
    StatoCalcolaDate& s = statoCalcolaDate();
    // The flag stays off until the boxes and radio groups below are set. Any signals they fire do
    // no refill and show no error.
    s = {};
    s.OggiTesto = base::DataOraInTesto(base::DataLavoro());
    // An empty or blank text starts from the working date.
    s.DataIniziale = data.trimmed().isEmpty() ? s.OggiTesto : base::NormalizzaData(data);
    m_griglia->setCurrentCell(6, 6);
    m_prima->setText(s.DataIniziale);
    aggiornaInformazioni(s.DataIniziale);
    m_seconda->setText(s.OggiTesto);
    m_primaLetta = s.DataIniziale;
    m_secondaLetta = s.OggiTesto;
    m_calcolo->setIndice(0);
    impostaEtichette(true);
    s.CalendarioAttivoOk = true;
    riempiDaPrimaData();
    const base::Ultima& u = base::ultima();
    // The last-used unit and quick amount come back clamped to valid indices. Any refill they
    // trigger finds the first box unchanged and skips the redraw.
    m_unita->setIndice(std::clamp(u.CalcolaDateUnita, 0, 3));
    m_rapidi->setIndice(std::clamp(u.CalcolaDateNumero, 0, m_rapidi->conteggio() - 1));

    // A plain date pick shows neither the calculation box nor the "Calcola" button.
    const bool calcolo = !sceltaData;
    calcoloBox->setVisible(calcolo);
    m_calcola->setVisible(calcolo);
    cancellaData->setVisible(!calcolo);
    m_calcolaRiporta->setVisible(riporta || sceltaData);
    if (sceltaData)
        m_calcolaRiporta->setText(traduci(u"Riporta data"_s));
    resize(sceltaData ? 520 : 640, sceltaData ? 340 : 480);
}

TFormCalcDate::~TFormCalcDate()
{
    // The date boxes lose the focus while the children go: their signals and events must not
    // reach members already destroyed.
    for (QLineEdit* casella : {m_prima, m_seconda, m_risultato}) {
        casella->disconnect(this);
        casella->removeEventFilter(this);
    }
}

SceltaCalcolo TFormCalcDate::scelta() const
{
    // Any index other than 1, including no choice, counts as the add-to-date mode.
    return m_calcolo->indice() == 1 ? SceltaCalcolo::Distanza : SceltaCalcolo::Data;
}

UnitaDate TFormCalcDate::unita() const
{
    // No choice (-1) reads as the first unit.
    return UnitaDate(std::clamp(m_unita->indice(), 0, 3));
}

// When the mode changed, the second box is reset to 0 for an addition or to today for a distance.
// A unit change alone keeps what the box holds. In both cases the old result is cleared because it
// no longer matches.
void TFormCalcDate::impostaEtichette(bool sceltaCambiata)
{
    const QString u = traduci(NomiUnitaDate().at(int(unita())));
    if (scelta() == SceltaCalcolo::Data) {
        m_etichettaSeconda->setText(u"+ "_s + u);
        m_etichettaRisultato->setText(traduci(u"Data finale"_s));
        m_calcola->setText(traduci(u"Calcola data finale"_s));
        if (sceltaCambiata)
            m_seconda->setText(u"0"_s);
    } else {
        m_etichettaSeconda->setText(traduci(u"alla Data"_s));
        m_etichettaRisultato->setText(u);
        m_calcola->setText(traduci(u"Calcola N° "_s) + u);
        if (sceltaCambiata)
            m_seconda->setText(statoCalcolaDate().OggiTesto);
    }
    m_risultato->clear();
    m_rapidi->setVisible(scelta() == SceltaCalcolo::Data && !m_sceltaData);
    m_rapidi->setTitle(traduci(u" Somma "_s) + u + u' ');
    // In the add-to-date mode the selected quick amount overrides the 0 written just above.
    if (scelta() == SceltaCalcolo::Data && m_rapidi->indice() >= 0)
        m_seconda->setText(m_rapidi->voci().at(m_rapidi->indice()));
}

// When adding, the first box is normalised before SommaAData reads it. When counting, both boxes
// are rewritten in the standard date form, but only if the distance was computed. An error is
// shown and its result, whatever it holds, still fills the result box. The info panel and calendar
// then follow the first box.
void TFormCalcDate::Calcola()
{
    EsitoCalcoloDate e;
    if (scelta() == SceltaCalcolo::Data) {
        m_prima->setText(base::NormalizzaDataOVuota(m_prima->text()));
        e = SommaAData(m_prima->text(), m_seconda->text(), unita());
    } else {
        e = DistanzaTraDate(m_prima->text(), m_seconda->text(), unita());
        DataCalendario d;
        if (e.errore.isEmpty()) {
            // The third argument reads an empty box as the working date, as riempiDaPrimaData's
            // comment says.
            if (leggiDataCalendario(m_prima->text(), d, true))
                m_prima->setText(base::DataInTesto(d.giorno, d.mese, d.anno));
            if (leggiDataCalendario(m_seconda->text(), d, true))
                m_seconda->setText(base::DataInTesto(d.giorno, d.mese, d.anno));
        }
    }
    if (!e.errore.isEmpty())
        base::ErroreTr(e.errore);
    m_risultato->setText(e.risultato);
    aggiornaInformazioni(m_prima->text());
    riempiDaPrimaData();
}

// Nothing is done while a fill is running or when the first box still holds the text that last
// filled the calendar. UltimaDataCalendario changes only on success, so a wrong date is reported
// again on each try.
void TFormCalcDate::riempiDaPrimaData()
{
    StatoCalcolaDate& s = statoCalcolaDate();
    if (!s.CalendarioAttivoOk || m_prima->text() == s.UltimaDataCalendario)
        return;
    // An empty box is the working date, as a typed date reads.
    DataCalendario d;
    if (!leggiDataCalendario(m_prima->text(), d, true)) {
        base::ErroreTr(u"Data errata"_s);
        return;
    }
    s.UltimaDataCalendario = m_prima->text();
    riempi(d.mese, d.anno, true);
}

// Example: month 13 of 2023 fills January 2024, and month 0 of year 1 fills December of year 1.
void TFormCalcDate::riempiDaSpinner()
{
    if (!statoCalcolaDate().CalendarioAttivoOk)
        return;
    int mese = m_mese->value();
    int anno = m_anno->value();
    if (mese < 1) {
        mese = 12;
        if (anno > 1)
            --anno;
    } else if (mese > 12) {
        mese = 1;
        if (anno < 2899)
            ++anno;
    }
    riempi(mese, anno, false);
}

void TFormCalcDate::riempi(int mese, int anno, bool daData)
{
    StatoCalcolaDate& s = statoCalcolaDate();
    // g is indexed by column, then by row; 0 marks a cell with no day in this month.
    GrigliaCalendario g{};
    if (!RiempiCalendario(mese, anno, g)) {
        base::ErroreTr(u"Periodo indefinito"_s);
        return;
    }
    // Off during the fill, so the setValue calls below do not run riempiDaSpinner again.
    s.CalendarioAttivoOk = false;
    for (int c = 1; c < 7; ++c)
        for (int r = 0; r < 7; ++r) {
            const int giorno = g[std::size_t(c)][std::size_t(r)];
            m_griglia->item(r, c)->setText(giorno > 0 ? QString::number(giorno) : QString());
        }
    m_mese->setValue(mese);
    // A year taken from a date goes through anno % 2899, so 2024 stays 2024 and 2899 becomes 0. A
    // year from the spinners is set as it is.
    m_anno->setValue(daData ? anno % 2899 : anno);
    // The labels read the spinners back, so they show the values the spinners actually hold.
    m_nomeMese->setText(base::NomeMese(m_mese->value()));
    m_nomeAnno->setText(QString::number(m_anno->value()));
    s.CalendarioAttivoOk = true;
}

// The text is shown as given. The week and day numbers change only for a readable, non-empty date;
// otherwise they are hidden, keeping their old text.
void TFormCalcDate::aggiornaInformazioni(const QString& testo)
{
    m_dataInfo->setText(testo);
    DataCalendario d;
    const bool letta = !testo.isEmpty() && leggiDataCalendario(testo, d);
    if (letta) {
        m_settimana->setText(QString::number(SettimanaAnno(d.giorno, d.mese, d.anno)));
        m_giornoAnno->setText(QString::number(GiornoAnno(d.giorno, d.mese, d.anno)));
    }
    for (QWidget* w : m_informazioni->findChildren<QWidget*>())
        if (w != m_dataInfo)
            w->setVisible(letta);
}

// Clicks on the names column or on an empty cell are ignored. The day goes to the second box only
// in the distance mode and after the second box was the last one left; otherwise it goes to the
// first box, whose month the grid already shows, so no refill is needed.
void TFormCalcDate::clicCella(int riga, int colonna)
{
    const QTableWidgetItem* cella = m_griglia->item(riga, colonna);
    const int giorno = cella ? base::TestoInIntero(cella->text()) : 0;
    if (colonna == 0 || giorno < 1 || giorno > 31)
        return;
    const QString testo = base::DataInTesto(giorno, m_mese->value(), m_anno->value());
    if (statoCalcolaDate().ClicSecondaDataOk && scelta() == SceltaCalcolo::Distanza) {
        m_seconda->setText(testo);
    } else {
        m_prima->setText(testo);
        aggiornaInformazioni(testo);
    }
}

// Connected to both Enter and the end of an edit. The next day clicked then fills the first box.
void TFormCalcDate::lasciaPrima()
{
    statoCalcolaDate().ClicSecondaDataOk = false;
    if (!normalizzaCasella(m_prima, m_primaLetta))
        return;
    aggiornaInformazioni(m_prima->text());
    riempiDaPrimaData();
}

// Returns whether the box now holds a readable date; letta is updated only in that case.
bool TFormCalcDate::normalizzaCasella(QLineEdit* casella, QString& letta)
{
    // NormalizzaData reports a text that is no date (31/02, letters) and gives it back; the box
    // then holds the date it had, never a blank that reads as the working date.
    const QString data = base::NormalizzaData(casella->text());
    DataCalendario d;
    if (!leggiDataCalendario(data, d, true)) {
        casella->setText(letta);
        return false;
    }
    casella->setText(data);
    letta = data;
    return true;
}

// In the add-to-date mode the second box holds an amount, so it is reformatted as a number rather
// than read as a date.
void TFormCalcDate::lasciaSeconda()
{
    statoCalcolaDate().ClicSecondaDataOk = scelta() == SceltaCalcolo::Distanza;
    if (scelta() == SceltaCalcolo::Distanza)
        normalizzaCasella(m_seconda, m_secondaLetta);
    else
        m_seconda->setText(base::RiformattaNumero(m_seconda->text(), 17, true));
}

// Every event is passed on to QDialog; none is consumed here.
bool TFormCalcDate::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A click on the result box calculates.
    if (oggetto == m_risultato && evento->type() == QEvent::MouseButtonRelease)
        Calcola();
    // Leaving a box untouched also decides which box a day clicked fills: Qt signals the end of
    // an edit only after a change.
    if (evento->type() == QEvent::FocusOut && oggetto == m_prima)
        statoCalcolaDate().ClicSecondaDataOk = false;
    else if (evento->type() == QEvent::FocusOut && oggetto == m_seconda)
        statoCalcolaDate().ClicSecondaDataOk = scelta() == SceltaCalcolo::Distanza;
    // The date a box holds when the user enters it is the one a bad date typed there gives back.
    DataCalendario d;
    if (evento->type() == QEvent::FocusIn && (oggetto == m_prima || oggetto == m_seconda)) {
        auto* casella = static_cast<QLineEdit*>(oggetto);
        // Only a readable date becomes the value to fall back to, so a wrong text cannot replace
        // it.
        if (leggiDataCalendario(casella->text(), d))
            (casella == m_prima ? m_primaLetta : m_secondaLetta) = casella->text();
    }
    return QDialog::eventFilter(oggetto, evento);
}

// The last date shown in the info panel, or empty after "Cancella data".
QString TFormCalcDate::dataScelta() const
{
    return m_dataInfo->text();
}

QString TFormCalcDate::risultato() const
{
    return m_risultato->text();
}

// Runs however the dialog was closed. No choice is stored as index 0.
void TFormCalcDate::conclusione()
{
    base::Ultima& u = base::ultima();
    u.CalcolaDateUnita = std::max(0, m_unita->indice());
    u.CalcolaDateNumero = std::max(0, m_rapidi->indice());
}

// risultato keeps the starting text unless a hand-back set DataRiportataOk: "Calcola e riporta",
// "Cancella data" or a double-click with the button shown. "Chiudi" leaves it unchanged.
void ApriCalcolaDate(const QString& data, bool riporta, bool sceltaData, QString& risultato)
{
    risultato = data;
    base::ui::entryPoint([&] {
        TFormCalcDate finestra(data, riporta, sceltaData, QApplication::activeWindow());
        finestra.exec();
        finestra.conclusione();
        if (statoCalcolaDate().DataRiportataOk)
            risultato = sceltaData ? finestra.dataScelta() : finestra.risultato();
    });
}

}  // namespace mail::ui

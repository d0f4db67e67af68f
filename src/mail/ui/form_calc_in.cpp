/*
 * Shows a dialog that works out the interest on a capital between two dates at a yearly rate, with
 * or without compounding, and can hand the total back to the caller. The constructor builds the
 * widgets, reformats the capital and rate boxes when they are left, and clears every shown figure
 * as soon as any input changes. Calcola reads the inputs, runs CalcolaInteressi and fills the
 * figures. ApriCalcoloInteressi runs the dialog modally, then calls conclusione so the dates, rate
 * and compounding choice are kept for the next opening. The total is returned only after
 * "Riporta".
 */
#include "mail/ui/form_calc_in.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/campo_data.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "mail/calcolo_interessi.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// Format code that the number routines get for the rate. Amounts use the code from the settings
// instead.
constexpr int codiceTasso = 30;

// Read from the settings on every call, so parsing and formatting of amounts follow the current
// setting.
int codiceImporti()
{
    return base::impostazioni().TipoArrImporti;
}

QDateEdit* campoData(const QString& nome, QWidget* parent)
{
    auto* d = new base::ui::CampoData(parent);
    d->setObjectName(nome);
    return d;
}

}  // namespace

TFormCalcIn::TFormCalcIn(const QString& capitale, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormCalcIn"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Calcolo degli interessi"_s)));
    // Removes the title bar's context help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_capitale = new QLineEdit(this);
    m_capitale->setObjectName(u"EditCapitale"_s);
    m_capitale->setAlignment(Qt::AlignRight);
    m_dal = campoData(u"DateTimePickerDal"_s, this);
    m_al = campoData(u"DateTimePickerAl"_s, this);
    m_giorni = new QLabel(this);
    m_giorni->setObjectName(u"LabelGiorni"_s);
    m_anni = new QLabel(this);
    m_anni->setObjectName(u"LabelAnni"_s);
    m_tasso = new QLineEdit(this);
    m_tasso->setObjectName(u"EditTasso"_s);
    m_tasso->setAlignment(Qt::AlignRight);
    m_capitalizza = new QCheckBox(traduci(u"capitalizzando gli interessi"_s), this);
    m_capitalizza->setObjectName(u"CheckBoxCapitalizza"_s);
    m_capitalizza->setToolTip(traduci(
        u"Indica se nel calcolo del totale gli interessi vanno capitalizzati annualmente"_s));
    auto* calcola = new QPushButton(traduci(u"C a l c o l a"_s), this);
    calcola->setObjectName(u"ButtonCalcola"_s);
    m_interessi = new QLineEdit(this);
    m_interessi->setObjectName(u"EditInteressi"_s);
    m_interessi->setReadOnly(true);
    m_interessi->setAlignment(Qt::AlignRight);
    m_totale = new QLineEdit(this);
    m_totale->setObjectName(u"EditTotale"_s);
    m_totale->setReadOnly(true);
    m_totale->setAlignment(Qt::AlignRight);
    auto* copiaInteressi = new QPushButton(traduci(u"Copia"_s), this);
    copiaInteressi->setObjectName(u"ButtonCopiaInteressi"_s);
    auto* copiaTotale = new QPushButton(traduci(u"Copia"_s), this);
    copiaTotale->setObjectName(u"ButtonCopiaTotale"_s);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    auto* riporta = new QPushButton(traduci(u"Riporta"_s), pannello);
    riporta->setObjectName(u"ButtonRiporta"_s);
    riporta->setToolTip(
        traduci(u"Riporta il risultato nella finestra da dove è stata richiamata"_s));
    auto* chiudi = new QPushButton(traduci(u"Chiudi"_s), pannello);
    chiudi->setObjectName(u"ButtonChiudi"_s);
    // With no button auto-default, Enter in a box presses nothing, so it neither runs Calcola nor
    // hands back the total.
    for (QPushButton* b : {calcola, copiaInteressi, copiaTotale, riporta, chiudi})
        b->setAutoDefault(false);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(riporta);
    pannello->righe()->addWidget(chiudi);

    auto* g = new QGridLayout;
    g->addWidget(
        new QLabel(traduci(u"Calcolare la quota capitale più interessi per l’importo di"_s), this),
        0, 0, 1, 3);
    g->addWidget(m_capitale, 0, 3);
    g->addWidget(new QLabel(traduci(u"dalla data"_s), this), 1, 0);
    g->addWidget(m_dal, 1, 1);
    g->addWidget(new QLabel(traduci(u"alla data"_s), this), 1, 2);
    g->addWidget(m_al, 1, 3);
    g->addWidget(m_giorni, 2, 1);
    g->addWidget(m_anni, 2, 3);
    g->addWidget(new QLabel(traduci(u"applicando un interesse del"_s), this), 3, 0, 1, 2);
    auto* tasso = new QHBoxLayout;
    tasso->addWidget(m_tasso);
    tasso->addWidget(new QLabel(u" %  "_s, this));
    g->addLayout(tasso, 3, 2);
    g->addWidget(m_capitalizza, 3, 3);
    g->addWidget(calcola, 4, 0, 1, 4);
    g->addWidget(new QLabel(traduci(u"Totale interessi"_s), this), 5, 0, 1, 2);
    g->addWidget(m_interessi, 5, 2);
    g->addWidget(copiaInteressi, 5, 3);
    g->addWidget(new QLabel(traduci(u"Capitale più interessi"_s), this), 6, 0, 1, 2);
    g->addWidget(m_totale, 6, 2);
    g->addWidget(copiaTotale, 6, 3);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(g);
    tutto->addStretch(1);
    tutto->addWidget(pannello);

    m_contratto = new shell::ui::ContrattoFinestra(this, u"FormCalcIn"_s,
                                                   shell::ui::ContrattoFinestra::Tipo::Fissa);

    connect(calcola, &QPushButton::clicked, this, &TFormCalcIn::Calcola);
    // On leaving the box, its text is put back in the amount format. This goes through setText,
    // which does not emit textEdited, so the shown results survive it.
    connect(m_capitale, &QLineEdit::editingFinished, this, [this] {
        m_capitale->setText(base::RiformattaNumero(m_capitale->text(), codiceImporti(), true));
    });
    connect(m_tasso, &QLineEdit::editingFinished, this, [this] {
        m_tasso->setText(base::RiformattaNumero(m_tasso->text(), codiceTasso, false));
    });
    // Figures shown always belong to the values beside them: "Riporta" never hands back a
    // total computed for another capital, rate or period.
    const auto svuotaRisultati = [this] {
        m_giorni->clear();
        m_anni->clear();
        m_interessi->clear();
        m_totale->clear();
    };
    // textEdited fires only on typing, never on the reformatting above. dateChanged and toggled
    // also fire on programmatic changes, but at construction there is nothing yet to clear.
    connect(m_capitale, &QLineEdit::textEdited, this, svuotaRisultati);
    connect(m_tasso, &QLineEdit::textEdited, this, svuotaRisultati);
    connect(m_dal, &QDateEdit::dateChanged, this, svuotaRisultati);
    connect(m_al, &QDateEdit::dateChanged, this, svuotaRisultati);
    connect(m_capitalizza, &QCheckBox::toggled, this, svuotaRisultati);
    connect(copiaInteressi, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_interessi->text()); });
    connect(copiaTotale, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_totale->text()); });
    // The total is taken as displayed. After an edit and before a new Calcola the box is empty, so
    // an empty text is handed back.
    connect(riporta, &QPushButton::clicked, this, [this] {
        m_accettato = true;
        m_riportato = m_totale->text();
        accept();
    });
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);

    StatoInteressi& s = statoInteressi();
    // First opening in the session: both dates start at the working date. Later openings reuse the
    // dates that conclusione stored.
    if (!s.dataIniziale.isValid()) {
        const QDate oggi = base::fromDataOra(base::DataLavoro()).date();
        s.dataIniziale = oggi;
        s.dataFinale = oggi;
    }
    m_dal->setDate(s.dataIniziale);
    m_al->setDate(s.dataFinale);
    const base::Ultima& u = base::ultima();
    m_capitalizza->setChecked(u.InteressiCapitalizzatiOk);
    m_capitale->setText(capitale);
    // The rate comes from the last-use state, formatted with the rate code.
    m_tasso->setText(base::FormattaNumero(codiceTasso, false, u.TassoInteresse));
    resize(560, 300);
}

void TFormCalcIn::Calcola()
{
    bool errore = false;
    // One error flag serves both reads, so it ends up true if either the capital or the rate is
    // unreadable.
    const double capitale = base::TestoInNumeroErr(m_capitale->text(), codiceImporti(), errore);
    const double tasso = base::TestoInNumeroErr(m_tasso->text(), codiceTasso, errore);
    // The result is rounded with the amount code chosen in the settings.
    const EsitoInteressi e = CalcolaInteressi(capitale, tasso, m_dal->date(), m_al->date(),
                                              m_capitalizza->isChecked(), codiceImporti());
    m_giorni->setText(QString::number(e.giorni) + traduci(u" giorni"_s));
    m_anni->setText(u"("_s + base::FormattaNumero(10, false, e.anni) + traduci(u" anni)"_s));
    // A value that cannot be read has counted as 0; the message follows the figures.
    double totale = e.totale;
    double interessi = e.interessi;
    m_totale->setText(base::ArrotondaEFormatta(totale, codiceImporti(), true));
    m_interessi->setText(base::ArrotondaEFormatta(interessi, codiceImporti(), true));
    base::SegnalaDatiErrati(errore, QString());
}

// Run by ApriCalcoloInteressi after every closing, whichever button closed the dialog. The rate is
// stored as parsed, so a text that cannot be read is stored as whatever TestoInNumero returns for
// it.
void TFormCalcIn::conclusione()
{
    StatoInteressi& s = statoInteressi();
    s.dataIniziale = m_dal->date();
    s.dataFinale = m_al->date();
    base::Ultima& u = base::ultima();
    u.InteressiCapitalizzatiOk = m_capitalizza->isChecked();
    u.TassoInteresse = base::TestoInNumero(m_tasso->text(), codiceTasso);
}

void ApriCalcoloInteressi(bool& accettato, const QString& capitale, QString& risultato)
{
    // Both outputs are set first, so closing with "Chiudi" or Escape leaves accettato false and
    // risultato equal to the capital text.
    accettato = false;
    risultato = capitale;
    base::ui::entryPoint([&] {
        // The active window becomes the parent, so the dialog is modal over the window that called
        // it.
        TFormCalcIn finestra(capitale, QApplication::activeWindow());
        finestra.exec();
        finestra.conclusione();
        accettato = finestra.accettato();
        if (accettato)
            risultato = finestra.testoRiportato();
    });
}

}  // namespace mail::ui

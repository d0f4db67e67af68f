/*
 * Implements the calculator dialog: an editable expression combo with its history, a read-only
 * result, and a roll of past calculations kept in a file. It also holds a memory, a decimals
 * choice and a pad whose scientific keys show or hide. Results, memory and flags live in the
 * shared statoCalcolatrice(), which the constructor resets, so each opening starts fresh. Keys
 * only append text to the expression; valuta evaluates it, and Calcola also logs it in the roll
 * and history. ApriCalcolatrice runs the dialog modally, then conclusione saves the roll and
 * choices; the result goes back only when it was reported.
 */
#include "mail/ui/form_calc.h"

#include "base/calcolatrice.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "mail/calcolatrice.h"
#include "mail/composizione_email.h"
#include "mail/rotolo.h"
#include "mail/ui/form_calc_date.h"
#include "mail/ui/form_calc_in.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// Captions of the function keys; each key adds its name and an opening bracket, so SIN gives
// "SIN(".
const QStringList funzioniTasti = {u"SIN"_s,    u"COS"_s, u"SSIN"_s, u"SCOS"_s,
                                   u"ARCTAN"_s, u"ABS"_s, u"SQR"_s,  u"SQRT"_s,
                                   u"LOG"_s,    u"LN"_s,  u"EXP"_s,  u"FATT"_s};

}  // namespace

TFormCalc::TFormCalc(const QString& testo, bool riporta, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormCalc"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Calcolatrice"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_rotolo = new QPlainTextEdit(this);
    m_rotolo->setObjectName(u"MemoRotolo"_s);
    m_rotolo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The href only makes the label a clickable link; any activation clears the roll.
    m_cancellaRotolo = new QLabel(u"<a href=\"#\">"_s + traduci(u"Cancella"_s) + u"</a>"_s, this);
    m_cancellaRotolo->setObjectName(u"LabelCancella"_s);

    m_espressione = new QComboBox(this);
    m_espressione->setObjectName(u"ComboEspressione"_s);
    m_espressione->setEditable(true);
    // The combo never adds typed text on its own: Calcola decides which expressions enter the
    // history.
    m_espressione->setInsertPolicy(QComboBox::NoInsert);
    m_espressione->setMinimumWidth(300);

    m_risultato = new QLineEdit(this);
    m_risultato->setObjectName(u"EditRisultato"_s);
    m_risultato->setReadOnly(true);
    m_risultato->setAlignment(Qt::AlignRight);
    auto* inEspressione = tasto(u"↑"_s, u"ButtonRisEspr"_s, this);
    inEspressione->setToolTip(traduci(u"Riporta il risultato nell'espressione"_s));
    auto* cancellaEspr = tasto(u"C"_s, u"ButtonCancEspr"_s, this);
    cancellaEspr->setToolTip(traduci(u"Cancella l'espressione"_s));
    auto* incolla = tasto(u"Incolla"_s, u"ButtonIncolla"_s, this);
    incolla->setToolTip(
        traduci(u"Incolla il contenuto degli appunti di Windows nell'espressione"_s));
    auto* copia = tasto(u"Copia"_s, u"ButtonCopia"_s, this);
    copia->setToolTip(traduci(u"Copia il risultato negli \"Appunti di windows\""_s));
    auto* copy = tasto(u"Copy"_s, u"ButtonCopy"_s, this);

    auto* mPiu = tasto(u"M+"_s, u"ButtonMPiu"_s, this);
    auto* mMeno = tasto(u"M-"_s, u"ButtonMMeno"_s, this);
    m_mc = tasto(u"Mc"_s, u"ButtonMc"_s, this);
    m_rm = tasto(u"Rm"_s, u"ButtonRm"_s, this);

    m_decimali = new QCheckBox(traduci(u"decimali "_s), this);
    m_decimali->setObjectName(u"CheckBoxDecimali"_s);
    m_sceltaDecimali = new QComboBox(this);
    m_sceltaDecimali->setObjectName(u"ComboDecimali"_s);
    m_sceltaDecimali->addItems(VociDecimali());
    m_scientifica = new QCheckBox(traduci(u"scientifica"_s), this);
    m_scientifica->setObjectName(u"CheckBoxScientifica"_s);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    m_riporta = tasto(traduci(u"Riporta"_s), u"ButtonRiporta"_s, pannello);
    auto* date = tasto(traduci(u"Date"_s), u"ButtonDate"_s, pannello);
    auto* interessi = tasto(traduci(u"Interessi"_s), u"ButtonInteressi"_s, pannello);
    auto* aiuto = tasto(u"?"_s, u"ButtonHelp"_s, pannello);
    auto* chiudi = tasto(traduci(u"Chiudi"_s), u"ButtonChiudi"_s, pannello);
    pannello->righe()->addWidget(m_riporta);
    pannello->righe()->addWidget(date);
    pannello->righe()->addWidget(interessi);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(aiuto);
    pannello->righe()->addWidget(chiudi);

    auto* rigaRotolo = new QHBoxLayout;
    rigaRotolo->addStretch(1);
    rigaRotolo->addWidget(m_cancellaRotolo);
    auto* rigaEspressione = new QHBoxLayout;
    rigaEspressione->addWidget(m_espressione, 1);
    rigaEspressione->addWidget(cancellaEspr);
    rigaEspressione->addWidget(incolla);
    auto* rigaRisultato = new QHBoxLayout;
    rigaRisultato->addWidget(m_risultato, 1);
    rigaRisultato->addWidget(inEspressione);
    rigaRisultato->addWidget(copia);
    rigaRisultato->addWidget(copy);
    auto* rigaOpzioni = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(mPiu), static_cast<QWidget*>(mMeno),
                       static_cast<QWidget*>(m_mc), static_cast<QWidget*>(m_rm)})
        rigaOpzioni->addWidget(w);
    rigaOpzioni->addStretch(1);
    rigaOpzioni->addWidget(m_decimali);
    rigaOpzioni->addWidget(m_sceltaDecimali);
    rigaOpzioni->addWidget(m_scientifica);

    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(m_rotolo, 2);
    tutto->addLayout(rigaRotolo);
    tutto->addLayout(rigaEspressione);
    tutto->addLayout(rigaRisultato);
    tutto->addLayout(rigaOpzioni);
    tutto->addWidget(creaTastiera(), 0, Qt::AlignHCenter);
    tutto->addWidget(pannello);
    resize(560, 520);

    m_contratto = new shell::ui::ContrattoFinestra(this, u"FormCalc"_s,
                                                   shell::ui::ContrattoFinestra::Tipo::Fissa,
                                                   u"vendite\\calcolatrice.html"_s);
    shell::ui::markHelpButton(aiuto);
    connect(aiuto, &QPushButton::clicked, m_contratto, &shell::ui::ContrattoFinestra::apriAiuto);

    // The combo passes keys on to its line edit without events, so both are watched.
    m_espressione->installEventFilter(this);
    m_espressione->lineEdit()->installEventFilter(this);
    // Leaving the box strips what StampabiliPulito removes, writing back only when something
    // changed.
    connect(m_espressione->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString pulito = base::StampabiliPulito(m_espressione->currentText());
        if (pulito != m_espressione->currentText())
            m_espressione->setEditText(pulito);
    });
    connect(inEspressione, &QPushButton::clicked, this,
            [this] { inserisciValore(m_risultato->text()); });
    connect(cancellaEspr, &QPushButton::clicked, this, [this] {
        m_espressione->setEditText(QString());
        m_espressione->setFocus();
    });
    connect(incolla, &QPushButton::clicked, this, [this] {
        // An empty clipboard leaves the expression as typed.
        const QString testo = QGuiApplication::clipboard()->text();
        if (testo.trimmed().isEmpty()) {
            base::ErroreTr(AppuntiSenzaTesto());
            return;
        }
        m_espressione->setEditText(testo);
    });
    connect(copia, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_risultato->text()); });
    // Copy closes with reject, so nothing is reported back even when the dialog was opened to
    // report.
    connect(copy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_risultato->text());
        reject();
    });
    // Memory works on the last evaluated value, not on the text in the result box.
    connect(mPiu, &QPushButton::clicked, this, [this] {
        statoCalcolatrice().MemoriaCalcolatrice += statoCalcolatrice().UltimoRisultato;
        aggiornaMemoria();
    });
    connect(mMeno, &QPushButton::clicked, this, [this] {
        statoCalcolatrice().MemoriaCalcolatrice -= statoCalcolatrice().UltimoRisultato;
        aggiornaMemoria();
    });
    connect(m_mc, &QPushButton::clicked, this, [this] {
        statoCalcolatrice().MemoriaCalcolatrice = 0;
        aggiornaMemoria();
    });
    // The memory is formatted with the decimals chosen now and merged into the expression by
    // InserisciValore.
    connect(m_rm, &QPushButton::clicked, this, [this] {
        inserisciValore(
            base::FormattaNumero(codice(), false, statoCalcolatrice().MemoriaCalcolatrice));
    });
    connect(m_decimali, &QCheckBox::toggled, this, [this] { aggiornaDecimali(); });
    connect(m_sceltaDecimali, &QComboBox::currentIndexChanged, this,
            [this] { aggiornaDecimali(); });
    connect(m_scientifica, &QCheckBox::toggled, this, [this] { aggiornaScientifica(); });
    connect(m_cancellaRotolo, &QLabel::linkActivated, this, [this] { m_rotolo->clear(); });
    connect(m_riporta, &QPushButton::clicked, this, &TFormCalc::Riporta);
    connect(date, &QPushButton::clicked, this, [] {
        QString ignorato;
        // The date calculator opens on its own; its result is not used here.
        ApriCalcolaDate(QString(), false, false, ignorato);
    });
    connect(interessi, &QPushButton::clicked, this, &TFormCalc::riportaDaInteressi);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: a fresh state, then the kept choices and the roll.
    statoCalcolatrice() = {};
    // With the state just reset, Mc and Rm follow the fresh memory value.
    aggiornaMemoria();
    m_riporta->setVisible(riporta);
    const base::Ultima& u = base::ultima();
    m_scientifica->setChecked(u.CalcolatriceScientificaOk);
    m_decimali->setChecked(u.CalcolatriceDecimali > 0);
    // Saved decimals above zero turn the option on; the index is clamped to the list, so a value
    // past its end selects the last entry and a negative one the first.
    m_sceltaDecimali->setCurrentIndex(
        std::clamp(u.CalcolatriceDecimali, 0, m_sceltaDecimali->count() - 1));
    aggiornaScientifica();
    m_sceltaDecimali->setVisible(m_decimali->isChecked());
    if (riporta) {
        // A caller's expression is evaluated at once, so the result box already holds its value.
        m_espressione->setEditText(testo);
        valuta();
    } else {
        m_espressione->setEditText(QString());
        m_risultato->clear();
    }

    QString rotolo;
    const platform::Result letto = LeggiRotolo(PercorsoRotolo(), rotolo);
    if (!letto.ok)
        base::ErroreTrPiu(u"Lettura non riuscita: "_s, letto.location);
    m_rotolo->setPlainText(rotolo);
    // An empty QPlainTextEdit still has one block, so an empty file counts as zero lines;
    // conclusione counts the same way to see whether lines were added or removed.
    m_righeRotolo = rotolo.isEmpty() ? 0 : m_rotolo->blockCount();
    m_rotolo->document()->setModified(false);
    m_rotolo->setVisible(m_righeRotolo > 0);
    m_cancellaRotolo->setVisible(m_righeRotolo > 0);

    // m_funzioni was created by creaTastiera during the layout above, so filling it must come
    // after.
    m_funzioni->addItems(VociFunzioni());
    m_funzioni->setCurrentIndex(0);
    m_espressione->setFocus();
}

QPushButton* TFormCalc::tasto(const QString& testo, const QString& nome, QWidget* parent)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(nome);
    // No auto-default and no focus: Enter stays with the expression, and clicking a key leaves the
    // caret in it.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

namespace {

// The pad's geometry in pixels at the window's own font size, from the panel's left edge.
// Keys are drawn in rows; the digit columns and the operators' column start where the
// scientific keys leave room for them, or spread over the whole pad without them.
constexpr int colonnePad[2][4] = {{16, 117, 218, 319}, {16, 48, 80, 112}};
// Key width per layout, index 0 without scientific keys and 1 with them; a key spanning several
// columns adds one column step per extra column.
constexpr int larghezzaTastoPad[2] = {94, 25};
constexpr int primaRiga = 8;
constexpr int passoRiga = 32;
constexpr int altezzaTasto = 28;
// The scientific keys: four columns right of the operators' column.
constexpr int colonnaScientifica = 144;
constexpr int larghezzaScientifica = 64;
constexpr int passoScientifico = 68;
constexpr int larghezzaPannello = 429;

// Top edge of a row: row 0 at 8, row 2 at 8 + 2 × 32 = 72.
int yRiga(int riga)
{
    return primaRiga + riga * passoRiga;
}

}  // namespace

QWidget* TFormCalc::creaTastiera()
{
    auto* tastiera = new QWidget(this);
    tastiera->setObjectName(u"PanelTastiera"_s);
    m_tastiera = tastiera;
    // The font size at build time is the base that disponiTastiera scales from.
    m_puntiCarattere = font().pointSizeF();
    const auto nuovo = [&](const QString& testo, const QString& nome) {
        return tasto(testo, nome, tastiera);
    };
    // Records the widget for showing and hiding and its unscaled place; everything passed here,
    // the function row included, hides when the scientific option is off.
    const auto scientifico = [&](QWidget* w, int x, int riga, int larghezza) {
        m_tastiScientifici.append(w);
        m_postiScientifici.push_back({w, QRect(x, yRiga(riga), larghezza, altezzaTasto)});
    };
    const QStringList parentesi = {u"("_s, u")"_s, u"["_s, u"]"_s, u"{"_s, u"}"_s, u"^"_s, u"PI"_s};
    for (int i = 0; i < parentesi.size(); ++i) {
        QPushButton* b = nuovo(parentesi[i], u"ButtonSimbolo%1"_s.arg(i));
        // Four keys to a row, 68 apart: "PI", index 7, lands at x = 144 + 3 × 68 = 348 in row 1.
        scientifico(b, colonnaScientifica + i % 4 * passoScientifico, i / 4, larghezzaScientifica);
        connect(b, &QPushButton::clicked, this, [this, t = parentesi[i]] { aggiungiTesto(t); });
    }
    for (int i = 0; i < funzioniTasti.size(); ++i) {
        const QString& f = funzioniTasti[i];
        QPushButton* b = nuovo(f, u"Button"_s + f);
        // The function keys fill rows 2 to 4 under the brackets, so LOG, index 8, sits in row 4 at
        // x = 144.
        scientifico(b, colonnaScientifica + i % 4 * passoScientifico, 2 + i / 4,
                    larghezzaScientifica);
        connect(b, &QPushButton::clicked, this, [this, f] { aggiungiTesto(f + u'('); });
    }

    // Row, column and columns taken of each key of the pad.
    struct Posto {
        const char16_t* testo;
        const char16_t* nome;
        int riga;
        int colonna;
        int colonne;
    };
    const Posto pad[] = {
        {u"7", u"Button7", 0, 0, 1},        {u"8", u"Button8", 0, 1, 1},
        {u"9", u"Button9", 0, 2, 1},        {u"/", u"ButtonDiviso", 0, 3, 1},
        {u"4", u"Button4", 1, 0, 1},        {u"5", u"Button5", 1, 1, 1},
        {u"6", u"Button6", 1, 2, 1},        {u"*", u"ButtonPer", 1, 3, 1},
        {u"1", u"Button1", 2, 0, 1},        {u"2", u"Button2", 2, 1, 1},
        {u"3", u"Button3", 2, 2, 1},        {u"-", u"ButtonMeno", 2, 3, 1},
        {u"0", u"Button0", 3, 0, 2},        {u",", u"ButtonVirgola", 3, 2, 1},
        {u"+", u"ButtonPiu", 3, 3, 1},      {u"=", u"ButtonUguale", 4, 0, 3},
        {u"%", u"ButtonPercento", 4, 3, 1},
    };
    for (const Posto& p : pad) {
        const QString testo = QString::fromUtf16(p.testo);
        QPushButton* b = nuovo(testo, QString::fromUtf16(p.nome));
        // Only grid cells are stored; pixel places depend on the scientific option and are set by
        // disponiTastiera.
        m_postiPad.push_back({b, p.riga, p.colonna, p.colonne});
        if (testo == u"="_s)
            connect(b, &QPushButton::clicked, this, &TFormCalc::Calcola);
        else
            connect(b, &QPushButton::clicked, this, [this, testo] { aggiungiTesto(testo); });
    }

    auto* etichetta = new QLabel(traduci(u"Funzioni"_s), tastiera);
    m_funzioni = new QComboBox(tastiera);
    m_funzioni->setObjectName(u"ComboFunzioni"_s);
    etichetta->setBuddy(m_funzioni);
    auto* inserisci = nuovo(u"<<"_s, u"ButtonInserisciFunzione"_s);
    auto* calcola = nuovo(traduci(u"C a l c o l a"_s), u"ButtonCalcola"_s);
    const int rigaFunzioni = 5;
    // Row 5 holds the function list, its insert key and a second calculate key, all counted as
    // scientific.
    scientifico(etichetta, 16, rigaFunzioni, 60);
    scientifico(m_funzioni, 80, rigaFunzioni, 190);
    scientifico(inserisci, 274, rigaFunzioni, 30);
    scientifico(calcola, 308, rigaFunzioni, 104);
    connect(calcola, &QPushButton::clicked, this, &TFormCalc::Calcola);
    connect(inserisci, &QPushButton::clicked, this, [this] {
        aggiungiTesto(FunzioneDaVoce(m_funzioni->currentText()));
        m_espressione->setFocus();
    });
    return tastiera;
}

void TFormCalc::disponiTastiera()
{
    const bool scientifica = m_scientifica->isChecked();
    // Scaled windows get a larger font: the keys grow with it.
    const double punti = font().pointSizeF();
    // Without a usable size on either side the scale stays 1. Example: built at 9 points and now
    // at 12, a 94-pixel key becomes lround(125.3) = 125 pixels.
    const double scala = m_puntiCarattere > 0 && punti > 0 ? punti / m_puntiCarattere : 1.0;
    const auto px = [scala](int v) { return int(std::lround(v * scala)); };
    const int* colonne = colonnePad[scientifica ? 1 : 0];
    const int larghezza = larghezzaTastoPad[scientifica ? 1 : 0];
    // The column step lets spanning keys cover the gaps: the 0 key, two columns, is 94 + 101 = 195
    // pixels wide without scientific keys and 25 + 32 = 57 with them.
    const int passo = colonne[1] - colonne[0];
    for (const PostoPad& p : m_postiPad)
        p.tasto->setGeometry(px(colonne[p.colonna]), px(yRiga(p.riga)),
                             px(larghezza + (p.colonne - 1) * passo), px(altezzaTasto));
    for (const auto& [w, r] : m_postiScientifici)
        w->setGeometry(px(r.x()), px(r.y()), px(r.width()), px(r.height()));
    // Height runs to the bottom of the last row plus the top margin: 5 rows give 136 + 28 + 8 =
    // 172 pixels, 6 rows give 204.
    const int righe = scientifica ? 6 : 5;
    m_tastiera->setFixedSize(px(larghezzaPannello),
                             px(yRiga(righe) - passoRiga + altezzaTasto + primaRiga));
}

bool TFormCalc::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Enter in the expression calculates, and goes no further (no default key, no
    // history insertion by the combo).
    if ((oggetto == m_espressione || oggetto == m_espressione->lineEdit()) &&
        evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            Calcola();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

int TFormCalc::codice() const
{
    // Formatting and evaluation both take this code, built from the decimals checkbox and the
    // chosen list index.
    return CodiceDecimali(m_decimali->isChecked(), m_sceltaDecimali->currentIndex());
}

QString TFormCalc::risultato() const
{
    return m_risultato->text();
}

void TFormCalc::valuta()
{
    // The evaluator may hand back a rewritten expression; it replaces the text only when it
    // differs.
    const Valutazione v = ValutaEspressione(m_espressione->currentText(), codice());
    if (v.espressione != m_espressione->currentText())
        m_espressione->setEditText(v.espressione);
    StatoCalcolatrice& s = statoCalcolatrice();
    // Error and value go to the shared state, where the memory keys, Riporta and reformatting read
    // them.
    s.CodiceErroreCalcolo = v.codiceErrore;
    s.UltimoRisultato = v.valore;
    m_risultato->setText(v.risultato);
}

void TFormCalc::Calcola()
{
    valuta();
    StatoCalcolatrice& s = statoCalcolatrice();
    // An error is reported, but the calculation is still written to the roll together with its
    // error code.
    if (s.CodiceErroreCalcolo > 0)
        base::ErroreTrPiu(u"Formula.\r\n"_s, base::TestoErroreCalcolo(s.CodiceErroreCalcolo));
    const QString espressione = m_espressione->currentText();
    // Blank expressions leave roll and history as they are.
    if (!espressione.trimmed().isEmpty()) {
        Valutazione v;
        v.espressione = espressione;
        v.risultato = m_risultato->text();
        v.codiceErrore = s.CodiceErroreCalcolo;
        for (const QString& riga : RigheRotolo(v))
            m_rotolo->appendPlainText(riga);
        m_rotolo->show();
        m_cancellaRotolo->show();
        QStringList storico;
        for (int i = 0; i < m_espressione->count(); ++i)
            storico.append(m_espressione->itemText(i));
        // AggiungiStorico judges against the current entries; only when it accepts is the
        // expression added to the combo and shown again.
        if (AggiungiStorico(storico, espressione)) {
            m_espressione->addItem(espressione);
            m_espressione->setEditText(espressione);
        }
        // Marks the roll for saving by conclusione.
        s.RotoloModificatoOk = true;
    }
    m_espressione->setFocus();
}

void TFormCalc::Riporta()
{
    valuta();
    const int errore = statoCalcolatrice().CodiceErroreCalcolo;
    // A formula error blocks the report only if the user declines the question.
    if (errore >= 1 &&
        !base::DomandaTrPiuTr(u"Errore formula: "_s, base::TestoErroreCalcolo(errore),
                              u" Confermi uscita"_s))
        return;
    statoCalcolatrice().RisultatoRiportatoOk = true;
    accept();
}

void TFormCalc::riportaDaInteressi()
{
    bool accettato = false;
    QString totale;
    ApriCalcoloInteressi(accettato, m_risultato->text(), totale);
    m_risultato->setText(totale);
    // The interest dialog starts from the current result, and its total replaces it. The
    // calculator closes with a report only when Riporta was not hidden, that is when it was opened
    // to report; isHidden reads the explicit setting, not whether the window shows.
    if (accettato && !m_riporta->isHidden()) {
        statoCalcolatrice().RisultatoRiportatoOk = true;
        accept();
    }
}

void TFormCalc::inserisciValore(const QString& valore)
{
    // InserisciValore decides how the value joins the current expression.
    m_espressione->setEditText(InserisciValore(m_espressione->currentText(), valore));
    m_espressione->setFocus();
}

void TFormCalc::aggiungiTesto(const QString& testo)
{
    // Text is appended at the end of the expression, not at the caret.
    m_espressione->setEditText(m_espressione->currentText() + testo);
}

void TFormCalc::aggiornaMemoria()
{
    // Mc and Rm are usable only while ValoreNonNullo holds for the memory.
    const bool piena = base::ValoreNonNullo(statoCalcolatrice().MemoriaCalcolatrice);
    m_mc->setEnabled(piena);
    m_rm->setEnabled(piena);
    m_espressione->setFocus();
}

void TFormCalc::aggiornaDecimali()
{
    m_sceltaDecimali->setVisible(m_decimali->isChecked());
    // The last value is formatted again with the new decimals; the expression is not evaluated
    // again.
    m_risultato->setText(
        base::FormattaNumero(codice(), false, statoCalcolatrice().UltimoRisultato));
}

void TFormCalc::aggiornaScientifica()
{
    const bool scientifica = m_scientifica->isChecked();
    for (QWidget* w : m_tastiScientifici)
        w->setVisible(scientifica);
    disponiTastiera();
}

void TFormCalc::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    // Font changes can arrive before creaTastiera has run, hence the check on m_tastiera.
    if (evento->type() == QEvent::FontChange && m_tastiera)
        disponiTastiera();
}

void TFormCalc::conclusione()
{
    // The roll is written back if a calculation was logged, the text was edited by hand, or its
    // line count differs from the one read at opening, as after Cancella.
    if (statoCalcolatrice().RotoloModificatoOk || m_rotolo->document()->isModified() ||
        (m_rotolo->toPlainText().isEmpty() ? 0 : m_rotolo->blockCount()) != m_righeRotolo) {
        const platform::Result scritto = ScriviRotolo(PercorsoRotolo(), m_rotolo->toPlainText());
        if (!scritto.ok)
            base::ErroreTrPiu(u"Scrittura non riuscita: "_s, PercorsoRotolo());
    }
    base::Ultima& u = base::ultima();
    u.CalcolatriceScientificaOk = m_scientifica->isChecked();
    // Decimals are remembered as the list index while the option is on, and as 0 otherwise.
    u.CalcolatriceDecimali = m_decimali->isChecked() ? m_sceltaDecimali->currentIndex() : 0;
}

QString ApriCalcolatrice(const QString& testo, bool riporta)
{
    return base::ui::entryPoint(
        [&] {
            // The active window becomes the parent; conclusione runs after exec returns, however
            // the dialog was closed.
            TFormCalc finestra(testo, riporta, QApplication::activeWindow());
            finestra.exec();
            finestra.conclusione();
            // Only a dialog opened to report and closed through a report returns the result;
            // otherwise the caller gets its own text back.
            if (riporta && statoCalcolatrice().RisultatoRiportatoOk)
                return finestra.risultato();
            return testo;
        },
        testo);
}

}  // namespace mail::ui

/*
 * Lets the user pick a number picture code by choosing in words, and shows at once what the code
 * does to an example number. Two pages, whole numbers and decimals, hold radio groups whose
 * indexes, together with the multiple typed for "Altro" and a hidden check box saying which page
 * is in view, make up a ControlliArrotondamento; controlli() reads it, CodiceDaControlli turns it
 * into a code, and impostaCodice goes the other way through ControlliDaCodice. Each change of a
 * radio choice or of the example text recomputes the result through EsempioArrotondamento, which
 * m_impostando silences while code sets several controls at once. "&OK", "Nessuno" and "2
 * decimali" close through chiudiCon, and ScegliArrotondamento returns the stored code, or the code
 * it was given when the dialog is left otherwise.
 */
#include "shell/ui/form_arro_sc.h"

#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// Example number put in the example field at start and again by every impostaCodice.
const QString esempioIniziale = u"1263,4264"_s;

bool invio(const QKeyEvent* evento)
{
    // Both the main Return key and the keypad Enter count.
    return evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
}

// Enter, blank or Tab in the example recompute it; a click on the result does too. Enter in
// the example stays there: the dialog is confirmed from its choices, not from the example.
class FiltroEsempio : public QObject {
public:
    // One filter, owned by the dialog, watches both the example field and the result field;
    // m_esempio tells them apart.
    FiltroEsempio(TFormArroSc* dialogo, QLineEdit* esempio)
        : QObject(dialogo), m_dialogo(dialogo), m_esempio(esempio)
    {
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const auto* tasto = static_cast<QKeyEvent*>(evento);
            // The recompute runs before the field sees the key, so a blank just typed is not yet
            // in the text read; the text change that follows recomputes again.
            if (invio(tasto) || tasto->key() == Qt::Key_Space || tasto->key() == Qt::Key_Tab)
                m_dialogo->EsempioArrotondamento();
            // Swallowing Enter in the example keeps it from reaching the dialog's default button;
            // in the result field Enter passes on.
            if (invio(tasto) && oggetto == m_esempio)
                return true;
        } else if (evento->type() == QEvent::MouseButtonPress) {
            // Any mouse press in either field recomputes, which is what the result field's
            // "Ricalcola" tooltip offers.
            m_dialogo->EsempioArrotondamento();
        }
        // Every other event, and each key not swallowed above, reaches the field as usual.
        return QObject::eventFilter(oggetto, evento);
    }

private:
    TFormArroSc* m_dialogo;
    QLineEdit* m_esempio;
};

// Enter in the multiple rewrites it as a whole number and leaves the dialog open.
class FiltroMultiplo : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // Enter is consumed after the rewrite, so the dialog stays open and the field never
        // handles Enter itself.
        if (evento->type() == QEvent::KeyPress && invio(static_cast<QKeyEvent*>(evento))) {
            auto* multiplo = static_cast<QLineEdit*>(oggetto);
            // Enter rewrites with base::RiformattaNumero and 1 as second argument, while leaving
            // the field rewrites with 17.
            multiplo->setText(base::RiformattaNumero(multiplo->text(), 1, false));
            return true;
        }
        return QObject::eventFilter(oggetto, evento);
    }
};

}  // namespace

TFormArroSc::TFormArroSc(const QString& nomeCampo, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormArroSc"_s);
    // The title names the field whose rounding is being chosen.
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Arrotondamento: "_s) + nomeCampo));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_speedButtonInteri = new QPushButton(traduci(u"Interi"_s), this);
    m_speedButtonInteri->setObjectName(u"SpeedButtonInteri"_s);
    m_speedButtonDecimali = new QPushButton(traduci(u"Decimali"_s), this);
    m_speedButtonDecimali->setObjectName(u"SpeedButtonDecimali"_s);
    auto* pagineGruppo = new QButtonGroup(this);
    // The two page buttons sit in a QButtonGroup, exclusive by default, so at most one looks
    // pressed; autoDefault off keeps Enter from pressing them.
    for (QPushButton* b : {m_speedButtonInteri, m_speedButtonDecimali}) {
        b->setCheckable(true);
        b->setAutoDefault(false);
        pagineGruppo->addButton(b);
    }

    // Created without a parent; the stack adopts it when added below, and some of its children are
    // later moved into the right-column pages.
    auto* paginaInteri = new QWidget;
    m_radioGroup1CifreInt = new GruppoRadio(QString(), paginaInteri);
    m_radioGroup1CifreInt->setObjectName(u"RadioGroup1_CifreInt"_s);
    m_radioGroup1CifreInt->setVoci(vociCifreIntere());
    m_label2 = new QLabel(traduci(u"Arrotondare esattamente di"_s), paginaInteri);
    m_label2->setObjectName(u"Label2"_s);
    m_edit1 = new QLineEdit(paginaInteri);
    m_edit1->setObjectName(u"Edit1"_s);
    m_radioGroup4 = new GruppoRadio(QString(), paginaInteri);
    m_radioGroup4->setObjectName(u"RadioGroup4"_s);
    // The right column is the zeros list, the multiple ("Altro") or nothing, one at a time in
    // the same place and size: a choice moves nothing else.
    m_destraInteri = new QStackedWidget(paginaInteri);
    m_destraInteri->setObjectName(u"DestraInteri"_s);
    auto* paginaZeri = new QWidget;
    auto* colonnaZeri = new QVBoxLayout(paginaZeri);
    colonnaZeri->setContentsMargins(0, 0, 0, 0);
    // Reparented into the zeros page, whose layout then places it.
    m_radioGroup4->setParent(paginaZeri);
    colonnaZeri->addWidget(m_radioGroup4);
    colonnaZeri->addStretch(1);
    auto* paginaMultiplo = new QWidget;
    auto* colonnaMultiplo = new QVBoxLayout(paginaMultiplo);
    colonnaMultiplo->setContentsMargins(0, 0, 0, 0);
    m_label2->setParent(paginaMultiplo);
    m_edit1->setParent(paginaMultiplo);
    colonnaMultiplo->addWidget(m_label2);
    colonnaMultiplo->addWidget(m_edit1);
    colonnaMultiplo->addStretch(1);
    // Hidden, each keeps its room: the column's size never depends on the choice.
    for (QWidget* w : std::initializer_list<QWidget*>{m_radioGroup4, m_label2, m_edit1}) {
        QSizePolicy regola = w->sizePolicy();
        regola.setRetainSizeWhenHidden(true);
        w->setSizePolicy(regola);
    }
    // Index 0 is the zeros list, 1 the multiple, 2 an empty page; aggiornaInteri chooses among
    // them.
    m_destraInteri->addWidget(paginaZeri);
    m_destraInteri->addWidget(paginaMultiplo);
    m_destraInteri->addWidget(new QWidget);
    auto* layoutInteri = new QHBoxLayout(paginaInteri);
    // Equal stretch gives the digit choices and the right column half the width each.
    layoutInteri->addWidget(m_radioGroup1CifreInt, 1);
    layoutInteri->addWidget(m_destraInteri, 1);

    auto* paginaDecimali = new QWidget;
    m_radioGroup2CifreDec = new GruppoRadio(u" Cifre "_s, paginaDecimali);
    m_radioGroup2CifreDec->setObjectName(u"RadioGroup2_CifreDec"_s);
    m_radioGroup2CifreDec->setVoci(vociCifreDecimali());
    m_radioGroup3VisDec = new GruppoRadio(u" Visualizzare le cifre decimali "_s, paginaDecimali);
    m_radioGroup3VisDec->setObjectName(u"RadioGroup3_VisDec"_s);
    auto* layoutDecimali = new QHBoxLayout(paginaDecimali);
    layoutDecimali->addWidget(m_radioGroup2CifreDec);
    layoutDecimali->addWidget(m_radioGroup3VisDec, 1);

    // Index 0 is the integer page and 1 the decimal page, the order mostraPagina relies on.
    m_pagine = new QStackedWidget(this);
    m_pagine->setObjectName(u"Pagine"_s);
    m_pagine->addWidget(paginaInteri);
    m_pagine->addWidget(paginaDecimali);

    auto* etichettaEsempio = new QLabel(traduci(u"Esempio: il numero"_s), this);
    m_edit2 = new QLineEdit(esempioIniziale, this);
    m_edit2->setObjectName(u"Edit2"_s);
    auto* etichettaRisultato = new QLabel(traduci(u"risulterà"_s), this);
    m_edit3 = new QLineEdit(this);
    m_edit3->setObjectName(u"Edit3"_s);
    // Read-only: only EsempioArrotondamento writes the result.
    m_edit3->setReadOnly(true);
    m_edit3->setToolTip(traduci(u"Ricalcola"_s));
    m_checkBoxDecimali = new QCheckBox(traduci(u"Utilizza i decimali"_s), this);
    m_checkBoxDecimali->setObjectName(u"CheckBoxDecimali"_s);
    // Never shown: it only keeps which page is in view, set by mostraPagina and read by
    // controlli() as decimaliOk.
    m_checkBoxDecimali->hide();

    auto* pannello = new PannelloPulsanti(this);
    m_buttonNessuno = new QPushButton(traduci(u"Nessuno"_s), pannello);
    m_buttonNessuno->setObjectName(u"ButtonNessuno"_s);
    m_buttonNessuno->setToolTip(traduci(u"Imposta nessun arrotondamento (intero senza punti)"_s));
    m_buttonDueDecimali = new QPushButton(traduci(u"2 decimali"_s), pannello);
    m_buttonDueDecimali->setObjectName(u"ButtonDueDecimali"_s);
    m_buttonDueDecimali->setToolTip(
        traduci(u"Imposta arrotondamento con due decimali (es. 1,30)"_s));
    m_buttonAiuto = new QPushButton(u"?"_s, pannello);
    m_buttonAiuto->setObjectName(u"ButtonAiuto"_s);
    pannello->righe()->addWidget(m_buttonNessuno);
    pannello->righe()->addWidget(m_buttonDueDecimali);
    pannello->righe()->addWidget(m_buttonAiuto);
    pannello->righe()->addStretch(1);
    const base::ui::OkCancelButtons okAnnulla =
        base::ui::addOkCancel(pannello->righe(), pannello,
                              {.okName = u"ButtonOk"_s,
                               .cancelName = u"ButtonAnnulla"_s,
                               .okText = u"&OK"_s,
                               .cancelText = u"&Annulla"_s});
    m_buttonOk = okAnnulla.ok;
    m_buttonAnnulla = okAnnulla.cancel;
    // Without autoDefault, focusing these buttons does not make them the one Enter presses.
    for (QPushButton* b : {m_buttonNessuno, m_buttonDueDecimali, m_buttonAiuto, m_buttonAnnulla})
        b->setAutoDefault(false);

    auto* pagine = new QHBoxLayout;
    pagine->addWidget(m_speedButtonInteri);
    pagine->addWidget(m_speedButtonDecimali);
    pagine->addStretch(1);
    auto* esempio = new QHBoxLayout;
    esempio->addWidget(etichettaEsempio);
    esempio->addWidget(m_edit2);
    esempio->addWidget(etichettaRisultato);
    esempio->addWidget(m_edit3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pagine);
    layout->addWidget(m_pagine, 1);
    layout->addLayout(esempio);
    layout->addWidget(m_checkBoxDecimali);
    layout->addWidget(pannello);
    resize(520, 330);

    m_contratto = new ContrattoFinestra(this, u"FormArroSc"_s, ContrattoFinestra::Tipo::Fissa,
                                        u"utilita\\arrotondamenti.html"_s);
    // The same filter serves both fields; as a child of the dialog it is deleted with it.
    auto* filtro = new FiltroEsempio(this, m_edit2);
    m_edit2->installEventFilter(filtro);
    m_edit3->installEventFilter(filtro);
    m_edit1->installEventFilter(new FiltroMultiplo(this));

    connect(m_speedButtonInteri, &QPushButton::clicked, this, [this] { mostraPagina(false); });
    connect(m_speedButtonDecimali, &QPushButton::clicked, this, [this] { mostraPagina(true); });
    // aggiornaInteri runs first so the right column and its zeros list match the new choice before
    // the code is computed from them; the decimal handler below refills the display list first for
    // the same reason.
    connect(m_radioGroup1CifreInt, &GruppoRadio::indiceCambiato, this, [this] {
        aggiornaInteri();
        EsempioArrotondamento();
    });
    connect(m_radioGroup4, &GruppoRadio::indiceCambiato, this, [this] { EsempioArrotondamento(); });
    connect(m_radioGroup2CifreDec, &GruppoRadio::indiceCambiato, this, [this] {
        aggiornaDecimali();
        EsempioArrotondamento();
    });
    connect(m_radioGroup3VisDec, &GruppoRadio::indiceCambiato, this,
            [this] { EsempioArrotondamento(); });
    connect(m_edit2, &QLineEdit::textChanged, this, [this] { EsempioArrotondamento(); });
    // Enter never ends editing here because FiltroMultiplo eats it, so this reformat runs when the
    // field loses focus; the focus test lets it act only once the field no longer has it.
    connect(m_edit1, &QLineEdit::editingFinished, this, [this] {
        if (!m_edit1->hasFocus())
            m_edit1->setText(base::RiformattaNumero(m_edit1->text(), 17, false));
    });
    connect(m_buttonOk, &QPushButton::clicked, this, [this] {
        // Taking the focus away lets a pending edit of the multiple go through that reformat
        // before controlli() reads it.
        m_edit1->clearFocus();
        const ControlliArrotondamento c = controlli();
        // A multiple that is no number (or none) would give the code of "Nessuno": refused,
        // kept as typed.
        bool errore = false;
        // Only the integer page with "Altro" chosen has a multiple to check; any other choice goes
        // straight to the code.
        if (!c.decimaliOk && c.cifreInt == interoAltro) {
            errore = c.multiplo.trimmed().isEmpty();
            (void)base::TestoInInteroErr(c.multiplo, errore);
        }
        if (errore) {
            base::ErroreTrPiuTr(u"Valore numerico errato ("_s, c.multiplo, u")"_s);
            m_edit1->setFocus();
            return;
        }
        // Accepted choices become a code through CodiceDaControlli and close the dialog as
        // accepted.
        chiudiCon(CodiceDaControlli(c));
    });
    connect(m_buttonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // Both buttons close with a fixed code, whatever the controls show.
    connect(m_buttonNessuno, &QPushButton::clicked, this, [this] { chiudiCon(0); });
    connect(m_buttonDueDecimali, &QPushButton::clicked, this, [this] { chiudiCon(12); });
    markHelpButton(m_buttonAiuto);
    connect(m_buttonAiuto, &QPushButton::clicked, m_contratto, &ContrattoFinestra::apriAiuto);

    // A dialog used without impostaCodice starts from the controls of code 0; ScegliArrotondamento
    // sets its own code right after.
    impostaCodice(0);
}

void TFormArroSc::impostaCodice(int codice)
{
    ControlliArrotondamento c;
    ControlliDaCodice(codice, c);
    // While the flag is on, the signals raised by the setters below do not recompute the example
    // from half-set controls.
    m_impostando = true;
    // Order matters: aggiornaDecimali refills the display list and selects its first entry, so
    // visDec is set after it or it would be lost; cifreInt, aggiornaInteri and zeri follow the
    // same rule.
    m_radioGroup2CifreDec->setIndice(c.cifreDec);
    aggiornaDecimali();
    m_radioGroup3VisDec->setIndice(c.visDec);
    m_radioGroup1CifreInt->setIndice(c.cifreInt);
    aggiornaInteri();
    m_radioGroup4->setIndice(c.zeri);
    m_edit1->setText(c.multiplo);
    m_edit2->setText(esempioIniziale);
    m_impostando = false;
    // The flag is cleared first so that mostraPagina's recompute runs once, with every control in
    // place.
    mostraPagina(c.decimaliOk);
}

ControlliArrotondamento TFormArroSc::controlli() const
{
    ControlliArrotondamento c;
    // The page in view decides decimaliOk, through the hidden check box.
    c.decimaliOk = m_checkBoxDecimali->isChecked();
    c.cifreInt = m_radioGroup1CifreInt->indice();
    c.multiplo = m_edit1->text();
    // An index below 0 becomes 0 for zeri and visDec; cifreInt and cifreDec are copied as they
    // are.
    c.zeri = std::max(0, m_radioGroup4->indice());
    c.cifreDec = m_radioGroup2CifreDec->indice();
    c.visDec = std::max(0, m_radioGroup3VisDec->indice());
    return c;
}

void TFormArroSc::EsempioArrotondamento()
{
    // Skipped while controls are being set, so one recompute follows in place of several.
    if (m_impostando)
        return;
    double x = 0;
    // The example is parsed by base::TestoInNumeroOk with 16 as third argument; since each text
    // change calls this, the message can appear while a number is still being typed.
    if (!base::TestoInNumeroOk(m_edit2->text(), x, 16)) {
        base::ErroreTr(u"Il numero dell'esempio è errato"_s);
        m_edit3->clear();
        return;
    }
    // x is formatted with the code the current controls give, by base::FormattaNumero.
    m_edit3->setText(base::FormattaNumero(CodiceDaControlli(controlli()), false, x));
}

void TFormArroSc::mostraPagina(bool decimali)
{
    // Keeps the hidden box, the two page buttons and the stack in step, so controlli() and the
    // page shown never disagree.
    m_checkBoxDecimali->setChecked(decimali);
    m_speedButtonDecimali->setChecked(decimali);
    m_speedButtonInteri->setChecked(!decimali);
    m_pagine->setCurrentIndex(decimali ? 1 : 0);
    (decimali ? m_radioGroup2CifreDec : m_radioGroup1CifreInt)->prendiFuoco();
    EsempioArrotondamento();
}

void TFormArroSc::aggiornaInteri()
{
    const int i = m_radioGroup1CifreInt->indice();
    // With i equal to interoAltro the multiple page shows; i from 1 to 4 shows the zeros list
    // filled by vociZeri(i); any other value shows the empty page.
    const bool altro = i == interoAltro;
    m_label2->setVisible(altro);
    m_edit1->setVisible(altro);
    m_radioGroup4->setVisible(i >= 1 && i <= 4);
    m_destraInteri->setCurrentIndex(altro ? 1 : i >= 1 && i <= 4 ? 0 : 2);
    const QStringList voci = vociZeri(i);
    // The zeros list is refilled, and reset to its first entry, only when its length changes; a
    // choice whose list has the same length keeps the zeros picked.
    if (voci.size() != m_radioGroup4->conteggio()) {
        // The previous flag is restored, not cleared, so a call from impostaCodice stays silenced
        // to its end.
        const bool prima = m_impostando;
        m_impostando = true;
        m_radioGroup4->setVoci(voci);
        m_radioGroup4->setIndice(0);
        m_impostando = prima;
    }
}

void TFormArroSc::aggiornaDecimali()
{
    const bool prima = m_impostando;
    m_impostando = true;
    // The display list always follows the digit choice and restarts at its first entry, with the
    // flag saved and restored as in aggiornaInteri.
    m_radioGroup3VisDec->setVoci(vociVisualizzaDecimali(m_radioGroup2CifreDec->indice()));
    m_radioGroup3VisDec->setIndice(0);
    m_impostando = prima;
}

void TFormArroSc::chiudiCon(int codice)
{
    // Stored before accept() so codiceScelto() has it when exec returns.
    m_codiceScelto = codice;
    accept();
}

int ScegliArrotondamento(const QString& nomeCampo, int codice)
{
    // Runs through base::ui::entryPoint with the incoming code as second argument.
    return base::ui::entryPoint(
        [&] {
            TFormArroSc dialogo(nomeCampo, QApplication::activeWindow());
            dialogo.impostaCodice(codice);
            // Annulla, Esc or closing the window return the code the caller passed in, unchanged.
            if (dialogo.exec() != QDialog::Accepted)
                return codice;
            return dialogo.codiceScelto();
        },
        codice);
}

}  // namespace shell::ui

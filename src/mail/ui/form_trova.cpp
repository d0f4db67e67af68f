/*
 * Find and replace dialog that does no searching itself: each action button packs the fields into
 * an OpzioniRicerca and hands it, with a Comando, to the callback given at construction. One class
 * serves both modes; the replace field and buttons exist only for replacing, the direction group
 * only for finding, and the code checks those pointers before use. mostra() loads earlier options
 * and brings the modeless dialog forward. aggiornaTasti keeps the action buttons disabled while
 * the search field is empty.
 */
#include "mail/ui/form_trova.h"

#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "shell/ui/contratto_finestra.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

QLineEdit* campo(QWidget* parent, const QString& nome)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMinimumWidth(220);
    return e;
}

}  // namespace

// The object name is set before ContrattoFinestra is created because it is passed to it, so the
// two modes go by different names. setModal(false) leaves the text editable while the dialog is
// open.
TFormTrova::TFormTrova(Tipo tipo,
                       const std::function<void(Comando, const OpzioniRicerca&)>& comando,
                       QWidget* parent)
    : QDialog(parent), m_comando(comando)
{
    const bool sostituisci = tipo == Tipo::Sostituisci;
    setObjectName(sostituisci ? u"ReplaceDialog1"_s : u"FindDialog1"_s);
    setWindowTitle(sostituisci ? traduci(u"Sostituisci"_s) : traduci(u"Trova"_s));
    setModal(false);
    new shell::ui::ContrattoFinestra(this, objectName(), shell::ui::ContrattoFinestra::Tipo::Fissa);

    auto* campi = new QGridLayout;
    m_cerca = campo(this, u"Edit_Trova"_s);
    auto* etichetta = new QLabel(traduci(u"Tro&va:"_s), this);
    etichetta->setBuddy(m_cerca);
    campi->addWidget(etichetta, 0, 0);
    campi->addWidget(m_cerca, 0, 1);
    if (sostituisci) {
        m_con = campo(this, u"Edit_Sostituisci"_s);
        auto* con = new QLabel(traduci(u"Sostituisci c&on:"_s), this);
        con->setBuddy(m_con);
        campi->addWidget(con, 1, 0);
        campi->addWidget(m_con, 1, 1);
    }
    m_paroleIntere =
        base::ui::makeCheckBox(this, u"Check_ParoleIntere"_s, traduci(u"Solo parole &intere"_s));
    m_maiuscole =
        base::ui::makeCheckBox(this, u"Check_Maiuscole"_s, traduci(u"&Maiuscole/minuscole"_s));
    auto* spunte = new QVBoxLayout;
    spunte->addWidget(m_paroleIntere);
    spunte->addWidget(m_maiuscole);
    auto* sotto = new QHBoxLayout;
    sotto->addLayout(spunte);
    if (!sostituisci) {
        // The replace dialog always goes on towards the end of the text.
        auto* direzione = new QGroupBox(traduci(u"Direzione"_s), this);
        direzione->setObjectName(u"Group_Direzione"_s);
        m_su = new QRadioButton(traduci(u"&Su"_s), direzione);
        m_su->setObjectName(u"Radio_Su"_s);
        m_giu = new QRadioButton(traduci(u"&Giù"_s), direzione);
        m_giu->setObjectName(u"Radio_Giu"_s);
        // Down is the starting direction, so the search goes forward unless Su is chosen.
        m_giu->setChecked(true);
        auto* riga = new QHBoxLayout(direzione);
        riga->addWidget(m_su);
        riga->addWidget(m_giu);
        sotto->addWidget(direzione);
    }
    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(campi);
    sinistra->addLayout(sotto);
    sinistra->addStretch();

    auto* tasti = new QVBoxLayout;
    m_trova = new QPushButton(traduci(u"&Trova successivo"_s), this);
    m_trova->setObjectName(u"Button_TrovaSuccessivo"_s);
    // As default button, pressing Enter in a field runs a find next.
    m_trova->setDefault(true);
    tasti->addWidget(m_trova);
    // Options are read at each click, so the callback always sees the current contents of the
    // fields.
    connect(m_trova, &QPushButton::clicked, this,
            [this] { m_comando(Comando::TrovaSuccessivo, opzioni()); });
    if (sostituisci) {
        m_sostituisci =
            base::ui::makeButton(this, u"Button_Sostituisci"_s, traduci(u"&Sostituisci"_s));
        m_sostituisciTutto = base::ui::makeButton(this, u"Button_SostituisciTutto"_s,
                                                  traduci(u"Sostituisci t&utto"_s));
        tasti->addWidget(m_sostituisci);
        tasti->addWidget(m_sostituisciTutto);
        connect(m_sostituisci, &QPushButton::clicked, this,
                [this] { m_comando(Comando::Sostituisci, opzioni()); });
        connect(m_sostituisciTutto, &QPushButton::clicked, this,
                [this] { m_comando(Comando::SostituisciTutto, opzioni()); });
    }
    auto* annulla = base::ui::makeButton(this, u"Button_Annulla"_s, traduci(u"Annulla"_s));
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    tasti->addWidget(annulla);
    tasti->addStretch();

    auto* tutto = new QHBoxLayout(this);
    tutto->addLayout(sinistra, 1);
    tutto->addLayout(tasti);
    connect(m_cerca, &QLineEdit::textChanged, this, [this] { aggiornaTasti(); });
    // Setting the buttons here is needed because no textChanged arrives for the initial empty
    // field, so they start disabled.
    aggiornaTasti();
}

void TFormTrova::aggiornaTasti()
{
    // Nothing to look for: the keys have nothing to do.
    const bool testo = !m_cerca->text().isEmpty();
    m_trova->setEnabled(testo);
    if (m_sostituisci) {
        m_sostituisci->setEnabled(testo);
        m_sostituisciTutto->setEnabled(testo);
    }
}

// Fields missing in the current mode are skipped, so the replacement text is ignored when finding
// and the direction when replacing. show, raise and activateWindow bring an already open dialog to
// the front; selecting the search text lets new typing replace it.
void TFormTrova::mostra(const OpzioniRicerca& o)
{
    m_cerca->setText(o.testo);
    if (m_con)
        m_con->setText(o.sostituzione);
    m_paroleIntere->setChecked(o.paroleIntere);
    m_maiuscole->setChecked(o.maiuscole);
    if (m_su) {
        m_su->setChecked(o.indietro);
        m_giu->setChecked(!o.indietro);
    }
    show();
    raise();
    activateWindow();
    m_cerca->setFocus();
    m_cerca->selectAll();
}

// In the replace mode m_su does not exist, so indietro is false and the search goes forward; in
// the find mode sostituzione is empty.
OpzioniRicerca TFormTrova::opzioni() const
{
    OpzioniRicerca o;
    o.testo = m_cerca->text();
    o.sostituzione = m_con ? m_con->text() : QString();
    o.paroleIntere = m_paroleIntere->isChecked();
    o.maiuscole = m_maiuscole->isChecked();
    o.indietro = m_su && m_su->isChecked();
    return o;
}

}  // namespace mail::ui

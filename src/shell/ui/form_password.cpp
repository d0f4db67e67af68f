/*
 * Builds the login dialog "Controllo" and plugs it into the access layer. ChiediCredenziali clears
 * the password and AmministratoreOk, fills a TFormPassWord through prepara, runs it modally and,
 * on OK, copies out name, password, the remember flag and the administrator flag.
 * registraFinestreAccessi stores a lambda calling it in statoAccessi().chiediCredenziali. Inside
 * the dialog the administrator box and the name kept by prepara decide what the name field shows
 * and whether it can be edited, and both fields go through one upper-casing validator.
 */
#include "shell/ui/form_password.h"

#include "base/impostazioni.h"
#include "base/multiutente.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ultima.h"
#include "shell/accessi.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// Written into the name field when the administrator box is ticked; a proposed name equal to it
// ticks the box in prepara.
const QString nomeAmministratore = u"AMMINISTRATORE"_s;

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

QLabel* etichettaColorata(const QString& nome, const QColor& colore, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colore);
    l->setPalette(p);
    return l;
}

// Empty when multi-user is off, and prepara then hides the label. Otherwise station number,
// maximum users and station name, e.g. station 2 of 5 named CASSA gives "Ut 2-5 CASSA" before
// truncation to 45 characters.
QString rigaPostazione()
{
    const base::Impostazioni& imp = base::impostazioni();
    if (!imp.MultiutenteOk)
        return {};
    return base::TroncaConPuntini(u"Ut "_s + QString::number(imp.NumPostazione) + u'-' +
                                      QString::number(base::statoMultiutente().MaxUtenti) + u' ' +
                                      imp.NomePostazione,
                                  45);
}

}  // namespace

// Never rejects anything: the text is upper-cased in place and always reported Acceptable.
QValidator::State ValidatoreMaiuscolo::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    input = input.toUpper();
    return Acceptable;
}

TFormPassWord::TFormPassWord(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormPassWord"_s);
    setWindowTitle(traduci(u"Controllo"_s));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, coloreQt(15854571));
    setPalette(sfondo);

    m_labelUt = etichettaColorata(u"Label_Ut"_s, Qt::darkBlue, this);
    m_labelUt->setAlignment(Qt::AlignCenter);
    m_labelAz = etichettaColorata(u"Label_Az"_s, Qt::darkBlue, this);
    m_labelAz->setAlignment(Qt::AlignCenter);
    m_label1 = etichettaColorata(u"Label1"_s, Qt::blue, this);
    m_label1->setText(traduci(u"Inserire nome utente e password"_s));
    m_checkBox1 = new QCheckBox(traduci(u"Amministratore"_s), this);
    m_checkBox1->setObjectName(u"CheckBox1"_s);

    // One validator, parented to the dialog, serves both the name and the password field.
    auto* maiuscolo = new ValidatoreMaiuscolo(this);
    m_edit1Label = new QLabel(traduci(u"Nome Utente"_s), this);
    m_edit1Label->setObjectName(u"Edit1Label"_s);
    m_edit1 = new QLineEdit(this);
    m_edit1->setObjectName(u"Edit1"_s);
    m_edit1->setValidator(maiuscolo);
    m_edit1Label->setBuddy(m_edit1);
    m_checkBox2 = new QCheckBox(traduci(u"Ricordati"_s), this);
    m_checkBox2->setObjectName(u"CheckBox2"_s);
    m_checkBox2->setToolTip(
        traduci(u"Indica se il Nome Utente deve essere memorizzato e "
                u"riproposto al successivo accesso al programma"_s));
    m_edit2Label = new QLabel(traduci(u"Password"_s), this);
    m_edit2Label->setObjectName(u"Edit2Label"_s);
    m_edit2 = new QLineEdit(this);
    m_edit2->setObjectName(u"Edit2"_s);
    m_edit2->setValidator(maiuscolo);
    base::ui::mascheraPassword(m_edit2);
    m_edit2Label->setBuddy(m_edit2);

    auto* pannello = new PannelloPulsanti(this);
    pannello->righe()->addStretch(1);
    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(
        pannello->righe(), pannello, {.okName = u"BitBtn1"_s, .cancelName = u"BitBtn2"_s});
    m_bitBtn1 = okAnnulla.ok;
    m_bitBtn2 = okAnnulla.cancel;

    auto* campi = new QGridLayout;
    campi->addWidget(m_label1, 0, 0, 1, 2);
    campi->addWidget(m_checkBox1, 0, 2);
    campi->addWidget(m_edit1Label, 1, 0);
    campi->addWidget(m_edit1, 1, 1);
    campi->addWidget(m_checkBox2, 1, 2);
    campi->addWidget(m_edit2Label, 2, 0);
    campi->addWidget(m_edit2, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_labelUt);
    layout->addWidget(m_labelAz);
    layout->addLayout(campi);
    layout->addStretch(1);
    layout->addWidget(pannello);
    resize(379, 213);

    connect(m_bitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_bitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Return in the password field clicks OK, which accepts the dialog.
    connect(m_edit2, &QLineEdit::returnPressed, m_bitBtn1, &QPushButton::click);
    connect(m_checkBox1, &QCheckBox::clicked, this, &TFormPassWord::CheckBox1Click);

    new ContrattoFinestra(this, u"FormPassWord"_s, ContrattoFinestra::Tipo::Fissa);
}

// m_proposto is stored before CheckBox1Click runs because the rule reads it. The rule is called by
// hand since the box's clicked signal fires only on user clicks, not on setChecked.
void TFormPassWord::prepara(const QString& proposto)
{
    m_proposto = proposto;
    m_edit1->setText(proposto);
    m_edit2->clear();
    m_checkBox1->setChecked(proposto == nomeAmministratore);
    m_checkBox2->setChecked(base::ultima().RicordatiOk);
    CheckBox1Click();
    m_labelUt->setText(rigaPostazione());
    m_labelAz->setText(base::TroncaConPuntini(base::DescrizioneAzienda(), 60));
    m_labelUt->setVisible(!m_labelUt->text().isEmpty());
    m_labelAz->setVisible(!m_labelAz->text().isEmpty());
    m_edit2->setFocus();
}

// Ticked: the name is forced to the administrator name and locked, and focus goes to the password.
// Unticked: the proposed name comes back, except that a proposed administrator name gives an empty
// field, so unticking never leaves that name in place.
void TFormPassWord::CheckBox1Click()
{
    if (m_checkBox1->isChecked()) {
        m_edit1->setText(nomeAmministratore);
        m_edit2->setFocus();
    } else {
        m_edit1->setText(m_proposto == nomeAmministratore ? QString() : m_proposto);
    }
    m_edit1->setEnabled(!m_checkBox1->isChecked());
}

// Spaces are removed and the text upper-cased here too, so the result is upper case even for text
// that reached the field by setText.
QString TFormPassWord::nome() const
{
    return base::TogliSpazi(m_edit1->text()).toUpper();
}

QString TFormPassWord::password() const
{
    return base::TogliSpazi(m_edit2->text()).toUpper();
}

bool TFormPassWord::ricordati() const
{
    return m_checkBox2->isChecked();
}

bool TFormPassWord::amministratore() const
{
    return m_checkBox1->isChecked();
}

// Password and AmministratoreOk are reset before the dialog, so after a cancel the password is
// empty, the flag false and nome unchanged.
bool ChiediCredenziali(QString& nome, QString& password)
{
    StatoAccessi& s = statoAccessi();
    password.clear();
    s.AmministratoreOk = false;
    TFormPassWord dialogo(QApplication::activeWindow());
    dialogo.prepara(nome);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    nome = dialogo.nome();
    password = dialogo.password();
    base::ultima().RicordatiOk = dialogo.ricordati();
    s.AmministratoreOk = dialogo.amministratore();
    return true;
}

// The lambda is what the access layer calls when it needs credentials.
void registraFinestreAccessi()
{
    statoAccessi().chiediCredenziali = [](QString& nome, QString& password) {
        return ChiediCredenziali(nome, password);
    };
}

}  // namespace shell::ui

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

    Label_Ut = etichettaColorata(u"Label_Ut"_s, Qt::darkBlue, this);
    Label_Ut->setAlignment(Qt::AlignCenter);
    Label_Az = etichettaColorata(u"Label_Az"_s, Qt::darkBlue, this);
    Label_Az->setAlignment(Qt::AlignCenter);
    Label1 = etichettaColorata(u"Label1"_s, Qt::blue, this);
    Label1->setText(traduci(u"Inserire nome utente e password"_s));
    CheckBox1 = new QCheckBox(traduci(u"Amministratore"_s), this);
    CheckBox1->setObjectName(u"CheckBox1"_s);

    auto* maiuscolo = new ValidatoreMaiuscolo(this);
    Edit1Label = new QLabel(traduci(u"Nome Utente"_s), this);
    Edit1Label->setObjectName(u"Edit1Label"_s);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setValidator(maiuscolo);
    Edit1Label->setBuddy(Edit1);
    CheckBox2 = new QCheckBox(traduci(u"Ricordati"_s), this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    CheckBox2->setToolTip(
        traduci(u"Indica se il Nome Utente deve essere memorizzato e "
                u"riproposto al successivo accesso al programma"_s));
    Edit2Label = new QLabel(traduci(u"Password"_s), this);
    Edit2Label->setObjectName(u"Edit2Label"_s);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(u"Edit2"_s);
    Edit2->setValidator(maiuscolo);
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2Label->setBuddy(Edit2);

    auto* pannello = new PannelloPulsanti(this);
    pannello->righe()->addStretch(1);
    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(
        pannello->righe(), pannello, {.okName = u"BitBtn1"_s, .cancelName = u"BitBtn2"_s});
    BitBtn1 = okAnnulla.ok;
    BitBtn2 = okAnnulla.cancel;

    auto* campi = new QGridLayout;
    campi->addWidget(Label1, 0, 0, 1, 2);
    campi->addWidget(CheckBox1, 0, 2);
    campi->addWidget(Edit1Label, 1, 0);
    campi->addWidget(Edit1, 1, 1);
    campi->addWidget(CheckBox2, 1, 2);
    campi->addWidget(Edit2Label, 2, 0);
    campi->addWidget(Edit2, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label_Ut);
    layout->addWidget(Label_Az);
    layout->addLayout(campi);
    layout->addStretch(1);
    layout->addWidget(pannello);
    resize(379, 213);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit2, &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TFormPassWord::CheckBox1Click);

    new ContrattoFinestra(this, u"FormPassWord"_s, ContrattoFinestra::Tipo::Fissa);
}

void TFormPassWord::prepara(const QString& proposto)
{
    m_proposto = proposto;
    Edit1->setText(proposto);
    Edit2->clear();
    CheckBox1->setChecked(proposto == nomeAmministratore);
    CheckBox2->setChecked(base::ultima().RicordatiOk);
    CheckBox1Click();
    Label_Ut->setText(rigaPostazione());
    Label_Az->setText(base::TroncaConPuntini(base::DescrizioneAzienda(), 60));
    Label_Ut->setVisible(!Label_Ut->text().isEmpty());
    Label_Az->setVisible(!Label_Az->text().isEmpty());
    Edit2->setFocus();
}

void TFormPassWord::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        Edit1->setText(nomeAmministratore);
        Edit2->setFocus();
    } else {
        Edit1->setText(m_proposto == nomeAmministratore ? QString() : m_proposto);
    }
    Edit1->setEnabled(!CheckBox1->isChecked());
}

QString TFormPassWord::nome() const
{
    return base::TogliSpazi(Edit1->text()).toUpper();
}

QString TFormPassWord::password() const
{
    return base::TogliSpazi(Edit2->text()).toUpper();
}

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
    base::ultima().RicordatiOk = dialogo.CheckBox2->isChecked();
    s.AmministratoreOk = dialogo.CheckBox1->isChecked();
    return true;
}

void registraFinestreAccessi()
{
    statoAccessi().chiediCredenziali = [](QString& nome, QString& password) {
        return ChiediCredenziali(nome, password);
    };
    registraAccessi();
}

}  // namespace shell::ui

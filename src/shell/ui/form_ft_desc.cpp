#include "shell/ui/form_ft_desc.h"

#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "platform/text_file.h"
#include "shell/note.h"
#include "shell/ui/contratto_finestra.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

QPushButton* pulsante(const QString& nome, const QString& testo, QWidget* parent)
{
    auto* p = new QPushButton(traduci(testo), parent);
    p->setObjectName(nome);
    p->setAutoDefault(false);
    return p;
}

QCheckBox* casella(const QString& nome, const QString& testo, QWidget* parent)
{
    auto* c = new QCheckBox(traduci(testo), parent);
    c->setObjectName(nome);
    return c;
}

const QString filtroTesti = u"File di testo (*.txt);;Tutti i file (*)"_s;

}  // namespace

TFormFtDesc::TFormFtDesc(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormFtDesc"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Inserisci descrizione lunga"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);

    ButtonLeggi = pulsante(u"ButtonLeggi"_s, u"Leggi"_s, this);
    ButtonSalva = pulsante(u"ButtonSalva"_s, u"Salva"_s, this);
    ButtonAllinea = pulsante(u"ButtonAllinea"_s, u"Allinea"_s, this);
    ButtonAllinea->setToolTip(traduci(u"Allinea l’intero testo giustificandolo"_s));
    ButtonCopia = pulsante(u"ButtonCopia"_s, u"Copia"_s, this);
    ButtonIncolla = pulsante(u"ButtonIncolla"_s, u"Incolla"_s, this);
    CheckBoxMantieni = casella(u"CheckBoxMantieni"_s, u"Mantieni il ritorno daccapo"_s, this);
    CheckBoxRipartisci = casella(u"CheckBoxRipartisci"_s, u"Ripartisci"_s, this);
    CheckBoxBlocca = casella(u"CheckBoxBlocca"_s, u"blocca"_s, this);
    CheckBoxBlocca->hide();
    CheckBoxAperturaAuto = casella(u"CheckBoxAperturaAuto"_s, u"Apertura auto"_s, this);
    CheckBoxMaxLunghezza = casella(u"CheckBoxMaxLunghezza"_s, u"Max lunghezza righe"_s, this);

    auto* pannello = new PannelloPulsanti(this);
    ButtonOk = pulsante(u"ButtonOk"_s, u"OK"_s, pannello);
    ButtonAnnulla = pulsante(u"ButtonAnnulla"_s, u"Annulla"_s, pannello);
    pannello->righe()->addWidget(Label1);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(ButtonOk);
    pannello->righe()->addWidget(ButtonAnnulla);

    auto* comandi = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonLeggi, ButtonSalva, ButtonAllinea,
                                                      ButtonCopia, ButtonIncolla})
        comandi->addWidget(w);
    comandi->addStretch(1);
    auto* opzioni = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{CheckBoxMantieni, CheckBoxRipartisci, CheckBoxBlocca,
                                         CheckBoxAperturaAuto, CheckBoxMaxLunghezza})
        opzioni->addWidget(w);
    opzioni->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(comandi);
    layout->addWidget(Memo1, 1);
    layout->addLayout(opzioni);
    layout->addWidget(pannello);

    m_contratto =
        new ContrattoFinestra(this, u"FormFtDesc"_s, ContrattoFinestra::Tipo::Ridimensionabile);
    m_contratto->setLarghezzaMinima(354);

    scegliFile = [this](const QString& cartella, bool salva) {
        return salva ? QFileDialog::getSaveFileName(this, QString(), cartella, filtroTesti)
                     : QFileDialog::getOpenFileName(this, QString(), cartella, filtroTesti);
    };

    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        m_confermato = true;
        statoNote().Memo1 = righe();
        accept();
    });
    connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonLeggi, &QPushButton::clicked, this, [this] {
        const QString scelto = scegliFile(
            base::CartellaDiFileODati(base::cartelle().CartellaScambio, statoNote().ultimoFile),
            false);
        if (!scelto.isEmpty())
            (void)leggiFile(scelto);
    });
    connect(ButtonSalva, &QPushButton::clicked, this, [this] {
        const QString scelto = scegliFile(
            base::CartellaDiFileODati(base::cartelle().CartellaScambio, statoNote().ultimoFile),
            true);
        if (!scelto.isEmpty())
            (void)salvaFile(scelto);
    });
    connect(ButtonAllinea, &QPushButton::clicked, this, &TFormFtDesc::Allinea);
    connect(ButtonCopia, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(Memo1->toPlainText()); });
    connect(ButtonIncolla, &QPushButton::clicked, this,
            [this] { Memo1->setPlainText(QGuiApplication::clipboard()->text()); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TFormFtDesc::aggiornaContatore);
    connect(CheckBoxMantieni, &QCheckBox::toggled, this, &TFormFtDesc::aggiornaOpzioni);
    connect(CheckBoxRipartisci, &QCheckBox::toggled, this, &TFormFtDesc::aggiornaOpzioni);

    resize(600, 400);
    aggiornaOpzioni();
}

bool TFormFtDesc::leggiFile(const QString& percorso)
{
    QStringList righe;
    if (!platform::readTextLines(percorso, righe))
        return false;
    Memo1->setPlainText(righe.join(u'\n'));
    statoNote().ultimoFile = percorso;
    return true;
}

bool TFormFtDesc::salvaFile(const QString& percorso)
{
    const QString nome = base::AggiungiEstensione(percorso, u"txt"_s);
    if (!platform::writeTextLines(nome, righe()))
        return false;
    statoNote().ultimoFile = nome;
    return true;
}

void TFormFtDesc::Allinea()
{
    Memo1->setPlainText(AllineaTesto(righe()));
}

void TFormFtDesc::showEvent(QShowEvent* event)
{
    m_confermato = false;
    Memo1->setPlainText(statoNote().Memo1.join(u'\n'));
    QDialog::showEvent(event);
    aggiornaContatore();
}

void TFormFtDesc::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    aggiornaContatore();
}

QStringList TFormFtDesc::righe() const
{
    const QString testo = Memo1->toPlainText();
    if (testo.isEmpty())
        return {};
    QStringList r = testo.split(u'\n');
    if (testo.endsWith(u'\n'))
        r.removeLast();
    return r;
}

void TFormFtDesc::aggiornaContatore()
{
    Label1->setText(TestoContatoreNote(int(righe().size()), int(Memo1->toPlainText().size())));
}

void TFormFtDesc::aggiornaOpzioni()
{
    const bool mantieni = CheckBoxMantieni->isChecked();
    Memo1->setLineWrapMode(mantieni ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    CheckBoxRipartisci->setVisible(!mantieni);
    if (mantieni || CheckBoxRipartisci->isChecked())
        CheckBoxBlocca->setVisible(true);
    aggiornaContatore();
}

}  // namespace shell::ui

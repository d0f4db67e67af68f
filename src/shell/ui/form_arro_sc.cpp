#include "shell/ui/form_arro_sc.h"

#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/entry_point.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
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

const QString esempioIniziale = u"1263,4264"_s;

// Enter, blank or Tab in the example recompute it; a click on the result does too.
class FiltroEsempio : public QObject {
public:
    FiltroEsempio(TFormArroSc* dialogo) : QObject(dialogo), m_dialogo(dialogo) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent*>(evento)->key();
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter || tasto == Qt::Key_Space ||
                tasto == Qt::Key_Tab)
                m_dialogo->EsempioArrotondamento();
        } else if (evento->type() == QEvent::MouseButtonPress) {
            m_dialogo->EsempioArrotondamento();
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    TFormArroSc* m_dialogo;
};

}  // namespace

TFormArroSc::TFormArroSc(const QString& nomeCampo, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormArroSc"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Arrotondamento: "_s) + nomeCampo));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    SpeedButtonInteri = new QPushButton(traduci(u"Interi"_s), this);
    SpeedButtonInteri->setObjectName(u"SpeedButtonInteri"_s);
    SpeedButtonDecimali = new QPushButton(traduci(u"Decimali"_s), this);
    SpeedButtonDecimali->setObjectName(u"SpeedButtonDecimali"_s);
    auto* pagineGruppo = new QButtonGroup(this);
    for (QPushButton* b : {SpeedButtonInteri, SpeedButtonDecimali}) {
        b->setCheckable(true);
        b->setAutoDefault(false);
        pagineGruppo->addButton(b);
    }

    auto* paginaInteri = new QWidget;
    RadioGroup1_CifreInt = new GruppoRadio(QString(), paginaInteri);
    RadioGroup1_CifreInt->setObjectName(u"RadioGroup1_CifreInt"_s);
    RadioGroup1_CifreInt->setVoci(vociCifreIntere());
    Label2 = new QLabel(traduci(u"Arrotondare esattamente di"_s), paginaInteri);
    Label2->setObjectName(u"Label2"_s);
    Edit1 = new QLineEdit(paginaInteri);
    Edit1->setObjectName(u"Edit1"_s);
    RadioGroup4 = new GruppoRadio(QString(), paginaInteri);
    RadioGroup4->setObjectName(u"RadioGroup4"_s);
    auto* layoutInteri = new QGridLayout(paginaInteri);
    layoutInteri->addWidget(RadioGroup1_CifreInt, 0, 0, 3, 1);
    layoutInteri->addWidget(RadioGroup4, 0, 1);
    layoutInteri->addWidget(Label2, 1, 1);
    layoutInteri->addWidget(Edit1, 2, 1);

    auto* paginaDecimali = new QWidget;
    RadioGroup2_CifreDec = new GruppoRadio(u" Cifre "_s, paginaDecimali);
    RadioGroup2_CifreDec->setObjectName(u"RadioGroup2_CifreDec"_s);
    RadioGroup2_CifreDec->setVoci(vociCifreDecimali());
    RadioGroup3_VisDec = new GruppoRadio(u" Visualizzare le cifre decimali "_s, paginaDecimali);
    RadioGroup3_VisDec->setObjectName(u"RadioGroup3_VisDec"_s);
    auto* layoutDecimali = new QHBoxLayout(paginaDecimali);
    layoutDecimali->addWidget(RadioGroup2_CifreDec);
    layoutDecimali->addWidget(RadioGroup3_VisDec, 1);

    Pagine = new QStackedWidget(this);
    Pagine->setObjectName(u"Pagine"_s);
    Pagine->addWidget(paginaInteri);
    Pagine->addWidget(paginaDecimali);

    auto* etichettaEsempio = new QLabel(traduci(u"Esempio: il numero"_s), this);
    Edit2 = new QLineEdit(esempioIniziale, this);
    Edit2->setObjectName(u"Edit2"_s);
    auto* etichettaRisultato = new QLabel(traduci(u"risulterà"_s), this);
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(u"Edit3"_s);
    Edit3->setReadOnly(true);
    Edit3->setToolTip(traduci(u"Ricalcola"_s));
    CheckBoxDecimali = new QCheckBox(traduci(u"Utilizza i decimali"_s), this);
    CheckBoxDecimali->setObjectName(u"CheckBoxDecimali"_s);
    CheckBoxDecimali->hide();

    auto* pannello = new PannelloPulsanti(this);
    ButtonNessuno = new QPushButton(traduci(u"Nessuno"_s), pannello);
    ButtonNessuno->setObjectName(u"ButtonNessuno"_s);
    ButtonNessuno->setToolTip(traduci(u"Imposta nessun arrotondamento (intero senza punti)"_s));
    ButtonDueDecimali = new QPushButton(traduci(u"2 decimali"_s), pannello);
    ButtonDueDecimali->setObjectName(u"ButtonDueDecimali"_s);
    ButtonDueDecimali->setToolTip(traduci(u"Imposta arrotondamento con due decimali (es. 1,30)"_s));
    ButtonAiuto = new QPushButton(u"?"_s, pannello);
    ButtonAiuto->setObjectName(u"ButtonAiuto"_s);
    ButtonOk = new QPushButton(traduci(u"&OK"_s), pannello);
    ButtonOk->setObjectName(u"ButtonOk"_s);
    ButtonAnnulla = new QPushButton(traduci(u"&Annulla"_s), pannello);
    ButtonAnnulla->setObjectName(u"ButtonAnnulla"_s);
    for (QPushButton* b : {ButtonNessuno, ButtonDueDecimali, ButtonAiuto, ButtonAnnulla})
        b->setAutoDefault(false);
    ButtonOk->setDefault(true);
    pannello->righe()->addWidget(ButtonNessuno);
    pannello->righe()->addWidget(ButtonDueDecimali);
    pannello->righe()->addWidget(ButtonAiuto);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(ButtonOk);
    pannello->righe()->addWidget(ButtonAnnulla);

    auto* pagine = new QHBoxLayout;
    pagine->addWidget(SpeedButtonInteri);
    pagine->addWidget(SpeedButtonDecimali);
    pagine->addStretch(1);
    auto* esempio = new QHBoxLayout;
    esempio->addWidget(etichettaEsempio);
    esempio->addWidget(Edit2);
    esempio->addWidget(etichettaRisultato);
    esempio->addWidget(Edit3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pagine);
    layout->addWidget(Pagine, 1);
    layout->addLayout(esempio);
    layout->addWidget(CheckBoxDecimali);
    layout->addWidget(pannello);
    resize(520, 330);

    m_contratto = new ContrattoFinestra(this, u"FormArroSc"_s, ContrattoFinestra::Tipo::Fissa,
                                        u"utilita\\arrotondamenti.html"_s);
    auto* filtro = new FiltroEsempio(this);
    Edit2->installEventFilter(filtro);
    Edit3->installEventFilter(filtro);

    connect(SpeedButtonInteri, &QPushButton::clicked, this, [this] { mostraPagina(false); });
    connect(SpeedButtonDecimali, &QPushButton::clicked, this, [this] { mostraPagina(true); });
    connect(RadioGroup1_CifreInt, &GruppoRadio::indiceCambiato, this, [this] {
        aggiornaInteri();
        EsempioArrotondamento();
    });
    connect(RadioGroup4, &GruppoRadio::indiceCambiato, this, [this] { EsempioArrotondamento(); });
    connect(RadioGroup2_CifreDec, &GruppoRadio::indiceCambiato, this, [this] {
        aggiornaDecimali();
        EsempioArrotondamento();
    });
    connect(RadioGroup3_VisDec, &GruppoRadio::indiceCambiato, this,
            [this] { EsempioArrotondamento(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { EsempioArrotondamento(); });
    connect(Edit1, &QLineEdit::returnPressed, this,
            [this] { Edit1->setText(base::RiformattaNumero(Edit1->text(), 1, false)); });
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        if (!Edit1->hasFocus())
            Edit1->setText(base::RiformattaNumero(Edit1->text(), 17, false));
    });
    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        Edit1->clearFocus();
        chiudiCon(CodiceDaControlli(controlli()));
    });
    connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonNessuno, &QPushButton::clicked, this, [this] { chiudiCon(0); });
    connect(ButtonDueDecimali, &QPushButton::clicked, this, [this] { chiudiCon(12); });
    markHelpButton(ButtonAiuto);
    connect(ButtonAiuto, &QPushButton::clicked, m_contratto, &ContrattoFinestra::apriAiuto);

    impostaCodice(0);
}

void TFormArroSc::impostaCodice(int codice)
{
    ControlliArrotondamento c;
    ControlliDaCodice(codice, c);
    m_impostando = true;
    RadioGroup2_CifreDec->setIndice(c.cifreDec);
    aggiornaDecimali();
    RadioGroup3_VisDec->setIndice(c.visDec);
    RadioGroup1_CifreInt->setIndice(c.cifreInt);
    aggiornaInteri();
    RadioGroup4->setIndice(c.zeri);
    Edit1->setText(c.multiplo);
    Edit2->setText(esempioIniziale);
    m_impostando = false;
    mostraPagina(c.decimaliOk);
}

ControlliArrotondamento TFormArroSc::controlli() const
{
    ControlliArrotondamento c;
    c.decimaliOk = CheckBoxDecimali->isChecked();
    c.cifreInt = RadioGroup1_CifreInt->indice();
    c.multiplo = Edit1->text();
    c.zeri = std::max(0, RadioGroup4->indice());
    c.cifreDec = RadioGroup2_CifreDec->indice();
    c.visDec = std::max(0, RadioGroup3_VisDec->indice());
    return c;
}

void TFormArroSc::EsempioArrotondamento()
{
    if (m_impostando)
        return;
    double x = 0;
    if (!base::TestoInNumeroOk(Edit2->text(), x, 16)) {
        base::ErroreTr(u"Il numero dell'esempio è errato"_s);
        Edit3->clear();
        return;
    }
    Edit3->setText(base::FormattaNumero(CodiceDaControlli(controlli()), false, x));
}

void TFormArroSc::mostraPagina(bool decimali)
{
    CheckBoxDecimali->setChecked(decimali);
    SpeedButtonDecimali->setChecked(decimali);
    SpeedButtonInteri->setChecked(!decimali);
    Pagine->setCurrentIndex(decimali ? 1 : 0);
    EsempioArrotondamento();
}

void TFormArroSc::aggiornaInteri()
{
    const int i = RadioGroup1_CifreInt->indice();
    const bool altro = i == interoAltro;
    Label2->setVisible(altro);
    Edit1->setVisible(altro);
    RadioGroup4->setVisible(i >= 1 && i <= 4);
    const QStringList voci = vociZeri(i);
    if (voci.size() != RadioGroup4->conteggio()) {
        const bool prima = m_impostando;
        m_impostando = true;
        RadioGroup4->setVoci(voci);
        RadioGroup4->setIndice(0);
        m_impostando = prima;
    }
}

void TFormArroSc::aggiornaDecimali()
{
    const bool prima = m_impostando;
    m_impostando = true;
    RadioGroup3_VisDec->setVoci(vociVisualizzaDecimali(RadioGroup2_CifreDec->indice()));
    RadioGroup3_VisDec->setIndice(0);
    m_impostando = prima;
}

void TFormArroSc::chiudiCon(int codice)
{
    m_codiceScelto = codice;
    accept();
}

int ScegliArrotondamento(const QString& nomeCampo, int codice)
{
    return base::ui::entryPoint(
        [&] {
            TFormArroSc dialogo(nomeCampo, QApplication::activeWindow());
            dialogo.impostaCodice(codice);
            if (dialogo.exec() != QDialog::Accepted)
                return codice;
            return dialogo.codiceScelto();
        },
        codice);
}

}  // namespace shell::ui

/*
 * A dialog that builds a payment-term code from radio groups, spin boxes and a check box, and
 * previews the due dates the code gives from a chosen date. Calcola packs the choices into a
 * SceltaCodiceScadenze and writes the number CodiceDaScelte returns into Edit1. Every change to
 * Edit1's text, whether typed or set by Calcola, runs aggiornaVisibili and then aggiornaProva, so
 * the trial box, the "Riporta" button and the preview always follow the code box. A change of the
 * trial date reruns only the preview. CreaCodiceScadenze runs the dialog modally and returns the
 * trimmed code only when returning is allowed and "Riporta" closed the dialog.
 */
#include "docstore/ui/form_crea_sc.h"

#include "base/date.h"
#include "base/routine_varie.h"
#include "base/ui/campo_data.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "docstore/codici_scadenze.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace docstore::ui {

using shell::ui::GruppoRadio;

TFormCreaSc::TFormCreaSc(bool puoRitornare, QWidget* parent)
    : QDialog(parent), m_puoRitornare(puoRitornare)
{
    setObjectName(u"FormCreaSc"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Crea codice scadenze"_s));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Index 0 ("Con scadenza") keeps Panel2 with all the instalment choices visible; any other
    // index hides it, through the connection made further down.
    m_radioGroup1 = new GruppoRadio(QString(), this);
    m_radioGroup1->setObjectName(u"RadioGroup1"_s);
    m_radioGroup1->setVoci({u"Con scadenza"_s, u"Nessuna scadenza"_s});
    m_radioGroup1->setColonne(2);

    m_panel2 = new QWidget(this);
    m_panel2->setObjectName(u"Panel2"_s);
    m_spinEdit1 = base::ui::makeSpinBox(m_panel2, u"SpinEdit1"_s, 0, 90, 1);
    m_radioGroupMese = new GruppoRadio(QString(), m_panel2);
    m_radioGroupMese->setObjectName(u"RadioGroup_Mese"_s);
    m_radioGroupMese->setVoci({u"data fattura"_s, u"fine mese"_s, u"15 del mese"_s});
    m_radioGroup3 = new GruppoRadio(u" Rata di giorni: "_s, m_panel2);
    m_radioGroup3->setObjectName(u"RadioGroup3"_s);
    m_radioGroup3->setVoci(
        {u"30"_s, u"45"_s, u"60"_s, u"75"_s, u"90"_s, u"105"_s, u"120"_s, u"135"_s, u"150"_s});
    m_radioGroup3->setColonne(3);
    m_radioGroup4 = new GruppoRadio(u" Saltare le rate "_s, m_panel2);
    m_radioGroup4->setObjectName(u"RadioGroup4"_s);
    m_radioGroup4->setVoci({u"nessuna"_s, u"1 (es. 60)"_s, u"1+2 (es. 90)"_s, u"1+2+3 (es. 120)"_s,
                            u"1+...+4 (es. 150)"_s, u"1+...+5 (es. 180)"_s, u"1+...+6 (es. 210)"_s,
                            u"1+...+7 (es. 240)"_s});
    m_radioGroup4->setColonne(2);
    // The extra days are the code's digits above the hundred-thousands, at most 15.
    m_spinEdit2 = base::ui::makeSpinBox(m_panel2, u"SpinEdit2"_s, 0, 15, 0);
    m_checkBox1 = base::ui::makeCheckBox(m_panel2, u"CheckBox1"_s, u"Anticipate"_s);
    auto* pannello = new QGridLayout(m_panel2);
    pannello->setContentsMargins(0, 0, 0, 0);
    auto* rate = new QHBoxLayout;
    rate->addWidget(new QLabel(u"Numero di rate"_s, m_panel2));
    rate->addWidget(m_spinEdit1);
    rate->addStretch(1);
    pannello->addLayout(rate, 0, 0);
    pannello->addWidget(m_radioGroupMese, 1, 0);
    pannello->addWidget(m_radioGroup3, 2, 0);
    pannello->addWidget(m_radioGroup4, 0, 1, 3, 1);
    auto* giorni = new QHBoxLayout;
    giorni->addWidget(new QLabel(u"Giorni aggiuntivi su ogni rata "_s, m_panel2));
    giorni->addWidget(m_spinEdit2);
    giorni->addSpacing(20);
    giorni->addWidget(m_checkBox1);
    giorni->addStretch(1);
    pannello->addLayout(giorni, 3, 0, 1, 2);

    m_edit1 = new QLineEdit(this);
    m_edit1->setObjectName(u"Edit1"_s);
    m_edit1->setToolTip(u"Codice Scadenza"_s);

    m_groupBox1 = new QGroupBox(u" Prova "_s, this);
    m_groupBox1->setObjectName(u"GroupBox1"_s);
    m_dateTimePicker1 = new base::ui::CampoData(m_groupBox1);
    m_dateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    m_label5 = new QLabel(m_groupBox1);
    m_label5->setObjectName(u"Label5"_s);
    m_label5->setWordWrap(true);
    m_label5->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* prova = new QGridLayout(m_groupBox1);
    prova->addWidget(new QLabel(u"dalla data"_s, m_groupBox1), 0, 0);
    prova->addWidget(m_dateTimePicker1, 0, 1);
    prova->addWidget(new QLabel(u"vengono generate le seguenti scadenze:"_s, m_groupBox1), 0, 2);
    prova->setColumnStretch(2, 1);
    prova->addWidget(m_label5, 1, 0, 1, 3);

    auto* pulsanti = new shell::ui::PannelloPulsanti(this);
    m_calcola = base::ui::makeButton(pulsanti, u"BitBtnCalcola"_s, u"&Calcola"_s);
    m_riporta = base::ui::makeButton(pulsanti, u"BitBtnRiporta"_s, u"&Riporta"_s);
    m_fine = base::ui::makeButton(pulsanti, u"BitBtnFine"_s, u"&Fine"_s);
    m_help = shell::ui::helpButton(this, u"BitBtnHelp"_s);
    m_calcola->setDefault(true);
    pulsanti->righe()->addWidget(m_help);
    pulsanti->righe()->addStretch(1);
    pulsanti->righe()->addWidget(m_calcola);
    pulsanti->righe()->addWidget(m_riporta);
    pulsanti->righe()->addWidget(m_fine);

    // The code box has no caption of its own: its hint names it.
    auto* codice = new QHBoxLayout;
    codice->addWidget(m_edit1);
    codice->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_radioGroup1);
    layout->addWidget(m_panel2);
    layout->addLayout(codice);
    layout->addWidget(m_groupBox1, 1);
    layout->addWidget(pulsanti);

    m_contratto = new shell::ui::ContrattoFinestra(this, u"FormCreaSc"_s,
                                                   shell::ui::ContrattoFinestra::Tipo::Fissa,
                                                   u"utilita\\codici_scadenze.html"_s);

    // These indices are set before the connections, so no handler runs yet; Panel2 starts visible,
    // which agrees with index 0.
    m_radioGroup1->setIndice(0);
    m_radioGroupMese->setIndice(0);
    m_radioGroup3->setIndice(0);
    m_radioGroup4->setIndice(0);
    // The working date seeds the trial date; when it does not convert to a valid date-time,
    // today's date is used instead.
    const QDateTime lavoro = base::fromDataOra(base::DataLavoro());
    m_dateTimePicker1->setDate(lavoro.isValid() ? lavoro.date() : QDate::currentDate());

    connect(m_radioGroup1, &GruppoRadio::indiceCambiato, this,
            [this](int i) { m_panel2->setVisible(i == 0); });
    connect(m_calcola, &QPushButton::clicked, this, &TFormCreaSc::Calcola);
    connect(m_dateTimePicker1, &QDateEdit::dateChanged, this, [this] { aggiornaProva(); });
    // textChanged fires both for typing and for Calcola's setText, so this one handler keeps
    // visibility and preview in step with the code.
    connect(m_edit1, &QLineEdit::textChanged, this, [this] {
        aggiornaVisibili();
        aggiornaProva();
    });
    // m_riportato tells CreaCodiceScadenze that the dialog was accepted through "Riporta".
    connect(m_riporta, &QPushButton::clicked, this, [this] {
        m_riportato = true;
        accept();
    });
    connect(m_fine, &QPushButton::clicked, this, &QDialog::reject);
    // Edit1 starts empty, so this call hides the trial box and "Riporta" before the dialog is
    // first shown.
    aggiornaVisibili();
    m_spinEdit1->setFocus();
}

QString TFormCreaSc::codice() const
{
    return m_edit1->text().trimmed();
}

// Each index is floored at 0, so an index below zero counts as the first choice of its group.
// Writing the result into Edit1 triggers the textChanged handler, which refreshes the preview.
void TFormCreaSc::Calcola()
{
    SceltaCodiceScadenze s;
    s.conScadenza = m_radioGroup1->indice() == 0;
    s.rate = m_spinEdit1->value();
    s.regolaGiorno = std::max(0, m_radioGroupMese->indice());
    s.intervallo = std::max(0, m_radioGroup3->indice());
    s.rateSaltate = std::max(0, m_radioGroup4->indice());
    s.giorniAggiunti = m_spinEdit2->value();
    s.anticipate = m_checkBox1->isChecked();
    m_edit1->setText(QString::number(CodiceDaScelte(s)));
}

// Text that is empty or not an integer, such as "abc", leaves ok false and clears the preview. A
// number such as "30" is expanded from the trial date's day, month and year.
void TFormCreaSc::aggiornaProva()
{
    bool ok = false;
    const int c = m_edit1->text().trimmed().toInt(&ok);
    const QDate d = m_dateTimePicker1->date();
    m_label5->setText(ok ? TestoScadenzeCodice(d.day(), d.month(), d.year(), 0, 240, c)
                         : QString());
}

// "Riporta" appears only when the dialog may return a value and the box holds a code. A code made
// only of spaces counts as no code.
void TFormCreaSc::aggiornaVisibili()
{
    const bool codice = !m_edit1->text().trimmed().isEmpty();
    m_groupBox1->setVisible(codice);
    m_riporta->setVisible(m_puoRitornare && codice);
}

// Cancelling, "Fine", a dialog that may not return, or one closed without "Riporta" all give back
// iniziale unchanged. iniziale is also handed to base::ui::entryPoint together with the lambda.
QString CreaCodiceScadenze(const QString& iniziale, bool puoRitornare)
{
    return base::ui::entryPoint(
        [&] {
            TFormCreaSc dialogo(puoRitornare, QApplication::activeWindow());
            if (dialogo.exec() == QDialog::Accepted && puoRitornare && dialogo.riportato())
                return dialogo.codice();
            return iniziale;
        },
        iniziale);
}

}  // namespace docstore::ui

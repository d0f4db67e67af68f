/*
 * Computes an Italian fiscal code from surname, name, sex, birth date and a four-character town
 * code, and writes it into the element in the record editor. Any change to those inputs runs
 * aggiorna, which shows codice()'s result in the bold label. "Cerca" fills the town and its code
 * from the municipalities table lookup, and "Riporta" writes the code through
 * ScriviCodiceFiscaleInser, closing the dialog only when that succeeds.
 */
#include "archive/ui/form_cod_fis.h"

#include "archive/controlli_fiscali.h"
#include "archive/inserimento_vista.h"
#include "archive/ui/form_agg_cap.h"
#include "base/messaggi.h"
#include "base/ui/campo_data.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "shell/ui/contratto_finestra.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace archive::ui {

namespace {

QLineEdit* campo(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* e = new QLineEdit(testo, parent);
    e->setObjectName(nome);
    return e;
}

}  // namespace

TFormCodFis::TFormCodFis(const QString& cognome, const QString& nome, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"FormCodFis"_s);
    setWindowTitle(u"Calcolo Codice Fiscale"_s);
    auto* colonna = new QVBoxLayout(this);
    auto* modulo = new QFormLayout;
    m_cognome = campo(this, u"Edit_Cognome"_s, cognome);
    m_nome = campo(this, u"Edit_Nome"_s, nome);
    modulo->addRow(u"Cognome"_s, m_cognome);
    modulo->addRow(u"Nome"_s, m_nome);

    auto* sesso = new QHBoxLayout;
    m_maschio = new QRadioButton(u"Maschio"_s, this);
    m_maschio->setObjectName(u"RadioButton_M"_s);
    // One button starts checked, so codice() always has a sex to use.
    m_maschio->setChecked(true);
    m_femmina = new QRadioButton(u"Femmina"_s, this);
    m_femmina->setObjectName(u"RadioButton_F"_s);
    sesso->addWidget(m_maschio);
    sesso->addWidget(m_femmina);
    sesso->addStretch();
    modulo->addRow(u"Sesso"_s, sesso);

    m_nascita = new base::ui::CampoData(QDate(1980, 1, 1), this);
    m_nascita->setObjectName(u"DateEdit_Nascita"_s);
    modulo->addRow(u"Data di nascita"_s, m_nascita);

    auto* luogo = new QHBoxLayout;
    m_comune = campo(this, u"Edit_Comune"_s, QString());
    QPushButton* cerca = base::ui::makeButton(this, u"Button_Comune"_s, u"Cerca"_s);
    cerca->setToolTip(u"Cerca il codice del comune nella tabella dei comuni"_s);
    luogo->addWidget(m_comune, 1);
    luogo->addWidget(cerca);
    modulo->addRow(u"Comune di nascita"_s, luogo);
    m_codiceComune = campo(this, u"Edit_CodCom"_s, QString());
    m_codiceComune->setMaxLength(4);
    m_codiceComune->setToolTip(u"Codice del comune, o dello stato estero, di nascita"_s);
    modulo->addRow(u"Codice comune"_s, m_codiceComune);
    m_codice = new QLabel(this);
    m_codice->setObjectName(u"Label_CodFis"_s);
    // Selectable so the computed code can be copied by hand.
    m_codice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont grassetto = m_codice->font();
    grassetto.setBold(true);
    m_codice->setFont(grassetto);
    modulo->addRow(u"Codice Fiscale"_s, m_codice);
    colonna->addLayout(modulo);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    const base::ui::OkCancelButtons b = base::ui::addOkCancel(
        pulsanti, this,
        {.okName = u"BitBtn_Riporta"_s, .cancelName = u"BitBtn_Annulla"_s, .okText = u"Riporta"_s});
    b.ok->setToolTip(u"Riporta il codice fiscale nella scheda"_s);
    colonna->addLayout(pulsanti);

    connect(cerca, &QPushButton::clicked, this, [this] { cercaComune(); });
    connect(b.ok, &QPushButton::clicked, this, [this] { riporta(); });
    connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : {m_cognome, m_nome, m_codiceComune})
        connect(e, &QLineEdit::textChanged, this, &TFormCodFis::aggiorna);
    // Only the female button is watched: the two buttons share a parent and are exclusive, so
    // every switch toggles m_femmina one way or the other.
    connect(m_femmina, &QRadioButton::toggled, this, &TFormCodFis::aggiorna);
    connect(m_nascita, &QDateEdit::dateChanged, this, &TFormCodFis::aggiorna);
    // Computed once up front, so names passed in show their result before any edit.
    aggiorna();
    new shell::ui::ContrattoFinestra(this, u"FormCodFis"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
}

QString TFormCodFis::codice() const
{
    return CalcolaCodiceFiscale(m_cognome->text(), m_nome->text(), m_femmina->isChecked(),
                                m_nascita->date(), m_codiceComune->text());
}

// CercaComune leaves its finding in statoAggCap(); setting the code field fires textChanged, so
// the label is recomputed with it. A town not in the table leaves both fields as they were.
void TFormCodFis::cercaComune()
{
    base::ui::entryPoint([this] {
        if (!CercaComune(m_comune->text(), 0, false)) {
            base::AvvisoTr(u"Comune non trovato nella tabella dei codici dei comuni"_s);
            return;
        }
        m_comune->setText(statoAggCap().ComuneTrovato.trimmed());
        m_codiceComune->setText(statoAggCap().CapTrovato.trimmed());
    });
}

void TFormCodFis::aggiorna()
{
    m_codice->setText(codice());
}

// Every failure keeps the dialog open: an empty code shows an error, and a failed write simply
// does not accept.
void TFormCodFis::riporta()
{
    base::ui::entryPoint([this] {
        const QString c = codice();
        if (c.isEmpty()) {
            base::ErroreTr(u"Dati insufficienti per calcolare il codice fiscale"_s);
            return;
        }
        if (ScriviCodiceFiscaleInser(c))
            accept();
    });
}

// Surname and name come from the element being edited; the result is true only when riporta
// accepted, that is after a successful write.
bool ApriCodiceFiscaleInser(QWidget* parent)
{
    return base::ui::entryPoint(
        [&] {
            const auto [cognome, nome] = NomeCodiceFiscaleInser();
            TFormCodFis finestra(cognome, nome, parent);
            return finestra.exec() == QDialog::Accepted;
        },
        false, u"ApriCodiceFiscaleInser"_s);
}

}  // namespace archive::ui

/*
 * Shows the firm's electronic-invoice settings as groups of captioned fields, reads them from the
 * settings file and writes them back on save. The constructor builds every widget first and only
 * then fills it, so mostra can rely on each field existing. Text fields are kept in m_testi by
 * code, while four codes get a list or a tick box instead. dati() turns the widgets back into a
 * DatiDittaFE, and salva writes it and closes the dialog. When modifica is false, everything is
 * read-only and Salva stays disabled.
 */
#include "docprint/ui/form_ditta_fe.h"

#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"
#include "docprint/codici_fe.h"
#include "docprint/valori_layout.h"
#include "shell/ui/contratto_finestra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

/// The characters a value is typed with.
constexpr int LunghezzaValore = 200;

// A titled block of captions covering the codes primo to ultimo, both included; together the
// groups run from 1 to 47 without gaps.
struct Gruppo {
    const char16_t* titolo;
    int primo, ultimo;
};

// The groups follow the captions' prefixes.
const Gruppo gruppi[] = {
    {u" Soggetto che Trasmette ", 1, 4},
    {u" Mittente ", 5, 18},
    {u" Mittente - Iscrizione REA ", 19, 23},
    {u" Mittente - Altri dati ", 24, 33},
    {u" Partita non Residente - Stabile Organizzazione ", 34, 39},
    {u" Rappresentante Fiscale ", 40, 47},
};

// Country codes a new firm starts from.
bool paeseItalia(int codice)
{
    // Codes 1, 5 and 18 are the ones that start as "IT" when the file leaves them blank.
    return codice == 1 || codice == 5 || codice == 18;
}

// Reads a list position stored as text, falling back to 0 for anything that is not a whole number
// within 0..massimo. For example, " 7 " with massimo 18 gives 7, while "19" or "abc" gives 0.
int indice(const QString& t, int massimo)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= massimo ? n : 0;
}

// The two-digit padding makes code 3 "Ed_DittaFE03" and code 12 "Ed_DittaFE12". rightJustified
// does not truncate, so a three-digit code would keep all three digits.
QString nomeCampo(int codice)
{
    return u"Ed_DittaFE"_s + QString::number(codice).rightJustified(2, u'0');
}

}  // namespace

// Even when the file cannot be read, the window still opens on the defaults d starts with, after
// the error has been shown. A file that reads but has a bad row is reported with that row's
// number.
TFormDittaFE::TFormDittaFE(const QString& percorso, bool modifica, QWidget* parent)
    : QDialog(parent), m_percorso(percorso), m_modifica(modifica)
{
    setObjectName(u"FormDittaFE"_s);
    new shell::ui::ContrattoFinestra(this, u"FormDittaFE"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Dati Ditta per la Fattura Elettronica"_s));
    costruisci();
    DatiDittaFE d;
    LetturaDittaFE lettura;
    if (!CaricaDatiDittaFE(m_percorso, d, &lettura))
        base::ErroreTrPiu(u"Nella lettura del file "_s, m_percorso);
    else if (lettura.datiErrati)
        base::SegnalaDatiErrati(true,
                                u"DatiDittaFE.dat riga "_s + QString::number(lettura.rigaErrata));
    mostra(d);
}

// Each code gets its widget inside its group's form, named by nomeCampo, with the caption
// NomeElettronico gives. The groups are laid in a two-column grid inside a scroll area, above the
// Salva and Annulla/Chiudi buttons.
void TFormDittaFE::costruisci()
{
    auto* radice = new QVBoxLayout(this);
    auto* area = new QScrollArea(this);
    area->setObjectName(u"ScrollBox_DittaFE"_s);
    area->setWidgetResizable(true);
    auto* interno = new QWidget(area);
    auto* griglia = new QGridLayout(interno);
    int n = 0;
    for (const Gruppo& g : gruppi) {
        auto* box = new QGroupBox(QString::fromUtf16(g.titolo), interno);
        auto* modulo = new QFormLayout(box);
        for (int codice = g.primo; codice <= g.ultimo; ++codice) {
            const QString didascalia = NomeElettronico(codice);
            QWidget* campo = nullptr;
            if (codice == codiceRegimeFiscaleFE) {
                m_regime = new QComboBox(box);
                m_regime->addItems(RegimiFiscali());
                campo = m_regime;
            } else if (codice == codiceSocioUnicoFE) {
                m_soci = new QComboBox(box);
                m_soci->addItems(SociDitta());
                campo = m_soci;
            } else if (codice == codiceLiquidazioneFE) {
                m_liquidazione = new QComboBox(box);
                m_liquidazione->addItems(StatiLiquidazione());
                campo = m_liquidazione;
            } else if (codice == codicePersonaFisicaFE) {
                m_personaFisica = new QCheckBox(box);
                campo = m_personaFisica;
            } else {
                // The text fields are the only widgets kept in m_testi; codes that get a list or a
                // tick box leave their slot null.
                auto* e = new QLineEdit(box);
                e->setMaxLength(LunghezzaValore);
                // Once a longer value from the file is brought within the limit, typing keeps
                // to it.
                connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                    // textEdited fires only on the user's typing, not on the setText in mostra. A
                    // value widened to 250 characters therefore keeps its length until an edit
                    // brings it to 200 or fewer.
                    if (t.size() <= LunghezzaValore)
                        e->setMaxLength(LunghezzaValore);
                });
                m_testi[std::size_t(codice)] = e;
                campo = e;
            }
            campo->setObjectName(nomeCampo(codice));
            modulo->addRow(didascalia, campo);
        }
        // Two columns of groups keep the window within a 768-pixel screen.
        griglia->addWidget(box, n / 2, n % 2, Qt::AlignTop);
        ++n;
    }
    // Six groups fill grid rows 0 to 2, so stretching the empty row 3 keeps them packed at the
    // top.
    griglia->setRowStretch(3, 1);
    // The long fiscal-regime names stay in the open list: the closed one need not show them
    // whole.
    for (QComboBox* c : {m_regime, m_soci, m_liquidazione}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(24);
    }
    area->setWidget(interno);
    radice->addWidget(area);

    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    const base::ui::OkCancelButtons b =
        base::ui::addOkCancel(riga, this,
                              {u"BitBtn_Salva"_s, u"BitBtn_Annulla"_s, u"Salva"_s,
                               m_modifica ? u"Annulla"_s : u"Chiudi"_s, false, true, true});
    m_salva = b.ok;
    m_annulla = b.cancel;
    radice->addLayout(riga);
    connect(m_salva, &QPushButton::clicked, this, &TFormDittaFE::salva);
    connect(m_annulla, &QPushButton::clicked, this, &QDialog::reject);
    if (!m_modifica) {
        m_salva->setEnabled(false);
        m_salva->setToolTip(u"Modifica non consentita"_s);
        m_annulla->setDefault(true);
        // The slots of codes that have no text field are null and are skipped.
        for (QLineEdit* e : m_testi) {
            if (e)
                e->setReadOnly(true);
        }
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_regime, m_soci, m_liquidazione, m_personaFisica})
            w->setEnabled(false);
    }
    // As wide as both columns and the vertical scroll bar, so no horizontal one shows, but
    // within a 1366-pixel screen.
    const QMargins m = radice->contentsMargins();
    // The width is summed from the content, the frame on both sides, the scroll bar and the layout
    // margins. A total of 850 opens at 900, and one of 1400 opens at 1340.
    const int largo = interno->sizeHint().width() + 2 * area->frameWidth() +
                      area->verticalScrollBar()->sizeHint().width() + m.left() + m.right();
    resize(std::clamp(largo, 900, 1340), 700);
}

// Widening the limit before setText keeps QLineEdit from cutting a stored value to 200 characters.
void TFormDittaFE::mostra(const DatiDittaFE& d)
{
    for (int codice = 1; codice <= valoriDittaFE; ++codice) {
        if (QLineEdit* e = m_testi[std::size_t(codice)]) {
            QString t = d.valore(codice);
            if (t.trimmed().isEmpty() && paeseItalia(codice))
                t = u"IT"_s;
            // A longer value the file holds is shown and saved whole, never cut.
            e->setMaxLength(std::max(LunghezzaValore, int(t.size())));
            e->setText(t);
        }
    }
    // The regime list accepts positions 0..18 and the partner list 0..2. Any other stored text
    // selects the first entry.
    m_regime->setCurrentIndex(indice(d.valore(codiceRegimeFiscaleFE), 18));
    m_soci->setCurrentIndex(indice(d.valore(codiceSocioUnicoFE), 2));
    // Only a stored "1" ticks or selects; any other text means the opposite.
    m_liquidazione->setCurrentIndex(d.valore(codiceLiquidazioneFE) == u"1" ? 1 : 0);
    m_personaFisica->setChecked(d.valore(codicePersonaFisicaFE) == u"1");
}

// Text is saved trimmed. currentIndex is -1 on an empty list, which std::max turns into "0". The
// two yes/no codes store "1" or an empty string, matching how mostra reads them.
DatiDittaFE TFormDittaFE::dati() const
{
    DatiDittaFE d;
    for (int codice = 1; codice <= valoriDittaFE; ++codice) {
        if (const QLineEdit* e = m_testi[std::size_t(codice)])
            d.imposta(codice, e->text().trimmed());
    }
    d.imposta(codiceRegimeFiscaleFE, QString::number(std::max(0, m_regime->currentIndex())));
    d.imposta(codiceSocioUnicoFE, QString::number(std::max(0, m_soci->currentIndex())));
    d.imposta(codiceLiquidazioneFE, m_liquidazione->currentIndex() == 1 ? u"1"_s : QString());
    d.imposta(codicePersonaFisicaFE, m_personaFisica->isChecked() ? u"1"_s : QString());
    return d;
}

// When saving fails, the window stays open with the user's values, so they can try again or
// cancel.
void TFormDittaFE::salva()
{
    if (!m_modifica)
        return;
    if (!SalvaDatiDittaFE(m_percorso, dati())) {
        base::ErroreTrPiu(u"Errore nel salvataggio di "_s, m_percorso);
        return;
    }
    m_salvato = true;
    accept();
}

// Exceptions thrown while building, loading or running the window become an error message and
// count as not saved.
bool ApriDatiDittaFE(const QString& percorso, bool modifica)
{
    try {
        TFormDittaFE f(percorso, modifica);
        f.exec();
        return f.salvato();
    } catch (const std::exception& e) {
        base::ErroreTrPiu(u"Errore "_s, QString::fromLocal8Bit(e.what()));
        return false;
    }
}

}  // namespace docprint::ui

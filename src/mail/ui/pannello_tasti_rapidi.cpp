/*
 * Builds a group of five rapid keys, each paired with a small "..." selector, and keeps the keys'
 * names and files in m_tasti. imposta fills the captions and tooltips from saved keys, and file()
 * reads the tooltip back as the key's file. A click on a key emits premuto with its index. A click
 * on a selector runs scegli through entryPoint. scegli first asks for a saved mail through
 * ScegliModelloEmail, then for the key's name, and updates the button and m_tasti together only
 * when the name dialog is accepted.
 */
#include "mail/ui/pannello_tasti_rapidi.h"

#include "base/nomi_file.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "mail/composizione_email.h"
#include "report/scelta_file.h"
#include "shell/ui/form_leggi_str.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace mail::ui {

PannelloTastiRapidi::PannelloTastiRapidi(QWidget* parent)
    : QGroupBox(base::TraduciFrase(u"Tasti di lettura rapidi"_s), parent)
{
    setObjectName(u"GroupBox_Rapid"_s);
    auto* gr = new QHBoxLayout(this);
    // Index i runs 0–4 in both arrays and in the numbered object names Button_Rapid1..5 and
    // Button_Sel1..5. The lambdas capture i by value, so each button reports its own index.
    for (int i = 0; i < 5; ++i) {
        auto* r = base::ui::makeButton(this, u"Button_Rapid"_s + QString::number(i + 1), QString());
        auto* s = base::ui::makeButton(this, u"Button_Sel"_s + QString::number(i + 1), u"..."_s);
        s->setMaximumWidth(28);
        s->setToolTip(base::TraduciFrase(u"Sceglie il testo del tasto"_s));
        // A stretch of 1 gives the key the spare width, while the selector stays at most 28 px
        // wide.
        gr->addWidget(r, 1);
        gr->addWidget(s);
        m_rapidi[std::size_t(i)] = r;
        m_selettori[std::size_t(i)] = s;
        connect(r, &QPushButton::clicked, this, [this, i] { emit premuto(i); });
        connect(s, &QPushButton::clicked, this,
                [this, i] { base::ui::entryPoint([&] { scegli(i); }); });
    }
}

// Copies tasti first, then reads m_tasti[i] for each of the five buttons, so tasti must hold at
// least five entries.
void PannelloTastiRapidi::imposta(const TastiRapidi& tasti)
{
    m_tasti = tasti;
    for (std::size_t i = 0; i < m_rapidi.size(); ++i) {
        m_rapidi[i]->setText(m_tasti[i].nome);
        m_rapidi[i]->setToolTip(m_tasti[i].file);
    }
}

void PannelloTastiRapidi::consentiScelta(bool consenti)
{
    for (QPushButton* s : m_selettori)
        s->setEnabled(consenti);
}

// The tooltip is the only place the widget keeps a key's file. indice is not checked and must be
// 0–4.
QString PannelloTastiRapidi::file(int indice) const
{
    return m_rapidi[std::size_t(indice)]->toolTip();
}

bool ScegliModelloEmail(const QString& titolo, bool salva)
{
    return report::ScegliFile(titolo, QString(), QString(), CartellaModelliEmail(), u"Tem"_s,
                              FiltroModelliEmail(), QString(), QString(), salva, false);
}

void PannelloTastiRapidi::scegli(int indice)
{
    // Opens the chooser with salva false. A cancelled choice leaves the key untouched.
    if (!ScegliModelloEmail(base::TraduciFrase(u"Leggere il testo da ..."_s), false))
        return;
    const QString file = report::statoSceltaFile().FileScelto;
    QPushButton* tasto = m_rapidi[std::size_t(indice)];
    // A caption longer than 3 characters is offered again as the name. Otherwise, for example with
    // an empty caption, NomeBaseFile(file) is proposed.
    const QString predefinito = tasto->text().size() > 3 ? tasto->text() : base::NomeBaseFile(file);
    // Only OK changes the key: "Annulla" leaves its name and file as they were.
    shell::ui::TFormLeggiStr domanda(window());
    domanda.preparaTesto(u"Nome \"Tasto Rapido\""_s, base::TraduciFrase(u"Nome da dare al tasto"_s),
                         predefinito, false);
    if (domanda.exec() != QDialog::Accepted)
        return;
    const QString nome = domanda.testoScelto(false);
    tasto->setText(nome);
    // A blank name clears the tooltip, so file() then returns empty and m_tasti records no file.
    // m_tasti reads the tooltip back, so it always agrees with the button.
    tasto->setToolTip(nome.trimmed().isEmpty() ? QString() : file);
    m_tasti[std::size_t(indice)] = {tasto->toolTip(), nome};
}

}  // namespace mail::ui

/*
 * Lets the record editor resolve a typed town. ScegliComuneInser takes a direct match of the
 * municipality file at once. Otherwise it asks for the candidates and, if there are any, opens
 * TFormScegliComune. That dialog lists one row per candidate, in the order given, and scelto()
 * maps the current row back to its entry. The caller gets true only with an entry whose trovato is
 * set.
 */
#include "archive/ui/form_scegli_comune.h"

#include "archive/elabora_cella.h"
#include "base/routine_varie.h"
#include "base/ui/controlli_comuni.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace archive::ui {

// The candidates are kept so that list row i matches m_comuni[i], which scelto relies on.
TFormScegliComune::TFormScegliComune(const std::vector<RisultatoComune>& comuni, QWidget* parent)
    : QDialog(parent), m_comuni(comuni)
{
    setObjectName(u"FormScegliComune"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Scegli il comune"_s));
    auto* colonna = new QVBoxLayout(this);
    m_ListaComuni = new QListWidget(this);
    m_ListaComuni->setObjectName(u"ListaComuni"_s);
    for (const RisultatoComune& c : m_comuni)
        m_ListaComuni->addItem(c.ComuneTrovato + u"  ("_s + c.ProvinciaTrovata + u")  "_s +
                               c.CapTrovato);
    // The first row starts current, so OK alone confirms the first town; on an empty list the row
    // stays -1.
    m_ListaComuni->setCurrentRow(0);
    colonna->addWidget(m_ListaComuni, 1);
    auto* riga = new QHBoxLayout;
    colonna->addLayout(riga);
    riga->addStretch();
    const base::ui::OkCancelButtons ok = base::ui::addOkCancel(
        riga, this, {.okName = u"BitBtn1"_s, .cancelName = u"BitBtn2"_s, .okText = u"&OK"_s});
    connect(ok.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ok.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Double-click or Enter on a row accepts, just like OK.
    connect(m_ListaComuni, &QListWidget::itemActivated, this, &QDialog::accept);
    resize(420, 360);
}

RisultatoComune TFormScegliComune::scelto() const
{
    const int r = m_ListaComuni->currentRow();
    // With no current row, or a row past the list, the default result is returned with trovato
    // false.
    if (r < 0 || std::size_t(r) >= m_comuni.size())
        return {};
    return m_comuni[std::size_t(r)];
}

bool ScegliComuneInser(const QString& comune, RisultatoComune& risultato)
{
    risultato = CercaComuneFile(comune, 1);
    if (risultato.trovato)
        return true;
    const std::vector<RisultatoComune> candidati = ComuniCandidati(comune, 1);
    if (candidati.empty())
        return false;
    TFormScegliComune finestra(candidati, QApplication::activeWindow());
    if (finestra.exec() != QDialog::Accepted)
        return false;
    risultato = finestra.scelto();
    // The chosen entry's own trovato decides, so a candidate without it counts as no choice.
    return risultato.trovato;
}

}  // namespace archive::ui

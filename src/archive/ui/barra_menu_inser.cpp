/*
 * Builds the record editor's menu bar: three menus whose items either repeat an editor button or
 * open a table of the archive. ripete copies a button's caption and hint once and forwards each
 * trigger to the button's click, so the button's own handler does the work. aggiorna must be
 * called whenever the buttons or the editing state change: it copies their caption, hint,
 * visibility and enabled state again and shows the table items the archive's options allow. Items
 * that change the record emit recordCambiato so the grids refresh.
 */
#include "archive/ui/barra_menu_inser.h"

#include "archive/inserimento.h"
#include "archive/inserimento_vista.h"
#include "archive/servizi_archivio.h"
#include "archive/ui/form_tab_prezzi.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace archive::ui {

// m_pulsanti keeps the button pointers for aggiorna; each must be non-null, since ripete reads its
// text at once.
BarraMenuInser::BarraMenuInser(const Pulsanti& pulsanti, QWidget* parent)
    : QMenuBar(parent), m_pulsanti(pulsanti)
{
    setObjectName(u"MainMenu1"_s);
    QMenu* archivio = addMenu(u"&Archivio"_s);
    archivio->setObjectName(u"Archivio1"_s);
    m_Salva1 = ripete(archivio, u"Salva1"_s, pulsanti.salva);
    m_Duplica1 = ripete(archivio, u"Duplica1"_s, pulsanti.duplica);
    archivio->addSeparator();
    QAction* chiudi = archivio->addAction(u"Chiudi"_s);
    chiudi->setObjectName(u"Chiudi1"_s);
    // Connected to parent, so this item closes the window hosting the menu bar, not the bar
    // itself.
    connect(chiudi, &QAction::triggered, parent, &QWidget::close);

    QMenu* visualizza = addMenu(u"&Visualizza"_s);
    visualizza->setObjectName(u"Visualizza1"_s);
    m_VisualizzaNote1 = ripete(visualizza, u"VisualizzaNote1"_s, pulsanti.note);
    // The notes item keeps its own caption instead of the button's; aggiorna skips it when copying
    // texts, so this caption stays.
    m_VisualizzaNote1->setText(u"Visualizza Note"_s);
    m_VisualizzaGriglia1 = voce(visualizza, u"VisualizzaGriglia1"_s, u"Visualizza Griglia"_s,
                                u"Visualizza la Tabella Prezzi x Quantità"_s);
    connect(m_VisualizzaGriglia1, &QAction::triggered, this, [this] {
        // recordCambiato is emitted only when ApriTabellaPrezziInser returns true.
        if (ApriTabellaPrezziInser(parentWidget()))
            emit recordCambiato();
    });
    m_VisualizzaVuoti1 = voce(visualizza, u"VisualizzaVuoti1"_s, u"Visualizza Tabella Vuoti"_s,
                              u"Visualizza la Tabella dei Vuoti"_s);
    connect(m_VisualizzaVuoti1, &QAction::triggered, this, [] {
        // The editor state is read when the item is triggered, not when it is built; the service
        // is optional, and nothing opens without it, an archive or an element.
        base::ui::entryPoint([] {
            const StatoInser& s = statoInser();
            if (const auto& apri = serviziArchivio().ApriTabellaVuotiElemento;
                apri && s.ArchivioInser && s.ElementoInser)
                apri(s.ArchivioInser, s.ElementoInser);
        });
    });

    QMenu* strumenti = addMenu(u"&Strumenti"_s);
    strumenti->setObjectName(u"Strumenti1"_s);
    // Created with no caption or hint: aggiorna takes the caption from MenuEditorInser and hides
    // the item while that caption is empty.
    m_AggiornaTabella1 = voce(strumenti, u"AggiornaTabella1"_s, QString(), QString());
    connect(m_AggiornaTabella1, &QAction::triggered, this, [this] {
        base::ui::entryPoint([] { AggiornaTabellaInser(); });
        // Emitted every time, after the entryPoint call, whatever AggiornaTabellaInser did.
        emit recordCambiato();
    });
    m_CodiceCalcolato1 = ripete(strumenti, u"CodiceCalcolato1"_s, pulsanti.codiceCalcolato);
    m_NuovoCodice1 = ripete(strumenti, u"NuovoCodice1"_s, pulsanti.nuovoCodice);
    // Menus hide item tooltips by default; this lets the hints copied from the buttons show.
    for (QMenu* m : {archivio, visualizza, strumenti})
        m->setToolTipsVisible(true);
}

QAction* BarraMenuInser::voce(QMenu* menu, const QString& nome, const QString& testo,
                              const QString& suggerimento)
{
    // QMenu::addAction makes the menu the owner of the new item.
    QAction* a = menu->addAction(testo);
    a->setObjectName(nome);
    a->setToolTip(suggerimento);
    return a;
}

QAction* BarraMenuInser::ripete(QMenu* menu, const QString& nome, QAbstractButton* pulsante)
{
    // Caption and hint are copied only here; later changes to the button reach the item only
    // through aggiorna.
    QAction* a = voce(menu, nome, pulsante->text(), pulsante->toolTip());
    connect(a, &QAction::triggered, pulsante, &QAbstractButton::click);
    return a;
}

void BarraMenuInser::aggiorna()
{
    const auto& p = m_pulsanti;
    for (auto [a, b] :
         {std::pair{m_Salva1, p.salva}, std::pair{m_Duplica1, p.duplica},
          std::pair{m_VisualizzaNote1, p.note}, std::pair{m_CodiceCalcolato1, p.codiceCalcolato},
          std::pair{m_NuovoCodice1, p.nuovoCodice}}) {
        if (a != m_VisualizzaNote1)
            a->setText(b->text());
        a->setToolTip(b->toolTip());
        // isHidden, not isVisible: a button counts as shown unless it was hidden itself, even
        // while its window is not on screen.
        a->setVisible(!b->isHidden());
        a->setEnabled(b->isEnabled());
    }
    const StatoInser& s = statoInser();
    const MenuInser m = MenuEditorInser();
    m_AggiornaTabella1->setText(m.aggiornaTabella);
    m_AggiornaTabella1->setVisible(!m.aggiornaTabella.isEmpty());
    // Updating the table is enabled only while inserting or modifying a record.
    m_AggiornaTabella1->setEnabled(s.InserOk || s.ModificaOk);
    m_VisualizzaGriglia1->setVisible(m.grigliaPrezzi);
    m_VisualizzaVuoti1->setVisible(m.tabellaVuoti);
    // A new element has no documents yet.
    m_VisualizzaVuoti1->setEnabled(!s.InserOk && s.ElementoInser);
    // This runs after the visibility and enabled state were set above, so with no vuoti service
    // the item gets markNotAvailable's marking whatever those gave.
    if (!serviziArchivio().ApriTabellaVuotiElemento)
        base::ui::markNotAvailable(m_VisualizzaVuoti1, u"La Tabella dei Vuoti non è disponibile"_s);
}

}  // namespace archive::ui

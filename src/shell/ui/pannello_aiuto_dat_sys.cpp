/*
 * Keeps a help pane in step with its tick box and with the tag last pointed at. mostra loads the
 * help file for a new tag and ingrandisci hands that same file to the rich-text viewer. ricarica
 * forgets the tag so that mostra loads it again after a toggle or a view.
 */
#include "shell/ui/pannello_aiuto_dat_sys.h"

#include "base/percorsi_condivisi.h"
#include "base/ui/testo_rtf.h"
#include "base/ultima.h"
#include "shell/avvio_programma.h"

#include <QCheckBox>
#include <QFile>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace shell::ui {

PannelloAiutoDatSys::PannelloAiutoDatSys(QTextEdit* pannello, QCheckBox* mostra, QObject* parent)
    : QObject(parent), m_pannello(pannello), m_mostra(mostra)
{
    m_mostra->setChecked(base::ultima().MostraInfoRtf);
    m_pannello->setVisible(m_mostra->isChecked());
    // The setting that enables every information pane stays as it is.
    connect(m_mostra, &QCheckBox::toggled, this, [this](bool attivo) {
        m_pannello->setVisible(attivo);
        ricarica();
    });
}

void PannelloAiutoDatSys::mostra(int tag)
{
    // A negative tag is ignored, so after ricarica has set -1 on a pane that was never loaded,
    // nothing happens.
    if (tag == m_ultimo || tag < 0)
        return;
    m_ultimo = tag;
    m_percorso = base::PercorsoRtfHelp(u"FormDatSys"_s, tag);
    base::ui::CaricaPannelloInfo(m_pannello, m_percorso,
                                 m_mostra->isChecked() && base::ultima().MostraInfoRtf);
}

void PannelloAiutoDatSys::ingrandisci()
{
    const auto& visualizza = serviziPrincipale().VisualizzaFileRtf;
    if (!visualizza || m_percorso.isEmpty() || !QFile::exists(m_percorso))
        return;
    // The help text opens printable and editable, never in the word processor.
    visualizza(m_percorso, u"Help"_s, true, true, false);
    ricarica();
}

void PannelloAiutoDatSys::ricarica()
{
    // m_ultimo is cleared first so that the same-tag guard in mostra lets the reload through.
    const int tag = m_ultimo;
    m_ultimo = -1;
    mostra(tag);
}

}  // namespace shell::ui

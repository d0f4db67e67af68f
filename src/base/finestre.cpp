/*
 * Passes the base library's window requests to callbacks held in one process-wide table that the
 * shell fills. Each call does nothing, or gives a scale of 1, while its callback is empty.
 */
#include "base/finestre.h"

#include "platform/state_reset.h"

namespace base {

ServiziFinestre& serviziFinestre()
{
    // The reset assigns an empty table, which clears every callback.
    static const platform::StateReset reset{[] { serviziFinestre() = {}; }};
    static ServiziFinestre s;
    return s;
}

void ContrattoFinestraBase(QWidget* finestra, const QString& nome, bool ridimensionabile)
{
    if (const ServiziFinestre& s = serviziFinestre(); s.contratto)
        s.contratto(finestra, nome, ridimensionabile);
}

void CentraSullaPrincipaleBase(QWidget* finestra)
{
    if (const ServiziFinestre& s = serviziFinestre(); s.centra)
        s.centra(finestra);
}

double ScalaFinestreAttiva()
{
    const ServiziFinestre& s = serviziFinestre();
    return s.scala ? s.scala() : 1.0;
}

}  // namespace base

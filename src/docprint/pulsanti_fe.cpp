/*
 * Works out which sending and signing buttons of the creation window are on. A forced
 * RadioGroup_pec choice turns on just that button unless the document is blocked. Automatic mode
 * needs a shown preview of a type 1 document in mode 0. The sending caption and hint follow portal
 * mode.
 */
#include "docprint/pulsanti_fe.h"

using namespace Qt::StringLiterals;

namespace docprint {

StatoPulsantiFE CalcolaPulsantiFE(const CondizioniPulsantiFE& c)
{
    StatoPulsantiFE s;
    switch (c.RadioGroup_pec) {
        case 1:
            s.pec = !c.bloccata;
            break;
        case 2:
            s.firma = !c.bloccata;
            break;
        case 3:
            break;
        default: {
            const bool comune =
                c.anteprimaVisibile && c.tipoDocumento == 1 && c.modo == 0 && !c.bloccata;
            s.pec = comune && c.pecConfigurata && c.TrasmissioneSdIOk &&
                    (c.versoPrivati || c.CheckBox_VisPec);
            // Signing is offered only where sending is not, so with both set up sending wins.
            s.firma =
                comune && !c.versoPrivati && c.firmaConfigurata && c.FirmaDigitaleFEOk && !s.pec;
            break;
        }
    }
    if (c.InvioPortaleFEOk) {
        s.testoPec = u"Portale"_s;
        s.suggerimentoPec =
            u"Copia il percorso del file XML negli appunti e contrassegna che la FE è stata caricata sul portale"_s;
    } else {
        s.testoPec = u"Invio -> pec"_s;
        s.suggerimentoPec =
            u"Consente di inviare tramite posta certificata il documento contenuto nella riga attiva"_s;
    }
    // Unlock shows for a document that cannot be changed, unless option 2 hides it.
    s.sblocca = !c.modificabile && c.opzioneSblocca != 2;
    s.salva = c.modo == 0;
    return s;
}

}  // namespace docprint

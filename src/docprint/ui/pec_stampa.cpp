/*
 * Hands the dialog's current printing options and their document range to the PEC job, when one is
 * set.
 */
#include "docprint/ui/pec_stampa.h"

#include "docprint/dialogo_stampa.h"
#include "docprint/ui/form_fatt_st.h"

namespace docprint::ui {

void InviaPecSubito(const TFormFattSt& f)
{
    const LavoriStampa::Lavoro& pec = f.contesto().lavori.pec;
    if (!pec)
        return;
    const OpzioniStampaDocumenti o = f.LeggiOpzioniStampa();
    pec(o, IntervalloDocumenti(o));
}

}  // namespace docprint::ui

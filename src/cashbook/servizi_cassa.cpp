#include "cashbook/servizi_cassa.h"

#include "base/avvio.h"
#include "base/impostazioni_sistema.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/progressivi.h"
#include "cashbook/registrazioni_documento.h"

namespace cashbook {

ServiziCassa& serviziCassa()
{
    static ServiziCassa s;
    return s;
}

void installaServiziBaseCassa()
{
    base::ServiziAvvio& a = base::serviziAvvio();
    a.NomeFileConti = [] { return NomeFileConti(); };
    a.LoadNumProgrPNota = [](bool forzato) { LoadNumProgrPNota(forzato); };
    a.SaveNumProgrPNota = [](bool forzato) { SaveNumProgrPNota(forzato); };
    a.resetCashBook = [](int mese, int anno) {
        LiberaMovimenti();
        LiberaCodici();
        statoContoAttivo().MeseAttivo = mese;
        statoContoAttivo().AnnoAttivo = anno;
    };
    base::serviziImpostazioni().AggiornaParametriRegDoc = [] { AggiornaParametriRegDoc(); };
}

}  // namespace cashbook

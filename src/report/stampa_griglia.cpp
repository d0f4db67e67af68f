#include "report/stampa_griglia.h"

#include "base/numeri.h"
#include "base/routine_varie.h"
#include "platform/state_reset.h"

namespace report {

StatoStampaGriglia& statoStampaGriglia()
{
    static const platform::StateReset reset{[] { statoStampaGriglia() = {}; }};
    static StatoStampaGriglia s;
    return s;
}

int ColonnaSorgente(const FinestraStampaGriglia& finestra, int colonna)
{
    if (!finestra.colonneSpostate)
        return colonna;
    return base::TestoInIntero(finestra.grigliaLavoro.cell(colonna, 0));
}

void ParametriInFinestra(const ImpostazioniStampaGriglia& impostazioni,
                         FinestraStampaGriglia& finestra)
{
    finestra.valori = impostazioni.valori;
    finestra.interlineaTesto = base::FormattaNumero(12, false, impostazioni.valori.interlinea);
}

bool ParametriDaFinestra(const FinestraStampaGriglia& finestra,
                         ImpostazioniStampaGriglia& impostazioni, ChiamataStampaGriglia& chiamata)
{
    const double interlineaPrima = impostazioni.valori.interlinea;
    impostazioni.valori = finestra.valori;
    double interlinea = 0;
    const bool ok = base::TestoInNumeroOk(finestra.interlineaTesto, interlinea, 12);
    impostazioni.valori.interlinea = ok ? interlinea : interlineaPrima;
    chiamata.colonne = finestra.colonneStampate;
    impostazioni.colonneTotali = finestra.colonneTotali;
    impostazioni.colonneGrassetto = finestra.colonneGrassetto;
    impostazioni.colonneRosso = finestra.colonneRosso;
    impostazioni.colonneBlu = finestra.colonneBlu;
    return ok;
}

// The parameter files are written by the dialog's developer; until then they keep nothing.
void LoadDatiSt(const QString& /*percorso*/, ImpostazioniStampaGriglia& impostazioni,
                FinestraStampaGriglia& finestra)
{
    ParametriInFinestra(impostazioni, finestra);
}

platform::Result SaveDatiSt(const QString& /*percorso*/,
                            const ImpostazioniStampaGriglia& /*impostazioni*/,
                            const FinestraStampaGriglia& /*finestra*/)
{
    return platform::Result::failure(QStringLiteral("SaveDatiSt"));
}

platform::Result SalvaConfigurazioneStampa(const QString& /*percorso*/,
                                           const FinestraStampaGriglia& /*finestra*/)
{
    return platform::Result::failure(QStringLiteral("SalvaIn"));
}

void CaricaConfigurazioneStampa(const QString& /*percorso*/, FinestraStampaGriglia& /*finestra*/) {}

}  // namespace report

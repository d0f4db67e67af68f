#include "docprint/installa.h"

#include "docprint/servizi_documento.h"
#include "platform/state_reset.h"

namespace docprint {

ServiziDocumento& serviziDocumento()
{
    static const platform::StateReset reset{[] { serviziDocumento() = {}; }};
    static ServiziDocumento s;
    return s;
}

void installa()
{
    // The store's totals, field helpers, bills of materials and electronic-invoice data are
    // wired here once they exist.
}

base::HookList hooks()
{
    using K = base::HookKind;
    const ServiziDocumento& s = serviziDocumento();
    const char* const h = "docprint/servizi_documento.h";
    const char* const t = "ServiziDocumento";
    return {
        {h, t, "FattoreSconti", bool(s.FattoreSconti), K::NotAvailable},
        {h, t, "RigaOmaggio", bool(s.RigaOmaggio), K::NotAvailable},
        {h, t, "ImpostaAliquotaArr", bool(s.ImpostaAliquotaArr), K::NotAvailable},
        {h, t, "TotaleDocLordo", bool(s.TotaleDocLordo), K::NotAvailable},
        {h, t, "TotaleDocConIva", bool(s.TotaleDocConIva), K::NotAvailable},
        {h, t, "TestoSconti", bool(s.TestoSconti), K::NotAvailable},
        {h, t, "PrezziIvaInclusa", bool(s.PrezziIvaInclusa), K::NotAvailable},
        {h, t, "ArrotPrezziDoc", bool(s.ArrotPrezziDoc), K::NotAvailable},
        {h, t, "ArrotImportiDoc", bool(s.ArrotImportiDoc), K::NotAvailable},
        {h, t, "TestoIvaRiga", bool(s.TestoIvaRiga), K::NotAvailable},
        {h, t, "DescrCodiceIva", bool(s.DescrCodiceIva), K::NotAvailable},
        {h, t, "PrezzoInCodice", bool(s.PrezzoInCodice), K::NotAvailable},
        {h, t, "EtichettaColli", bool(s.EtichettaColli), K::NotAvailable},
        {h, t, "DecimaliColli", bool(s.DecimaliColli), K::NotAvailable},
        {h, t, "RigaSpecialeCodice", bool(s.RigaSpecialeCodice), K::NotAvailable},
        {h, t, "TestoScadenzeDoc", bool(s.TestoScadenzeDoc), K::NotAvailable},
        {h, t, "CampoScadenzeDoc", bool(s.CampoScadenzeDoc), K::NotAvailable},
        {h, t, "CaricaNomiSpese", bool(s.CaricaNomiSpese), K::NotAvailable},
        {h, t, "CampoNumArticolo", bool(s.CampoNumArticolo), K::NotAvailable},
        {h, t, "DescrizioneBreveArticolo", bool(s.DescrizioneBreveArticolo), K::NotAvailable},
        {h, t, "CampoArticoloDaCodice", bool(s.CampoArticoloDaCodice), K::NotAvailable},
        {h, t, "EspandiCampiDoc", bool(s.EspandiCampiDoc), K::NotAvailable},
        {h, t, "DefaultCampiAggiuntivi", bool(s.DefaultCampiAggiuntivi), K::NotAvailable},
        {h, t, "ComponenteDistinta", bool(s.ComponenteDistinta), K::NotAvailable},
        {h, t, "CampoAnagrafica", bool(s.CampoAnagrafica), K::NotAvailable},
        {h, t, "RigaIntestazione", bool(s.RigaIntestazione), K::NotAvailable},
        {h, t, "DatoElettronico", bool(s.DatoElettronico), K::NotAvailable},
    };
}

}  // namespace docprint

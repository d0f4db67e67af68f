#include "docprint/ui/valori_dialogo_stampa.h"

#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/messaggi.h"
#include "base/ultima.h"
#include "docprint/ui/form_fatt_st.h"
#include "docstore/tipi_documento.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace docprint::ui {

namespace {

// The formats are kept by the type's table index, as the settings file's lines are ordered.
std::size_t indiceTipo(int tipo)
{
    return std::size_t(std::clamp(docstore::IndiceTipoDoc(tipo), 0, 6));
}

}  // namespace

void ImpostaValoriStampa(ContestoStampa& c, const ValoriStampa& v)
{
    c.raggruppaSempre = v.raggruppaSempre;
    c.nonPeso = v.nonPeso;
    c.formatoEsporta = v.formato[indiceTipo(c.tipo)];
    c.indiceScadenzario = v.indiceScadenzario;
    c.anticipoAbilitato = v.anticipoAbilitato;
}

ValoriStampa ValoriLasciati(const TFormFattSt& f, ValoriStampa v)
{
    // Starting from the opening values, so that a hidden control changes nothing.
    ContestoStampa c = f.contesto();
    f.registraValori(c);
    v.raggruppaSempre = c.raggruppaSempre;
    v.nonPeso = c.nonPeso;
    v.formato[indiceTipo(c.tipo)] = c.formatoEsporta;
    v.indiceScadenzario = c.indiceScadenzario;
    v.anticipoAbilitato = c.anticipoAbilitato;
    return v;
}

void RegistraValoriStampa(const TFormFattSt& f)
{
    const ValoriStampa prima = LeggiValoriStampa(base::ultima());
    const ValoriStampa v = ValoriLasciati(f, prima);
    // A dialog that only opened and closed writes nothing, not even the file's backups.
    if (v == prima)
        return;
    if (!SalvaValoriStampa(v))
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, base::PercorsoUltima());
}

bool SalvaRegistrazioniCondivise(const QString& testo)
{
    base::impostazioni().ParametriRegDoc = testo;
    if (base::ScriviSysMul())
        return true;
    base::ErroreTrPiu(u"Nel salvataggio dati"_s, base::PercorsoSysMul());
    return false;
}

}  // namespace docprint::ui

/*
 * Turns a saved analysis configuration into run parameters, lists the accounts offered in the
 * analysis window, keeps the window's options in one function-local object that is cleared on a
 * state reset, and splits a view width into the five columns of the result grid.
 */
#include "analysis/opzioni_analisi.h"

#include "analysis/configurazione_analisi.h"
#include "base/testo.h"
#include "cashbook/lista_conti.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cmath>

namespace analysis {

ParametriAnalisi ParametriDaConfigurazione(const ConfigurazioneAnalisi& c)
{
    ParametriAnalisi p;
    p.utilizzo = c.utilizzo;
    p.raggruppamento = c.raggruppamento;
    p.anno4Cifre = c.anno4Cifre;
    p.periodoAnnuale = c.periodoAnnuale;
    // Day and month are rounded to the nearest integer, so a stored 3.0 becomes 3.
    p.giornoDal = int(std::nearbyint(c.giornoDal));
    p.meseDal = int(std::nearbyint(c.meseDal));
    p.giornoAl = int(std::nearbyint(c.giornoAl));
    p.meseAl = int(std::nearbyint(c.meseAl));
    p.filtro = c.filtro;
    p.codice = c.codice;
    p.diversi = c.diversi;
    p.sommaPrecedenti = c.sommaPrecedenti;
    p.togliVuote = c.togliVuote;
    p.raggruppa = c.raggruppa;
    p.posizioni = c.posizioni;
    p.dividi = c.dividi;
    p.media = c.media;
    p.usaCodici = c.utilizzoGrafici == 0;
    // modoConti is 1 when tutti is set, otherwise 2 when selezionati is set, otherwise 0. When
    // both are set, tutti wins.
    p.modoConti = c.tutti ? 1 : c.selezionati ? 2 : 0;
    p.ordinaSuccessive = c.ordinaSuccessive;
    p.ordine = c.ordine;
    p.crescente = c.crescente;
    return p;
}

QStringList ContiElencoAnalisi()
{
    std::vector<cashbook::RigaConti> righe;
    cashbook::CaricaGrigliaConti(righe);
    QStringList conti;
    // Row 0 is skipped. A row is kept when column 1 is not blank and column 3 is empty.
    for (std::size_t i = 1; i < righe.size(); ++i)
        if (!base::StringaVuota(righe[i][1]) && righe[i][3].isEmpty())
            conti << righe[i][1];
    return conti;
}

MemoriaAnalisi& memoriaAnalisi()
{
    // The lambda given to the StateReset assigns a fresh MemoriaAnalisi. That clears valida, so
    // the next memoriaAnalisiDa call sets the period again.
    static const platform::StateReset reset{[] { memoriaAnalisi() = {}; }};
    static MemoriaAnalisi m;
    return m;
}

MemoriaAnalisi& memoriaAnalisiDa(int annoAttivo)
{
    MemoriaAnalisi& m = memoriaAnalisi();
    if (!m.valida) {
        m.valida = true;
        m.dal = QDate(annoAttivo, 1, 1);
        m.al = QDate(annoAttivo, 12, 31);
        m.anno = annoAttivo;
    }
    return m;
}

std::array<int, 5> LarghezzeColonneAnalisi(int larghezza)
{
    const auto quota = [larghezza](double q) { return int(std::nearbyint(q * larghezza)); };
    // With larghezza 1000 the quotas are 200, 100, 80 and 80, leaving 540 for the label. With 50
    // the label would get 27, so it takes 40 and the columns together exceed the width.
    return {std::max(40, larghezza - quota(0.20) - quota(0.10) - 2 * quota(0.08)), quota(0.20),
            quota(0.10), quota(0.08), quota(0.08)};
}

}  // namespace analysis

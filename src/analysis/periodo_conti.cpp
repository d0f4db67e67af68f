#include "analysis/periodo_conti.h"

#include "base/date.h"
#include "base/messaggi.h"
#include "cashbook/conto_attivo.h"
#include "shell/accessi.h"

using namespace Qt::StringLiterals;

namespace analysis {

std::vector<LetturaMese> lettureDelPeriodo(const PeriodoConti& p)
{
    std::vector<LetturaMese> letture;
    const int fine = base::ChiaveData(p.d2, p.m2, p.y2);
    if (cashbook::statoContoAttivo().SchedaUnicaOk) {
        letture.push_back({cashbook::NomeFileMese(p.m1, p.y1), base::ChiaveData(p.d1, p.m1, p.y1),
                           fine, p.m1, p.y1, true});
        return letture;
    }
    int d = p.d1;
    int m = p.m1;
    int y = p.y1;
    do {
        const int ultimo = m == p.m2 && y == p.y2 ? p.d2 : 31;
        letture.push_back({cashbook::NomeFileMese(m, y), d, ultimo, m, y, false});
        base::SpostaMese(d, m, y, 1);
        d = 1;
    } while (fine >= base::ChiaveData(1, m, y));
    return letture;
}

bool controllaIntervallo(const PeriodoConti& p)
{
    if (p.y2 - p.y1 > 10 && !base::DomandaTr(u"Confermi elaborazione superiore a 10 anni"_s))
        return false;
    if (base::ChiaveData(p.d2, p.m2, p.y2) < base::ChiaveData(p.d1, p.m1, p.y1)) {
        base::ErroreTr(u"Intervallo errato"_s);
        return false;
    }
    return true;
}

bool accessoContoAttivo()
{
    return shell::AccessoContoPnota(
        13, false, true, cashbook::dirittoConto(cashbook::statoContoAttivo().NumContoAttivo));
}

void perContiDellaLista(const PeriodoConti& p, const std::function<void()>& aggiungi)
{
    const cashbook::ContoAttivoScope copia;
    for (qsizetype i = 0; i < p.conti.size(); ++i) {
        const bool spuntato = std::size_t(i) < p.spuntati.size() && p.spuntati[std::size_t(i)];
        if (!spuntato && !p.tuttiConti)
            continue;
        cashbook::AttivaContoDaDescrizione(p.conti[i]);
        aggiungi();
    }
}

void perAltriConti(const PeriodoConti& p, const std::function<void()>& aggiungi)
{
    if (!p.altriConti)
        return;
    const QString principale = cashbook::statoContoAttivo().NumContoAttivo;
    perContiDellaLista(p, [&] {
        if (cashbook::statoContoAttivo().NumContoAttivo != principale && accessoContoAttivo())
            aggiungi();
    });
}

}  // namespace analysis

#include "archive/parametri_catalogo.h"

#include "base/tabella_parametri.h"

namespace archive {

using namespace Qt::StringLiterals;

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using P = ParametriCatalogo;

// Lines: 1 view columns, 2 view font, 3 view rows, 4..8 view boxes up to Prezzo 2,
// 9 print columns, 10 print font, 11..15 print boxes up to Prezzo 2, 16..18 view Prezzo 3..5,
// 19..21 print Prezzo 3..5, 22..41 one blank each, 42 "#FineDati#".
const base::RigaParametri kTabella[] = {
    riga(Cifre, membro<&P::ColonneVista>()),
    riga(Cifre, membro<&P::CarattereVista>()),
    riga(Cifre, membro<&P::RigheVista>()),
    riga(Bool, membro<&P::CampiVista>(), 0, 5),
    riga(Cifre, membro<&P::ColonneStampa>()),
    riga(Cifre, membro<&P::CarattereStampa>()),  // 10
    riga(Bool, membro<&P::CampiStampa>(), 0, 5),
    daElemento(riga(Bool, membro<&P::CampiVista>(), 0, 3), 5),  // 16-18
    daElemento(riga(Bool, membro<&P::CampiStampa>(), 0, 3), 5),
    [] {
        base::RigaParametri r = riga(Grezzo, base::Valore{}, 0, 20);
        r.testo = u" ";
        return r;
    }(),
    [] {
        base::RigaParametri r = riga(Grezzo, base::Valore{});
        r.testo = u"#FineDati#";
        return r;
    }(),
};

}  // namespace

ParametriCatalogo LeggiParametriCatalogo(QByteArrayView bytes, bool& errato)
{
    ParametriCatalogo p;
    if (base::LeggiBytes(kTabella, bytes, p))
        errato = true;
    return p;
}

QByteArray BytesParametriCatalogo(const ParametriCatalogo& p)
{
    return base::BytesTabella(kTabella, p);
}

}  // namespace archive

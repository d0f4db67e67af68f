#include "cashbook/colonne_riepilogo.h"

#include "base/cartelle.h"
#include "base/messaggi.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

using namespace Qt::StringLiterals;

namespace cashbook {

StatoColonneRiepilogo& statoColonneRiepilogo()
{
    static const platform::StateReset reset{[] { statoColonneRiepilogo() = {}; }};
    static StatoColonneRiepilogo s;
    return s;
}

QStringList testiColonne(const ColonneRiepilogoSet& colonne)
{
    QStringList testi;
    testi.reserve(3 * NumColonneRiepilogo);
    for (const TColonnaRiepilogo& c : colonne)
        testi << c.Descrizione << c.SottoDescrizione << c.Conti;
    return testi;
}

ColonneRiepilogoSet colonneDaTesti(const QStringList& testi)
{
    ColonneRiepilogoSet colonne;
    for (int n = 0; n < NumColonneRiepilogo; ++n) {
        TColonnaRiepilogo& c = colonne[std::size_t(n)];
        c.Descrizione = testi.value(3 * n);
        c.SottoDescrizione = testi.value(3 * n + 1);
        c.Conti = testi.value(3 * n + 2);
    }
    return colonne;
}

ColonneRiepilogoSet colonneIniziali()
{
    ColonneRiepilogoSet c;
    c[0] = {u"Cassa"_s, u"Entrate"_s, u"01"_s};
    c[1] = {QString(), u"Uscite"_s, QString()};
    c[2] = {u"Banca 1"_s, u"Entrate"_s, u"02"_s};
    c[3] = {QString(), u"Uscite"_s, QString()};
    c[4] = {u"Banca 2"_s, u"Entrate"_s, u"03"_s};
    c[5] = {QString(), u"Uscite"_s, QString()};
    return c;
}

void NomiPnIniziali()
{
    statoColonneRiepilogo().ColonneRiepilogo = colonneIniziali();
}

QString percorsoNomiPn()
{
    return base::cartelle().CartellaContiPN + u"NomiPn.dat"_s;
}

void LeggiNomiPn()
{
    NomiPnIniziali();
    QStringList righe;
    if (!platform::readTextLines(platform::findExistingPath(percorsoNomiPn()), righe).ok)
        return;
    statoColonneRiepilogo().ColonneRiepilogo = colonneDaTesti(righe);
}

platform::Result ScriviNomiPn()
{
    const platform::Result r =
        platform::writeTextLines(platform::findExistingPath(percorsoNomiPn()),
                                 testiColonne(statoColonneRiepilogo().ColonneRiepilogo));
    if (!r.ok)
        base::MostraErrore(u"Nel salvataggio dati"_s);
    return r;
}

}  // namespace cashbook

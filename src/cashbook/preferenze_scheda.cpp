#include "cashbook/preferenze_scheda.h"

#include "base/nomi_file.h"
#include "cashbook/scheda.h"
#include "platform/state_reset.h"

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

OpzioniScheda& opzioni()
{
    return statoScheda().opzioni;
}

template <auto Membro>
constexpr base::RigaParametri riga(base::TipoRiga tipo, double predefinito = 0,
                                   std::u16string_view testo = {})
{
    base::RigaParametri r;
    r.tipo = tipo;
    r.valore = base::campo<&opzioni, Membro>();
    r.numero = predefinito;
    r.testo = testo;
    return r;
}

using base::TipoRiga;
using O = OpzioniScheda;

// One value per line; CheckBox_Cart starts off at every run and is not kept.
//  1 I   format number, written as 1
//  2 B   "Riporta nelle annotazioni le descr. dei codici"
//  3 B   "Blocca modifica accidentale della P. Nota"
//  4 B   "Stampa i totali nella stampa della P. Nota"
//  5 B   "stampare mittente"
//  6 B   "Stampa Tabellare"
//  7 B   "Visualizzare colonna numero progressivo" (ColonnaNumProgrOk)
//  8 B   "Saltare la digitazione dell'Annotazione"
//  9 I   receipt: "righe vuote iniziali"
// 10 I   receipt: "numero di copie"
// 11 I   receipt: "lunghezza minima della ricevuta"
// 12 T   text of the prefix combo
const base::RigaParametri kTabella[] = {
    [] {
        base::RigaParametri r;
        r.tipo = TipoRiga::Intero;
        r.numero = 1;
        return r;
    }(),
    riga<&O::descrizioneInAnnotazione>(TipoRiga::Bool),
    riga<&O::bloccaModifica>(TipoRiga::Bool),
    riga<&O::stampaTotali>(TipoRiga::Bool),
    riga<&O::stampaMittente>(TipoRiga::Bool),
    riga<&O::stampaTabellare>(TipoRiga::Bool),
    riga<&O::ColonnaNumProgrOk>(TipoRiga::Bool),
    riga<&O::saltaAnnotazione>(TipoRiga::Bool),
    riga<&O::righeVuoteIniziali>(TipoRiga::Intero),
    riga<&O::numeroCopie>(TipoRiga::Intero, 1),
    riga<&O::lunghezzaMinimaRicevuta>(TipoRiga::Intero),
    riga<&O::prefisso>(TipoRiga::Testo),
};

}  // namespace

StatoPreferenzeScheda& statoPreferenzeScheda()
{
    static const platform::StateReset reset{[] { statoPreferenzeScheda() = {}; }};
    static StatoPreferenzeScheda s;
    return s;
}

std::span<const base::RigaParametri> tabellaPreferenzeScheda()
{
    return kTabella;
}

QString PercorsoPreferenzeScheda()
{
    return base::PercorsoSys(u"BRVscheda.dat"_s);
}

void LeggiPreferenzeScheda()
{
    statoPreferenzeScheda().lette = true;
    base::LettoreParametri f;
    bool caricato = false;
    if (base::ApriFileParametri(f, caricato, PercorsoPreferenzeScheda(), false))
        base::LeggiRighe(f, kTabella);
}

bool ScriviPreferenzeScheda()
{
    base::ScrittoreParametri f;
    base::ScriviRighe(f, kTabella);
    return base::RiscriviFileParametri(f, false, PercorsoPreferenzeScheda());
}

}  // namespace cashbook

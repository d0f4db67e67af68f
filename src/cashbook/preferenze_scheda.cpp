#include "cashbook/preferenze_scheda.h"

#include "base/nomi_file.h"
#include "base/testo.h"
#include "base/ultima.h"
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

int& formatoLetto()
{
    return statoPreferenzeScheda().formato;
}

base::RigaParametri rigaFormato(int predefinito)
{
    base::RigaParametri r;
    r.tipo = TipoRiga::Intero;
    r.valore = base::campo<&statoPreferenzeScheda, &StatoPreferenzeScheda::formato>();
    r.numero = predefinito;
    return r;
}

// Format 2, the options the last-session file has no line for:
//  1 I   format number, written as 2
//  2 I   "n. di registrazioni da stampare"
//  3 T   "Note", its lines joined by "|"
//  4 B   "Aggiungi senza cancellare gli appunti precedenti"
const base::RigaParametri kTabella[] = {
    rigaFormato(2),
    riga<&O::registrazioniDaStampare>(TipoRiga::Intero, 1),
    riga<&O::noteRiga>(TipoRiga::Testo),
    riga<&O::aggiungiAppunti>(TipoRiga::Bool),
};

// Format 1, from before the options moved to the last-session file; read once, to carry an
// installation's values over. CheckBox_Cart starts off at every run and is not kept.
//  1 I   format number, 1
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
const base::RigaParametri kTabellaVecchia[] = {
    rigaFormato(1),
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

/// Reads the file with one of the two tables; false when it could not be opened.
bool leggi(std::span<const base::RigaParametri> tabella)
{
    base::LettoreParametri f;
    bool caricato = false;
    if (!base::ApriFileParametri(f, caricato, PercorsoPreferenzeScheda(), false))
        return false;
    base::LeggiRighe(f, tabella);
    return true;
}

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

void OpzioniDaUltima(OpzioniScheda& o)
{
    const base::Ultima& u = base::ultima();
    o.descrizioneInAnnotazione = u.SchedaDescrCodiciOk;
    o.stampaTotali = u.SchedaStampaTotaliOk;
    o.bloccaModifica = u.SchedaBloccaModificaOk;
    o.saltaAnnotazione = u.SchedaSaltaAnnotazioneOk;
    o.stampaMittente = u.SchedaStampaMittenteOk;
    o.righeVuoteIniziali = u.SchedaRigheVuote;
    o.lunghezzaMinimaRicevuta = u.SchedaLunghezzaRicevuta;
    o.numeroCopie = u.SchedaCopieRicevuta;
    o.prefisso = u.SchedaPrefisso;
    o.stampaTabellare = u.SchedaStampaTabellareOk;
    o.ColonnaNumProgrOk = u.ColonnaNumProgrOk;
}

void OpzioniInUltima(const OpzioniScheda& o, base::Ultima& u)
{
    u.SchedaDescrCodiciOk = o.descrizioneInAnnotazione;
    u.SchedaStampaTotaliOk = o.stampaTotali;
    u.SchedaBloccaModificaOk = o.bloccaModifica;
    u.SchedaSaltaAnnotazioneOk = o.saltaAnnotazione;
    u.SchedaStampaMittenteOk = o.stampaMittente;
    u.SchedaRigheVuote = o.righeVuoteIniziali;
    u.SchedaLunghezzaRicevuta = o.lunghezzaMinimaRicevuta;
    u.SchedaCopieRicevuta = o.numeroCopie;
    u.SchedaPrefisso = o.prefisso;
    u.SchedaStampaTabellareOk = o.stampaTabellare;
    u.ColonnaNumProgrOk = o.ColonnaNumProgrOk;
}

void LeggiPreferenzeScheda()
{
    statoPreferenzeScheda().lette = true;
    OpzioniScheda& o = opzioni();
    OpzioniDaUltima(o);
    formatoLetto() = 0;
    if (!leggi(kTabella))
        return;
    if (formatoLetto() == 2) {
        o.note = QString(o.noteRiga).replace(u'|', u'\n');
        return;
    }
    // A file of the old format: its values are this installation's, carried over once into
    // the last-session file, which keeps them from now on.
    o.registrazioniDaStampare = OpzioniScheda{}.registrazioniDaStampare;
    o.noteRiga.clear();
    o.aggiungiAppunti = false;
    if (!leggi(kTabellaVecchia))
        return;
    (void)base::updateUltima([&o](base::Ultima& u) { OpzioniInUltima(o, u); });
    (void)ScriviPreferenzeScheda();
}

bool ScriviPreferenzeScheda()
{
    OpzioniScheda& o = opzioni();
    OpzioniInUltima(o, base::ultima());
    o.noteRiga = base::SoloStampabili(QString(o.note).replace(u'\n', u'|'));
    formatoLetto() = 2;
    base::ScrittoreParametri f;
    base::ScriviRighe(f, kTabella);
    return base::RiscriviFileParametri(f, false, PercorsoPreferenzeScheda());
}

}  // namespace cashbook

// What the search dialog remembers from one opening to the next: the file "OpzRicer.dat".

#include "archive/ricerca.h"
#include "archive/ui/form_ricer.h"
#include "base/cartelle.h"
#include "base/file_parametri.h"
#include "base/tabella_parametri.h"
#include "platform/paths.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace archive::ui {

StatoFormRicer& statoFormRicer()
{
    static const platform::StateReset reset{[] { statoFormRicer() = {}; }};
    static StatoFormRicer s;
    return s;
}

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using F = StatoFormRicer;

/// The lines of "OpzRicer.dat"; an end line closes them so lines can be added later.
const base::RigaParametri kOpzioniRicer[] = {
    riga(Bool, membro<&F::unSolo>()),  // 1
    riga(Bool, membro<&F::selezionaSeUnico>()),
    riga(BoolNeg, membro<&F::vaiInizio>()),
    riga(BoolNeg, membro<&F::ottimizza>()),
    riga(Bool, membro<&F::numeroCampo>()),  // 5
    riga(Bool, membro<&F::apriSuPrecedente>()),
    testo(membro<&F::blocco>()),
    riga(Intero, membro<&F::campoPerTipo>(), 0, 4),  // 8-11
    fineDati(0),
};

}  // namespace

QString FileOpzioniRicer()
{
    return base::cartelle().CartellaDatiSys + u"OpzRicer.dat"_s;
}

void LeggiOpzioniRicer()
{
    StatoFormRicer& f = statoFormRicer();
    if (f.letto)
        return;
    f.letto = true;
    base::LettoreParametri l;
    bool caricato = false;
    if (!platform::existsNoCase(FileOpzioniRicer()) ||
        !base::ApriFileParametri(l, caricato, FileOpzioniRicer(), false))
        return;
    StatoFormRicer letti;
    base::LeggiRighe(l, kOpzioniRicer, letti);
    if (l.datiErrati())
        return;
    letti.letto = true;
    f = letti;
    statoRicerca().BloccoRicerca = f.blocco;
}

bool ScriviOpzioniRicer()
{
    StatoFormRicer& f = statoFormRicer();
    // A slot never ticked is kept as "N": a leading blank would not survive the line.
    f.blocco = statoRicerca().BloccoRicerca.leftJustified(9, u' ').replace(u' ', u'N');
    base::ScrittoreParametri w;
    base::ScriviRighe(w, kOpzioniRicer, f);
    QDir().mkpath(QFileInfo(FileOpzioniRicer()).path());
    return base::RiscriviFileParametri(w, false, FileOpzioniRicer());
}

}  // namespace archive::ui

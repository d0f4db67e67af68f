/*
 * Reads and writes the search dialog's parameters as a table of lines, and builds the paths where
 * parameter files are kept. kParametri maps each line, in file order, to one member of
 * ParametriRicerca. base::BytesTabella and base::LeggiBytes walk that same table to format and to
 * parse, so adding or moving a member means editing the table. SalvaParametriRicerca and
 * CaricaParametriRicerca wrap formatting and parsing with whole-file I/O and report failures.
 */
#include "archive/ricerca_parametri.h"

#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using P = ParametriRicerca;

/// The index of a box: a bad or out-of-range line is held within the box without marking
/// the file as bad.
template <int P::*Membro, int Conteggio>
constexpr base::Valore indice()
{
    // The getter and the setter both reach the member through the pointer-to-member template
    // argument. The setter passes the parsed integer through base::LimitaIndice with the box's
    // count, so the member is set through that limit and never straight from the text.
    base::Valore v;
    v.testoDi = [](const void* o, int) { return base::InteroOVuoto(base::oggetto<P>(o).*Membro); };
    v.impostaTestoDi = [](void* o, int, const QString& s) {
        base::oggetto<P>(o).*Membro = base::LimitaIndice(base::TestoInIntero(s), Conteggio);
    };
    return v;
}

const base::RigaParametri kParametri[] = {
    riga(Uno, membro<&P::duplicatiPrimo>()),  // 1
    riga(Grezzo, indice<&P::condizione2, NumCondizioniRicerca>()),
    riga(Uno, membro<&P::unSolo>()),
    riga(Grezzo, indice<&P::giacenza, NumScelteGiacenza>()),
    riga(Grezzo, indice<&P::condizione1, NumCondizioniRicerca>()),  // 5
    testo(membro<&P::campo1>()),
    testo(membro<&P::valore1>()),
    riga(Grezzo, indice<&P::condizione3, NumCondizioniRicerca>()),
    testo(membro<&P::valore2>()),
    riga(Intero, membro<&P::attivi>()),  // 10
    testo(membro<&P::campo2>()),
    testo(membro<&P::campo3>()),
    testo(membro<&P::valore3>()),
    riga(Uno, membro<&P::riga2>()),
    riga(Uno, membro<&P::riga3>()),  // 15
    riga(Uno, membro<&P::soloLettereNumeri>()),
    riga(Uno, membro<&P::avvia>()),
    riga(Intero, membro<&P::azione>()),
    riga(Intero, membro<&P::colonna>()),
    fineDati(RigheParametriRicerca - 20),  // 20-40
};
// Pins the count that the fineDati argument above was worked out from. Changing the line count
// means revisiting the table's tail.
static_assert(RigheParametriRicerca == 40);

}  // namespace

QByteArray formatParametriRicerca(const ParametriRicerca& p)
{
    return base::BytesTabella(kParametri, p);
}

ParametriRicerca parseParametriRicerca(QByteArrayView bytes, bool& errore)
{
    // Every line is read, so missing ones read as empty rather than as the defaults.
    ParametriRicerca p;
    // errore is only ever set and never cleared here, so the caller must start it at false, as
    // CaricaParametriRicerca does.
    if (base::LeggiBytes(kParametri, bytes, p))
        errore = true;
    return p;
}

void SalvaParametriRicerca(const QString& file, const ParametriRicerca& p)
{
    // An empty name writes nothing and logs nothing.
    if (file.isEmpty())
        return;
    // A failure is logged only: the caller gets no result.
    if (!platform::writeWholeFile(file, formatParametriRicerca(p)).ok)
        (void)base::ControllaIOScrittura(u"SalvaIn"_s, 31);
}

bool CaricaParametriRicerca(const QString& file, ParametriRicerca& p)
{
    if (file.isEmpty())
        return false;
    QFile f(platform::findExistingPath(file));
    const int codice = base::openWithIoCode(f, QIODevice::ReadOnly);
    // On a failed open p is left untouched and false is returned.
    if (!base::ControllaIOLettura(u"CaricaDa >>> "_s + file, codice))
        return false;
    const QByteArray bytes = f.readAll();
    // What a write cut short leaves: the parameters shown stay as they are.
    if (bytes.isEmpty()) {
        base::ErroreTrPiuTr(u"Il file "_s, file, u" è vuoto"_s);
        return false;
    }
    bool errore = false;
    // p is replaced as a whole by the freshly parsed value, so every member comes from this file.
    p = parseParametriRicerca(bytes, errore);
    // Bad numbers are reported but still count as a load: true is returned with the values as
    // read.
    base::SegnalaDatiErrati(errore, file);
    return true;
}

QString FileRicercaMemorizzata(const RecArchivio& arc, int maschera)
{
    // Mask and archive lock slot both enter the name: mask 3 and slot 5 give "Ric_3_5.tmp".
    return base::PercorsoTmp(u"Ric_"_s + QString::number(maschera) + u'_' +
                             QString::number(SlotBloccoArchivio(arc)) + u".tmp"_s);
}

QString FileBloccoRicerca(int slot)
{
    // Slot 2 gives "RicBlocca_2.tmp" in the temporary folder.
    return base::PercorsoTmp(u"RicBlocca_"_s + QString::number(slot) + u".tmp"_s);
}

QString FileDefaultRicerca(const RecArchivio& arc)
{
    QString estensione = u"~14"_s;
    // "~14" stays for any kind not matched below.
    if (arc.TipoArc7 == AClienti7)
        estensione = u"~12"_s;
    else if (arc.TipoArc7 == AFornitori7)
        estensione = u"~13"_s;
    else if (arc.TipoArc7 == APersonale78)
        estensione = u"~15"_s;
    return base::PercorsoSysUtente(u"Default."_s + estensione);
}

}  // namespace archive

/*
 * Maps the twelve summary-sheet column definitions to and from "NomiPn.dat" through one parameter
 * table of three text lines per column. The current definitions are kept in a process-wide state.
 * Reading always starts from the built-in columns, so a missing file leaves those in place, while
 * a readable file replaces all twelve. Writing serialises the current state with the same table,
 * so reading and writing share one line order.
 */
#include "cashbook/colonne_riepilogo.h"

#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/tabella_parametri.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using C = TColonnaRiepilogo;

// Texts as they stand: the sheet shows blanks the user typed.
const base::RigaParametri kColonna[] = {
    riga(Grezzo, membro<&C::Descrizione>()),
    riga(Grezzo, membro<&C::SottoDescrizione>()),
    riga(Grezzo, membro<&C::Conti>()),
};

// The group repeats the three-line layout NumColonneRiepilogo times. Its accessor treats the
// object as a ColonneRiepilogoSet and returns column i, so i must stay below the array size.
const base::RigaParametri kColonne[] = {
    gruppo(
        kColonna, [](const void*) { return NumColonneRiepilogo; },
        [](void* o, int i) -> void* {
            return &base::oggetto<ColonneRiepilogoSet>(o)[std::size_t(i)];
        }),
};

}  // namespace

std::span<const base::RigaParametri> RigheColonneRiepilogo()
{
    return kColonne;
}

QByteArray formatNomiPn(const ColonneRiepilogoSet& colonne)
{
    return base::BytesTabella(kColonne, colonne);
}

ColonneRiepilogoSet parseNomiPn(QByteArrayView bytes)
{
    ColonneRiepilogoSet colonne;
    (void)base::LeggiBytes(kColonne, bytes, colonne);
    return colonne;
}

StatoColonneRiepilogo& statoColonneRiepilogo()
{
    static const platform::StateReset reset{[] { statoColonneRiepilogo() = {}; }};
    static StatoColonneRiepilogo s;
    return s;
}

ColonneRiepilogoSet colonneIniziali()
{
    ColonneRiepilogoSet c;
    // Each income column lists one account and its expense column leaves Conti blank; columns at
    // indexes 6 to 11 stay empty.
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
    // The setting may be relative to the data folder (".Archivi/").
    return base::UnisciPercorso(base::cartelle().CartellaContiPN, u"NomiPn.dat"_s);
}

void LeggiNomiPn()
{
    (void)LeggiFileNomiPn();
}

platform::Result LeggiFileNomiPn()
{
    // The initial values go in first, so a file that is absent or fails to open leaves them in
    // place.
    NomiPnIniziali();
    const QString path = platform::findExistingPath(percorsoNomiPn());
    QFile f(path);
    const bool aperto = f.open(QIODevice::ReadOnly);
    const QByteArray bytes = aperto ? f.readAll() : QByteArray();
    // A failed open or read is a failure only when the file exists; a missing file is a success
    // that keeps the built-in columns.
    if (!aperto || f.error() != QFileDevice::NoError) {
        if (f.exists())
            return platform::Result::failure(u"Lettura file "_s + path + u": "_s + f.errorString(),
                                             path);
        return platform::Result::success();
    }
    // The parsed set replaces the whole state rather than merging with the initial values.
    statoColonneRiepilogo().ColonneRiepilogo = parseNomiPn(bytes);
    return platform::Result::success();
}

platform::Result ScriviNomiPn()
{
    // Writes ColonneRiepilogo, not ColonneRiepilogoCopia.
    const platform::Result r =
        platform::writeWholeFile(platform::findExistingPath(percorsoNomiPn()),
                                 formatNomiPn(statoColonneRiepilogo().ColonneRiepilogo));
    if (!r.ok)
        base::MostraErrore(u"Nel salvataggio dati"_s);
    return r;
}

}  // namespace cashbook

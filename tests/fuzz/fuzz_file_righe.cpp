// Fuzz target: the small line files read whole: the report notes buffer, the firm's heading,
// the multi-user installation file, the shared clipboard file, a configuration's one line
// and a copied text file. Each is read, written and read again to the same values.

#include "base/avvio.h"
#include "base/log_io.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "fuzz_support.h"
#include "platform/text_file.h"
#include "report/configurazioni.h"
#include "shell/dati_sistema.h"
#include "shell/note.h"

#include <QFileInfo>

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    // Writes the bytes into the fuzz folder under the file name of the given path and returns the
    // path that was written.
    const auto scrivi = [&bytes](const QString& percorso) {
        return fuzzsupport::writeFile(QFileInfo(percorso).fileName(), bytes);
    };

    shell::StatoNote& note = shell::statoNote();
    // Notes for buffer '1': after one load, saving and loading again must leave Memo1 unchanged.
    scrivi(base::PercorsoNoteStGraf(u'1'));
    shell::CaricaNote(u'1');
    const QStringList memo = note.Memo1;
    shell::SalvaNote(u'1');
    shell::CaricaNote(u'1');
    if (note.Memo1 != memo)
        std::abort();
    (void)shell::AllineaTesto(memo);

    scrivi(shell::PercorsoIntestazioneStudio());
    shell::CaricaIntestazioneStudio();
    const auto intestazione = note.IntestazioneStudio;
    // Saving the heading must succeed whatever was loaded, and a reload must give the same
    // heading.
    if (!shell::SalvaIntestazioneStudio())
        std::abort();
    shell::CaricaIntestazioneStudio();
    if (note.IntestazioneStudio != intestazione)
        std::abort();

    scrivi(base::PercorsoSys(u"Multiutente.dat"_s));
    base::readMultiUserInstallation();
    const int utenti = base::statoMultiutente().MaxUtenti;
    // Whatever the file holds, the user count must stay between 1 and 100.
    if (utenti < 1 || utenti > 100)
        std::abort();

    const QString appunti = scrivi(fuzzsupport::folder() + u"AppuntiGlob.dat"_s);
    QString testo;
    // Loading and saving the clipboard file must both succeed on any bytes, and the saved text
    // must load back equal.
    if (!base::LoadDaAppuntiGlob(appunti, testo) || !base::SalvaInAppuntiGlob(testo, appunti))
        std::abort();
    QString riletto;
    if (!base::LoadDaAppuntiGlob(appunti, riletto) || riletto != testo)
        std::abort();

    const QString configurazione = scrivi(fuzzsupport::folder() + u"Config.txt"_s);
    // The first load may drop what the writer cannot keep, so stability is checked from the value
    // read after one save: saving that value again must load back the same.
    report::arScNfil::SalvaIn(configurazione, report::arScNfil::CaricaDa(configurazione));
    const QString pulita = report::arScNfil::CaricaDa(configurazione);
    report::arScNfil::SalvaIn(configurazione, pulita);
    if (report::arScNfil::CaricaDa(configurazione) != pulita)
        std::abort();

    const QString origine = scrivi(fuzzsupport::folder() + u"Origine.txt"_s);
    const QString copia = fuzzsupport::folder() + u"Copia.txt"_s;
    QStringList righe;
    QStringList copiate;
    // The copy must succeed, and its lines, read the same way, must equal the source's lines.
    if (!base::CopiaFileTesto(origine, copia) || !platform::readTextLines(origine, righe) ||
        !platform::readTextLines(copia, copiate) || copiate != righe)
        std::abort();
    return 0;
}

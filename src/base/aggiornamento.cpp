/*
 * Drives a program update. AggiornaProgramma first saves a dated copy of the running executable
 * beside it. When asked, it then writes the updater's parameter file into the temporary folder and
 * starts the updater detached, passing that file's path as its only argument. When no updater
 * starts and the program folder is not the expected one, the user is told which folder to pick,
 * and it also goes to the clipboard through the statoAggiornamento() hook.
 */
#include "base/aggiornamento.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/file_parametri.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace base {

namespace {

QString eseguibile()
{
    const QString e = statoAvvio().executablePath;
    if (!e.isEmpty())
        return e;
    // The start-up state's path wins; without it and without a QCoreApplication the result is
    // empty, and both callers then do nothing.
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

bool stessaCartella(const QString& programma, const QString& attesa)
{
    const QString p = MaiuscoloPulito(platform::toInternalPath(programma));
    const QString a = MaiuscoloPulito(platform::toInternalPath(attesa));
    // Both sides are normalised by MaiuscoloPulito first; the program folder may also carry one
    // trailing '/' the expected one lacks, as "X/PGM/" against "X/PGM".
    return p == a || p == a + u'/';
}

}  // namespace

StatoAggiornamento& statoAggiornamento()
{
    static const platform::StateReset reset{[] { statoAggiornamento() = {}; }};
    static StatoAggiornamento s;
    return s;
}

bool AggiornaProgramma(bool avvia, const QString& cartellaAttesa, const QString& indirizzo,
                       const QString& nomeFile)
{
    const QString programma = cartelle().CartellaProgramma;
    CopiaEseguibileDatato();
    // With avvia false the updater is never tried, so the folder check below always runs.
    const bool avviato = avvia && AvviaAggiornatore(indirizzo, nomeFile, programma);
    if (!avviato && !stessaCartella(programma, cartellaAttesa)) {
        AvvisoTrPiu(
            u"Selezionare la seguente cartella durante l’aggiornamento: "_s,
            programma + u"\n"_s +
                u"oppure fare clic con il tasto destro del mouse e incollare il percorso"_s);
        // The clipboard hook may be unset; the message is shown either way.
        if (statoAggiornamento().copyToClipboard)
            statoAggiornamento().copyToClipboard(programma);
    }
    return avviato;
}

QString percorsoEseguibileDatato()
{
    const QString e = eseguibile();
    if (e.isEmpty())
        return {};
    // Windows builds end in ".exe", which stays after the date; Linux executables have none.
    const bool exe = e.endsWith(u".exe"_s, Qt::CaseInsensitive);
    const QString radice = exe ? e.left(e.size() - 4) : e;
    // The file date's '/' become '-', and then only characters allowed in a name are kept, so
    // dd/mm/yyyy becomes dd-mm-yyyy.
    const QString data = SoloCaratteriNome(SostituisciCarattere(dataVersioneFile(e), u'/', u'-'));
    // ".../prog.exe" gives ".../prog-dd-mm-yyyy.exe" with the suffix in its own case; a Linux
    // ".../prog" gives ".../prog-dd-mm-yyyy".
    return radice + u"-"_s + data + (exe ? e.right(4) : QString());
}

void CopiaEseguibileDatato()
{
    const QString origine = eseguibile();
    if (origine.isEmpty() || !QFileInfo::exists(origine))
        return;
    const QString copia = percorsoEseguibileDatato();
    // Permissions are set only after a successful copy, so a Linux copy stays executable.
    if (CopiaFile(origine, copia))
        QFile::setPermissions(copia, QFile::permissions(origine));
}

bool AvviaAggiornatore(const QString& indirizzo, const QString& nomeFile,
                       const QString& cartellaDestinazione)
{
    const QString aggiornatore = PercorsoAggiornatore();
    // The updater's presence is checked first, so no parameter file is written when there is none
    // to read it.
    if (!QFileInfo(aggiornatore).isFile() ||
        !ScriviParametriAggiornatore(indirizzo, nomeFile, cartellaDestinazione))
        return false;
    // An updater that does not start is no update: the caller falls back on the browser
    // rather than close the program for nothing.
    return EseguiProgramma(aggiornatore, {PercorsoTmp(u"ParamAggPgm.tmp"_s)},
                           cartelle().CartellaTmp);
}

bool EseguiProgramma(const QString& programma, const QStringList& parametri,
                     const QString& cartella)
{
    return QProcess::startDetached(programma, parametri, cartella);
}

bool ScriviParametriAggiornatore(const QString& indirizzo, const QString& nomeFile,
                                 const QString& cartellaDestinazione)
{
    const QString tmp = cartelle().CartellaTmp;
    // A name from outside never picks its own folder.
    const QString scaricato = PercorsoTmp(NomeFileDaPercorso(platform::toInternalPath(nomeFile)));
    // An earlier download of the same name is deleted before the updater can run.
    CancellaFile(scaricato);
    const QStringList righe = {
        NomeProgramma(),
        indirizzo,
        scaricato,
        tmp,
        u"/VERYSILENT /DIR=\""_s + cartellaDestinazione + u"\""_s,
    };
    QFile f(PercorsoTmp(u"ParamAggPgm.tmp"_s));
    if (!ControllaIOScrittura(u"AggAutomatico"_s,
                              openWithIoCode(f, QIODevice::WriteOnly | QIODevice::Truncate)))
        return false;
    // The lines are joined into one Windows-1252 byte block.
    const QByteArray bytes = platform::joinCp1252Lines(righe);
    const bool scritto = f.write(bytes) == bytes.size();
    f.close();
    // A short write or an error left after closing both count as failure.
    return scritto && f.error() == QFileDevice::NoError;
}

}  // namespace base

/*
 * Keeps one process-wide notes buffer and moves it between callers and the numbered notes files.
 * Text is added by "|" fields, the buffer is saved or loaded by file number, or it is seeded with
 * the firm's heading lines and saved as file 1. The trimming and joining helpers serve the
 * long-text editor and work on the lines passed in, not on the buffer.
 */
#include "shell/note.h"

#include "base/log_io.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Trim as the editor does: blanks and control characters at both ends.
QString togliBordi(const QString& riga)
{
    qsizetype inizio = 0;
    qsizetype fine = riga.size();
    // Every character up to U+0020 counts as border, so tabs, CR and other control codes go along
    // with blanks.
    while (inizio < fine && riga.at(inizio) <= u' ')
        ++inizio;
    while (fine > inizio && riga.at(fine - 1) <= u' ')
        --fine;
    return riga.mid(inizio, fine - inizio);
}

}  // namespace

StatoNote& statoNote()
{
    // The StateReset hook restores an empty buffer, headings and flags included.
    static const platform::StateReset reset{[] { statoNote() = {}; }};
    static StatoNote stato;
    return stato;
}

void PulisciNote()
{
    statoNote().Memo1.clear();
}

void AggiungiRigheNote(const QString& testo)
{
    QString lista = testo;
    // The do-while appends once before testing, so an empty text still adds one empty line; the
    // loop ends once EstraiCampoBarra has emptied lista.
    do {
        statoNote().Memo1.append(base::EstraiCampoBarra(lista));
    } while (!lista.isEmpty());
}

void SalvaNote(QChar n)
{
    const QString percorso = base::PercorsoNoteStGraf(n);
    const platform::Result r = platform::writeTextLines(percorso, statoNote().Memo1);
    if (!r)
        (void)base::ControllaIOScrittura(percorso, 31);
}

void CaricaNote(QChar n)
{
    const QString percorso = platform::findExistingPath(base::PercorsoNoteStGraf(n));
    QStringList righe;
    // An unreadable file also leaves the buffer empty rather than partly filled.
    if (!QFileInfo::exists(percorso) || !platform::readTextLines(percorso, righe))
        righe.clear();
    statoNote().Memo1 = righe;
}

void ScriviNoteIntestazione(int n)
{
    StatoNote& s = statoNote();
    s.Memo1.clear();
    for (int i = 0; i < n; ++i)
        s.Memo1.append(QString());
    for (const QString& riga : s.IntestazioneStudio) {
        if (!riga.trimmed().isEmpty())
            s.Memo1.append(riga);
    }
    // With n = 0 and every heading blank, this one empty line keeps the saved file from being
    // empty.
    if (s.Memo1.isEmpty())
        s.Memo1.append(QString());
    SalvaNote(u'1');
}

QString AllineaTesto(const QStringList& righe)
{
    QString unito;
    for (const QString& riga : righe)
        unito += togliBordi(riga) + u' ';
    QString risultato;
    risultato.reserve(unito.size());
    // Example: ["  a ", "b  c"] joins to "a b  c " and collapses to "a b c "; a first line that is
    // empty leaves one leading blank.
    for (const QChar c : unito) {
        if (c == u' ' && risultato.endsWith(u' '))
            continue;
        risultato.append(c);
    }
    return risultato;
}

QString TestoContatoreNote(int righe, int caratteri)
{
    return u"Linee "_s + QString::number(righe) + u"   car. "_s + QString::number(caratteri);
}

}  // namespace shell

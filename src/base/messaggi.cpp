/*
 * Every error, warning, notice and yes/no question goes through a few functions here, and the Tr
 * variants translate only their fixed parts with TraduciFrase before joining them, in order, to
 * the parts passed as they are. Errors end in MostraErrore, which beeps, shows the box and logs,
 * and keeps the text and time in the shared StatoMessaggi to hold back repeats. Questions end in
 * Domanda, which the automatic-answer flag can answer on its own.
 */
#include "base/messaggi.h"

#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "base/traduzione.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace base {

namespace {

QString tr(const QString& a)
{
    return TraduciFrase(a);
}

}  // namespace

StatoMessaggi& statoMessaggi()
{
    // The lambda handed to StateReset puts the whole state back to its defaults, the clock and the
    // automatic answer included, and it is built only on the first call.
    static const platform::StateReset reset{[] { statoMessaggi() = {}; }};
    static StatoMessaggi s;
    return s;
}

void MostraErrore(const QString& text)
{
    StatoMessaggi& s = statoMessaggi();
    const QDateTime now = s.now();
    // An invalid time means no error has been shown yet, so the first error always appears, and
    // only an identical text is held back, so a different error in between starts the window over.
    if (text == s.UltimoErrore && s.OraUltimoErrore.isValid()) {
        const qint64 ms = s.OraUltimoErrore.msecsTo(now);
        // A clock set back must not silence the error until it catches up.
        if (ms >= 0 && ms < 3000)
            return;
    }
    presenter().beep();
    MessaggioOk(tr(u"Errore"_s), tr(u"Errore: "_s) + text, false);
    RegistraErrore(text);
    s.UltimoErrore = text;
    // The time is read again instead of reusing now, so the 3 seconds count from when the box and
    // the logging have finished.
    s.OraUltimoErrore = s.now();
}

void ErroreTr(const QString& a)
{
    MostraErrore(tr(a));
}
void ErroreTrPiu(const QString& a, const QString& b)
{
    MostraErrore(tr(a) + b);
}
void ErrorePiuTr(const QString& a, const QString& b)
{
    MostraErrore(a + tr(b));
}
void ErroreTrPiuTr(const QString& a, const QString& b, const QString& c)
{
    MostraErrore(tr(a) + b + tr(c));
}

// Returning flag lets a caller test and report in one statement, as in if (ErroreSeTr(cond, ...))
// return;
bool ErroreSeTr(bool flag, const QString& a)
{
    if (flag)
        ErroreTr(a);
    return flag;
}

bool ErroreSeTrPiu(bool flag, const QString& a, const QString& b)
{
    if (flag)
        ErroreTrPiu(a, b);
    return flag;
}

bool ErroreSeTrPiuTr(bool flag, const QString& a, const QString& b, const QString& c)
{
    if (flag)
        ErroreTrPiuTr(a, b, c);
    return flag;
}

void MostraAvviso(const QString& text)
{
    presenter().beep();
    MessaggioOk(QString(), tr(u"Attenzione: "_s) + text, false);
}

void AvvisoTr(const QString& a)
{
    MostraAvviso(tr(a));
}
void AvvisoTrPiu(const QString& a, const QString& b)
{
    MostraAvviso(tr(a) + b);
}

void AvvisoNonRipetere(const QString& text, bool& showFlag)
{
    presenter().beep();
    // This goes straight to MostraMessaggioOk rather than through MessaggioOk and passes the
    // flag's address, so the dialog itself can clear it.
    MostraMessaggioOk(QString(), tr(u"Attenzione: "_s) + text, false, true, &showFlag);
}

void AvvisoNonRipetereTrPiu(const QString& a, const QString& b, bool& showFlag)
{
    AvvisoNonRipetere(tr(a) + b, showFlag);
}

void MostraMessaggio(const QString& text)
{
    MessaggioOk(QString(), text, false);
}
void MessaggioErrore(const QString& text)
{
    MessaggioOk(tr(u"Errore"_s), text, false);
}
void MessaggioTr(const QString& a)
{
    MostraMessaggio(tr(a));
}
void MessaggioTrPiu(const QString& a, const QString& b)
{
    MostraMessaggio(tr(a) + b);
}
void MessaggioTrPiuTr(const QString& a, const QString& b, const QString& c)
{
    MostraMessaggio(tr(a) + b + tr(c));
}

bool Domanda(const QString& text)
{
    // With the automatic answer set, no dialog opens and every question counts as Si.
    if (statoMessaggi().RispostaAutomaticaOk)
        return true;
    return ChiediDomanda(QString(), text, false, false) == RispostaSi;
}

bool DomandaTr(const QString& a)
{
    return Domanda(tr(a));
}
bool DomandaTrPiu(const QString& a, const QString& b)
{
    return Domanda(tr(a) + b);
}
bool DomandaTrPiuTr(const QString& a, const QString& b, const QString& c)
{
    return Domanda(tr(a) + b + tr(c));
}

bool ConfermaRiscrittura(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    return Domanda(tr(u"Confermi riscrittura"_s) + u' ' + fileName);
}

void ScriviLog(const QString& text, const QString& fileName, bool withStamp)
{
    // Before the folders are set a name has no folder: it would land wherever the
    // process happens to run.
    if (QDir::isRelativePath(fileName))
        return;
    StatoMessaggi& s = statoMessaggi();
    // The stamp is built once and used both in the line and for MarcaTempoLog, which changes only
    // when the append succeeds.
    const QString stamp = s.now().toString(u"dd/MM/yyyy hh:mm:ss zzz"_s);
    QStringList lines{withStamp ? stamp + u" - "_s + text : text};
    // The empty line after a "#" entry goes out in the same append.
    if (text.startsWith(u'#'))
        lines.append(QString());
    if (platform::appendTextLines(fileName, lines))
        s.MarcaTempoLog = stamp;
}

void RegistraErrore(const QString& text)
{
    ScriviLog(text, FileErroriLocale(), true);
    const Impostazioni& imp = impostazioni();
    // The shared log gets the same text tagged with this station's number and name, in the form
    // text >>> [Utente <number> <name>].
    if (imp.MultiutenteOk) {
        ScriviLog(text + u" >>> [Utente "_s + InteroInTestoOVuoto(imp.NumPostazione) + u' ' +
                      imp.NomePostazione + u']',
                  FileErroriRete(), true);
    }
}

QString FileErroriLocale()
{
    return PercorsoSys(u"ErrorNumGlobal.tmp"_s);
}

QString FileErroriRete()
{
    return UnisciPercorso(cartelle().CartellaParametri, u"ErrorReteGlobal.tmp"_s);
}

}  // namespace base

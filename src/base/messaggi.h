#pragma once

// The error, warning, notice and yes/no routines every unit talks to the user through.

#include <QDateTime>
#include <QString>

#include <functional>

namespace base {

/// Unit state of the message routines.
struct StatoMessaggi {
    QString UltimoErrore;
    QDateTime OraUltimoErrore;
    /// Every yes/no question answers Yes by itself, without a dialog.
    bool RispostaAutomaticaOk = false;
    /// Time stamp of the last line written by ScriviLog, "dd/MM/yyyy hh:mm:ss zzz".
    QString MarcaTempoLog;
    /// The clock of the run; tests install their own.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

StatoMessaggi& statoMessaggi();

/// The error box: a beep, "Errore: " + text, then the text appended to the error logs.
/// The same text again within 3 seconds shows and logs nothing.
void MostraErrore(const QString& text);
void ErroreTr(const QString& a);
void ErroreTrPiu(const QString& a, const QString& b);
void ErrorePiuTr(const QString& a, const QString& b);
void ErroreTrPiuTr(const QString& a, const QString& b, const QString& c);
/// Shows the error only when flag is true; returns flag.
bool ErroreSeTr(bool flag, const QString& a);
bool ErroreSeTrPiu(bool flag, const QString& a, const QString& b);
bool ErroreSeTrPiuTr(bool flag, const QString& a, const QString& b, const QString& c);

/// A beep and "Attenzione: " + text.
void MostraAvviso(const QString& text);
void AvvisoTr(const QString& a);
void AvvisoTrPiu(const QString& a, const QString& b);
/// As MostraAvviso, with the "Non visualizzare più questo messaggio" box: ticking it
/// sets showFlag to false; an unticked box leaves it alone.
void AvvisoNonRipetere(const QString& text, bool& showFlag);
void AvvisoNonRipetereTrPiu(const QString& a, const QString& b, bool& showFlag);

/// A notice, shown as it is, without a beep.
void MostraMessaggio(const QString& text);
/// A message box titled "Errore" with the error icon and OK, the text as it is: no beep, no
/// error log and no holding back of a repeat, as a parser's report wants.
void MessaggioErrore(const QString& text);
void MessaggioTr(const QString& a);
void MessaggioTrPiu(const QString& a, const QString& b);
void MessaggioTrPiuTr(const QString& a, const QString& b, const QString& c);

/// Si/No question; true only for Si. True at once when RispostaAutomaticaOk is set;
/// false when the dialog is closed or another one is already open.
bool Domanda(const QString& text);
bool DomandaTr(const QString& a);
bool DomandaTrPiu(const QString& a, const QString& b);
bool DomandaTrPiuTr(const QString& a, const QString& b, const QString& c);
/// True when the file does not exist, else the answer to "Confermi riscrittura <file>".
bool ConfermaRiscrittura(const QString& fileName);

/// Appends one CR LF line (Windows-1252) to fileName, creating it when missing, never
/// truncating; a text starting with "#" is followed by an empty line. A file that
/// cannot be opened, or a relative name (folders not set yet), is skipped in silence.
void ScriviLog(const QString& text, const QString& fileName, bool withStamp);
/// Appends text to the local error log and, in multi-user mode, to the shared one.
void RegistraErrore(const QString& text);
/// "ErrorNumGlobal.tmp" in the Sys folder of the data folder.
QString FileErroriLocale();
/// "ErrorReteGlobal.tmp" in the shared parameter folder.
QString FileErroriRete();

}  // namespace base

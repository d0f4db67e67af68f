/*
 * Replaces bracketed keys such as "[DATA OGGI]" in texts without regard to case. The search runs
 * in a capitals copy that is edited in step with the working text, so one position serves both.
 * Document macros are rebuilt with current values on every call. Formula macros sit in a fixed
 * table whose value functions run only for keys actually present. Field keys come from an archive
 * record's field names, and any keys left over are stripped at the end.
 */
#include "archive/macro.h"

#include "archive/campi.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/routine_varie.h"
#include "shell/accessi.h"

#include <QDateTime>

#include <utility>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

// The user's name is looked up by the number of the current login; noteUtenteCorrente does the
// same for the user's notes.
QString nomeUtenteCorrente()
{
    return shell::NomeUtente(shell::statoAccessi().NumeroUtenteCorrente);
}

QString noteUtenteCorrente()
{
    return shell::NoteUtente(shell::statoAccessi().NumeroUtenteCorrente);
}

// The current clock time is converted to the program's date-time type before it is formatted as
// text.
QString oraOggi()
{
    return base::OraInTesto(base::toDataOra(QDateTime::currentDateTime()));
}

/// Replaces every occurrence of chiave (already bracketed and in capitals) found in the
/// capitals of testo, without looking into the values inserted.
QString sostituisciSenzaRiguardoMaiuscole(const QString& testo, const QString& chiave,
                                          const QString& valore)
{
    // Worked example: for testo "Da [nome utente]", chiave "[NOME UTENTE]" and valore "Bo", the
    // key is found at 3 in "DA [NOME UTENTE]". s becomes "Da Bo", the copy becomes "DA BO", and
    // the search resumes at 5.
    QString s = testo;
    QString maiuscolo = maiuscoloPosizionale(s);
    qsizetype da = 0;
    for (;;) {
        const qsizetype i = maiuscolo.indexOf(chiave, da);
        if (i < 0)
            return s;
        s.replace(i, chiave.size(), valore);
        // The capitals copy must stay the same length as s, position for position, or later
        // indexes would point into the wrong text. Per-character upper-casing guarantees this.
        maiuscolo.replace(i, chiave.size(), maiuscoloPosizionale(valore));
        // Resuming after the inserted value means a value holding its own key is not scanned
        // again. For valore "[x]" with chiave "[X]", the loop ends after one replacement.
        da = i + valore.size();
    }
}

/// Formula macros in the order they are replaced, "DATA OGGI" first.
const std::pair<QString, QString (*)()> macroFormula[] = {
    {u"[DATA OGGI]"_s, [] { return base::DataLavoroTesto(); }},
    {u"[ORA OGGI]"_s, oraOggi},
    {u"[NOME UTENTE]"_s, nomeUtenteCorrente},
    {u"[NOTE UTENTE]"_s, noteUtenteCorrente},
    {u"[POSTAZIONE]"_s, [] { return base::impostazioni().NomePostazione; }},
    {u"[NOME AZIENDA]"_s, [] { return base::impostazioni().NomeAzienda; }},
    {u"[DATA AVANTIERI]"_s, [] { return base::DataLavoroSpostata(-2); }},
    {u"[DATA IERI]"_s, [] { return base::DataLavoroSpostata(-1); }},
    {u"[DATA DOMANI]"_s, [] { return base::DataLavoroSpostata(1); }},
    {u"[DATA DOPODOMANI]"_s, [] { return base::DataLavoroSpostata(2); }},
};

}  // namespace

// Each QChar is upper-cased on its own, which never changes the length. Whole-string upper-casing
// can turn one letter into two.
QString maiuscoloPosizionale(const QString& testo)
{
    QString s = testo;
    for (QChar& c : s)
        c = c.toUpper();
    return s;
}

QString SostituisciChiave(const QString& testo, const QString& chiave, const QString& valore)
{
    // The key is wrapped in brackets and put in capitals, so "num doc" is searched for as "[NUM
    // DOC]".
    return sostituisciSenzaRiguardoMaiuscole(testo, u'[' + maiuscoloPosizionale(chiave) + u']',
                                             valore);
}

void SostituisciMacroDoc(const QString& testo, const QString& numProg, const QString& dataDoc,
                         QString& risultato, const QString& dataCons, const QString& numDoc)
{
    // An empty text gives an empty result before any setting or clock is read.
    if (testo.isEmpty()) {
        risultato.clear();
        return;
    }
    const base::Impostazioni& imp = base::impostazioni();
    // All values are computed up front on every call, even for keys the text lacks. The table
    // order matters, because each later key is also searched inside values already inserted. A
    // numProg holding "[FIRMA 1]" gets the signature, but one holding "[DATA OGGI]" keeps it,
    // since that key was handled first.
    const std::pair<QString, QString> macro[] = {
        {u"DATA OGGI"_s, base::DataLavoroTesto()},
        {u"DATA DOC"_s, dataDoc},
        {u"ANNO DOC"_s, base::AnnoDaTestoData(dataDoc)},
        {u"ANNO2 DOC"_s, base::AnnoCortoDaTestoData(dataDoc)},
        {u"NUM PROG"_s, numProg},
        {u"NUM DOC"_s, numDoc},
        {u"DATA CONS"_s, dataCons},
        {u"ORA OGGI"_s, oraOggi()},
        {u"NOME UTENTE"_s, nomeUtenteCorrente()},
        {u"NOTE UTENTE"_s, noteUtenteCorrente()},
        {u"POSTAZIONE"_s, base::impostazioni().NomePostazione},
        {u"NOME AZIENDA"_s, base::impostazioni().NomeAzienda},
        {u"DATA AVANTIERI"_s, base::DataLavoroSpostata(-2)},
        {u"DATA IERI"_s, base::DataLavoroSpostata(-1)},
        {u"DATA DOMANI"_s, base::DataLavoroSpostata(1)},
        {u"DATA DOPODOMANI"_s, base::DataLavoroSpostata(2)},
        {u"FIRMA 1"_s, imp.Firma1},
        {u"FIRMA 2"_s, imp.Firma2},
        {u"FIRMA 3"_s, imp.Firma3},
    };
    QString s = testo;
    for (const auto& [chiave, valore] : macro)
        s = SostituisciChiave(s, chiave, valore);
    risultato = s;
}

bool SostituisciMacroFormula(QString& testo)
{
    bool trovata = false;
    // contains is case-sensitive, so a key triggers only when written in capitals, and only then
    // is its value function called. Once it triggers, copies of the key in any case are replaced
    // as well.
    for (const auto& [chiave, valore] : macroFormula) {
        if (!testo.contains(chiave))
            continue;
        testo = sostituisciSenzaRiguardoMaiuscole(testo, chiave, valore());
        trovata = true;
    }
    return trovata;
}

void SostituisciCampiInTesto(const QString& testo, const RecArchivio* arc, const REC_254& rec,
                             QString& risultato)
{
    QString s = testo;
    // A null archive gives no fields, so only the removal of leftover keys applies. The field
    // count is capped at MaxCampiArchivio.
    const int arita = arc ? qMin(arc->Arita, MaxCampiArchivio) : 0;
    // Field positions run from 1. The loop stops early once the text holds no "[" at all.
    for (int i = 1; i <= arita && s.contains(u'['); ++i) {
        const QString chiave = u'[' + maiuscoloPosizionale(NomeCampoPos(arc, i)) + u']';
        // The field's text is read only when its key is present.
        if (!maiuscoloPosizionale(s).contains(chiave))
            continue;
        // The inserted value is trimmed and loses every "%".
        const QString valore = TestoCampoPosSenzaNota(arc, rec.s, i).trimmed().remove(u'%');
        s = sostituisciSenzaRiguardoMaiuscole(s, chiave, valore);
    }
    risultato = TogliChiaviRimaste(s);
}

QString EstraiTraQuadre(const QString& testo)
{
    // Worked examples: "a [b ] c" gives "b". "x] [y]" gives empty, because the first "]" at 1
    // comes before the first "[" at 3.
    const qsizetype inizio = testo.indexOf(u'[');
    const qsizetype fine = testo.indexOf(u']');
    if (inizio < 0 || fine < inizio)
        return {};
    return testo.mid(inizio + 1, fine - inizio - 1).trimmed();
}

QString TogliChiaviRimaste(const QString& testo)
{
    // A text holding "#[" anywhere is returned whole, with none of its keys removed.
    if (testo.contains(u"#["_s))
        return testo;
    QString s = testo;
    for (;;) {
        const qsizetype aperta = s.indexOf(u'[');
        if (aperta < 0)
            return s;
        const qsizetype chiusa = s.indexOf(u']');
        // The loop stops when no "]" remains (chiusa is -1) or when a "]" comes before the next
        // "[". For example, "a[b]c[d" becomes "ac[d".
        if (chiusa < aperta)
            return s;
        s.remove(aperta, chiusa - aperta + 1);
    }
}

QString TraQuadre(const QString& testo)
{
    return testo.isEmpty() ? QString() : u'[' + testo + u']';
}

}  // namespace archive

/*
 * Helpers for composing and sending e-mail: splitting attachment lists, finding signed ".p7m"
 * copies, taking the subject and an attachment out of the body, folders and filters, reading mail
 * data files into the shared e-mail state, account passwords and SMTP parameters, reporting the
 * send outcome and logging sends. Callbacks tied to documents (current type, its name, series
 * letter, archiving) sit in a ServiziDocumentoEmail static that a platform reset hook clears; each
 * is tested before use and replaced by a default when unset. RegistraInvioEmail runs after a send:
 * it appends the history line and can move the attachments into the historical archive.
 */
#include "mail/composizione_email.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/maschera.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ultima.h"
#include "mail/password_email.h"
#include "mail/stato_email.h"
#include "platform/paths.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace mail {

ServiziDocumentoEmail& serviziDocumentoEmail()
{
    static const platform::StateReset reset{[] { serviziDocumentoEmail() = {}; }};
    static ServiziDocumentoEmail s;
    return s;
}

QStringList RigheAllegati(const QString& testo, QChar separatore)
{
    QStringList righe;
    // Blank entries are dropped and kept ones trimmed: "a.pdf; ;b.pdf" split on ';' gives "a.pdf"
    // and "b.pdf".
    for (const QString& r : testo.split(separatore))
        if (!r.trimmed().isEmpty())
            righe += r.trimmed();
    return righe;
}

QString AllegatoFirmato(const QString& primo, int anno)
{
    QString firmato = primo + u".p7m"_s;
    // When "<first>.p7m" is missing, the year folder ("\Anno_<year>" or "/Anno_<year>") is cut
    // from the path and that variant is looked up.
    if (!platform::existsNoCase(firmato)) {
        for (const QString& sep : {u"\\Anno_"_s, u"/Anno_"_s})
            firmato.remove(sep + QString::number(anno));
    }
    firmato = platform::findExistingPath(firmato);
    // Empty when no signed copy exists or the lookup resolves to the first attachment itself.
    return QFileInfo::exists(firmato) && firmato != primo ? firmato : QString();
}

QString OggettoConNomeAllegato(const QString& oggetto, const QString& allegato, bool alterna)
{
    const QString nome = u" ("_s + base::NomeBaseFile(allegato) + u")"_s;
    QString ridotto = oggetto;
    ridotto.remove(nome);
    // Without alterna the name is always removed. With alterna it toggles: "Oggetto (N)" becomes
    // "Oggetto", and "Oggetto" becomes "Oggetto (N)".
    if (!alterna || ridotto.size() < oggetto.size())
        return ridotto;
    return oggetto + nome;
}

DalCorpo OggettoEAllegatoDalCorpo(const QString& oggetto, bool conAllegati, const QString& corpo)
{
    DalCorpo d;
    d.oggetto = oggetto;
    d.righe = corpo.split(u'\n');
    QStringList& righe = d.righe;
    // origine holds each remaining line's index in the original body, so righeTolte records
    // original positions even after earlier removals.
    QList<qsizetype> origine(righe.size());
    std::iota(origine.begin(), origine.end(), qsizetype(0));
    const auto togli = [&](qsizetype i) {
        d.righeTolte.append(origine[i]);
        origine.removeAt(i);
        righe.removeAt(i);
        d.cambiato = true;
    };
    // Only an empty subject is looked for in the body. The first line holding a keyword, matched
    // in upper case and including the misspelled forms, gives the text after the keyword; that
    // line is removed only when it contains '#'.
    if (oggetto.trimmed().isEmpty()) {
        for (qsizetype i = 0; i < righe.size() && d.oggetto.isEmpty(); ++i) {
            const QString maiuscola = righe[i].toUpper();
            for (const QString& chiave : {u"OGGETTO:"_s, u"OGGETTO"_s, u"OGETTO:"_s, u"OGETTO"_s}) {
                const qsizetype pos = maiuscola.indexOf(chiave);
                if (pos < 0)
                    continue;
                d.oggetto = righe[i].mid(pos + chiave.size()).trimmed();
                if (righe[i].contains(u'#'))
                    togli(i);
                break;
            }
        }
    }
    // When attachments are already given, the body is not searched for an "ALLEGATO:" line.
    if (conAllegati)
        return d;
    for (qsizetype i = 0; i < righe.size() && d.allegato.isEmpty(); ++i) {
        const QString riga = righe[i];
        qsizetype inizio = 0;
        while (inizio < riga.size() && riga[inizio] == u' ')
            ++inizio;
        // Leading blanks are skipped and the keyword matches in any case. 9 is the length of
        // "ALLEGATO:", and the rest is taken only if it contains a backslash.
        if (!riga.mid(inizio).toUpper().startsWith(u"ALLEGATO:"_s))
            continue;
        const QString resto = riga.mid(inizio + 9).trimmed();
        if (!resto.contains(u'\\'))
            continue;
        d.allegato = resto;
        togli(i);
    }
    // Ascending order, since the removals were recorded in search order.
    std::sort(d.righeTolte.begin(), d.righeTolte.end());
    return d;
}

QString CartellaModelliEmail()
{
    // Only the folder of the per-user file built for "x" with "Tem" is used.
    return QFileInfo(base::NomeFileSysUtente(u"x"_s, u"Tem"_s)).absolutePath();
}

QString FiltroModelliEmail()
{
    return u"Testo Email|*.Tem"_s;
}

QString CartellaAllegatiPec()
{
    // Kept as the settings hold it (".Archivi/DocPdf"): relative to the data folder.
    const QString pdf = base::EspandiCartellaDati(base::cartelle().CartellaPdfDocumenti);
    if (pdf.isEmpty())
        return {};
    const QString cartella = platform::findExistingPath(QDir(pdf).filePath(u"Allegati"_s));
    // Empty when the PDF setting is empty or the "Allegati" folder does not exist.
    return QFileInfo(cartella).isDir() ? cartella : QString();
}

QString CartellaInizialeAllegati()
{
    const QString ultimo = statoEmail().UltimoAllegato;
    // The folder of the last attachment, otherwise the exchange folder.
    return ultimo.isEmpty() ? base::CartellaScambioEspansa() : QFileInfo(ultimo).absolutePath();
}

bool LeggiDatiEmailChiamante(const QString& file, DatiEmail& d)
{
    if (!LeggiFileDatiEmail(file, d))
        return false;
    StatoEmail& st = statoEmail();
    // Copy and blind copy addresses and quick keys go to the shared state only after a successful
    // read.
    st.CcLetto = d.cc;
    st.CcLettoOk = d.ccOk;
    st.CcnLetto = d.ccn;
    st.CcnLettoOk = d.ccnOk;
    st.TastiRapidiLetti = d.tastiRapidi;
    return true;
}

bool LeggiModelloEmail(const QString& file, DatiEmail& d)
{
    if (!LeggiFileDatiEmail(file, d)) {
        // A file that exists but could not be read is reported apart from a missing one.
        if (platform::existsNoCase(file))
            base::ErroreTrPiu(u"Lettura file "_s, file);
        else
            base::ErroreTrPiu(u"File non trovato: "_s, file);
        return false;
    }
    // A file read as a default DatiEmail counts as empty.
    if (d == DatiEmail{}) {
        base::ErroreTrPiu(u"Lettura file "_s, file + u": il file è vuoto"_s);
        return false;
    }
    return true;
}

QString AppuntiSenzaTesto()
{
    return u"Gli appunti non contengono testo"_s;
}

MailDefault MailDefaultImpostazioni(const std::array<QString, 8>& intestazione)
{
    const ServiziDocumentoEmail& d = serviziDocumentoEmail();
    // Without the callbacks, type 0 and an empty name are used.
    const int tipo = d.TipoDocCorrente ? d.TipoDocCorrente() : 0;
    const QString nome = d.NomeTipoDocEmail ? d.NomeTipoDocEmail(tipo) : QString();
    const base::Impostazioni& imp = base::impostazioni();
    return MailDocumentoDefault(tipo, nome, {imp.Firma1, imp.Firma2, imp.Firma3}, intestazione);
}

DatiEmail DatiSenzaNomeAllegato(DatiEmail d, const QString& primoAllegato)
{
    if (!primoAllegato.isEmpty())
        d.oggetto = OggettoConNomeAllegato(d.oggetto, primoAllegato, false);
    return d;
}

platform::Result SalvaTastiRapidiEmail(const QString& file, const QString& tasti,
                                       const std::function<DatiEmail()>& corrente)
{
    DatiEmail d;
    // An existing file that was read keeps everything but its quick keys; a missing file is
    // written as the mail on screen with the keys.
    if (!LeggiFileDatiEmail(file, d)) {
        // Only a file that is not there yet takes the mail on screen.
        if (platform::existsNoCase(file))
            return platform::Result::failure(
                u"Il file "_s + file + u" non è stato letto e non viene riscritto"_s, file);
        d = corrente();
    }
    d.tastiRapidi = tasti;
    return SalvaFileDatiEmail(file, d);
}

bool ModificaAccountConsentita()
{
    // The module of the settings dialog in the access rights.
    constexpr int moduloImpostazioni = 17;
    return base::accessoConsentito(moduloImpostazioni, true, true);
}

QString PasswordAccountEmail(int account)
{
    // texts[2] of the account's stored settings is used, through MascheraTesto, only when the
    // password read returns nothing.
    const QString vecchia = base::ultima().AccountEmail[std::size_t(account)].texts[2];
    const QString password = LeggiPasswordEmail(account);
    if (password.isEmpty() && !vecchia.isEmpty())
        return base::MascheraTesto(vecchia);
    return password;
}

ParametriSmtp ParametriSmtpAccount(int account)
{
    return ParametriDaAccount(base::ultima().AccountEmail[std::size_t(account)],
                              PasswordAccountEmail(account));
}

int TipoInvioValido(int tipo)
{
    // Any value outside 0–3 becomes 0.
    return tipo >= 0 && tipo <= 3 ? tipo : 0;
}

int TipoInvioAccount(int account)
{
    return TipoInvioValido(base::ultima().AccountEmail[std::size_t(account)].sendMethod);
}

void ErroreInvioEmail(const QString& a, const QString& b)
{
    base::ErroreTrPiu(a, b);
    // Every send error also clears MailConfermaAutoOk.
    base::statoRoutineVarie().MailConfermaAutoOk = false;
}

bool SegnalaEsitoSmtp(const EsitoSmtp& esito, int account)
{
    if (esito.ok) {
        // Account 0 gets the plain message; any other account also gets the delivery-receipt
        // reminder.
        base::MostraMessaggio(account == 0
                                  ? u"Messaggio inviato con successo!"_s
                                  : u"Messaggio inviato con successo!\r\nControllare "
                                    u"successivamente sulla pec la ricevuta di consegna"_s);
        return true;
    }
    if (esito.connessione)
        ErroreInvioEmail(u"Errore di connessione o autenticazione: "_s, esito.messaggio);
    else
        ErroreInvioEmail(u"Errore durante l'invio del messaggio: "_s, esito.messaggio);
    return false;
}

QString UtenteStoricoEmail(const QString& nomeUtente, bool controlloAccessi)
{
    const base::Impostazioni& imp = base::impostazioni();
    // Single user or access control gives the user's name; otherwise the station, e.g. station 2
    // of 5 named "Ufficio" gives "Utente 2-5 Ufficio".
    if (!imp.MultiutenteOk || controlloAccessi)
        return nomeUtente;
    return u"Utente "_s + QString::number(imp.NumPostazione) + u'-' +
           QString::number(base::statoMultiutente().MaxUtenti) + u' ' + imp.NomePostazione;
}

void RegistraInvioEmail(int account, int anno, const MessaggioEmail& m, int tipo,
                        const QString& utente, const QDateTime& ora, bool inviata, bool sposta,
                        const QStringList& allegati)
{
    const platform::Result r = AggiungiStorico(PercorsoStorico(account, anno),
                                               RigaStorico(ora, m, TestoModoInvio(tipo), utente));
    // A failed history write is reported but does not stop the move.
    if (!r)
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, r.message);
    // A move needs a sent mail, a move request and attachments; for tipo 1 the user must also
    // confirm.
    if (!inviata || !sposta || allegati.isEmpty() ||
        (tipo == 1 && !base::DomandaTr(u"Sposto l'allegato nell'Archivio Storico"_s)))
        return;
    const ServiziDocumentoEmail& d = serviziDocumentoEmail();
    // The series is "A" without its callback, and the move's result is not checked.
    const QString serie = d.LetteraSerieCorrente ? d.LetteraSerieCorrente() : u"A"_s;
    (void)SpostaAllegatiInStorico(allegati, account, ora,
                                  base::EspandiCartellaDati(base::cartelle().CartellaPdfDocumenti),
                                  serie, d.ArchiviaInStorico);
}

}  // namespace mail

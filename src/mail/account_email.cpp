/*
 * Fills the mail-account settings from a sender address using two fixed lookup tables: one holds
 * full provider settings (SMTP host, port, security and optional IMAP data), the other holds IMAP
 * hosts by domain. CompletaDaIndirizzo looks up the chooser's item, or else the address's domain,
 * and writes the host, the port choice and the security presets into the account; it also derives
 * the sender name and the bare address. ImpostaServerImap completes only the IMAP data of account
 * 1 in the shared ultima() state. An account also goes to and from a one-line "|"-separated copy
 * file whose password field is always written empty; RigaCopiaAccount and LeggiRigaCopiaAccount
 * must keep the same field order.
 */
#include "mail/account_email.h"

#include "base/lettere.h"
#include "base/log_io.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "base/ultima.h"

using namespace Qt::StringLiterals;

namespace mail {

namespace {

// The only two security labels the code recognizes: PresetSmtp and PresetImap test for tls, and
// CompletaDaIndirizzo reports any table security other than these two as an error.
const QString ssl = u"SSL"_s;
const QString tls = u"TLS"_s;

// Host names and domains are ours to choose: the public settings of the common providers and
// of the certified-mail providers. A provider's variants are keys of their own.
// clang-format off
const std::vector<RigaProvider>& righeProvider()
{
    // Built once, on first use, as a function-local static. Keys are compared case-insensitively
    // in table order, so the first row holding a key wins. A key with " TLS" appended is a second
    // row for the same host, giving port 587 with TLS. A row with empty IMAP fields leaves the
    // account's IMAP host empty after completion.
    static const std::vector<RigaProvider> righe = {
        {{u"gmail.com"_s, u"googlemail.com"_s}, u"smtp.gmail.com"_s, u"465"_s, ssl, u"imap.gmail.com"_s, u"993"_s},
        {{u"gmail.com TLS"_s}, u"smtp.gmail.com"_s, u"587"_s, tls, u"imap.gmail.com"_s, u"993"_s},
        {{u"outlook.com"_s}, u"smtp-mail.outlook.com"_s, u"587"_s, tls, u"outlook.office365.com"_s, u"993"_s},
        {{u"outlook.it"_s}, u"smtp-mail.outlook.com"_s, u"587"_s, tls, u"outlook.office365.com"_s, u"993"_s},
        {{u"hotmail.com"_s}, u"smtp-mail.outlook.com"_s, u"587"_s, tls, u"outlook.office365.com"_s, u"993"_s},
        {{u"hotmail.it"_s}, u"smtp-mail.outlook.com"_s, u"587"_s, tls, u"outlook.office365.com"_s, u"993"_s},
        {{u"live.com"_s}, u"smtp-mail.outlook.com"_s, u"587"_s, tls, u"outlook.office365.com"_s, u"993"_s},
        {{u"live.it"_s}, u"smtp-mail.outlook.com"_s, u"587"_s, tls, u"outlook.office365.com"_s, u"993"_s},
        {{u"office365.com"_s}, u"smtp.office365.com"_s, u"587"_s, tls, u"outlook.office365.com"_s, u"993"_s},
        {{u"libero.it"_s}, u"smtp.libero.it"_s, u"465"_s, ssl, u"imapmail.libero.it"_s, u"993"_s},
        {{u"inwind.it"_s, u"iol.it"_s}, u"smtp.libero.it"_s, u"465"_s, ssl, u"imapmail.libero.it"_s, u"993"_s},
        {{u"blu.it"_s, u"giallo.it"_s}, u"smtp.libero.it"_s, u"465"_s, ssl, u"imapmail.libero.it"_s, u"993"_s},
        {{u"virgilio.it"_s}, u"out.virgilio.it"_s, u"465"_s, ssl, u"in.virgilio.it"_s, u"993"_s},
        {{u"alice.it"_s}, u"out.alice.it"_s, u"465"_s, ssl, u"in.alice.it"_s, u"993"_s},
        {{u"tim.it"_s, u"tin.it"_s}, u"out.alice.it"_s, u"465"_s, ssl, u"in.alice.it"_s, u"993"_s},
        {{u"tiscali.it"_s}, u"smtp.tiscali.it"_s, u"465"_s, ssl, u"imap.tiscali.it"_s, u"143"_s},
        {{u"yahoo.it"_s}, u"smtp.mail.yahoo.com"_s, u"465"_s, ssl, u"imap.mail.yahoo.com"_s, u"993"_s},
        {{u"yahoo.com"_s, u"ymail.com"_s}, u"smtp.mail.yahoo.com"_s, u"465"_s, ssl, u"imap.mail.yahoo.com"_s, u"993"_s},
        {{u"icloud.com"_s, u"me.com"_s}, u"smtp.mail.me.com"_s, u"587"_s, tls, u"imap.mail.me.com"_s, u"993"_s},
        {{u"fastwebnet.it"_s}, u"smtp.fastwebnet.it"_s, u"587"_s, ssl, u"imap.fastwebnet.it"_s, u"143"_s},
        {{u"email.it"_s}, u"smtp.email.it"_s, u"465"_s, ssl, u"imap.email.it"_s, u"143"_s},
        {{u"aruba.it"_s}, u"smtps.aruba.it"_s, u"465"_s, ssl, u"imaps.aruba.it"_s, u"993"_s},
        {{u"aruba.it TLS"_s}, u"smtp.aruba.it"_s, u"587"_s, tls, u"imaps.aruba.it"_s, u"993"_s},
        {{u"register.it"_s}, u"authsmtp.register.it"_s, u"587"_s, tls, {}, {}},
        {{u"gmx.it"_s}, u"mail.gmx.com"_s, u"465"_s, ssl, u"imap.gmx.com"_s, u"993"_s},
        {{u"gmx.com"_s}, u"mail.gmx.com"_s, u"465"_s, ssl, u"imap.gmx.com"_s, u"993"_s},
        {{u"gmx.net"_s}, u"mail.gmx.net"_s, u"465"_s, ssl, u"imap.gmx.net"_s, u"993"_s},
        {{u"aol.com"_s}, u"smtp.aol.com"_s, u"465"_s, ssl, u"imap.aol.com"_s, u"993"_s},
        {{u"mail.com"_s}, u"smtp.mail.com"_s, u"587"_s, tls, u"imap.mail.com"_s, u"993"_s},
        {{u"zoho.com"_s}, u"smtp.zoho.eu"_s, u"465"_s, ssl, u"imap.zoho.eu"_s, u"993"_s},
        {{u"zoho.com TLS"_s}, u"smtp.zoho.eu"_s, u"587"_s, tls, u"imap.zoho.eu"_s, u"993"_s},
        {{u"yandex.com"_s}, u"smtp.yandex.com"_s, u"465"_s, ssl, u"imap.yandex.com"_s, u"993"_s},
        {{u"yandex.ru"_s}, u"smtp.yandex.ru"_s, u"465"_s, ssl, u"imap.yandex.ru"_s, u"993"_s},
        {{u"fastmail.com"_s}, u"smtp.fastmail.com"_s, u"465"_s, ssl, u"imap.fastmail.com"_s, u"993"_s},
        {{u"mail.ru"_s}, u"smtp.mail.ru"_s, u"465"_s, ssl, u"imap.mail.ru"_s, u"993"_s},
        {{u"poste.it"_s}, u"relay.poste.it"_s, u"465"_s, ssl, {}, {}},
        {{u"pec.it"_s}, u"smtps.pec.aruba.it"_s, u"465"_s, ssl, u"imaps.pec.aruba.it"_s, u"993"_s},
        {{u"arubapec.it"_s}, u"smtps.pec.aruba.it"_s, u"465"_s, ssl, u"imaps.pec.aruba.it"_s, u"993"_s},
        {{u"gigapec.it"_s}, u"smtps.pec.aruba.it"_s, u"465"_s, ssl, {}, {}},
        {{u"casellapec.com"_s}, u"smtps.pec.aruba.it"_s, u"465"_s, ssl, {}, {}},
        {{u"ingpec.eu"_s}, u"smtps.pec.aruba.it"_s, u"465"_s, ssl, u"imaps.pec.aruba.it"_s, u"993"_s},
        {{u"archiworldpec.it"_s}, u"smtps.pec.aruba.it"_s, u"465"_s, ssl, {}, {}},
        {{u"geopec.it"_s}, u"smtps.pec.aruba.it"_s, u"465"_s, ssl, {}, {}},
        {{u"legalmail.it"_s}, u"sendm.cert.legalmail.it"_s, u"465"_s, ssl, u"mbox.cert.legalmail.it"_s, u"993"_s},
        {{u"pec.libero.it"_s}, u"smtps.pec.libero.it"_s, u"465"_s, ssl, u"imaps.pec.libero.it"_s, u"993"_s},
        {{u"postecert.it"_s}, u"relay.poste.it"_s, u"465"_s, ssl, {}, {}},
        {{u"pec.register.it"_s}, u"smtp.pec.register.it"_s, u"465"_s, ssl, u"imap.pec.register.it"_s, u"993"_s},
        {{u"actaliscertymail.it"_s}, u"smtps.actaliscertymail.it"_s, u"465"_s, ssl, {}, {}},
        {{u"sicurezzapostale.it"_s}, u"smtps.sicurezzapostale.it"_s, u"465"_s, ssl, {}, {}},
    };
    return righe;
}

// Used by ImpostaServerImap and suggerimentiImap. Whatever port the provider table gives, a host
// found here always gets port "993" and implicit TLS.
const std::vector<RigaImap>& righeImap()
{
    static const std::vector<RigaImap> righe = {
        {{u"pec.it"_s, u"arubapec.it"_s}, u"imaps.pec.aruba.it"_s},
        {{u"gigapec.it"_s}, u"imaps.pec.aruba.it"_s},
        {{u"casellapec.com"_s}, u"imaps.pec.aruba.it"_s},
        {{u"ingpec.eu"_s}, u"imaps.pec.aruba.it"_s},
        {{u"archiworldpec.it"_s}, u"imaps.pec.aruba.it"_s},
        {{u"geopec.it"_s}, u"imaps.pec.aruba.it"_s},
        {{u"legalmail.it"_s}, u"mbox.cert.legalmail.it"_s},
        {{u"pec.libero.it"_s}, u"imaps.pec.libero.it"_s},
        {{u"pec.register.it"_s}, u"imap.pec.register.it"_s},
        {{u"actaliscertymail.it"_s}, u"imaps.actaliscertymail.it"_s},
        {{u"sicurezzapostale.it"_s}, u"imaps.sicurezzapostale.it"_s},
        {{u"gmail.com"_s, u"googlemail.com"_s}, u"imap.gmail.com"_s},
        {{u"aruba.it"_s}, u"imaps.aruba.it"_s},
        {{u"libero.it"_s}, u"imapmail.libero.it"_s},
        {{u"virgilio.it"_s}, u"in.virgilio.it"_s},
        {{u"alice.it"_s}, u"in.alice.it"_s},
        {{u"tiscali.it"_s}, u"imap.tiscali.it"_s},
        {{u"yahoo.it"_s}, u"imap.mail.yahoo.com"_s},
        {{u"yahoo.com"_s, u"ymail.com"_s}, u"imap.mail.yahoo.com"_s},
        {{u"outlook.com"_s}, u"outlook.office365.com"_s},
        {{u"hotmail.com"_s}, u"outlook.office365.com"_s},
        {{u"outlook.it"_s}, u"outlook.office365.com"_s},
        {{u"icloud.com"_s}, u"imap.mail.me.com"_s},
        {{u"email.it"_s}, u"imap.email.it"_s},
    };
    return righe;
}
// clang-format on

}  // namespace

// A read-only view over the static vector, which lives until the program exits, so the span stays
// valid.
std::span<const RigaProvider> tabellaProvider()
{
    return righeProvider();
}

std::span<const RigaImap> tabellaImap()
{
    return righeImap();
}

// Every key of every row in table order, duplicates included, so the " TLS" variants appear as
// separate items.
QStringList scelteProvider()
{
    QStringList s;
    for (const RigaProvider& r : righeProvider())
        s += r.chiavi;
    return s;
}

// Distinct SMTP hosts in order of first appearance; the contains check drops the repeats of hosts
// shared by several rows.
QStringList suggerimentiSmtp()
{
    QStringList s;
    for (const RigaProvider& r : righeProvider())
        if (!s.contains(r.hostSmtp))
            s += r.hostSmtp;
    return s;
}

QStringList suggerimentiImap()
{
    QStringList s;
    for (const RigaImap& r : righeImap())
        if (!s.contains(r.hostImap))
            s += r.hostImap;
    return s;
}

// Only the exact text "TLS" selects TLS 1.2, unassigned mode and explicit TLS; any other text,
// "SSL" or empty included, gives SSLv23 in client mode with implicit TLS. ints[0..2] hold version,
// mode and TLS use; the port in ints[3] is set by CompletaDaIndirizzo.
void PresetSmtp(const QString& sicurezza, base::AccountPosta& a)
{
    const bool conTls = sicurezza == tls;
    a.ints[0] = conTls ? sslvTLSv1_2 : sslvSSLv23;
    a.ints[1] = conTls ? sslmUnassigned : sslmClient;
    a.ints[2] = conTls ? utUseExplicitTLS : utUseImplicitTLS;
}

// IMAP always gets TLS 1.2 in unassigned mode; only the TLS use follows the preset.
void PresetImap(const QString& sicurezza, base::AccountPosta& a)
{
    a.imapInts[0] = sslvTLSv1_2;
    a.imapInts[1] = sslmUnassigned;
    a.imapInts[2] = sicurezza == tls ? utUseExplicitTLS : utUseImplicitTLS;
}

QString DominioIndirizzo(const QString& indirizzo)
{
    const qsizetype chiocciola = indirizzo.indexOf(u'@');
    // Without an "@" the domain is empty, and CompletaDaIndirizzo then finds no row.
    if (chiocciola < 0)
        return {};
    QString dominio = indirizzo.mid(chiocciola + 1, 999);
    if (dominio.endsWith(u'>'))
        dominio.chop(1);
    return dominio;
}

QString NomeDaIndirizzo(const QString& indirizzo)
{
    QString parte = indirizzo.trimmed().toLower();
    const qsizetype chiocciola = parte.indexOf(u'@');
    if (chiocciola >= 0)
        parte.truncate(chiocciola);
    parte.replace(u'.', u' ').replace(u'-', u' ');
    QString pulito;
    for (const QChar c : parte)
        if (c.isLetter() || c == u' ')
            pulito += c;
    return base::MaiuscoleIniziali(pulito);
}

// texts[3] is the typed address, texts[4] gets the derived name, texts[1] the bare address and
// texts[0] the SMTP host. A chooser item other than empty or "< Mittente >" replaces the address's
// domain as the lookup key.
Completamento CompletaDaIndirizzo(base::AccountPosta& a, const QString& sceltaProvider,
                                  bool conSmtp)
{
    Completamento esito;
    const QString indirizzo = a.texts[3];
    a.texts[4] = NomeDaIndirizzo(indirizzo);
    const bool scelta = !sceltaProvider.isEmpty() && sceltaProvider != u"< Mittente >"_s;
    const QString chiave = scelta ? sceltaProvider : DominioIndirizzo(indirizzo);
    // Cleared first, so that no match, or a row without IMAP data, leaves the host empty instead
    // of keeping the previous provider's. imapPort is not cleared here.
    a.imapHost.clear();
    QString sicurezza = ssl;

    const RigaProvider* trovata = nullptr;
    // An empty key matches nothing, so an address without "@" and with no chooser item finds no
    // row.
    for (const RigaProvider& r : righeProvider()) {
        for (const QString& k : r.chiavi)
            if (!chiave.isEmpty() && k.compare(chiave, Qt::CaseInsensitive) == 0) {
                trovata = &r;
                break;
            }
        if (trovata)
            break;
    }
    if (trovata) {
        if (conSmtp) {
            const RigaProvider& r = *trovata;
            a.texts[0] = r.hostSmtp;
            const QString dettaglio = r.hostSmtp + u" - "_s + r.portaSmtp + u" - "_s + r.sicurezza;
            // An unlisted port text leaves ints[3] as it was and records "Porta host - port -
            // security".
            if (r.portaSmtp == u"587"_s)
                a.ints[3] = porta587;
            else if (r.portaSmtp == u"465"_s)
                a.ints[3] = porta465;
            else if (r.portaSmtp == u"25"_s)
                a.ints[3] = porta25;
            else
                esito.errore = u"Porta "_s + dettaglio;
            // A bad security is recorded only when no port error was recorded, so the port error
            // takes precedence; the security then stays SSL.
            if (r.sicurezza == tls || r.sicurezza == ssl)
                sicurezza = r.sicurezza;
            else if (esito.errore.isEmpty())
                esito.errore = u"Tipo "_s + dettaglio;
        }
        // IMAP data is copied even without conSmtp.
        if (!trovata->hostImap.isEmpty()) {
            a.imapHost = trovata->hostImap;
            a.imapPort = trovata->portaImap;
        }
    } else if (conSmtp) {
        a.texts[0].clear();
    }

    // The bare address is the text between "<" and ">", or the rest of the text when ">" is
    // missing; without "<" it is the whole trimmed address.
    const qsizetype apre = indirizzo.indexOf(u'<');
    if (apre >= 0) {
        QString dentro = indirizzo.mid(apre + 1);
        const qsizetype chiude = dentro.indexOf(u'>');
        if (chiude >= 0)
            dentro.truncate(chiude);
        a.texts[1] = dentro.trimmed();
    } else {
        a.texts[1] = indirizzo.trimmed();
    }

    // Without conSmtp both groups get the SSL preset even when the row says TLS. With it, the
    // row's security, or SSL when no row matched, drives both groups. PresetSmtp runs in every
    // case, so the SMTP security fields are always reset.
    if (!conSmtp)
        sicurezza = ssl;
    if (conSmtp)
        PresetSmtp(sicurezza, a);
    else
        PresetSmtp(ssl, a);
    PresetImap(sicurezza, a);
    return esito;
}

// Example: " 465 " gives implicit TLS; "587", "25" or an empty text give explicit TLS.
int UsoTlsDaPorta(const QString& porta)
{
    return porta.trimmed() == u"465"_s ? utUseImplicitTLS : utUseExplicitTLS;
}

// Acts only for an SMTP account with a blank IMAP host and a non-blank SMTP host, so an IMAP host
// already set is never overwritten.
void ImpostaServerImap()
{
    base::AccountPosta& a = base::ultima().AccountEmail[1];
    if (a.sendMethod != TipoInvioSmtp || !a.imapHost.trimmed().isEmpty() ||
        a.texts[0].trimmed().isEmpty())
        return;
    const QString dominio = DominioIndirizzo(a.texts[3].trimmed());
    if (dominio.isEmpty())
        return;
    // The first row holding the domain, compared case-insensitively, wins; a domain not in the
    // table changes nothing.
    for (const RigaImap& r : righeImap()) {
        for (const QString& k : r.chiavi) {
            if (k.compare(dominio, Qt::CaseInsensitive) != 0)
                continue;
            a.imapHost = r.hostImap;
            a.imapPort = u"993"_s;
            a.imapInts = {sslvTLSv1_2, sslmUnassigned, utUseImplicitTLS};
            return;
        }
    }
}

// The 18 fields in order: method, SMTP host, bare address, empty password, address, name, four
// SMTP ints, extraInt, the two S/N flags, IMAP host, IMAP port and three IMAP ints.
// LeggiRigaCopiaAccount reads them back in exactly this order.
QString RigaCopiaAccount(const PaginaAccount& p)
{
    const base::AccountPosta& a = p.account;
    auto sn = [](bool b) { return base::CampoBarra(b ? u"S"_s : u"N"_s); };
    QString riga = base::CampoBarraIntero(a.sendMethod);
    riga += base::CampoBarra(a.texts[0]);
    riga += base::CampoBarra(a.texts[1]);
    riga += base::CampoBarra(QString());  // the password stays on this workstation
    riga += base::CampoBarra(a.texts[3]);
    riga += base::CampoBarra(a.texts[4]);
    for (int i = 0; i < 4; ++i)
        riga += base::CampoBarraIntero(a.ints[std::size_t(i)]);
    riga += base::CampoBarraIntero(a.extraInt);
    riga += sn(p.inserisciNomeAllegato);
    riga += sn(a.flag);
    riga += base::CampoBarra(a.imapHost);
    riga += base::CampoBarra(a.imapPort);
    for (int i = 0; i < 3; ++i)
        riga += base::CampoBarraIntero(a.imapInts[std::size_t(i)]);
    return riga;
}

// Fields are read from the front of resto in the writer's order. The password field is consumed
// and thrown away, so texts[2] keeps p's own value.
void LeggiRigaCopiaAccount(const QString& riga, PaginaAccount& p)
{
    QString resto = riga;
    base::AccountPosta& a = p.account;
    // The lambda captures resto by reference, so each call consumes the next field; the two flag
    // reads must stay in this order.
    auto flag = [&] { return base::EstraiCampoBarra(resto).startsWith(u'S', Qt::CaseInsensitive); };
    a.sendMethod = base::EstraiCampoBarraIntero(resto);
    a.texts[0] = base::EstraiCampoBarra(resto);
    a.texts[1] = base::EstraiCampoBarra(resto);
    (void)base::EstraiCampoBarra(resto);
    a.texts[3] = base::EstraiCampoBarra(resto);
    a.texts[4] = base::EstraiCampoBarra(resto);
    for (int i = 0; i < 4; ++i)
        a.ints[std::size_t(i)] = base::EstraiCampoBarraIntero(resto);
    a.extraInt = base::EstraiCampoBarraIntero(resto);
    p.inserisciNomeAllegato = flag();
    a.flag = flag();
    a.imapHost = base::EstraiCampoBarra(resto);
    a.imapPort = base::EstraiCampoBarra(resto);
    for (int i = 0; i < 3; ++i)
        a.imapInts[std::size_t(i)] = base::EstraiCampoBarraIntero(resto);
}

// Example: account 2 gives "Sav_Mail_2.dat" in the expanded server folder.
QString PercorsoSavMail(int account)
{
    return base::UnisciPercorso(base::CartellaServerEspansa(),
                                u"Sav_Mail_"_s + QString::number(account) + u".dat"_s);
}

QString PercorsoAppMail()
{
    return base::UnisciPercorso(base::CartellaServerEspansa(), u"App_Mail.tmp"_s);
}

platform::Result ScriviCopiaAccount(const QString& path, const PaginaAccount& p)
{
    // The save's result is returned as it is.
    return base::SalvaInAppuntiGlob(RigaCopiaAccount(p), path);
}

bool LeggiCopiaAccount(const QString& path, PaginaAccount& p)
{
    QString riga;
    // A file that cannot be loaded leaves p untouched.
    if (!base::LoadDaAppuntiGlob(path, riga))
        return false;
    // A line with no field at all would blank the whole page. A shorter line is read: copies
    // written before the IMAP fields have fewer.
    if (!riga.contains(u'|'))
        return false;
    LeggiRigaCopiaAccount(riga, p);
    return true;
}

}  // namespace mail

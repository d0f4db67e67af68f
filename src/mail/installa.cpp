/*
 * Installs two of the core's hooks into the start-up and settings service tables, and lists the
 * state of every hook the mail core knows of across several tables. installa() only assigns
 * std::function members. hooks() only reads them, turning each function into a bool, so its answer
 * shows whatever installa() and any other installer have set by the moment it is called. Calling
 * hooks() before installa() reports the two hooks filled here as not installed.
 */
#include "mail/installa.h"

#include "base/avvio.h"
#include "base/impostazioni_sistema.h"
#include "mail/account_email.h"
#include "mail/archivio_fe.h"
#include "mail/composizione_email.h"
#include "mail/fattura_elettronica.h"
#include "mail/password_email.h"
#include "mail/stato_email.h"

namespace mail {

void installa()
{
    // The lambda captures nothing, so it stays valid after installa() returns; each call from the
    // start-up overwrites the year stored in the shared mail state.
    base::serviziAvvio().setMailYear = [](int anno) { statoEmail().AnnoInviiPosta = anno; };
    // Each time the settings reader calls this hook, the IMAP server setup runs first and the
    // password move after it, always in that order.
    base::serviziImpostazioni().ImpostaServerImap = [] {
        ImpostaServerImap();
        SpostaPasswordUltima();
    };
}

base::HookList hooks()
{
    const ServiziFatturaElettronica& f = serviziFatturaElettronica();
    using K = base::HookKind;
    const char* const fattura = "mail/fattura_elettronica.h";
    const ServiziDocumentoEmail& d = serviziDocumentoEmail();
    const char* const documento = "mail/composizione_email.h";
    const char* const tabella = "ServiziDocumentoEmail";
    // Each entry gives the header, the table, the hook name, whether the function is set right
    // now, and its kind. An empty std::function gives false.
    return {
        {fattura, "ServiziFatturaElettronica", "VisualizzaXmlFattura", bool(f.VisualizzaXmlFattura),
         K::Installed},
        {fattura, "ServiziFatturaElettronica", "ApriFileShell", bool(f.ApriFileShell),
         K::Installed},
        {fattura, "ServiziFatturaElettronica", "MostraFileHtml", bool(f.MostraFileHtml),
         K::Installed},
        // Declared by the start-up and the settings reader, filled by installa().
        {"base/avvio.h", "ServiziAvvio", "setMailYear", bool(base::serviziAvvio().setMailYear),
         K::Installed},
        {"base/impostazioni_sistema.h", "ServiziImpostazioni", "ImpostaServerImap",
         bool(base::serviziImpostazioni().ImpostaServerImap), K::Installed},
        {"mail/archivio_fe.h", "ServiziArchivioFE", "DocumentoCorrenteFE",
         bool(serviziArchivioFE().DocumentoCorrenteFE), K::Installed},
        {documento, tabella, "TipoDocCorrente", bool(d.TipoDocCorrente), K::Installed},
        {documento, tabella, "NomeTipoDocEmail", bool(d.NomeTipoDocEmail), K::Installed},
        {documento, tabella, "AnnoDocCorrente", bool(d.AnnoDocCorrente), K::Installed},
        {documento, tabella, "LetteraSerieCorrente", bool(d.LetteraSerieCorrente), K::Installed},
        {documento, tabella, "ArchiviaInStorico", bool(d.ArchiviaInStorico), K::Installed},
        {documento, tabella, "CopiePecConsentite", bool(d.CopiePecConsentite), K::Installed},
    };
}

}  // namespace mail

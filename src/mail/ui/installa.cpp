/*
 * Registers this module's windows and dialogs in the service tables of the shell, report, e-mail
 * invoice and archive modules, which reach them only through the function objects set here.
 * Assigning opens nothing; each takes effect when the other module later calls it. The RTF reader
 * also gets the metafile-to-PNG converter.
 */
#include "mail/ui/installa.h"

#include "archive/servizi_archivio.h"
#include "mail/fattura_elettronica.h"
#include "mail/ui/form_calc.h"
#include "mail/ui/form_email.h"
#include "mail/ui/form_vista_html.h"
#include "mail/ui/form_vs_xml3.h"
#include "mail/ui/form_write_doc.h"
#include "mail/ui/immagine_metafile.h"
#include "platform/rtf.h"
#include "report/layout_stampa.h"
#include "report/scelta_file.h"
#include "shell/avvio_programma.h"

namespace mail::ui {

void installa()
{
    // Letter models of the earlier program keep pictures as Windows metafiles.
    platform::setRtfMetafileConverter([](QByteArrayView dati, int& larghezza, int& altezza) {
        // The sizes pass by reference, so a size the converter derives from the metafile reaches
        // the RTF reader.
        return PngDaMetafile(dati, larghezza, altezza);
    });
    shell::serviziPrincipale().ApriCalcolatrice = [](const QString& testo, bool riporta) {
        return ApriCalcolatrice(testo, riporta);
    };
    report::ServiziEmail& email = report::serviziEmail();
    // The request is copied field by field into the dialog's own argument type; the dialog's
    // result is dropped, since this entry returns nothing.
    email.ApriPostaElettronica = [](const report::RichiestaEmail& r) {
        ArgomentiEmail arg;
        arg.a = r.a;
        arg.cc = r.cc;
        arg.ccn = r.ccn;
        arg.oggetto = r.oggetto;
        arg.testo = r.testo;
        arg.allegati = r.allegati;
        arg.fileDati = r.fileDati;
        arg.account = r.account;
        (void)ApriPostaElettronica(arg);
    };
    email.InviaTestoEmail = [](const QString& a, const QString& testo) {
        return InviaTestoEmail(a, testo);
    };
    ServiziFatturaElettronica& fattura = serviziFatturaElettronica();
    fattura.VisualizzaXmlFattura = [](const QString& percorso, bool tabellare) {
        VisualizzaDocumentoElettronico(percorso, tabellare, QString(), false, true);
    };
    fattura.ApriFileShell = [](const QString& percorso) { report::ApriFileShell(percorso); };
    fattura.MostraFileHtml = [](const QString& percorso) { MostraFileHtml(percorso); };

    archive::ServiziArchivio& archivi = archive::serviziArchivio();
    archivi.ApriLettereElemento = [](archive::RecArchivio* arc, archive::ELEM* elemento) {
        ApriLettereElemento(arc, elemento);
    };
    archivi.ApriEmailElemento = [](archive::RecArchivio* arc, archive::ELEM* elemento) {
        ApriEmailElemento(arc, elemento);
    };
    shell::serviziPrincipale().ApriLettereDocumenti = [] { ApriLettereClienti(); };
}

}  // namespace mail::ui

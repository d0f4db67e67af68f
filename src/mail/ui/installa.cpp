#include "mail/ui/installa.h"

#include "mail/ui/form_calc.h"
#include "mail/ui/form_email.h"
#include "report/layout_stampa.h"
#include "shell/avvio_programma.h"

namespace mail::ui {

void installa()
{
    shell::serviziPrincipale().ApriCalcolatrice = [](const QString& testo, bool riporta) {
        return ApriCalcolatrice(testo, riporta);
    };
    report::ServiziEmail& email = report::serviziEmail();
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
}

}  // namespace mail::ui

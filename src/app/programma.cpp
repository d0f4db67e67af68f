/*
 * Wires every subsystem, creates the start-up forms and runs the message loop. installaServizi
 * fills the shared CreatoriForm that creaFormAvvio reads, so it has to run first. EseguiProgramma
 * shows the main window only when start-up did not ask to close. After the loop it frees the forms
 * that FormAvvio owns, and then the ones the modules keep.
 */
#include "app/programma.h"

#include "analysis/installa.h"
#include "analysis/ui/installa.h"
#include "archive/installa.h"
#include "archive/ui/installa.h"
#include "base/avvio.h"
#include "base/installa.h"
#include "base/ui/installa.h"
#include "cashbook/installa.h"
#include "cashbook/ui/installa.h"
#include "docprint/installa.h"
#include "docprint/ui/installa.h"
#include "docstore/installa.h"
#include "docstore/ui/installa.h"
#include "mail/installa.h"
#include "mail/ui/installa.h"
#include "platform/state_reset.h"
#include "report/installa.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/form_tabell.h"
#include "report/ui/installa.h"
#include "shell/installa.h"
#include "shell/ui/form1.h"
#include "shell/ui/form_ft_desc.h"
#include "shell/ui/form_messaggio.h"
#include "shell/ui/installa.h"
#include "shell/ui/menu.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace app {

CreatoriForm& creatoriForm()
{
    // The lambda handed to StateReset empties every creator, which makes creaFormAvvio leave those
    // forms out.
    static const platform::StateReset reset{[] { creatoriForm() = {}; }};
    static CreatoriForm c;
    return c;
}

FormAvvio::FormAvvio() = default;
FormAvvio::FormAvvio(FormAvvio&&) noexcept = default;
FormAvvio& FormAvvio::operator=(FormAvvio&&) noexcept = default;

// FormTabell is only cleared, never deleted here, because its module frees it through
// liberaFormTabell.
FormAvvio::~FormAvvio()
{
    FormFtDesc.reset();
    FormTabell = nullptr;
    FormAnteprimaSt.reset();
    Form1.reset();
}

void installaServizi()
{
    base::installa();
    base::ui::installa();
    shell::installa();
    shell::ui::installa();
    report::installa();
    report::ui::installa();
    cashbook::installa();
    cashbook::ui::installa();
    analysis::installa();
    analysis::ui::installa();
    archive::installa();
    archive::ui::installa();
    mail::installa();
    mail::ui::installa();
    docstore::installa();
    docstore::ui::installa();
    docprint::installa();
    docprint::ui::installa();

    // The creators are only stored here; no form is built until creaFormAvvio calls them.
    CreatoriForm& c = creatoriForm();
    c.FormAnteprimaSt = [] { return report::ui::CreaFormAnteprimaSt(); };
    c.FormTabell = [] { return report::ui::CreaFormTabell(); };
    c.liberaFormTabell = &report::ui::LiberaFormTabell;
    c.FormFtDesc = [] { return std::make_unique<shell::ui::TFormFtDesc>(); };
}

void liberaFormDellaCorsa()
{
    // Guarded because liberaFormTabell is empty when installaServizi never filled it or the
    // creators were reset.
    if (creatoriForm().liberaFormTabell)
        creatoriForm().liberaFormTabell();
    shell::ui::ChiudiAttesa();
    shell::ui::LiberaAttesa();
}

FormAvvio creaFormAvvio()
{
    FormAvvio f;
    // Unlike the other forms, Form1 has no creator and is always built.
    f.Form1 = std::make_unique<shell::ui::TForm1>();
    const CreatoriForm& c = creatoriForm();
    if (c.FormAnteprimaSt)
        f.FormAnteprimaSt = c.FormAnteprimaSt();
    if (c.FormTabell)
        f.FormTabell = c.FormTabell();
    if (c.FormFtDesc)
        f.FormFtDesc = c.FormFtDesc();
    return f;
}

int EseguiProgramma()
{
    QApplication::setApplicationName(u"Varidiro Veziz Orur"_s);
    QApplication::setWindowIcon(shell::ui::iconaProgramma());
    int esito = 0;
    {
        FormAvvio forms = creaFormAvvio();
        // A stopped start (second copy, data folder refused) ends before any window shows.
        if (!base::statoAvvio().ChiusuraForzataOk) {
            forms.Form1->show();
            forms.Form1->raise();
            forms.Form1->activateWindow();
            // The loop's result becomes the exit code; esito stays 0 when the loop never runs.
            esito = QApplication::exec();
        }
    }
    // The windows kept by their modules go before the application object.
    liberaFormDellaCorsa();
    return esito;
}

}  // namespace app

#include "app/programma.h"

#include "base/avvio.h"
#include "base/date.h"
#include "base/ui/form_dir_lav.h"
#include "base/ui/form_domand.h"
#include "base/ultima.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/lista_conti.h"
#include "cashbook/servizi_cassa.h"
#include "cashbook/ui/servizi_finestre.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/form_tabell.h"
#include "shell/avvio_programma.h"
#include "shell/ui/form1.h"
#include "shell/ui/form_ft_desc.h"
#include "shell/ui/form_messaggio.h"
#include "shell/ui/form_password.h"
#include "shell/ui/menu.h"

#include <QApplication>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace app {

namespace {

QStringList descrizioniConti()
{
    std::vector<cashbook::RigaConti> griglia = cashbook::GrigliaContiVuota();
    cashbook::CaricaGrigliaConti(griglia);
    QStringList descrizioni;
    for (std::size_t r = 1; r < griglia.size(); ++r)
        descrizioni.append(griglia[r][1]);
    return descrizioni;
}

void installaServiziCassa()
{
    cashbook::installaServiziBaseCassa();

    // The active account of the last run comes back with the last-use state.
    base::ServiziAvvio& avvio = base::serviziAvvio();
    avvio.resetCashBook = [azzera = avvio.resetCashBook](int mese, int anno) {
        if (azzera)
            azzera(mese, anno);
        const base::Ultima& u = base::ultima();
        cashbook::statoContoAttivo().NumContoAttivo = u.NumContoAttivo;
        cashbook::statoContoAttivo().DesContoAttivo = u.DesContoAttivo;
        cashbook::ImpostaTipoConto(u.TipContoAttivo.isEmpty() ? QChar(u'C')
                                                              : u.TipContoAttivo.at(0));
        cashbook::statoContoAttivo().SchedaUnicaOk = u.SchedaUnicaOk;
    };

    shell::ServiziPrincipale& s = shell::serviziPrincipale();
    s.descrizioniConti = &descrizioniConti;
    s.AttivaContoDaDescrizione = [](const QString& d) { cashbook::AttivaContoDaDescrizione(d); };
    s.DescrizioneContoN = [](int n) { return cashbook::DescrizioneContoN(n); };
    s.contoAttivo = [] {
        const cashbook::StatoContoAttivo& c = cashbook::statoContoAttivo();
        return shell::ContoAttivoPrincipale{c.DesContoAttivo, c.SchedaUnicaOk};
    };
    s.impostaMeseAttivo = [](int mese, int anno) {
        cashbook::statoContoAttivo().MeseAttivo = mese;
        cashbook::statoContoAttivo().AnnoAttivo = anno;
    };
    s.SalvaContoAttivo = []() -> std::function<void()> {
        cashbook::TSaveContoAttivo copia;
        cashbook::SalvaContoAttivo(copia);
        return [copia] { cashbook::RipristinaContoAttivo(copia); };
    };
    s.conservaStato = [] {
        const cashbook::StatoContoAttivo& c = cashbook::statoContoAttivo();
        base::Ultima& u = base::ultima();
        u.NumContoAttivo = c.NumContoAttivo;
        u.DesContoAttivo = c.DesContoAttivo;
        u.TipContoAttivo = c.TipContoAttivo.isNull() ? QString() : QString(c.TipContoAttivo);
    };
    cashbook::ui::installaFinestreCassa();
}

}  // namespace

CreatoriForm& creatoriForm()
{
    static CreatoriForm c;
    return c;
}

FormAvvio::FormAvvio() = default;
FormAvvio::FormAvvio(FormAvvio&&) noexcept = default;
FormAvvio& FormAvvio::operator=(FormAvvio&&) noexcept = default;

FormAvvio::~FormAvvio()
{
    FormFtDesc.reset();
    FormTabell = nullptr;
    FormAnteprimaSt.reset();
    Form1.reset();
}

void installaServizi()
{
    base::ui::installaPresenterDialoghi();
    base::serviziAvvio().ApriCartellaLavoro = &base::ui::ApriCartellaLavoro;
    base::serviziAvvio().LiberaAttesa = &shell::ui::LiberaAttesa;
    shell::ui::registraFinestreAccessi();
    installaServiziCassa();
    shell::serviziPrincipale().apriIndirizzo = &shell::ui::apriIndirizzoDesktop;

    CreatoriForm& c = creatoriForm();
    c.FormAnteprimaSt = [] { return report::ui::CreaFormAnteprimaSt(); };
    c.FormTabell = [] { return report::ui::CreaFormTabell(); };
    c.liberaFormTabell = &report::ui::LiberaFormTabell;
    c.FormFtDesc = [] { return std::make_unique<shell::ui::TFormFtDesc>(); };
    shell::serviziPrincipale().carattereGrigliaTabelle = [] {
        const report::ui::TFormTabell* t = report::ui::FormTabell();
        return t ? t->StringGrid1_Vis->font().pointSize()
                 : shell::statoProgramma().CarattereBaseTabelle;
    };
}

void liberaFormDellaCorsa()
{
    if (creatoriForm().liberaFormTabell)
        creatoriForm().liberaFormTabell();
    shell::ui::ChiudiAttesa();
    shell::ui::LiberaAttesa();
}

FormAvvio creaFormAvvio()
{
    FormAvvio f;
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
            esito = QApplication::exec();
        }
    }
    // The windows kept by their modules go before the application object.
    liberaFormDellaCorsa();
    return esito;
}

}  // namespace app

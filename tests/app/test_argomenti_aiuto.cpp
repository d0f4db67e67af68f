// Every window of the help-topic table, as the started program builds it: F1 opens the
// window's own topic (one per mode for the windows with several), through the help viewer
// the program installs.

#include "analysis/ui/form_analisi_dati.h"
#include "analysis/ui/form_pbilanc.h"
#include "analysis/ui/form_pricerc.h"
#include "analysis/ui/form_psalmen.h"
#include "analysis/ui/form_psaltot.h"
#include "app/programma_avviato.h"
#include "archive/archivio.h"
#include "base/impostazioni.h"
#include "cashbook/ui/form_categ.h"
#include "cashbook/ui/form_pcodmov.h"
#include "cashbook/ui/form_pconti.h"
#include "cashbook/ui/form_pmod_daa.h"
#include "cashbook/ui/form_pr_nota.h"
#include "cashbook/ui/form_psccont.h"
#include "cashbook/ui/form_pscheda.h"
#include "cashbook/ui/form_pscsche.h"
#include "cashbook/ui/form_reg_multipla.h"
#include "docprint/ui/form_fasi_xml.h"
#include "docstore/ui/form_crea_sc.h"
#include "docstore/ui/form_scaden.h"
#include "mail/ui/form_calc.h"
#include "mail/ui/form_calc_date.h"
#include "mail/ui/form_email.h"
#include "mail/ui/form_write_doc.h"
#include "report/tabella.h"
#include "report/ui/form_tabell.h"
#include "shell/argomenti_aiuto.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/form_dati_password.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell/ui/form_leggi_pdp.h"
#include "shell/ui/form_log_doc.h"
#include "shell/ui/form_salva_dati.h"
#include "shell/ui/form_vis_log.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Every test here must call avvia before opening any window.
class ArgomentiAiuto : public apptest::ProgrammaAvviato {};

// One window to try: its class name is the key into the help-topic table, and crea builds a fresh
// instance.
struct Caso {
    const char* classe;
    int modo;  // the topic's place in the table's list; -1: the window keeps a topic of its own
    std::function<std::unique_ptr<QWidget>()> crea;
    const char* proprio = "";  // the topic the caller gives, for modo -1
};

// Captures the constructor arguments by value and returns a factory that builds a new F from those
// captured copies each time it is called.
template <typename F, typename... A>
std::function<std::unique_ptr<QWidget>()> costruisci(A... argomenti)
{
    return [=] { return std::unique_ptr<QWidget>(new F(argomenti...)); };
}

// TabellaIvaOk is set before the shared table dialog is fetched, so the same dialog is tried with
// it on (topic 0) and off (topic 1).
std::unique_ptr<QWidget> tabella(bool iva)
{
    report::statoTabella().TabellaIvaOk = iva;
    // The table dialog is the program's own for the whole run: borrowed, not freed here.
    report::ui::TFormTabell* f = report::ui::FormTabell();
    return std::unique_ptr<QWidget>(f);
}

TEST_F(ArgomentiAiuto, Issue88_F1OpensTheTopicOfEveryWindowInTheTable)
{
    avvia();
    QStringList richieste;
    // The help viewer is replaced by a recorder, so each F1 appends the topic asked for to
    // richieste instead of opening a page.
    shell::statoFinestre().apriPaginaHelp = [&](const QString& a) { richieste.append(a); };

    // Each option set puts a window in one mode. pec sets paginaAccount with account 1, account
    // the same with account 0, and posta has a recipient. ce and lettere differ only in
    // marcaturaCE, and firma and invio only in modo.
    mail::ui::ArgomentiEmail posta;
    mail::ui::ArgomentiEmail pec;
    pec.paginaAccount = true;
    pec.account = 1;
    mail::ui::ArgomentiEmail account = pec;
    account.account = 0;
    posta.a = u"cliente@esempio.it"_s;
    mail::ui::OpzioniLettere ce;
    ce.marcaturaCE = true;
    ce.archivioAssente = true;
    mail::ui::OpzioniLettere lettere;
    lettere.archivioAssente = true;
    docprint::ui::ContestoFasiFE firma;
    firma.modo = 1;
    docprint::ui::ContestoFasiFE invio;
    invio.modo = 2;

    // Each modo must match the order in which the table lists that class's topics. For
    // TFormpModDaa, constructor arguments 0, 2 and 1 give topics 0, 1 and 2.
    const std::vector<Caso> casi = {
        {"TFormpScheda", 0, costruisci<cashbook::ui::TFormpScheda>()},
        {"TFormpScSche", 0, costruisci<cashbook::ui::TFormpScSche>(u"Apri"_s, true)},
        {"TFormpScCont", 0, costruisci<cashbook::ui::TFormpScCont>(true)},
        {"TFormpConti", 0, costruisci<cashbook::ui::TFormpConti>()},
        {"TFormpCodMov", 0, costruisci<cashbook::ui::TFormpCodMov>(false)},
        {"TFormpModDaa", 0, costruisci<cashbook::ui::TFormpModDaa>(0, false, QString())},
        {"TFormpModDaa", 1, costruisci<cashbook::ui::TFormpModDaa>(2, false, QString())},
        {"TFormpModDaa", 2, costruisci<cashbook::ui::TFormpModDaa>(1, false, QString())},
        {"TFormRegMultipla", 0, costruisci<cashbook::ui::TFormRegMultipla>()},
        {"TFormPrNota", 0, costruisci<cashbook::ui::TFormPrNota>()},
        {"TFormpSalMen", 0, costruisci<analysis::ui::TFormpSalMen>()},
        {"TFormpSalTot", 0, costruisci<analysis::ui::TFormpSalTot>()},
        {"TFormpBilanc", 0, costruisci<analysis::ui::TFormpBilanc>()},
        {"TFormpRicerc", 0, costruisci<analysis::ui::TFormpRicerc>()},
        {"TFormpStat", 0, costruisci<analysis::ui::TFormpStat>()},
        {"TFormCateg", 0, costruisci<cashbook::ui::TFormCateg>(3)},
        {"TFormCateg", 1, costruisci<cashbook::ui::TFormCateg>(1)},
        {"TFormTabell", 0, [] { return tabella(true); }},
        {"TFormTabell", 1, [] { return tabella(false); }},
        {"TFormDatiPassword", 0, costruisci<shell::ui::TFormDatiPassword>()},
        {"TFormSavPer", 0, costruisci<shell::ui::TFormSavPer>()},
        {"TFormArroSc", 0, costruisci<shell::ui::TFormArroSc>(u"Importi"_s)},
        {"TFormCalcDate", 0, costruisci<mail::ui::TFormCalcDate>(QString(), false, false)},
        {"TFormCalc", 0, costruisci<mail::ui::TFormCalc>(QString(), false)},
        {"TFormEmail", 0, costruisci<mail::ui::TFormEmail>(pec)},
        {"TFormEmail", 1, costruisci<mail::ui::TFormEmail>(account)},
        {"TFormEmail", 2, costruisci<mail::ui::TFormEmail>(posta)},
        {"TFormWriteDoc", 0,
         costruisci<mail::ui::TFormWriteDoc>(archive::statoArchivi().ArchClienti.get(), ce)},
        {"TFormWriteDoc", 1,
         costruisci<mail::ui::TFormWriteDoc>(archive::statoArchivi().ArchClienti.get(), lettere)},
        {"TFormLeggiPdp", 0, costruisci<shell::ui::TFormLeggiPdp>()},
        {"TFormCreaSc", 0, costruisci<docstore::ui::TFormCreaSc>(false)},
        {"TFormF23Xml", 0, costruisci<docprint::ui::TFormFasiXml>(firma)},
        {"TFormF23Xml", 1, costruisci<docprint::ui::TFormFasiXml>(invio)},
        // The two windows whose topic is held in a variable: blank opens the start page.
        {"TFormDatSys", -1, costruisci<shell::ui::TFormDatSys>(0)},
        {"TFormScaden", -1,
         costruisci<docstore::ui::TFormScaden>(false, false, u"scadenze\\in_scadenza.html"_s),
         "scadenze\\in_scadenza.html"},
    };
    for (const Caso& c : casi) {
        const QString classe = QString::fromLatin1(c.classe);
        SCOPED_TRACE(c.classe + std::string(" ") + std::to_string(c.modo));
        const QStringList argomenti = shell::ArgomentiAiuto(classe);
        // An own-topic window expects the string handed to it, blank for TFormDatSys. Any other
        // window expects the table's entry at modo, or "?" when modo is past the table's end, so a
        // missing entry shows in the failure.
        const QString atteso =
            c.modo < 0 ? QString::fromLatin1(c.proprio) : argomenti.value(c.modo, u"?"_s);
        if (c.modo < 0) {
            // A window that keeps its own topic must have no entry in the table.
            EXPECT_TRUE(argomenti.isEmpty());
        }
        std::unique_ptr<QWidget> w = c.crea();
        // The shared table dialog must be released, not deleted, after its case.
        const bool prestata = classe == u"TFormTabell"_s;
        w->show();
        // The window is activated and waited for so F1 reaches it. The key goes to the focused
        // widget, or to the window when nothing has focus.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        richieste.clear();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(),
                        Qt::Key_F1);
        // richieste was cleared just before the key, so exactly one request must come from this
        // F1.
        EXPECT_EQ(richieste, QStringList{atteso});
        w->hide();
        if (prestata)
            (void)w.release();
    }
}

// The log viewer's and the record viewer's grids take the program's grid look: the row
// height of the settings.
TEST_F(ArgomentiAiuto, Issue88_TheLogAndRecordViewersGridsTakeTheGridLook)
{
    avvia();
    // The settings change after the start, so the viewers must read them when they open; bold
    // headings are on so a bold heading would be caught.
    base::impostazioni().AltezzaRigheTab = 22;
    base::impostazioni().IntestNerettoOk = true;
    struct Visto {
        int altezza = 0;
        bool neretto = false;
    };
    std::vector<std::pair<QString, Visto>> visti;
    QTimer passi;
    passi.setInterval(10);
    // Polled every 10 ms because VisualizzaLog returns only once its windows are closed. Each new
    // modal window with the StringGrid1_Vis grid is recorded by name, with its default row height
    // and whether its heading stylesheet says bold.
    QObject::connect(&passi, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || (!visti.empty() && visti.back().first == w->objectName()))
            return;
        auto* griglia = w->findChild<QTableWidget*>(u"StringGrid1_Vis"_s);
        if (!griglia)
            return;
        visti.push_back({w->objectName(),
                         {griglia->verticalHeader()->defaultSectionSize(),
                          griglia->horizontalHeader()->styleSheet().contains(u"bold"_s)}});
        // The log viewer opens the record viewer; both close in turn.
        auto* documenti = w->findChild<QPushButton*>(u"JvXPButton2"_s);
        // JvXPButton2 is clicked only from the first viewer, and on a later event-loop turn, so
        // this tick returns before the record viewer opens.
        if (documenti && visti.size() == 1) {
            QTimer::singleShot(0, documenti, &QPushButton::click);
            return;
        }
        w->close();
        // A modal window still underneath is closed on the next turn so VisualizzaLog can return.
        if (QWidget* sotto = QApplication::activeModalWidget(); sotto && sotto != w)
            QTimer::singleShot(0, sotto, &QWidget::close);
    });
    passi.start();
    shell::ui::VisualizzaLog(u"File Accessi"_s, percorsoLogAccessi(), QString(), QString(), true);
    passi.stop();
    // Exactly two viewers: the log viewer, then the record viewer it opened.
    ASSERT_EQ(visti.size(), 2u);
    EXPECT_EQ(visti[0].first, u"FormVisLog"_s);
    EXPECT_EQ(visti[1].first, u"FormLogDoc"_s);
    for (const auto& [nome, v] : visti) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(v.altezza, 22);
        // Issue 98: the viewers draw no cells of their own, so their headings are not bold.
        EXPECT_FALSE(v.neretto);
    }
}

}  // namespace

// Every editable grid the program opens, opened as a user opens it on the data folder
// dati_prova writes, every subsystem wired as at start: in each kind of column a bad value and
// a shortcut ("+", a code) are typed and the edit ended with Enter and with Tab, every box the
// rules show is dismissed with Enter and with Esc, Esc in an editor cancels only the edit, and
// the cells show what their rules say with the program still running.

#include "app/programma.h"
#include "archive/archivio.h"
#include "archive/ui/form_inser.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/messaggi.h"
#include "base/ui/form_domand.h"
#include "base/ui/griglia_modificabile.h"
#include "docprint/ui/form_mod_pdp.h"
#include "docstore/ui/form_exp_edi.h"
#include "docstore/ui/form_leg_pfc.h"
#include "report/tabella.h"
#include "shell/ui/form_vis_log.h"
#include "shell_ui/form1_fixture.h"
#include "support/caselle_reali.h"
#include "support/digita_cella.h"
#include "support/scrivi_dati_prova.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class LiberaFinestreGriglie : public ::testing::Environment {
public:
    void TearDown() override { app::liberaFormDellaCorsa(); }
};
const auto* const liberaFinestreGriglie =
    ::testing::AddGlobalTestEnvironment(new LiberaFinestreGriglie);

/// One cell of a kind of column: what is typed and what the cell shows after.
struct Cella {
    int riga;  ///< the view's row and column
    int colonna;
    QString scritto;
    /// The texts the rules allow after Enter (any of them).
    QStringList atteso;
    /// A text every box shown for it holds; empty: no box.
    QString messaggio = {};
    /// After Tab, when its rules differ from Enter's.
    std::optional<QStringList> attesoTab = std::nullopt;
};

struct Griglia {
    QString nome;
    std::vector<Cella> celle;
    /// What brings the grid into view (its page), when it is not at opening.
    std::function<void(QWidget&)> mostra = {};
};

/// A window on the way to the grid and what the user does there.
struct Passo {
    QString finestra;
    std::function<void(QWidget&)> azione;
};

struct Caso {
    const char* nome;
    /// The command the user gives: a main-menu entry, or the entry routine a deeper window
    /// opens it by.
    QString voce = {};
    std::function<void()> apri = {};
    std::vector<Passo> strada = {};
    QString finestra;
    std::function<void(QWidget&)> prepara = {};
    std::vector<Griglia> griglie;
};

/// Closes a window the test has no more use for, past any question its closing asks.
void chiudi(QWidget& w)
{
    if (auto* d = qobject_cast<QDialog*>(&w))
        d->done(QDialog::Rejected);
    else
        w.close();
}

QString testo(const QAbstractItemView* g, int riga, int colonna)
{
    return g->model()->index(riga, colonna).data(Qt::DisplayRole).toString();
}

/// Clicks a control later, so the modal window it opens runs outside the driver's step.
void clicDopo(QWidget& w, const QString& nome)
{
    auto* b = w.findChild<QAbstractButton*>(nome);
    ASSERT_NE(b, nullptr) << nome.toStdString();
    QTimer::singleShot(0, b, [b] { b->click(); });
}

class GriglieModificabili : public form1test::Form1Fixture {
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        app::installaServizi();
    }
    void TearDown() override
    {
        forms = {};
        base::setPresenter(&presenter);
        Form1Fixture::TearDown();
    }

    void avvia()
    {
        const testsupport::DatiProva dati = testsupport::scriviDatiProva(m_base);
        ASSERT_TRUE(dati.ok) << dati.errore.toStdString();
        m_anno = dati.anno;
        base::statoDate().oggiFisso = QDate(m_anno, 1, 15);
        base::setPresenter(&presenter);
        forms = app::creaFormAvvio();
        shell::ui::TForm1& f = *forms.Form1;
        f.show();
        ASSERT_TRUE(attendi([&f] { return f.avvioCompletato() || !f.isVisible(); }));
        ASSERT_TRUE(f.avvioCompletato());
        attendi([this] { return modali.contains(u"Versione"_s); });
        fermaChiusuraModali();
        presenter.clear();
    }

    /// Types every cell of the window's grids twice (ended by Enter, then by Tab) and once
    /// more cancelled with Esc.
    void provaFinestra(const Caso& caso, QWidget& w, testsupport::CaselleReali& caselle)
    {
        const auto tutteLeGriglie = [&w] {
            // The window's own grids; a combo box's list or a calendar lives in a popup.
            for (QTableView* v : w.findChildren<QTableView*>()) {
                if (v->window() != &w || v->editTriggers() == QAbstractItemView::NoEditTriggers)
                    continue;
                EXPECT_TRUE(base::ui::usaCelleModificabili(v))
                    << v->objectName().toStdString() << " ends its edits by itself";
            }
        };
        tutteLeGriglie();
        if (caso.prepara)
            caso.prepara(w);
        tutteLeGriglie();
        for (const Griglia& gr : caso.griglie) {
            if (gr.mostra)
                gr.mostra(w);
            auto* g = w.findChild<QAbstractItemView*>(gr.nome);
            ASSERT_NE(g, nullptr) << gr.nome.toStdString();
            for (const Cella& c : gr.celle) {
                for (const Qt::Key fine : {Qt::Key_Return, Qt::Key_Tab}) {
                    SCOPED_TRACE(gr.nome.toStdString() + " (" + std::to_string(c.riga) + ", " +
                                 std::to_string(c.colonna) + ") " + c.scritto.toStdString() +
                                 (fine == Qt::Key_Return ? " Enter" : " Tab"));
                    // Each time a change, from an empty cell; as a user who takes more than
                    // the 3 seconds within which the same error is not shown again.
                    g->model()->setData(g->model()->index(c.riga, c.colonna), QString());
                    caselle.testi.clear();
                    base::statoMessaggi().UltimoErrore.clear();
                    ASSERT_TRUE(testsupport::digitaCella(g, c.riga, c.colonna, c.scritto, fine));
                    ASSERT_TRUE(w.isVisible()) << "the window is still there";
                    const QStringList& atteso =
                        fine == Qt::Key_Tab && c.attesoTab ? *c.attesoTab : c.atteso;
                    EXPECT_TRUE(atteso.contains(testo(g, c.riga, c.colonna)))
                        << "shows \"" << testo(g, c.riga, c.colonna).toStdString() << "\"";
                    if (c.messaggio.isEmpty()) {
                        EXPECT_TRUE(caselle.testi.isEmpty())
                            << caselle.testi.join(u" | "_s).toStdString();
                    } else {
                        EXPECT_FALSE(caselle.testi.isEmpty());
                        for (const QString& t : std::as_const(caselle.testi))
                            EXPECT_TRUE(t.contains(c.messaggio)) << t.toStdString();
                    }
                    EXPECT_FALSE(g->indexWidget(g->model()->index(c.riga, c.colonna)))
                        << "the cell's editor is closed";
                }
            }
            // Esc in an editor ends the edit, not the window.
            if (!gr.celle.empty()) {
                const Cella& c = gr.celle.front();
                const QString prima = testo(g, c.riga, c.colonna);
                caselle.testi.clear();
                ASSERT_TRUE(
                    testsupport::digitaCella(g, c.riga, c.colonna, u"zz"_s, Qt::Key_Escape));
                EXPECT_TRUE(w.isVisible()) << gr.nome.toStdString();
                EXPECT_EQ(testo(g, c.riga, c.colonna), prima) << gr.nome.toStdString();
                EXPECT_TRUE(caselle.testi.isEmpty());
            }
        }
    }

    /// Opens the case's window as the user does, tries it, and closes every window again.
    void prova(const Caso& caso, Qt::Key tastoCaselle)
    {
        testsupport::CaselleReali caselle(tastoCaselle);
        base::setPresenter(&caselle);
        bool fatto = false;
        bool occupato = false;
        std::set<std::size_t> percorsi;
        QTimer passo;
        QObject::connect(&passo, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (occupato || !w || qobject_cast<base::ui::TFormDomand*>(w))
                return;
            occupato = true;
            if (!fatto && w->objectName() == caso.finestra) {
                fatto = true;
                provaFinestra(caso, *w, caselle);
                // Esc on the grid, with no editor open, closes it as the user does; what it
                // asks is answered by the boxes' key, and a window still open is closed.
                if (w->isVisible())
                    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
                if (w->isVisible())
                    chiudi(*w);
            } else {
                bool sullaStrada = false;
                for (std::size_t i = 0; !fatto && i < caso.strada.size(); ++i) {
                    if (caso.strada[i].finestra != w->objectName() || percorsi.count(i))
                        continue;
                    percorsi.insert(i);
                    sullaStrada = true;
                    caso.strada[i].azione(*w);
                    break;
                }
                if (!sullaStrada && (fatto || !w->objectName().isEmpty()) &&
                    (fatto ||
                     !std::any_of(caso.strada.begin(), caso.strada.end(),
                                  [w](const Passo& p) { return p.finestra == w->objectName(); })))
                    chiudi(*w);
            }
            occupato = false;
        });
        passo.start(20);
        if (caso.apri) {
            caso.apri();
        } else {
            shell::ui::TForm1& f = *forms.Form1;
            f.aggiornaDisponibilita();
            QAction* voce = f.voce(caso.voce);
            ASSERT_TRUE(voce && voce->isEnabled()) << caso.voce.toStdString();
            voce->trigger();
        }
        passo.stop();
        base::setPresenter(&presenter);
        EXPECT_TRUE(fatto) << caso.finestra.toStdString() << " never opened";
        EXPECT_TRUE(forms.Form1->isVisible()) << "the program is still running";
    }

    app::FormAvvio forms;
    int m_anno = 0;
};

TEST_F(GriglieModificabili, Issue87_EveryEditableGridAppliesItsRulesWhereTheEditEnds)
{
    avvia();
    const QString data = base::DataInTesto(10, 6, m_anno);
    const QString dataErrata = u"35/13/"_s + QString::number(m_anno);
    const QStringList vuota{QString()};

    // The instalments page of the printing dialog opens the customers' register.
    const auto registroClienti = [](QWidget& w) {
        w.findChild<QCheckBox*>(u"CheckBox_AntFat"_s)->setChecked(true);
        auto* pagina = w.findChild<QWidget*>(u"TabSheet3"_s);
        w.findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentWidget(pagina);
        pagina->findChild<QComboBox*>(u"ComboBox1"_s)->setCurrentText(u"Clienti"_s);
        clicDopo(*pagina, u"JvXPButton2"_s);
    };
    const auto mostraPagina = [](const QString& nome) {
        return [nome](QWidget& w) {
            auto* pagina = w.findChild<QWidget*>(nome);
            ASSERT_NE(pagina, nullptr) << nome.toStdString();
            w.findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentWidget(pagina);
        };
    };
    const std::vector<Caso> casi = {
        {.nome = "the monthly sheet",
         .voce = u"Meseatt1"_s,
         .finestra = u"FormpScheda"_s,
         .griglie = {{u"JvSg"_s,
                      {{0, 1, u"e2"_s, {u"E0002"_s}},
                       {0, 2, u"Affitto"_s, {u"Affitto"_s}},
                       {1, 2, u"+"_s, {u"Affitto"_s}},
                       // The refused amount's cell is the sheet's own rule: its box
                       // "Valore numerico errato (abc)", then the totals' "Importo errato".
                       {0, 3, u"abc"_s, {u"abc"_s, QString()}, u"errato"_s}}}}},
        {.nome = "the standard registrations table",
         .voce = u"Meseatt1"_s,
         .strada = {{u"FormpScheda"_s, [](QWidget& w) { clicDopo(w, u"ToolButton16"_s); }}},
         .finestra = u"FormTabSch"_s,
         .prepara = [](QWidget& w) { w.findChild<QPushButton*>(u"Button1"_s)->click(); },
         .griglie = {{u"StringGrid1"_s,
                      {{0, 1, u"e2"_s, {u"E0002"_s}},
                       {0, 2, u"Affitto"_s, {u"Affitto"_s}},
                       {1, 2, u"+"_s, {u"Affitto"_s}},
                       {1, 1, u"+"_s, {u"E0002"_s}}}}}},
        {.nome = "the total balances",
         .voce = u"SaldiTotali1"_s,
         .finestra = u"FormpSalTot"_s,
         .griglie = {{u"JvSg"_s,
                      // A balance is read when the groups are counted again, by Enter or
                      // Tab on a group letter.
                      {{0, 4, u"b"_s, {u"B"_s}},
                       {0, 3, u"abc"_s, {u"abc"_s}},
                       {0, 3, u"10"_s, {u"10"_s}}}}}},
        {.nome = "the summary sheet",
         .voce = u"PrimaNota1"_s,
         .finestra = u"FormPrNota"_s,
         .griglie = {{u"StringGrid1"_s,
                      {{1, 0, u"40"_s, {u"40"_s}, u"Giorno errato"_s},
                       {1, 1, u"Affitto"_s, {u"Affitto"_s}},
                       {2, 1, u"+"_s, {u"Affitto"_s}},
                       {1, 2, u"abc"_s, {u"abc"_s}, u"Valore numerico errato (abc)"_s}}}}},
        {.nome = "the accounts",
         .voce = u"Conti1"_s,
         .finestra = u"FormpConti"_s,
         .griglie = {{u"StringGrid1"_s,
                      {{2, 1, u"Posta"_s, {u"Posta"_s}},
                       // Only Enter takes the shortcut.
                       {3, 1, u"+"_s, {u"Posta"_s}, {}, QStringList{u"+"_s}}}}}},
        {.nome = "the movement codes",
         .voce = u"CodiciMovimento1"_s,
         .finestra = u"FormpCodMov"_s,
         .griglie = {{u"StringGrid1e"_s,
                      {{1, 1, u"+"_s, {u"Incasso vendite"_s}}, {1, 0, u"e2"_s, {u"E0002"_s}}}}}},
        {.nome = "the due-date register",
         .voce = u"StampaFatture1"_s,
         .strada = {{u"FormFattSt"_s, registroClienti}},
         .finestra = u"FormScaden"_s,
         .griglie = {{u"JvSg"_s,
                      {{0, 1, data, {data}},
                       {0, 2, u"Rata"_s, {u"Rata"_s}},
                       {1, 1, u"+"_s, {data}},
                       {0, 4, u"annuale"_s, {u"ANNUALE"_s}},
                       {2, 1, dataErrata, {dataErrata}, u"Data \""_s + dataErrata + u"\" errata"_s},
                       // The totals report the bad amount on every move from here on.
                       {0, 3, u"abc"_s, {u"abc"_s}, u"abc"_s}}}}},
        {.nome = "the table dialog",
         .voce = u"StampaFatture1"_s,
         .strada = {{u"FormFattSt"_s, registroClienti},
                    {u"FormScaden"_s, [](QWidget& w) { clicDopo(w, u"Button_Tipo"_s); }}},
         .finestra = u"FormTabell"_s,
         .prepara = [](QWidget& w) { w.findChild<QPushButton*>(u"Button1_Mod"_s)->click(); },
         .griglie = {{u"StringGrid1_Vis"_s,
                      {{0, 0, u"Mensile"_s, {u"Mensile"_s}},
                       {1, 0, u"+"_s, {u"Mensile"_s}},
                       {0, 1, u"Ogni mese"_s, {u"Ogni mese"_s}}}}}},
        {.nome = "the summary column names",
         .voce = u"PrimaNota1"_s,
         .strada = {{u"FormPrNota"_s, [](QWidget& w) { clicDopo(w, u"ToolButton3"_s); }}},
         .finestra = u"FormPnPers"_s,
         .griglie = {{u"StringGrid1"_s, {{0, 0, u"Vendite"_s, {u"Vendite"_s}}}}}},
        {.nome = "the bulk change table",
         .voce = u"Modcodicidaa1"_s,
         .finestra = u"FormpModDaa"_s,
         .prepara = [](QWidget& w) { w.findChild<QAbstractButton*>(u"RadioButton4"_s)->click(); },
         .griglie = {{u"StringGrid1"_s, {{0, 0, u"E0002"_s, {u"E0002"_s}}}}}},
        {.nome = "the data analysis",
         .voce = u"Grafici1"_s,
         .finestra = u"FormpStat"_s,
         .griglie = {{u"JvSg"_s, {{0, 1, u"Nota"_s, {u"Nota"_s}}}}}},
        {.nome = "the export parameters",
         .voce = u"EsportaFatture1"_s,
         .finestra = u"FormFattSt"_s,
         .griglie = {{u"JvSg_Iva"_s, {{0, 1, u"22"_s, {u"22"_s}}}, mostraPagina(u"TabSheet6"_s)},
                     {u"JvSg_DtExp"_s,
                      {{0, 1, u"5"_s, {u"5"_s}},
                       {1, 1, u"abc"_s, {QString()}, u"Numero Dato Aggiuntivo"_s}},
                      mostraPagina(u"TabSheet7"_s)}}},
        {.nome = "the FILCONAD layouts",
         .apri = [] { docstore::ui::ApriListaTracciatiFilconad(1, 0); },
         .finestra = u"FormLegPfc"_s,
         .prepara = [](QWidget& w) { w.findChild<QPushButton*>(u"BitBtnModLista"_s)->click(); },
         .griglie = {{u"StringGrid1"_s, {{0, 1, u"Conad"_s, {u"Conad"_s}}}}}},
        {.nome = "the FILCONAD layout editor",
         .apri = [] { docstore::ui::ApriListaTracciatiFilconad(1, 0); },
         .strada = {{u"FormLegPfc"_s,
                     [](QWidget& w) {
                         w.findChild<QTableWidget*>(u"StringGrid1"_s)->setCurrentCell(0, 1);
                         clicDopo(w, u"BitBtnTracciato"_s);
                     }}},
         .finestra = u"FormModPfc"_s,
         .griglie = {{u"StringGrid1_Test"_s,
                      {{1, 3, u"4"_s, {u"4"_s}},
                       {2, 3, u"+"_s, {u"4"_s}},
                       {3, 4, u" n"_s, {u"N"_s}},
                       {3, 3, u"abc"_s, {u"abc"_s, QString()}, u"Nella colonna Lunghezza"_s}}}}},
        {.nome = "the EDI correspondences",
         .apri = [] { (void)docstore::ui::MostraMittenteEDI(); },
         .finestra = u"FormExpEDI"_s,
         .griglie = {{u"StringGrid1"_s,
                      {{1, 1, u"5"_s, {u"5"_s}},
                       // A number no datum has is dropped; a text that is no number is told.
                       {2, 1, u"34"_s, {QString()}},
                       {0, 1, u"abc"_s, {QString()}, u"Numero Dato Aggiuntivo"_s}}}}},
        {.nome = "the registration lists",
         .voce = u"RegMultipla1"_s,
         .strada = {{u"FormRegMultipla"_s, [](QWidget& w) { clicDopo(w, u"BitBtn3"_s); }}},
         .finestra = u"FormTabPnota"_s,
         .prepara = [](QWidget& w) { w.findChild<QCheckBox*>(u"CheckBox1"_s)->setChecked(true); },
         // "Tipo Operazione", the first column after the fixed "N.".
         .griglie = {{u"StringGrid1"_s, {{0, 0, u"Affitto"_s, {u"Affitto"_s}}}}}},
        {.nome = "the record editor",
         .apri =
             [] {
                 (void)archive::ui::InserisciElemento(archive::statoArchivi().ArchClienti.get(),
                                                      false, false, nullptr, false, false);
             },
         .finestra = u"FormInser"_s,
         .griglie = {{u"StringGridk2"_s, {{1, 2, u"Verdi"_s, {u"Verdi"_s, u"VERDI"_s}}}}}},
        {.nome = "the layout editor",
         .apri = [] { (void)docprint::ui::EditLayoutFile(u"Fattura Def"_s, u"Pdp"_s, 0, false, 0, 0); },
         .finestra = u"FormModPdP"_s,
         .griglie = {{u"StringGrid1"_s, {{0, 3, u"10"_s, {u"10"_s}}}}}},
        {.nome = "the printing dialog's instalments",
         .voce = u"StampaFatture1"_s,
         .finestra = u"FormFattSt"_s,
         .prepara =
             [](QWidget& w) { w.findChild<QCheckBox*>(u"CheckBox_AntFat"_s)->setChecked(true); },
         .griglie = {{u"StringGrid2"_s,
                      {{0, 2, u"1/5/"_s + QString::number(m_anno),
                        {base::DataInTesto(1, 5, m_anno)}},
                       {0, 3, u"12"_s, {u"12,00"_s}},
                       {1, 3, u"abc"_s, {u"abc"_s}, u"abc"_s}},
                      mostraPagina(u"TabSheet3"_s)}}},
        {.nome = "the category lists",
         .apri = [] { report::serviziTabella().apriCategorie(3); },
         .finestra = u"FormCateg"_s,
         .griglie = {{u"StringGrid1"_s,
                      {{0, 1, u"Viti"_s, {u"Viti"_s}},
                       // Only Enter takes the shortcut.
                       {1, 1, u"+"_s, {u"Viti"_s}, {}, QStringList{u"+"_s}}}}}},
        {.nome = "the users and their rights",
         .voce = u"ControlloAccessi1"_s,
         .strada = {{u"FormPassWord"_s,
                     [](QWidget& w) {
                         // The administrator, with the default password of a new installation.
                         w.findChild<QLineEdit*>(u"Edit2"_s)->setText(u"TELU BRA"_s);
                         clicDopo(w, u"BitBtn1"_s);
                     }}},
         .finestra = u"FormDatiPassword"_s,
         .griglie = {{u"StringGridUtente"_s, {{1, 1, u"Ufficio"_s, {u"Ufficio"_s}}}}}},
        {.nome = "the access log",
         .apri =
             [] {
                 shell::ui::VisualizzaLog(u"File Accessi"_s,
                                          base::cartelle().CartellaParametri + u"ArdoLog.dat"_s,
                                          QString(), QString(), false);
             },
         .finestra = u"FormVisLog"_s,
         .griglie = {{u"StringGrid1_Vis"_s, {{0, 1, u"nota"_s, {u"nota"_s}}}}}},
    };
    for (const Caso& caso : casi) {
        for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(caso.nome) + (tasto == Qt::Key_Return
                                                       ? ", boxes closed with Enter"
                                                       : ", boxes closed with Esc"));
            prova(caso, tasto);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
}

}  // namespace

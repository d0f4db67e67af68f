// Every editable-grid window that asks about its changes or saves them when it closes, opened
// as a user opens it on the data folder dati_prova writes, every subsystem wired as at start:
// a text is typed into a cell and the cell never left, then the window is closed (or saved) in
// each way it offers. The question comes and "Si" saves the text, also with the automatic
// answer on, when no box takes the focus; a value the cell's rules refuse keeps the window.

#include "app/programma.h"
#include "archive/archivio.h"
#include "archive/ui/form_inser.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/ui/form_domand.h"
#include "docprint/ui/form_mod_pdp.h"
#include "docstore/archivio_doc.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/ui/form_leg_pfc.h"
#include "mail/ui/form_con_xml.h"
#include "report/tabella.h"
#include "shell/utenti.h"
#include "shell_ui/form1_fixture.h"
#include "support/scrivi_dati_prova.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class LiberaFinestreChiusura : public ::testing::Environment {
public:
    void TearDown() override { app::liberaFormDellaCorsa(); }
};
const auto* const liberaFinestreChiusura =
    ::testing::AddGlobalTestEnvironment(new LiberaFinestreChiusura);

/// The program's own boxes, shown for real: a question is answered with the button of the
/// script, a message with its "Ok"; every text is kept.
class CaselleConRisposta : public base::Presenter {
public:
    void beep() override {}
    int ask(const QString& title, const QString& text, bool showAll, bool showCancel,
            bool* dontShowAgain) override
    {
        domande << text;
        premiPoi(risposta == base::RispostaNo ? u"Button2_no"_s : u"Button1_si"_s);
        return m_dialoghi.ask(title, text, showAll, showCancel, dontShowAgain);
    }
    void message(const QString& title, const QString& text, bool readConfirmation,
                 bool* dontShowAgain) override
    {
        messaggi << text;
        premiPoi(u"Button1_si"_s);
        m_dialoghi.message(title, text, readConfirmation, dontShowAgain);
    }

    int risposta = base::RispostaSi;
    QStringList domande;
    QStringList messaggi;

private:
    void premiPoi(const QString& pulsante, int tentativi = 200)
    {
        QTimer::singleShot(5, qApp, [this, pulsante, tentativi] {
            auto* box = qobject_cast<base::ui::TFormDomand*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                if (tentativi > 0)
                    premiPoi(pulsante, tentativi - 1);
                return;
            }
            auto* b = box->findChild<QPushButton*>(pulsante);
            if (b && b->isEnabled())
                QTest::mouseClick(b, Qt::LeftButton);
            if (box->isVisible())
                QTimer::singleShot(50, box, [box] { box->reject(); });
        });
    }

    base::ui::PresenterDialoghi m_dialoghi;
};

/// The cell the text is typed into.
struct Cella {
    QString griglia;
    int riga;
    int colonna;
};

/// What becomes of the typed text after a way of closing or saving.
enum class Esito {
    Salvato,     ///< the window closed and its file holds the text
    Registrato,  ///< the window stays open and its file holds the text (a save)
    Chiesto,     ///< the question was answered "No": the window stays open with the text
    Annullato,   ///< Esc: the edit is undone, the window stays open and nothing is asked
};

struct Modo {
    const char* nome;
    std::function<void(QWidget&)> esegui;
    Esito esito;
    /// The question the way asks first (answered "Si", or "No" for Esito::Chiesto).
    QString domanda = {};
    /// Tried again with the automatic answer on; not where "Si" means leaving unsaved.
    bool automatica = true;
};

/// A window on the way to the one tried, and what the user does there.
struct Passo {
    QString finestra;
    std::function<void(QWidget&)> azione;
};

struct Caso {
    const char* nome;
    /// A main-menu entry, or the entry routine a deeper window opens it by.
    QString voce = {};
    std::function<void()> apri = {};
    std::vector<Passo> strada = {};
    QString finestra;
    /// Brings the window to the state the cell is typed in (a saved row, edit mode).
    std::function<void(QWidget&)> prepara = {};
    Cella cella;
    /// The data file (its path under the base folder, case ignored) the text goes into.
    QString file;
    /// For a file kept encoded: whether its reader finds the text.
    std::function<bool(const QString& testo)> letto = {};
    std::vector<Modo> modi;
    /// A value its cell's rules refuse, and the message they show.
    struct Rifiuto {
        Cella cella;
        QString testo;
        QString messaggio;
    };
    std::optional<Rifiuto> rifiutato = std::nullopt;
};

QString testoCella(const QAbstractItemView* g, int riga, int colonna)
{
    return g->model()->index(riga, colonna).data(Qt::DisplayRole).toString();
}

/// Types testo into the cell's editor and leaves it open, as a user who then closes the
/// window. False when no editor opened.
bool digitaSenzaLasciare(QAbstractItemView* g, int riga, int colonna, const QString& testo)
{
    QApplication::setActiveWindow(g->window());
    g->setFocus();
    const QModelIndex cella = g->model()->index(riga, colonna);
    g->setCurrentIndex(cella);
    g->edit(cella);
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(cella));
    if (!editor)
        return false;
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, testo);
    return g->indexWidget(cella) == editor;
}

/// Types testo into the cell and ends the edit with Enter.
void digita(QWidget& w, const Cella& c, const QString& testo)
{
    auto* g = w.findChild<QAbstractItemView*>(c.griglia);
    ASSERT_NE(g, nullptr) << c.griglia.toStdString();
    ASSERT_TRUE(digitaSenzaLasciare(g, c.riga, c.colonna, testo));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void clicca(QWidget& w, const QString& nome)
{
    auto* b = w.findChild<QAbstractButton*>(nome);
    ASSERT_NE(b, nullptr) << nome.toStdString();
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << nome.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

/// Clicks a control later, so the modal window it opens runs outside the driver's step.
void clicDopo(QWidget& w, const QString& nome)
{
    auto* b = w.findChild<QAbstractButton*>(nome);
    ASSERT_NE(b, nullptr) << nome.toStdString();
    QTimer::singleShot(0, b, [b] { b->click(); });
}

void voceMenu(QWidget& w, const QString& nome)
{
    auto* a = w.findChild<QAction*>(nome);
    ASSERT_NE(a, nullptr) << nome.toStdString();
    a->trigger();
}

// The ways a window is closed or saved.
Modo titolo(QString domanda = u"Salvare le modifiche"_s, Esito esito = Esito::Salvato)
{
    return {"close() of the title bar", [](QWidget& w) { w.close(); }, esito, domanda};
}
Modo altF4(QString domanda = u"Salvare le modifiche"_s, Esito esito = Esito::Salvato)
{
    // The window system's close: what the window manager sends for Alt+F4 or the title bar's X.
    return {"Alt+F4", [](QWidget& w) { w.windowHandle()->close(); }, esito, domanda};
}
Modo pulsante(const char* nome, Esito esito, QString domanda = {})
{
    return {nome, [n = QString::fromLatin1(nome)](QWidget& w) { clicca(w, n); }, esito, domanda};
}
Modo voce(const char* nome, Esito esito, QString domanda = {})
{
    return {nome, [n = QString::fromLatin1(nome)](QWidget& w) { voceMenu(w, n); }, esito, domanda};
}
Modo tasto(const char* nome, Qt::Key k, Qt::KeyboardModifiers m, Esito esito, QString domanda = {})
{
    return {nome,
            [k, m](QWidget& w) {
                QWidget* fuoco = QApplication::focusWidget();
                QTest::keyClick(fuoco && fuoco->window() == &w ? fuoco : &w, k, m);
            },
            esito, domanda};
}
Modo esc()
{
    return tasto("Esc", Qt::Key_Escape, Qt::NoModifier, Esito::Annullato);
}
Modo escDueVolte()
{
    // The first Esc gives the edit up; the second reaches a window that has no cancel command.
    return {"Esc, then Esc on the grid",
            [](QWidget& w) {
                for (int volte = 0; volte < 2; ++volte) {
                    QWidget* fuoco = QApplication::focusWidget();
                    QTest::keyClick(fuoco && fuoco->window() == &w ? fuoco : &w, Qt::Key_Escape);
                }
            },
            Esito::Annullato};
}

/// The files under base (relative paths) whose bytes hold testo, in any case.
QStringList fileCon(const QString& base, const QString& testo)
{
    QStringList trovati;
    const QByteArray cercato = testo.toLatin1().toLower();
    QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        QFile f(percorso);
        if (f.open(QIODevice::ReadOnly) && f.readAll().toLower().contains(cercato))
            trovati << percorso.mid(base.size());
    }
    return trovati;
}

class ChiusuraGriglie : public form1test::Form1Fixture {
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

    /// Opens the case's window as the user does and runs azione on it once; every other
    /// window met afterwards is closed.
    void suFinestra(const Caso& caso, const std::function<void(QWidget&)>& azione)
    {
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
                azione(*w);
            } else if (!fatto) {
                bool sullaStrada = false;
                for (std::size_t i = 0; i < caso.strada.size(); ++i) {
                    if (caso.strada[i].finestra != w->objectName() || percorsi.count(i))
                        continue;
                    percorsi.insert(i);
                    sullaStrada = true;
                    caso.strada[i].azione(*w);
                    break;
                }
                if (!sullaStrada &&
                    std::none_of(caso.strada.begin(), caso.strada.end(),
                                 [w](const Passo& p) { return p.finestra == w->objectName(); }))
                    chiudi(*w);
            } else if (w->objectName() != caso.finestra) {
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
            QAction* v = f.voce(caso.voce);
            ASSERT_TRUE(v && v->isEnabled()) << caso.voce.toStdString();
            v->trigger();
        }
        passo.stop();
        EXPECT_TRUE(fatto) << caso.finestra.toStdString() << " never opened";
        EXPECT_TRUE(forms.Form1->isVisible()) << "the program is still running";
    }

    /// Closes a window the test has no more use for, past any question its closing asks.
    static void chiudi(QWidget& w)
    {
        if (auto* d = qobject_cast<QDialog*>(&w))
            d->done(QDialog::Rejected);
        else
            w.close();
    }

    QString nuovoTesto()
    {
        return u"Chiuso"_s + QString::number(++m_progressivo).rightJustified(3, u'0') + u'x';
    }

    /// Opens the window, types testo without leaving the cell and runs the way. What the
    /// window showed after it: whether it was still open and the cell's text.
    struct Visto {
        bool aperta = false;
        QString cella;
    };
    Visto prova(const Caso& caso, const Modo& modo, const QString& testo)
    {
        return prova(caso, caso.cella, modo, testo);
    }
    Visto prova(const Caso& caso, const Cella& cella, const Modo& modo, const QString& testo)
    {
        Visto v;
        suFinestra(caso, [&](QWidget& w) {
            if (caso.prepara)
                caso.prepara(w);
            m_caselle.domande.clear();
            m_caselle.messaggi.clear();
            base::statoMessaggi().UltimoErrore.clear();
            auto* g = w.findChild<QAbstractItemView*>(cella.griglia);
            ASSERT_NE(g, nullptr) << cella.griglia.toStdString();
            ASSERT_TRUE(digitaSenzaLasciare(g, cella.riga, cella.colonna, testo));
            // Outside the driver's step: a chooser the way opens is closed by the driver.
            QPointer<QWidget> finestra(&w);
            QPointer<QAbstractItemView> griglia(g);
            QTimer::singleShot(0, &w, [&, finestra, griglia] {
                modo.esegui(*finestra);
                // A button pressed by its mnemonic clicks a moment later.
                QTest::qWait(150);
                v.aperta = finestra && finestra->isVisible();
                if (v.aperta) {
                    v.cella = testoCella(griglia, cella.riga, cella.colonna);
                    chiudi(*finestra);
                }
            });
        });
        return v;
    }

    app::FormAvvio forms;
    int m_anno = 0;
    int m_progressivo = 0;
    CaselleConRisposta m_caselle;
};

TEST_F(ChiusuraGriglie, Issue97_TextLeftInACellEditorIsSavedOrAskedAboutHoweverTheWindowCloses)
{
    avvia();
    const QString salvare = u"Salvare le modifiche"_s;

    // The instalments page of the printing dialog opens the customers' register.
    const auto registroClienti = [](QWidget& w) {
        w.findChild<QCheckBox*>(u"CheckBox_AntFat"_s)->setChecked(true);
        auto* pagina = w.findChild<QWidget*>(u"TabSheet3"_s);
        w.findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentWidget(pagina);
        pagina->findChild<QComboBox*>(u"ComboBox1"_s)->setCurrentText(u"Clienti"_s);
        clicDopo(*pagina, u"JvXPButton2"_s);
    };
    // An income row saved before, to type over.
    const auto rigaSalvata = [](QWidget& w) {
        auto* g = w.findChild<QAbstractItemView*>(u"JvSg"_s);
        if (!testoCella(g, 0, 1).isEmpty())
            return;
        digita(w, {u"JvSg"_s, 0, 0}, u"3"_s);
        digita(w, {u"JvSg"_s, 0, 1}, u"e1"_s);
        digita(w, {u"JvSg"_s, 0, 2}, u"Incasso"_s);
        clicca(w, u"ToolButton4"_s);
    };
    // A due date on the row typed into: a row with a description and no date is refused.
    const auto scadenzaDatata = [](QWidget& w) {
        auto* g = w.findChild<QAbstractItemView*>(u"JvSg"_s);
        if (!testoCella(g, 0, 1).isEmpty())
            return;
        digita(w, {u"JvSg"_s, 0, 1}, u"20/12/2026"_s);
    };
    const auto rigaRiepilogo = [](QWidget& w) {
        auto* g = w.findChild<QAbstractItemView*>(u"StringGrid1"_s);
        if (!testoCella(g, 1, 1).isEmpty())
            return;
        digita(w, {u"StringGrid1"_s, 1, 0}, u"3"_s);
        digita(w, {u"StringGrid1"_s, 1, 1}, u"Incasso"_s);
        clicca(w, u"ToolButton6"_s);
    };
    const int anno = m_anno;
    const auto fatturaCorrente = [anno] {
        docstore::StatoDocumenti& st = docstore::stato();
        st.TipoDocCorrente = 1;
        st.AnnoDocCorrente = anno;
        (void)docstore::ImpostaSerieDoc(1, 0);
        st.LetNumDoc = 1;
        ASSERT_TRUE(docstore::LeggiDocumento());
    };
    const std::vector<Caso> casi = {
        {.nome = "the monthly sheet",
         .voce = u"Meseatt1"_s,
         .finestra = u"FormpScheda"_s,
         .prepara = rigaSalvata,
         .cella = {u"JvSg"_s, 0, 2},
         .file = u"M01000"_s,
         .modi = {titolo(), altF4(), esc(), pulsante("BitBtn3", Esito::Salvato, salvare),
                  pulsante("BitBtn1", Esito::Salvato), pulsante("ToolButton11", Esito::Salvato),
                  pulsante("ToolButton4", Esito::Registrato),
                  pulsante("ToolButton2", Esito::Registrato, salvare)},
         .rifiutato =
             Caso::Rifiuto{{u"JvSg"_s, 0, 3}, u"abc"_s, u"Valore numerico errato (abc)"_s}},
        {.nome = "the due-date register",
         .voce = u"StampaFatture1"_s,
         .strada = {{u"FormFattSt"_s, registroClienti}},
         .finestra = u"FormScaden"_s,
         .prepara = scadenzaDatata,
         .cella = {u"JvSg"_s, 0, 2},
         .file = u"GSCA"_s,
         .modi = {titolo(), altF4(), esc(), pulsante("BitBtnChiudi", Esito::Salvato, salvare),
                  tasto("Alt+C", Qt::Key_C, Qt::AltModifier, Esito::Salvato, salvare),
                  pulsante("BitBtn2", Esito::Salvato)}},
        {.nome = "the movement codes",
         .voce = u"CodiciMovimento1"_s,
         .finestra = u"FormpCodMov"_s,
         .cella = {u"StringGrid1e"_s, 0, 1},
         .file = u".cmv"_s,
         .modi = {titolo(), altF4(), esc(), pulsante("BitBtn2", Esito::Salvato, salvare),
                  pulsante("BitBtn1", Esito::Salvato),
                  {"another account in ComboBox1",
                   [](QWidget& w) {
                       auto* conti = w.findChild<QComboBox*>(u"ComboBox1"_s);
                       QTest::keyClick(conti, conti->currentIndex() > 0 ? Qt::Key_Up
                                                                        : Qt::Key_Down);
                   },
                   Esito::Registrato, salvare}}},
        {.nome = "the accounts",
         .voce = u"Conti1"_s,
         .finestra = u"FormpConti"_s,
         .cella = {u"StringGrid1"_s, 0, 1},
         .file = u"Conti.Dat"_s,
         .modi = {titolo(), altF4(), esc(), pulsante("BitBtn2", Esito::Salvato, salvare),
                  pulsante("BitBtn1", Esito::Salvato)}},
        {.nome = "the record editor",
         .apri =
             [] {
                 (void)archive::ui::InserisciElemento(archive::statoArchivi().ArchClienti.get(),
                                                      false, false, nullptr, false, false);
             },
         .finestra = u"FormInser"_s,
         .cella = {u"StringGridk2"_s, 1, 2},
         .file = u"CLIENTI.A1R"_s,
         .modi = {titolo(), altF4(), esc(), pulsante("BitBtn2", Esito::Salvato, salvare),
                  voce("Chiudi1", Esito::Salvato, salvare), pulsante("BitBtn1", Esito::Salvato),
                  tasto("F2", Qt::Key_F2, Qt::NoModifier, Esito::Salvato),
                  voce("Salva1", Esito::Salvato)}},
        {.nome = "the e-invoice storage data",
         .apri =
             [&] {
                 fatturaCorrente();
                 (void)mail::ui::ApriDatiArchiviazioneFE(false, false);
             },
         .finestra = u"FormConXml"_s,
         .cella = {u"StringGrid_Fs4"_s, 0, 4},
         .file = u".cdx"_s,
         .modi = {titolo(), altF4(), esc(), pulsante("BitBtn2_Esci", Esito::Salvato, salvare),
                  pulsante("BitBtn1_Sav", Esito::Salvato)}},
        {.nome = "the summary sheet",
         .voce = u"PrimaNota1"_s,
         .finestra = u"FormPrNota"_s,
         .prepara = rigaRiepilogo,
         .cella = {u"StringGrid1"_s, 1, 1},
         .file = u"PrNota"_s,
         .modi = {pulsante("ToolButton2", Esito::Registrato, salvare),
                  pulsante("ToolButton6", Esito::Registrato),
                  pulsante("ToolButton10", Esito::Salvato), escDueVolte()}},
        {.nome = "the standard registrations table",
         .voce = u"Meseatt1"_s,
         .strada = {{u"FormpScheda"_s, [](QWidget& w) { clicDopo(w, u"ToolButton16"_s); }}},
         .finestra = u"FormTabSch"_s,
         .prepara = [](QWidget& w) { w.findChild<QPushButton*>(u"Button1"_s)->click(); },
         .cella = {u"StringGrid1"_s, 0, 2},
         .file = u"Tab_CodCassa.tab"_s,
         .modi = {pulsante("BitBtn1", Esito::Salvato)}},
        {.nome = "the bulk change table",
         .voce = u"Modcodicidaa1"_s,
         .finestra = u"FormpModDaa"_s,
         .prepara = [](QWidget& w) { w.findChild<QAbstractButton*>(u"RadioButton4"_s)->click(); },
         .cella = {u"StringGrid1"_s, 0, 0},
         .file = u"Tab_pModDaa"_s,
         .modi = {titolo(u""_s), altF4(u""_s), pulsante("BitBtn2", Esito::Salvato),
                  escDueVolte()}},
        {.nome = "the category lists",
         .apri = [] { report::serviziTabella().apriCategorie(3); },
         .finestra = u"FormCateg"_s,
         .cella = {u"StringGrid1"_s, 0, 1},
         .file = u"CatAnalV"_s,
         .modi = {pulsante("BitBtn1", Esito::Salvato)}},
        {.nome = "the table dialog",
         .voce = u"StampaFatture1"_s,
         .strada = {{u"FormFattSt"_s, registroClienti},
                    {u"FormScaden"_s, [](QWidget& w) { clicDopo(w, u"Button_Tipo"_s); }}},
         .finestra = u"FormTabell"_s,
         .prepara = [](QWidget& w) { w.findChild<QPushButton*>(u"Button1_Mod"_s)->click(); },
         .cella = {u"StringGrid1_Vis"_s, 0, 1},
         .file = u"TipoScad.tab"_s,
         .modi = {pulsante("BitBtn1", Esito::Salvato)}},
        {.nome = "the summary column names",
         .voce = u"PrimaNota1"_s,
         .strada = {{u"FormPrNota"_s, [](QWidget& w) { clicDopo(w, u"ToolButton3"_s); }}},
         .finestra = u"FormPnPers"_s,
         .cella = {u"StringGrid1"_s, 0, 0},
         .file = u"NomiPn"_s,
         .modi = {pulsante("BitBtn4", Esito::Registrato)}},
        {.nome = "the FILCONAD layouts",
         .apri = [] { docstore::ui::ApriListaTracciatiFilconad(1, 0); },
         .finestra = u"FormLegPfc"_s,
         .prepara = [](QWidget& w) { w.findChild<QPushButton*>(u"BitBtnModLista"_s)->click(); },
         .cella = {u"StringGrid1"_s, 0, 1},
         .file = u"ListaNfPfc"_s,
         .modi = {pulsante("BitBtnSalva", Esito::Salvato)}},
        {.nome = "the FILCONAD layout editor",
         .apri = [] { docstore::ui::ApriListaTracciatiFilconad(1, 0); },
         .strada = {{u"FormLegPfc"_s,
                     [](QWidget& w) {
                         w.findChild<QTableWidget*>(u"StringGrid1"_s)->setCurrentCell(0, 1);
                         clicDopo(w, u"BitBtnTracciato"_s);
                     }}},
         .finestra = u"FormModPfc"_s,
         // A field of the heading record, which is written up to its last field's length.
         .prepara = [](QWidget& w) { digita(w, {u"StringGrid1_Test"_s, 1, 3}, u"4"_s); },
         .cella = {u"StringGrid1_Test"_s, 1, 11},
         .file = u".pfc"_s,
         .modi = {pulsante("BitBtnSalva", Esito::Registrato),
                  pulsante("BitBtnSalvaChiudi", Esito::Salvato)}},
        {.nome = "the layout editor",
         .apri = [] { (void)docprint::ui::EditLayoutFile(u"Fattura Def"_s, u"Pdp"_s, 0, false, 0, 0); },
         .finestra = u"FormModPdP"_s,
         .cella = {u"StringGrid1"_s, 0, 25},
         .file = u".Pdp"_s,
         .modi = {pulsante("BitBtnOk", Esito::Salvato),
                  tasto("Alt+C", Qt::Key_C, Qt::AltModifier, Esito::Salvato)}},
        {.nome = "the users and their rights",
         .voce = u"ControlloAccessi1"_s,
         .strada = {{u"FormPassWord"_s,
                     [](QWidget& w) {
                         w.findChild<QLineEdit*>(u"Edit2"_s)->setText(u"TELU BRA"_s);
                         clicDopo(w, u"BitBtn1"_s);
                     }}},
         .finestra = u"FormDatiPassword"_s,
         .cella = {u"StringGridUtente"_s, 1, 1},
         .file = u"ArdoPkey"_s,
         .letto =
             [](const QString& testo) {
                 shell::LeggiPkey();
                 return shell::statoUtenti().NoteUtenti[2] == testo;
             },
         .modi = {pulsante("ButtonOk", Esito::Salvato)}},
        {.nome = "the registration lists",
         .voce = u"RegMultipla1"_s,
         .strada = {{u"FormRegMultipla"_s, [](QWidget& w) { clicDopo(w, u"BitBtn3"_s); }}},
         .finestra = u"FormTabPnota"_s,
         .prepara = [](QWidget& w) { w.findChild<QCheckBox*>(u"CheckBox1"_s)->setChecked(true); },
         .cella = {u"StringGrid1"_s, 0, 0},
         .file = u"TabP_N"_s,
         .modi = {pulsante("BitBtn5", Esito::Registrato)}},
        {.nome = "the e-invoice creation",
         .voce = u"CreaXmlFatture1"_s,
         .strada = {{u"FormFattSt"_s, [](QWidget& w) { clicDopo(w, u"Button_Elct"_s); }}},
         .finestra = u"FormDocXml"_s,
         .prepara =
             [](QWidget& w) {
                 auto* ordini = w.findChild<QCheckBox*>(u"CheckBox_212"_s);
                 if (!ordini->isChecked())
                     ordini->click();
             },
         .cella = {u"StringGrid_212"_s, 0, 1},
         .file = u".TST"_s,
         .modi = {titolo(u""_s), altF4(u""_s), pulsante("BitBtn2", Esito::Salvato),
                  voce("Action_Chiudi", Esito::Salvato)}},
    };

    base::setPresenter(&m_caselle);
    for (const Caso& caso : casi) {
        for (const Modo& modo : caso.modi) {
            for (const bool automatica : {false, true}) {
                if (automatica && !modo.automatica)
                    continue;
                SCOPED_TRACE(std::string(caso.nome) + ", " + modo.nome +
                             (automatica ? ", automatic answer" : ""));
                base::statoMessaggi().RispostaAutomaticaOk = automatica;
                m_caselle.risposta =
                    modo.esito == Esito::Chiesto ? base::RispostaNo : base::RispostaSi;
                const QString testo = nuovoTesto();
                const Visto v = prova(caso, modo, testo);
                base::statoMessaggi().RispostaAutomaticaOk = false;
                ASSERT_FALSE(HasFatalFailure());
                const QStringList file = fileCon(m_base, testo);
                const bool salvato =
                    caso.letto ? caso.letto(testo)
                               : std::any_of(file.begin(), file.end(), [&caso](const QString& f) {
                                     return f.contains(caso.file, Qt::CaseInsensitive);
                                 });
                switch (modo.esito) {
                    case Esito::Salvato:
                        EXPECT_FALSE(v.aperta);
                        EXPECT_TRUE(salvato) << file.join(u", "_s).toStdString();
                        break;
                    case Esito::Registrato:
                        EXPECT_TRUE(salvato) << file.join(u", "_s).toStdString();
                        break;
                    case Esito::Chiesto:
                        EXPECT_TRUE(v.aperta);
                        EXPECT_EQ(v.cella.toLower(), testo.toLower());
                        EXPECT_FALSE(salvato);
                        break;
                    case Esito::Annullato:
                        EXPECT_TRUE(v.aperta);
                        EXPECT_NE(v.cella, testo);
                        EXPECT_FALSE(salvato);
                        EXPECT_TRUE(m_caselle.domande.isEmpty());
                        break;
                }
                if (!modo.domanda.isEmpty() && !automatica) {
                    EXPECT_TRUE(m_caselle.domande.contains(modo.domanda))
                        << m_caselle.domande.join(u" | "_s).toStdString();
                }
                // No box took the focus with the automatic answer.
                if (automatica) {
                    EXPECT_TRUE(m_caselle.domande.isEmpty())
                        << m_caselle.domande.join(u" | "_s).toStdString();
                }
                EXPECT_TRUE(m_caselle.messaggi.isEmpty())
                    << m_caselle.messaggi.join(u" | "_s).toStdString();
            }
        }
        if (!caso.rifiutato)
            continue;
        // A refused value stops every way out at its message, shown once.
        for (const Modo& modo : caso.modi) {
            if (modo.esito == Esito::Annullato)
                continue;
            SCOPED_TRACE(std::string(caso.nome) + ", refused value, " + modo.nome);
            m_caselle.risposta = base::RispostaSi;
            const Caso::Rifiuto& r = *caso.rifiutato;
            const Visto v = prova(caso, r.cella, modo, r.testo);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(v.aperta);
            EXPECT_EQ(v.cella, r.testo);
            EXPECT_EQ(std::count_if(m_caselle.messaggi.begin(), m_caselle.messaggi.end(),
                                    [&r](const QString& t) { return t.contains(r.messaggio); }),
                      1)
                << m_caselle.messaggi.join(u" | "_s).toStdString();
            EXPECT_TRUE(m_caselle.domande.isEmpty())
                << m_caselle.domande.join(u" | "_s).toStdString();
        }
    }
}

}  // namespace

/*
 * Tests the monthly "Prima Nota" summary sheet and the dialog that names its columns, both driven
 * through their real widgets. The fixture fixes account CS001 "Cassa", March 2024 and working day
 * 9, and keeps the main window's services so a test can replace callbacks such as the calculator
 * or the chooser. Cells are typed through the table's own editor and read back from the data grid,
 * and toolbar buttons are found by object name. A window opened by a blocking call is driven
 * either by a zero-delay timer that fires inside its modal loop or by a CopioneModale script keyed
 * by window name. The fixture's m_rec records each text shown and hands out the answers queued in
 * it.
 */
#include "anteprima_catturata.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/riepilogo_prima_nota.h"
#include "cashbook/ui/form_pn_pers.h"
#include "cashbook/ui/form_pr_nota.h"
#include "cashbook/ui/installa.h"
#include "presenter_cursore.h"
#include "report/ui/griglia_widget.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"
#include "shell/posizione_finestre.h"
#include "support/tab_order.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using cashbook::ui::TFormPrNota;

namespace {

class FormPrNotaTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s});
        cashbook::ImpostaContoAttivo(u"CS001"_s, u"Cassa"_s);
        // Month 3 and year 2024 give the file name PrNota03.24 and the title "Marzo 2024".
        cashbook::statoContoAttivo().MeseAttivo = 3;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
        // An empty day cell takes this day, so it reads back as "09".
        base::statoDate().GiornoLavoro = 9;
        // Kept so TearDown can undo the callbacks that tests assign, such as ScegliScheda and
        // ApriCalcolatrice.
        m_servizi = shell::serviziPrincipale();
    }
    void TearDown() override
    {
        shell::serviziPrincipale() = m_servizi;
        CassaTest::TearDown();
    }

    QString prNota() const { return pn(u"PrNota03.24"_s); }

    static void clic(QWidget& f, const QString& nome)
    {
        auto* b = f.findChild<QToolButton*>(nome);
        // An ASSERT in a void helper only leaves the helper, so the test goes on after the
        // reported failure.
        ASSERT_NE(b, nullptr) << nome.toStdString();
        b->click();
    }

    /// Types text into a cell of the sheet (grid coordinates) and presses a key on it.
    static void scrivi(TFormPrNota& f, int col, int riga, const QString& testo,
                       Qt::Key tasto = Qt::Key_Return)
    {
        QTableWidget* t = f.griglia();
        // The data grid has one more heading row and column than the table's cells, so each index
        // shifts down by one: column 1, row 2 becomes table row 1, column 0.
        t->setCurrentCell(riga - 1, col - 1);
        t->edit(t->currentIndex());
        QWidget* editor = t->indexWidget(t->currentIndex());
        ASSERT_NE(editor, nullptr);
        // Ctrl+A selects the cell's old text so the typed text replaces it instead of being added
        // to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, testo);
        QTest::keyClick(editor, tasto);
        // The delegate commits and closes the editor from the event loop.
        QCoreApplication::processEvents();
    }

    static QString cella(TFormPrNota& f, int col, int riga)
    {
        // Uses the data grid's own coordinates without the shift, so row 0 is the heading row that
        // shows "Cassa".
        return f.grigliaDati().cell(col, riga);
    }

    shell::ServiziPrincipale m_servizi;
};

TEST_F(FormPrNotaTest, PersonalizzaTabGoesAlongTheButtonsLeftToRight)
{
    cashbook::ui::TFormPnPers d;
    d.show();
    // The next control Tab reaches from w.
    const auto prossimo = [&d](QWidget* w) {
        // Steps along the focus chain the way Tab does, skipping widgets that take no Tab focus,
        // are hidden in the dialog or are disabled.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&d) || !w->isEnabled());
        return w->objectName().toStdString();
    };
    std::vector<std::string> ordine = {"BitBtn1"};
    // Each step looks up the button named by the previous step, so every name reached must belong
    // to a QPushButton.
    while (ordine.size() < 5)
        ordine.push_back(
            prossimo(d.findChild<QPushButton*>(QString::fromStdString(ordine.back()))));
    EXPECT_EQ(ordine, (std::vector<std::string>{"BitBtn1", "BitBtn4", "BitBtn3", "Button_iniz",
                                                "BitBtn2"}));
}

// "Salva su Def." wrote "NomiPn.dat" without the hourglass: it is shown for the write (here
// one that fails, whose error is shown under it) and gone afterwards.
TEST_F(FormPrNotaTest, Issue89_SavingTheColumnNamesShowsTheHourglass)
{
    // Records each message together with the cursor shape at the moment it is shown, for as long
    // as the guard is in scope.
    cassatest::PresenterCursore cursori;
    const base::ScopedPresenter guardia(&cursori);
    // A missing subfolder makes the write of NomiPn.dat fail, so its error is shown while the wait
    // cursor is set.
    base::cartelle().CartellaContiPN = m_dir.path() + u"/manca/"_s;
    cashbook::ui::TFormPnPers d;
    d.show();
    d.findChild<QPushButton*>(u"BitBtn4"_s)->click();
    ASSERT_EQ(cursori.forme.size(), 1u) << cursori.texts().join(u'|').toStdString();
    EXPECT_EQ(cursori.texts()[0], u"Errore: Nel salvataggio dati"_s);
    EXPECT_EQ(cursori.forme[0], Qt::WaitCursor);
    // Once the write is over, no override cursor may be left.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FormPrNotaTest, TabReachesEveryToolbarButtonInScreenOrderThenTheGrid)
{
    // Gives the calculator and help commands something to call during the walk.
    shell::serviziPrincipale().ApriCalcolatrice = [](const QString&, bool) { return QString(); };
    shell::statoFinestre().apriPaginaHelp = [](const QString&) {};
    TFormPrNota f;
    f.carica();
    f.show();
    QList<QToolButton*> barra = f.findChildren<QToolButton*>();
    // Screen order is left-to-right order by x.
    std::sort(barra.begin(), barra.end(),
              [](const QToolButton* a, const QToolButton* b) { return a->x() < b->x(); });
    std::vector<std::string> attesi;
    for (const QToolButton* b : barra)
        attesi.push_back(b->objectName().toStdString());
    ASSERT_EQ(attesi.size(), 12u);
    EXPECT_EQ(attesi.front(), "ToolButton2");
    EXPECT_EQ(attesi.back(), "ToolButton10");
    // Twelve Tab presses starting from the leftmost button must reach the other eleven buttons in
    // screen order and then the grid.
    attesi.erase(attesi.begin());
    attesi.push_back("StringGrid1");
    EXPECT_EQ(testsupport::tabWalk(barra.first(), 12), attesi);
}

}  // namespace

TEST_F(FormPrNotaTest, TypedRowsAreSavedSortedAndShownAgain)
{
    TFormPrNota f;
    f.carica();
    f.show();
    EXPECT_EQ(f.windowTitle(),
              base::AggiungiPrefissoTitolo(u"Riepilogo Prima Nota di Marzo 2024"_s));
    EXPECT_EQ(cella(f, 3, 0), u"Cassa"_s);
    EXPECT_EQ(cella(f, 3, 1), u"Entrate"_s);
    EXPECT_EQ(cella(f, 0, 2), u"1"_s);

    scrivi(f, 1, 2, u"15"_s);
    // currentColumn is 0-based, so 2 here is grid column 2, the annotation.
    EXPECT_EQ(f.griglia()->currentColumn() + 1, 2) << "Enter moves one column to the right";
    scrivi(f, 2, 2, u"Affitto"_s);
    scrivi(f, 3, 2, u"1234,5"_s);
    EXPECT_EQ(cella(f, 3, 2),
              base::FormattaNumero(base::impostazioni().TipoArrImportiPN, true, 1234.5));
    // The day cell is left empty on purpose.
    scrivi(f, 1, 3, QString());
    EXPECT_EQ(cella(f, 1, 3), u"09"_s) << "an empty day takes the working date's";
    scrivi(f, 2, 3, u"prima"_s, Qt::Key_Tab);
    EXPECT_TRUE(f.modificato());

    // Saving sorts by day, so the row for day 09 moves ahead of the row for day 15 before the
    // sheet is read again.
    clic(f, u"ToolButton6"_s);  // " Salva ": sorted and read again
    EXPECT_EQ(cella(f, 2, 2), u"prima"_s);
    EXPECT_EQ(cella(f, 2, 3), u"Affitto"_s);
    EXPECT_FALSE(f.modificato());
    EXPECT_TRUE(QFile::exists(prNota()));

    // Enter on 32 is refused and the text stays.
    scrivi(f, 1, 4, u"32"_s);
    EXPECT_EQ(cella(f, 1, 4), u"32"_s);
    EXPECT_TRUE(m_rec.texts().contains(u"Errore: Giorno errato"_s));
}

TEST_F(FormPrNotaTest, Issue26_OkKeepsTheWindowWhenTheSaveFails)
{
    // The folder of the summaries is missing: nothing can be written.
    base::cartelle().CartellaPrimaNota += u"manca/"_s;
    // Starts true so the test fails if the timer never ran.
    bool chiusa = true;
    // ApriRiepilogoPrimaNota blocks in its modal loop, and a zero-delay timer fires inside that
    // loop while the sheet is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TFormPrNota*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        scrivi(*f, 2, 2, u"da non perdere"_s);
        // "Ok" with a save that fails must leave the window open with its rows.
        clic(*f, u"ToolButton10"_s);
        chiusa = !f->isVisible();
        EXPECT_EQ(cella(*f, 2, 2), u"da non perdere"_s);
        // Leaving the window ends the modal loop so the call below returns.
        clic(*f, u"ToolButton11"_s);  // "Annulla" leaves without saving
    });
    cashbook::ui::ApriRiepilogoPrimaNota();
    EXPECT_FALSE(chiusa);
    EXPECT_TRUE(m_rec.texts().contains(u"Errore: Nel salvataggio dati"_s));
}

TEST_F(FormPrNotaTest, Issue26_OpenAsksBeforeDroppingTypedRows)
{
    int scelte = 0;
    // Counts the openings of the chooser and acts as if April had been chosen.
    shell::serviziPrincipale().ScegliScheda = [&](const QString& titolo, bool conConto) {
        EXPECT_EQ(titolo, u"Prima nota da visualizzare"_s);
        EXPECT_FALSE(conConto);
        ++scelte;
        cashbook::statoContoAttivo().MeseAttivo = 4;
        return true;
    };
    TFormPrNota f;
    f.carica();
    f.show();
    scrivi(f, 2, 2, u"marzo"_s);

    // "Annulla" to the save question stops the opening before the chooser is reached.
    m_rec.answers = {base::RispostaAnnulla};
    clic(f, u"ToolButton2"_s);
    EXPECT_EQ(scelte, 0);
    EXPECT_EQ(cella(f, 2, 2), u"marzo"_s);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Salvare le modifiche"_s});

    // "Si" first saves March, then the chooser switches to April and empties the grid.
    m_rec.answers = {base::RispostaSi};
    clic(f, u"ToolButton2"_s);
    EXPECT_EQ(scelte, 1);
    EXPECT_TRUE(QFile::exists(prNota()));
    EXPECT_EQ(cella(f, 2, 2), QString());
    EXPECT_TRUE(f.windowTitle().endsWith(u"Aprile 2024"_s));

    // Nothing typed: no question.
    m_rec.clear();
    // Once the switch has happened nothing is typed, so the chooser opens with no question.
    clic(f, u"ToolButton2"_s);
    EXPECT_EQ(scelte, 2);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

// Esc closed the sheet and dropped the rows typed since the last save, without the question
// "  Apri  " asks before dropping them.
TEST_F(FormPrNotaTest, Issue98_EscKeepsTheSheetAndItsTypedRows)
{
    bool apertaDopoEsc = false;
    QString giorno;
    QString annotazione;
    QStringList domande;
    // The chooser refuses, so an opening that got that far would change nothing.
    shell::serviziPrincipale().ScegliScheda = [](const QString&, bool) { return false; };
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TFormPrNota*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        // Under the offscreen platform nothing activates the window, and focusWidget needs an
        // active window.
        QApplication::setActiveWindow(f);
        scrivi(*f, 1, 2, u"5"_s);
        scrivi(*f, 2, 2, u"prova esc"_s);
        // Once in a cell being typed (which gives the edit up), once on the grid.
        f->griglia()->edit(f->griglia()->currentIndex());
        // The loop stops once the window hides, so no Escape goes to a closed window.
        for (int volte = 0; volte < 2 && f->isVisible(); ++volte) {
            QWidget* fuoco = QApplication::focusWidget();
            QTest::keyClick(fuoco ? fuoco : f, Qt::Key_Escape);
        }
        // The window must still be visible and must still be the modal one.
        apertaDopoEsc = f->isVisible() && QApplication::activeModalWidget() == f;
        if (!apertaDopoEsc)
            return;
        giorno = cella(*f, 1, 2);
        annotazione = cella(*f, 2, 2);
        domande = m_rec.texts();
        // The rows are still asked about before "  Apri  " drops them.
        m_rec.answers = {base::RispostaAnnulla};
        clic(*f, u"ToolButton2"_s);
        clic(*f, u"ToolButton11"_s);
    });
    cashbook::ui::ApriRiepilogoPrimaNota();
    EXPECT_TRUE(apertaDopoEsc);
    // The day typed as "5" is shown with two digits.
    EXPECT_EQ(giorno, u"05"_s);
    EXPECT_EQ(annotazione, u"prova esc"_s);
    EXPECT_TRUE(domande.isEmpty()) << domande.join(u" | "_s).toStdString();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Salvare le modifiche"_s});
    // No answer ever allowed a save, so the month's file must not exist.
    EXPECT_FALSE(QFile::exists(prNota()));
}

TEST_F(FormPrNotaTest, CommandsOnRows)
{
    // An empty input returns "42", any other input returns the text with "0" added; riporta must
    // be true.
    shell::serviziPrincipale().ApriCalcolatrice = [](const QString& testo, bool riporta) {
        EXPECT_TRUE(riporta);
        return testo.isEmpty() ? u"42"_s : testo + u"0"_s;
    };
    // One movement on 4 March 2024, amount 100, code E0001, which "Importa" brings into the sheet.
    writeBytes(pn(u"M0300001.24"_s), cashbook::formatMovement(base::ChiaveData(4, 3, 2024), 100,
                                                              u"Incasso"_s, u"E0001"_s, 1));
    TFormPrNota f;
    f.carica();
    f.show();
    m_rec.answers = {base::RispostaSi};
    clic(f, u"ToolButton13"_s);  // " Importa "
    EXPECT_EQ(m_rec.texts(), QStringList{u"Confermi importazione dati"_s});
    EXPECT_EQ(cella(f, 2, 2), u"Incasso"_s);

    // Table cell (1,1) is grid column 2, row 2: the calculator adds its result after a blank
    // there, giving "Incasso 42".
    f.griglia()->setCurrentCell(1, 1);  // annotation of row 2
    clic(f, u"ToolButton8"_s);
    EXPECT_EQ(cella(f, 2, 2), u"Incasso 42"_s);
    // On the amount column the result replaces the text, here the old text followed by "0".
    f.griglia()->setCurrentCell(1, 2);
    const QString importo = cella(f, 3, 2);
    clic(f, u"ToolButton8"_s);
    EXPECT_EQ(cella(f, 3, 2), importo + u"0"_s);

    clic(f, u"ToolButton14"_s);  // "Duplica riga"
    EXPECT_EQ(cella(f, 2, 3), u"Incasso 42"_s);
    // Row 2 is emptied, while the copy in row 3 stays.
    clic(f, u"ToolButton7"_s);  // "Cancella": the current row only
    EXPECT_EQ(cella(f, 2, 2), QString());
    EXPECT_EQ(cella(f, 2, 3), u"Incasso 42"_s);
    m_rec.answers = {base::RispostaSi};
    clic(f, u"ToolButton12"_s);  // "Azzera"
    // "Azzera" after "Si" leaves no data row, yet the heading row still shows the column name.
    EXPECT_EQ(cashbook::UltimaRigaRiepilogo(f.grigliaDati()), 0);
    EXPECT_EQ(cella(f, 3, 0), u"Cassa"_s);
}

// The dialog's caption, buttons and their hints as the user sees them.
TEST_F(FormPrNotaTest, Issue89_PersonalizzaShowsItsCaptionButtonsAndHints)
{
    cashbook::ui::TFormPnPers d;
    EXPECT_TRUE(d.windowTitle().endsWith(u"Personalizza Dati"_s));
    QStringList visti;
    for (const char* nome : {"BitBtn1", "BitBtn4", "BitBtn3", "Button_iniz", "BitBtn2"}) {
        const auto* b = d.findChild<QPushButton*>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        // The mnemonic "&" is removed so the text matches what the user reads.
        visti << b->text().remove(u'&') + u" | "_s + b->toolTip();
    }
    EXPECT_EQ(visti, (QStringList{u"OK | Salva i dati ed esce"_s,
                                  u"Salva su Def. | Aggiorna i dati di default"_s,
                                  u"Carica da Def. | Carica i dati di default"_s,
                                  u"Dati Iniziali | Carica la tabella con i dati iniziali"_s,
                                  u"Annulla | Esce senza salvare i dati"_s}));
}

TEST_F(FormPrNotaTest, PersonalizzaTakesTheGridOnOkAndPutsBackOnAnnulla)
{
    // Loads the column names into the shared state, so prima holds them as saved.
    cashbook::LeggiNomiPn();
    const cashbook::ColonneRiepilogoSet prima = cashbook::statoColonneRiepilogo().ColonneRiepilogo;
    const auto apri = [&](const std::function<void(cashbook::ui::TFormPnPers&)>& azione) {
        // The timer runs inside the dialog's modal loop, so the action finishes before
        // ApriPersonalizzaDati returns.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<cashbook::ui::TFormPnPers*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            azione(*d);
        });
        cashbook::ui::ApriPersonalizzaDati();
    };

    // "Salva su Def." writes the defaults at once; "Annulla" still restores the values.
    apri([&](cashbook::ui::TFormPnPers& d) {
        report::ui::GrigliaWidget g(d.griglia());
        EXPECT_EQ(g.cell(1, 0), u"Descrizione"_s);
        EXPECT_EQ(g.cell(0, 12), u"12"_s);
        // The name is padded with blanks, and the file gets the trimmed "Posta".
        g.setCell(1, 7, u"  Posta  "_s);
        // The defaults are written at once, before "Dati Iniziali" blanks row 7 and before
        // "Annulla".
        d.findChild<QPushButton*>(u"BitBtn4"_s)->click();
        d.findChild<QPushButton*>(u"Button_iniz"_s)->click();
        EXPECT_EQ(g.cell(1, 7), QString());
        d.findChild<QPushButton*>(u"BitBtn2"_s)->click();
    });
    // "Annulla" restores the values in memory, but the defaults file written above stays.
    EXPECT_EQ(cashbook::statoColonneRiepilogo().ColonneRiepilogo, prima);
    EXPECT_TRUE(readBytes(conti(u"NomiPn.dat"_s)).contains("\r\nPosta\r\n"));

    apri([&](cashbook::ui::TFormPnPers& d) {
        report::ui::GrigliaWidget g(d.griglia());
        // Grid row 2 is entry 1 of ColonneRiepilogo, and column 3 holds its Conti, trimmed to
        // "04".
        g.setCell(3, 2, u" 04 "_s);
        d.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    EXPECT_EQ(cashbook::statoColonneRiepilogo().ColonneRiepilogo[1].Conti, u"04"_s);
}

// "Stampa" sends the sheet's rows in use, under the caption, to the grid report 38.
TEST_F(FormPrNotaTest, PrintSendsTheRowsInUseUnderTheCaption)
{
    cassatest::AnteprimaCatturata anteprima;
    TFormPrNota f;
    f.carica();
    f.show();
    scrivi(f, 1, 2, u"05"_s);
    scrivi(f, 2, 2, u"Affitto"_s);
    scrivi(f, 1, 3, u"06"_s);
    scrivi(f, 2, 3, u"Incasso"_s);
    clic(f, u"ToolButton4"_s);
    // The print goes to grid report number 38.
    EXPECT_EQ(anteprima.numero, 38);
    const QString& testo = anteprima.testo;
    EXPECT_TRUE(testo.contains(u"Riepilogo Prima Nota di Marzo 2024"_s)) << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"Affitto"_s));
    EXPECT_TRUE(testo.contains(u"Incasso"_s));
    EXPECT_TRUE(testo.contains(u"Cassa"_s));
    f.close();
}

// "Cancella" on the second heading row emptied it, and "Entrate" / "Uscite" vanished from the
// printout; the calculator and "Duplica riga" already leave the heading rows alone.
TEST_F(FormPrNotaTest, Issue97_CancellaLeavesTheHeadingRowAlone)
{
    cassatest::AnteprimaCatturata anteprima;
    TFormPrNota f;
    f.carica();
    f.show();
    scrivi(f, 1, 2, u"05"_s);
    scrivi(f, 2, 2, u"Affitto"_s);
    // Table row 0 is grid heading row 1, the row that shows "Entrate" and "Uscite".
    f.griglia()->setCurrentCell(0, 2);  // heading row 1, "Cassa" / "Entrate"
    clic(f, u"ToolButton7"_s);
    EXPECT_EQ(cella(f, 3, 1), u"Entrate"_s);
    EXPECT_EQ(cella(f, 4, 1), u"Uscite"_s);
    EXPECT_EQ(cella(f, 2, 2), u"Affitto"_s);
    clic(f, u"ToolButton4"_s);
    EXPECT_TRUE(anteprima.testo.contains(u"Entrate"_s)) << anteprima.testo.toStdString();
    EXPECT_TRUE(anteprima.testo.contains(u"Uscite"_s));
    f.close();
}

namespace {

/// Where testo starts and ends on the first printed line holding it.
std::pair<qsizetype, qsizetype> postoStampato(const QString& stampa, const QString& testo)
{
    for (const QString& riga : stampa.split(u'\n'))
        if (riga.contains(testo))
            return {riga.indexOf(testo), riga.indexOf(testo) + testo.size()};
    ADD_FAILURE() << testo.toStdString() << " not printed in\n" << stampa.toStdString();
    // When the text is missing, -1 on both sides, with a failure added.
    return {-1, -1};
}

// The month's summary file, there but unreadable, showed as an empty sheet with no word, and
// " Salva " or "   Ok   " wrote the empty sheet over it: the user is told, and asked first.
TEST_F(FormPrNotaTest, Issue106_ASummaryThatCannotBeReadIsToldAndNotReplacedUnasked)
{
    // A directory at the file's path, so the file exists yet cannot be read.
    const QString cartella = pn(u"PRNOTA03.24"_s);  // found in any case
    ASSERT_TRUE(QDir().mkpath(cartella));
    cashbook::ui::installa();
    // One "No" for the replace question that " Salva " asks and one for the question that "Ok"
    // asks.
    m_rec.answers = {base::RispostaNo, base::RispostaNo};
    bool apertaDopoOk = false;
    QString riga;
    QString colonna;
    testreport::CopioneModale copione({{u"FormPrNota"_s, [&](QWidget* w) {
                                            auto& f = *static_cast<TFormPrNota*>(w);
                                            colonna = cella(f, 3, 0);
                                            scrivi(f, 2, 2, u"nuova"_s);
                                            clic(f, u"ToolButton6"_s);
                                            clic(f, u"ToolButton10"_s);
                                            // With both answers "No", "Ok" has to leave the window
                                            // open.
                                            apertaDopoOk = f.isVisible();
                                            riga = cella(f, 2, 2);
                                            clic(f, u"ToolButton11"_s);
                                        }}});
    shell::serviziPrincipale().ApriRiepilogoPrimaNota();
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(apertaDopoOk);
    EXPECT_EQ(riga, u"nuova"_s);
    EXPECT_EQ(colonna, u"Cassa"_s);  // the default column names
    const QString domanda =
        u"Il file "_s + cartella + u" non è stato letto: sostituirlo con i dati del prospetto"_s;
    // The read error, then the same question once for each save attempt.
    ASSERT_EQ(m_rec.texts().size(), 3) << m_rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_rec.texts()[0].startsWith(u"Errore: Lettura file "_s + cartella + u": "_s))
        << m_rec.texts()[0].toStdString();
    EXPECT_EQ(m_rec.texts()[1], domanda);
    EXPECT_EQ(m_rec.texts()[2], domanda);
    // Both refusals leave the directory in place.
    EXPECT_TRUE(QFileInfo(cartella).isDir());
}

}  // namespace

// The print gave the day, code and description columns as the centred set: the descriptions
// stood centred and the amounts, left to the default, stood to the left. They are the
// left-aligned set: the texts start together and the amounts end together.
TEST_F(FormPrNotaTest, Issue108_ThePrintHasItsTextsLeftAndItsAmountsRight)
{
    cassatest::AnteprimaCatturata anteprima;
    TFormPrNota f;
    f.carica();
    f.show();
    scrivi(f, 1, 2, u"05"_s);
    scrivi(f, 2, 2, u"Affitto del magazzino"_s);
    scrivi(f, 3, 2, u"4444,44"_s);
    scrivi(f, 1, 3, u"06"_s);
    scrivi(f, 2, 3, u"Incasso"_s);
    scrivi(f, 3, 3, u"333,33"_s);
    const QString grande = cella(f, 3, 2);
    const QString piccolo = cella(f, 3, 3);
    // Amounts of different widths prove right alignment when their printed ends line up.
    ASSERT_NE(grande.size(), piccolo.size());
    clic(f, u"ToolButton4"_s);
    const QString& testo = anteprima.testo;
    // The texts' starting columns match, which means left alignment.
    EXPECT_EQ(postoStampato(testo, u"Incasso"_s).first,
              postoStampato(testo, u"Affitto del magazzino"_s).first);
    EXPECT_EQ(postoStampato(testo, grande).second, postoStampato(testo, piccolo).second)
        << testo.toStdString();
    f.close();
}

namespace {

// "Carica da Def." with a defaults file there but unreadable put the initial column names in
// place of those typed, with no word: the grid keeps them, and the user is told. With no
// defaults file the initial names are the defaults.
TEST_F(FormPrNotaTest, Issue106_DefaultsThatCannotBeReadLeaveTheColumnNamesAsTyped)
{
    cashbook::ui::installa();
    struct Caso {
        const char* nome;
        bool cartella;
        QString descrizione;  // of column 1 after "Carica da Def."
    };
    const QString nomi = conti(u"NOMIPN.DAT"_s);  // found in any case
    for (const Caso& c :
         {Caso{"unreadable", true, u"Cassa contanti"_s}, Caso{"missing", false, u"Cassa"_s}}) {
        SCOPED_TRACE(c.nome);
        // Clears what the previous case left at this path.
        QDir(nomi).removeRecursively();
        if (c.cartella) {
            ASSERT_TRUE(QDir().mkpath(nomi));
        }
        m_rec.clear();
        // The remembered last error is cleared together with the recorder, so each case starts
        // with no message behind it.
        base::statoMessaggi().UltimoErrore.clear();
        QString dopo;
        QString intestazione;
        testreport::CopioneModale copione(
            {{u"FormPrNota"_s,
              [&](QWidget* w) {
                  // Queued so the click that opens FormPnPers runs after this step of the script
                  // has returned.
                  QMetaObject::invokeMethod(w->findChild<QToolButton*>(u"ToolButton3"_s),
                                            &QToolButton::click, Qt::QueuedConnection);
              }},
             {u"FormPnPers"_s,
              [&](QWidget* w) {
                  auto& d = *static_cast<cashbook::ui::TFormPnPers*>(w);
                  report::ui::GrigliaWidget g(d.griglia());
                  g.setCell(1, 1, u"Cassa contanti"_s);
                  // "Carica da Def." runs with the typed name in row 1, and the value read right
                  // after shows whether it was kept.
                  d.findChild<QPushButton*>(u"BitBtn3"_s)->click();
                  dopo = g.cell(1, 1);
                  d.findChild<QPushButton*>(u"BitBtn1"_s)->click();
              }},
             {u"FormPrNota"_s, [&](QWidget* w) {
                  intestazione = cella(*static_cast<TFormPrNota*>(w), 3, 0);
                  clic(*w, u"ToolButton11"_s);
              }}});
        shell::serviziPrincipale().ApriRiepilogoPrimaNota();
        EXPECT_TRUE(copione.finito());
        // An unreadable file keeps the typed name, while a missing file loads the initial "Cassa".
        EXPECT_EQ(dopo, c.descrizione);
        EXPECT_EQ(intestazione, c.descrizione);
        if (c.cartella) {
            // Only the unreadable file gives a message, the read error naming the path.
            ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'|').toStdString();
            EXPECT_TRUE(m_rec.texts()[0].startsWith(u"Errore: Lettura file "_s + nomi + u": "_s))
                << m_rec.texts()[0].toStdString();
        } else {
            EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        }
    }
}

}  // namespace

/*
 * Drives the access-control dialog TFormDatiPassword through Qt widget tests under GoogleTest,
 * finding each child by object name with control<T> and checking grids, radio groups, check boxes
 * and buttons against the users the fixture creates. Most tests build the dialog directly and fill
 * it from datiDialogoDaTabelle. The later tests go through ApriControlloAccessi, where a
 * TFormPassWord gate must be passed first, and then reread the saved state with LeggiPkey. Both
 * windows are modal and block the test, so the actions inside them are queued with
 * quandoApertoDatiPassword before the call that opens them, nested one level for the second
 * window. The fixture's presenter records message texts and supplies the answers to confirmations,
 * and the users file is compared byte for byte to show that nothing was written.
 */
#include "shell/accessi.h"
#include "shell/accessi_fixture.h"
#include "shell/log_accessi.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_dati_password.h"
#include "shell/ui/form_password.h"
#include "shell/ui/gruppo_radio.h"
#include "support/control.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using shell::statoUtenti;
using shell::ui::TFormDatiPassword;
using shell::ui::TFormPassWord;
using testsupport::control;

namespace {

// Queues azione to run on the active modal window once control returns to the event loop, which
// happens inside the modal loop of the dialog opened right after. If no modal window is active, or
// it is not a Finestra, the ASSERT_NE fails and returns from the lambda only, so azione is not
// run.
template <typename Finestra>
void quandoApertoDatiPassword(std::function<void(Finestra*)> azione)
{
    // The zero delay defers the lookup until the caller has entered the modal loop; a direct call
    // would find no modal widget yet.
    QTimer::singleShot(0, [azione] {
        auto* d = qobject_cast<Finestra*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        azione(d);
    });
}

// A click near the left end, where a wide check box or radio button has its box and text.
void clicca(QAbstractButton* b)
{
    // QTest::mouseClick would otherwise click the widget's centre. Here y stays at mid height and
    // x is fixed at 4 pixels, so the click lands on the indicator however wide the widget is.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
}

// Extends AccessiFixture with window registration, two known users, and helpers that read cells
// and open the dialog on a chosen user.
class FormDatiPassword : public accessitest::AccessiFixture {
protected:
    // User 1 has password ROSSI, access string LPNB, text P01 and is active. User 2 has no
    // password and empty strings and is inactive, and serves as the all-blocked case.
    void SetUp() override
    {
        AccessiFixture::SetUp();
        shell::ui::registraFinestreAccessi();
        utente(1, u"MARIO"_s, u"ROSSI"_s, u"LPNB"_s, u"P01"_s);
        utente(2, u"ANNA"_s, QString(), QString(), QString(), false);
    }

    // A cell with no item reads as an empty string, so a comparison with QString() holds for both
    // absent and blank cells.
    static QString cella(const QTableWidget* g, int riga, int colonna)
    {
        const QTableWidgetItem* i = g->item(riga, colonna);
        return i ? i->text() : QString();
    }

    // Reads column 1, the state text, of every row of the modules grid, in row order.
    static QStringList colonnaStati(const TFormDatiPassword& f)
    {
        QStringList stati;
        for (int r = 0; r < control<QTableWidget>(f, "StringGridStato")->rowCount(); ++r)
            stati.append(cella(control<QTableWidget>(f, "StringGridStato"), r, 1));
        return stati;
    }

    /// The dialog filled from the tables, shown on the users page at user n.
    static void apri(TFormDatiPassword& f, int n)
    {
        // Loading comes first. The cell in the name column of rigaUtente(n) is then made current
        // on the users page, and that row decides which user the access page later shows; after
        // apri(f, 1) it shows MARIO.
        f.carica(shell::datiDialogoDaTabelle());
        f.show();
        control<QTabWidget>(f, "PageControl1")
            ->setCurrentWidget(control<QWidget>(f, "TabSheetUtente"));
        control<QTableWidget>(f, "StringGridUtente")
            ->setCurrentCell(TFormDatiPassword::rigaUtente(n), 2);
    }
};

// A fresh dialog opens on the Vari page with 100 numbered user rows. A set password shows as eight
// asterisks and a missing one as empty. Active shows as S and inactive as a single space.
TEST_F(FormDatiPassword, FillingShowsUsersWithoutTheirPasswords)
{
    TFormDatiPassword f;
    f.carica(shell::datiDialogoDaTabelle());
    EXPECT_EQ(f.windowTitle(), u"Controlli accessi al programma"_s);
    EXPECT_EQ(control<QTabWidget>(f, "PageControl1")->currentWidget(),
              control<QWidget>(f, "TabSheetVari"));
    const QTableWidget* g = control<QTableWidget>(f, "StringGridUtente");
    ASSERT_EQ(g->rowCount(), 100);
    ASSERT_EQ(g->columnCount(), 7);
    EXPECT_EQ(g->horizontalHeaderItem(4)->text(), u"Attivo S/"_s);
    EXPECT_EQ(cella(g, 0, 0), u"01"_s);
    EXPECT_EQ(cella(g, 99, 0), u"100"_s);
    EXPECT_EQ(cella(g, 0, 2), u"MARIO"_s);
    EXPECT_EQ(cella(g, 0, 3), u"********"_s);
    EXPECT_EQ(cella(g, 1, 3), QString());
    EXPECT_EQ(cella(g, 0, 4), u"S"_s);
    EXPECT_EQ(cella(g, 1, 4), u" "_s);
    EXPECT_EQ(cella(g, 0, 5), u"P01"_s);
    EXPECT_EQ(cella(g, 0, 6), u"LPNB"_s);
    // Scans all 700 cells, 100 rows by 7 columns, so that the text pbkdf2 appears nowhere in the
    // grid.
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c)
            EXPECT_FALSE(cella(g, r, c).contains(u"pbkdf2"_s)) << r << ' ' << c;
    EXPECT_EQ(cella(control<QTableWidget>(f, "StringGridStato"), 12, 0), u"Prima Nota"_s);
    EXPECT_EQ(control<QTableWidget>(f, "StringGridStato")->horizontalHeaderItem(0)->text(),
              u"Accesso al modulo"_s);
    EXPECT_EQ(control<QListWidget>(f, "ListBox1")->count(), 14);
    EXPECT_EQ(control<QListWidget>(f, "ListBox1")->item(0)->text(), u"ACCESSI PARZIALI"_s);
    EXPECT_EQ(control<shell::ui::GruppoRadio>(f, "RadioGroup2")->indice(), 0);
    // No access log has been written yet in this test. In DeleteAndViewTheAccessLog the same
    // button is enabled once ScriviLogAccessi has run.
    EXPECT_FALSE(control<QPushButton>(f, "Button1_Vis")->isEnabled());
}

// Widths are read only after the window is exposed, the page has been made current and events have
// been processed. The sizing is therefore tested as it happens when the page is shown.
TEST_F(FormDatiPassword, Issue19_GridColumnsTakeTheirShareOfTheGridWhenTheirPageIsShown)
{
    TFormDatiPassword f;
    f.carica(shell::datiDialogoDaTabelle());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The dialog opens on the " Vari " page; then the user turns to the two grids.
    ASSERT_EQ(control<QTabWidget>(f, "PageControl1")->currentWidget(),
              control<QWidget>(f, "TabSheetVari"));
    control<QTabWidget>(f, "PageControl1")->setCurrentWidget(control<QWidget>(f, "TabSheetUtente"));
    QCoreApplication::processEvents();
    const QTableWidget* u = control<QTableWidget>(f, "StringGridUtente");
    const int larghezza = u->viewport()->width();
    ASSERT_GT(larghezza, 400);
    // Each share times the viewport width must match within one pixel; with a 600-pixel viewport,
    // column 1 must be 210 and column 4 must be 60.
    const double quote[] = {0.05, 0.35, 0.25, 0.25, 0.10, 0.30, 0.24};
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        // The "N." column is kept in view by the grid's fixed header (issue 88): its share is
        // that header's width.
        const int larghezzaColonna =
            c == 0 && u->isColumnHidden(0) ? u->verticalHeader()->width() : u->columnWidth(c);
        EXPECT_NEAR(larghezzaColonna, quote[c] * larghezza, 1.0);
    }

    control<QTabWidget>(f, "PageControl1")
        ->setCurrentWidget(control<QWidget>(f, "TabSheetAccessi"));
    QCoreApplication::processEvents();
    const QTableWidget* g = control<QTableWidget>(f, "StringGridStato");
    const int stati = g->viewport()->width();
    ASSERT_GT(stati, 200);
    // With a 300-pixel viewport, column 0 must be 180 and the two columns together 297, leaving
    // column 1 at 117.
    EXPECT_NEAR(g->columnWidth(0), 0.6 * stati, 1.0);
    EXPECT_EQ(g->columnWidth(0) + g->columnWidth(1), stati - 3);
}

// LPNB maps letter by letter onto rows: L Libero, P Protetto, N No modifica, B Bloccato. Modules
// beyond the string's length read as Bloccato. The radio indices follow the order 0 Libero, 1
// Protetto, 2 Bloccato, 3 No modifica.
TEST_F(FormDatiPassword, AccessPageShowsAndRebuildsTheAccessString)
{
    TFormDatiPassword f;
    apri(f, 1);
    control<QTabWidget>(f, "PageControl1")
        ->setCurrentWidget(control<QWidget>(f, "TabSheetAccessi"));
    EXPECT_EQ(control<QLabel>(f, "Label2")->text(), u"MARIO"_s);
    EXPECT_EQ(control<QLineEdit>(f, "Edit4")->text(), u"P01"_s);
    const QStringList stati = colonnaStati(f);
    EXPECT_EQ(stati.mid(0, 5), (QStringList{u"Libero"_s, u"Protetto"_s, u"No modifica"_s,
                                            u"Bloccato"_s, u"Bloccato"_s}));
    EXPECT_EQ(control<shell::ui::GruppoRadio>(f, "RadioGroup1")->indice(), 0);

    // Clicking a row follows its state; a radio click writes the chosen state there.
    control<QTableWidget>(f, "StringGridStato")->setCurrentCell(2, 1);
    // setCurrentCell does not emit cellClicked, so the signal is emitted by hand to stand for a
    // mouse click on row 2.
    emit control<QTableWidget>(f, "StringGridStato")->cellClicked(2, 1);
    EXPECT_EQ(control<shell::ui::GruppoRadio>(f, "RadioGroup1")->indice(), 3);
    clicca(control<shell::ui::GruppoRadio>(f, "RadioGroup1")->pulsante(1));
    EXPECT_EQ(cella(control<QTableWidget>(f, "StringGridStato"), 2, 1), u"Protetto"_s);
    // A cleared cell counts as free.
    control<QTableWidget>(f, "StringGridStato")->item(3, 1)->setText(QString());
    control<QLineEdit>(f, "Edit4")->setText(u"P01-P02"_s);
    control<QTabWidget>(f, "PageControl1")->setCurrentWidget(control<QWidget>(f, "TabSheetUtente"));
    // Leaving the access page writes the string back: row 2 is now P, row 3 is cleared and so
    // counts as L, and the other 22 modules are B. That gives LPPL plus 22 B, 26 letters in all.
    EXPECT_EQ(cella(control<QTableWidget>(f, "StringGridUtente"), 0, 6),
              u"LPPL"_s + QString(22, u'B'));
    EXPECT_EQ(cella(control<QTableWidget>(f, "StringGridUtente"), 0, 5), u"P01-P02"_s);
}

// Moving the current row with the Down key, and not with a click, must also move the radio group
// to that row's state. The radio click then changes only the row reached, and row 1 keeps the P it
// had from LPNB.
TEST_F(FormDatiPassword, Issue87_AModuleReachedWithTheKeysTakesTheStateChosen)
{
    TFormDatiPassword f;
    apri(f, 1);
    f.show();
    // Activating the window lets setFocus take effect, so the key press reaches the grid.
    QApplication::setActiveWindow(&f);
    control<QTabWidget>(f, "PageControl1")
        ->setCurrentWidget(control<QWidget>(f, "TabSheetAccessi"));
    auto* stato = control<QTableWidget>(f, "StringGridStato");
    stato->setFocus();
    stato->setCurrentCell(1, 1);
    QTest::keyClick(stato, Qt::Key_Down);
    ASSERT_EQ(stato->currentRow(), 2);
    EXPECT_EQ(control<shell::ui::GruppoRadio>(f, "RadioGroup1")->indice(), 3)
        << "the state of the module the keys reached";
    clicca(control<shell::ui::GruppoRadio>(f, "RadioGroup1")->pulsante(1));
    EXPECT_EQ(cella(stato, 2, 1), u"Protetto"_s);
    EXPECT_EQ(cella(stato, 1, 1), u"Protetto"_s) << "the row left keeps its own state";
}
TEST_F(FormDatiPassword, EmptyAccessStringListsEveryModuleBlocked)
{
    TFormDatiPassword f;
    apri(f, 2);
    control<QTabWidget>(f, "PageControl1")
        ->setCurrentWidget(control<QWidget>(f, "TabSheetAccessi"));
    EXPECT_EQ(colonnaStati(f).count(u"Bloccato"_s), 26);
    // Every module of user 2 is blocked, so the radio group shows index 2, Bloccato.
    EXPECT_EQ(control<shell::ui::GruppoRadio>(f, "RadioGroup1")->indice(), 2);
    control<QTabWidget>(f, "PageControl1")->setCurrentWidget(control<QWidget>(f, "TabSheetVari"));
    // Leaving for the Vari page also writes the string back, so an empty string becomes 26 B.
    EXPECT_EQ(cella(control<QTableWidget>(f, "StringGridUtente"), 1, 6), QString(26, u'B'));

    control<QTabWidget>(f, "PageControl1")
        ->setCurrentWidget(control<QWidget>(f, "TabSheetAccessi"));
    control<QPushButton>(f, "ButtonTuttiLiberi")->click();
    EXPECT_EQ(colonnaStati(f).count(u"Libero"_s), 26);
    EXPECT_EQ(control<shell::ui::GruppoRadio>(f, "RadioGroup1")->indice(), 0);
    control<QPushButton>(f, "ButtonTuttiBloccati")->click();
    EXPECT_EQ(control<shell::ui::GruppoRadio>(f, "RadioGroup1")->indice(), 2);
    control<QPushButton>(f, "ButtonTuttiLiberi")->click();
    // OK leaves the page in view as well.
    f.accept();
    // utenti is indexed by user number, so entry 2 is ANNA, whose modules are all set free by the
    // last button.
    EXPECT_EQ(f.dati().utenti[2].tipoAccesso, QString(26, u'L'));
}

// The cases run in order on one grid, so each can depend on the ones before. A name is trimmed and
// upper-cased. Column 4 turns si into S and clears anything else. Column 1 is kept as typed. A
// plus sign clears column 5. In the name column, a plus sign copies the name from the row above,
// LUCA. ++1 in column 6 yields LPNB, user 1's string.
TEST_F(FormDatiPassword, UsersGridNormalisesCommittedCells)
{
    TFormDatiPassword f;
    apri(f, 3);
    QTableWidget* g = control<QTableWidget>(f, "StringGridUtente");
    struct Caso {
        int riga;
        int colonna;
        QString testo;
        QString atteso;
    };
    const std::vector<Caso> casi{
        {2, 2, u" luca "_s, u"LUCA"_s},     {2, 4, u"si"_s, u"S"_s},   {2, 4, u"x"_s, QString()},
        {2, 1, u"Ufficio"_s, u"Ufficio"_s}, {2, 5, u"+"_s, QString()}, {3, 2, u"+"_s, u"LUCA"_s},
        {3, 6, u"++1"_s, u"LPNB"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        g->item(c.riga, c.colonna)->setText(c.testo);
        EXPECT_EQ(cella(g, c.riga, c.colonna), c.atteso);
    }
}

// The cell editor opens empty and masked even over an existing password. A typed password is
// stored in upper case, as VERDI.
TEST_F(FormDatiPassword, PasswordTypedInTheGridIsHiddenAndSaved)
{
    TFormDatiPassword f;
    apri(f, 2);
    QTableWidget* g = control<QTableWidget>(f, "StringGridUtente");
    g->setCurrentCell(1, 3);
    g->editItem(g->item(1, 3));
    auto* editor = g->findChild<QLineEdit*>(u"EditorPassword"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(editor->text().isEmpty());
    QTest::keyClicks(editor, u"verdi"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(cella(g, 1, 3), u"********"_s);

    // Opening the editor on MARIO and leaving it untouched keeps his password.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(g->findChild<QLineEdit*>(u"EditorPassword"_s), nullptr);
    g->setCurrentCell(0, 3);
    g->editItem(g->item(0, 3));
    editor = g->findChild<QLineEdit*>(u"EditorPassword"_s);
    ASSERT_NE(editor, nullptr);
    // Return on an untouched, empty editor must leave MARIO's password as it was.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(cella(g, 0, 3), u"********"_s);

    // Activates ANNA so the saved state can show her as active.
    g->item(1, 4)->setText(u"S"_s);
    ASSERT_TRUE(shell::SalvaDatiAccessi(f.dati()));
    // Reloads what SalvaDatiAccessi wrote, so the checks below read the saved data and not the
    // dialog.
    shell::LeggiPkey();
    EXPECT_TRUE(shell::passwordCorrisponde(statoUtenti().PasswordUtenti[2], u"VERDI"_s));
    EXPECT_TRUE(shell::passwordCorrisponde(statoUtenti().PasswordUtenti[1], u"ROSSI"_s));
    EXPECT_TRUE(statoUtenti().UtenteAttivo[2]);
}

// Choosing RadioGroup2 button 1 reveals three check boxes. CheckBox3 then reveals Button2, and
// CheckBox2 reveals the administrator password fields, with the new one masked. dati() follows the
// widgets at once, without OK.
TEST_F(FormDatiPassword, VariousPageVisibilityRules)
{
    TFormDatiPassword f;
    f.carica(shell::datiDialogoDaTabelle());
    f.show();
    EXPECT_TRUE(control<QCheckBox>(f, "CheckBox_Escludi")->isHidden());
    EXPECT_TRUE(control<QCheckBox>(f, "CheckBox4")->isHidden());
    EXPECT_TRUE(control<QCheckBox>(f, "CheckBox1")->isHidden());
    EXPECT_TRUE(control<QPushButton>(f, "Button2")->isHidden());
    EXPECT_TRUE(control<QLineEdit>(f, "Edit1")->isHidden());
    clicca(control<shell::ui::GruppoRadio>(f, "RadioGroup2")->pulsante(1));
    EXPECT_FALSE(control<QCheckBox>(f, "CheckBox_Escludi")->isHidden());
    EXPECT_FALSE(control<QCheckBox>(f, "CheckBox4")->isHidden());
    EXPECT_FALSE(control<QCheckBox>(f, "CheckBox1")->isHidden());
    clicca(control<QCheckBox>(f, "CheckBox3"));
    EXPECT_FALSE(control<QPushButton>(f, "Button2")->isHidden());
    clicca(control<QCheckBox>(f, "CheckBox2"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             control<QLabel>(f, "Label3"), control<QLineEdit>(f, "Edit1"),
             control<QLabel>(f, "Label4"), control<QLineEdit>(f, "Edit2"),
             control<QLineEdit>(f, "Edit3")})
        EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(control<QLineEdit>(f, "Edit2")->echoMode(), QLineEdit::Password);

    clicca(control<QCheckBox>(f, "CheckBox4"));
    EXPECT_TRUE(f.dati().noPasswordCambioAzienda);
    EXPECT_TRUE(f.dati().controlloAccessi);
    // Going back to button 0 hides CheckBox4 again and clears both flags in dati().
    clicca(control<shell::ui::GruppoRadio>(f, "RadioGroup2")->pulsante(0));
    EXPECT_TRUE(control<QCheckBox>(f, "CheckBox4")->isHidden());
    EXPECT_FALSE(f.dati().noPasswordCambioAzienda);
    EXPECT_FALSE(f.dati().controlloAccessi);
}

// The checks run when the user leaves the Vari page, and the page change goes through even when a
// message is shown. A wrong old password is reported even if the new ones match. A new password of
// blanks counts as empty. A matching old password with equal, non-blank new ones gives no message.
TEST_F(FormDatiPassword, LeavingVariousPageWarnsAboutTheAdministratorPassword)
{
    struct Caso {
        QString vecchia;
        QString nuova;
        QString nuova2;
        QStringList messaggi;
    };
    const std::vector<Caso> casi{
        {u"sbagliata"_s, u"a"_s, u"a"_s, {u"Errore: Password non riconosciuta"_s}},
        {u"telu bra"_s, u"a"_s, u"b"_s, {u"Errore: Le nuove password non coincidono"_s}},
        {u"telu bra"_s, u"a"_s, u"a"_s, {}},
        {u"telu bra"_s, u""_s, u""_s, {u"Errore: La nuova password non può essere vuota"_s}},
        {u"telu bra"_s, u"  "_s, u"  "_s, {u"Errore: La nuova password non può essere vuota"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nuova2.toStdString());
        // A fresh dialog and a cleared presenter for each case, so each message list belongs to
        // one case only.
        presenter.clear();
        TFormDatiPassword f;
        f.carica(shell::datiDialogoDaTabelle());
        f.show();
        clicca(control<QCheckBox>(f, "CheckBox2"));
        QTest::keyClicks(control<QLineEdit>(f, "Edit1"), c.vecchia);
        QTest::keyClicks(control<QLineEdit>(f, "Edit2"), c.nuova);
        QTest::keyClicks(control<QLineEdit>(f, "Edit3"), c.nuova2);
        control<QTabWidget>(f, "PageControl1")
            ->setCurrentWidget(control<QWidget>(f, "TabSheetUtente"));
        EXPECT_EQ(presenter.texts(), c.messaggi);
        EXPECT_EQ(control<QTabWidget>(f, "PageControl1")->currentWidget(),
                  control<QWidget>(f, "TabSheetUtente"));
    }
}

TEST_F(FormDatiPassword, DeleteAndViewTheAccessLog)
{
    shell::ScriviLogAccessi(u"Inizio:"_s, u"MARIO"_s);
    QStringList aperti;
    // Replacing visualizzaFile records the path and title that would be shown, without opening a
    // viewer.
    shell::ui::serviziFinestreAccessi().visualizzaFile =
        [&](const QString& file, const QString& titolo) { aperti << file << titolo; };
    TFormDatiPassword f;
    f.carica(shell::datiDialogoDaTabelle());
    f.show();
    ASSERT_TRUE(control<QPushButton>(f, "Button1_Vis")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(f, "Button2_Mod")->isEnabled());
    control<QPushButton>(f, "Button1_Vis")->click();
    EXPECT_EQ(aperti, (QStringList{shell::PercorsoLogAccessi(), u"File Accessi"_s}));

    clicca(control<QCheckBox>(f, "CheckBox3"));
    // Answer 2 declines the confirmation and the log stays. Answer 1 accepts it and the file is
    // removed.
    presenter.answers = {2};
    control<QPushButton>(f, "Button2")->click();
    EXPECT_TRUE(QFile::exists(shell::PercorsoLogAccessi()));
    presenter.answers = {1};
    control<QPushButton>(f, "Button2")->click();
    EXPECT_FALSE(QFile::exists(shell::PercorsoLogAccessi()));
    EXPECT_TRUE(presenter.texts().contains(u"Confermi cancellazione archivio Accessi"_s));
}

// The gate comes prefilled with AMMINISTRATORE and CheckBox1 checked. The inner action is queued
// before BitBtn1 is clicked, because that click opens the modal data dialog and does not return
// until it closes.
TEST_F(FormDatiPassword, EntryRoutinePassesTheGateAndSavesOnOk)
{
    salvaUtenti();
    quandoApertoDatiPassword<TFormPassWord>([](TFormPassWord* d) {
        EXPECT_EQ(control<QLineEdit>(d, "Edit1")->text(), u"AMMINISTRATORE"_s);
        EXPECT_TRUE(control<QCheckBox>(d, "CheckBox1")->isChecked());
        QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"telu bra"_s);
        quandoApertoDatiPassword<TFormDatiPassword>([](TFormDatiPassword* f) {
            EXPECT_EQ(control<QTabWidget>(f, "PageControl1")->currentWidget(),
                      control<QWidget>(f, "TabSheetVari"));
            clicca(control<shell::ui::GruppoRadio>(f, "RadioGroup2")->pulsante(1));
            // Clearing the active cell deactivates user 1. Naming row 4 creates user 5, whose name
            // is saved in upper case.
            control<QTableWidget>(f, "StringGridUtente")->item(0, 4)->setText(QString());
            control<QTableWidget>(f, "StringGridUtente")->item(4, 2)->setText(u"nuovo"_s);
            control<QPushButton>(f, "ButtonOk")->click();
        });
        control<QPushButton>(d, "BitBtn1")->click();
    });
    shell::ui::ApriControlloAccessi();

    // Clearing the in-memory state makes LeggiPkey the only source of what is checked next.
    statoUtenti() = {};
    shell::LeggiPkey();
    EXPECT_TRUE(statoUtenti().ControlloAccessiOk);
    EXPECT_FALSE(statoUtenti().UtenteAttivo[1]);
    EXPECT_TRUE(statoUtenti().UtenteAttivo[3]);
    EXPECT_EQ(statoUtenti().NomiUtenti[5], u"NUOVO"_s);
    EXPECT_TRUE(base::impostazioni().ControlloAccessiMultiOk);
    // After the dialog closes, neither the current user nor the administrator flag from the gate
    // is kept.
    EXPECT_EQ(shell::statoAccessi().NumeroUtenteCorrente, 0);
    EXPECT_FALSE(shell::statoAccessi().AmministratoreOk);
}

// An empty new administrator password made the published first password the administrator's.
TEST_F(FormDatiPassword, Issue87_AnEmptyNewAdministratorPasswordIsRefusedAndTheOldOneStays)
{
    // The gate accepts the administrator password typed in lower case.
    shell::impostaPasswordAmministratore(u"SEGRETA"_s);
    salvaUtenti();
    quandoApertoDatiPassword<TFormPassWord>([](TFormPassWord* d) {
        QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"segreta"_s);
        quandoApertoDatiPassword<TFormDatiPassword>([](TFormDatiPassword* f) {
            clicca(control<QCheckBox>(f, "CheckBox2"));
            QTest::keyClicks(control<QLineEdit>(f, "Edit1"), u"segreta"_s);
            // CheckBox2 is on with the correct old password but both new fields are empty, so OK
            // must show the empty-password error and save nothing.
            control<QPushButton>(f, "ButtonOk")->click();
            // The dialog stays open for the password to be typed again (issue 97).
            if (f->isVisible())
                f->reject();
        });
        control<QPushButton>(d, "BitBtn1")->click();
    });
    shell::ui::ApriControlloAccessi();

    EXPECT_EQ(presenter.texts(), QStringList{u"Errore: La nuova password non può essere vuota"_s});
    statoUtenti() = {};
    shell::LeggiPkey();
    // The stored administrator password is still SEGRETA, and TELU BRA has not taken its place.
    EXPECT_TRUE(shell::passwordAmministratoreCorretta(u"SEGRETA"_s));
    EXPECT_FALSE(shell::passwordAmministratoreCorretta(u"TELU BRA"_s));
}

// After "La nuova password non può essere vuota" the dialog closed at once, so the password
// could not be typed again. It stays open on the new password, from whichever page OK came.
TEST_F(FormDatiPassword, Issue97_AnEmptyNewPasswordKeepsTheDialogOpenToTypeItAgain)
{
    // OK is pressed once from each page; the error must bring the dialog back to the Vari page
    // either way.
    for (const char* pagina : {"TabSheetVari", "TabSheetUtente"}) {
        SCOPED_TRACE(pagina);
        shell::impostaPasswordAmministratore(u"SEGRETA"_s);
        salvaUtenti();
        presenter.clear();
        bool aperta = false;
        quandoApertoDatiPassword<TFormPassWord>([&](TFormPassWord* d) {
            QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"segreta"_s);
            quandoApertoDatiPassword<TFormDatiPassword>([&](TFormDatiPassword* f) {
                QApplication::setActiveWindow(f);
                clicca(control<QCheckBox>(f, "CheckBox2"));
                QTest::keyClicks(control<QLineEdit>(f, "Edit1"), u"segreta"_s);
                auto* schede = control<QTabWidget>(f, "PageControl1");
                schede->setCurrentWidget(control<QWidget>(f, pagina));
                // Leaving the Vari page with empty new fields already raises the same warning.
                // Clearing here keeps only what OK shows.
                presenter.clear();
                control<QPushButton>(f, "ButtonOk")->click();
                // Read right after the first OK, before the closing call below, so the outer check
                // sees whether the error kept the dialog open.
                aperta = f->isVisible();
                EXPECT_EQ(presenter.texts(),
                          QStringList{u"Errore: La nuova password non può essere vuota"_s});
                EXPECT_EQ(schede->currentWidget(), control<QWidget>(f, "TabSheetVari"));
                auto* nuova = control<QLineEdit>(f, "Edit2");
                // Focus on the new password field lets the user retype it at once. The second OK
                // with matching values then saves NUOVA.
                EXPECT_TRUE(nuova->hasFocus());
                QTest::keyClicks(nuova, u"nuova"_s);
                QTest::keyClicks(control<QLineEdit>(f, "Edit3"), u"nuova"_s);
                control<QPushButton>(f, "ButtonOk")->click();
                if (f->isVisible())
                    f->reject();
            });
            control<QPushButton>(d, "BitBtn1")->click();
        });
        shell::ui::ApriControlloAccessi();

        EXPECT_TRUE(aperta);
        statoUtenti() = {};
        shell::LeggiPkey();
        EXPECT_TRUE(shell::passwordAmministratoreCorretta(u"NUOVA"_s));
        EXPECT_FALSE(shell::passwordAmministratoreCorretta(u"SEGRETA"_s));
    }
}

// A wrong gate password only shows the error, so no data dialog is queued. Cancelling after an
// edit must leave ArdoPkey.dat byte for byte as it was.
TEST_F(FormDatiPassword, CancelOrFailedGateSavesNothing)
{
    salvaUtenti();
    const QByteArray prima = [this] {
        QFile f(percorso(u"ArdoPkey.dat"_s));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    auto contenuto = [this] {
        QFile f(percorso(u"ArdoPkey.dat"_s));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };

    quandoApertoDatiPassword<TFormPassWord>([](TFormPassWord* d) {
        QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"sbagliata"_s);
        control<QPushButton>(d, "BitBtn1")->click();
    });
    shell::ui::ApriControlloAccessi();
    EXPECT_EQ(presenter.texts(),
              QStringList{u"Errore: Accesso consentito al solo Amministratore"_s});

    quandoApertoDatiPassword<TFormPassWord>([](TFormPassWord* d) {
        QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"telu bra"_s);
        quandoApertoDatiPassword<TFormDatiPassword>([](TFormDatiPassword* f) {
            control<QTableWidget>(f, "StringGridUtente")->item(0, 2)->setText(u"ALTRO"_s);
            control<QPushButton>(f, "ButtonAnnulla")->click();
        });
        control<QPushButton>(d, "BitBtn1")->click();
    });
    shell::ui::ApriControlloAccessi();
    EXPECT_EQ(contenuto(), prima);
}

// Enter in "Accessi parziali" saved the whole users table and closed the dialog, and Esc threw
// every change away: the dialog has no default button and no cancel key.
TEST_F(FormDatiPassword, Issue100_EnterOrEscInAFieldNeitherSavesNorClosesTheDialog)
{
    struct Caso {
        const char* pagina;
        const char* controllo;
        bool modificaPassword;
        Qt::Key tasto;
    };
    const std::vector<Caso> casi{
        {"TabSheetAccessi", "Edit4", false, Qt::Key_Return},
        {"TabSheetVari", "Edit1", true, Qt::Key_Return},
        {"TabSheetVari", "Edit2", true, Qt::Key_Return},
        {"TabSheetVari", "Edit3", true, Qt::Key_Enter},
        {"TabSheetVari", "CheckBox2", false, Qt::Key_Return},
        {"TabSheetAccessi", "Edit4", false, Qt::Key_Escape},
    };
    // Each case edits user 1, switches page, presses the key in one field and then cancels. The
    // file must stay unchanged across all six cases.
    salvaUtenti();
    auto contenuto = [this] {
        QFile f(percorso(u"ArdoPkey.dat"_s));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray prima = contenuto();
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string(k.controllo) + (k.tasto == Qt::Key_Escape ? " Esc" : " Enter"));
        bool aperta = false;
        quandoApertoDatiPassword<TFormPassWord>([&](TFormPassWord* d) {
            QTest::keyClicks(control<QLineEdit>(d, "Edit2"), u"telu bra"_s);
            quandoApertoDatiPassword<TFormDatiPassword>([&](TFormDatiPassword* f) {
                QApplication::setActiveWindow(f);
                auto* utenti = control<QTableWidget>(f, "StringGridUtente");
                auto* pagine = control<QTabWidget>(f, "PageControl1");
                pagine->setCurrentWidget(control<QWidget>(f, "TabSheetUtente"));
                utenti->setCurrentCell(TFormDatiPassword::rigaUtente(1), 2);
                // A change that a save would write.
                utenti->item(TFormDatiPassword::rigaUtente(1), 1)->setText(u"altro"_s);
                pagine->setCurrentWidget(control<QWidget>(f, k.pagina));
                // CheckBox2 shows the administrator password fields, so the key reaches a visible
                // field.
                if (k.modificaPassword)
                    clicca(control<QCheckBox>(f, "CheckBox2"));
                QWidget* campo = control<QWidget>(f, k.controllo);
                campo->setFocus();
                // Typing into a line edit first makes Enter arrive on a field with pending text.
                if (auto* edit = qobject_cast<QLineEdit*>(campo))
                    QTest::keyClicks(edit, u"p02"_s);
                QTest::keyClick(campo, k.tasto);
                aperta = f->isVisible();
                // Cancelling after the check closes the dialog without saving, so the
                // ApriControlloAccessi call returns and the next case starts from the same file.
                if (f->isVisible())
                    control<QPushButton>(f, "ButtonAnnulla")->click();
            });
            control<QPushButton>(d, "BitBtn1")->click();
        });
        shell::ui::ApriControlloAccessi();

        EXPECT_TRUE(aperta);
        EXPECT_EQ(contenuto(), prima);
    }
}

}  // namespace

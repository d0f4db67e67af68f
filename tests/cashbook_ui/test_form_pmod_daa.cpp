/*
 * Tests the quick-change window for movement codes (TFormpModDaa), covering its tab order, its
 * delete mode, changes through typed codes or a conversion table, refused runs, typed dates, and
 * the table file's errors and rewriting. The fixture sets two accounts with Cassa active, a
 * working date of 9 July 2024 and one month file holding two movements. Most tests go through
 * apri, which queues the test's actions to run once the modal window is up and then closes the
 * window with "Chiudi". The file and the shared state are checked only after the modal call has
 * returned. m_rec collects the messages a run showed and supplies queued answers to its questions.
 */
#include "base/date.h"
#include "base/domanda.h"
#include "base/log_io.h"
#include "base/numeri.h"
#include "base/ui/campo_data.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/modifica_registrazioni.h"
#include "cashbook/ui/form_pmod_daa.h"
#include "report/ui/griglia_widget.h"
#include "shell/posizione_finestre.h"
#include "support/digita_cella.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace Qt::StringLiterals;
using cashbook::ui::TFormpModDaa;

namespace {

class FormModDaaTest : public cassatest::CassaTest {
protected:
    // The accounts are written before one is made active, and the working date of 9 July 2024 is
    // the end of the delete range checked later; the month file gets two movements, 5 and 6 March
    // 2024, coded E0001 and U0001.
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
        cashbook::ImpostaContoAttivo(u"CS001"_s, u"Cassa"_s);
        cashbook::statoContoAttivo().MeseAttivo = 7;
        cashbook::statoContoAttivo().AnnoAttivo = 2024;
        base::statoDate().AnnoLavoro = 2024;
        base::statoDate().MeseLavoro = 7;
        base::statoDate().GiornoLavoro = 9;
        // Folders here are joined to file names by plain concatenation (see the log path further
        // down), so the temp folder keeps a trailing slash.
        base::cartelle().CartellaTmp = m_dir.path() + u"/"_s;
        writeBytes(
            pn(u"M0300002.24"_s),
            cashbook::formatMovement(base::ChiaveData(5, 3, 2024), 10, u"a"_s, u"E0001"_s, 1) +
                cashbook::formatMovement(base::ChiaveData(6, 3, 2024), 20, u"b"_s, u"U0001"_s, 2));
    }

    // Looks a child up by object name; a missing one is reported with its name, and the null
    // pointer is still returned to the caller.
    template <typename T>
    static T* controllo(QWidget& f, const char* nome)
    {
        T* c = f.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    /// Runs the window modally; azione drives it, then it is closed with "Chiudi".
    void apri(const QString& codice, bool scelta, int modo, QString& risultato,
              const std::function<void(TFormpModDaa&)>& azione)
    {
        // The zero-delay timer runs this once ApriModificaRapida's modal loop is spinning, so
        // activeModalWidget is the window. Capturing by reference holds because apri blocks until
        // the window closes. Clicking BitBtn2 ends that loop.
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<TFormpModDaa*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            azione(*f);
            controllo<QPushButton>(*f, "BitBtn2")->click();
        });
        // risultato is written by the window, for example the new code U0009 in the account-change
        // test.
        cashbook::ui::ApriModificaRapida(codice, scelta, modo, risultato);
    }
};

TEST_F(FormModDaaTest, TabFollowsTheRowsAndEnterNeverOpensTheHelp)
{
    QStringList aiuti;
    // Help requests are recorded instead of opening a page, so a stray help call shows up as an
    // entry.
    shell::statoFinestre().apriPaginaHelp = [&aiuti](const QString& a) { aiuti.append(a); };
    TFormpModDaa f(1, true, QString());
    f.show();
    // The next control Tab reaches, skipping the inner editor of a date box.
    const auto prossimo = [&f](QWidget* w) {
        // Walks the focus chain until a widget takes Tab focus, is visible inside the form and
        // enabled, and is not one of Qt's own "qt_" children, such as the editor inside a date
        // box.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&f) || !w->isEnabled() ||
               w->objectName().startsWith(u"qt_"_s));
        return w->objectName().toStdString();
    };
    EXPECT_EQ(prossimo(f.findChild<QDateEdit*>(u"DateTimePicker2"_s)), "RadioButton1");
    EXPECT_EQ(prossimo(f.findChild<QRadioButton*>(u"RadioButton1"_s)), "Edit1");
    EXPECT_EQ(prossimo(f.findChild<QLineEdit*>(u"Edit1"_s)), "Edit2");
    EXPECT_EQ(prossimo(f.findChild<QLineEdit*>(u"Edit2"_s)), "RadioButton4");
    EXPECT_EQ(prossimo(f.findChild<QRadioButton*>(u"RadioButton4"_s)), "RadioButton3");

    auto* aiuto = f.findChild<QPushButton*>(u"BitBtn3"_s);
    ASSERT_TRUE(aiuto->isEnabled());
    EXPECT_FALSE(aiuto->isDefault());
    // Return in a code field must neither reach the enabled help button, which is not the default
    // button, nor close the window.
    QTest::keyClick(f.findChild<QLineEdit*>(u"Edit1"_s), Qt::Key_Return);
    EXPECT_TRUE(aiuti.isEmpty());
    EXPECT_TRUE(f.isVisible());
}

}  // namespace

TEST_F(FormModDaaTest, DeleteModeShowsOnlyTheDeletionWithItsDates)
{
    // Mode 2 with no code gives the deletion view: the only option is pre-checked, and its text
    // spans 1 January of the working year up to the working date set in SetUp.
    TFormpModDaa f(2, false, QString());
    f.show();
    EXPECT_FALSE(controllo<QRadioButton>(f, "RadioButton1")->isVisible());
    EXPECT_FALSE(controllo<QRadioButton>(f, "RadioButton4")->isVisible());
    EXPECT_FALSE(controllo<QRadioButton>(f, "RadioButton2")->isVisible());
    EXPECT_TRUE(controllo<QRadioButton>(f, "RadioButton3")->isChecked());
    EXPECT_EQ(controllo<QPushButton>(f, "BitBtn1")->text(), u"Cancella"_s);
    EXPECT_EQ(controllo<QRadioButton>(f, "RadioButton3")->text(),
              u"ATTENZIONE! Cancella TUTTE le registrazioni dal 01/01/2024 al 09/07/2024"_s);
    EXPECT_EQ(controllo<QLabel>(f, "Label1")->text(), u"Sul Conto Cassa"_s);
    EXPECT_FALSE(controllo<QComboBox>(f, "ComboBox1")->isVisible());
    EXPECT_FALSE(controllo<QWidget>(f, "Panel_Tab")->isVisible());
}

TEST_F(FormModDaaTest, ChangeOnTheChosenAccountGivesBackTheNewCodeAndKeepsTheActiveAccount)
{
    QString risultato = u"invariato"_s;
    // The window opens on code E0001 and switches its combo from Cassa to Banca before changing
    // anything.
    apri(u"E0001"_s, true, 1, risultato, [&](TFormpModDaa& f) {
        auto* conti = controllo<QComboBox>(f, "ComboBox1");
        EXPECT_EQ(conti->currentText(), u"Cassa"_s);
        conti->setCurrentIndex(conti->findText(u"Banca"_s));
        EXPECT_EQ(controllo<QLineEdit>(f, "Edit1")->text(), u"E0001"_s);
        auto* edit2 = controllo<QLineEdit>(f, "Edit2");
        edit2->setFocus();
        // "u9" is expected back as U0009 after the run: upper case, with the digits padded to
        // four.
        QTest::keyClicks(edit2, u"u9"_s);
        // From 1 March only the E0001 movement of 5 March matches, hence "Modificata 1 reg.".
        controllo<QDateEdit>(f, "DateTimePicker1")->setDate(QDate(2024, 3, 1));
        controllo<QPushButton>(f, "BitBtn1")->click();
        EXPECT_EQ(controllo<QLabel>(f, "Label6")->text(), u"Modificata 1 reg."_s);
        EXPECT_EQ(edit2->text(), u"U0009"_s);
    });
    EXPECT_EQ(risultato, u"U0009"_s);
    // Picking Banca inside the window leaves the active account number at "01" once it closes.
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"01"_s);
    (void)cashbook::LeggiFileMese(pn(u"M0300002.24"_s), true);
    ASSERT_EQ(cashbook::statoMovimenti().ListaMovimenti.size(), 2u);
    // The change reached the month file written in SetUp, and its first movement now carries the
    // new code.
    EXPECT_EQ(cashbook::statoMovimenti().ListaMovimenti[0].code, u"U0009"_s);
    // The dates are kept for the next opening.
    EXPECT_EQ(cashbook::statoModificaRapida().DataDaModificaRapida, QDate(2024, 3, 1));
}

TEST_F(FormModDaaTest, TableSearchFillsTheCodesAndIsKeptForTheNextRun)
{
    QString risultato;
    apri(QString(), false, 0, risultato, [&](TFormpModDaa& f) {
        // The active account is switched to Banca while the window is open, and the search below
        // then reads the two March movements.
        cashbook::ImpostaContoAttivo(u"BS002"_s, u"Banca"_s);
        controllo<QRadioButton>(f, "RadioButton4")->click();
        EXPECT_TRUE(controllo<QWidget>(f, "Panel_Tab")->isVisible());
        EXPECT_FALSE(controllo<QLineEdit>(f, "Edit1")->isVisible());
        controllo<QDateEdit>(f, "DateTimePicker1")->setDate(QDate(2024, 3, 1));
        // The search from 1 March finds E0001 and U0001, both absent from the table, giving 2 new
        // codes.
        controllo<QPushButton>(f, "BitBtn4")->click();
        EXPECT_EQ(controllo<QLabel>(f, "Label6")->text(),
                  u"Analizzate 2 reg.   Trovati 2 nuovi codici"_s);
        report::ui::GrigliaWidget g(f.tabella());
        EXPECT_EQ(g.cell(0, 1), u"E0001"_s);
        EXPECT_EQ(g.cell(2, 1), u"1"_s);
        // Only one found code is given a target, and one movement is changed.
        g.setCell(1, 1, u"E0002"_s);
        controllo<QPushButton>(f, "BitBtn1")->click();
        EXPECT_EQ(controllo<QLabel>(f, "Label6")->text(), u"Modificata 1 reg."_s);
    });
    const QByteArray tabella = readBytes(cashbook::percorsoTabModDaa());
    // The saved table starts with its row count 2, and holds the edited row as E0001, E0002, 1 and
    // the description "a".
    EXPECT_TRUE(tabella.startsWith("2\r\n5\r\n")) << tabella.left(20).toStdString();
    EXPECT_TRUE(tabella.contains("\r\nE0001\r\nE0002\r\n1\r\na\r\n"));
}

// A refused run put the codes of the last run back into the fields: a "Modifica" after
// mending the dates would then have applied the old change to the new period.
TEST_F(FormModDaaTest, Issue97_ARefusedRunKeepsTheCodesTheUserTyped)
{
    struct Caso {
        const char* nome;
        QDate dal;
        QDate al;
        std::vector<int> risposte;
        QString messaggio;
    };
    // A reversed period is refused outright, while a span over ten years asks first and is refused
    // by a queued "No".
    const std::vector<Caso> casi{
        {"dates reversed", QDate(2024, 5, 1), QDate(2024, 3, 1), {}, u"Intervallo errato"_s},
        {"more than 10 years refused",
         QDate(2010, 1, 1),
         QDate(2024, 3, 31),
         {base::RispostaNo},
         u"Confermi elaborazione superiore a 10 anni"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_rec.clear();
        QString risultato;
        QStringList campi;
        apri(QString(), false, 0, risultato, [&](TFormpModDaa& f) {
            auto* edit1 = controllo<QLineEdit>(f, "Edit1");
            auto* edit2 = controllo<QLineEdit>(f, "Edit2");
            auto* dal = controllo<QDateEdit>(f, "DateTimePicker1");
            auto* al = controllo<QDateEdit>(f, "DateTimePicker2");
            auto* modifica = controllo<QPushButton>(f, "BitBtn1");
            // Select-all makes the typing replace the field, and Tab leaves it; after that the
            // text is expected upper-cased and padded, as e1 reads back as E0001.
            const auto digita = [](QLineEdit* e, const QString& testo) {
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, testo);
                QTest::keyClick(e, Qt::Key_Tab);
            };
            // A first run that holds: X9998 to X9999 over March.
            digita(edit1, u"x9998"_s);
            digita(edit2, u"x9999"_s);
            dal->setDate(QDate(2024, 3, 1));
            al->setDate(QDate(2024, 3, 31));
            modifica->click();
            // The next change, on a period the run refuses.
            digita(edit1, u"e1"_s);
            digita(edit2, u"u9"_s);
            dal->setDate(c.dal);
            al->setDate(c.al);
            m_rec.answers = c.risposte;
            modifica->click();
            campi = QStringList{edit1->text(), edit2->text()};
        });
        // After the refused run the fields must still hold the second pair typed, not the
        // X9998/X9999 pair of the run before.
        EXPECT_EQ(campi, (QStringList{u"E0001"_s, u"U0009"_s}));
        EXPECT_TRUE(m_rec.texts().join(u'\n').contains(c.messaggio))
            << m_rec.texts().join(u'\n').toStdString();
        // Nothing changed on disk: the March movement still has its code.
        (void)cashbook::LeggiFileMese(pn(u"M0300002.24"_s), true);
        ASSERT_EQ(cashbook::statoMovimenti().ListaMovimenti.size(), 2u);
        // The refused run changed nothing on disk, so the 5 March movement keeps E0001.
        EXPECT_EQ(cashbook::statoMovimenti().ListaMovimenti[0].code, u"E0001"_s);
    }
}

// The period check showed its warning with a second "Attenzione" in front; a date typed with
// a two-digit year is read as every typed date is (0-80 in this century, 81-99 in the last).
TEST_F(FormModDaaTest, Issue98_AFirstDateBefore1980IsReportedOnceAsTyped)
{
    struct Caso {
        QString digitato;
        QDate data;
        bool avviso;
    };
    // Four-digit years before 1980 warn, and so does 1919 typed as eight digits. Two-digit years
    // 79 and 80 become 2079 and 2080 without a warning, while 81 and 99 become 1981 and 1999.
    const std::vector<Caso> casi = {
        {u"31/12/1979"_s, QDate(1979, 12, 31), true}, {u"01/01/1980"_s, QDate(1980, 1, 1), false},
        {u"15061919"_s, QDate(1919, 6, 15), true},    {u"311279"_s, QDate(2079, 12, 31), false},
        {u"010181"_s, QDate(1981, 1, 1), false},      {u"01/01/80"_s, QDate(2080, 1, 1), false},
        {u"1/1/99"_s, QDate(1999, 1, 1), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString());
        // Each case starts from the same stored "from" date, since the window takes it from this
        // shared state.
        cashbook::statoModificaRapida().DataDaModificaRapida = QDate(2024, 1, 1);
        m_rec.entries.clear();
        QDate letta;
        QString risultato;
        apri(QString(), false, 1, risultato, [&](TFormpModDaa& f) {
            auto* dal = controllo<base::ui::CampoData>(f, "DateTimePicker1");
            dal->setFocus();
            dal->selectAll();
            QTest::keyClicks(dal, c.digitato);
            // Return commits the typed text, and the date is read back while the window is still
            // open.
            QTest::keyClick(dal, Qt::Key_Return);
            letta = dal->date();
        });
        EXPECT_EQ(letta, c.data);
        EXPECT_EQ(m_rec.texts(),
                  c.avviso ? QStringList{u"Attenzione! Data non corretta, precedente al 1980"_s}
                           : QStringList{});
    }
}

// A bad number in the conversion table's file was reported without the bad text, and the file's
// reading and writing left no trace in the diagnostic log when they failed.
TEST_F(FormModDaaTest, Issue98_TheTableFileReportsItsBadNumberAndLogsItsIoFailures)
{
    const QString percorso = cashbook::percorsoTabModDaa();
    // A row count of "abc" must be reported with the file path and the bad text in brackets.
    writeBytes(percorso, "abc\r\n5\r\nVx9Ukj\r\nh\r\nh\r\nh\r\nh\r\nh\r\n");
    QString risultato;
    apri(QString(), false, 0, risultato, [](TFormpModDaa&) {});
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"Errore: Dati numerici errati -> "_s + percorso + u" [abc]"_s});
    // The bad text is not left behind in the shared number state once it has been reported.
    EXPECT_TRUE(base::statoNumeri().UltimoTestoErrato.isEmpty());

    // The file's name taken by a folder: neither open works, and each says so with its code.
    m_rec.clear();
    ASSERT_TRUE(QFile::remove(percorso));
    // A folder under the table file's name makes both its reading and its writing fail.
    ASSERT_TRUE(QDir().mkdir(percorso));
    base::statoLogIO().diagnosticMode = true;
    const QString registro = base::cartelle().CartellaDatiSys + u"ErrDebug.dat"_s;
    // Keeps each log line from its '@' onward, trimmed, so that only the logged operation, path
    // and error code are compared.
    const auto righe = [&registro] {
        QStringList out;
        QFile f(registro);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& r : f.readAll().split('\n'))
                if (const int at = r.indexOf('@'); at >= 0)
                    out << QString::fromLatin1(r.mid(at)).trimmed();
        return out;
    };
    QStringList allApertura;
    apri(QString(), false, 0, risultato, [&](TFormpModDaa& f) {
        // Read while the window is still open, so only the failure logged during opening is in the
        // log.
        allApertura = righe();
        controllo<QRadioButton>(f, "RadioButton4")->click();
        // A table the user changed is written, also over a file that could not be read.
        QApplication::setActiveWindow(&f);
        // A typed cell makes the table changed, so closing tries to write it and logs a second
        // failure, shown to the user as nothing.
        ASSERT_TRUE(testsupport::digitaCella(f.tabella(), 0, 0, u"E0002"_s, Qt::Key_Tab));
    });
    EXPECT_EQ(allApertura,
              QStringList{u"@ read CaricaDa >>> "_s + percorso + u" Errore IO  = 5"_s});
    EXPECT_EQ(righe(), (QStringList{u"@ read CaricaDa >>> "_s + percorso + u" Errore IO  = 5"_s,
                                    u"@ write SalvaIn Errore IO  = 5"_s}));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
}

// Esc closed the window, which lists only "Chiudi" to leave it.
TEST_F(FormModDaaTest, Issue98_EscLeavesTheWindowOpen)
{
    std::vector<bool> aperta;
    QString risultato;
    apri(QString(), false, 0, risultato, [&](TFormpModDaa& f) {
        QApplication::setActiveWindow(&f);
        controllo<QRadioButton>(f, "RadioButton4")->click();
        // Esc is pressed on four different focus owners. Edit1 is hidden in table mode, so
        // RadioButton1 is clicked first to bring it back.
        for (const char* nome : {"DateTimePicker1", "Edit1", "StringGrid1", "BitBtn2"}) {
            SCOPED_TRACE(nome);
            auto* w = controllo<QWidget>(f, nome);
            if (!w->isVisible())
                controllo<QRadioButton>(f, "RadioButton1")->click();
            w->setFocus();
            QWidget* fuoco = QApplication::focusWidget();
            // If focus did not land anywhere, the key goes to the form itself.
            QTest::keyClick(fuoco ? fuoco : &f, Qt::Key_Escape);
            aperta.push_back(f.isVisible() && QApplication::activeModalWidget() == &f);
            // Stops at the first press that closed the window, so later presses never reach a
            // closed window; the vector's size then tells where it happened.
            if (!aperta.back())
                break;
        }
    });
    EXPECT_EQ(aperta, std::vector<bool>(4, true));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
}

// A code typed in lower case into the conversion table went into the month file as typed, where
// no code list knows it; the table's codes are read as "dal codice" and "al codice" are.
TEST_F(FormModDaaTest, Issue107_TheTablesCodesAreWrittenInUpperCase)
{
    struct Caso {
        const char* nome;
        QString dal;         ///< typed into "dal cod."; empty: the table file of an earlier run
        QString al;          ///< typed into "al cod."
        QStringList celle;   ///< the two cells once typed
        QStringList codici;  ///< the month file's codes afterwards
    };
    const std::vector<Caso> casi{
        {"typed lower case",
         u"E0001"_s,
         u"e0004"_s,
         {u"E0001"_s, u"E0004"_s},
         {u"E0004"_s, u"U0001"_s}},
        {"typed short", u"u1"_s, u"e4"_s, {u"U0001"_s, u"E0004"_s}, {u"E0001"_s, u"E0004"_s}},
        {"a table file in lower case",
         QString(),
         QString(),
         {u"u0001"_s, u"e0004"_s},
         {u"E0001"_s, u"E0004"_s}},
    };
    // The month file is saved once and restored before each case, and the table file is removed,
    // so every case starts from the two SetUp movements.
    const QByteArray mese = readBytes(pn(u"M0300002.24"_s));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        writeBytes(pn(u"M0300002.24"_s), mese);
        QFile::remove(cashbook::percorsoTabModDaa());
        if (c.dal.isEmpty()) {
            // The third case loads a table file whose codes are lower case instead of typing them.
            cashbook::TabModDaa tab = cashbook::tabModDaaVuota();
            tab[1][0] = u"u0001"_s;
            tab[1][1] = u"e0004"_s;
            writeBytes(cashbook::percorsoTabModDaa(), cashbook::formatTabModDaa(tab));
        }
        m_rec.clear();
        QString risultato;
        QStringList celle;
        QString esito;
        apri(QString(), true, 0, risultato, [&](TFormpModDaa& f) {
            auto* conti = controllo<QComboBox>(f, "ComboBox1");
            conti->setCurrentIndex(conti->findText(u"Banca"_s));
            controllo<QRadioButton>(f, "RadioButton4")->click();
            controllo<QDateEdit>(f, "DateTimePicker1")->setDate(QDate(2024, 3, 1));
            QApplication::setActiveWindow(&f);
            if (!c.dal.isEmpty()) {
                // Tab and then Return commit the two cells through the grid's editor, the same way
                // a user's edit is committed.
                ASSERT_TRUE(testsupport::digitaCella(f.tabella(), 0, 0, c.dal, Qt::Key_Tab));
                ASSERT_TRUE(testsupport::digitaCella(f.tabella(), 0, 1, c.al, Qt::Key_Return));
            }
            const report::ui::GrigliaWidget g(f.tabella());
            // Typed codes show up upper-cased and padded in the cells, while codes loaded from a
            // file keep their lower case there.
            celle = QStringList{g.cell(0, 1), g.cell(1, 1)};
            controllo<QPushButton>(f, "BitBtn1")->click();
            esito = controllo<QLabel>(f, "Label6")->text();
        });
        EXPECT_EQ(celle, c.celle);
        EXPECT_EQ(esito, u"Modificata 1 reg."_s);
        (void)cashbook::LeggiFileMese(pn(u"M0300002.24"_s), true);
        QStringList codici;
        for (const cashbook::TMovPrimaNota& m : cashbook::statoMovimenti().ListaMovimenti)
            codici << m.code;
        // In every case the month file gets upper-case codes. Typing E0001 to e0004 changes only
        // the first movement, and u1 to e4 changes only the second.
        EXPECT_EQ(codici, c.codici);
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
    }
}

TEST_F(FormModDaaTest, Issue106_ATableFileWithABadCountIsNotWrittenOverUntilTheTableChanges)
{
    struct Caso {
        const char* nome;
        bool modifica;  ///< a code typed into the table before closing
        bool riscritto;
    };
    const std::vector<Caso> casi{{"closed untouched", false, false}, {"a code typed", true, true}};
    cashbook::TabModDaa tab = cashbook::tabModDaaVuota();
    tab[1][0] = u"E0001"_s;
    tab[1][1] = u"E0004"_s;
    tab[2][0] = u"U0001"_s;
    tab[2][1] = u"U0003"_s;
    QByteArray file = cashbook::formatTabModDaa(tab);
    // The row count, first line of the file, is no number.
    file.replace(0, file.indexOf('\n'), "abc\r");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        writeBytes(cashbook::percorsoTabModDaa(), file);
        m_rec.clear();
        QString risultato;
        apri(QString(), true, 0, risultato, [&](TFormpModDaa& f) {
            controllo<QRadioButton>(f, "RadioButton4")->click();
            QApplication::setActiveWindow(&f);
            if (c.modifica) {
                ASSERT_TRUE(testsupport::digitaCella(f.tabella(), 0, 0, u"E0002"_s, Qt::Key_Tab));
            }
        });
        if (!c.modifica) {
            // Closed without edits, the bad count is reported when the file is loaded.
            EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"Dati numerici errati"_s))
                << m_rec.texts().join(u'\n').toStdString();
        }
        const QByteArray dopo = readBytes(cashbook::percorsoTabModDaa());
        if (c.riscritto) {
            cashbook::TabModDaa letta;
            bool errato = false;
            // Once a code has been typed, the file is rewritten in a form that parses cleanly and
            // carries the typed E0002.
            cashbook::parseTabModDaa(dopo, letta, errato);
            EXPECT_FALSE(errato);
            EXPECT_EQ(letta[1][0], u"E0002"_s);
        } else {
            // Left untouched, the unreadable file is kept byte for byte.
            EXPECT_EQ(dopo, file);
        }
    }
}

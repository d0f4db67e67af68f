/*
 * Exercises the search window: criteria typed into its fields, the search run by BitBtn1, and the
 * result grid ending in "Totale" and "Saldo" rows. It also covers the per-row tools, the
 * document-number check and its results box, the configuration, and the copy and print actions.
 * FormRicercTest works on four movements of account "01" and one of "02" written in SetUp.
 * MenuRicerca starts the whole main window and triggers the "Ricerca1" action, driving the modal
 * search from a zero-delay timer; RicercaProgramma opens the window through comando on the walk
 * data and acts in quandoAperta handlers. Grid rows are read through GrigliaWidget, where row 1 is
 * table row 0, and errors reach the tests as message texts in m_rec or presenter.
 */
#include "analysis/analisi_fixture.h"
#include "analysis/ui/form_pricerc.h"
#include "analysis_ui/programma_analisi.h"
#include "app/programma.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/ultima.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/preferenze_scheda.h"
#include "cashbook/scheda.h"
#include "report/controlli.h"
#include "report/scelta_file.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/griglia_widget.h"
#include "shell/avvio_programma.h"
#include "shell_ui/form1_fixture.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Looks a child up by object name, records a failure naming it when none is found, and returns the
// pointer either way.
template <class T>
T* figlio(QWidget& f, const QString& nome)
{
    T* w = f.findChild<T*>(nome);
    EXPECT_TRUE(w) << nome.toStdString();
    return w;
}

// Column c of the first righe data rows, read as GrigliaWidget rows 1 to righe.
QStringList colonna(QTableWidget* t, int c, int righe)
{
    report::ui::GrigliaWidget g(t);
    QStringList r;
    for (int i = 1; i <= righe; ++i)
        r << g.cell(c, i);
    return r;
}

// Sends a real mouse click to the centre of the current cell, so a cell chosen with setCurrentCell
// goes through the grid's click handling.
void JvSgClickOn(analysis::ui::TFormpRicerc& f)
{
    const QRect r = f.griglia()->visualItemRect(
        f.griglia()->item(f.griglia()->currentRow(), f.griglia()->currentColumn()));
    QTest::mouseClick(f.griglia()->viewport(), Qt::LeftButton, {}, r.center());
}

// A fixture whose movements carry annotations. "negozio" appears in two movements of account "01"
// and in the only one of account "02".
class FormRicercTest : public analisitest::AnalisiTest {
protected:
    /// The window shown and active, after a search of "negozio" on the annotations.
    static void cercaNegozio(analysis::ui::TFormpRicerc& f)
    {
        f.prepara();
        f.show();
        QApplication::setActiveWindow(&f);
        // Typed with key clicks, so the field's text-change reactions run as they would for a
        // user.
        QTest::keyClicks(figlio<QLineEdit>(f, u"Edit3"_s), u"negozio"_s);
        figlio<QPushButton>(f, u"BitBtn1"_s)->click();
    }

    void SetUp() override
    {
        AnalisiTest::SetUp();
        // Account "01", March: 1 000 in and 40 out, both with "negozio"; 100 in on an annotation
        // holding "F.1"; and 5 on code X0001.
        mese(u"01"_s, 3, 2024,
             {{14, 3, 2024, 1000, u"E0011", u"Incasso negozio"},
              {15, 3, 2024, 100, u"E0011", u"Vendita F.1 di marzo"},
              {20, 3, 2024, 40, u"U0001", u"spese negozio"},
              {21, 3, 2024, 5, u"X0001", u"nota"}});
        // Account "02", April: 200 in, reached only when the further accounts are included.
        mese(u"02"_s, 4, 2024, {{1, 4, 2024, 200, u"E0011", u"negozio banca"}});
    }
};

TEST_F(FormRicercTest, TypesCriteriaSearchesAndUsesTheTools)
{
    analysis::ui::TFormpRicerc f;
    f.prepara();
    f.show();
    EXPECT_TRUE(figlio<QRadioButton>(f, u"RadioButton_anno"_s)->isChecked());
    EXPECT_TRUE(figlio<QCheckBox>(f, u"CheckBox4"_s)->isChecked());
    EXPECT_TRUE(figlio<QCheckBox>(f, u"CheckBox_X"_s)->isChecked());
    EXPECT_FALSE(figlio<QGroupBox>(f, u"GroupBox_Ragg"_s)->isVisible());
    // Label4, the count of results, stays empty until a search has run.
    EXPECT_TRUE(figlio<QLabel>(f, u"Label4"_s)->text().isEmpty());

    QLineEdit* annotazione = figlio<QLineEdit>(f, u"Edit3"_s);
    QTest::keyClicks(annotazione, u"negozio"_s);
    // Typing an annotation ticks its criterion box by itself.
    EXPECT_TRUE(figlio<QCheckBox>(f, u"CheckBox3"_s)->isChecked());
    figlio<QPushButton>(f, u"BitBtn1"_s)->click();
    EXPECT_EQ(f.windowTitle(), u"Ricerca dal 01/01/2024 al 31/12/2024 sul conto Cassa"_s);
    // Two matches on account "01"; the "negozio banca" row belongs to account "02".
    EXPECT_EQ(f.conteggio(), 2);
    EXPECT_EQ(colonna(f.griglia(), analysis::ColAnnotazione, 4),
              (QStringList{u"Incasso negozio"_s, u"spese negozio"_s, u"Totale"_s, u"Saldo"_s}));
    EXPECT_EQ(figlio<QLabel>(f, u"Label4"_s)->text(), u"Trovate 2 reg."_s);
    EXPECT_TRUE(figlio<QLabel>(f, u"Label2"_s)->text().startsWith(u"Saldo medio "_s));
    // The grouping box shows only once there are results.
    EXPECT_TRUE(figlio<QGroupBox>(f, u"GroupBox_Ragg"_s)->isVisible());

    // Diversi, and the further accounts.
    figlio<QCheckBox>(f, u"CheckBox5"_s)->click();
    figlio<QCheckBox>(f, u"CheckBox9"_s)->click();
    figlio<QCheckBox>(f, u"CheckBox10"_s)->click();
    annotazione->clear();
    QTest::keyClicks(annotazione, u"banca"_s);
    figlio<QPushButton>(f, u"BitBtn1"_s)->click();
    EXPECT_EQ(colonna(f.griglia(), analysis::ColConto, 4),
              (QStringList{u"Cassa"_s, u"Cassa"_s, u"Cassa"_s, u"Cassa"_s}));
    EXPECT_EQ(f.conteggio(), 4);

    // A click on a result row shows its tools; "Nascondi riga" removes it.
    f.griglia()->setCurrentCell(1, 2);
    JvSgClickOn(f);
    EXPECT_EQ(figlio<QLineEdit>(f, u"Edit_ElCod"_s)->text(), u"E0011"_s);
    EXPECT_TRUE(figlio<QPushButton>(f, u"Button_Sch"_s)->isVisible());
    // SpeedButton2 hides the row, taking the count from 4 to 3.
    figlio<QPushButton>(f, u"SpeedButton2"_s)->click();
    EXPECT_EQ(f.conteggio(), 3);
    figlio<QPushButton>(f, u"SpeedButton8"_s)->click();  // grouping by code
    // Grouping by code leaves one row for each remaining code, and hides the grouping box again.
    EXPECT_EQ(colonna(f.griglia(), analysis::ColCodice, 3),
              (QStringList{u"E0011"_s, u"U0001"_s, u"X0001"_s}));
    EXPECT_FALSE(figlio<QGroupBox>(f, u"GroupBox_Ragg"_s)->isVisible());

    // The number check fills the results box.
    figlio<QCheckBox>(f, u"CheckBox_Cntr"_s)->click();
    // RadioButton_PS fills the prefix "F." and hides Max N.doc.
    figlio<QRadioButton>(f, u"RadioButton_PS"_s)->click();
    EXPECT_EQ(figlio<QLineEdit>(f, u"Edit_Pref"_s)->text(), u"F."_s);
    EXPECT_FALSE(figlio<QLineEdit>(f, u"Edit_Ndoc"_s)->isVisible());
    // BitBtn6 runs the number check, and its report starts with the results heading.
    figlio<QPushButton>(f, u"BitBtn6"_s)->click();
    EXPECT_TRUE(figlio<QTextEdit>(f, u"RichEdit1"_s)
                    ->toPlainText()
                    .startsWith(u"Risultati del controllo"_s));
    figlio<QRadioButton>(f, u"RadioButton_Vend"_s)->click();
    // Without a document store the tag ends with the working year's two digits.
    EXPECT_EQ(figlio<QLineEdit>(f, u"Edit_Suff"_s)->text(),
              u'A' + QString::number(base::statoDate().AnnoLavoro % 100) + u')');
}

// Grouping by code takes the codes' descriptions from the account searched, here Banca, which also
// becomes the active account.
TEST_F(FormRicercTest, Issue89_TheSearchedAccountGivesTheCodesDescriptionsOfTheGroupingByCode)
{
    // A second movement on account "02"; together with "negozio banca" it makes the two Banca
    // results.
    mese(u"02"_s, 5, 2024, {{3, 5, 2024, 15, u"U0009", u"commissione"}});
    analysis::ui::TFormpRicerc f;
    f.prepara();
    f.show();
    // The grid opens with 30 rows before any search.
    EXPECT_EQ(report::ui::GrigliaWidget(f.griglia()).rowCount(), 30) << "30 rows at opening";
    figlio<QComboBox>(f, u"ComboBox1"_s)->setCurrentText(u"Banca"_s);
    figlio<QPushButton>(f, u"BitBtn1"_s)->click();
    EXPECT_EQ(f.conteggio(), 2);
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Banca"_s);
    figlio<QPushButton>(f, u"SpeedButton8"_s)->click();
    EXPECT_EQ(colonna(f.griglia(), analysis::ColAnnotazione, 2),
              (QStringList{u"Incassi banca"_s, u"Commissioni"_s}));
}

// Double-clicking Edit1 or Edit_ElCod opens a modal code chooser. Escaping from it leaves the
// field empty rather than with its former code.
TEST_F(FormRicercTest, Issue89_ACancelledCodeChooserEmptiesTheCodeFields)
{
    analysis::ui::TFormpRicerc f;
    f.prepara();
    f.show();
    for (const QString& nome : {u"Edit1"_s, u"Edit_ElCod"_s}) {
        SCOPED_TRACE(nome.toStdString());
        QLineEdit* campo = figlio<QLineEdit>(f, nome);
        campo->setText(u"E0011"_s);
        bool aperta = false;
        // Queued before the double click: the timer fires inside the chooser's modal loop, notes
        // that it opened and presses Escape in it.
        QTimer::singleShot(0, [&aperta] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                aperta = true;
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        QTest::mouseDClick(campo, Qt::LeftButton);
        EXPECT_TRUE(aperta) << "the chooser opened";
        EXPECT_EQ(campo->text(), QString());
    }
}

// Moving with Down must give the reached row's code to Edit_ElCod, as a click on that row would.
TEST_F(FormRicercTest, Issue87_AResultRowReachedWithTheKeysGivesItsToolsAsAClickedOne)
{
    analysis::ui::TFormpRicerc f;
    cercaNegozio(f);
    ASSERT_EQ(f.conteggio(), 2);
    QTableWidget* g = f.griglia();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 2)).center());
    const QString cliccato = figlio<QLineEdit>(f, u"Edit_ElCod"_s)->text();
    QTest::keyClick(g, Qt::Key_Down);
    ASSERT_EQ(g->currentRow(), 1);
    // The next row's code must differ from the clicked one, or the check could not tell the rows
    // apart.
    const QString codice = g->item(1, analysis::ColCodice)->text();
    ASSERT_NE(codice, cliccato);
    EXPECT_EQ(figlio<QLineEdit>(f, u"Edit_ElCod"_s)->text(), codice)
        << "the code removed is the row's the keys reached";
}

// A click on another row made it current and then clicked it: the row was added twice.
TEST_F(FormRicercTest, Issue89_EachClickAndEachKeyAddTheirRowToTheSumOnce)
{
    analysis::ui::TFormpRicerc f;
    cercaNegozio(f);
    // The first result is the 1 000 income; the second, an expense, has no income.
    ASSERT_EQ(colonna(f.griglia(), analysis::ColEntrate, 2),
              (QStringList{u"1 000,00"_s, QString()}));
    figlio<QCheckBox>(f, u"CheckBox_Somma"_s)->setChecked(true);
    QTableWidget* g = f.griglia();
    QLineEdit* somma = figlio<QLineEdit>(f, u"Edit_Somma"_s);
    const auto clicca = [g](int riga) {
        QTest::mouseClick(
            g->viewport(), Qt::LeftButton, {},
            g->visualRect(g->model()->index(riga, analysis::ColAnnotazione)).center());
    };
    // Each click on row 0 adds 1 000. Down to the 40 expense takes 40 off, so 2 000 - 40 = 1 960,
    // and a last click on row 0 gives 2 960.
    clicca(0);
    EXPECT_EQ(somma->text(), u"1 000,00"_s);
    clicca(0);  // the same row once more
    EXPECT_EQ(somma->text(), u"2 000,00"_s);
    QTest::keyClick(g, Qt::Key_Down);  // "spese negozio", 40 out
    EXPECT_EQ(somma->text(), u"1 960,00"_s);
    clicca(0);
    EXPECT_EQ(somma->text(), u"2 960,00"_s);
}

// Grouped by month the date column holds "03/2024", which was read as day 3 of month 2024: the
// average balance then counted days between such made-up dates. A text that is no date has key
// 0, so no day counts and the average is 0; grouped by day the dates count as before.
TEST_F(FormRicercTest, Issue107_GroupedByMonthTheAverageBalanceCountsNoDays)
{
    // A third "negozio" movement, 300 on 02/04, so the results span two months.
    mese(u"01"_s, 4, 2024, {{2, 4, 2024, 300, u"E0011", u"negozio di aprile"}});
    struct Caso {
        const char* pulsante;
        QStringList date;
        QString media;
        QString suggerimento;
    };
    // By day: 1 000 from 14/03 for 6 days, then 960 from 20/03 for 13 days to 02/04, and (6 000 +
    // 12 480) / 19 = 972,63. By month the dates hold no day, so 0 days count and the average is
    // 0,00.
    const std::vector<Caso> casi = {
        {"SpeedButton6",
         {u"03/2024"_s, u"04/2024"_s},
         u"Saldo medio 0,00"_s,
         u"Saldo medio calcolato su 0 giorni"_s},
        {"SpeedButton5",
         {u"14/03/2024"_s, u"20/03/2024"_s, u"02/04/2024"_s},
         u"Saldo medio 972,63"_s,
         u"Saldo medio calcolato su 19 giorni"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.pulsante);
        analysis::ui::TFormpRicerc f;
        cercaNegozio(f);
        ASSERT_EQ(f.conteggio(), 3);
        // SpeedButton6 groups by month and SpeedButton5 by day.
        figlio<QPushButton>(f, QString::fromLatin1(c.pulsante))->click();
        EXPECT_EQ(colonna(f.griglia(), analysis::ColData, int(c.date.size())), c.date);
        const QLabel* media = figlio<QLabel>(f, u"Label2"_s);
        EXPECT_TRUE(media->text().startsWith(c.media)) << media->text().toStdString();
        // The tooltip gives the number of days the average was taken over.
        EXPECT_TRUE(media->toolTip().startsWith(c.suggerimento)) << media->toolTip().toStdString();
    }
}

// Double-clicking the results writes them to Risultati.tmp in the temporary folder and hands that
// file to VisualizzaFileRtf under the title "Help".
TEST_F(FormRicercTest, DoubleClickOnTheResultsSavesThemAndShowsThemAsHelp)
{
    // The temporary folder is moved under the test directory and created there, so the written
    // file can be read back.
    base::cartelle().CartellaTmp = m_dir.filePath(u"Altri/Tmp/"_s);
    QDir().mkpath(base::cartelle().CartellaTmp);
    const QString percorso = base::PercorsoTmp(u"Risultati.tmp"_s);
    // The expected content is far shorter than 4 000 bytes, so the results must replace the whole
    // file, not just its start.
    writeBytes(percorso, QByteArray(4000, 'x'));  // an earlier, longer one
    QStringList mostrati;
    // Records each file shown, its title, and its three flags as digits.
    shell::serviziPrincipale().VisualizzaFileRtf = [&](const QString& file, const QString& titolo,
                                                       bool stampa, bool modifica, bool word) {
        mostrati << file << titolo
                 << QString::number(stampa) + QString::number(modifica) + QString::number(word);
    };
    analysis::ui::TFormpRicerc f;
    f.prepara();
    f.show();
    // With no search run, the check finds no document numbers and reports that error.
    figlio<QCheckBox>(f, u"CheckBox_Cntr"_s)->click();
    figlio<QRadioButton>(f, u"RadioButton_PS"_s)->click();
    figlio<QPushButton>(f, u"BitBtn6"_s)->click();
    QTextEdit* risultati = figlio<QTextEdit>(f, u"RichEdit1"_s);
    QTest::mouseDClick(risultati->viewport(), Qt::LeftButton);
    // "110": stampa and modifica true, word false.
    EXPECT_EQ(mostrati, (QStringList{percorso, u"Help"_s, u"110"_s}));
    // Every line ends in CR LF, the last one included.
    EXPECT_EQ(readBytes(percorso),
              "Risultati del controllo\r\n"
              "- Errore >>> Numeri documento non trovati\r\n"
              "- - - Fine - - - \r\n");
}

// When the results file cannot be written, the error is given, nothing is shown, and the earlier
// file stays as it was.
TEST_F(FormRicercTest, Issue29_ResultsThatCannotBeSavedAreReportedAndNotShown)
{
    base::cartelle().CartellaTmp = m_dir.filePath(u"Altri/Tmp/"_s);
    QDir().mkpath(base::cartelle().CartellaTmp);
    const QString percorso = base::PercorsoTmp(u"Risultati.tmp"_s);
    const QByteArray prima = "Risultati di ieri\r\n";
    writeBytes(percorso, prima);
    QStringList mostrati;
    shell::serviziPrincipale().VisualizzaFileRtf = [&](const QString& file, const QString&, bool,
                                                       bool, bool) { mostrati << file; };
    analysis::ui::TFormpRicerc f;
    f.prepara();
    f.show();
    figlio<QCheckBox>(f, u"CheckBox_Cntr"_s)->click();
    figlio<QRadioButton>(f, u"RadioButton_PS"_s)->click();
    figlio<QPushButton>(f, u"BitBtn6"_s)->click();
    QTextEdit* risultati = figlio<QTextEdit>(f, u"RichEdit1"_s);
    // The double click runs in a child process given a limit equal to the earlier file's byte
    // count. The child passes back its messages and any file shown through report.
    const testsupport::ChildOutcome esito = testsupport::runInChild(
        [&](QByteArray& report) {
            m_rec.clear();
            QTest::mouseDClick(risultati->viewport(), Qt::LeftButton);
            report = (m_rec.texts() + mostrati).join(u'\n').toUtf8();
            return 0;
        },
        rlim_t(prima.size()));
    ASSERT_TRUE(esito.exited);
    EXPECT_EQ(QString::fromUtf8(esito.report),
              u"Errore: Impossibile scrivere il file "_s + percorso);
    // The earlier content must be intact after the failed write.
    EXPECT_EQ(readBytes(percorso), prima);
}

// Home, then "31/02/2026" typed into "dal ...": the box's own section editing made it 01/02
// without a word and the search ran from there.
TEST_F(FormRicercTest, Issue109_ADateTypedInsideTheBoxIsARealDateOrRefusedNeverAnother)
{
    // One typing case: the keys before the text, the text, the key that takes it, the text quoted
    // by the refusal (empty when the date is taken), and the date the box must hold afterwards.
    struct Caso {
        const char* nome;
        std::vector<Qt::Key> prima;  ///< keys before the text (Shift+Right marked as Key_Select)
        QString testo;
        Qt::Key prende;  ///< Return, or Tab to leave the box
        QString errata;  ///< the text in 'Data "…" errata'; empty when the date is taken
        QDate dopo;
    };
    const QDate iniziale(2024, 2, 16);
    // Refused texts leave 16/02/2024. Accepted ones give the date reached: "29" over the day gives
    // 29/02/2024 in a leap year, "23" over the year's last two digits gives 2023, and "03" over
    // the month gives 16/03/2024.
    const std::vector<Caso> casi{
        {"Home, Enter", {Qt::Key_Home}, u"31/02/2024"_s, Qt::Key_Return, u"31/02/2024"_s, iniziale},
        {"Home, Tab", {Qt::Key_Home}, u"31/02/2024"_s, Qt::Key_Tab, u"31/02/2024"_s, iniziale},
        {"End, Backspace x4, letter O",
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace},
         u"2O24"_s,
         Qt::Key_Return,
         u"16/02/2O24"_s,
         iniziale},
        {"the day alone",
         {Qt::Key_Home, Qt::Key_Select, Qt::Key_Select},
         u"31"_s,
         Qt::Key_Tab,
         u"31/02/2024"_s,
         iniziale},
        {"the day alone, a day of February",
         {Qt::Key_Home, Qt::Key_Select, Qt::Key_Select},
         u"29"_s,
         Qt::Key_Return,
         {},
         {2024, 2, 29}},
        {"Home, a real date", {Qt::Key_Home}, u"14/03/2024"_s, Qt::Key_Tab, {}, {2024, 3, 14}},
        {"End, another year",
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace},
         u"23"_s,
         Qt::Key_Return,
         {},
         {2023, 2, 16}},
        {"Home, Right, the month",
         {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right},
         u"03"_s,
         Qt::Key_Return,
         {},
         {2024, 3, 16}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error twice in a row is said once
        analysis::ui::TFormpRicerc f;
        f.prepara();
        f.show();
        QApplication::setActiveWindow(&f);
        // The window must really be active for the typed keys to reach the date box.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        figlio<QRadioButton>(f, u"RadioButton_dal"_s)->click();
        auto* dal = figlio<QDateEdit>(f, u"DateTimePicker_dal"_s);
        auto* al = figlio<QDateEdit>(f, u"DateTimePicker_al"_s);
        dal->setDate(iniziale);
        al->setDate(QDate(2024, 12, 31));
        // An annotation criterion, so that the search at the end has something to look for.
        QTest::keyClicks(figlio<QLineEdit>(f, u"Edit3"_s), u"negozio"_s);
        dal->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Key_Select in the table marks one character with Shift+Right.
        for (Qt::Key k : c.prima) {
            if (k == Qt::Key_Select)
                QTest::keyClick(dal, Qt::Key_Right, Qt::ShiftModifier);
            else
                QTest::keyClick(dal, k);
        }
        QTest::keyClicks(dal, c.testo);
        QTest::keyClick(dal, c.prende);
        QApplication::processEvents();
        const QDate attesa = c.dopo;
        EXPECT_EQ(dal->date(), attesa);
        // The box's line edit must show the kept date too, not the refused text.
        EXPECT_EQ(dal->findChild<QLineEdit*>()->text(), attesa.toString(u"dd/MM/yyyy"_s));
        if (c.errata.isEmpty())
            EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        else
            EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Data \""_s + c.errata + u"\" errata"_s});
        // Nothing was searched on the refused date; the search runs from the date kept.
        EXPECT_EQ(f.windowTitle(), u"Ricerca"_s);
        // The search then runs from the date the box kept, and the caption names it.
        figlio<QPushButton>(f, u"BitBtn1"_s)->click();
        EXPECT_EQ(f.windowTitle(), u"Ricerca dal "_s + attesa.toString(u"dd/MM/yyyy"_s) +
                                       u" al 31/12/2024 sul conto Cassa"_s);
    }
}

// A working-date label clicked while a date is being typed sets the period; leaving the box
// then must not take the older typing over it.
TEST_F(FormRicercTest, APeriodSetWhileADateIsTypedReplacesTheTyping)
{
    analysis::ui::TFormpRicerc f;
    f.prepara();
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    figlio<QRadioButton>(f, u"RadioButton_dal"_s)->click();
    auto* dal = figlio<QDateEdit>(f, u"DateTimePicker_dal"_s);
    dal->setDate(QDate(2024, 2, 16));
    dal->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(dal, Qt::Key_Home);
    QTest::keyClicks(dal, u"31"_s);
    // Label7_mm sets the period while "31" is still half typed in the box.
    QTest::mouseClick(figlio<QLabel>(f, u"Label7_mm"_s), Qt::LeftButton);
    // report::PeriodoDate(2) gives the period the label sets, and the box must already show its
    // start.
    const auto periodo = report::PeriodoDate(2);
    ASSERT_TRUE(periodo);
    EXPECT_EQ(dal->findChild<QLineEdit*>()->text(), periodo->da.toString(u"dd/MM/yyyy"_s));
    // Leaving with Tab must keep that start rather than the older typing, and say nothing.
    QTest::keyClick(dal, Qt::Key_Tab);
    EXPECT_EQ(dal->date(), periodo->da);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

// The configuration ticks a criterion from its text: CheckBox1 comes back ticked because Edit1
// holds "E", even though codice is false.
TEST_F(FormRicercTest, ConfigurationRoundTripThroughTheWindow)
{
    analysis::ui::TFormpRicerc f;
    f.prepara();
    // Typing into Edit1 and Edit_np ticks codice and numero.
    QTest::keyClicks(figlio<QLineEdit>(f, u"Edit1"_s), u"E"_s);
    QTest::keyClicks(figlio<QLineEdit>(f, u"Edit_np"_s), u"7"_s);
    const analysis::ConfigurazioneRicerca c = f.configurazione();
    EXPECT_TRUE(c.codice);
    EXPECT_TRUE(c.numero);
    analysis::ui::TFormpRicerc g;
    g.prepara();
    analysis::ConfigurazioneRicerca d = c;
    d.codice = false;  // the text ticks it again
    // 99 is past the end of the account list, and this window then chooses none, index -1.
    d.indiceConto = 99;
    g.applica(d);
    EXPECT_TRUE(figlio<QCheckBox>(g, u"CheckBox1"_s)->isChecked());
    EXPECT_EQ(figlio<QLineEdit>(g, u"Edit1"_s)->text(), u"E"_s);
    EXPECT_EQ(figlio<QComboBox>(g, u"ComboBox1"_s)->currentIndex(), -1);
}

// A fixture around the whole main window, with the application services installed after the base
// setup.
class MenuRicerca : public form1test::Form1Fixture {
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        app::installaServizi();
    }
    void TearDown() override
    {
        // The startup windows are destroyed before the base fixture's teardown runs.
        forms = {};
        Form1Fixture::TearDown();
    }

    // The startup windows, held so the main form lives through the test.
    app::FormAvvio forms;
};

TEST_F(MenuRicerca, FromTheMainMenuToAResultAndBackToItsSheet)
{
    preparaInstallazione();
    forms = app::creaFormAvvio();
    shell::ui::TForm1& f = *forms.Form1;
    f.aggiornaDisponibilita();
    const cashbook::StatoContoAttivo& conto = cashbook::statoContoAttivo();
    const int anno = conto.AnnoAttivo;
    // Two February movements of the active year, numbered 1 and 2, written as the month file.
    QByteArray mese;
    mese += cashbook::formatMovement(base::ChiaveData(3, 2, anno), 12.5, u"Cercami qui"_s,
                                     u"E0001"_s, 1);
    mese += cashbook::formatMovement(base::ChiaveData(4, 2, anno), 7, u"altro"_s, u"U0001"_s, 2);
    QFile file(cashbook::NomeFileMese(2, anno));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mese);
    file.close();

    QAction* voce = f.voce(u"Ricerca1"_s);
    ASSERT_TRUE(voce);
    ASSERT_TRUE(voce->isEnabled());
    // Cleared so that only the windows opened from here are counted.
    modali.clear();
    QStringList annotazioni;
    int meseScheda = 0;
    // Runs once the search's modal loop starts. It searches "cercami", reads the single result,
    // clicks it, notes the active month and opens the sheet.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<analysis::ui::TFormpRicerc*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        QTest::keyClicks(figlio<QLineEdit>(*w, u"Edit3"_s), u"cercami"_s);
        figlio<QPushButton>(*w, u"BitBtn1"_s)->click();
        annotazioni = colonna(w->griglia(), analysis::ColAnnotazione, 1);
        w->griglia()->setCurrentCell(0, 0);
        JvSgClickOn(*w);
        // Clicking a February result has made month 2 active by the time the sheet opens.
        meseScheda = cashbook::statoContoAttivo().MeseAttivo;
        figlio<QPushButton>(*w, u"Button_Sch"_s)->click();  // the sheet is closed by the fixture
    });
    voce->trigger();
    // Waits until a modal window has been recorded and none is open any more.
    ASSERT_TRUE(
        attendi([this] { return !modali.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(annotazioni, QStringList{u"Cercami qui"_s});
    EXPECT_EQ(meseScheda, 2);
    ASSERT_GE(modali.size(), 2);
    EXPECT_TRUE(modali.first().contains(u"Febbraio"_s) || modali.first().contains(u"02"_s))
        << modali.first().toStdString();
    EXPECT_TRUE(modali.last().startsWith(u"Ricerca dal "_s)) << modali.last().toStdString();
}

// The sales and purchase tags end with 'A', the two-digit year and ')'. The check reads the
// document numbers from the annotations holding those tags.
TEST_F(MenuRicerca, Issue89_TheSalesAndPurchaseTagsEndWithTheDocumentArchivesYear)
{
    preparaInstallazione();
    forms = app::creaFormAvvio();
    shell::ui::TForm1& f = *forms.Form1;
    f.aggiornaDisponibilita();
    const int anno = base::statoDate().AnnoLavoro;
    const QString aa = QString::number(anno % 100).rightJustified(2, u'0');
    QByteArray mese;
    // Two sales invoices, V1 and V2, on E0001, and one purchase, A1, on U0001.
    mese += cashbook::formatMovement(base::ChiaveData(3, 2, anno), 10,
                                     u"Fattura (V1A"_s + aa + u')', u"E0001"_s, 1);
    mese += cashbook::formatMovement(base::ChiaveData(4, 2, anno), 20,
                                     u"Fattura (V2A"_s + aa + u')', u"E0001"_s, 2);
    mese += cashbook::formatMovement(base::ChiaveData(5, 2, anno), 5,
                                     u"Acquisto (A1A"_s + aa + u')', u"U0001"_s, 3);
    QFile file(cashbook::NomeFileMese(2, anno));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mese);
    file.close();

    QStringList suffissi;
    QStringList risultati;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<analysis::ui::TFormpRicerc*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        // The code "E" limits the search to the E0001 rows.
        QTest::keyClicks(figlio<QLineEdit>(*w, u"Edit1"_s), u"E"_s);
        figlio<QPushButton>(*w, u"BitBtn1"_s)->click();
        figlio<QCheckBox>(*w, u"CheckBox_Cntr"_s)->click();
        // Both kinds are checked in turn, recording the tag and the results of each.
        for (const QString& tipo : {u"RadioButton_Vend"_s, u"RadioButton_Acqu"_s}) {
            figlio<QRadioButton>(*w, tipo)->click();
            suffissi << figlio<QLineEdit>(*w, u"Edit_Suff"_s)->text();
            figlio<QPushButton>(*w, u"BitBtn6"_s)->click();
            risultati << figlio<QTextEdit>(*w, u"RichEdit1"_s)->toPlainText();
        }
        // reject closes the modal search, so trigger can return.
        w->reject();
    });
    f.voce(u"Ricerca1"_s)->trigger();
    const QString attesa = u'A' + aa + u')';
    EXPECT_EQ(suffissi, (QStringList{attesa, attesa}));
    ASSERT_EQ(risultati.size(), 2);
    // Sales: numbers 1 and 2 are both present, so the report has no error line.
    EXPECT_EQ(risultati[0],
              u"Risultati del controllo\n- Numeri documento da controllare: da 1 a "
              u"2\n- - - Fine - - - "_s);
    // The purchase tag is in no row of a search on the income codes.
    EXPECT_TRUE(risultati[1].contains(u"- Errore >>> Numero documento 1 assente (A1"_s + attesa))
        << risultati[1].toStdString();
}

// The program as a user runs it, on the walk data with movements: "Ricerca" from the main menu,
// a search by annotation, the sales numbers' check, and its results saved and shown as help by
// a double click.
class RicercaProgramma : public analisitest::ProgrammaAnalisi {};

// Invoices 1 and 3 only. With Max N.doc empty, the check runs up to 2, the count of result rows,
// and reports 2 as missing.
TEST_F(RicercaProgramma, Issue89_FromTheMenuTheSearchChecksTheSalesNumbersAndShowsTheResults)
{
    // The working year's last two digits, zero-padded, as the tags carry them.
    const QString aa = QString::number(base::statoDate().AnnoLavoro % 100).rightJustified(2, u'0');
    const QString v1 = u"Fattura (V1A"_s + aa + u')';
    const QString v3 = u"Fattura (V3A"_s + aa + u')';
    movimenti(2, {{3, 10, v1, u"E0001"_s}, {4, 7, u"Spese"_s, u"U0001"_s}});
    movimenti(4, {{5, 30, v3, u"E0001"_s}});
    QString titolo;
    QStringList annotazioni;
    QString conteggio;
    QString risultati;
    quandoAperta(u"FormpRicerc"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpRicerc&>(w);
        QTest::keyClicks(figlio<QLineEdit>(f, u"Edit3"_s), u"fattura"_s);
        QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn1"_s), Qt::LeftButton);
        titolo = f.windowTitle();
        annotazioni = colonna(f.griglia(), analysis::ColAnnotazione, 2);
        conteggio = figlio<QLabel>(f, u"Label4"_s)->text();
        figlio<QCheckBox>(f, u"CheckBox_Cntr"_s)->click();
        figlio<QRadioButton>(f, u"RadioButton_Vend"_s)->click();
        QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn6"_s), Qt::LeftButton);
        QTextEdit* testo = figlio<QTextEdit>(f, u"RichEdit1"_s);
        risultati = testo->toPlainText();
        // The double click saves and shows the results before the window closes.
        QTest::mouseDClick(testo->viewport(), Qt::LeftButton);
        chiudi(f);
    });
    comando(u"Ricerca1"_s);

    const QString anno = QString::number(cashbook::statoContoAttivo().AnnoAttivo);
    EXPECT_EQ(titolo,
              u"Ricerca dal 01/01/"_s + anno + u" al 31/12/"_s + anno + u" sul conto Cassa"_s);
    EXPECT_EQ(annotazioni, (QStringList{v1, v3}));
    EXPECT_EQ(conteggio, u"Trovate 2 reg."_s);
    // An empty "Max N.doc": the numbers up to the count of result rows.
    const QString attesa =
        u"Risultati del controllo\n- Numeri documento da controllare: da 1 a 2\n"
        u"- Errore >>> Numero documento 2 assente (V2A"_s +
        aa + u")\n- - - Fine - - - "_s;
    EXPECT_EQ(risultati, attesa);
    // The double click keeps the results in the temporary folder and shows them.
    QFile salvati(base::PercorsoTmp(u"Risultati.tmp"_s));
    ASSERT_TRUE(salvati.open(QIODevice::ReadOnly)) << salvati.fileName().toStdString();
    EXPECT_EQ(QString::fromLatin1(salvati.readAll()).replace(u"\r\n"_s, u"\n"_s), attesa + u'\n');
    EXPECT_EQ(altre, QStringList{u"Help"_s}) << altre.join(u" | "_s).toStdString();
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
}

// A right click copies from the current cell into the criteria, whatever cell lies under the
// pointer. It moves neither the current cell nor the code offered for removal.
TEST_F(RicercaProgramma, Issue100_ARightClickCopiesFromTheCurrentCellAndMovesNothing)
{
    movimenti(2, {{3, 10, u"riga uno"_s, u"E0001"_s},
                  {4, 7, u"riga due"_s, u"U0001"_s},
                  {5, 30, u"riga tre"_s, u"E0001"_s}});
    using analysis::ColAnnotazione;
    using analysis::ColCodice;
    using analysis::ColData;
    // Rows count from 1; punto subtracts one for the table.
    struct Caso {
        int riga, colonna;          ///< the current cell, chosen with a left click
        int rigaClic, colonnaClic;  ///< the cell under the right click
        QString codice, annotazione;
    };
    // A current date cell copies nothing. A current code cell on row 1 copies E0001, and a current
    // annotation on row 2 copies "riga due".
    const std::vector<Caso> casi{
        {1, ColData, 3, ColCodice, QString(), QString()},
        {1, ColCodice, 2, ColAnnotazione, u"E0001"_s, QString()},
        {2, ColAnnotazione, 1, ColCodice, QString(), u"riga due"_s},
    };
    quandoAperta(u"FormpRicerc"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpRicerc&>(w);
        QTest::keyClicks(figlio<QLineEdit>(f, u"Edit3"_s), u"riga"_s);
        QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn1"_s), Qt::LeftButton);
        ASSERT_EQ(f.conteggio(), 3);
        QTableWidget* g = f.griglia();
        const auto punto = [g](int riga, int colonna) {
            return g->visualRect(g->model()->index(riga - 1, colonna)).center();
        };
        for (const Caso& c : casi) {
            // Row and column packed into one number for the trace.
            SCOPED_TRACE(c.riga * 10 + c.colonna);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto(c.riga, c.colonna));
            const QString elimina = figlio<QLineEdit>(f, u"Edit_ElCod"_s)->text();
            // Both criteria are emptied first, so any text found after the right click came from
            // it.
            figlio<QLineEdit>(f, u"Edit1"_s)->clear();
            figlio<QLineEdit>(f, u"Edit3"_s)->clear();
            QTest::mouseClick(g->viewport(), Qt::RightButton, {}, punto(c.rigaClic, c.colonnaClic));
            EXPECT_EQ(figlio<QLineEdit>(f, u"Edit1"_s)->text(), c.codice);
            EXPECT_EQ(figlio<QLineEdit>(f, u"Edit3"_s)->text(), c.annotazione);
            EXPECT_EQ(g->currentRow() + 1, c.riga);
            EXPECT_EQ(g->currentColumn(), c.colonna);
            EXPECT_EQ(figlio<QLineEdit>(f, u"Edit_ElCod"_s)->text(), elimina);
        }
        chiudi(f);
    });
    comando(u"Ricerca1"_s);
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
}

// The marks' column is as narrow as it is designed, not widened to Qt's least section width.
TEST_F(RicercaProgramma, Issue100_TheMarksColumnIsThreePixelsWide)
{
    movimenti(2, {{3, 10, u"riga uno"_s, u"E0001"_s}});
    int larghezza = -1;
    quandoAperta(u"FormpRicerc"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpRicerc&>(w);
        QTest::keyClicks(figlio<QLineEdit>(f, u"Edit3"_s), u"riga"_s);
        QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn1"_s), Qt::LeftButton);
        // Column 9 is read after a search has filled the grid.
        larghezza = f.griglia()->columnWidth(9);
        chiudi(f);
    });
    comando(u"Ricerca1"_s);
    EXPECT_EQ(larghezza, 3);
}

TEST_F(RicercaProgramma, Issue100_AScratchFileThatCannotBeWrittenGivesTheBareMessage)
{
    movimenti(2, {{3, 10, u"riga uno"_s, u"E0001"_s}, {4, 7, u"riga due"_s, u"U0001"_s}});
    // A folder where the scratch file should be: neither a rewrite nor an append can write it.
    ASSERT_TRUE(QDir().mkpath(cashbook::NomeFileAppuntiScheda()));
    // Copy all, copy row, append all and append row each meet the folder, and must each give the
    // same single message.
    const QStringList pulsanti{u"Button_copyAll"_s, u"Button_copyRiga"_s, u"Button_AggAll"_s,
                               u"Button_AggRiga"_s};
    QList<QStringList> messaggi;
    QStringList suggerimenti;
    quandoAperta(u"FormpRicerc"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpRicerc&>(w);
        QTest::keyClicks(figlio<QLineEdit>(f, u"Edit3"_s), u"riga"_s);
        QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn1"_s), Qt::LeftButton);
        // A result row is made current so the row buttons have something to copy.
        f.griglia()->setCurrentCell(0, 0);
        for (const QString& nome : pulsanti) {
            presenter.clear();
            base::statoMessaggi().UltimoErrore.clear();  // the same error is not shown twice in 3 s
            QTest::mouseClick(figlio<QPushButton>(f, nome), Qt::LeftButton);
            messaggi << presenter.texts();
        }
        chiudi(f);
    });
    comando(u"Ricerca1"_s);
    EXPECT_EQ(messaggi, QList<QStringList>(4, QStringList{u"Errore: Nel salvataggio scheda"_s}));
}

TEST_F(RicercaProgramma, Issue100_OnlyTheControlsWithAHintOfTheirOwnCarryOne)
{
    QStringList nomi;
    quandoAperta(u"FormpRicerc"_s, [&](QWidget& f) {
        nomi = conSuggerimento(f);
        chiudi(f);
    });
    comando(u"Ricerca1"_s);
    EXPECT_EQ(nomi, (QStringList{u"BitBtn4"_s, u"Button_Dupl"_s, u"Button_calc"_s, u"Edit1"_s,
                                 u"Edit_Ndoc"_s, u"Edit_Pref"_s, u"Edit_Suff"_s, u"JvXPButton5"_s,
                                 u"JvXPButton6"_s, u"RadioButton_Acqu"_s, u"RadioButton_Vend"_s,
                                 u"RichEdit1"_s, u"SpeedButton3"_s, u"SpeedButton4"_s}));
}

// "Convertire le descrizioni" changes the annotations the sheet shows; the search showed,
// printed and copied them as the file holds them.
// Issue 109: the number column followed the sheet's option only once a sheet had been opened
// in the run: a search opened first sized it as the code column.
TEST_F(RicercaProgramma, Issue109_TheNumberColumnFollowsTheOptionBeforeAnySheetOpens)
{
    // Both values of the option are tried. Each time the preferences are marked unread and the
    // sheet's own option is set the other way, so only ultima() can decide the width.
    for (const bool mostra : {true, false}) {
        SCOPED_TRACE(mostra);
        base::ultima().ColonnaNumProgrOk = mostra;
        cashbook::statoPreferenzeScheda().lette = false;
        cashbook::statoScheda().opzioni.ColonnaNumProgrOk = !mostra;
        int numero = 0, codice = 0, larghezza = 0;
        quandoAperta(u"FormpRicerc"_s, [&](QWidget& w) {
            auto& f = static_cast<analysis::ui::TFormpRicerc&>(w);
            f.resize(900, 600);
            QCoreApplication::processEvents();
            // Column 6 is the number column and column 1 the code column.
            numero = f.griglia()->columnWidth(6);
            codice = f.griglia()->columnWidth(1);
            larghezza = f.griglia()->viewport()->width();
            chiudi(f);
        });
        comando(u"Ricerca1"_s);
        if (mostra) {
            // Shown, the number column takes about 9% of the viewport, within one pixel: 90 of 1
            // 000. Hidden, it is exactly as wide as the code column.
            EXPECT_NEAR(numero, 0.09 * larghezza, 1.0) << codice << " " << larghezza;
        } else {
            EXPECT_EQ(numero, codice) << larghezza;
        }
    }
}

TEST_F(RicercaProgramma, Issue108_AnnotationsAreShownAndCopiedAsTheSheetShowsThem)
{
    // One January movement written in lower case.
    movimenti(1, {{3, 10, u"incasso vendite gennaio"_s, u"E0001"_s}});
    struct Caso {
        int conversione;  ///< ConvDescrizioni
        QString annotazione;
    };
    // ConvDescrizioni 0 gives capitals, 1 the text unchanged, and 2 capitalised words.
    const std::vector<Caso> casi{
        {0, u"INCASSO VENDITE GENNAIO"_s},
        {1, u"incasso vendite gennaio"_s},
        {2, u"Incasso Vendite Gennaio"_s},
    };
    const QString mese = cashbook::NomeFileMese(1, cashbook::statoContoAttivo().AnnoAttivo);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.conversione);
        base::impostazioni().ConvDescrizioni = c.conversione;
        // The sheet's own reading under the setting is checked first, as the reference for the
        // search.
        const cashbook::LetturaMese scheda = cashbook::leggiMese(mese);
        ASSERT_EQ(scheda.movimenti.size(), 1u);
        EXPECT_EQ(scheda.movimenti[0].annotation, c.annotazione) << "the sheet's reading";
        QStringList annotazioni;
        quandoAperta(u"FormpRicerc"_s, [&](QWidget& w) {
            auto& f = static_cast<analysis::ui::TFormpRicerc&>(w);
            QTest::keyClicks(figlio<QLineEdit>(f, u"Edit3"_s), u"vendite"_s);
            QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn1"_s), Qt::LeftButton);
            annotazioni = colonna(f.griglia(), analysis::ColAnnotazione, 1);
            f.griglia()->setCurrentCell(0, 0);
            QTest::mouseClick(figlio<QPushButton>(f, u"Button_copyAll"_s), Qt::LeftButton);
            chiudi(f);
        });
        comando(u"Ricerca1"_s);
        EXPECT_EQ(annotazioni, QStringList{c.annotazione});
        QFile appunti(cashbook::NomeFileAppuntiScheda());
        ASSERT_TRUE(appunti.open(QIODevice::ReadOnly)) << appunti.fileName().toStdString();
        // The scratch file's third CR LF line holds the annotation.
        const QStringList righe = QString::fromLatin1(appunti.readAll()).split(u"\r\n"_s);
        ASSERT_GE(righe.size(), 4);
        EXPECT_EQ(righe[2], c.annotazione) << "the copy for the sheet";
    }
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
}

// A click on "dal ..." when it was already the choice took the choice off (neither "anno" nor
// "dal ..." stayed chosen) and put the year's period back over the dates typed. It stays the
// choice and keeps the dates; only a new choice of "dal ..." takes the year's period.
TEST_F(RicercaProgramma, Issue107_AClickOnDalAlreadyChosenKeepsTheDatesTyped)
{
    // Each step acts, then records both dates and whether "dal ..." alone is chosen.
    const int a = cashbook::statoContoAttivo().AnnoAttivo;
    const QDate dal(a, 3, 15);
    const QDate al(a, 5, 10);
    // The working date, which ends the period when "dal ..." is newly chosen.
    const QDate lavoro(base::statoDate().AnnoLavoro, base::statoDate().MeseLavoro,
                       base::statoDate().GiornoLavoro);
    struct Passo {
        const char* come;
        std::function<void(QWidget&)> azione;
        QDate dal, al;
    };
    // Builds a step that left-clicks the named radio button.
    const auto clic = [](const char* nome) {
        return [nome](QWidget& f) {
            QTest::mouseClick(f.findChild<QRadioButton*>(QString::fromLatin1(nome)),
                              Qt::LeftButton);
        };
    };
    // Clicking "dal ..." again, or pressing Space on it, keeps the typed dates. Choosing "anno"
    // and then "dal ..." resets them to 1 January and the working date.
    const std::vector<Passo> passi{
        {"dal ... chosen", clic("RadioButton_dal"), QDate(a, 1, 1), lavoro},
        {"dates typed",
         [&](QWidget& f) {
             f.findChild<QDateEdit*>(u"DateTimePicker_dal"_s)->setDate(dal);
             f.findChild<QDateEdit*>(u"DateTimePicker_al"_s)->setDate(al);
         },
         dal, al},
        {"dal ... clicked again", clic("RadioButton_dal"), dal, al},
        {"dal ... pressed with Space",
         [](QWidget& f) {
             auto* r = f.findChild<QRadioButton*>(u"RadioButton_dal"_s);
             r->setFocus();
             QTest::keyClick(r, Qt::Key_Space);
         },
         dal, al},
        {"anno, then dal ... again",
         [](QWidget& f) {
             QTest::mouseClick(f.findChild<QRadioButton*>(u"RadioButton_anno"_s), Qt::LeftButton);
             QTest::mouseClick(f.findChild<QRadioButton*>(u"RadioButton_dal"_s), Qt::LeftButton);
         },
         QDate(a, 1, 1), lavoro},
    };
    std::vector<std::pair<QDate, QDate>> visti;
    std::vector<bool> scelto;
    quandoAperta(u"FormpRicerc"_s, [&](QWidget& f) {
        QApplication::setActiveWindow(&f);
        for (const Passo& p : passi) {
            p.azione(f);
            visti.emplace_back(f.findChild<QDateEdit*>(u"DateTimePicker_dal"_s)->date(),
                               f.findChild<QDateEdit*>(u"DateTimePicker_al"_s)->date());
            scelto.push_back(f.findChild<QRadioButton*>(u"RadioButton_dal"_s)->isChecked() &&
                             !f.findChild<QRadioButton*>(u"RadioButton_anno"_s)->isChecked());
        }
        chiudi(f);
    });
    comando(u"Ricerca1"_s);
    ASSERT_EQ(visti.size(), passi.size());
    for (std::size_t i = 0; i < passi.size(); ++i) {
        SCOPED_TRACE(passi[i].come);
        EXPECT_EQ(visti[i].first, passi[i].dal);
        EXPECT_EQ(visti[i].second, passi[i].al);
        EXPECT_TRUE(scelto[i]) << "\"dal ...\" is the choice";
    }
}

// A text that is no number in "N.Prog.", "Max N.doc" or the "Somma riga" field was said and
// then read as 0: a search for number 0 replaced the result, a check ran up to the count of
// rows, the row was added to 0 over the text. Each is said and nothing else happens; the text
// stays as typed.
TEST_F(RicercaProgramma, Issue107_ATextThatIsNoNumberIsSaidAndActsAsNothing)
{
    const QString aa = QString::number(base::statoDate().AnnoLavoro % 100).rightJustified(2, u'0');
    movimenti(2, {{3, 10, u"Fattura (V1A"_s + aa + u')', u"E0001"_s},
                  {4, 7, u"Fattura spese"_s, u"U0001"_s}});
    struct Caso {
        const char* nome;
        const char* campo;  ///< the field typed into
        std::function<void(QWidget&)> comando;
        QString risultati;  ///< the check's results box afterwards
    };
    // Each case puts "1x" in one field and runs the action that reads it: the search, the check,
    // or a row click with the sum on.
    const std::vector<Caso> casi{
        {"N.Prog. and Ricerca", "Edit_np",
         [](QWidget& f) {
             QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
         },
         QString()},
        {"Max N.doc and Controlla", "Edit_Ndoc",
         [](QWidget& f) {
             QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn6"_s), Qt::LeftButton);
         },
         u"Risultati del controllo"_s},
        {"Somma riga and a row clicked", "Edit_Somma",
         [](QWidget& f) {
             f.findChild<QCheckBox*>(u"CheckBox_Somma"_s)->setChecked(true);
             auto* g = f.findChild<QTableWidget*>(u"JvSg"_s);
             QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                               g->visualRect(g->model()->index(0, 3)).center());
         },
         QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QStringList prima;
        QStringList dopo;
        QString campo;
        QString risultati;
        QStringList messaggi;
        quandoAperta(u"FormpRicerc"_s, [&](QWidget& w) {
            auto& f = static_cast<analysis::ui::TFormpRicerc&>(w);
            QApplication::setActiveWindow(&f);
            QTest::keyClicks(figlio<QLineEdit>(f, u"Edit3"_s), u"fattura"_s);
            QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn1"_s), Qt::LeftButton);
            figlio<QCheckBox>(f, u"CheckBox_Cntr"_s)->click();
            figlio<QRadioButton>(f, u"RadioButton_Vend"_s)->click();
            // The state before: the two annotations, the marks in column 9, and the count label.
            prima = colonna(f.griglia(), analysis::ColAnnotazione, 2) + colonna(f.griglia(), 9, 2)
                    << figlio<QLabel>(f, u"Label4"_s)->text();
            auto* e = figlio<QLineEdit>(f, QString::fromLatin1(c.campo));
            e->setText(u"1x"_s);
            presenter.clear();
            base::statoMessaggi().UltimoErrore.clear();  // the same error is not shown twice in 3 s
            c.comando(f);
            messaggi = presenter.texts();
            dopo = colonna(f.griglia(), analysis::ColAnnotazione, 2) + colonna(f.griglia(), 9, 2)
                   << figlio<QLabel>(f, u"Label4"_s)->text();
            campo = e->text();
            risultati = figlio<QTextEdit>(f, u"RichEdit1"_s)->toPlainText();
            chiudi(f);
        });
        comando(u"Ricerca1"_s);
        EXPECT_EQ(messaggi, QStringList{u"Errore: Valore numerico errato (1x)"_s});
        EXPECT_EQ(dopo, prima) << "the result and its marks stay";
        EXPECT_EQ(campo, u"1x"_s);
        // After the check the results box keeps only its heading; the other actions leave it
        // empty.
        EXPECT_EQ(risultati, c.risultati);
    }
}

// "Riga" and "+Riga" on the "Totale" or "Saldo" row wrote a movement that does not exist, dated
// the working day, for the sheet to paste; on an empty row below them "Riga" emptied the scratch
// file. Those rows are no registrations: the copy leaves the file as it is and says nothing.
TEST_F(RicercaProgramma, Issue109_RigaOnTheTotalsOrAnEmptyRowCopiesNothing)
{
    movimenti(2, {{3, 10, u"riga uno"_s, u"E0001"_s}, {4, 7, u"riga due"_s, u"U0001"_s}});
    const QString appunti = cashbook::NomeFileAppuntiScheda();
    // A known movement dated 9/1/2020 fills the scratch file before each copy, so any write would
    // show.
    const QByteArray prima = cashbook::formatMovement(base::ChiaveData(9, 1, 2020), 55,
                                                      u"copiata prima"_s, u"U0001"_s, 9);
    struct Caso {
        const char* riga;
        int scarto;  ///< the current row past the last result row
    };
    // scarto 1 is the Totale row, 2 the Saldo row, and 3 the empty row after them.
    const std::vector<Caso> casi{{"Totale", 1}, {"Saldo", 2}, {"empty", 3}};
    const QStringList pulsanti{u"Button_copyRiga"_s, u"Button_AggRiga"_s};
    QStringList annotazioni;
    QStringList contenuti;
    QByteArray rigaUno;
    quandoAperta(u"FormpRicerc"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpRicerc&>(w);
        QTest::keyClicks(figlio<QLineEdit>(f, u"Edit3"_s), u"riga"_s);
        QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn1"_s), Qt::LeftButton);
        ASSERT_EQ(f.conteggio(), 2);
        QTableWidget* g = f.griglia();
        for (const Caso& c : casi)
            for (const QString& nome : pulsanti) {
                SCOPED_TRACE(std::string(c.riga) + " " + nome.toStdString());
                testsupport::writeBytes(appunti, prima);
                // Table row conteggio + scarto - 1: with two results, rows 2, 3 and 4 hold Totale,
                // Saldo and nothing.
                const QRect cella = g->visualRect(
                    g->model()->index(f.conteggio() + c.scarto - 1, analysis::ColAnnotazione));
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cella.center());
                ASSERT_EQ(g->currentRow() + 1, f.conteggio() + c.scarto);
                // The clicked row's annotation is colonna's last entry.
                annotazioni << colonna(g, analysis::ColAnnotazione, g->currentRow() + 1).last();
                QTest::mouseClick(figlio<QPushButton>(f, nome), Qt::LeftButton);
                contenuti << QString::fromLatin1(testsupport::readBytes(appunti));
            }
        // A result row is still copied.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(0, analysis::ColAnnotazione)).center());
        QTest::mouseClick(figlio<QPushButton>(f, u"Button_copyRiga"_s), Qt::LeftButton);
        rigaUno = testsupport::readBytes(appunti);
        chiudi(f);
    });
    comando(u"Ricerca1"_s);
    EXPECT_EQ(annotazioni, (QStringList{u"Totale"_s, u"Totale"_s, u"Saldo"_s, u"Saldo"_s, QString(),
                                        QString()}));
    EXPECT_EQ(contenuti, QStringList(6, QString::fromLatin1(prima)));
    const int anno = cashbook::statoContoAttivo().AnnoAttivo;
    // The first result is copied as movement 1 on 3 February of the active year.
    EXPECT_EQ(rigaUno, cashbook::formatMovement(base::ChiaveData(3, 2, anno), 10, u"riga uno"_s,
                                                u"E0001"_s, 1));
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
}

// With no column of "Dati da stampare" ticked, "PDF ->" wrote a blank PDF and said it was
// created, and the empty choice was kept for every later print of the search. A PDF is made
// with the columns ticked, and the dialog comes back with them; with none ticked nothing is
// asked or written and it is said; the next print opens with the columns last printed.
TEST_F(RicercaProgramma, Issue109_APrintWithNoColumnIsRefusedAndNotKept)
{
    // Skipped without pdftotext, which is needed to read the written PDF back as text.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    movimenti(2, {{3, 10, u"riga uno"_s, u"E0001"_s}, {4, 7, u"riga due"_s, u"U0001"_s}});
    // Tabular printing is chosen before the window opens.
    base::ultima().ModoStampaTabellare = true;
    QTemporaryDir cartella;
    QStringList pdf;  // the names asked for
    // Each name asked for is a fresh ricercaN.pdf in a temporary folder, recorded in order.
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile&) {
        pdf << cartella.filePath(u"ricerca%1.pdf"_s.arg(pdf.size() + 1));
        return pdf.last();
    };
    // SpunteInTesto gives the ticks of "Dati da stampare" as text, one S or N per column.
    const auto spunte = [](QWidget& d) {
        return report::ui::SpunteInTesto(figlio<QListWidget>(d, u"CheckListBox1"_s));
    };
    QStringList viste;  // the ticks of "Dati da stampare" at each showing of the dialog
    QStringList messaggi;
    quandoAperta(u"FormpRicerc"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpRicerc&>(w);
        QTest::keyClicks(figlio<QLineEdit>(f, u"Edit3"_s), u"riga"_s);
        QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn1"_s), Qt::LeftButton);
        // Handlers are nested, each registered before the click that opens the next dialog. The
        // first showing makes a PDF and the dialog comes back. All columns are unticked and PDF is
        // pressed again, which is refused and shows the dialog with none ticked, and that showing
        // is closed.
        quandoAperta(u"FormAntStGrf"_s, [&](QWidget& d) {
            viste << spunte(d);
            quandoAperta(u"FormAntStGrf"_s, [&](QWidget& d2) {
                viste << spunte(d2);
                quandoAperta(u"FormAntStGrf"_s, [&](QWidget& d3) {
                    messaggi = presenter.texts();
                    viste << spunte(d3);
                    figlio<QPushButton>(d3, u"BitBtn_Chiudi"_s)->click();
                });
                figlio<QPushButton>(d2, u"CheckListBox1_Nessuno"_s)->click();
                presenter.clear();
                figlio<QPushButton>(d2, u"BitBtn_Pdf"_s)->click();
            });
            figlio<QPushButton>(d, u"BitBtn_Pdf"_s)->click();
        });
        QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn2"_s), Qt::LeftButton);
        // The second print must open with the columns last printed: all of them.
        quandoAperta(u"FormAntStGrf"_s, [&](QWidget& d) {
            viste << spunte(d);
            figlio<QPushButton>(d, u"BitBtn_Chiudi"_s)->click();
        });
        QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn2"_s), Qt::LeftButton);
        chiudi(f);
    });
    comando(u"Ricerca1"_s);
    ASSERT_EQ(viste.size(), 4);
    const QString tutte(viste[0].size(), u'S');
    EXPECT_EQ(viste, (QStringList{tutte, tutte, QString(tutte.size(), u'N'), tutte}));
    EXPECT_EQ(messaggi, QStringList{u"Errore: Nessuna colonna da stampare"_s});
    EXPECT_TRUE(base::ultima().ColonneStampaRicerca.contains(u'S'))
        << base::ultima().ColonneStampaRicerca.toStdString();
    // Only the first PDF asked for a name, and no second file exists.
    ASSERT_EQ(pdf.size(), 1) << "no name is asked without a column";
    EXPECT_FALSE(QFile::exists(cartella.filePath(u"ricerca2.pdf"_s)));
    QProcess p;
    // -layout keeps the columns on their lines, and "-" sends the text to standard output.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf[0], u"-"_s});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString testo = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(testo.contains(u"riga uno"_s)) << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"Annotazione"_s)) << testo.toStdString();
}

}  // namespace

// A configuration loaded with an account beyond the list left "sul conto" with no account
// chosen; "Ricerca" then set the caption to that choice and left the last search's results
// under it, without a word. The search is refused with its reason, and the caption keeps
// naming the results shown.
TEST_F(RicercaProgramma, Issue108_WithNoAccountChosenTheSearchSaysSoAndKeepsCaptionAndResults)
{
    // A February invoice and an expense; the search for "fattura" finds one row.
    movimenti(2, {{3, 10, u"Fattura 1"_s, u"E0001"_s}, {4, 7, u"Spese"_s, u"U0001"_s}});
    QString titoloPrima;
    QString titoloDopo;
    QStringList prima;
    QStringList dopo;
    QStringList messaggi;
    int indice = 0;
    quandoAperta(u"FormpRicerc"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpRicerc&>(w);
        QApplication::setActiveWindow(&f);
        QTest::keyClicks(figlio<QLineEdit>(f, u"Edit3"_s), u"fattura"_s);
        QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn1"_s), Qt::LeftButton);
        titoloPrima = f.windowTitle();
        prima = colonna(f.griglia(), analysis::ColAnnotazione, 1)
                << figlio<QLabel>(f, u"Label4"_s)->text();
        analysis::ConfigurazioneRicerca c = f.configurazione();
        // An account index of 99 leaves the combo box with no account chosen.
        c.indiceConto = 99;
        f.applica(c);
        indice = figlio<QComboBox>(f, u"ComboBox1"_s)->currentIndex();
        presenter.clear();
        // The second search must be refused with its reason, keeping both the caption and the
        // previous result.
        QTest::mouseClick(figlio<QPushButton>(f, u"BitBtn1"_s), Qt::LeftButton);
        messaggi = presenter.texts();
        titoloDopo = f.windowTitle();
        dopo = colonna(f.griglia(), analysis::ColAnnotazione, 1)
               << figlio<QLabel>(f, u"Label4"_s)->text();
        chiudi(f);
    });
    comando(u"Ricerca1"_s);
    EXPECT_EQ(indice, -1);
    EXPECT_EQ(prima, (QStringList{u"Fattura 1"_s, u"Trovate 1 reg."_s}));
    EXPECT_EQ(messaggi, QStringList{u"Errore: Nessun conto scelto"_s});
    EXPECT_EQ(titoloDopo, titoloPrima);
    EXPECT_EQ(dopo, prima);
}

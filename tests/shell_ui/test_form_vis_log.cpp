/*
 * Tests the log viewer TFormVisLog opened by VisualizzaLog, and the log viewer and text editor
 * opened by the access dialog's services. The fixture writes a four-line log with one blank line,
 * mixed case and one line with an extra field. Each test queues its checks on the modal dialog,
 * which quandoApertoVisLog then closes so the blocking call returns. The checks cover the grid
 * columns and rows, the search count in Label1 and the print hook.
 */
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/form_agg.h"
#include "shell/ui/form_dati_password.h"
#include "shell/ui/form_vis_log.h"
#include "shell/ui/installa.h"
#include "support/control.h"
#include "support/file_bytes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

// Generic over the dialog class so the same helper serves both TFormVisLog and TFormAgg. The
// dialog is closed after the action so the opening call can return.
template <class F>
void quandoApertoVisLog(std::function<void(F*)> azione)
{
    QTimer::singleShot(0, [azione] {
        auto* f = qobject_cast<F*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        azione(f);
        f->close();
    });
}

QStringList colonna(const QTableWidget* g, int c, int righe)
{
    QStringList testi;
    for (int r = 0; r < righe; ++r)
        testi << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return testi;
}

QStringList titoli(const QTableWidget* g)
{
    QStringList testi;
    for (int c = 0; c < g->columnCount(); ++c)
        testi << g->horizontalHeaderItem(c)->text();
    return testi;
}

class FormVisLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        m_log = m_dir.filePath(u"ArdoLog.dat"_s);
        testsupport::writeBytes(m_log,
                                "01/02/2024|ROSSI|Inizio\r\n"
                                "\r\n"
                                "02/02/2023|Bianchi|Rossi 2023\r\n"
                                "03/02/2024|Verdi|Fine|oltre\r\n");
    }
    void TearDown() override { platform::resetAllState(); }

    QTemporaryDir m_dir;
    QString m_log;
    base::RecordingPresenter m_presenter;
    base::ScopedPresenter m_guardia{&m_presenter};
};

// Titles add an "N." column in front. The blank line gives no row, so three rows are numbered 1 to
// 3, and the fourth line's extra field "oltre" is dropped.
TEST_F(FormVisLog, FieldsFillTheColumnsAndTheSearchCombinesTheTexts)
{
    quandoApertoVisLog<TFormVisLog>([](TFormVisLog* f) {
        auto* griglia = control<QTableWidget>(f, "StringGrid1_Vis");
        auto* trovati = control<QLabel>(f, "Label1");
        EXPECT_EQ(f->windowTitle(), u"File Accessi"_s);
        EXPECT_EQ(titoli(griglia), (QStringList{u"N."_s, u"Data"_s, u"Utente"_s, u"Evento"_s}));
        // A short log gets 301 grid rows; the long log below gets 302.
        EXPECT_EQ(f->righeGriglia(), 301);
        EXPECT_EQ(colonna(griglia, 0, 4), (QStringList{u"1"_s, u"2"_s, u"3"_s, QString()}));
        EXPECT_EQ(colonna(griglia, 3, 3), (QStringList{u"Inizio"_s, u"Rossi 2023"_s, u"Fine"_s}));
        EXPECT_EQ(trovati->text(), u"Tovati 3"_s);

        // "and": one cell must hold both texts; typed in lower case.
        auto* cerca1 = control<QLineEdit>(f, "Edit_Cerca1");
        auto* cerca2 = control<QLineEdit>(f, "Edit_Cerca2");
        QTest::keyClicks(cerca1, u"rossi"_s);
        QTest::keyClicks(cerca2, u"2023"_s);
        QTest::keyClick(cerca2, Qt::Key_Return);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(colonna(griglia, 0, 2), (QStringList{u"2"_s, QString()}));
        EXPECT_EQ(trovati->text(), u"Tovati 1"_s);

        control<QRadioButton>(f, "RadioButton2")->click();
        control<QPushButton>(f, "Button_Ric")->click();
        EXPECT_EQ(colonna(griglia, 0, 3), (QStringList{u"1"_s, u"2"_s, QString()}));
        EXPECT_EQ(trovati->text(), u"Tovati 2"_s);

        // JvXPButton1 brings back all three lines.
        control<QPushButton>(f, "JvXPButton1")->click();
        EXPECT_EQ(trovati->text(), u"Tovati 3"_s);
        EXPECT_FALSE(control<QPushButton>(f, "JvXPButton2")->isVisibleTo(f));
    });
    VisualizzaLog(u"File Accessi"_s, m_log, QString(), u"Data|Utente|Evento"_s, false);
}

// A search text given to VisualizzaLog is trimmed, put in upper case and run at once: "  verdi "
// becomes VERDI and finds one line.
TEST_F(FormVisLog, OpenersSearchTextRunsAtOnceTrimmedInUpperCase)
{
    QString cerca;
    QString trovati;
    quandoApertoVisLog<TFormVisLog>([&](TFormVisLog* f) {
        cerca = control<QLineEdit>(f, "Edit_Cerca1")->text();
        trovati = control<QLabel>(f, "Label1")->text();
    });
    VisualizzaLog(u"Storico"_s, m_log, u"  verdi "_s, u"Data|Utente|Evento"_s, false);
    EXPECT_EQ(cerca, u"VERDI"_s);
    EXPECT_EQ(trovati, u"Tovati 1"_s);
}

// A missing file still builds the header, "N." plus one empty title for the empty title string,
// and counts 0.
TEST_F(FormVisLog, MissingFileLeavesTheTitlesAndCountsNothing)
{
    QStringList intestazioni;
    QString trovati;
    quandoApertoVisLog<TFormVisLog>([&](TFormVisLog* f) {
        intestazioni = titoli(control<QTableWidget>(f, "StringGrid1_Vis"));
        trovati = control<QLabel>(f, "Label1")->text();
    });
    VisualizzaLog(u"File Accessi"_s, m_dir.filePath(u"manca.dat"_s), QString(), QString(), false);
    EXPECT_EQ(intestazioni, (QStringList{u"N."_s, QString()}));
    EXPECT_EQ(trovati, u"Tovati 0"_s);
}

// 271 lines give 302 grid rows, and the last line is row 271.
TEST_F(FormVisLog, LongLogKeepsThirtySpareRowsAndTwoColumnsFillTheWidth)
{
    QByteArray righe;
    for (int i = 1; i <= 271; ++i)
        righe += "riga " + QByteArray::number(i) + "\r\n";
    testsupport::writeBytes(m_log, righe);
    quandoApertoVisLog<TFormVisLog>([](TFormVisLog* f) {
        auto* griglia = control<QTableWidget>(f, "StringGrid1_Vis");
        EXPECT_EQ(f->righeGriglia(), 302);
        EXPECT_EQ(f->ultimaRiga(), 271);
        // With two columns, column 1 fills what is left of the client width after column 0, less
        // 16.
        EXPECT_EQ(larghezzaColonna(griglia, 1),
                  larghezzaClientGriglia(griglia) - larghezzaColonna(griglia, 0) - 16);
        // The end of the log is in view.
        EXPECT_EQ(griglia->currentRow(), 271 - 3 - 1);
    });
    VisualizzaLog(u"Log"_s, m_log, QString(), QString(), false);
}

TEST_F(FormVisLog, PrintHandsTheFoundRowsToTheReportOutput)
{
    // The first opening only checks that printing is off before any search.
    quandoApertoVisLog<TFormVisLog>(
        [](TFormVisLog* f) { EXPECT_FALSE(control<QPushButton>(f, "BitBtn3")->isEnabled()); });
    VisualizzaLog(u"Log"_s, m_log, QString(), u"Data|Utente|Evento"_s, false);

    QStringList stampe;
    // The hook stands in for printing. It records its arguments and writes SSSN into the column
    // string, which must end up in ColonneStampaLog.
    serviziVisLog().stampaGriglia = [&](QTableWidget*, int numero, int ultimaColonna,
                                        int ultimaRiga, const QList<int>& sinistra,
                                        QString& colonne, const QString& titolo) {
        stampe << QString::number(numero) << QString::number(ultimaColonna)
               << QString::number(ultimaRiga) << QString::number(sinistra.size()) << titolo;
        colonne = u"SSSN"_s;
    };
    quandoApertoVisLog<TFormVisLog>([](TFormVisLog* f) {
        QTest::keyClicks(control<QLineEdit>(f, "Edit_Cerca1"), u"2024"_s);
        control<QPushButton>(f, "Button_Ric")->click();
        control<QPushButton>(f, "BitBtn3")->click();
    });
    VisualizzaLog(u"Log"_s, m_log, QString(), u"Data|Utente|Evento"_s, false);
    ASSERT_EQ(stampe.size(), 5);
    EXPECT_EQ(stampe.mid(0, 4), (QStringList{u"37"_s, u"3"_s, u"2"_s, u"6"_s}));
    EXPECT_TRUE(stampe[4].endsWith(u"Log"_s));
    EXPECT_EQ(statoVisLog().ColonneStampaLog, u"SSSN"_s);
}

TEST_F(FormVisLog, AccessDialogButtonsOpenTheLogViewerAndTheTextEditor)
{
    // installaVisualizzatori() sets up serviziFinestreAccessi, whose two calls open the viewer and
    // the editor on the same file.
    installaVisualizzatori();
    QString titolo;
    int colonne = 0;
    QStringList ultima;
    quandoApertoVisLog<TFormVisLog>([&](TFormVisLog* f) {
        titolo = f->windowTitle();
        auto* griglia = control<QTableWidget>(f, "StringGrid1_Vis");
        colonne = griglia->columnCount();
        for (int c = 0; c < colonne; ++c)
            ultima << griglia->item(2, c)->text();
    });
    serviziFinestreAccessi().visualizzaFile(m_log, u"File Accessi"_s);
    EXPECT_EQ(titolo, u"File Accessi"_s);
    // The access log comes without titles: every field of its lines has a column.
    EXPECT_EQ(colonne, 5);
    EXPECT_EQ(ultima, (QStringList{u"3"_s, u"03/02/2024"_s, u"Verdi"_s, u"Fine"_s, u"oltre"_s}));

    bool modificabile = false;
    quandoApertoVisLog<TFormAgg>([&](TFormAgg* f) {
        titolo = f->windowTitle();
        // The editor counts as able to edit only if the memo is writable and the save button is
        // visible.
        modificabile = !control<QPlainTextEdit>(f, "Memo1")->isReadOnly() &&
                       control<QPushButton>(f, "BitBtn2_Sav")->isVisibleTo(f);
    });
    serviziFinestreAccessi().modificaFile(m_log, u"File Accessi"_s);
    EXPECT_EQ(titolo, u"File Accessi"_s);
    EXPECT_TRUE(modificabile);
}

}  // namespace

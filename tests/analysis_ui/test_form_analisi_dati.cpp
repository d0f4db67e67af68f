/*
 * Drives the analysis window through its named controls and checks the grid, titles, files and
 * messages each action leaves. FormAnalisiTest writes month files for two accounts and opens the
 * window directly, reading rows through riga and closing modal windows with ChiudiModali.
 * FormAnalisiProgramma starts the program instead, issues menu commands and acts inside each
 * window from quandoAperta callbacks, which are registered before the command that opens the
 * window. SetUp clears the kept options and the analysis state, so each FormAnalisiTest starts on
 * the default by-month entries analysis.
 */
#include "analysis/analisi_fixture.h"
#include "analysis/configurazione_analisi.h"
#include "analysis/ui/form_analisi_dati.h"
#include "analysis_ui/programma_analisi.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/ultima.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/ui/form_psccmov.h"
#include "report/anteprima.h"
#include "report/configurazioni.h"
#include "report/ui/griglia_widget.h"
#include "shell/accessi.h"
#include "shell/posizione_finestre.h"
#include "shell/utenti.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/tab_order.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Joins the first five cells of a grid row with bars, through a GrigliaWidget view of the table,
// matching the five columns of the heading row.
QString riga(QTableWidget* t, int r)
{
    report::ui::GrigliaWidget g(t);
    QStringList celle;
    for (int c = 0; c < 5; ++c)
        celle << g.cell(c, r);
    return celle.join(u'|');
}

class FormAnalisiTest : public analisitest::AnalisiTest {
protected:
    void SetUp() override
    {
        AnalisiTest::SetUp();
        // Kept options and analysis state outlast a window, so they are cleared so that each test
        // starts from the defaults.
        analysis::ui::memoriaAnalisi() = {};
        analysis::statoAnalisi() = {};
        // The window's temporary folder is placed inside the test directory and created.
        base::cartelle().CartellaTmp = m_dir.filePath(u"Altri/Tmp/"_s);
        QDir().mkpath(base::cartelle().CartellaTmp);
        // The active account gets 1000 and 60 in, 40 and 7 out: four movements in all. Account
        // 02's 200 is seen only when several accounts are chosen.
        mese(u"01"_s, 3, 2024, {{14, 3, 2024, 1000, u"E0011"}, {20, 3, 2024, 40, u"U0001"}});
        mese(u"01"_s, 5, 2024, {{10, 5, 2024, 60, u"E0012"}, {11, 5, 2024, 7, u"U0002"}});
        mese(u"02"_s, 4, 2024, {{1, 4, 2024, 200, u"E0011"}});
    }

    template <class T>
    static T* figlio(QWidget& f, const QString& nome)
    {
        // A missing child fails the test but still returns null, so callers that go on to use it,
        // like clic, assert first.
        T* w = f.findChild<T*>(nome);
        EXPECT_TRUE(w) << nome.toStdString();
        return w;
    }

    static void clic(QWidget& f, const QString& nome)
    {
        QAbstractButton* b = figlio<QAbstractButton>(f, nome);
        ASSERT_TRUE(b);
        b->click();
    }

    /// Closes each modal window that opens and keeps its object name.
    struct ChiudiModali {
        QStringList aperte;
        QTimer timer;
        // Every 10 ms closes whatever modal widget is active unless its name is resta, recording
        // the name. The default keeps the analysis window open while the windows it opens are
        // closed; an empty resta closes the analysis window too.
        explicit ChiudiModali(const QString& resta = u"FormpStat"_s)
        {
            timer.setInterval(10);
            QObject::connect(&timer, &QTimer::timeout, [this, resta] {
                if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() != resta) {
                    aperte << w->objectName();
                    w->close();
                }
            });
            timer.start();
        }
    };
};

TEST_F(FormAnalisiTest, OpensOnTheActiveYearAndRunsByMonth)
{
    analysis::ui::TFormpStat f;
    f.IniziaFinestraAnalisi();
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Analisi"_s);
    EXPECT_EQ(figlio<QSpinBox>(f, u"SpinEdit_Anno"_s)->value(), 2024);
    EXPECT_EQ(figlio<QDateEdit>(f, u"DateTimePicker_dal"_s)->date(), QDate(2024, 1, 1));
    EXPECT_EQ(figlio<QDateEdit>(f, u"DateTimePicker_al"_s)->date(), QDate(2024, 12, 31));
    // Before any run, the heading's first column is empty.
    EXPECT_EQ(riga(f.griglia(), 0), u"|Valore|%|Grafico|N."_s);
    EXPECT_TRUE(figlio<QRadioButton>(f, u"RadioGroup2_3"_s)->isChecked());

    clic(f, u"BitBtn3"_s);
    EXPECT_EQ(f.windowTitle(), u"Analisi dal 01/01/2024 al 31/12/2024"_s);
    EXPECT_EQ(figlio<QLineEdit>(f, u"Edit2"_s)->text(),
              u"Entrate x Mese dal 01/01/2024 al 31/12/2024"_s);
    // The count of movements read: the four of the active account.
    EXPECT_EQ(figlio<QLabel>(f, u"Label4"_s)->text(), u"4"_s);
    EXPECT_EQ(riga(f.griglia(), 0), u"Mese|Entrate|%|Grafico|N."_s);
    // 1000 of 1060 is 94.3% and 60 is 5.7%. The total row has no mark and no number.
    EXPECT_EQ(riga(f.griglia(), 1), u"Mar.2024|1 000,00|94,3%|Si|1"_s);
    EXPECT_EQ(riga(f.griglia(), 2), u"Mag.2024|60,00|5,7%|Si|2"_s);
    EXPECT_EQ(riga(f.griglia(), 3), u"-   Totale|1 060,00|100,0%||"_s);

    // Sorted by value upwards, then back to the analysis order.
    clic(f, u"RadioGroup5_1"_s);
    // Sorting upwards by value puts the 60 row first while the total stays last.
    figlio<QCheckBox>(f, u"CheckBox11"_s)->setChecked(true);
    clic(f, u"BitBtn4"_s);
    EXPECT_EQ(riga(f.griglia(), 1), u"Mag.2024|60,00|5,7%|Si|2"_s);
    EXPECT_EQ(riga(f.griglia(), 3), u"-   Totale|1 060,00|100,0%||"_s);
    clic(f, u"RadioGroup5_3"_s);
    // Back in the analysis order the upwards box is hidden, and Ordina1 restores the rows as the
    // run made them.
    EXPECT_TRUE(figlio<QCheckBox>(f, u"CheckBox11"_s)->isHidden());
    figlio<QAction>(f, u"Ordina1"_s)->trigger();
    EXPECT_EQ(riga(f.griglia(), 1), u"Mar.2024|1 000,00|94,3%|Si|1"_s);

    // A double click toggles a data row's mark and leaves the total row alone.
    f.JvSgDblClick(2);
    EXPECT_EQ(report::ui::GrigliaWidget(f.griglia()).cell(3, 2), u"No"_s);
    f.JvSgDblClick(2);
    EXPECT_EQ(report::ui::GrigliaWidget(f.griglia()).cell(3, 2), u"Si"_s);
    // Row 3 is the total row, so its mark cell stays empty.
    f.JvSgDblClick(3);
    EXPECT_EQ(report::ui::GrigliaWidget(f.griglia()).cell(3, 3), QString());

    // The threshold marks the small row "No".
    clic(f, u"RadioGroup5_3"_s);
    // With a 10% threshold, the 5.7% row is marked No and the 94.3% row stays Si.
    figlio<QLineEdit>(f, u"Edit_Perc"_s)->setText(u"10"_s);
    clic(f, u"BitBtn_Perc"_s);
    EXPECT_EQ(report::ui::GrigliaWidget(f.griglia()).cell(3, 1), u"Si"_s);
    EXPECT_EQ(report::ui::GrigliaWidget(f.griglia()).cell(3, 2), u"No"_s);
    clic(f, u"CheckBox_MaxDi"_s);
    EXPECT_EQ(figlio<QGroupBox>(f, u"GroupBox_perc"_s)->title(),
              u" Escludere i risultati con % maggiorinore di ... "_s);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

// The count shown sums every run of one opening of the window (as the table does with "Somma ai
// dati precedenti"); only a new opening starts it again from 0.
TEST_F(FormAnalisiTest, MovementCountGrowsWithEveryRunOfTheWindowAndRestartsOnOpening)
{
    {
        analysis::ui::TFormpStat f;
        f.IniziaFinestraAnalisi();
        f.show();
        // The count starts at 0 and adds each run's four movements: 4, then 8.
        EXPECT_EQ(figlio<QLabel>(f, u"Label4"_s)->text(), u"0"_s);
        clic(f, u"BitBtn3"_s);
        EXPECT_EQ(figlio<QLabel>(f, u"Label4"_s)->text(), u"4"_s);
        clic(f, u"BitBtn3"_s);
        EXPECT_EQ(figlio<QLabel>(f, u"Label4"_s)->text(), u"8"_s);
        // The table itself starts again at each run without "Somma ai dati precedenti".
        EXPECT_EQ(riga(f.griglia(), 3), u"-   Totale|1 060,00|100,0%||"_s);
        clic(f, u"BitBtn2"_s);
    }
    analysis::ui::TFormpStat g;
    g.IniziaFinestraAnalisi();
    g.show();
    // A new window starts its count from 0 again.
    EXPECT_EQ(figlio<QLabel>(g, u"Label4"_s)->text(), u"0"_s);
    clic(g, u"BitBtn3"_s);
    EXPECT_EQ(figlio<QLabel>(g, u"Label4"_s)->text(), u"4"_s);
}

TEST_F(FormAnalisiTest, OpensOnTheYearAndTabGoesDownTheDataPage)
{
    analysis::ui::TFormpStat f;
    f.IniziaFinestraAnalisi();
    f.show();
    QSpinBox* anno = figlio<QSpinBox>(f, u"SpinEdit_Anno"_s);
    // The window opens with the focus on the year.
    EXPECT_EQ(f.focusWidget(), anno);
    // Tab steps through the day, month and year of each date before it leaves it.
    EXPECT_EQ(testsupport::tabWalk(anno, 8),
              (std::vector<std::string>{
                  "ComboBox_Per", "DateTimePicker_dal", "DateTimePicker_dal", "DateTimePicker_dal",
                  "DateTimePicker_al", "DateTimePicker_al", "DateTimePicker_al", "RadioGroup2_0"}));
}

// The code's position boxes carry no hint of their own.
TEST_F(FormAnalisiTest, Issue100_TheCodePositionBoxesHaveNoHint)
{
    analysis::ui::TFormpStat f;
    f.IniziaFinestraAnalisi();
    for (const QString& nome :
         {u"CheckBox1"_s, u"CheckBox4"_s, u"CheckBox5"_s, u"CheckBox6"_s, u"CheckBox7"_s})
        EXPECT_TRUE(figlio<QCheckBox>(f, nome)->toolTip().isEmpty()) << nome.toStdString();
}

TEST_F(FormAnalisiTest, AccountsAndCodesFollowTheirChoices)
{
    analysis::ui::TFormpStat f;
    f.IniziaFinestraAnalisi();
    f.show();
    auto* lista = figlio<QListWidget>(f, u"CheckListBox1"_s);
    // Three accounts are listed, the single sheet last. The list stays hidden, and the active
    // account's name shows instead, until RadioButton3 is chosen.
    ASSERT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->item(0)->text(), u"Cassa"_s);
    EXPECT_EQ(lista->item(2)->text(), u"Unica"_s);
    EXPECT_TRUE(lista->isHidden());
    EXPECT_EQ(figlio<QLabel>(f, u"Label5"_s)->text(), u"Cassa"_s);
    clic(f, u"RadioButton3"_s);
    EXPECT_FALSE(lista->isHidden());
    EXPECT_TRUE(figlio<QLabel>(f, u"Label5"_s)->isHidden());
    // Ticking the first two accounts combines their movements in the run below.
    lista->item(0)->setCheckState(Qt::Checked);
    lista->item(1)->setCheckState(Qt::Checked);

    EXPECT_TRUE(figlio<QCheckBox>(f, u"CheckBox8"_s)->isHidden());
    // Grouping by code shows CheckBox8 and hides the code position box CheckBox1.
    clic(f, u"RadioGroup2_7"_s);
    EXPECT_FALSE(figlio<QCheckBox>(f, u"CheckBox8"_s)->isHidden());
    EXPECT_TRUE(figlio<QCheckBox>(f, u"CheckBox1"_s)->isHidden());
    clic(f, u"RadioGroup1_2"_s);
    clic(f, u"RadioGroup4_0"_s);
    // By code with balance: E0011 sums 1000 from the active account and 200 from the other, U0001
    // is -40, and the total is 1000 - 40 + 60 - 7 + 200 = 1213.
    clic(f, u"BitBtn3"_s);
    EXPECT_EQ(riga(f.griglia(), 0), u"Codici|Saldo|%|Grafico|N."_s);
    EXPECT_EQ(riga(f.griglia(), 1).section(u'|', 0, 1), u"E0011|1 200,00"_s);
    EXPECT_EQ(riga(f.griglia(), 2).section(u'|', 0, 1), u"U0001|-40,00"_s);
    EXPECT_EQ(riga(f.griglia(), 5).section(u'|', 0, 1), u"-   Totale|1 213,00"_s);

    // The chart kind shows its name and its own options.
    EXPECT_TRUE(figlio<QSpinBox>(f, u"SpinEdit2"_s)->isHidden());
    // RadioGroup3_4 picks the chart with relative mean, showing its spin box and CheckBox14, which
    // the next kind hides again.
    clic(f, u"RadioGroup3_4"_s);
    EXPECT_FALSE(figlio<QSpinBox>(f, u"SpinEdit2"_s)->isHidden());
    EXPECT_FALSE(figlio<QCheckBox>(f, u"CheckBox14"_s)->isHidden());
    EXPECT_EQ(figlio<QLabel>(f, u"Label3"_s)->text(), u"Grafico con media rel."_s);
    clic(f, u"RadioGroup3_2"_s);
    EXPECT_TRUE(figlio<QCheckBox>(f, u"CheckBox14"_s)->isHidden());
    // Ticking CheckBox13, the "Somma ai dati precedenti" box of the later tests, disables the
    // start date.
    clic(f, u"CheckBox13"_s);
    EXPECT_FALSE(figlio<QDateEdit>(f, u"DateTimePicker_dal"_s)->isEnabled());
}

TEST_F(FormAnalisiTest, KeptOptionsSurviveTheNextOpening)
{
    {
        analysis::ui::TFormpStat f;
        f.IniziaFinestraAnalisi();
        f.show();
        // Changing the year moves the end date to that year's last day.
        figlio<QSpinBox>(f, u"SpinEdit_Anno"_s)->setValue(2023);
        EXPECT_EQ(figlio<QDateEdit>(f, u"DateTimePicker_al"_s)->date(), QDate(2023, 12, 31));
        figlio<QDateEdit>(f, u"DateTimePicker_dal"_s)->setDate(QDate(2023, 3, 1));
        clic(f, u"RadioGroup4_2"_s);
        figlio<QSpinBox>(f, u"SpinEdit1"_s)->setValue(7);
        figlio<QCheckBox>(f, u"CheckBox10"_s)->setChecked(true);
        // The divisor typed as 2,5 comes back formatted with two decimals and is stored as 2.5.
        figlio<QLineEdit>(f, u"Edit3"_s)->setText(u"2,5"_s);
        clic(f, u"BitBtn2"_s);
    }
    analysis::ui::TFormpStat g;
    g.IniziaFinestraAnalisi();
    EXPECT_EQ(figlio<QSpinBox>(g, u"SpinEdit_Anno"_s)->value(), 2023);
    EXPECT_EQ(figlio<QDateEdit>(g, u"DateTimePicker_dal"_s)->date(), QDate(2023, 3, 1));
    EXPECT_EQ(figlio<QDateEdit>(g, u"DateTimePicker_al"_s)->date(), QDate(2023, 12, 31));
    EXPECT_TRUE(figlio<QRadioButton>(g, u"RadioGroup4_2"_s)->isChecked());
    EXPECT_EQ(figlio<QSpinBox>(g, u"SpinEdit1"_s)->value(), 7);
    EXPECT_TRUE(figlio<QCheckBox>(g, u"CheckBox10"_s)->isChecked());
    EXPECT_EQ(figlio<QLineEdit>(g, u"Edit3"_s)->text(), u"2,50"_s);
    EXPECT_EQ(analysis::ui::memoriaAnalisi().divisore, 2.5);

    // A divisor that is not a number is reported when the options are stored and divides
    // nothing.
    figlio<QLineEdit>(g, u"Edit3"_s)->setText(u"abc"_s);
    // The bad divisor is reported when the run stores the options, and it is stored as 0.
    clic(g, u"BitBtn3"_s);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Valore numerico errato (abc)"_s});
    EXPECT_EQ(analysis::ui::memoriaAnalisi().divisore, 0.0);
}

TEST_F(FormAnalisiTest, Issue89_ANonNumberLeftInTheValueOrThresholdFieldIsReportedAsBadData)
{
    analysis::ui::TFormpStat f;
    f.IniziaFinestraAnalisi();
    f.show();
    // The window is made active so that focus and Tab reach the fields.
    QApplication::setActiveWindow(&f);
    f.findChild<QTabWidget*>()->setCurrentIndex(2);
    // On the third page, after ticking CheckBox10, both fields must be visible for the typed keys
    // to reach them.
    clic(f, u"CheckBox10"_s);
    for (const QString& nome : {u"Edit3"_s, u"Edit_Perc"_s}) {
        SCOPED_TRACE(nome.toStdString());
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();
        QLineEdit* campo = figlio<QLineEdit>(f, nome);
        ASSERT_TRUE(campo->isVisible());
        campo->setFocus();
        campo->clear();
        QTest::keyClicks(campo, u"12,5"_s);
        QTest::keyClick(campo, Qt::Key_Tab);
        // Leaving the field with a valid number reformats it.
        EXPECT_EQ(campo->text(), base::FormattaNumero(17, true, 12.5));
        campo->setFocus();
        campo->clear();
        QTest::keyClicks(campo, u"abc"_s);
        QTest::keyClick(campo, Qt::Key_Tab);
        EXPECT_EQ(campo->text(), u"abc"_s) << "the text stays";
        // A non-number stays as typed and gives a single message.
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: dati numerici errati"_s});
    }
}

TEST_F(FormAnalisiTest, ConfigurationRoundTripsThroughTheChooser)
{
    // Replaces the chooser of configurations with one that reports success and the name Prova, so
    // saving and loading open no dialog.
    report::finestraConfigurazioni() = [](const report::RichiestaConfigurazioni&) {
        report::StatoConfigurazioni& s = report::statoConfigurazioni();
        s.EsitoConfigurazioni = 1;
        s.nomeScelto = u"Prova"_s;
    };
    analysis::ui::TFormpStat f;
    f.IniziaFinestraAnalisi();
    f.show();
    clic(f, u"RadioButton3"_s);
    figlio<QListWidget>(f, u"CheckListBox1"_s)->item(1)->setCheckState(Qt::Checked);
    clic(f, u"RadioGroup2_7"_s);
    clic(f, u"CheckBox8"_s);
    clic(f, u"CheckBox6"_s);
    clic(f, u"CheckBox2"_s);
    figlio<QLineEdit>(f, u"Edit1"_s)->setText(u"E"_s);
    clic(f, u"RadioGroup1_3"_s);
    clic(f, u"RadioGroup3_4"_s);
    figlio<QSpinBox>(f, u"SpinEdit2"_s)->setValue(5);
    clic(f, u"RadioGroup5_2"_s);
    clic(f, u"CheckBox_Vuote"_s);
    clic(f, u"CheckBox_Per"_s);
    figlio<QSpinBox>(f, u"SpinEdit_m2"_s)->setValue(6);
    figlio<QLineEdit>(f, u"Edit2"_s)->setText(u"Il mio titolo"_s);
    // The expected bytes come from the window's configuration before saving.
    const QByteArray attesa = analysis::formatConfigurazioneAnalisi(f.configurazione());
    clic(f, u"JvXPButton5"_s);
    const QString file = report::FileConfigurazione(u"Prova"_s);
    // This window's configuration file ends in .~06.
    EXPECT_TRUE(file.endsWith(u".~06"_s, Qt::CaseInsensitive)) << file.toStdString();
    EXPECT_EQ(readBytes(file), attesa) << file.toStdString();

    analysis::ui::TFormpStat g;
    g.IniziaFinestraAnalisi();
    g.show();
    // A fresh window loads the file back and shows the same configuration and controls.
    clic(g, u"JvXPButton6"_s);
    EXPECT_EQ(analysis::formatConfigurazioneAnalisi(g.configurazione()), attesa);
    EXPECT_TRUE(figlio<QRadioButton>(g, u"RadioButton3"_s)->isChecked());
    EXPECT_EQ(figlio<QListWidget>(g, u"CheckListBox1"_s)->item(1)->checkState(), Qt::Checked);
    EXPECT_FALSE(figlio<QCheckBox>(g, u"CheckBox6"_s)->isHidden());
    EXPECT_EQ(figlio<QLineEdit>(g, u"Edit2"_s)->text(), u"Il mio titolo"_s);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(FormAnalisiTest, Issue29_AChartWhoseDataCannotBeWrittenIsReportedAndNotOpened)
{
    analysis::ui::TFormpStat f;
    f.IniziaFinestraAnalisi();
    f.show();
    ChiudiModali modali;
    figlio<QAction>(f, u"ToolButton2"_s)->trigger();
    // The first chart command writes the chart data file and opens FormGbar. The file's bytes are
    // kept to compare after the failing write.
    ASSERT_EQ(modali.aperte, QStringList{u"FormGbar"_s});
    const QByteArray prima = readBytes(base::PercorsoDGrafico());
    modali.aperte.clear();
    // The failing command runs in a child process under the limit passed last. The child's report
    // joins the messages and the windows opened, and only the write error is expected, with the
    // data file unchanged.
    const testsupport::ChildOutcome esito = testsupport::runInChild(
        [&](QByteArray& report) {
            m_rec.clear();
            figlio<QAction>(f, u"Lineare1"_s)->trigger();
            report = (m_rec.texts() + modali.aperte).join(u'\n').toUtf8();
            return 0;
        },
        rlim_t(10));
    ASSERT_TRUE(esito.exited);
    EXPECT_EQ(QString::fromUtf8(esito.report),
              u"Errore: Impossibile scrivere il file "_s + base::PercorsoDGrafico());
    EXPECT_EQ(readBytes(base::PercorsoDGrafico()), prima);
}

TEST_F(FormAnalisiTest, ChartCommandsWriteTheGridAndOpenTheirWindow)
{
    analysis::ui::TFormpStat f;
    f.IniziaFinestraAnalisi();
    f.show();
    // Closes the chart windows as they open, recording their names.
    ChiudiModali modali;
    // Before any run the command runs the analysis first.
    figlio<QAction>(f, u"ToolButton2"_s)->trigger();
    // With no run before it, the command runs the analysis, then writes the title line followed by
    // a label line and a value line per row.
    EXPECT_EQ(modali.aperte, QStringList{u"FormGbar"_s});
    const QByteArray titolo = "Entrate x Mese dal 01/01/2024 al 31/12/2024\r\n";
    EXPECT_EQ(readBytes(base::PercorsoDGrafico()),
              titolo + "Mar.2024\r\n1 000,00\r\nMag.2024\r\n60,00\r\n");

    // Rows marked "No" stay out; the running total is written as whole numbers.
    f.JvSgDblClick(2);
    clic(f, u"RadioGroup3_2"_s);
    figlio<QAction>(f, u"Lineare1"_s)->trigger();
    EXPECT_EQ(readBytes(base::PercorsoDGrafico()), titolo + "Mar.2024\r\n1000\r\n");

    struct Caso {
        const char* azione;
        const char* finestra;
    };
    // Each action opens its own chart window; the two toolbar buttons open the windows of
    // Multiplo1 and Punti1.
    const std::vector<Caso> casi = {
        {"Circolare1", "FormGcir"},        {"Orizzontale1", "FormGorz"},
        {"Volumetrico1", "FormGvol"},      {"Punti1", "FormGpun"},
        {"Multiplo1", "FormGtot"},         {"Multiplolineare1", "FormGtli"},
        {"ToolButton_MultiB", "FormGtot"}, {"ToolButton12", "FormGpun"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.azione);
        modali.aperte.clear();
        figlio<QAction>(f, QString::fromLatin1(c.azione))->trigger();
        EXPECT_EQ(modali.aperte, QStringList{QString::fromLatin1(c.finestra)});
    }

    // Nothing to chart: no window, no message.
    f.JvSgDblClick(1);
    modali.aperte.clear();
    figlio<QAction>(f, u"Barre1"_s)->trigger();
    EXPECT_TRUE(modali.aperte.isEmpty());
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(FormAnalisiTest, PrintEndsAtTheTotalRowUnderTheTitle)
{
    analysis::ui::TFormpStat f;
    f.IniziaFinestraAnalisi();
    f.show();
    clic(f, u"BitBtn3"_s);
    figlio<QAction>(f, u"Stampa1"_s)->trigger();
    // Report 15 is this window's print.
    EXPECT_EQ(report::statoAnteprima().numeroReport, 15);
    const QString testo = report::statoAnteprima().righe.join(u'\n');
    EXPECT_TRUE(testo.contains(u"Analisi Entrate x Mese dal 01/01/2024 al 31/12/2024"_s))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"Mag.2024"_s));
    EXPECT_TRUE(testo.contains(u"-   Totale"_s));
}

TEST_F(FormAnalisiTest, EntryRoutineChecksBothModulesAndRestoresTheAccount)
{
    // An empty name lets ChiudiModali close the analysis window itself, which ApriAnalisiDati
    // opens modally.
    ChiudiModali modali{QString()};
    analysis::ui::ApriAnalisiDati();
    EXPECT_EQ(modali.aperte, QStringList{u"FormpStat"_s});
    // After the window closes, the active account is the one it was before.
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa"_s);

    // Reading the cash book is allowed, the analysis module is not.
    shell::StatoUtenti& u = shell::statoUtenti();
    // Turns access control on for user 1 and sets that user's rights string. The expected message
    // shows that this string refuses the analysis, so no window opens.
    u.ControlloAccessiOk = true;
    u.NomiUtenti[1] = u"MARIO"_s;
    QString accessi(26, u'L');
    accessi[14] = u'B';
    u.AccessiUtente[1] = accessi;
    u.UtenteAttivo[1] = true;
    shell::statoAccessi().UtenteCorrente = u"MARIO"_s;
    shell::statoAccessi().NumeroUtenteCorrente = 1;
    modali.aperte.clear();
    analysis::ui::ApriAnalisiDati();
    EXPECT_TRUE(modali.aperte.isEmpty());
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Accesso \"Analisi Dati\" non autorizzato"_s});
}

TEST_F(FormAnalisiTest, CodeGroupChoiceFillsTheCodeFieldOnlyForTheActiveAccount)
{
    // Code groups are offered only under this setting. The tree chooser is replaced with one that
    // returns the path 1E.
    base::impostazioni().GestioneCodiciMov = 1;
    cashbook::ui::statoSceltaCodice().alberoGruppi = [](QString& percorso) {
        percorso = u"1E"_s;
        return true;
    };
    analysis::ui::TFormpStat f;
    f.IniziaFinestraAnalisi();
    f.show();
    auto* codice = figlio<QLineEdit>(f, u"Edit1"_s);
    auto* gruppi = figlio<QPushButton>(f, u"Button_RicGpp"_s);
    EXPECT_TRUE(codice->isHidden());
    EXPECT_TRUE(gruppi->isHidden());
    clic(f, u"CheckBox2"_s);
    EXPECT_FALSE(codice->isHidden());
    EXPECT_FALSE(gruppi->isHidden());
    gruppi->click();
    // The path 1E fills the code field as E1***.
    EXPECT_EQ(codice->text(), u"E1***"_s);

    // The groups belong to the active account's codes.
    codice->clear();
    clic(f, u"RadioButton2"_s);
    gruppi->click();
    // With another account choice the chooser leaves the field empty.
    EXPECT_EQ(codice->text(), QString());

    // A typed code is put in upper case.
    clic(f, u"RadioButton1"_s);
    codice->setFocus();
    QTest::keyClicks(codice, u"e1"_s);
    // Typed letters are put in upper case as they are entered.
    EXPECT_EQ(codice->text(), u"E1"_s);
}

// The program as a user runs it, on the walk data with a year of movements: "Analisi" from the
// main menu, "Calcola" by month, and the configuration kept under a name through the program's
// own chooser of configurations.
class FormAnalisiProgramma : public analisitest::ProgrammaAnalisi {};

TEST_F(FormAnalisiProgramma, Issue89_FromTheMenuTheAnalysisRunsOnTheDataAndKeepsItsConfiguration)
{
    // Movements in the active account's working year: 1000 in and 40 out in month 2, 500 in in
    // month 5.
    movimenti(2, {{3, 1000, u"Incasso negozio"_s, u"E0001"_s}, {4, 40, u"Spese"_s, u"U0001"_s}});
    movimenti(5, {{10, 500, u"Vendita"_s, u"E0001"_s}});
    const QString a = QString::number(cashbook::statoContoAttivo().AnnoAttivo);
    QString titolo;
    QStringList righe;
    QByteArray attesa;
    // Registered before the menu command. Once the window opens, the callback runs the analysis,
    // reads four rows and saves the configuration as Mensile through the program's own chooser.
    quandoAperta(u"FormpStat"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpStat&>(w);
        QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
        titolo = f.windowTitle();
        for (int r = 0; r < 4; ++r)
            righe << riga(f.griglia(), r);
        attesa = analysis::formatConfigurazioneAnalisi(f.configurazione());
        // The chooser's callback must be registered before JvXPButton5 opens it.
        quandoAperta(u"FormScNfil"_s, [](QWidget& s) {
            QTest::keyClicks(s.findChild<QLineEdit*>(u"Edit1"_s), u"Mensile"_s);
            QTest::mouseClick(s.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
        });
        f.findChild<QAbstractButton*>(u"JvXPButton5"_s)->click();
        chiudi(f);
    });
    // The menu command that opens the analysis window.
    comando(u"Grafici1"_s);

    EXPECT_EQ(titolo, u"Analisi dal 01/01/"_s + a + u" al 31/12/"_s + a);
    // 1000 of 1500 is 66.7% and 500 is 33.3%. The 40 outflow is not among the entries.
    EXPECT_EQ(
        righe,
        (QStringList{u"Mese|Entrate|%|Grafico|N."_s, u"Feb."_s + a + u"|1 000,00|66,7%|Si|1"_s,
                     u"Mag."_s + a + u"|500,00|33,3%|Si|2"_s, u"-   Totale|1 500,00|100,0%||"_s}));
    const QString file = report::FileConfigurazione(u"Mensile"_s);
    EXPECT_TRUE(file.endsWith(u".~06"_s, Qt::CaseInsensitive)) << file.toStdString();
    QFile salvato(file);
    ASSERT_TRUE(salvato.open(QIODevice::ReadOnly)) << file.toStdString();
    EXPECT_EQ(salvato.readAll(), attesa);
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(altre.isEmpty()) << altre.join(u" | "_s).toStdString();
}

// A loaded configuration whose "dal" line was 0, empty, not a number or missing left the
// window's date as it was: like the balance's and the search's, the box takes the date the
// line reads as, day 0 included.
TEST_F(FormAnalisiProgramma, Issue98_ADateLineOfZeroEmptyBadOrMissingLoadsTheDateOfDayZero)
{
    // Day zero of the date boxes, the expected date whenever the dal line cannot give another.
    const QDate zero(1899, 12, 30);
    const QDate prima(2020, 5, 5);
    struct Caso {
        QString nome;
        QByteArray riga18;  // empty with taglia: the file ends before line 18
        bool taglia;
        QDate dal;
        QDate al;
        bool errore;
    };
    QDate alSalvato;
    // Each case rewrites the file's dal line as empty, letters, zero or a number, or cuts the file
    // before it. A cut file turns the end date to day zero as well, and only the letters give a
    // message.
    const Caso casi[] = {
        {u"Vuota"_s, "", false, zero, {}, false},
        {u"Lettere"_s, "abc", false, zero, {}, true},
        {u"Zero"_s, "0", false, zero, {}, false},
        {u"Corta"_s, "", true, zero, zero, false},
        {u"Buona"_s, "45000", false, QDate(2023, 3, 15), {}, false},
    };
    struct Visto {
        QDate dal;
        QDate al;
        QString testoDal;
        QStringList messaggi;
    };
    std::vector<Visto> visti;
    quandoAperta(u"FormpStat"_s, [&](QWidget& w) {
        auto* dal = w.findChild<QDateEdit*>(u"DateTimePicker_dal"_s);
        auto* al = w.findChild<QDateEdit*>(u"DateTimePicker_al"_s);
        ASSERT_TRUE(dal && al);
        // The end date as saved, expected back whenever the dal line is present.
        alSalvato = al->date();
        // The window's settings kept under a name, then changed line by line.
        quandoAperta(u"FormScNfil"_s, [](QWidget& s) {
            QTest::keyClicks(s.findChild<QLineEdit*>(u"Edit1"_s), u"Base"_s);
            QTest::mouseClick(s.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
        });
        w.findChild<QAbstractButton*>(u"JvXPButton5"_s)->click();
        QFile base(report::FileConfigurazione(u"Base"_s));
        ASSERT_TRUE(base.open(QIODevice::ReadOnly)) << base.fileName().toStdString();
        // Split on newlines, each line keeps its carriage return, so the replaced line gets one
        // added back.
        const QList<QByteArray> righe = base.readAll().split('\n');
        ASSERT_GT(righe.size(), 38);
        for (const Caso& c : casi) {
            // A cut file keeps only the first 17 lines and ends with a newline.
            QList<QByteArray> r = c.taglia ? righe.mid(0, 17) : righe;
            if (!c.taglia)
                r[17] = c.riga18 + '\r';
            // The variant is written beside the saved file with the same extension, so the chooser
            // lists it under the case's name.
            const QString file = QFileInfo(base.fileName())
                                     .dir()
                                     .filePath(c.nome + u'.' + QFileInfo(base.fileName()).suffix());
            testsupport::writeBytes(file, r.join('\n') + (c.taglia ? "\n" : ""));
            // Both dates are first set to another date, so a load that leaves them alone shows up.
            dal->setDate(prima);
            al->setDate(prima);
            presenter.clear();
            quandoAperta(u"FormScNfil"_s, [&c](QWidget& s) {
                auto* lista = s.findChild<QListWidget*>(u"ListBox1"_s);
                const QList<QListWidgetItem*> voci = lista->findItems(c.nome, Qt::MatchFixedString);
                ASSERT_EQ(voci.size(), 1) << c.nome.toStdString();
                voci.front()->setSelected(true);
                QTest::mouseClick(s.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
            });
            w.findChild<QAbstractButton*>(u"JvXPButton6"_s)->click();
            // Records what the dates show after this load, and the messages it gave.
            visti.push_back({dal->date(), al->date(), dal->text(), presenter.texts()});
        }
        presenter.clear();
        chiudi(w);
    });
    comando(u"Grafici1"_s);

    ASSERT_EQ(visti.size(), std::size(casi));
    for (std::size_t i = 0; i < visti.size(); ++i) {
        const Caso& c = casi[i];
        const Visto& v = visti[i];
        SCOPED_TRACE(c.nome.toStdString());
        EXPECT_EQ(v.dal, c.dal);
        EXPECT_EQ(v.al, c.al.isValid() ? c.al : alSalvato);
        if (c.dal == zero) {
            // Day zero shows its own text in the box.
            EXPECT_EQ(v.testoDal, u"30/12/1899"_s);
        }
        if (c.errore) {
            ASSERT_EQ(v.messaggi.size(), 1);
            EXPECT_TRUE(v.messaggi.front().startsWith(u"Errore: Dati numerici errati -> "_s));
            EXPECT_TRUE(v.messaggi.front().endsWith(u"[abc]"_s))
                << v.messaggi.front().toStdString();
        } else {
            EXPECT_TRUE(v.messaggi.isEmpty()) << v.messaggi.join(u'\n').toStdString();
        }
    }
    EXPECT_TRUE(altre.isEmpty()) << altre.join(u" | "_s).toStdString();
}

// The printout's choice of columns lasted only the run; like the balance's it stays on the
// workstation's last-session file, so a restart prints the same columns.
TEST_F(FormAnalisiProgramma, Issue100_ThePrintoutsColumnChoiceOutlivesARestart)
{
    movimenti(2, {{3, 1000, u"Incasso negozio"_s, u"E0001"_s}});
    // Every column is ticked in the report's print modes, so the ticks the dialog opens with can
    // only come from the analysis's own column choice.
    base::ultima().ModiStampaReport = u"SSSSSSSSSSSSSSS"_s;
    // Prints the analysis and answers the table print: returns the ticks it opened with.
    const auto stampa = [&](bool togliNumero) {
        QStringList spunte;
        quandoAperta(u"FormpStat"_s, [&](QWidget& w) {
            QTest::mouseClick(w.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
            quandoAperta(u"FormAntStGrf"_s, [&](QWidget& d) {
                auto* lista = d.findChild<QListWidget*>(u"CheckListBox1"_s);
                for (int i = 0; lista && i < lista->count(); ++i)
                    spunte << lista->item(i)->text() +
                                  (lista->item(i)->checkState() == Qt::Checked ? u'+' : u'-');
                const QList<QListWidgetItem*> numero =
                    lista ? lista->findItems(u"N."_s, Qt::MatchExactly) : QList<QListWidgetItem*>();
                if (togliNumero && !numero.isEmpty())
                    numero.front()->setCheckState(Qt::Unchecked);
                d.findChild<QPushButton*>(u"BitBtn_Chiudi"_s)->click();
            });
            w.findChild<QAction*>(u"Stampa1"_s)->trigger();
            chiudi(w);
        });
        comando(u"Grafici1"_s);
        return spunte;
    };
    const QStringList tutte{u"Mese+"_s, u"Entrate+"_s, u"%+"_s, u"Grafico+"_s, u"N.+"_s};
    // The first print opens with every column ticked; unticking N. stores SSSSN at the start of
    // ColonneStampaAnalisi.
    ASSERT_EQ(stampa(true), tutte);
    EXPECT_TRUE(base::ultima().ColonneStampaAnalisi.startsWith(u"SSSSN"_s))
        << base::ultima().ColonneStampaAnalisi.toStdString();

    // Shut down and started again: the file is written and read back.
    ASSERT_TRUE(base::ScriviUltima());
    // The choice is written at index 298 of the last-session file.
    QFile file(base::PercorsoUltima());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> righe = file.readAll().split('\n');
    ASSERT_GT(righe.size(), 299);
    EXPECT_TRUE(righe[298].startsWith("SSSSN")) << righe[298].toStdString();
    // The session is cleared and read back, then the report's modes are reset, so only the stored
    // ColonneStampaAnalisi can explain the N.- tick.
    base::ultima() = {};
    base::LeggiUltima();
    base::ultima().ModiStampaReport = u"SSSSSSSSSSSSSSS"_s;
    QStringList senzaNumero = tutte;
    senzaNumero.last() = u"N.-"_s;
    EXPECT_EQ(stampa(false), senzaNumero);
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(altre.isEmpty()) << altre.join(u" | "_s).toStdString();
}

// "crea " ticked again after the year was changed and not run wrote a title naming that year:
// the printout and the chart then put it over the figures of the year shown.
TEST_F(FormAnalisiProgramma, Issue107_TheAutomaticTitleNamesTheFiguresShown)
{
    movimenti(2, {{3, 1000, u"Incasso negozio"_s, u"E0001"_s}});
    // The window runs on the working year, then the year goes back one and crea is clicked twice
    // without a run.
    const int a = cashbook::statoContoAttivo().AnnoAttivo;
    const auto periodo = [](int anno) {
        const QString y = QString::number(anno);
        return u"Entrate x Mese dal 01/01/"_s + y + u" al 31/12/"_s + y;
    };
    QStringList titoli;
    QString stampato;
    quandoAperta(u"FormpStat"_s, [&](QWidget& w) {
        auto* titolo = w.findChild<QLineEdit*>(u"Edit2"_s);
        auto* crea = w.findChild<QCheckBox*>(u"CheckBox9"_s);
        auto* anno = w.findChild<QSpinBox*>(u"SpinEdit_Anno"_s);
        QTest::mouseClick(w.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
        titoli << titolo->text();
        anno->setValue(a - 1);
        // Two clicks leave crea ticked again after the year changed.
        QTest::mouseClick(crea, Qt::LeftButton);
        QTest::mouseClick(crea, Qt::LeftButton);
        titoli << titolo->text();
        quandoAperta(u"FormAntStGrf"_s, [&stampato](QWidget& d) {
            stampato = d.findChild<QLineEdit*>(u"Edit1"_s)->text();
            d.findChild<QPushButton*>(u"BitBtn_Chiudi"_s)->click();
        });
        w.findChild<QAction*>(u"Stampa1"_s)->trigger();
        QTest::mouseClick(w.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
        titoli << titolo->text();
        chiudi(w);
    });
    comando(u"Grafici1"_s);
    // The second title and the print dialog still name the year that was run; only the run on the
    // earlier year changes the title.
    EXPECT_EQ(titoli, (QStringList{periodo(a), periodo(a), periodo(a - 1)}));
    EXPECT_TRUE(stampato.endsWith(periodo(a))) << stampato.toStdString();
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
}

// The analysis window's "Help" stood in its bottom panel and looked for the window's topic
// there: a click opened nothing. Every analysis window's "Help" opens its own topic.
TEST_F(FormAnalisiProgramma, Issue109_EachAnalysisWindowsHelpButtonOpensItsTopic)
{
    QStringList aperti;
    // Help topics are recorded instead of opened.
    shell::statoFinestre().apriPaginaHelp = [&aperti](const QString& a) { aperti << a; };
    struct Caso {
        const char* comando;
        const char* finestra;
        const char* pulsante;
        QString argomento;
    };
    // For each menu command: the window it opens, that window's help button, and the topic
    // expected.
    const std::vector<Caso> casi{
        {"Grafici1", "FormpStat", "BitBtn1", u"prima_nota\\grafici.html"_s},
        {"SaldiMensili1", "FormpSalMen", "BitBtn4", u"prima_nota\\saldi_mt.html"_s},
        {"SaldiTotali1", "FormpSalTot", "BitBtn4", u"prima_nota\\saldi_tot.html"_s},
        {"Bilancio1", "FormpBilanc", "BitBtn5", u"prima_nota\\bilancio.html"_s},
        {"Ricerca1", "FormpRicerc", "BitBtn5", u"prima_nota\\ricerca.html"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.comando);
        aperti.clear();
        quandoAperta(QString::fromLatin1(c.finestra), [&c](QWidget& w) {
            auto* aiuto = w.findChild<QPushButton*>(QString::fromLatin1(c.pulsante));
            ASSERT_TRUE(aiuto);
            EXPECT_EQ(aiuto->text(), u"Help"_s);
            EXPECT_TRUE(aiuto->isEnabled());
            QTest::mouseClick(aiuto, Qt::LeftButton);
            chiudi(w);
        });
        comando(QString::fromLatin1(c.comando));
        EXPECT_EQ(aperti, QStringList{c.argomento});
    }
}

// Reopened on "Mese" after a run by "Codici", the window ran with "Somma ai dati precedenti"
// under "Codici" but titled it "x Mese"; and the described codes of the first run came twice.
TEST_F(FormAnalisiProgramma, Issue109_WithSommaTheTitleAndTheRowsAreThoseOfTheTableAddedTo)
{
    movimenti(2, {{3, 1000, u"Incasso negozio"_s, u"E0001"_s}, {4, 40, u"Spese"_s, u"U0001"_s}});
    // A 5 outflow without a code makes a row with an empty description.
    movimenti(5, {{10, 500, u"Vendita"_s, u"E0001"_s}, {11, 5, u"Senza codice"_s, QString()}});
    const QString a = QString::number(cashbook::statoContoAttivo().AnnoAttivo);
    const QString periodo = u" dal 01/01/"_s + a + u" al 31/12/"_s + a;
    std::vector<QStringList> griglie;
    QStringList titoli;
    // Records a run's first five rows and its title.
    const auto leggi = [&](analysis::ui::TFormpStat& f) {
        QStringList righe;
        for (int r = 0; r < 5; ++r)
            righe << riga(f.griglia(), r);
        griglie.push_back(righe);
        titoli << f.findChild<QLineEdit*>(u"Edit2"_s)->text();
    };
    // A control is clicked on its own page, shown first.
    const auto scegli = [](analysis::ui::TFormpStat& f, int pagina, const QString& nome) {
        f.findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentIndex(pagina);
        auto* b = f.findChild<QAbstractButton*>(nome);
        ASSERT_TRUE(b && b->isVisible()) << nome.toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    };
    quandoAperta(u"FormpStat"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpStat&>(w);
        // First opening: grouped by code, with balance and descriptions.
        scegli(f, 0, u"RadioGroup2_7"_s);
        scegli(f, 1, u"RadioGroup1_2"_s);
        scegli(f, 2, u"RadioGroup4_1"_s);
        QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
        leggi(f);
        chiudi(f);
    });
    comando(u"Grafici1"_s);
    quandoAperta(u"FormpStat"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpStat&>(w);
        // The second opening starts by month again. Balance and descriptions are picked, then
        // Somma is ticked, which adds into the by-code table kept from before.
        EXPECT_TRUE(f.findChild<QRadioButton*>(u"RadioGroup2_3"_s)->isChecked());
        scegli(f, 1, u"RadioGroup1_2"_s);
        scegli(f, 2, u"RadioGroup4_1"_s);
        scegli(f, 0, u"CheckBox13"_s);
        QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
        leggi(f);
        chiudi(f);
    });
    comando(u"Grafici1"_s);
    ASSERT_EQ(griglie.size(), 2u);
    // The 1000 + 500 = 1500 row out of a total of 1500 - 40 - 5 = 1455 is 103.1%. The second run
    // doubles every amount and keeps the percentages.
    EXPECT_EQ(griglie[0], (QStringList{u"Codici|Saldo|%|Grafico|N."_s,
                                       u"Incasso vendite|1 500,00|103,1%|Si|1"_s,
                                       u"Acquisto merci|-40,00|-2,7%|Si|2"_s,
                                       u"|-5,00|-0,3%|Si|3"_s, u"-   Totale|1 455,00|100,0%||"_s}));
    EXPECT_EQ(
        griglie[1],
        (QStringList{u"Codici|Saldo|%|Grafico|N."_s, u"Incasso vendite|3 000,00|103,1%|Si|1"_s,
                     u"Acquisto merci|-80,00|-2,7%|Si|2"_s, u"|-10,00|-0,3%|Si|3"_s,
                     u"-   Totale|2 910,00|100,0%||"_s}));
    // Both runs are titled by codes, as the table added to is.
    EXPECT_EQ(titoli, (QStringList{u"Saldo x Codici"_s + periodo, u"Saldo x Codici"_s + periodo}));
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
}

// With "Somma ai dati precedenti" a run by month over another year added its months into the
// rows of the table's own year, still labelled with that year. A run by period now adds only
// from the table's start; codes (and months' totals) add any period, which is what the option
// is for.
TEST_F(FormAnalisiProgramma, Issue109_SommaByPeriodAddsOnlyFromTheTablesStart)
{
    const int a = cashbook::statoContoAttivo().AnnoAttivo;
    const QString aa = QString::number(a);
    // Outflows of 3.70 and 4 in months 3 and 4 of the working year, next to a 900 inflow, and an
    // outflow of 50 in month 3 of the year before.
    movimenti(3, {{5, 3.70, u"Cancelleria"_s, u"U0002"_s}, {6, 900, u"Vendita"_s, u"E0001"_s}});
    movimenti(4, {{7, 4, u"Francobolli"_s, u"U0002"_s}});
    movimenti(3, {{9, 50, u"Affitto"_s, u"U0003"_s}}, a - 1);
    struct Caso {
        const char* raggruppamento;
        int anno;  ///< typed in "Anno " with "Somma ai dati precedenti" ticked
        QStringList prima;
        QStringList dopo;  ///< empty: as before
        QStringList messaggi;
    };
    const QString data = u"01/01/"_s + aa;
    // By month over the previous year is refused with a message and leaves the table as it was. By
    // month over the same year doubles it. By code, and by the months' totals, add the previous
    // year's 50, as row U0003 and into March.
    const std::vector<Caso> casi{
        {"RadioGroup2_3",
         a - 1,
         {u"Mar."_s + aa + u"|3,70|48,1%|Si|1"_s, u"Apr."_s + aa + u"|4,00|51,9%|Si|2"_s},
         {},
         {u"Errore: Per sommare ai dati precedenti il periodo deve iniziare il "_s + data +
          u", come la tabella"_s}},
        {"RadioGroup2_3",
         a,
         {u"Mar."_s + aa + u"|3,70|48,1%|Si|1"_s, u"Apr."_s + aa + u"|4,00|51,9%|Si|2"_s},
         {u"Mar."_s + aa + u"|7,40|48,1%|Si|1"_s, u"Apr."_s + aa + u"|8,00|51,9%|Si|2"_s},
         {}},
        {"RadioGroup2_7",
         a - 1,
         {u"U0002|7,70|100,0%|Si|1"_s},
         {u"U0002|7,70|13,3%|Si|1"_s, u"U0003|50,00|86,7%|Si|2"_s},
         {}},
        {"RadioGroup2_0",
         a - 1,
         {u"Marzo|3,70|48,1%|Si|1"_s, u"Aprile|4,00|51,9%|Si|2"_s},
         {u"Marzo|53,70|93,1%|Si|1"_s, u"Aprile|4,00|6,9%|Si|2"_s},
         {}},
    };
    // A control is clicked on its own page, shown first.
    const auto scegli = [](QWidget& f, int pagina, const QString& nome) {
        f.findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentIndex(pagina);
        auto* b = f.findChild<QAbstractButton*>(nome);
        ASSERT_TRUE(b && b->isVisible()) << nome.toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    };
    const auto righe = [](analysis::ui::TFormpStat& f) {
        QStringList r;
        // Counts data rows with RigheDatiAnalisi, so the total row is left out.
        for (int i = 1; i <= analysis::RigheDatiAnalisi(report::ui::GrigliaWidget(f.griglia()));
             ++i)
            r << riga(f.griglia(), i);
        return r;
    };
    // Typed in "Anno ", taken when the box is left; it sets the dates.
    const auto annoScritto = [](QWidget& f, int valore) {
        // The year takes effect only when the box loses focus, so the window is made active and
        // the box focused before typing and Tab.
        auto* anno = f.findChild<QSpinBox*>(u"SpinEdit_Anno"_s);
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        anno->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([anno] { return anno->hasFocus(); }));
        anno->selectAll();
        QTest::keyClicks(anno, QString::number(valore));
        QTest::keyClick(anno, Qt::Key_Tab);
        EXPECT_EQ(f.findChild<QDateEdit*>(u"DateTimePicker_dal"_s)->date(), QDate(valore, 1, 1));
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.raggruppamento) + " " + std::to_string(c.anno));
        presenter.clear();
        QStringList prima, dopo;
        QString titoloPrima, titoloDopo, didascaliaPrima, didascaliaDopo;
        quandoAperta(u"FormpStat"_s, [&](QWidget& w) {
            auto& f = static_cast<analysis::ui::TFormpStat&>(w);
            auto* somma = f.findChild<QCheckBox*>(u"CheckBox13"_s);
            // Somma may be left ticked by the options kept from the previous case; it is unticked
            // so that the first run starts a new table.
            if (somma->isChecked())
                scegli(f, 0, u"CheckBox13"_s);
            annoScritto(f, a);
            scegli(f, 0, QString::fromLatin1(c.raggruppamento));
            // The expected rows hold only the 3.70 and 4 outflows and leave out the 900 inflow.
            scegli(f, 1, u"RadioGroup1_1"_s);
            // Descriptions would hide which code a row sums.
            scegli(f, 2, u"RadioGroup4_0"_s);
            QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
            prima = righe(f);
            titoloPrima = f.findChild<QLineEdit*>(u"Edit2"_s)->text();
            didascaliaPrima = f.windowTitle();

            scegli(f, 0, u"CheckBox13"_s);
            annoScritto(f, c.anno);
            QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
            dopo = righe(f);
            titoloDopo = f.findChild<QLineEdit*>(u"Edit2"_s)->text();
            didascaliaDopo = f.windowTitle();
            chiudi(f);
        });
        comando(u"Grafici1"_s);
        EXPECT_EQ(prima, c.prima);
        // An empty dopo means the second run left the rows unchanged.
        EXPECT_EQ(dopo, c.dopo.isEmpty() ? c.prima : c.dopo);
        EXPECT_EQ(presenter.texts(), c.messaggi);
        if (c.dopo.isEmpty()) {
            // Refused: the window still names the table it shows.
            EXPECT_EQ(titoloDopo, titoloPrima);
            EXPECT_EQ(didascaliaDopo, didascaliaPrima);
        }
    }
}

// The pages beside the grid widen and narrow with what they show (the active account's name
// appears with "attivo" and goes with "selezionati") while the window keeps its size; the
// columns kept the widths of the grid as it was, leaving a gap or a scroll bar.
TEST_F(FormAnalisiTest, Issue109_TheColumnsFillTheGridWhenThePagesBesideItChangeWidth)
{
    // A long name widens the page beside the grid while it shows. Choosing RadioButton3 hides it,
    // so the grid's width changes.
    cashbook::statoContoAttivo().DesContoAttivo =
        u"Cassa della sede principale di via Garibaldi e delle filiali di provincia"_s;
    analysis::ui::TFormpStat f;
    f.IniziaFinestraAnalisi();
    f.show();
    // A fixed window size, so only the pages beside the grid change width.
    f.resize(1300, 600);
    QTableView* g = f.griglia();
    const auto somma = [g] {
        int w = 0;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            w += g->columnWidth(c);
        return w;
    };
    // Each layout passes its new size up with an event of its own.
    const auto assesta = [] {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    };
    assesta();
    struct Passo {
        const char* scelta;
        int verso;  ///< the grid's width afterwards: -1 narrower, +1 wider
    };
    const std::vector<Passo> passi{{"RadioButton3", +1}, {"RadioButton1", -1}};
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.scelta);
        const int prima = g->width();
        clic(f, QString::fromLatin1(p.scelta));
        assesta();
        const int dopo = g->width();
        ASSERT_EQ(dopo > prima ? 1 : dopo < prima ? -1 : 0, p.verso) << prima << " -> " << dopo;
        // The column widths add up to the visible width exactly, leaving neither a gap nor a
        // scroll bar.
        EXPECT_EQ(somma(), g->viewport()->width());
    }
}

}  // namespace

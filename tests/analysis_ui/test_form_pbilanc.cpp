/*
 * Drives the balance window through its widgets, looked up by object name, and checks the grid
 * text, caption, running sum and stored choices it produces. FormBilancTest writes small month
 * files before each test, so every expected figure follows from a handful of movements.
 * BilancioProgramma instead opens the window with the main program's "Bilancio1" command on the
 * walk data, and acts on it in handlers that quandoAperta runs once the named window is up. A
 * window needs prepara() before its controls hold data, and show() wherever visibility, layout or
 * painting is checked. The configuration, empty-file and many-accounts tests run the search and
 * analysis windows through the same steps, so one expectation covers all of them.
 */
#include "analysis/analisi_fixture.h"
#include "analysis/configurazione_analisi.h"
#include "analysis/configurazione_bilancio.h"
#include "analysis/configurazione_ricerca.h"
#include "analysis/ui/form_analisi_dati.h"
#include "analysis/ui/form_pbilanc.h"
#include "analysis/ui/form_pricerc.h"
#include "analysis_ui/programma_analisi.h"
#include "base/impostazioni.h"
#include "base/percorsi_condivisi.h"
#include "report/configurazioni.h"
#include "report/ui/form_ant_st_grf.h"
#include "report/ui/griglia_widget.h"
#include "support/file_bytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// On top of AnalisiTest, writes three month files: two for account "01" and one for "02". Every
// test therefore starts from the same movements, and the expected percentages and totals are
// traced from them.
class FormBilancTest : public analisitest::AnalisiTest {
protected:
    void SetUp() override
    {
        AnalisiTest::SetUp();
        // Account "01" in March: 1 000 and 100 in on E0011 and 40 out on U0001. Over the whole
        // year E0011's 1 100 is 94,8% of the 1 160 income.
        mese(u"01"_s, 3, 2024,
             {{14, 3, 2024, 1000, u"E0011"},
              {15, 3, 2024, 100, u"E0011"},
              {20, 3, 2024, 40, u"U0001"}});
        // May on account "01": 60 in on E0012, and 7 out on U0002 on 11/05, which a period ending
        // 10/05 leaves out.
        mese(u"01"_s, 5, 2024, {{10, 5, 2024, 60, u"E0012"}, {11, 5, 2024, 7, u"U0002"}});
        // The only movement of account "02", met only when the further accounts are included; it
        // takes the filtered E0011 figure from 100 to 300.
        mese(u"02"_s, 4, 2024, {{1, 4, 2024, 200, u"E0011"}});
    }

    // Looks a child up by object name and records a failure naming it when none is found. The
    // pointer is returned either way.
    template <class T>
    static T* figlio(QWidget& f, const QString& nome)
    {
        T* w = f.findChild<T*>(nome);
        EXPECT_TRUE(w) << nome.toStdString();
        return w;
    }

    /// The window shown and active, with "Somma riga" ticked.
    static void apriConSomma(analysis::ui::TFormpBilanc& f)
    {
        f.prepara();
        f.show();
        // Made active so the grid can take focus for the key presses the tests send after opening.
        QApplication::setActiveWindow(&f);
        figlio<QCheckBox>(f, u"CheckBox_Somma"_s)->setChecked(true);
    }
};

// Joins the first six grid columns of one row with '|'. Rows are numbered as GrigliaWidget counts
// them: row 1 is the first data row, which the click tests reach as table row 0. Empty cells leave
// adjacent bars, as in "||".
QString testoRiga(QTableWidget* t, int r)
{
    report::ui::GrigliaWidget g(t);
    QStringList celle;
    for (int c = 0; c < 6; ++c)
        celle << g.cell(c, r);
    return celle.join(u'|');
}

TEST_F(FormBilancTest, OpensOnTheActiveYearAndComputesAPeriod)
{
    analysis::ui::TFormpBilanc f;
    f.prepara();
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Bilancio dal 01/01/2024 al 31/12/2024 del conto Cassa"_s);
    EXPECT_TRUE(figlio<QRadioButton>(f, u"RadioButton_anno"_s)->isChecked());
    EXPECT_FALSE(figlio<QDateEdit>(f, u"DateTimePicker_dal"_s)->isVisible());
    // The whole of 2024: E0011 has 1 000 + 100 = 1 100 of the 1 160 income, shown as 94,8%. The
    // expense column after it is empty.
    EXPECT_EQ(testoRiga(f.griglia(), 1), u"E0011|Incassi|94,8%|1 100,00||"_s);

    figlio<QRadioButton>(f, u"RadioButton_dal"_s)->click();
    EXPECT_TRUE(figlio<QDateEdit>(f, u"DateTimePicker_dal"_s)->isVisible());
    figlio<QDateEdit>(f, u"DateTimePicker_dal"_s)->setDate(QDate(2024, 3, 15));
    figlio<QDateEdit>(f, u"DateTimePicker_al"_s)->setDate(QDate(2024, 5, 10));
    // BitBtn3 runs the calculation on the period now set in the two date boxes.
    figlio<QPushButton>(f, u"BitBtn3"_s)->click();
    // From 15/03 to 10/05 only the 100 of E0011 on account "01" falls inside. With E0012's 60 that
    // makes 160 income: 100/160 = 62,5% and 60/160 = 37,5%. The single expense is 100% of its own
    // side.
    EXPECT_EQ(testoRiga(f.griglia(), 1), u"E0011|Incassi|62,5%|100,00||"_s);
    EXPECT_EQ(testoRiga(f.griglia(), 2), u"E0012|Vendite|37,5%|60,00||"_s);
    EXPECT_EQ(testoRiga(f.griglia(), 3), u"U0001|Spese|100,0%||40,00|"_s);
    // The totals row: 160 in, 40 out, and a 120 balance.
    EXPECT_EQ(testoRiga(f.griglia(), 4), u"~|~ Totali ~||160,00|40,00|120,00"_s);

    // "Somma riga" adds the clicked rows' balances.
    figlio<QCheckBox>(f, u"CheckBox_Somma"_s)->setChecked(true);
    // Rows are made current and JvSgClick is called directly. Row 0 adds E0011's 100 and row 2
    // takes off U0001's 40, so the sum reads 60,00.
    f.griglia()->setCurrentCell(0, 0);
    f.JvSgClick();
    f.griglia()->setCurrentCell(2, 0);
    f.JvSgClick();
    EXPECT_EQ(figlio<QLineEdit>(f, u"Edit_Somma"_s)->text(), u"60,00"_s);

    // Further accounts and a code filter.
    figlio<QCheckBox>(f, u"CheckBox9_Altri"_s)->setChecked(true);
    EXPECT_TRUE(figlio<QListWidget>(f, u"CheckListBox1"_s)->isVisible());
    // With every further account taken, the list of single accounts is hidden again.
    figlio<QCheckBox>(f, u"CheckBox10_Tutti"_s)->setChecked(true);
    EXPECT_FALSE(figlio<QListWidget>(f, u"CheckListBox1"_s)->isVisible());
    // CheckBox7c with Edit1c keeps only code E0011: 100 from account "01" plus 200 from account
    // "02" gives 300. No expense is left, so the totals row has no Uscite.
    figlio<QCheckBox>(f, u"CheckBox7c"_s)->setChecked(true);
    figlio<QLineEdit>(f, u"Edit1c"_s)->setText(u"E0011"_s);
    figlio<QPushButton>(f, u"BitBtn3"_s)->click();
    EXPECT_EQ(testoRiga(f.griglia(), 1), u"E0011|Incassi|100,0%|300,00||"_s);
    EXPECT_EQ(testoRiga(f.griglia(), 2), u"~|~ Totali ~||300,00||300,00"_s);

    // ricordaPeriodo writes the chosen period into memoriaBilancio, which a later window's prepara
    // reads back. With "dal ..." chosen, perAnno is false and dal keeps the typed start.
    f.ricordaPeriodo();
    EXPECT_FALSE(analysis::ui::memoriaBilancio().perAnno);
    EXPECT_EQ(analysis::ui::memoriaBilancio().dal, QDate(2024, 3, 15));
}

// A key press that moves the current row must add that row to the sum, just as a mouse click does.
TEST_F(FormBilancTest, Issue87_ARowReachedWithTheKeysIsAddedAsAClickedOne)
{
    analysis::ui::TFormpBilanc f;
    apriConSomma(f);
    QTableWidget* g = f.griglia();
    // A real mouse click on the first cell, so the grid's own click handling runs rather than a
    // direct call.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 0)).center());
    const QString primo = figlio<QLineEdit>(f, u"Edit_Somma"_s)->text();
    ASSERT_FALSE(primo.isEmpty());
    // Down reaches row 1 (E0012, 60), so the sum must change from what the click gave.
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_NE(figlio<QLineEdit>(f, u"Edit_Somma"_s)->text(), primo)
        << "the row the keys reached is added";
}

// A click on another row made it current and then clicked it: the row was added twice.
TEST_F(FormBilancTest, Issue89_EachClickAndEachKeyAddTheirRowToTheSumOnce)
{
    analysis::ui::TFormpBilanc f;
    apriConSomma(f);
    QTableWidget* g = f.griglia();
    QLineEdit* somma = figlio<QLineEdit>(f, u"Edit_Somma"_s);
    // Clicks the centre of column 1 in the given table row, through the viewport as a user would.
    const auto clicca = [g](int riga) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(riga, 1)).center());
    };
    ASSERT_EQ(testoRiga(g, 1), u"E0011|Incassi|94,8%|1 100,00||"_s);
    ASSERT_EQ(testoRiga(g, 2), u"E0012|Vendite|5,2%|60,00||"_s);
    // Row 0 is E0011 with 1 100. Each click on it adds 1 100 once, so clicking the same row twice
    // gives 2 200.
    clicca(0);
    EXPECT_EQ(somma->text(), u"1 100,00"_s);
    clicca(0);  // the same row once more
    EXPECT_EQ(somma->text(), u"2 200,00"_s);
    // Down reaches E0012 and adds its 60 once, giving 2 260; a click back on row 0 then makes 3
    // 360.
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(somma->text(), u"2 260,00"_s);
    clicca(0);
    EXPECT_EQ(somma->text(), u"3 360,00"_s);
}

// The window asks its headings centred: each one stands in the middle of its column.
TEST_F(FormBilancTest, Issue98_TheHeadingsStandCentred)
{
    analysis::ui::TFormpBilanc f;
    f.prepara();
    f.show();
    // Lets the shown window lay out its header before the sections are measured and grabbed.
    QApplication::processEvents();
    QHeaderView* h = f.griglia()->horizontalHeader();
    const QFontMetrics misure(f.griglia()->font());
    int controllate = 0;
    for (int c = 0; c < h->count(); ++c) {
        const QString titolo = h->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(titolo.toStdString());
        // Only headings that fit their section with 8 pixels to spare can show whether they are
        // centred.
        const int larghezza = h->sectionSize(c);
        if (misure.horizontalAdvance(titolo) + 8 > larghezza)
            continue;  // a heading wider than its column starts at the left margin
        // Grabs just this section of the header as an image. Pixel (1,1) is taken as the
        // background colour.
        const QImage img =
            h->grab(QRect(h->sectionViewportPosition(c), 0, larghezza, h->height())).toImage();
        const QColor fondo = img.pixelColor(1, 1);
        int primo = -1;
        int ultimo = -1;
        // Scans every column but the last and every row but the top and bottom one. A pixel counts
        // as ink when its red, green and blue differ from the background by more than 150 in sum;
        // primo and ultimo are the first and last columns holding ink.
        for (int x = 0; x < img.width() - 1; ++x)
            for (int y = 1; y < img.height() - 1; ++y) {
                const QColor p = img.pixelColor(x, y);
                if (std::abs(p.red() - fondo.red()) + std::abs(p.green() - fondo.green()) +
                        std::abs(p.blue() - fondo.blue()) >
                    150) {
                    if (primo < 0)
                        primo = x;
                    ultimo = x;
                }
            }
        ASSERT_GE(primo, 0);
        // Centred text has primo + ultimo close to the section width less its two edge pixels. In
        // a 100-pixel section, ink from 30 to 68 sums to 98 and passes; a heading starting at 4
        // and ending at 42 sums to 46 and fails.
        EXPECT_NEAR(primo + ultimo, larghezza - 2, 4) << primo << ".." << ultimo;
        ++controllate;
    }
    // At least five headings must have been measured, so narrow columns skipped by the width test
    // cannot make the check pass on their own.
    EXPECT_GE(controllate, 5);
}

// A remembered period of six calendar years, 2019 to 2024: prepara leaves the grid empty and
// raises no message until BitBtn3 is clicked.
TEST_F(FormBilancTest, AStoredPeriodOfFiveYearsWaitsForCalcola)
{
    analysis::ui::memoriaBilancio() = {true, QDate(2019, 1, 1), QDate(2024, 12, 31), 2024, false};
    analysis::ui::TFormpBilanc f;
    f.prepara();
    EXPECT_EQ(testoRiga(f.griglia(), 1), u"|||||"_s);
    // m_rec collects the messages the program would show; empty means the opening raised none.
    EXPECT_TRUE(m_rec.texts().isEmpty());
    figlio<QPushButton>(f, u"BitBtn3"_s)->click();
    // After the calculation, the first row matches the whole-year figures of the first test.
    EXPECT_EQ(testoRiga(f.griglia(), 1), u"E0011|Incassi|94,8%|1 100,00||"_s);
}

// Saving through the chooser writes the configuration file under the chosen name. Loading it into
// a fresh window restores every control set here.
TEST_F(FormBilancTest, ConfigurationRoundTripsThroughTheChooser)
{
    // Replaces the chooser window with a function that reports a confirmed choice
    // (EsitoConfigurazioni 1) of the name "Prova" without showing anything.
    report::finestraConfigurazioni() = [](const report::RichiestaConfigurazioni&) {
        report::StatoConfigurazioni& s = report::statoConfigurazioni();
        s.EsitoConfigurazioni = 1;
        s.nomeScelto = u"Prova"_s;
    };
    analysis::ui::TFormpBilanc f;
    f.prepara();
    figlio<QComboBox>(f, u"ComboBox1"_s)->setCurrentText(u"Banca"_s);
    figlio<QCheckBox>(f, u"CheckBox8"_s)->setChecked(true);
    figlio<QCheckBox>(f, u"CheckBox2"_s)->setChecked(true);
    figlio<QCheckBox>(f, u"CheckBox9_Altri"_s)->setChecked(true);
    figlio<QListWidget>(f, u"CheckListBox1"_s)->item(1)->setCheckState(Qt::Checked);
    figlio<QCheckBox>(f, u"CheckBox7d"_s)->setChecked(true);
    figlio<QLineEdit>(f, u"Edit1d"_s)->setText(u"AFFITTO"_s);
    // The expected bytes come from formatConfigurazioneBilancio on the window's current choices,
    // so the check follows whatever layout the formatter writes.
    const QByteArray attesa = analysis::formatConfigurazioneBilancio(f.configurazione());
    // JvXPButton5 saves under the chosen name; JvXPButton6, further down, loads.
    figlio<QPushButton>(f, u"JvXPButton5"_s)->click();
    const QString file = report::FileConfigurazione(u"Prova"_s);
    EXPECT_EQ(readBytes(file), attesa) << file.toStdString();

    // A second window, prepared from defaults, must reach the same formatted configuration after
    // loading, including the account and the ticked list item.
    analysis::ui::TFormpBilanc g;
    g.prepara();
    figlio<QPushButton>(g, u"JvXPButton6"_s)->click();
    EXPECT_EQ(analysis::formatConfigurazioneBilancio(g.configurazione()), attesa);
    EXPECT_EQ(figlio<QComboBox>(g, u"ComboBox1"_s)->currentText(), u"Banca"_s);
    EXPECT_EQ(figlio<QListWidget>(g, u"CheckListBox1"_s)->item(1)->checkState(), Qt::Checked);

    // An account index beyond the list selects the last account.
    analysis::ConfigurazioneBilancio c = g.configurazione();
    // 40 is past the end of the account list, and the choice falls to index 2, the last of the
    // three accounts.
    c.indiceConto = 40;
    g.applica(c);
    EXPECT_EQ(figlio<QComboBox>(g, u"ComboBox1"_s)->currentIndex(), 2);
}

// A named configuration whose file is empty loaded the defaults of every missing line over the
// window's parameters (no account, no period, no filter). The three windows keep theirs and say
// the file is empty.
TEST_F(FormBilancTest, Issue107_AnEmptyConfigurationFileLeavesTheParametersAsTheyWere)
{
    // The chooser gives "Vuota", whose file holds an empty line only.
    QString file;
    // Each time it is asked, the chooser writes a file holding only CR LF under "Vuota". It also
    // keeps that file's path for the expected message.
    report::finestraConfigurazioni() = [this, &file](const report::RichiestaConfigurazioni&) {
        report::StatoConfigurazioni& s = report::statoConfigurazioni();
        s.EsitoConfigurazioni = 1;
        s.nomeScelto = u"Vuota"_s;
        file = report::FileConfigurazione(u"Vuota"_s);
        writeBytes(file, QByteArray("\r\n"));
    };
    // One window under test. carica opens it, changes a parameter or two, formats its
    // configuration, loads, and formats it again.
    struct Finestra {
        const char* nome;
        std::function<std::pair<QByteArray, QByteArray>()> carica;  ///< before and after loading
    };
    const std::vector<Finestra> finestre{
        {"Bilancio",
         [] {
             analysis::ui::TFormpBilanc f;
             f.prepara();
             figlio<QComboBox>(f, u"ComboBox1"_s)->setCurrentText(u"Banca"_s);
             figlio<QLineEdit>(f, u"Edit1d"_s)->setText(u"AFFITTO"_s);
             const QByteArray prima = analysis::formatConfigurazioneBilancio(f.configurazione());
             // JvXPButton6Click is called directly rather than through a click, so the window need
             // not be shown.
             f.JvXPButton6Click();
             return std::pair{prima, analysis::formatConfigurazioneBilancio(f.configurazione())};
         }},
        {"Ricerca",
         [] {
             analysis::ui::TFormpRicerc f;
             f.prepara();
             figlio<QLineEdit>(f, u"Edit3"_s)->setText(u"AFFITTO"_s);
             const QByteArray prima = analysis::formatConfigurazioneRicerca(f.configurazione());
             f.JvXPButton6Click();
             return std::pair{prima, analysis::formatConfigurazioneRicerca(f.configurazione())};
         }},
        {"Analisi",
         [] {
             analysis::ui::TFormpStat f;
             // The analysis window is started with IniziaFinestraAnalisi rather than prepara.
             f.IniziaFinestraAnalisi();
             figlio<QLineEdit>(f, u"Edit2"_s)->setText(u"Il mio titolo"_s);
             const QByteArray prima = analysis::formatConfigurazioneAnalisi(f.configurazione());
             f.JvXPButton6Click();
             return std::pair{prima, analysis::formatConfigurazioneAnalisi(f.configurazione())};
         }},
    };
    for (const Finestra& w : finestre) {
        SCOPED_TRACE(w.nome);
        // Messages are cleared for each window, so each must give its own single error.
        m_rec.clear();
        const auto [prima, dopo] = w.carica();
        // Loading the empty file must leave every parameter as it was set, byte for byte in the
        // formatted configuration.
        EXPECT_EQ(dopo, prima);
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Il file "_s + file + u" è vuoto"_s});
    }
}

// With twelve accounts, the further-account list wraps into several columns when the window is
// wide, and goes back to one column when it is narrow.
TEST_F(FormBilancTest, Issue89_AListOfManyAccountsShowsSeveralColumnsWhenWide)
{
    QStringList conti;
    // Codes CS001 to CS012, named "Conto 1" to "Conto 12", written as alternating code and name
    // entries.
    for (int i = 1; i <= 12; ++i)
        conti << u"CS0%1"_s.arg(i, 2, 10, QChar(u'0')) << u"Conto %1"_s.arg(i);
    writeConti(conti);
    // larghezza is the width one list column needs in that window. perColonna caps the column
    // count through 12 / perColonna + 1.
    struct Caso {
        const char* finestra;
        std::function<std::unique_ptr<QDialog>()> crea;
        int larghezza;  // of one column
        int perColonna;
    };
    const std::vector<Caso> casi{
        {"Bilancio",
         [] {
             auto f = std::make_unique<analysis::ui::TFormpBilanc>();
             f->prepara();
             return std::unique_ptr<QDialog>(std::move(f));
         },
         222, 9},
        {"Ricerca",
         [] {
             auto f = std::make_unique<analysis::ui::TFormpRicerc>();
             f->prepara();
             return std::unique_ptr<QDialog>(std::move(f));
         },
         216, 5},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.finestra);
        std::unique_ptr<QDialog> f = c.crea();
        f->resize(1100, 700);
        f->show();
        auto* altri = f->findChild<QCheckBox*>(
            f->findChild<QCheckBox*>(u"CheckBox9_Altri"_s) ? u"CheckBox9_Altri"_s : u"CheckBox9"_s);
        altri->click();
        QApplication::processEvents();
        auto* lista = figlio<QListWidget>(*f, u"CheckListBox1"_s);
        ASSERT_EQ(lista->count(), 12);
        const int w = lista->width();
        ASSERT_GT(w, c.larghezza);
        // As many columns as fit plus one, but no more than the twelve items need: 12 / 9 + 1 = 2
        // for the balance, 12 / 5 + 1 = 3 for the search. A 450-pixel search list gives min(450 /
        // 216 + 1, 3) = 3.
        const int colonne = std::min(w / c.larghezza + 1, 12 / c.perColonna + 1);
        EXPECT_TRUE(lista->isWrapping());
        // The grid cell width divides the list's contents width evenly among those columns, with
        // integer division.
        EXPECT_EQ(lista->gridSize().width(), lista->contentsRect().width() / colonne);
        QSet<int> sinistre;
        // Distinct left edges show that the items really sit in more than one column.
        for (int i = 0; i < lista->count(); ++i)
            sinistre.insert(lista->visualItemRect(lista->item(i)).left());
        EXPECT_GT(sinistre.size(), 1) << "items stand in more than one column";

        // Narrow, one column again.
        f->resize(300, 700);
        QApplication::processEvents();
        // Wrapping is checked to be off only when the narrow window actually leaves the list no
        // wider than one column.
        if (lista->width() <= c.larghezza) {
            EXPECT_FALSE(lista->isWrapping());
        }
    }
}

// "Bilancio" from the main window on the walk data.
class BilancioProgramma : public analisitest::ProgrammaAnalisi {};

// conSuggerimento lists the names of the controls that carry a tooltip; the five grouping boxes
// must have an empty one.
TEST_F(BilancioProgramma, Issue100_OnlyTheControlsWithAHintOfTheirOwnCarryOne)
{
    QStringList nomi;
    QStringList gruppi;
    // The handler runs when the command below opens the window. It reads the window and then
    // closes it, so the command can finish.
    quandoAperta(u"FormpBilanc"_s, [&](QWidget& f) {
        nomi = conSuggerimento(f);
        for (int i = 1; i <= 5; ++i)
            gruppi << f.findChild<QCheckBox*>(u"CheckBox"_s + QString::number(i))->toolTip();
        chiudi(f);
    });
    comando(u"Bilancio1"_s);
    EXPECT_EQ(gruppi, QStringList(5, QString())) << "the grouping boxes";
    EXPECT_EQ(nomi, (QStringList{u"Button_calc"_s, u"Button_riga"_s, u"Edit1c"_s, u"Edit1d"_s,
                                 u"JvXPButton5"_s, u"JvXPButton6"_s, u"SpeedButton3"_s}));
}

// The caption, and with it the printout's title, wrote the period's dates with four year
// digits whatever "Anno a due cifre" says; the other windows write the system's short date.
TEST_F(BilancioProgramma, Issue108_TheCaptionAndThePrintoutWriteTheSystemsShortDate)
{
    // The year's last two digits, zero-padded: 2005 gives "05".
    const QString aa = QString::number(anno % 100).rightJustified(2, u'0');
    struct Caso {
        bool dueCifre;
        QString periodo;
    };
    const std::vector<Caso> casi{
        {false, u"dal 01/01/"_s + QString::number(anno) + u" al 31/12/"_s + QString::number(anno)},
        {true, u"dal 01/01/"_s + aa + u" al 31/12/"_s + aa},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dueCifre ? "two year digits" : "four year digits");
        // The setting is changed before the command, so the window opens under it.
        base::impostazioni().AnnoDueCifreOk = c.dueCifre;
        QString didascalia;
        QString titolo;
        quandoAperta(u"FormpBilanc"_s, [&](QWidget& f) {
            // "Calcola" writes the caption again.
            f.findChild<QPushButton*>(u"BitBtn3"_s)->click();
            didascalia = f.windowTitle();
            // Registered before BitBtn2 opens the print dialog. Edit1 there holds the printout's
            // title, and the dialog is closed so the click can return.
            quandoAperta(u"FormAntStGrf"_s, [&titolo](QWidget& d) {
                titolo = d.findChild<QLineEdit*>(u"Edit1"_s)->text();
                d.findChild<QPushButton*>(u"BitBtn_Chiudi"_s)->click();
            });
            f.findChild<QPushButton*>(u"BitBtn2"_s)->click();
            chiudi(f);
        });
        comando(u"Bilancio1"_s);
        // With two digits a 2024 period reads "dal 01/01/24 al 31/12/24"; with four, "dal
        // 01/01/2024 al 31/12/2024".
        EXPECT_TRUE(didascalia.endsWith(u"Bilancio "_s + c.periodo + u" del conto Cassa"_s))
            << didascalia.toStdString();
        EXPECT_TRUE(titolo.contains(c.periodo)) << titolo.toStdString();
    }
    // No message at all was raised in either case.
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'|').toStdString();
}

// A year the date boxes cannot show (typed, or a configuration's year that is no number) made
// the period the boxes' first day, "dal 14/09/1752 al 14/09/1752", under another year shown.
// The year is refused with the date box's message and the box takes back the year it had.
TEST_F(BilancioProgramma, Issue109_AYearTheDatesCannotShowIsRefusedAndTheYearKept)
{
    // The caption expected after a refused year: still the year the window opened on.
    const QString y = QString::number(anno);
    const QString periodo = u"Bilancio dal 01/01/"_s + y + u" al 31/12/"_s + y + u" del conto "_s;
    struct Caso {
        const char* come;
        const char* comando;
        const char* finestra;
        const char* calcola;
        QString anno;  ///< typed; empty: the year line of a loaded configuration is "abc"
        QString messaggio;
    };
    // Two typed years the date boxes cannot show, and one loaded from a configuration whose
    // twentieth line was replaced with "abc". In that last case the message names "01/01/1".
    const std::vector<Caso> casi{
        {"typed in the balance", "Bilancio1", "FormpBilanc", "BitBtn3", u"1700"_s,
         u"Errore: Data \"01/01/1700\" errata"_s},
        {"typed in the search", "Ricerca1", "FormpRicerc", "BitBtn1", u"1752"_s,
         u"Errore: Data \"01/01/1752\" errata"_s},
        {"loaded in the balance", "Bilancio1", "FormpBilanc", "BitBtn3", QString(),
         u"Errore: Data \"01/01/1\" errata"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        presenter.clear();
        QString prima;
        QString dopo;
        int annoDopo = 0;
        quandoAperta(QString::fromLatin1(c.finestra), [&](QWidget& f) {
            auto* annoBox = f.findChild<QSpinBox*>(u"SpinEdit_anno"_s);
            ASSERT_TRUE(annoBox);
            // The per-year choice is made, and a first calculation sets the caption to compare
            // against.
            f.findChild<QRadioButton*>(u"RadioButton_anno"_s)->click();
            QPushButton* calcola = f.findChild<QPushButton*>(QString::fromLatin1(c.calcola));
            QTest::mouseClick(calcola, Qt::LeftButton);
            prima = f.windowTitle();
            if (c.anno.isEmpty()) {
                // Saving asks for a name in FormScNfil: "Rotto" is typed and confirmed.
                quandoAperta(u"FormScNfil"_s, [](QWidget& s) {
                    QTest::keyClicks(s.findChild<QLineEdit*>(u"Edit1"_s), u"Rotto"_s);
                    QTest::mouseClick(s.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
                });
                f.findChild<QAbstractButton*>(u"JvXPButton5"_s)->click();
                const QString file = report::FileConfigurazione(u"Rotto"_s);
                // The saved file is split on LF. Entry 19, the twentieth line (called the year
                // line in the case table), becomes "abc" with its CR kept, and the file is written
                // back.
                QByteArrayList righe = testsupport::readBytes(file).split('\n');
                ASSERT_GT(righe.size(), 20);
                righe[19] = "abc\r";
                testsupport::writeBytes(file, righe.join('\n'));
                // Loading shows the same chooser: the single entry "Rotto" is selected and
                // confirmed.
                quandoAperta(u"FormScNfil"_s, [](QWidget& s) {
                    auto* lista = s.findChild<QListWidget*>(u"ListBox1"_s);
                    const QList<QListWidgetItem*> voci =
                        lista->findItems(u"Rotto"_s, Qt::MatchFixedString);
                    ASSERT_EQ(voci.size(), 1);
                    voci.front()->setSelected(true);
                    QTest::mouseClick(s.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
                });
                f.findChild<QAbstractButton*>(u"JvXPButton6"_s)->click();
            } else {
                // The year box's text is selected so the typed digits replace it whole.
                annoBox->setFocus();
                annoBox->selectAll();
                QTest::keyClicks(annoBox, c.anno);
            }
            // The second calculation meets the refused year and must leave the caption as it was.
            QTest::mouseClick(calcola, Qt::LeftButton);
            dopo = f.windowTitle();
            annoDopo = annoBox->value();
            chiudi(f);
        });
        comando(QString::fromLatin1(c.comando));
        ASSERT_FALSE(presenter.texts().isEmpty());
        EXPECT_EQ(presenter.texts().last(), c.messaggio);
        // The year box takes back the year it had before, and the caption is unchanged.
        EXPECT_EQ(annoDopo, anno);
        EXPECT_EQ(dopo, prima);
        // Only the balance caption carries the period text checked here.
        if (QByteArrayView(c.finestra) == "FormpBilanc") {
            EXPECT_TRUE(dopo.contains(periodo)) << dopo.toStdString();
        }
    }
}

}  // namespace

namespace {

// A movement with a blank code was listed like a group's "Sommano" row: its expense under
// "Entrate" and "Saldo", while the totals counted it under "Uscite". Its row is a code's.
TEST_F(BilancioProgramma, Issue109_ABlankCodesExpenseIsListedUnderUscite)
{
    // Account 1 gets 100 in, 30 out and 10 out with no code. The blank code's row must show its 10
    // under Uscite, which is 25% of the 40 spent, with totals of 100, 40 and 60.
    movimenti(1, {{3, 100, u"Incasso"_s, u"E0001"_s},
                  {4, 30, u"Merce"_s, u"U0001"_s},
                  {5, 10, u"Senza codice"_s, QString()}});
    QStringList righe;
    quandoAperta(u"FormpBilanc"_s, [&righe](QWidget& w) {
        // The window opened by "Bilancio1" is the balance form, so its grid can be reached.
        auto& f = static_cast<analysis::ui::TFormpBilanc&>(w);
        QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
        // Rows 1 to 4 of the grid, as GrigliaWidget counts them.
        for (int r = 1; r <= 4; ++r)
            righe << testoRiga(f.griglia(), r);
        chiudi(f);
    });
    comando(u"Bilancio1"_s);
    EXPECT_EQ(righe,
              (QStringList{u"E0001|Incasso vendite|100,0%|100,00||"_s,
                           u"U0001|Acquisto merci|75,0%||30,00|"_s,
                           u"|- Codice non trovato sul conto > > > Cassa < < <|25,0%||10,00|"_s,
                           u"~|~ Totali ~||100,00|40,00|60,00"_s}));
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'|').toStdString();
}

}  // namespace

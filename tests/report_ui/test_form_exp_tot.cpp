/*
 * Tests for the grid export dialog that report::ui::EsportaGriglia opens on a caller's grid.
 * grigliaChiamanteExpTot builds a five-row grid with a title row, headings, two data rows and one
 * row past the end. esporta drives the modal window named "FormExpTot" through CopioneModale, then
 * closes it with "Chiudi". The tests check the files written into the exchange folder, the
 * clipboard, the messages recorded in m_rec and the choices kept in base::ultima(). Some tests
 * call report::ui::installa first; they script the file dialog or the configuration list as
 * further modal steps.
 */
#include "base/ultima.h"
#include "copione_modale.h"
#include "platform/text_file.h"
#include "report/tabelle_fixture.h"
#include "report/ui/form_exp_tot.h"
#include "report/ui/installa.h"
#include "shell/note.h"
#include "shell/ui/gruppo_radio.h"
#include "support/tab_order.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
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
using report::GrigliaTesti;
using report::ui::TFormExpTot;
using testreport::CopioneModale;

namespace {

// Typed child lookup by object name that reports the name when the child is missing and then
// returns null.
template <class T>
T* figlioExpTot(QWidget& finestra, const char* nome)
{
    T* w = finestra.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// A caller's grid with a title row above the headings, as the table print hands it over.
GrigliaTesti grigliaChiamanteExpTot()
{
    // Three columns by five rows. Column 1 has an empty heading, "Affitto; marzo" holds a
    // semicolon and "Bar \"Roma\"" holds quotes, so delimiter and qualifier handling is tested;
    // amounts use Italian number format.
    GrigliaTesti g(3, 5);
    g.setRow(0, {u"ignorata"_s, u""_s, u""_s});
    g.setRow(1, {u"Descrizione"_s, u""_s, u"Importo"_s});
    g.setRow(2, {u"Affitto; marzo"_s, u"a"_s, u"1.234,50"_s});
    g.setRow(3, {u"Bar \"Roma\""_s, u"b"_s, u"7,00"_s});
    g.setRow(4, {u"oltre l'ultima"_s, u""_s, u"1"_s});
    return g;
}

class FormExpTot : public tabelletest::TabelleTest {
protected:
    // Opens the export on rows 1..3 and runs azione on the dialog, then closes it.
    void esporta(const std::function<void(TFormExpTot&)>& azione, bool sceltaColonne = true,
                 const QString& titolo = u"Saldi: 2024/1"_s, const QString& colonne = {})
    {
        bool fatto = false;
        CopioneModale copione({{u"FormExpTot"_s, [&](QWidget* w) {
                                    auto* d = static_cast<TFormExpTot*>(w);
                                    azione(*d);
                                    fatto = true;
                                    figlioExpTot<QPushButton>(*d, "BitBtn_Chiudi")->click();
                                }}});
        // The grid is built anew for each call; sceltaColonne decides whether the column choice is
        // shown, and colonne gives the caller's column ticks.
        report::ui::EsportaGriglia(grigliaChiamanteExpTot(), 3, 3, 1, titolo, colonne,
                                   sceltaColonne);
        ASSERT_TRUE(fatto);
    }
};

TEST_F(FormExpTot, ProposesTheTitleAsFileNameAndFillsTheWorkingGrid)
{
    esporta([](TFormExpTot& d) {
        EXPECT_TRUE(d.windowTitle().endsWith(u"Esporta dati: Saldi: 2024/1"_s));
        // "Saldi: 2024/1" is proposed as "Saldi 20241.txt": the colon and slash are dropped and
        // ".txt" is added.
        EXPECT_EQ(figlioExpTot<QLineEdit>(d, "Edit1")->text(), u"Saldi 20241.txt"_s);
        EXPECT_EQ(figlioExpTot<QLineEdit>(d, "Edit2")->text(), base::cartelle().CartellaScambio);
        // Only the two data rows become grid rows; the heading row becomes the header, and the
        // title row and the row past the end are left out.
        EXPECT_EQ(figlioExpTot<QTableWidget>(d, "StringGrid1")->rowCount(),
                  2);  // the headings are the grid's header
        EXPECT_EQ(figlioExpTot<QTableWidget>(d, "StringGrid1")->horizontalHeaderItem(0)->text(),
                  u"Descrizione"_s);
        ASSERT_EQ(figlioExpTot<QListWidget>(d, "CheckListBox1")->count(), 3);
        // The empty heading of column 1 is listed as "Dato 1".
        EXPECT_EQ(figlioExpTot<QListWidget>(d, "CheckListBox1")->item(1)->text(), u"Dato 1"_s);
        EXPECT_TRUE(figlioExpTot<QGroupBox>(d, "GroupBox_Colonne")->isVisibleTo(&d));
        EXPECT_TRUE(figlioExpTot<QPushButton>(d, "BitBtn_Esporta")->isEnabled());
        // The standard export hides every format group.
        EXPECT_FALSE(figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup1_Tp")->isVisibleTo(&d));
        figlioExpTot<QCheckBox>(d, "CheckBox_ExpStd")->click();
        EXPECT_TRUE(figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup1_Tp")->isVisibleTo(&d));
        EXPECT_TRUE(figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup2_Qu")->isVisibleTo(&d));
        // Choosing the second layout button hides the qualifier group, and closing then stores
        // fixed width as on.
        figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup1_Tp")->pulsante(1)->click();
        EXPECT_FALSE(figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup2_Qu")->isVisibleTo(&d));
    });
    // One letter per column, S for ticked, so all three columns were ticked; standard export is
    // stored as off because the check box was clicked.
    EXPECT_EQ(base::ultima().ColonneEsportazione, u"SSS"_s);
    EXPECT_TRUE(base::ultima().EsportaLarghezzaFissaOk);
    EXPECT_FALSE(base::ultima().EsportazioneStandardOk);
}

// Typing the name refreshes nothing; the commands follow it at the next refresh (a choice of
// layout, delimiter or column), and a blank name exports nothing meanwhile.
TEST_F(FormExpTot, Issue98_TheCommandsFollowTheNameOnlyWhenRefreshed)
{
    base::ultima().EsportazioneStandardOk = false;
    esporta([this](TFormExpTot& d) {
        auto* esporta = figlioExpTot<QPushButton>(d, "BitBtn_Esporta");
        auto* nome = figlioExpTot<QLineEdit>(d, "Edit1");
        nome->setFocus();
        nome->selectAll();
        // Backspace only edits the box, so the export button keeps its earlier state and a click
        // with a blank name writes and reports nothing.
        QTest::keyClick(nome, Qt::Key_Backspace);
        EXPECT_TRUE(nome->text().isEmpty());
        EXPECT_TRUE(esporta->isEnabled());
        esporta->click();
        EXPECT_TRUE(m_rec.texts().isEmpty());
        // Picking a delimiter refreshes the commands, which now see the blank name and disable
        // export; typing does not enable it again until the column tick refreshes them.
        figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup3_Del")->pulsante(3)->click();
        EXPECT_FALSE(esporta->isEnabled());
        QTest::keyClicks(nome, u"uscita"_s);
        EXPECT_FALSE(esporta->isEnabled());
        figlioExpTot<QListWidget>(d, "CheckListBox1")->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(esporta->isEnabled());
    });
    // No file made of the extension alone exists, so the blank name never got as far as a write.
    EXPECT_FALSE(QFileInfo::exists(base::cartelle().CartellaScambio + u".txt"_s));
}

TEST_F(FormExpTot, ExportWritesTheTickedColumnsAndSaysSoOnlyAfterTheWrite)
{
    base::ultima().EsportazioneStandardOk = false;
    esporta([](TFormExpTot& d) {
        // Button numbers follow the trailing comments: 3 is ";", 2 is the double quote and 2 in
        // the numbers group is a decimal point.
        figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup3_Del")->pulsante(3)->click();  // ";"
        figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup2_Qu")->pulsante(2)->click();   // '"'
        figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup5_Nm")
            ->pulsante(2)
            ->click();  // decimal point
        // CheckBox2 turns on writing the field names, stored below as EsportaNomiCampiOk.
        figlioExpTot<QCheckBox>(d, "CheckBox2")->click();
        figlioExpTot<QListWidget>(d, "CheckListBox1")->item(1)->setCheckState(Qt::Unchecked);
        figlioExpTot<QLineEdit>(d, "Edit1")->setText(u"uscita"_s);
        figlioExpTot<QPushButton>(d, "BitBtn_Esporta")->click();
    });
    // Every field is quoted and followed by the delimiter, the last one too, and lines end in
    // CRLF. Embedded quotes are doubled, and "1.234,50" loses its thousands point and becomes
    // "1234.50".
    EXPECT_EQ(readBytes(base::cartelle().CartellaScambio + u"uscita.txt"_s),
              QByteArray("\"Descrizione\";\"Importo\";\r\n"
                         "\"Affitto; marzo\";\"1234.50\";\r\n"
                         "\"Bar \"\"Roma\"\"\";\"7.00\";\r\n"));
    // Exactly one message, and it comes after the write.
    EXPECT_EQ(m_rec.texts(), QStringList{u"Esportazione dati terminata"_s});
    const base::Ultima& u = base::ultima();
    EXPECT_EQ(u.ColonneEsportazione, u"SNS"_s);
    EXPECT_EQ(u.DelimitatoreEsportazione, 3);
    EXPECT_EQ(u.QualificatoreEsportazione, 2);
    EXPECT_EQ(u.NumeriEsportazione, 2);
    EXPECT_TRUE(u.EsportaNomiCampiOk);
    EXPECT_TRUE(u.FileEsportazione.isEmpty());  // the same-name option is off
}

TEST_F(FormExpTot, Issue21_ExportIntoAMissingFolderShowsAnErrorBox)
{
    esporta([this](TFormExpTot& d) {
        // A folder two levels deep that does not exist makes the file impossible to create.
        figlioExpTot<QLineEdit>(d, "Edit2")->setText(m_root + u"non/esiste/"_s);
        figlioExpTot<QPushButton>(d, "BitBtn_Esporta")->click();
    });
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Impossibile creare il file"_s));
    // The error must be the only message, and no "terminata" may follow it.
    EXPECT_FALSE(m_rec.texts().front().contains(u"terminata"_s));
}

TEST_F(FormExpTot, HiddenColumnChoiceTicksFromTheCallerAndKeepsTheSetting)
{
    // With the column choice hidden, the ticks come from the caller's "NNS" and the stored "NNN"
    // must survive; the same-file option makes the name box take FileEsportazione instead of the
    // title.
    base::ultima().ColonneEsportazione = u"NNN"_s;
    base::ultima().StessoFileEsportazioneOk = true;
    base::ultima().FileEsportazione = u"sempre.csv"_s;
    esporta(
        [](TFormExpTot& d) {
            EXPECT_FALSE(figlioExpTot<QGroupBox>(d, "GroupBox_Colonne")->isVisibleTo(&d));
            EXPECT_EQ(figlioExpTot<QLineEdit>(d, "Edit1")->text(), u"sempre.csv"_s);
            figlioExpTot<QPushButton>(d, "BitBtn_Esporta")->click();
        },
        false, u"Saldi"_s, u"NNS"_s);
    // Only the third column is written, with no heading line; the fields are separated by tabs and
    // keep the decimal comma, while the thousands point is still dropped.
    EXPECT_EQ(readBytes(base::cartelle().CartellaScambio + u"sempre.csv"_s),
              QByteArray("1234,50\t\r\n7,00\t\r\n"));
    EXPECT_EQ(base::ultima().ColonneEsportazione, u"NNN"_s);
    EXPECT_EQ(base::ultima().FileEsportazione, u"sempre.csv"_s);
}

TEST_F(FormExpTot, CopyPutsTabSeparatedLinesOnTheClipboard)
{
    esporta([](TFormExpTot& d) {
        // With column 2 unticked, the clipboard gets the first two columns of each data row, each
        // followed by a tab, in lines ending in LF. The notes memo also gets the two lines.
        figlioExpTot<QListWidget>(d, "CheckListBox1")->item(2)->setCheckState(Qt::Unchecked);
        figlioExpTot<QPushButton>(d, "BitBtn_Copia")->click();
    });
    EXPECT_EQ(QApplication::clipboard()->text(), u"Affitto; marzo\ta\t\nBar \"Roma\"\tb\t\n"_s);
    EXPECT_EQ(shell::statoNote().Memo1.size(), 2);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Tabella copiata negli appunti di Windows"_s});
}

// The clipboard key is captioned as the dialog was designed, with no hint of its own.
TEST_F(FormExpTot, Issue98_TheClipboardKeyReadsCopy)
{
    esporta([](TFormExpTot& d) {
        EXPECT_EQ(figlioExpTot<QPushButton>(d, "BitBtn_Copia")->text(), u"Copy"_s);
        EXPECT_EQ(figlioExpTot<QPushButton>(d, "BitBtn_Copia")->toolTip(), QString());
        EXPECT_EQ(figlioExpTot<QPushButton>(d, "BitBtn_Esporta")->text(), u"Esporta"_s);
    });
}

// "Sfoglia ..." names the file the export will write: the program's file dialog takes a name
// that does not exist yet, ".txt" is added to a name without an extension, and the folder of
// the name chosen goes to the folder box.
TEST_F(FormExpTot, Issue98_BrowseNamesANewExportFile)
{
    // The first case gets ".txt" added and keeps the exchange folder; the second is a full path
    // whose folder, ending in a slash, goes to the folder box.
    report::ui::installa();
    const QString altra = m_root + u"Altra"_s;
    ASSERT_TRUE(QDir().mkpath(altra));
    struct Caso {
        QString digitato;
        QString nome;
        QString cartella;
    };
    const std::vector<Caso> casi = {
        {u"nuovo"_s, u"nuovo.txt"_s, base::cartelle().CartellaScambio},
        {altra + u"/dati.csv"_s, u"dati.csv"_s, altra + u"/"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString());
        bool visto = false;
        CopioneModale copione(
            {{u"FormExpTot"_s,
              [](QWidget* w) {
                  // Outside the step: the file dialog's own loop would hold it up.
                  QTimer::singleShot(
                      0, w, [w] { figlioExpTot<QPushButton>(*w, "Button_Sfoglia")->click(); });
              }},
             {u"OpenDialog"_s,
              [&](QWidget* w) {
                  auto* d = static_cast<QFileDialog*>(w);
                  EXPECT_EQ(d->windowTitle(),
                            u"Nome da dare al file di testo che conterrà i dati esportati"_s);
                  // canonicalPath compares the folders regardless of a trailing slash or of links
                  // in the path.
                  EXPECT_EQ(QDir(d->directory()).canonicalPath(),
                            QDir(base::cartelle().CartellaScambio).canonicalPath());
                  // "fileNameEdit" is the name box of Qt's own file dialog, into which the test
                  // types as a user would.
                  auto* nome = d->findChild<QLineEdit*>(u"fileNameEdit"_s);
                  ASSERT_NE(nome, nullptr);
                  EXPECT_EQ(nome->text(), u"Saldi 20241.txt"_s);
                  nome->setText(c.digitato);
                  static_cast<QDialog*>(d)->accept();
              }},
             {u"FormExpTot"_s, [&](QWidget* w) {
                  EXPECT_EQ(figlioExpTot<QLineEdit>(*w, "Edit1")->text(), c.nome);
                  EXPECT_EQ(QDir(figlioExpTot<QLineEdit>(*w, "Edit2")->text()).canonicalPath(),
                            QDir(c.cartella).canonicalPath());
                  visto = true;
                  figlioExpTot<QPushButton>(*w, "BitBtn_Chiudi")->click();
              }}});
        report::ui::EsportaGriglia(grigliaChiamanteExpTot(), 3, 3, 1, u"Saldi: 2024/1"_s, QString(),
                                   true);
        EXPECT_TRUE(visto);
        EXPECT_TRUE(m_rec.texts().isEmpty());
    }
}

// Cancelling "Sfoglia ..." twice in a row asks nothing: it is a plain open dialog.
TEST_F(FormExpTot, Issue98_CancellingSfogliaNeverOffersTheOtherDialogMode)
{
    report::ui::installa();
    (void)base::updateUltima([](base::Ultima& u) { u.DialoghiFileStdOk = true; });
    int annullati = 0;
    CopioneModale copione(
        {{u"FormExpTot"_s,
          [](QWidget* w) {
              // Both clicks run in one timer callback, each opening a file dialog that the next
              // step cancels.
              QTimer::singleShot(0, w, [w] {
                  figlioExpTot<QPushButton>(*w, "Button_Sfoglia")->click();
                  figlioExpTot<QPushButton>(*w, "Button_Sfoglia")->click();
              });
          }},
         {u"OpenDialog"_s, [&](QWidget* w) { ++annullati, static_cast<QDialog*>(w)->reject(); }},
         {u"OpenDialog"_s, [&](QWidget* w) { ++annullati, static_cast<QDialog*>(w)->reject(); }},
         {u"FormExpTot"_s,
          [&](QWidget* w) { figlioExpTot<QPushButton>(*w, "BitBtn_Chiudi")->click(); }}});
    report::ui::EsportaGriglia(grigliaChiamanteExpTot(), 3, 3, 1, u"Saldi: 2024/1"_s, QString(),
                               true);
    EXPECT_EQ(annullati, 2);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(base::ultima().DialoghiFileStdOk);
}

TEST_F(FormExpTot, ConfigurationSavedAndLoadedBack)
{
    QString nome = u"mia"_s;
    // The configuration list window is replaced by a hook that reports a choice (result 1) of the
    // name "mia".
    report::finestraConfigurazioni() = [&](const report::RichiestaConfigurazioni&) {
        report::statoConfigurazioni().EsitoConfigurazioni = 1;
        report::statoConfigurazioni().nomeScelto = nome;
    };
    esporta([](TFormExpTot& d) {
        // The setting saved has standard export off, delimiter 11 and name "conf.txt"; the changes
        // made after the save must all be undone by loading it.
        figlioExpTot<QCheckBox>(d, "CheckBox_ExpStd")->click();
        figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup3_Del")->pulsante(11)->click();
        figlioExpTot<QLineEdit>(d, "Edit1")->setText(u"conf.txt"_s);
        figlioExpTot<QPushButton>(d, "SpeedButton_SalvaConf")->click();
        figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup3_Del")->pulsante(1)->click();
        figlioExpTot<QLineEdit>(d, "Edit1")->setText(u"altro.txt"_s);
        figlioExpTot<QCheckBox>(d, "CheckBox_ExpStd")->click();
        figlioExpTot<QPushButton>(d, "SpeedButton_CaricaConf")->click();
        EXPECT_EQ(figlioExpTot<QLineEdit>(d, "Edit1")->text(), u"conf.txt"_s);
        EXPECT_EQ(figlioExpTot<shell::ui::GruppoRadio>(d, "RadioGroup3_Del")->indice(), 11);
        EXPECT_FALSE(figlioExpTot<QCheckBox>(d, "CheckBox_ExpStd")->isChecked());
    });
    QStringList righe;
    // The configuration is stored as "Mia.~23" in the data folder, 71 lines long, with the
    // delimiter number on line index 4.
    ASSERT_TRUE(platform::readTextLines(base::cartelle().CartellaDati + u"Mia.~23"_s, righe).ok);
    EXPECT_EQ(righe.size(), 71);
    EXPECT_EQ(righe[4], u"11"_s);
}

TEST_F(FormExpTot, DataPageFitsTheColumnsOnce)
{
    esporta([](TFormExpTot& d) {
        figlioExpTot<QTabWidget>(d, "PageControl1")->setCurrentIndex(1);
        // Opening the data page fits the grid's columns, so the first column no longer has a width
        // of 75.
        EXPECT_NE(figlioExpTot<QTableWidget>(d, "StringGrid1")->columnWidth(0), 75);
    });
}

TEST_F(FormExpTot, EnterInTheNameBoxPressesNoButton)
{
    esporta([](TFormExpTot& d) {
        // No button is the default one, so Return in the name box presses nothing and the dialog
        // stays the active modal window.
        for (const QPushButton* b : d.findChildren<QPushButton*>()) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_FALSE(b->isDefault());
        }
        figlioExpTot<QLineEdit>(d, "Edit1")->setText(u"prova.txt"_s);
        QTest::keyClick(figlioExpTot<QLineEdit>(d, "Edit1"), Qt::Key_Return);
        EXPECT_EQ(QApplication::activeModalWidget(), &d);
        EXPECT_EQ(figlioExpTot<QLineEdit>(d, "Edit1")->text(), u"prova.txt"_s);
    });
}

TEST_F(FormExpTot, OpensOnTheFirstChoiceAndTabGoesAlongTheButtonRowFromLeftToRight)
{
    esporta([](TFormExpTot& d) {
        EXPECT_EQ(d.focusWidget(), figlioExpTot<QCheckBox>(d, "CheckBox_ExpStd"));
        // tabWalk takes four Tab steps from SpeedButton_SalvaConf and lists the object names it
        // reaches.
        EXPECT_EQ(testsupport::tabWalk(figlioExpTot<QPushButton>(d, "SpeedButton_SalvaConf"), 4),
                  (std::vector<std::string>{"SpeedButton_CaricaConf", "BitBtn_Copia",
                                            "BitBtn_Esporta", "BitBtn_Chiudi"}));
    });
}

}  // namespace

namespace {

/// Runs azione on the modal window named nome once it is shown, on a timer of its own.
void quandoApertaExp(const QString& nome, std::function<void(QWidget*)> azione, int tentativi = 400)
{
    // Checks every 5 ms for an active modal window with that object name. With 400 tries there are
    // 401 checks at most, about two seconds, after which it stops with no message.
    QTimer::singleShot(5, [nome, azione, tentativi] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == nome)
            azione(w);
        else if (tentativi > 0)
            quandoApertaExp(nome, azione, tentativi - 1);
    });
}

// A configuration without data read as an empty file name and folder, no column ticked and
// every option off. It now changes nothing and says so.
TEST_F(FormExpTot, Issue106_ACaricaOfAConfigurationWithoutDataChangesNothing)
{
    report::ui::installa();
    const QString file = base::cartelle().CartellaDati + u"Vuota.~23"_s;
    // Two empty lines stand for a configuration file with no data in it.
    writeBytes(file, "\r\n\r\n");
    QString nome;
    QString cartella;
    int spuntate = -1;
    esporta([&](TFormExpTot& d) {
        figlioExpTot<QLineEdit>(d, "Edit1")->setText(u"saldi.txt"_s);
        // The timer is armed before the click, because the click blocks in the modal configuration
        // list until the scheduled step picks "vuota" there; MatchFixedString ignores case.
        quandoApertaExp(u"FormScNfil"_s, [](QWidget* w) {
            auto* lista = figlioExpTot<QListWidget>(*w, "ListBox1");
            const QList<QListWidgetItem*> voci = lista->findItems(u"vuota"_s, Qt::MatchFixedString);
            ASSERT_EQ(voci.size(), 1);
            lista->setCurrentItem(voci.first());
            figlioExpTot<QPushButton>(*w, "BitBtn1")->click();
        });
        figlioExpTot<QPushButton>(d, "SpeedButton_CaricaConf")->click();
        nome = figlioExpTot<QLineEdit>(d, "Edit1")->text();
        cartella = figlioExpTot<QLineEdit>(d, "Edit2")->text();
        auto* lista = figlioExpTot<QListWidget>(d, "CheckListBox1");
        spuntate = 0;
        for (int i = 0; i < lista->count(); ++i)
            spuntate += lista->item(i)->checkState() == Qt::Checked;
    });
    // The name typed, a non-empty folder and at least one ticked column must all survive the load.
    EXPECT_EQ(nome, u"saldi.txt"_s);
    EXPECT_FALSE(cartella.isEmpty());
    EXPECT_GT(spuntate, 0);
    ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
    // The only message names the file and says the settings stay as they were.
    EXPECT_EQ(m_rec.texts().first(),
              u"Errore: Il file ["_s + file +
                  u"] non contiene dati: le impostazioni restano com'erano"_s);
}

}  // namespace

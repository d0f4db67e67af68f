// The base windows as the program runs them, every subsystem wired as at start: the Help
// menu's information topics on a new installation, the working-folder dialog the start
// opens when the data folder is missing, and the archive search the letters command opens on
// a data folder with archives; the question, working-folder and information windows at the
// window size of the settings, and the information window's size and place kept by name.

#include "app/programma.h"
#include "app/programma_avviato.h"
#include "archive/archivio.h"
#include "archive/elementi.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/ui/form_dir_lav.h"
#include "base/ui/form_domand.h"
#include "base/ui/form_info.h"
#include "report/scelta_file.h"
#include "shell/avvio_programma.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell_ui/form1_fixture.h"
#include "support/scala_finestre.h"
#include "support/scrivi_dati_prova.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The table dialog stays with its module for the whole run; it goes before the
// application object does.
class LiberaFinestreBase : public ::testing::Environment {
public:
    void TearDown() override { app::liberaFormDellaCorsa(); }
};
const auto* const liberaFinestreBase = ::testing::AddGlobalTestEnvironment(new LiberaFinestreBase);

class FinestreBase : public apptest::ProgrammaAvviato {};

TEST_F(FinestreBase, TheHelpMenuShowsTheTopicANewInstallationCameWith)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    shell::ui::TForm1& f = *forms.Form1;

    QString titolo;
    QString testo;
    QTimer attesa;
    attesa.setInterval(10);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!w)
            return;
        titolo = w->windowTitle();
        if (auto* t = w->findChild<QTextEdit*>(u"NuovoRichEdit"_s))
            testo = t->toPlainText();
        // The window has no cancel key: "Chiudi" closes it.
        if (auto* chiudi = w->findChild<QPushButton*>(u"BitBtn1"_s))
            chiudi->click();
        else
            w->close();
    });
    attesa.start();
    QAction* voce = f.voce(u"ComedisinstallareilProgramma1"_s);
    ASSERT_TRUE(voce && voce->isEnabled());
    voce->trigger();
    attesa.stop();

    EXPECT_EQ(titolo, u"Informazioni"_s) << presenter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(testo.contains(u"Prima di disinstallare fate una copia dei dati"_s))
        << testo.toStdString();
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FinestreBase, AMissingDataFolderIsAskedForAndTheWorkingFolderDialogSetsIt)
{
    // An installation whose settings name a folder that is not there.
    preparaInstallazione();
    impostaCartelle();
    base::ConfermaCartellaLavoro(u".Manca"_s);
    azzera();
    app::installaServizi();
    base::setPresenter(&presenter);
    presenter.clear();
    presenter.answers = {base::RispostaSi};

    fermaChiusuraModali();
    bool dialogo = false;
    QStringList altre;
    QTimer risposta;
    risposta.setInterval(10);
    QObject::connect(&risposta, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (w->objectName() != u"TFormDirLav"_s) {
            altre << w->windowTitle();
            w->close();
            return;
        }
        dialogo = true;
        w->findChild<QCheckBox*>(u"CheckBox1"_s)->click();
        w->findChild<QLineEdit*>(u"Edit1"_s)->setText(m_base + u"Dati/Archivi"_s);
        w->findChild<QPushButton*>(u"Button1_si"_s)->click();
    });
    risposta.start();
    forms = app::creaFormAvvio();
    shell::ui::TForm1& f = *forms.Form1;
    f.show();
    ASSERT_TRUE(attendi([&f] { return f.avvioCompletato() || !f.isVisible(); }));
    risposta.stop();

    ASSERT_FALSE(presenter.texts().isEmpty());
    EXPECT_EQ(presenter.texts().first(),
              u"Percorso \".Manca\" non trovato. Vuoi modificare il percorso"_s)
        << presenter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogo);
    EXPECT_TRUE(f.avvioCompletato()) << altre.join(u" | "_s).toStdString();
    EXPECT_EQ(base::cartelle().CartellaServer, u".Archivi"_s);
    EXPECT_FALSE(base::DatiPrimaNotaMancanti());
    // The next start finds the folder the user chose.
    EXPECT_EQ(leggi(m_base + u"Dati/3Dir_Sys.dat"_s).value(0), u".Archivi"_s);
}

TEST_F(FinestreBase, TheLettersCommandSearchesTheCustomersOfTheDataFolderAndOptimisesColumns)
{
    // The walk data: the program's own first start into the folder, then its archives.
    const testsupport::DatiProva dati = testsupport::scriviDatiProva(m_base);
    ASSERT_TRUE(dati.ok) << dati.errore.toStdString();

    ASSERT_NO_FATAL_FAILURE(avvia());
    shell::ui::TForm1& f = *forms.Form1;

    QString titoloRicerca;
    QString titoloLettere;
    bool ottimizzataDaSola = false;
    int righe = -1;
    int trovati = -1;
    std::vector<int> corte;  // columns narrower than their heading when optimised
    bool larghezzeCambiate = false;
    QTimer passi;
    passi.setInterval(10);
    QObject::connect(&passi, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (w->objectName() != u"FormRicer"_s) {
            titoloLettere = w->windowTitle();
            QTest::keyClick(w, Qt::Key_Escape);
            return;
        }
        passi.stop();
        titoloRicerca = w->windowTitle();
        auto* ottimizza = w->findChild<QCheckBox*>(u"CheckBox_Otmz"_s);
        auto* tabella = w->findChild<QTableWidget*>(u"DrawGrid1"_s);
        ottimizzataDaSola = ottimizza->isChecked();
        w->findChild<QPushButton*>(u"BitBtn_VisTutti"_s)->click();
        righe = tabella->rowCount();
        QFont grassetto = tabella->horizontalHeader()->font();
        grassetto.setBold(true);
        const QFontMetrics titoli(grassetto);
        std::vector<int> ottimizzate;
        for (int c = 0; c < tabella->columnCount(); ++c) {
            ottimizzate.push_back(tabella->columnWidth(c));
            if (tabella->columnWidth(c) <
                titoli.horizontalAdvance(tabella->horizontalHeaderItem(c)->text()))
                corte.push_back(c);
        }
        // The option off: the archive's own widths come back.
        ottimizza->setChecked(false);
        w->findChild<QPushButton*>(u"BitBtn_VisTutti"_s)->click();
        for (int c = 2; c < tabella->columnCount(); ++c)
            larghezzeCambiate = larghezzeCambiate || tabella->columnWidth(c) != ottimizzate[c];
        ottimizza->setChecked(true);

        w->findChild<QComboBox*>(u"ComboBox3_campo"_s)->setCurrentText(u"Ragione Sociale"_s);
        w->findChild<QComboBox*>(u"ComboBox1_condz"_s)->setCurrentIndex(1);
        w->findChild<QComboBox*>(u"ComboBox2_sRic"_s)->setEditText(u"neri"_s);
        w->findChild<QPushButton*>(u"BitBtn_Cerca"_s)->click();
        trovati = tabella->rowCount();
        passi.start();
        w->findChild<QPushButton*>(u"BitBtn5"_s)->click();
    });
    passi.start();
    QAction* voce = f.voce(u"Lettere1"_s);
    ASSERT_TRUE(voce && voce->isEnabled());
    voce->trigger();
    passi.stop();

    EXPECT_EQ(titoloRicerca, u"Clienti da stampare"_s)
        << presenter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(ottimizzataDaSola);
    EXPECT_EQ(righe, 3);
    EXPECT_TRUE(corte.empty()) << "column " << (corte.empty() ? -1 : corte.front());
    EXPECT_TRUE(larghezzeCambiate);
    EXPECT_EQ(trovati, 1);
    EXPECT_TRUE(titoloLettere.endsWith(u"Lettere/Documenti"_s)) << titoloLettere.toStdString();
    const archive::RecArchivio* clienti = archive::statoArchivi().ArchClienti.get();
    ASSERT_TRUE(clienti);
    EXPECT_EQ(archive::ContaSelezionati(clienti->PE), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

int scalata(int misura, int percentuale)
{
    return int(std::lround(misura * percentuale / 100.0));
}

TEST_F(FinestreBase, Issue84_TheQuestionAndWorkingFolderDialogsScaleWithTheWindowSize)
{
    preparaInstallazione();
    impostaCartelle();
    fermaChiusuraModali();
    base::ui::PresenterDialoghi dialoghi;
    base::setPresenter(&dialoghi);
    const double punti = QApplication::font().pointSizeF();
    for (const int percentuale : {100, 125}) {
        SCOPED_TRACE(percentuale);
        base::impostazioni().ScalaFinestreOk = true;
        base::impostazioni().ScalaFinestre = percentuale;

        QSize domanda;
        QRect no;
        double puntiDomanda = 0;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<base::ui::TFormDomand*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            domanda = d->size();
            no = d->findChild<QPushButton*>(u"Button2_no"_s)->geometry();
            puntiDomanda = d->findChild<QLabel*>(u"Label1"_s)->font().pointSizeF();
            d->findChild<QPushButton*>(u"Button1_si"_s)->click();
        });
        EXPECT_TRUE(base::Domanda(u"Confermi la cancellazione"_s));
        EXPECT_EQ(domanda, QSize(scalata(392, percentuale), scalata(230, percentuale)));
        // Without "Tutti" and "Annulla", "No" takes the place of "Annulla".
        EXPECT_EQ(no, QRect(scalata(286, percentuale), scalata(16, percentuale) / 2,
                            scalata(81, percentuale), scalata(25, percentuale)));
        EXPECT_DOUBLE_EQ(puntiDomanda, punti * percentuale / 100.0);

        QSize cartella;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_TRUE(w && w->objectName() == u"TFormDirLav"_s);
            cartella = w->size();
            w->findChild<QPushButton*>(u"Button4_annulla"_s)->click();
        });
        EXPECT_FALSE(base::ui::ApriCartellaLavoro(u".Archivi"_s));
        EXPECT_EQ(cartella, QSize(scalata(459, percentuale), scalata(148, percentuale)));
    }
}

TEST_F(FinestreBase, Issue84_TheInformationWindowKeepsItsSizeAndPositionByName)
{
    preparaInstallazione();
    impostaCartelle();
    fermaChiusuraModali();
    const QString file = m_base + u"Altri/Info.txt"_s;
    scrivi(file, {u"Assistenza telefonica"_s});
    const QString posizione = base::cartelle().CartellaDatiSys + u"FormVisMes.pos"_s;
    ASSERT_FALSE(QFile::exists(posizione));

    // The window is shown, then resized and moved by the user before it closes.
    const auto mostra = [&](const std::function<void(QWidget&)>& utente) {
        QRect vista;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_TRUE(w && w->objectName() == u"FormVisMes"_s);
            vista = QRect(w->pos(), w->size());  // its frame's corner, as the file keeps it
            utente(*w);
            w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
        });
        base::ui::MostraFileInformazioni(u"Informazioni"_s, file, QString(), QString(), QString(),
                                         false, false);
        return vista;
    };

    const QRect area = QApplication::primaryScreen()->availableGeometry();
    const QRect prima = mostra([](QWidget& w) {
        w.resize(700, 400);
        w.move(50, 60);
    });
    // Nothing stored: its own size within the screen, centred.
    const QSize propria = QSize(834, 506).boundedTo(area.size());
    EXPECT_EQ(prima, QRect(area.x() + (area.width() - propria.width()) / 2,
                           area.y() + (area.height() - propria.height()) / 2, propria.width(),
                           propria.height()));
    EXPECT_EQ(leggi(posizione), (QStringList{u"700"_s, u"400"_s, u"60"_s, u"50"_s, u"0"_s}));

    EXPECT_EQ(mostra([](QWidget&) {}), QRect(50, 60, 700, 400));

    // Scaled, it opens larger and, closed as it was, leaves the file at its size at 100 %. On a
    // screen large enough for it: one too small would keep it within its work area.
    const testsupport::SchermoGrande schermo;
    base::impostazioni().ScalaFinestreOk = true;
    base::impostazioni().ScalaFinestre = 125;
    EXPECT_EQ(mostra([](QWidget&) {}).size(), QSize(875, 500));
    EXPECT_EQ(leggi(posizione), (QStringList{u"700"_s, u"400"_s, u"60"_s, u"50"_s, u"0"_s}));
}

// A mistyped "Cartella Server" confirmed with OK in "Dati Sistema" became a new installation:
// the folder was made and the starting accounts, codes and layouts copied into it, and the
// next start opened empty books without a word. The dialog only saves the folder and reads
// the shared files of the new one; the next start asks for the folder.
TEST_F(FinestreBase, Issue87_AMistypedServerFolderIsNotMadeAndTheNextStartAsksForIt)
{
    const testsupport::DatiProva dati = testsupport::scriviDatiProva(m_base);
    ASSERT_TRUE(dati.ok) << dati.errore.toStdString();
    ASSERT_NO_FATAL_FAILURE(avvia());
    shell::ui::TForm1& f = *forms.Form1;

    const QString sbagliata = m_base + u"Dati/Archivii/"_s;
    bool confermato = false;
    QTimer passi;
    passi.setInterval(10);
    QObject::connect(&passi, &QTimer::timeout, [&] {
        auto* d = qobject_cast<shell::ui::TFormDatSys*>(QApplication::activeModalWidget());
        if (!d)
            return;
        passi.stop();
        d->AttivaPaginaCodice(41);
        auto* server = d->findChild<QLineEdit*>(u"EditCartellaServer"_s);
        server->selectAll();
        QTest::keyClicks(server, sbagliata);
        d->findChild<QPushButton*>(u"BitBtnOk"_s)->click();
        confermato = true;
    });
    passi.start();
    QAction* voce = f.voce(u"DatiSistema1"_s);
    ASSERT_TRUE(voce && voce->isEnabled());
    voce->trigger();
    passi.stop();
    ASSERT_TRUE(confermato);

    EXPECT_EQ(
        presenter.texts(),
        QStringList{u"Uscire e rientrare nel programma per consentire il caricamento dei dati"_s});
    EXPECT_FALSE(QFileInfo::exists(sbagliata));
    EXPECT_EQ(leggi(m_base + u"Dati/3Dir_Sys.dat"_s).value(0), sbagliata);
    // The books of the folder in use are untouched.
    EXPECT_TRUE(QFileInfo::exists(m_base + u"Dati/Archivi/Conti.Dat"_s));

    // The next start asks for the folder, and stops on "No" with nothing made.
    f.close();
    forms = {};
    azzera();
    app::installaServizi();
    base::setPresenter(&presenter);
    base::statoAvvio().executablePath = m_eseguibile;
    base::statoAvvio().startingData = form1test::cartellaDatiProgetto();
    presenter.clear();
    presenter.answers = {base::RispostaNo};
    QTimer chiudi;
    chiudi.setInterval(10);
    QObject::connect(&chiudi, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    chiudi.start();
    forms = app::creaFormAvvio();
    forms.Form1->show();
    attendi([this] { return !forms.Form1->isVisible() || forms.Form1->avvioCompletato(); });
    chiudi.stop();
    ASSERT_FALSE(presenter.texts().isEmpty());
    EXPECT_EQ(presenter.texts().first(),
              u"Percorso \""_s + sbagliata + u"\" non trovato. Vuoi modificare il percorso"_s);
    EXPECT_FALSE(forms.Form1->avvioCompletato());
    EXPECT_FALSE(QFileInfo::exists(sbagliata));
}

// "Avvia Teleassistenza" was disabled for good, in the Help menu (F12) and in the
// working-folder dialog: nothing was installed behind it. With the download page set in the
// settings both open it (the browser is the outside stand-in here).
TEST_F(FinestreBase, Issue88_RemoteAssistanceOpensItsPageFromF12AndTheWorkingFolderDialog)
{
    preparaInstallazione();
    ASSERT_NO_FATAL_FAILURE(avvia());
    shell::ui::TForm1& f = *forms.Form1;
    base::impostazioni().indirizzoTeleassistenza = u"https://qs.test/scarica"_s;
    QStringList aperti;
    shell::serviziPrincipale().apriIndirizzo = [&aperti](const QString& a) { aperti.append(a); };

    QAction* voce = f.voce(u"AvviaTeleassistenza1"_s);
    ASSERT_TRUE(voce && voce->isEnabled());
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_F12);
    EXPECT_EQ(aperti, QStringList{u"https://qs.test/scarica"_s});

    bool abilitato = false;
    QTimer::singleShot(10, [&abilitato] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_TRUE(w && w->objectName() == u"TFormDirLav"_s);
        auto* b = w->findChild<QPushButton*>(u"Button_Es"_s);
        abilitato = b->isEnabled();
        b->click();
    });
    EXPECT_FALSE(base::ui::ApriCartellaLavoro(u".Archivi/"_s));
    EXPECT_TRUE(abilitato);
    EXPECT_EQ(aperti.size(), 2);
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
}

// The rights dialog's users grid let its "N." column scroll away, the dialog could be
// resized, passwords showed the desktop's dots, and its grids had no common grid look.
TEST_F(FinestreBase, Issue88_TheRightsDialogKeepsItsNumbersHasAFixedBorderStarsAndTheGridLook)
{
    preparaInstallazione();
    ASSERT_NO_FATAL_FAILURE(avvia());
    shell::ui::TForm1& f = *forms.Form1;
    base::impostazioni().AltezzaRigheTab = 22;
    base::impostazioni().IntestNerettoOk = true;

    QString login;
    QString mascheraLogin;
    bool fissa = false;
    bool numeriFissi = false;
    QString numeri;
    int altezzaRighe = 0;
    bool titoliNeretti = false;
    QString mascheraVari;
    QTimer passi;
    passi.setInterval(10);
    QObject::connect(&passi, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (w->objectName() == u"FormPassWord"_s) {
            login = w->windowTitle();
            auto* password = w->findChild<QLineEdit*>(u"Edit2"_s);
            QTest::keyClicks(password, u"telu bra"_s);
            mascheraLogin = password->displayText();
            w->findChild<QPushButton*>(u"BitBtn1"_s)->click();
            return;
        }
        if (w->objectName() != u"FormDatiPassword"_s)
            return;
        passi.stop();
        fissa = w->minimumSize() == w->maximumSize();
        auto* utenti = w->findChild<QTableWidget*>(u"StringGridUtente"_s);
        auto* pagine = w->findChild<QTabWidget*>(u"PageControl1"_s);
        pagine->setCurrentIndex(0);
        utenti->horizontalScrollBar()->setValue(utenti->horizontalScrollBar()->maximum());
        numeriFissi = utenti->isColumnHidden(0) && utenti->verticalHeader()->isVisible() &&
                      utenti->verticalHeader()->width() > 0;
        numeri = utenti->model()->headerData(0, Qt::Vertical).toString() + u'|' +
                 utenti->model()->headerData(99, Qt::Vertical).toString();
        altezzaRighe = utenti->verticalHeader()->defaultSectionSize();
        titoliNeretti = utenti->horizontalHeader()->styleSheet().contains(u"bold"_s);
        pagine->setCurrentIndex(2);
        w->findChild<QCheckBox*>(u"CheckBox2"_s)->setChecked(true);
        auto* vecchia = w->findChild<QLineEdit*>(u"Edit1"_s);
        QTest::keyClicks(vecchia, u"abc"_s);
        mascheraVari = vecchia->displayText();
        vecchia->clear();
        w->findChild<QCheckBox*>(u"CheckBox2"_s)->setChecked(false);
        w->findChild<QPushButton*>(u"ButtonAnnulla"_s)->click();
    });
    passi.start();
    QAction* voce = f.voce(u"ControlloAccessi1"_s);
    ASSERT_TRUE(voce && voce->isEnabled());
    voce->trigger();
    passi.stop();

    EXPECT_EQ(login, u"Controllo"_s) << presenter.texts().join(u'\n').toStdString();
    EXPECT_EQ(mascheraLogin, u"********"_s);
    EXPECT_TRUE(fissa);
    EXPECT_TRUE(numeriFissi);
    EXPECT_EQ(numeri, u"01|100"_s);
    EXPECT_EQ(altezzaRighe, 22);
    // Issue 98: the dialog draws no cells of its own, so its headings are not the settings'.
    EXPECT_FALSE(titoliNeretti);
    EXPECT_EQ(mascheraVari, u"***"_s);
}

// "Seleziona" went through the folder dialog instead of the open dialog with its name and
// filter, and a folder chosen equal to the one the picker started in was taken for a cancel,
// leaving the text typed before.
TEST_F(FinestreBase, Issue98_SelezionaOpensTheOpenDialogAndTakesTheFolderItStartedIn)
{
    preparaInstallazione();
    impostaCartelle();
    fermaChiusuraModali();
    std::vector<report::RichiestaFile> richieste;
    report::serviziFile().dialogoFile = [&richieste](const report::RichiestaFile& r) {
        richieste.push_back(r);
        return r.cartella + r.nome;  // "Nome" confirmed where the dialog opened
    };
    QString dopoScelta;
    QTimer::singleShot(10, [&dopoScelta] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_TRUE(w && w->objectName() == u"TFormDirLav"_s);
        w->findChild<QCheckBox*>(u"CheckBox1"_s)->click();
        auto* edit = w->findChild<QLineEdit*>(u"Edit1"_s);
        edit->setText(u"/altrove/"_s);
        w->findChild<QPushButton*>(u"Button_Sel"_s)->click();
        dopoScelta = edit->text();
        w->findChild<QPushButton*>(u"Button1_si"_s)->click();
    });
    EXPECT_TRUE(base::ui::ApriCartellaLavoro(u".Archivi/"_s));

    const QString archivi = m_base + u"Dati/Archivi/"_s;
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0].titolo, u"Cartella contenente i Dati"_s);
    EXPECT_EQ(richieste[0].nome, u"Nome"_s);
    EXPECT_EQ(richieste[0].cartella, archivi);
    EXPECT_EQ(richieste[0].filtro, u"Cartelle |*.|Tutti i file *.*|*.*"_s);
    EXPECT_FALSE(richieste[0].salva);
    EXPECT_TRUE(richieste[0].nomeLibero);
    EXPECT_EQ(dopoScelta, archivi);
    EXPECT_EQ(base::cartelle().CartellaServer, u".Archivi/"_s);
    EXPECT_EQ(leggi(m_base + u"Dati/3Dir_Sys.dat"_s).value(0), u".Archivi\\"_s);
    EXPECT_EQ(presenter.texts(),
              QStringList{u"Attenzione: La modifica della cartella di lavoro può comportare la "
                          u"perdita di dati se non viene fatta correttamente"_s});
}

// The dialog has no default button, yet Enter in the folder box pressed "Seleziona".
TEST_F(FinestreBase, Issue98_EnterInTheWorkingFolderDialogPressesNoButton)
{
    preparaInstallazione();
    impostaCartelle();
    fermaChiusuraModali();
    int scelte = 0;
    report::serviziFile().dialogoFile = [&scelte](const report::RichiestaFile&) {
        ++scelte;
        return QString();
    };
    int assistenze = 0;
    base::serviziAvvio().ApriTeleassistenza = [&assistenze] { ++assistenze; };
    std::vector<bool> aperta;
    QTimer::singleShot(10, [&aperta] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_TRUE(w && w->objectName() == u"TFormDirLav"_s);
        auto* edit = w->findChild<QLineEdit*>(u"Edit1"_s);
        for (bool modifica : {false, true}) {
            if (modifica)
                w->findChild<QCheckBox*>(u"CheckBox1"_s)->click();
            edit->setFocus();
            for (Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(edit, tasto);
                aperta.push_back(w->isVisible());
            }
        }
        w->findChild<QPushButton*>(u"Button4_annulla"_s)->click();
    });
    EXPECT_FALSE(base::ui::ApriCartellaLavoro(u".Archivi/"_s));
    EXPECT_EQ(aperta, std::vector<bool>(4, true));
    EXPECT_EQ(scelte, 0);
    EXPECT_EQ(assistenze, 0);
    EXPECT_FALSE(QFileInfo::exists(m_base + u"Dati/3Dir_Sys.dat"_s));
}

}  // namespace

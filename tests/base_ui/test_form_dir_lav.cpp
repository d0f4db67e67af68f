/*
 * Tests the working-folder dialog TFormDirLav and ApriCartellaLavoro, which shows it modally and,
 * on OK, saves the chosen folder. Each test builds a temporary data folder with Sys and Archivi,
 * resets state, points the data folders at it and takes .Archivi as the server folder; a recording
 * presenter collects the messages. ApriCartellaLavoro blocks in the dialog's modal loop, so tests
 * schedule their clicks before the call with quandoApertoDirLav, which polls for the open dialog
 * on a timer. Where a test needs it, the folder picker and remote assistance are replaced through
 * serviziAvvio hooks.
 */
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/ui/form_dir_lav.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using base::ui::TFormDirLav;

namespace {

// Finds a child of type T by object name; null when there is none.
template <class T>
T* figlio(QWidget& w, const char* nome)
{
    return w.findChild<T*>(QString::fromLatin1(nome));
}

// Runs action on the dialog once it is open in its modal loop.
void quandoApertoDirLav(std::function<void(TFormDirLav&)> action, int tentativi = 200)
{
    // Every 5 ms, for up to 200 further tries, checks the active modal widget; once it is a
    // TFormDirLav the action runs inside the modal loop, and after the last try nothing runs.
    QTimer::singleShot(5, [action, tentativi] {
        if (auto* f = qobject_cast<TFormDirLav*>(QApplication::activeModalWidget()))
            action(*f);
        else if (tentativi > 0)
            quandoApertoDirLav(action, tentativi - 1);
    });
}

class FormDirLav : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // m_dati ends with a slash, so the tests join names straight onto it.
        m_dati = m_dir.path() + u"/Dati/"_s;
        QDir().mkpath(m_dati + u"Sys"_s);
        QDir().mkpath(m_dati + u"Archivi"_s);
        platform::resetAllState();
        base::cartelle().CartellaDati = m_dati;
        base::cartelle().CartellaDatiSys = m_dati + u"Sys/"_s;
        // After this, the tests expect CartellaServer to read .Archivi/.
        base::ImpostaCartelleDaServer(u".Archivi"_s);
        base::statoLogIO().StartLogOk = false;
    }
    void TearDown() override { platform::resetAllState(); }

    QTemporaryDir m_dir;
    QString m_dati;
    base::RecordingPresenter m_presenter;
    // Declared after m_presenter, so it is built after and destroyed before the presenter it
    // points at.
    base::ScopedPresenter m_scoped{&m_presenter};
};

TEST_F(FormDirLav, OpensWithOnlyCancelAndRemoteAssistance)
{
    base::statoRoutineVarie().PrefissoTitoli = u"Ditta - "_s;
    TFormDirLav f;
    // imposta takes the current data folder and the working folder shown in Edit1.
    f.imposta(m_dati, u".Archivi/"_s);
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Ditta - Cartella di Lavoro"_s);
    EXPECT_EQ(figlio<QLabel>(f, "Label1")->text(), u"Cartella corrente: "_s + m_dati);
    // Until Modifica is ticked only Annulla and Teleassistenza are shown.
    EXPECT_FALSE(figlio<QLabel>(f, "Label2")->isVisible());
    EXPECT_EQ(figlio<QLineEdit>(f, "Edit1")->text(), u".Archivi/"_s);
    EXPECT_FALSE(figlio<QPushButton>(f, "Button_Sel")->isVisible());
    EXPECT_FALSE(figlio<QToolButton>(f, "Button_Def")->isVisible());
    EXPECT_FALSE(figlio<QPushButton>(f, "Button1_si")->isVisible());
    EXPECT_TRUE(figlio<QPushButton>(f, "Button4_annulla")->isVisible());
    EXPECT_TRUE(figlio<QPushButton>(f, "Button_Es")->isVisible());
    EXPECT_EQ(figlio<QLabel>(f, "Label2")->text(),
              u"Cartella di lavoro del programma (spazio per la cartella corrente)"_s);
    EXPECT_EQ(figlio<QPushButton>(f, "Button_Sel")->text(), u"Seleziona"_s);
    EXPECT_EQ(figlio<QToolButton>(f, "Button_Def")->toolTip(), u"Riporta il percorso di Default"_s);
    EXPECT_EQ(figlio<QCheckBox>(f, "CheckBox1")->text(), u"Modifica"_s);
    EXPECT_EQ(figlio<QCheckBox>(f, "CheckBox1")->toolTip(),
              u"Consente di modificare la cartella di lavoro del programma"_s);
    EXPECT_EQ(figlio<QPushButton>(f, "Button1_si")->text(), u"OK"_s);
    EXPECT_EQ(figlio<QPushButton>(f, "Button4_annulla")->text(), u"&Annulla"_s);
    EXPECT_EQ(figlio<QPushButton>(f, "Button_Es")->text(), u"Avvia Teleassistenza"_s);
    EXPECT_EQ(figlio<QPushButton>(f, "Button_Es")->toolTip(),
              u"Consente di avviare la Teleassistenza per ricevere consulenza a distanza dai "
              u"tecnici della Tarvo"_s);
    EXPECT_NE(figlio<QWidget>(f, "JvGradient1"), nullptr);
    EXPECT_EQ(f.size(), QSize(459, 148));
}

TEST_F(FormDirLav, ModificaWarnsOnceAndTogglesTheButtons)
{
    TFormDirLav f;
    f.imposta(m_dati, u".Archivi/"_s);
    f.show();
    auto* modifica = figlio<QCheckBox>(f, "CheckBox1");
    // Three clicks toggle on, off, on; the single recorded text shows the warning comes only on
    // the first.
    const std::vector<bool> visibili = {true, false, true};
    for (bool v : visibili) {
        SCOPED_TRACE(v);
        modifica->click();
        EXPECT_EQ(figlio<QPushButton>(f, "Button_Sel")->isVisible(), v);
        EXPECT_EQ(figlio<QToolButton>(f, "Button_Def")->isVisible(), v);
        EXPECT_EQ(figlio<QPushButton>(f, "Button1_si")->isVisible(), v);
    }
    EXPECT_EQ(m_presenter.texts(),
              QStringList{u"Attenzione: La modifica della cartella di lavoro può comportare la "
                          u"perdita di dati se non viene fatta correttamente"_s});
}

TEST_F(FormDirLav, DefaultAndSelectFillTheEditBox)
{
    TFormDirLav f;
    f.imposta(m_dati, u"/altrove/"_s);
    QStringList inizi;
    QString risposta = u"/srv/dati/Nome"_s;
    // The hook records where each pick starts and returns risposta; an empty answer stands for a
    // cancelled choice.
    base::serviziAvvio().dialogoApriNome = [&](const QString& titolo, const QString& nome,
                                               const QString& inizio, const QString& filtro) {
        EXPECT_EQ(titolo, u"Cartella contenente i Dati"_s);
        EXPECT_EQ(nome, u"Nome"_s);
        EXPECT_EQ(filtro, u"Cartelle |*.|Tutti i file *.*|*.*"_s);
        inizi.append(inizio);
        return risposta;
    };
    figlio<QCheckBox>(f, "CheckBox1")->click();
    auto* edit = figlio<QLineEdit>(f, "Edit1");

    figlio<QToolButton>(f, "Button_Def")->click();
    // Default puts back .Archivi, without the trailing slash.
    EXPECT_EQ(edit->text(), u".Archivi"_s);
    figlio<QPushButton>(f, "Button_Sel")->click();
    // The chosen /srv/dati/Nome is cut to its folder, /srv/dati/.
    EXPECT_EQ(edit->text(), u"/srv/dati/"_s);
    // Cancelled: the text stays as it was.
    risposta.clear();
    figlio<QPushButton>(f, "Button_Sel")->click();
    EXPECT_EQ(edit->text(), u"/srv/dati/"_s);
    // With the empty answer, ScegliCartellaDati returns the value it was given.
    EXPECT_EQ(f.ScegliCartellaDati(u"come prima"_s, u"Cartella contenente i Dati"_s),
              u"come prima"_s);
    // The picker starts in the data root, then where the last choice was made.
    ASSERT_EQ(inizi.size(), 3);
    EXPECT_EQ(inizi[0], m_dati + u"Archivi/"_s);
    EXPECT_EQ(inizi[1], u"/srv/dati/"_s);
}

TEST_F(FormDirLav, ConfirmingAnUnchangedFolderStillSavesTheFolders)
{
    // Scheduled before the blocking call: ticking Modifica shows OK, which is then pressed.
    quandoApertoDirLav([](TFormDirLav& f) {
        figlio<QCheckBox>(f, "CheckBox1")->click();
        figlio<QPushButton>(f, "Button1_si")->click();
    });
    // True means OK was pressed; the folders are saved even though .Archivi/ did not change.
    EXPECT_TRUE(base::ui::ApriCartellaLavoro(u".Archivi/"_s));
    EXPECT_EQ(base::cartelle().CartellaServer, u".Archivi/"_s);
    QStringList righe;
    // 3Dir_Sys.dat is written in the data folder, its first line the server folder.
    ASSERT_TRUE(platform::readTextLines(m_dati + u"3Dir_Sys.dat"_s, righe).ok);
    // Stored with the separator of the Windows program, as every workstation reads it.
    EXPECT_EQ(righe.value(0), u".Archivi\\"_s);
    EXPECT_TRUE(QFileInfo::exists(m_dati + u"Sys/brvSys.dat"_s));
}

TEST_F(FormDirLav, AFolderTypedAbsoluteIsKeptRelativeToTheDataFolder)
{
    // Nuova/Xml exists so the invoice folder can follow the chosen one.
    QDir().mkpath(m_dati + u"Nuova/Xml"_s);
    quandoApertoDirLav([this](TFormDirLav& f) {
        figlio<QCheckBox>(f, "CheckBox1")->click();
        // An absolute path inside the data folder must come back in the relative form .Nuova.
        figlio<QLineEdit>(f, "Edit1")->setText(m_dati + u"Nuova"_s);
        figlio<QPushButton>(f, "Button1_si")->click();
    });
    EXPECT_TRUE(base::ui::ApriCartellaLavoro(u".Archivi/"_s));
    EXPECT_EQ(base::cartelle().CartellaServer, u".Nuova"_s);
    EXPECT_EQ(base::cartelle().CartellaXmlFatture, u".Nuova/Xml"_s);
}

TEST_F(FormDirLav, CancelAndRemoteAssistanceCloseWithoutConfirming)
{
    // Counts remote assistance starts; of the three ways out only Button_Es should start one.
    int assistenze = 0;
    base::serviziAvvio().ApriTeleassistenza = [&] { ++assistenze; };
    // "Esc" is the Cancel key.
    const std::vector<const char*> pulsanti = {"Button4_annulla", "Button_Es", "Esc"};
    for (const char* nome : pulsanti) {
        SCOPED_TRACE(nome);
        quandoApertoDirLav([nome](TFormDirLav& f) {
            figlio<QCheckBox>(f, "CheckBox1")->click();
            figlio<QLineEdit>(f, "Edit1")->setText(u"/altrove/"_s);
            // Escape on the edit field must close the dialog as Cancel does.
            if (qstrcmp(nome, "Esc") == 0)
                QTest::keyClick(figlio<QLineEdit>(f, "Edit1"), Qt::Key_Escape);
            else
                figlio<QPushButton>(f, nome)->click();
        });
        // Each way out leaves the server folder as it was and writes no 3Dir_Sys.dat.
        EXPECT_FALSE(base::ui::ApriCartellaLavoro(u".Archivi/"_s));
        EXPECT_EQ(base::cartelle().CartellaServer, u".Archivi/"_s);
        EXPECT_FALSE(QFileInfo::exists(m_dati + u"3Dir_Sys.dat"_s));
    }
    EXPECT_EQ(assistenze, 1);
}

// The current folder's label took the mouse: a double click selected a word of it.
TEST_F(FormDirLav, Issue98_ADoubleClickOnTheCurrentFolderDoesNothing)
{
    // Start values that fail the checks if the action never runs.
    QString selezionato = u"non letto"_s;
    Qt::TextInteractionFlags interazione = Qt::TextSelectableByMouse;
    quandoApertoDirLav([&](TFormDirLav& f) {
        auto* etichetta = figlio<QLabel>(f, "Label1");
        // A point inside the word "corrente", measured with the label's own font.
        const QPoint parola(etichetta->fontMetrics().horizontalAdvance(u"Cartella cor"_s),
                            etichetta->height() / 2);
        QTest::mouseDClick(etichetta, Qt::LeftButton, {}, parola);
        selezionato = etichetta->selectedText();
        interazione = etichetta->textInteractionFlags();
        figlio<QPushButton>(f, "Button4_annulla")->click();
    });
    EXPECT_FALSE(base::ui::ApriCartellaLavoro(u".Archivi/"_s));
    EXPECT_EQ(selezionato, QString());
    // The label must allow no selection and no editing.
    EXPECT_FALSE(interazione &
                 (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
}

TEST_F(FormDirLav, RemoteAssistanceIsOffWithoutAnInstalledProgram)
{
    // Starts true so the check fails if the action never runs; after the reset no assistance
    // program is set up, so the button must be disabled.
    bool abilitato = true;
    quandoApertoDirLav([&abilitato](TFormDirLav& f) {
        abilitato = figlio<QPushButton>(f, "Button_Es")->isEnabled();
        figlio<QPushButton>(f, "Button4_annulla")->click();
    });
    EXPECT_FALSE(base::ui::ApriCartellaLavoro(u".Archivi/"_s));
    EXPECT_FALSE(abilitato);
}

// The chosen folder's shared settings belong to every workstation working there: OK takes
// them and never writes this workstation's values over them; a folder without them gets them.
TEST_F(FormDirLav, Issue109_ConfirmingAFolderTakesItsSharedSettingsAndNeverWritesOverThem)
{
    struct Caso {
        const char* nome;
        QString fileCondiviso;  // as the folder holds it; empty: none
        double aliquota;        // the shared VAT rate in use afterwards
    };
    // The first two cases put a shared file in Nuova, the second with an upper-case name, holding
    // 10 as VAT rate and an assistance site; the third has none, so the workstation's 22 must be
    // written into a new brvSysMul.dat.
    const std::vector<Caso> casi = {
        {"shared file there", u"brvSysMul.dat"_s, 10},
        {"shared file named in capitals", u"BRVSYSMUL.DAT"_s, 10},
        {"no shared file", QString(), 22},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QDir(m_dati + u"Nuova"_s).removeRecursively();
        QDir().mkpath(m_dati + u"Nuova"_s);
        QByteArray condiviso;
        if (!c.fileCondiviso.isEmpty()) {
            QStringList righe(274);
            righe[2] = u"10"_s;
            righe[247] = u"http://assistenza.example"_s;
            ASSERT_TRUE(platform::writeTextLines(m_dati + u"Nuova/"_s + c.fileCondiviso, righe).ok);
            QFile f(m_dati + u"Nuova/"_s + c.fileCondiviso);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The bytes are kept to prove the file is left untouched.
            condiviso = f.readAll();
        }
        // This workstation's own values, its server folder gone.
        base::ImpostaCartelleDaServer(u".Manca"_s);
        base::impostazioni().AliquotaIvaDefault = 22;
        base::impostazioni().sitoAssistenza.clear();
        // Cleared per case, so only this case's warning is checked.
        m_presenter.clear();

        quandoApertoDirLav([](TFormDirLav& f) {
            figlio<QCheckBox>(f, "CheckBox1")->click();
            figlio<QLineEdit>(f, "Edit1")->setText(u".Nuova"_s);
            figlio<QPushButton>(f, "Button1_si")->click();
        });
        // The current server folder .Manca/ does not exist.
        EXPECT_TRUE(base::ui::ApriCartellaLavoro(u".Manca/"_s));
        EXPECT_EQ(m_presenter.texts(),
                  QStringList{u"Attenzione: La modifica della cartella di lavoro può "
                              u"comportare la perdita "
                              u"di dati se non viene fatta correttamente"_s});
        EXPECT_EQ(base::cartelle().CartellaServer, u".Nuova"_s);
        EXPECT_DOUBLE_EQ(base::impostazioni().AliquotaIvaDefault, c.aliquota);
        EXPECT_TRUE(QFileInfo::exists(m_dati + u"Sys/brvSys.dat"_s));
        if (c.fileCondiviso.isEmpty()) {
            QStringList righe;
            ASSERT_TRUE(platform::readTextLines(m_dati + u"Nuova/brvSysMul.dat"_s, righe).ok);
            EXPECT_EQ(righe.value(2), u"22"_s);
        } else {
            QFile f(m_dati + u"Nuova/"_s + c.fileCondiviso);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), condiviso);
            EXPECT_EQ(base::impostazioni().sitoAssistenza, u"http://assistenza.example"_s);
            // Only the existing file matches brvSysMul.*, so no second copy under another name was
            // written.
            EXPECT_EQ(QDir(m_dati + u"Nuova"_s).entryList({u"brvSysMul.*"_s}, QDir::Files),
                      QStringList{c.fileCondiviso});
        }
    }
}

}  // namespace

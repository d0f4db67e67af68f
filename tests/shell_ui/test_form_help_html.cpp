/*
 * Exercises the help viewer TFormHelpHtml, which lists the manual's index file as a tree and shows
 * its HTML pages in a QTextBrowser. The viewer opens modally, so each test queues its checks with
 * quandoApertoHelpHtml before calling the function that opens it (shell::apriAiuto, ApriManuale,
 * ApriPaginaHelp or ApriHelpHtml). The queued code runs inside the modal loop and then closes the
 * viewer. The fixture builds a small manual with a five-entry index in a temporary folder and
 * captures external openings in m_aperti. It also captures messages and queued answers through a
 * RecordingPresenter, and reads the topics that could not be found from Arg_Help.dat. ApriHelpHtml
 * with true opens the edit mode, where the index can be changed and saved, while ApriManuale opens
 * it for reading.
 */
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/avvio_programma.h"
#include "shell/indice_help.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/form_help_html.h"
#include "shell/ui/installa.h"
#include "support/control.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

/// Runs azione on the help viewer as soon as it is shown modally, then closes it.
void quandoApertoHelpHtml(std::function<void(TFormHelpHtml*)> azione)
{
    // A zero-delay single shot runs once control reaches an event loop. When it is queued just
    // before the viewer opens, that loop is the viewer's modal loop. If no modal widget is active,
    // the assertion leaves the lambda without running azione or closing anything.
    QTimer::singleShot(0, [azione] {
        auto* f = qobject_cast<TFormHelpHtml*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        azione(f);
        // Closing ends the modal loop, so the opening call returns to the test; in edit mode it
        // may first ask about unsaved changes, answered from the presenter's queue.
        f->close();
    });
}

QString paginaMostrata(TFormHelpHtml* f)
{
    // Gives the shown page as a local path, so tests compare it with paths built from m_manuale.
    return control<QTextBrowser>(f, "WebBrowser1")->source().toLocalFile();
}

QTreeWidgetItem* voce(TFormHelpHtml* f, const QString& titolo)
{
    const auto trovate = control<QTreeWidget>(f, "TreeView1")
                             ->findItems(titolo, Qt::MatchExactly | Qt::MatchRecursive);
    // Matches the exact title at any depth and returns the first match, or null when there is
    // none.
    return trovate.isEmpty() ? nullptr : trovate.first();
}

void clicca(QTreeWidget* albero, QTreeWidgetItem* v)
{
    // Scrolling first gives the item a valid visible rectangle, so the click lands on it even when
    // it starts out of view.
    albero->scrollToItem(v);
    QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(v).center());
}

class FormHelpHtml : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaAltri = m_dir.path() + u"/Altri/"_s;
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/Sys/"_s;
        QDir().mkpath(m_dir.path() + u"/Sys"_s);
        m_manuale = m_dir.path() + u"/help/"_s;
        shell::statoHelpHtml().cartellaManualeProgramma = m_manuale;
        // The start page carries an external link, which the link test follows.
        pagina(u"introduzione.html"_s, u"Benvenuti"_s,
               u"<a href=\"https://example.org/\">sito</a>"_s);
        pagina(u"prima_nota/scheda.html"_s, u"Scheda mensile"_s);
        pagina(u"prima_nota/conti.html"_s, u"Elenco dei conti"_s);
        pagina(u"utilita/arrotondamenti.html"_s, u"Arrotondare"_s);
        // Each index line holds a number, a title and a link separated by '|'. A leading tab makes
        // the entry a child of the entry before it, and '  ...  ' marks an empty field. Links use
        // backslashes and are shown as '/' paths, so prima_nota\conti.html becomes
        // prima_nota/conti.html.
        m_indice = {u"1|Introduzione|introduzione.html"_s, u"2|Prima nota|  ...  "_s,
                    u"\t3|Conti|prima_nota\\conti.html"_s, u"\t4|Scheda|prima_nota\\scheda.html"_s,
                    u"5|Utilità|utilita\\arrotondamenti.html"_s};
        ASSERT_TRUE(platform::writeTextLines(m_manuale + u"IndiceHelp.txt"_s, m_indice).ok);
        installaVisualizzatori();
        // External addresses are recorded rather than opened, so tests can check what the viewer
        // handed to the desktop.
        shell::serviziPrincipale().apriIndirizzo = [this](const QString& a) { m_aperti << a; };
    }
    void TearDown() override { platform::resetAllState(); }

    void pagina(const QString& nome, const QString& testo, const QString& altro = QString())
    {
        const QString percorso = m_manuale + nome;
        // Creates the page's subfolder first, so nested names such as prima_nota/scheda.html can
        // be written.
        QDir().mkpath(QFileInfo(percorso).absolutePath());
        testsupport::writeBytes(
            percorso,
            (u"<html><body><h1>"_s + testo + u"</h1>"_s + altro + u"</body></html>"_s).toUtf8());
    }

    QStringList argomentiMancanti() const
    {
        QStringList righe;
        // The read status is discarded, and callers use only the lines returned.
        static_cast<void>(platform::readTextLines(m_dir.path() + u"/Sys/Arg_Help.dat"_s, righe));
        return righe;
    }

    QTemporaryDir m_dir;
    QString m_manuale;
    QStringList m_indice;
    QStringList m_aperti;
    base::RecordingPresenter m_presenter;
    // Declared after m_presenter, so it is built after it and destroyed before it, and the
    // installed presenter outlives its installation.
    base::ScopedPresenter m_guardia{&m_presenter};
};

TEST_F(FormHelpHtml, TopicOpensItsPageAndAMissingOneIsLoggedAndShowsTheStartPage)
{
    struct Caso {
        QString argomento;
        QString pagina;
        QString testo;
        QStringList mancanti;
        QString voce;
    };
    // Covers a topic with and without .html, no topic, and a missing topic; the missing topic
    // shows the start page and logs the page it looked for.
    const std::vector<Caso> casi{
        {u"prima_nota\\scheda"_s,
         u"prima_nota/scheda.html"_s,
         u"Scheda mensile"_s,
         {},
         u"Scheda"_s},
        {u"prima_nota\\scheda.html"_s,
         u"prima_nota/scheda.html"_s,
         u"Scheda mensile"_s,
         {},
         u"Scheda"_s},
        {QString(), u"introduzione.html"_s, u"Benvenuti"_s, {}, u"Introduzione"_s},
        {u"prima_nota\\manca"_s,
         u"introduzione.html"_s,
         u"Benvenuti"_s,
         {u" -> prima_nota\\manca.html"_s},
         u"Introduzione"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.argomento.toStdString());
        // Removing the log limits each case's count to what that case added.
        QFile::remove(m_dir.path() + u"/Sys/Arg_Help.dat"_s);
        QString mostrata;
        QString testo;
        QString titolo;
        bool esplora = false;
        // Starts as true so the check fails if the queued code never ran.
        bool modifica = true;
        QString voceCorrente;
        quandoApertoHelpHtml([&](TFormHelpHtml* f) {
            mostrata = paginaMostrata(f);
            testo = control<QTextBrowser>(f, "WebBrowser1")->toPlainText();
            titolo = f->windowTitle();
            esplora = control<QPushButton>(f, "BitBtn_Esplora")->isEnabled();
            // GroupBox1 holds the edit controls, which the edit-mode tests show visible and view
            // mode keeps hidden.
            modifica = control<QGroupBox>(f, "GroupBox1")->isVisibleTo(f);
            const QTreeWidgetItem* corrente = control<QTreeWidget>(f, "TreeView1")->currentItem();
            voceCorrente = corrente ? corrente->text(0) : QString();
        });
        shell::apriAiuto(c.argomento);
        EXPECT_EQ(mostrata, m_manuale + c.pagina);
        EXPECT_TRUE(testo.contains(c.testo)) << testo.toStdString();
        EXPECT_EQ(titolo, u"Help"_s);
        // "Esplora" waits for a page opened from the index (issue 88).
        EXPECT_FALSE(esplora);
        EXPECT_FALSE(modifica);
        EXPECT_EQ(voceCorrente, c.voce);
        const QStringList mancanti = argomentiMancanti();
        ASSERT_EQ(mancanti.size(), c.mancanti.size());
        for (qsizetype i = 0; i < mancanti.size(); ++i)
            EXPECT_TRUE(mancanti[i].endsWith(c.mancanti[i])) << mancanti[i].toStdString();
    }
}

TEST_F(FormHelpHtml, IndexEntriesOpenTheirPagesAndTheHistoryGoesBackAndForward)
{
    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        auto* albero = control<QTreeWidget>(f, "TreeView1");
        // There are three top-level entries because the two tab-indented lines nest under 'Prima
        // nota'.
        ASSERT_EQ(albero->topLevelItemCount(), 3);
        ASSERT_EQ(albero->topLevelItem(1)->childCount(), 2);
        auto* indietro = control<QPushButton>(f, "BitBtn_Ind");
        auto* avanti = control<QPushButton>(f, "BitBtn_Av");
        // History starts empty, so neither direction is available.
        EXPECT_FALSE(indietro->isEnabled());
        EXPECT_FALSE(avanti->isEnabled());

        control<QAction>(f, "Espandi1")->trigger();
        EXPECT_FALSE(control<QPushButton>(f, "BitBtn_Esplora")->isEnabled());
        clicca(albero, voce(f, u"Conti"_s));
        EXPECT_EQ(paginaMostrata(f), m_manuale + u"prima_nota/conti.html"_s);
        EXPECT_TRUE(control<QPushButton>(f, "BitBtn_Esplora")->isEnabled());
        // A group without a page of its own leaves the page as it is.
        clicca(albero, voce(f, u"Prima nota"_s));
        EXPECT_EQ(paginaMostrata(f), m_manuale + u"prima_nota/conti.html"_s);

        // History now holds the start page and conti.html, and back and forward move between them.
        ASSERT_TRUE(indietro->isEnabled());
        indietro->click();
        EXPECT_EQ(paginaMostrata(f), m_manuale + u"introduzione.html"_s);
        ASSERT_TRUE(avanti->isEnabled());
        avanti->click();
        EXPECT_EQ(paginaMostrata(f), m_manuale + u"prima_nota/conti.html"_s);

        // Esplora hands the current page to the desktop as a file URL, which is checked below
        // through m_aperti.
        control<QPushButton>(f, "BitBtn_Esplora")->click();
    });
    ApriManuale();
    EXPECT_EQ(m_aperti,
              QStringList{QUrl::fromLocalFile(m_manuale + u"prima_nota/conti.html"_s).toString()});
    // Every page asked for existed, so nothing was logged.
    EXPECT_TRUE(argomentiMancanti().isEmpty());
}

TEST_F(FormHelpHtml, EveryEntryOfTheShippedIndexIsShownWhole)
{
    // The shipped manual from the source tree replaces the fixture's.
    shell::statoHelpHtml().cartellaManualeProgramma = testsupport::sourceRoot() + u"/help/"_s;
    int voci = 0;
    quandoApertoHelpHtml([&voci](TFormHelpHtml* f) {
        auto* albero = control<QTreeWidget>(f, "TreeView1");
        control<QAction>(f, "Espandi1")->trigger();
        // Lets the expanded tree lay out before the item rectangles are measured.
        QApplication::processEvents();
        const QFontMetrics fm(albero->font());
        for (QTreeWidgetItemIterator it(albero); *it; ++it) {
            ++voci;
            const QString testo = (*it)->text(0);
            SCOPED_TRACE(testo.toStdString());
            const QRect r = albero->visualItemRect(*it);
            // An item narrower than the text width of its title would show the title cut short.
            EXPECT_GE(r.width(), fm.horizontalAdvance(testo)) << "the title is elided";
        }
    });
    ApriManuale();
    EXPECT_GT(voci, 10);
}

TEST_F(FormHelpHtml, LinksOutsideTheManualGoToTheDesktopAndMissingPagesAreLogged)
{
    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        auto* browser = control<QTextBrowser>(f, "WebBrowser1");
        // An external link goes to apriIndirizzo and leaves the shown page as it is.
        emit browser->anchorClicked(QUrl(u"https://example.org/"_s));
        EXPECT_EQ(paginaMostrata(f), m_manuale + u"introduzione.html"_s);
        // A link written in another case still finds the existing file.
        emit browser->anchorClicked(QUrl(u"prima_nota/SCHEDA.html"_s));
        EXPECT_EQ(paginaMostrata(f), m_manuale + u"prima_nota/scheda.html"_s);
        // Relative to prima_nota/scheda.html, ../vendite/manca.html resolves to
        // vendite/manca.html, which is missing: the start page is shown and the resolved name is
        // logged.
        emit browser->anchorClicked(QUrl(u"../vendite/manca.html"_s));
        EXPECT_EQ(paginaMostrata(f), m_manuale + u"introduzione.html"_s);
    });
    ApriManuale();
    EXPECT_EQ(m_aperti, QStringList{u"https://example.org/"_s});
    const QStringList mancanti = argomentiMancanti();
    ASSERT_EQ(mancanti.size(), 1);
    EXPECT_TRUE(mancanti[0].endsWith(u" -> vendite/manca.html"_s)) << mancanti[0].toStdString();
}

TEST_F(FormHelpHtml, NoIndexLeavesTheTreeEmptyAndThePageStillOpens)
{
    // Without the index the tree stays empty, yet the topic's page is still found directly.
    QFile::remove(m_manuale + u"IndiceHelp.txt"_s);
    int voci = -1;
    QString mostrata;
    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        voci = control<QTreeWidget>(f, "TreeView1")->topLevelItemCount();
        mostrata = paginaMostrata(f);
    });
    ApriPaginaHelp(u"prima_nota\\conti"_s);
    EXPECT_EQ(voci, 0);
    EXPECT_EQ(mostrata, m_manuale + u"prima_nota/conti.html"_s);
}

TEST_F(FormHelpHtml, ViewModeLinkChangeStaysInTheOpenViewer)
{
    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        // The hook supplies the title and link that ModificaLink1 applies, and returning true
        // accepts them.
        f->leggiNomeLink = [](QString& nome, QString& link) {
            nome = u"Conti correnti"_s;
            link = u"prima_nota\\scheda.html"_s;
            return true;
        };
        // The save action is hidden while the viewer only reads.
        EXPECT_FALSE(control<QAction>(f, "Salva1")->isVisible());
        auto* albero = control<QTreeWidget>(f, "TreeView1");
        control<QAction>(f, "Espandi1")->trigger();
        albero->setCurrentItem(voce(f, u"Conti"_s));
        control<QAction>(f, "ModificaLink1")->trigger();
        // The renamed entry now opens its new link.
        clicca(albero, voce(f, u"Conti correnti"_s));
        EXPECT_EQ(paginaMostrata(f), m_manuale + u"prima_nota/scheda.html"_s);
    });
    ApriManuale();
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(m_manuale + u"IndiceHelp.txt"_s, righe).ok);
    // In view mode the change lives only in the open tree: the index file is unchanged and no
    // question or message appears.
    EXPECT_EQ(righe, m_indice);
    EXPECT_TRUE(m_presenter.texts().isEmpty());
}

TEST_F(FormHelpHtml, EditModeAddsEntriesSavesTheIndexAndAsksBeforeLosingChanges)
{
    QStringList salvate;
    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        // Edit mode starts with GroupBox1 shown, GroupBox2 hidden and no page loaded.
        EXPECT_TRUE(control<QGroupBox>(f, "GroupBox1")->isVisibleTo(f));
        EXPECT_FALSE(control<QGroupBox>(f, "GroupBox2")->isVisibleTo(f));
        EXPECT_TRUE(paginaMostrata(f).isEmpty());
        // One answer for each link dialog, in order: the new group, a blank subgroup, and a link
        // change that is left unsaved.
        QStringList risposte{u"Nuovo gruppo|prima_nota\\nuovo.html"_s, u"  |  "_s,
                             u"Non salvato|x.html"_s};
        f->leggiNomeLink = [&risposte](QString& nome, QString& link) {
            const QStringList r = risposte.takeFirst().split(u'|');
            nome = r[0];
            link = r[1];
            return true;
        };
        auto* albero = control<QTreeWidget>(f, "TreeView1");
        albero->setCurrentItem(voce(f, u"Prima nota"_s));
        // Gruppo adds an entry and makes it current, so the subgroup added next goes beneath it.
        control<QPushButton>(f, "Button_Gruppo")->click();
        ASSERT_EQ(albero->currentItem()->text(0), u"Nuovo gruppo"_s);
        control<QPushButton>(f, "Button_Sottogruppo")->click();
        control<QPushButton>(f, "Button_Salva")->click();
        ASSERT_TRUE(platform::readTextLines(m_manuale + u"IndiceHelp.txt"_s, salvate).ok);

        // A change left unsaved: "No" closes without saving.
        control<QPushButton>(f, "Button_ModLink")->click();
        // Two answers are queued, one for each close: this call and the helper's close after the
        // lambda returns.
        m_presenter.answers = {0, 2};
        f->close();
        EXPECT_TRUE(f->isVisible());  // "Annulla" keeps the viewer open
    });
    ApriHelpHtml(true, u"Help"_s, u"IndiceHelp.txt"_s, QString());
    // The new entries take the next numbers, 6 and 7, and the blank title and link are written as
    // '  ...  '.
    const QStringList attese = m_indice + QStringList{u"6|Nuovo gruppo|prima_nota\\nuovo.html"_s,
                                                      u"\t7|  ...  |  ...  "_s};
    EXPECT_EQ(salvate, attese);
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(m_manuale + u"IndiceHelp.txt"_s, righe).ok);
    EXPECT_EQ(righe, salvate);
    // Exactly the two closing questions were asked.
    EXPECT_EQ(m_presenter.entries.size(), 2u);
}

// The index's titles could be changed only through the link dialog. In edit mode they are
// edited in place (F2, or a click on the selected entry), marked as a change and written
// back by "Salva"; in view mode the tree stays read-only.
TEST_F(FormHelpHtml, Issue98_InEditModeTitlesAreEditedInPlaceAndWrittenBack)
{
    // Returns false when F2 opens no line editor, which is how the read-only tree of view mode
    // shows.
    const auto modifica = [](TFormHelpHtml* f, const QString& titolo, const QString& nuovo) {
        auto* albero = control<QTreeWidget>(f, "TreeView1");
        QApplication::setActiveWindow(f);
        albero->expandAll();
        albero->setCurrentItem(voce(f, titolo));
        albero->setFocus();
        QTest::keyClick(albero, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            return false;
        editor->selectAll();
        editor->insert(nuovo);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the edit is committed from the event loop
        return true;
    };

    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        // The trailing space of the new title is trimmed, as the search for 'Conti correnti'
        // shows.
        EXPECT_TRUE(modifica(f, u"Conti"_s, u"Conti correnti "_s));
        EXPECT_TRUE(voce(f, u"Conti correnti"_s));
        EXPECT_TRUE(shell::statoHelpHtml().IndiceHelpModificatoOk);
        EXPECT_TRUE(modifica(f, u"Scheda"_s, u"  "_s));
        EXPECT_TRUE(voce(f, u"  ...  "_s)) << "a blank title as the index writes it";
        control<QPushButton>(f, "Button_Salva")->click();
        // Saving clears the change flag.
        EXPECT_FALSE(shell::statoHelpHtml().IndiceHelpModificatoOk);
        // A change left unsaved is asked about on closing: "Si" saves it.
        EXPECT_TRUE(modifica(f, u"Utilità"_s, u"Utilità varie"_s));
        m_presenter.answers = {1};
    });
    ApriHelpHtml(true, u"Help"_s, u"IndiceHelp.txt"_s, QString());
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(m_manuale + u"IndiceHelp.txt"_s, righe).ok);
    EXPECT_EQ(righe, (QStringList{u"1|Introduzione|introduzione.html"_s, u"2|Prima nota|  ...  "_s,
                                  u"\t3|Conti correnti|prima_nota\\conti.html"_s,
                                  u"\t4|  ...  |prima_nota\\scheda.html"_s,
                                  u"5|Utilità varie|utilita\\arrotondamenti.html"_s}));

    // View mode: no editor, nothing changes.
    ASSERT_TRUE(platform::writeTextLines(m_manuale + u"IndiceHelp.txt"_s, m_indice).ok);
    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        // In view mode F2 opens no editor, so the title and the change flag stay as they were.
        EXPECT_FALSE(modifica(f, u"Conti"_s, u"Altro"_s));
        EXPECT_TRUE(voce(f, u"Conti"_s));
        EXPECT_FALSE(shell::statoHelpHtml().IndiceHelpModificatoOk);
    });
    ApriManuale();
    ASSERT_TRUE(platform::readTextLines(m_manuale + u"IndiceHelp.txt"_s, righe).ok);
    EXPECT_EQ(righe, m_indice);
}

TEST_F(FormHelpHtml, FullIndexRefusesNewEntries)
{
    int voci = 0;
    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        for (int n = 1; n <= shell::MaxLinkHelp; ++n) {
            // Fills every free link slot from 1 to MaxLinkHelp, so no number is left for a new
            // entry.
            if (shell::statoHelpHtml().indice.LinkHelpTab[n].isEmpty())
                shell::statoHelpHtml().indice.LinkHelpTab[n] = u"x.html"_s;
        }
        f->leggiNomeLink = [](QString& nome, QString& link) {
            nome = u"Troppi"_s;
            link = u"t.html"_s;
            return true;
        };
        control<QTreeWidget>(f, "TreeView1")->setCurrentItem(voce(f, u"Introduzione"_s));
        control<QPushButton>(f, "Button_Gruppo")->click();
        voci = static_cast<int>(shell::statoHelpHtml().indice.voci.size());
    });
    ApriHelpHtml(true, u"Help"_s, u"IndiceHelp.txt"_s, QString());
    // The refused entry leaves the five entries read from the file, with a single error message.
    EXPECT_EQ(voci, 5);
    EXPECT_EQ(m_presenter.texts(), QStringList{u"Errore: Max lista link =900"_s});
}

TEST_F(FormHelpHtml, DroppingAnEntryMovesItInEditModeOnly)
{
    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        auto* albero = control<AlberoIndiceHelp>(f, "TreeView1");
        control<QAction>(f, "Espandi1")->trigger();
        // "Utilità" (top level) dropped on "Scheda" (second level): before it, one level down.
        // A real drag needs a window system; the tree reports the drop as the entries' positions.
        const auto posizione = [&](const QString& titolo) {
            // Each item keeps its entry's position in Qt::UserRole; the drop signal carries these
            // positions, not items.
            return voce(f, titolo)->data(0, Qt::UserRole).toInt();
        };
        emit albero->voceTrascinata(posizione(u"Utilità"_s), posizione(u"Scheda"_s));
        QTreeWidgetItem* spostata = voce(f, u"Utilità"_s);
        ASSERT_TRUE(spostata);
        ASSERT_TRUE(spostata->parent());
        EXPECT_EQ(spostata->parent()->text(0), u"Prima nota"_s);
        // Index 1 places it after Conti and before Scheda.
        EXPECT_EQ(spostata->parent()->indexOfChild(spostata), 1);
        control<QPushButton>(f, "Button_Salva")->click();
    });
    ApriHelpHtml(true, u"Help"_s, u"IndiceHelp.txt"_s, QString());
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(m_manuale + u"IndiceHelp.txt"_s, righe).ok);
    // Entries keep their numbers when moved, so the file now lists 5 before 4.
    EXPECT_EQ(righe, (QStringList{u"1|Introduzione|introduzione.html"_s, u"2|Prima nota|  ...  "_s,
                                  u"\t3|Conti|prima_nota\\conti.html"_s,
                                  u"\t5|Utilità|utilita\\arrotondamenti.html"_s,
                                  u"\t4|Scheda|prima_nota\\scheda.html"_s}));

    // The viewer's own index is not rearranged by a drop while it is only being read.
    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        auto* albero = control<AlberoIndiceHelp>(f, "TreeView1");
        EXPECT_EQ(albero->dragDropMode(), QAbstractItemView::NoDragDrop);
        // A drop signal in view mode changes nothing.
        emit albero->voceTrascinata(4, 0);
        EXPECT_EQ(albero->topLevelItem(0)->text(0), u"Introduzione"_s);
    });
    ApriManuale();
}

// An index file that could not be read opened as an empty index, and "Salva" wrote only the
// entries added since over it. It is said so, and written over only when the user agrees.
TEST_F(FormHelpHtml, Issue106_AnUnreadableIndexIsSaidSoAndNotWrittenOverWithoutAsking)
{
    // A folder in the index's place: there, and no file can be read from it (a file made
    // unreadable by its rights is read all the same by an administrator).
    const QString indice = m_manuale + u"IndiceHelp.txt"_s;
    ASSERT_TRUE(QFile::remove(indice));
    ASSERT_TRUE(QDir().mkdir(indice));

    // The viewer says so and still shows the page asked for.
    QString mostrata;
    quandoApertoHelpHtml([&](TFormHelpHtml* f) { mostrata = paginaMostrata(f); });
    ApriPaginaHelp(u"prima_nota\\conti"_s);
    EXPECT_EQ(mostrata, m_manuale + u"prima_nota/conti.html"_s);
    ASSERT_EQ(m_presenter.texts().size(), 1);
    // The message names the index file that could not be read.
    EXPECT_TRUE(m_presenter.texts().first().contains(u"Lettura file "_s + indice))
        << m_presenter.texts().first().toStdString();

    // The editor adds an entry; "Salva" asks before writing over the file it could not read.
    m_presenter.clear();
    base::statoMessaggi().UltimoErrore.clear();  // the same error is shown again at once
    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        f->leggiNomeLink = [](QString& nome, QString& link) {
            nome = u"Nuovo"_s;
            link = u"nuovo.html"_s;
            return true;
        };
        control<QPushButton>(f, "Button_Gruppo")->click();
        // The overwrite question is answered No, so the file is left alone and the change flag
        // stays set.
        m_presenter.answers = {base::RispostaNo};
        control<QPushButton>(f, "Button_Salva")->click();
        EXPECT_TRUE(shell::statoHelpHtml().IndiceHelpModificatoOk);
        // Closing asks about the change; "No" drops it.
        m_presenter.answers = {base::RispostaNo};
    });
    ApriHelpHtml(true, u"Help"_s, u"IndiceHelp.txt"_s, QString());
    EXPECT_TRUE(QFileInfo(indice).isDir()) << "nothing was written over it";
    const QStringList testi = m_presenter.texts();
    // Three messages: the read error, the overwrite question and the closing question.
    ASSERT_EQ(testi.size(), 3) << testi.join(u'|').toStdString();
    EXPECT_TRUE(testi[0].contains(u"Lettura file "_s));
    EXPECT_EQ(testi[1],
              u"Il file "_s + indice + u" non è stato letto: sostituirlo con l'indice mostrato"_s);
}

// Dropping an entry elsewhere in the index was not a change: closing dropped the new order
// without asking. A move asks on closing like any other change, and "Si" saves it.
TEST_F(FormHelpHtml, Issue106_AnEntryMovedByDragAndDropIsAskedAboutOnClosing)
{
    quandoApertoHelpHtml([&](TFormHelpHtml* f) {
        auto* albero = control<AlberoIndiceHelp>(f, "TreeView1");
        control<QAction>(f, "Espandi1")->trigger();
        // "Utilità" dropped on "Scheda". A real drag needs a window system (the test
        // platform ends every drag at once); the tree reports the drop as the entries'
        // positions.
        clicca(albero, voce(f, u"Utilità"_s));
        // Clicking Utilità first makes it current, so the source position comes from the current
        // item.
        emit albero->voceTrascinata(albero->currentItem()->data(0, Qt::UserRole).toInt(),
                                    voce(f, u"Scheda"_s)->data(0, Qt::UserRole).toInt());
        ASSERT_TRUE(voce(f, u"Utilità"_s)->parent());
        EXPECT_TRUE(shell::statoHelpHtml().IndiceHelpModificatoOk);
        m_presenter.answers = {base::RispostaSi};
    });
    ApriHelpHtml(true, u"Help"_s, u"IndiceHelp.txt"_s, QString());
    // Only the closing save question was asked, and the Si answer wrote the new order.
    EXPECT_EQ(m_presenter.entries.size(), 1u) << "the save question";
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(m_manuale + u"IndiceHelp.txt"_s, righe).ok);
    EXPECT_EQ(righe, (QStringList{u"1|Introduzione|introduzione.html"_s, u"2|Prima nota|  ...  "_s,
                                  u"\t3|Conti|prima_nota\\conti.html"_s,
                                  u"\t5|Utilità|utilita\\arrotondamenti.html"_s,
                                  u"\t4|Scheda|prima_nota\\scheda.html"_s}));
}

TEST_F(FormHelpHtml, Issue109_ADoubleClickOpensAnEntryOnceAndEnterOpensItToo)
{
    // Adds a sixth entry whose page does not exist.
    m_indice << u"6|Vendite|vendite\\manca.html"_s;
    ASSERT_TRUE(platform::writeTextLines(m_manuale + u"IndiceHelp.txt"_s, m_indice).ok);
    struct Caso {
        const char* nome;
        QString titolo;
        std::function<void(QTreeWidget*, QTreeWidgetItem*)> apri;
        QString pagina;
        int mancanti;
    };
    // A single click comes before the double click, as in the events of a real double click.
    const auto doppioClic = [](QTreeWidget* albero, QTreeWidgetItem* v) {
        albero->scrollToItem(v);
        const QPoint punto = albero->visualItemRect(v).center();
        QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(albero->viewport(), Qt::LeftButton, {}, punto);
    };
    const auto invio = [](QTreeWidget* albero, QTreeWidgetItem* v) {
        albero->setCurrentItem(v);
        albero->setFocus();
        QTest::keyClick(albero, Qt::Key_Return);
    };
    const std::vector<Caso> casi{
        {"double click", u"Conti"_s, doppioClic, u"prima_nota/conti.html"_s, 0},
        {"double click, page missing", u"Vendite"_s, doppioClic, u"introduzione.html"_s, 1},
        {"Enter", u"Conti"_s, invio, u"prima_nota/conti.html"_s, 0},
        {"Enter, page missing", u"Vendite"_s, invio, u"introduzione.html"_s, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(m_dir.path() + u"/Sys/Arg_Help.dat"_s);
        int aperture = 0;
        quandoApertoHelpHtml([&](TFormHelpHtml* f) {
            auto* albero = control<QTreeWidget>(f, "TreeView1");
            control<QAction>(f, "Espandi1")->trigger();
            auto* browser = control<QTextBrowser>(f, "WebBrowser1");
            // Counts page loads; the connection uses the viewer as context, so it goes with it.
            QObject::connect(browser, &QTextBrowser::sourceChanged, f, [&] { ++aperture; });
            c.apri(albero, voce(f, c.titolo));
            EXPECT_EQ(paginaMostrata(f), m_manuale + c.pagina);
            if (c.mancanti == 0) {
                // A double click or Enter loads the page once, not twice.
                EXPECT_EQ(aperture, 1);
                // One step back is the page shown before, not the same one again.
                control<QPushButton>(f, "BitBtn_Ind")->click();
                EXPECT_EQ(paginaMostrata(f), m_manuale + u"introduzione.html"_s);
            }
        });
        ApriManuale();
        // A missing page logs one entry, whichever gesture opened it.
        EXPECT_EQ(argomentiMancanti().size(), c.mancanti);
    }
}

TEST_F(FormHelpHtml, F1AndTheHelpButtonOfAWindowOpenItsTopic)
{
    ASSERT_TRUE(helpAvailable());
    TFormArroSc dialogo(u"Importi"_s);
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    auto* aiuto = control<QPushButton>(dialogo, "ButtonAiuto");
    EXPECT_TRUE(aiuto->isEnabled());

    QStringList mostrate;
    // Each watcher is queued just before the action that opens its viewer, so it runs inside that
    // viewer's modal loop.
    quandoApertoHelpHtml([&](TFormHelpHtml* f) { mostrate << paginaMostrata(f); });
    QTest::keyClick(&dialogo, Qt::Key_F1);
    quandoApertoHelpHtml([&](TFormHelpHtml* f) { mostrate << paginaMostrata(f); });
    aiuto->click();
    const QString attesa = m_manuale + u"utilita/arrotondamenti.html"_s;
    // F1 and the help button both open the dialog's topic page, arrotondamenti.html.
    EXPECT_EQ(mostrate, (QStringList{attesa, attesa}));
    dialogo.hide();
}

}  // namespace

TEST_F(FormHelpHtml, Issue98_TheIndexOpens185PixelsWideAndScrollsToItsLongTitles)
{
    shell::statoHelpHtml().cartellaManualeProgramma = testsupport::sourceRoot() + u"/help/"_s;
    quandoApertoHelpHtml([](TFormHelpHtml* f) {
        auto* divisore = control<QSplitter>(f, "JvOutlookSplitter1");
        // The index pane starts 185 pixels wide.
        EXPECT_EQ(divisore->sizes().value(0), 185);
        auto* albero = control<QTreeWidget>(f, "TreeView1");
        control<QAction>(f, "Espandi1")->trigger();
        QApplication::processEvents();
        // Once expanded, the real index has titles wider than the pane, so the horizontal scroll
        // bar has a range.
        EXPECT_GT(albero->horizontalScrollBar()->maximum(), 0)
            << "a title wider than the pane is reached by scrolling";
    });
    ApriManuale();
}

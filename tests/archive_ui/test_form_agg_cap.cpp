#include "archive/archivio_fixture.h"
#include "archive/comuni.h"
#include "archive/trasformazioni.h"
#include "archive/ui/form_agg_cap.h"
#include "base/impostazioni.h"
#include "platform/cp1252.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/contratto_finestra.h"
#include "support/child_process.h"
#include "support/print_qstring.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;
using archive::ui::TFormAggCap;

namespace {

class FormAggCap : public archiviotest::ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        base::cartelle().CartellaAltri = m_dir.path() + u"/Altri/"_s;
        QDir().mkpath(base::cartelle().CartellaAltri);
    }

    static QString altri(const QString& nome) { return base::cartelle().CartellaAltri + nome; }

    /// A table of 106-byte records; each town is "NAME|PR|CODE", a leading "-" marks it
    /// deleted.
    static void scriviTabella(const QStringList& citta)
    {
        std::vector<archive::RecordComune> record;
        for (QString c : citta) {
            const char stato = c.startsWith(u'-') ? 'A' : 'N';
            if (stato == 'A')
                c.remove(0, 1);
            const QStringList p = c.split(u'|');
            const QByteArray testo = platform::encodeCp1252(p[0]).leftJustified(90, ' ') +
                                     platform::encodeCp1252(p[1]) +
                                     platform::encodeCp1252(p[2]).leftJustified(5, ' ') + "N";
            record.push_back({std::int32_t(record.size() + 1), stato, testo});
        }
        writeBytes(altri(u"Cap2021.cap"_s), archive::BytesRecordComuni(record, 106));
    }

    /// "Trova" with "como" typed into the search question it opens.
    static void trovaComo(TFormAggCap& f)
    {
        QTimer::singleShot(0, [] {
            QWidget* domanda = QApplication::activeModalWidget();
            ASSERT_NE(domanda, nullptr);
            domanda->findChild<QLineEdit*>(u"LabeledEdit1"_s)->setText(u"como"_s);
            domanda->findChild<QPushButton*>(u"ButtonOk"_s)->click();
        });
        f.findChild<QPushButton*>(u"Button_trov"_s)->click();
    }

    /// "number|NAME|PR|CODE" of each record of the table.
    static QStringList recordScritti()
    {
        std::vector<archive::RecordComune> record;
        EXPECT_TRUE(archive::LeggiRecordComuni(readBytes(altri(u"Cap2021.cap"_s)), 106, record).ok);
        QStringList righe;
        for (const archive::RecordComune& r : record) {
            const QString t = platform::decodeCp1252(r.testo);
            righe << u"%1|%2|%3|%4"_s.arg(r.numero).arg(t.left(90).trimmed(), t.mid(90, 2),
                                                        t.mid(92, 5).trimmed());
        }
        return righe;
    }

    /// Runs azione on the list once it is shown modally; a list that never opens leaves
    /// aperta false.
    struct Finestra {
        explicit Finestra(std::function<void(TFormAggCap*)> azione)
        {
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, [this, azione] {
                auto* f = qobject_cast<TFormAggCap*>(QApplication::activeModalWidget());
                ASSERT_NE(f, nullptr);
                aperta = true;
                azione(f);
            });
            timer.start(0);
        }
        QTimer timer;
        bool aperta = false;
    };

    static QTableWidget* griglia(QWidget* f)
    {
        return f->findChild<QTableWidget*>(u"StringGrid1"_s);
    }

    static QString cella(QWidget* f, int colonna, int riga)
    {
        const QTableWidgetItem* item = griglia(f)->item(riga - 1, colonna);
        return item ? item->text() : QString();
    }

    /// Types into the current cell's editor and presses Enter.
    static void digita(QWidget* f, const QString& testo)
    {
        QTableWidget* g = griglia(f);
        g->editItem(g->currentItem());
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, testo);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the editor closes through a queued call
    }
};

TEST_F(FormAggCap, UniqueTownsAreFoundWithoutTheList)
{
    scriviTabella({u"ASTI|AT|14100"_s, u"BOLZANO-BOZEN|BZ|39100"_s, u"COMO|CO|22100"_s,
                   u"FORLI'|FC|47121"_s});
    const struct {
        const char* digitato;
        const char* comune;
        const char* prov;
        const char* cap;
    } casi[] = {
        {"Forlì", "FORLI'", "FC", "47121"},
        {"Bolzano", "BOLZANO", "BZ", "39100"},
        {"Bolzano-Bozen", "BOLZANO-BOZEN", "BZ", "39100"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        Finestra finestra([](TFormAggCap* f) { f->reject(); });
        EXPECT_TRUE(archive::ui::CercaComune(QString::fromUtf8(c.digitato), 1, false));
        finestra.timer.stop();
        EXPECT_FALSE(finestra.aperta);
        const archive::ui::StatoAggCap& s = archive::ui::statoAggCap();
        EXPECT_EQ(s.ComuneTrovato, QString::fromUtf8(c.comune));
        EXPECT_EQ(s.ProvinciaTrovata, QString::fromLatin1(c.prov));
        EXPECT_EQ(s.CapTrovato, QString::fromLatin1(c.cap));
        EXPECT_EQ(s.RegioneTrovata, archive::RegioneProvincia(QString::fromLatin1(c.prov)));
    }
}

TEST_F(FormAggCap, NoTableOrNoTownGivesFalseWithoutTheList)
{
    for (const QString& digitato : {u"Como"_s, u"  "_s}) {
        SCOPED_TRACE(digitato.toStdString());
        Finestra finestra([](TFormAggCap* f) { f->reject(); });
        EXPECT_FALSE(archive::ui::CercaComune(digitato, 1, false));
        finestra.timer.stop();
        EXPECT_FALSE(finestra.aperta);
        EXPECT_EQ(archive::ui::statoAggCap().ComuneTrovato, digitato);
        EXPECT_TRUE(archive::ui::statoAggCap().CapTrovato.isEmpty());
        scriviTabella({u"ASTI|AT|14100"_s});
    }
}

TEST_F(FormAggCap, AmbiguousTownOpensTheListAndTheRowPickedIsTaken)
{
    scriviTabella(
        {u"ASTI|AT|14100"_s, u"MONTE|AL|15000"_s, u"MONTE|BS|25000"_s, u"ZOCCA|MO|41059"_s});
    Finestra finestra([](TFormAggCap* f) {
        EXPECT_EQ(f->windowTitle(), u"Elenco Comuni d'Italia"_s);
        EXPECT_EQ(cella(f, 0, 1), u"1"_s);
        EXPECT_EQ(cella(f, 4, 2), archive::RegioneProvincia(u"AL"_s));
        EXPECT_EQ(griglia(f)->rowCount(), 4 + 30);
        // The search probed the first MONTE: the list stands on the row after it.
        EXPECT_EQ(f->rigaCorrente(), 3);
        EXPECT_EQ(shell::statoRicercaFrase().FraseRicerca, u"MONTE"_s);
        griglia(f)->setCurrentCell(1, 1);
        QTest::keyClick(griglia(f), Qt::Key_Return);
    });
    EXPECT_TRUE(archive::ui::CercaComune(u" monte"_s, 1, false));
    EXPECT_TRUE(finestra.aperta);
    const archive::ui::StatoAggCap& s = archive::ui::statoAggCap();
    EXPECT_EQ(s.ComuneTrovato, u"MONTE"_s);
    EXPECT_EQ(s.ProvinciaTrovata, u"AL"_s);
    EXPECT_EQ(s.CapTrovato, u"15000"_s);
    EXPECT_EQ(s.RegioneTrovata, archive::RegioneProvincia(u"AL"_s));
}

TEST_F(FormAggCap, ListPositionFollowsTheLastProbe)
{
    scriviTabella(
        {u"ASTI|AT|14100"_s, u"BOLZANO-BOZEN|BZ|39100"_s, u"COMO|CO|22100"_s, u"ZOCCA|MO|41059"_s});
    const struct {
        const char* digitato;
        bool elencaSempre;
        int riga;
    } casi[] = {
        {"Como", true, 4},      // found, listed anyway: the row after the hit
        {"Zurigo", false, 34},  // after the last town: the last (empty) row
        {"Acqui", false, 2},    // before the first town
        {"Bolzano", true, 3},   // found by the second search at its first probe
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        int riga = -1;
        Finestra finestra([&riga](TFormAggCap* f) {
            riga = f->rigaCorrente();
            f->findChild<QPushButton*>(u"Button_Chiudi"_s)->click();
        });
        EXPECT_FALSE(archive::ui::CercaComune(QString::fromUtf8(c.digitato), 1, c.elencaSempre));
        EXPECT_TRUE(finestra.aperta);
        EXPECT_EQ(riga, c.riga);
    }
}

TEST_F(FormAggCap, PickedTownIsCutBeforeItsHyphen)
{
    scriviTabella({u"ASTI|AT|14100"_s, u"BOLZANO-BOZEN|BZ|39100"_s, u"COMO|CO|22100"_s});
    Finestra finestra([](TFormAggCap* f) {
        QTableWidget* g = griglia(f);
        g->scrollToItem(g->item(1, 2));
        const QPoint punto = g->visualItemRect(g->item(1, 2)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
        if (f->isVisible()) {
            ADD_FAILURE() << "the double click did not pick the row";
            f->reject();
        }
    });
    EXPECT_TRUE(archive::ui::CercaComune(u"Bolzan"_s, 1, false));
    EXPECT_EQ(archive::ui::statoAggCap().ComuneTrovato, u"BOLZANO"_s);
    EXPECT_EQ(archive::ui::statoAggCap().CapTrovato, u"39100"_s);
}

TEST_F(FormAggCap, EditedTableIsSortedAndSaved)
{
    scriviTabella(
        {u"ASTI|AT|14100"_s, u"COMO|CO|22100"_s, u"-PERSO|XX|00000"_s, u"VERONA|VR|37100"_s});
    TFormAggCap f(1, 0);
    f.show();
    EXPECT_EQ(cella(&f, 1, 3), u"VERONA"_s);  // the deleted record is not listed
    auto* modifica = f.findChild<QCheckBox*>(u"CheckBox1"_s);
    auto* salva = f.findChild<QPushButton*>(u"Button_SavAll"_s);
    auto* cancella = f.findChild<QPushButton*>(u"Button_CancRiga"_s);
    auto* chiudi = f.findChild<QPushButton*>(u"Button_Chiudi"_s);
    EXPECT_TRUE(salva->isHidden());
    EXPECT_EQ(chiudi->text(), u"Annulla"_s);
    modifica->click();
    EXPECT_FALSE(salva->isHidden());
    EXPECT_FALSE(cancella->isHidden());
    EXPECT_EQ(chiudi->text(), u"Chiudi"_s);

    // Enter moves to the next column, and from the last to the town of the next row.
    griglia(&f)->setCurrentCell(3, 1);
    digita(&f, u"acqui terme"_s);
    EXPECT_EQ(griglia(&f)->currentColumn(), 2);
    digita(&f, u"al"_s);
    digita(&f, u"15011"_s);
    griglia(&f)->setCurrentCell(3, 4);
    QTest::keyClick(griglia(&f), Qt::Key_Return);
    EXPECT_EQ(griglia(&f)->currentRow(), 4);
    EXPECT_EQ(griglia(&f)->currentColumn(), 1);

    griglia(&f)->setCurrentCell(1, 1);
    cancella->click();
    EXPECT_TRUE(cella(&f, 1, 2).isEmpty());
    m_rec.clear();
    salva->click();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Salvataggio CAP effettuato"_s});
    // The emptied row goes after the towns and is left out; numbers are the rows saved from.
    EXPECT_EQ(recordScritti(), (QStringList{u"1|ACQUI TERME|AL|15011"_s, u"2|ASTI|AT|14100"_s,
                                            u"3|VERONA|VR|37100"_s}));
    EXPECT_EQ(cella(&f, 1, 1), u"acqui terme"_s);
    EXPECT_EQ(cella(&f, 0, 1), u"1"_s);
    EXPECT_TRUE(cella(&f, 1, 4).isEmpty());

    modifica->click();
    EXPECT_TRUE(salva->isHidden());
    EXPECT_EQ(chiudi->text(), u"Chiudi"_s);
    EXPECT_FALSE(f.confermato());
}

TEST_F(FormAggCap, Issue109_SaveAllListsTheTownsFirstAndTheSpareRowsAfterThem)
{
    scriviTabella({u"COMO|CO|22100"_s, u"ASTI|AT|14100"_s, u"LECCO|LC|23900"_s});
    TFormAggCap f(1, 0);
    f.show();
    f.findChild<QCheckBox*>(u"CheckBox1"_s)->click();
    // A town typed in the last spare row, one row of the table emptied.
    const int ultima = griglia(&f)->rowCount();
    ASSERT_GT(ultima, 30);
    griglia(&f)->setCurrentCell(ultima - 1, 1);
    digita(&f, u"Bergamo"_s);
    digita(&f, u"bg"_s);
    digita(&f, u"24100"_s);
    griglia(&f)->setCurrentCell(1, 1);
    f.findChild<QPushButton*>(u"Button_CancRiga"_s)->click();
    m_rec.clear();
    f.findChild<QPushButton*>(u"Button_SavAll"_s)->click();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Salvataggio CAP effettuato"_s});
    EXPECT_EQ(recordScritti(),
              (QStringList{u"1|BERGAMO|BG|24100"_s, u"2|COMO|CO|22100"_s, u"3|LECCO|LC|23900"_s}));
    const QStringList attese{u"Bergamo"_s, u"COMO"_s, u"LECCO"_s};
    for (int r = 1; r <= ultima; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(cella(&f, 1, r), r <= 3 ? attese[r - 1] : QString());
    }
}

TEST_F(FormAggCap, Issue89_TheSaveKeepsTheOldTableWithTheExtensionBak)
{
    scriviTabella({u"COMO|CO|22100"_s, u"ASTI|AT|14100"_s});
    // A table copied from another system in capitals.
    ASSERT_TRUE(QFile::rename(altri(u"Cap2021.cap"_s), altri(u"CAP2021.CAP"_s)));
    const QByteArray prima = readBytes(altri(u"CAP2021.CAP"_s));
    TFormAggCap f(1, 0);
    f.show();
    f.findChild<QCheckBox*>(u"CheckBox1"_s)->click();
    griglia(&f)->setCurrentCell(2, 1);
    digita(&f, u"Lecco"_s);
    m_rec.clear();
    f.findChild<QPushButton*>(u"Button_SavAll"_s)->click();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Salvataggio CAP effettuato"_s});
    EXPECT_EQ(readBytes(altri(u"CAP2021.Bak"_s)), prima);
    EXPECT_NE(readBytes(altri(u"CAP2021.CAP"_s)), prima);
    EXPECT_FALSE(QFileInfo::exists(altri(u"Cap2021.cap"_s)));
}

TEST_F(FormAggCap, Issue34_TableReadInPartIsListedButNeverSavedBack)
{
    scriviTabella({u"ASTI|AT|14100"_s, u"COMO|CO|22100"_s});
    QByteArray rotto = readBytes(altri(u"Cap2021.cap"_s));
    rotto.chop(30);
    writeBytes(altri(u"Cap2021.cap"_s), rotto);
    TFormAggCap f(1, 0);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Tabella dei comuni incompleta"_s))
        << m_rec.texts().front().toStdString();
    EXPECT_EQ(cella(&f, 1, 1), u"ASTI"_s);
    f.findChild<QCheckBox*>(u"CheckBox1"_s)->click();
    m_rec.clear();
    f.findChild<QPushButton*>(u"Button_SavAll"_s)->click();
    EXPECT_EQ(m_rec.texts().size(), 1);
    EXPECT_EQ(readBytes(altri(u"Cap2021.cap"_s)), rotto);
}

TEST_F(FormAggCap, Issue34_ATableThatCannotBeOpenedIsNeverReplacedByAnEmptyOne)
{
#ifdef VVO_SANITIZE_BUILD
    GTEST_SKIP() << "Under the sanitizers every virtual call is type-checked through a pipe, "
                    "which cannot be made once every descriptor is in use.";
#endif
    scriviTabella({u"ASTI|AT|14100"_s, u"COMO|CO|22100"_s});
    const QByteArray prima = readBytes(altri(u"Cap2021.cap"_s));
    {
        // The window is built once first, so nothing but the table needs a new handle below.
        TFormAggCap riscaldamento(1, 0);
    }
    m_rec.clear();
    // Every descriptor in use: the open of the table fails as on a busy shared folder.
    const int libero = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(libero, 0);
    ::close(libero);
    rlimit normale{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &normale), 0);
    rlimit stretto = normale;
    stretto.rlim_cur = rlim_t(libero);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &stretto), 0);
    auto f = std::make_unique<TFormAggCap>(1, 0);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &normale), 0);

    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Lettura della tabella dei comuni non riuscita"_s))
        << m_rec.texts().front().toStdString();
    f->findChild<QCheckBox*>(u"CheckBox1"_s)->click();
    m_rec.clear();
    f->findChild<QPushButton*>(u"Button_SavAll"_s)->click();
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"Errore: La tabella è stata letta solo in parte e non viene salvata"_s});
    EXPECT_EQ(readBytes(altri(u"Cap2021.cap"_s)), prima);
}

TEST_F(FormAggCap, FailedSaveIsReportedAfterTheListIsSorted)
{
    scriviTabella({u"COMO|CO|22100"_s, u"ASTI|AT|14100"_s});
    TFormAggCap f(1, 0);
    // The folder is gone and a file stands in its place: no table can be written there.
    ASSERT_TRUE(QDir(base::cartelle().CartellaAltri).removeRecursively());
    writeBytes(m_dir.path() + u"/Altri"_s, "x");
    f.findChild<QCheckBox*>(u"CheckBox1"_s)->click();
    m_rec.clear();
    f.findChild<QPushButton*>(u"Button_SavAll"_s)->click();
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Salvataggio CAP non riuscito"_s))
        << m_rec.texts().front().toStdString();
    EXPECT_EQ(cella(&f, 1, 1), u"ASTI"_s);
    EXPECT_EQ(cella(&f, 1, 2), u"COMO"_s);
}

TEST_F(FormAggCap, PhraseSearchAsksOnceThenGoesOn)
{
    scriviTabella({u"ASTI|AT|14100"_s, u"COMO|CO|22100"_s, u"COMO NUOVO|CO|22101"_s});
    TFormAggCap f(1, -1);
    f.show();
    auto* succ = f.findChild<QPushButton*>(u"Button_succ"_s);
    EXPECT_FALSE(succ->isEnabled());
    trovaComo(f);
    EXPECT_EQ(shell::statoRicercaFrase().FraseRicerca, u"COMO"_s);
    EXPECT_EQ(f.rigaCorrente(), 2);
    EXPECT_TRUE(succ->isEnabled());
    succ->click();
    EXPECT_EQ(f.rigaCorrente(), 3);
    EXPECT_EQ(shell::statoRicercaFrase().rigaTrovata, 3);
}

// The found town stays coloured until the user moves: with a click or with the keys alike.
TEST_F(FormAggCap, Issue89_TheFoundCellIsForgottenWhenTheUserMovesByMouseOrKeys)
{
    scriviTabella({u"ASTI|AT|14100"_s, u"COMO|CO|22100"_s, u"COMO NUOVO|CO|22101"_s});
    for (const bool tasti : {false, true}) {
        SCOPED_TRACE(tasti ? "keys" : "mouse");
        TFormAggCap f(1, -1);
        f.show();
        QApplication::setActiveWindow(&f);
        trovaComo(f);
        ASSERT_EQ(shell::statoRicercaFrase().rigaTrovata, 2);
        auto* g = f.findChild<QTableWidget*>(u"StringGrid1"_s);
        if (tasti) {
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Down);
        } else {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                              g->visualRect(g->model()->index(2, 1)).center());
        }
        EXPECT_EQ(f.rigaCorrente(), 3);
        EXPECT_EQ(shell::statoRicercaFrase().rigaTrovata, -1);
    }
}

/// The first and last column of the text drawn in rettangolo of immagine: the pixels that
/// differ clearly from the cell's own colour at its top left corner; {-1, -1} when none.
std::pair<int, int> inchiostro(const QImage& immagine, const QRect& rettangolo)
{
    const QColor fondo = immagine.pixelColor(rettangolo.topLeft() + QPoint(1, 1));
    int primo = -1;
    int ultimo = -1;
    // The grid lines on the right and at the bottom are left out.
    for (int x = rettangolo.left() + 1; x <= rettangolo.right() - 2; ++x)
        for (int y = rettangolo.top() + 1; y <= rettangolo.bottom() - 2; ++y) {
            const QColor c = immagine.pixelColor(x, y);
            if (std::abs(c.red() - fondo.red()) + std::abs(c.green() - fondo.green()) +
                    std::abs(c.blue() - fondo.blue()) >
                90) {
                if (primo < 0)
                    primo = x;
                ultimo = x;
                break;
            }
        }
    return {primo, ultimo};
}

// Issue 100: the heading row was placed as the cells below it, so "Città" and "Regione" stood
// at the left. The headings are centred, the towns and regions stay at the left.
TEST_F(FormAggCap, Issue100_TheHeadingsAreCentredAndTheTownsAndRegionsStayLeft)
{
    scriviTabella({u"ASTI|AT|14100"_s, u"REGGIO NELL'EMILIA|RE|42121"_s, u"ZOCCA|MO|41059"_s});
    TFormAggCap f(1, 0);
    f.show();
    QTableWidget* g = griglia(&f);
    QHeaderView* intestazione = g->horizontalHeader();
    const QImage titoli = intestazione->viewport()->grab().toImage();
    const QImage celle = g->viewport()->grab().toImage();
    const struct {
        int riga;
        int colonna;
        bool centrata;
    } casi[] = {{0, 1, true},  {0, 2, true},  {0, 3, true}, {0, 4, true},
                {1, 1, false}, {1, 4, false}, {1, 2, true}, {1, 3, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << "riga " << c.riga << ", colonna " << c.colonna);
        const QRect rettangolo = c.riga == 0
                                     ? QRect(intestazione->sectionViewportPosition(c.colonna), 0,
                                             intestazione->sectionSize(c.colonna), titoli.height())
                                     : g->visualRect(g->model()->index(c.riga - 1, c.colonna));
        const auto [primo, ultimo] = inchiostro(c.riga == 0 ? titoli : celle, rettangolo);
        ASSERT_GE(primo, 0) << "no text drawn";
        const int sinistra = primo - rettangolo.left();
        const int destra = rettangolo.right() - ultimo;
        if (c.centrata) {
            EXPECT_LE(std::abs(sinistra - destra), 4) << sinistra << " | " << destra;
        } else {
            EXPECT_LE(sinistra, base::impostazioni().MargineSxTab + 5);
            EXPECT_GT(destra, sinistra + 10);
        }
    }
}

// Issue 100: with "Consenti modifica" the user could still drag a column's border. While the
// table is changed the columns keep the window's widths; in the plain list they can be sized.
TEST_F(FormAggCap, Issue100_WhileTheTableIsChangedTheColumnsCannotBeSized)
{
    scriviTabella({u"ASTI|AT|14100"_s, u"COMO|CO|22100"_s});
    for (const bool modifica : {true, false}) {
        SCOPED_TRACE(modifica ? "Consenti modifica" : "list");
        TFormAggCap f(1, 0);
        f.show();
        auto* casella = f.findChild<QCheckBox*>(u"CheckBox1"_s);
        // The box ticked and cleared again gives the plain list back.
        casella->click();
        if (!modifica)
            casella->click();
        QHeaderView* intestazione = griglia(&f)->horizontalHeader();
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(intestazione->sectionResizeMode(c),
                      modifica ? QHeaderView::Fixed : QHeaderView::Interactive)
                << c;

        // The border between "Città" and "Prov" dragged 40 pixels to the left.
        const int prima = intestazione->sectionSize(1);
        const int bordo = intestazione->sectionViewportPosition(2) - 1;
        const int y = intestazione->height() / 2;
        QWidget* vista = intestazione->viewport();
        QTest::mousePress(vista, Qt::LeftButton, {}, QPoint(bordo, y));
        QTest::mouseMove(vista, QPoint(bordo - 20, y));
        QTest::mouseMove(vista, QPoint(bordo - 40, y));
        QTest::mouseRelease(vista, Qt::LeftButton, {}, QPoint(bordo - 40, y));
        if (modifica)
            EXPECT_EQ(intestazione->sectionSize(1), prima);
        else
            EXPECT_LT(intestazione->sectionSize(1), prima - 20);
    }
}

// Issue 100: the row numbers took the cursor (Ctrl+Home, a click on them) and the phrase search
// found them. They are the grid's fixed column: every move stops at the town, in the list and
// while the table is changed, and the search looks at the towns and their data only.
TEST_F(FormAggCap, Issue100_TheRowNumbersAreAFixedColumnTheCursorNeverTakes)
{
    scriviTabella({u"ASTI|AT|14100"_s, u"COMO|CO|22100"_s, u"ZOCCA|MO|41059"_s});
    enum class Mossa { CtrlHome, Home, Sinistra, ClicSulNumero };
    for (const bool modifica : {false, true})
        for (const Mossa mossa :
             {Mossa::CtrlHome, Mossa::Home, Mossa::Sinistra, Mossa::ClicSulNumero}) {
            SCOPED_TRACE(testing::Message()
                         << (modifica ? "Consenti modifica" : "list") << ", move " << int(mossa));
            TFormAggCap f(1, 0);
            f.show();
            QApplication::setActiveWindow(&f);
            if (modifica)
                f.findChild<QCheckBox*>(u"CheckBox1"_s)->click();
            QTableWidget* g = griglia(&f);
            g->setFocus();
            g->setCurrentCell(2, 1);
            switch (mossa) {
                case Mossa::CtrlHome:
                    QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
                    break;
                case Mossa::Home:
                    QTest::keyClick(g, Qt::Key_Home);
                    break;
                case Mossa::Sinistra:
                    QTest::keyClick(g, Qt::Key_Left);
                    break;
                case Mossa::ClicSulNumero:
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                      g->visualRect(g->model()->index(1, 0)).center());
                    break;
            }
            EXPECT_EQ(g->currentColumn(), 1);
            EXPECT_EQ(f.rigaCorrente(), mossa == Mossa::CtrlHome        ? 1
                                        : mossa == Mossa::ClicSulNumero ? 2
                                                                        : 3);
        }

    // Row 33 exists (3 towns and 30 spare rows) and no town or code holds "33".
    TFormAggCap f(1, -1);
    f.show();
    QTimer::singleShot(0, [] {
        QWidget* domanda = QApplication::activeModalWidget();
        ASSERT_NE(domanda, nullptr);
        domanda->findChild<QLineEdit*>(u"LabeledEdit1"_s)->setText(u"33"_s);
        domanda->findChild<QPushButton*>(u"ButtonOk"_s)->click();
    });
    f.findChild<QPushButton*>(u"Button_trov"_s)->click();
    EXPECT_EQ(cella(&f, 0, 33), u"33"_s);
    EXPECT_EQ(shell::statoRicercaFrase().rigaTrovata, -1);
    EXPECT_FALSE(f.findChild<QPushButton*>(u"Button_succ"_s)->isEnabled());
    EXPECT_EQ(griglia(&f)->currentColumn(), 1);
}

// The row numbers are drawn as the fixed column they are; viewing the list, Tab goes to the
// next control and typing moves to no town; while it is changed Tab walks the cells.
TEST_F(FormAggCap, Issue100_TheRowNumbersLookFixedAndViewingTabLeavesTheList)
{
    scriviTabella({u"ASTI|AT|14100"_s, u"COMO|CO|22100"_s, u"TORINO|TO|10100"_s});
    for (const bool modifica : {false, true}) {
        SCOPED_TRACE(modifica ? "Consenti modifica" : "list");
        TFormAggCap f(1, 0);
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        if (modifica)
            f.findChild<QCheckBox*>(u"CheckBox1"_s)->click();
        QTableWidget* g = griglia(&f);
        g->setFocus();
        g->setCurrentCell(2, 1);  // TORINO
        QApplication::processEvents();

        const QImage im = g->viewport()->grab().toImage();
        const QRect numero = g->visualRect(g->model()->index(1, 0));
        EXPECT_EQ(im.pixelColor(numero.left() + 2, numero.top() + 2),
                  shell::ui::coloreQt(base::impostazioni().ColoreIntestTabelle));

        if (!modifica) {
            QTest::keyClicks(g, u"a"_s);
            EXPECT_EQ(g->currentRow(), 2);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget() == g, modifica);
        if (modifica) {
            EXPECT_EQ(g->currentColumn(), 2);
        }
    }
}

}  // namespace

// Issue 69: the list read the whole table into memory and made a row of every record, so a
// sparse table of a gigabyte took gigabytes. The table is read through a window with its
// holes stepped over (run in a child allowed 200 MB more), and past the rows a list holds it
// stops, says so and is never saved back.
TEST_F(FormAggCap, Issue69_AHugeTableIsListedWithinBoundedMemoryAndACutListIsNotSaved)
{
    scriviTabella({u"ASTI|AT|14100"_s, u"COMO|CO|22100"_s});
    ASSERT_TRUE(QFile::resize(altri(u"Cap2021.cap"_s), (qint64(1) << 30) / 106 * 106));
    const testsupport::ChildOutcome figlio = testsupport::runInChild([this](QByteArray& report) {
        ::alarm(120);
        QFile statm(u"/proc/self/statm"_s);
        if (!statm.open(QIODevice::ReadOnly))
            return 120;
        const rlim_t limite = rlim_t(statm.readLine().split(' ').value(0).toULongLong()) *
                                  rlim_t(::sysconf(_SC_PAGESIZE)) +
                              (rlim_t(200) << 20);
        const rlimit r{limite, limite};
        if (::setrlimit(RLIMIT_AS, &r) != 0)
            return 120;
        TFormAggCap f(1, 0);
        report = (cella(&f, 1, 1) + u'|' + cella(&f, 1, 2) + u'|' + cella(&f, 1, 3) + u'|' +
                  m_rec.texts().join(u'|'))
                     .toUtf8();
        return 0;
    });
    ASSERT_TRUE(figlio.exited) << "segnale " << figlio.signal;
    EXPECT_EQ(figlio.exitCode, 0);
    EXPECT_EQ(figlio.report.toStdString(), "ASTI|COMO||");

    QStringList molte;
    for (int i = 0; i < archive::MaxRecordComuniElencati + 10; ++i)
        molte << u"COMUNE "_s + QString::number(i).rightJustified(6, u'0') + u"|MI|20100"_s;
    scriviTabella(molte);
    const QByteArray prima = readBytes(altri(u"Cap2021.cap"_s));
    TFormAggCap f(1, 0);
    EXPECT_EQ(m_rec.texts().join(u'|').toStdString(),
              "Errore: Tabella dei comuni troppo grande: sono elencati solo i primi 50000 comuni "
              "(" +
                  altri(u"Cap2021.cap"_s).toStdString() + ", record 50000)");
    EXPECT_EQ(cella(&f, 1, 50000), u"COMUNE 049999"_s);
    f.findChild<QCheckBox*>(u"CheckBox1"_s)->click();
    m_rec.clear();
    f.findChild<QPushButton*>(u"Button_SavAll"_s)->click();
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"Errore: La tabella è stata letta solo in parte e non viene salvata"_s});
    EXPECT_EQ(readBytes(altri(u"Cap2021.cap"_s)), prima);
}

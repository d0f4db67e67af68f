/*
 * Drives the search dialog TFormRicer through the entry points RicercaElemento, RicercaValoreCampo
 * and ApriRicercaArchivio against a small in-memory customer archive. Each test checks the table
 * the dialog fills, the choice it hands back, and the state and files it keeps between openings.
 * The dialog runs its own modal loop, so each test queues its actions with quandoAperta or a
 * polling timer before calling the entry point; only code posted to the event queue reaches it.
 * Widgets are found by object name. Clearing statoFormRicer and statoRicerca stands for a restart,
 * so anything that survives it must come from files.
 */
#include "archive/archivio_fixture.h"
#include "archive/caricamento.h"
#include "archive/file_a1r.h"
#include "archive/foto.h"
#include "archive/opzioni.h"
#include "archive/restrizione_costi.h"
#include "archive/ricerca.h"
#include "archive/servizi_archivio.h"
#include "archive/struttura.h"
#include "archive/ui/form_ricer.h"
#include "base/impostazioni.h"
#include "cashbook/gruppi_codici.h"
#include "cashbook/ui/form_ric_cat.h"
#include "report/ui/form_tabell.h"
#include "report/ui/installa.h"
#include "shell/accessi.h"
#include "shell/utenti.h"
#include "support/child_process.h"
#include "support/scala_finestre.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archive::ui::TFormRicer;

namespace {

// Fixture: a customer archive of three fields (Codice 6, Nome 20, Prov 3, so 29 bytes a record)
// holding C001 to C004, with helpers that fill the dialog's search row, read its table and choose
// rows.
class FormRicer : public archiviotest::ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        // The descriptors must exist before statoArchivi() can hand out the customer archive read
        // next.
        CreaDescrittoriArchivi(u"PERSONALE"_s);
        m_arc = statoArchivi().ArchClienti.get();
        archiviotest::impostaCampi(*m_arc, {{"Codice", 6}, {"Nome", 20}, {"Prov", 3}});
        m_arc->DAT.CorrCampiDef3[1] = 1;
        // NumElemRicerca caps the rows listed when no value is searched: the large-archive test
        // expects 100 rows out of 1002.
        m_arc->DAT.NumElemRicerca = 100;
        m_arc->DAT.NomeFArchivio7 = u"CLIENTI"_s;
        // Active fields are recomputed after the field table and its settings change, so the
        // dialog sees the three fields.
        RicalcolaCampiAttivi(*m_arc);
        aggiungi({{"C001", "ROSSI MARIO", "MI"},
                  {"C002", "Bianchi Anna", "TO"},
                  {"C003", "Rossi Paolo", "RM"},
                  {"C004", "Verdi Luca", "MI"}});
    }

    void aggiungi(const std::vector<std::array<const char*, 3>>& righe)
    {
        // New elements go after the current last one, so a call on a filled archive appends in
        // order.
        ELEM* prima = UltimoElemento(m_arc->PE);
        for (const auto& r : righe) {
            ELEM* e = newElement(*m_arc);
            REC_254 rec;
            // 29 spaces, the sum of the field lengths 6 + 20 + 3, so each field is written into a
            // blank record.
            rec.s = QByteArray(29, ' ');
            for (int p = 1; p <= 3; ++p)
                ScriviCampoPos(m_arc, rec, QString::fromUtf8(r[std::size_t(p - 1)]), p);
            ImpostaTestoElemento(e, rec);
            // The count is taken before linking, so the element gets one past those already
            // linked: C001 to C004 get 1 to 4.
            e->CodiceInt = ContaElementi(m_arc->PE) + 1;
            linkAfter(*m_arc, prima, e);
            prima = e;
        }
    }

    /// Runs azione on the dialog once it is shown; a dialog still open afterwards is
    /// closed, so a failed check never leaves the test waiting.
    static void quandoAperta(std::function<void(TFormRicer*)> azione)
    {
        // A zero timeout runs once an event loop turns, which here is the dialog's modal loop
        // started by the entry point.
        QTimer::singleShot(0, [azione] {
            auto* f = qobject_cast<TFormRicer*>(QApplication::activeModalWidget());
            // A failure here only leaves the lambda: with no dialog up, the entry point has
            // already returned.
            ASSERT_NE(f, nullptr);
            azione(f);
            // Confirm and cancel buttons close the dialog inside azione; an ASSERT failing in
            // azione returns early and lands here, where the dialog is closed.
            if (f->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                f->reject();
            }
        });
    }

    static void cerca(TFormRicer* f, const QString& campo, int condizione, const QString& valore)
    {
        // Field first, then condition, then the value text, then the search button, in the order a
        // user works the row.
        f->findChild<QComboBox*>(u"ComboBox3_campo"_s)->setCurrentText(campo);
        f->findChild<QComboBox*>(u"ComboBox1_condz"_s)->setCurrentIndex(condizione);
        f->findChild<QComboBox*>(u"ComboBox2_sRic"_s)->setEditText(valore);
        f->findChild<QPushButton*>(u"BitBtn_Cerca"_s)->click();
    }

    static QTableWidget* tabella(TFormRicer* f)
    {
        // Columns 2 onward show the fields in order, with the code in column 2; column 1 shows
        // "###" on a marked row.
        return f->findChild<QTableWidget*>(u"DrawGrid1"_s);
    }

    static void doppioClic(TFormRicer* f, int riga)
    {
        QTableWidget* t = tabella(f);
        // Aims at column 2, the code, a cell every row fills.
        const QRect r = t->visualItemRect(t->item(riga, 2));
        // The single click makes the row current before the double click acts on it.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
    }

    /// The archive again with a fourth field of search groups, "|n|" for each group.
    void aggiungiConGruppi(const std::vector<std::array<const char*, 2>>& righe)
    {
        // Drops SetUp's four elements; the rebuilt list starts empty, so prima starts at null.
        LiberaElementi(*m_arc);
        archiviotest::impostaCampi(*m_arc,
                                   {{"Codice", 6}, {"Nome", 20}, {"Prov", 3}, {"Gruppi", 12}});
        // Field 4 is the one read for search groups.
        m_arc->DAT.iNcCatRic = 4;
        RicalcolaCampiAttivi(*m_arc);
        ELEM* prima = nullptr;
        for (const auto& r : righe) {
            ELEM* e = newElement(*m_arc);
            REC_254 rec;
            // 41 bytes: 6 + 20 + 3 + 12.
            rec.s = QByteArray(41, ' ');
            ScriviCampoPos(m_arc, rec, QString::fromUtf8(r[0]), 1);
            ScriviCampoPos(m_arc, rec, QString::fromUtf8(r[1]), 4);
            ImpostaTestoElemento(e, rec);
            e->CodiceInt = ContaElementi(m_arc->PE) + 1;
            linkAfter(*m_arc, prima, e);
            prima = e;
        }
        // The group file is looked up in the parameters folder, so that folder is pointed into the
        // test's temporary directory first.
        base::cartelle().CartellaParametri = m_dir.path() + u"/Par/"_s;
        QDir().mkpath(base::cartelle().CartellaParametri);
        // One group per line as "code|name", with tab depth giving the tree: Radice 1 holds Tre 3
        // and Cinque 5, and Tre holds Dodici 12.
        writeBytes(cashbook::NomeFileGruppi(true, m_arc->NUMARCH),
                   "1|Radice\r\n\t3|Tre\r\n\t\t12|Dodici\r\n\t5|Cinque\r\n");
    }

    /// Picks the node named testo in the group tree once it is shown; a tree without it is
    /// closed with nothing chosen.
    static void sceltaGruppo(const QString& testo)
    {
        // A repeating 5 ms timer polls because the tree opens at an unknown point after this call;
        // parented to qApp, it outlives the caller.
        auto* attesa = new QTimer(qApp);
        QObject::connect(attesa, &QTimer::timeout, [attesa, testo] {
            auto* f = qobject_cast<cashbook::ui::TFormRicCat*>(QApplication::activeModalWidget());
            // Tree not up yet, or another modal window is active: wait for the next tick.
            if (!f)
                return;
            // Stopped and freed on the first sight of the tree, so it picks one node only.
            attesa->stop();
            attesa->deleteLater();
            QTreeWidget* t = f->albero();
            const QList<QTreeWidgetItem*> trovati =
                t->findItems(testo, Qt::MatchExactly | Qt::MatchRecursive);
            if (trovati.isEmpty()) {
                ADD_FAILURE() << "no group " << testo.toStdString();
                f->reject();
                return;
            }
            // Scrolling first makes the node's rect visible, so the click lands on it.
            t->scrollToItem(trovati.front());
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                              t->visualItemRect(trovati.front()).center());
            // Choosing a node must close the tree; one still open fails the test and is closed so
            // the run goes on.
            if (f->isVisible()) {
                ADD_FAILURE() << "the group tree stayed open";
                f->reject();
            }
        });
        attesa->start(5);
    }

    // The customer archive of statoArchivi(), owned there; the helpers write into it directly.
    RecArchivio* m_arc = nullptr;
};

TEST_F(FormRicer, TypedSearchThenDoubleClickChoosesOneElement)
{
    // Condition 1 with "rossi" on Nome must match both ROSSI MARIO and Rossi Paolo, so the case of
    // the letters does not count.
    quandoAperta([](TFormRicer* f) {
        cerca(f, u"Nome"_s, 1, u"rossi"_s);
        QTableWidget* t = tabella(f);
        ASSERT_EQ(t->rowCount(), 2);
        EXPECT_EQ(t->item(1, 3)->text(), u"Rossi Paolo"_s);
        EXPECT_EQ(t->horizontalHeaderItem(3)->text(), u"Nome"_s);
        // Label5 reads found / total: 2 of the 4 elements.
        EXPECT_EQ(f->findChild<QLabel*>(u"Label5"_s)->text(), u"2 / 4"_s);
        EXPECT_EQ(f->findChild<QLabel*>(u"Label3"_s)->text(),
                  u"Ricercati e visualizzati in tabella:"_s);
        // Row 1 is Rossi Paolo, so the choice must come back as C003.
        doppioClic(f, 1);
    });
    EXPECT_TRUE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    ASSERT_TRUE(m_arc->PElemtr);
    EXPECT_EQ(CodiceElemento(m_arc, m_arc->PElemtr), u"C003"_s);
    // A single choice leaves exactly one element selected in the archive.
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 1);
    // The search leaves this file in the temp folder; only its existence is checked.
    EXPECT_TRUE(QFile::exists(base::cartelle().CartellaTmp + u"Ric_1_101.tmp"_s));
}

TEST_F(FormRicer, LettersForTheCurrentRowGoToTheMailSubsystem)
{
    std::vector<QString> codici;
    // The letters hook is replaced, so a click records the element it receives instead of opening
    // anything.
    serviziArchivio().ApriLettereElemento = [&](RecArchivio* arc, ELEM* e) {
        codici.push_back(CodiceElemento(arc, e));
    };
    quandoAperta([](TFormRicer* f) {
        cerca(f, u"Nome"_s, 1, u"rossi"_s);
        // Row 1 after the search is Rossi Paolo, so the hook must receive C003.
        tabella(f)->setCurrentCell(1, 2);
        auto* lettere = f->findChild<QPushButton*>(u"SpeedButton_Lettere"_s);
        ASSERT_TRUE(lettere);
        EXPECT_TRUE(lettere->isEnabled());
        lettere->click();
        // Cancelling afterwards shows that the letters command does not choose the element: the
        // entry point returns false.
        f->findChild<QPushButton*>(u"BitBtn_Annulla"_s)->click();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    EXPECT_EQ(codici, std::vector<QString>{u"C003"_s});
}

TEST_F(FormRicer, OnOpeningTheValueBoxIsShownAndTheColumnsShowTheirHeadings)
{
    quandoAperta([](TFormRicer* f) {
        auto* valore = f->findChild<QComboBox*>(u"ComboBox2_sRic"_s);
        EXPECT_TRUE(valore->isVisible()) << "the value of the first condition can be typed";
        // "Ottimizza colonne" (CheckBox_Otmz) starts ticked, so column widths follow their texts.
        EXPECT_TRUE(f->findChild<QCheckBox*>(u"CheckBox_Otmz"_s)->isChecked());
        QTableWidget* t = tabella(f);
        const QFontMetrics fm = t->fontMetrics();
        for (int c = 0; c < t->columnCount(); ++c) {
            const QString titolo = t->horizontalHeaderItem(c)->text();
            SCOPED_TRACE(titolo.toStdString());
            // Every column must fit its heading and, where row 0 has a cell, that cell's text,
            // both measured in the table's font.
            EXPECT_GE(t->columnWidth(c), fm.horizontalAdvance(titolo));
            if (t->item(0, c)) {
                EXPECT_GE(t->columnWidth(c), fm.horizontalAdvance(t->item(0, c)->text()));
            }
        }
        f->findChild<QPushButton*>(u"BitBtn_Annulla"_s)->click();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
}

TEST_F(FormRicer, EnterInTheValueBoxSearchesAndEnterOnARowChoosesIt)
{
    quandoAperta([](TFormRicer* f) {
        f->findChild<QComboBox*>(u"ComboBox3_campo"_s)->setCurrentText(u"Nome"_s);
        f->findChild<QComboBox*>(u"ComboBox1_condz"_s)->setCurrentIndex(1);
        auto* valore = f->findChild<QComboBox*>(u"ComboBox2_sRic"_s);
        valore->setFocus();
        // Keys are typed rather than set with setEditText, so the Return below reaches the value
        // box as a user's would.
        QTest::keyClicks(valore, u"rossi"_s);
        // Return in the value box runs the search and must not close the dialog.
        QTest::keyClick(valore, Qt::Key_Return);
        QTableWidget* t = tabella(f);
        ASSERT_EQ(t->rowCount(), 2);
        EXPECT_TRUE(f->isVisible()) << "Enter in the value box only searches";
        t->setFocus();
        t->setCurrentCell(0, 2);
        // Down moves from row 0 to row 1, Rossi Paolo; Return on the table then chooses it.
        QTest::keyClick(t, Qt::Key_Down);
        QTest::keyClick(t, Qt::Key_Return);
    });
    EXPECT_TRUE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    ASSERT_TRUE(m_arc->PElemtr);
    EXPECT_EQ(CodiceElemento(m_arc, m_arc->PElemtr), u"C003"_s);
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 1);
}

TEST_F(FormRicer, MarkedRowsAndAllInTableAreConfirmed)
{
    quandoAperta([](TFormRicer* f) {
        // With condition 9 the value "MI TO" must yield three rows, as many as the elements whose
        // Prov is MI or TO (C001, C002, C004).
        cerca(f, u"Prov"_s, 9, u"MI TO"_s);
        ASSERT_EQ(tabella(f)->rowCount(), 3);
        auto* tutti = f->findChild<QPushButton*>(u"BitBtn5"_s);
        // The "all in table" caption counts the rows now shown.
        EXPECT_EQ(tutti->text(), u"Tutti i 3 in tabella"_s);
        // Here a double click marks a row instead of closing the dialog: rows 0 and 2 end with
        // "###" in column 1.
        doppioClic(f, 0);
        doppioClic(f, 2);
        EXPECT_EQ(tabella(f)->item(2, 1)->text(), u"###"_s);
        EXPECT_EQ(f->findChild<QLabel*>(u"Label4"_s)->text(), u"Selezionati:"_s);
        EXPECT_EQ(f->findChild<QLabel*>(u"Label6"_s)->text(), u"2"_s);
        // The confirm caption follows the number of marks.
        EXPECT_EQ(f->findChild<QPushButton*>(u"BitBtn3"_s)->text(), u"Ok i 2 selezionati"_s);
        f->findChild<QPushButton*>(u"BitBtn3"_s)->click();
    });
    EXPECT_TRUE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, false, true));
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 2);
    // With two marked, the current element handed back is the first, C001.
    EXPECT_EQ(CodiceElemento(m_arc, m_arc->PElemtr), u"C001"_s);

    quandoAperta([](TFormRicer* f) {
        cerca(f, u"Prov"_s, 9, u"MI TO"_s);
        // On the second opening, "all in table" selects every row shown, 3, not only the rows
        // marked before.
        f->findChild<QPushButton*>(u"BitBtn5"_s)->click();
    });
    EXPECT_TRUE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, false, true));
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 3);
}

TEST_F(FormRicer, ASearchFindingOneChoosesItWhenAsked)
{
    quandoAperta([](TFormRicer* f) {
        // With CheckBox4 ticked, a search that finds one element chooses it and closes the dialog
        // at once.
        f->findChild<QCheckBox*>(u"CheckBox4"_s)->setChecked(true);
        // Condition 0 with "verdi" finds only Verdi Luca, C004, so no further click is queued.
        cerca(f, u"Nome"_s, 0, u"verdi"_s);
    });
    EXPECT_TRUE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, false, true));
    EXPECT_EQ(CodiceElemento(m_arc, m_arc->PElemtr), u"C004"_s);
    // The tick is kept in statoFormRicer after the dialog closes.
    EXPECT_TRUE(ui::statoFormRicer().selezionaSeUnico);
}

TEST_F(FormRicer, ThePhotoOfTheCurrentRowIsShownFittedAndABadFileHidesIt)
{
    // Both flags are set, so the dialog handles photos and shows them while searching.
    m_arc->DAT.GestFotoOk = true;
    m_arc->DAT.VisFotoRicOk = true;
    ELEM* secondo = m_arc->PE->Psucc;
    // The photo path for C002 comes from the archive; its folder may not exist yet.
    const QString file = NomeFileFoto(*m_arc, secondo, false);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    // A 640 × 320 picture, a 2:1 shape, so a fitted copy is half as high as it is wide.
    QImage immagine(640, 320, QImage::Format_RGB32);
    immagine.fill(Qt::red);
    ASSERT_TRUE(immagine.save(file, "JPEG"));
    const QString cattiva = NomeFileFoto(*m_arc, secondo->Psucc, false);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cattiva).absolutePath()));
    // C003's photo file holds plain text, which no image loader reads.
    writeBytes(cattiva, "non una foto");
    quandoAperta([](TFormRicer* f) {
        auto* foto = f->findChild<QLabel*>(u"Image_Foto"_s);
        ASSERT_TRUE(f->findChild<QCheckBox*>(u"CheckBox_VisFoto"_s)->isChecked());
        // Row 1 is C002, whose photo is the JPEG.
        tabella(f)->setCurrentCell(1, 2);
        ASSERT_FALSE(foto->isHidden());
        const QSize dimensione = foto->pixmap().size();
        // The picture fills the label's width less 4 pixels and keeps its 2:1 shape: a label 204
        // wide gives 200 × 100.
        EXPECT_EQ(dimensione.width(), foto->width() - 4);
        EXPECT_EQ(dimensione.height(), (foto->width() - 4) / 2);
        // Row 2 is C003, whose file is unreadable, so the label must be hidden.
        tabella(f)->setCurrentCell(2, 2);
        EXPECT_TRUE(foto->isHidden());
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, true, false, false));
}

TEST_F(FormRicer, LeavingWithoutChoiceReturnsFalse)
{
    quandoAperta([](TFormRicer* f) { f->findChild<QPushButton*>(u"BitBtn_Annulla"_s)->click(); });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
}

TEST_F(FormRicer, FieldValueComesFromTheChosenElement)
{
    quandoAperta([](TFormRicer* f) {
        // Opened for field 1 with the value "C00", the dialog starts on Codice with condition 1
        // and lists all four codes, each beginning with C00.
        EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox3_campo"_s)->currentText(), u"Codice"_s);
        EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox1_condz"_s)->currentIndex(), 1);
        ASSERT_EQ(tabella(f)->rowCount(), 4);
        // Row 2 is C003; confirming hands back its field 1 value.
        tabella(f)->setCurrentCell(2, 2);
        f->findChild<QPushButton*>(u"BitBtn3"_s)->click();
    });
    QString risultato;
    ui::RicercaValoreCampo(1, m_arc, u"C00"_s, risultato, false);
    EXPECT_EQ(risultato, u"C003"_s);

    // On cancel, the result is set to the value passed in, "C00", not left at the C003 of the last
    // call.
    quandoAperta([](TFormRicer* f) { f->reject(); });
    ui::RicercaValoreCampo(1, m_arc, u"C00"_s, risultato, false);
    EXPECT_EQ(risultato, u"C00"_s);
}

TEST_F(FormRicer, AnEmptyValueOnALargeArchiveShowsTheTableWithoutSearching)
{
    // 998 copies of one element coded "X" bring the archive to 1002 elements.
    std::vector<std::array<const char*, 3>> molti(998, {"X", "Altro", "BO"});
    aggiungi(molti);
    ASSERT_EQ(ContaElementi(m_arc->PE), 1002);
    // With an empty value no search runs (MaskNumPrecRic stays 0), and the table shows the first
    // NumElemRicerca rows, 100.
    quandoAperta([this](TFormRicer* f) {
        EXPECT_EQ(m_arc->DAT.MaskNumPrecRic, 0);
        EXPECT_EQ(tabella(f)->rowCount(), 100);
        f->reject();
    });
    QString risultato;
    ui::RicercaValoreCampo(1, m_arc, {}, risultato, false);

    // The value "X" runs the search (MaskNumPrecRic is 1) and lists all 998 matches, past the cap
    // of 100.
    quandoAperta([this](TFormRicer* f) {
        EXPECT_EQ(m_arc->DAT.MaskNumPrecRic, 1);
        EXPECT_EQ(tabella(f)->rowCount(), 998);
        f->reject();
    });
    ui::RicercaValoreCampo(1, m_arc, u"X"_s, risultato, false);
}

TEST_F(FormRicer, ASingleFoundElementIsChosenWithoutTheDialog)
{
    // Only one element is left, C001.
    LiberaElementi(*m_arc);
    aggiungi({{"C001", "ROSSI MARIO", "MI"}});
    // selezionaSeUnico makes a search that finds one element choose it.
    ui::statoFormRicer().selezionaSeUnico = true;
    // The dialog must not show: one that does is closed and the choice is lost.
    QTimer guardia;
    guardia.setSingleShot(true);
    // If the dialog opens its modal loop, this fires and fails the test; if nothing opens, the
    // timer is destroyed unfired at the end of the test.
    QObject::connect(&guardia, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the dialog was shown";
            qobject_cast<QDialog*>(w)->reject();
        }
    });
    guardia.start(0);
    EXPECT_TRUE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, false, false));
    // The chosen element is the archive's only one, the head of its list.
    EXPECT_EQ(m_arc->PElemtr, m_arc->PE);
}

TEST_F(FormRicer, LockedParametersComeBackAtTheNextOpening)
{
    quandoAperta([](TFormRicer* f) {
        // Blocca must be offered here; when it is ticked, the dialog keeps its search parameters
        // for the next opening.
        auto* blocca = f->findChild<QCheckBox*>(u"CheckBox_Blocca"_s);
        ASSERT_FALSE(blocca->isHidden());
        blocca->setChecked(true);
        // Prov, condition 13 and the value "MI" are the parameters that must come back.
        cerca(f, u"Prov"_s, 13, u"MI"_s);
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    // The locked parameters are written to this temp file, which the next opening reads.
    EXPECT_TRUE(QFile::exists(base::cartelle().CartellaTmp + u"RicBlocca_2.tmp"_s));
    quandoAperta([](TFormRicer* f) {
        // All four come back: the tick, the field, the condition and the value.
        EXPECT_TRUE(f->findChild<QCheckBox*>(u"CheckBox_Blocca"_s)->isChecked());
        EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox3_campo"_s)->currentText(), u"Prov"_s);
        EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox1_condz"_s)->currentIndex(), 13);
        EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox2_sRic"_s)->currentText(), u"MI"_s);
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
}

TEST_F(FormRicer, Issue89_TheDialogsChoicesAreKeptInTheirFileAcrossARestart)
{
    struct Spunta {
        const char16_t* nome;
        bool valore;
    };
    // A mix of ticked and unticked boxes, so a reload that turns every box on or every box off is
    // caught.
    const std::vector<Spunta> spunte{{u"CheckBox1", true},         {u"CheckBox4", true},
                                     {u"CheckBox2", false},        {u"CheckBox_Otmz", false},
                                     {u"VisualizzaNCampo1", true}, {u"CheckBox_RicPrec", true},
                                     {u"CheckBox_Blocca", true}};
    quandoAperta([&spunte](TFormRicer* f) {
        for (const Spunta& c : spunte)
            f->findChild<QCheckBox*>(QString::fromUtf16(c.nome))->setChecked(c.valore);
        // The field box lists the names with their numbers now.
        f->findChild<QComboBox*>(u"ComboBox3_campo"_s)->setCurrentIndex(3);
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, false, true));
    // Leaving the dialog writes these choices to OpzRicer.dat in the system data folder.
    EXPECT_TRUE(QFileInfo::exists(base::cartelle().CartellaDatiSys + u"OpzRicer.dat"_s));

    // A restart: nothing of the run is left but the files.
    ui::statoFormRicer() = {};
    statoRicerca() = {};
    quandoAperta([&spunte](TFormRicer* f) {
        for (const Spunta& c : spunte) {
            SCOPED_TRACE(QString::fromUtf16(c.nome).toStdString());
            // Each box must read back as it was set before the restart, from the file alone.
            EXPECT_EQ(f->findChild<QCheckBox*>(QString::fromUtf16(c.nome))->isChecked(), c.valore);
        }
        EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox3_campo"_s)->currentIndex(), 3);
        // With VisualizzaNCampo1 ticked, the field box labels each entry with a number, so index 3
        // reads "4-Prov".
        EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox3_campo"_s)->currentText(), u"4-Prov"_s);
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, false, true));
}

TEST_F(FormRicer, Issue89_NextIsDisabledWithNoSearchRememberedAndTheTimeCountsHundredths)
{
    quandoAperta([](TFormRicer* f) {
        // No search has run yet, so there is neither an earlier nor a next search to show.
        EXPECT_FALSE(f->findChild<QPushButton*>(u"BitBtn_Succ"_s)->isEnabled());
        EXPECT_FALSE(f->findChild<QPushButton*>(u"BitBtn_Prec"_s)->isEnabled());
        cerca(f, u"Nome"_s, 1, u"rossi"_s);
        // After one search there is an earlier one, but still no next.
        EXPECT_FALSE(f->findChild<QPushButton*>(u"BitBtn_Succ"_s)->isEnabled());
        // The time label must show three pairs of digits.
        EXPECT_TRUE(QRegularExpression(u"^\\d\\d:\\d\\d:\\d\\d$"_s)
                        .match(f->findChild<QLabel*>(u"Label_Tempo"_s)->text())
                        .hasMatch())
            << f->findChild<QLabel*>(u"Label_Tempo"_s)->text().toStdString();
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, false, true));
    struct Caso {
        qint64 ms;
        const char16_t* testo;
    };
    // TestoTempoRicerca counts hundredths (ms / 10) and splits that count by 3600 and 60: 1234 ms
    // is 123, shown as 00:02:03, and 40000 ms is 4000, shown as 01:06:40.
    for (const Caso& c : {Caso{0, u"00:00:00"}, Caso{370, u"00:00:37"}, Caso{1234, u"00:02:03"},
                          Caso{40'000, u"01:06:40"}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(TestoTempoRicerca(c.ms), QString::fromUtf16(c.testo));
    }
}

TEST_F(FormRicer, Issue89_ASingleChoiceOpensTheGroupSearchFirstWhenTheArchiveAsksForIt)
{
    // C001 is in group 12, C002 in group 5, and C003 in groups 3 and 12.
    aggiungiConGruppi({{"C001", "|12|"}, {"C002", "|5|"}, {"C003", "|3|12|"}});
    // RicGruppiNeiDocOk alone must open the group tree first, even with VisCatgRicOk off.
    m_arc->DAT.RicGruppiNeiDocOk = true;
    m_arc->DAT.VisCatgRicOk = false;  // the box stays unticked
    // Group Cinque holds only C002; no action is queued for the search dialog, so it must not
    // show, or the test would wait on it.
    sceltaGruppo(u"Cinque"_s);
    EXPECT_TRUE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    ASSERT_TRUE(m_arc->PElemtr);
    EXPECT_EQ(CodiceElemento(m_arc, m_arc->PElemtr), u"C002"_s);
}

TEST_F(FormRicer, EarlierSearchIsShownAgain)
{
    quandoAperta([](TFormRicer* f) {
        cerca(f, u"Nome"_s, 1, u"rossi"_s);
        // The second search replaces the first: condition 2 with "TO" leaves one row.
        cerca(f, u"Prov"_s, 2, u"TO"_s);
        ASSERT_EQ(tabella(f)->rowCount(), 1);
        auto* prec = f->findChild<QPushButton*>(u"BitBtn_Prec"_s);
        ASSERT_TRUE(prec->isEnabled());
        // Earlier brings back the first search's rows and value, and enables Next to return to the
        // second.
        prec->click();
        EXPECT_EQ(tabella(f)->rowCount(), 2);
        EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox2_sRic"_s)->currentText(), u"rossi"_s);
        EXPECT_TRUE(f->findChild<QPushButton*>(u"BitBtn_Succ"_s)->isEnabled());
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
}

TEST_F(FormRicer, Issue35_HiddenCostsNeitherShowNorAreFoundNorReturned)
{
    // The articles archive, with Costo as its third field.
    RecArchivio* art = statoArchivi().ArchArticoli.get();
    archiviotest::impostaCampi(*art, {{"Codice", 6}, {"Descrizione", 20}, {"Costo", 10, 1}});
    art->DAT.TipoArchArticoliOk = true;
    art->DAT.CorrCampiDef3[1] = 1;
    // Entry 28 of CorrCampiDef3 is pointed at field 3, Costo; RicercaValoreCampo(28, ...) below
    // asks for that field.
    art->DAT.CorrCampiDef3[28] = 3;
    art->DAT.NumElemRicerca = 100;
    RicalcolaCampiAttivi(*art);
    ELEM* e = newElement(*art);
    REC_254 rec;
    // 36 bytes: 6 + 20 + 10.
    rec.s = QByteArray(36, ' ');
    ScriviCampoPos(art, rec, u"A1"_s, 1);
    ScriviCampoPos(art, rec, u"Vite"_s, 2);
    ScriviCampoPos(art, rec, u"987"_s, 3);
    ImpostaTestoElemento(e, rec);
    linkAfter(*art, nullptr, e);
    // An access string of 26 letters with position 23 changed, given to the user made current
    // under access control; with StatoRestrizioneCosti set as well, the test expects the cost to
    // be hidden.
    QString accessi(26, u'L');
    accessi[23] = u'N';
    shell::statoUtenti().ControlloAccessiOk = true;
    shell::statoUtenti().NomiUtenti[1] = u"MARIO"_s;
    shell::statoUtenti().AccessiUtente[1] = accessi;
    shell::statoAccessi().UtenteCorrente = u"MARIO"_s;
    shell::statoAccessi().NumeroUtenteCorrente = 1;
    statoRestrizione().StatoRestrizioneCosti = 2;

    quandoAperta([](TFormRicer* f) {
        QTableWidget* t = tabella(f);
        // Four columns: the two before the fields plus Codice and Descrizione, with none for
        // Costo.
        EXPECT_EQ(t->columnCount(), 4);
        for (int c = 0; c < t->columnCount(); ++c)
            EXPECT_NE(t->horizontalHeaderItem(c)->text(), u"Costo"_s);
        EXPECT_EQ(f->findChild<QComboBox*>(u"ComboBox3_campo"_s)->findText(u"Costo"_s), -1);
        // Searching every field for "987", the cost's value, must find nothing, while "vite" in
        // the description finds the one article.
        cerca(f, u">>>  Tutti i campi  <<<"_s, 1, u"987"_s);
        EXPECT_EQ(t->rowCount(), 0);
        cerca(f, u">>>  Tutti i campi  <<<"_s, 1, u"vite"_s);
        EXPECT_EQ(t->rowCount(), 1);
        f->findChild<QPushButton*>(u"BitBtn3"_s)->click();
    });
    EXPECT_TRUE(ui::RicercaElemento(art, u"Articoli"_s, true, false, false, false, false, false));

    quandoAperta([](TFormRicer* f) {
        // Chosen for field 28: the element is chosen, but the cost's value comes back empty.
        tabella(f)->setCurrentCell(0, 2);
        f->findChild<QPushButton*>(u"BitBtn3"_s)->click();
    });
    QString risultato;
    ui::RicercaValoreCampo(28, art, {}, risultato, false);
    EXPECT_EQ(risultato, QString());
    EXPECT_TRUE(art->PElemtr);
}

TEST_F(FormRicer, TheGroupBoxesAreCaptionedWithTheTitle)
{
    quandoAperta([](TFormRicer* f) {
        // GroupBox1 is captioned "Seleziona" followed by the title, and GroupBox2 the title
        // between spaces.
        EXPECT_EQ(f->findChild<QGroupBox*>(u"GroupBox1"_s)->title(), u"Seleziona Clienti"_s);
        EXPECT_EQ(f->findChild<QGroupBox*>(u"GroupBox2"_s)->title(), u" Clienti "_s);
        EXPECT_TRUE(f->windowTitle().endsWith(u"Clienti"_s));
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
}

TEST_F(FormRicer, TheSearchRunsUnderTheHourglassAndGivesTheCursorBack)
{
    // The duplicate search shows its wait message while it runs: the cursor is read there.
    std::vector<Qt::CursorShape> durante;
    // The wait-message hook stands in for the message and reads the override cursor at that
    // moment.
    serviziRicerca().ApriAttesaTr = [&durante](const QString&) {
        const QCursor* c = QApplication::overrideCursor();
        durante.push_back(c ? c->shape() : Qt::ArrowCursor);
    };
    // Closing the wait message does nothing here.
    serviziRicerca().ChiudiAttesa = [] {};
    quandoAperta([](TFormRicer* f) {
        // Condition 8 with an empty value runs that search; one row is expected.
        cerca(f, u"Prov"_s, 8, QString());
        EXPECT_EQ(tabella(f)->rowCount(), 1);
        // Once the search has returned, no override cursor is left.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    // The hook ran once, under the wait cursor.
    EXPECT_EQ(durante, std::vector<Qt::CursorShape>{Qt::WaitCursor});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FormRicer, TheGroupTreeNarrowsTheTableToTheChosenGroup)
{
    // C004 has an empty group field and belongs to no group.
    aggiungiConGruppi({{"C001", "|12|"}, {"C002", "|5|"}, {"C003", "|3|12|"}, {"C004", ""}});
    quandoAperta([](TFormRicer* f) {
        auto* gruppi = f->findChild<QPushButton*>(u"Button_RicGruppi"_s);
        // With a group field set, the group button is shown and the box carries the caption below.
        ASSERT_FALSE(gruppi->isHidden());
        EXPECT_EQ(f->findChild<QCheckBox*>(u"CheckBox_RicCat"_s)->text(),
                  u"Attiva Ricerca per Gruppi"_s);
        // The tree is polled for before the click, because the click opens it modally and does not
        // return until it closes.
        sceltaGruppo(u"Dodici"_s);
        gruppi->click();
        ASSERT_TRUE(f->isVisible());
        QTableWidget* t = tabella(f);
        // Dodici, group 12, holds C001 and C003 (whose field lists 3 and 12); C002 in group 5 and
        // C004 in none drop out.
        ASSERT_EQ(t->rowCount(), 2);
        EXPECT_EQ(t->item(0, 2)->text(), u"C001"_s);
        EXPECT_EQ(t->item(1, 2)->text(), u"C003"_s);
        // "All in table" then selects just those two.
        f->findChild<QPushButton*>(u"BitBtn5"_s)->click();
    });
    EXPECT_TRUE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, false, true));
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 2);
    EXPECT_EQ(CodiceElemento(m_arc, m_arc->PElemtr), u"C001"_s);
}

TEST_F(FormRicer, AGroupOfOneOpenedFirstChoosesItWithoutTheDialog)
{
    aggiungiConGruppi({{"C001", "|12|"}, {"C002", "|5|"}, {"C003", "|3|12|"}});
    // VisCatgRicOk opens the group tree before the search dialog.
    m_arc->DAT.VisCatgRicOk = true;
    // The dialog must not show: one that does is closed and the choice is lost.
    QTimer guardia;
    // Unlike the single-shot guard earlier, this one repeats every 5 ms while the test runs,
    // because a search dialog, if one came, would open after the tree.
    QObject::connect(&guardia, &QTimer::timeout, [] {
        if (auto* f = qobject_cast<TFormRicer*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the dialog was shown";
            f->reject();
        }
    });
    guardia.start(5);
    sceltaGruppo(u"Cinque"_s);
    // Cinque holds only C002, which must come back chosen and selected without the dialog.
    EXPECT_TRUE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, false, true));
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 1);
    ASSERT_TRUE(m_arc->PElemtr);
    EXPECT_EQ(CodiceElemento(m_arc, m_arc->PElemtr), u"C002"_s);
}

// "Ottimizza colonne" gave each column its widest text + 7 pixels, less than Qt draws a heading
// (bold while a row is selected, with the header's margins) or a cell (with its margins and
// grid line) in: CAP and some headings were cut. Every column now shows its heading and its
// widest value whole, at the first showing and after a search.
TEST_F(FormRicer, Issue71_OptimisedColumnsShowEveryHeadingAndWidestValueWhole)
{
    LiberaElementi(*m_arc);
    // Eight fields whose lengths add up to the 138-byte record below: 6 + 30 + 30 + 5 + 20 + 2 +
    // 15 + 30.
    archiviotest::impostaCampi(*m_arc, {{"Codice", 6},
                                        {"Ragione Sociale", 30},
                                        {"Indirizzo", 30},
                                        {"CAP", 5},
                                        {"Citta", 20},
                                        {"Prov", 2},
                                        {"Telefono", 15},
                                        {"Email", 30}});
    RicalcolaCampiAttivi(*m_arc);
    const std::vector<QStringList> clienti = {
        {u"000001"_s, u"Rossi Forniture Industriali Srl"_s, u"Via Giuseppe Garibaldi 118"_s,
         u"20100"_s, u"Milano"_s, u"MI"_s, u"02 55501234"_s, u"amministrazione@rossi.example"_s},
        {u"000002"_s, u"Verdi & C. Sas"_s, u"Piazza della Libertà 4"_s, u"00184"_s, u"Roma"_s,
         u"RM"_s, u"06 4440000"_s, u"verdi@example.com"_s},
        {u"000003"_s, u"Neri Spa"_s, u"Corso Vittorio Emanuele II 88"_s, u"40017"_s,
         u"San Giovanni in Persiceto"_s, u"BO"_s, u"051 821111"_s, u"info@neri.example"_s}};
    ELEM* prima = nullptr;
    for (const QStringList& c : clienti) {
        ELEM* e = newElement(*m_arc);
        REC_254 rec;
        rec.s = QByteArray(138, ' ');
        for (int p = 1; p <= int(c.size()); ++p)
            ScriviCampoPos(m_arc, rec, c[p - 1], p);
        ImpostaTestoElemento(e, rec);
        e->CodiceInt = ContaElementi(m_arc->PE) + 1;
        linkAfter(*m_arc, prima, e);
        prima = e;
    }
    auto controlla = [](TFormRicer* f) {
        QTableWidget* t = tabella(f);
        QHeaderView* h = t->horizontalHeader();
        // Headings are measured in bold, as the header draws them while a row is selected.
        QFont grassetto = h->font();
        grassetto.setBold(true);
        const QFontMetricsF titoli(grassetto);
        const QFontMetricsF valori(t->font());
        const auto larghezza = [](const QFontMetricsF& fm, const QString& testo) {
            // Rounded up, so a fraction of a pixel still needs a whole one.
            return int(std::ceil(fm.horizontalAdvance(testo)));
        };
        // A heading needs its text plus the header margin on each side.
        const int margineTitolo = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        // A cell needs its text plus the focus frame margin and one pixel on each side, and one
        // pixel more when the grid is drawn.
        const int margineCella =
            2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1) +
            (t->showGrid() ? 1 : 0);
        int valoriVisti = 0;
        for (int c = 0; c < t->columnCount(); ++c) {
            const QString titolo = t->horizontalHeaderItem(c)->text();
            SCOPED_TRACE(titolo.toStdString());
            EXPECT_GE(t->columnWidth(c), larghezza(titoli, titolo) + margineTitolo);
            for (int r = 0; r < t->rowCount(); ++r) {
                if (const QTableWidgetItem* i = t->item(r, c); i && !i->text().isEmpty()) {
                    ++valoriVisti;
                    EXPECT_GE(t->columnWidth(c), larghezza(valori, i->text()) + margineCella)
                        << i->text().toStdString();
                }
            }
        }
        // 3 rows × 8 fields give 24 values; more are required, so at least one cell outside the
        // field columns carries text and is checked too.
        EXPECT_GT(valoriVisti, 3 * 8);
    };
    quandoAperta([&](TFormRicer* f) {
        // The title passed in becomes the window title as it stands.
        EXPECT_EQ(f->windowTitle(), u"Clienti da stampare"_s);
        ASSERT_TRUE(f->findChild<QCheckBox*>(u"CheckBox_Otmz"_s)->isChecked());
        {
            SCOPED_TRACE("first showing");
            controlla(f);
        }
        // Condition 1 with "o" on Citta keeps all three rows: Milano, Roma and San Giovanni in
        // Persiceto each contain an o.
        cerca(f, u"Citta"_s, 1, u"o"_s);
        ASSERT_EQ(tabella(f)->rowCount(), 3);
        // A current row makes the header draw bold, a case the first check does not cover.
        tabella(f)->setCurrentCell(0, 2);
        {
            SCOPED_TRACE("after a search");
            controlla(f);
        }
        f->findChild<QPushButton*>(u"BitBtn_Annulla"_s)->click();
    });
    // As the letters command opens it for the customers to print.
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti da stampare"_s, false, false, false, false,
                                     false, true));
}

TEST_F(FormRicer, Issue84_TheSearchWindowScalesWithTheWindowSize)
{
    const testsupport::SchermoGrande schermo;  // the window grows whole at 125 %
    const auto misura = [this](int percentuale) {
        // Scaling is switched on and set before each opening, because the dialog reads it when it
        // is built.
        base::impostazioni().ScalaFinestreOk = true;
        base::impostazioni().ScalaFinestre = percentuale;
        std::pair<QSize, double> m;
        quandoAperta([&m](TFormRicer* f) {
            // Size and font point size are taken while the dialog is shown, then it is cancelled.
            m = {f->size(), f->font().pointSizeF()};
            f->reject();
        });
        EXPECT_FALSE(
            ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
        return m;
    };
    const auto [normale, punti] = misura(100);
    const auto [grande, puntiGrande] = misura(125);
    // At 125 % the font must be exactly 1.25 times larger, and each side within a pixel of 1.25
    // times.
    EXPECT_DOUBLE_EQ(puntiGrande, punti * 1.25);
    EXPECT_NEAR(grande.width(), normale.width() * 1.25, 1);
    EXPECT_NEAR(grande.height(), normale.height() * 1.25, 1);
}

}  // namespace

// Issue 69: a customers file grown to a sparse gigabyte made millions of empty elements, which
// the search window then walked and listed. The load steps over the holes: the window opens on
// the real customers, finds the one at the file's end and gives it back. Run in a child
// allowed 200 MB more.
TEST_F(FormRicer, Issue69_ASparseArchiveOfAGigabyteIsSearchedAndChosenWithinBoundedMemory)
{
    // A structure of the same three fields, written as the archive's CLIENTI.A1K.
    StrutturaArchivio s;
    AzzeraTabellaCampi(s.DatiCampi);
    int inizio = 1;
    for (const auto& [nome, lunghezza] :
         std::vector<std::pair<QString, int>>{{u"Codice"_s, 6}, {u"Nome"_s, 20}, {u"Prov"_s, 3}}) {
        // Arita is incremented before use, so the fields occupy entries 1 to 3 and Arita ends at
        // 3.
        INF_CAMPI& c = s.DatiCampi[std::size_t(++s.Arita)];
        c.NomeCampo = nome;
        // Fields start at 1, 7 and 27, each one past the end of the field before.
        c.InizioCampo = inizio;
        c.LunghCampo = lunghezza;
        inizio += lunghezza;
    }
    s.TP_ARC = 2;
    writeBytes(archivi(u"CLIENTI.A1K"_s), formatStruttura(s));
    // Fixed-width record text: the code padded to 6, the name padded to 20, then the province.
    const auto testo = [](const char* codice, const char* nome, const char* prov) {
        return QByteArray(codice).leftJustified(6, ' ') + QByteArray(nome).leftJustified(20, ' ') +
               prov;
    };
    writeBytes(archivi(u"CLIENTI.A1R"_s),
               formatRecordFile(2, {{1, 'R', testo("C001", "ROSSI MARIO", "MI")},
                                    {2, 'R', testo("C002", "Bianchi Anna", "TO")}}));
    // Bytes per record for this kind of file, so positions are counted in whole records.
    const int dim = recordLayout(2)->size;
    // As many record slots as fit in 2^30 bytes, rounded down.
    const qint64 posizioni = (qint64(1) << 30) / dim;
    {
        QFile f(archivi(u"CLIENTI.A1R"_s));
        const QByteArray ultimo =
            formatRecordFile(2, {{3, 'R', testo("C003", "Neri in fondo", "RM")}});
        // Resizing to the full gigabyte leaves a hole of unwritten slots between the second record
        // and the third, which is written into the last slot.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(posizioni * dim) &&
                    f.seek((posizioni - 1) * dim) && f.write(ultimo) == ultimo.size());
    }
    const testsupport::ChildOutcome figlio = testsupport::runInChild([this](QByteArray& report) {
        ::alarm(120);
        QFile statm(u"/proc/self/statm"_s);
        if (!statm.open(QIODevice::ReadOnly))
            return 120;
        // The first number in statm is the process size in pages; multiplied by the page size,
        // plus 200 MiB, it gives the address space allowed from here on.
        const rlim_t limite = rlim_t(statm.readLine().split(' ').value(0).toULongLong()) *
                                  rlim_t(::sysconf(_SC_PAGESIZE)) +
                              (rlim_t(200) << 20);
        const rlimit r{limite, limite};
        if (::setrlimit(RLIMIT_AS, &r) != 0)
            return 120;
        // The load has to fit within the 200 MiB allowed above the child's starting size.
        if (!CaricaArchivioInMemoria(*m_arc, u"CLIENTI"_s, false, true))
            return 2;
        int righe = -1;
        quandoAperta([&righe](TFormRicer* f) {
            // "fondo" appears only in the third record's name, so one row is expected.
            cerca(f, u"Nome"_s, 1, u"fondo"_s);
            righe = tabella(f)->rowCount();
            doppioClic(f, 0);
        });
        if (!ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false) ||
            !m_arc->PElemtr)
            return 3;
        // Reported as element count, rows found, CodiceInt and record number; the expected text is
        // "3 1 3 " followed by the last slot, posizioni − 1.
        report = (QString::number(m_arc->NUM_EL_ARCH) + u' ' + QString::number(righe) + u' ' +
                  QString::number(m_arc->PElemtr->CodiceInt) + u' ' +
                  QString::number(m_arc->PElemtr->NUM_REC))
                     .toUtf8();
        return 0;
    });
    ASSERT_TRUE(figlio.exited) << "segnale " << figlio.signal;
    EXPECT_EQ(figlio.exitCode, 0);
    EXPECT_EQ(figlio.report.toStdString(), "3 1 3 " + std::to_string(posizioni - 1));
}

namespace {

// An element inserted while the list is open (the record editor's insert) counts in the
// total as in the table: "5 / 5", not "5 / 4".
TEST_F(FormRicer, Issue80_TheTotalCountsAnElementInsertedWhileTheListIsOpen)
{
    quandoAperta([this](TFormRicer* f) {
        EXPECT_EQ(f->findChild<QLabel*>(u"Label5"_s)->text(), u"4 / 4"_s);
        // Appended while the dialog is open, as the record editor's insert would do.
        aggiungi({{"C005", "Neri Carla", "PV"}});
        // An empty value lists every element, now five, and the total follows.
        cerca(f, u"Nome"_s, 1, QString());
        EXPECT_EQ(tabella(f)->rowCount(), 5);
        EXPECT_EQ(f->findChild<QLabel*>(u"Label5"_s)->text(), u"5 / 5"_s);
        cerca(f, u"Nome"_s, 1, u"rossi"_s);
        // The total stays at five for a narrower search.
        EXPECT_EQ(f->findChild<QLabel*>(u"Label5"_s)->text(), u"2 / 5"_s);
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
}

}  // namespace

TEST_F(FormRicer, Issue84_CancellingTheQuickSearchTableLeavesResultsAndMarks)
{
    // Installs the report UI so the quick search can open its table dialog.
    report::ui::installa();
    // Quick search switched on, with its table asked for and "M" stored as its string.
    m_arc->DAT.iNcRicRapd = 3;
    m_arc->DAT.GestRicercaRapidaOk = true;
    m_arc->DAT.ChiediTabRicRapidaOk = true;
    m_arc->DAT.StrRicercaRapida = u"M"_s;
    bool tabellaAperta = false;
    quandoAperta([&tabellaAperta](TFormRicer* f) {
        cerca(f, u"Nome"_s, 1, u"rossi"_s);
        // Marks row 1, Rossi Paolo, so the mark can be checked after the cancel.
        doppioClic(f, 1);
        ASSERT_EQ(tabella(f)->item(1, 1)->text(), u"###"_s);
        // Polls for the table dialog, which opens inside the click below; parented to f, the timer
        // goes away with the dialog.
        auto* annulla = new QTimer(f);
        QObject::connect(annulla, &QTimer::timeout, [annulla, &tabellaAperta] {
            auto* t = qobject_cast<report::ui::TFormTabell*>(QApplication::activeModalWidget());
            if (!t)
                return;
            annulla->stop();
            tabellaAperta = true;
            // BitBtn2 closes the table dialog without applying it.
            t->findChild<QPushButton*>(u"BitBtn2"_s)->click();
        });
        annulla->start(5);
        // The click returns only after the table dialog has closed.
        f->findChild<QPushButton*>(u"Button_RicRapida"_s)->click();
        EXPECT_TRUE(tabellaAperta);
        // Neither the search nor the mark of the user went.
        QTableWidget* t = tabella(f);
        ASSERT_EQ(t->rowCount(), 2);
        EXPECT_EQ(t->item(0, 3)->text(), u"ROSSI MARIO"_s);
        EXPECT_EQ(t->item(1, 3)->text(), u"Rossi Paolo"_s);
        EXPECT_EQ(t->item(1, 1)->text(), u"###"_s);
        // The one mark still counts.
        EXPECT_EQ(f->findChild<QLabel*>(u"Label6"_s)->text(), u"1"_s);
        EXPECT_TRUE(f->isVisible());
        f->findChild<QPushButton*>(u"BitBtn3"_s)->click();
    });
    EXPECT_TRUE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, false, true));
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 1);
    EXPECT_EQ(CodiceElemento(m_arc, m_arc->PElemtr), u"C003"_s);
    // The stored quick-search string is left as it was.
    EXPECT_EQ(m_arc->DAT.StrRicercaRapida, u"M"_s);
}

TEST_F(FormRicer, Issue84_WithoutGoingToTheStartTheTopRowOfTheLastScreenIsCurrent)
{
    std::vector<std::array<const char*, 3>> altri;
    std::vector<QByteArray> codici;
    // C005 to C080, 76 more elements for 80 rows, far more than one screen.
    for (int i = 5; i <= 80; ++i)
        codici.push_back(QByteArray("C") + QByteArray::number(i).rightJustified(3, '0'));
    for (const QByteArray& c : codici)
        altri.push_back({c.constData(), "Altro", "MI"});
    aggiungi(altri);
    // The first and the last row shown in full.
    const auto ultimaSchermata = [](QTableWidget* t) {
        // The row at the top edge may be cut off; if its top lies above the viewport, the next row
        // is the first one shown whole.
        const int prima = t->rowAt(0);
        const int cima = t->rowViewportPosition(prima) < 0 ? prima + 1 : prima;
        // Sampled half a row above the bottom edge, so the row found is the one at the bottom of
        // the view.
        const int fondo = t->rowAt(t->viewport()->height() - t->rowHeight(0) / 2);
        return std::pair{cima, fondo};
    };
    // With vaiInizio off, the table opens scrolled to its end.
    ui::statoFormRicer().vaiInizio = false;
    quandoAperta([&ultimaSchermata](TFormRicer* f) {
        QTableWidget* t = tabella(f);
        ASSERT_EQ(t->rowCount(), 80);
        // On opening, and after a search.
        for (int passo = 0; passo < 2; ++passo) {
            SCOPED_TRACE(passo);
            const auto [cima, fondo] = ultimaSchermata(t);
            EXPECT_GT(cima, 0);
            // The last row sits at the bottom, and the first row shown whole on that screen is
            // current.
            EXPECT_EQ(fondo, t->rowCount() - 1);
            EXPECT_EQ(t->currentRow(), cima);
            // rigaCorrente counts rows from 1.
            EXPECT_EQ(statoRicerca().rigaCorrente, cima + 1);
            // Condition 0 with "MI" keeps 78 rows, all but C002 (TO) and C003 (RM); the second
            // pass then checks the same after this search.
            cerca(f, u"Prov"_s, 0, u"MI"_s);
            ASSERT_EQ(t->rowCount(), 78);
        }
        // Ticked, a search starts at the first row.
        f->findChild<QCheckBox*>(u"CheckBox2"_s)->setChecked(true);
        cerca(f, u"Prov"_s, 1, u"M"_s);
        EXPECT_EQ(t->currentRow(), 0);
        EXPECT_EQ(t->rowAt(0), 0);
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, false, true));
}

namespace {

// Issue 100: the search the dialog runs when it opens on a field left "Label_Tempo" empty; the
// time of every search shows.
TEST_F(FormRicer, Issue100_TheSearchRunAtTheOpeningOnAFieldShowsItsTime)
{
    // Two ways of opening the dialog on field 1 with "C00", each of which runs a search at once.
    const std::vector<std::pair<const char*, std::function<void()>>> aperture = {
        {"RicercaValoreCampo",
         [this] {
             QString risultato;
             ui::RicercaValoreCampo(1, m_arc, u"C00"_s, risultato, false);
         }},
        {"ApriRicercaArchivio",
         [this] {
             (void)ui::ApriRicercaArchivio(m_arc, u"Clienti"_s, u"C00"_s, 1, 1, true, false, false,
                                           false, false, false, false);
         }},
    };
    for (const auto& [nome, apri] : aperture) {
        SCOPED_TRACE(nome);
        QString tempo;
        int righe = 0;
        quandoAperta([&](TFormRicer* f) {
            tempo = f->findChild<QLabel*>(u"Label_Tempo"_s)->text();
            righe = tabella(f)->rowCount();
            f->reject();
        });
        apri();
        // All four codes begin with C00.
        EXPECT_EQ(righe, 4) << "the opening search found the four codes";
        EXPECT_TRUE(QRegularExpression(u"^\\d\\d:\\d\\d:\\d\\d$"_s).match(tempo).hasMatch())
            << tempo.toStdString();
    }
    // Without a field the dialog opens on no search: nothing to time.
    QString tempo = u"x"_s;
    // tempo starts as "x", so a label that was never read is told apart from an empty one.
    quandoAperta([&](TFormRicer* f) {
        tempo = f->findChild<QLabel*>(u"Label_Tempo"_s)->text();
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    // Opened without a field, the dialog runs no search, so the time label must stay empty.
    EXPECT_TRUE(tempo.isEmpty()) << tempo.toStdString();
}

// Issue 100: the results table was drawn on the window's plain ground, not on the colour of
// the archive's kind.
TEST_F(FormRicer, Issue100_TheResultsTableIsDrawnOnTheColourOfTheArchivesKind)
{
    // The colour is stored as blue, green, red: 0x40C080 is blue 0x40, green 0xC0 and red 0x80,
    // hence QColor(0x80, 0xC0, 0x40) below.
    base::impostazioni().ColoreClienti = 0x40C080;  // 0x00BBGGRR
    QColor fondo;
    QColor riga;
    quandoAperta([&](TFormRicer* f) {
        QTableWidget* t = tabella(f);
        ASSERT_EQ(t->rowCount(), 4);
        // Row 0 is made current, so row 2 is drawn without the current row's highlight.
        t->setCurrentCell(0, 0);
        const QImage vista = t->viewport()->grab().toImage();
        // Below the last row, and at the right end of a row that is not the current one.
        const int sotto = t->rowViewportPosition(3) + t->rowHeight(3) + 4;
        ASSERT_LT(sotto, vista.height());
        fondo = vista.pixelColor(4, sotto);
        const QRect cella = t->visualItemRect(t->item(2, 2));
        // 2 pixels in from the right of row 2's code cell, past its text.
        riga = vista.pixelColor(cella.right() - 2, cella.center().y());
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    // Both the empty ground and a plain row must show the customers' colour.
    EXPECT_EQ(fondo, QColor(0x80, 0xC0, 0x40));
    EXPECT_EQ(riga, QColor(0x80, 0xC0, 0x40));
}

}  // namespace

namespace {

// A comparison (>, <, >=, <=) on a number or date field read a value that is no number as 0 and
// one that is no date ("1x/05/2026") as another date or 0, and selected by it: the selection
// then went on to printing and exports. Such a value is refused with its message and the table
// keeps what the last search found.
TEST_F(FormRicer, Issue107_AComparisonWithAValueThatIsNoNumberOrDateIsRefused)
{
    LiberaElementi(*m_arc);
    // Codice, then Fido and Dal, the number and the date field; records are 6 + 8 + 10 = 24 bytes.
    archiviotest::impostaCampi(*m_arc, {{"Codice", 6}, {"Fido", 8, 1}, {"Dal", 10, 2}});
    RicalcolaCampiAttivi(*m_arc);
    ELEM* prima = nullptr;
    for (const auto& [codice, fido, dal] :
         std::vector<std::array<const char*, 3>>{{"C001", "100", "01/02/2024"},
                                                 {"C002", "-5", "15/06/2025"},
                                                 {"C003", "2500", "10/10/2023"}}) {
        ELEM* e = newElement(*m_arc);
        REC_254 rec;
        rec.s = QByteArray(24, ' ');
        ScriviCampoPos(m_arc, rec, QString::fromUtf8(codice), 1);
        ScriviCampoPos(m_arc, rec, QString::fromUtf8(fido), 2);
        ScriviCampoPos(m_arc, rec, QString::fromUtf8(dal), 3);
        ImpostaTestoElemento(e, rec);
        e->CodiceInt = ContaElementi(m_arc->PE) + 1;
        linkAfter(*m_arc, prima, e);
        prima = e;
    }
    struct Caso {
        QString campo;
        int condizione;
        QString valore;
        QStringList codici;  ///< the table after the search
        QString messaggio;
    };
    // Condition 4 with 0 on Fido keeps C001 (100) and C003 (2500) and drops C002 (-5); each
    // refused value after it must leave those two in the table. The short date 1/2/24 is accepted
    // and keeps C001 and C002, as does 100 under condition 7 on Fido (values 100 and -5).
    const std::vector<Caso> casi = {
        {u"Fido"_s, 4, u"0"_s, {u"C001"_s, u"C003"_s}, QString()},
        {u"Fido"_s, 4, u"abc"_s, {u"C001"_s, u"C003"_s}, u"Errore: Valore numerico errato (abc)"_s},
        {u"Dal"_s,
         5,
         u"1x/05/2026"_s,
         {u"C001"_s, u"C003"_s},
         u"Errore: Data \"1x/05/2026\" errata"_s},
        {u"Dal"_s, 4, u"03/2026"_s, {u"C001"_s, u"C003"_s}, u"Errore: Data \"03/2026\" errata"_s},
        {u"Dal"_s,
         7,
         u"31/02/2024"_s,
         {u"C001"_s, u"C003"_s},
         u"Errore: Data \"31/02/2024\" errata"_s},
        {u"Dal"_s, 6, u"1/2/24"_s, {u"C001"_s, u"C002"_s}, QString()},
        {u"Fido"_s, 7, u"100"_s, {u"C001"_s, u"C002"_s}, QString()},
    };
    std::vector<QStringList> trovati;
    std::vector<QStringList> messaggi;
    quandoAperta([&](TFormRicer* f) {
        for (const Caso& c : casi) {
            // The messages of each case are collected on their own.
            m_rec.clear();
            base::statoMessaggi() = {};
            cerca(f, c.campo, c.condizione, c.valore);
            QStringList codici;
            // Only rows that show a code are counted.
            for (int r = 0; r < tabella(f)->rowCount(); ++r)
                if (tabella(f)->item(r, 2) && !tabella(f)->item(r, 2)->text().isEmpty())
                    codici << tabella(f)->item(r, 2)->text();
            trovati.push_back(codici);
            messaggi.push_back(m_rec.texts());
        }
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    ASSERT_EQ(trovati.size(), casi.size());
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(casi[i].valore.toStdString());
        EXPECT_EQ(trovati[i], casi[i].codici);
        // An accepted search gives no message; a refused one gives exactly its one.
        EXPECT_EQ(messaggi[i],
                  casi[i].messaggio.isEmpty() ? QStringList() : QStringList{casi[i].messaggio});
    }
}

}  // namespace

TEST_F(FormRicer, Issue109_AnEmptyParameterFileLeavesTheDialogAsItIsAndSaysSo)
{
    // What a save cut short leaves; named in another case than the program spells it.
    const QString file = FileDefaultRicerca(*m_arc);
    const QFileInfo info(file);
    QDir().mkpath(info.path());
    // An empty file under the lower-case name; the message below names the file as the program
    // spells it, so the file is found despite the case.
    writeBytes(info.path() + u'/' + info.fileName().toLower(), {});
    QStringList dopo;
    bool tuttiDopo = false;
    quandoAperta([&](TFormRicer* f) {
        auto* carica = f->findChild<QPushButton*>(u"Button_DefConf"_s);
        ASSERT_TRUE(carica);
        ASSERT_FALSE(carica->isHidden());
        // Parameters are set by hand before loading, so a load that changed any of them would
        // show.
        f->findChild<QRadioButton*>(u"RadioGroup1_Attv_2"_s)->setChecked(true);
        f->findChild<QComboBox*>(u"ComboBox3_campo"_s)->setCurrentText(u"Nome"_s);
        f->findChild<QComboBox*>(u"ComboBox1_condz"_s)->setCurrentIndex(2);
        f->findChild<QComboBox*>(u"ComboBox2_sRic"_s)->setEditText(u"Rossi"_s);
        carica->click();
        dopo = {f->findChild<QComboBox*>(u"ComboBox3_campo"_s)->currentText(),
                QString::number(f->findChild<QComboBox*>(u"ComboBox1_condz"_s)->currentIndex()),
                f->findChild<QComboBox*>(u"ComboBox2_sRic"_s)->currentText()};
        tuttiDopo = f->findChild<QRadioButton*>(u"RadioGroup1_Attv_2"_s)->isChecked();
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    EXPECT_EQ(dopo, (QStringList{u"Nome"_s, u"2"_s, u"Rossi"_s}));
    EXPECT_TRUE(tuttiDopo) << "\"Attivi\" stays on \"tutti\"";
    // Exactly one message, naming the file as the program spells it.
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Il file "_s + file + u" è vuoto"_s});
}

TEST_F(FormRicer, Issue109_TheDialogStaysWithinA1366WideScreenOnceTheStoredParametersCanBeLoaded)
{
    // Kept so the screen can be put back after the dialog closes.
    const auto prima = shell::ui::statoUiFinestre().ambiente;
    // A fixed 1366 × 768 screen with a 1366 × 728 area available for windows.
    shell::ui::statoUiFinestre().ambiente = [] {
        return shell::AmbienteSchermo{QRect(0, 0, 1366, 728), QRect(0, 0, 1366, 768),
                                      QSize(1366, 768), QRect(0, 0, 1366, 728)};
    };
    QRect finestra;
    QRect annulla;
    int minima = 0;
    quandoAperta([&](TFormRicer* f) {
        auto* carica = f->findChild<QPushButton*>(u"Button_DefConf"_s);
        // Before any parameters are stored, the load button is hidden.
        ASSERT_TRUE(carica->isHidden());
        // Moved by the user towards the right edge, all of it still on the screen.
        f->move(1366 - f->frameGeometry().width() - 20, 40);
        QCoreApplication::processEvents();
        ASSERT_TRUE(QRect(0, 0, 1366, 728).contains(f->frameGeometry()));
        // Storing the parameters shows the load button, and the window must still stay on the
        // screen.
        f->findChild<QPushButton*>(u"BitBtn_MemPar"_s)->click();
        QCoreApplication::processEvents();
        ASSERT_FALSE(carica->isHidden());
        finestra = f->frameGeometry();
        // The minimum width must fit the screen too.
        minima = f->minimumSizeHint().width();
        auto* a = f->findChild<QPushButton*>(u"BitBtn_Annulla"_s);
        // Annulla's rect in window coordinates, checked against the window's own size below.
        annulla = QRect(a->mapTo(f, QPoint()), a->size());
        f->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    // Restored before the checks, so a failing check does not leave the fake screen in place.
    shell::ui::statoUiFinestre().ambiente = prima;
    EXPECT_LE(minima, 1366);
    EXPECT_TRUE(QRect(0, 0, 1366, 728).contains(finestra))
        << finestra.x() << ',' << finestra.y() << ' ' << finestra.width() << 'x'
        << finestra.height();
    EXPECT_TRUE(QRect(QPoint(), finestra.size()).contains(annulla)) << "\"Annulla\" in reach";
}

TEST_F(FormRicer, Issue109_RememberedColumnWidthsComeBackOnTheirOwnColumnsInAnyFieldOrder)
{
    struct Caso {
        const char* nome;
        std::array<int, 3> ordine;  // the field position each column shows
        std::array<int, 3> larghezze;
    };
    const std::vector<Caso> casi{{"1,2,3", {1, 2, 3}, {140, 55, 90}},
                                 {"3,1,2", {3, 1, 2}, {150, 60, 95}}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const std::array<int, 3>& larghezze = caso.larghezze;
        // Entry 1 of each of the first three DatiCampi is set from ordine, so in the second case
        // the columns show fields 3, 1 and 2.
        for (int k = 1; k <= 3; ++k)
            m_arc->DatiCampi[std::size_t(k)].CorrDaAttANum21_0Ana1Ric[1] =
                caso.ordine[std::size_t(k - 1)];
        QStringList intestazioni;
        quandoAperta([&](TFormRicer* f) {
            // Unticked, so the widths set by hand are stored rather than recomputed from the
            // texts.
            f->findChild<QCheckBox*>(u"CheckBox_Otmz"_s)->setChecked(false);
            QTableWidget* t = tabella(f);
            for (int c = 2; c < 5; ++c) {
                intestazioni << t->horizontalHeaderItem(c)->text();
                // Columns 2 to 4 are the field columns.
                t->setColumnWidth(c, larghezze[std::size_t(c - 2)]);
            }
            f->reject();
        });
        EXPECT_FALSE(
            ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
        ASSERT_EQ(intestazioni.size(), 3);
        // The first field column shows field ordine[0], which proves the order took effect.
        EXPECT_EQ(intestazioni[0], NomeCampoPos(m_arc, caso.ordine[0]));

        // A restart: the widths come from their file.
        ui::statoFormRicer() = {};
        statoRicerca() = {};
        // The widths are cleared, so the reopened dialog can only get them from their file.
        statoOpzioniArchivi().LarghezzeColonneRicerca = {};
        std::vector<int> dopo;
        quandoAperta([&](TFormRicer* f) {
            EXPECT_FALSE(f->findChild<QCheckBox*>(u"CheckBox_Otmz"_s)->isChecked());
            for (int c = 2; c < 5; ++c)
                dopo.push_back(tabella(f)->columnWidth(c));
            f->reject();
        });
        EXPECT_FALSE(
            ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
        // The widths must return column by column.
        EXPECT_EQ(dopo, std::vector<int>(larghezze.begin(), larghezze.end()));
        // Each width is kept under the field its column shows: in the order 1,2,3 line n
        // holds column n + 1.
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(statoOpzioniArchivi().LarghezzeColonneRicerca[std::size_t(caso.ordine[c])],
                      larghezze[c]);
        // State is cleared again, so the next case starts as in a fresh run.
        ui::statoFormRicer() = {};
        statoRicerca() = {};
    }
}

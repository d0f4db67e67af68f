// The EURITMO export window, driven as users reach it: the sender data typed, saved and read
// back, the export confirmed or cancelled.

#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/log_io.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "docstore/edi_corrente.h"
#include "docstore/edi_mittente.h"
#include "docstore/edi_tracciati.h"
#include "docstore/filconad_scrittura.h"
#include "docstore/installa.h"
#include "docstore/stato_documenti.h"
#include "docstore/ui/form_exp_edi.h"
#include "docstore/ui/installa.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "shell/avvio_programma.h"
#include "shell/ui/installa.h"
#include "support/child_process.h"
#include "support/control.h"
#include "support/digita_cella.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace docstore;

namespace {

// Waits for a modal window of type T by polling every 5 ms, up to 400 more tries. Once the window
// is found, it runs azione on it and rejects it if still open, so the blocking call the test makes
// next always returns. If no such window appears, nothing runs; checks such as visto catch that.
template <class T>
void quandoAperto(std::function<void(T&)> azione, int tentativi = 400)
{
    QTimer::singleShot(5, [azione, tentativi] {
        if (auto* f = qobject_cast<T*>(QApplication::activeModalWidget())) {
            azione(*f);
            if (f->isVisible())
                f->reject();
        } else if (tentativi > 0) {
            // Each retry schedules a new timer instead of looping, so the event loop keeps
            // running, and the window can open, between tries.
            quandoAperto<T>(azione, tentativi - 1);
        }
    });
}

// Fixture with a temporary folder used as parameters, system data and, under Scambio, the export
// folder. It has an open invoice numbered 42, dated 09/02/2024, for ROSSI SPA, with one row, and a
// recording presenter that collects messages and gives scripted answers.
class FinestraEdi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        const QString radice = m_dir.path() + u"/"_s;
        // The exchange folder must exist because exports write there, and righeEsportate lists it
        // to find the single file written.
        QDir().mkpath(radice + u"Scambio"_s);
        base::cartelle().CartellaParametri = radice;
        base::cartelle().CartellaDatiSys = radice;
        base::cartelle().CartellaScambio = radice + u"Scambio/"_s;
        base::setPresenter(&m_rec);
        shell::ui::installa();
        docstore::installa();
        docstore::ui::installa();
        StatoDocumenti& s = stato();
        s.TipoDocCorrente = 1;
        s.AnnoDocCorrente = 2024;
        s.ParametriDoc.NumerazioneAlfaOk = false;
        // The additional data at index 19 is what the mapping grids call number 20. Its answer
        // "8001234$14" reaches the BGM record as two fields, split at the $.
        s.ParametriDoc.NomiDatiAggDoc[19] = u"Codice destinatario EDI"_s;
        Rec_TestFatt2v& t = s.Testata.REC;
        t.NUM_FATT = 42;
        t.DGG = 9;
        t.DMM = 2;
        t.DAA = 2024;
        t.DestFattNom1 = u"ROSSI SPA"_s;
        t.DestMercNom = u"DEPOSITO"_s;
        t.RISPOSTE3[19] = u"8001234$14"_s;
        ARTC r;
        r.REC.CodArt = u"A1"_s;
        r.REC.DSCR = u"VITI"_s;
        r.REC.QTA1 = 2;
        r.REC.PRZ = 3;
        r.REC.IVA3 = 22;
        // One row is added so the exported message has a detail line.
        s.Righe.push_back(r);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    QString percorso(const QString& nome) const { return m_dir.path() + u"/"_s + nome; }

    // Selecting all first makes the typed text replace what the box holds. keyClicks sends real
    // keys, so the box's input handling, such as upper-casing, runs as it does for a user.
    static void digita(QLineEdit* e, const QString& testo)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, testo);
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
};

}  // namespace

TEST_F(FinestraEdi, SenderDataAreTypedSavedAndReadBack)
{
    bool visto = false;
    quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
        visto = true;
        auto* pagine = control<QTabWidget>(f, "PageControl1");
        // With no sender file, the window opens on the sender page, with the export page and the
        // export button hidden.
        EXPECT_EQ(pagine->currentWidget()->objectName(), u"TabSheet3"_s);
        EXPECT_FALSE(pagine->isTabVisible(0));
        EXPECT_FALSE(control<QPushButton>(f, "BitBtn_Exp")->isVisible());
        EXPECT_EQ(control<QPushButton>(f, "BitBtn2")->text(), u"Chiudi"_s);
        EXPECT_TRUE(control<QCheckBox>(f, "CheckBox1")->isChecked());
        EXPECT_TRUE(control<QGroupBox>(f, "GroupBox1")->isEnabled());
        EXPECT_EQ(control<QComboBox>(f, "ComboBox_Edi_CodNad")->currentIndex(), 1);
        // Typing starts in the first box, not on a check box a blank would untick.
        EXPECT_EQ(f.focusWidget(), control<QLineEdit>(f, "Edit_Edi_Mitt_1"));
        EXPECT_EQ(
            f.windowTitle().endsWith(u"Dati del Mittente utilizzati per il formato Euritmo"_s),
            true);
        EXPECT_EQ(control<QLabel>(f, "Label_Titolo")->text(),
                  u"Esportazione in formato Euritmo-INVOIC"_s);
        digita(control<QLineEdit>(f, "Edit_Edi_Mitt_1"), u"it01234567890"_s);
        // The lower-case text typed is shown upper-case.
        EXPECT_EQ(control<QLineEdit>(f, "Edit_Edi_Mitt_1")->text(), u"IT01234567890"_s);
        digita(control<QLineEdit>(f, "Edit_RAGSOCF"), u"Fornitore srl"_s);
        digita(control<QLineEdit>(f, "Edit_PROVF"), u"bologna"_s);
        control<QComboBox>(f, "ComboBox_Edi_Mitt_2")->setCurrentIndex(1);
        control<QComboBox>(f, "ComboBox_Edi_CodNad")->setCurrentIndex(3);
        auto* g = control<QTableWidget>(f, "StringGrid1");
        // No file: the ten default answers and room for 100 more rows, the title included.
        EXPECT_EQ(g->rowCount(), 109);
        // Number 20 in row 8 refers to the additional data named in SetUp, and its label is taken
        // from there.
        EXPECT_EQ(g->item(8, 0)->text(), u"Destinatario$Tp (odf-BGM 57-92)"_s);
        EXPECT_EQ(g->item(8, 1)->text(), u"20"_s);
        EXPECT_EQ(g->item(8, 2)->text(), u"Codice destinatario EDI"_s);
        ASSERT_TRUE(testsupport::digitaCella(g, 0, 1, u"34"_s));
        // The test expects the typed 34 to leave the cell empty.
        EXPECT_EQ(g->item(0, 1)->text(), QString());
        // Tab commits the edit of the second row.
        ASSERT_TRUE(testsupport::digitaCella(g, 1, 1, u"5"_s, Qt::Key_Tab));
        QTest::mouseClick(control<QPushButton>(f, "BitBtn_Salva1"), Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    // In sender mode the call returns false even after a save.
    EXPECT_FALSE(docstore::ui::MostraMittenteEDI());
    ASSERT_TRUE(visto);

    LetturaMittenteEdi l;
    ASSERT_TRUE(CaricaMittenteEdi(percorso(u"Mitt_EDI.dat"_s), l).ok);
    EXPECT_FALSE(l.predefiniti);
    EXPECT_EQ(l.dati.testo(TestoMittente::Edit_Edi_Mitt_1), u"IT01234567890"_s);
    EXPECT_EQ(l.dati.testo(TestoMittente::Edit_RAGSOCF), u"FORNITORE SRL"_s);
    // The province keeps its 9 characters.
    EXPECT_EQ(l.dati.testo(TestoMittente::Edit_PROVF), u"BOLOGNA"_s);
    EXPECT_EQ(l.dati.ComboBox_Edi_Mitt_2, 1);
    EXPECT_EQ(l.dati.ComboBox_Edi_CodNad, 3);
    // Only the 10 labelled rows are saved, not all 109 grid rows.
    ASSERT_EQ(l.dati.griglie[0].size(), 10);
    EXPECT_EQ(l.dati.griglie[0][0], QString());
    EXPECT_EQ(l.dati.griglie[0][1], u"5"_s);
    // The DESADV grid, left untouched, is saved as its defaults.
    EXPECT_EQ(l.dati.griglie[1], GrigliaPredefinita(EdiDesadv));
    // The mapping reaches the shared settings too.
    base::statoCondivise() = {};
    base::LeggiMulti();
    // Worked example: row 0 emptied, row 1 set to 5, the rest defaults (3, 15…19, then 20 in row 8
    // and 26 in row 9), joined with bars.
    EXPECT_EQ(CorrispondenzaEdi(EdiInvoic), u"|5|3|15|16|17|18|19|20|26|"_s);
    EXPECT_EQ(CorrispondenzaEdi(EdiOrders), u"20|22|23|24|"_s);

    // Opened again, the window shows what was saved.
    quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
        EXPECT_EQ(control<QLineEdit>(f, "Edit_RAGSOCF")->text(), u"FORNITORE SRL"_s);
        EXPECT_EQ(control<QComboBox>(f, "ComboBox_Edi_CodNad")->currentIndex(), 3);
        // Escape closes the window without saving.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_FALSE(docstore::ui::MostraMittenteEDI());
}

// A letter in a mapping cell is reported and cleared; "Ripristina Parametri" puts the default
// numbers back, and the second "Salva Parametri" keeps them.
TEST_F(FinestraEdi, Issue91_ALetterInTheMappingIsReportedAndRestoreGivesTheDefaultsBack)
{
    // With ORDERS as the message kind, its mapping is on TabSheet4, in StringGrid3.
    statoEdi().TipoMessaggioEDI = EdiOrders;
    quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
        auto* pagine = control<QTabWidget>(f, "PageControl1");
        pagine->setCurrentWidget(control<QWidget>(f, "TabSheet4"));
        auto* g = control<QTableWidget>(f, "StringGrid3");
        auto* ripristina = control<QPushButton>(f, "BitBtn_Ripr");
        EXPECT_TRUE(ripristina->isVisibleTo(&f));
        // Unticking CheckBox2 hides the restore button and disables GroupBox2. It is ticked again
        // before typing, so the grid can be edited.
        control<QCheckBox>(f, "CheckBox2")->setChecked(false);
        EXPECT_FALSE(ripristina->isVisibleTo(&f));
        EXPECT_FALSE(control<QGroupBox>(f, "GroupBox2")->isEnabled());
        control<QCheckBox>(f, "CheckBox2")->setChecked(true);

        // Messages are cleared so that only the one raised by the letter is checked.
        m_rec.clear();
        ASSERT_TRUE(testsupport::digitaCella(g, 0, 1, u"x"_s));
        EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"Numero Dato Aggiuntivo"_s))
            << m_rec.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(g->item(0, 1)->text(), QString());
        EXPECT_EQ(g->item(0, 2)->text(), QString());
        ASSERT_TRUE(testsupport::digitaCella(g, 1, 1, u"7"_s));
        QTest::mouseClick(ripristina, Qt::LeftButton);
        // Restore puts back 20 with its label in row 0 and 22 over the 7 typed in row 1.
        EXPECT_EQ(g->item(0, 1)->text(), u"20"_s);
        EXPECT_EQ(g->item(0, 2)->text(), u"Codice destinatario EDI"_s);
        EXPECT_EQ(g->item(1, 1)->text(), u"22"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn_Salva2"), Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    (void)docstore::ui::ApriEsportazioneEDI(EdiModoMittente);
    LetturaMittenteEdi l;
    ASSERT_TRUE(CaricaMittenteEdi(percorso(u"Mitt_EDI.dat"_s), l).ok);
    EXPECT_EQ(l.dati.griglie[2], GrigliaPredefinita(EdiOrders));
}

TEST_F(FinestraEdi, ExportWritesTheFileAndEscapeWritesNothing)
{
    // With a sender file already saved, the window opens on the export page instead of the sender
    // page.
    MittenteEdi m;
    m.testo(TestoMittente::Edit_Edi_Mitt_1) = u"IT0999"_s;
    m.testo(TestoMittente::Edit_RAGSOCF) = u"DITTA"_s;
    for (int k = 0; k < 3; ++k)
        m.griglie[std::size_t(k)] = GrigliaPredefinita(k);
    ASSERT_TRUE(SalvaParametriEDI(m).ok);
    // The name is built from the SetUp document: year 2024, number 42 right-aligned in five
    // places, customer ROSSI SPA, and the message kind as extension.
    const QString file = percorso(u"Scambio/FAT_2024_A_   42_ROSSI SPA.INVOIC"_s);

    quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
        auto* pagine = control<QTabWidget>(f, "PageControl1");
        EXPECT_EQ(pagine->currentWidget()->objectName(), u"TabSheet1"_s);
        EXPECT_FALSE(control<QCheckBox>(f, "CheckBox1")->isChecked());
        EXPECT_FALSE(control<QGroupBox>(f, "GroupBox1")->isEnabled());
        EXPECT_EQ(control<QPushButton>(f, "BitBtn2")->text(), u"Annulla"_s);
        EXPECT_EQ(control<QLabel>(f, "Label_NomeFile")->text(),
                  u"FAT_2024_A_   42_ROSSI SPA.INVOIC"_s);
        EXPECT_EQ(control<QLabel>(f, "Label_Numero")->text(), u"42"_s);
        EXPECT_EQ(control<QLabel>(f, "Label_Data")->text(), u"09/02/2024"_s);
        // Escape cancels: the call returns false and no file is written.
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_FALSE(docstore::ui::ApriEsportazioneEDI(EdiModoFinestra));
    EXPECT_FALSE(QFile::exists(file));

    quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
        QTest::mouseClick(control<QPushButton>(f, "BitBtn_Exp"), Qt::LeftButton);
    });
    m_rec.clear();
    EXPECT_TRUE(docstore::ui::ApriEsportazioneEDI(EdiModoFinestra));
    // The file is read as CP1252 and split at CR LF.
    const QStringList righe = platform::decodeCp1252(testsupport::readBytes(file)).split(u"\r\n"_s);
    ASSERT_GE(righe.size(), 5);
    // Worked layout: "BGM" plus IT0999 padded to 35 with 29 spaces makes 38 characters, then "ZZ
    // " brings it to 42.
    EXPECT_EQ(righe[0].left(42), u"BGMIT0999"_s + QString(29, u' ') + u"ZZ  "_s);
    // From "8001234$14": the part before the $ is padded to 35 characters and followed by "14  ",
    // starting at offset 56.
    EXPECT_EQ(righe[0].mid(56, 39), u"8001234"_s + QString(28, u' ') + u"14  "_s);
    EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"Fine scrittura su file (Euritmo-INVOIC)"_s));
}

TEST_F(FinestraEdi, MissingSenderIsAskedForAndEditsAreKeptByTheExport)
{
    // DESADV is chosen, and there is no sender file.
    statoEdi().TipoMessaggioEDI = EdiDesadv;
    quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
        auto* pagine = control<QTabWidget>(f, "PageControl1");
        EXPECT_EQ(pagine->currentWidget()->objectName(), u"TabSheet3"_s);
        EXPECT_TRUE(control<QCheckBox>(f, "CheckBox2")->isChecked());
        auto* schede = control<QTabWidget>(f, "PageControl2");
        // Of the mapping tabs, only the DESADV one is visible.
        EXPECT_FALSE(schede->isTabVisible(0));
        EXPECT_TRUE(schede->isTabVisible(1));
        EXPECT_EQ(schede->tabText(1), u"DESDV   (DdT)"_s);
        digita(control<QLineEdit>(f, "Edit_Edi_Mitt_1"), u"8000001"_s);
        digita(control<QLineEdit>(f, "Edit_RAGSOCF"), u"Nuova"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn_Exp"), Qt::LeftButton);
    });
    EXPECT_TRUE(docstore::ui::ApriEsportazioneEDI(EdiModoFinestra));
    // The first message is the request to enter and save the sender data.
    EXPECT_EQ(m_rec.texts().value(0).contains(u"Inserire i dati relativi al Mittente e salvare"_s),
              true);
    LetturaMittenteEdi l;
    ASSERT_TRUE(CaricaMittenteEdi(percorso(u"Mitt_EDI.dat"_s), l).ok);
    EXPECT_EQ(l.dati.testo(TestoMittente::Edit_RAGSOCF), u"NUOVA"_s);
    // The typed data are saved upper-case, and the file is written with the DESADV extension.
    EXPECT_TRUE(QFile::exists(percorso(u"Scambio/FAT_2024_A_   42_ROSSI SPA.DESADV"_s)));
}

// The mapping grid has room for 100 rows more than the file holds (title row included, kept
// within 101..9,999): labels in the kind's rows, the rows beyond blank, the answers where the
// file put them and nothing in the rows it did not reach.
TEST_F(FinestraEdi, Issue100_TheMappingGridHasAHundredRowsMoreThanTheFileHolds)
{
    struct Caso {
        int conta;
        int righe;  // without the title row, which is the grid's header
    };
    // Worked rows, conta+99 kept within 100..9998: 3 gives 102, 0 gives 99 raised to 100, 12 gives
    // 111, 9950 gives 10049 cut to 9998.
    for (const Caso& c : {Caso{3, 102}, Caso{0, 100}, Caso{12, 111}, Caso{9950, 9998}}) {
        SCOPED_TRACE(c.conta);
        MittenteEdi m;
        m.testo(TestoMittente::Edit_Edi_Mitt_1) = u"IT0999"_s;
        m.testo(TestoMittente::Edit_RAGSOCF) = u"DITTA"_s;
        for (int i = 0; i < c.conta; ++i)
            m.griglie[0] << QString::number(i % 33 + 5);
        m.griglie[1] = GrigliaPredefinita(EdiDesadv);
        m.griglie[2] = GrigliaPredefinita(EdiOrders);
        ASSERT_TRUE(SalvaParametriEDI(m).ok);
        bool visto = false;
        quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
            visto = true;
            auto* g = control<QTableWidget>(f, "StringGrid1");
            ASSERT_EQ(g->rowCount(), c.righe);
            EXPECT_FALSE(g->horizontalHeader()->isHidden());
            // The first 14 rows are checked: INVOIC labels numbered from 1, the saved answer or
            // blank, and the label column filled only where the answer is 20.
            for (int i = 0; i < std::min(g->rowCount(), 14); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(g->item(i, 0)->text(), EtichettaEdi(EdiInvoic, i + 1));
                const QString atteso = i < c.conta ? QString::number(i % 33 + 5) : QString();
                EXPECT_EQ(g->item(i, 1)->text(), atteso);
                EXPECT_EQ(g->item(i, 2)->text().isEmpty(), atteso.toInt() != 20);
            }
            // The last row lies beyond the labels and has none.
            EXPECT_EQ(g->item(g->rowCount() - 1, 0)->text(), QString());
            EXPECT_EQ(control<QTableWidget>(f, "StringGrid2")->rowCount(), 103);
            // "Ripristina Parametri" puts the defaults in the kind's rows and leaves the others.
            if (c.conta == 12) {
                // Restore sets rows 0..9 to the defaults (1 first, 26 last) and leaves row 10 with
                // its saved 15, which is 10 % 33 + 5, without changing the row count.
                QTest::mouseClick(control<QPushButton>(f, "BitBtn_Ripr"), Qt::LeftButton);
                EXPECT_EQ(g->item(0, 1)->text(), u"1"_s);
                EXPECT_EQ(g->item(9, 1)->text(), u"26"_s);
                EXPECT_EQ(g->item(10, 1)->text(), u"15"_s);
                EXPECT_EQ(g->rowCount(), c.righe);
            }
            QTest::mouseClick(control<QPushButton>(f, "BitBtn_Salva1"), Qt::LeftButton);
        });
        EXPECT_FALSE(docstore::ui::MostraMittenteEDI());
        ASSERT_TRUE(visto);
        // Only the rows with a label are saved.
        LetturaMittenteEdi l;
        ASSERT_TRUE(CaricaMittenteEdi(percorso(u"Mitt_EDI.dat"_s), l).ok);
        QStringList salvate;
        // Only the first 10 labelled rows are saved; for 12, restore made them the defaults, and
        // rows 10 and 11 are not saved.
        for (int i = 0; i < 10; ++i)
            salvate << (i < c.conta ? QString::number(i % 33 + 5) : QString());
        EXPECT_EQ(l.dati.griglie[0], c.conta == 12 ? GrigliaPredefinita(EdiInvoic) : salvate);
    }
}

TEST_F(FinestraEdi, InformationPageShowsTheShippedHelpTextOfTheMessageKind)
{
    // The help texts of a new installation.
    base::cartelle().CartellaAltri = testsupport::sourceRoot() + u"/data/Altri/"_s;
    QString aperto;
    // The viewer is replaced so a double click records the file and title instead of opening
    // another window.
    shell::serviziPrincipale().VisualizzaFileRtf = [&](const QString& file, const QString& titolo,
                                                       bool, bool,
                                                       bool) { aperto = file + u" "_s + titolo; };
    const QStringList titoli = {u"INVOIC"_s, u"DESADV"_s, u"ORDERS"_s};
    for (int tipo = 0; tipo < 3; ++tipo) {
        SCOPED_TRACE(tipo);
        const QString file = docstore::ui::TFormExpEDI::FileHelpEdi(tipo);
        // Worked name: kind 1 gives FormExpEDI101.rtf.
        EXPECT_TRUE(file.endsWith(u"/Help/FormExpEDI10"_s + QString::number(tipo) + u".rtf"_s));
        ASSERT_TRUE(QFile::exists(file)) << "help text not shipped";

        docstore::ui::TFormExpEDI f(EdiModoFinestra, tipo, MittenteEdi{}, {}, {});
        f.show();
        auto* pagine = control<QTabWidget>(f, "PageControl1");
        auto* testo = control<QTextEdit>(f, "RichEdit1");
        // The page's text is loaded only when TabSheet2 is shown, so it is empty before.
        EXPECT_TRUE(testo->toPlainText().isEmpty());
        pagine->setCurrentWidget(control<QWidget>(f, "TabSheet2"));
        const QStringList righe = testo->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(righe.size(), 3);
        EXPECT_TRUE(righe[0].contains(titoli[tipo])) << righe[0].toStdString();
        // The RTF is converted to plain text: no control words remain, and the accented "verrà" is
        // decoded.
        EXPECT_FALSE(testo->toPlainText().contains(u"\\rtf"_s));
        EXPECT_TRUE(testo->toPlainText().contains(u"verrà"_s));

        // A double click opens it in the viewer and reloads the page.
        QTest::mouseDClick(testo->viewport(), Qt::LeftButton);
        EXPECT_EQ(aperto, file + u" Help"_s);
        EXPECT_EQ(testo->toPlainText().split(u'\n', Qt::SkipEmptyParts), righe);
        f.close();
    }

    // With the help texts switched off the page stays empty.
    base::ultima().MostraInfoRtf = false;
    docstore::ui::TFormExpEDI f(EdiModoMittente, 1, MittenteEdi{}, {}, {});
    f.show();
    control<QTabWidget>(f, "PageControl1")->setCurrentWidget(control<QWidget>(f, "TabSheet2"));
    EXPECT_TRUE(control<QTextEdit>(f, "RichEdit1")->toPlainText().isEmpty());
}

// The window has the buttons and hints of its design only: no help button, no hint on the
// information text.
TEST_F(FinestraEdi, Issue100_OnlyTheWindowsOwnButtonsAndHintsAreShown)
{
    // Both window modes are checked, since they show different pages and buttons.
    for (const int modo : {EdiModoFinestra, EdiModoMittente}) {
        SCOPED_TRACE(modo);
        docstore::ui::TFormExpEDI f(modo, 0, MittenteEdi{}, {}, {});
        f.show();
        QStringList testi;
        for (const QPushButton* b : f.findChildren<QPushButton*>())
            if (b->isVisible())
                testi << b->text();
        EXPECT_FALSE(testi.contains(u"Help"_s)) << testi.join(u',').toStdString();
        EXPECT_TRUE(control<QTextEdit>(f, "RichEdit1")->toolTip().isEmpty());
    }
}

TEST_F(FinestraEdi, CtrlTabNeverLandsOnTheHiddenExportPage)
{
    // In sender mode, export page 0 is hidden.
    docstore::ui::TFormExpEDI f(EdiModoMittente, EdiInvoic, MittenteEdi{}, {}, {});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* pagine = control<QTabWidget>(f, "PageControl1");
    ASSERT_FALSE(pagine->isTabVisible(0));
    QStringList avanti;
    // Worked order, with the pages in order 1 to 4 and 1 hidden: starting on 3, Ctrl+Tab gives 4,
    // wraps past 1 to 2, then 3, then 4.
    for (int giro = 0; giro < 4; ++giro) {
        QTest::keyClick(pagine, Qt::Key_Tab, Qt::ControlModifier);
        avanti << pagine->currentWidget()->objectName();
    }
    EXPECT_EQ(avanti,
              (QStringList{u"TabSheet4"_s, u"TabSheet2"_s, u"TabSheet3"_s, u"TabSheet4"_s}));
    // Going back from 4 gives 3 and then 2; one more wraps past the hidden 1 to 4.
    QTest::keyClick(pagine, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(pagine, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pagine->currentWidget()->objectName(), u"TabSheet2"_s);
    QTest::keyClick(pagine, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pagine->currentWidget()->objectName(), u"TabSheet4"_s);
}

TEST_F(FinestraEdi, TabFollowsTheSenderRowsAsTheyStand)
{
    docstore::ui::TFormExpEDI f(EdiModoMittente, EdiInvoic, MittenteEdi{}, {}, {});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QWidget* w = control<QLineEdit>(f, "Edit_Edi_Mitt_1");
    w->setFocus();
    QStringList visti;
    // Nine Tabs from the first box must walk the sender rows in their screen order.
    for (int k = 0; k < 9; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visti << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visti, (QStringList{u"ComboBox_Edi_Mitt_2"_s, u"Edit_RAGSOCF"_s, u"Edit_INDIRF"_s,
                                  u"Edit_CITTAF"_s, u"Edit_PROVF"_s, u"Edit_CAPF"_s,
                                  u"Edit_NAZIOF"_s, u"Edit_PIVANAZF"_s, u"Edit_PIVAINT"_s}));
    // From the code box, Tab moves to its combo box and then to the save button.
    control<QLineEdit>(f, "Edit_Edi_CodNad")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"ComboBox_Edi_CodNad"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"BitBtn_Salva1"_s);
}

namespace {

/// The lines of the one file an export left in the exchange folder.
QStringList righeEsportate(const QString& cartella)
{
    // Returns an empty list unless exactly one file is there, so a missing or extra file shows up
    // as an empty result.
    const QStringList file = QDir(cartella).entryList(QDir::Files);
    if (file.size() != 1)
        return {};
    return platform::decodeCp1252(testsupport::readBytes(cartella + u'/' + file.first()))
        .split(u"\r\n"_s);
}

/// Every line of an INVOIC file is one of the message's records, at the record's length.
void controllaRecordInvoic(const QStringList& righe)
{
    // Maps each record's three-letter name to its length, as given by the INVOIC layouts.
    std::map<QString, int> lunghezze;
    for (const TracciatoEdi* t :
         {&TracciatoBgmInvoic, &TracciatoNasInvoic, &TracciatoNai, &TracciatoFtx, &TracciatoPat,
          &TracciatoDet, &TracciatoDes, &TracciatoRfn, &TracciatoTax, &TracciatoAld,
          &TracciatoNadInvoic, &TracciatoFtt, &TracciatoAlt, &TracciatoIva, &TracciatoTma})
        lunghezze[QString::fromUtf16(t->record)] = t->lunghezza;
    ASSERT_GE(righe.size(), 2);
    // The last element of the split is empty because the file ends in CR LF.
    EXPECT_TRUE(righe.last().isEmpty()) << "the last line ends with CR LF";
    // Every other line must start with a known record name and have that record's length.
    for (qsizetype i = 0; i + 1 < righe.size(); ++i) {
        SCOPED_TRACE(i);
        const auto t = lunghezze.find(righe[i].left(3));
        ASSERT_NE(t, lunghezze.end()) << righe[i].left(3).toStdString();
        EXPECT_EQ(righe[i].size(), t->second) << righe[i].left(3).toStdString();
    }
}

}  // namespace

// Without the sender's identifier or name the export still writes its file: through the
// window after the warning, silently with no word.
TEST_F(FinestraEdi, Issue100_AnExportWithoutTheSendersDataIsStillWritten)
{
    struct Caso {
        const char16_t* identificativo;
        const char16_t* ragioneSociale;
        bool silenzioso;
    };
    // A null entry means no sender file at all. The others save an empty identifier or an empty
    // name, exported silently or through the window.
    const Caso casi[] = {
        {u"", u"DITTA", true},  {u"IT0999", u"", true},  {nullptr, nullptr, true},
        {u"", u"DITTA", false}, {u"IT0999", u"", false},
    };
    const QString avviso = u"Inserire i dati relativi al Mittente e salvare"_s;
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString(u"%1|%2|%3"_s)
                         .arg(c.identificativo ? QString::fromUtf16(c.identificativo) : u"-"_s,
                              c.ragioneSociale ? QString::fromUtf16(c.ragioneSociale) : u"-"_s)
                         .arg(c.silenzioso)
                         .toStdString());
        // The sender file and any exported file are removed first, so each case starts clean and
        // righeEsportate sees only this case's file.
        QFile::remove(percorso(u"Mitt_EDI.dat"_s));
        for (const QString& f : QDir(percorso(u"Scambio"_s)).entryList(QDir::Files))
            QFile::remove(percorso(u"Scambio/"_s + f));
        if (c.identificativo) {
            MittenteEdi m;
            m.testo(TestoMittente::Edit_Edi_Mitt_1) = QString::fromUtf16(c.identificativo);
            m.testo(TestoMittente::Edit_RAGSOCF) = QString::fromUtf16(c.ragioneSociale);
            for (int k = 0; k < 3; ++k)
                m.griglie[std::size_t(k)] = GrigliaPredefinita(k);
            ASSERT_TRUE(SalvaParametriEDI(m).ok);
        }
        bool aperta = false;
        // The window is expected only when the export is not silent.
        if (!c.silenzioso)
            quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
                aperta = true;
                EXPECT_EQ(control<QTabWidget>(f, "PageControl1")->currentWidget()->objectName(),
                          u"TabSheet3"_s);
                QTest::mouseClick(control<QPushButton>(f, "BitBtn_Exp"), Qt::LeftButton);
            });
        m_rec.clear();
        EXPECT_TRUE(docstore::ui::EsportaDocumentoEDI(c.silenzioso, EdiInvoic));
        EXPECT_EQ(aperta, !c.silenzioso);
        const QStringList righe = righeEsportate(percorso(u"Scambio"_s));
        controllaRecordInvoic(righe);
        // The identifier sits at offset 3, padded to 35, and is blank when missing.
        if (!righe.isEmpty()) {
            EXPECT_EQ(righe[0].mid(3, 35),
                      QString::fromUtf16(c.identificativo ? c.identificativo : u"")
                          .leftJustified(35, u' '));
        }
        // A silent export says nothing. Through the window come the warning and then the
        // end-of-writing message.
        const QStringList attesi =
            c.silenzioso ? QStringList{}
                         : QStringList{avviso, u"Fine scrittura su file (Euritmo-INVOIC)"_s};
        ASSERT_EQ(m_rec.texts().size(), attesi.size())
            << m_rec.texts().join(u" | "_s).toStdString();
        for (qsizetype i = 0; i < attesi.size(); ++i)
            EXPECT_TRUE(m_rec.texts()[i].contains(attesi[i])) << m_rec.texts()[i].toStdString();
    }
}

TEST_F(FinestraEdi, Issue91_ASilentExportWritesTheSendersTextsInUpperCase)
{
    MittenteEdi m;
    m.testo(TestoMittente::Edit_Edi_Mitt_1) = u"it0999"_s;
    m.testo(TestoMittente::Edit_RAGSOCF) = u"Ditta srl"_s;
    for (int k = 0; k < 3; ++k)
        m.griglie[std::size_t(k)] = GrigliaPredefinita(k);
    ASSERT_TRUE(SalvaParametriEDI(m).ok);
    ASSERT_TRUE(docstore::ui::EsportaDocumentoEDI(true, EdiInvoic))
        << m_rec.texts().join(u" | "_s).toStdString();
    const QStringList righe = righeEsportate(percorso(u"Scambio"_s));
    ASSERT_GE(righe.size(), 2);
    // Saved lower-case, the texts are written upper-case without the window: it0999 becomes
    // IT0999, and "Ditta srl" appears only as DITTA SRL.
    EXPECT_TRUE(righe[0].startsWith(u"BGMIT0999 "_s)) << righe[0].toStdString();
    EXPECT_TRUE(righe.join(u'\n').contains(u"DITTA SRL"_s));
    EXPECT_FALSE(righe.join(u'\n').contains(u"Ditta srl"_s));
}

TEST_F(FinestraEdi, Issue91_AFailedSaveOfTheSenderDataIsSaidAndTheDocumentIsExportedAllTheSame)
{
    // The sender's file cannot be written: a folder holds its name.
    ASSERT_TRUE(QDir().mkdir(percorso(u"Mitt_EDI.dat"_s)));
    quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
        digita(control<QLineEdit>(f, "Edit_Edi_Mitt_1"), u"8000001"_s);
        digita(control<QLineEdit>(f, "Edit_RAGSOCF"), u"Nuova"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn_Exp"), Qt::LeftButton);
    });
    m_rec.clear();
    // The folder does not read either: replacing it is asked first (issue 106).
    m_rec.answers = {base::RispostaSi};
    EXPECT_TRUE(docstore::ui::ApriEsportazioneEDI(EdiModoFinestra));
    EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"non è stato letto per intero: sostituirlo"_s))
        << m_rec.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"Nel salvataggio dati"_s))
        << m_rec.texts().join(u" | "_s).toStdString();
    const QStringList righe = righeEsportate(percorso(u"Scambio"_s));
    ASSERT_GE(righe.size(), 2);
    // The export uses the typed identifier even though saving it failed.
    EXPECT_TRUE(righe[0].startsWith(u"BGM8000001 "_s)) << righe[0].toStdString();
    EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"Fine scrittura su file (Euritmo-INVOIC)"_s));
}

TEST_F(FinestraEdi, Issue91_ASenderFileThatCannotBeReadIsLoggedAndTheWindowOpensOnTheDefaults)
{
    // Diagnostic mode makes the failed read go to ErrDebug.dat in the data folder.
    base::statoLogIO().diagnosticMode = true;
    // A folder holds the sender file's name: its open fails.
    ASSERT_TRUE(QDir().mkdir(percorso(u"mitt_edi.DAT"_s)));
    bool aperta = false;
    quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
        aperta = true;
        // Nothing was said before the window opened.
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(control<QLineEdit>(f, "Edit_RAGSOCF")->text().isEmpty());
        auto* g = control<QTableWidget>(f, "StringGrid1");
        // The grid shows the defaults, such as 15 in row 3.
        EXPECT_EQ(g->item(3, 1)->text(), u"15"_s);
    });
    m_rec.clear();
    EXPECT_FALSE(docstore::ui::MostraMittenteEDI());
    EXPECT_TRUE(aperta);
    QFile log(percorso(u"ErrDebug.dat"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString righe = QString::fromLatin1(log.readAll());
    // The log names the folder by its own spelling, mitt_edi.DAT, which differs from Mitt_EDI.dat
    // only in case.
    EXPECT_TRUE(righe.contains(u"@ read CaricaDa >>> "_s + percorso(u"mitt_edi.DAT"_s)))
        << righe.toStdString();
}

// Issue 106: a sender file that did not read, or read only in part (a number that is none
// reads 0, a grid's count among them), opened on empty or default values, and "Salva
// Parametri" or an export with "Consenti Modifica dei dati" wrote them over the file. Such a
// file is now replaced only after the user says so; "No" leaves it as it was and the export
// goes on.
TEST_F(FinestraEdi, Issue106_ASenderFileNotReadWholeIsReplacedOnlyAfterAsking)
{
    // A valid file is built from the defaults obtained by reading empty bytes, plus an identifier
    // and a name.
    MittenteEdi buono = LeggiMittenteEdi(QByteArray()).dati;
    buono.testo(TestoMittente::Edit_Edi_Mitt_1) = u"8000001"_s;
    buono.testo(TestoMittente::Edit_RAGSOCF) = u"ROSSI SRL"_s;
    QByteArray parziale = ScriviMittenteEdi(buono);
    // The qualifier's index is no number.
    parziale.replace(0, parziale.indexOf('\r'), "x");
    const QString file = percorso(u"Mitt_EDI.dat"_s);
    const QString domanda =
        u"Il file "_s + file +
        u" non è stato letto per intero: sostituirlo con i dati della finestra"_s;
    struct Caso {
        const char* nome;
        bool esporta;  // "Esporta" with the boxes ticked, else "Salva Parametri" of the sender
        int risposta;
        bool riscritto;
    };
    const Caso casi[] = {
        {"save, no", false, base::RispostaNo, false},
        {"save, yes", false, base::RispostaSi, true},
        {"export, no", true, base::RispostaNo, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // The partial file is written again for each case, since the Yes case replaces it.
        testsupport::writeBytes(file, parziale);
        m_rec.clear();
        m_rec.answers = {k.risposta};
        bool aperta = false;
        quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
            aperta = true;
            EXPECT_EQ(control<QLineEdit>(f, "Edit_RAGSOCF")->text(), u"ROSSI SRL"_s);
            digita(control<QLineEdit>(f, "Edit_RAGSOCF"), u"Bianchi"_s);
            if (k.esporta) {
                control<QCheckBox>(f, "CheckBox1")->setChecked(true);
                QTest::mouseClick(control<QPushButton>(f, "BitBtn_Exp"), Qt::LeftButton);
            } else {
                QTest::mouseClick(control<QPushButton>(f, "BitBtn_Salva1"), Qt::LeftButton);
                // After No, the save leaves the window open; after Yes, it is closed.
                EXPECT_EQ(f.isVisible(), !k.riscritto);
            }
        });
        if (k.esporta)
            EXPECT_TRUE(docstore::ui::ApriEsportazioneEDI(EdiModoFinestra));
        else
            (void)docstore::ui::MostraMittenteEDI();
        ASSERT_TRUE(aperta);
        // The replacement question is asked exactly once per case.
        EXPECT_EQ(m_rec.texts().filter(domanda).size(), 1)
            << m_rec.texts().join(u" | "_s).toStdString();
        const QByteArray dopo = testsupport::readBytes(file);
        // The file's bytes change only after Yes; No leaves them as they were.
        EXPECT_EQ(dopo != parziale, k.riscritto);
        if (k.riscritto) {
            EXPECT_EQ(LeggiMittenteEdi(dopo).dati.testo(TestoMittente::Edit_RAGSOCF), u"BIANCHI"_s);
        }
        if (k.esporta) {
            // After No, the export still writes its file.
            EXPECT_FALSE(righeEsportate(percorso(u"Scambio"_s)).isEmpty());
        }
    }
}

TEST_F(FinestraEdi, Issue91_LayoutType9OfTheFilconadPageExportsTheInvoiceInEuritmo)
{
    MittenteEdi m;
    m.testo(TestoMittente::Edit_Edi_Mitt_1) = u"IT0999"_s;
    m.testo(TestoMittente::Edit_RAGSOCF) = u"DITTA"_s;
    for (int k = 0; k < 3; ++k)
        m.griglie[std::size_t(k)] = GrigliaPredefinita(k);
    ASSERT_TRUE(SalvaParametriEDI(m).ok);
    // Layout 9 sends the invoice through the EDI window; the supplier code's part before the bar
    // is what the message must carry.
    ParametriFilconad p;
    p.TipoTracciatoFilconad = 9;
    p.CodiceFornitoreGdo = u"F77|C5"_s;
    bool vista = false;
    quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
        vista = true;
        EXPECT_EQ(control<QLabel>(f, "Label_Titolo")->text(),
                  u"Esportazione in formato Euritmo-INVOIC"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn_Exp"), Qt::LeftButton);
    });
    // The Filconad export opens the EDI window, and its export click writes the INVOIC file.
    ExportFilconadDocument(percorso(u"FILCONAD-9"_s), ContestoFilconadCorrente(p), false);
    ASSERT_TRUE(vista);
    const QStringList righe = righeEsportate(percorso(u"Scambio"_s));
    ASSERT_GE(righe.size(), 2);
    EXPECT_TRUE(righe[0].startsWith(u"BGMIT0999 "_s));
    // The supplier code of the page is the invoicee's code of the message.
    EXPECT_TRUE(righe.join(u'\n').contains(u"F77"_s)) << righe.join(u'\n').toStdString();
    EXPECT_FALSE(m_rec.texts().join(u'\n').contains(u"non disponibile"_s));
}

TEST_F(FinestraEdi, Issue91_TheFilconadProgressiveNumberIsAskedInItsWindow)
{
    bool vista = false;
    // A single timer is used, not quandoAperto, because the window is checked by name as a plain
    // widget.
    QTimer::singleShot(5, [&] {
        QWidget* f = QApplication::activeModalWidget();
        ASSERT_NE(f, nullptr);
        vista = true;
        EXPECT_EQ(f->objectName(), u"FormLeggiStr"_s);
        EXPECT_TRUE(f->windowTitle().endsWith(u"Filconad"_s)) << f->windowTitle().toStdString();
        EXPECT_EQ(control<QLabel>(*f, "Label2")->text(), u"Numero Progressivo"_s);
        auto* numero = control<QSpinBox>(*f, "SpinEdit2");
        EXPECT_EQ(numero->value(), 1);
        numero->setFocus();
        numero->selectAll();
        QTest::keyClicks(numero, u"40"_s);
        QTest::keyClick(numero, Qt::Key_Return);
    });
    const ContestoFilconad c = ContestoFilconadCorrente({});
    ASSERT_TRUE(c.leggiNumero);
    // 40 is typed over the selected 1 and accepted with Return, so leggiNumero returns it.
    EXPECT_EQ(c.leggiNumero(1), 40);
    EXPECT_TRUE(vista);
}

// Issue 109: "Salva Parametri" read the shared settings file again and wrote it back; when the
// file was there but did not open (another user's rights), the reading had put every shared
// setting back to its default and the save wrote the defaults over the file, without a word.
// The file is now left byte for byte, the save is said to have failed, and the settings in
// memory are kept. Run as another user than root, who reads anything.
TEST_F(FinestraEdi, Issue109_SavingTheSenderDataLeavesASharedFileThatDoesNotReadAsItIs)
{
    const QString multi = base::PercorsoMulti();
    base::ImpostaDefaultMulti();
    base::impostazioni().NomiSpeseVendite = u"PortoXYZ|VarieXYZ"_s;
    // A marker is written into the shared file, so any rewrite to defaults would show in its
    // bytes.
    ASSERT_TRUE(base::ScriviMulti());
    const QByteArray prima = testsupport::readBytes(multi);
    ASSERT_TRUE(prima.contains("PortoXYZ"));
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
    ::chmod(QFile::encodeName(multi).constData(), 0);
    // The child process runs the window with the shared file unreadable. As root it first switches
    // to another user and returns 2 if that fails, since root could read the file anyway. Return 3
    // means the window never opened; 4 means the settings in memory were lost.
    const testsupport::ChildOutcome figlio = testsupport::runInChild([&](QByteArray& report) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 2;
        bool aperta = false;
        quandoAperto<docstore::ui::TFormExpEDI>([&](docstore::ui::TFormExpEDI& f) {
            aperta = true;
            digita(control<QLineEdit>(f, "Edit_Edi_Mitt_1"), u"8000001"_s);
            digita(control<QLineEdit>(f, "Edit_RAGSOCF"), u"Nuova"_s);
            QTest::mouseClick(control<QPushButton>(f, "BitBtn_Salva1"), Qt::LeftButton);
        });
        (void)docstore::ui::MostraMittenteEDI();
        // The collected messages go back to the parent in report.
        report = m_rec.texts().join(u" | "_s).toUtf8();
        if (!aperta)
            return 3;
        // The labels this workstation read at its start are still the ones it prints.
        return base::impostazioni().NomiSpeseVendite == u"PortoXYZ|VarieXYZ"_s ? 0 : 4;
    });
    ::chmod(QFile::encodeName(multi).constData(), 0644);
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    ASSERT_TRUE(figlio.exited);
    EXPECT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
    // The shared file must be byte for byte as before the child ran.
    EXPECT_EQ(testsupport::readBytes(multi), prima);
    const QString detto = QString::fromUtf8(figlio.report);
    // The failed save is reported with the shared file's path.
    EXPECT_TRUE(detto.contains(u"Nel salvataggio dati "_s + multi)) << detto.toStdString();
    // The sender's own file was written.
    LetturaMittenteEdi l;
    // The folder's 0777 permissions let the child write the sender file, so it holds the typed
    // name.
    ASSERT_TRUE(CaricaMittenteEdi(percorso(u"Mitt_EDI.dat"_s), l).ok);
    EXPECT_EQ(l.dati.testo(TestoMittente::Edit_RAGSOCF), u"NUOVA"_s);
}

/*
 * Drives the record editor TFormInser through InserisciElemento, ModificaElemento and
 * RicercaElemento. Each of these calls blocks in the dialog's own event loop until the dialog
 * closes, so every action on the window is scheduled beforehand from a timer. quandoAperto and
 * quandoModale find the active modal window once that loop runs; they type into the value column
 * of the StringGridk2 grid and press buttons, then let the blocking call return. After that, the
 * record file, the element list, and the messages and answers of the fixture's recorder are
 * checked. The FormInser fixture starts from a small customers archive, while FormInserProgramma
 * runs the whole program on its walk data. Locks held by other stations are simulated in this
 * process or in child processes, and options, photos, tables and barcodes are read back from disk.
 */
#include "archive/comuni.h"
#include "archive/editor_fixture.h"
#include "archive/elementi.h"
#include "archive/foto.h"
#include "archive/inserimento.h"
#include "archive/motore_record.h"
#include "archive/note.h"
#include "archive/opzioni.h"
#include "archive/servizi_archivio.h"
#include "archive/ui/form_agg_cap.h"
#include "archive/ui/form_ar_note.h"
#include "archive/ui/form_cod_fis.h"
#include "archive/ui/form_inser.h"
#include "archive/ui/form_ricer.h"
#include "archive/ui/form_tab_prezzi.h"
#include "archive/ui/installa.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "cashbook/categorie.h"
#include "cashbook/servizi_cassa.h"
#include "cashbook/ui/form_categ.h"
#include "cashbook/ui/installa.h"
#include "platform/file_faults.h"
#include "platform/paths.h"
#include "report/tabella.h"
#include "report/ui/form_tabell.h"
#include "report/ui/installa.h"
#include "support/child_process.h"
#include "support/digita_cella.h"
#include "support/programma_dati_prova.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;
using namespace archive;
using archive::ui::TFormInser;

namespace {

// m_arc always points at the archive currently in use. Tests that need other fields replace it
// with creaArchivio, and every helper and expectation afterwards uses the new archive.
class FormInser : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        archive::ui::installa();
        // The file chooser the program installs.
        report::ui::installa();
        // The starting archive has one record whose fields are 20, 15, 2, 5 and 13 characters
        // long, 55 in all. That is why saved records are compared on their first 55 bytes.
        m_arc = &creaArchivio(AClienti7,
                              {{"Ragione Sociale", 20, 1},
                               {"Città", 15, 4},
                               {"Provincia", 2, 5},
                               {"CAP", 5, 6},
                               {"Partita IVA", 13, 9}},
                              {{u"Rossi"_s, u"Como"_s, u"CO"_s, u"22100"_s}});
        // VAT-number checking is on for every test, so a wrong Partita IVA is refused as soon as
        // it is typed.
        m_arc->DAT.ControllarePivaOk = true;
    }

    /// Runs azione on the editor once it is shown modally.
    static void quandoAperto(std::function<void(TFormInser*)> azione)
    {
        // A zero-delay timer fires only once the blocking call has entered the dialog's event
        // loop, so by then the active modal widget is the editor. If the action leaves the editor
        // open, it is rejected here so that the blocking call returns instead of waiting forever.
        QTimer::singleShot(0, [azione] {
            auto* f = qobject_cast<TFormInser*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            azione(f);
            if (f->isVisible())
                f->reject();
        });
    }

    /// Runs azione on the first modal window of type T once it is shown over the editor.
    template <typename T>
    static void quandoModale(std::function<void(T*)> azione)
    {
        // A nested dialog opens only once the click that starts it runs, inside another callback,
        // so a single timer could fire too early. This timer instead polls every 5 ms and ignores
        // windows of other types. At the first window of type T it stops and deletes itself, so
        // the action runs once. Its parent, qApp, keeps it alive after the caller has returned.
        auto* attesa = new QTimer(qApp);
        QObject::connect(attesa, &QTimer::timeout, [attesa, azione] {
            auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!w)
                return;
            attesa->stop();
            attesa->deleteLater();
            azione(w);
        });
        attesa->start(5);
    }

    template <typename T = QPushButton>
    static T* w(TFormInser* f, const QString& nome)
    {
        // findChild searches the whole editor. A missing widget is reported under its name, and
        // the pointer is returned as found.
        T* c = f->findChild<T*>(nome);
        EXPECT_NE(c, nullptr) << nome.toStdString();
        return c;
    }

    static QTableWidget* griglia(TFormInser* f)
    {
        return f->findChild<QTableWidget*>(u"StringGridk2"_s);
    }

    /// Types into the value cell of the row as a user does, then leaves it with Enter.
    static void digita(TFormInser* f, int riga, const QString& testo)
    {
        // Column 2 is the value column in every row. setCurrentCell comes before editItem so that
        // the current index is on that cell, and the lookup of the cell's editor below depends on
        // it.
        QTableWidget* g = griglia(f);
        g->setCurrentCell(riga, 2);
        g->editItem(g->item(riga, 2));
        // The cell's own editor: one closed before may wait for its deletion.
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
        ASSERT_NE(editor, nullptr);
        // Selecting everything first makes the typed text replace the old value instead of being
        // added to it.
        editor->selectAll();
        QTest::keyClicks(editor, testo);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the typed text once the key has been handled, and the editor
        // processes it once the view has closed its editor.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Reads a row's value cell; the item must exist.
    static QString cella(TFormInser* f, int riga) { return griglia(f)->item(riga, 2)->text(); }

    /// Articles with a barcode field "Barre", loaded from their files.
    RecArchivio& caricaArticoli()
    {
        // The articles' record text holds Codice (6) and then Descrizione (20), so Barre starts at
        // offset 26 and is 13 long. The barcode tests read it with mid(26, 13).
        m_arc =
            &creaArchivio(AArticoli78, {{"Codice", 6, 1}, {"Descrizione", 20, 3}, {"Barre", 13}},
                          {{u"A1"_s, u"Vite"_s}});
        return *m_arc;
    }

    /// The same, with automatic barcodes in "Barre" from 21000000 on.
    RecArchivio& articoliConCodiceBarre()
    {
        RecArchivio& arc = caricaArticoli();
        // Automatic barcodes with 21000000 as the last code given. The tests that use this expect
        // the codes 21000003, then 21000010, then 21000027, in that order.
        arc.DAT.InsCodBarAutoOk = true;
        arc.DAT.NumCCodBarAuto = 3;
        arc.DAT.UltimoCodBar = 21'000'000;
        return arc;
    }

    RecArchivio* m_arc = nullptr;
};

TEST_F(FormInser, TypedValuesAreProcessedAndSavedAsANewRecord)
{
    // Two municipality records, each a 90-character name followed by province, postcode and a
    // trailing 'N', padded to 100 bytes. They are written as the postcode file with a record size
    // of 106.
    std::vector<RecordComune> record{
        {1, 'N', QByteArray("COMO").leftJustified(90, ' ') + "CO22100N"},
        {2, 'N', QByteArray("LECCO").leftJustified(90, ' ') + "LC23900N"}};
    for (RecordComune& r : record)
        r.testo = r.testo.leftJustified(100, ' ');
    writeBytes(base::cartelle().CartellaAltri + u"Cap2021.cap"_s, BytesRecordComuni(record, 106));
    // With AggiornareCapOk on, a typed town is looked up in that file.
    m_arc->DAT.AggiornareCapOk = true;

    quandoAperto([this](TFormInser* f) {
        EXPECT_TRUE(f->windowTitle().endsWith(u"Inserisci Cliente"_s));
        EXPECT_EQ(griglia(f)->rowCount(), 5);
        EXPECT_EQ(griglia(f)->item(1, 1)->text(), u"Città"_s);
        // Spaces around the typed value are trimmed, and Enter moves the cursor on to the next
        // row.
        digita(f, 0, u"  Verdi "_s);
        EXPECT_EQ(cella(f, 0), u"Verdi"_s);
        EXPECT_EQ(griglia(f)->currentRow(), 1) << "the cursor moves on";
        // A lower-case town is stored in the file's capitals, and the town's province and postcode
        // fill rows 2 and 3.
        digita(f, 1, u"lecco"_s);
        EXPECT_EQ(cella(f, 1), u"LECCO"_s);
        EXPECT_EQ(cella(f, 2), u"LC"_s);
        EXPECT_EQ(cella(f, 3), u"23900"_s);
        // The first VAT number fails the check. The error is recorded and the cursor stays on row
        // 4 until a valid number is typed.
        digita(f, 4, u"01234560018"_s);
        EXPECT_EQ(m_rec.texts().value(0), u"Errore: Partita IVA errata"_s);
        EXPECT_EQ(griglia(f)->currentRow(), 4) << "a wrong value holds the cursor";
        digita(f, 4, u"01234560017"_s);
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
        EXPECT_FALSE(f->isVisible());
    });
    // InserisciElemento returns true only after the editor closes on a saved insert. The file then
    // holds the original record followed by the new one, and the list counts 2 elements.
    EXPECT_TRUE(ui::InserisciElemento(m_arc, false, false, nullptr, false, false));
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].text.left(55),
              testo({u"Verdi"_s, u"LECCO"_s, u"LC"_s, u"23900"_s, u"01234560017"_s}));
    EXPECT_EQ(ContaElementi(m_arc->PE), 2);
}

TEST_F(FormInser, ModifySavesTheChangedField)
{
    quandoAperto([this](TFormInser* f) {
        EXPECT_TRUE(f->windowTitle().endsWith(u"Modifica Cliente"_s));
        // CheckBox4 is hidden when an existing element is modified. The save rewrites that element
        // in place, so the file still holds a single record.
        EXPECT_TRUE(f->findChild<QWidget*>(u"CheckBox4"_s)->isHidden());
        EXPECT_EQ(cella(f, 0), u"Rossi"_s);
        digita(f, 0, u"Rossi S.p.A."_s);
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text.left(55),
              testo({u"Rossi S.p.A."_s, u"Como"_s, u"CO"_s, u"22100"_s, QString()}));
}

// A value typed and left by clicking another row is taken, and the cursor stays on the row
// clicked (the advance to the next field belongs to Enter and Tab).
TEST_F(FormInser, Issue89_AClickOnAnotherRowAfterTypingTakesTheValueAndStaysOnTheClickedRow)
{
    int rigaDopo = -1;
    QString valore;
    quandoAperto([&](TFormInser* f) {
        QApplication::setActiveWindow(f);
        QTableWidget* g = griglia(f);
        g->setFocus();
        g->setCurrentCell(0, 2);
        g->editItem(g->item(0, 2));
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, u"Rossi e figli"_s);
        const QRect riga3 = g->visualRect(g->model()->index(3, 2));
        // Clicking row 3's value cell while the cell editor is still open commits the typed text.
        // The two processEvents calls let the view close its editor and the form handle the
        // commit, just as in digita.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, riga3.center());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        rigaDopo = g->currentRow();
        valore = cella(f, 0);
    });
    (void)ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false);
    EXPECT_EQ(valore, u"Rossi e figli"_s);
    EXPECT_EQ(rigaDopo, 3);
}

TEST_F(FormInser, ClosingAfterAChangeAsksAndKeepsTheFile)
{
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1R"_s));
    // The recorder answers No to the close question, so ModificaElemento returns false and the
    // record file stays byte for byte as it was.
    m_rec.answers = {base::RispostaNo};
    quandoAperto([](TFormInser* f) {
        digita(f, 0, u"Altro"_s);
        f->findChild<QPushButton*>(u"BitBtn2"_s)->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Salvare le modifiche"_s});
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);
}

TEST_F(FormInser, EscAfterAChangeAsksAsChiudiDoes)
{
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1R"_s));
    // Esc asks the same question as Chiudi. The first answer, Annulla, leaves the editor open with
    // the change; the second Esc gets No and closes without saving, so the question appears twice.
    m_rec.answers = {base::RispostaAnnulla, base::RispostaNo};
    quandoAperto([](TFormInser* f) {
        digita(f, 0, u"Altro"_s);
        QTest::keyClick(griglia(f), Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible()) << "\"Annulla\" keeps the editor open";
        QTest::keyClick(griglia(f), Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(m_rec.texts(), (QStringList{u"Salvare le modifiche"_s, u"Salvare le modifiche"_s}));
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);
}

TEST_F(FormInser, TabWalksTheCommandRowFromLeftToRight)
{
    quandoAperto([](TFormInser* f) {
        QWidget* salva = w(f, u"BitBtn1"_s);
        salva->setFocus();
        QStringList ordine;
        // Starting from the save button, each of four Tabs must land on a widget further right,
        // measured in the editor's coordinates, and the last one is the close button.
        int x = salva->mapTo(f, QPoint()).x();
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
            QWidget* dopo = f->focusWidget();
            ASSERT_NE(dopo, nullptr);
            ordine << dopo->objectName();
            EXPECT_GT(dopo->mapTo(f, QPoint()).x(), x) << dopo->objectName().toStdString();
            x = dopo->mapTo(f, QPoint()).x();
        }
        EXPECT_EQ(ordine, (QStringList{u"BitBtn_Copia"_s, u"BitBtn_Duplica"_s, u"Button_Note"_s,
                                       u"BitBtn2"_s}));
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
}

TEST_F(FormInser, LettersAndMailOfTheShownElementGoToTheMailSubsystem)
{
    std::vector<std::pair<QString, ELEM*>> chiamate;
    ServiziArchivio& s = serviziArchivio();
    // The letters and e-mail buttons go through the ServiziArchivio hooks. Replacing the hooks
    // with recorders shows that both are called, in click order, with the element on show, which
    // here is the archive's first element.
    s.ApriLettereElemento = [&](RecArchivio*, ELEM* e) { chiamate.emplace_back(u"L"_s, e); };
    s.ApriEmailElemento = [&](RecArchivio*, ELEM* e) { chiamate.emplace_back(u"E"_s, e); };
    quandoAperto([](TFormInser* f) {
        auto* lettere = f->findChild<QPushButton*>(u"BitBtn_Lettere"_s);
        auto* email = f->findChild<QPushButton*>(u"BitBtn_Email"_s);
        ASSERT_TRUE(lettere && email);
        EXPECT_TRUE(lettere->isVisible() && lettere->isEnabled());
        lettere->click();
        email->click();
        f->findChild<QPushButton*>(u"BitBtn2"_s)->click();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    ASSERT_EQ(chiamate.size(), 2u);
    EXPECT_EQ(chiamate[0], std::make_pair(u"L"_s, m_arc->PE));
    EXPECT_EQ(chiamate[1], std::make_pair(u"E"_s, m_arc->PE));
}

TEST_F(FormInser, ViewShowsValuesReadOnly)
{
    quandoAperto([](TFormInser* f) {
        EXPECT_TRUE(f->windowTitle().endsWith(u"Visualizza Cliente"_s));
        // In view mode the value cells lose their editable flag and the save button reads Ok.
        // Closing with it makes ModificaElemento return false, because nothing is saved.
        EXPECT_FALSE(griglia(f)->item(0, 2)->flags() & Qt::ItemIsEditable);
        auto* ok = f->findChild<QPushButton*>(u"BitBtn1"_s);
        EXPECT_EQ(ok->text(), u"Ok"_s);
        ok->click();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
}

TEST_F(FormInser, DeleteAsksThenMarksTheRecordDeleted)
{
    // Answer 1 confirms the deletion question. The record stays in the file with status 'A', and
    // the element leaves the list; here it was the only one, so PE becomes null.
    m_rec.answers = {1};
    quandoAperto([](TFormInser* f) {
        auto* cancella = f->findChild<QPushButton*>(u"BitBtn1"_s);
        EXPECT_EQ(cancella->text(), u"Cancella"_s);
        cancella->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoCancella, false, false));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Confermi la cancellazione di Cliente \"Rossi\""_s});
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].status, 'A');
    EXPECT_EQ(m_arc->PE, nullptr);
}

TEST_F(FormInser, AutoSaveAppendsThePresetValuesWithoutAWindow)
{
    // Preset values for the name and the town are queued with AzzeraRigheCampi and
    // AggiungiCampoRiga. With these arguments, the insert appends them without opening any editor.
    AzzeraRigheCampi();
    AggiungiCampoRiga(u"Neri"_s, 1);
    AggiungiCampoRiga(u"Pavia"_s, 4);
    bool aperta = false;
    QTimer::singleShot(0, [&aperta] { aperta = QApplication::activeModalWidget() != nullptr; });
    EXPECT_TRUE(ui::InserisciElemento(m_arc, true, false, nullptr, true, false));
    // With no dialog open, the zero-delay timer has had no event loop to run in. processEvents
    // runs it now, and it must find no modal widget.
    QCoreApplication::processEvents();
    EXPECT_FALSE(aperta);
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 2u);
    // Trimmed, because the rest of the record is blank padding.
    EXPECT_EQ(r[1].text.trimmed(), testo({u"Neri"_s, u"Pavia"_s}).trimmed());
}

TEST_F(FormInser, NotesButtonSavesTheNoteAndItsSummaryGoesIntoTheNotesField)
{
    // A 40-character notes field, named by NcNote = 29. The Notes button opens the note window;
    // its text is saved as a note, read back here with LeggiNota(…, 1), and summarised in the
    // field as "§ " followed by the text.
    m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}, {"Note ...", 40, 29}},
                          {{u"Rossi"_s}});
    m_arc->DAT.NcNote = 29;
    quandoAperto([](TFormInser* f) {
        // The note window is modal inside the editor, so its action is scheduled before the click
        // that opens it. The zero-delay timer fires once the note window's own loop is running.
        QTimer::singleShot(0, [] {
            auto* note = qobject_cast<ui::TFormArNote*>(QApplication::activeModalWidget());
            ASSERT_NE(note, nullptr);
            note->findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s)->setPlainText(u"chiamare"_s);
            note->findChild<QPushButton*>(u"BitBtn1"_s)->click();
        });
        f->findChild<QPushButton*>(u"Button_Note"_s)->click();
        EXPECT_EQ(cella(f, 1), u"§ chiamare"_s);
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(LeggiNota(*m_arc, 1).righe, QStringList{u"chiamare"_s});
    const QByteArray salvato = recordFile()[0].text;
    // The saved text is compared over 20 + 40 = 60 bytes. On failure, the hex dump shows the exact
    // bytes written for the "§".
    EXPECT_EQ(salvato.left(60), testo({u"Rossi"_s, u"§ chiamare"_s}))
        << salvato.toHex().toStdString();
}

TEST_F(FormInser, PhotosAreShownDeletedAndCopiedAsJpeg)
{
    // Photo handling is on and the editor shows the photo. The element's photo is a JPEG at the
    // path NomeFileFoto gives for it.
    m_arc->DAT.GestFotoOk = true;
    m_arc->DAT.VisFotoInsOk = true;
    QImage rossa(40, 30, QImage::Format_RGB32);
    rossa.fill(Qt::red);
    const QString foto = NomeFileFoto(*m_arc, m_arc->PE, false);
    QDir().mkpath(QFileInfo(foto).path());
    ASSERT_TRUE(rossa.save(foto, "JPG"));

    // Copied with the element an automatic insert starts from.
    AzzeraRigheCampi();
    AggiungiCampoRiga(u"Copia"_s, 1);
    // An automatic insert that starts from the first element copies that element's photo to the
    // new element, which is the last one in the list.
    EXPECT_TRUE(ui::InserisciElemento(m_arc, true, false, m_arc->PE, true, false));
    const QString copia = NomeFileFoto(*m_arc, UltimoElemento(m_arc->PE), false);
    QImage letta(copia, "JPG");
    ASSERT_FALSE(letta.isNull()) << copia.toStdString();
    EXPECT_EQ(letta.size(), QSize(40, 30));

    // Shown, then deleted on save.
    quandoAperto([](TFormInser* f) {
        EXPECT_FALSE(f->findChild<QLabel*>(u"Image1"_s)->pixmap().isNull());
        // Deleting clears the shown picture at once. After the save, the first element's photo
        // file is gone, while the copy made for the other element remains.
        f->findChild<QPushButton*>(u"Button_CancellaFoto"_s)->click();
        EXPECT_TRUE(f->findChild<QLabel*>(u"Image1"_s)->pixmap().isNull());
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_FALSE(QFileInfo::exists(foto));
    EXPECT_TRUE(QFileInfo::exists(copia));
}

TEST_F(FormInser, Issue35_APictureTheJpegEncoderRefusesKeepsTheOldPhoto)
{
    m_arc->DAT.GestFotoOk = true;
    m_arc->DAT.VisFotoInsOk = true;
    QImage rossa(40, 30, QImage::Format_RGB32);
    rossa.fill(Qt::red);
    const QString foto = NomeFileFoto(*m_arc, m_arc->PE, false);
    QDir().mkpath(QFileInfo(foto).path());
    ASSERT_TRUE(rossa.save(foto, "JPG"));
    const QByteArray prima = readBytes(foto);
    // Wider than a JPEG can be: it loads, but cannot be written as the photo.
    QImage larga(70000, 1, QImage::Format_RGB32);
    larga.fill(Qt::blue);
    const QString scelta = m_dir.path() + u"/larga.png"_s;
    ASSERT_TRUE(larga.save(scelta, "PNG"));

    // The file chooser is answered by the poll in quandoModale, which is set up before the click
    // that opens it. The picture loads and shows, but it cannot be written as the JPEG photo when
    // the editor saves.
    quandoAperto([scelta](TFormInser* f) {
        quandoModale<QFileDialog>([scelta](QFileDialog* d) {
            d->selectFile(scelta);
            static_cast<QDialog*>(d)->accept();
        });
        f->findChild<QPushButton*>(u"Button_CaricaFoto"_s)->click();
        EXPECT_FALSE(f->findChild<QLabel*>(u"Image1"_s)->pixmap().isNull());
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    // Earlier messages are cleared so that the photo error is the only message recorded. The old
    // photo's bytes must come through unchanged.
    m_rec.clear();
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Errore nel salvataggio della foto: "_s + foto});
    EXPECT_EQ(readBytes(foto), prima);
}

TEST_F(FormInser, Issue35_OptionsNotSavedOnAFullDiskAreReportedAndTheOldFileKept)
{
    // A first session leaves the options as they were ticked.
    quandoAperto([](TFormInser* f) { f->findChild<QCheckBox*>(u"CheckBox1"_s)->setChecked(true); });
    (void)ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false);
    // The options file written by the first session is the baseline and must have content, so that
    // half its size is a meaningful limit.
    const QByteArray prima = readBytes(FileOpzioniInser());
    ASSERT_FALSE(prima.isEmpty());

    // The second session runs in a child process with half the options file's size passed as its
    // limit, so the rewrite of that file cannot complete. The messages the child recorded come
    // back in report.
    const testsupport::ChildOutcome esito = testsupport::runInChild(
        [this](QByteArray& report) {
            m_rec.clear();
            quandoAperto(
                [](TFormInser* f) { f->findChild<QCheckBox*>(u"CheckBox1"_s)->setChecked(false); });
            (void)ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false);
            report = m_rec.texts().join(u'\n').toUtf8();
            return 0;
        },
        rlim_t(prima.size() / 2));
    ASSERT_TRUE(esito.exited);
    EXPECT_TRUE(QString::fromUtf8(esito.report)
                    .contains(u"Impossibile salvare le opzioni dell'inserimento in "_s +
                              FileOpzioniInser()))
        << esito.report.toStdString();
    // The parent then finds the old options file unchanged: a failed rewrite leaves the previous
    // file in place.
    EXPECT_EQ(readBytes(FileOpzioniInser()), prima);
}

TEST_F(FormInser, DuplicateSavesTheShownValuesAsANewElement)
{
    // Duplica turns the editor into an insert of the values on show. Answer 1 accepts the
    // duplicate-name question. The copy gets record number 2 and the same first 42 bytes (20 + 15
    // + 2 + 5), and the list grows to 2 elements.
    m_rec.answers = {1};
    quandoAperto([](TFormInser* f) {
        f->findChild<QPushButton*>(u"BitBtn_Duplica"_s)->click();
        EXPECT_TRUE(f->windowTitle().endsWith(u"Duplica Cliente"_s));
        auto* salva = f->findChild<QPushButton*>(u"BitBtn1"_s);
        EXPECT_EQ(salva->text(), u"&Duplica"_s);
        salva->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"1> Campo \"Ragione Sociale\" duplicato confermi inserimento"_s});
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].number, 2);
    EXPECT_EQ(r[1].text.left(42), r[0].text.left(42));
    EXPECT_EQ(ContaElementi(m_arc->PE), 2);
}

TEST_F(FormInser, Issue87_FormulaFieldsAreSavedAsTheEditorShowsThem)
{
    // The signature setting feeds the "[FIRMA 1]" formula, so the second row shows the settings'
    // signature before anything is typed.
    base::impostazioni().Firma1 = u"Mario Rossi"_s;
    m_arc = &creaArchivio(AClienti7,
                          {{"Ragione Sociale", 20, 1},
                           {"Firma", 20, 0, 0, 0, "[FIRMA 1]"},
                           {"Importo", 12, 0, 1, 12},
                           {"Triplo", 12, 0, 1, 12, "[Importo]*3"},
                           {"Doppio", 12, 0, 1, 12, "#[Importo]*2"},
                           {"Sigla", 12, 0, 0, 0, "=[Ragione Sociale]"}},
                          {{u"Rossi"_s}});
    QStringList mostrati;
    quandoAperto([&mostrati](TFormInser* f) {
        EXPECT_EQ(cella(f, 1), u"Mario Rossi"_s) << "the signature as the settings write it";
        // The amount is typed as 10 and then 20. Triplo follows each change up to 60,00, while
        // Doppio keeps 20,00, the double of the first value, because its "#" formula filled it
        // only once. Sigla copies the first field.
        digita(f, 2, u"10"_s);
        digita(f, 2, u"20"_s);
        for (int r = 0; r < 6; ++r)
            mostrati << cella(f, r);
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    // A formula without "#" follows every change; "#" fills its field once.
    EXPECT_EQ(mostrati, (QStringList{u"Rossi"_s, u"Mario Rossi"_s, u"20,00"_s, u"60,00"_s,
                                     u"20,00"_s, u"Rossi"_s}));
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 1u);
    // The six fields take 20 + 20 + 12 × 4 = 88 bytes, and the file must hold exactly what the
    // grid showed. The signature is checked again in the element's text in memory.
    EXPECT_EQ(r[0].text.left(88), testo(mostrati));
    EXPECT_EQ(TestoCampoPosTrim(m_arc, m_arc->PE->STR_ELEM.s, 2), u"Mario Rossi"_s);
}

// Modify mode stored the editor's grid as it stood: a formula without "#", which the editor
// fills only while its field is empty, kept the figure of the old price on disk.
TEST_F(FormInser, Issue97_AChangedRecordIsStoredWithItsComputedFieldsRecalculated)
{
    // The record starts with price 10,00, its double 20,00 and a "#" discount of 1,00. The formula
    // refers to "[PREZZO 1]" in capitals and still finds the field "Prezzo 1". Typing 15 must show
    // and store 30,00; 20 + 12 × 3 = 56 bytes are compared.
    m_arc = &creaArchivio(AArticoli78,
                          {{"Descrizione", 20, 3},
                           {"Prezzo 1", 12, 0, 1, 12},
                           {"Prezzo doppio", 12, 0, 1, 12, "[PREZZO 1]*2"},
                           {"Sconto", 12, 0, 1, 12, "#[Prezzo 1]/10"}},
                          {{u"Vite"_s, u"10,00"_s, u"20,00"_s, u"1,00"_s}});
    QString mostrato;
    quandoAperto([&mostrato](TFormInser* f) {
        digita(f, 1, u"15"_s);
        mostrato = cella(f, 2);
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(mostrato, u"30,00"_s) << "the editor shows the figure it stores";
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 1u);
    // "#" leaves a field that holds a value as it is, as every rewrite does.
    EXPECT_EQ(r[0].text.left(56), testo({u"Vite"_s, u"15,00"_s, u"30,00"_s, u"1,00"_s}));
    EXPECT_EQ(TestoCampoPosTrim(m_arc, m_arc->PE->STR_ELEM.s, 3), u"30,00"_s);
}

// The editor filled a formula without "#" only while its field was empty and the rewrite
// computed it again, so the file held a value the user never saw; a computed value longer
// than its field was shown whole and stored cut.
TEST_F(FormInser, Issue109_TheComputedFieldsShownAreTheFieldsStored)
{
    struct Caso {
        const char* formula;
        bool modifica;
        QString paese;  ///< in the file when modified, typed when inserted
        QString atteso;
    };
    // Each case pairs a formula with modify or insert and a country that is either present or
    // empty. "[[Provincia]" always copies the province (MI), while "#[[Provincia]" keeps a country
    // already there (IT) and fills only an empty one. In every case the grid and the file must
    // agree.
    const std::vector<Caso> casi{
        {"[[Provincia]", true, u"IT"_s, u"MI"_s},   {"[[Provincia]", true, {}, u"MI"_s},
        {"#[[Provincia]", true, u"IT"_s, u"IT"_s},  {"#[[Provincia]", true, {}, u"MI"_s},
        {"[[Provincia]", false, u"IT"_s, u"MI"_s},  {"[[Provincia]", false, {}, u"MI"_s},
        {"#[[Provincia]", false, u"IT"_s, u"IT"_s}, {"#[[Provincia]", false, {}, u"MI"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.formula) + (c.modifica ? " modify " : " insert ") +
                     c.paese.toStdString());
        // Fields of 20, 2, 2 and 7 characters, so the first 31 bytes of the last record hold all
        // four. When modifying, the country comes from the record; when inserting, from typing.
        m_arc = &creaArchivio(AClienti7,
                              {{"Ragione Sociale", 20, 1},
                               {"Provincia", 2, 5},
                               {"Paese", 2, 50, 0, 0, c.formula},
                               {"Codice SdI", 7, 0, 0, 0, "[DATA OGGI]"}},
                              {{u"Rossi"_s, u"MI"_s, c.modifica ? c.paese : QString()}});
        QStringList mostrati;
        quandoAperto([&](TFormInser* f) {
            digita(f, 0, u"Verdi"_s);
            if (!c.modifica) {
                digita(f, 1, u"MI"_s);
                if (!c.paese.isEmpty())
                    digita(f, 2, c.paese);
            }
            for (int r = 0; r < 4; ++r)
                mostrati << cella(f, r);
            w(f, u"BitBtn1"_s)->click();
        });
        if (c.modifica)
            EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
        else
            EXPECT_TRUE(ui::InserisciElemento(m_arc, false, false, nullptr, false, false));
        EXPECT_EQ(mostrati.value(2), c.atteso);
        // The working date does not fit the 7 characters: the cell shows what is stored.
        EXPECT_EQ(mostrati.value(3), u"15/03/2"_s);
        const std::vector<ArchiveRecord> r = recordFile();
        ASSERT_EQ(r.size(), c.modifica ? 1u : 2u);
        EXPECT_EQ(r.back().text.left(31), testo(mostrati));
    }
}

TEST_F(FormInser, Issue89_TheLengthLabelWarnsWhileTheValueIsTyped)
{
    quandoAperto([this](TFormInser* f) {
        QTableWidget* g = griglia(f);
        auto* etichetta = f->findChild<QLabel*>(u"Label3"_s);
        g->setCurrentCell(1, 2);
        g->editItem(g->item(1, 2));
        auto* editor = g->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // Fourteen characters, within the town field's 15.
        QTest::keyClicks(editor, u"Casalpusterlen"_s);
        EXPECT_EQ(etichetta->text(), u"Lung. 14/15"_s);
        const int beep = m_rec.beeps;
        QTest::keyClicks(editor, u"go"_s);
        EXPECT_EQ(etichetta->text(), u"Lung. 16/15"_s) << "before the editor commits";
        // Past the limit the label turns cyan and one beep sounds. Coming back within it with
        // Backspace updates the count without another beep.
        EXPECT_EQ(etichetta->palette().color(QPalette::Window), QColor(0x00, 0xFF, 0xFF));
        EXPECT_EQ(m_rec.beeps, beep + 1);
        QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(etichetta->text(), u"Lung. 15/15"_s);
        EXPECT_EQ(m_rec.beeps, beep + 1) << "no beep when shorter";
        f->reject();
    });
    // An answer is queued for the question that closing after a change can raise.
    m_rec.answers = {1};
    (void)ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false);
}

TEST_F(FormInser, ModifyAndDeleteNeedTheElementLockAndViewTakesNone)
{
    // Multi-station mode with this machine as station 1. The element's lock is named with
    // NomeRisorsaArchivio from the archive and the element's internal code, and this process takes
    // it first to stand in for another station.
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    base::statoMultiutente().MaxUtenti = 4;
    base::statoMultiutente().MaxTentativiRete = 1;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    const QString risorsa = NomeRisorsaArchivio(u"RecArc"_s, AClienti7, m_arc->PE->CodiceInt);
    // Another station holds the element.
    ASSERT_TRUE(base::BloccaArchivio(risorsa));

    for (int modo : {ModoModifica, ModoCancella}) {
        SCOPED_TRACE(modo);
        m_rec.clear();
        // Answer 2 to the busy question gives up. Neither mode opens the editor, and exactly one
        // message, the busy notice, is recorded.
        m_rec.answers = {2};
        bool aperto = false;
        // The timer records whether any modal window appeared; processEvents after the call lets
        // it run if none did.
        QTimer::singleShot(0, [&aperto] { aperto = QApplication::activeModalWidget(); });
        EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, modo, false, false));
        QCoreApplication::processEvents();
        EXPECT_FALSE(aperto);
        ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u"|").toStdString();
        EXPECT_TRUE(m_rec.texts()[0].startsWith(u"L'Archivio Anagrafica risulta occupato"_s));
    }

    m_rec.clear();
    // Viewing takes no lock, so the held lock raises no question.
    quandoAperto([](TFormInser* f) { f->findChild<QPushButton*>(u"BitBtn1"_s)->click(); });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
    EXPECT_TRUE(m_rec.texts().isEmpty());

    // Once free, a modify takes the lock and gives it back when the editor closes.
    base::SbloccaArchivio(risorsa);
    // While the editor is open it holds the lock, so a second BloccaArchivio fails. After the
    // editor closes, the lock can be taken again.
    quandoAperto([risorsa](TFormInser* f) {
        EXPECT_FALSE(base::BloccaArchivio(risorsa)) << "held while the editor is open";
        f->findChild<QPushButton*>(u"BitBtn2"_s)->click();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_TRUE(base::BloccaArchivio(risorsa));
}

/// The fixture's recorder, running a step (another station acting) just before it answers
/// the first question whose text holds quando.
class PresenterConPasso : public base::RecordingPresenter {
public:
    // The step runs once, before the recorded answer, at the first question whose text contains
    // quando. It is moved out and cleared before it runs, so a question asked during the step does
    // not start it again.
    int ask(const QString& title, const QString& text, bool showAll, bool showCancel,
            bool* dontShowAgain) override
    {
        if (passo && text.contains(quando)) {
            const std::function<void()> p = std::move(passo);
            passo = nullptr;
            p();
        }
        return RecordingPresenter::ask(title, text, showAll, showCancel, dontShowAgain);
    }

    QString quando;
    std::function<void()> passo;
};

TEST_F(FormInser, Issue109_AModifyThatWaitedForAnotherStationEditsWhatThatStationSaved)
{
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    base::statoMultiutente().MaxUtenti = 4;
    base::statoMultiutente().MaxTentativiRete = 1;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    const QString risorsa = NomeRisorsaArchivio(u"RecArc"_s, AClienti7, m_arc->PE->CodiceInt);
    // The record as station 2 will save it: the same name with another town, province and
    // postcode.
    REC_254 diB;
    diB.s = testo({u"Rossi"_s, u"Lecco"_s, u"LC"_s, u"23900"_s, QString()});
    // Station 2 holds the element; asked to go on, it saves a new town and leaves.
    testsupport::HeldChild altra(
        [&] {
            // The child process becomes station 2 and takes the element's lock, then waits. When
            // released, it rewrites the element with diB and unlocks; if the rewrite fails it
            // exits with code 3.
            base::impostazioni().NumPostazione = 2;
            return base::BloccaArchivio(risorsa);
        },
        [&] {
            if (!RiscriviElemento(*m_arc, m_arc->PE, diB))
                ::_exit(3);
            base::SbloccaArchivio(risorsa);
        });
    ASSERT_TRUE(altra.ready());

    // At the busy question the presenter first releases station 2 and then answers Si. The retry
    // therefore finds the lock free, and the editor opens on the record as station 2 left it.
    PresenterConPasso domande;
    domande.quando = u"risulta occupato"_s;
    domande.passo = [&] { EXPECT_TRUE(altra.release()); };
    domande.answers = {base::RispostaSi};
    const base::ScopedPresenter guardia(&domande);
    QString citta;
    quandoAperto([&](TFormInser* f) {
        citta = cella(f, 1);
        digita(f, 0, u"Rossi S.p.A."_s);
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    ASSERT_EQ(domande.texts().size(), 1) << domande.texts().join(u'|').toStdString();
    EXPECT_TRUE(domande.texts()[0].startsWith(u"L'Archivio Anagrafica risulta occupato"_s));
    EXPECT_EQ(citta, u"Lecco"_s) << "the record as the other station left it";
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 1u);
    // Only the name typed here changes; the town, province and postcode are the ones station 2
    // saved.
    EXPECT_EQ(r[0].text.left(55),
              testo({u"Rossi S.p.A."_s, u"Lecco"_s, u"LC"_s, u"23900"_s, QString()}));
}

TEST_F(FormInser, Issue109_ARecordThatCouldNotBeReadIsNeitherEditedNorSaved)
{
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    base::statoMultiutente().MaxUtenti = 4;
    base::statoMultiutente().MaxTentativiRete = 1;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    const QString risorsa = NomeRisorsaArchivio(u"RecArc"_s, AClienti7, m_arc->PE->CodiceInt);
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1R"_s));
    // Station 2 keeps the archive open for itself; this one gives up waiting, and station 2
    // is gone by the time a save would come.
    testsupport::HeldChild altra([&] {
        base::impostazioni().NumPostazione = 2;
        return ApriArchivio(*m_arc, true, false);
    });
    ASSERT_TRUE(altra.ready());
    // At "Archivio occupato" the presenter kills station 2 and then answers No, so this station
    // stops waiting with the record still unread.
    PresenterConPasso domande;
    domande.quando = u"Archivio occupato"_s;
    domande.passo = [&] { altra.kill(); };
    domande.answers = {base::RispostaNo};
    const base::ScopedPresenter guardia(&domande);
    bool aperto = false;
    QTimer::singleShot(0, [&aperto] {
        auto* f = qobject_cast<TFormInser*>(QApplication::activeModalWidget());
        aperto = f;
        if (f)
            f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    // The call returns false without any editor opening. The record file stays as it was and the
    // element's lock is free again; these are checked once processEvents has given the timer its
    // run.
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    QCoreApplication::processEvents();
    EXPECT_FALSE(aperto) << "an unread record is not opened for editing";
    EXPECT_EQ(domande.texts(), QStringList{u"Archivio occupato, riprovare"_s});
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);
    EXPECT_TRUE(base::BloccaArchivio(risorsa)) << "the element's lock is given back";
}

TEST_F(FormInser, TableFieldsShowTheCommentAndOfferTheirTable)
{
    // DatiCampi counts fields from 1 while grid rows count from 0, so field 2 is the town on row
    // 1. Its table file holds value and comment lines in pairs, each ending in CRLF.
    m_arc->DatiCampi[2].EsisteTabOk = true;
    writeBytes(archivi(u"T_2.tab"_s), "COMO\r\nsede\r\n");
    quandoAperto([](TFormInser* f) {
        auto* tabella = f->findChild<QPushButton*>(u"Button_tab"_s);
        EXPECT_FALSE(tabella->isEnabled()) << "the first field has no table";
        griglia(f)->setCurrentCell(1, 2);
        EXPECT_TRUE(tabella->isEnabled());
        EXPECT_EQ(tabella->toolTip(), u"Visualizza tabella associata al campo \"Città\""_s);
        // The town's "Como" matches the table's "COMO" regardless of case, and the label shows the
        // comment after an arrow.
        EXPECT_EQ(f->findChild<QLabel*>(u"Label2_Tab"_s)->text(), u"Como    ---> sede"_s);
        // The name cell of a field that has a table ends in " #".
        EXPECT_TRUE(griglia(f)->item(1, 0)->text().endsWith(u" #"_s));
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
}

TEST_F(FormInser, Issue89_TheTableButtonSitsBesideTheCurrentRowOfAFieldWithATable)
{
    m_arc->DatiCampi[2].EsisteTabOk = true;
    // Field 4 is the postcode on row 3. No table file is written for it, yet the button still
    // appears beside it.
    m_arc->DatiCampi[4].EsisteTabOk = true;
    writeBytes(archivi(u"T_2.tab"_s), "COMO\r\nsede\r\n");
    quandoAperto([](TFormInser* f) {
        QTableWidget* g = griglia(f);
        QPushButton* tabella = w(f, u"Button_tab"_s);
        EXPECT_TRUE(tabella->isHidden()) << "the first field has no table";
        for (const int riga : {1, 3}) {
            SCOPED_TRACE(riga);
            g->setCurrentCell(riga, 2);
            ASSERT_FALSE(tabella->isHidden());
            const QRect r = g->visualRect(g->model()->index(riga, 2));
            EXPECT_EQ(tabella->parentWidget(), g->viewport());
            // The button lives in the grid's viewport, 2 units below the row's top, with its right
            // edge on the viewport's last column and its bottom no lower than the row's.
            EXPECT_EQ(tabella->y(), r.top() + 2);
            EXPECT_EQ(tabella->geometry().right(), g->viewport()->width() - 1);
            EXPECT_LE(tabella->geometry().bottom(), r.bottom());
        }
        g->setCurrentCell(2, 2);
        EXPECT_TRUE(tabella->isHidden());
        // Beside the town it is offered.
        g->setCurrentCell(1, 2);
        EXPECT_TRUE(tabella->isEnabled());
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
}

TEST_F(FormInser, AnUnknownTownOpensTheMunicipalityListAndThePickedRowFillsTheAddress)
{
    std::vector<RecordComune> record;
    // Three towns numbered from 1 in file order, each padded as in the first insert test.
    for (const QByteArray& riga : {QByteArray("COMO").leftJustified(90, ' ') + "CO22100N",
                                   QByteArray("LECCO").leftJustified(90, ' ') + "LC23900N",
                                   QByteArray("LEGNANO").leftJustified(90, ' ') + "MI20025N"})
        record.push_back({std::int32_t(record.size() + 1), 'N', riga.leftJustified(100, ' ')});
    writeBytes(base::cartelle().CartellaAltri + u"Cap2021.cap"_s, BytesRecordComuni(record, 106));
    m_arc->DAT.AggiornareCapOk = true;

    quandoAperto([](TFormInser* f) {
        bool elencati = false;
        quandoModale<ui::TFormAggCap>([&elencati](ui::TFormAggCap* lista) {
            elencati = true;
            auto* g = lista->findChild<QTableWidget*>(u"StringGrid1"_s);
            ASSERT_NE(g, nullptr);
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->item(r, 1) && g->item(r, 1)->text() == u"LEGNANO"_s)
                    g->setCurrentCell(r, 1);
            lista->findChild<QPushButton*>(u"Button_Ok"_s)->click();
        });
        // "Legn" opens the municipality list. Choosing the LEGNANO row and pressing Ok fills the
        // town, province and postcode, and moves the cursor to row 2.
        digita(f, 1, u"Legn"_s);
        EXPECT_TRUE(elencati) << "no single town matches: the list opens";
        EXPECT_EQ(cella(f, 1), u"LEGNANO"_s);
        EXPECT_EQ(cella(f, 2), u"MI"_s);
        EXPECT_EQ(cella(f, 3), u"20025"_s);
        EXPECT_EQ(griglia(f)->currentRow(), 2);
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
}

// Issue 109: OK, Enter or a double click on one of the list's spare rows took it as the town
// picked, and the editor then blanked the town, province and postcode.
TEST_F(FormInser, Issue109_ASpareRowOfTheMunicipalityListIsNoChoiceAndTheAddressStays)
{
    std::vector<RecordComune> record;
    for (const QByteArray& riga : {QByteArray("COMO").leftJustified(90, ' ') + "CO22100N",
                                   QByteArray("LECCO").leftJustified(90, ' ') + "LC23900N"})
        record.push_back({std::int32_t(record.size() + 1), 'N', riga.leftJustified(100, ' ')});
    writeBytes(base::cartelle().CartellaAltri + u"Cap2021.cap"_s, BytesRecordComuni(record, 106));
    m_arc->DAT.AggiornareCapOk = true;

    const struct {
        const char* nome;
        std::function<void(ui::TFormAggCap*, QTableWidget*)> conferma;
    } casi[] = {
        {"OK", [](ui::TFormAggCap* l,
                  QTableWidget*) { l->findChild<QPushButton*>(u"Button_Ok"_s)->click(); }},
        {"Enter", [](ui::TFormAggCap*, QTableWidget* g) { QTest::keyClick(g, Qt::Key_Return); }},
        {"double click",
         [](ui::TFormAggCap*, QTableWidget* g) {
             g->scrollToItem(g->currentItem());
             const QPoint punto = g->visualItemRect(g->currentItem()).center();
             QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        quandoAperto([&c](TFormInser* f) {
            bool restata = false;
            quandoModale<ui::TFormAggCap>([&c, &restata](ui::TFormAggCap* lista) {
                auto* g = lista->findChild<QTableWidget*>(u"StringGrid1"_s);
                ASSERT_NE(g, nullptr);
                // rowCount() - 5 lands after the two towns, on a row whose town cell is missing or
                // empty. The assertion confirms this before each way of confirming is tried.
                g->setCurrentCell(g->rowCount() - 5, 1);  // a spare row after the towns
                ASSERT_TRUE(g->item(g->currentRow(), 1) == nullptr ||
                            g->item(g->currentRow(), 1)->text().isEmpty());
                c.conferma(lista, g);
                restata = lista->isVisible();
                // Chiudi closes the list so that digita in the editor can return.
                lista->findChild<QPushButton*>(u"Button_Chiudi"_s)->click();
            });
            digita(f, 1, u"Legn"_s);
            EXPECT_TRUE(restata) << "the list stays open on a row without a town";
            // The typed text and the original province and postcode all stay.
            EXPECT_EQ(cella(f, 1), u"Legn"_s);
            EXPECT_EQ(cella(f, 2), u"CO"_s);
            EXPECT_EQ(cella(f, 3), u"22100"_s);
        });
        EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    }
}

TEST_F(FormInser, TheCopiedElementIsPastedIntoANewOneThroughTheExchangeFile)
{
    // The exchange folder is put under the temporary directory so that the clipboard file is
    // written there.
    base::cartelle().CartellaScambio = m_dir.path() + u"/Scambio/"_s;
    quandoAperto([](TFormInser* f) {
        EXPECT_FALSE(w(f, u"BitBtn_Incolla"_s)->isEnabled()) << "no file to paste yet";
        w(f, u"BitBtn_Copia"_s)->click();
        EXPECT_TRUE(w(f, u"BitBtn_Incolla"_s)->isEnabled());
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    // Copia writes each field on its own CRLF-ended line; the empty VAT number gives an empty
    // line.
    EXPECT_EQ(readBytes(FileAppuntiAnagrafica()),
              QByteArray("Rossi\r\nComo\r\nCO\r\n22100\r\n\r\n"));

    quandoAperto([](TFormInser* f) {
        // In view mode paste stays off even though the file now exists.
        EXPECT_FALSE(w(f, u"BitBtn_Incolla"_s)->isEnabled()) << "a view changes nothing";
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));

    // A new insert pastes the file's values; only the name is changed before saving.
    quandoAperto([](TFormInser* f) {
        w(f, u"BitBtn_Incolla"_s)->click();
        EXPECT_EQ(cella(f, 0), u"Rossi"_s);
        EXPECT_EQ(cella(f, 3), u"22100"_s);
        digita(f, 0, u"Rossi bis"_s);
        w(f, u"BitBtn1"_s)->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(ui::InserisciElemento(m_arc, false, false, nullptr, false, false));
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].text.left(55),
              testo({u"Rossi bis"_s, u"Como"_s, u"CO"_s, u"22100"_s, QString()}));
}

TEST_F(FormInser, APasteOfAShortOrOverlongFileFillsOnlyWhatFits)
{
    base::cartelle().CartellaScambio = m_dir.path() + u"/Scambio/"_s;
    QDir().mkpath(base::cartelle().CartellaScambio);
    // The file uses LF line ends and has only two lines. Both lines are read, and the first is
    // longer than the 20-character name field.
    writeBytes(FileAppuntiAnagrafica(), "Bianchi e figli con un nome lungo\nLodi");
    quandoAperto([](TFormInser* f) {
        w(f, u"BitBtn_Incolla"_s)->click();
        EXPECT_EQ(cella(f, 0), u"Bianchi e figli con "_s) << "cut to the field's length";
        EXPECT_EQ(cella(f, 1), u"Lodi"_s);
        EXPECT_EQ(cella(f, 2), u"CO"_s) << "fields past the file's end stay";
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, true));
}

TEST_F(FormInser, ViewWalksTheSelectedElementsAndCountsThoseLeft)
{
    m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}},
                          {{u"Rossi"_s}, {u"Verdi"_s}, {u"Bianchi"_s}});
    // ValidoSel marks an element as selected. ModificaElemento then walks the selected elements in
    // list order, and the label counts those still to come.
    for (ELEM* e = m_arc->PE; e; e = e->Psucc)
        e->ValidoSel = true;
    quandoAperto([](TFormInser* f) {
        auto* restano = w<QLabel>(f, u"Label1"_s);
        const std::vector<std::pair<QString, QString>> attesi{
            {u"Rossi"_s, u"Restano 2"_s}, {u"Verdi"_s, u"Restano 1"_s}, {u"Bianchi"_s, QString()}};
        for (const auto& [nome, etichetta] : attesi) {
            SCOPED_TRACE(nome.toStdString());
            EXPECT_EQ(cella(f, 0), nome);
            EXPECT_EQ(restano->text(), etichetta);
            // The next button is shown exactly while elements remain. Ok on the last element
            // closes the editor, and a view returns false.
            EXPECT_EQ(w(f, u"BitBtn_Succ"_s)->isVisibleTo(f), !etichetta.isEmpty());
            w(f, u"BitBtn1"_s)->click();
        }
        EXPECT_FALSE(f->isVisible()) << "Ok on the last one closes";
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
}

TEST_F(FormInser, ModifySavesAndMovesOnToTheNextSelectedElementWithItsLock)
{
    m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}}, {{u"Rossi"_s}, {u"Verdi"_s}});
    for (ELEM* e = m_arc->PE; e; e = e->Psucc)
        e->ValidoSel = true;
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1;
    base::statoMultiutente().MaxUtenti = 4;
    base::statoMultiutente().MaxTentativiRete = 1;
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    // Resource names for elements 1 and 2. After the first save the lock moves to the second
    // element and the first becomes free. Closing the editor frees the second as well.
    const QString primo = NomeRisorsaArchivio(u"RecArc"_s, AClienti7, 1);
    const QString secondo = NomeRisorsaArchivio(u"RecArc"_s, AClienti7, 2);
    quandoAperto([&](TFormInser* f) {
        digita(f, 0, u"Rossi srl"_s);
        w(f, u"BitBtn1"_s)->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(cella(f, 0), u"Verdi"_s);
        EXPECT_FALSE(base::BloccaArchivio(secondo)) << "the shown element is held";
        EXPECT_TRUE(base::BloccaArchivio(primo)) << "the one left is free";
        base::SbloccaArchivio(primo);
        w(f, u"BitBtn1"_s)->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_TRUE(base::BloccaArchivio(secondo));
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text.left(20), testo({u"Rossi srl"_s}));
}

TEST_F(FormInser, DeleteTakesOneOrAllOfTheSelectedElements)
{
    struct Caso {
        bool tutti;
        QString domanda;
        std::vector<char> stati;
    };
    const std::vector<Caso> casi{
        {false, u"Confermi la cancellazione di Cliente \"Rossi\""_s, {'A', 'R', 'R'}},
        {true, u"Confermi la cancellazione di 3 Clienti"_s, {'A', 'A', 'A'}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tutti);
        m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}},
                              {{u"Rossi"_s}, {u"Verdi"_s}, {u"Bianchi"_s}});
        for (ELEM* e = m_arc->PE; e; e = e->Psucc)
            e->ValidoSel = true;
        // Each case rebuilds a three-element archive with every element selected, and answer 1
        // confirms. Deleting one marks only the first record 'A' and moves on to the next selected
        // element, with 1 left. Deleting all asks one question naming the count and marks every
        // record 'A'.
        m_rec.clear();
        m_rec.answers = {1};
        quandoAperto([&c](TFormInser* f) {
            auto* tutti = w<QCheckBox>(f, u"CheckBox3"_s);
            EXPECT_TRUE(tutti->isVisibleTo(f));
            EXPECT_EQ(tutti->text(), u"Cancella tutti (3)"_s);
            tutti->setChecked(c.tutti);
            w(f, u"BitBtn1"_s)->click();
            EXPECT_EQ(f->isVisible(), !c.tutti);
            if (!c.tutti) {
                EXPECT_EQ(cella(f, 0), u"Verdi"_s) << "the next selected one is shown";
                EXPECT_EQ(w<QLabel>(f, u"Label1"_s)->text(), u"Restano 1"_s);
            }
        });
        EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoCancella, false, false));
        EXPECT_EQ(m_rec.texts(), QStringList{c.domanda});
        const std::vector<ArchiveRecord> r = recordFile();
        ASSERT_EQ(r.size(), 3u);
        for (std::size_t i = 0; i < r.size(); ++i)
            EXPECT_EQ(r[i].status, c.stati[i]) << i;
        // The editor's options carry over from one opening to the next, so the "Cancella tutti"
        // tick is cleared before the following case.
        statoInser().opzioni = {};
    }
}

TEST_F(FormInser, ConsecutiveInsertsUpdateOnlyTheCode)
{
    m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}, {"Codice", 5, 8}},
                          {{u"Rossi"_s, u"00001"_s}});
    // Automatic codes for the 5-character code field, which starts at offset 20 after the
    // 20-character name.
    m_arc->DAT.InserCodAutoOk = true;
    m_arc->DAT.NUMC_CODICE_AUT = 2;
    m_arc->DAT.LUNG_CODICE_AUT = 5;
    quandoAperto([](TFormInser* f) {
        auto* insN = w<QCheckBox>(f, u"CheckBox_InsN"_s);
        EXPECT_TRUE(insN->isVisibleTo(f));
        EXPECT_EQ(insN->text(), u"Clienti consecutivi"_s);
        insN->setChecked(true);
        w<QSpinBox>(f, u"SpinEdit_InsN"_s)->setValue(1);
        EXPECT_FALSE(w<QCheckBox>(f, u"Label_RipCod"_s)->isVisibleTo(f)) << "a count of 1";
        w<QSpinBox>(f, u"SpinEdit_InsN"_s)->setValue(3);
        auto* ripeti = w<QCheckBox>(f, u"Label_RipCod"_s);
        EXPECT_TRUE(ripeti->isVisibleTo(f));
        EXPECT_EQ(ripeti->text(), u"Aggiungi nel Nome"_s);
        EXPECT_FALSE(w<QCheckBox>(f, u"CheckBox_Bar"_s)->isVisibleTo(f));
        ripeti->setChecked(true);
        w<QCheckBox>(f, u"CheckBox_Cod"_s)->setChecked(true);
        // Ticking CheckBox2 hides the consecutive option; it is unticked again before the save so
        // that the option applies.
        w<QCheckBox>(f, u"CheckBox2"_s)->setChecked(true);
        EXPECT_FALSE(insN->isVisibleTo(f)) << "not with \"Azzera dopo l'inserimento\"";
        w<QCheckBox>(f, u"CheckBox2"_s)->setChecked(false);
        digita(f, 0, u"Filiale"_s);
        w(f, u"BitBtn1"_s)->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(ui::InserisciElemento(m_arc, false, false, nullptr, false, false));
    const std::vector<ArchiveRecord> r = recordFile();
    // Three consecutive inserts add three records after the first. Each takes the next code from 2
    // upward, and with "Aggiungi nel Nome" that code is also added to the typed name after a
    // space. For example, the first insert gets code 00002 at offset 20 and the name followed by "
    // 00002".
    ASSERT_EQ(r.size(), 4u);
    int precedente = 1;
    for (std::size_t i = 1; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        const QString codice = QString::fromLatin1(r[i].text.mid(20, 5));
        EXPECT_EQ(codice.toInt(), precedente + 1);
        precedente = codice.toInt();
        EXPECT_EQ(r[i].text.left(25), testo({u"Filiale "_s + codice, codice}));
    }
}

TEST_F(FormInser, ThePercentageBarShowsItsFieldAndTheOneItsHelpNames)
{
    m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}, {"Avanzamento", 6, 0, 1}},
                          {{u"Rossi"_s, u"74,6"_s}});
    // CampoBarra100 names field 2 as the percentage, and its 74,6 is rounded to 75 for both the
    // label and the bar. The "[1]" in the field's help names field 1, whose name and value follow
    // in brackets.
    m_arc->DAT.CampoBarra100_Ok = true;
    m_arc->DAT.CampoBarra100 = 2;
    m_arc->DatiCampi[2].LHELP = u"Percentuale [1]"_s;
    quandoAperto([](TFormInser* f) {
        EXPECT_TRUE(w<QWidget>(f, u"Panel_Bar"_s)->isVisibleTo(f));
        EXPECT_EQ(w<QLabel>(f, u"Label_Bar"_s)->text(),
                  u"Avanzamento : 75 %   (Ragione Sociale=Rossi)"_s);
        EXPECT_EQ(w<QProgressBar>(f, u"Panel_BarPerc"_s)->value(), 75);
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));

    // When inserting there is no element yet, so the panel stays hidden.
    quandoAperto([](TFormInser* f) {
        EXPECT_FALSE(w<QWidget>(f, u"Panel_Bar"_s)->isVisibleTo(f)) << "no element yet";
    });
    EXPECT_FALSE(ui::InserisciElemento(m_arc, false, false, nullptr, false, false));
}

TEST_F(FormInser, Issue109_ThePercentageBarShowsItsTextOnlyWhereItFits)
{
    struct Caso {
        const char* valore;
        int larghezza;  // of the bar's frame
        bool testo;
    };
    // "75 %" is 4 characters, 24 pixels: shown once the filled part is wider.
    const std::vector<Caso> casi{{"75", 200, true}, {"3", 200, false},  {"75", 32, false},
                                 {"75", 33, true},  {"100", 200, true}, {"10", 200, false}};
    // 75% of a 32-wide frame is 24, not wider than the text, so the text is hidden; of 33 it is
    // 24.75, so it shows. On a 200-wide frame, 3% gives 6 and 10% gives 20, both too narrow, while
    // 75% and 100% fit.
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.valore) + " " + std::to_string(c.larghezza));
        m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}, {"Avanzamento", 6, 0, 1}},
                              {{u"Rossi"_s, QString::fromLatin1(c.valore)}});
        m_arc->DAT.CampoBarra100_Ok = true;
        m_arc->DAT.CampoBarra100 = 2;
        bool visibile = !c.testo;
        quandoAperto([&](TFormInser* f) {
            auto* barra = w<QProgressBar>(f, u"Panel_BarPerc"_s);
            // processEvents lets the bar react to its new width before isTextVisible is read.
            barra->setFixedWidth(c.larghezza);
            QCoreApplication::processEvents();
            visibile = barra->isTextVisible();
        });
        EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
        EXPECT_EQ(visibile, c.testo);
    }
}

TEST_F(FormInser, TheHelpPanelShowsTheFieldsTablesAndHelpFile)
{
    m_arc->DatiCampi[2].EsisteTabOk = true;
    m_arc->DatiCampi[2].NFINF = u"aiuto_citta"_s;
    writeBytes(archivi(u"T_2.tab"_s), "COMO\r\nsede\r\n");
    // The second table's file name adds "__1_" and the archive number to the field's table name.
    writeBytes(archivi(u"T_2__1_"_s + QString::number(m_arc->NUMARCH) + u".tab"_s),
               "LECCO\r\nfiliale\r\n");
    QDir().mkpath(QFileInfo(base::PercorsoHelp(u"x"_s)).path());
    // Help files are RTF, and the escape \'e0 comes out as à in the panel's plain text.
    writeBytes(base::PercorsoHelp(u"aiuto_citta.rtf"_s), "{\\rtf1 Scrivere la citt\\'e0}");
    writeBytes(base::PercorsoHelp(u"C_RagioneSociale.rtf"_s), "{\\rtf1 Il nome}");
    quandoAperto([](TFormInser* f) {
        auto* pannello = w<QTextEdit>(f, u"RichEdit_help"_s);
        // With the data view chosen, the panel shows the cell's value. The second group of buttons
        // switches between the first table, the second table and the value again.
        w<QRadioButton>(f, u"RadioGroup_Help_dato"_s)->click();
        griglia(f)->setCurrentCell(1, 2);
        EXPECT_EQ(pannello->toPlainText(), u"Como"_s);
        struct Vista {
            QString pulsante;
            QString testo;
        };
        for (const Vista& v : std::vector<Vista>{{u"RadioGroup1_1"_s, u"COMO\nsede"_s},
                                                 {u"RadioGroup1_2"_s, u"LECCO\nfiliale"_s},
                                                 {u"RadioGroup1_0"_s, u"Como"_s}}) {
            SCOPED_TRACE(v.pulsante.toStdString());
            w<QRadioButton>(f, v.pulsante)->click();
            EXPECT_EQ(pannello->toPlainText(), v.testo);
        }
        // The help view shows the help file that NFINF names for the field. A field without one
        // falls back to "C_" followed by its name without spaces. With neither file present the
        // panel is empty.
        w<QRadioButton>(f, u"RadioGroup_Help_help"_s)->click();
        EXPECT_EQ(pannello->toPlainText(), u"Scrivere la città"_s);
        EXPECT_EQ(w<QLabel>(f, u"Label2_Tab"_s)->text(), u"Como    ---> sede"_s);
        griglia(f)->setCurrentCell(0, 2);
        EXPECT_EQ(pannello->toPlainText(), u"Il nome"_s) << "the standard name's help";
        griglia(f)->setCurrentCell(2, 2);
        EXPECT_EQ(pannello->toPlainText(), QString()) << "no help file";
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
}

TEST_F(FormInser, OptionsAreKeptInTheSettingsFileAndTheInsertMessageCanBeTurnedOff)
{
    // The recorder ticks "don't show again" on the messages it answers.
    m_rec.tickDontShowAgain = true;
    // inserisci first checks CheckBox1 against the tick left by the last session. When spunta is
    // true, it ticks the box and clears the protection box so that saving is allowed.
    const auto inserisci = [this](const QString& nome, bool spunta) {
        quandoAperto([nome, spunta](TFormInser* f) {
            auto* segnala = w<QCheckBox>(f, u"CheckBox1"_s);
            EXPECT_EQ(segnala->isChecked(), !spunta) << "the tick of the last time";
            if (spunta) {
                segnala->setChecked(true);
                w<QCheckBox>(f, u"CheckBox_sav"_s)->setChecked(false);
            }
            digita(f, 0, nome);
            w(f, u"BitBtn1"_s)->click();
        });
        EXPECT_TRUE(ui::InserisciElemento(m_arc, false, false, nullptr, false, false));
    };
    inserisci(u"Verdi"_s, true);
    EXPECT_TRUE(m_rec.texts().contains(u"Inserimento effettuato"_s))
        << m_rec.texts().join(u"|").toStdString();
    EXPECT_TRUE(QFileInfo::exists(FileOpzioniInser()));

    // The program starts again: the options come back from the file.
    statoInser().opzioni = {};
    statoInser().opzioniLette = false;
    m_rec.clear();
    inserisci(u"Neri"_s, false);
    EXPECT_FALSE(m_rec.texts().contains(u"Inserimento effettuato"_s)) << "turned off";
    // Three records: the original one and the two inserts.
    EXPECT_EQ(recordFile().size(), 3u);
}

TEST_F(FormInser, TheSearchDialogsNewButtonInsertsAndChoosesTheNewElement)
{
    // The search dialog's new button opens the insert editor. Saving closes both windows, and the
    // search returns true with the new element current and as the only one selected.
    quandoModale<ui::TFormRicer>([](ui::TFormRicer* r) {
        auto* nuovo = r->findChild<QPushButton*>(u"SpeedButton3"_s);
        ASSERT_FALSE(nuovo->isHidden());
        EXPECT_EQ(nuovo->toolTip(), u"Inserisci un nuovo Cliente"_s);
        quandoModale<TFormInser>([](TFormInser* f) {
            EXPECT_TRUE(f->windowTitle().endsWith(u"Inserisci Cliente"_s));
            digita(f, 0, u"Verdi"_s);
            f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
            if (f->isVisible()) {
                ADD_FAILURE() << "the editor stayed open";
                f->reject();
            }
        });
        nuovo->click();
        if (r->isVisible()) {
            ADD_FAILURE() << "the search dialog stayed open";
            r->reject();
        }
    });
    EXPECT_TRUE(ui::RicercaElemento(m_arc, u"Clienti"_s, false, false, false, false, true, false));
    ASSERT_EQ(ContaElementi(m_arc->PE), 2);
    EXPECT_EQ(m_arc->PElemtr, UltimoElemento(m_arc->PE));
    EXPECT_EQ(ContaSelezionati(m_arc->PE), 1);
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].text.left(20), testo({u"Verdi"_s}).left(20));
}

TEST_F(FormInser, TheSearchDialogsModifyButtonEditsTheCurrentRowsElement)
{
    // Show-all lists both elements, and modifying row 1 edits the second one. The search stays
    // open with that row redrawn, and is then rejected, so RicercaElemento returns false.
    m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}}, {{u"Rossi"_s}, {u"Verdi"_s}});
    quandoModale<ui::TFormRicer>([](ui::TFormRicer* r) {
        r->findChild<QPushButton*>(u"BitBtn_VisTutti"_s)->click();
        auto* tabella = r->findChild<QTableWidget*>(u"DrawGrid1"_s);
        ASSERT_EQ(tabella->rowCount(), 2);
        tabella->setCurrentCell(1, 2);
        quandoModale<TFormInser>([](TFormInser* f) {
            EXPECT_TRUE(f->windowTitle().endsWith(u"Modifica Cliente"_s));
            EXPECT_EQ(cella(f, 0), u"Verdi"_s);
            digita(f, 0, u"Verdi srl"_s);
            f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
            if (f->isVisible()) {
                ADD_FAILURE() << "the editor stayed open";
                f->reject();
            }
        });
        r->findChild<QPushButton*>(u"SpeedButton_Modifica"_s)->click();
        EXPECT_TRUE(r->isVisible()) << "the search goes on after the editor";
        EXPECT_EQ(tabella->item(1, 2)->text(), u"Verdi srl"_s);
        r->reject();
    });
    EXPECT_FALSE(ui::RicercaElemento(m_arc, u"Clienti"_s, true, false, false, false, false, false));
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text.left(20), testo({u"Rossi"_s}));
    EXPECT_EQ(r[1].text.left(20), testo({u"Verdi srl"_s}));
}

TEST_F(FormInser, APhotoLoadedOnceIsSavedForEveryRemainingSelectedElement)
{
    m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}},
                          {{u"Rossi"_s}, {u"Verdi"_s}, {u"Bianchi"_s}, {u"Neri"_s}});
    m_arc->DAT.GestFotoOk = true;
    m_arc->DAT.VisFotoInsOk = false;
    // Only elements 2 to 4 are selected and the walk starts at the second, so the first element
    // must end up with no photo.
    ELEM* secondo = m_arc->PE->Psucc;
    for (ELEM* e = secondo; e; e = e->Psucc)
        e->ValidoSel = true;
    const QString sorgente = m_dir.path() + u"/scelta.jpg"_s;
    QImage verde(40, 30, QImage::Format_RGB32);
    verde.fill(Qt::green);
    ASSERT_TRUE(verde.save(sorgente, "JPG"));

    quandoAperto([&sorgente](TFormInser* f) {
        auto* auto_ = w<QCheckBox>(f, u"CheckBox_CaricaFotoAuto"_s);
        // The box sits on the photo page, which need not be the page shown.
        ASSERT_FALSE(auto_->isHidden());
        auto_->setChecked(true);
        quandoModale<QFileDialog>([&sorgente](QFileDialog* d) {
            d->selectFile(sorgente);
            static_cast<QDialog*>(d)->accept();
        });
        w(f, u"Button_CaricaFoto"_s)->click();
        // Each save moves on with the same picture loaded. The auto-load box stays shown and
        // ticked while further elements remain, and is hidden and unticked on the last one.
        const std::vector<std::pair<QString, bool>> attesi{
            {u"Verdi"_s, true}, {u"Bianchi"_s, true}, {u"Neri"_s, false}};
        for (const auto& [nome, ancora] : attesi) {
            SCOPED_TRACE(nome.toStdString());
            EXPECT_EQ(cella(f, 0), nome);
            EXPECT_FALSE(w<QLabel>(f, u"Image1"_s)->pixmap().isNull());
            EXPECT_EQ(!auto_->isHidden(), ancora);
            EXPECT_EQ(auto_->isChecked(), ancora);
            w(f, u"BitBtn1"_s)->click();
        }
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, secondo, ModoModifica, false, false));
    EXPECT_FALSE(QFileInfo::exists(NomeFileFoto(*m_arc, m_arc->PE, false)));
    for (ELEM* e = secondo; e; e = e->Psucc) {
        const QImage letta(NomeFileFoto(*m_arc, e, false), "JPG");
        // Each of the three selected elements gets a 40 × 30 JPEG.
        EXPECT_EQ(letta.size(), QSize(40, 30)) << e->CodiceInt;
    }
}

TEST_F(FormInser, Issue89_ThePhotoPageOpensFirstOnceTheUserAsksItAlsoAfterARestart)
{
    m_arc->DAT.GestFotoOk = true;
    // The page shown at opening, then every page's caption (the help page's follows the choice).
    const auto apri = [this](bool spunta) {
        QStringList pagine;
        quandoAperto([&pagine, spunta](TFormInser* f) {
            auto* schede = w<QTabWidget>(f, u"PageControl2"_s);
            for (int i = 0; i < schede->count(); ++i)
                pagine << schede->tabText(i);
            pagine.prepend(schede->tabText(schede->currentIndex()));
            if (auto* prima = f->findChild<QCheckBox*>(u"CheckBox_FotoPrima"_s))
                prima->setChecked(spunta);
        });
        (void)ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false);
        return pagine;
    };
    // The first entry of each list is the page open at start. The choice shows only at a later
    // opening: the tick made in the first call appears after the reload, and the untick made in
    // the fourth call shows in the fifth.
    const QStringList aiuto{u"Help"_s, u"Help"_s, u"Foto"_s};
    const QStringList foto{u"Foto"_s, u"Help"_s, u"Foto"_s};
    EXPECT_EQ(apri(true), aiuto) << "the help page until the user asks";
    // The program starts again: the choice comes back from the settings file.
    statoInser().opzioni = {};
    statoInser().opzioniLette = false;
    EXPECT_EQ(apri(true), foto);
    m_arc->DAT.GestFotoOk = false;
    EXPECT_EQ(apri(true), (QStringList{u"Help"_s, u"Help"_s})) << "no photos, no photo page";
    m_arc->DAT.GestFotoOk = true;
    EXPECT_EQ(apri(false), foto);
    EXPECT_EQ(apri(false), aiuto);
}

TEST_F(FormInser, Issue89_ThePhotoTheFolderPathFieldNamesIsLoadedAndSavedAsTheElementsPhoto)
{
    const QString cartella = m_dir.path() + u"/Foto"_s;
    QDir().mkpath(cartella);
    QImage blu(40, 30, QImage::Format_RGB32);
    blu.fill(Qt::blue);
    ASSERT_TRUE(blu.save(cartella + u"/rossi.png"_s, "PNG"));
    // The field names the file in another case; the second element's file does not exist.
    m_arc = &creaArchivio(
        AClienti7, {{"Ragione Sociale", 20, 1}, {"Percorso", 120, 60}},
        {{u"Rossi"_s, cartella + u"/ROSSI.PNG"_s}, {u"Verdi"_s, cartella + u"/verdi.png"_s}});
    m_arc->DAT.GestFotoOk = true;
    m_arc->DAT.VisFotoInsOk = true;
    // NcPrcCrt names the path field, the one created with 60.
    m_arc->DAT.NcPrcCrt = 60;

    quandoAperto([](TFormInser* f) {
        EXPECT_TRUE(w(f, u"Button_Poly"_s)->isHidden()) << "no file at that path";
    });
    (void)ui::ModificaElemento(m_arc, m_arc->PE->Psucc, ModoModifica, false, false);

    // The first element's path differs from the file's name only in case and still finds it. The
    // click loads the picture, and saving writes it as the element's JPEG photo.
    quandoAperto([](TFormInser* f) {
        QPushButton* poly = w(f, u"Button_Poly"_s);
        ASSERT_FALSE(poly->isHidden());
        EXPECT_TRUE(w<QLabel>(f, u"Image1"_s)->pixmap().isNull());
        poly->click();
        EXPECT_FALSE(w<QLabel>(f, u"Image1"_s)->pixmap().isNull());
        w(f, u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    const QImage letta(NomeFileFoto(*m_arc, m_arc->PE, false), "JPG");
    EXPECT_EQ(letta.size(), QSize(40, 30));
    EXPECT_FALSE(QFileInfo::exists(NomeFileFoto(*m_arc, m_arc->PE->Psucc, false)));

    // Without photos managed the button is never offered.
    m_arc->DAT.GestFotoOk = false;
    quandoAperto([](TFormInser* f) { EXPECT_TRUE(w(f, u"Button_Poly"_s)->isHidden()); });
    (void)ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false);
}

TEST_F(FormInser, TheNewCodeCommandPutsTheFirstFreeCodeIntoTheCodeField)
{
    m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}, {"Codice", 5, 8}},
                          {{u"Rossi"_s, u"00001"_s}, {u"Verdi"_s, u"00002"_s}});
    m_arc->DAT.InserCodAutoOk = true;
    m_arc->DAT.NUMC_CODICE_AUT = 2;
    m_arc->DAT.LUNG_CODICE_AUT = 5;
    quandoAperto([](TFormInser* f) {
        auto* codice = w(f, u"BitBtn_CodAut"_s);
        ASSERT_TRUE(codice->isVisibleTo(f));
        EXPECT_EQ(codice->toolTip(), u"Assegna il primo codice disponibile al campo \"Codice\""_s);
        EXPECT_FALSE(w(f, u"BitBtn_CodFis"_s)->isVisibleTo(f)) << "no fiscal-code field";
        EXPECT_EQ(cella(f, 1), u"00001"_s);
        codice->click();
        // With 00001 and 00002 taken, the first free code is 00003. The rewritten record holds it
        // at offset 20.
        EXPECT_EQ(cella(f, 1), u"00003"_s);
        w(f, u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(recordFile().front().text.left(25), testo({u"Rossi"_s, u"00003"_s}));

    quandoAperto([](TFormInser* f) {
        EXPECT_FALSE(w(f, u"BitBtn_CodAut"_s)->isVisibleTo(f)) << "nothing to change";
        f->reject();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
}

TEST_F(FormInser, Issue84_TheFiscalCodeCommandWorksTheCodeOutWithTheTownsCode)
{
    m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 30, 1}, {"Codice Fiscale", 16, 10}},
                          {{u"Rossi Mario"_s, QString()}});
    // The towns' codes, in the table's own file named in another case.
    std::vector<RecordComune> comuni{
        {1, 'N', QByteArray("MILANO").leftJustified(40, ' ') + "MIF205 N"},
        {2, 'N', QByteArray("ROMA").leftJustified(40, ' ') + "RMH501 N"}};
    for (RecordComune& r : comuni)
        r.testo = r.testo.leftJustified(50, ' ');
    // Each town record is a 40-character name followed by its code data, padded to 50 bytes and
    // written with a record size of 56.
    writeBytes(base::cartelle().CartellaAltri + u"capcf02.CAP"_s, BytesRecordComuni(comuni, 56));
    QString proposto;
    QString calcolato;
    quandoAperto([&](TFormInser* f) {
        // For a customer, BitBtn_CodFis computes the fiscal code, and the menu action
        // CodiceCalcolato1 offers the same command with the same tooltip.
        auto* fiscale = w(f, u"BitBtn_CodFis"_s);
        ASSERT_TRUE(fiscale->isVisibleTo(f));
        EXPECT_TRUE(fiscale->isEnabled());
        EXPECT_EQ(fiscale->toolTip(), u"Consente di calcolare il codice fiscale"_s);
        auto* voce = f->findChild<QAction*>(u"CodiceCalcolato1"_s);
        ASSERT_TRUE(voce && voce->isVisible() && voce->isEnabled());
        EXPECT_EQ(voce->toolTip(), u"Consente di calcolare il codice fiscale"_s);
        quandoModale<ui::TFormCodFis>([&](ui::TFormCodFis* d) {
            const auto edit = [d](const char* nome) {
                return d->findChild<QLineEdit*>(QString::fromLatin1(nome));
            };
            // The dialog proposes a surname and a given name taken from the company name, split at
            // its space.
            proposto = edit("Edit_Cognome")->text() + u'|' + edit("Edit_Nome")->text();
            d->findChild<QDateEdit*>(u"DateEdit_Nascita"_s)->setDate(QDate(1980, 1, 1));
            QTest::keyClicks(edit("Edit_Comune"), u"Roma"_s);
            // Looking up the typed town fills the town's code from the file. Riporta then copies
            // the computed code into the editor's field.
            d->findChild<QPushButton*>(u"Button_Comune"_s)->click();
            EXPECT_EQ(edit("Edit_CodCom")->text(), u"H501"_s);
            calcolato = d->findChild<QLabel*>(u"Label_CodFis"_s)->text();
            d->findChild<QPushButton*>(u"BitBtn_Riporta"_s)->click();
        });
        fiscale->click();
        EXPECT_EQ(cella(f, 1), u"RSSMRA80A01H501U"_s);
        w(f, u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(proposto, u"Rossi|Mario"_s);
    EXPECT_EQ(calcolato, u"RSSMRA80A01H501U"_s);
    EXPECT_EQ(recordFile().front().text.left(46), testo({u"Rossi Mario"_s, u"RSSMRA80A01H501U"_s}));
    // Nothing is reported along the way, and the 30 + 16 = 46 bytes saved hold the name and the
    // code.
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();

    // Viewing changes nothing: no command.
    quandoAperto([](TFormInser* f) {
        EXPECT_FALSE(w(f, u"BitBtn_CodFis"_s)->isVisibleTo(f));
        f->reject();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
}

TEST_F(FormInser, Issue84_ThePriceTableOfAnArticleIsEditedAsAGridOfQuantitiesAndPrices)
{
    m_arc = &creaArchivio(AArticoli78,
                          {{"Codice", 6, 1}, {"Descrizione", 20, 3}, {"Tabella Prezzi", 30, 72}},
                          {{u"A1"_s, u"Vite"_s, u"10|2,50|100|2|"_s}});
    // The price-table field is the third field, named by iNcTabPrz = 3. It stores quantity|price
    // pairs, each value followed by '|', and the dialog shows one pair per row.
    m_arc->DAT.iNcTabPrz = 3;
    std::vector<QStringList> mostrate;
    QStringList errori;
    quandoAperto([&](TFormInser* f) {
        auto* griglia = f->findChild<QAction*>(u"VisualizzaGriglia1"_s);
        ASSERT_TRUE(griglia && griglia->isVisible() && griglia->isEnabled());
        EXPECT_EQ(griglia->toolTip(), u"Visualizza la Tabella Prezzi x Quantità"_s);
        EXPECT_FALSE(f->findChild<QAction*>(u"VisualizzaVuoti1"_s)->isVisible());
        quandoModale<ui::TFormTabPrezzi>([&](ui::TFormTabPrezzi* d) {
            auto* t = d->findChild<QTableWidget*>(u"StringGrid_Prz"_s);
            EXPECT_EQ(d->windowTitle(), u"Tabella Prezzi x Quantità"_s);
            mostrate.push_back({t->item(0, 0)->text(), t->item(0, 1)->text(), t->item(1, 0)->text(),
                                t->item(1, 1)->text()});
            // A price that is no number is refused and the window stays.
            t->setItem(2, 0, new QTableWidgetItem(u"1000"_s));
            t->setItem(2, 1, new QTableWidgetItem(u"caro"_s));
            d->findChild<QPushButton*>(u"BitBtn_Ok"_s)->click();
            errori = m_rec.texts();
            EXPECT_TRUE(d->isVisible());
            t->item(2, 1)->setText(u"1,8"_s);
            d->findChild<QPushButton*>(u"BitBtn_Ok"_s)->click();
        });
        griglia->trigger();
        // The new pair is added as typed, "1,8" and not reformatted, which makes 23 characters;
        // they fit the field's 30 at offset 26.
        EXPECT_EQ(cella(f, 2), u"10|2,50|100|2|1000|1,8|"_s);
        w(f, u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    ASSERT_EQ(mostrate.size(), 1u);
    EXPECT_EQ(mostrate[0], (QStringList{u"10"_s, u"2,50"_s, u"100"_s, u"2"_s}));
    EXPECT_EQ(errori, QStringList{u"Errore: Valore numerico errato (caro)"_s});
    EXPECT_EQ(recordFile().front().text.mid(26, 30),
              QByteArray("10|2,50|100|2|1000|1,8|").leftJustified(30, ' '));

    // A table longer than its field is refused and the window stays.
    m_rec.clear();
    quandoAperto([&](TFormInser* f) {
        quandoModale<ui::TFormTabPrezzi>([&](ui::TFormTabPrezzi* d) {
            auto* t = d->findChild<QTableWidget*>(u"StringGrid_Prz"_s);
            // Adding "10000|1,75|" brings the text to 23 + 11 = 34 characters, over the field's
            // 30. Ok is refused, and Annulla leaves the cell unchanged.
            t->setItem(3, 0, new QTableWidgetItem(u"10000"_s));
            t->setItem(3, 1, new QTableWidgetItem(u"1,75"_s));
            d->findChild<QPushButton*>(u"BitBtn_Ok"_s)->click();
            EXPECT_TRUE(d->isVisible());
            d->findChild<QPushButton*>(u"BitBtn_Annulla"_s)->click();
        });
        f->findChild<QAction*>(u"VisualizzaGriglia1"_s)->trigger();
        EXPECT_EQ(cella(f, 2), u"10|2,50|100|2|1000|1,8|"_s);
        f->reject();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"Errore: La tabella non entra nel campo \"Tabella Prezzi\" "
                          u"(34 caratteri su 30)"_s});

    // Viewing shows it read only.
    bool solaLettura = false;
    quandoAperto([&](TFormInser* f) {
        quandoModale<ui::TFormTabPrezzi>([&](ui::TFormTabPrezzi* d) {
            auto* t = d->findChild<QTableWidget*>(u"StringGrid_Prz"_s);
            solaLettura = t->editTriggers() == QAbstractItemView::NoEditTriggers &&
                          !d->findChild<QPushButton*>(u"BitBtn_Ok"_s);
            d->findChild<QPushButton*>(u"BitBtn_Chiudi"_s)->click();
        });
        f->findChild<QAction*>(u"VisualizzaGriglia1"_s)->trigger();
        f->reject();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
    EXPECT_TRUE(solaLettura);
}

TEST_F(FormInser, Issue84_TheMenuRepeatsTheSaveAndNotesAndUpdatesTheFieldsTable)
{
    m_arc->DAT.AggiornareTabOk = true;
    writeBytes(archivi(u"t_1.TAB"_s), "VERDI\r\n\r\n");
    quandoAperto([this](TFormInser* f) {
        auto* salva = f->findChild<QAction*>(u"Salva1"_s);
        ASSERT_TRUE(salva);
        EXPECT_EQ(salva->text(), u"&Salva"_s);
        EXPECT_EQ(salva->toolTip(), u"Salva le modifiche. Tasto rapido F2"_s);
        auto* note = f->findChild<QAction*>(u"VisualizzaNote1"_s);
        ASSERT_TRUE(note && note->isVisible() && note->isEnabled());
        EXPECT_EQ(note->text(), u"Visualizza Note"_s);
        EXPECT_EQ(note->toolTip(), u"Visualizza Annotazioni"_s);
        EXPECT_FALSE(f->findChild<QAction*>(u"VisualizzaGriglia1"_s)->isVisible());
        auto* aggiorna = f->findChild<QAction*>(u"AggiornaTabella1"_s);
        ASSERT_TRUE(aggiorna && aggiorna->isVisible());
        EXPECT_EQ(aggiorna->text(), u"Aggiorna Tabella \"Ragione Sociale\""_s);
        // The first trigger adds the value on show to t_1.TAB as a value line and an empty comment
        // line. The second finds the value already there and says so instead.
        aggiorna->trigger();
        aggiorna->trigger();
        // Protected, the save item goes off with the button.
        w<QCheckBox>(f, u"CheckBox_sav"_s)->click();
        EXPECT_FALSE(salva->isEnabled());
        w<QCheckBox>(f, u"CheckBox_sav"_s)->click();
        digita(f, 0, u"Rossi S.p.A."_s);
        // The menu's save works like the button, writing the typed name padded to 20.
        salva->trigger();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(m_rec.texts(), (QStringList{u"Tabella \"T_1\" aggiornata"_s,
                                          u"\"Rossi\" è già nella tabella \"T_1\""_s}));
    EXPECT_EQ(readBytes(archivi(u"t_1.TAB"_s)), "VERDI\r\n\r\nRossi\r\n\r\n");
    EXPECT_EQ(recordFile().front().text.left(20), QByteArray("Rossi S.p.A.").leftJustified(20));

    // Viewing: the save item reads as the button does, and an archive whose table is not
    // updated has no such command.
    m_arc->DAT.AggiornareTabOk = false;
    quandoAperto([](TFormInser* f) {
        EXPECT_EQ(f->findChild<QAction*>(u"Salva1"_s)->text(), u"Ok"_s);
        EXPECT_FALSE(f->findChild<QAction*>(u"AggiornaTabella1"_s)->isVisible());
        f->reject();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
}

TEST_F(FormInser, Issue84_ATableUpdateThatCannotBeWrittenSaysSoAndKeepsTheTable)
{
    m_arc->DAT.AggiornareTabOk = true;
    writeBytes(archivi(u"t_1.TAB"_s), "VERDI\r\n\r\n");
    quandoAperto([](TFormInser* f) {
        // One injected file fault makes the table's write fail. The flag confirms the fault was
        // hit, and it is cleared before the editor closes.
        platform::injectFileFault(1);
        f->findChild<QAction*>(u"AggiornaTabella1"_s)->trigger();
        EXPECT_TRUE(platform::fileFaultHappened());
        platform::injectFileFault(0);
        f->reject();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nel salvataggio "_s + archivi(u"t_1.TAB"_s)});
    EXPECT_EQ(readBytes(archivi(u"t_1.TAB"_s)), "VERDI\r\n\r\n");
}

TEST_F(FormInser, Issue84_TheEmptiesCommandOfACustomerOpensItsContainersTable)
{
    std::vector<int> aperti;
    // The empties command calls this hook with the element on show, whose internal code is
    // recorded. GestCauzioneOk decides whether the action is shown at all.
    serviziArchivio().ApriTabellaVuotiElemento = [&](RecArchivio*, ELEM* e) {
        aperti.push_back(e->CodiceInt);
    };
    m_arc->DAT.GestCauzioneOk = true;
    quandoAperto([](TFormInser* f) {
        auto* vuoti = f->findChild<QAction*>(u"VisualizzaVuoti1"_s);
        ASSERT_TRUE(vuoti && vuoti->isVisible() && vuoti->isEnabled());
        EXPECT_EQ(vuoti->toolTip(), u"Visualizza la Tabella dei Vuoti"_s);
        vuoti->trigger();
        f->reject();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
    EXPECT_EQ(aperti, std::vector<int>{m_arc->PE->CodiceInt});

    // Deposits not handled: no command.
    m_arc->DAT.GestCauzioneOk = false;
    quandoAperto([](TFormInser* f) {
        EXPECT_FALSE(f->findChild<QAction*>(u"VisualizzaVuoti1"_s)->isVisible());
        f->reject();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
}

TEST_F(FormInser, TheBarcodeCommandOfAnArticlePutsTheNextInternalBarcode)
{
    // For an article the same BitBtn_CodFis button gives the next internal barcode, 21000003 after
    // 21000000. The archive's last code advances to it, and the field at offset 26 holds it padded
    // to 13.
    articoliConCodiceBarre();
    quandoAperto([](TFormInser* f) {
        auto* barre = w(f, u"BitBtn_CodFis"_s);
        ASSERT_TRUE(barre->isVisibleTo(f));
        EXPECT_TRUE(barre->isEnabled());
        EXPECT_EQ(barre->toolTip(), u"Consente di calcolare un nuovo codice a barre interno"_s);
        barre->click();
        EXPECT_EQ(cella(f, 2), u"21000003"_s);
        w(f, u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(m_arc->DAT.UltimoCodBar, 21'000'003);
    EXPECT_EQ(recordFile().front().text.mid(26, 13), QByteArray("21000003     "));
}

TEST_F(FormInser, Issue84_AutomaticBarcodesGoOnAfterARestart)
{
    // The archive's shared options, as the suite writes them.
    SalvaOpzioniCondivise(articoliConCodiceBarre());
    const QString opzioni = archivi(u"ARTICOLI.DAT"_s);
    const auto riga19 = [&opzioni] { return readBytes(opzioni).split('\n').value(18).trimmed(); };

    // A new article takes the next code; the command gives another one.
    QStringList codici;
    // Opening a new article already takes 21000003, and the command then takes 21000010; the
    // shared options keep the latter.
    quandoAperto([&codici](TFormInser* f) {
        codici << cella(f, 2);
        digita(f, 1, u"Dado"_s);
        w(f, u"BitBtn_CodFis"_s)->click();
        codici << cella(f, 2);
        w(f, u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::InserisciElemento(m_arc, false, false, nullptr, false, false));
    ASSERT_EQ(codici, (QStringList{u"21000003"_s, u"21000010"_s}));
    EXPECT_EQ(riga19(), QByteArray("21000010"));

    // The next run loads the archive from its files and goes on from the last code.
    caricaArticoli();
    EXPECT_EQ(m_arc->DAT.UltimoCodBar, 21'000'010);
    // Even though this insert is cancelled, opening it took 21000027 and wrote it to the shared
    // options.
    quandoAperto([&codici](TFormInser* f) {
        codici << cella(f, 2);
        f->reject();
    });
    EXPECT_FALSE(ui::InserisciElemento(m_arc, false, false, nullptr, false, false));
    EXPECT_EQ(codici.value(2), u"21000027"_s);
    EXPECT_EQ(riga19(), QByteArray("21000027"));
}

TEST_F(FormInser, Issue109_NoBarcodeIsGivenWhileTheSharedOptionsThatKeepItsCounterDoNotRead)
{
    articoliConCodiceBarre();
    SalvaOpzioniCondivise(*m_arc);
    // A folder in place of the shared options, named in other capitals: there and unreadable.
    const QString opzioni = archivi(u"articoli.dat"_s);
    ASSERT_TRUE(QFile::remove(archivi(u"ARTICOLI.DAT"_s)));
    ASSERT_TRUE(QDir().mkpath(opzioni));
    // Reloading the archive from its files resets the barcode settings, so they are set again
    // here. The reload has marked the shared options as unreadable.
    caricaArticoli();
    m_arc->DAT.InsCodBarAutoOk = true;
    m_arc->DAT.NumCCodBarAuto = 3;
    m_arc->DAT.UltimoCodBar = 21'000'000;
    ASSERT_TRUE(m_arc->opzioniCondiviseIlleggibili);
    m_rec.clear();
    const QString detto = u"Errore: Codice a barre non assegnato: il file "_s + opzioni +
                          u" delle opzioni dell'archivio non è stato letto"_s;

    QStringList codici;
    quandoAperto([&codici, &detto, this](TFormInser* f) {
        // The new element gets no code; each click of the command says why, once.
        codici << cella(f, 2);
        EXPECT_EQ(m_rec.texts(), QStringList{detto});
        auto* barre = w(f, u"BitBtn_CodFis"_s);
        EXPECT_TRUE(barre->isVisibleTo(f));
        EXPECT_TRUE(barre->isEnabled());
        // Past the pause that keeps one error from being shown twice in a row.
        base::statoMessaggi().UltimoErrore.clear();
        barre->click();
        codici << cella(f, 2);
        EXPECT_EQ(m_rec.texts(), (QStringList{detto, detto}));
        digita(f, 1, u"Dado"_s);
        w(f, u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::InserisciElemento(m_arc, false, false, nullptr, false, false));
    // Neither the opening nor the command filled a code, and the counter stays at 21000000. The
    // saved record's barcode is blank, and the folder is left where it was.
    EXPECT_EQ(codici, (QStringList{QString(), QString()}));
    EXPECT_EQ(m_arc->DAT.UltimoCodBar, 21'000'000);
    EXPECT_EQ(recordFile().back().text.mid(26, 13).trimmed(), QByteArray());
    EXPECT_TRUE(QFileInfo(opzioni).isDir());
}

TEST_F(FormInser, Issue109_ABarcodeWhoseCounterCannotBeWrittenIsNotGiven)
{
    // One station: the last code lives only in the archive's shared options.
    SalvaOpzioniCondivise(articoliConCodiceBarre());
    const QString opzioni = archivi(u"ARTICOLI.DAT"_s);
    // The file before the editor opens. Opening writes 21000003 there, so the file differs
    // afterwards, but the command's code is never written.
    const QByteArray prima = readBytes(opzioni);
    QStringList codici;
    quandoAperto([&codici](TFormInser* f) {
        codici << cella(f, 2);
        // A full disk while the command keeps the next code.
        platform::injectFileFault(1, platform::FileFault::Fail, 1000);
        w(f, u"BitBtn_CodFis"_s)->click();
        const bool guasto = platform::fileFaultHappened();
        platform::injectFileFault(0);
        EXPECT_TRUE(guasto);
        codici << cella(f, 2);
        f->reject();
    });
    EXPECT_FALSE(ui::InserisciElemento(m_arc, false, false, nullptr, false, false));
    // The code given at opening stays; the command's code, never kept, is not shown.
    EXPECT_EQ(codici, (QStringList{u"21000003"_s, u"21000003"_s}));
    EXPECT_EQ(m_arc->DAT.UltimoCodBar, 21'000'003);
    EXPECT_TRUE(m_rec.texts().join(u'\n').contains(u"Nel salvataggio"_s))
        << m_rec.texts().join(u'\n').toStdString();
    EXPECT_NE(readBytes(opzioni), prima);
    EXPECT_EQ(readBytes(opzioni).split('\n').value(18).trimmed(), QByteArray("21000003"));
}

TEST_F(FormInser, Issue109_OptionsThatDoNotReadAreSaidOnceAndEveryCloseIsSilent)
{
    // A folder in the options file's place, named in other capitals.
    const QFileInfo nome(FileOpzioniInser());
    // The folder takes the options file's name in lower case. statoInser is reset so that the
    // options are read again at the next opening.
    const QString cartella = nome.path() + u'/' + nome.fileName().toLower();
    ASSERT_TRUE(QDir().mkpath(cartella));
    statoInser() = {};
    m_rec.clear();
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        quandoAperto([volta](TFormInser* f) {
            // A change of an option too: it lasts for the session only.
            if (volta == 1)
                f->findChild<QCheckBox*>(u"CheckBox1"_s)->setChecked(true);
            w(f, u"BitBtn2"_s)->click();
        });
        (void)ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false);
        // m_rec is not cleared between the two sessions. One message in total means the read error
        // is reported only once, and neither close says anything, even after an option change.
        ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
        EXPECT_EQ(m_rec.texts().front(),
                  u"Errore: Il file "_s + cartella +
                      u" non è stato letto: le opzioni dell'inserimento non vengono salvate"_s);
        EXPECT_TRUE(QFileInfo(cartella).isDir());
    }
}

TEST_F(FormInser, Issue109_AnEmptyStructureFileLeavesTheArchiveUnloadedAndItsRecordsWhole)
{
    // Three records of kind 103 (646 bytes each) beside a structure file cut to nothing.
    archiviotest::scriviStruttura(
        u"CLIENTI"_s, archiviotest::struttura({{"Ragione Sociale", 20}, {"Città", 15}}, 103));
    archiviotest::scriviRecord(u"CLIENTI"_s, 103, archiviotest::records(3));
    // The upper-case structure file is replaced by an empty one named in lower case.
    ASSERT_TRUE(QFile::remove(archivi(u"CLIENTI.A1K"_s)));
    const QString struttura = archivi(u"clienti.a1k"_s);
    writeBytes(struttura, QByteArray());
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1R"_s));
    // Three records of 646 bytes each make 1938 bytes.
    ASSERT_EQ(prima.size(), 3 * 646);
    const QString detto =
        u"Errore: Il file "_s + struttura + u" non è stato letto: l'archivio non è caricato"_s;

    m_rec.clear();
    RecArchivio& arc = *archivio(AClienti7);
    // The next start: the archive is read from its files again.
    EXPECT_TRUE(CaricaArchivi(AClienti7, true));
    EXPECT_FALSE(ArchivioDisponibile(AClienti7));
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_EQ(m_rec.texts().front(), detto);
    // The load reports the unread structure first and the missing archive last. It still returns
    // true overall, and the archive is left with no elements.
    EXPECT_EQ(m_rec.texts().back(), u"Errore: Archivio Clienti non trovato"_s);
    EXPECT_EQ(arc.PE, nullptr);

    // Neither an append nor the editor's save reaches the record file.
    REC_254 testo;
    testo.s = "Bianchi";
    std::int32_t numero = 4;
    // AccodaRecordArchivio returns -1 on the unloaded archive and writes nothing.
    EXPECT_EQ(AccodaRecordArchivio(arc, testo, numero), -1);
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);
    // This timer is a guard: if an editor did open, it would type a name and save.
    QTimer::singleShot(0, [] {
        if (auto* f = qobject_cast<TFormInser*>(QApplication::activeModalWidget())) {
            digita(f, 0, u"Bianchi"_s);
            w(f, u"BitBtn1"_s)->click();
            if (f->isVisible())
                f->reject();
        }
    });
    EXPECT_FALSE(ui::InserisciElemento(&arc, false, false, nullptr, false, false));
    // No editor opened: the pending click finds none and is not left to a later window.
    QCoreApplication::processEvents();
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);
    // The empty structure file stays empty.
    EXPECT_EQ(readBytes(struttura), QByteArray());
}

// The table of a field fed by a category list is reached from the editor's table button; its
// "Modifica" opens the category editor on that list, and an ordinary table stays ordinary.
TEST_F(FormInser, TheTableOfACategoryFieldEditsItsListInTheCategoryEditor)
{
    report::ui::installa();
    cashbook::ui::installa();
    // The cash-book side answers that any archive is available.
    cashbook::serviziCassa().ArchivioDisponibile = [](int) { return true; };
    m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}, {"Categoria B", 10, 23}},
                          {{u"Rossi"_s, u"1"_s}});
    // Both fields have a table: T_1 is an ordinary table for the name, and T_2 belongs to the
    // category field created with 23.
    m_arc->DatiCampi[1].EsisteTabOk = true;
    m_arc->DatiCampi[2].EsisteTabOk = true;
    writeBytes(archivi(u"T_1.tab"_s), "ROSSI\r\ncliente\r\n");
    writeBytes(archivi(u"T_2.tab"_s), "1\r\nFerramenta\r\n");

    struct Visto {
        int modo = 0;
        bool modificaVisibile = false;
        QString titoloCategorie;
        int lista = -1;
    };
    // apriTabella selects a row and presses the table button. In the table window it records the
    // table mode and whether Modifica shows. When the mode is above 0, it also clicks Modifica and
    // records the category editor's title and active list.
    const auto apriTabella = [](TFormInser* f, int riga, Visto& visto) {
        quandoModale<report::ui::TFormTabell>([&visto](report::ui::TFormTabell* t) {
            visto.modo = report::statoTabella().ModoTabella;
            auto* modifica = t->findChild<QPushButton*>(u"Button1_Mod"_s);
            ASSERT_NE(modifica, nullptr);
            visto.modificaVisibile = modifica->isVisibleTo(t);
            if (visto.modo > 0) {
                quandoModale<cashbook::ui::TFormCateg>([&visto](cashbook::ui::TFormCateg* c) {
                    visto.titoloCategorie = c->windowTitle();
                    visto.lista = cashbook::statoCategorie().ListaAttiva;
                    c->reject();
                });
                QTest::mouseClick(modifica, Qt::LeftButton);
            }
            t->reject();
        });
        griglia(f)->setCurrentCell(riga, 2);
        w(f, u"Button_tab"_s)->click();
    };

    Visto categoria;
    Visto ordinaria;
    quandoAperto([&](TFormInser* f) {
        apriTabella(f, 1, categoria);
        apriTabella(f, 0, ordinaria);
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    // The category field's table opens in mode 2, one more than its list number; the ordinary
    // table opens in mode -1.
    EXPECT_EQ(categoria.modo, 2) << "list 1 counted from 1";
    EXPECT_TRUE(categoria.modificaVisibile);
    EXPECT_TRUE(categoria.titoloCategorie.endsWith(u"Personalizza Categorie"_s));
    EXPECT_EQ(categoria.lista, 1);
    EXPECT_EQ(ordinaria.modo, -1);
}

// The program as a user runs it, on the walk data: from the letters command's customer search,
// "Modifica" opens the editor on the chosen customer and "Salva" writes the customers' file.
class FormInserProgramma : public testsupport::ProgrammaDatiProva {};

TEST_F(FormInserProgramma, Issue89_TheLettersSearchModifiesACustomerAndTheArchiveFileKeepsIt)
{
    QString titolo;
    QString prima;
    bool rimastoAperto = true;
    int riga = -1;
    int rigaDopo = -1;
    // The search opened by the letters command lists all customers. The row holding the name is
    // chosen, the editor opened by Modifica changes the name and saves, and the row is looked up
    // again by its new name.
    quandoAperta(u"FormRicer"_s, [&](QWidget& r) {
        r.findChild<QPushButton*>(u"BitBtn_VisTutti"_s)->click();
        auto* tabella = r.findChild<QTableWidget*>(u"DrawGrid1"_s);
        riga = rigaCon(tabella, u"Bianchi Forniture S.r.l."_s);
        if (riga >= 0) {
            tabella->setCurrentCell(riga, 2);
            quandoAperta(u"FormInser"_s, [&](QWidget& w) {
                titolo = w.windowTitle();
                auto* g = w.findChild<QTableWidget*>(u"StringGridk2"_s);
                prima = g->item(0, 2)->text();
                EXPECT_TRUE(testsupport::digitaCella(g, 0, 2, u"Bianchi Forniture S.p.A."_s));
                w.findChild<QPushButton*>(u"BitBtn1"_s)->click();
                rimastoAperto = w.isVisible();
            });
            r.findChild<QPushButton*>(u"SpeedButton_Modifica"_s)->click();
            rigaDopo = rigaCon(tabella, u"Bianchi Forniture S.p.A."_s);
        }
        // The search is then cancelled so that the command returns.
        r.findChild<QPushButton*>(u"BitBtn_Annulla"_s)->click();
    });
    comando(u"Lettere1"_s);

    ASSERT_GE(riga, 0);
    EXPECT_TRUE(titolo.endsWith(u"Modifica Cliente"_s)) << titolo.toStdString();
    EXPECT_EQ(prima, u"Bianchi Forniture S.r.l."_s);
    EXPECT_FALSE(rimastoAperto);
    EXPECT_EQ(rigaDopo, riga) << "the search shows the saved name";
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'\n').toStdString();
    // The customers' file, named in another case than the data's.
    QFile f(platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaArchivi, u"clienti.a1r"_s)));
    // findExistingPath finds the customers' file whatever the case of its name.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dati = f.readAll();
    EXPECT_TRUE(dati.contains("Bianchi Forniture S.p.A."));
    EXPECT_FALSE(dati.contains("Bianchi Forniture S.r.l."));
    EXPECT_TRUE(dati.contains("Verdi Costruzioni S.p.A.")) << "the other customers are kept";
}

// Closing the editor with changes asks "Salvare le modifiche": "Si" stores them as "Salva" does,
// "No" leaves them, "Annulla" stays in the editor with them; however the window is closed.
TEST_F(FormInserProgramma, Issue100_ClosingWithChangesAsksToSaveThemAndTheAnswerDecides)
{
    struct Chiusura {
        const char* nome;
        std::function<void(QWidget&)> chiudi;
    };
    const std::vector<Chiusura> chiusure = {
        {"title-bar X", [](QWidget& w) { w.windowHandle()->close(); }},
        {"Chiudi", [](QWidget& w) { w.findChild<QPushButton*>(u"BitBtn2"_s)->click(); }},
        {"Esc",
         [](QWidget& w) {
             QTest::keyClick(w.findChild<QTableWidget*>(u"StringGridk2"_s), Qt::Key_Escape);
         }},
    };
    struct Risposta {
        const char* nome;
        int risposta;
        bool salvato;
        bool aperta;
    };
    const std::vector<Risposta> risposte = {{"Si", base::RispostaSi, true, false},
                                            {"No", base::RispostaNo, false, false},
                                            {"Annulla", base::RispostaAnnulla, false, true}};
    RecArchivio* clienti = statoArchivi().ArchClienti.get();
    ASSERT_NE(clienti, nullptr);
    ASSERT_NE(clienti->PE, nullptr);
    const QString file = platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaArchivi, u"clienti.a1r"_s));
    int n = 0;
    // Each of the nine runs types a text carrying its own number, so a save from an earlier run
    // cannot satisfy a later check.
    for (const Chiusura& c : chiusure) {
        for (const Risposta& r : risposte) {
            SCOPED_TRACE(std::string(c.nome) + " / " + r.nome);
            const QString testo = u"Cliente chiuso "_s + QString::number(++n);
            presenter.clear();
            presenter.answers = {r.risposta};
            bool aperta = false;
            QString cellaDopo;
            quandoAperta(u"FormInser"_s, [&](QWidget& w) {
                auto* g = w.findChild<QTableWidget*>(u"StringGridk2"_s);
                ASSERT_TRUE(testsupport::digitaCella(g, 0, 2, testo));
                c.chiudi(w);
                // An editor left open is rejected so that ModificaElemento returns; exactly one
                // question must still have been recorded.
                aperta = w.isVisible();
                cellaDopo = g->item(0, 2)->text();
                if (aperta)
                    static_cast<QDialog&>(w).reject();
            });
            const bool salvato =
                ui::ModificaElemento(clienti, clienti->PE, ModoModifica, false, false);
            EXPECT_EQ(presenter.texts(), QStringList{u"Salvare le modifiche"_s});
            EXPECT_EQ(aperta, r.aperta);
            if (r.aperta) {
                EXPECT_EQ(cellaDopo, testo) << "the editor keeps what was typed";
            }
            EXPECT_EQ(salvato, r.salvato);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll().contains(testo.toLatin1()), r.salvato);
            // A save must reach both the file and the element's text in memory.
            EXPECT_EQ(TestoCampoPosTrim(clienti, clienti->PE->STR_ELEM.s, 1) == testo, r.salvato);
        }
    }
}

// A save the element's checks refuse keeps the editor open with what was typed.
TEST_F(FormInserProgramma, Issue100_AnswerSiWithASaveTheChecksRefuseKeepsTheEditorOpen)
{
    RecArchivio* clienti = statoArchivi().ArchClienti.get();
    ASSERT_NE(clienti, nullptr);
    const QString file = platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaArchivi, u"clienti.a1r"_s));
    QFile prima(file);
    ASSERT_TRUE(prima.open(QIODevice::ReadOnly));
    const QByteArray bytePrima = prima.readAll();
    prima.close();
    // "Si" to the closing question, "No" to the check's own.
    presenter.answers = {base::RispostaSi, base::RispostaNo};
    bool aperta = false;
    QString cellaDopo;
    quandoAperta(u"FormInser"_s, [&](QWidget& w) {
        auto* g = w.findChild<QTableWidget*>(u"StringGridk2"_s);
        ASSERT_TRUE(testsupport::digitaCella(g, 1, 2, u"Solo la seconda riga"_s));
        // The first field is the control field and stays empty.
        clienti->DAT.CAMPO_EL_CONTR1 = g->item(0, 0)->text().section(u' ', 0, 0).toInt();
        // Duplicate checking is on, and the control field is set to the first row's field number,
        // taken from the start of its label. Saving with that field empty raises the check's own
        // question; answering No refuses the save and keeps the editor open.
        clienti->DAT.ContrDuplInserOk = true;
        w.windowHandle()->close();
        aperta = w.isVisible();
        cellaDopo = g->item(1, 2)->text();
        if (aperta)
            static_cast<QDialog&>(w).reject();
    });
    // The insert returns false, and the file's bytes are unchanged.
    EXPECT_FALSE(ui::InserisciElemento(clienti, false, false, nullptr, false, false));
    EXPECT_TRUE(aperta);
    EXPECT_EQ(cellaDopo, u"Solo la seconda riga"_s);
    const QStringList testi = presenter.texts();
    ASSERT_EQ(testi.size(), 2) << testi.join(u'\n').toStdString();
    EXPECT_EQ(testi[0], u"Salvare le modifiche"_s);
    EXPECT_TRUE(testi[1].endsWith(u" vuoto confermi inserimento"_s)) << testi[1].toStdString();
    QFile dopo(file);
    ASSERT_TRUE(dopo.open(QIODevice::ReadOnly));
    EXPECT_EQ(dopo.readAll(), bytePrima);
}

// With "Proteggi (disattiva il tasto Salva)" ticked, "Si" to the closing question saved nothing
// and said nothing. It says why nothing is saved and keeps the editor open with what was typed;
// "No" closes without saving; unprotected, "Si" saves.
TEST_F(FormInserProgramma, Issue107_SiToTheClosingQuestionOfAProtectedEditorSaysWhyNothingIsSaved)
{
    struct Caso {
        const char* nome;
        bool proteggi;
        std::vector<int> risposte;  ///< to each closing question, the title-bar X pressed again
        QStringList messaggi;
        bool salvato;
    };
    const QString avviso =
        u"Attenzione: Salvataggio disattivato da \"Proteggi\": le modifiche non sono state salvate"_s;
    // Protected: Si gets the warning and the editor stays open; pressing the title-bar X again
    // asks again, and No closes. Unprotected: a single Si saves.
    const std::vector<Caso> casi{
        {"protected, Si then No",
         true,
         {base::RispostaSi, base::RispostaNo},
         {u"Salvare le modifiche"_s, avviso, u"Salvare le modifiche"_s},
         false},
        {"unprotected, Si", false, {base::RispostaSi}, {u"Salvare le modifiche"_s}, true},
    };
    RecArchivio* clienti = statoArchivi().ArchClienti.get();
    ASSERT_NE(clienti, nullptr);
    ASSERT_NE(clienti->PE, nullptr);
    const QString file = platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaArchivi, u"clienti.a1r"_s));
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString testo = u"Cliente protetto "_s + QString::number(++n);
        presenter.clear();
        presenter.answers = c.risposte;
        std::vector<bool> aperta;
        QString cellaDopo;
        quandoAperta(u"FormInser"_s, [&](QWidget& w) {
            auto* protezione = w.findChild<QCheckBox*>(u"CheckBox_sav"_s);
            // The protection box is clicked only when its state differs, since the options carry
            // over from the earlier case.
            if (protezione->isChecked() != c.proteggi)
                protezione->click();
            auto* g = w.findChild<QTableWidget*>(u"StringGridk2"_s);
            ASSERT_TRUE(testsupport::digitaCella(g, 0, 2, testo));
            // The loop stops as soon as the window has closed, so only the protected case uses its
            // second answer.
            for (std::size_t i = 0; i < c.risposte.size() && w.isVisible(); ++i) {
                w.windowHandle()->close();
                aperta.push_back(w.isVisible());
                if (i == 0)
                    cellaDopo = g->item(0, 2)->text();
            }
            if (w.isVisible())
                static_cast<QDialog&>(w).reject();
        });
        const bool salvato = ui::ModificaElemento(clienti, clienti->PE, ModoModifica, false, false);
        EXPECT_EQ(presenter.texts(), c.messaggi);
        EXPECT_EQ(aperta.size(), c.risposte.size());
        if (c.proteggi) {
            EXPECT_TRUE(aperta.front()) << "Si keeps the protected editor open";
            EXPECT_EQ(cellaDopo, testo) << "with what was typed";
        }
        EXPECT_FALSE(aperta.back());
        EXPECT_EQ(salvato, c.salvato);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().contains(testo.toLatin1()), c.salvato);
    }
}

}  // namespace

#include "archive/comuni.h"
#include "archive/editor_fixture.h"
#include "archive/elementi.h"
#include "archive/foto.h"
#include "archive/inserimento.h"
#include "archive/note.h"
#include "archive/ui/form_ar_note.h"
#include "archive/ui/form_inser.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/multiutente.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace archive;
using archive::ui::TFormInser;

namespace {

class FormInser : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        m_arc = &creaArchivio(AClienti7,
                              {{"Ragione Sociale", 20, 1},
                               {"Città", 15, 4},
                               {"Provincia", 2, 5},
                               {"CAP", 5, 6},
                               {"Partita IVA", 13, 9}},
                              {{u"Rossi"_s, u"Como"_s, u"CO"_s, u"22100"_s}});
        m_arc->DAT.ControllarePivaOk = true;
    }

    /// Runs azione on the editor once it is shown modally.
    static void quandoAperto(std::function<void(TFormInser*)> azione)
    {
        QTimer::singleShot(0, [azione] {
            auto* f = qobject_cast<TFormInser*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            azione(f);
            if (f->isVisible())
                f->reject();
        });
    }

    static QTableWidget* griglia(TFormInser* f)
    {
        return f->findChild<QTableWidget*>(u"StringGridk2"_s);
    }

    /// Types into the value cell of the row as a user does, then leaves it with Enter.
    static void digita(TFormInser* f, int riga, const QString& testo)
    {
        QTableWidget* g = griglia(f);
        g->setCurrentCell(riga, 2);
        g->editItem(g->item(riga, 2));
        auto* editor = g->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, testo);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the typed text once the key has been handled, and the editor
        // processes it once the view has closed its editor.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    static QString cella(TFormInser* f, int riga) { return griglia(f)->item(riga, 2)->text(); }

    RecArchivio* m_arc = nullptr;
};

TEST_F(FormInser, TypedValuesAreProcessedAndSavedAsANewRecord)
{
    std::vector<RecordComune> record{
        {1, 'N', QByteArray("COMO").leftJustified(90, ' ') + "CO22100N"},
        {2, 'N', QByteArray("LECCO").leftJustified(90, ' ') + "LC23900N"}};
    for (RecordComune& r : record)
        r.testo = r.testo.leftJustified(100, ' ');
    writeBytes(base::cartelle().CartellaAltri + u"Cap2021.cap"_s, BytesRecordComuni(record, 106));
    m_arc->DAT.AggiornareCapOk = true;

    quandoAperto([this](TFormInser* f) {
        EXPECT_TRUE(f->windowTitle().endsWith(u"Inserisci Cliente"_s));
        EXPECT_EQ(griglia(f)->rowCount(), 5);
        EXPECT_EQ(griglia(f)->item(1, 1)->text(), u"Città"_s);
        digita(f, 0, u"  Verdi "_s);
        EXPECT_EQ(cella(f, 0), u"Verdi"_s);
        EXPECT_EQ(griglia(f)->currentRow(), 1) << "the cursor moves on";
        digita(f, 1, u"lecco"_s);
        EXPECT_EQ(cella(f, 1), u"LECCO"_s);
        EXPECT_EQ(cella(f, 2), u"LC"_s);
        EXPECT_EQ(cella(f, 3), u"23900"_s);
        digita(f, 4, u"01234560018"_s);
        EXPECT_EQ(m_rec.texts().value(0), u"Errore: Partita IVA errata"_s);
        EXPECT_EQ(griglia(f)->currentRow(), 4) << "a wrong value holds the cursor";
        digita(f, 4, u"01234560017"_s);
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
        EXPECT_FALSE(f->isVisible());
    });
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

TEST_F(FormInser, ClosingAfterAChangeAsksAndKeepsTheFile)
{
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1R"_s));
    m_rec.answers = {1};
    quandoAperto([](TFormInser* f) {
        digita(f, 0, u"Altro"_s);
        f->findChild<QPushButton*>(u"BitBtn2"_s)->click();
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Dati modificati, esci senza salvare"_s});
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);
}

TEST_F(FormInser, ViewShowsValuesReadOnly)
{
    quandoAperto([](TFormInser* f) {
        EXPECT_TRUE(f->windowTitle().endsWith(u"Visualizza Cliente"_s));
        EXPECT_FALSE(griglia(f)->item(0, 2)->flags() & Qt::ItemIsEditable);
        auto* ok = f->findChild<QPushButton*>(u"BitBtn1"_s);
        EXPECT_EQ(ok->text(), u"Ok"_s);
        ok->click();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
}

TEST_F(FormInser, DeleteAsksThenMarksTheRecordDeleted)
{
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
    AzzeraRigheCampi();
    AggiungiCampoRiga(u"Neri"_s, 1);
    AggiungiCampoRiga(u"Pavia"_s, 4);
    bool aperta = false;
    QTimer::singleShot(0, [&aperta] { aperta = QApplication::activeModalWidget() != nullptr; });
    EXPECT_TRUE(ui::InserisciElemento(m_arc, true, false, nullptr, true, false));
    QCoreApplication::processEvents();
    EXPECT_FALSE(aperta);
    const std::vector<ArchiveRecord> r = recordFile();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].text.trimmed(), testo({u"Neri"_s, u"Pavia"_s}).trimmed());
}

TEST_F(FormInser, NotesButtonSavesTheNoteAndItsSummaryGoesIntoTheNotesField)
{
    m_arc = &creaArchivio(AClienti7, {{"Ragione Sociale", 20, 1}, {"Note ...", 40, 29}},
                          {{u"Rossi"_s}});
    m_arc->DAT.NcNote = 29;
    quandoAperto([](TFormInser* f) {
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
    EXPECT_EQ(salvato.left(60), testo({u"Rossi"_s, u"§ chiamare"_s}))
        << salvato.toHex().toStdString();
}

TEST_F(FormInser, PhotosAreShownDeletedAndCopiedAsJpeg)
{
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
    EXPECT_TRUE(ui::InserisciElemento(m_arc, true, false, m_arc->PE, true, false));
    const QString copia = NomeFileFoto(*m_arc, UltimoElemento(m_arc->PE), false);
    QImage letta(copia, "JPG");
    ASSERT_FALSE(letta.isNull()) << copia.toStdString();
    EXPECT_EQ(letta.size(), QSize(40, 30));

    // Shown, then deleted on save.
    quandoAperto([](TFormInser* f) {
        EXPECT_FALSE(f->findChild<QLabel*>(u"Image1"_s)->pixmap().isNull());
        f->findChild<QPushButton*>(u"Button_CancellaFoto"_s)->click();
        EXPECT_TRUE(f->findChild<QLabel*>(u"Image1"_s)->pixmap().isNull());
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_FALSE(QFileInfo::exists(foto));
    EXPECT_TRUE(QFileInfo::exists(copia));
}

TEST_F(FormInser, DuplicateSavesTheShownValuesAsANewElement)
{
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

TEST_F(FormInser, ModifyAndDeleteNeedTheElementLockAndViewTakesNone)
{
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
        m_rec.answers = {2};
        bool aperto = false;
        QTimer::singleShot(0, [&aperto] { aperto = QApplication::activeModalWidget(); });
        EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, modo, false, false));
        QCoreApplication::processEvents();
        EXPECT_FALSE(aperto);
        ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u"|").toStdString();
        EXPECT_TRUE(m_rec.texts()[0].startsWith(u"L'Archivio Anagrafica risulta occupato"_s));
    }

    m_rec.clear();
    quandoAperto([](TFormInser* f) { f->findChild<QPushButton*>(u"BitBtn1"_s)->click(); });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoVisualizza, false, false));
    EXPECT_TRUE(m_rec.texts().isEmpty());

    // Once free, a modify takes the lock and gives it back when the editor closes.
    base::SbloccaArchivio(risorsa);
    quandoAperto([risorsa](TFormInser* f) {
        EXPECT_FALSE(base::BloccaArchivio(risorsa)) << "held while the editor is open";
        f->findChild<QPushButton*>(u"BitBtn2"_s)->click();
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
    EXPECT_TRUE(base::BloccaArchivio(risorsa));
}

TEST_F(FormInser, TableFieldsShowTheCommentAndOfferTheirTable)
{
    m_arc->DatiCampi[2].EsisteTabOk = true;
    writeBytes(archivi(u"T_2.tab"_s), "COMO\r\nsede\r\n");
    quandoAperto([](TFormInser* f) {
        auto* tabella = f->findChild<QPushButton*>(u"Button_tab"_s);
        EXPECT_FALSE(tabella->isEnabled()) << "the first field has no table";
        griglia(f)->setCurrentCell(1, 2);
        EXPECT_TRUE(tabella->isEnabled());
        EXPECT_EQ(tabella->toolTip(), u"Visualizza tabella associata al campo \"Città\""_s);
        EXPECT_EQ(f->findChild<QLabel*>(u"Label2_Tab"_s)->text(), u"Como    ---> sede"_s);
        EXPECT_TRUE(griglia(f)->item(1, 0)->text().endsWith(u" #"_s));
    });
    EXPECT_FALSE(ui::ModificaElemento(m_arc, m_arc->PE, ModoModifica, false, false));
}

}  // namespace

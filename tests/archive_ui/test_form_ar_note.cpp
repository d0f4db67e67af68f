#include "archive/archivio_fixture.h"
#include "archive/note.h"
#include "archive/ui/form_ar_note.h"
#include "base/domanda.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using archive::ui::TFormArNote;

namespace {

class FormArNote : public archiviotest::ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        m_arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
        m_arc->NUMARCH = 3;
    }

    void salva(const QStringList& righe)
    {
        QString riassunto;
        ASSERT_TRUE(archive::ScriviNota(*m_arc, 9, righe, riassunto).ok);
    }

    /// Runs azione on the notes window once it is shown modally.
    static void quandoAperta(std::function<void(TFormArNote*)> azione)
    {
        QTimer::singleShot(0, [azione] {
            auto* f = qobject_cast<TFormArNote*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            azione(f);
        });
    }

    std::unique_ptr<archive::RecArchivio> m_arc;
};

TEST_F(FormArNote, TypedNoteIsSavedWithItsSummary)
{
    salva({u"vecchia"_s});
    m_rec.clear();
    quandoAperta([](TFormArNote* f) {
        EXPECT_TRUE(f->windowTitle().endsWith(u"Note di : Rossi"_s));
        auto* editor = f->findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s);
        editor->moveCursor(QTextCursor::End);
        editor->insertPlainText(u"\n#pagare prima"_s);
        EXPECT_TRUE(f->windowTitle().endsWith(u" [Modificato]"_s));
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    QString riassunto;
    EXPECT_TRUE(archive::ui::ApriNote(u"Rossi"_s, u"§ vecchia"_s, {}, false, 0, 9, m_arc.get(),
                                      &riassunto));
    EXPECT_EQ(riassunto, u"§ vecchia #pagare prima"_s);
    EXPECT_EQ(archive::LeggiNota(*m_arc, 9).righe, (QStringList{u"vecchia"_s, u"#pagare prima"_s}));
}

TEST_F(FormArNote, WarningIsShownReadOnlyAndSavesNothing)
{
    salva({u"#A pagare anticipato"_s});
    m_arc->DAT.TpVisMessNote = 1;
    const QByteArray prima = readBytes(archivi(u"Note_003.rec"_s));
    quandoAperta([](TFormArNote* f) {
        EXPECT_TRUE(f->findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s)->isReadOnly());
        EXPECT_FALSE(f->findChild<QLabel*>(u"Label1"_s)->isHidden());
        EXPECT_TRUE(f->findChild<QPushButton*>(u"BitBtn1"_s)->isHidden());
        auto* chiudi = f->findChild<QPushButton*>(u"BitBtn2"_s);
        EXPECT_EQ(chiudi->text(), u"Chiudi"_s);
        chiudi->click();
    });
    EXPECT_FALSE(archive::ui::ApriNote(u"Rossi"_s, u"§ #A pagare anticipato"_s, {}, true, 0, 9,
                                       m_arc.get()));
    EXPECT_EQ(readBytes(archivi(u"Note_003.rec"_s)), prima);

    m_arc->DAT.TpVisMessNote = 2;
    m_rec.clear();
    EXPECT_FALSE(archive::ui::ApriNote(u"Rossi"_s, u"§ #A pagare anticipato"_s, {}, true, 0, 9,
                                       m_arc.get()));
    EXPECT_EQ(m_rec.texts(), QStringList{u"ATTENZIONE!  pagare anticipato"_s});
}

TEST_F(FormArNote, ClosingAModifiedNoteAsksWhetherToSave)
{
    const struct {
        std::vector<int> risposte;
        bool salvato;
    } casi[] = {{{base::RispostaNo}, false}, {{0, base::RispostaSi}, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.salvato);
        m_rec.answers = c.risposte;
        TFormArNote f(u"Note"_s, {u"riga"_s}, false, 0);
        f.show();
        f.findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s)->insertPlainText(u"x"_s);
        auto* annulla = f.findChild<QPushButton*>(u"BitBtn2"_s);
        annulla->click();
        if (c.risposte.size() > 1) {
            EXPECT_TRUE(f.isVisible());  // "Annulla" keeps the window open
            annulla->click();
        }
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.salvato(), c.salvato);
    }
}

TEST_F(FormArNote, ZoomOutStopsAtForty)
{
    TFormArNote f(u"Note"_s, {}, false, 0);
    auto* meno = f.findChild<QPushButton*>(u"Button_Ridc"_s);
    for (int i = 0; i < 5; ++i)
        meno->click();
    EXPECT_EQ(f.zoom(), 40);
    f.findChild<QPushButton*>(u"Button_Ingr"_s)->click();
    EXPECT_EQ(f.zoom(), 60);
}

TEST_F(FormArNote, KindsTwoAndThreeSaveWithoutAWindow)
{
    salva({u"prima"_s});
    EXPECT_TRUE(archive::ui::ApriNote(u"Rossi"_s, {}, u"aggiunta"_s, false, 2, 9, m_arc.get()));
    EXPECT_EQ(archive::LeggiNota(*m_arc, 9).righe,
              (QStringList{u"prima"_s, QString(), u"aggiunta"_s}));
    EXPECT_TRUE(archive::ui::ApriNote(u"Rossi"_s, {}, u"sola"_s, false, 3, 9, m_arc.get()));
    EXPECT_EQ(archive::LeggiNota(*m_arc, 9).righe, QStringList{u"sola"_s});
}

}  // namespace

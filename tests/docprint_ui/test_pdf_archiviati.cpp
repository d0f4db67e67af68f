/*
 * Tests copying a printed PDF into a document's archive folder and the print form's button that
 * offers the copy. CopiaPdfInArchiviati takes the file, the document type, year, series and
 * position. It copies into a folder under Archivi/File_Archiviati named from these values, making
 * the folder on the way and replacing an older copy. When the folder or the copy fails it returns
 * false and shows a message through the presenter; when the source is missing it returns false in
 * silence. The fixture roots the archives and system data in a temporary folder and makes
 * multi-user waits return at once.
 */
#include "base/cartelle.h"
#include "base/multiutente.h"
#include "base/presenter.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/pdf_archiviati.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;
using namespace docprint::ui;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

class PdfArchiviati : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        m_radice = m_dir.path() + u"/"_s;
        QDir().mkpath(m_radice + u"Archivi"_s);
        QDir().mkpath(m_radice + u"Scambio"_s);
        base::cartelle().CartellaArchivi = m_radice + u"Archivi/"_s;
        base::cartelle().CartellaDatiSys = m_radice;
        // The wait returns at once, so no test sleeps.
        base::statoMultiutente().wait = [](double) {};
        // The presenter is held through a scoped guard so TearDown can unhook it before global
        // state is reset.
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);
    }
    void TearDown() override
    {
        m_guard.reset();
        platform::resetAllState();
    }

    QString m_radice;
    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
};

}  // namespace

TEST_F(PdfArchiviati, ThePdfReplacesAnOlderCopyInTheDocumentsFolder)
{
    const QString pdf = m_radice + u"Scambio/Fattura 12.pdf"_s;
    writeBytes(pdf, "%PDF-nuovo");
    // Invoice, 2024, series B (1), position 12; the customers archive is number 0 here.
    const QString cartella = m_radice + u"Archivi/File_Archiviati/FT/24B0_12/"_s;
    ASSERT_TRUE(QDir().mkpath(cartella));
    writeBytes(cartella + u"Fattura 12.pdf"_s, "%PDF-vecchio, di una stampa precedente");
    // Series 1 shows as B in the folder name. The copy overwrites the older file there.
    EXPECT_TRUE(CopiaPdfInArchiviati(pdf, 1, 2024, 1, 12));
    EXPECT_EQ(readBytes(cartella + u"Fattura 12.pdf"_s), QByteArray("%PDF-nuovo"));
    // The source is left in place after the copy.
    EXPECT_EQ(readBytes(pdf), QByteArray("%PDF-nuovo"));
    EXPECT_TRUE(m_rec.texts().isEmpty());

    // A new document's folder is made on the way.
    EXPECT_TRUE(CopiaPdfInArchiviati(pdf, 1, 2024, 1, 13));
    EXPECT_TRUE(QFile::exists(m_radice + u"Archivi/File_Archiviati/FT/24B0_13/Fattura 12.pdf"_s));
}

TEST_F(PdfArchiviati, AFolderThatCannotBeMadeOrACopyThatFailsIsShown)
{
    const QString pdf = m_radice + u"Scambio/F.pdf"_s;
    writeBytes(pdf, "%PDF");
    // A file stands where the document's folder goes.
    ASSERT_TRUE(QDir().mkpath(m_radice + u"Archivi/File_Archiviati/FT"_s));
    writeBytes(m_radice + u"Archivi/File_Archiviati/FT/24A0_5"_s, "x");
    // When the document's folder cannot be made, the call returns false and shows exactly one
    // message.
    EXPECT_FALSE(CopiaPdfInArchiviati(pdf, 1, 2024, 0, 5));
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(u"Impossibile creare la cartella"_s));

    // A folder stands where the copy goes.
    ASSERT_TRUE(QDir().mkpath(m_radice + u"Archivi/File_Archiviati/FT/24A0_6/F.pdf"_s));
    EXPECT_FALSE(CopiaPdfInArchiviati(pdf, 1, 2024, 0, 6));
    ASSERT_EQ(m_rec.texts().size(), 2);
    EXPECT_TRUE(m_rec.texts()[1].contains(u"Impossibile copiare il file"_s));

    // Nothing to copy: no message, nothing made.
    EXPECT_FALSE(CopiaPdfInArchiviati(m_radice + u"Scambio/manca.pdf"_s, 1, 2024, 0, 7));
    // A missing source returns false before any folder is made.
    EXPECT_FALSE(QDir(m_radice + u"Archivi/File_Archiviati/FT/24A0_7"_s).exists());
    EXPECT_EQ(m_rec.texts().size(), 2);
}

TEST_F(PdfArchiviati, TheCommandShowsForOneDocumentWhereTheTypeAllowsCopies)
{
    struct Caso {
        const char* nome;
        int modo;
        bool riservati;
        bool copie;  // the workstation's setting of the type
        bool piu;
        bool visibile;
    };
    // The command shows only in modes 1 and 6, for a single document, when the type allows copies
    // and reserved commands are off.
    const std::vector<Caso> casi = {
        {"print mode", 1, false, true, false, true},
        {"PDF mode", 6, false, true, false, true},
        {"several documents", 1, false, true, true, false},
        {"copies not allowed", 1, false, false, false, false},
        {"reserved commands on", 1, true, true, false, false},
        {"mail mode has no PDF command", 7, false, true, false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ContestoStampa k;
        k.tipo = 1;
        k.modo = c.modo;
        k.posizione = 3;
        k.anno = 2024;
        ContestoParametri cp;
        cp.tipo = 1;
        cp.annoLavoro = 2024;
        ImpostaDefaultParametriDocumento(k.parametri, cp);
        k.parametri.numeroPostazione[11] = c.copie ? 1 : 0;
        k.comandiRiservati = c.riservati;
        // Each lookup of the last document returns 3, the same value as the context's position.
        k.ultimoDocumento = [](int, int, int) { return 3; };
        TFormFattSt f(std::move(k));
        if (c.piu)
            f.findChild<QRadioButton*>(u"RadioButton4"_s)->setChecked(true);
        QPushButton* b = f.findChild<QPushButton*>(u"Button_PdfInCart"_s);
        ASSERT_NE(b, nullptr);
        // isVisibleTo checks visibility against the form without putting it on screen.
        EXPECT_EQ(b->isVisibleTo(&f), c.visibile);
    }
}

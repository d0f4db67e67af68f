/*
 * Tests that ImmagineComeBmp turns a PNG or JPEG, whatever the case of its extension, into the
 * single bitmap Tmp.bmp in the temporary folder, gives any other path back as it is, and fails on
 * a file it cannot read. The fixture resets the shared platform state before and after each test
 * and points the temporary folder at a fresh directory.
 */
#include "base/cartelle.h"
#include "base/ui/immagini.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

class ImmaginiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        cartelle().CartellaTmp = dir.path() + u"/Tmp/"_s;
        ASSERT_TRUE(QDir().mkpath(cartelle().CartellaTmp));
    }
    void TearDown() override { platform::resetAllState(); }

    QString percorso(const QString& nome) const { return dir.filePath(nome); }

    QTemporaryDir dir;
};

TEST_F(ImmaginiTest, JpegAndPngBecomeTheTemporaryBitmap)
{
    QImage immagine(7, 5, QImage::Format_RGB32);
    immagine.fill(QColor(10, 200, 30));
    for (const QString& nome : {u"foto.PNG"_s, u"foto.jpeg"_s, u"foto.Jpg"_s}) {
        SCOPED_TRACE(nome.toStdString());
        // Only the name ending in upper-case PNG is saved as PNG; foto.jpeg and foto.Jpg are both
        // saved as JPEG, so each spelling of the extension holds real content of its format.
        const QByteArray formato = nome.endsWith(u"PNG"_s) ? "PNG" : "JPEG";
        ASSERT_TRUE(immagine.save(percorso(nome), formato.constData()));
        // Removing the previous Tmp.bmp makes the load below prove that this pass wrote it again.
        QFile::remove(cartelle().CartellaTmp + u"Tmp.bmp"_s);
        QString bmp;
        const auto esito = ImmagineComeBmp(percorso(nome), bmp);
        ASSERT_TRUE(esito.ok) << esito.message.toStdString();
        EXPECT_EQ(bmp, cartelle().CartellaTmp + u"Tmp.bmp"_s);
        QImage letta;
        ASSERT_TRUE(letta.load(bmp, "BMP"));
        EXPECT_EQ(letta.size(), immagine.size());
    }
}

TEST_F(ImmaginiTest, OtherFilesAreGivenBackUnchanged)
{
    QString bmp;
    ASSERT_TRUE(ImmagineComeBmp(u"/x/disegno.gif"_s, bmp).ok);
    EXPECT_EQ(bmp, u"/x/disegno.gif"_s);
    // Here .png ends a folder name, not the file's extension, so the path is not converted.
    ASSERT_TRUE(ImmagineComeBmp(u"/x.png/disegno"_s, bmp).ok);
    EXPECT_EQ(bmp, u"/x.png/disegno"_s);
}

TEST_F(ImmaginiTest, AnUnreadablePictureIsAFailure)
{
    QFile f(percorso(u"rotta.png"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("non un'immagine");
    f.close();
    QString bmp = u"prima"_s;
    EXPECT_FALSE(ImmagineComeBmp(percorso(u"rotta.png"_s), bmp).ok);
    EXPECT_EQ(bmp, u"prima"_s);
    EXPECT_FALSE(ImmagineComeBmp(percorso(u"manca.jpg"_s), bmp).ok);
}

TEST(Schermo, LarghezzaSchermo1024IsAtMost1024)
{
    const int w = LarghezzaSchermo1024();
    EXPECT_GT(w, 0);
    EXPECT_LE(w, 1024);
}

}  // namespace

/*
 * Tests for the image preview window that MostraAnteprimaImmagine opens on the shared bitmap. The
 * fixture fills BitmapAnteprima with a 300 by 200 white image crossed by a green line. apri runs a
 * step on the window named "FormAntpSt", closes the window if the step left it open, and asserts
 * that the step ran. Results are read back from the shared state returned by statoAntpSt and from
 * the messages recorded in m_rec. PuntoDaPixel is also checked on its own, turning a pixel into a
 * point from a state's D1 to D4 and e.
 */
#include "copione_modale.h"
#include "report/tabelle_fixture.h"
#include "report/ui/form_antp_st.h"
#include "report/ui/stampa_tabella.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;
using report::ui::statoAntpSt;
using testreport::CopioneModale;

namespace {

// Finds a QAction by object name and reports its name if it is missing; in that case it returns
// null.
QAction* voce(QWidget* w, const char* nome)
{
    auto* a = w->findChild<QAction*>(QString::fromLatin1(nome));
    EXPECT_NE(a, nullptr) << nome;
    return a;
}

class FormAntpSt : public tabelletest::TabelleTest {
protected:
    void SetUp() override
    {
        TabelleTest::SetUp();
        // BitmapAnteprima returns a reference, so assigning to b replaces the image the window
        // will show.
        QImage& b = report::ui::BitmapAnteprima();
        b = QImage(300, 200, QImage::Format_RGB32);
        b.fill(Qt::white);
        // The green row at y = 100, from x = 10 to 289, lets the save tests check that colour
        // survives at pixel (100, 100).
        for (int x = 10; x < 290; ++x)
            b.setPixelColor(x, 100, QColor(0, 128, 0));
    }

    // Opens the table print's preview and runs azione on the window, which closes it or is
    // closed afterwards.
    void apri(const std::function<void(QWidget*)>& azione, bool modifica = false, double d5 = 0)
    {
        // fatto stays false if no window ever opens, which the ASSERT at the end reports.
        bool fatto = false;
        CopioneModale copione({{u"FormAntpSt"_s, [&](QWidget* w) {
                                    azione(w);
                                    fatto = true;
                                    if (w->isVisible())
                                        w->close();
                                }}});
        // modifica decides whether "Modifica Modulo" is offered; d5 is the last argument, passed
        // on unchanged.
        report::ui::MostraAnteprimaImmagine(modifica, QString(), 1, 1, 1, 1, d5);
        ASSERT_TRUE(fatto);
    }
};

TEST_F(FormAntpSt, ShowsTheBitmapAndReadsTheClickedPoint)
{
    apri([&](QWidget* w) {
        EXPECT_TRUE(w->windowTitle().endsWith(u"Anteprima di Stampa"_s));
        auto* immagine = w->findChild<QLabel*>(u"Image1"_s);
        ASSERT_TRUE(immagine);
        EXPECT_EQ(immagine->pixmap().size(), QSize(300, 200));
        EXPECT_FALSE(voce(w, "ModificaModulo1")->isVisible());
        // With the state apri sets up, a release at pixel (100, 50) is read as point (99, 49) and
        // is shown as the tooltip "99,49".
        QTest::mouseRelease(immagine, Qt::LeftButton, {}, QPoint(100, 50));
        EXPECT_EQ(statoAntpSt().PuntoAnteprimaX, 99);
        EXPECT_EQ(statoAntpSt().PuntoAnteprimaY, 49);
        EXPECT_EQ(immagine->toolTip(), u"99,49"_s);
        // Triggering "Coordinate punto" shows the recorded point as a message, checked after the
        // window closes.
        voce(w, "CoordinatePunto1")->trigger();
        // Hidden "Modifica Modulo": a double click does nothing.
        QTest::mouseDClick(immagine, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(w->isVisible());
    });
    EXPECT_FALSE(statoAntpSt().ModificaModuloOk);
    EXPECT_EQ(m_rec.texts(), QStringList({u"Le coordinate del punto sono: x = 99     y = 49"_s}));
}

TEST_F(FormAntpSt, ScaleAndOffsetsOfTheCall)
{
    struct Caso {
        double d1, d2, d3, d4, e;
        QPoint pixel, punto;
    };
    // Expected mappings: scale 1 and offset 1 turn (100, 50) into (99, 49); scales 2 and 4 with e
    // = 1 turn it into (49, 12); zero scales give (-1, -1).
    for (const Caso& c : std::vector<Caso>{{1, 1, 1, 1, 0, {100, 50}, {99, 49}},
                                           {2, 4, 0, 0, 1, {100, 50}, {49, 12}},
                                           {0, 0, 1, 1, 0, {100, 50}, {-1, -1}}}) {
        report::ui::StatoAntpSt s;
        s.D1 = c.d1;
        s.D2 = c.d2;
        s.D3 = c.d3;
        s.D4 = c.d4;
        s.e = c.e;
        EXPECT_EQ(report::ui::PuntoDaPixel(s, c.pixel), c.punto);
    }
    // D5 above 1 gives an extra offset of D5 - 2.
    apri([](QWidget*) {}, false, 3);
    EXPECT_DOUBLE_EQ(statoAntpSt().e, 1);
    // A D5 of 1 is not above 1, and e is still expected to be 1.
    apri([](QWidget*) {}, false, 1);
    EXPECT_DOUBLE_EQ(statoAntpSt().e, 1);
}

// When "Modifica Modulo" is offered, a double click closes the window, sets ModificaModuloOk and
// keeps the point of the preceding release, (20, 30) read as 19.
TEST_F(FormAntpSt, ModifyFormByDoubleClickWhenOffered)
{
    apri(
        [](QWidget* w) {
            EXPECT_TRUE(voce(w, "ModificaModulo1")->isVisible());
            QTest::mouseRelease(w->findChild<QLabel*>(u"Image1"_s), Qt::LeftButton, {},
                                QPoint(20, 30));
            QTest::mouseDClick(w->findChild<QLabel*>(u"Image1"_s), Qt::LeftButton, {},
                               QPoint(20, 30));
            EXPECT_FALSE(w->isVisible());
        },
        true);
    EXPECT_TRUE(statoAntpSt().ModificaModuloOk);
    EXPECT_EQ(statoAntpSt().PuntoAnteprimaX, 19);
}

TEST_F(FormAntpSt, SavesBitmapsInFourDepthsUnderTheBmpExtension)
{
    // The dialog returns a .jpg name, but every save must land in the .bmp file of the same name,
    // and the .jpg must never be written.
    const QString scelto = tmp(u"anteprima.jpg"_s);
    const QString bmp = tmp(u"anteprima.bmp"_s);
    std::vector<report::RichiestaFile> richieste;
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        richieste.push_back(r);
        return scelto;
    };
    struct Caso {
        const char* voce;
        int bit;
    };
    apri([&](QWidget* w) {
        for (const Caso& c : std::vector<Caso>{
                 {"SalvaMono1", 1}, {"Salva8bit1", 8}, {"Salva16bit1", 16}, {"Salva32bit1", 32}}) {
            SCOPED_TRACE(c.voce);
            // The old .bmp is removed before each save, so each check reads what that save wrote.
            QFile::remove(bmp);
            voce(w, c.voce)->trigger();
            const QByteArray dati = readBytes(bmp);
            ASSERT_GE(dati.size(), 54);
            EXPECT_TRUE(dati.startsWith("BM"));
            // Byte 28 of a BMP file holds its bits per pixel, here 1, 8, 16 or 32 according to the
            // menu item.
            EXPECT_EQ(quint8(dati[28]), c.bit);
            const QImage letta(bmp);
            ASSERT_EQ(letta.size(), QSize(300, 200));
            // A 1-bit image cannot keep green, so the colour check covers only the deeper saves.
            if (c.bit > 1) {
                EXPECT_EQ(letta.pixelColor(100, 100).green() > 100, true);
            }
        }
    });
    EXPECT_FALSE(QFile::exists(scelto));
    ASSERT_EQ(richieste.size(), 4u);
    // The first request proposes no name and opens in the exchange folder; the next one proposes
    // the name just chosen, in that name's folder.
    EXPECT_TRUE(richieste[0].nome.isEmpty());
    EXPECT_EQ(richieste[0].cartella, base::cartelle().CartellaScambio);
    EXPECT_EQ(richieste[1].nome, scelto);
    EXPECT_EQ(richieste[1].cartella, QFileInfo(scelto).path());
    EXPECT_EQ(statoAntpSt().NomeImmagineProposto, scelto);
    EXPECT_EQ(statoAntpSt().UltimaImmagineSalvata, scelto);
}

// "Salva immagine a colori (32 bit)" writes 32 bits per pixel, every colour as it is.
TEST_F(FormAntpSt, Issue109_TheColourSaveWritesA32BitBitmapPixelForPixel)
{
    QImage& b = report::ui::BitmapAnteprima();
    // Each pixel gets a different colour, so any mix-up of rows, columns or channels shows up.
    b = QImage(7, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            b.setPixel(x, y, qRgb(x * 37 + 1, y * 91 + 2, (x + y) * 13 + 3));
    const QImage atteso = b;
    const QString bmp = tmp(u"colori.bmp"_s);
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile&) {
        return tmp(u"colori.JPG"_s);
    };
    apri([&](QWidget* w) { voce(w, "Salva32bit1")->trigger(); });
    const QByteArray dati = readBytes(bmp);
    // A 7-pixel row at 4 bytes per pixel is 28 bytes, already a multiple of 4, so the file is the
    // 54-byte header plus 7 * 3 * 4 = 84 bytes of pixels with no padding.
    ASSERT_EQ(dati.size(), 54 + 7 * 3 * 4);
    EXPECT_TRUE(dati.startsWith("BM"));
    EXPECT_EQ(quint8(dati[28]), 32);
    // Byte 30 holds the compression type.
    EXPECT_EQ(quint8(dati[30]), 0);  // no compression
    // The first stored row is the picture's bottom one, blue first.
    EXPECT_EQ(quint8(dati[54]), qBlue(atteso.pixel(0, 2)));
    EXPECT_EQ(quint8(dati[55]), qGreen(atteso.pixel(0, 2)));
    EXPECT_EQ(quint8(dati[56]), qRed(atteso.pixel(0, 2)));
    // Comparing with & 0xFFFFFF ignores the alpha byte and checks only red, green and blue.
    const QImage letta(bmp);
    ASSERT_EQ(letta.size(), atteso.size());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(letta.pixel(x, y) & 0xFFFFFF, atteso.pixel(x, y) & 0xFFFFFF) << x << ',' << y;
}

TEST_F(FormAntpSt, NothingIsShownWithoutAPreviewBitmap)
{
    // With an empty bitmap the call is expected to show no window and to clear ModificaModuloOk,
    // which was set to true just before.
    report::ui::BitmapAnteprima() = QImage();
    statoAntpSt().ModificaModuloOk = true;
    report::ui::MostraAnteprimaImmagine(true, u"Documento"_s, 1, 1, 0, 0, 0);
    EXPECT_FALSE(statoAntpSt().ModificaModuloOk);
}

}  // namespace

namespace {

// The right button's press opens the menu, which takes its release: the point is recorded all
// the same, so "Coordinate punto" and "Modifica Modulo" use where the right button went down.
TEST_F(FormAntpSt, Issue88_TheRightButtonRecordsThePointItsMenuUses)
{
    // The left release at (10, 10) records one point first; the right button at (100, 50) must
    // then replace it.
    apri(
        [](QWidget* w) {
            auto* immagine = w->findChild<QLabel*>(u"Image1"_s);
            ASSERT_TRUE(immagine);
            QTest::mouseRelease(immagine, Qt::LeftButton, {}, QPoint(10, 10));
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(100, 50),
                                   immagine->mapToGlobal(QPoint(100, 50)));
            QApplication::sendEvent(immagine, &menu);
            // Every menu opened by the context event is closed so none stays open over the window.
            for (QMenu* m : w->findChildren<QMenu*>())
                m->close();
            EXPECT_EQ(immagine->toolTip(), u"99,49"_s);
            voce(w, "ModificaModulo1")->trigger();
        },
        true);
    EXPECT_TRUE(statoAntpSt().ModificaModuloOk);
    EXPECT_EQ(statoAntpSt().PuntoAnteprimaX, 99);
    EXPECT_EQ(statoAntpSt().PuntoAnteprimaY, 49);
}

}  // namespace

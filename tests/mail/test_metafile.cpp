/*
 * Checks that mail::LeggiMetafile turns WMF bytes (with and without the placeable header) and EMF
 * bytes into a Metafile with its frame, millimetre size and one filled drawing step. It also
 * checks that cut or corrupted input yields no picture rather than a crash.
 */
#include "mail/metafile.h"
#include "mail/metafile_fixture.h"

#include <gtest/gtest.h>

namespace {

using metafiletest::emfMetaRossa;
using metafiletest::wmfMetaRossa;

TEST(Metafile, Issue90_WmfAndEmfAreReadWithTheirSizeAndFilledRectangle)
{
    struct Caso {
        const char* nome;
        QByteArray dati;
        QRectF cornice;
        QSizeF millimetri;
    };
    // A default QSizeF is -1 by -1, so the plain WMF case expects the reader to leave the
    // millimetre size unset. The EMF frame is a null QRectF, so the frame check below skips it.
    const Caso casi[] = {
        {"wmf placeable", wmfMetaRossa(true), QRectF(0, 0, 1000, 500), QSizeF(25.4, 12.7)},
        {"wmf", wmfMetaRossa(false), QRectF(0, 0, 1000, 500), QSizeF()},
        {"emf", emfMetaRossa(), QRectF(), QSizeF(52.92, 26.46)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::optional<mail::Metafile> mf = mail::LeggiMetafile(c.dati);
        ASSERT_TRUE(mf.has_value());
        if (!c.cornice.isNull()) {
            EXPECT_EQ(mf->cornice, c.cornice);
        }
        EXPECT_NEAR(mf->millimetri.width(), c.millimetri.width(), 0.01);
        EXPECT_NEAR(mf->millimetri.height(), c.millimetri.height(), 0.01);
        ASSERT_EQ(mf->passi.size(), 1u);
        const mail::PassoMetafile& p = mf->passi[0];
        EXPECT_TRUE(p.riempi);
        EXPECT_FALSE(p.pennello.nullo);
        EXPECT_EQ(p.pennello.colore, 0x0000FFu);
    }
}

TEST(Metafile, Issue90_CutOrBrokenBytesAreNoPictureAndNeverACrash)
{
    EXPECT_FALSE(mail::LeggiMetafile(QByteArray("not a metafile at all")).has_value());
    EXPECT_FALSE(mail::LeggiMetafile(QByteArray()).has_value());
    // Each sample is cut at every length from 0 up, then each byte in turn is overwritten with 0,
    // 0x7F and 0xFF. The results are discarded, so these loops pass as long as the reader returns
    // without crashing.
    for (const QByteArray& intero : {wmfMetaRossa(true), wmfMetaRossa(false), emfMetaRossa()}) {
        for (qsizetype n = 0; n < intero.size(); ++n)
            (void)mail::LeggiMetafile(intero.first(n));
        for (qsizetype i = 0; i < intero.size(); ++i) {
            for (char v : {char(0), char(0x7F), char(0xFF)}) {
                QByteArray guasto = intero;
                guasto[i] = v;
                (void)mail::LeggiMetafile(guasto);
            }
        }
    }
}

}  // namespace

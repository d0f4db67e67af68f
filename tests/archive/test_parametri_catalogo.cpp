/*
 * Tests that the catalogue parameters survive a write-and-read cycle byte for byte, that a short
 * file can still be read, and how the column count is clamped. BytesParametriCatalogo writes the
 * parameters and LeggiParametriCatalogo reads them back, setting its flag when a line is not a
 * number.
 */
#include "archive/parametri_catalogo.h"
#include "archivio_fixture.h"

using namespace Qt::StringLiterals;

namespace {

class ParametriCatalogo : public archiviotest::ArchivioTest {};

TEST_F(ParametriCatalogo, FileRoundTripsWithItsReservedLinesAndEndMark)
{
    archive::ParametriCatalogo p;
    p.ColonneVista = 6;
    p.RigheVista = 0;
    p.CampiVista[7] = true;
    p.CampiStampa[1] = false;
    const QByteArray bytes = archive::BytesParametriCatalogo(p);
    // Setting ColonneVista 6, RigheVista 0 and two boxes shows up in the first lines. The file
    // ends with 20 single-space lines and then the end mark.
    EXPECT_TRUE(bytes.startsWith("6\r\n8\r\n0\r\n1\r\n1\r\n1\r\n1\r\n\r\n5\r\n8\r\n1\r\n\r\n"));
    EXPECT_TRUE(bytes.endsWith(QByteArray(" \r\n").repeated(20) + "#FineDati#\r\n"));
    bool errato = false;
    const archive::ParametriCatalogo letti = archive::LeggiParametriCatalogo(bytes, errato);
    EXPECT_FALSE(errato);
    // Writing the parameters that were read must give back the same bytes, so no field is lost or
    // reordered.
    EXPECT_EQ(archive::BytesParametriCatalogo(letti), bytes);
}

TEST_F(ParametriCatalogo, CutFileReadsClearBoxesAndBadNumbersRaiseTheFlag)
{
    bool errato = false;
    const QByteArray quindici =
        archive::BytesParametriCatalogo({}).left(0) +
        "4\r\n8\r\n3\r\n1\r\n1\r\n1\r\n1\r\n\r\n5\r\n8\r\n1\r\n1\r\n1\r\n1\r\n1\r\n";
    // A file cut after fifteen lines is still read without error. Boxes that have no line come
    // back clear, as CampiVista[5] and CampiStampa[7] show.
    const archive::ParametriCatalogo p = archive::LeggiParametriCatalogo(quindici, errato);
    EXPECT_FALSE(errato);
    EXPECT_TRUE(p.CampiStampa[4]);
    EXPECT_FALSE(p.CampiVista[5]);
    EXPECT_FALSE(p.CampiStampa[7]);

    (void)archive::LeggiParametriCatalogo("x4\r\n", errato);
    // A first line that is not a number sets the flag.
    EXPECT_TRUE(errato);
}

TEST(ColonneCatalogo, Issue34_ZeroOrNegativeColumnsCountAsOne)
{
    // Zero and negative counts become 1, and positive counts pass through unchanged.
    for (const auto& [dato, atteso] : {std::pair{0, 1}, {-3, 1}, {1, 1}, {5, 5}}) {
        SCOPED_TRACE(dato);
        EXPECT_EQ(archive::ColonneCatalogo(dato), atteso);
    }
}

}  // namespace

/*
 * Exercises how the photo file of an element is named under the archives folder. The name takes
 * the form Dati/d + a digit/F + a 3-digit archive number + _ + a 9-digit code, with _2 for the
 * second photo and a .jpg extension. In the cases shown, the folder digit is the code's last
 * digit. A null element gives Null.jpg. A file already on disk is found even when its folder and
 * name differ in letter case.
 */
#include "archive/foto.h"
#include "archivio_fixture.h"

#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

using Foto = ArchivioTest;

TEST_F(Foto, PhotoNamesFollowCodeAndArchive)
{
    RecArchivio arc;
    struct Caso {
        int numarch, codice;
        bool seconda;
        QString nome;
    };
    // Worked example: code 1234567 ends in 7, so it goes in d7, padded to 001234567, and archive 3
    // becomes F003.
    const std::vector<Caso> casi{
        {0, 1, false, u"Dati/d1/F000_000000001.jpg"_s},
        {3, 1234567, false, u"Dati/d7/F003_001234567.jpg"_s},
        {12, 40, true, u"Dati/d0/F012_000000040_2.jpg"_s},
        {7, 999999999, true, u"Dati/d9/F007_999999999_2.jpg"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        arc.NUMARCH = c.numarch;
        ELEM e;
        e.CodiceInt = c.codice;
        EXPECT_EQ(NomeFileFoto(arc, &e, c.seconda), archivi(c.nome));
    }
    EXPECT_EQ(NomeFileFoto(arc, nullptr, false), archivi(u"Null.jpg"_s));
    EXPECT_EQ(NomeFileFoto(arc, nullptr, true), archivi(u"Null.jpg"_s));
}

TEST_F(Foto, APhotoCopiedFromWindowsIsFoundWhateverItsCase)
{
    QDir().mkpath(archivi(u"DATI/D5"_s));
    // The folder and file are written in the opposite letter case from the names built above.
    writeBytes(archivi(u"DATI/D5/f001_000000015.JPG"_s), "jpeg");
    RecArchivio arc;
    arc.NUMARCH = 1;
    ELEM e;
    e.CodiceInt = 15;
    EXPECT_EQ(NomeFileFoto(arc, &e, false), archivi(u"DATI/D5/f001_000000015.JPG"_s));
    // There is no second photo on disk, so the folder is taken as found ("DATI/D5") and the file
    // gets the built name.
    EXPECT_EQ(NomeFileFoto(arc, &e, true), archivi(u"DATI/D5/F001_000000015_2.jpg"_s));
}

}  // namespace

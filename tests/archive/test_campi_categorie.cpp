/*
 * Checks how category lists are tied to archive fields. It covers which list a field carries, and
 * how saving a list renames the matching field in memory and in its structure file, writes the
 * field's lookup table and the categories file, and reports files that cannot be written or read.
 * Each test puts descriptors into the shared archive state, sets titles or items in
 * statoCategorie, calls SalvaCategorie and reads the bytes back from disk. SetUp points the
 * archives folder at a fresh folder and installs the archive routines; TearDown empties the
 * archive state before the base fixture cleans up.
 */
#include "archive/archivio.h"
#include "archive/campi_categorie.h"
#include "archive/caricamento.h"
#include "archive/installa.h"
#include "archive/opzioni.h"
#include "archive/struttura.h"
#include "archivi_scritti.h"
#include "cashbook/cassa_fixture.h"
#include "cashbook/categorie.h"
#include "cashbook/servizi_cassa.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class CampiCategorieTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        // The trailing slash matters: archivi() below appends bare file names to this folder.
        const QString archivi = base::cartelle().CartellaBase + u"Archivi/"_s;
        QDir().mkpath(archivi);
        base::cartelle().CartellaArchivi = archivi;
        // Saving a list reaches the archives through the hook their installer fills.
        archive::installa();
    }

    void TearDown() override
    {
        // The archive state is shared, so descriptors left here would be seen by the next test's
        // save.
        archive::statoArchivi() = {};
        CassaTest::TearDown();
    }

    static QString archivi(const QString& name) { return base::cartelle().CartellaArchivi + name; }

    /// An archive whose field 1 is the standard field numero, named nome, with table T_1.
    static std::unique_ptr<archive::RecArchivio> archivio(archive::Tarchivio tipo,
                                                          const QString& nomeArchivio, int numero,
                                                          const QString& nome, bool tabella)
    {
        auto arc = archive::CreaDescrittoreArchivio(tipo, nomeArchivio);
        // Clearing the table leaves field 1 as the only defined field, so the rename and the table
        // can only come from it.
        archive::AzzeraTabellaCampi(arc->DatiCampi);
        archive::INF_CAMPI& f = arc->DatiCampi[1];
        f.NomeCampo = nome;
        f.InizioCampo = 1;
        f.LunghCampo = 30;
        // The table is named after the archive, so a save of this field's list writes
        // T_<archive>.tab into the archives folder.
        f.NFTAB = u"T_"_s + nomeArchivio;
        // With tabella false no table file is written for the field, as the articles case of the
        // saving test shows.
        f.EsisteTabOk = tabella;
        arc->Arita = 1;
        arc->DAT.TipoArchArticoliOk = tipo == archive::AArticoli78;
        // This maps the standard field number to position 1; the list lookup and the rename find
        // the field through it.
        arc->DAT.CorrCampiDef3[std::size_t(numero)] = 1;
        return arc;
    }

    static QString nomeInStruttura(const QString& nomeArchivio)
    {
        const QByteArray b = readBytes(archive::PercorsoStruttura(nomeArchivio));
        // Parses the structure file the save wrote and returns field 1's name, proving the rename
        // reached the disk and not only memory.
        return archive::parseStruttura(b).struttura.DatiCampi[1].NomeCampo;
    }

    static QByteArray fileDi(const QStringList& righe)
    {
        QByteArray b;
        for (const QString& r : righe)
            b += platform::encodeCp1252(r) + "\r\n";
        return b;
    }
};

// The end marker the expected categories file holds after list contents, as the saving test's
// expected lines show.
const QString fine = u"FineListaDatiPersonalizzati"_s;

}  // namespace

TEST_F(CampiCategorieTest, ListOfAnArchiveField)
{
    auto fornitori = archivio(archive::AFornitori7, u"FORNITOR"_s, 39, u"Cat"_s, false);
    auto clienti = archivio(archive::AClienti7, u"CLIENTI"_s, 30, u"Cat"_s, false);
    auto articoli = archivio(archive::AArticoli78, u"ARTICOLI"_s, 16, u"Cat"_s, false);
    // The same suppliers field gives list 1 or list 2 depending on the flag, while the customers'
    // standard field 30 carries no list in either case (-1).
    EXPECT_EQ(ListaCategoriaCampo(fornitori.get(), 1, false), 1);
    EXPECT_EQ(ListaCategoriaCampo(fornitori.get(), 1, true), 2);
    EXPECT_EQ(ListaCategoriaCampo(clienti.get(), 1, false), -1);
    EXPECT_EQ(ListaCategoriaCampo(clienti.get(), 1, true), -1);
    EXPECT_EQ(ListaCategoriaCampo(articoli.get(), 1, false), 6);
}

TEST_F(CampiCategorieTest, SavingRenamesTheFieldIntoTheStructureFileAndWritesItsTable)
{
    auto& a = archive::statoArchivi();
    // List 2's table goes both to customers field 24 and to suppliers field 40, since both T_
    // files below get the same bytes.
    a.ArchClienti = archivio(archive::AClienti7, u"CLIENTI"_s, 24, u"Categoria C"_s, true);
    a.ArchFornitori = archivio(archive::AFornitori7, u"FORNITOR"_s, 40, u"Vecchio"_s, true);
    a.ArchArticoli = archivio(archive::AArticoli78, u"ARTICOLI"_s, 16, u"Merce"_s, false);

    StatoCategorie& s = statoCategorie();
    s.Voci[2][1] = u"Grossisti"_s;
    s.Voci[2][3] = u"Dettaglio"_s;
    ASSERT_TRUE(SalvaCategorie(2));
    // Customers' name was already the title: nothing renamed, no structure file.
    EXPECT_FALSE(QFileInfo::exists(archive::PercorsoStruttura(u"CLIENTI"_s)));
    // The suppliers field, named Vecchio, takes the list's title Categoria C and is written to its
    // structure file.
    EXPECT_EQ(nomeInStruttura(u"FORNITOR"_s), u"Categoria C"_s);
    // Each item is written as its position on one line and its text on the next; the blank item 2
    // keeps its number and an empty text line.
    const QByteArray tabella = "1\r\nGrossisti\r\n2\r\n\r\n3\r\nDettaglio\r\n";
    EXPECT_EQ(readBytes(archivi(u"T_CLIENTI.tab"_s)), tabella);
    EXPECT_EQ(readBytes(archivi(u"T_FORNITOR.tab"_s)), tabella);

    // List 6 is the articles field 16: the new title renames it in memory and in the structure,
    // but no table is written because tabella was false.
    s.Titoli[6] = u"Reparto"_s;
    ASSERT_TRUE(SalvaCategorie(6));
    EXPECT_EQ(a.ArchArticoli->DatiCampi[1].NomeCampo, u"Reparto"_s);
    EXPECT_EQ(nomeInStruttura(u"ARTICOLI"_s), u"Reparto"_s);
    EXPECT_FALSE(QFileInfo::exists(archivi(u"T_ARTICOLI.tab"_s)));
    // Title lines come first, Reparto on the seventh, then the lists' contents, with list 2's
    // three items (the blank one as an empty line) among the end markers.
    QStringList atteso(6, QString());
    atteso << u"Reparto"_s << fine << fine << u"Grossisti"_s << QString() << u"Dettaglio"_s << fine
           << fine << fine << fine << fine;
    EXPECT_EQ(readBytes(NomeFileCategorie()), fileDi(atteso));
}

TEST_F(CampiCategorieTest, Issue33_RelativeFolderSettingsAreTakenInsideTheDataFolder)
{
    // As an installation stores them: relative to the data folder, with Windows separators.
    base::Cartelle& c = base::cartelle();
    // Settings beginning with a dot and using backslashes resolve inside the data folder:
    // ".Param\\" becomes CartellaDati + "Param/".
    c.CartellaParametri = u".Param\\"_s;
    c.CartellaArchivi = u".Archivi\\"_s;
    const QString dati = c.CartellaDati;
    QDir().mkpath(dati + u"Param"_s);
    QDir().mkpath(dati + u"Archivi"_s);
    EXPECT_EQ(NomeFileCategorie(), dati + u"Param/CatAnalV.dat"_s);

    auto& a = archive::statoArchivi();
    // A table name is a bare name: a folder in it never leads out of the archives folder.
    a.ArchClienti = archivio(archive::AClienti7, u"CLIENTI"_s, 22, u"Categoria A"_s, true);
    // Only the bare name T_ZONE is used, so the table lands in the archives folder and not in
    // Fuori.
    a.ArchClienti->DatiCampi[1].NFTAB = u"..\\Fuori\\T_ZONE"_s;
    statoCategorie().Voci[0][1] = u"Nord"_s;
    ASSERT_TRUE(SalvaCategorie(0));
    // Seven empty title lines come first, then list 0's first item.
    EXPECT_TRUE(readBytes(NomeFileCategorie()).startsWith("\r\n\r\n\r\n\r\n\r\n\r\n\r\nNord\r\n"));
    EXPECT_EQ(readBytes(dati + u"Archivi/T_ZONE.tab"_s), QByteArray("1\r\nNord\r\n"));
}

TEST_F(CampiCategorieTest, Issue33_ALookupTableThatCannotBeWrittenIsReported)
{
    auto& a = archive::statoArchivi();
    a.ArchClienti = archivio(archive::AClienti7, u"CLIENTI"_s, 22, u"Categoria A"_s, true);
    a.ArchClienti->DatiCampi[1].NFTAB = u"T_ZONE"_s;
    // A folder where the table should be: the write cannot replace it.
    QDir().mkpath(archivi(u"T_ZONE.tab"_s));
    statoCategorie().Voci[0][1] = u"Nord"_s;
    ASSERT_TRUE(SalvaCategorie(0));
    // Exactly one message names the table path; the folder is left in place.
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Nel salvataggio delle categorie in "_s));
    EXPECT_TRUE(m_rec.texts().front().contains(u"T_ZONE.tab"_s));
    EXPECT_TRUE(QFileInfo(archivi(u"T_ZONE.tab"_s)).isDir());
}

TEST_F(CampiCategorieTest, TheInstallerHandsTheCategoryListsTheArchiveRoutines)
{
    const ServiziCassa& s = serviziCassa();
    ASSERT_TRUE(s.AggiornaArchiviCategoria);
    ASSERT_TRUE(s.ArchivioDisponibile);
    // No archive file in the folder: the editor's check reports it and refuses.
    archive::CreaDescrittoriArchivi(QString());
    EXPECT_FALSE(s.ArchivioDisponibile(archive::AArtCliFor7));
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_TRUE(m_rec.texts().last().contains(u"non trovato"_s))
        << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(CampiCategorieTest, Issue109_AFieldRenamedByItsListKeepsItsNumberWhateverTheCaseOfItsName)
{
    // The customers' field of list 0 is number 22, "Categoria A" among the standard names.
    for (const char* nome : {"Categoria A", "CATEGORIA A", "categoria a"}) {
        SCOPED_TRACE(nome);
        // Each pass starts without a names file, so what the rename writes is all the reload can
        // find.
        QFile::remove(archive::PercorsoNomiCampi(u"CLIENTI"_s));
        archiviotest::scriviStruttura(
            u"CLIENTI"_s, archiviotest::struttura({{"Ragione Sociale", 20}, {nome, 10}}));
        archiviotest::scriviRecord(u"CLIENTI"_s, 0, archiviotest::records(1));
        auto& a = archive::statoArchivi();
        a.ArchClienti = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
        ASSERT_TRUE(archive::CaricaArchivioInMemoria(*a.ArchClienti, u"CLIENTI"_s, false, false));
        ASSERT_EQ(archive::PosizioneCampo(a.ArchClienti.get(), 22), 2);

        statoCategorie().Titoli[0] = u"Zona"_s;
        ASSERT_TRUE(SalvaCategorie(0));
        EXPECT_EQ(archive::PosizioneCampo(a.ArchClienti.get(), 22), 2);

        // The next start reads the structure and the names back from the files.
        auto riletto = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
        ASSERT_TRUE(archive::CaricaArchivioInMemoria(*riletto, u"CLIENTI"_s, false, false));
        EXPECT_EQ(riletto->DatiCampi[2].NomeCampo, u"Zona"_s);
        EXPECT_EQ(archive::PosizioneCampo(riletto.get(), 22), 2);
        EXPECT_EQ(archive::ListaCategoriaCampo(riletto.get(), 2, false), 0);
    }
}

TEST_F(CampiCategorieTest, Issue109_ANamesFileThatDoesNotReadIsSaidAndTheRenameIsRefused)
{
    archiviotest::scriviStruttura(
        u"CLIENTI"_s, archiviotest::struttura({{"Ragione Sociale", 20}, {"Categoria A", 10}}));
    archiviotest::scriviRecord(u"CLIENTI"_s, 0, archiviotest::records(1));
    const QByteArray struttura = readBytes(archive::PercorsoStruttura(u"CLIENTI"_s));
    // A folder where the names file is: there, and unreadable even for root.
    const QString nomi = archivi(u"clienti.ncd"_s);
    // A folder at the names file's path makes the read fail; loading reports it once and still
    // succeeds.
    ASSERT_TRUE(QDir().mkpath(nomi));
    auto& a = archive::statoArchivi();
    a.ArchClienti = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    ASSERT_TRUE(archive::CaricaArchivioInMemoria(*a.ArchClienti, u"CLIENTI"_s, false, false));
    ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
    EXPECT_EQ(m_rec.texts().front(),
              u"Errore: Il file "_s + nomi +
                  u" non è stato letto: i nomi dei campi non vengono salvati"_s);

    statoCategorie().Titoli[0] = u"Zona"_s;
    // Renaming would change only the structure, and the field would lose its number 22 at the next
    // load, so the save refuses. It leaves the structure bytes, the name in memory and the number
    // untouched and adds a second message.
    ASSERT_TRUE(SalvaCategorie(0));
    // The new name could reach only the structure: the field would lose its number 22 at the
    // next start. Neither file changes and the field keeps its name and number.
    ASSERT_EQ(m_rec.texts().size(), 2) << m_rec.texts().join(u'\n').toStdString();
    EXPECT_EQ(m_rec.texts().back(),
              u"Errore: Il campo Categoria A non è stato rinominato: il file "_s + nomi +
                  u" dei nomi dei campi non è stato letto"_s);
    EXPECT_EQ(readBytes(archive::PercorsoStruttura(u"CLIENTI"_s)), struttura);
    EXPECT_EQ(a.ArchClienti->DatiCampi[2].NomeCampo, u"Categoria A"_s);
    EXPECT_EQ(archive::PosizioneCampo(a.ArchClienti.get(), 22), 2);
    EXPECT_TRUE(QFileInfo(nomi).isDir());

    auto riletto = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    ASSERT_TRUE(archive::CaricaArchivioInMemoria(*riletto, u"CLIENTI"_s, false, false));
    EXPECT_EQ(archive::PosizioneCampo(riletto.get(), 22), 2);
}

#include "archive/archivio.h"
#include "archive/struttura.h"
#include "cashbook/categorie.h"
#include "cassa_fixture.h"
#include "support/child_process.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class CategorieTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        const QString archivi = base::cartelle().CartellaBase + u"Archivi/"_s;
        QDir().mkpath(archivi);
        base::cartelle().CartellaArchivi = archivi;
    }

    void TearDown() override
    {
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
        archive::AzzeraTabellaCampi(arc->DatiCampi);
        archive::INF_CAMPI& f = arc->DatiCampi[1];
        f.NomeCampo = nome;
        f.InizioCampo = 1;
        f.LunghCampo = 30;
        f.NFTAB = u"T_"_s + nomeArchivio;
        f.EsisteTabOk = tabella;
        arc->Arita = 1;
        arc->DAT.TipoArchArticoliOk = tipo == archive::AArticoli78;
        arc->DAT.CorrCampiDef3[std::size_t(numero)] = 1;
        return arc;
    }

    static QString nomeInStruttura(const QString& nomeArchivio)
    {
        const QByteArray b = readBytes(archive::PercorsoStruttura(nomeArchivio));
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

const QString fine = u"FineListaDatiPersonalizzati"_s;

}  // namespace

TEST_F(CategorieTest, FileRoundTripsByteForByte)
{
    const QByteArray bytes =
        fileDi({u""_s, u"Zone"_s, u""_s, u""_s, u""_s, u""_s, u"Reparto \xE8"_s, u"Nord"_s, u""_s,
                u"Sud"_s, fine, fine, fine, u"Ferramenta [0012]"_s, fine, fine, fine, fine});
    writeBytes(NomeFileCategorie(), bytes);
    CaricaCategorie();
    EXPECT_EQ(TitoloCategoria(0), u"Categoria A"_s);
    EXPECT_EQ(TitoloCategoria(1), u"Zone"_s);
    EXPECT_EQ(TitoloCategoria(5), u"Cat. C o Magazzino"_s);
    EXPECT_EQ(TitoloCategoria(6), u"Reparto \xE8"_s);
    EXPECT_EQ(TitoloCategoria(7), QString());
    EXPECT_EQ(statoCategorie().Voci[0][3], u"Sud"_s);
    EXPECT_EQ(statoCategorie().Voci[3][1], u"Ferramenta [0012]"_s);
    EXPECT_EQ(ScriviCategorie(statoCategorie()), bytes);
}

TEST_F(CategorieTest, ShortAndOverlongFiles)
{
    // Cut short inside list 3: lists 4 to 6 stay empty.
    StatoCategorie s;
    LeggiCategorie(fileDi({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, fine, fine, fine,
                           u"x"_s, u"y"_s}),
                   s);
    EXPECT_EQ(s.Voci[3][2], u"y"_s);
    EXPECT_TRUE(s.Voci[4][1].isEmpty());

    // 1200 lines in list 0: 1000 kept, the next list starts after the end line.
    QStringList righe(7, QString());
    for (int k = 1; k <= 1200; ++k)
        righe << QString::number(k);
    righe << fine << u"primo"_s << fine;
    LeggiCategorie(fileDi(righe), s);
    EXPECT_EQ(s.Voci[0][1000], u"1000"_s);
    EXPECT_EQ(s.Voci[1][1], u"primo"_s);
    EXPECT_TRUE(s.Voci[2][1].isEmpty());
}

TEST_F(CategorieTest, LookupsOfEntries)
{
    VociCategoria& v0 = statoCategorie().Voci[0];
    VociCategoria& v3 = statoCategorie().Voci[3];
    v0[5] = u"Ferramenta"_s;
    v3[7] = u"Viti [0012]"_s;
    struct Case {
        QString got;
        QString want;
    };
    const std::vector<Case> cases = {
        {VoceCategoria(0, 5, 0), u"05 Ferramenta"_s},
        {VoceCategoria(0, 5, 1), u"5 Ferramenta"_s},
        {VoceCategoria(0, 5, 2), u"Ferramenta"_s},
        {VoceCategoria(0, 0, 0), QString()},
        {VoceCategoria(0, 1001, 0), QString()},
        {TestoVoceCategoria(3, 7, 2), u"7-Viti"_s},
        {TestoVoceCategoria(3, 7, 1), u"Viti"_s},
        {TestoVoceCategoria(3, 7, 3), u"Viti [0012]"_s},
        {TestoVoceCategoria(3, 8, 2), u"8"_s},
        {CifreVoceCategoria(u" 05 Ferr"_s), u"05"_s},
        {VoceConCodice(u"Viti [0001]"_s, u"E0012"_s), u"Viti [0012]"_s},
        {VoceConCodice(u"Ferramenta"_s, u"E12**"_s), u"Ferramenta [12**]"_s},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cases[k].got, cases[k].want);
    }
    EXPECT_EQ(NumeroVoceCategoria(u"05 Ferramenta"_s), 5);
    EXPECT_EQ(NumeroVoceCategoria(u"Ferramenta"_s), 0);
}

TEST_F(CategorieTest, ListOfAnArchiveField)
{
    auto fornitori = archivio(archive::AFornitori7, u"FORNITOR"_s, 39, u"Cat"_s, false);
    auto clienti = archivio(archive::AClienti7, u"CLIENTI"_s, 30, u"Cat"_s, false);
    auto articoli = archivio(archive::AArticoli78, u"ARTICOLI"_s, 16, u"Cat"_s, false);
    EXPECT_EQ(ListaCategoriaCampo(fornitori.get(), 1, false), 1);
    EXPECT_EQ(ListaCategoriaCampo(fornitori.get(), 1, true), 2);
    EXPECT_EQ(ListaCategoriaCampo(clienti.get(), 1, false), -1);
    EXPECT_EQ(ListaCategoriaCampo(clienti.get(), 1, true), -1);
    EXPECT_EQ(ListaCategoriaCampo(articoli.get(), 1, false), 6);
}

TEST_F(CategorieTest, SavingRenamesTheFieldIntoTheStructureFileAndWritesItsTable)
{
    auto& a = archive::statoArchivi();
    a.ArchClienti = archivio(archive::AClienti7, u"CLIENTI"_s, 24, u"Categoria C"_s, true);
    a.ArchFornitori = archivio(archive::AFornitori7, u"FORNITOR"_s, 40, u"Vecchio"_s, true);
    a.ArchArticoli = archivio(archive::AArticoli78, u"ARTICOLI"_s, 16, u"Merce"_s, false);

    StatoCategorie& s = statoCategorie();
    s.Voci[2][1] = u"Grossisti"_s;
    s.Voci[2][3] = u"Dettaglio"_s;
    ASSERT_TRUE(SalvaCategorie(2));
    // Customers' name was already the title: nothing renamed, no structure file.
    EXPECT_FALSE(QFileInfo::exists(archive::PercorsoStruttura(u"CLIENTI"_s)));
    EXPECT_EQ(nomeInStruttura(u"FORNITOR"_s), u"Categoria C"_s);
    const QByteArray tabella = "1\r\nGrossisti\r\n2\r\n\r\n3\r\nDettaglio\r\n";
    EXPECT_EQ(readBytes(archivi(u"T_CLIENTI.tab"_s)), tabella);
    EXPECT_EQ(readBytes(archivi(u"T_FORNITOR.tab"_s)), tabella);

    s.Titoli[6] = u"Reparto"_s;
    ASSERT_TRUE(SalvaCategorie(6));
    EXPECT_EQ(a.ArchArticoli->DatiCampi[1].NomeCampo, u"Reparto"_s);
    EXPECT_EQ(nomeInStruttura(u"ARTICOLI"_s), u"Reparto"_s);
    EXPECT_FALSE(QFileInfo::exists(archivi(u"T_ARTICOLI.tab"_s)));
    QStringList atteso(6, QString());
    atteso << u"Reparto"_s << fine << fine << u"Grossisti"_s << QString() << u"Dettaglio"_s << fine
           << fine << fine << fine << fine;
    EXPECT_EQ(readBytes(NomeFileCategorie()), fileDi(atteso));
}

TEST_F(CategorieTest, Issue33_SalvaCategorieReportsAFullDiskAndKeepsTheOldFile)
{
    const QByteArray vecchio = fileDi({u"Vecchio"_s});
    writeBytes(NomeFileCategorie(), vecchio);
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [](QByteArray& report) {
            base::RecordingPresenter rec;
            base::ScopedPresenter guard(&rec);
            statoCategorie().Titoli[0] = QString(600, u'x');
            const bool ok = bool(SalvaCategorie(0));
            report = rec.texts().join(u'\n').toUtf8();
            return ok ? 1 : 0;
        },
        64);
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.report.contains("Nel salvataggio delle categorie")) << out.report.toStdString();
    EXPECT_EQ(readBytes(NomeFileCategorie()), vecchio);
}

TEST_F(CategorieTest, Issue33_PastingMoreThanAThousandEntriesIsRefused)
{
    QStringList voci{u"restano"_s};
    QStringList righe;
    for (int k = 1; k <= 1001; ++k)
        righe << u"voce %1\tscarto"_s.arg(k);
    EXPECT_FALSE(IncollaVociCategoria(righe, voci));
    EXPECT_EQ(voci, QStringList{u"restano"_s});
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"al massimo 1000 voci"_s));

    righe.removeLast();
    righe << QString() << u"  "_s;
    EXPECT_TRUE(IncollaVociCategoria(righe, voci));
    ASSERT_EQ(voci.size(), 1000);
    EXPECT_EQ(voci.front(), u"voce 1"_s);
}

TEST_F(CategorieTest, Issue33_RelativeFolderSettingsAreTakenInsideTheDataFolder)
{
    // As an installation stores them: relative to the data folder, with Windows separators.
    base::Cartelle& c = base::cartelle();
    c.CartellaParametri = u".Param\\"_s;
    c.CartellaArchivi = u".Archivi\\"_s;
    const QString dati = c.CartellaDati;
    QDir().mkpath(dati + u"Param"_s);
    QDir().mkpath(dati + u"Archivi"_s);
    EXPECT_EQ(NomeFileCategorie(), dati + u"Param/CatAnalV.dat"_s);

    auto& a = archive::statoArchivi();
    // A table name is a bare name: a folder in it never leads out of the archives folder.
    a.ArchClienti = archivio(archive::AClienti7, u"CLIENTI"_s, 22, u"Categoria A"_s, true);
    a.ArchClienti->DatiCampi[1].NFTAB = u"..\\Fuori\\T_ZONE"_s;
    statoCategorie().Voci[0][1] = u"Nord"_s;
    ASSERT_TRUE(SalvaCategorie(0));
    EXPECT_TRUE(readBytes(NomeFileCategorie()).startsWith("\r\n\r\n\r\n\r\n\r\n\r\n\r\nNord\r\n"));
    EXPECT_EQ(readBytes(dati + u"Archivi/T_ZONE.tab"_s), QByteArray("1\r\nNord\r\n"));
}

TEST_F(CategorieTest, Issue33_ALookupTableThatCannotBeWrittenIsReported)
{
    auto& a = archive::statoArchivi();
    a.ArchClienti = archivio(archive::AClienti7, u"CLIENTI"_s, 22, u"Categoria A"_s, true);
    a.ArchClienti->DatiCampi[1].NFTAB = u"T_ZONE"_s;
    // A folder where the table should be: the write cannot replace it.
    QDir().mkpath(archivi(u"T_ZONE.tab"_s));
    statoCategorie().Voci[0][1] = u"Nord"_s;
    ASSERT_TRUE(SalvaCategorie(0));
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Nel salvataggio delle categorie in "_s));
    EXPECT_TRUE(m_rec.texts().front().contains(u"T_ZONE.tab"_s));
    EXPECT_TRUE(QFileInfo(archivi(u"T_ZONE.tab"_s)).isDir());
}

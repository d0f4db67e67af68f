#include "base/impostazioni.h"
#include "docprint/fasi_fe.h"
#include "mail/archivio_fe.h"
#include "mail/fattura_fixture.h"
#include "support/child_process.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

class FirmaFETest : public fatturatest::FatturaTest {
protected:
    mail::DocumentoFE documento() const
    {
        mail::DocumentoFE d;
        d.sigla = u"FT"_s;
        d.anno = 2025;
        d.serie = u"A"_s;
        d.numero = u"1"_s;
        d.cliente = u"Cliente"_s;
        d.nfXml = u"IT01234567890_00001"_s;
        return d;
    }
    QString cartellaAnno() const { return percorso(u"Xml/Anno_2025"_s); }
    mail::RecordFE record() const
    {
        mail::RecordFE r;
        (void)mail::CaricaArchivioFE(cartellaAnno() + u'/' + mail::NomeFileArchivioFE(documento()),
                                     documento(), r);
        return r;
    }
};

}  // namespace

TEST_F(FirmaFETest, OnlyASignedStructureWithItsContentIsAccepted)
{
    using fatturatest::firmati;
    using fatturatest::leggi;
    const struct {
        QString file;
        const char* forma;
        bool atteso;
    } casi[] = {
        {firmati().der, "DER", true},        {firmati().pem, "PEM", true},
        {firmati().smime, "S/MIME", true},   {firmati().derStaccato, "detached, no content", false},
        {firmati().xml, "plain XML", false}, {firmati().cert, "a certificate", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.forma);
        EXPECT_EQ(FileFirmatoLeggibile(leggi(c.file)), c.atteso);
    }
    EXPECT_FALSE(FileFirmatoLeggibile(leggi(firmati().der).left(200)));
    EXPECT_FALSE(FileFirmatoLeggibile({}));
}

TEST_F(FirmaFETest, ArchivingCopiesTheSignedFileAndRecordsPhaseTwo)
{
    ASSERT_TRUE(QDir().mkpath(cartellaAnno()));
    const EsitoFirmaFE e =
        RegistraFirmaFE(cartellaAnno(), documento(), fatturatest::firmati().der, u"21/01/2025"_s);
    ASSERT_TRUE(e.esito) << e.esito.message.toStdString();
    EXPECT_EQ(e.archiviato, cartellaAnno() + u"/IT01234567890_00001.xml.p7m"_s);
    EXPECT_EQ(fatturatest::leggi(e.archiviato), fatturatest::leggi(fatturatest::firmati().der));
    const mail::RecordFE r = record();
    EXPECT_TRUE(r.fase2);
    EXPECT_EQ(r.dataFirma, u"21/01/2025"_s);
    EXPECT_EQ(r.fileFirmato, u"IT01234567890_00001.xml.p7m"_s);

    // Choosing the archived copy itself records again without copying over it.
    EXPECT_TRUE(RegistraFirmaFE(cartellaAnno(), documento(), e.archiviato, u"22/01/2025"_s).esito);
    EXPECT_EQ(record().dataFirma, u"22/01/2025"_s);
}

// Issue 108: "Archivia documento firmato" could not copy into a year folder not yet made,
// and wrote a ticked time validation back although the settings hide that phase: the folder
// is made first and the record adapted to the settings as the archive window adapts it.
TEST_F(FirmaFETest, Issue108_ArchivingMakesTheYearFolderAndFollowsTheSettings)
{
    ASSERT_FALSE(QFileInfo::exists(cartellaAnno()));
    base::impostazioni().OpzioneSys174 = false;
    const EsitoFirmaFE e =
        RegistraFirmaFE(cartellaAnno(), documento(), fatturatest::firmati().der, u"21/01/2025"_s);
    ASSERT_TRUE(e.esito) << e.esito.message.toStdString();
    EXPECT_TRUE(QDir(cartellaAnno()).exists());
    EXPECT_EQ(fatturatest::leggi(e.archiviato), fatturatest::leggi(fatturatest::firmati().der));
    EXPECT_TRUE(record().fase2);
    // A phase 5 ticked since is unticked by the next recording while the phase is hidden.
    mail::RecordFE r = record();
    r.fase5 = true;
    ASSERT_TRUE(
        mail::SalvaArchivioFE(cartellaAnno() + u'/' + mail::NomeFileArchivioFE(documento()), r));
    ASSERT_TRUE(RegistraFirmaFE(cartellaAnno(), documento(), e.archiviato, u"22/01/2025"_s).esito);
    EXPECT_FALSE(record().fase5);
    EXPECT_EQ(record().dataFirma, u"22/01/2025"_s);
}

TEST_F(FirmaFETest, ARefusedOrFailedCopyLeavesTheRecordAsItWas)
{
    ASSERT_TRUE(QDir().mkpath(cartellaAnno()));
    const EsitoFirmaFE e =
        RegistraFirmaFE(cartellaAnno(), documento(), fatturatest::firmati().xml, u"21/01/2025"_s);
    EXPECT_FALSE(e.esito);
    EXPECT_TRUE(e.esito.message.contains(u"non è un documento firmato"_s));
    EXPECT_FALSE(record().fase2);
    EXPECT_FALSE(QFileInfo::exists(cartellaAnno() + u"/IT01234567890_00001.xml"_s));
    EXPECT_FALSE(
        RegistraFirmaFE(cartellaAnno(), documento(), percorso(u"manca.p7m"_s), u"x"_s).esito);

    // A full disk: the copy fails and phase 2 is not recorded.
    const testsupport::ChildOutcome figlio = testsupport::runInChild(
        [&](QByteArray&) {
            return RegistraFirmaFE(cartellaAnno(), documento(), fatturatest::firmati().der,
                                   u"21/01/2025"_s)
                           .esito
                       ? 0
                       : 1;
        },
        100);
    EXPECT_EQ(figlio.exitCode, 1);
    EXPECT_FALSE(record().fase2);
    EXPECT_FALSE(QFileInfo::exists(cartellaAnno() + u"/IT01234567890_00001.xml.p7m"_s));
}

// Issue 90: the filter is the one of the archive's signed-file chooser, in the chooser's own
// "text|pattern" form, with XML and PDF files last (the test used to expect Qt's form
// without them).
TEST_F(FirmaFETest, ChooserFilterNamesTheInvoiceFirst)
{
    EXPECT_EQ(FiltroFileFirmato(u"IT01234567890_00001"_s),
              u"FatturaPA.p7m|IT01234567890_00001*.p7m|FatturaPA.*|IT01234567890_00001*.*|"
              u"File p7m|*.p7m|Tutti *.*|*.*|File Xml|*.xml|File pdf|*.pdf"_s);
    EXPECT_EQ(FiltroFileFirmato({}),
              u"File p7m|*.p7m|Tutti *.*|*.*|File Xml|*.xml|File pdf|*.pdf"_s);
}

// An invoice signed inside its XML (XAdES), which the chooser's "File Xml" offers, is archived
// as phase 2 like a ".p7m".
TEST_F(FirmaFETest, Issue90_AnXmlSignedInsideIsArchivedAsPhaseTwo)
{
    QByteArray xades = fatturatest::fatturaEsempio();
    const qsizetype fine = xades.lastIndexOf("</");
    ASSERT_GT(fine, 0);
    xades.insert(fine,
                 "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"f1\">"
                 "<ds:SignedInfo/><ds:SignatureValue>AAAA</ds:SignatureValue>"
                 "</ds:Signature>\n");
    const QString firmato = percorso(u"IT01234567890_00001.XML"_s);
    fatturatest::scrivi(firmato, xades);
    ASSERT_TRUE(QDir().mkpath(cartellaAnno()));
    const EsitoFirmaFE e = RegistraFirmaFE(cartellaAnno(), documento(), firmato, u"21/01/2025"_s);
    ASSERT_TRUE(e.esito) << e.esito.message.toStdString();
    EXPECT_EQ(fatturatest::leggi(e.archiviato), xades);
    EXPECT_TRUE(record().fase2);
    EXPECT_EQ(record().fileFirmato, u"IT01234567890_00001.XML"_s);
}

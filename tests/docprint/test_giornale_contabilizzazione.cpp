// The posting journal: undoing takes out exactly the bytes a run appended, and only from the
// program's own data files.

#include "base/cartelle.h"
#include "docprint/giornale_contabilizzazione.h"
#include "platform/save_file.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class GiornaleContabilizzazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dati.isValid());
        ASSERT_TRUE(fuori.isValid());
        base::cartelle() = {};
        base::cartelle().CartellaBase = dati.path() + u"/"_s;
        giornale = dati.filePath(u"FT.pna"_s);
    }

    QTemporaryDir dati;
    QTemporaryDir fuori;
    QString giornale;
};

TEST_F(GiornaleContabilizzazione, UndoTakesOutTheRunsBytesAndKeepsWhatOthersAppendedSince)
{
    const QString mese = dati.filePath(u"PN_0324.txt"_s);
    ASSERT_TRUE(platform::writeWholeFile(mese, "riga di prima\r\n").ok);
    ASSERT_TRUE(docprint::AccodaVoceGiornale(giornale, {docprint::VoceGiornale::Tipo::Accodato,
                                                        mese, 15, "riga della corsa\r\n"})
                    .ok);
    ASSERT_TRUE(platform::writeWholeFile(
                    mese, "riga di prima\r\nriga della corsa\r\nriga di un altro utente\r\n")
                    .ok);

    ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
    EXPECT_EQ(testsupport::readBytes(mese), "riga di prima\r\nriga di un altro utente\r\n");
    EXPECT_FALSE(QFile::exists(giornale));
}

TEST_F(GiornaleContabilizzazione, Issue69_AnEntryNamingAFileOutsideTheDataFoldersLeavesItAlone)
{
    const QString estraneo = fuori.filePath(u"altro.txt"_s);
    const QByteArray contenuto = "dati che nessuna corsa ha scritto\r\n";
    ASSERT_TRUE(platform::writeWholeFile(estraneo, contenuto).ok);
    for (const QString& percorso :
         {estraneo, dati.path() + u"/../"_s + fuori.path().section(u'/', -1) + u"/altro.txt"_s}) {
        SCOPED_TRACE(percorso.toStdString());
        EXPECT_FALSE(docprint::InCartellaDati(percorso));
        ASSERT_TRUE(docprint::AccodaVoceGiornale(
                        giornale, {docprint::VoceGiornale::Tipo::Accodato, percorso, 0, "nessuna"})
                        .ok);
    }
    ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
    EXPECT_EQ(testsupport::readBytes(estraneo), contenuto);
    EXPECT_TRUE(docprint::InCartellaDati(dati.filePath(u"PN_0324.txt"_s)));
}

}  // namespace

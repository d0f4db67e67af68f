/*
 * Tests the helpers for advance instalments. CalcolaRate splits an invoice total into dated
 * instalments on a grid of fixed size. RateDaDocumento reads that grid back from a header string,
 * and RiportaRate copies a grid into a numbered register file. The fixture points the folders at a
 * fresh temporary directory, sets the working year to 2024 and replaces the multi-user wait with
 * one that returns at once. It also installs a recording presenter for each test. Tests then read
 * the written register back with LeggiScadenze to check amounts, flags and annotations.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/multiutente.h"
#include "base/presenter.h"
#include "docprint/anticipo_fatture.h"
#include "docstore/scadenzari.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

class AnticipoFatture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // State is cleared before the folders and year are assigned below, so each test starts
        // from the same globals.
        platform::resetAllState();
        const QString radice = m_dir.path() + u"/"_s;
        QDir().mkpath(radice + u"Scad"_s);
        QDir().mkpath(radice + u"Server"_s);
        base::cartelle().CartellaScadenze = radice + u"Scad/"_s;
        base::cartelle().CartellaServer = radice + u"Server/"_s;
        base::cartelle().CartellaDatiSys = radice;
        base::statoDate().AnnoLavoro = 2024;
        base::statoMultiutente().wait = [](double) {};
        // The scoped guard keeps m_rec installed as presenter until TearDown resets it.
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);
    }
    void TearDown() override
    {
        // The guard is dropped before the state reset, which undoes SetUp in reverse order.
        m_guard.reset();
        platform::resetAllState();
    }
    QString registro(const QString& codice) const
    {
        // Register files are named GSCA plus the code plus .DAT, so code 0003 gives
        // <Scad>/GSCA0003.DAT.
        return base::cartelle().CartellaScadenze + u"GSCA"_s + codice + u".DAT"_s;
    }
    // Builds a header dated 10/01/2024 that has only the total and the credit-note flag set.
    static docstore::Rec_TestFatt2v fattura(double totale, bool notaCredito)
    {
        docstore::Rec_TestFatt2v t;
        t.DGG = 10;
        t.DMM = 1;
        t.DAA = 2024;
        t.TOT_FATTURA = totale;
        t.NotaCreditoOk = notaCredito;
        return t;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
};

}  // namespace

TEST_F(AnticipoFatture, ComputedInstalmentsAddUpToTheTotal)
{
    // 1000 in three parts gives 333,33, 333,33 and then 333,34, with the last part taking the
    // leftover cent (1000 − 666,66). Dates follow monthly from 10/01. Rows past the third stay
    // empty, up to RigheRateAnticipo.
    const std::vector<RataAnticipo> r = CalcolaRate(10, 1, 2024, 1000, 3);
    ASSERT_EQ(r.size(), std::size_t(RigheRateAnticipo));
    EXPECT_EQ(r[0].data, u"10/02/2024"_s);
    EXPECT_EQ(r[2].data, u"10/04/2024"_s);
    EXPECT_EQ(r[0].importo, u"333,33"_s);
    EXPECT_EQ(r[1].importo, u"333,33"_s);
    EXPECT_EQ(r[2].importo, u"333,34"_s);
    EXPECT_TRUE(r[3].data.isEmpty());
    EXPECT_TRUE(r[3].importo.isEmpty());
    // An invalid code gives an empty grid.
    EXPECT_TRUE(CalcolaRate(10, 1, 2024, 1000, 300)[0].data.isEmpty());
}

TEST_F(AnticipoFatture, InstalmentsOfTheHeaderFillTheGrid)
{
    // The header string is a count followed by date|amount pairs, each field ended by '|'. An
    // empty, non-numeric or zero count gives an empty grid.
    std::vector<RataAnticipo> r = RateDaDocumento(u"2|28/02/2024|500,00|31/03/2024|500,00|"_s);
    EXPECT_EQ(r[1].data, u"31/03/2024"_s);
    EXPECT_EQ(r[1].importo, u"500,00"_s);
    EXPECT_TRUE(r[2].data.isEmpty());
    for (const QString& vuoto : {QString(), u"x|"_s, u"0|"_s})
        EXPECT_TRUE(RateDaDocumento(vuoto)[0].data.isEmpty());
}

TEST_F(AnticipoFatture, CopiedInstalmentsLandInTheChosenRegister)
{
    std::vector<RataAnticipo> r = CalcolaRate(10, 1, 2024, 1000, 3);
    r[1].pagato = u"p"_s;
    // Row 1 is marked paid in lower case, and row 3 gets an impossible date, so it is not counted
    // in aggiunte.
    r[3] = {u"31/02/2024"_s, u"9"_s, {}};  // not a date: skipped
    const EsitoRiporto e = RiportaRate(r, fattura(1000, true), u"ROSSI SRL"_s, u"15"_s, 3);
    EXPECT_EQ(e.aggiunte, 3);
    EXPECT_FALSE(e.fallito);
    const docstore::LetturaScadenze l =
        docstore::LeggiScadenze(testsupport::readBytes(registro(u"0003"_s)), 2024);
    ASSERT_EQ(l.lista.size(), 3u);
    double somma = 0;
    for (const docstore::RecGSCA& v : l.lista)
        somma += v.IMPORTO;
    // With the credit-note flag the three stored amounts are negative and sum to −1000.
    EXPECT_NEAR(somma, -1000, 1e-9);
    EXPECT_EQ(l.lista[1].Pagato, u'P');
    EXPECT_TRUE(l.lista[0].Annotz.contains(u"1/3"_s));
    // Only the register chosen by the last argument, 3, is written.
    EXPECT_FALSE(QFile::exists(registro(u"0001"_s)));
}

TEST_F(AnticipoFatture, ABadAmountCopiesNothing)
{
    std::vector<RataAnticipo> r = CalcolaRate(10, 1, 2024, 1000, 3);
    // A bad amount in the last row stops the whole copy. No file is created even though rows 0 and
    // 1 are valid, and the offending text comes back in importoErrato.
    r[2].importo = u"12a"_s;
    const EsitoRiporto e = RiportaRate(r, fattura(1000, false), u"ROSSI"_s, u"15"_s, 1);
    EXPECT_EQ(e.aggiunte, 0);
    EXPECT_EQ(e.importoErrato, u"12a"_s);
    EXPECT_FALSE(QFile::exists(registro(u"0001"_s)));
}

/*
 * Checks how the window options in OpzioniFinestraFE map onto the workstation file: their table
 * rows and defaults, how they read when every line is zero, the index-plus-three form of the
 * choices, and a full write followed by a fresh read. Each test points the system data folder at
 * its own temporary directory and installs a recording presenter, with all platform state reset
 * before and after. cartella sets that folder and the workstation defaults, and righe reads back
 * the written file as text lines.
 */
#include "base/cartelle.h"
#include "base/presenter.h"
#include "base/tabella_parametri.h"
#include "base/ultima.h"
#include "docprint/opzioni_fe.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

class OpzioniFeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The reset runs before anything is set up, so nothing carries over from an earlier test;
        // cartella then has to follow it, because the reset also clears the folder setting.
        platform::resetAllState();
        base::setPresenter(&m_rec);
        cartella();
    }
    void TearDown() override
    {
        // The presenter is detached before the reset, so no global still points at m_rec once the
        // fixture is destroyed.
        base::setPresenter(nullptr);
        platform::resetAllState();
    }
    void cartella()
    {
        base::cartelle().CartellaDatiSys = m_dir.path() + u'/';
        base::ImpostaDefaultUltima();
    }
    QStringList righe() const
    {
        QStringList r;
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value; a failed read gives an empty list, and the caller's size check then
        // fails.
        EXPECT_TRUE(platform::readTextLines(base::PercorsoUltima(), r).ok);
        return r;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
};

// The row of the workstation file's table that holds line n.
const base::RigaParametri* rigaUltima(int n)
{
    int linea = 1;
    for (const base::RigaParametri& r : base::tabellaUltima()) {
        if (n < linea + r.righe)
            return &r;
        linea += r.righe;
    }
    return nullptr;
}

}  // namespace

TEST_F(OpzioniFeTest, EachOptionSitsOnAFreeLineOfItsKindAndDefault)
{
    // A default-constructed OpzioniFinestraFE holds the defaults that each row's numero is
    // compared against.
    const OpzioniFinestraFE predefinite;
    std::vector<int> usate;
    for (const RigaOpzioneFE& r : TabellaOpzioniFE()) {
        SCOPED_TRACE(r.riga);
        const base::RigaParametri* riga = rigaUltima(r.riga);
        ASSERT_NE(riga, nullptr);
        ASSERT_TRUE(riga->perRiga);
        // The list of used lines makes a second option on the same line fail here.
        EXPECT_EQ(std::ranges::count(usate, r.riga), 0);
        usate.push_back(r.riga);
        switch (r.tipo) {
            case TipoOpzioneFE::Spunta:
                EXPECT_TRUE(riga->tipo == base::TipoRiga::Bool ||
                            riga->tipo == base::TipoRiga::BoolNeg);
                // A tick may sit on a BoolNeg row, which is stored inverted; either way, the row's
                // default must be nonzero exactly when the window's default tick is on.
                EXPECT_EQ(riga->numero != 0, predefinite.*r.spunta);
                break;
            case TipoOpzioneFE::Scelta:
                EXPECT_EQ(riga->tipo, base::TipoRiga::Intero);
                EXPECT_EQ(predefinite.*r.scelta, 0);
                break;
            case TipoOpzioneFE::Indice:
                EXPECT_EQ(riga->tipo, base::TipoRiga::Bool);
                // An Indice option keeps an index in a Bool row, so its default index must be
                // nonzero exactly when the row's default is.
                EXPECT_EQ(riga->numero != 0, predefinite.*r.scelta != 0);
                break;
        }
    }
}

TEST_F(OpzioniFeTest, AMissingFileGivesTheWindowsDefaults)
{
    // Zeroing every numeric line gives the state a read leaves when no file is there.
    base::ultima().numeroRiga.fill(0);
    base::LeggiUltima();
    const OpzioniFinestraFE& o = opzioniFinestraFE();
    EXPECT_TRUE(o.CheckBox_AltriDoc);
    EXPECT_TRUE(o.CheckBox1_Parm);
    EXPECT_TRUE(o.CheckBox_LineeDdt);
    EXPECT_FALSE(o.CheckBox_VisPec);
    EXPECT_EQ(o.RadioGroup_Antpr, 0);
    EXPECT_EQ(o.RadioGroup_Link, 0);
    EXPECT_EQ(o.RadioGroup_Enasarco, 0);
}

TEST_F(OpzioniFeTest, ChoicesAreStoredAsIndexPlusThree)
{
    struct Caso {
        double salvato;
        int antpr;  // three items
        int link;   // four items
    };
    // A stored value v gives index v - 3 when that index is in range, and 0 otherwise. Antpr
    // accepts 3 to 5 and Link 3 to 6, so 6 gives Antpr 0 and Link 3, while -5, 7 and 3.0e12 give 0
    // for both.
    const std::vector<Caso> casi{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {-5, 0, 0},    {4, 1, 1},
                                 {5, 2, 2}, {6, 0, 3}, {7, 0, 0}, {3.0e12, 0, 0}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.salvato);
        base::Ultima u;
        u.numeroRiga[110] = c.salvato;
        u.numeroRiga[484] = c.salvato;
        OpzioniFinestraFE o;
        // Presetting 9 shows that the reader overwrites both fields even for out-of-range values.
        o.RadioGroup_Antpr = o.RadioGroup_Link = 9;
        LeggiOpzioniFE(u, o);
        EXPECT_EQ(o.RadioGroup_Antpr, c.antpr);
        EXPECT_EQ(o.RadioGroup_Link, c.link);
    }
    base::Ultima u;
    OpzioniFinestraFE o;
    o.RadioGroup_Antpr = 2;
    o.RadioGroup_Link = 0;
    // Writing adds three to each index: 2 is stored as 5 and 0 as 3.
    ScriviOpzioniFE(o, u);
    EXPECT_EQ(u.numeroRiga[110], 5);
    EXPECT_EQ(u.numeroRiga[484], 3);
}

TEST_F(OpzioniFeTest, OptionsRoundTripThroughTheWorkstationFile)
{
    // The defaults are set again, so the lines that ScriviOpzioniFE does not touch hold known
    // values.
    base::ImpostaDefaultUltima();
    OpzioniFinestraFE o;
    o.CheckBox_AltriDoc = false;
    o.CheckBox1_Parm = false;
    o.CheckBox_LineeDdt = false;
    o.CheckBox_VisPec = true;
    o.RadioGroup_Antpr = 1;
    o.RadioGroup_Link = 3;
    o.RadioGroup_Enasarco = 1;
    o.RadioGroup_pec = 2;
    o.CheckBox_DatiOrd = true;
    o.CheckBox_ContrNatura = false;
    ASSERT_TRUE(base::updateUltima([&o](base::Ultima& u) { ScriviOpzioniFE(o, u); }));
    const QStringList r = righe();
    ASSERT_GE(r.size(), 616);
    // The list is zero-based, so index k holds file line k + 1; Antpr 1 is stored as 4 and Link 3
    // as 6.
    EXPECT_EQ(r.at(109), u"4"_s);     // line 110
    EXPECT_EQ(r.at(483), u"6"_s);     // line 484
    // A tick that is off is written as an empty line and one that is on as "1". Inverted lines
    // hold "1" when their option is off.
    EXPECT_EQ(r.at(459), QString());  // line 460, a tick off
    EXPECT_EQ(r.at(458), u"1"_s);     // line 459
    EXPECT_EQ(r.at(615), u"1"_s);     // line 616, inverted: off
    EXPECT_EQ(r.at(621), u"1"_s);     // line 622, the nature check, inverted: off

    // The reset followed by cartella stands in for a program restart, so LeggiUltima really reads
    // the file from disk.
    platform::resetAllState();
    cartella();
    base::LeggiUltima();
    const OpzioniFinestraFE& letto = opzioniFinestraFE();
    EXPECT_FALSE(OpzioniFEDiverse(letto, o));
    EXPECT_EQ(letto.RadioGroup_Enasarco, 1);
    // Kept only while the program runs.
    EXPECT_EQ(letto.RadioGroup_pec, 0);
    // CheckBox_DatiOrd is also lost across the restart, even though it was set true before
    // writing.
    EXPECT_FALSE(letto.CheckBox_DatiOrd);
}

/*
 * Exercises the grid helpers on a three-by-three QTableWidget, where the headings count as row 0
 * and the data rows start at 1. Column layouts are saved in the data folder as one width per line,
 * and a layout mark records whether a layout was applied. The automatic fit checks that mark, so a
 * saved or loaded layout keeps its widths and a deleted or rejected one lets the fit run again.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/ui/colonne_griglia.h"

#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace shell::ui;

namespace {

// Each test gets a shown 500 by 200 grid and an empty temporary folder that stands in for the data
// folder.
class ColonneGriglia : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        // Points the system data folder at the temporary one, so every LC_<name>.dat file is
        // written and read there.
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;

        m_griglia = std::make_unique<QTableWidget>(3, 3);
        m_griglia->setHorizontalHeaderLabels({u"Data"_s, u"Descrizione"_s, u"Importo"_s});
        // The third row is left empty, so only two rows hold text.
        const QStringList righe[] = {{u"01/01/2024"_s, u"Saldo iniziale"_s, u"1 000,00"_s},
                                     {u"02/01/2024"_s, u"Affitto"_s, u"-500,00"_s},
                                     {QString(), QString(), QString()}};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                m_griglia->setItem(r, c, new QTableWidgetItem(righe[r].at(c)));
        }
        // With no row headings and no scroll bars, the client width is fixed by the 500-pixel size
        // alone.
        m_griglia->verticalHeader()->hide();
        m_griglia->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_griglia->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_griglia->setFixedSize(500, 200);
        m_griglia->show();
    }
    void TearDown() override
    {
        m_griglia.reset();
        platform::resetAllState();
    }

    // Total width of all columns, compared with the client width after a fit.
    int sommaSezioni() const
    {
        int s = 0;
        for (int c = 0; c < m_griglia->columnCount(); ++c)
            s += m_griglia->columnWidth(c);
        return s;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QTableWidget> m_griglia;
};

TEST_F(ColonneGriglia, HeadingsAreRowZeroOfTheGrid)
{
    // Three data rows plus the heading row.
    EXPECT_EQ(righeGriglia(m_griglia.get()), 4);
    // Column comes before row here: column 1 of row 0 is a heading, and column 1 of row 2 is the
    // second data row.
    EXPECT_EQ(testoCella(m_griglia.get(), 1, 0), u"Descrizione"_s);
    EXPECT_EQ(testoCella(m_griglia.get(), 1, 2), u"Affitto"_s);
    EXPECT_EQ(righeFisse(m_griglia.get()), 1);
    EXPECT_EQ(colonneFisse(m_griglia.get()), 0);
}

TEST_F(ColonneGriglia, FittingAllColumnsFillsTheClientWidthExactly)
{
    AdattaColonneJvSgTutte(m_griglia.get());
    EXPECT_EQ(sommaSezioni(), larghezzaClientGriglia(m_griglia.get()));
    // Wider texts give wider columns.
    EXPECT_GT(m_griglia->columnWidth(1), m_griglia->columnWidth(2));
}

TEST_F(ColonneGriglia, SavedLayoutComesBackAndStopsTheAutomaticFitting)
{
    // The third column is set to 0 so the test can check how a zero is read back.
    impostaLarghezzaColonna(m_griglia.get(), 0, 80);
    impostaLarghezzaColonna(m_griglia.get(), 1, 200);
    impostaLarghezzaColonna(m_griglia.get(), 2, 0);
    SaveColJvSg(m_griglia.get(), u"Prova"_s);
    // A save sets mark 1, and a delete or a failed load sets mark 2.
    EXPECT_EQ(marcaLayout(m_griglia.get()), 1);
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(m_dir.filePath(u"LC_Prova.dat"_s), righe));
    EXPECT_EQ(righe, QStringList({u"80"_s, u"200"_s, u"0"_s}));

    // The fit changes the widths first, so the load below has to restore them.
    AdattaColonneJvSgTutte(m_griglia.get());
    ASSERT_TRUE(LoadColJvSg(m_griglia.get(), u"Prova"_s));
    EXPECT_EQ(larghezzaColonna(m_griglia.get(), 0), 80);
    EXPECT_EQ(larghezzaColonna(m_griglia.get(), 1), 200);
    // 0 in the file: the grid's default width.
    EXPECT_EQ(m_griglia->columnWidth(2), m_griglia->horizontalHeader()->defaultSectionSize());

    // The loaded layout stops the conditional fit, so column 1 keeps 200.
    AdattaColonneJvSgSe(m_griglia.get());
    EXPECT_EQ(larghezzaColonna(m_griglia.get(), 1), 200);

    CancellaColJvSg(m_griglia.get(), u"Prova"_s);
    EXPECT_EQ(marcaLayout(m_griglia.get()), 2);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"LC_Prova.dat"_s)));
    // With mark 2 the conditional fit runs again and fills the client width.
    AdattaColonneJvSgSe(m_griglia.get());
    EXPECT_EQ(sommaSezioni(), larghezzaClientGriglia(m_griglia.get()));
    EXPECT_FALSE(LoadColJvSg(m_griglia.get(), u"Prova"_s));
    EXPECT_EQ(marcaLayout(m_griglia.get()), 2);
}

TEST_F(ColonneGriglia, WidthBeyondTheClientRejectsTheLayoutFromThatColumnOn)
{
    impostaLarghezzaColonna(m_griglia.get(), 2, 77);
    ASSERT_TRUE(
        platform::writeTextLines(m_dir.filePath(u"LC_Prova.dat"_s), {u"40"_s, u"5000"_s, u"50"_s}));
    // The 5000 in column 1 does not fit the client, so the load fails and sets mark 2. Column 0
    // still gets its 40, column 1 is not given 5000, and column 2 keeps the 77 set before.
    EXPECT_FALSE(LoadColJvSg(m_griglia.get(), u"Prova"_s));
    EXPECT_EQ(marcaLayout(m_griglia.get()), 2);
    EXPECT_EQ(larghezzaColonna(m_griglia.get(), 0), 40);
    EXPECT_EQ(larghezzaColonna(m_griglia.get(), 1), 30);
    EXPECT_EQ(larghezzaColonna(m_griglia.get(), 2), 77);
}

}  // namespace

/*
 * Tests two helpers of the wait indicator: the bar position, which scales a step over a total to a
 * given width, and the clock line, which shows the current time and the time elapsed since a
 * start.
 */
#include "shell/attesa.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

TEST(Attesa, BarPositionRoundsHalvesToEven)
{
    struct Caso {
        int passo, totale, attesa;
    };
    // With width 100: 1 of 8 is 12.5 and gives 12, and 3 of 8 is 37.5 and gives 38, so halves go
    // to the even neighbour. A zero total gives 0 instead of dividing. Steps past the total or
    // below zero are not clamped, so 300 of 200 gives 150.
    const std::vector<Caso> casi{
        {50, 200, 25}, {0, 10, 0},      {1, 8, 12},      {3, 8, 38}, {5, 0, 0},
        {10, 100, 10}, {300, 200, 150}, {-10, 100, -10}, {1, 3, 33},
    };
    for (const Caso& c : casi) {
        // The trace key packs step and total into one number; for example, step 3 of total 8 gives
        // 3008.
        SCOPED_TRACE(c.passo * 1000 + c.totale);
        EXPECT_EQ(shell::PosizioneAttesa(c.passo, c.totale, 100), c.attesa);
    }
}

TEST(Attesa, ClockShowsTimeOfDayAndElapsedTime)
{
    EXPECT_EQ(shell::TestoOrologioAttesa(QTime(10, 5, 7), QTime(10, 4, 0)),
              u"Attendere ... 10:05:07 - 00:01:07"_s);
    // Elapsed time wraps past midnight: from 23:59:50 to 00:00:30 counts as 40 seconds, not a
    // negative span.
    EXPECT_EQ(shell::TestoOrologioAttesa(QTime(0, 0, 30), QTime(23, 59, 50)),
              u"Attendere ... 00:00:30 - 00:00:40"_s);
}

}  // namespace

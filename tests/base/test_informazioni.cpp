/*
 * Checks two lookups against fixed tables: help topic numbers turned into file paths, and zoom
 * percentages stepped up or down.
 */
#include "base/cartelle.h"
#include "base/informazioni.h"
#include "platform/state_reset.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

TEST(Informazioni, TopicFiles)
{
    platform::resetAllState();
    // NomeFileInformazioni builds on this folder, so each expected path starts with it; topics 0
    // and 4 give an empty string.
    cartelle().CartellaAltri = u"/inst/Altri/"_s;
    const std::vector<std::pair<int, QString>> casi = {
        {3, u"/inst/Altri/Help_p/InfoK_Asst.rtf"_s},
        {7, u"/inst/Altri/Help_p/InfoDisinstallaSoftware.rtf"_s},
        {8, u"/inst/Altri/Help_p/InfoK_Portable.rtf"_s},
        {0, QString()},
        {4, QString()},
    };
    for (const auto& [topic, file] : casi) {
        SCOPED_TRACE(topic);
        EXPECT_EQ(NomeFileInformazioni(topic), file);
    }
}

TEST(Informazioni, ZoomOutStopsAtForty)
{
    struct Caso {
        int da;
        int meno;
        int piu;
    };
    // Zoom in always adds 20, while zoom out subtracts 20 only from above 40: 41 gives 21, yet 40
    // and 30 stay as they are.
    const std::vector<Caso> casi = {{100, 80, 120}, {60, 40, 80}, {50, 30, 70},
                                    {40, 40, 60},   {41, 21, 61}, {30, 30, 50}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.da);
        EXPECT_EQ(zoomOutPercent(c.da), c.meno);
        EXPECT_EQ(zoomInPercent(c.da), c.piu);
    }
}

}  // namespace

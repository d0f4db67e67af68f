#include "platform/heap_keep.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

long heapKeepPageFaults()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt;
}

/// The page faults of filling, then freeing, a block of 8 MB (2,048 small pages).
long heapKeepFaultsOfABlock()
{
    const long prima = heapKeepPageFaults();
    {
        QByteArray blocco(8 * 1024 * 1024, 'x');
        blocco[blocco.size() - 1] = 'y';
        EXPECT_EQ(blocco.at(0), 'x');
    }
    return heapKeepPageFaults() - prima;
}

TEST(HeapKeep, ALargeBlockFreedWhileKeptIsTakenAgainWithoutFreshPagesUntilTheOutermostEnds)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU C library is told to keep its memory";
#else
    {
        const platform::HeapKeep run;
        (void)heapKeepFaultsOfABlock();
        {
            const platform::HeapKeep documento;
            EXPECT_LT(heapKeepFaultsOfABlock(), 64);
        }
        // An inner keeper's end leaves the run's memory where it is.
        EXPECT_LT(heapKeepFaultsOfABlock(), 64);
    }
    // The outermost end gave the pages back: the next block takes fresh ones (in small pages
    // unless the system hands out large ones unasked).
    QFile thp(u"/sys/kernel/mm/transparent_hugepage/enabled"_s);
    if (!thp.open(QIODevice::ReadOnly) || !thp.readAll().contains("[always]")) {
        EXPECT_GT(heapKeepFaultsOfABlock(), 64);
    }
#endif
}

}  // namespace

#include "analysis/ui/memoria_celle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

using analysis::ui::blocchiMemoriaCelle;
using analysis::ui::CellaMassima;
using analysis::ui::prendiMemoriaCella;
using analysis::ui::rendiMemoriaCella;

namespace {

// Cells taken on several threads and given back on another, past many blocks: each cell is
// aligned, none overlaps another, and every block goes back once its last cell is gone.
TEST(MemoriaCelle, CellsFromManyThreadsGoBackWithTheirBlocks)
{
    const int prima = blocchiMemoriaCelle();
    constexpr int perThread = 40000;  // about 4 MB each: several blocks
    std::vector<std::vector<unsigned char*>> celle(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < celle.size(); ++t)
        threads.emplace_back([&celle, t] {
            for (int i = 0; i < perThread; ++i) {
                const std::size_t n = 8 + std::size_t(i % 7) * 16;
                auto* p = static_cast<unsigned char*>(prendiMemoriaCella(n));
                std::memset(p, int(t + 1), n);
                celle[t].push_back(p);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_GE(blocchiMemoriaCelle() - prima, 8);
    for (std::size_t t = 0; t < celle.size(); ++t)
        for (std::size_t i = 0; i < celle[t].size(); ++i) {
            const unsigned char* p = celle[t][i];
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
            const std::size_t n = 8 + (i % 7) * 16;
            ASSERT_TRUE(std::all_of(p, p + n, [t](unsigned char c) { return c == t + 1; }))
                << t << ' ' << i;
        }
    // Given back on this thread, half in another order: the filling threads are gone.
    std::thread libera([&celle] {
        for (std::size_t t = 0; t < celle.size(); t += 2)
            for (unsigned char* p : celle[t])
                rendiMemoriaCella(p);
    });
    for (std::size_t t = 1; t < celle.size(); t += 2)
        for (auto it = celle[t].rbegin(); it != celle[t].rend(); ++it)
            rendiMemoriaCella(*it);
    libera.join();
    EXPECT_EQ(blocchiMemoriaCelle(), prima);
}

TEST(MemoriaCelle, TheFillingThreadsBlockStaysWhileItFills)
{
    const int prima = blocchiMemoriaCelle();
    std::vector<void*> celle;
    std::thread t([&celle] {
        void* a = prendiMemoriaCella(40);
        rendiMemoriaCella(a);
        // The block is still this thread's: the next cell comes from it.
        void* b = prendiMemoriaCella(40);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) >> 21,
                  reinterpret_cast<std::uintptr_t>(b) >> 21);
        celle.push_back(b);
    });
    t.join();
    // The thread ended, its cell holds the block.
    EXPECT_EQ(blocchiMemoriaCelle(), prima + 1);
    rendiMemoriaCella(celle.front());
    EXPECT_EQ(blocchiMemoriaCelle(), prima);
}

TEST(MemoriaCelle, TooLargeOrEmptyIsRefused)
{
    EXPECT_THROW((void)prendiMemoriaCella(CellaMassima + 1), std::bad_alloc);
    EXPECT_THROW((void)prendiMemoriaCella(0), std::bad_alloc);
    rendiMemoriaCella(nullptr);
}

}  // namespace

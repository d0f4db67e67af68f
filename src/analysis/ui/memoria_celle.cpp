#include "analysis/ui/memoria_celle.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace analysis::ui {

namespace {

constexpr std::uintptr_t dimensione = std::uintptr_t(2) << 20;
constexpr std::size_t allineamento = alignof(std::max_align_t);

/// The head of a block: its cells alive, and one more while a thread still fills it.
struct Blocco {
    std::atomic<std::size_t> vivi{1};
};

constexpr std::size_t inizio = (sizeof(Blocco) + allineamento - 1) / allineamento * allineamento;
static_assert(CellaMassima % allineamento == 0 && inizio + CellaMassima <= dimensione);

std::atomic<int> g_blocchi{0};

/// A block on a boundary of its size, so a cell finds its block from its own address.
Blocco* nuovoBlocco()
{
    void* p =
        mmap(nullptr, 2 * dimensione, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    const auto base = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t blocco = (base + dimensione - 1) & ~(dimensione - 1);
    if (blocco > base)
        munmap(p, blocco - base);
    if (const std::uintptr_t dopo = base + 2 * dimensione - (blocco + dimensione); dopo > 0)
        munmap(reinterpret_cast<void*>(blocco + dimensione), dopo);
    // Refused where large pages are not available: then the block is plain pages.
    (void)madvise(reinterpret_cast<void*>(blocco), dimensione, MADV_HUGEPAGE);
    g_blocchi.fetch_add(1, std::memory_order_relaxed);
    return new (reinterpret_cast<void*>(blocco)) Blocco;
}

void rilascia(Blocco* b) noexcept
{
    if (b->vivi.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    b->~Blocco();
    munmap(b, dimensione);
    g_blocchi.fetch_sub(1, std::memory_order_relaxed);
}

/// The block a thread fills; released as the thread ends.
struct Riempimento {
    Riempimento() = default;
    Riempimento(const Riempimento&) = delete;
    Riempimento& operator=(const Riempimento&) = delete;
    ~Riempimento()
    {
        if (blocco)
            rilascia(blocco);
    }

    Blocco* blocco = nullptr;
    std::size_t usati = 0;
};

thread_local Riempimento t_riempimento;

}  // namespace

void* prendiMemoriaCella(std::size_t n)
{
    if (n == 0 || n > CellaMassima)
        throw std::bad_alloc();
    n = (n + allineamento - 1) / allineamento * allineamento;
    Riempimento& r = t_riempimento;
    if (!r.blocco || r.usati + n > dimensione) {
        Blocco* nuovo = nuovoBlocco();
        if (r.blocco)
            rilascia(r.blocco);
        r.blocco = nuovo;
        r.usati = inizio;
    }
    void* p = reinterpret_cast<char*>(r.blocco) + r.usati;
    r.usati += n;
    r.blocco->vivi.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void rendiMemoriaCella(void* p) noexcept
{
    if (p)
        rilascia(
            reinterpret_cast<Blocco*>(reinterpret_cast<std::uintptr_t>(p) & ~(dimensione - 1)));
}

int blocchiMemoriaCelle()
{
    return g_blocchi.load(std::memory_order_relaxed);
}

}  // namespace analysis::ui

#pragma once

// Freed heap memory kept for the next file of a long run instead of handed back each time.

namespace platform {

/// While alive, the C library keeps the memory a run frees and serves large blocks (up to
/// 32 MB) from it, instead of returning it to the system after each file and taking fresh,
/// zero-filled pages for the next: a PDF needs several buffers of megabytes, freed at its end.
/// Keepers nest: the outermost one gives every unused page back at its end and restores the
/// C library's default thresholds. Does nothing with another C library.
class HeapKeep {
public:
    HeapKeep();
    ~HeapKeep();
    HeapKeep(const HeapKeep&) = delete;
    HeapKeep& operator=(const HeapKeep&) = delete;
};

}  // namespace platform

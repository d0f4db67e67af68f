// Every benchmark runs as the program does: with the C library's heap in large pages.
#include "platform/large_pages.h"

namespace {

// The C library hands the program's arguments to its start-up functions.
[[gnu::constructor]] void pagineGrandi(int, char** argv, char**)
{
    platform::restartWithLargePages(argv);
}

}  // namespace

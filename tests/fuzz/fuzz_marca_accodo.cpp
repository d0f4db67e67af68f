// Fuzz target: the mark of an append to a file of lines or movements, read and written back.

#include "fuzz_support.h"
#include "platform/append_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const std::optional<platform::AppendMark> m = platform::readAppendMark(bytes);
    if (!m)
        return 0;
    // A mark read is the file's bytes exactly, and reads back as itself.
    const QByteArray scritto = platform::writeAppendMark(*m);
    if (scritto != bytes || platform::readAppendMark(scritto) != m)
        __builtin_trap();
    return 0;
}

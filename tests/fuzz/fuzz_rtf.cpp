// Fuzz target: the RTF reader, and the reader again over what the writer makes of it.

#include "fuzz_support.h"
#include "platform/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    platform::RtfDocument doc;
    (void)platform::readRtf(fuzzsupport::toBytes(data, size), doc);
    const QByteArray scritto = platform::writeRtf(doc);
    platform::RtfDocument ancora;
    (void)platform::readRtf(scritto, ancora);
    return 0;
}

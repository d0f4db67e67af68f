#include "platform/cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

// The codec objects are costly to create; data files decode on one thread.
QString decodeCp1252(QByteArrayView bytes)
{
    thread_local QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray encodeCp1252(QStringView text)
{
    thread_local QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

}  // namespace platform

#include "platform/save_file.h"

#include <QSaveFile>

namespace platform {

Result writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Result::failure(f.errorString(), path);
    if (f.write(bytes) != bytes.size()) {
        const QString why = f.errorString();
        f.cancelWriting();
        return Result::failure(why, path);
    }
    if (!f.commit())
        return Result::failure(f.errorString(), path);
    return Result::success();
}

}  // namespace platform

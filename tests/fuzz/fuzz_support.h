#pragma once

// What every fuzz target shares: a private temporary folder and state reset per input.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

/// Called first for every input: makes the application object and the temporary folder
/// once, resets every unit's state and points every folder at that folder.
void prepare();
/// The temporary folder, ending with a slash.
QString folder();
/// An empty sub-folder of the temporary folder (emptied when there); its path, ending with a
/// slash.
QString emptyFolder(const QString& name);
/// Replaces the file name of the temporary folder by bytes; returns its path.
QString writeFile(const QString& name, const QByteArray& bytes);

inline QByteArray toBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace fuzzsupport

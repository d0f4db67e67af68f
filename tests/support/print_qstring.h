#pragma once

// Readable QStrings in gtest's failure messages. One definition for every test file, since a
// folder's files are compiled together.

#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

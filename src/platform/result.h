#pragma once

// What an expected failure returns instead of throwing: success, message and where it happened.

#include <QString>

namespace platform {

/// Outcome of an expected failure: a missing file, a bad line, a full disk.
struct [[nodiscard]] Result {
    bool ok = true;
    QString message;
    QString location;  // file, line or record and byte offset, when known

    static Result success() { return {}; }
    static Result failure(QString message, QString location = {})
    {
        return Result{false, std::move(message), std::move(location)};
    }
    explicit operator bool() const { return ok; }
};

}  // namespace platform

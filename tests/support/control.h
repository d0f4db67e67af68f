#pragma once

// Finds a window's control the way a test drives it: by its objectName.

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

/// The child of window named name; a missing control ends the test program, naming it.
template <class T>
T* control(const QObject* window, const char* name)
{
    T* c = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!c) {
        std::fprintf(stderr, "no control named %s\n", name);
        std::abort();
    }
    return c;
}

template <class T>
T* control(const QObject& window, const char* name)
{
    return control<T>(&window, name);
}

/// The same through an owning pointer (std::unique_ptr, QPointer).
template <class T, class P>
requires requires(const P& p)
{
    p.get();
}
T* control(const P& window, const char* name)
{
    return control<T>(window.get(), name);
}

}  // namespace testsupport

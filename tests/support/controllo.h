#pragma once

// Finds a window's control the way a test drives it: by its objectName.

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

/// The child of window named nome; a missing control ends the test program, naming it.
template <class T>
T* controllo(const QObject* finestra, const char* nome)
{
    T* c = finestra ? finestra->findChild<T*>(QString::fromLatin1(nome)) : nullptr;
    if (!c) {
        std::fprintf(stderr, "no control named %s\n", nome);
        std::abort();
    }
    return c;
}

template <class T>
T* controllo(const QObject& finestra, const char* nome)
{
    return controllo<T>(&finestra, nome);
}

/// The same through an owning pointer (std::unique_ptr, QPointer).
template <class T, class P>
requires requires(const P& p)
{
    p.get();
}
T* controllo(const P& finestra, const char* nome)
{
    return controllo<T>(finestra.get(), nome);
}

}  // namespace testsupport

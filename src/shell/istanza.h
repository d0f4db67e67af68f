#pragma once

// The single-instance guard: one running copy per installed executable and user (OS lock).

#include <QString>

#include <memory>

namespace platform {
class FileLock;
}

namespace shell {

/// Where the lock files are: the user's runtime folder, so that each user of a machine runs
/// a copy of his own.
QString CartellaBloccoIstanza();
/// The lock file that keeps a second copy of one executable from running for one user: its
/// name is derived from the executable's full path, so copies in other folders run side by
/// side.
QString NomeBloccoIstanza(const QString& eseguibile);

/// Holds the single-instance lock while it lives; the operating system frees it when the
/// process ends, however it ends.
class IstanzaUnica {
public:
    explicit IstanzaUnica(const QString& eseguibile);
    ~IstanzaUnica();
    IstanzaUnica(const IstanzaUnica&) = delete;
    IstanzaUnica& operator=(const IstanzaUnica&) = delete;

    /// True when this object holds the lock.
    bool acquisita() const { return m_acquisita; }
    /// True when another running copy holds it (false when the lock could not be tried).
    bool altraCopiaAttiva() const { return m_altraCopia; }

private:
    std::unique_ptr<platform::FileLock> m_blocco;
    bool m_acquisita = false;
    bool m_altraCopia = false;
};

/// The guard of the run: takes the lock for the executable and keeps it until the process
/// ends. False when another copy of the same executable holds it; true also when the lock
/// could not be tried at all (the program then runs without the guard).
bool AcquisisciIstanzaUnica(const QString& eseguibile);
/// Releases the lock of the run (tests).
void rilasciaIstanzaUnica();

}  // namespace shell

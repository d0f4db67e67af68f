#pragma once

// Runs part of a test in a forked child: a full disk, a kill between two writes, another
// workstation holding a lock.

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct ChildOutcome {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;     ///< the signal that ended the child, if one did
    QByteArray report;  ///< what the child wrote to its report
};

/// Forks; the child runs body, whose return value is its exit code and whose report
/// text is handed back. With fileSizeLimit set, the child cannot make a file longer than
/// that many bytes and SIGXFSZ is ignored, so writes fail with EFBIG as on a full disk.
/// The child leaves with _exit: no destructor of the test (a QTemporaryDir) runs there.
inline ChildOutcome runInChild(const std::function<int(QByteArray& report)>& body,
                               std::optional<rlim_t> fileSizeLimit = std::nullopt)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        ::close(fds[0]);
        if (fileSizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(120);
        }
        QByteArray report;
        int code = 121;
        try {
            code = body(report);
        } catch (...) {
            code = 122;
        }
        const char* p = report.constData();
        qsizetype left = report.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, size_t(left));
            if (n <= 0)
                break;
            p += n;
            left -= n;
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    ChildOutcome out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.report.append(buf, n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    out.exited = WIFEXITED(status);
    out.exitCode = out.exited ? WEXITSTATUS(status) : -1;
    out.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return out;
}

/// A child that runs setup, tells the parent it is ready and then waits until the parent
/// ends it (a lock holder, another workstation). The destructor kills it. release() lets it
/// run atEnd first (another workstation saving and leaving) and waits for its exit.
class HeldChild {
public:
    explicit HeldChild(const std::function<bool()>& setup,
                       const std::function<void()>& atEnd = nullptr)
    {
        int ready[2];
        int hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const char ok = setup() ? '1' : '0';
            (void)::write(ready[1], &ok, 1);
            char c = 0;
            ssize_t n = 0;
            while ((n = ::read(hold[0], &c, 1)) < 0 && errno == EINTR) {
            }
            if (n == 1 && c == 'r' && atEnd)
                atEnd();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        char c = '0';
        while (::read(ready[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        m_ready = c == '1';
    }
    ~HeldChild() { kill(); }
    HeldChild(const HeldChild&) = delete;
    HeldChild& operator=(const HeldChild&) = delete;

    bool ready() const { return m_ready; }
    /// Lets the child run atEnd and leave; true once it has ended normally.
    bool release()
    {
        if (m_pid <= 0)
            return false;
        const char c = 'r';
        (void)::write(m_hold, &c, 1);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        ::close(m_hold);
        m_pid = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    /// Ends the child with SIGKILL, as a crash would, and waits for it.
    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        ::close(m_hold);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    bool m_ready = false;
};

}  // namespace testsupport

// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/browser_process.h"

#include "common/fd.h"

#include <QByteArrayList>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

Failure pipeFailure(int error) {
    return {QStringLiteral("Die Verbindung zu ihm lässt sich nicht anlegen (%1).")
                .arg(qt_error_string(error))};
}

// Lifts `fd` to 10 or above, out of the way of the numbers 3 to 6 the child expects;
// 0 or the errno of why not (out of descriptors).
int lift(Fd* fd) {
    const int lifted = ::fcntl(fd->get(), F_DUPFD_CLOEXEC, 10);
    if (lifted < 0)
        return errno;
    *fd = Fd(lifted);
    return 0;
}

// The two ends of a close-on-exec pipe.
struct Pipe {
    Fd read;
    Fd write;
};

// Returns 0, or the errno of why the pipe could not be made.
int openPipe(Pipe* pipe) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return errno;
    pipe->read = Fd(ends[0]);
    pipe->write = Fd(ends[1]);
    return 0;
}

// A null-terminated vector for posix_spawn, with the strings it points into.
class StringVector {
public:
    explicit StringVector(QByteArrayList strings) : m_strings(std::move(strings)) {
        for (QByteArray& string : m_strings)
            m_pointers.push_back(string.data());
        m_pointers.push_back(nullptr);
    }
    StringVector(const StringVector&) = delete;
    StringVector& operator=(const StringVector&) = delete;

    char* const* data() const { return m_pointers.data(); }

private:
    QByteArrayList m_strings;
    std::vector<char*> m_pointers;
};

QByteArrayList argumentList(const QString& program, const QByteArrayList& args) {
    return QByteArrayList{QFile::encodeName(program)} + args;
}

// How a program we start is set up: stdin and output on /dev/null, no signal blocked or
// ignored, in a session of its own, with the environment it is given. Everything is
// prepared before any fork, so that a child only calls posix_spawn.
class SpawnSetup {
public:
    SpawnSetup(const QString& program, const QByteArrayList& args,
               const QByteArrayList& environment)
        : m_argv(argumentList(program, args)), m_envp(environment) {}
    ~SpawnSetup() {
        if (m_attrReady)
            posix_spawnattr_destroy(&m_attr);
        if (m_actionsReady)
            posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // `childFds`, when given, become the child's fds 3 to 6. Returns 0, or the errno of
    // the first step that failed: a child started without them would be another program.
    int prepare(const int* childFds) {
        if (const int error = posix_spawn_file_actions_init(&m_actions))
            return error;
        m_actionsReady = true;
        int error = posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
        if (!error)
            error = posix_spawn_file_actions_addopen(&m_actions, 1, "/dev/null", O_WRONLY, 0);
        if (!error)
            error = posix_spawn_file_actions_adddup2(&m_actions, 1, 2);
        for (int i = 0; !error && childFds && i < 4; ++i)
            error = posix_spawn_file_actions_adddup2(&m_actions, childFds[i], 3 + i);
        if (!error)
            error = posix_spawn_file_actions_addclosefrom_np(&m_actions, childFds ? 7 : 3);
        if (error)
            return error;

        if ((error = posix_spawnattr_init(&m_attr)))
            return error;
        m_attrReady = true;
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        error = posix_spawnattr_setsigmask(&m_attr, &none);
        if (!error)
            error = posix_spawnattr_setsigdefault(&m_attr, &all);
        if (!error)
            error = posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                          POSIX_SPAWN_SETSIGDEF);
        return error;
    }

    int spawn(pid_t* pid) const {
        char* const* argv = m_argv.data();
        return posix_spawn(pid, argv[0], &m_actions, &m_attr, argv, m_envp.data());
    }

private:
    StringVector m_argv;
    StringVector m_envp;
    posix_spawn_file_actions_t m_actions{};
    posix_spawnattr_t m_attr{};
    bool m_actionsReady = false;
    bool m_attrReady = false;
};

Failure notPrepared(int error) {
    return {
        QStringLiteral("Der Start lässt sich nicht vorbereiten (%1).").arg(qt_error_string(error))};
}

// What the middle process below reports: the browser's pid, or the errno of why it could
// not be started.
struct StartReport {
    int error;
    pid_t pid;
};

// Starts what `setup` describes in a session of its own, not as our child, and returns at
// once: the middle process that starts it reports through `*report` (see finishStart).
// Returns the middle process's pid, or why it could not be made.
Result<pid_t> launchDetached(const SpawnSetup& setup, Fd* report) {
    Pipe reportPipe;
    if (const int error = openPipe(&reportPipe))
        return Failure{qt_error_string(error)};

    // A short-lived middle process starts the browser and ends at once, so the browser
    // is adopted by init and never lingers as our zombie. The middle one only calls
    // posix_spawn, write and _exit, with everything prepared beforehand.
    // QProcess::startDetached does the same double start but cannot pass the pipe ends
    // as fds 3 to 6.
    const pid_t middle = ::fork();
    if (middle == 0) {
        StartReport started{0, 0};
        started.error = setup.spawn(&started.pid);
        const bool told =
            ::write(reportPipe.write.get(), &started, sizeof started) == ssize_t(sizeof started);
        _exit(told ? 0 : 1);
    }
    if (middle < 0)
        return Failure{qt_error_string(errno)};
    *report = std::move(reportPipe.read);
    return middle;
}

// Reads the middle process's report, waiting for it if need be, and reaps it: it ends
// right after reporting. Returns the browser's pid, or why it did not start.
Result<pid_t> finishStart(pid_t middle, Fd* report) {
    StartReport started{ECHILD, 0};
    ssize_t n;
    while ((n = ::read(report->get(), &started, sizeof started)) < 0 && errno == EINTR) {
    }
    report->close();
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (n != ssize_t(sizeof started))
        started.error = n < 0 ? errno : ECHILD;
    if (started.error)
        return Failure{qt_error_string(started.error)};
    return started.pid;
}

} // namespace

QByteArrayList currentEnvironment() {
    QByteArrayList entries;
    for (char** entry = environ; *entry; ++entry)
        entries << QByteArray(*entry);
    return entries;
}

Result<> startBrowser(const QString& program, const QByteArrayList& args,
                      const QByteArrayList& environment, BrowserPipe* pipe) {
    Pipe commands, replies;
    if (const int error = openPipe(&commands))
        return pipeFailure(error);
    if (const int error = openPipe(&replies))
        return pipeFailure(error);
    for (Fd* fd : {&commands.read, &commands.write, &replies.read, &replies.write}) {
        if (const int error = lift(fd))
            return pipeFailure(error);
    }

    SpawnSetup setup(program, args, environment);
    const int childFds[4] = {commands.read.get(), replies.write.get(), commands.write.get(),
                             replies.read.get()};
    if (const int error = setup.prepare(childFds))
        return notPrepared(error);
    Fd report;
    const Result<pid_t> middle = launchDetached(setup, &report);

    // The child's ends are the browser's alone now.
    commands.read.close();
    replies.write.close();
    if (!middle)
        return Failure{middle.reason()};
    // Shared with the browser's fds 5 and 6, which it never touches.
    ::fcntl(commands.write.get(), F_SETFL, O_NONBLOCK);
    ::fcntl(replies.read.get(), F_SETFL, O_NONBLOCK);
    pipe->toBrowser = commands.write.release();
    pipe->fromBrowser = replies.read.release();
    pipe->processGroup = 0;
    pipe->middle = *middle;
    pipe->starting = report.release();
    return {};
}

Result<> browserStarted(BrowserPipe* pipe) {
    if (pipe->starting < 0)
        return pipe->processGroup > 0 ? Result<>() : Result<>(Failure{pipe->startFailure});
    Fd report(std::exchange(pipe->starting, -1));
    const Result<pid_t> pid = finishStart(std::exchange(pipe->middle, 0), &report);
    if (!pid) {
        pipe->startFailure = pid.reason();
        return Failure{pid.reason()};
    }
    pipe->processGroup = *pid;
    return {};
}

Result<> runDetached(const QString& program, const QByteArrayList& args,
                     const QByteArrayList& environment) {
    SpawnSetup setup(program, args, environment);
    if (const int error = setup.prepare(nullptr))
        return notPrepared(error);
    Fd report;
    const Result<pid_t> middle = launchDetached(setup, &report);
    if (!middle)
        return Failure{middle.reason()};
    if (const Result<pid_t> pid = finishStart(*middle, &report); !pid)
        return Failure{pid.reason()};
    return {};
}

Result<int> startChild(const QString& program, const QByteArrayList& args,
                       const QByteArrayList& environment) {
    SpawnSetup setup(program, args, environment);
    if (const int error = setup.prepare(nullptr))
        return notPrepared(error);
    pid_t pid = 0;
    if (const int error = setup.spawn(&pid))
        return Failure{qt_error_string(error)};
    return int(pid);
}

Failure cannotStart(const QString& program, const QString& reason) {
    return {QStringLiteral("Der Browser %1 kann nicht gestartet werden: %2").arg(program, reason)};
}

bool browserPipeEnded(const BrowserPipe& pipe) {
    if (pipe.fromBrowser < 0)
        return true;
    pollfd fd{pipe.fromBrowser, POLLIN, 0};
    // Hang-up means every writer is gone: the browser and whatever it started.
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void endBrowser(const BrowserPipe& pipe) {
    // It leads a session and process group of its own, which its helpers share; a hung
    // browser would ignore a polite request.
    if (pipe.processGroup > 0)
        ::kill(-pipe.processGroup, SIGKILL);
}

bool writeToBrowser(const BrowserPipe& pipe, const QByteArray& bytes) {
    // A browser that has died leaves the pipe without a reader; the write then fails with
    // EPIPE, and the SIGPIPE that comes with it must not end the program.
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE);
    qsizetype done = 0;
    bool broken = false;
    while (done < bytes.size()) {
        const ssize_t n = ::write(pipe.toBrowser, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            broken = n < 0 && errno == EPIPE;
            break;
        }
    }
    if (broken && !alreadyPending) {
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return done == bytes.size();
}

void closeBrowserPipe(BrowserPipe* pipe) {
    (void)browserStarted(pipe);
    for (int* fd : {&pipe->toBrowser, &pipe->fromBrowser}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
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

Failure pipeFailure() {
    return {QStringLiteral("Die Verbindung zu ihm lässt sich nicht anlegen (%1).")
                .arg(qt_error_string(errno))};
}

// Lifts `fd` to 10 or above, out of the way of the numbers 3 to 6 the child expects;
// fails when it cannot (out of descriptors).
Result<> lift(Fd* fd) {
    const int lifted = ::fcntl(fd->get(), F_DUPFD_CLOEXEC, 10);
    if (lifted < 0)
        return pipeFailure();
    *fd = Fd(lifted);
    return {};
}

// The two ends of a close-on-exec pipe.
struct Pipe {
    Fd read;
    Fd write;
};

Result<> openPipe(Pipe* pipe) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return pipeFailure();
    pipe->read = Fd(ends[0]);
    pipe->write = Fd(ends[1]);
    return {};
}

// A null-terminated vector for posix_spawn, with the strings it points into.
class StringVector {
public:
    explicit StringVector(QByteArrayList strings) : strings(std::move(strings)) {
        for (QByteArray& string : this->strings)
            pointers.push_back(string.data());
        pointers.push_back(nullptr);
    }
    StringVector(const StringVector&) = delete;
    StringVector& operator=(const StringVector&) = delete;

    char* const* data() const { return pointers.data(); }

private:
    QByteArrayList strings;
    std::vector<char*> pointers;
};

QByteArrayList argumentList(const QString& program, const QByteArrayList& args) {
    return QByteArrayList{QFile::encodeName(program)} + args;
}

Failure notPrepared(int error) {
    return {
        QStringLiteral("Der Start lässt sich nicht vorbereiten (%1).").arg(qt_error_string(error))};
}

// How a program we start is set up: stdin and output on /dev/null, no signal blocked or
// ignored, in a session of its own, with the environment it is given. Everything is
// prepared before any fork, so that a child only calls posix_spawn.
class SpawnSetup {
public:
    SpawnSetup(const QString& program, const QByteArrayList& args,
               const QByteArrayList& environment)
        : argv(argumentList(program, args)), envp(environment) {}
    ~SpawnSetup() {
        if (attrReady)
            posix_spawnattr_destroy(&attr);
        if (actionsReady)
            posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // `childFds`, when given, become the child's fds 3 to 6. Fails with the first step that
    // failed: a child started without them would be another program.
    Result<> prepare(const int* childFds) {
        const int error = steps(childFds);
        return error ? Result<>(notPrepared(error)) : Result<>();
    }

    // The errno as posix_spawn gives it, 0 when it started: this also runs in the middle
    // process, which must not allocate.
    int spawn(pid_t* pid) const {
        char* const* args = argv.data();
        return posix_spawn(pid, args[0], &actions, &attr, args, envp.data());
    }

private:
    // 0, or the errno of the first step that failed.
    int steps(const int* childFds) {
        if (const int error = posix_spawn_file_actions_init(&actions))
            return error;
        actionsReady = true;
        int error = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (!error)
            error = posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (!error)
            error = posix_spawn_file_actions_adddup2(&actions, 1, 2);
        for (int i = 0; !error && childFds && i < 4; ++i)
            error = posix_spawn_file_actions_adddup2(&actions, childFds[i], 3 + i);
        if (!error)
            error = posix_spawn_file_actions_addclosefrom_np(&actions, childFds ? 7 : 3);
        if (error)
            return error;

        error = posix_spawnattr_init(&attr);
        if (error)
            return error;
        attrReady = true;
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        error = posix_spawnattr_setsigmask(&attr, &none);
        if (!error)
            error = posix_spawnattr_setsigdefault(&attr, &all);
        if (!error)
            error = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                        POSIX_SPAWN_SETSIGDEF);
        return error;
    }

    StringVector argv;
    StringVector envp;
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attr{};
    bool actionsReady = false;
    bool attrReady = false;
};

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
    if (const Result<> opened = openPipe(&reportPipe); !opened)
        return Failure{opened.reason()};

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

Result<> BrowserPipe::start(const QString& program, const QByteArrayList& args,
                            const QByteArrayList& environment) {
    close();
    Pipe commands, replies;
    if (Result<> opened = openPipe(&commands); !opened)
        return opened;
    if (Result<> opened = openPipe(&replies); !opened)
        return opened;
    for (Fd* fd : {&commands.read, &commands.write, &replies.read, &replies.write}) {
        if (Result<> lifted = lift(fd); !lifted)
            return lifted;
    }

    // Our ends never block the event loop on a browser that stops reading or writing. Set
    // before the start, since a browser that is running must not be left behind by a
    // failure here; the flag is shared with the browser's fds 5 and 6, which it never
    // touches.
    for (const Fd* ours : {&commands.write, &replies.read}) {
        if (::fcntl(ours->get(), F_SETFL, O_NONBLOCK) != 0)
            return pipeFailure();
    }

    SpawnSetup setup(program, args, environment);
    const int childFds[4] = {commands.read.get(), replies.write.get(), commands.write.get(),
                             replies.read.get()};
    if (Result<> prepared = setup.prepare(childFds); !prepared)
        return prepared;
    Fd report;
    const Result<pid_t> started = launchDetached(setup, &report);

    // The child's ends are the browser's alone now.
    commands.read.close();
    replies.write.close();
    if (!started)
        return Failure{started.reason()};
    toBrowser = std::move(commands.write);
    fromBrowser = std::move(replies.read);
    middle = *started;
    starting = std::move(report);
    return {};
}

Result<> BrowserPipe::started() {
    if (!starting.isOpen())
        return group > 0 ? Result<>() : Result<>(Failure{startFailure});
    const Result<pid_t> pid = finishStart(std::exchange(middle, 0), &starting);
    if (!pid) {
        startFailure = pid.reason();
        return Failure{pid.reason()};
    }
    group = *pid;
    return {};
}

Result<> DetachedStart::start(const QString& program, const QByteArrayList& args,
                              const QByteArrayList& environment) {
    (void)started();
    outcome.reset();
    SpawnSetup setup(program, args, environment);
    if (Result<> prepared = setup.prepare(nullptr); !prepared)
        return prepared;
    const Result<pid_t> launched = launchDetached(setup, &report);
    if (!launched)
        return Failure{launched.reason()};
    middle = *launched;
    return {};
}

Result<> DetachedStart::started() {
    if (report.isOpen()) {
        const Result<pid_t> pid = finishStart(std::exchange(middle, 0), &report);
        outcome = pid ? Result<>() : Result<>(Failure{pid.reason()});
    }
    return outcome.value_or(Result<>(Failure{}));
}

Result<> runDetached(const QString& program, const QByteArrayList& args,
                     const QByteArrayList& environment) {
    DetachedStart start;
    if (Result<> begun = start.start(program, args, environment); !begun)
        return begun;
    return start.started();
}

Result<int> startChild(const QString& program, const QByteArrayList& args,
                       const QByteArrayList& environment) {
    SpawnSetup setup(program, args, environment);
    if (Result<> prepared = setup.prepare(nullptr); !prepared)
        return Failure{prepared.reason()};
    pid_t pid = 0;
    if (const int error = setup.spawn(&pid))
        return Failure{qt_error_string(error)};
    return int(pid);
}

Failure cannotStart(const QString& program, const QString& reason) {
    return {QStringLiteral("Der Browser %1 kann nicht gestartet werden: %2").arg(program, reason)};
}

std::optional<QByteArray> BrowserPipe::read() {
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fromBrowser.get(), chunk, sizeof chunk);
        if (n > 0)
            return QByteArray(chunk, n);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return QByteArray();
        return std::nullopt;
    }
}

bool BrowserPipe::hungUp() const {
    if (!fromBrowser.isOpen())
        return true;
    pollfd fd{fromBrowser.get(), POLLIN, 0};
    // Hang-up means every writer is gone: the browser and whatever it started.
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void BrowserPipe::endBrowser() {
    // It leads a session and process group of its own, which its helpers share; a hung
    // browser would ignore a polite request.
    if (group > 0)
        ::kill(-group, SIGKILL);
}

bool BrowserPipe::write(const QByteArray& bytes) {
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
        const ssize_t n = ::write(toBrowser.get(), bytes.constData() + done, bytes.size() - done);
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

void BrowserPipe::close() {
    // Reaps the middle process of a start not asked after.
    (void)started();
    toBrowser.close();
    fromBrowser.close();
    group = 0;
    startFailure.clear();
}

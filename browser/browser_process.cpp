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
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Lifts `fd` to 10 or above, out of the way of the numbers 3 to 6 the child expects.
void lift(Fd* fd) {
    *fd = Fd(::fcntl(fd->get(), F_DUPFD_CLOEXEC, 10));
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

// The argument vector for posix_spawn, with the strings it points into.
class ArgumentVector {
public:
    ArgumentVector(const QString& program, const QByteArrayList& args) {
        m_strings << QFile::encodeName(program) << args;
        for (QByteArray& arg : m_strings)
            m_argv.push_back(arg.data());
        m_argv.push_back(nullptr);
    }
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    char* const* data() const { return m_argv.data(); }

private:
    QByteArrayList m_strings;
    std::vector<char*> m_argv;
};

// How a program we start is set up: stdin and output on /dev/null, no signal blocked or
// ignored, in a session of its own. `childFds`, when given, become the child's fds 3 to 6.
class SpawnSetup {
public:
    explicit SpawnSetup(const int* childFds) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        for (int i = 0; childFds && i < 4; ++i)
            posix_spawn_file_actions_adddup2(&actions, childFds[i], 3 + i);
        posix_spawn_file_actions_addclosefrom_np(&actions, childFds ? 7 : 3);

        posix_spawnattr_init(&attr);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    int spawn(pid_t* pid, char* const argv[]) const {
        return posix_spawn(pid, argv[0], &actions, &attr, argv, environ);
    }

private:
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
};

// Starts `argv` in a session of its own and returns 0 and its pid in `*pid`, or an errno.
// `childFds`, when given, become the child's fds 3 to 6.
int spawnDetached(char* const argv[], const int* childFds, pid_t* pid) {
    // The middle process below hands the browser's pid back through this.
    Pipe pidPipe;
    if (const int error = openPipe(&pidPipe))
        return error;
    const SpawnSetup setup(childFds);

    // A short-lived middle process starts the browser and ends at once, so the browser
    // is adopted by init and never lingers as our zombie. The middle one only calls
    // posix_spawn, write and _exit, with everything prepared beforehand.
    // QProcess::startDetached does the same double start but cannot pass the pipe ends
    // as fds 3 to 6.
    int result = 0;
    const pid_t middle = ::fork();
    if (middle == 0) {
        pid_t browser = 0;
        const int error = setup.spawn(&browser, argv);
        if (error == 0 && ::write(pidPipe.write.get(), &browser, sizeof browser) != sizeof browser)
            _exit(EIO);
        _exit(error);
    }
    pidPipe.write.close();
    if (middle < 0) {
        result = errno;
    } else {
        int status = 0;
        while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
        result = WIFEXITED(status) ? WEXITSTATUS(status) : ECHILD;
        if (result == 0 && ::read(pidPipe.read.get(), pid, sizeof *pid) != sizeof *pid)
            result = EIO;
    }
    return result;
}

} // namespace

int startBrowser(const QString& program, const QByteArrayList& args, BrowserPipe* pipe) {
    Pipe commands, replies;
    if (const int error = openPipe(&commands))
        return error;
    if (const int error = openPipe(&replies))
        return error;
    for (Fd* fd : {&commands.read, &commands.write, &replies.read, &replies.write})
        lift(fd);

    const ArgumentVector argv(program, args);
    const int childFds[4] = {commands.read.get(), replies.write.get(), commands.write.get(),
                             replies.read.get()};
    pid_t pid = 0;
    const int result = spawnDetached(argv.data(), childFds, &pid);

    // The child's ends are the browser's alone now.
    commands.read.close();
    replies.write.close();
    if (result != 0)
        return result;
    // Shared with the browser's fds 5 and 6, which it never touches.
    ::fcntl(commands.write.get(), F_SETFL, O_NONBLOCK);
    ::fcntl(replies.read.get(), F_SETFL, O_NONBLOCK);
    pipe->toBrowser = commands.write.release();
    pipe->fromBrowser = replies.read.release();
    pipe->processGroup = pid;
    return 0;
}

int runDetached(const QString& program, const QByteArrayList& args) {
    const ArgumentVector argv(program, args);
    pid_t pid = 0;
    return spawnDetached(argv.data(), nullptr, &pid);
}

int startHandOver(const QString& program, const QByteArrayList& args, HandOver* handOver) {
    const ArgumentVector argv(program, args);
    const SpawnSetup setup(nullptr);
    pid_t pid = 0;
    if (const int error = setup.spawn(&pid, argv.data()))
        return error;
    // Our child is not reaped until we wait for it, so its pid cannot have been reused.
    // The pidfd is close-on-exec.
    // Through syscall(): glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage
    // (fixed in 2.37), so a C++ program cannot link it.
    Fd ended(int(::syscall(SYS_pidfd_open, pid, 0)));
    if (!ended.isOpen()) {
        const int error = errno;
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return error;
    }
    handOver->pid = pid;
    handOver->ended = std::move(ended);
    return 0;
}

int handOverStatus(HandOver* handOver) {
    int status = 0;
    while (::waitpid(handOver->pid, &status, 0) < 0 && errno == EINTR) {
    }
    *handOver = {};
    return status;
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
    for (int* fd : {&pipe->toBrowser, &pipe->fromBrowser}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

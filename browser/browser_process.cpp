#include "browser/browser_process.h"

#include <QByteArrayList>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Lifts `fd` to 10 or above, out of the way of the numbers 3 to 6 the child expects.
int lifted(int fd) {
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return high;
}

int spawnDetached(const QByteArray& path, char* const argv[], const int childFds[4]) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    for (int i = 0; i < 4; ++i)
        posix_spawn_file_actions_adddup2(&actions, childFds[i], 3 + i);
    posix_spawn_file_actions_addclosefrom_np(&actions, 7);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // A short-lived middle process starts the browser and ends at once, so the browser
    // is adopted by init and never lingers as our zombie. The middle one only calls
    // posix_spawn and _exit, with everything prepared beforehand.
    int result = 0;
    const pid_t middle = ::fork();
    if (middle == 0) {
        pid_t browser;
        _exit(posix_spawn(&browser, path.constData(), &actions, &attr, argv, environ));
    }
    if (middle < 0) {
        result = errno;
    } else {
        int status = 0;
        while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
        result = WIFEXITED(status) ? WEXITSTATUS(status) : ECHILD;
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

} // namespace

int startBrowser(const QString& program, const QStringList& args, BrowserPipe* pipe) {
    int commands[2], replies[2];
    if (::pipe2(commands, O_CLOEXEC) != 0)
        return errno;
    if (::pipe2(replies, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(commands[0]);
        ::close(commands[1]);
        return error;
    }
    for (int* fd : {&commands[0], &commands[1], &replies[0], &replies[1]})
        *fd = lifted(*fd);

    const QByteArray path = QFile::encodeName(program);
    QByteArrayList storage{path};
    for (const QString& arg : args)
        storage << arg.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const int childFds[4] = {commands[0], replies[1], commands[1], replies[0]};
    const int result = spawnDetached(path, argv.data(), childFds);

    ::close(commands[0]);
    ::close(replies[1]);
    if (result != 0) {
        ::close(commands[1]);
        ::close(replies[0]);
        return result;
    }
    // Shared with the browser's fds 5 and 6, which it never touches.
    ::fcntl(commands[1], F_SETFL, O_NONBLOCK);
    ::fcntl(replies[0], F_SETFL, O_NONBLOCK);
    pipe->toBrowser = commands[1];
    pipe->fromBrowser = replies[0];
    return 0;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/browser_process.h"
#include "browser/page_wait.h"

#include <QCoreApplication>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts `script` with /bin/sh as the desktop's opener would be, with `environment`.
HandOver startScript(const QByteArray& script, const QByteArrayList& environment) {
    HandOver handOver;
    const Result<> started =
        startHandOver(QStringLiteral("/bin/sh"), {"-c", script}, environment, &handOver);
    if (!started)
        qWarning("%s", qPrintable(started.reason()));
    return handOver;
}

// What the wait for `handOver` tells, or nothing when it tells nothing within 6 seconds.
std::optional<Result<std::optional<int>>> told(HandOver handOver,
                                               std::chrono::milliseconds deadline) {
    std::optional<Result<std::optional<int>>> result;
    waitForHandOver(std::move(handOver), deadline,
                    [&](const Result<std::optional<int>>& status) { result = status; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 6000))
        return std::nullopt;
    return result;
}

// Whether `pid` is still a child of ours, running or a zombie not yet reaped.
bool stillOurs(int pid) {
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

} // namespace

class TestBrowserProcess : public QObject {
    Q_OBJECT
private slots:
    void handOverWait_data();
    void handOverWait();
    void browserStartIsReportedAfterwards_data();
    void browserStartIsReportedAfterwards();
    void outOfDescriptorsIsReported();
    // Installs a seccomp filter for the rest of the program: keep it last.
    void openerWithoutPidfdIsWaitedFor();
};

void TestBrowserProcess::handOverWait_data() {
    // The opener's script and environment; whether the kernel gave a pidfd; its exit
    // status as told, or -1 when it is told to be still running at the deadline.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArrayList>("environment");
    QTest::addColumn<bool>("pidfd");
    QTest::addColumn<int>("status");

    QTest::newRow("pidfd: ends with 3, told 3")
        << QByteArray("exit 3") << QByteArrayList() << true << 3;
    QTest::newRow("no pidfd: ends with 3, told 3 all the same")
        << QByteArray("exit 3") << QByteArrayList() << false << 3;
    QTest::newRow("no pidfd: ends after a while, told its status")
        << QByteArray("sleep 0.3; exit 4") << QByteArrayList() << false << 4;
    QTest::newRow("pidfd: runs past the deadline, told it runs, reaped when it ends")
        << QByteArray("exec sleep 1") << QByteArrayList() << true << -1;
    QTest::newRow("no pidfd: runs past the deadline, told it runs, reaped when it ends")
        << QByteArray("exec sleep 1") << QByteArrayList() << false << -1;
    QTest::newRow("gets the environment it is given, nothing of ours")
        << QByteArray(R"(test "$ONLY" = 1 && test -z "$HOME")") << QByteArrayList{"ONLY=1"} << true
        << 0;
}

void TestBrowserProcess::handOverWait() {
    QFETCH(QByteArray, script);
    QFETCH(QByteArrayList, environment);
    QFETCH(bool, pidfd);
    QFETCH(int, status);

    HandOver handOver = startScript(script, environment);
    QVERIFY(handOver.pid > 0);
    QVERIFY(handOver.ended.isOpen()); // the test machine's kernel has pidfds
    if (!pidfd)
        handOver.ended.close();
    const int pid = handOver.pid;
    const auto result =
        told(std::move(handOver), std::chrono::milliseconds(status < 0 ? 200 : 5000));
    QVERIFY(result);
    QVERIFY2(result->ok(), qPrintable(result->reason()));
    if (status < 0) {
        QVERIFY(!result->value());
        QVERIFY(stillOurs(pid));
    } else {
        QVERIFY(result->value());
        QVERIFY(WIFEXITED(*result->value()));
        QCOMPARE(WEXITSTATUS(*result->value()), status);
    }
    // Never left behind as a zombie.
    QTRY_VERIFY_WITH_TIMEOUT(!stillOurs(pid), 5000);
}

void TestBrowserProcess::browserStartIsReportedAfterwards_data() {
    // The program to start as the browser; why it could not start, or empty when it did.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("says");

    QTest::newRow("runs: started, its process known") << QStringLiteral("/bin/sh") << QString();
    QTest::newRow("does not exist: fails with the reason")
        << QStringLiteral("/nonexistent/browser") << qt_error_string(ENOENT);
}

// The start returns before the browser runs; once the report is there, whether it started
// and its process group are known.
void TestBrowserProcess::browserStartIsReportedAfterwards() {
    QFETCH(QString, program);
    QFETCH(QString, says);

    BrowserPipe pipe;
    QVERIFY(startBrowser(program, {"-c", "exec sleep 10"}, {}, &pipe));
    QVERIFY(pipe.starting >= 0);
    QCOMPARE(pipe.processGroup, 0);
    const Result<> started = browserStarted(&pipe);
    QCOMPARE(pipe.starting, -1);
    QCOMPARE(started.reason(), says);
    QCOMPARE(browserStarted(&pipe).reason(), says);
    if (says.isEmpty()) {
        QVERIFY(pipe.processGroup > 0);
        QVERIFY(!browserPipeEnded(pipe));
        endBrowser(pipe);
        QTRY_VERIFY(browserPipeEnded(pipe));
    } else {
        QCOMPARE(pipe.processGroup, 0);
        QTRY_VERIFY(browserPipeEnded(pipe));
    }
    closeBrowserPipe(&pipe);
}

// Out of descriptors, the browser would start without its pipe and look as if it had
// ended; it must not start, and the user reads why.
void TestBrowserProcess::outOfDescriptorsIsReported() {
    // The four lowest free descriptors are what the pipes get; none above them is free.
    int free[4];
    int found = 0;
    for (int fd = 3; found < 4; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            free[found++] = fd;
    }
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = rlim_t(free[3]) + 1;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    BrowserPipe pipe;
    const Result<> started = startBrowser(QStringLiteral("/bin/true"), {}, {}, &pipe);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    QVERIFY(!started);
    QVERIFY2(started.reason().contains(u"Verbindung"), qPrintable(started.reason()));
    QCOMPARE(pipe.fromBrowser, -1);
    for (int fd : free)
        QVERIFY(::fcntl(fd, F_GETFD) < 0);
}

// A kernel before 5.3 or a seccomp profile refuses pidfd_open; the opener has been started
// by then and may well show the page, so it is waited for all the same.
void TestBrowserProcess::openerWithoutPidfdIsWaitedFor() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{sizeof filter / sizeof *filter, filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        QSKIP("seccomp filters cannot be installed here");
    QCOMPARE(::syscall(SYS_pidfd_open, ::getpid(), 0), -1L);
    QCOMPARE(errno, ENOSYS);

    HandOver handOver = startScript("exit 3", {});
    QVERIFY(handOver.pid > 0);
    QVERIFY(!handOver.ended.isOpen());
    const int pid = handOver.pid;
    const auto result = told(std::move(handOver), std::chrono::milliseconds(5000));
    QVERIFY(result);
    QVERIFY2(result->ok() && result->value(), qPrintable(result->reason()));
    QCOMPARE(WEXITSTATUS(*result->value()), 3);
    QVERIFY(!stillOurs(pid));
}

QTEST_GUILESS_MAIN(TestBrowserProcess)
#include "tst_browser_process.moc"

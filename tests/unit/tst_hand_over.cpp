// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/hand_over.h"

#include <QTest>

#include <cerrno>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts `script` with /bin/sh as the desktop's opener would be, with `environment`.
OpenerProcess startScript(const QByteArray& script, const QByteArrayList& environment) {
    OpenerProcess opener;
    const Result<> started =
        startOpener(QStringLiteral("/bin/sh"), {"-c", script}, environment, &opener);
    if (!started)
        qWarning("%s", qPrintable(started.reason()));
    return opener;
}

// What the wait for `opener` tells, or nothing when it tells nothing within 6 seconds.
std::optional<Result<std::optional<int>>> told(OpenerProcess opener,
                                               std::chrono::milliseconds deadline) {
    std::optional<Result<std::optional<int>>> result;
    OpenerWait wait(std::move(opener), deadline);
    QObject::connect(&wait, &OpenerWait::told, &wait,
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

class TestHandOver : public QObject {
    Q_OBJECT
private slots:
    void handOverResult_data();
    void handOverResult();
    void openerWait_data();
    void openerWait();
    void openerOutlivingItsWaitIsReaped();
    // Installs a seccomp filter for the rest of the program: keep it last.
    void openerWithoutPidfdIsWaitedFor();
};

void TestHandOver::handOverResult_data() {
    // A wait status as waitpid gives it, and what the message must say (empty: none).
    QTest::addColumn<int>("waitStatus");
    QTest::addColumn<QString>("says");

    QTest::newRow("handed over") << 0 << "";
    QTest::newRow("no method available") << (3 << 8) << "kein Programm, das die Seite öffnen kann";
    QTest::newRow("the browser it ran failed") << (4 << 8) << "gescheitert";
    QTest::newRow("a missing file") << (2 << 8) << "Datei";
    QTest::newRow("a status it does not document") << (7 << 8) << "Status 7";
    QTest::newRow("killed") << 9 << "Signal 9";
}

void TestHandOver::handOverResult() {
    QFETCH(int, waitStatus);
    QFETCH(QString, says);

    const Result<> handedOver = ::handOverResult(waitStatus);
    QCOMPARE(handedOver.ok(), says.isEmpty());
    QVERIFY2(handedOver.reason().contains(says), qPrintable(handedOver.reason()));
}

void TestHandOver::openerWait_data() {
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

void TestHandOver::openerWait() {
    QFETCH(QByteArray, script);
    QFETCH(QByteArrayList, environment);
    QFETCH(bool, pidfd);
    QFETCH(int, status);

    OpenerProcess opener = startScript(script, environment);
    QVERIFY(opener.pid > 0);
    QVERIFY(opener.pidfd.isOpen()); // the test machine's kernel has pidfds
    if (!pidfd)
        opener.pidfd.close();
    const int pid = opener.pid;
    const auto result = told(std::move(opener), std::chrono::milliseconds(status < 0 ? 200 : 5000));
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

// The page shower goes while the opener runs (the program ends, and lives on as the
// clipboard's owner): the opener is reaped all the same once it ends.
void TestHandOver::openerOutlivingItsWaitIsReaped() {
    OpenerProcess opener = startScript("exec sleep 0.3", {});
    const int pid = opener.pid;
    QVERIFY(pid > 0);
    auto wait = std::make_unique<OpenerWait>(std::move(opener), std::chrono::milliseconds(5000));
    wait.reset();
    QVERIFY(stillOurs(pid));
    QTRY_VERIFY_WITH_TIMEOUT(!stillOurs(pid), 5000);
}

// A kernel before 5.3 or a seccomp profile refuses pidfd_open; the opener has been started
// by then and may well show the page, so it is waited for all the same.
void TestHandOver::openerWithoutPidfdIsWaitedFor() {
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

    OpenerProcess opener = startScript("exit 3", {});
    QVERIFY(opener.pid > 0);
    QVERIFY(!opener.pidfd.isOpen());
    const int pid = opener.pid;
    const auto result = told(std::move(opener), std::chrono::milliseconds(5000));
    QVERIFY(result);
    QVERIFY2(result->ok() && result->value(), qPrintable(result->reason()));
    QCOMPARE(WEXITSTATUS(*result->value()), 3);
    QVERIFY(!stillOurs(pid));
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_hand_over.moc"

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/browser_process.h"

#include <QCoreApplication>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

class TestBrowserProcess : public QObject {
    Q_OBJECT
private slots:
    void browserStartIsReportedAfterwards_data();
    void browserStartIsReportedAfterwards();
    void detachedStartIsReportedAfterwards_data() { browserStartIsReportedAfterwards_data(); }
    void detachedStartIsReportedAfterwards();
    void outOfDescriptorsIsReported();
    void pipeCarriesBothWaysUntilTheBrowserEnds();
};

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
    QVERIFY(pipe.start(program, {"-c", "exec sleep 10"}, {}));
    QVERIFY(pipe.startReport() >= 0);
    QCOMPARE(pipe.processGroup(), 0);
    const Result<> started = pipe.started();
    QCOMPARE(pipe.startReport(), -1);
    QCOMPARE(started.reason(), says);
    QCOMPARE(pipe.started().reason(), says);
    if (says.isEmpty()) {
        QVERIFY(pipe.processGroup() > 0);
        QVERIFY(!pipe.hungUp());
        pipe.endBrowser();
        QTRY_VERIFY(pipe.hungUp());
    } else {
        QCOMPARE(pipe.processGroup(), 0);
        QTRY_VERIFY(pipe.hungUp());
    }
    pipe.close();
    QVERIFY(!pipe.isOpen());
}

// A run again of the browser is told from the event loop as well: once its report is
// readable, whether it started is known without waiting.
void TestBrowserProcess::detachedStartIsReportedAfterwards() {
    QFETCH(QString, program);
    QFETCH(QString, says);

    DetachedStart start;
    QVERIFY(!start.started());
    QVERIFY(start.start(program, {"-c", "true"}, {}));
    pollfd report{start.startReport(), POLLIN, 0};
    QCOMPARE(::poll(&report, 1, 5000), 1);
    QCOMPARE(start.started().reason(), says);
    QCOMPARE(start.startReport(), -1);
    QCOMPARE(start.started().reason(), says);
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
    const Result<> started = pipe.start(QStringLiteral("/bin/true"), {}, {});
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    QVERIFY(!started);
    QVERIFY2(started.reason().contains(u"Verbindung"), qPrintable(started.reason()));
    QVERIFY(!pipe.isOpen());
    for (int fd : free)
        QVERIFY(::fcntl(fd, F_GETFD) < 0);
}

// What we write comes out at the browser's fd 3, what it writes to its fd 4 is read here;
// once it has ended, reading says so and writing fails without a SIGPIPE that would end us.
void TestBrowserProcess::pipeCarriesBothWaysUntilTheBrowserEnds() {
    BrowserPipe pipe;
    QVERIFY(pipe.start(QStringLiteral("/bin/sh"), {"-c", "head -c 5 <&3 >&4"}, {}));
    QVERIFY(pipe.started());
    QVERIFY(pipe.write("hello"));
    QByteArray echoed;
    QVERIFY(QTest::qWaitFor([&] {
        const std::optional<QByteArray> chunk = pipe.read();
        return !chunk || (echoed += *chunk).size() >= 5;
    }));
    QCOMPARE(echoed, "hello");
    pipe.endBrowser();
    QTRY_VERIFY(!pipe.read());
    QVERIFY(pipe.hungUp());
    QVERIFY(!pipe.write(QByteArray(1 << 20, 'x')));
}

QTEST_GUILESS_MAIN(TestBrowserProcess)
#include "tst_browser_process.moc"

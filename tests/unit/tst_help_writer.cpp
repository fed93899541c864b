// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_writer.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace {

// Starts a write of "page\r\n" into `folder`; `told` holds what it tells.
QPointer<HelpWrite> startWrite(const QByteArray& folder, std::optional<Result<QByteArray>>* told) {
    auto* write = new HelpWrite("page\r\n", {folder});
    QObject::connect(write, &HelpWrite::finished, write,
                     [told](const Result<QByteArray>& written) { *told = written; });
    write->start();
    return write;
}

} // namespace

class TestHelpWriter : public QObject {
    Q_OBJECT
private slots:
    void toldOnTheEventLoop_data();
    void toldOnTheEventLoop();
    // Installs a seccomp filter for the rest of the program: keep it last.
    void noThreadIsAFailureTold();
};

void TestHelpWriter::toldOnTheEventLoop_data() {
    // Whether the folder given can take the file, and what the reason then says.
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("says");

    QTest::newRow("written: the path, the bytes on disk") << true << QString();
    QTest::newRow("no folder takes it: why, for each")
        << false << QStringLiteral("kann nicht geschrieben werden");
}

// Whatever the outcome, it comes from the event loop, never from within the call: the
// caller asks for the page from there, after anything asked for before. The write goes
// by itself once it has told.
void TestHelpWriter::toldOnTheEventLoop() {
    QFETCH(bool, writable);
    QFETCH(QString, says);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    const QByteArray folder =
        QFile::encodeName(writable ? dir.path() : blocker.fileName() + QStringLiteral("/below"));

    std::optional<Result<QByteArray>> told;
    const QPointer<HelpWrite> write = startWrite(folder, &told);
    QVERIFY(!told);
    QTRY_VERIFY(told);
    QTRY_VERIFY(!write);
    if (writable) {
        QVERIFY2(told->ok(), qPrintable(told->reason()));
        QCOMPARE(told->value(), folder + "/hilfe.htm");
        QFile file(QFile::decodeName(told->value()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("page\r\n"));
    } else {
        QVERIFY(!told->ok());
        QVERIFY2(told->reason().contains(says), qPrintable(told->reason()));
    }
}

// A process out of threads (a limit on tasks, a sandbox): the write fails with a reason
// the user reads, from the event loop like any other outcome, rather than ending the
// program.
void TestHelpWriter::noThreadIsAFailureTold() {
    // Only threads are refused: clone3 as missing, so that glibc falls back to clone, and
    // clone with CLONE_THREAD. A process can still be made (the sanitizers' leak check
    // at the end makes one).
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 2, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EAGAIN & SECCOMP_RET_DATA)),
    };
    const sock_fprog program{sizeof filter / sizeof *filter, filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        QSKIP("seccomp filters cannot be installed here");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::optional<Result<QByteArray>> told;
    const QPointer<HelpWrite> write = startWrite(QFile::encodeName(dir.path()), &told);
    QVERIFY(!told);
    QTRY_VERIFY(told);
    QVERIFY(!told->ok());
    QVERIFY2(told->reason().contains(u"Thread"), qPrintable(told->reason()));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("hilfe.htm"))));
    QTRY_VERIFY(!write);
}

QTEST_GUILESS_MAIN(TestHelpWriter)
#include "tst_help_writer.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class TestHelpWriter : public QObject {
    Q_OBJECT
private slots:
    void toldOnTheEventLoop_data();
    void toldOnTheEventLoop();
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
// caller asks for the page from there, after anything asked for before.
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
    writeHelpFileInBackground("page\r\n", {folder},
                              [&](const Result<QByteArray>& written) { told = written; });
    QVERIFY(!told);
    QTRY_VERIFY(told);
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

QTEST_GUILESS_MAIN(TestHelpWriter)
#include "tst_help_writer.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/opener_failure.h"

#include <QTest>

class TestOpenerFailure : public QObject {
    Q_OBJECT
private slots:
    void openerResult_data();
    void openerResult();
};

// waitpid keeps a normal exit code in bits 8 to 15, so 3 << 8 is exit code 3. A raw status of 9
// means the process ended on signal 9.
void TestOpenerFailure::openerResult_data() {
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

void TestOpenerFailure::openerResult() {
    QFETCH(int, waitStatus);
    QFETCH(QString, says);

    const Result<> handedOver = ::openerResult(waitStatus);
    QCOMPARE(handedOver.ok(), says.isEmpty());
    // contains("") is true for any reason, so on the handed-over row only ok() is checked.
    QVERIFY2(handedOver.reason().contains(says), qPrintable(handedOver.reason()));
}

QTEST_GUILESS_MAIN(TestOpenerFailure)
#include "tst_opener_failure.moc"

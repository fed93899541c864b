// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/page_requests.h"

#include <QMap>
#include <QTest>

class TestPageRequests : public QObject {
    Q_OBJECT
private slots:
    void oneAtATime_data();
    void oneAtATime();
};

void TestPageRequests::oneAtATime_data() {
    // Whether each page is done within its serving (a failure found at once) or later
    // from the event loop, what is asked for while each page is served, as
    // "page:asked,asked" items, the pages asked for from outside, one after the other,
    // and the order in which pages begin (+) and end (-); "!" marks a page served
    // inside another's serving.
    QTest::addColumn<bool>("doneAtOnce");
    QTest::addColumn<QStringList>("inside");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("served");

    QTest::newRow("one page") << true << QStringList() << QStringList{QStringLiteral("a")}
                              << "+a -a";
    QTest::newRow("asked again while it loads: served after it")
        << false << QStringList{QStringLiteral("a:a")} << QStringList{QStringLiteral("a")}
        << "+a -a +a -a";
    QTest::newRow("two asked while one loads: in the order asked")
        << false << QStringList{QStringLiteral("a:b,c")} << QStringList{QStringLiteral("a")}
        << "+a -a +b -b +c -c";
    QTest::newRow("asked while a queued one loads: after that one")
        << false << QStringList{QStringLiteral("a:b"), QStringLiteral("b:c")}
        << QStringList{QStringLiteral("a")} << "+a -a +b -b +c -c";
    QTest::newRow("asked from outside while one loads: after it")
        << false << QStringList() << QStringList{QStringLiteral("a"), QStringLiteral("c")}
        << "+a -a +c -c";
    QTest::newRow("asked while a page done at once is served: after it, not inside")
        << true << QStringList{QStringLiteral("a:b"), QStringLiteral("b:c")}
        << QStringList{QStringLiteral("a")} << "+a -a +b -b +c -c";
    QTest::newRow("after the queue has run dry, the next is served at once")
        << true << QStringList{QStringLiteral("a:b")}
        << QStringList{QStringLiteral("a"), QStringLiteral("c")} << "+a -a +b -b +c -c";
}

void TestPageRequests::oneAtATime() {
    QFETCH(bool, doneAtOnce);
    QFETCH(QStringList, inside);
    QFETCH(QStringList, asked);
    QFETCH(QString, served);

    QMap<QString, QStringList> askedInside;
    for (const QString& item : inside)
        askedInside[item.section(u':', 0, 0)] = item.section(u':', 1).split(u',');
    QStringList log;
    QStringList loading;
    int depth = 0;
    PageRequests* requests = nullptr;
    PageRequests pages([&](const PageRequests::Request& request) {
        log << (depth > 0 ? QStringLiteral("!+") : QStringLiteral("+")) + request.target;
        ++depth;
        // Once only: a page asked for again inside itself would otherwise never end.
        for (const QString& page : askedInside.take(request.target))
            requests->request({page, PageWindow::Plain, {}});
        if (doneAtOnce) {
            log << u'-' + request.target;
            requests->finished();
        } else {
            loading << request.target;
        }
        --depth;
    });
    requests = &pages;
    for (const QString& page : asked)
        pages.request({page, PageWindow::WithBars, {}});
    // The event loop's turns: each loading page reports in the end.
    while (!loading.isEmpty()) {
        log << u'-' + loading.takeFirst();
        pages.finished();
    }
    QCOMPARE(log.join(u' '), served);
    // All served: the next page is served at once, not kept waiting.
    pages.request({QStringLiteral("next"), PageWindow::Plain, {}});
    QVERIFY(log.contains(QStringLiteral("+next")));
}

QTEST_GUILESS_MAIN(TestPageRequests)
#include "tst_page_requests.moc"

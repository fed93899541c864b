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
    // What is asked for while each page is served, as "page:asked,asked" items (the wait
    // for a page runs whatever arrives meanwhile), the pages asked for from outside, one
    // after the other, and the order in which pages begin (+) and end (-).
    QTest::addColumn<QStringList>("inside");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("served");

    QTest::newRow("one page") << QStringList() << QStringList{"a"} << "+a -a";
    QTest::newRow("asked again while it loads: served after it, not inside")
        << QStringList{"a:a"} << QStringList{"a"} << "+a -a +a -a";
    QTest::newRow("two asked while one loads: in the order asked")
        << QStringList{"a:b,c"} << QStringList{"a"} << "+a -a +b -b +c -c";
    QTest::newRow("asked while a queued one loads: after that one")
        << QStringList{"a:b", "b:c"} << QStringList{"a"} << "+a -a +b -b +c -c";
    QTest::newRow("after the queue has run dry, the next is served at once")
        << QStringList{"a:b"} << QStringList{"a", "c"} << "+a -a +b -b +c -c";
}

void TestPageRequests::oneAtATime() {
    QFETCH(QStringList, inside);
    QFETCH(QStringList, asked);
    QFETCH(QString, served);

    QMap<QString, QStringList> askedInside;
    for (const QString& item : inside)
        askedInside[item.section(u':', 0, 0)] = item.section(u':', 1).split(u',');
    QStringList log;
    PageRequests* requests = nullptr;
    PageRequests pages([&](const PageRequests::Request& request) {
        log << u'+' + request.target;
        // Once only: a page asked for again inside itself would otherwise never end.
        for (const QString& page : askedInside.take(request.target))
            requests->request({page, false});
        log << u'-' + request.target;
    });
    requests = &pages;
    for (const QString& page : asked)
        pages.request({page, true});
    QCOMPARE(log.join(u' '), served);
}

QTEST_GUILESS_MAIN(TestPageRequests)
#include "tst_page_requests.moc"

#include "browser/devtools_session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using State = DevToolsSession::State;

// Plays the browser's side: each step is a message from the browser; the session's
// answers are collected so the test can read which commands it sent and with which ids.
class FakeBrowser {
public:
    explicit FakeBrowser(DevToolsSession& session) : m_session(session) { take(m_session.start()); }

    void send(const QJsonObject& message) {
        take(m_session.feed(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\0'));
    }
    void event(const QString& method, const QJsonObject& params, bool inSession = false) {
        QJsonObject message{{"method", method}, {"params", params}};
        if (inSession)
            message.insert(u"sessionId", QStringLiteral("S1"));
        send(message);
    }
    void pageCreated(const QString& type = QStringLiteral("page"), const QString& id = "T1") {
        event(QStringLiteral("Target.targetCreated"),
              {{"targetInfo", QJsonObject{{"targetId", id}, {"type", type}, {"url", ""}}}});
    }
    // Answers the last command of the given method.
    void reply(const QString& method, const QJsonObject& result) {
        const QJsonObject cmd = last(method);
        QVERIFY2(!cmd.isEmpty(), qPrintable(method));
        QJsonObject message{{"id", cmd.value(u"id")}, {"result", result}};
        if (cmd.contains(u"sessionId"))
            message.insert(u"sessionId", cmd.value(u"sessionId"));
        send(message);
    }
    void attach() {
        pageCreated();
        reply(QStringLiteral("Target.attachToTarget"), {{"sessionId", "S1"}});
    }
    void probeSays(const QString& readyState, const QString& href) {
        reply(
            QStringLiteral("Runtime.evaluate"),
            {{"result", QJsonObject{{"type", "object"}, {"value", QJsonArray{readyState, href}}}}});
    }
    void mainFrameNavigated(const QString& url) {
        event(QStringLiteral("Page.frameNavigated"),
              {{"frame", QJsonObject{{"id", "T1"}, {"url", url}}}}, true);
    }
    void loadEvent() { event(QStringLiteral("Page.loadEventFired"), {{"timestamp", 1.0}}, true); }

    QJsonObject last(const QString& method) const {
        for (auto it = sent.crbegin(); it != sent.crend(); ++it)
            if (it->value(u"method").toString() == method)
                return *it;
        return {};
    }
    QStringList methods() const {
        QStringList names;
        for (const QJsonObject& m : sent)
            names << m.value(u"method").toString();
        return names;
    }

    QList<QJsonObject> sent;

private:
    void take(const QByteArray& bytes) {
        for (const QByteArray& part : bytes.split('\0'))
            if (!part.isEmpty())
                sent << QJsonDocument::fromJson(part).object();
        QVERIFY(bytes.isEmpty() || bytes.endsWith('\0'));
    }
    DevToolsSession& m_session;
};

class TestDevToolsSession : public QObject {
    Q_OBJECT
private slots:
    void attachesToTheFirstPage();
    void conversation_data();
    void conversation();
    void messagesSplitAcrossReads();
    void finishDetachesAndStopsDiscovery();
};

void TestDevToolsSession::attachesToTheFirstPage() {
    DevToolsSession session;
    FakeBrowser browser(session);
    QCOMPARE(browser.methods(), QStringList{"Target.setDiscoverTargets"});

    browser.pageCreated(QStringLiteral("browser_ui"), QStringLiteral("UI"));
    QCOMPARE(session.state(), State::Discovering);
    browser.pageCreated();
    browser.pageCreated(QStringLiteral("page"), QStringLiteral("T2"));
    QCOMPARE(session.state(), State::Attaching);
    QVERIFY(session.sawPage());
    const QJsonObject attach = browser.last(QStringLiteral("Target.attachToTarget"));
    QCOMPARE(attach.value(u"params").toObject().value(u"targetId").toString(), u"T1");
    QCOMPARE(attach.value(u"params").toObject().value(u"flatten").toBool(), true);

    browser.reply(QStringLiteral("Target.attachToTarget"), {{"sessionId", "S1"}});
    QCOMPARE(session.state(), State::Loading);
    QCOMPARE(browser.methods().mid(2), (QStringList{"Page.enable", "Runtime.evaluate"}));
    for (const QJsonObject& m : browser.sent.mid(2))
        QCOMPARE(m.value(u"sessionId").toString(), u"S1");
}

void TestDevToolsSession::conversation_data() {
    // Steps after attaching: "probe:<readyState>:<href>", "nav:<url>", "load", "destroyed",
    // "detached", "otherdestroyed".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<State>("expected");

    QTest::newRow("probe finds the page complete")
        << QStringList{"probe:complete:file:///h.htm"} << State::Loaded;
    QTest::newRow("probe on the initial blank page, then navigation and load")
        << QStringList{"probe:complete:about:blank", "nav:file:///h.htm", "load"} << State::Loaded;
    QTest::newRow("probe while the page is still loading, then its load event")
        << QStringList{"probe:interactive:file:///h.htm", "load"} << State::Loaded;
    QTest::newRow("load event of the blank page before any navigation is ignored")
        << QStringList{"load", "probe:complete:about:blank"} << State::Loading;
    QTest::newRow("a subframe navigating does not count")
        << QStringList{"probe:complete:about:blank", "subnav", "load"} << State::Loading;
    QTest::newRow("error page of an unreachable host counts as loaded")
        << QStringList{"probe:complete:about:blank", "nav:chrome-error://chromewebdata/", "load"}
        << State::Loaded;
    QTest::newRow("hung server: nothing after the blank probe")
        << QStringList{"probe:complete:about:blank"} << State::Loading;
    QTest::newRow("window closed while loading") << QStringList{"destroyed"} << State::Closed;
    QTest::newRow("session detached by the browser") << QStringList{"detached"} << State::Closed;
    QTest::newRow("another target going away does not matter")
        << QStringList{"otherdestroyed"} << State::Loading;
}

void TestDevToolsSession::conversation() {
    QFETCH(QStringList, steps);
    QFETCH(State, expected);

    DevToolsSession session;
    FakeBrowser browser(session);
    browser.attach();
    for (const QString& step : steps) {
        if (step.startsWith(u"probe:")) {
            browser.probeSays(step.section(u':', 1, 1), step.section(u':', 2));
        } else if (step.startsWith(u"nav:")) {
            browser.mainFrameNavigated(step.mid(4));
        } else if (step == u"subnav") {
            browser.event(QStringLiteral("Page.frameNavigated"),
                          {{"frame", QJsonObject{{"id", "F2"},
                                                 {"parentId", "T1"},
                                                 {"url", "https://example.com/ad"}}}},
                          true);
        } else if (step == u"load") {
            browser.loadEvent();
        } else if (step == u"destroyed" || step == u"otherdestroyed") {
            browser.event(QStringLiteral("Target.targetDestroyed"),
                          {{"targetId", step == u"destroyed" ? "T1" : "T9"}});
        } else if (step == u"detached") {
            browser.event(QStringLiteral("Target.detachedFromTarget"),
                          {{"sessionId", "S1"}, {"targetId", "T1"}});
        }
    }
    QCOMPARE(session.state(), expected);
    QCOMPARE(session.isOver(), expected == State::Loaded || expected == State::Closed);
}

void TestDevToolsSession::messagesSplitAcrossReads() {
    DevToolsSession session;
    session.start();
    const QByteArray created = R"({"method":"Target.targetCreated","params":{"targetInfo":)"
                               R"({"targetId":"T1","type":"page","url":"file:///h.htm"}}})";
    const QByteArray bytes = R"({"id":1,"result":{}})" + QByteArray(1, '\0') + created + '\0';
    QByteArray out;
    for (char c : bytes)
        out += session.feed(QByteArray(1, c));
    QCOMPARE(session.state(), State::Attaching);
    QCOMPARE(out.count('\0'), 1);
    QVERIFY(out.contains("Target.attachToTarget"));

    QCOMPARE(session.feed(QByteArray("not json\0", 9)), QByteArray());
    QCOMPARE(session.state(), State::Attaching);
}

void TestDevToolsSession::finishDetachesAndStopsDiscovery() {
    DevToolsSession session;
    FakeBrowser browser(session);
    browser.attach();
    browser.probeSays(QStringLiteral("complete"), QStringLiteral("file:///h.htm"));
    const QByteArray bytes = session.finish();
    QCOMPARE(bytes.count('\0'), 2);
    const QList<QByteArray> parts = bytes.split('\0');
    const QJsonObject detach = QJsonDocument::fromJson(parts.at(0)).object();
    QCOMPARE(detach.value(u"method").toString(), u"Target.detachFromTarget");
    QCOMPARE(detach.value(u"params").toObject().value(u"sessionId").toString(), u"S1");
    const QJsonObject stop = QJsonDocument::fromJson(parts.at(1)).object();
    QCOMPARE(stop.value(u"method").toString(), u"Target.setDiscoverTargets");
    QCOMPARE(stop.value(u"params").toObject().value(u"discover").toBool(true), false);
}

QTEST_GUILESS_MAIN(TestDevToolsSession)
#include "tst_devtools_session.moc"

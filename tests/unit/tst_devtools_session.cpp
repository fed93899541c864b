// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Whatever start() returns is recorded at once, so the session's opening commands are in sent
    // before any test step runs.
    explicit FakeBrowser(DevToolsSession& session) : session(session) { take(session.start()); }

    void send(const QJsonObject& message) {
        // Each message on the pipe is one compact JSON text closed by a NUL byte; whatever the
        // session answers to this message is recorded as well.
        take(session.feed(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\0'));
    }
    // inSession adds the session id S1, the one attach() hands out, so the event reads as coming
    // from the attached page rather than from the browser as a whole.
    void event(const QString& method, const QJsonObject& params, bool inSession = false) {
        QJsonObject message{{QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
        if (inSession)
            message.insert(u"sessionId", QStringLiteral("S1"));
        send(message);
    }
    // By default a page target T1 with an empty URL appears; a type other than "page" or another
    // id lets tests offer targets the session should skip or take later.
    void pageCreated(const QString& type = QStringLiteral("page"),
                     const QString& id = QStringLiteral("T1")) {
        event(QStringLiteral("Target.targetCreated"),
              {{QStringLiteral("targetInfo"),
                QJsonObject{{QStringLiteral("targetId"), id},
                            {QStringLiteral("type"), type},
                            {QStringLiteral("url"), QStringLiteral("")}}}});
    }
    // Answers the last command of the given method.
    void reply(const QString& method, const QJsonObject& result) {
        // An empty object means the session never sent that method; the check then fails and
        // prints the method's name.
        const QJsonObject cmd = last(method);
        QVERIFY2(!cmd.isEmpty(), qPrintable(method));
        // The reply carries the command's own id so the session can match it to what it asked; a
        // session id is copied back so replies to page-level commands arrive on that page's
        // session.
        QJsonObject message{{QStringLiteral("id"), cmd.value(u"id")},
                            {QStringLiteral("result"), result}};
        if (cmd.contains(u"sessionId"))
            message.insert(u"sessionId", cmd.value(u"sessionId"));
        send(message);
    }
    // After this, page T1 is attached under session S1 and the session is in Loading, as the
    // conversation tests expect.
    void attach() {
        pageCreated();
        reply(QStringLiteral("Target.attachToTarget"),
              {{QStringLiteral("sessionId"), QStringLiteral("S1")}});
    }
    // The probe's answer is an object-typed result whose value is the two-element array
    // readyState, href.
    void probeSays(const QString& readyState, const QString& href) {
        reply(QStringLiteral("Runtime.evaluate"),
              {{QStringLiteral("result"),
                QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                            {QStringLiteral("value"), QJsonArray{readyState, href}}}}});
    }
    // The frame id equals the target id T1 and no parentId is given, which is what marks it as the
    // main frame; the subnav step gives its frame a parentId.
    void mainFrameNavigated(const QString& url) {
        event(QStringLiteral("Page.frameNavigated"),
              {{QStringLiteral("frame"), QJsonObject{{QStringLiteral("id"), QStringLiteral("T1")},
                                                     {QStringLiteral("url"), url}}}},
              true);
    }
    // The timestamp is only there to give the event a well-formed params object.
    void loadEvent() {
        event(QStringLiteral("Page.loadEventFired"), {{QStringLiteral("timestamp"), 1.0}}, true);
    }

    // Searching from the newest message finds the latest command of that method, which is the one
    // a reply must answer.
    QJsonObject last(const QString& method) const {
        for (auto it = sent.crbegin(); it != sent.crend(); ++it)
            if (it->value(u"method").toString() == method)
                return *it;
        return {};
    }
    // Messages without a method field would show up here as empty strings.
    QStringList methods() const {
        QStringList names;
        for (const QJsonObject& m : sent)
            names << m.value(u"method").toString();
        return names;
    }

    // Every message the session wrote, decoded and in order; tests index and slice it directly.
    QList<QJsonObject> sent;

private:
    // Splitting at NUL leaves an empty last part after the closing terminator, and an empty list
    // when nothing was sent; both are skipped. The final check holds the session to ending every
    // output on a terminator, so no message is left half-written.
    void take(const QByteArray& bytes) {
        for (const QByteArray& part : bytes.split('\0'))
            if (!part.isEmpty())
                sent << QJsonDocument::fromJson(part).object();
        QVERIFY(bytes.isEmpty() || bytes.endsWith('\0'));
    }
    // Held by reference, so the session must outlive this helper.
    DevToolsSession& session;
};

class TestDevToolsSession : public QObject {
    Q_OBJECT
private slots:
    void attachesToTheFirstPage();
    void conversation_data();
    void conversation();
    void waitEnds_data();
    void waitEnds();
    void messagesSplitAcrossReads();
    void finishDetachesAndStopsDiscovery();
    void junkIsSkipped();
    void endlessMessageBreaksTheConversation();
    void laterWindow_data();
    void laterWindow();
    void laterWindowIdsFollowTheEarlierConversation();
    void laterWindowCascadesFromTheFirst_data();
    void laterWindowCascadesFromTheFirst();
    void firstWindowOfABrowserStartedEarly_data();
    void firstWindowOfABrowserStartedEarly();
};

// A browser_ui target is passed over, the first page, T1, is attached, and a second page arriving
// while attaching does not change that choice.
void TestDevToolsSession::attachesToTheFirstPage() {
    DevToolsSession session;
    FakeBrowser browser(session);
    QCOMPARE(browser.methods(), QStringList{QStringLiteral("Target.setDiscoverTargets")});

    browser.pageCreated(QStringLiteral("browser_ui"), QStringLiteral("UI"));
    QCOMPARE(session.state(), State::Discovering);
    browser.pageCreated();
    browser.pageCreated(QStringLiteral("page"), QStringLiteral("T2"));
    QCOMPARE(session.state(), State::Attaching);
    QVERIFY(session.sawPage());
    const QJsonObject attach = browser.last(QStringLiteral("Target.attachToTarget"));
    QCOMPARE(attach.value(u"params").toObject().value(u"targetId").toString(), u"T1");
    // flatten asks for commands to the page to be sent over this same connection, tagged with a
    // session id, rather than through wrapped messages.
    QCOMPARE(attach.value(u"params").toObject().value(u"flatten").toBool(), true);

    browser.reply(QStringLiteral("Target.attachToTarget"),
                  {{QStringLiteral("sessionId"), QStringLiteral("S1")}});
    QCOMPARE(session.state(), State::Loading);
    // mid(2) skips the discovery and attach commands; once attached, the session enables page
    // events and probes the page.
    QCOMPARE(browser.methods().mid(2),
             (QStringList{QStringLiteral("Page.enable"), QStringLiteral("Runtime.evaluate")}));
    // Every command after attaching carries the session id the browser handed out.
    for (const QJsonObject& m : browser.sent.mid(2))
        QCOMPARE(m.value(u"sessionId").toString(), u"S1");
}

void TestDevToolsSession::conversation_data() {
    // Steps after attaching: "probe:<readyState>:<href>", "nav:<url>", "load", "destroyed",
    // "detached", "otherdestroyed".
    QTest::addColumn<QStringList>("steps");
    // The session's state once every step has been fed.
    QTest::addColumn<State>("expected");

    QTest::newRow("probe finds the page complete")
        << QStringList{QStringLiteral("probe:complete:file:///h.htm")} << State::Loaded;
    // A complete readyState on about:blank does not count: the page counts as loaded only after
    // the main frame has navigated away and then fired its load event.
    QTest::newRow("probe on the initial blank page, then navigation and load")
        << QStringList{QStringLiteral("probe:complete:about:blank"),
                       QStringLiteral("nav:file:///h.htm"), QStringLiteral("load")}
        << State::Loaded;
    QTest::newRow("probe while the page is still loading, then its load event")
        << QStringList{QStringLiteral("probe:interactive:file:///h.htm"), QStringLiteral("load")}
        << State::Loaded;
    // A load event before any navigation belongs to the blank start page, so it is ignored; the
    // later blank probe leaves the session Loading.
    QTest::newRow("load event of the blank page before any navigation is ignored")
        << QStringList{QStringLiteral("load"), QStringLiteral("probe:complete:about:blank")}
        << State::Loading;
    QTest::newRow("a subframe navigating does not count")
        << QStringList{QStringLiteral("probe:complete:about:blank"), QStringLiteral("subnav"),
                       QStringLiteral("load")}
        << State::Loading;
    // The browser's own error page for an unreachable host ends the wait just as a real page does.
    QTest::newRow("error page of an unreachable host counts as loaded")
        << QStringList{QStringLiteral("probe:complete:about:blank"),
                       QStringLiteral("nav:chrome-error://chromewebdata/"), QStringLiteral("load")}
        << State::Loaded;
    QTest::newRow("hung server: nothing after the blank probe")
        << QStringList{QStringLiteral("probe:complete:about:blank")} << State::Loading;
    // Destruction of the attached target T1 closes the session; the otherdestroyed row uses T9,
    // which leaves it Loading.
    QTest::newRow("window closed while loading")
        << QStringList{QStringLiteral("destroyed")} << State::Closed;
    QTest::newRow("session detached by the browser")
        << QStringList{QStringLiteral("detached")} << State::Closed;
    QTest::newRow("another target going away does not matter")
        << QStringList{QStringLiteral("otherdestroyed")} << State::Loading;
}

// Every row starts from an attached page, so each steps list only describes what follows the
// attach.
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
            // mid(4) drops "nav:", leaving a URL that may itself contain colons.
            browser.mainFrameNavigated(step.mid(4));
        } else if (step == u"subnav") {
            // A frame F2 with parentId T1 is a subframe, and its navigation must not count as the
            // page navigating.
            browser.event(
                QStringLiteral("Page.frameNavigated"),
                {{QStringLiteral("frame"),
                  QJsonObject{{QStringLiteral("id"), QStringLiteral("F2")},
                              {QStringLiteral("parentId"), QStringLiteral("T1")},
                              {QStringLiteral("url"), QStringLiteral("https://example.com/ad")}}}},
                true);
        } else if (step == u"load") {
            browser.loadEvent();
        } else if (step == u"destroyed" || step == u"otherdestroyed") {
            browser.event(QStringLiteral("Target.targetDestroyed"),
                          {{QStringLiteral("targetId"),
                            step == u"destroyed" ? QStringLiteral("T1") : QStringLiteral("T9")}});
        } else if (step == u"detached") {
            browser.event(QStringLiteral("Target.detachedFromTarget"),
                          {{QStringLiteral("sessionId"), QStringLiteral("S1")},
                           {QStringLiteral("targetId"), QStringLiteral("T1")}});
        }
    }
    QCOMPARE(session.state(), expected);
    // Loaded and Closed end the session, while Loading still waits for more.
    QCOMPARE(session.isOver(), expected == State::Loaded || expected == State::Closed);
    // Seeing a page stays true once attached, whatever happens afterwards.
    QCOMPARE(session.sawPage(), true);
}

void TestDevToolsSession::waitEnds_data() {
    // How far the page got ("none": no window, "loading", "loaded"), how the wait ended
    // ("deadline" or "ended": the browser let go of the pipe), and the session's end.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("end");
    QTest::addColumn<State>("expected");
    // Whether the page is still on screen once the session is over.
    QTest::addColumn<bool>("pageIsUp");

    QTest::newRow("deadline before any window: no window")
        << "none"
        << "deadline" << State::NoWindow << false;
    // A deadline while loading gives up the wait but leaves the window up; the browser ending
    // while loading takes the window with it.
    QTest::newRow("deadline while loading: timed out, the window is up")
        << "loading"
        << "deadline" << State::TimedOut << true;
    QTest::newRow("deadline after the page loaded: loaded") << "loaded"
                                                            << "deadline" << State::Loaded << true;
    QTest::newRow("browser ends before any window") << "none"
                                                    << "ended" << State::BrowserEnded << false;
    QTest::newRow("browser ends while loading") << "loading"
                                                << "ended" << State::BrowserEnded << false;
    // A page that already loaded stays Loaded and up, even when the browser ends afterwards.
    QTest::newRow("browser ends after the page loaded: loaded") << "loaded"
                                                                << "ended" << State::Loaded << true;
}

void TestDevToolsSession::waitEnds() {
    QFETCH(QString, page);
    QFETCH(QString, end);
    QFETCH(State, expected);
    QFETCH(bool, pageIsUp);

    DevToolsSession session;
    FakeBrowser browser(session);
    if (page != u"none")
        browser.attach();
    if (page == u"loaded")
        browser.probeSays(QStringLiteral("complete"), QStringLiteral("file:///h.htm"));
    // These are the two outside ends the caller reports: the wait's deadline passing, or the
    // browser letting go of the pipe.
    if (end == u"deadline")
        session.deadlinePassed();
    else
        session.browserEnded();
    QCOMPARE(session.state(), expected);
    // Every row ends the session, whichever way the wait ended.
    QVERIFY(session.isOver());
    QCOMPARE(session.pageIsUp(), pageIsUp);
}

// Feeding one byte at a time shows the session buffers a partial message until its NUL arrives.
void TestDevToolsSession::messagesSplitAcrossReads() {
    DevToolsSession session;
    session.start();
    const QByteArray created = R"({"method":"Target.targetCreated","params":{"targetInfo":)"
                               R"({"targetId":"T1","type":"page","url":"file:///h.htm"}}})";
    // A reply with id 1 comes first and the page announcement second; only the second should draw
    // an answer.
    const QByteArray bytes = R"({"id":1,"result":{}})" + QByteArray(1, '\0') + created + '\0';
    QByteArray out;
    for (char c : bytes)
        out += session.feed(QByteArray(1, c));
    QCOMPARE(session.state(), State::Attaching);
    // Exactly one NUL comes out: the single attach command, sent once the whole second message had
    // arrived.
    QCOMPARE(out.count('\0'), 1);
    QVERIFY(out.contains("Target.attachToTarget"));

    // The length 9 keeps the NUL inside the array, since the literal alone would end at it; the
    // unreadable message is dropped without any answer or change of state.
    QCOMPARE(session.feed(QByteArray("not json\0", 9)), QByteArray());
    QCOMPARE(session.state(), State::Attaching);
}

// finish() on a loaded page writes two messages: detaching from session S1, then switching
// discovery off.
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
    // toBool(true) defaults to true, so a missing discover key makes the comparison fail rather
    // than pass.
    QCOMPARE(stop.value(u"params").toObject().value(u"discover").toBool(true), false);
}

// Each entry is malformed in its own way: not JSON, not an object, a string id, a non-string
// method, params that are not an object, a target without an id, and bytes that are not valid
// UTF-8.
void TestDevToolsSession::junkIsSkipped() {
    DevToolsSession session;
    FakeBrowser browser(session);
    const QByteArray junk[] = {
        "not json",
        "[1,2]",
        "42",
        R"({"id":"1","result":{}})",
        R"({"method":5})",
        R"({"method":"Target.targetCreated","params":"T1"})",
        R"({"method":"Target.targetCreated","params":{"targetInfo":{"type":"page"}}})",
        "\xff\xfe{"};
    // None of them draws an answer, and the session stays Discovering, ready for the normal
    // conversation that follows.
    for (const QByteArray& message : junk)
        QCOMPARE(session.feed(message + '\0'), QByteArray());
    QCOMPARE(session.state(), State::Discovering);
    browser.attach();
    browser.probeSays(QStringLiteral("complete"), QStringLiteral("file:///h.htm"));
    QCOMPARE(session.state(), State::Loaded);
}

void TestDevToolsSession::endlessMessageBreaksTheConversation() {
    DevToolsSession session;
    FakeBrowser browser(session);
    browser.attach();
    // 64 KiB without any NUL, so the session never sees the end of a message.
    const QByteArray chunk(qsizetype{64} * 1024, 'x');
    // The loop feeds chunks until more than maxMessage bytes have gone in: the state stays Loading
    // before every feed, and only the last feed, which takes the buffered message past the limit,
    // breaks the conversation.
    for (qsizetype fed = 0; fed <= DevToolsSession::maxMessage; fed += chunk.size()) {
        QCOMPARE(session.state(), State::Loading);
        session.feed(chunk);
    }
    QCOMPARE(session.state(), State::Broken);
    QVERIFY(session.isOver());
}

void TestDevToolsSession::laterWindow_data() {
    QTest::addColumn<PageWindow>("window");
    // Each column holds target ids.
    QTest::addColumn<QStringList>("appTargets"); // our earlier toolbar-less pages
    QTest::addColumn<QStringList>("open");       // the pages the browser still has
    QTest::addColumn<bool>("popupOpens");
    QTest::addColumn<QStringList>("asks"); // what the session sends to get the window
    // Whether the session asks the caller to run the browser again to get the window.
    QTest::addColumn<bool>("rerun");

    // A popup comes from attaching to an application window, evaluating window.open there, then
    // detaching again.
    const QStringList popup{QStringLiteral("Target.attachToTarget"),
                            QStringLiteral("Runtime.evaluate"),
                            QStringLiteral("Target.detachFromTarget")};
    QTest::newRow("with toolbar: a new window through the protocol")
        << PageWindow::WithBars << QStringList{QStringLiteral("A1")}
        << QStringList{QStringLiteral("A1"), QStringLiteral("W1")} << true
        << QStringList{QStringLiteral("Target.createTarget")} << false;
    // A3 is no longer open, so the newest open application window is A2, and the popup is opened
    // from it.
    QTest::newRow("without toolbar: a popup of the newest open application window")
        << PageWindow::Plain
        << QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}
        << QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("W1")} << true
        << popup << false;
    // With no application window left to open a popup from, nothing is sent and running the
    // browser again is asked for.
    QTest::newRow("without toolbar, every application window closed: browser run again")
        << PageWindow::Plain << QStringList{QStringLiteral("A1")}
        << QStringList{QStringLiteral("W1")} << true << QStringList{} << true;
    // A blocked popup makes window.open answer null, which also leads to running the browser
    // again.
    QTest::newRow("without toolbar, popup blocked: browser run again")
        << PageWindow::Plain << QStringList{QStringLiteral("A1")}
        << QStringList{QStringLiteral("A1")} << false << popup << true;
}

void TestDevToolsSession::laterWindow() {
    QFETCH(PageWindow, window);
    const bool bars = window == PageWindow::WithBars;
    QFETCH(QStringList, appTargets);
    QFETCH(QStringList, open);
    QFETCH(bool, popupOpens);
    QFETCH(QStringList, asks);
    QFETCH(bool, rerun);

    const QUrl url(QStringLiteral("file:///tmp/hilfe%20neu.htm"));
    // The placement gives the new window's position (32, 64), with no first window's id or
    // rectangle; ids start after 0.
    DevToolsSession session(url, window, {QPoint(32, 64), {}, {}}, appTargets, 0);
    FakeBrowser browser(session);
    // A later window also lists the existing targets, so that it can tell them apart from the
    // window it opens.
    QCOMPARE(browser.methods(), (QStringList{QStringLiteral("Target.setDiscoverTargets"),
                                             QStringLiteral("Target.getTargets")}));
    // Discovery reports the existing pages; none of them is the new window.
    for (const QString& id : open)
        browser.pageCreated(QStringLiteral("page"), id);
    // While the list is awaited, pages reported by discovery are neither attached nor taken as the
    // new window.
    QCOMPARE(session.state(), State::Listing);
    QJsonArray infos;
    for (const QString& id : open)
        infos << QJsonObject{{QStringLiteral("targetId"), id},
                             {QStringLiteral("type"), QStringLiteral("page")},
                             {QStringLiteral("url"), QStringLiteral("file:///x")}};
    browser.reply(QStringLiteral("Target.getTargets"), {{QStringLiteral("targetInfos"), infos}});
    // With the list in hand, the session asks for its window.
    QCOMPARE(session.state(), State::Opening);
    if (!asks.isEmpty() && asks.first() == u"Target.attachToTarget") {
        const QJsonObject attach = browser.last(QStringLiteral("Target.attachToTarget"));
        // newestOpen becomes the last id in appTargets that is still open, matching the session's
        // choice of window to open the popup from.
        QString newestOpen;
        for (const QString& id : appTargets)
            if (open.contains(id))
                newestOpen = id;
        QCOMPARE(attach.value(u"params").toObject().value(u"targetId").toString(), newestOpen);
        browser.reply(QStringLiteral("Target.attachToTarget"),
                      {{QStringLiteral("sessionId"), QStringLiteral("S0")}});
        const QJsonObject evaluate = browser.last(QStringLiteral("Runtime.evaluate"));
        QCOMPARE(evaluate.value(u"sessionId").toString(), u"S0");
        // The evaluate runs as a user gesture, since browsers block window.open from script
        // without one.
        QVERIFY(evaluate.value(u"params").toObject().value(u"userGesture").toBool());
        // An object without a null subtype is a window that opened; a null subtype is a blocked
        // popup.
        browser.reply(
            QStringLiteral("Runtime.evaluate"),
            {{QStringLiteral("result"),
              popupOpens ? QJsonObject{{QStringLiteral("type"), QStringLiteral("object")}}
                         : QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                                       {QStringLiteral("subtype"), QStringLiteral("null")}}}});
    }
    // mid(2) skips discovery and the listing request.
    QCOMPARE(browser.methods().mid(2), asks);
    QCOMPARE(session.rerunRequested(), rerun);
    if (bars) {
        const QJsonObject create = browser.last(QStringLiteral("Target.createTarget"));
        QCOMPARE(create.value(u"params").toObject().value(u"url").toString(),
                 url.toString(QUrl::FullyEncoded));
        QVERIFY(create.value(u"params").toObject().value(u"newWindow").toBool());
    }
    // Late news of pages that were already in the list must not be mistaken for the new window.
    for (const QString& id : open) // late news of old pages
        browser.pageCreated(QStringLiteral("page"), id);
    QCOMPARE(session.state(), State::Opening);
    QVERIFY(!session.sawPage());

    // Only what the session sends from here on is compared below.
    const qsizetype before = browser.sent.size();
    // The first page not in the list becomes the session's page and is attached to.
    browser.pageCreated(QStringLiteral("page"), QStringLiteral("NEW"));
    QCOMPARE(session.pageTarget(), u"NEW");
    browser.reply(QStringLiteral("Target.attachToTarget"),
                  {{QStringLiteral("sessionId"), QStringLiteral("S1")}});
    // After attaching, the session enables page events, probes the page and asks for its window so
    // it can be moved.
    QStringList loading{QStringLiteral("Target.attachToTarget"), QStringLiteral("Page.enable"),
                        QStringLiteral("Runtime.evaluate"),
                        QStringLiteral("Browser.getWindowForTarget")};
    // A popup starts blank and is sent to the page from here.
    if (!bars && !rerun)
        loading.insert(2, QStringLiteral("Page.navigate"));
    QCOMPARE(browser.methods().mid(before), loading);
    if (!bars && !rerun)
        QCOMPARE(browser.last(QStringLiteral("Page.navigate"))
                     .value(u"params")
                     .toObject()
                     .value(u"url")
                     .toString(),
                 url.toString(QUrl::FullyEncoded));
    // The window id from this reply is used to move the window; only left and top are sent, never
    // a size.
    browser.reply(QStringLiteral("Browser.getWindowForTarget"), {{QStringLiteral("windowId"), 7}});
    const QJsonObject bounds = browser.last(QStringLiteral("Browser.setWindowBounds"));
    QCOMPARE(bounds.value(u"params").toObject().value(u"windowId").toInt(), 7);
    QCOMPARE(bounds.value(u"params").toObject().value(u"bounds").toObject(),
             (QJsonObject{{QStringLiteral("left"), 32}, {QStringLiteral("top"), 64}}));

    // The new window starts blank, so a complete blank probe still leaves it Loading until its
    // main frame navigates and loads.
    browser.probeSays(QStringLiteral("complete"), QStringLiteral("about:blank"));
    QCOMPARE(session.state(), State::Loading);
    browser.mainFrameNavigated(url.toString());
    browser.loadEvent();
    QCOMPARE(session.state(), State::Loaded);
}

// The later conversation picks its command ids up after the earlier one's last id, so replies
// meant for the earlier one cannot be mistaken for its own.
void TestDevToolsSession::laterWindowIdsFollowTheEarlierConversation() {
    DevToolsSession session(QUrl(QStringLiteral("https://example.com/")), PageWindow::WithBars, {},
                            {}, 41);
    FakeBrowser browser(session);
    // The earlier conversation ended at id 41, so the first new command gets 42.
    QCOMPARE(browser.sent.first().value(u"id").toInt(), 42);
    // A late reply to the earlier conversation's id 41 is not the target list.
    session.feed(R"({"id":41,"result":{"targetInfos":[]}})" + QByteArray(1, '\0'));
    // The stray reply is ignored: the session keeps waiting for the target list.
    QCOMPARE(session.state(), State::Listing);
    // 42 went to discovery and 43 to the target list; no window is asked about, since the
    // placement names no first window.
    QCOMPARE(session.lastCommandId(), 43);
}

void TestDevToolsSession::laterWindowCascadesFromTheFirst_data() {
    QTest::addColumn<PageWindow>("window");
    QTest::addColumn<QRect>("known");      // the first window's content, learnt earlier
    QTest::addColumn<QJsonObject>("told"); // the browser's answer about the first window
    QTest::addColumn<QSize>("size");       // asked for the new window; empty: none
    QTest::addColumn<QPoint>("position");

    // The first window's frame: left 0, top 37, 1024 by 731.
    const QJsonObject framed{{QStringLiteral("bounds"), QJsonObject{{QStringLiteral("left"), 0},
                                                                    {QStringLiteral("top"), 37},
                                                                    {QStringLiteral("width"), 1024},
                                                                    {QStringLiteral("height"), 731},
                                                                    {QStringLiteral("windowState"),
                                                                     QStringLiteral("normal")}}}};
    // The new window is three quarters of the first: 1024 × 0.75 = 768 and 731 × 0.75 = 548 after
    // rounding down; the position is the step (32, 32) added to the first window's corner (0, 37),
    // giving (32, 69).
    QTest::newRow("with toolbar: smaller than the first, below the first's title bar")
        << PageWindow::WithBars << QRect() << framed << QSize(768, 548) << QPoint(32, 69);
    QTest::newRow("without toolbar: the popup smaller, below the first's title bar")
        << PageWindow::Plain << QRect() << framed << QSize(768, 548) << QPoint(32, 69);
    // The browser answers with an error for a first window that is gone: no size is asked for and
    // the position is the step (32, 32) alone.
    QTest::newRow("first window closed: the browser's size, the step alone")
        << PageWindow::Plain << QRect() << QJsonObject() << QSize() << QPoint(32, 32);
    // A rectangle learnt earlier is used without asking again: 800 × 600 gives 600 × 450, and (8,
    // 30) plus the step gives (40, 62).
    QTest::newRow("first window learnt by an earlier page: not asked again")
        << PageWindow::WithBars << QRect(8, 30, 800, 600) << QJsonObject() << QSize(600, 450)
        << QPoint(40, 62);
}

void TestDevToolsSession::laterWindowCascadesFromTheFirst() {
    QFETCH(PageWindow, window);
    QFETCH(QRect, known);
    QFETCH(QJsonObject, told);
    QFETCH(QSize, size);
    QFETCH(QPoint, position);

    DevToolsSession session(QUrl(QStringLiteral("file:///tmp/hilfe.htm")), window,
                            {QPoint(32, 32), QStringLiteral("A1"), known}, {QStringLiteral("A1")},
                            0);
    FakeBrowser browser(session);
    // Only when no rectangle was learnt earlier does the session ask the browser for the first
    // window, A1, and it asks before listing targets.
    if (known.isNull()) {
        QCOMPARE(browser.methods(), (QStringList{QStringLiteral("Target.setDiscoverTargets"),
                                                 QStringLiteral("Browser.getWindowForTarget"),
                                                 QStringLiteral("Target.getTargets")}));
        const QJsonObject ask = browser.last(QStringLiteral("Browser.getWindowForTarget"));
        QCOMPARE(ask.value(u"params").toObject().value(u"targetId").toString(), u"A1");
        // The error code and message follow the protocol's form for a failed command.
        if (told.isEmpty()) // the browser's error for a target that is gone
            browser.send({{QStringLiteral("id"), ask.value(u"id")},
                          {QStringLiteral("error"),
                           QJsonObject{{QStringLiteral("code"), -32000},
                                       {QStringLiteral("message"), QStringLiteral("No target")}}}});
        else
            browser.reply(QStringLiteral("Browser.getWindowForTarget"), told);
    } else {
        QCOMPARE(browser.methods(), (QStringList{QStringLiteral("Target.setDiscoverTargets"),
                                                 QStringLiteral("Target.getTargets")}));
    }
    // The browser's bounds are taken as the first window's rectangle; after an error, the earlier
    // rectangle, here an empty one, stays.
    QCOMPARE(session.firstWindow(), told.isEmpty() ? known : QRect(0, 37, 1024, 731));
    // The list shows A1 still open, so a plain window opens as a popup of A1.
    browser.reply(QStringLiteral("Target.getTargets"),
                  {{QStringLiteral("targetInfos"),
                    QJsonArray{QJsonObject{{QStringLiteral("targetId"), QStringLiteral("A1")},
                                           {QStringLiteral("type"), QStringLiteral("page")}}}}});
    if (window == PageWindow::WithBars) {
        const QJsonObject params =
            browser.last(QStringLiteral("Target.createTarget")).value(u"params").toObject();
        // The size asked for goes into the target's creation as width and height.
        QCOMPARE(QSize(params.value(u"width").toInt(), params.value(u"height").toInt()), size);
    } else {
        browser.reply(QStringLiteral("Target.attachToTarget"),
                      {{QStringLiteral("sessionId"), QStringLiteral("S0")}});
        // With no size, the popup's features name only the popup; otherwise they carry its width
        // and height.
        const QString features =
            size.isEmpty()
                ? QStringLiteral("popup")
                : QStringLiteral("popup,width=%1,height=%2").arg(size.width()).arg(size.height());
        QCOMPARE(browser.last(QStringLiteral("Runtime.evaluate"))
                     .value(u"params")
                     .toObject()
                     .value(u"expression")
                     .toString(),
                 QStringLiteral("window.open('about:blank', '_blank', '%1')").arg(features));
        browser.reply(QStringLiteral("Runtime.evaluate"),
                      {{QStringLiteral("result"),
                        QJsonObject{{QStringLiteral("type"), QStringLiteral("object")}}}});
    }
    // The same tail for both kinds of window: the new page is attached, its window is found as id
    // 7, and it is moved to the expected position.
    browser.pageCreated(QStringLiteral("page"), QStringLiteral("NEW"));
    browser.reply(QStringLiteral("Target.attachToTarget"),
                  {{QStringLiteral("sessionId"), QStringLiteral("S1")}});
    browser.reply(QStringLiteral("Browser.getWindowForTarget"), {{QStringLiteral("windowId"), 7}});
    QCOMPARE(browser.last(QStringLiteral("Browser.setWindowBounds"))
                 .value(u"params")
                 .toObject()
                 .value(u"bounds")
                 .toObject(),
             (QJsonObject{{QStringLiteral("left"), position.x()},
                          {QStringLiteral("top"), position.y()}}));
}

void TestDevToolsSession::firstWindowOfABrowserStartedEarly_data() {
    QTest::addColumn<PageWindow>("window");
    QTest::addColumn<QStringList>("asks"); // what the session sends to get the window
    QTest::addColumn<bool>("rerun");

    // With toolbars the window is created through the protocol, even with no window of the browser
    // open.
    QTest::newRow("with toolbar: a new window through the protocol, of the browser's size")
        << PageWindow::WithBars << QStringList{QStringLiteral("Target.createTarget")} << false;
    // A popup needs an open application window, and a browser started without a window has none.
    QTest::newRow("without toolbar: no window to open a popup from, browser run again")
        << PageWindow::Plain << QStringList{} << true;
}

// The browser started without a window places the first one by its command line, as
// a browser started with the page does: no size asked for, and never moved.
void TestDevToolsSession::firstWindowOfABrowserStartedEarly() {
    QFETCH(PageWindow, window);
    QFETCH(QStringList, asks);
    QFETCH(bool, rerun);

    const QUrl url(QStringLiteral("file:///tmp/hilfe.htm"));
    // firstOfRun marks the first window of this browser run, placed by the browser's command line;
    // no position or first window is given.
    DevToolsSession::Placement first;
    first.firstOfRun = true;
    DevToolsSession session(url, window, first, {}, 0);
    FakeBrowser browser(session);
    QCOMPARE(browser.methods(), (QStringList{QStringLiteral("Target.setDiscoverTargets"),
                                             QStringLiteral("Target.getTargets")}));
    // The browser lists no targets at all.
    browser.reply(QStringLiteral("Target.getTargets"), {{QStringLiteral("targetInfos"), {}}});
    QCOMPARE(browser.methods().mid(2), asks);
    QCOMPARE(session.rerunRequested(), rerun);
    if (!rerun) {
        const QJsonObject params =
            browser.last(QStringLiteral("Target.createTarget")).value(u"params").toObject();
        // No size is given, so the browser keeps its own.
        QVERIFY(!params.contains(u"width"));
        QVERIFY(!params.contains(u"height"));
    }
    const qsizetype before = browser.sent.size();
    browser.pageCreated(QStringLiteral("page"), QStringLiteral("NEW"));
    browser.reply(QStringLiteral("Target.attachToTarget"),
                  {{QStringLiteral("sessionId"), QStringLiteral("S1")}});
    // No window lookup follows the probe, so the window is never moved.
    QCOMPARE(browser.methods().mid(before),
             (QStringList{QStringLiteral("Target.attachToTarget"), QStringLiteral("Page.enable"),
                          QStringLiteral("Runtime.evaluate")}));
    // A complete probe already on the page's own URL counts as loaded at once, without waiting for
    // a load event.
    browser.probeSays(QStringLiteral("complete"), url.toString());
    QCOMPARE(session.state(), State::Loaded);
    QCOMPARE(session.pageTarget(), u"NEW");
}

QTEST_GUILESS_MAIN(TestDevToolsSession)
#include "tst_devtools_session.moc"

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/devtools_session.h"
#include "browser/page_shower.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

// The test program is its own fake browser and fake desktop opener: started with
// FAKE_BROWSER set, it plays a browser on the DevTools pipe (fds 3 and 4, with copies of
// the program's ends as 5 and 6, which it keeps open as the real one does), and run again
// on its profile without the pipe, it hands its page to the one running there, as the
// real one does; with FAKE_OPENER set, it ends as xdg-open would. Real processes and a
// real pipe, no browser and no shell.
namespace Fake {

// Whatever a fake leaves running is ended with its row, and soon after by itself should
// the test die first. Each notes its pid in FAKE_PIDS; a run again notes its arguments
// in FAKE_RERUNS instead.
void note(const char* list, const QByteArray& line) {
    ::alarm(20);
    if (const QByteArray name = qgetenv(list); !name.isEmpty()) {
        QFile file(QFile::decodeName(name));
        if (file.open(QIODevice::Append))
            file.write(line + '\n');
    }
}

QString profileIn(const QByteArrayList& args) {
    for (const QByteArray& arg : args)
        if (arg.startsWith("--user-data-dir="))
            return QFile::decodeName(arg.mid(16));
    return {};
}

// The file in the profile that names the browser running on it.
QString runningIn(const QByteArrayList& args) {
    return profileIn(args) + QStringLiteral("/fake-browser");
}

void send(const QJsonObject& message) {
    const QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\0';
    (void)!::write(4, bytes.constData(), size_t(bytes.size()));
}

// More than a message may be, and no message end: the program stops reading at some
// point, and this write then waits until the fake is ended.
void garble() {
    const QByteArray junk(DevToolsSession::maxMessage + 4096, 'x');
    (void)!::write(4, junk.constData(), size_t(junk.size()));
}

[[noreturn]] void stay() {
    for (;;)
        ::pause();
}

// Run again without the pipe: tells the browser running on the profile, which opens the
// page's window, and ends.
int rerun(const QByteArrayList& args) {
    note("FAKE_RERUNS", args.join(' '));
    QFile running(runningIn(args));
    if (!running.open(QIODevice::ReadOnly))
        return 1;
    return ::kill(running.readAll().toInt(), SIGUSR1) == 0 ? 0 : 1;
}

// exit: ends before reading anything; hang: answers nothing; garble: garbles at once;
// garble-after, close, load, loading: show the page, then, when attached to, garble, let
// go of the pipe (closing fds 3 to 6) while living on, report the page loaded, or report
// it still loading, ever. Run again, load opens a window for the page, and rerun-ends
// ends instead, as a browser that dies just then. Every command's method is noted in
// FAKE_METHODS.
int browser(const QByteArray& mode, const QByteArrayList& args) {
    if (!args.contains("--remote-debugging-pipe"))
        return rerun(args);
    note("FAKE_PIDS", QByteArray::number(::getpid()));
    // Like the real one it takes its profile with a lock, "<host>-<pid>", left behind
    // when it is killed; unlocked plays one still at the very start.
    if (const QString lock = profileIn(args) + QStringLiteral("/SingletonLock");
        mode != "unlocked" && !profileIn(args).isEmpty()) {
        QFile::remove(lock);
        QFile::link(QSysInfo::machineHostName() + u'-' + QString::number(::getpid()), lock);
    }
    // Started without a page: no window until one is asked for.
    const bool windowless = args.contains("--silent-launch");
    if (windowless)
        note("FAKE_WINDOWLESS", QByteArray::number(::getpid()));
    if (mode == "exit")
        return 0;
    if (mode == "hang")
        stay();
    if (mode == "garble") {
        garble();
        stay();
    }
    // A run again on the profile signals; taken as a descriptor, so that one arriving
    // while a command is handled is not lost.
    sigset_t runAgain;
    sigemptyset(&runAgain);
    sigaddset(&runAgain, SIGUSR1);
    sigprocmask(SIG_BLOCK, &runAgain, nullptr);
    const int reruns = signalfd(-1, &runAgain, 0);
    if (QFile running(runningIn(args)); running.open(QIODevice::WriteOnly))
        running.write(QByteArray::number(::getpid()));
    const auto pageCreated = [](const QString& target) {
        send(
            {{QStringLiteral("method"), QStringLiteral("Target.targetCreated")},
             {QStringLiteral("params"),
              QJsonObject{{QStringLiteral("targetInfo"),
                           QJsonObject{{QStringLiteral("targetId"), target},
                                       {QStringLiteral("type"), QStringLiteral("page")},
                                       {QStringLiteral("url"), QStringLiteral("about:blank")}}}}}});
    };
    QByteArray buffer;
    char chunk[4096];
    for (;;) {
        pollfd fds[] = {{3, POLLIN, 0}, {reruns, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents & POLLIN) {
            signalfd_siginfo info;
            (void)!::read(reruns, &info, sizeof info);
            if (mode == "rerun-ends")
                return 0;
            pageCreated(QStringLiteral("T2"));
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP)))
            continue;
        const ssize_t n = ::read(3, chunk, sizeof chunk);
        if (n <= 0)
            break;
        buffer.append(chunk, n);
        qsizetype end;
        while ((end = buffer.indexOf('\0')) >= 0) {
            const QJsonObject command = QJsonDocument::fromJson(buffer.left(end)).object();
            buffer.remove(0, end + 1);
            const QString method = command.value(u"method").toString();
            const QJsonValue id = command.value(u"id");
            note("FAKE_METHODS", method.toUtf8());
            if (method == u"Target.setDiscoverTargets" &&
                command.value(u"params").toObject().value(u"discover").toBool()) {
                send({{QStringLiteral("id"), id}, {QStringLiteral("result"), QJsonObject()}});
                if (!windowless)
                    pageCreated(QStringLiteral("T1"));
            } else if (method == u"Target.getTargets") {
                QJsonArray targets;
                if (!windowless)
                    targets << QJsonObject{
                        {QStringLiteral("targetId"), QStringLiteral("T1")},
                        {QStringLiteral("type"), QStringLiteral("page")},
                        {QStringLiteral("url"), QStringLiteral("file:///s.htm")}};
                send({{QStringLiteral("id"), id},
                      {QStringLiteral("result"),
                       QJsonObject{{QStringLiteral("targetInfos"), targets}}}});
            } else if (method == u"Target.createTarget") {
                send({{QStringLiteral("id"), id},
                      {QStringLiteral("result"),
                       QJsonObject{{QStringLiteral("targetId"), QStringLiteral("T3")}}}});
                pageCreated(QStringLiteral("T3"));
            } else if (method == u"Target.attachToTarget" && mode == "garble-after") {
                garble();
                stay();
            } else if (method == u"Target.attachToTarget" && mode == "close") {
                for (int fd = 3; fd <= 6; ++fd)
                    ::close(fd);
                stay();
            } else if (method == u"Target.attachToTarget") {
                send({{QStringLiteral("id"), id},
                      {QStringLiteral("result"),
                       QJsonObject{{QStringLiteral("sessionId"), QStringLiteral("S1")}}}});
            } else if (method == u"Runtime.evaluate") {
                send({{QStringLiteral("id"), id},
                      {QStringLiteral("sessionId"), QStringLiteral("S1")},
                      {QStringLiteral("result"),
                       QJsonObject{
                           {QStringLiteral("result"),
                            QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                                        {QStringLiteral("value"),
                                         QJsonArray{mode == "loading" ? QStringLiteral("loading")
                                                                      : QStringLiteral("complete"),
                                                    QStringLiteral("file:///s.htm")}}}}}}});
            } else {
                send({{QStringLiteral("id"), id}, {QStringLiteral("result"), QJsonObject()}});
            }
        }
    }
    stay();
}

// exit:N ends with status N; runs-on stays as long as the browser it would have run.
int opener(const QByteArray& mode) {
    if (mode.startsWith("exit:"))
        return mode.mid(5).toInt();
    note("FAKE_PIDS", QByteArray::number(::getpid()));
    stay();
}

} // namespace Fake

namespace {

// Asks `pages` for `target`; `told` hears how it came out.
template <typename Told>
void ask(PageShower& pages, const QString& target, PageWindow window, Told told) {
    QObject::connect(pages.show(target, window), &PageReply::finished, &pages, told);
}

} // namespace

class TestPageShower : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lettingGoDropsWaitingPages();
    void browserThatCannotStartIsReported();
    void outcome_data();
    void outcome();
    void laterPageWithoutBars_data();
    void laterPageWithoutBars();
    void pageLoadingAtTheEndIsLeftToTheBrowser_data();
    void pageLoadingAtTheEndIsLeftToTheBrowser();
    void expectedPageOpensInTheBrowserStartedForIt_data();
    void expectedPageOpensInTheBrowserStartedForIt();
    void unusedBrowserEnds_data();
    void unusedBrowserEnds();
    void nothingStartsAhead_data();
    void nothingStartsAhead();

private:
    PageShower::Settings settings(const QString& browserMode, const QString& openerMode) const;
    bool running(int pid) const;
    QList<int> fakes() const;
    QList<QByteArray> lines(const QString& name) const;

    std::unique_ptr<QTemporaryDir> dir;
};

void TestPageShower::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    qputenv("FAKE_PIDS", QFile::encodeName(dir->filePath(QStringLiteral("pids"))));
    qputenv("FAKE_RERUNS", QFile::encodeName(dir->filePath(QStringLiteral("reruns"))));
    qputenv("FAKE_METHODS", QFile::encodeName(dir->filePath(QStringLiteral("methods"))));
    qputenv("FAKE_WINDOWLESS", QFile::encodeName(dir->filePath(QStringLiteral("windowless"))));
}

void TestPageShower::cleanup() {
    for (int pid : fakes())
        ::kill(pid, SIGKILL);
    qunsetenv("FAKE_BROWSER");
    qunsetenv("FAKE_OPENER");
    dir.reset();
}

QList<QByteArray> TestPageShower::lines(const QString& name) const {
    QFile file(dir->filePath(name));
    QList<QByteArray> lines;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                lines << line;
    return lines;
}

QList<int> TestPageShower::fakes() const {
    QList<int> pids;
    for (const QByteArray& line : lines(QStringLiteral("pids")))
        pids << line.toInt();
    return pids;
}

// The fake is not our child: once ended, init takes it, here or as a zombie.
bool TestPageShower::running(int pid) const {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return !line.mid(line.lastIndexOf(')') + 2).startsWith('Z');
}

PageShower::Settings TestPageShower::settings(const QString& browserMode,
                                              const QString& openerMode) const {
    PageShower::Settings s;
    const QString self = QCoreApplication::applicationFilePath();
    if (!browserMode.isEmpty()) {
        qputenv("FAKE_BROWSER", browserMode.toUtf8());
        s.findBrowser = [self] {
            return BrowserChoice{BrowserChoice::Way::StartedAndDriven, self};
        };
    } else {
        qputenv("FAKE_OPENER", openerMode.toUtf8());
        const QString program = openerMode == u"missing" ? QString()
                                : openerMode == u"cannot start"
                                    ? dir->filePath(QStringLiteral("no-such"))
                                    : self;
        s.findBrowser = [program] { return BrowserChoice{BrowserChoice::Way::Desktop, program}; };
    }
    s.profiles = QFile::encodeName(dir->filePath(QStringLiteral("profiles")));
    s.deadline = std::chrono::milliseconds(1500);
    s.handOverDeadline = std::chrono::milliseconds(500);
    return s;
}

// The program ends for the user ("Kopieren") while a page loads and another waits: the
// waiting one never begins, and nothing is told. The browser that never showed the first
// page is still ended at its deadline.
void TestPageShower::lettingGoDropsWaitingPages() {
    PageShower::Settings hanging = settings(QStringLiteral("hang"), {});
    hanging.deadline = std::chrono::milliseconds(200);
    PageShower pages(std::move(hanging));
    int told = 0;
    const auto tell = [&](const PageOutcome&) { ++told; };
    ask(pages, dir->filePath(QStringLiteral("a.htm")), PageWindow::WithBars, tell);
    ask(pages, dir->filePath(QStringLiteral("b.htm")), PageWindow::Plain, tell);
    QTRY_COMPARE(fakes().size(), 1);
    pages.letGo();
    ask(pages, dir->filePath(QStringLiteral("c.htm")), PageWindow::Plain, tell);
    QTRY_VERIFY(!running(fakes().first()));
    // Without letting go, the second page would start a browser of its own right then.
    QTest::qWait(300);
    QCOMPARE(fakes().size(), 1);
    QCOMPARE(told, 0);
}

// The browser's start is reported from the event loop: a browser that does not exist is
// a failure with the reason, told once.
void TestPageShower::browserThatCannotStartIsReported() {
    PageShower::Settings missing = settings(QStringLiteral("load"), {});
    const QString program = dir->filePath(QStringLiteral("no-such-browser"));
    missing.findBrowser = [program] {
        return BrowserChoice{BrowserChoice::Way::StartedAndDriven, program};
    };
    PageShower pages(std::move(missing));
    QList<PageOutcome> told;
    ask(pages, dir->filePath(QStringLiteral("s.htm")), PageWindow::Plain,
        [&](const PageOutcome& outcome) { told << outcome; });
    QTRY_COMPARE(told.size(), 1);
    QVERIFY(!told.first().ok());
    QVERIFY2(told.first().reason().contains(u"kann nicht gestartet werden"),
             qPrintable(told.first().reason()));
    QVERIFY2(told.first().reason().contains(qt_error_string(ENOENT)),
             qPrintable(told.first().reason()));
}

void TestPageShower::outcome_data() {
    // The fake browser's mode, or with none the fake opener's; how the page came out
    // (Loaded, HandedOver, or failed: empty) and what the user reads then; and whether
    // the browser is still running afterwards.
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("browserLeft");

    QTest::newRow("browser ends before a window: fails")
        << "exit"
        << ""
        << ""
        << "hat sich beendet, bevor er die Seite zeigen konnte." << false;
    QTest::newRow("browser never shows a window: fails at the deadline, browser ended")
        << "hang"
        << ""
        << ""
        << "hat nicht geantwortet und wurde beendet." << false;
    QTest::newRow("browser garbles before the page shows: fails, browser ended")
        << "garble"
        << ""
        << ""
        << "unverständliche Daten gesendet und wurde beendet." << false;
    QTest::newRow("browser garbles after the page showed: fails, its window stays")
        << "garble-after"
        << ""
        << ""
        << "hat unverständliche Daten gesendet." << true;
    QTest::newRow("browser lets go of the pipe before the page loaded: fails, browser ended")
        << "close"
        << ""
        << ""
        << "hat sich beendet, bevor die Seite geladen war." << false;
    QTest::newRow("page loads: shown, browser stays") << "load"
                                                      << ""
                                                      << "Loaded"
                                                      << "" << true;

    QTest::newRow("no Chromium, xdg-open exits 0: handed over") << ""
                                                                << "exit:0"
                                                                << "HandedOver"
                                                                << "" << false;
    QTest::newRow("no Chromium, xdg-open exits 3: fails with its reason")
        << ""
        << "exit:3"
        << ""
        << "xdg-open findet kein Programm, das die Seite öffnen kann" << false;
    QTest::newRow("no Chromium, xdg-open exits 4: fails with its reason")
        << ""
        << "exit:4"
        << ""
        << "dass das Öffnen gescheitert ist (Status 4)." << false;
    QTest::newRow("no Chromium, no xdg-open: fails") << ""
                                                     << "missing"
                                                     << ""
                                                     << "xdg-open ist nicht installiert." << false;
    QTest::newRow("no Chromium, xdg-open cannot start: fails")
        << ""
        << "cannot start"
        << ""
        << "xdg-open lässt sich nicht starten" << false;
    QTest::newRow("no Chromium, xdg-open still runs after the deadline: it shows the page")
        << ""
        << "runs-on"
        << "HandedOver"
        << "" << false;
}

void TestPageShower::outcome() {
    QFETCH(QString, browser);
    QFETCH(QString, opener);
    QFETCH(QString, shown);
    QFETCH(QString, says);
    QFETCH(bool, browserLeft);

    PageShower pages(settings(browser, opener));
    std::optional<PageOutcome> result;
    ask(pages, dir->filePath(QStringLiteral("s.htm")), PageWindow::Plain,
        [&](const PageOutcome& outcome) {
            QVERIFY(!result);
            result = outcome;
        });
    QTRY_VERIFY_WITH_TIMEOUT(result, 10000);
    if (shown.isEmpty()) {
        QVERIFY(!result->ok());
        QVERIFY2(result->reason().contains(says), qPrintable(result->reason()));
    } else {
        QVERIFY2(result->ok(), qPrintable(result->reason()));
        QCOMPARE(result->value(),
                 shown == u"Loaded" ? PageHandled::Loaded : PageHandled::HandedOver);
    }
    if (!browser.isEmpty()) {
        const QList<int> started = fakes();
        QCOMPARE(started.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(running(started.first()), browserLeft, 2000);
    }
}

void TestPageShower::laterPageWithoutBars_data() {
    // The fake browser's mode, and how many browsers were started for the two pages.
    QTest::addColumn<QString>("browser");
    QTest::addColumn<int>("started");

    QTest::newRow("run again, the running browser takes the page over") << "load" << 1;
    QTest::newRow("the running browser ends as it is run again: a fresh one shows the page")
        << "rerun-ends" << 2;
}

// A page without bars while the browser shows only a window with bars, which opens no
// window without: the browser is run again with the page.
void TestPageShower::laterPageWithoutBars() {
    QFETCH(QString, browser);
    QFETCH(int, started);

    PageShower::Settings s = settings(browser, {});
    // Both pages end by what the browser does; this is only for a fault of ours.
    s.deadline = std::chrono::milliseconds(10000);
    PageShower pages(s);
    QList<PageOutcome> results;
    const auto told = [&](const PageOutcome& outcome) { results << outcome; };
    ask(pages, dir->filePath(QStringLiteral("s.htm")), PageWindow::WithBars, told);
    ask(pages, dir->filePath(QStringLiteral("s.htm")), PageWindow::Plain, told);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, 15000);
    for (const PageOutcome& result : std::as_const(results)) {
        QVERIFY2(result.ok(), qPrintable(result.reason()));
        QCOMPARE(result.value(), PageHandled::Loaded);
    }
    QCOMPARE(lines(QStringLiteral("reruns")).size(), 1);
    QCOMPARE(fakes().size(), started);
}

void TestPageShower::pageLoadingAtTheEndIsLeftToTheBrowser_data() {
    // Whether the page shower goes (the process ends) rather than only letting go (the
    // program has ended for the user; the process may live on as the clipboard's owner).
    QTest::addColumn<bool>("goes");

    QTest::newRow("the program ends for the user: the wait runs to its deadline, quietly") << false;
    QTest::newRow("the process ends: the wait goes with it") << true;
}

// The program ends while its page shows but is still loading: the browser goes on with
// it, and nothing is told, also once the deadline has passed.
void TestPageShower::pageLoadingAtTheEndIsLeftToTheBrowser() {
    QFETCH(bool, goes);

    PageShower::Settings s = settings(QStringLiteral("loading"), {});
    s.deadline = std::chrono::milliseconds(300);
    auto pages = std::make_unique<PageShower>(s);
    bool told = false;
    ask(*pages, dir->filePath(QStringLiteral("s.htm")), PageWindow::WithBars,
        [&](const PageOutcome&) { told = true; });
    // The page is up and asked whether it has loaded, which it never has.
    QTRY_VERIFY(lines(QStringLiteral("methods")).contains("Runtime.evaluate"));
    if (goes) {
        pages.reset();
    } else {
        pages->letGo();
        // The wait lets go of the page at its deadline.
        QTRY_VERIFY(lines(QStringLiteral("methods")).contains("Target.detachFromTarget"));
    }
    // What a reply still to come would need: one more turn of the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(fakes().size(), 1);
    QVERIFY(!told);
    QVERIFY(running(fakes().first()));
}

void TestPageShower::expectedPageOpensInTheBrowserStartedForIt_data() {
    QTest::addColumn<QString>("browser"); // the fake browser's mode
    QTest::addColumn<PageWindow>("window");
    QTest::addColumn<bool>("endedMeanwhile"); // the early browser ends before the page
    QTest::addColumn<QByteArray>("opens");    // how the page's window is asked for

    QTest::newRow("without bars: the browser run again with the page")
        << "load" << PageWindow::Plain << false << QByteArray("run again");
    QTest::newRow("with bars: a new window through the protocol")
        << "load" << PageWindow::WithBars << false << QByteArray("Target.createTarget");
    QTest::newRow("the early browser has ended meanwhile: a fresh one shows the page")
        << "load" << PageWindow::Plain << true << QByteArray("fresh");
    QTest::newRow("the early browser has not taken its profile yet: ended, a fresh one")
        << "unlocked" << PageWindow::Plain << false << QByteArray("fresh");
}

void TestPageShower::expectedPageOpensInTheBrowserStartedForIt() {
    QFETCH(QString, browser);
    QFETCH(PageWindow, window);
    QFETCH(bool, endedMeanwhile);
    QFETCH(QByteArray, opens);

    PageShower::Settings s = settings(browser, {});
    s.startEarly = true;
    s.deadline = std::chrono::milliseconds(10000);
    PageShower pages(s);
    pages.expectPage();
    QTRY_COMPARE(lines(QStringLiteral("windowless")).size(), 1);
    // Expected again while it waits: the same browser.
    pages.expectPage();
    if (endedMeanwhile) {
        ::kill(fakes().first(), SIGKILL);
        QTRY_VERIFY(!running(fakes().first()));
    }
    QList<PageOutcome> results;
    ask(pages, dir->filePath(QStringLiteral("s.htm")), window,
        [&](const PageOutcome& outcome) { results << outcome; });
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 12000);
    QVERIFY2(results.first().ok(), qPrintable(results.first().reason()));
    QCOMPARE(results.first().value(), PageHandled::Loaded);
    QCOMPARE(fakes().size(), opens == "fresh" ? 2 : 1);
    QTRY_VERIFY(opens != "fresh" || !running(fakes().first()));
    QCOMPARE(lines(QStringLiteral("windowless")).size(), 1);
    QCOMPARE(lines(QStringLiteral("reruns")).size(), opens == "run again" ? 1 : 0);
    QCOMPARE(lines(QStringLiteral("methods")).count("Target.createTarget"),
             opens == "Target.createTarget" ? 1 : 0);
    // Once it shows a page, the browser is the user's: nothing ends it.
    QVERIFY(running(fakes().last()));
}

void TestPageShower::unusedBrowserEnds_data() {
    QTest::addColumn<QString>("end");

    QTest::newRow("no page after its while") << "while";
    QTest::newRow("the program ends for the user") << "let go";
    QTest::newRow("the process ends") << "goes";
}

// A browser started ahead of a page that never comes is ended as one started for a
// page that never showed it, and never opens a window.
void TestPageShower::unusedBrowserEnds() {
    QFETCH(QString, end);

    PageShower::Settings s = settings(QStringLiteral("load"), {});
    s.startEarly = true;
    s.unusedBrowserEnd = std::chrono::milliseconds(end == u"while" ? 300 : 60000);
    auto pages = std::make_unique<PageShower>(s);
    pages->expectPage();
    QTRY_COMPARE(lines(QStringLiteral("windowless")).size(), 1);
    const int browser = fakes().first();
    if (end == u"let go")
        pages->letGo();
    else if (end == u"goes")
        pages.reset();
    QTRY_VERIFY(!running(browser));
    QCOMPARE(fakes().size(), 1);
    QVERIFY(lines(QStringLiteral("reruns")).isEmpty());
    QVERIFY(!lines(QStringLiteral("methods")).contains("Target.createTarget"));
}

void TestPageShower::nothingStartsAhead_data() {
    QTest::addColumn<QString>("browser"); // the fake browser's mode; none: the opener's
    QTest::addColumn<bool>("display");
    QTest::addColumn<bool>("lettingGo");

    QTest::newRow("the page would go to the desktop's browser") << "" << true << false;
    QTest::newRow("no display for a browser window") << "load" << false << false;
    QTest::newRow("the program has ended for the user") << "load" << true << true;
}

void TestPageShower::nothingStartsAhead() {
    QFETCH(QString, browser);
    QFETCH(bool, display);
    QFETCH(bool, lettingGo);

    PageShower::Settings s = settings(browser, QStringLiteral("runs-on"));
    s.startEarly = display;
    PageShower pages(s);
    if (lettingGo)
        pages.letGo();
    pages.expectPage();
    // A start is under way within a few milliseconds; here only time can show that none
    // was begun.
    QTest::qWait(300);
    QVERIFY(fakes().isEmpty());
}

int main(int argc, char* argv[]) {
    if (const QByteArray mode = qgetenv("FAKE_BROWSER"); !mode.isEmpty()) {
        QByteArrayList args;
        for (int i = 1; i < argc; ++i)
            args << argv[i];
        return Fake::browser(mode, args);
    }
    if (const QByteArray mode = qgetenv("FAKE_OPENER"); !mode.isEmpty())
        return Fake::opener(mode);
    QCoreApplication app(argc, argv);
    TestPageShower test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_page_shower.moc"

#include "browser/devtools_session.h"
#include "browser/page_shower.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

// The test program is its own fake browser and fake desktop opener: started with
// FAKE_BROWSER set, it plays a browser on the DevTools pipe (fds 3 and 4, with copies of
// the program's ends as 5 and 6, which it keeps open as the real one does); with
// FAKE_OPENER set, it ends as xdg-open would. Real processes and a real pipe, no browser
// and no shell.
namespace Fake {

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

// exit: ends before reading anything; hang: answers nothing; garble: garbles at once;
// garble-after, close, load: show the page, then, when attached to, garble, let go of
// the pipe (closing fds 3 to 6) while living on, or report the page loaded.
int browser(const QByteArray& mode) {
    // Whatever a row leaves running is gone soon after; the test ends the rest.
    ::alarm(20);
    if (const QByteArray pids = qgetenv("FAKE_PIDS"); !pids.isEmpty()) {
        QFile file(QFile::decodeName(pids));
        if (file.open(QIODevice::Append))
            file.write(QByteArray::number(::getpid()) + '\n');
    }
    if (mode == "exit")
        return 0;
    if (mode == "hang")
        stay();
    if (mode == "garble") {
        garble();
        stay();
    }
    QByteArray buffer;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(3, chunk, sizeof chunk)) > 0) {
        buffer.append(chunk, n);
        qsizetype end;
        while ((end = buffer.indexOf('\0')) >= 0) {
            const QJsonObject command = QJsonDocument::fromJson(buffer.left(end)).object();
            buffer.remove(0, end + 1);
            const QString method = command.value(u"method").toString();
            const QJsonValue id = command.value(u"id");
            if (method == u"Target.setDiscoverTargets" &&
                command.value(u"params").toObject().value(u"discover").toBool()) {
                send({{"id", id}, {"result", QJsonObject()}});
                send(
                    {{"method", "Target.targetCreated"},
                     {"params", QJsonObject{{"targetInfo", QJsonObject{{"targetId", "T1"},
                                                                       {"type", "page"},
                                                                       {"url", "about:blank"}}}}}});
            } else if (method == u"Target.attachToTarget" && mode == "garble-after") {
                garble();
                stay();
            } else if (method == u"Target.attachToTarget" && mode == "close") {
                for (int fd = 3; fd <= 6; ++fd)
                    ::close(fd);
                stay();
            } else if (method == u"Target.attachToTarget") {
                send({{"id", id}, {"result", QJsonObject{{"sessionId", "S1"}}}});
            } else if (method == u"Runtime.evaluate") {
                send({{"id", id},
                      {"sessionId", "S1"},
                      {"result",
                       QJsonObject{
                           {"result",
                            QJsonObject{{"type", "object"},
                                        {"value", QJsonArray{"complete", "file:///s.htm"}}}}}}});
            } else {
                send({{"id", id}, {"result", QJsonObject()}});
            }
        }
    }
    stay();
}

// exit:N ends with status N; runs-on stays as long as the browser it would have run.
int opener(const QByteArray& mode) {
    if (mode.startsWith("exit:"))
        return mode.mid(5).toInt();
    ::alarm(20);
    stay();
}

} // namespace Fake

class TestPageShower : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lettingGoDropsWaitingPages();
    void browserThatCannotStartIsReported();
    void outcome_data();
    void outcome();
    void pageLoadingAtTheEndIsLeftToTheBrowser();

private:
    PageShower::Settings settings(const QString& browserMode, const QString& openerMode) const;
    bool running(int pid) const;
    QList<int> fakes() const;

    std::unique_ptr<QTemporaryDir> dir;
};

void TestPageShower::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    qputenv("FAKE_PIDS", QFile::encodeName(dir->filePath(QStringLiteral("pids"))));
}

void TestPageShower::cleanup() {
    for (int pid : fakes())
        ::kill(pid, SIGKILL);
    qunsetenv("FAKE_BROWSER");
    qunsetenv("FAKE_OPENER");
    dir.reset();
}

QList<int> TestPageShower::fakes() const {
    QFile file(dir->filePath(QStringLiteral("pids")));
    QList<int> pids;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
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
        s.findBrowser = [self] { return BrowserChoice{BrowserChoice::Way::Driven, self}; };
    } else {
        qputenv("FAKE_OPENER", openerMode.toUtf8());
        const QString program = openerMode == u"missing"        ? QString()
                                : openerMode == u"cannot start" ? dir->filePath("no-such")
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
    pages.show(dir->filePath(QStringLiteral("a.htm")), PageWindow::WithBars, tell);
    pages.show(dir->filePath(QStringLiteral("b.htm")), PageWindow::Plain, tell);
    QTRY_COMPARE(fakes().size(), 1);
    pages.letGo();
    pages.show(dir->filePath(QStringLiteral("c.htm")), PageWindow::Plain, tell);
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
    missing.findBrowser = [program] { return BrowserChoice{BrowserChoice::Way::Driven, program}; };
    PageShower pages(std::move(missing));
    QList<PageOutcome> told;
    pages.show(dir->filePath(QStringLiteral("s.htm")), PageWindow::Plain,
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
    pages.show(dir->filePath(QStringLiteral("s.htm")), PageWindow::Plain,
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
        QCOMPARE(result->value(), shown == u"Loaded" ? PageShown::Loaded : PageShown::HandedOver);
    }
    if (!browser.isEmpty()) {
        const QList<int> started = fakes();
        QCOMPARE(started.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(running(started.first()), browserLeft, 2000);
    }
}

// The program ends while its page loads: the browser goes on with it, and nothing is told.
void TestPageShower::pageLoadingAtTheEndIsLeftToTheBrowser() {
    bool told = false;
    {
        PageShower pages(settings(QStringLiteral("hang"), {}));
        pages.show(dir->filePath(QStringLiteral("s.htm")), PageWindow::WithBars,
                   [&](const PageOutcome&) { told = true; });
        QTRY_COMPARE(fakes().size(), 1);
    }
    QTest::qWait(2000); // past the deadline
    QVERIFY(!told);
    QVERIFY(running(fakes().first()));
}

int main(int argc, char* argv[]) {
    if (const QByteArray mode = qgetenv("FAKE_BROWSER"); !mode.isEmpty())
        return Fake::browser(mode);
    if (const QByteArray mode = qgetenv("FAKE_OPENER"); !mode.isEmpty())
        return Fake::opener(mode);
    QCoreApplication app(argc, argv);
    TestPageShower test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_page_shower.moc"

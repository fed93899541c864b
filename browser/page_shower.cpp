// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/page_shower.h"

#include "browser/browser_arguments.h"
#include "browser/browser_process.h"
#include "browser/devtools_session.h"
#include "browser/hand_over.h"
#include "browser/page_url.h"
#include "browser/page_wait.h"

#include <QFile>
#include <QPoint>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <unistd.h>

namespace {

// Where a later window goes: a small step down and right from the one before, so that
// windows of one run never hide each other completely.
QPoint cascade(int window) {
    const int step = 32 * (window % 8);
    return {step, step};
}

} // namespace

PageShower::PageShower(Settings settings, QObject* parent)
    : QObject(parent), settings(std::move(settings)),
      requests([this](const PageRequests::Request& request) { beginRequest(request); }) {
    unusedBrowser.setSingleShot(true);
    unusedBrowser.setInterval(this->settings.unusedBrowserEnd);
    connect(&unusedBrowser, &QTimer::timeout, this, &PageShower::endUnusedBrowser);
}

PageShower::~PageShower() {
    endUnusedBrowser();
    // A page still loading is left to the browser; it keeps its own copies of the pipe,
    // so letting go of ours never ends it.
    (void)browserStarted();
    browser.pipe.close();
    // A removal is never cut off half-way when it can be helped.
    if (sweeper)
        sweeper->wait();
}

PageReply* PageShower::show(const QString& target, PageWindow window) {
    auto* reply = new PageReply(this);
    if (!lettingGo)
        requests.request({target, window, reply});
    return reply;
}

void PageShower::expectPage() {
    // A page on its way has its browser, or starts it itself.
    if (!settings.startEarly || lettingGo || requests.isServing())
        return;
    // The user has closed every window of the browser of earlier pages.
    if (browser.pipe.isOpen() && browser.pipe.hungUp()) {
        forget();
        claimedProfile.reset();
    }
    if (browser.pipe.isOpen()) {
        if (browser.early)
            unusedBrowser.start();
        return;
    }
    if (chosenBrowser().way != BrowserChoice::Way::StartedAndDriven)
        return;
    // What goes wrong here goes wrong again when the page is asked for, and is told then.
    claimedProfile = ProfileStore::claim(settings.profiles);
    if (!claimedProfile)
        return;
    browser.program = chosenBrowser().program;
    browser.profile = claimedProfile->path();
    if (!browser.pipe.start(browser.program,
                            browserArguments(browser.profile, {}, PageWindow::Plain,
                                             settings.asRoot, settings.xServer,
                                             settings.screenSize ? settings.screenSize() : QSize()),
                            environment())) {
        claimedProfile.reset();
        return;
    }
    browser.early = true;
    unusedBrowser.start();
}

void PageShower::endUnusedBrowser() {
    unusedBrowser.stop();
    if (!browser.early)
        return;
    // As a browser started for a page that never showed it: nothing in it is the user's.
    (void)browserStarted();
    browser.pipe.endBrowser();
    forget();
    claimedProfile.reset();
}

void PageShower::letGo() {
    lettingGo = true;
    requests.dropWaiting();
    delete current.reply.data();
    endUnusedBrowser();
}

void PageShower::beginRequest(const PageRequests::Request& request) {
    current = request;
    currentUrl = pageUrl(request.target);
    if (currentUrl.isEmpty()) {
        finish(Failure{QStringLiteral("Die Seite %1 ist weder ein Dateipfad noch eine "
                                      "http(s)-Adresse.")
                           .arg(request.target)});
        return;
    }
    if (chosenBrowser().way != BrowserChoice::Way::StartedAndDriven) {
        handOver();
        return;
    }
    // A browser started ahead of the page that has not yet taken its profile has most of
    // its start before it. The page would wait for all of that, then for a run again and
    // the browser's first window, longer than a browser started with the page takes
    // (bench/page_intent_bench.sh): that one shows the page instead.
    if (browser.early && claimedProfile && !claimedProfile->browserHolds())
        endUnusedBrowser();
    // A browser of an earlier page that has ended since is never waited on.
    if (browser.pipe.isOpen() && browser.pipe.hungUp())
        forget();
    if (browser.pipe.isOpen() && browser.program == chosenBrowser().program) {
        showInRunning();
        return;
    }
    if (browser.pipe.isOpen())
        forget();
    showInFresh();
}

void PageShower::showInRunning() {
    unusedBrowser.stop();
    const bool early = std::exchange(browser.early, false);
    DevToolsSession::Placement placement{cascade(browser.windows), browser.firstTarget,
                                         browser.first};
    placement.firstOfRun = early;
    auto newSession = std::make_unique<DevToolsSession>(currentUrl, current.window, placement,
                                                        browser.appTargets, browser.lastCommandId);
    const auto rerun = [this](DetachedStart& start) {
        return start.start(
            browser.program,
            rerunArguments(browser.profile, currentUrl, settings.asRoot, settings.xServer),
            environment());
    };
    wait(std::move(newSession), rerun,
         early ? &PageShower::earlyWaitEnded : &PageShower::runningWaitEnded);
}

void PageShower::runningWaitEnded(DevToolsSession::State fate) {
    const std::optional<PageOutcome> outcome = pageOutcome(fate, Start::Running, current.window);
    if (outcome.has_value())
        finish(outcome.value());
    else
        showInFresh();
}

void PageShower::earlyWaitEnded(DevToolsSession::State fate) {
    // Its process group, should it have to be ended.
    (void)browserStarted();
    const std::optional<PageOutcome> outcome = pageOutcome(fate, Start::Early, current.window);
    if (!outcome) {
        showInFresh();
        return;
    }
    if (outcome.value())
        sweepIdleProfiles(std::exchange(claimedProfile, std::nullopt));
    finish(outcome.value());
}

void PageShower::showInFresh() {
    // The browser of earlier pages has gone since: nobody waits for the page any more.
    if (lettingGo) {
        finish(Failure{});
        return;
    }
    browser.program = chosenBrowser().program;
    claimedProfile = ProfileStore::claim(settings.profiles);
    if (!claimedProfile) {
        finish(Failure{QStringLiteral("Für den Browser kann kein Profilordner in %1 angelegt "
                                      "werden.")
                           .arg(QFile::decodeName(settings.profiles))});
        return;
    }
    browser.profile = claimedProfile->path();

    const Result<> started = browser.pipe.start(
        browser.program,
        browserArguments(browser.profile, currentUrl, current.window, settings.asRoot,
                         settings.xServer, settings.screenSize ? settings.screenSize() : QSize()),
        environment());
    if (!started) {
        finish(cannotStart(browser.program, started.reason()));
        return;
    }
    // The start is reported from the event loop, and a browser that could not start
    // ends the wait for its page at once.
    auto* watch = new QSocketNotifier(browser.pipe.startReport(), QSocketNotifier::Read, this);
    startWatch = watch;
    connect(watch, &QSocketNotifier::activated, this, &PageShower::freshBrowserReported);
    wait(std::make_unique<DevToolsSession>(), {}, &PageShower::freshWaitEnded);
}

void PageShower::freshBrowserReported() {
    if (const Result<> started = browserStarted(); !started && pageWait) {
        delete pageWait.data();
        failToStart(started.reason());
    }
}

void PageShower::freshWaitEnded(DevToolsSession::State fate) {
    // The browser that let go of the pipe may never have run.
    if (const Result<> started = browserStarted(); !started) {
        failToStart(started.reason());
        return;
    }
    // A fresh browser is never retried: there is always an outcome.
    const PageOutcome outcome =
        pageOutcome(fate, Start::Fresh, current.window).value_or(PageOutcome(Failure{}));
    // Only now: before the spawn it would delay the page, and this is the moment the
    // profiles of earlier runs are known to be idle or not.
    if (outcome)
        sweepIdleProfiles(std::exchange(claimedProfile, std::nullopt));
    finish(outcome);
}

Result<> PageShower::browserStarted() {
    if (startWatch) {
        startWatch->setEnabled(false);
        startWatch->deleteLater();
        startWatch = nullptr;
    }
    return browser.pipe.started();
}

void PageShower::failToStart(const QString& reason) {
    const QString program = browser.program;
    forget();
    finish(cannotStart(program, reason));
}

void PageShower::wait(std::unique_ptr<DevToolsSession> newSession, PageWait::Rerun rerun,
                      void (PageShower::*ended)(DevToolsSession::State)) {
    session = std::move(newSession);
    pageWait = new PageWait(&browser.pipe, session.get(), std::move(rerun), this);
    connect(pageWait, &PageWait::finished, this, [this, ended](DevToolsSession::State fate) {
        // The wait goes by itself; the start watch must not find it meanwhile.
        pageWait = nullptr;
        (this->*ended)(fate);
    });
    pageWait->start(settings.deadline);
}

std::optional<PageOutcome> PageShower::pageOutcome(DevToolsSession::State fate, Start start,
                                                   PageWindow window) {
    if (session->pageIsUp()) {
        remember(window);
        return PageHandled::Loaded;
    }
    const bool sawPage = session->sawPage();
    if (fate == DevToolsSession::State::BrowserEnded && start != Start::Fresh && !sawPage) {
        forget();
        return std::nullopt;
    }
    const bool end = endsBrowser(fate, start, sawPage);
    if (end)
        browser.pipe.endBrowser();
    const QString program = browser.program;
    forget();
    return Failure{failureText(fate, sawPage, end).arg(program)};
}

// A browser started for this page, or ahead of it, that failed to show it: one that never
// showed anything has nothing of the user's, and what is left of one that has ended is of
// no use. One that shows the user a page keeps its windows even when it stops making
// sense; the conversation with it just ends. A browser of earlier pages is never ended.
bool PageShower::endsBrowser(DevToolsSession::State fate, Start start, bool sawPage) {
    return start != Start::Running && (fate != DevToolsSession::State::Broken || !sawPage);
}

// What the user reads, with %1 for the browser's program.
QString PageShower::failureText(DevToolsSession::State fate, bool sawPage, bool endedByUs) {
    switch (fate) {
    case DevToolsSession::State::BrowserEnded:
        return sawPage ? QStringLiteral("Der Browser %1 hat sich beendet, bevor die Seite "
                                        "geladen war.")
                       : QStringLiteral("Der Browser %1 hat sich beendet, bevor er die Seite "
                                        "zeigen konnte.");
    case DevToolsSession::State::NoWindow:
        return endedByUs ? QStringLiteral("Der Browser %1 hat nicht geantwortet und wurde beendet.")
                         : QStringLiteral("Der Browser %1 hat kein neues Fenster geöffnet.");
    default:
        return endedByUs ? QStringLiteral("Der Browser %1 hat unverständliche Daten gesendet "
                                          "und wurde beendet.")
                         : QStringLiteral("Der Browser %1 hat unverständliche Daten gesendet.");
    }
}

void PageShower::remember(PageWindow window) {
    if (browser.windows == 0)
        browser.firstTarget = session->pageTarget();
    if (browser.first.isNull())
        browser.first = session->firstWindow();
    ++browser.windows;
    browser.lastCommandId = session->lastCommandId();
    if (window == PageWindow::Plain && session->sawPage())
        browser.appTargets << session->pageTarget();
}

void PageShower::forget() {
    (void)browserStarted();
    browser.pipe.close();
    browser.lastCommandId = 0;
    browser.windows = 0;
    browser.appTargets.clear();
    browser.firstTarget.clear();
    browser.first = {};
    browser.early = false;
}

const BrowserChoice& PageShower::chosenBrowser() {
    if (!browserChoice)
        browserChoice = settings.findBrowser();
    return *browserChoice;
}

void PageShower::handOver() {
    auto* handOver = new HandOver(this);
    connect(handOver, &HandOver::finished, this, &PageShower::finish);
    handOver->start(chosenBrowser(), currentUrl, environment(), settings.handOverDeadline);
}

void PageShower::finish(const PageOutcome& outcome) {
    const PageRequests::Request done = std::exchange(current, {});
    currentUrl.clear();
    session.reset();
    claimedProfile.reset();
    if (done.reply)
        done.reply->finish(outcome);
    requests.finished();
}

void PageShower::sweepIdleProfiles(std::optional<ProfileStore::Profile> ours) {
    // One sweep at a time: what one still at it misses, the next one finds. Two at once
    // would be safe too, as a profile is removed only under its claim.
    if (sweeper)
        return;
    // Our browser's profile stays claimed until the sweep is over: a browser that does
    // not lock its profile at once would otherwise look idle to it.
    auto* thread = QThread::create(
        [base = settings.profiles, ours = std::move(ours)] { ProfileStore::removeIdle(base); });
    thread->setParent(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    // A thread that could not be made is neither running nor finished (Qt only warns).
    // The page has loaded all the same, and the idle profiles wait for a later sweep:
    // nothing the user needs to hear of.
    if (!thread->isRunning() && !thread->isFinished()) {
        delete thread;
        return;
    }
    sweeper = thread;
}

QByteArrayList PageShower::environment() const {
    return settings.environment ? *settings.environment : currentEnvironment();
}

PageShower::Settings pageSettingsFromEnvironment() {
    PageShower::Settings s;
    const QString chosen = qEnvironmentVariable("BNR_BROWSER");
    if (!chosen.isEmpty())
        s.findBrowser = [chosen] {
            return BrowserChoice{BrowserChoice::Way::StartedAndDriven, chosen};
        };
    else
        s.findBrowser = [] { return chooseBrowser(qEnvironmentVariable("PATH").split(u':')); };
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("BNR_PAGE_TIMEOUT_MS", &ok);
    if (ok && ms > 0)
        s.deadline = std::chrono::milliseconds(ms);
    s.handOverDeadline = std::min(s.handOverDeadline, s.deadline);
    if (const int unused = qEnvironmentVariableIntValue("BNR_UNUSED_BROWSER_MS", &ok);
        ok && unused > 0)
        s.unusedBrowserEnd = std::chrono::milliseconds(unused);
    s.profiles = ProfileStore::browserProfilesFolder();
    s.asRoot = ::geteuid() == 0;
    s.xServer = !qEnvironmentVariableIsEmpty("DISPLAY");
    s.startEarly = s.xServer || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return s;
}

#include "browser/show_page.h"

#include "browser/browser_arguments.h"
#include "browser/browser_finder.h"
#include "browser/browser_process.h"
#include "browser/devtools_session.h"
#include "browser/opener_failure.h"
#include "browser/page_requests.h"
#include "browser/page_url.h"
#include "browser/page_wait.h"
#include "browser/profile_store.h"
#include "common/fatal.h"
#include "common/file_names.h"

#include <QFile>
#include <QPoint>

#include <algorithm>
#include <optional>
#include <unistd.h>

namespace {

// The browser of this run, once a page has started it. Later pages open their windows in
// it for a fraction of the time and memory of another instance.
struct RunningBrowser {
    QString program;
    QByteArray profile; // as the file system names it
    BrowserPipe pipe;
    int lastId = 0;         // of the commands sent over `pipe`
    int windows = 0;        // opened in it, the first included
    QStringList appTargets; // the toolbar-less pages, newest last: openers for the next
};

RunningBrowser& running() {
    static RunningBrowser browser;
    return browser;
}

struct Settings {
    BrowserChoice browser;
    // A page that never finishes (a hung server, a download) must not hold the calculator
    // forever; after this the wait ends and the browser window stays open regardless.
    std::chrono::milliseconds deadline{30000};
    // The desktop's opener hands a page on or gives up within a second or so. Where it
    // runs the browser itself (desktops without an opener of their own), it lives as long
    // as the browser: still running after this, it is showing the page.
    std::chrono::milliseconds handOverDeadline{5000};
};

// The end-to-end tests pick the browser and shorten the deadline here; nothing else in
// the program reads the environment for this.
Settings settings() {
    Settings s;
    const QString chosen = qEnvironmentVariable("BNR_BROWSER");
    if (!chosen.isEmpty()) {
        s.browser = {BrowserChoice::Way::Driven, chosen};
    } else {
        // Looked up once a run, and only when a page is opened.
        static const BrowserChoice found = chooseBrowser(qEnvironmentVariable("PATH").split(u':'));
        s.browser = found;
    }
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("BNR_PAGE_TIMEOUT_MS", &ok);
    if (ok && ms > 0)
        s.deadline = std::chrono::milliseconds(ms);
    s.handOverDeadline = std::min(s.handOverDeadline, s.deadline);
    return s;
}

bool asRoot() {
    return ::geteuid() == 0;
}

bool hasXServer() {
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Where a later window goes: a small step down and right from the one before, so that
// windows of one run never hide each other completely.
QPoint cascade(int window) {
    const int step = 32 * (window % 8);
    return {step, step};
}

void remember(RunningBrowser& browser, const DevToolsSession& session, bool bars) {
    ++browser.windows;
    browser.lastId = session.lastId();
    if (!bars && session.sawPage())
        browser.appTargets << session.targetId();
}

void forget(RunningBrowser& browser) {
    closeBrowserPipe(&browser.pipe);
    browser.pipe = {};
    browser.lastId = 0;
    browser.windows = 0;
    browser.appTargets.clear();
}

[[noreturn]] void cannotShow(const QString& program, const QString& why) {
    fatalError(FatalError::BrowserStart, why.arg(program));
}

[[noreturn]] void cannotStart(const QString& program, int error) {
    fatalError(FatalError::BrowserStart,
               QStringLiteral("Der Browser %1 kann nicht gestartet werden: %2")
                   .arg(program, qt_error_string(error)));
}

// What the user gets from a wait for a page in `browser`; `fresh` when the browser was
// started for this page. False when a browser of an earlier page turned out to be gone
// before it opened a window: then a fresh browser takes the page.
bool settle(RunningBrowser& browser, const DevToolsSession& session, PageLoad result, bool fresh,
            bool bars) {
    const bool shown = session.sawPage();
    switch (result) {
    case PageLoad::Loaded:
    case PageLoad::TimedOut:
    case PageLoad::Closed:
        remember(browser, session, bars);
        return true;
    case PageLoad::Ended:
        if (!fresh && !shown) {
            forget(browser);
            return false;
        }
        break;
    default:
        break;
    }
    // A browser started for this page is ended, unless it garbled after showing the
    // page: one that never showed anything has nothing of the user's, and what is left
    // of one that has ended is of no use. One that shows the user a page keeps its
    // windows even when it stops making sense; the conversation with it just ends. A
    // browser of earlier pages is never ended.
    const bool end = fresh && (result != PageLoad::Garbled || !shown);
    QString why;
    switch (result) {
    case PageLoad::Ended:
        why = shown ? QStringLiteral("Der Browser %1 hat sich beendet, bevor die Seite geladen "
                                     "war.")
                    : QStringLiteral("Der Browser %1 hat sich beendet, bevor er die Seite "
                                     "zeigen konnte.");
        break;
    case PageLoad::NoWindow:
        why = end ? QStringLiteral("Der Browser %1 hat nicht geantwortet und wurde beendet.")
                  : QStringLiteral("Der Browser %1 hat kein neues Fenster geöffnet.");
        break;
    default:
        why = end ? QStringLiteral("Der Browser %1 hat unverständliche Daten gesendet und "
                                   "wurde beendet.")
                  : QStringLiteral("Der Browser %1 hat unverständliche Daten gesendet.");
        break;
    }
    if (end)
        endBrowser(browser.pipe);
    const QString program = browser.program;
    forget(browser);
    cannotShow(program, why);
}

// A new window in the running browser. False when that browser turned out to be gone
// before it opened one: then a fresh browser takes the page.
bool showInRunning(RunningBrowser& browser, const QUrl& url, bool bars,
                   std::chrono::milliseconds deadline) {
    DevToolsSession session(url, bars, cascade(browser.windows), browser.appTargets,
                            browser.lastId);
    const auto handOff = [&] {
        return runDetached(browser.program, handOffArguments(browser.profile, url, asRoot())) == 0;
    };
    const PageLoad result = waitForPage(browser.pipe, &session, deadline, handOff);
    return settle(browser, session, result, false, bars);
}

void showInFresh(RunningBrowser& browser, const QString& program, const QUrl& url, bool bars,
                 std::chrono::milliseconds deadline) {
    browser.program = program;
    // Claimed until the browser has the page up; from then on the browser's own lock keeps
    // the profile from others, and when it ends the next browser may take it over.
    const QByteArray profiles = cacheFolder() + "/brutto-netto-rechner/browser";
    const ProfileStore::Profile profile = ProfileStore::claim(profiles);
    if (profile.isNull())
        fatalError(FatalError::BrowserStart,
                   QStringLiteral("Für den Browser kann kein Profilordner in %1 angelegt werden.")
                       .arg(QFile::decodeName(profiles)));
    browser.profile = profile.path();

    const int error =
        startBrowser(program, browserArguments(browser.profile, url, bars, asRoot(), hasXServer()),
                     &browser.pipe);
    if (error != 0) {
        browser.pipe = {};
        cannotStart(program, error);
    }
    DevToolsSession session;
    settle(browser, session, waitForPage(browser.pipe, &session, deadline), true, bars);
    // Only now: before the spawn it would delay the page, and this is the moment the
    // profiles of earlier runs are known to be idle or not.
    ProfileStore::removeIdle(profiles);
}

// Without a Chromium-family browser: no placement and no waiting for the page, but a
// failure to hand it on is still reported.
void handOver(const BrowserChoice& choice, const QUrl& url, std::chrono::milliseconds deadline) {
    const QByteArrayList args = handOverArguments(choice.way, url);
    if (choice.way == BrowserChoice::Way::NewWindow) {
        if (const int error = runDetached(choice.program, args))
            cannotStart(choice.program, error);
        return;
    }
    const QString noBrowser =
        QStringLiteral("Es konnte kein Browser geöffnet werden: Es ist kein Browser der "
                       "Chromium-Familie installiert, und der Standardbrowser des Desktops "
                       "lässt sich nicht über xdg-open öffnen. ");
    if (choice.program.isEmpty())
        fatalError(FatalError::BrowserStart,
                   noBrowser + QStringLiteral("xdg-open ist nicht installiert."));
    HandOver opener;
    if (const int error = startHandOver(choice.program, args, &opener))
        fatalError(FatalError::BrowserStart,
                   noBrowser + QStringLiteral("xdg-open lässt sich nicht starten: %1")
                                   .arg(qt_error_string(error)));
    const std::optional<int> status = waitForHandOver(opener, deadline);
    if (const QString why = status ? openerFailure(*status) : QString(); !why.isEmpty())
        fatalError(FatalError::BrowserStart, noBrowser + why);
}

// What showPage does, once it is the request's turn.
void openPage(const PageRequests::Request& request) {
    const QUrl url = pageUrl(request.target);
    if (url.isEmpty()) {
        qWarning("showPage: not a file path nor an http(s) URL: %s", qPrintable(request.target));
        return;
    }
    const Settings s = settings();
    if (s.browser.way != BrowserChoice::Way::Driven) {
        handOver(s.browser, url, s.handOverDeadline);
        return;
    }

    RunningBrowser& browser = running();
    // A browser of an earlier page that has ended since is never waited on.
    if (browser.pipe.fromBrowser >= 0 && browserPipeEnded(browser.pipe))
        forget(browser);
    if (browser.pipe.fromBrowser >= 0 && browser.program == s.browser.program &&
        showInRunning(browser, url, request.bars, s.deadline))
        return;
    if (browser.pipe.fromBrowser >= 0)
        forget(browser);
    showInFresh(browser, s.browser.program, url, request.bars, s.deadline);
}

} // namespace

void showPage(const QString& target, bool bars) {
    static PageRequests requests(&openPage);
    requests.request({target, bars});
}

#include "browser/show_page.h"

#include "browser/browser_command.h"
#include "browser/browser_process.h"
#include "browser/devtools_session.h"
#include "browser/page_target.h"
#include "browser/page_wait.h"
#include "browser/profile_store.h"
#include "common/fatal.h"
#include "common/file_names.h"

#include <QDesktopServices>
#include <QFile>
#include <QPoint>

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
    QString browser;
    // A page that never finishes (a hung server, a download) must not hold the calculator
    // forever; after this the wait ends and the browser window stays open regardless.
    std::chrono::milliseconds deadline{30000};
};

// The end-to-end tests pick the browser and shorten the deadline here; nothing else in
// the program reads the environment for this.
Settings settings() {
    Settings s;
    s.browser = qEnvironmentVariable("BNR_BROWSER");
    if (s.browser.isEmpty()) {
        // Looked up once a run, and only when a page is opened.
        static const QString found = [] {
            const QStringList path = qEnvironmentVariable("PATH").split(u':');
            const QString preferred = defaultBrowser(path);
            return preferred.isEmpty() ? findBrowser(path) : preferred;
        }();
        s.browser = found;
    }
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("BNR_PAGE_TIMEOUT_MS", &ok);
    if (ok && ms > 0)
        s.deadline = std::chrono::milliseconds(ms);
    return s;
}

bool asRoot() {
    return ::geteuid() == 0;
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

// A new window in the running browser. False when that browser turned out to be gone
// before it opened one: then a fresh browser takes the page.
bool showInRunning(RunningBrowser& browser, const QUrl& url, bool bars,
                   std::chrono::milliseconds deadline) {
    DevToolsSession session(url, bars, cascade(browser.windows), browser.appTargets,
                            browser.lastId);
    const auto handOff = [&] {
        return runDetached(browser.program, handOffArguments(browser.profile, url, asRoot())) == 0;
    };
    switch (waitForPage(browser.pipe, &session, deadline, handOff)) {
    case PageWait::Loaded:
    case PageWait::TimedOut:
    case PageWait::Closed:
        remember(browser, session, bars);
        return true;
    case PageWait::Ended:
        forget(browser);
        if (!session.sawPage())
            return false;
        cannotShow(browser.program,
                   QStringLiteral("Der Browser %1 hat sich beendet, bevor die Seite geladen war."));
    case PageWait::NoWindow:
        // It holds the user's earlier windows, so it is left running.
        cannotShow(browser.program,
                   QStringLiteral("Der Browser %1 hat kein neues Fenster geöffnet."));
    case PageWait::Garbled:
        cannotShow(browser.program,
                   QStringLiteral("Der Browser %1 hat unverständliche Daten gesendet."));
    }
    return true;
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

    const int error = startBrowser(program, browserArguments(browser.profile, url, bars, asRoot()),
                                   &browser.pipe);
    if (error != 0) {
        browser.pipe = {};
        fatalError(FatalError::BrowserStart,
                   QStringLiteral("Der Browser %1 kann nicht gestartet werden: %2")
                       .arg(program, qt_error_string(error)));
    }
    DevToolsSession session;
    const PageWait result = waitForPage(browser.pipe, &session, deadline);
    switch (result) {
    case PageWait::Loaded:
    case PageWait::TimedOut:
    case PageWait::Closed:
        remember(browser, session, bars);
        // Only now: before the spawn it would delay the page, and this is the moment
        // the profiles of earlier runs are known to be idle or not.
        ProfileStore::removeIdle(profiles);
        return;
    default:
        break;
    }
    // Whatever is left of it cannot show anything and has nothing of the user's.
    endBrowser(browser.pipe);
    forget(browser);
    switch (result) {
    case PageWait::Ended:
        cannotShow(program,
                   session.sawPage()
                       ? QStringLiteral("Der Browser %1 hat sich beendet, bevor die Seite "
                                        "geladen war.")
                       : QStringLiteral("Der Browser %1 hat sich beendet, bevor er die Seite "
                                        "zeigen konnte."));
    case PageWait::NoWindow:
        cannotShow(program,
                   QStringLiteral("Der Browser %1 hat nicht geantwortet und wurde beendet."));
    default:
        cannotShow(program, QStringLiteral("Der Browser %1 hat unverständliche Daten gesendet "
                                           "und wurde beendet."));
    }
}

} // namespace

void showPage(const QString& target, bool bars) {
    const QUrl url = pageUrl(target);
    if (url.isEmpty()) {
        qWarning("showPage: not a file path nor an http(s) URL: %s", qPrintable(target));
        return;
    }
    const Settings s = settings();
    if (s.browser.isEmpty()) {
        // No browser we can place and wait for: the user's default one still shows it.
        if (!QDesktopServices::openUrl(url))
            fatalError(FatalError::BrowserStart,
                       QStringLiteral("Es konnte kein Browser geöffnet werden: Es ist kein "
                                      "Browser der Chromium-Familie installiert, und der "
                                      "Standardbrowser des Desktops lässt sich nicht starten."));
        return;
    }

    RunningBrowser& browser = running();
    // A browser of an earlier page that has ended since is never waited on.
    if (browser.pipe.fromBrowser >= 0 && browserPipeEnded(browser.pipe))
        forget(browser);
    if (browser.pipe.fromBrowser >= 0 && browser.program == s.browser &&
        showInRunning(browser, url, bars, s.deadline))
        return;
    if (browser.pipe.fromBrowser >= 0)
        forget(browser);
    showInFresh(browser, s.browser, url, bars, s.deadline);
}

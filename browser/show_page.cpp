#include "browser/show_page.h"

#include "browser/browser_command.h"
#include "browser/browser_process.h"
#include "browser/page_target.h"
#include "browser/page_wait.h"
#include "browser/profile_store.h"
#include "common/fatal.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace {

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
    if (s.browser.isEmpty())
        s.browser = findBrowser(qEnvironmentVariable("PATH").split(u':'));
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("BNR_PAGE_TIMEOUT_MS", &ok);
    if (ok && ms > 0)
        s.deadline = std::chrono::milliseconds(ms);
    return s;
}

} // namespace

void ShowPage(const QString& target, bool bars) {
    const QUrl url = pageUrl(target);
    if (url.isEmpty()) {
        qWarning("ShowPage: not a file path nor an http(s) URL: %s", qPrintable(target));
        return;
    }
    const Settings s = settings();
    if (s.browser.isEmpty()) {
        // No browser we can place and wait for: the user's default one still shows it.
        QDesktopServices::openUrl(url);
        return;
    }

    const QString profiles =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
        QStringLiteral("/brutto-netto-rechner/browser");
    ProfileStore::removeStale(profiles, QDateTime::currentDateTime());
    const QString profile = ProfileStore::create(profiles);
    if (profile.isEmpty())
        fatalError(FatalError::BrowserStart,
                   QStringLiteral("Für den Browser kann kein Profilordner in %1 angelegt werden.")
                       .arg(QDir::toNativeSeparators(profiles)));

    BrowserPipe pipe;
    const int error =
        startBrowser(s.browser, browserArguments(profile, url, bars, ::geteuid() == 0), &pipe);
    if (error != 0)
        fatalError(FatalError::BrowserStart,
                   QStringLiteral("Der Browser %1 kann nicht gestartet werden: %2")
                       .arg(s.browser, qt_error_string(error)));
    if (waitForPage(&pipe, s.deadline) == PageWait::NoPage)
        fatalError(
            FatalError::BrowserStart,
            QStringLiteral("Der Browser %1 hat sich beendet, bevor er die Seite zeigen konnte.")
                .arg(s.browser));
}

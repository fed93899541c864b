// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browser_finder.h"
#include "browser/browser_process.h"
#include "browser/devtools_session.h"
#include "browser/page_requests.h"
#include "browser/profile_store.h"
#include "common/page_window.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <atomic>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class PageWait;
class QSocketNotifier;
class QUrl;

// Shows pages, each a URL or a full file path, in new browser windows at the top-left
// corner of the screen, and reports how each came out: loaded, handed over to the
// desktop's browser, or failed with the reason the user reads. It never shows a box,
// never ends the program and runs no event loop of its own: the waits run on the
// application's loop, so the program's windows stay usable while a page loads.
//
// The first page of a run starts the browser; later ones open their windows in it while
// it runs. A window stays open after its page has loaded, also after the program has
// ended, and so does a page still loading then. Without a Chromium-family browser the
// page goes to the desktop's Firefox-family default browser, or through the desktop's
// opener to its default one, with no placement and no waiting for the page.
class PageShower : public QObject {
    Q_OBJECT
public:
    struct Settings {
        // Asked once, for the first page: the lookup reads the desktop's settings, which
        // has no place before the calculator's first paint.
        std::function<BrowserChoice()> findBrowser = [] { return BrowserChoice{}; };
        // Where the browser profiles of this user live, as the file system names it.
        QByteArray profiles;
        // A page that never finishes (a hung server, a download) must not stay in
        // the way of later pages; after this the wait ends and the window stays open.
        std::chrono::milliseconds deadline{30000};
        // The desktop's opener hands a page over or gives up within a second or so.
        // Where it runs the browser itself (desktops without an opener of their own),
        // it lives as long as the browser: still running after this, it is showing
        // the page.
        std::chrono::milliseconds handOverDeadline{5000};
        bool asRoot = false;
        // The session has an X server (Xwayland in a Wayland session): the browser is
        // then its client, so that it can be placed.
        bool xServer = false;
        // The size of the screen the first window opens on, less its panels; asked when
        // a browser starts. Empty or unset: the browser picks the window's size.
        std::function<QSize()> screenSize;
        // What the programs started for pages get as their environment; unset, ours as
        // it is at their start.
        std::optional<QByteArrayList> environment;
    };
    using Done = std::function<void(const PageOutcome&)>;

    explicit PageShower(Settings settings, QObject* parent = nullptr);
    ~PageShower() override;

    // Asks for `target` in a window of the kind `window`; `done` is told how it came out.
    // Pages open one at a time, in the order asked for; `done` may be told before this
    // returns.
    void show(const QString& target, PageWindow window, Done done = {});

    // The program has ended for the user, and may live on as the clipboard's owner: pages
    // asked for but not yet begun are dropped, and later ones are not shown. The page
    // loading goes on loading in its window, and nobody is told how it came out; the wait
    // for it goes on only to end a browser started for it that never shows it. When this
    // goes, the same, without that wait.
    void letGo();

private:
    // The browser of this run, once a page has started it. Later pages open their
    // windows in it for a fraction of the time and memory of another instance.
    struct RunningBrowser {
        QString program;
        QByteArray profile; // as the file system names it
        BrowserPipe pipe;
        int lastId = 0;         // of the commands sent over `pipe`
        int windows = 0;        // opened in it, the first included
        QStringList appTargets; // the toolbar-less pages, newest last: parents for the next
        QString firstTarget;    // the first window's page
        QRect first;            // its content, once a later page has learnt it
    };
    // Whether a page's browser was started for it.
    enum class Start { Fresh, Running };

    void beginRequest(const PageRequests::Request& request);
    void showInRunning(const QUrl& url, PageWindow window);
    void showInFresh(const QUrl& url, PageWindow window);
    void handOver(const QUrl& url);
    void wait(std::unique_ptr<DevToolsSession> newSession, std::function<bool()> rerun,
              std::function<void(DevToolsSession::State)> done);
    // What the user gets from a page whose session ended in `fate`; nothing when the
    // browser of earlier pages turned out to be gone before it opened a window: then a
    // fresh browser takes the page.
    std::optional<PageOutcome> pageOutcome(DevToolsSession::State fate, Start start,
                                           PageWindow window);
    static bool endsBrowser(DevToolsSession::State fate, Start start, bool pageShown);
    static QString failureText(DevToolsSession::State fate, bool pageShown, bool browserEnded);
    void remember(PageWindow window);
    void forget();
    void finish(const PageOutcome& outcome);
    QByteArrayList environment() const;
    void sweepIdleProfiles(std::optional<ProfileStore::Profile> ours);
    // Whether the fresh browser started; waits for its report if it has not come yet.
    Result<> browserStarted();
    void failToStart(const QString& reason);

    // The browser found for the first page, found once a run.
    const BrowserChoice& chosenBrowser();

    Settings settings;
    std::optional<BrowserChoice> browserChoice;
    RunningBrowser browser;
    PageRequests requests;
    PageRequests::Request current;
    std::unique_ptr<DevToolsSession> session;
    // Claimed until a fresh browser has the page up; from then on the browser's own lock
    // keeps the profile from others.
    std::optional<ProfileStore::Profile> claimedProfile;
    QPointer<PageWait> pageWait;
    // Watches for the report of a fresh browser's start.
    QPointer<QSocketNotifier> startWatch;
    bool lettingGo = false;
    // Removes idle profiles once a fresh browser has shown its page: a few megabytes of
    // files each, which takes the disk a while, so off the event loop. Joined when this
    // goes, so that no removal stops half-way.
    std::thread sweeper;
    std::atomic<bool> sweeping{false};
};

// The settings of the real program: the browser found on PATH and the desktop's defaults,
// profiles in the user's cache folder. The end-to-end tests pick the browser with
// BNR_BROWSER and shorten the deadline with BNR_PAGE_TIMEOUT_MS; nothing else in the
// program reads the environment for this.
PageShower::Settings pageSettingsFromEnvironment();

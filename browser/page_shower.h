// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browser_finder.h"
#include "browser/browser_process.h"
#include "browser/devtools_session.h"
#include "browser/page_requests.h"
#include "browser/page_wait.h"
#include "browser/profile_store.h"
#include "common/page_reply.h"
#include "common/page_window.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class QThread;

// Shows pages, each a URL or a full file path, in new browser windows at the top-left
// corner of the screen, and reports how each came out: loaded, handed over to the
// desktop's browser, or failed with the reason the user reads. It never shows a box,
// never ends the program and runs no event loop of its own: the waits run on the
// application's loop, so the program's windows stay usable while a page loads.
//
// The first page of a run starts the browser; later ones open their windows in it while
// it runs. When a page is expected (expectPage()), the browser starts ahead of it, with
// no window: the page then only opens its window, placed as the first window of a
// browser started with its page would be. A window stays open after its page has
// loaded, also after the program has ended, and so does a page still loading then.
// Without a Chromium-family browser the page goes to the desktop's Firefox-family
// default browser, or through the desktop's opener to its default one, with no
// placement and no waiting for the page.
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
        // Whether expectPage() starts a browser: only where a browser window can show.
        bool startEarly = false;
        // How long a browser started ahead of a page waits for it. It cost its start (about
        // 1.6 s of CPU time) already, and waiting costs its memory (about 275 MiB) and
        // next to no CPU; a page not asked for by then most likely never will be, and a
        // new expectation starts another.
        std::chrono::milliseconds unusedBrowserEnd{30000};
    };
    explicit PageShower(Settings settings, QObject* parent = nullptr);
    ~PageShower() override;
    PageShower(const PageShower&) = delete;
    PageShower& operator=(const PageShower&) = delete;

    // Asks for `target` in a window of the kind `window`; the reply tells how it came out.
    // Pages open one at a time, in the order asked for. The reply is a child of this.
    PageReply* show(const QString& target, PageWindow window);

    // A page is likely to be asked for soon (the user's pointer or keyboard focus rests on
    // what asks for one): the browser the page would start is started now, without any
    // window, unless one runs already or the page would not be shown in a browser of
    // ours. Renewed, it keeps a browser started so from ending unused.
    void expectPage();

    // The program has ended for the user, and may live on as the clipboard's owner: pages
    // asked for but not yet begun are dropped, and later ones are not shown; their replies
    // never tell. The page loading goes on loading in its window, and its reply never
    // tells either; the wait for it goes on only to end a browser started for it that
    // never shows it. When this goes, the same, without that wait.
    void letGo();

private:
    // The browser of this run, once a page has started it. Later pages open their
    // windows in it for a fraction of the time and memory of another instance.
    struct RunningBrowser {
        QString program;
        QByteArray profile; // as the file system names it
        BrowserPipe pipe;
        int lastCommandId = 0;  // of the commands sent over `pipe`
        int windows = 0;        // opened in it, the first included
        QStringList appTargets; // the toolbar-less pages, newest last: parents for the next
        QString firstTarget;    // the first window's page
        QRect first;            // its content, once a later page has learnt it
        bool early = false;     // started ahead of any page, and none has come yet
    };
    // Whether a page's browser was started for it, ahead of it, or for earlier pages.
    enum class Start : std::uint8_t { Fresh, Early, Running };

    void beginRequest(const PageRequests::Request& request);
    void showInRunning();
    void showInFresh();
    void endUnusedBrowser();
    void handOver();
    // Waits for the page in `newSession`; `ended` hears how the wait ended.
    void wait(std::unique_ptr<DevToolsSession> newSession, PageWait::Rerun rerun,
              void (PageShower::*ended)(DevToolsSession::State));
    void runningWaitEnded(DevToolsSession::State fate);
    void earlyWaitEnded(DevToolsSession::State fate);
    void freshWaitEnded(DevToolsSession::State fate);
    void freshBrowserReported();
    // What the user gets from a page whose session ended in `fate`; nothing when the
    // browser of earlier pages turned out to be gone before it opened a window: then a
    // fresh browser takes the page.
    std::optional<PageOutcome> pageOutcome(DevToolsSession::State fate, Start start,
                                           PageWindow window);
    static bool endsBrowser(DevToolsSession::State fate, Start start, bool sawPage);
    static QString failureText(DevToolsSession::State fate, bool sawPage, bool endedByUs);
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
    QUrl currentUrl;
    std::unique_ptr<DevToolsSession> session;
    // Claimed until a fresh browser has the page up; from then on the browser's own lock
    // keeps the profile from others.
    std::optional<ProfileStore::Profile> claimedProfile;
    QPointer<PageWait> pageWait;
    // Watches for the report of a fresh browser's start.
    QPointer<QSocketNotifier> startWatch;
    bool lettingGo = false;
    // Ends a browser started ahead of a page that has not come.
    QTimer unusedBrowser;
    // Removes idle profiles once a fresh browser has shown its page: a few megabytes of
    // files each, which takes the disk a while, so off the event loop. Waited for when
    // this goes; how a sweep cut off otherwise is finished, profile_store.h says.
    QPointer<QThread> sweeper;
};

// The settings of the real program: the browser found on PATH and the desktop's defaults,
// profiles in the user's cache folder; a browser started ahead of a page where the session
// has a display. The end-to-end tests pick the browser with BNR_BROWSER, shorten the
// deadline with BNR_PAGE_TIMEOUT_MS and the wait of a browser started ahead of a page
// with BNR_UNUSED_BROWSER_MS; nothing else in the program reads the environment for this.
PageShower::Settings pageSettingsFromEnvironment();

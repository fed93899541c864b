// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/page_window.h"

#include <QByteArray>
#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

// The DevTools conversation that waits for a page to load, without any I/O of its own:
// bytes from the browser go in, bytes for the browser come out. Messages are JSON texts,
// each ended by a NUL byte.
//
// For the first page of a freshly started browser it discovers the targets and takes the
// first page. For a later page it opens a new window in the running browser: one with
// toolbar through Target.createTarget; one without as a popup of an earlier toolbar-less
// window of ours (popups of application windows are application windows too, and no
// protocol call makes one directly). With no such window left the caller runs the
// browser again with the address, which the running one takes over (rerunRequested()).
// Then the first page target that was not there before is ours.
//
// It attaches to the page, enables page events and probes the document once. The page
// counts as loaded when the probe finds a complete document other than about:blank, or
// when a load event follows a navigation of the main frame. Error pages (unreachable
// host, missing file) count as loaded too: their load event fires like any other. When
// the page's target goes away, the window was closed and there is nothing left to wait
// for. Messages that are not JSON objects are skipped; a message that never ends breaks
// the conversation.
//
// Its state is the page's fate from the first command to the end of the wait for it: the
// wait tells it how the wait ended when the conversation itself did not.
class DevToolsSession {
public:
    enum class State {
        Discovering, // first page: waiting for a page target
        Listing,     // later page: learning which targets exist already
        Opening,     // later page: the new window is asked for, its target not seen yet
        Attaching,
        Loading,
        // From here on the ends (isOver()). The page is there:
        Loaded,   // the page has finished loading, or shows the browser's error page
        Closed,   // the page's target went away: the user closed the window
        TimedOut, // the wait's deadline passed with the window there; it stays open
        // The page is not there:
        NoWindow,     // the wait's deadline passed and no window for the page turned up
        BrowserEnded, // the browser ended or let go of the pipe before the page had loaded
        Broken,       // the browser sent a message too long to be one of its own
    };

    // The first page of a browser that has just been started with it.
    DevToolsSession() = default;
    // Where a later window goes. The browser places a window's content, and the desktop
    // puts its title bar above that; the first window's frame sits at the screen's
    // corner, so its content's place is the title bar's offset, and a later window's
    // content goes `step` from there. A window about as tall as the screen is maximised
    // by some desktops as it appears, so later ones are made smaller than the first.
    struct Placement {
        QPoint step;
        QString firstTarget; // the first window's page, asked for `first` while unknown
        QRect first;         // the first window's content; null while unknown
        // The run's first window, in a browser started before any page: the browser
        // places and sizes it by its command line, as it does the window of a browser
        // started with its page, so it is neither moved nor given a size.
        bool firstOfRun = false;
    };
    // A page in a new window of the running browser: `url`, placed by `placement`.
    // `appTargets` are our earlier toolbar-less pages in it, the newest last. `lastCommandId` is
    // the last command id used on this pipe so far, so that late replies to an earlier
    // conversation are never taken for this one's.
    DevToolsSession(const QUrl& url, PageWindow window, const Placement& placement,
                    const QStringList& appTargets, int lastCommandId);

    // The first commands, to send right after the start.
    QByteArray start();
    // Takes a chunk read from the browser; returns what to send back, possibly nothing.
    QByteArray feed(const QByteArray& chunk);
    // Commands that leave the browser alone once loading is over: detach from the page
    // and stop reporting targets, so that no one needs to read from it until the next page.
    QByteArray finish();
    // How the wait for the page ended, when the conversation had not: the browser let go
    // of the pipe, or the deadline passed.
    void browserEnded();
    void deadlinePassed();

    State state() const { return currentState; }
    bool isOver() const { return currentState >= State::Loaded; }
    // Whether the page is there for the user once it is over: loaded, or its window open.
    bool pageIsUp() const {
        return currentState == State::Loaded || currentState == State::Closed ||
               currentState == State::TimedOut;
    }
    // True once our page's target has turned up, i.e. the window is there.
    bool sawPage() const { return !pageTargetId.isEmpty(); }
    QString pageTarget() const { return pageTargetId; }
    int lastCommandId() const { return lastSentCommandId; }
    // The first window's content as the browser told it, null if unknown.
    QRect firstWindow() const { return placement.first; }
    // Set once, when the caller must run the browser again with the address as an
    // application window; the new target shows up here afterwards.
    bool rerunRequested() const { return rerun; }

    // Longer than any message the browser sends us (target infos, short probe results).
    static constexpr qsizetype maxMessage = 1 << 20;

private:
    QByteArray handle(const QJsonObject& message);
    // An event the browser sent on its own; returns what to send back.
    QByteArray handleEvent(const QString& method, const QJsonObject& params, bool ours);
    // The browser's reply to one of our commands.
    QByteArray handleReply(int id, const QJsonObject& result);
    QByteArray openedPopup(const QJsonObject& result);
    QByteArray attached(const QJsonObject& result);
    QByteArray openWindow(const QJsonArray& targets);
    QSize windowSize() const;
    QByteArray attach(const QString& targetId);
    QByteArray command(const QString& method, const QJsonObject& params = {},
                       const QString& session = {});
    QByteArray inPage(const QString& method, const QJsonObject& params = {}) {
        return command(method, params, sessionId);
    }

    State currentState = State::Discovering;
    QByteArray buffer;
    int lastSentCommandId = 0;
    // The ids of the commands whose replies move the conversation on; -1 until sent.
    struct AwaitedReplies {
        int attach = -1;       // to our page
        int probe = -1;        // the document's state
        int list = -1;         // the targets there before ours
        int parentAttach = -1; // to the window our popup opens from
        int popup = -1;        // window.open() in it
        int window = -1;       // the browser window of our page
        int first = -1;        // the browser window of the first page
    } awaited;
    QString pageTargetId;
    QString sessionId;
    QString parentSessionId;
    bool navigated = false;
    bool rerun = false;

    // Later pages only.
    bool later = false;
    QUrl url;
    PageWindow window = PageWindow::Plain;
    Placement placement;
    QStringList appTargets;
    QSet<QString> known;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browser_process.h"
#include "browser/devtools_session.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// How the loading of a page came out, as far as a wait for it saw.
enum class PageLoad {
    Loaded,   // the page has finished loading, or shows the browser's error page
    Closed,   // the user closed the window while it loaded; the browser lives on
    TimedOut, // the deadline passed with the window there; it stays open
    NoWindow, // the deadline passed and no window for the page turned up
    Ended,    // the browser ended or let go of the pipe before the page had loaded
    Garbled,  // the browser sent something that cannot be a message
};

// Drives a DevTools session with the browser at the other end of a pipe until the page
// has loaded, the window is gone or the deadline has passed, on the application's event
// loop: a notifier reads the pipe, a timer keeps the deadline. Everything else goes on
// meanwhile. Reports once, through `done`; afterwards it no longer reads the pipe, and the
// page is detached and the pipe left open.
class PageWait : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(PageLoad)>;
    // Runs the browser again with the address, when the session asks for that; false
    // from it counts as a browser that has ended.
    using Rerun = std::function<bool()>;

    PageWait(BrowserPipe* pipe, DevToolsSession* session, Rerun rerun, Done done,
             QObject* parent = nullptr);

    // Sends the first commands and waits at most `deadline`. May report before it returns.
    void start(std::chrono::milliseconds deadline);

private:
    void send(const QByteArray& bytes);
    void readPipe();
    void report();

    BrowserPipe* pipe;
    DevToolsSession* session;
    Rerun rerun;
    Done done;
    QSocketNotifier notifier;
    QTimer deadlineTimer;
    bool ended = false;
    bool reran = false;
};

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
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

// Drives a DevTools session with the browser at the other end of a pipe until the page
// has loaded, the window is gone or the deadline has passed, on the application's event
// loop: a notifier reads the pipe, a timer keeps the deadline. Everything else goes on
// meanwhile. Tells once, through finished(), the session's end state, and then goes by
// itself (deleteLater); afterwards it no longer reads the pipe, and the page is detached
// and the pipe left open.
class PageWait : public QObject {
    Q_OBJECT
public:
    // Runs the browser again with the address through `start`, when the session asks
    // for that. A run again that cannot be begun, or does not start, counts as a browser
    // that has ended; whether it started is told from the event loop, so the wait never
    // holds the loop up for it.
    using Rerun = std::function<Result<>(DetachedStart& start)>;

    PageWait(BrowserPipe* pipe, DevToolsSession* session, Rerun rerun, QObject* parent = nullptr);

    // Sends the first commands and waits at most `deadline`. May tell before it returns.
    void start(std::chrono::milliseconds deadline);

signals:
    void finished(DevToolsSession::State fate);

private:
    void send(const QByteArray& bytes);
    void readPipe();
    void report();
    void rerunReported();

    BrowserPipe* pipe;
    DevToolsSession* session;
    Rerun rerun;
    DetachedStart rerunStart;
    std::optional<QSocketNotifier> rerunWatch;
    QSocketNotifier notifier;
    QTimer deadlineTimer;
    bool browserGone = false;
    bool reran = false;
    bool told = false;
};

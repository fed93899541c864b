// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browser_finder.h"
#include "common/fd.h"
#include "common/page_reply.h"
#include "common/result.h"

#include <QByteArrayList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

class QSocketNotifier;
class QUrl;

// Handing a page to a browser we do not drive: a Firefox-family one started for a window
// of its own, or the desktop's opener (xdg-open), which passes it to the default browser.
// There is no placement and no waiting for the page, but a failure to hand it over is
// reported all the same.

// The desktop's opener, started as our child so that its exit status can be read, with a
// pidfd that becomes readable once it has ended. Where the kernel gives no pidfd (before
// Linux 5.3, or a seccomp filter refusing pidfd_open) `pidfd` stays closed, and only
// asking (openerStatus) tells whether it has ended.
struct OpenerProcess {
    int pid = 0;
    Fd pidfd{};
};

// Starts `program` with `args` and `environment` like the browser (its own session, stdin
// and output on /dev/null), but as our child. Fails with the reason when it could not be
// started.
Result<> startOpener(const QString& program, const QByteArrayList& args,
                     const QByteArrayList& environment, OpenerProcess* opener);

// Its wait status once it has ended, which reaps it and closes `pidfd`; nothing while it
// runs; the reason when it cannot be asked after. Never waits.
Result<std::optional<int>> openerStatus(OpenerProcess* opener);

// Whether the opener handed the page over, from its wait status (as waitpid gives it);
// when it did not, why, in German.
Result<> handOverResult(int openerWaitStatus);

// Waits on the event loop until the opener has ended, at most `deadline`, and tells its
// status once. One still running then, or when this wait goes, is left running and reaped
// whenever it ends (OpenerReaper).
class OpenerWait : public QObject {
    Q_OBJECT
public:
    OpenerWait(OpenerProcess opener, std::chrono::milliseconds deadline, QObject* parent = nullptr);
    ~OpenerWait() override;

signals:
    // Its wait status; nothing when it still ran at the deadline; the reason when it could
    // not be asked after.
    void told(const Result<std::optional<int>>& status);

private:
    void check();
    void reapWhenEnded();
    void tell(const Result<std::optional<int>>& status);

    OpenerProcess opener;
    QPointer<QSocketNotifier> endNotifier;
    QTimer poll;
    QTimer deadlineTimer;
    bool toldAlready = false;
};

// Reaps an opener left running once it ends, on the event loop: woken by its pidfd, or
// asking now and then where there is none. Goes by itself once the opener is reaped. A
// desktop without an opener of its own has xdg-open run the browser itself, which then
// lives as long as the browser: it must not linger as our zombie afterwards.
class OpenerReaper : public QObject {
    Q_OBJECT
public:
    // A child of the application, so that it outlives the wait that made it.
    static void reapWhenEnded(OpenerProcess opener);

private:
    explicit OpenerReaper(OpenerProcess opener);
    void check();

    // Before the notifier: the notifier must let go of the descriptor before it closes.
    OpenerProcess opener;
    QSocketNotifier* endNotifier = nullptr;
    QTimer poll;
};

// One page handed over to the program of a NewWindow or Desktop choice. Reports once,
// through finished(), and goes by itself afterwards; an opener still running then is
// reaped whenever it ends.
class HandOver : public QObject {
    Q_OBJECT
public:
    explicit HandOver(QObject* parent = nullptr) : QObject(parent) {}

    // May report before it returns. `deadline` bounds the wait for the desktop's opener:
    // still running after it, the opener is showing the page.
    void start(const BrowserChoice& choice, const QUrl& url, const QByteArrayList& environment,
               std::chrono::milliseconds deadline);

signals:
    void finished(const PageOutcome& outcome);

private:
    void report(const PageOutcome& outcome);
};

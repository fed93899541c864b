// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/fd.h"
#include "common/result.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

// Our ends of the DevTools pipe to a browser we started: commands go to its fd 3, replies
// come from its fd 4. Both are close-on-exec and non-blocking. Closed when this goes; the
// browser keeps its own copies, so letting go of ours never ends it.
class BrowserPipe {
public:
    BrowserPipe() = default;
    ~BrowserPipe() { close(); }
    BrowserPipe(const BrowserPipe&) = delete;
    BrowserPipe& operator=(const BrowserPipe&) = delete;

    // Starts `program` with `args` and `environment` as a browser that outlives us: in a
    // session of its own, not our child (nothing to reap later), stdin and output on
    // /dev/null. It also holds copies of our ends as fds 5 and 6, so closing ours never
    // looks like end-of-file to it; otherwise it would quit as soon as we let go. Fails
    // with the reason when it could not be started with its pipe, and then holds none.
    // Returns before the browser runs, without waiting for another process: whether it
    // started, started() tells. A pipe held before is closed first.
    Result<> start(const QString& program, const QByteArrayList& args,
                   const QByteArrayList& environment);

    // Whether the browser started, and if not why: at once once startReport() is readable
    // (or the browser has let go of the pipe), otherwise after waiting for the report.
    // Asked again, gives the same answer.
    Result<> started();
    // Readable once the start's report is there; -1 when none is awaited.
    int startReport() const { return starting.get(); }
    // The browser's pid, which also names the process group it leads; 0 until its start
    // is known to have succeeded.
    int processGroup() const { return group; }

    bool isOpen() const { return fromBrowser.isOpen(); }
    // Readable when the browser has sent something, or has let go of the pipe.
    int replies() const { return fromBrowser.get(); }
    // What the browser has sent and we have not read yet, empty when nothing is there;
    // nothing once it has let go of the pipe or the pipe cannot be read. Never waits.
    std::optional<QByteArray> read();
    // Writes all of `bytes`, and says whether it could: a browser that is gone or does not
    // read is all there is to tell. Never raises SIGPIPE.
    bool write(const QByteArray& bytes);
    // True once the browser and all its helpers have let go of the pipe (hung up): it has
    // ended.
    bool hungUp() const;
    // Ends the browser and its helpers at once. Only for one that never showed a page of
    // its own or stopped making sense: it has nothing of the user's.
    void endBrowser();
    void close();

private:
    Fd toBrowser;
    Fd fromBrowser;
    int group = 0;
    // While the start is under way: the process that starts the browser, and our end of
    // the pipe through which it reports; readable once it has.
    int middle = 0;
    Fd starting;
    QString startFailure;
};

// Our environment as it stands, "NAME=value" each: what a program we start gets unless
// told otherwise.
QByteArrayList currentEnvironment();

// A program started detached like the browser, without a pipe, whose start is told from
// the event loop: startReport() turns readable once it is known, and started() then tells
// at once. The start is reaped when this goes, waited for if need be.
class DetachedStart {
public:
    DetachedStart() = default;
    ~DetachedStart() { (void)started(); }
    DetachedStart(const DetachedStart&) = delete;
    DetachedStart& operator=(const DetachedStart&) = delete;

    // Starts `program` with `args` and `environment`, and returns before it runs; fails
    // with the reason when it cannot even be begun.
    Result<> start(const QString& program, const QByteArrayList& args,
                   const QByteArrayList& environment);
    // Readable once the start's report is there; -1 when none is awaited.
    int startReport() const { return report.get(); }
    // Whether the program started, and if not why; waits for the report if it has not
    // come yet. A start never begun has not started.
    Result<> started();

private:
    pid_t middle = 0;
    Fd report;
    std::optional<Result<>> outcome;
};

// Starts `program` with `args` and `environment` detached like the browser, without a
// pipe; waits only until it runs.
Result<> runDetached(const QString& program, const QByteArrayList& args,
                     const QByteArrayList& environment);

// Starts `program` with `args` and `environment` like the browser (its own session, stdin
// and output on /dev/null), but as our child, which the caller reaps. Its pid, or why it
// could not be started.
Result<int> startChild(const QString& program, const QByteArrayList& args,
                       const QByteArrayList& environment);

// What the user reads when the browser `program` could not be started, and `reason` why.
Failure cannotStart(const QString& program, const QString& reason);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/fd.h"
#include "common/result.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

// Our ends of the DevTools pipe: commands go to the browser's fd 3, replies come from its
// fd 4. Both are close-on-exec and non-blocking.
struct BrowserPipe {
    int toBrowser = -1;
    int fromBrowser = -1;
    // The browser's pid, which also names the process group it leads; 0 until its start
    // is known to have succeeded (browserStarted).
    int processGroup = 0;
    // While the start is under way: the process that starts the browser, and our end of
    // the pipe through which it reports; readable once it has.
    int middle = 0;
    int starting = -1;
    QString startFailure;
};

// Our environment as it stands, "NAME=value" each: what a program we start gets unless
// told otherwise.
QByteArrayList currentEnvironment();

// Starts `program` with `args` and `environment` as a browser that outlives us: in a
// session of its own, not our child (nothing to reap later), stdin and output on
// /dev/null. It also holds copies of our ends as fds 5 and 6, so closing ours never looks
// like end-of-file to it; otherwise it would quit as soon as we let go. Fails with the
// reason when it could not be started with its pipe. Returns before the browser runs,
// without waiting for another process: whether it started, browserStarted() tells.
Result<> startBrowser(const QString& program, const QByteArrayList& args,
                      const QByteArrayList& environment, BrowserPipe* pipe);

// Whether the browser of `pipe` started, and if not why: at once once `pipe.starting`
// is readable (or the browser has let go of the pipe), otherwise after waiting for the
// report. Sets `processGroup`; asked again, gives the same answer.
Result<> browserStarted(BrowserPipe* pipe);

// Writes all of `bytes`; false when the browser is gone or does not read. Never raises
// SIGPIPE.
bool writeToBrowser(const BrowserPipe& pipe, const QByteArray& bytes);

void closeBrowserPipe(BrowserPipe* pipe);

// True once the browser and all its helpers have let go of the pipe: it has ended.
bool browserPipeEnded(const BrowserPipe& pipe);

// Ends the browser and its helpers at once. Only for one that never showed a page of its
// own or stopped making sense: it has nothing of the user's.
void endBrowser(const BrowserPipe& pipe);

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

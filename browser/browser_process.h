#pragma once

#include <QString>
#include <QStringList>

// Our ends of the DevTools pipe: commands go to the browser's fd 3, replies come from its
// fd 4. Both are close-on-exec and non-blocking.
struct BrowserPipe {
    int toBrowser = -1;
    int fromBrowser = -1;
};

// Starts `program` with `args` as a browser that outlives us: in a session of its own, not
// our child (nothing to reap later), stdin and output on /dev/null. It also holds copies of
// our ends as fds 5 and 6, so closing ours never looks like end-of-file to it; otherwise it
// would quit as soon as we let go. Returns 0, or the errno of why it could not start.
int startBrowser(const QString& program, const QStringList& args, BrowserPipe* pipe);

// Writes all of `bytes`; false when the browser is gone or does not read. Never raises
// SIGPIPE.
bool writeToBrowser(const BrowserPipe& pipe, const QByteArray& bytes);

void closeBrowserPipe(BrowserPipe* pipe);

#pragma once

#include "browser/browser_finder.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QUrl>

// The command lines that start a browser or hand it a page.

// The arguments for a new, independent browser instance that shows `url` at the top-left
// corner of the screen and takes DevTools commands over a pipe. A command line is bytes:
// the profile folder may be named in another encoding. Without `bars` it is an
// application window: no toolbar, no address bar. With `xServer` (the session has one,
// Xwayland in a Wayland session) the browser is its client: a Wayland compositor places
// new windows where it likes, an X window manager where the window asks. Without one
// it is a Wayland client, unplaced. The URL comes last.
QByteArrayList browserArguments(const QByteArray& profileDir, const QUrl& url, bool bars,
                                bool asRoot, bool xServer);

// The arguments that hand `url` to the browser already running on `profileDir`, to show it
// in an application window; the process started with them ends at once.
QByteArrayList handOffArguments(const QByteArray& profileDir, const QUrl& url, bool asRoot);

// The arguments that hand `url` to the program of a NewWindow or Desktop choice.
QByteArrayList handOverArguments(BrowserChoice::Way way, const QUrl& url);

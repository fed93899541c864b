// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browser/browser_finder.h"
#include "common/page_window.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSize>
#include <QUrl>

// The command lines that start a browser, run it again with a page, or hand a page over
// to the desktop's browser.

// The help page's width with its margins (597 + 2 × 8) and a scroll bar (15): the widest
// a first browser window needs to be.
inline constexpr int helpPageWidth = 613 + 15;

// The arguments for a new, independent browser instance that shows `url` at the top-left
// corner of the screen and takes DevTools commands over a pipe. A command line is bytes:
// the profile folder may be named in another encoding. A Plain window is an application
// window: no toolbar, no address bar. With `xServer` (the session has one, Xwayland in a
// Wayland session) the browser is its client: a Wayland compositor places new windows
// where it likes, an X window manager where the window asks. Without one it is a Wayland
// client, unplaced. The window takes five sixths of `screen`, the screen's size less its
// panels, in each direction, but no more than helpPageWidth across; or the browser's own
// size when `screen` is empty. The URL comes last. Without a URL the browser starts with
// no window, and every window it opens later gets the same place and size.
QByteArrayList browserArguments(const QByteArray& profileDir, const QUrl& url, PageWindow window,
                                bool asRoot, bool xServer, QSize screen);

// The arguments that run the browser again with `url`: the one already running on
// `profileDir` takes it over and shows it in an application window, and the process
// started with them ends at once. `xServer` as for the browser it goes to: the process
// must reach the same display before it finds that browser.
QByteArrayList rerunArguments(const QByteArray& profileDir, const QUrl& url, bool asRoot,
                              bool xServer);

// The arguments that hand `url` to the program of a NewWindow or Desktop choice.
QByteArrayList handOverArguments(BrowserChoice::Way way, const QUrl& url);

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/browser_arguments.h"

#include <algorithm>

namespace {

// Asked for on every start, a run again included: the browser's own default is X11
// whatever the session is, and without an X server it would end before it even looks
// for the browser running on its profile.
QByteArray platform(bool xServer) {
    return xServer ? "--ozone-platform=x11" : "--ozone-platform=wayland";
}

} // namespace

QByteArrayList browserArguments(const QByteArray& profileDir, const QUrl& url, PageWindow window,
                                bool asRoot, bool xServer, QSize screen) {
    QByteArrayList args{
        "--user-data-dir=" + profileDir, "--remote-debugging-pipe",
        "--window-position=0,0",         "--no-first-run",
        "--no-default-browser-check",    "--disable-background-networking",
        "--disable-component-update",    "--disable-sync",
        "--disable-default-apps",        "--password-store=basic",
    };
    // The browser's own size for a first window is about as tall as the screen, and
    // compositors maximise such a window as it appears (mutter fully when it covers four
    // fifths of the screen, KWin in each direction it fills), hiding the calculator. Five
    // sixths stays clear of both with the title bar added, down to 600 pixels high. No
    // wider than the help page needs, so that on a wide screen the calculator, which KWin
    // puts in the middle, stays in sight beside it. The browser gives every later window
    // of the run this size too.
    if (QSize size = screen * 5 / 6; !size.isEmpty()) {
        size.setWidth(std::min(size.width(), helpPageWidth));
        args << "--window-size=" + QByteArray::number(size.width()) + ',' +
                    QByteArray::number(size.height());
    }
    // The browser refuses to start as root with its sandbox on.
    if (asRoot)
        args << "--no-sandbox";
    args << platform(xServer);
    // Started ahead of its first page: no window at all until one is asked for over the
    // pipe or by a run again. Unlike --no-startup-window, which together with the pipe
    // keeps the browser running after its last window has closed, this leaves the browser
    // to end with its windows as one started with a page does.
    if (url.isEmpty())
        return args << "--silent-launch";
    const QByteArray address = url.toEncoded(QUrl::FullyEncoded);
    if (window == PageWindow::WithBars)
        args << "--new-window" << address;
    else
        args << "--app=" + address;
    return args;
}

QByteArrayList rerunArguments(const QByteArray& profileDir, const QUrl& url, bool asRoot,
                              bool xServer) {
    QByteArrayList args{"--user-data-dir=" + profileDir};
    if (asRoot)
        args << "--no-sandbox";
    args << platform(xServer) << "--app=" + url.toEncoded(QUrl::FullyEncoded);
    return args;
}

QByteArrayList handOverArguments(BrowserChoice::Way way, const QUrl& url) {
    const QByteArray address = url.toEncoded(QUrl::FullyEncoded);
    if (way == BrowserChoice::Way::NewWindow)
        return {"--new-window", address};
    return {address};
}

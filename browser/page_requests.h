// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/page_reply.h"
#include "common/page_window.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

// One page at a time. Loading a page takes a while, and a page asked for meanwhile (a
// second press of "Hilfe", a contact line of the information window) would start a
// second conversation with the browser on the same pipe. Instead it waits its turn and is
// served once the page before it is done: every request is one the user made, and the
// pages open in the order asked for.
class PageRequests {
public:
    struct Request {
        QString target;
        PageWindow window = PageWindow::Plain;
        // Told how the page came out; gone when nobody waits for it any more.
        QPointer<PageReply> reply;
    };
    // Begins serving `request`; the server calls finished() when it is done, right away
    // or later from the event loop.
    using Serve = std::function<void(const Request&)>;

    explicit PageRequests(Serve serve) : serve(std::move(serve)) {}

    // Serves `request` now when nothing is being served, otherwise after the requests
    // before it.
    void request(Request request);
    // The request being served is done: the next one waiting is served.
    void finished();
    // Those not yet begun are dropped, their replies with them: nobody is told about them.
    void dropWaiting();
    // Whether a request is being served.
    bool isServing() const { return serving; }

private:
    void serveWaiting();

    Serve serve;
    bool serving = false;
    // Set while serveWaiting() runs, so that a request finished within its serve() is
    // followed by the next in that same loop rather than one level deeper.
    bool looping = false;
    QList<Request> waiting;
};

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/page_requests.h"

#include <utility>

// Serves page requests one at a time in the order asked: request() queues one and finished() frees
// the slot, and both drain the queue through serveWaiting().
void PageRequests::request(Request request) {
    waiting.append(std::move(request));
    serveWaiting();
}

void PageRequests::finished() {
    serving = false;
    serveWaiting();
}

void PageRequests::serveWaiting() {
    // A finish within serve() returns here, and the outer loop serves the next request.
    if (looping)
        return;
    looping = true;
    while (!serving && !waiting.isEmpty()) {
        serving = true;
        serve(waiting.takeFirst());
    }
    looping = false;
}

void PageRequests::dropWaiting() {
    for (const Request& dropped : std::as_const(waiting))
        delete dropped.reply.data();
    waiting.clear();
}

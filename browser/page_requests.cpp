// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/page_requests.h"

void PageRequests::request(Request request) {
    waiting.append(std::move(request));
    serveWaiting();
}

void PageRequests::finished() {
    serving = false;
    serveWaiting();
}

void PageRequests::serveWaiting() {
    if (looping)
        return;
    looping = true;
    while (!serving && !waiting.isEmpty()) {
        serving = true;
        serve(waiting.takeFirst());
    }
    looping = false;
}

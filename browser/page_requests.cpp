#include "browser/page_requests.h"

void PageRequests::request(const Request& request) {
    waiting.append(request);
    if (serving)
        return;
    // Left set by a request whose page ends the program through the fatal-error path:
    // what arrives while its message is up is never served.
    serving = true;
    while (!waiting.isEmpty())
        serve(waiting.takeFirst());
    serving = false;
}

#pragma once

#include <QList>
#include <QString>

#include <functional>

// One page at a time. Opening a page waits in a local event loop, and what that loop still
// runs (queued calls, timers, a screen reader's actions over D-Bus) may ask for another
// page. Served right there, it would start a second conversation with the browser inside
// the first, on the same pipe. Instead it waits its turn and is served once the page before
// it is done, as a click that arrives while a page loads is: every request is one the user
// made, and the pages open in the order asked for.
class PageRequests {
public:
    struct Request {
        QString target;
        bool bars = false;
    };
    using Serve = std::function<void(const Request&)>;

    explicit PageRequests(Serve serve) : serve(std::move(serve)) {}

    // Serves `request`, then whatever arrived meanwhile, in order, and returns. Called
    // while a request is being served, it only queues `request` and returns at once.
    void request(const Request& request);

private:
    Serve serve;
    bool serving = false;
    QList<Request> waiting;
};

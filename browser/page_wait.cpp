// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/page_wait.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

PageWait::PageWait(const BrowserPipe& pipe, DevToolsSession* session, Rerun rerun, Done done,
                   QObject* parent)
    : QObject(parent), pipe(pipe), session(session), rerun(std::move(rerun)), done(std::move(done)),
      notifier(pipe.fromBrowser, QSocketNotifier::Read) {
    notifier.setEnabled(false);
    connect(&notifier, &QSocketNotifier::activated, this, &PageWait::readPipe);
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    connect(&deadlineTimer, &QTimer::timeout, this, &PageWait::report);
}

void PageWait::start(std::chrono::milliseconds deadline) {
    send(session->start());
    if (ended || session->isOver()) {
        report();
        return;
    }
    notifier.setEnabled(true);
    deadlineTimer.start(deadline);
}

void PageWait::send(const QByteArray& bytes) {
    if (!bytes.isEmpty() && !writeToBrowser(pipe, bytes))
        ended = true;
    if (!ended && !reran && session->rerunRequested()) {
        reran = true;
        ended = !rerun || !rerun();
    }
}

void PageWait::readPipe() {
    char chunk[16384];
    while (!ended && !session->isOver()) {
        const ssize_t n = ::read(pipe.fromBrowser, chunk, sizeof chunk);
        if (n > 0) {
            send(session->feed(QByteArray(chunk, n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno != EAGAIN)
            ended = true;
        break;
    }
    if (ended || session->isOver())
        report();
}

void PageWait::report() {
    notifier.setEnabled(false);
    deadlineTimer.stop();
    if (!done)
        return;
    PageLoad result;
    if (session->state() == DevToolsSession::State::Broken) {
        result = PageLoad::Garbled;
    } else if (ended && !session->isOver()) {
        result = PageLoad::Ended;
    } else {
        if (!ended)
            writeToBrowser(pipe, session->finish());
        if (session->state() == DevToolsSession::State::Loaded)
            result = PageLoad::Loaded;
        else if (session->state() == DevToolsSession::State::Closed)
            result = PageLoad::Closed;
        else
            result = session->sawPage() ? PageLoad::TimedOut : PageLoad::NoWindow;
    }
    // Told last: the one told may delete this wait.
    std::exchange(done, {})(result);
}

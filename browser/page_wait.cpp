// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/page_wait.h"

#include <QCoreApplication>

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

namespace {

// Lives as long as the program it waits for: a desktop without an opener of its own has
// xdg-open run the browser itself, which then lives as long as the browser. Reaped when
// it ends, so that it never lingers as our zombie.
class HandOverWatch : public QObject {
public:
    HandOverWatch(HandOver handOver, std::chrono::milliseconds deadline, HandOverDone done)
        : QObject(QCoreApplication::instance()), handOver(std::move(handOver)),
          done(std::move(done)) {
        deadlineTimer.setSingleShot(true);
        connect(&deadlineTimer, &QTimer::timeout, this, [this] {
            tell(std::optional<int>());
            // Nobody waits for the answer any more, only for the zombie to go.
            poll.setInterval(askLate);
        });
        if (this->handOver.ended.isOpen()) {
            ended = new QSocketNotifier(this->handOver.ended.get(), QSocketNotifier::Read, this);
            connect(ended, &QSocketNotifier::activated, this, &HandOverWatch::check);
        } else {
            // Without a pidfd nothing wakes us when it ends, so we ask now and then.
            connect(&poll, &QTimer::timeout, this, &HandOverWatch::check);
            poll.start(askEarly);
        }
        deadlineTimer.start(deadline);
    }

private:
    static constexpr std::chrono::milliseconds askEarly{50};
    static constexpr std::chrono::milliseconds askLate{1000};

    void check() {
        // The pidfd is closed once it has been reaped, and must not be watched then.
        if (ended)
            ended->setEnabled(false);
        const Result<std::optional<int>> status = handOverStatus(&handOver);
        if (status && !*status) {
            if (ended)
                ended->setEnabled(true);
            return;
        }
        poll.stop();
        deadlineTimer.stop();
        tell(status);
        deleteLater();
    }

    void tell(const Result<std::optional<int>>& status) {
        if (done)
            std::exchange(done, {})(status);
    }

    HandOver handOver;
    HandOverDone done;
    QSocketNotifier* ended = nullptr;
    QTimer poll;
    QTimer deadlineTimer;
};

} // namespace

void waitForHandOver(HandOver handOver, std::chrono::milliseconds deadline, HandOverDone done) {
    new HandOverWatch(std::move(handOver), deadline, std::move(done));
}

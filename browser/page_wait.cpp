// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/page_wait.h"

#include <utility>

PageWait::PageWait(BrowserPipe* pipe, DevToolsSession* session, Rerun rerun, Done done,
                   QObject* parent)
    : QObject(parent), pipe(pipe), session(session), rerun(std::move(rerun)), done(std::move(done)),
      notifier(pipe->replies(), QSocketNotifier::Read) {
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
    if (!bytes.isEmpty() && !pipe->write(bytes))
        ended = true;
    if (!ended && !reran && session->rerunRequested()) {
        reran = true;
        ended = !rerun || !rerun();
    }
}

void PageWait::readPipe() {
    while (!ended && !session->isOver()) {
        const std::optional<QByteArray> chunk = pipe->read();
        if (!chunk)
            ended = true;
        else if (chunk->isEmpty())
            break;
        else
            send(session->feed(*chunk));
    }
    if (ended || session->isOver())
        report();
}

void PageWait::report() {
    notifier.setEnabled(false);
    deadlineTimer.stop();
    if (!done)
        return;
    if (ended) {
        session->browserEnded();
    } else if (session->state() != DevToolsSession::State::Broken) {
        pipe->write(session->finish());
        session->deadlinePassed();
    }
    // Told last: the one told may delete this wait.
    std::exchange(done, {})(session->state());
}

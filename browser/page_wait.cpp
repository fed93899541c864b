// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/page_wait.h"

#include <utility>

PageWait::PageWait(BrowserPipe* pipe, DevToolsSession* session, Rerun rerun, QObject* parent)
    : QObject(parent), pipe(pipe), session(session), rerun(std::move(rerun)),
      notifier(pipe->replies(), QSocketNotifier::Read) {
    // Stays off until start() has sent the session's first commands and found the session still
    // open.
    notifier.setEnabled(false);
    connect(&notifier, &QSocketNotifier::activated, this, &PageWait::readPipe);
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    connect(&deadlineTimer, &QTimer::timeout, this, &PageWait::report);
}

void PageWait::start(std::chrono::milliseconds deadline) {
    send(session->start());
    // A failed write or a session already over ends the wait at once, so finished() can be emitted
    // before start() returns.
    if (browserGone || session->isOver()) {
        report();
        return;
    }
    notifier.setEnabled(true);
    deadlineTimer.start(deadline);
}

void PageWait::send(const QByteArray& bytes) {
    if (!bytes.isEmpty() && !pipe->write(bytes))
        browserGone = true;
    // The rerun is tried at most once per wait; a missing callback, or one that fails to begin,
    // counts as the browser gone.
    if (!browserGone && !reran && session->rerunRequested()) {
        reran = true;
        browserGone = !rerun || !rerun(rerunStart);
        if (!browserGone) {
            // Whether the rerun started arrives later on its report descriptor, and
            // rerunReported() reads it from the event loop.
            rerunWatch.emplace(rerunStart.startReport(), QSocketNotifier::Read);
            connect(&*rerunWatch, &QSocketNotifier::activated, this, &PageWait::rerunReported);
        }
    }
}

void PageWait::rerunReported() {
    if (rerunWatch)
        rerunWatch->setEnabled(false);
    // Only a rerun that did not start ends the wait; one that started leaves it running.
    if (!rerunStart.started()) {
        browserGone = true;
        report();
    }
}

void PageWait::readPipe() {
    // Drains what is readable now: an empty chunk means nothing more until the next notification,
    // a missing one that the pipe closed.
    while (!browserGone && !session->isOver()) {
        const std::optional<QByteArray> chunk = pipe->read();
        if (!chunk)
            browserGone = true;
        else if (chunk->isEmpty())
            break;
        else
            send(session->feed(*chunk));
    }
    if (browserGone || session->isOver())
        report();
}

void PageWait::report() {
    notifier.setEnabled(false);
    deadlineTimer.stop();
    // The deadline, the pipe's end and the session's end may each reach here; only the first call
    // tells.
    if (std::exchange(told, true))
        return;
    if (browserGone) {
        session->browserEnded();
    } else if (session->state() != DevToolsSession::State::Broken) {
        pipe->write(session->finish());
        session->deadlinePassed();
    }
    // Queued before the emit, so the object lives on through the slots that finished() runs.
    deleteLater();
    emit finished(session->state());
}

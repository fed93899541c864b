#include "browser/page_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

PageLoad waitForPage(const BrowserPipe& pipe, DevToolsSession* session,
                     std::chrono::milliseconds deadline, const std::function<bool()>& handOff) {
    bool ended = false;
    bool handedOff = false;
    auto send = [&](const QByteArray& bytes) {
        if (!bytes.isEmpty() && !writeToBrowser(pipe, bytes))
            ended = true;
        if (!ended && !handedOff && session->handOffRequested()) {
            handedOff = true;
            ended = !handOff || !handOff();
        }
    };
    send(session->start());

    QEventLoop loop;
    QSocketNotifier notifier(pipe.fromBrowser, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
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
            loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (!ended && !session->isOver()) {
        timer.start(deadline);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    notifier.setEnabled(false);

    switch (session->state()) {
    case DevToolsSession::State::Loaded:
    case DevToolsSession::State::Closed:
        break;
    case DevToolsSession::State::Broken:
        return PageLoad::Garbled;
    default:
        if (ended)
            return PageLoad::Ended;
    }
    if (!ended)
        writeToBrowser(pipe, session->finish());
    if (session->state() == DevToolsSession::State::Loaded)
        return PageLoad::Loaded;
    if (session->state() == DevToolsSession::State::Closed)
        return PageLoad::Closed;
    return session->sawPage() ? PageLoad::TimedOut : PageLoad::NoWindow;
}

std::optional<int> waitForHandOver(HandOver handOver, std::chrono::milliseconds deadline) {
    QEventLoop loop;
    auto* ended = new QSocketNotifier(handOver.ended, QSocketNotifier::Read);
    QObject::connect(ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(deadline);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    ::pollfd done{handOver.ended, POLLIN, 0};
    if (::poll(&done, 1, 0) > 0) {
        delete ended;
        return handOverStatus(&handOver);
    }
    // Still running: a desktop without an opener of its own has xdg-open run the browser
    // itself, which then lives as long as the browser. Reaped when it ends, so that it
    // never lingers as our zombie.
    ended->setParent(QCoreApplication::instance());
    QObject::connect(ended, &QSocketNotifier::activated, ended, [ended, handOver]() mutable {
        ended->setEnabled(false);
        handOverStatus(&handOver);
        ended->deleteLater();
    });
    return std::nullopt;
}

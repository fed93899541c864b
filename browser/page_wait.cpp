#include "browser/page_wait.h"

#include "browser/devtools_session.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <unistd.h>

PageWait waitForPage(BrowserPipe* pipe, std::chrono::milliseconds deadline) {
    DevToolsSession session;
    bool ended = !writeToBrowser(*pipe, session.start());

    QEventLoop loop;
    QSocketNotifier notifier(pipe->fromBrowser, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        char chunk[16384];
        for (;;) {
            const ssize_t n = ::read(pipe->fromBrowser, chunk, sizeof chunk);
            if (n > 0) {
                const QByteArray reply = session.feed(QByteArray(chunk, n));
                if (!reply.isEmpty() && !writeToBrowser(*pipe, reply))
                    ended = true;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || errno != EAGAIN)
                ended = true;
            break;
        }
        if (ended || session.isOver())
            loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (!ended) {
        timer.start(deadline);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    notifier.setEnabled(false);

    if (!ended)
        writeToBrowser(*pipe, session.finish());
    closeBrowserPipe(pipe);

    if (session.state() == DevToolsSession::State::Loaded)
        return PageWait::Loaded;
    if (session.state() == DevToolsSession::State::Closed)
        return PageWait::Closed;
    if (ended)
        return session.sawPage() ? PageWait::Closed : PageWait::NoPage;
    return PageWait::TimedOut;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/hand_over.h"

#include "browser/browser_arguments.h"
#include "browser/browser_process.h"

#include <QSocketNotifier>
#include <QUrl>

#include <cerrno>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

Result<> startOpener(const QString& program, const QByteArrayList& args,
                     const QByteArrayList& environment, OpenerProcess* opener) {
    const Result<int> pid = startChild(program, args, environment);
    if (!pid)
        return Failure{pid.reason()};
    // Our child is not reaped until we wait for it, so its pid cannot have been reused.
    // The pidfd is close-on-exec. Without one (an older kernel, a seccomp filter) the
    // opener runs all the same, and the wait asks after it instead.
    // Through syscall(): glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage
    // (fixed in 2.37), so a C++ program cannot link it.
    opener->pid = *pid;
    opener->ended = Fd(int(::syscall(SYS_pidfd_open, *pid, 0)));
    return {};
}

Result<std::optional<int>> openerStatus(OpenerProcess* opener) {
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(opener->pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (reaped == 0)
        return std::optional<int>();
    const int error = errno;
    *opener = {};
    if (reaped < 0)
        return Failure{QStringLiteral("Sein Ende lässt sich nicht abwarten (%1).")
                           .arg(qt_error_string(error))};
    return std::optional<int>(status);
}

Result<> handOverResult(int openerWaitStatus) {
    if (WIFSIGNALED(openerWaitStatus))
        return Failure{QStringLiteral("xdg-open wurde durch das Signal %1 beendet.")
                           .arg(WTERMSIG(openerWaitStatus))};
    // The exit statuses xdg-open documents.
    switch (const int status = WEXITSTATUS(openerWaitStatus)) {
    case 0:
        return {};
    case 1:
        return Failure{QStringLiteral("xdg-open meldet einen fehlerhaften Aufruf (Status 1).")};
    case 2:
        return Failure{QStringLiteral("xdg-open findet die Datei der Seite nicht (Status 2).")};
    case 3:
        return Failure{QStringLiteral("xdg-open findet kein Programm, das die Seite öffnen kann "
                                      "(Status 3).")};
    case 4:
        return Failure{
            QStringLiteral("xdg-open meldet, dass das Öffnen gescheitert ist (Status 4).")};
    default:
        return Failure{QStringLiteral("xdg-open hat mit dem Status %1 geendet.").arg(status)};
    }
}

namespace {

// Without a pidfd nothing wakes us when the opener ends, so we ask this often.
constexpr std::chrono::milliseconds askAgain{50};

} // namespace

OpenerWait::OpenerWait(OpenerProcess opener, std::chrono::milliseconds deadline, QObject* parent)
    : QObject(parent), opener(std::move(opener)) {
    deadlineTimer.setSingleShot(true);
    connect(&deadlineTimer, &QTimer::timeout, this, [this] {
        poll.stop();
        reapWhenEnded();
        tell(std::optional<int>());
    });
    if (this->opener.ended.isOpen()) {
        endNotifier = new QSocketNotifier(this->opener.ended.get(), QSocketNotifier::Read, this);
        connect(endNotifier, &QSocketNotifier::activated, this, &OpenerWait::check);
    } else {
        connect(&poll, &QTimer::timeout, this, &OpenerWait::check);
        poll.start(askAgain);
    }
    deadlineTimer.start(deadline);
}

OpenerWait::~OpenerWait() {
    reapWhenEnded();
}

void OpenerWait::reapWhenEnded() {
    delete endNotifier.data();
    if (opener.pid <= 0)
        return;
    // A desktop without an opener of its own has xdg-open run the browser itself, which
    // then lives as long as the browser: it must not linger as our zombie afterwards. A
    // thread that does nothing but wait for it needs neither this wait nor the event loop.
    const int pid = std::exchange(opener, {}).pid;
    try {
        std::thread([pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& error) {
        // Out of threads: it stays a zombie until we end, which harms nothing else.
        qWarning("The opener %d is left unreaped: %s", pid, error.what());
    }
}

void OpenerWait::check() {
    // The pidfd is closed once the opener has been reaped, and must not be watched then.
    if (endNotifier)
        endNotifier->setEnabled(false);
    const Result<std::optional<int>> status = openerStatus(&opener);
    if (status && !*status) {
        if (endNotifier)
            endNotifier->setEnabled(true);
        return;
    }
    delete endNotifier.data();
    poll.stop();
    deadlineTimer.stop();
    tell(status);
}

void OpenerWait::tell(const Result<std::optional<int>>& status) {
    if (!std::exchange(toldAlready, true))
        emit told(status);
}

void HandOver::start(const BrowserChoice& choice, const QUrl& url,
                     const QByteArrayList& environment, std::chrono::milliseconds deadline) {
    const QByteArrayList args = handOverArguments(choice.way, url);
    if (choice.way == BrowserChoice::Way::NewWindow) {
        const Result<> started = runDetached(choice.program, args, environment);
        report(started ? PageOutcome(PageShown::HandedOver)
                       : PageOutcome(cannotStart(choice.program, started.reason())));
        return;
    }
    const QString noBrowser =
        QStringLiteral("Es konnte kein Browser geöffnet werden: Es ist kein Browser der "
                       "Chromium-Familie installiert, und der Standardbrowser des Desktops "
                       "lässt sich nicht über xdg-open öffnen. ");
    if (choice.program.isEmpty()) {
        report(Failure{noBrowser + QStringLiteral("xdg-open ist nicht installiert.")});
        return;
    }
    OpenerProcess opener;
    if (const Result<> started = startOpener(choice.program, args, environment, &opener);
        !started) {
        report(
            Failure{noBrowser +
                    QStringLiteral("xdg-open lässt sich nicht starten: %1").arg(started.reason())});
        return;
    }
    auto* wait = new OpenerWait(std::move(opener), deadline, this);
    connect(wait, &OpenerWait::told, this,
            [this, noBrowser](const Result<std::optional<int>>& status) {
                // Still running, it is showing the page.
                const Result<> handedOver =
                    !status   ? Failure{QStringLiteral("xdg-open: %1").arg(status.reason())}
                    : *status ? handOverResult(**status)
                              : Result<>();
                report(handedOver ? PageOutcome(PageShown::HandedOver)
                                  : PageOutcome(Failure{noBrowser + handedOver.reason()}));
            });
}

void HandOver::report(const PageOutcome& outcome) {
    // Told from within a handler of ours or from start(): we go once that has returned.
    deleteLater();
    emit finished(outcome);
}

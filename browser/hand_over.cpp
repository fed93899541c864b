// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/hand_over.h"

#include "browser/browser_arguments.h"
#include "browser/browser_process.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QUrl>

#include <cerrno>
#include <sys/syscall.h>
#include <sys/wait.h>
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
    opener->pidfd = Fd(int(::syscall(SYS_pidfd_open, *pid, 0)));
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
// The same for an opener nobody waits for any more: only a zombie waits on this.
constexpr std::chrono::milliseconds reapAgain{1000};

} // namespace

OpenerWait::OpenerWait(OpenerProcess opener, std::chrono::milliseconds deadline, QObject* parent)
    : QObject(parent), opener(std::move(opener)) {
    deadlineTimer.setSingleShot(true);
    connect(&deadlineTimer, &QTimer::timeout, this, [this] {
        poll.stop();
        reapWhenEnded();
        tell(std::optional<int>());
    });
    if (this->opener.pidfd.isOpen()) {
        endNotifier = new QSocketNotifier(this->opener.pidfd.get(), QSocketNotifier::Read, this);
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
    if (opener.pid > 0)
        OpenerReaper::reapWhenEnded(std::exchange(opener, {}));
}

void OpenerReaper::reapWhenEnded(OpenerProcess opener) {
    // Without the application (its very end) nothing would wake the reaper: the opener
    // stays a zombie until we end, which harms nothing else.
    if (QCoreApplication::instance())
        new OpenerReaper(std::move(opener));
}

OpenerReaper::OpenerReaper(OpenerProcess opener)
    : QObject(QCoreApplication::instance()), opener(std::move(opener)) {
    if (this->opener.pidfd.isOpen()) {
        endNotifier = new QSocketNotifier(this->opener.pidfd.get(), QSocketNotifier::Read, this);
        connect(endNotifier, &QSocketNotifier::activated, this, &OpenerReaper::check);
    } else {
        connect(&poll, &QTimer::timeout, this, &OpenerReaper::check);
        poll.start(reapAgain);
    }
    // It may have ended before we watch.
    check();
}

void OpenerReaper::check() {
    if (opener.pid <= 0)
        return;
    // The pidfd is closed once the opener has been reaped, and must not be watched then.
    if (endNotifier)
        endNotifier->setEnabled(false);
    if (const Result<std::optional<int>> status = openerStatus(&opener); status && !*status) {
        if (endNotifier)
            endNotifier->setEnabled(true);
        return;
    }
    // Reaped, or it cannot be asked after any more: either way there is nothing to wait for.
    delete std::exchange(endNotifier, nullptr);
    poll.stop();
    deleteLater();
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
        report(started ? PageOutcome(PageHandled::HandedOver)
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
                report(handedOver ? PageOutcome(PageHandled::HandedOver)
                                  : PageOutcome(Failure{noBrowser + handedOver.reason()}));
            });
}

void HandOver::report(const PageOutcome& outcome) {
    // Told from within a handler of ours or from start(): we go once that has returned.
    deleteLater();
    emit finished(outcome);
}

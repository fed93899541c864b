// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/opener_failure.h"

#include <sys/wait.h>

// Turns a wait status of the desktop's opener, as waitpid gives it, into success or a German
// reason: an end by a signal names the signal, exit 0 succeeds, and exits 1 to 4 each get their
// own text.
Result<> openerResult(int waitStatus) {
    if (WIFSIGNALED(waitStatus))
        return Failure{QStringLiteral("xdg-open wurde durch das Signal %1 beendet.")
                           .arg(WTERMSIG(waitStatus))};
    // The exit statuses xdg-open documents.
    switch (const int status = WEXITSTATUS(waitStatus)) {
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
    // Any other exit code, such as 5, still counts as a failure and shows its number.
    default:
        return Failure{QStringLiteral("xdg-open hat mit dem Status %1 geendet.").arg(status)};
    }
}

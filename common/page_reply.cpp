// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/page_reply.h"

#include <QTimer>

#include <utility>

void PageReply::finish(const PageOutcome& outcome) {
    // Only the first call gets past here, and done is set before the outcome is told.
    if (std::exchange(done, true))
        return;
    QTimer::singleShot(0, this, [this, outcome] {
        // deleteLater only queues the deletion, so the reply is still whole while finished() is
        // emitted.
        deleteLater();
        emit finished(outcome);
    });
}

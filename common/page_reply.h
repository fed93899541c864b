// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/result.h"

#include <QObject>

#include <cstdint>

// How a page asked for came out, when it did not fail: it has loaded in a browser window
// of ours (or its window was there when the wait for it ended), or it went to the
// desktop's browser, which shows it when it can.
enum class PageHandled : std::uint8_t {
    Loaded,
    HandedOver,
};

// A PageHandled, or the reason the user reads why the page could not be shown.
using PageOutcome = Result<PageHandled>;

// One page asked for, in the shape of QNetworkReply: finished() tells once, from the
// event loop, how it came out, and the reply then goes by itself (deleteLater). It never
// tells from within the call that made it, so connecting to it right after asking misses
// nothing. A reply whose page was dropped (the program ended for the user first) never
// tells and goes with the one that made it.
class PageReply : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isFinished() const { return done; }
    // Tells `outcome` from the event loop, once; later calls change nothing.
    void finish(const PageOutcome& outcome);

signals:
    void finished(const PageOutcome& outcome);

private:
    bool done = false;
};

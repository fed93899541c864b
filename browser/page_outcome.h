// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/result.h"

// How a page asked for came out, when it did not fail: it has loaded in a browser window
// of ours (or its window was there when the wait for it ended), or it went to the
// desktop's browser, which shows it when it can.
enum class PageShown {
    Loaded,
    HandedOver,
};

// A PageShown, or the reason the user reads why the page could not be shown.
using PageOutcome = Result<PageShown>;

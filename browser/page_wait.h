#pragma once

#include "browser/browser_process.h"

#include <chrono>

enum class PageWait {
    Loaded,   // the page has finished loading, or shows the browser's error page
    Closed,   // the window was closed while it loaded
    TimedOut, // the deadline passed first; the window stays open
    NoPage,   // the browser ended before it showed any page
};

// Drives the browser at the other end of `pipe` until its page has loaded, the window is
// gone or `deadline` has passed. Our windows keep repainting meanwhile but take no input.
// Leaves the browser detached and closes `pipe`.
PageWait waitForPage(BrowserPipe* pipe, std::chrono::milliseconds deadline);

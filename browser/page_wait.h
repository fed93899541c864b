#pragma once

#include "browser/browser_process.h"
#include "browser/devtools_session.h"

#include <chrono>
#include <functional>
#include <optional>

// How the loading of a page came out, as far as a wait for it saw.
enum class PageLoad {
    Loaded,   // the page has finished loading, or shows the browser's error page
    Closed,   // the user closed the window while it loaded; the browser lives on
    TimedOut, // the deadline passed with the window there; it stays open
    NoWindow, // the deadline passed and no window for the page turned up
    Ended,    // the browser ended or let go of the pipe before the page had loaded
    Garbled,  // the browser sent something that cannot be a message
};

// Drives `session` with the browser at the other end of `pipe` until the page has
// loaded, the window is gone or `deadline` has passed. Our windows keep repainting
// meanwhile but take no input. `handOff` runs once if the session asks for the browser
// to be run again; false from it counts as a browser that has ended. Leaves the page
// detached and the pipe open.
PageLoad waitForPage(const BrowserPipe& pipe, DevToolsSession* session,
                     std::chrono::milliseconds deadline, const std::function<bool()>& handOff = {});

// Waits until the program in `handOver` has ended, at most `deadline`, the same way: our
// windows repaint but take no input. Returns its wait status, or nothing when it still
// runs: then it is left running, and reaped whenever it ends.
std::optional<int> waitForHandOver(HandOver handOver, std::chrono::milliseconds deadline);

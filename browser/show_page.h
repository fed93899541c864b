#pragma once

#include <QString>

// Opens `target`, a URL or a full file path, in a new browser window at the top-left
// corner of the screen, with toolbar and status bar when `bars` is true. Returns once the
// page has finished loading; the window stays open afterwards, also after the program has
// ended. The first page of a run starts the browser; later ones open their windows in it
// while it runs. Without a Chromium-family browser the page goes to the desktop's
// Firefox-family default browser, or through the desktop's opener to its default one,
// with no placement and no waiting. A browser that cannot show the page ends the program
// through the fatal-error path.
//
// One page at a time: called again while a page loads (the wait still runs queued calls,
// timers and a screen reader's actions), it returns at once, and that page is opened
// after the one loading.
void showPage(const QString& target, bool bars);

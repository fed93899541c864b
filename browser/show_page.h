#pragma once

#include <QString>

// Opens `target`, a URL or a full file path, in a new browser window at the top-left
// corner of the screen, with toolbar and status bar when `bars` is true. Returns once the
// page has finished loading; the window stays open afterwards, also after the program has
// ended. The first page of a run starts the browser; later ones open their windows in it
// while it runs. A browser that cannot show the page ends the program through the
// fatal-error path.
void showPage(const QString& target, bool bars);

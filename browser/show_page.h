#pragma once

#include <QString>

// Opens `target`, a URL or a full file path, in a new, independent browser window at
// the top-left corner of the screen, with toolbar and status bar when `bars` is true.
// Returns once the page has finished loading; the window stays open afterwards, also
// after the program has ended.
void ShowPage(const QString& target, bool bars);

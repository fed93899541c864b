#pragma once

#include <QString>
#include <functional>

// Opens `target`, a URL or a full file path, in a new browser window, with toolbar and
// status bar when `bars` is true, and returns once the page has loaded. app/main.cpp
// passes browser/'s showPage; tests pass one that records the calls.
using PageOpener = std::function<void(const QString& target, bool bars)>;

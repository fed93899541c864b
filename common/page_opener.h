// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/page_window.h"

#include <QString>
#include <functional>

// Asks for `target`, a URL or a full file path, in a new browser window of the kind
// `window`, and returns at once; the page opens after any asked for before it.
// app/main.cpp passes browser/'s page shower, which reports how each page came out;
// tests pass one that records the calls.
using PageOpener = std::function<void(const QString& target, PageWindow window)>;

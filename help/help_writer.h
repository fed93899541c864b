// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>

// Writes the help file as writeHelpFile() (help/help_file.h) does, on a thread of its
// own: the flush to disk can keep a loaded disk busy for a good while, and the program's
// windows must go on meanwhile. `done` is told on the event loop of the calling thread,
// with the path written or why not; not at all when the application goes first, which
// then waits for the write to complete.
void writeHelpFileInBackground(QByteArray bytes, QByteArrayList folders,
                               std::function<void(const Result<QByteArray>&)> done);

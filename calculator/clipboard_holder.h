// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/result.h"

#include <QString>

// Puts `text` on the clipboard as plain text and ends the program: every window
// disappears at once, but the process stays, invisible, as the clipboard's owner
// until another client takes the clipboard over or the display connection ends.
// On X11 and Wayland the text lives only as long as its owner, so this is what
// lets another application paste the amount after the calculator has gone.
// A clipboard that cannot be taken is a failure with the reason the user reads; then
// nothing has changed, the windows included, and the caller decides what follows.
// Before the holder waits, the memory the program no longer uses goes back to the
// system: the holder may wait for a whole desktop session.
Result<> copyAndEnd(const QString& text);

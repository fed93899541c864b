#pragma once

#include <QString>

// Puts `text` on the clipboard as plain text and ends the program: every window
// disappears at once, but the process stays, invisible, as the clipboard's owner
// until another client takes the clipboard over or the display connection ends.
// On X11 and Wayland the text lives only as long as its owner, so this is what
// lets another application paste the amount after the calculator has gone.
void copyAndEnd(const QString& text);

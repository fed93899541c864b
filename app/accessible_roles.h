#pragma once

// Gives screen readers the right role where Qt's default misleads: the calculator
// window is a frame (not a "filler"), drawn lines are separators (not frames, which
// screen readers take for windows), and the information window's contact lines are
// links that a screen reader can press. Call once before any window is created.
void installAccessibleRoles();

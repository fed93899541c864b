#pragma once

// Gives screen readers the right role where Qt's default misleads: the calculator
// window is a frame (not a "filler"), and drawn lines are separators (not frames,
// which screen readers take for windows). Call once before any window is created.
void installAccessibleRoles();

#pragma once

// Screen readers take a plain top-level widget for a "filler"; the calculator window
// is a frame. Gives it that role; the window calls this before anything asks.
void installCalculatorWindowRole();

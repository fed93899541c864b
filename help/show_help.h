#pragma once

#include "common/page_opener.h"

// Writes the help page hilfe.htm beside the program, or into the user's cache folder
// when the program's folder is not writable, and opens it with `openPage` in a new
// browser window without toolbar. Returns once the page has loaded. When neither
// folder takes the file, the program ends through the fatal-error path.
void showHelp(const PageOpener& openPage);

#pragma once

#include "common/page_opener.h"
#include "common/result.h"

// Writes the help page hilfe.htm beside the program, or into the user's cache folder
// when the program's folder is not writable, and asks `openPage` for it in a new
// browser window without toolbar. Fails, with what went wrong in each folder, when
// neither takes the file; then no page is asked for.
Result<> showHelp(const PageOpener& openPage);

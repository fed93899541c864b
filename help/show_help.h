#pragma once

#include "common/page_opener.h"
#include "common/result.h"

// Writes the help page hilfe.htm beside the program where that is a folder of the
// user's (isUsersFolder), otherwise or when it is not writable into the user's cache
// folder, with links to its pictures beside it where they are not there, and asks
// `openPage` for it in a new browser window without toolbar. Fails, with what went
// wrong in each folder, when neither takes the file; then no page is asked for.
Result<> showHelp(const PageOpener& openPage);

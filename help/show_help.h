#pragma once

#include "common/page_opener.h"
#include <QString>

#include <functional>

// Writes the help page hilfe.htm beside the program, or into the user's cache folder
// when the program's folder is not writable, and then asks `openPage` for it in a new
// browser window without toolbar. The file is written in the background, and what
// follows comes from the event loop: when neither folder takes the file, `failed` is
// told what went wrong in each, and no page is asked for.
void showHelp(PageOpener openPage, std::function<void(const QString& reason)> failed);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/page_opener.h"
#include <QString>

#include <functional>

// Writes the help page hilfe.htm beside the program where that is a folder of the
// user's (isUsersFolder), otherwise or when it is not writable into the user's cache
// folder, with links to its pictures beside it where they are not there, and then asks
// `openPage` for it in a new browser window without toolbar. The file is written in
// the background, and what follows comes from the event loop: when neither folder
// takes the file, `failed` is told what went wrong in each, and no page is asked for.
void showHelp(PageOpener openPage, std::function<void(const QString& reason)> failed);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/page_window.h"

#include <QObject>
#include <QString>

// Shows the help page: writes hilfe.htm beside the program where that is a folder of the
// user's (isUsersFolder), otherwise or when it is not writable into the program's cache
// folder, with links to its pictures beside it where they are not there, and then asks
// for it in a new browser window without toolbar (pageRequested). The file is written
// in the background, and what follows comes from the event loop: when neither folder
// takes the file, `failed` tells what went wrong in each, and no page is asked for.
class HelpShower : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void show();

signals:
    void pageRequested(const QString& target, PageWindow window);
    void failed(const QString& reason);
};

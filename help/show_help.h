// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/page_reply.h"
#include "common/page_window.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

// Where a press of Hilfe stopped short, if it did.
enum class HelpFailure : std::uint8_t {
    None,
    File, // no folder took hilfe.htm
    Page, // the browser did not show it
};

// Shows the help page: writes hilfe.htm beside the program where that is a folder of the
// user's (isUsersFolder), otherwise or when it is not writable into the program's cache
// folder, with links to its pictures beside it where they are not there, and then asks
// for it in a new browser window without toolbar. The file is written in the background,
// and what follows comes from the event loop: finished() tells, once for each show(),
// how it came out; when neither folder takes the file, what went wrong in each, and no
// page is asked for.
class HelpShower : public QObject {
    Q_OBJECT
public:
    // Asks for a page in a browser window: the program's page shower.
    using ShowPage = std::function<PageReply*(const QString& target, PageWindow window)>;

    explicit HelpShower(ShowPage showPage, QObject* parent = nullptr);

    void show();

signals:
    // `reason` is what the user reads when `failure` is not None.
    void finished(HelpFailure failure, const QString& reason);

private:
    void fileWritten(const QByteArray& program, const Result<QByteArray>& written);

    ShowPage showPage;
};

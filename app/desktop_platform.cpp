// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop_platform.h"

#include <QByteArrayList>
#include <QFileInfo>

namespace {

// XDG_CURRENT_DESKTOP is a list: GNOME's flavours name themselves first and GNOME
// after, as "ubuntu:GNOME" or "GNOME-Classic:GNOME". XDG_SESSION_DESKTOP is one name.
bool namesGnome(const QByteArray& desktops) {
    for (const QByteArray& name : desktops.split(':'))
        if (name.compare("GNOME", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

SessionEnvironment SessionEnvironment::current() {
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("XDG_CURRENT_DESKTOP"),
            qgetenv("XDG_SESSION_DESKTOP")};
}

QByteArray platformForDesktop(const SessionEnvironment& session) {
    if (!session.chosenPlatform.isEmpty() || session.x11Display.isEmpty())
        return {};
    const QByteArray& desktop =
        session.currentDesktop.isEmpty() ? session.sessionDesktop : session.currentDesktop;
    // Qt tries the platforms in turn: should Xwayland not answer, the window still shows.
    return namesGnome(desktop) ? QByteArrayLiteral("xcb;wayland") : QByteArray();
}

QString desktopFileName(const QString& programFolder) {
    const QString appId = QStringLiteral(BNR_APP_ID);
    const QString besideProgram = programFolder + u'/' + appId;
    return QFileInfo(besideProgram + QStringLiteral(".desktop")).isFile() ? besideProgram : appId;
}

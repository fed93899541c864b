// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The parts of the session's environment that say which Qt platform fits the desktop.
struct SessionEnvironment {
    QByteArray chosenPlatform; // QT_QPA_PLATFORM: the user's own choice
    QByteArray x11Display;     // DISPLAY: an X server, Xwayland in a Wayland session
    QByteArray currentDesktop; // XDG_CURRENT_DESKTOP, such as "ubuntu:GNOME"
    QByteArray sessionDesktop; // XDG_SESSION_DESKTOP, where the former is missing

    static SessionEnvironment current();
};

// The Qt platform to start on, or empty to leave the choice to Qt. GNOME's compositor
// draws title bars only for X clients; a native Wayland window gets the one Qt draws
// itself, which cuts the title and shows buttons the window does not have. Where an X
// server is at hand there, the program is its client, with Wayland to fall back on. A
// platform the user chose stands.
QByteArray platformForDesktop(const SessionEnvironment& session);

// The app id that desktops match to the program's desktop entry: the installed entry's
// name, or, run from the build folder, the path of the entry the build leaves beside the
// program (without ".desktop"). KWin looks an entry up in its own data folders, which a
// run from the build folder cannot add to, but takes a path as it is.
QString desktopFileName(const QString& programFolder);

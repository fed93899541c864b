// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The first Chromium-family browser found in `searchPath` (the directories of PATH, in
// order), as an absolute path; empty when there is none.
QString findBrowser(const QStringList& searchPath);

enum class BrowserFamily {
    Chromium, // driven over the DevTools pipe: placed, and waited for
    Firefox,  // takes --new-window, but speaks automation only over a TCP port
    Other,
};

// The family of the browser `program` (a path), by its name or the name of the file it
// links to: /usr/bin/x-www-browser may lead to /usr/lib/firefox-esr/firefox-esr.
BrowserFamily browserFamily(const QString& program);

// Where the desktop keeps its settings: the XDG base directories, most important first,
// and the names in XDG_CURRENT_DESKTOP.
struct DesktopSettings {
    QStringList configDirs;  // XDG_CONFIG_HOME, then XDG_CONFIG_DIRS
    QStringList dataDirs;    // XDG_DATA_HOME, then XDG_DATA_DIRS
    QStringList desktops;    // as given, such as {"ubuntu", "GNOME"}
    QString menuPrefix;      // XDG_MENU_PREFIX
    QString browserVariable; // BROWSER
};

// The settings as this session's environment gives them, with the standard defaults.
DesktopSettings desktopSettings();

// The desktop's default web browser, of whatever family, as an absolute path; empty when
// none is set and installed. Read from the same files, in the same order, as
// `xdg-settings get default-web-browser` reads them (KDE's and Xfce's own setting,
// BROWSER on other desktops, the http handler in mimeapps.list, defaults.list and
// mimeinfo.cache), without running it: that shell script alone took a fifth of a second.
// When none names a browser that is installed, the `x-www-browser` alternative. Programs
// are looked for in `searchPath`.
QString defaultBrowser(const QStringList& searchPath,
                       const DesktopSettings& desktop = desktopSettings());

// How pages are opened, from what is installed and what the desktop prefers.
struct BrowserChoice {
    enum class Way {
        StartedAndDriven, // a Chromium-family browser we start and drive over the DevTools pipe
        NewWindow,        // the desktop's Firefox-family default, started for a window of its own
        Desktop,          // the desktop's opener (xdg-open) hands the page to the default browser
    };
    Way way = Way::Desktop;
    QString program; // absolute; empty when not even the desktop's opener is installed
};

// A Chromium-family default browser, else the first Chromium-family browser in
// `searchPath`, else a Firefox-family default, else the desktop's opener.
BrowserChoice chooseBrowser(const QStringList& searchPath,
                            const DesktopSettings& desktop = desktopSettings());

#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The first Chromium-family browser found in `searchPath` (the directories of PATH, in
// order), as an absolute path; empty when there is none.
QString findBrowser(const QStringList& searchPath);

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

// The desktop's default web browser when it is Chromium-family, as an absolute path;
// empty otherwise. Read from the same files, in the same order, as `xdg-settings get
// default-web-browser` reads them (KDE's and Xfce's own setting, BROWSER on other
// desktops, the http handler in mimeapps.list, defaults.list and mimeinfo.cache), without
// running it: that shell script alone took a fifth of a second. When none names a browser
// that is installed, the `x-www-browser` alternative. Programs are looked for in
// `searchPath`.
QString defaultBrowser(const QStringList& searchPath,
                       const DesktopSettings& desktop = desktopSettings());

// The arguments for a new, independent browser instance that shows `url` at the top-left
// corner of the screen and takes DevTools commands over a pipe. A command line is bytes:
// the profile folder may be named in another encoding. Without `bars` it is an
// application window: no toolbar, no address bar. The URL comes last.
QByteArrayList browserArguments(const QByteArray& profileDir, const QUrl& url, bool bars,
                                bool asRoot);

// The arguments that hand `url` to the browser already running on `profileDir`, to show it
// in an application window; the process started with them ends at once.
QByteArrayList handOffArguments(const QByteArray& profileDir, const QUrl& url, bool asRoot);

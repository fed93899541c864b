#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The first Chromium-family browser found in `searchPath` (the directories of PATH, in
// order), as an absolute path; empty when there is none.
QString findBrowser(const QStringList& searchPath);

// The desktop's default web browser when it is Chromium-family, as an absolute path;
// empty otherwise. Asks `xdg-settings` and reads the desktop entry it names, else takes
// the `x-www-browser` alternative; both are looked for in `searchPath`. Runs a process,
// so it is only asked when a page is opened.
QString defaultBrowser(const QStringList& searchPath);

// The arguments for a new, independent browser instance that shows `url` at the top-left
// corner of the screen and takes DevTools commands over a pipe. Without `bars` it is an
// application window: no toolbar, no address bar. The URL comes last.
QStringList browserArguments(const QString& profileDir, const QUrl& url, bool bars, bool asRoot);

// The arguments that hand `url` to the browser already running on `profileDir`, to show it
// in an application window; the process started with them ends at once.
QStringList handOffArguments(const QString& profileDir, const QUrl& url, bool asRoot);

#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The first Chromium-family browser found in `searchPath` (the directories of PATH, in
// order), as an absolute path; empty when there is none.
QString findBrowser(const QStringList& searchPath);

// The arguments for a new, independent browser instance that shows `url` at the top-left
// corner of the screen and takes DevTools commands over a pipe. Without `bars` it is an
// application window: no toolbar, no address bar. The URL comes last.
QStringList browserArguments(const QString& profileDir, const QUrl& url, bool bars, bool asRoot);

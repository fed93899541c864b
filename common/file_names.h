#pragma once

#include <QByteArray>

// File and folder names as the file system's own bytes, not text: Qt turns a name that is
// not valid UTF-8 into text with U+FFFD, which names another folder. A folder named in
// another encoding must be used under that very name.

// $XDG_CACHE_HOME, by default ~/.cache.
QByteArray cacheFolder();

// Creates `folder` and any missing parents; 0 or the errno of the failing step.
int makeFolder(const QByteArray& folder);

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/result.h"

#include <QByteArray>

// File and folder names as the file system's own bytes, not text: Qt turns a name that is
// not valid UTF-8 into text with U+FFFD, which names another folder. A folder named in
// another encoding must be used under that very name.

// The program's file name, which also names its folder in the cache and the application
// to Qt.
inline constexpr char programFileName[] = "brutto-netto-rechner";

// The user's home folder: $HOME when it is an absolute path, otherwise the one the
// password database gives for the user; empty when neither names one (the file system's
// root then stands in, as elsewhere on the system).
QByteArray homeFolder();

// $XDG_CACHE_HOME, by default ~/.cache.
QByteArray cacheFolder();

// The program's own folder in the cache folder: the help page and the browser profiles.
QByteArray programCacheFolder();

// Creates `folder` and any missing parents; fails with the system's reason for the
// failing step.
Result<> makeFolder(const QByteArray& folder);

// `path` without the slashes at its end, which would make the kernel follow a link in
// its last name despite O_NOFOLLOW; "/" stays "/".
QByteArray withoutTrailingSlashes(QByteArray path);

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include "common/result.h"

#include <sys/types.h>

// Paths are the file system's own bytes, not text: a folder whose name is not valid
// UTF-8 must be written to under that very name.

// Writes `bytes` as hilfe.htm into the first of `folders` that takes it, creating the
// folder if needed. The new file is complete on disk before it replaces the name, so a
// failed write leaves any older file as it was; whatever stood at the name (a link
// included) is replaced, never written through. Returns the path of the file written, or
// what went wrong in each folder tried.
Result<QByteArray> writeHelpFile(const QByteArray& bytes, const QByteArrayList& folders);

// Whether the program may keep its help page beside itself in `folder`, its own folder:
// only where that is a folder of the user's, one that belongs to `user` and lies outside
// the folders the system installs programs into (/usr, /opt, /bin, /lib ...). An
// installed program's folder belongs to the system even when root runs it, and a
// folder of another user's is theirs; the page goes to the user's cache then.
bool isUsersFolder(const QByteArray& folder, uid_t user);

// Puts a link to each of `names` in `picturesFolder` beside the help page in `pageFolder`,
// so that the page shows its pictures wherever it was written. Nothing is linked where
// both are the same folder or a picture is missing; a name that is already the right
// link stays, whatever else stands there is replaced, never written through.
Result<> linkPictures(const QByteArray& pageFolder, const QByteArray& picturesFolder,
                      const QByteArrayList& names);

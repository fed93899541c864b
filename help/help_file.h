#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include "common/result.h"

// Paths are the file system's own bytes, not text: a folder whose name is not valid
// UTF-8 must be written to under that very name.

// Writes `bytes` as hilfe.htm into the first of `folders` that takes it, creating the
// folder if needed. The new file is complete on disk before it replaces the name, so a
// failed write leaves any older file as it was; whatever stood at the name (a link
// included) is replaced, never written through. Returns the path of the file written, or
// what went wrong in each folder tried.
Result<QByteArray> writeHelpFile(const QByteArray& bytes, const QByteArrayList& folders);

#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// Paths are the file system's own bytes, not text: a folder whose name is not valid
// UTF-8 must be written to under that very name.
struct HelpFileResult {
    QByteArray path; // the file written; empty when no folder took it
    QString failure; // what went wrong in each folder tried, in German
};

// Writes `bytes` as hilfe.htm into the first of `folders` that takes it, creating the
// folder if needed. The new file is complete on disk before it replaces the name, so a
// failed write leaves any older file as it was; whatever stood at the name (a link
// included) is replaced, never written through.
HelpFileResult writeHelpFile(const QByteArray& bytes, const QByteArrayList& folders);

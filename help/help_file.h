#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hilfemachen {

struct HelpFileResult {
    QString path;    // the file written; empty when no folder took it
    QString failure; // what went wrong in each folder tried, in German
};

// Writes `bytes` as hilfe.htm into the first of `folders` that takes it, creating the
// folder if needed and replacing an older file. A file that could not be written
// completely is never left behind as if it had been.
HelpFileResult writeHelpFile(const QByteArray& bytes, const QStringList& folders);

} // namespace hilfemachen

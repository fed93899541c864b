#include "help/help_file.h"

#include <QDir>
#include <QSaveFile>

namespace hilfemachen {

HelpFileResult writeHelpFile(const QByteArray& bytes, const QStringList& folders) {
    HelpFileResult result;
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(QStringLiteral("hilfe.htm"));
        QString reason;
        if (!QDir().mkpath(folder)) {
            reason = QStringLiteral("Ordner kann nicht angelegt werden");
        } else {
            // QSaveFile writes beside the target and renames at commit, so a full disk or
            // a read-only folder leaves the old file alone and reports the failure.
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                file.commit()) {
                result.path = path;
                result.failure.clear();
                return result;
            }
            reason = file.errorString();
        }
        if (!result.failure.isEmpty())
            result.failure += u'\n';
        result.failure += QStringLiteral("Die Hilfedatei %1 kann nicht geschrieben werden (%2).")
                              .arg(QDir::toNativeSeparators(path), reason);
    }
    if (result.failure.isEmpty())
        result.failure = QStringLiteral("Kein Ordner für die Hilfedatei bekannt.");
    return result;
}

} // namespace hilfemachen

#include "common/file_names.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

QByteArray cacheFolder() {
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (cache.startsWith('/'))
        return cache;
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/'))
        home = QFile::encodeName(QDir::homePath());
    return home + "/.cache";
}

// QDir::mkpath would take the name as text.
int makeFolder(const QByteArray& folder) {
    if (::mkdir(folder.constData(), 0777) == 0 || errno == EEXIST)
        return 0;
    if (errno != ENOENT)
        return errno;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash <= 0)
        return ENOENT;
    if (const int error = makeFolder(folder.left(slash)))
        return error;
    return ::mkdir(folder.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

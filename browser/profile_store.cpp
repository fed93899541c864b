#include "browser/profile_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr auto prefix = "profile-";

bool processAlive(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

bool inUse(const QString& dir, const QDateTime& now) {
    const QByteArray lock = QFile::encodeName(dir + QStringLiteral("/SingletonLock"));
    char target[256];
    const ssize_t n = ::readlink(lock.constData(), target, sizeof target - 1);
    if (n < 0)
        return QFileInfo(dir).lastModified().secsTo(now) < 60;
    // "<host>-<pid>"; the host name may itself contain dashes.
    const QString owner = QString::fromLocal8Bit(target, n);
    const qsizetype dash = owner.lastIndexOf(u'-');
    if (owner.left(dash) != QSysInfo::machineHostName())
        return true; // a browser on another machine sharing this home; not ours to judge
    bool ok = false;
    const pid_t pid = owner.mid(dash + 1).toInt(&ok);
    return ok && processAlive(pid);
}

} // namespace

namespace ProfileStore {

QString create(const QString& base) {
    if (!QDir().mkpath(base))
        return {};
    QByteArray pattern = QFile::encodeName(base + u'/' + QLatin1StringView(prefix) + "XXXXXX");
    if (!::mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern);
}

void removeStale(const QString& base, const QDateTime& now) {
    const QDir dir(base);
    const QStringList names = dir.entryList({QLatin1StringView(prefix) + u'*'},
                                            QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (!inUse(path, now))
            QDir(path).removeRecursively();
    }
}

} // namespace ProfileStore

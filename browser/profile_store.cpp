#include "browser/profile_store.h"

#include "common/file_names.h"

#include <QByteArrayList>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Everything here goes through folder handles (openat with O_NOFOLLOW, fstatat,
// unlinkat) rather than QDir::removeRecursively or mkdtemp: those look each path up by
// name again, so a folder swapped for a link between the check and the act would take
// the link's target with it.

namespace {

constexpr char prefix[] = "profile-";
constexpr int openDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The base folder, if it is a real folder (no link) that belongs to the user.
int openBase(QByteArray path) {
    // A trailing slash would make the kernel follow a link despite O_NOFOLLOW.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const int fd = ::open(path.constData(), openDirFlags);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArrayList entries(int dirFd) {
    QByteArrayList names;
    DIR* dir = ::fdopendir(::dup(dirFd));
    if (!dir)
        return names;
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

// Empties the folder behind `dirFd`. A link is removed as a link; a subfolder is only
// entered through a handle that refuses links.
void removeContents(int dirFd) {
    for (const QByteArray& name : entries(dirFd)) {
        struct stat st;
        if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            ::unlinkat(dirFd, name.constData(), 0);
            continue;
        }
        const Fd sub(::openat(dirFd, name.constData(), openDirFlags));
        if (!sub.isOpen())
            continue;
        removeContents(sub.get());
        ::unlinkat(dirFd, name.constData(), AT_REMOVEDIR);
    }
}

bool processAlive(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

bool inUse(int profileFd, const struct stat& profile, const QDateTime& now) {
    char target[256];
    const ssize_t n = ::readlinkat(profileFd, "SingletonLock", target, sizeof target - 1);
    if (n < 0)
        return QDateTime::fromSecsSinceEpoch(profile.st_mtim.tv_sec).secsTo(now) < 60;
    // "<host>-<pid>"; the host name may itself contain dashes.
    const QString owner = QString::fromLocal8Bit(target, n);
    const qsizetype dash = owner.lastIndexOf(u'-');
    if (owner.left(dash) != QSysInfo::machineHostName())
        return true; // a browser on another machine sharing this home; not ours to judge
    bool ok = false;
    const pid_t pid = owner.mid(dash + 1).toInt(&ok);
    return ok && processAlive(pid);
}

QByteArray randomName() {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(prefix);
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

} // namespace

namespace ProfileStore {

QByteArray create(const QByteArray& base) {
    if (makeFolder(base) != 0)
        return {};
    const Fd baseFd(openBase(base));
    if (!baseFd.isOpen())
        return {};
    QByteArray name;
    for (int tries = 0; name.isEmpty() && tries < 100; ++tries) {
        name = randomName();
        if (::mkdirat(baseFd.get(), name.constData(), 0700) != 0) {
            if (errno != EEXIST)
                return {};
            name.clear();
        }
    }
    if (name.isEmpty())
        return {};
    const Fd profileFd(::openat(baseFd.get(), name.constData(), openDirFlags));
    const Fd marker(profileFd.isOpen() ? ::openat(profileFd.get(), markerName,
                                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
                                       : -1);
    if (!marker.isOpen()) {
        ::unlinkat(baseFd.get(), name.constData(), AT_REMOVEDIR);
        return {};
    }
    return base + '/' + name;
}

void removeStale(const QByteArray& base, const QDateTime& now) {
    const Fd baseFd(openBase(base));
    if (!baseFd.isOpen())
        return;
    for (const QByteArray& name : entries(baseFd.get())) {
        if (!name.startsWith(prefix))
            continue;
        const Fd profileFd(::openat(baseFd.get(), name.constData(), openDirFlags));
        struct stat profile, marker;
        if (!profileFd.isOpen() || ::fstat(profileFd.get(), &profile) != 0 ||
            profile.st_uid != ::geteuid() ||
            ::fstatat(profileFd.get(), markerName, &marker, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(marker.st_mode) || inUse(profileFd.get(), profile, now))
            continue;
        removeContents(profileFd.get());
        ::unlinkat(baseFd.get(), name.constData(), AT_REMOVEDIR);
    }
}

} // namespace ProfileStore

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/profile_store.h"

#include "common/fd.h"
#include "common/file_names.h"

#include <QByteArrayList>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// Everything here goes through folder handles (openat with O_NOFOLLOW, fstatat,
// unlinkat) rather than QDir::removeRecursively or mkdtemp: those look each path up by
// name again, so a folder swapped for a link between the check and the act would take
// the link's target with it.
//
// The claim is flock() on the marker rather than a lock file of our own or a rename:
// the kernel arbitrates it in one step, and drops it when its holder ends, a crash
// included, so nothing stale is ever left to judge.

namespace {

constexpr char prefix[] = "profile-";
// A profile on its way out: renamed away from the profiles' names in one step under its
// claim, so no program takes it over, and emptied afterwards. A removal cut off half-way
// (the program killed at logout, or ended through its error box) leaves one of these,
// which the next sweep finishes.
constexpr char leavingPrefix[] = ".leaving-";
using ProfileStore::markerName;
constexpr int openDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The base folder, if it is a real folder (no link) that belongs to the user.
Fd openBase(const QByteArray& path) {
    Fd fd(::open(withoutTrailingSlashes(path).constData(), openDirFlags));
    struct stat st;
    if (fd.isOpen() && (::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid()))
        return Fd();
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

// Finishes the removal of a profile that another sweep renamed away and did not finish:
// only a real folder of the user's, entered through a handle that refuses links.
void removeLeaving(int baseFd, const QByteArray& name) {
    const Fd folder(::openat(baseFd, name.constData(), openDirFlags));
    struct stat st;
    if (!folder.isOpen() || ::fstat(folder.get(), &st) != 0 || st.st_uid != ::geteuid())
        return;
    removeContents(folder.get());
    ::unlinkat(baseFd, name.constData(), AT_REMOVEDIR);
}

// A process that has ended but is not yet reaped (the browser's parent is init, which
// may take its time) still answers kill(pid, 0); its state in /proc tells.
bool processAlive(pid_t pid) {
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM))
        return false;
    const Fd stat(::open(QByteArray("/proc/" + QByteArray::number(pid) + "/stat").constData(),
                         O_RDONLY | O_CLOEXEC));
    char buffer[512];
    const ssize_t n = stat.isOpen() ? ::read(stat.get(), buffer, sizeof buffer) : -1;
    // "<pid> (<name>) <state> ..."; the name may itself contain parentheses.
    const QByteArray line(buffer, n > 0 ? n : 0);
    const qsizetype paren = line.lastIndexOf(')');
    const char state = paren >= 0 && paren + 2 < line.size() ? line.at(paren + 2) : 'R';
    return state != 'Z' && state != 'X';
}

// Whether a browser holds the profile: the browser's lock is a link to "<host>-<pid>",
// left behind when it was killed. A lock of this host whose process is gone is stale,
// and the browser started next takes it over itself.
bool browserHolds(int profileFd) {
    char target[256];
    const ssize_t n = ::readlinkat(profileFd, "SingletonLock", target, sizeof target - 1);
    if (n < 0)
        return false;
    // The host name may itself contain dashes.
    const QString owner = QString::fromLocal8Bit(target, n);
    const qsizetype dash = owner.lastIndexOf(u'-');
    if (owner.left(dash) != QSysInfo::machineHostName())
        return true; // a browser on another machine sharing this home; not ours to judge
    bool ok = false;
    const pid_t pid = owner.mid(dash + 1).toInt(&ok);
    return ok && processAlive(pid);
}

// A profile folder of ours that is idle, with the claim on it taken.
struct IdleProfile {
    Fd folder;
    Fd lock; // the marker, locked
};

// Takes the claim on profile `name` under `baseFd` if it is ours (a real folder of the
// user's with our marker, a regular file) and idle. The claim is checked after it is
// taken: a program that removed the profile meanwhile has already unlinked the marker.
std::optional<IdleProfile> claimIfIdle(int baseFd, const QByteArray& name) {
    Fd folder(::openat(baseFd, name.constData(), openDirFlags));
    struct stat st;
    if (!folder.isOpen() || ::fstat(folder.get(), &st) != 0 || st.st_uid != ::geteuid())
        return {};
    Fd lock(::openat(folder.get(), markerName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!lock.isOpen() || ::fstat(lock.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(lock.get(), &st) != 0 ||
        st.st_nlink == 0 || browserHolds(folder.get()))
        return {};
    return IdleProfile{std::move(folder), std::move(lock)};
}

QByteArray randomName() {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(prefix);
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// A new profile under `baseFd`, claimed. Another program may take it over in the moment
// between the marker and the claim; then it is theirs, and another name is tried.
std::optional<ProfileStore::Profile> createProfile(int baseFd, const QByteArray& base) {
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray name = randomName();
        if (::mkdirat(baseFd, name.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const Fd folder(::openat(baseFd, name.constData(), openDirFlags));
        Fd lock(folder.isOpen()
                    ? ::openat(folder.get(), markerName,
                               O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                    : -1);
        if (!lock.isOpen()) {
            ::unlinkat(baseFd, name.constData(), AT_REMOVEDIR);
            return {};
        }
        struct stat st;
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(lock.get(), &st) == 0 &&
            st.st_nlink > 0)
            return ProfileStore::Profile(base + '/' + name, std::move(lock));
    }
    return {};
}

} // namespace

namespace ProfileStore {

bool Profile::browserHolds() const {
    const Fd folder(::open(folderPath.constData(), openDirFlags));
    return folder.isOpen() && ::browserHolds(folder.get());
}

QByteArray browserProfilesFolder() {
    return programCacheFolder() + "/browser";
}

std::optional<Profile> claim(const QByteArray& base) {
    if (!makeFolder(base))
        return {};
    const Fd baseFd(openBase(base));
    if (!baseFd.isOpen())
        return {};
    for (const QByteArray& name : entries(baseFd.get())) {
        if (!name.startsWith(prefix))
            continue;
        if (std::optional<IdleProfile> idle = claimIfIdle(baseFd.get(), name)) {
            // The browser leaves a 4 MB metrics file there at every start, kept for an
            // upload it never makes with metrics off; a profile taken over run after run
            // would grow by that each time.
            const Fd metrics(::openat(idle->folder.get(), "BrowserMetrics", openDirFlags));
            if (metrics.isOpen())
                removeContents(metrics.get());
            // A lock left by a killed browser goes under the claim, before the browser
            // judges it by its pid: a Chromium process that has taken that pid meanwhile
            // would look like the profile's browser, which the new one would try to reach
            // for many seconds before it killed it.
            ::unlinkat(idle->folder.get(), "SingletonLock", 0);
            return Profile(base + '/' + name, std::move(idle->lock));
        }
    }
    return createProfile(baseFd.get(), base);
}

void removeIdle(const QByteArray& base) {
    const Fd baseFd(openBase(base));
    if (!baseFd.isOpen())
        return;
    for (const QByteArray& name : entries(baseFd.get())) {
        if (name.startsWith(leavingPrefix)) {
            removeLeaving(baseFd.get(), name);
            continue;
        }
        if (!name.startsWith(prefix))
            continue;
        const std::optional<IdleProfile> idle = claimIfIdle(baseFd.get(), name);
        if (!idle)
            continue;
        const QByteArray leaving = leavingPrefix + name;
        if (::renameat(baseFd.get(), name.constData(), baseFd.get(), leaving.constData()) != 0)
            continue;
        removeContents(idle->folder.get());
        ::unlinkat(baseFd.get(), leaving.constData(), AT_REMOVEDIR);
    }
}

} // namespace ProfileStore

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_names.h"

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

QByteArray homeFolder() {
    QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return home;
    // Qt's QDir::homePath() gives "/" without HOME, which would put our folders at the
    // file system's root (for root) or into a folder no user may write.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry;
    passwd* found = nullptr;
    int error;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) ==
           ERANGE)
        buffer.resize(buffer.size() * 2);
    if (error == 0 && found && found->pw_dir && found->pw_dir[0] == '/')
        return QByteArray(found->pw_dir);
    return {};
}

QByteArray cacheFolder() {
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (cache.startsWith('/'))
        return cache;
    return homeFolder() + "/.cache";
}

QByteArray programCacheFolder() {
    return cacheFolder() + '/' + programFileName;
}

namespace {

// QDir::mkpath would take the name as text.
int makeFolderOrErrno(const QByteArray& folder) {
    if (::mkdir(folder.constData(), 0777) == 0 || errno == EEXIST)
        return 0;
    if (errno != ENOENT)
        return errno;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash <= 0)
        return ENOENT;
    if (const int error = makeFolderOrErrno(folder.left(slash)))
        return error;
    return ::mkdir(folder.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

} // namespace

Result<> makeFolder(const QByteArray& folder) {
    if (const int error = makeFolderOrErrno(folder))
        return Failure{qt_error_string(error)};
    return {};
}

QByteArray withoutTrailingSlashes(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

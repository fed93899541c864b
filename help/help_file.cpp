// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_file.h"

#include "common/fd.h"
#include "common/file_names.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char helpFileName[] = "hilfe.htm";

// 0 or the errno: the caller has a file to remove before it tells why.
int writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= n;
    }
    return 0;
}

// A fresh name beside `name` in `folder`, for a file that is renamed over `name` once
// complete.
QByteArray tempName(const QByteArray& folder, const QByteArray& name) {
    return folder + "/." + name + '-' +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// Puts `bytes` at `path` through a fresh file beside it that is renamed over the name only
// once every byte is on disk; fails with the reason of the failing step. Not QSaveFile: Qt 6.4's
// O_TMPFILE path links a file whose writes failed and still reports success.
Result<> replaceFile(const QByteArray& folder, const QByteArray& path, const QByteArray& bytes) {
    QByteArray temp;
    Fd file;
    for (int tries = 0; !file.isOpen() && tries < 20; ++tries) {
        temp = tempName(folder, helpFileName);
        // 0666 lets the umask decide, as for any file the user creates.
        file = Fd(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.isOpen() && errno != EEXIST)
            return Failure{qt_error_string(errno)};
    }
    if (!file.isOpen())
        return Failure{qt_error_string(EEXIST)};
    int error = writeAll(file.get(), bytes);
    if (!error && ::fsync(file.get()) != 0)
        error = errno;
    if (file.close() != 0 && !error)
        error = errno;
    // rename() replaces the name itself: a link standing there is not followed.
    if (!error && ::rename(temp.constData(), path.constData()) != 0)
        error = errno;
    if (!error)
        return {};
    ::unlink(temp.constData());
    return Failure{qt_error_string(error)};
}

} // namespace

Result<QByteArray> writeHelpFile(const QByteArray& bytes, const QByteArrayList& folders) {
    QString failure;
    for (const QByteArray& named : folders) {
        const QByteArray folder = withoutTrailingSlashes(named);
        if (folder.isEmpty())
            continue;
        const QByteArray path = (folder == "/" ? QByteArray() : folder) + '/' + helpFileName;
        QString reason;
        if (const Result<> made = makeFolder(folder); !made) {
            reason = QStringLiteral("Ordner kann nicht angelegt werden: %1").arg(made.reason());
        } else if (const Result<> replaced = replaceFile(folder, path, bytes); !replaced) {
            reason = replaced.reason();
        } else {
            return path;
        }
        if (!failure.isEmpty())
            failure += u'\n';
        failure += QStringLiteral("Die Hilfedatei %1 kann nicht geschrieben werden (%2).")
                       .arg(QFile::decodeName(path), reason);
    }
    if (failure.isEmpty())
        failure = QStringLiteral("Kein Ordner für die Hilfedatei bekannt.");
    return Failure{failure};
}

bool isUsersFolder(const QByteArray& folder, uid_t user) {
    // Where packages and installers put programs: their files are the system's.
    static const char* const systemFolders[] = {"/usr",   "/opt",   "/bin",    "/sbin", "/lib",
                                                "/lib32", "/lib64", "/libx32", "/etc",  "/var",
                                                "/boot",  "/snap",  "/nix"};
    const QByteArray path = withoutTrailingSlashes(folder);
    if (!path.startsWith('/') || path == "/")
        return false;
    for (const char* system : systemFolders)
        if (path == system || path.startsWith(QByteArray(system) + '/'))
            return false;
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == user;
}

Result<> linkPictures(const QByteArray& pageFolder, const QByteArray& picturesFolder,
                      const QByteArrayList& names) {
    struct stat page, pictures;
    if (::stat(pageFolder.constData(), &page) != 0 ||
        ::stat(picturesFolder.constData(), &pictures) != 0)
        return Failure{QStringLiteral("Die Bilder der Hilfeseite sind nicht zu finden.")};
    if (page.st_dev == pictures.st_dev && page.st_ino == pictures.st_ino)
        return {};
    QString failure;
    for (const QByteArray& name : names) {
        const QByteArray picture = picturesFolder + '/' + name;
        const QByteArray link = pageFolder + '/' + name;
        if (::access(picture.constData(), R_OK) != 0)
            continue;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(link.constData(), target.data(), size_t(target.size()));
        if (n >= 0 && target.left(n) == picture)
            continue;
        // A link made under a fresh name and renamed over the old one: no moment without
        // the picture, and nothing standing at the name is followed.
        const QByteArray temp = tempName(pageFolder, name);
        int error = ::symlink(picture.constData(), temp.constData()) == 0 ? 0 : errno;
        if (!error && ::rename(temp.constData(), link.constData()) != 0) {
            error = errno;
            ::unlink(temp.constData());
        }
        if (error) {
            if (!failure.isEmpty())
                failure += u'\n';
            failure += QStringLiteral("Das Bild %1 kann nicht verknüpft werden (%2).")
                           .arg(QFile::decodeName(link), qt_error_string(error));
        }
    }
    if (!failure.isEmpty())
        return Failure{failure};
    return {};
}

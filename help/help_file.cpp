#include "help/help_file.h"

#include "common/fd.h"
#include "common/file_names.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// Puts `bytes` at `path` through a fresh file beside it that is renamed over the name only
// once every byte is on disk; 0 or the errno of the failing step. Not QSaveFile: Qt 6.4's
// O_TMPFILE path links a file whose writes failed and still reports success.
int replaceFile(const QByteArray& folder, const QByteArray& path, const QByteArray& bytes) {
    QByteArray temp;
    Fd file;
    for (int tries = 0; !file.isOpen() && tries < 20; ++tries) {
        temp = folder + "/.hilfe.htm-" +
               QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        // 0666 lets the umask decide, as for any file the user creates.
        file = Fd(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.isOpen() && errno != EEXIST)
            return errno;
    }
    if (!file.isOpen())
        return EEXIST;
    int error = writeAll(file.get(), bytes);
    if (!error && ::fsync(file.get()) != 0)
        error = errno;
    if (file.close() != 0 && !error)
        error = errno;
    // rename() replaces the name itself: a link standing there is not followed.
    if (!error && ::rename(temp.constData(), path.constData()) != 0)
        error = errno;
    if (error)
        ::unlink(temp.constData());
    return error;
}

} // namespace

Result<QByteArray> writeHelpFile(const QByteArray& bytes, const QByteArrayList& folders) {
    QString failure;
    for (const QByteArray& named : folders) {
        const QByteArray folder = withoutTrailingSlashes(named);
        if (folder.isEmpty())
            continue;
        const QByteArray path = (folder == "/" ? QByteArray() : folder) + "/hilfe.htm";
        QString reason;
        if (const int error = makeFolder(folder)) {
            reason =
                QStringLiteral("Ordner kann nicht angelegt werden: %1").arg(qt_error_string(error));
        } else if (const int error = replaceFile(folder, path, bytes)) {
            reason = qt_error_string(error);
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

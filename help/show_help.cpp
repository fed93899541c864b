#include "help/show_help.h"

#include "common/file_names.h"
#include "help/help_page.h"
#include "help/help_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include <climits>
#include <unistd.h>

namespace {

// The folder of the running executable as the file system names it. Qt's
// applicationDirPath() turns a name that is not UTF-8 into text with U+FFFD, which
// names another folder.
QByteArray programFolder() {
    QByteArray exe(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), size_t(exe.size()));
    if (n <= 0 || n >= exe.size())
        return QFile::encodeName(QCoreApplication::applicationDirPath());
    exe.truncate(n);
    return exe.left(qMax<qsizetype>(exe.lastIndexOf('/'), 1));
}

} // namespace

void showHelp(PageOpener openPage, std::function<void(const QString& reason)> failed) {
    // An installed program's folder (/usr/bin) is not writable for its users; the
    // cache folder keeps "Hilfe" working there.
    writeHelpFileInBackground(
        helpPageBytes(), {programFolder(), cacheFolder() + "/brutto-netto-rechner"},
        [openPage = std::move(openPage),
         failed = std::move(failed)](const Result<QByteArray>& written) {
            if (!written) {
                failed(written.reason());
                return;
            }
            // A file URL built from the bytes keeps a name that is not UTF-8 intact on its
            // way to the browser.
            const QUrl url = QUrl::fromEncoded("file://" + written->toPercentEncoding("/"));
            openPage(url.toString(QUrl::FullyEncoded), PageWindow::Plain);
        });
}

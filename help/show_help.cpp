// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/show_help.h"

#include "common/file_names.h"
#include "help/help_file.h"
#include "help/help_page.h"
#include "help/help_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include <climits>
#include <unistd.h>
#include <utility>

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

// The help page's pictures: beside the program in its build folder, in the package's data
// folder once installed (BNR_PICTURES_FROM_PROGRAM, from the program's folder there).
QByteArray picturesFolder(const QByteArray& program) {
    if (::access((program + '/' + helpPagePictures().constFirst()).constData(), F_OK) == 0)
        return program;
    QByteArray resolved(PATH_MAX, '\0');
    if (!::realpath((program + "/" BNR_PICTURES_FROM_PROGRAM).constData(), resolved.data()))
        return {};
    return QByteArray(resolved.constData());
}

} // namespace

HelpShower::HelpShower(ShowPage showPage, QObject* parent)
    : QObject(parent), showPage(std::move(showPage)) {}

void HelpShower::show() {
    // Beside the program only in a folder of the user's (a build folder); an installed
    // program writes into no system folder, for root neither, and a read-only folder
    // of the user's falls back to the cache too.
    const QByteArray program = programFolder();
    QByteArrayList folders{programCacheFolder()};
    if (isUsersFolder(program, ::geteuid()))
        folders.prepend(program);
    auto* write = new HelpWrite(helpPageBytes(), folders, this);
    connect(write, &HelpWrite::finished, this,
            [this, program](const Result<QByteArray>& written) { fileWritten(program, written); });
    write->start();
}

void HelpShower::fileWritten(const QByteArray& program, const Result<QByteArray>& written) {
    if (!written) {
        emit finished(HelpFailure::File, written.reason());
        return;
    }
    // Without its pictures the page is still worth showing; the log says why they are
    // missing.
    const QByteArray pictures = picturesFolder(program);
    const Result<> linked =
        pictures.isEmpty()
            ? Result<>(Failure{QStringLiteral("Die Bilder der Hilfeseite fehlen.")})
            : linkPictures(written->left(written->lastIndexOf('/')), pictures, helpPagePictures());
    if (!linked)
        qWarning("%s", qPrintable(linked.reason()));
    // A file URL built from the bytes keeps a name that is not UTF-8 intact on its way to
    // the browser.
    const QUrl url = QUrl::fromEncoded("file://" + written->toPercentEncoding("/"));
    PageReply* page = showPage(url.toString(QUrl::FullyEncoded), PageWindow::Plain);
    connect(page, &PageReply::finished, this, [this](const PageOutcome& outcome) {
        if (outcome)
            emit finished(HelpFailure::None, {});
        else
            emit finished(HelpFailure::Page, outcome.reason());
    });
}

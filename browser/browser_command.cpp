/*
 * Finds a Chromium-family browser to start and builds its command lines. findBrowser tries a fixed
 * list of program names through the given directories. defaultBrowser asks xdg-settings for the
 * default browser's desktop entry, reads the program from that entry's Exec line, and otherwise
 * falls back to x-www-browser; either way it returns a path only when isChromiumFamily accepts it.
 * The two argument builders only assemble lists: one for a fresh instance, one for a second start
 * on the same profile.
 */
#include "browser/browser_command.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

// The order sets preference: findBrowser tries each name through every directory before moving to
// the next name, so chromium in the last directory beats google-chrome in the first.
const char* const browserNames[] = {
    "chromium",       "chromium-browser",      "google-chrome", "google-chrome-stable",
    "microsoft-edge", "microsoft-edge-stable", "brave-browser", "brave",
    "vivaldi",        "vivaldi-stable",
};

// Both the name as called and the name of the file it resolves to are checked, so a link such as
// x-www-browser that leads to a chromium binary still counts.
bool isChromiumFamily(const QString& path) {
    const QStringList names{QFileInfo(path).fileName(),
                            QFileInfo(QFileInfo(path).canonicalFilePath()).fileName()};
    for (const char* known : browserNames) {
        if (names.contains(QLatin1StringView(known)))
            return true;
    }
    return false;
}

// Our own walk rather than QStandardPaths::findExecutable: the directories come in as an
// argument, so the tests need not change the environment.
QString inPath(const QString& name, const QStringList& searchPath) {
    // An absolute name is checked where it stands, without a search.
    if (QDir::isAbsolutePath(name)) {
        const QFileInfo file(name);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    for (const QString& dir : searchPath) {
        // Empty and relative entries are skipped, so an empty PATH element or "." never finds a
        // program in the current folder.
        if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
            continue;
        const QFileInfo file(QDir(dir).filePath(name));
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

// The standard output of `program` with `args`, or empty after two seconds. Our windows
// repaint meanwhile and take no input, as during the page wait.
QString outputOf(const QString& program, const QStringList& args) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    process.start(program, args);
    if (!process.waitForStarted(2000))
        return {};
    // Skips the loop when the process has already ended, so the wait does not depend on a finished
    // signal that may have come before the loop ran.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Still running when the two-second timer ends the loop: it is killed and given at most one
    // more second to be reaped.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The program of the desktop entry `id` (such as "chromium.desktop").
QString desktopEntryProgram(const QString& id, const QStringList& searchPath) {
    // An empty id (as after a timeout in outputOf) or one with a slash, which could reach outside
    // the applications folders, names no entry.
    if (id.isEmpty() || id.contains(u'/'))
        return {};
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList dirs{dataHome};
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    dirs += (dataDirs.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : dataDirs)
                .split(u':', Qt::SkipEmptyParts);
    for (const QString& dir : dirs) {
        QFile entry(dir + QStringLiteral("/applications/") + id);
        if (!entry.open(QIODevice::ReadOnly))
            continue;
        bool inMain = false;
        while (!entry.atEnd()) {
            const QString line = QString::fromUtf8(entry.readLine()).trimmed();
            // Exec lines in other groups, such as desktop actions, are ignored. For "Exec=chromium
            // %U" the first word, chromium, is looked up in searchPath.
            if (line.startsWith(u'['))
                inMain = line == u"[Desktop Entry]";
            else if (inMain && line.startsWith(u"Exec="))
                return inPath(line.mid(5).section(u' ', 0, 0, QString::SectionSkipEmpty),
                              searchPath);
        }
        // The first readable entry decides even without an Exec line; later folders are not
        // consulted.
        return {};
    }
    return {};
}

} // namespace

QString findBrowser(const QStringList& searchPath) {
    for (const char* name : browserNames) {
        QString found = inPath(QLatin1StringView(name), searchPath);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString defaultBrowser(const QStringList& searchPath) {
    const QString settings = inPath(QStringLiteral("xdg-settings"), searchPath);
    if (!settings.isEmpty()) {
        const QString program = desktopEntryProgram(
            outputOf(settings, {QStringLiteral("get"), QStringLiteral("default-web-browser")}),
            searchPath);
        // A program that is found but not Chromium-family gives empty at once, without trying
        // x-www-browser.
        if (!program.isEmpty())
            return isChromiumFamily(program) ? program : QString();
    }
    const QString alternative = inPath(QStringLiteral("x-www-browser"), searchPath);
    return !alternative.isEmpty() && isChromiumFamily(alternative) ? alternative : QString();
}

QStringList browserArguments(const QString& profileDir, const QUrl& url, bool bars, bool asRoot) {
    QStringList args{
        QStringLiteral("--user-data-dir=") + profileDir,
        QStringLiteral("--remote-debugging-pipe"),
        QStringLiteral("--window-position=0,0"),
        QStringLiteral("--no-first-run"),
        QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--disable-default-apps"),
        QStringLiteral("--password-store=basic"),
    };
    // The browser refuses to start as root with its sandbox on.
    if (asRoot)
        args << QStringLiteral("--no-sandbox");
    const QString address = url.toString(QUrl::FullyEncoded);
    if (bars)
        args << QStringLiteral("--new-window") << address;
    else
        args << QStringLiteral("--app=") + address;
    return args;
}

// Carries only the profile folder, the sandbox switch and the page, so the browser already running
// on that profile can take the page over.
QStringList handOffArguments(const QString& profileDir, const QUrl& url, bool asRoot) {
    QStringList args{QStringLiteral("--user-data-dir=") + profileDir};
    if (asRoot)
        args << QStringLiteral("--no-sandbox");
    args << QStringLiteral("--app=") + url.toString(QUrl::FullyEncoded);
    return args;
}

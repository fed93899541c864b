#include "browser/browser_command.h"

#include <QDir>
#include <QFileInfo>

QString findBrowser(const QStringList& searchPath) {
    static const char* const names[] = {
        "chromium",       "chromium-browser",      "google-chrome", "google-chrome-stable",
        "microsoft-edge", "microsoft-edge-stable", "brave-browser", "brave",
        "vivaldi",        "vivaldi-stable",
    };
    for (const char* name : names) {
        for (const QString& dir : searchPath) {
            if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
                continue;
            const QFileInfo file(QDir(dir).filePath(QLatin1StringView(name)));
            if (file.isFile() && file.isExecutable())
                return file.absoluteFilePath();
        }
    }
    return {};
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

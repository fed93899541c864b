// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/browser_finder.h"

#include "common/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const char* const browserNames[] = {
    "chromium",       "chromium-browser",      "google-chrome", "google-chrome-stable",
    "microsoft-edge", "microsoft-edge-stable", "brave-browser", "brave",
    "vivaldi",        "vivaldi-stable",
};

const char* const firefoxNames[] = {
    "firefox",         "firefox-esr", "firefox-bin", "firefox-developer-edition",
    "firefox-nightly", "librewolf",   "waterfox",    "icecat",
    "iceweasel",       "floorp",
};

template <size_t N> bool namedAmong(const QStringList& names, const char* const (&known)[N]) {
    return std::any_of(std::begin(known), std::end(known), [&names](const char* name) {
        return names.contains(QLatin1StringView(name));
    });
}

// Our own walk rather than QStandardPaths::findExecutable: the directories come in as an
// argument, so the tests need not change the environment.
QString inPath(const QString& name, const QStringList& searchPath) {
    if (QDir::isAbsolutePath(name)) {
        const QFileInfo file(name);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    for (const QString& dir : searchPath) {
        if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
            continue;
        const QFileInfo file(QDir(dir).filePath(name));
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

// The value of `key` in `group` of an INI-style file (a desktop entry, mimeapps.list,
// kdeglobals); an empty group is the part before the first group. KDE marks a value to
// be expanded with "[$e]" after the key. Empty when absent.
QString iniValue(const QString& path, QStringView group, QStringView key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inGroup = group.isEmpty();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line.endsWith(u']') && QStringView(line).sliced(1).chopped(1) == group;
            continue;
        }
        if (!inGroup || !line.startsWith(key))
            continue;
        QStringView rest = QStringView(line).sliced(key.size()).trimmed();
        if (rest.startsWith(u"[$e]"))
            rest = rest.sliced(4).trimmed();
        if (rest.startsWith(u'='))
            return rest.sliced(1).trimmed().toString();
    }
    return {};
}

// The desktop entry `id` (such as "chromium.desktop") as installed, or empty.
QString desktopEntryPath(const QString& id, const DesktopSettings& desktop) {
    if (id.isEmpty() || id.contains(u'/'))
        return {};
    for (const QString& dir : desktop.dataDirs) {
        QString path = dir + QStringLiteral("/applications/") + id;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// The program that the desktop entry `id` starts, or empty.
QString desktopEntryProgram(const QString& id, const DesktopSettings& desktop,
                            const QStringList& searchPath) {
    const QString path = desktopEntryPath(id, desktop);
    if (path.isEmpty())
        return {};
    const QString exec = iniValue(path, u"Desktop Entry", u"Exec");
    return inPath(exec.section(u' ', 0, 0, QString::SectionSkipEmpty), searchPath);
}

// The first installed entry of a handler list such as "gone.desktop;chromium.desktop;".
QString firstInstalled(const QString& list, const DesktopSettings& desktop) {
    for (const QString& id : list.split(u';', Qt::SkipEmptyParts)) {
        if (!desktopEntryPath(id.trimmed(), desktop).isEmpty())
            return id.trimmed();
    }
    return {};
}

constexpr QStringView httpHandler = u"x-scheme-handler/http";

// The desktop entry that handles web addresses, by the freedesktop lookup that xdg-mime
// makes: mimeapps.list (a desktop's own before the plain one) in the configuration
// folders, then in the data folders' applications/, then the first of defaults.list and
// mimeinfo.cache.
QString httpHandlerEntry(const DesktopSettings& desktop) {
    QStringList prefixes;
    for (const QString& name : desktop.desktops)
        prefixes << name.toLower() + u'-';
    prefixes << QString();
    QStringList listDirs = desktop.configDirs;
    for (const QString& dir : desktop.dataDirs)
        listDirs << dir + QStringLiteral("/applications");
    for (const QString& dir : listDirs) {
        for (const QString& prefix : prefixes) {
            QString id =
                firstInstalled(iniValue(dir + u'/' + prefix + QStringLiteral("mimeapps.list"),
                                        u"Default Applications", httpHandler),
                               desktop);
            if (!id.isEmpty())
                return id;
        }
    }
    const std::pair<const char*, QStringView> caches[] = {
        {"defaults.list", u"Default Applications"}, {"mimeinfo.cache", u"MIME Cache"}};
    for (const QString& dir : desktop.dataDirs) {
        for (const QString& prefix : {desktop.menuPrefix, QString()}) {
            for (const auto& [name, group] : caches) {
                const QString list = iniValue(dir + QStringLiteral("/applications/") + prefix +
                                                  QLatin1StringView(name),
                                              group, httpHandler);
                if (!list.isEmpty())
                    return list.section(u';', 0, 0).trimmed();
            }
            if (prefix.isEmpty())
                break;
        }
    }
    return {};
}

// The desktop's own default browser setting where it keeps one apart from the mime
// lookup (KDE, Xfce), as a program; empty when it is not set.
QString desktopOwnBrowser(const DesktopSettings& desktop, const QStringList& searchPath) {
    const bool kde = desktop.desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    const bool xfce = desktop.desktops.contains(QStringLiteral("XFCE"), Qt::CaseInsensitive);
    for (const QString& dir : desktop.configDirs) {
        QString value;
        if (kde)
            value =
                iniValue(dir + QStringLiteral("/kdeglobals"), u"General", u"BrowserApplication");
        else if (xfce)
            value = iniValue(dir + QStringLiteral("/xfce4/helpers.rc"), {}, u"WebBrowser");
        if (value.isEmpty())
            continue;
        // KDE writes either a desktop entry or, after a "!", a command.
        if (value.startsWith(u'!'))
            return inPath(value.mid(1).section(u' ', 0, 0, QString::SectionSkipEmpty), searchPath);
        if (!value.endsWith(QStringLiteral(".desktop")))
            value += QStringLiteral(".desktop");
        return desktopEntryProgram(value, desktop, searchPath);
    }
    return {};
}

} // namespace

BrowserFamily browserFamily(const QString& program) {
    const QStringList names{QFileInfo(program).fileName(),
                            QFileInfo(QFileInfo(program).canonicalFilePath()).fileName()};
    if (namedAmong(names, browserNames))
        return BrowserFamily::Chromium;
    if (namedAmong(names, firefoxNames))
        return BrowserFamily::Firefox;
    return BrowserFamily::Other;
}

QString findBrowser(const QStringList& searchPath) {
    for (const char* name : browserNames) {
        QString found = inPath(QLatin1StringView(name), searchPath);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

namespace {

// A colon-separated list of folders from `variable`, or `fallback` when it is unset.
QStringList folders(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    return (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts);
}

// XDG_CONFIG_HOME or XDG_DATA_HOME, or its default under the home folder.
QString folderUnderHome(const char* variable, const char* underHome) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QFile::decodeName(::homeFolder()) + QLatin1StringView(underHome)
                           : value;
}

} // namespace

DesktopSettings desktopSettings() {
    DesktopSettings s;
    s.configDirs << folderUnderHome("XDG_CONFIG_HOME", "/.config")
                 << folders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    s.dataDirs << folderUnderHome("XDG_DATA_HOME", "/.local/share")
               << folders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    s.desktops = folders("XDG_CURRENT_DESKTOP", {});
    s.menuPrefix = qEnvironmentVariable("XDG_MENU_PREFIX");
    s.browserVariable = qEnvironmentVariable("BROWSER");
    return s;
}

QString defaultBrowser(const QStringList& searchPath, const DesktopSettings& desktop) {
    QString program = desktopOwnBrowser(desktop, searchPath);
    // BROWSER is the user's choice on desktops that offer none of their own.
    static const QStringList choosing{QStringLiteral("KDE"),        QStringLiteral("GNOME"),
                                      QStringLiteral("X-Cinnamon"), QStringLiteral("MATE"),
                                      QStringLiteral("LXDE"),       QStringLiteral("XFCE")};
    const bool desktopChooses =
        std::any_of(desktop.desktops.cbegin(), desktop.desktops.cend(), [](const QString& name) {
            return choosing.contains(name, Qt::CaseInsensitive);
        });
    if (program.isEmpty() && !desktopChooses && !desktop.browserVariable.isEmpty())
        program =
            inPath(desktop.browserVariable.section(u':', 0, 0).section(u' ', 0, 0), searchPath);
    if (program.isEmpty())
        program = desktopEntryProgram(httpHandlerEntry(desktop), desktop, searchPath);
    if (program.isEmpty())
        program = inPath(QStringLiteral("x-www-browser"), searchPath);
    return program;
}

BrowserChoice chooseBrowser(const QStringList& searchPath, const DesktopSettings& desktop) {
    const QString preferred = defaultBrowser(searchPath, desktop);
    const BrowserFamily family = browserFamily(preferred);
    if (!preferred.isEmpty() && family == BrowserFamily::Chromium)
        return {BrowserChoice::Way::StartedAndDriven, preferred};
    if (QString found = findBrowser(searchPath); !found.isEmpty())
        return {BrowserChoice::Way::StartedAndDriven, found};
    // Through the opener it would become a tab in whatever window is in front.
    if (!preferred.isEmpty() && family == BrowserFamily::Firefox)
        return {BrowserChoice::Way::NewWindow, preferred};
    return {BrowserChoice::Way::Desktop, inPath(QStringLiteral("xdg-open"), searchPath)};
}

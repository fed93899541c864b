// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/browser_finder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks the three lookups of browser_finder.h, each against a fresh QTemporaryDir tree:
// findBrowser over search folders, defaultBrowser over a DesktopSettings whose folders point into
// the tree, and chooseBrowser, which the rows show returning both a program and the way a page
// reaches it.
class TestBrowserFinder : public QObject {
    Q_OBJECT
private slots:
    void findBrowser_data();
    void findBrowser();
    void defaultBrowser_data();
    void defaultBrowser();
    void chooseBrowser_data();
    void chooseBrowser();
};

namespace {
// Makes "<dir>/<name>", executable or not.
void makeFile(const QString& dir, const QString& name, bool executable) {
    QFile file(dir + u'/' + name);
    // A failed QVERIFY returns only from this helper, so callers that go on check
    // QTest::currentTestFailed, as defaultBrowser and chooseBrowser do after makeDesktop.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // Execute permission goes to the owner only, and only when asked; the rows use its absence to
    // mark a file that must be skipped.
    QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        perms |= QFileDevice::ExeOwner;
    QVERIFY(file.setPermissions(perms));
}
} // namespace

void TestBrowserFinder::findBrowser_data() {
    // Files as "dir/name" (dir a or b; a trailing * marks an executable, a trailing / a
    // directory), the search path as dir letters, the expected hit as "dir/name" or empty.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("found");

    // An executable firefox alone yields no hit, so findBrowser does not return it.
    QTest::newRow("nothing installed")
        << QStringList{QStringLiteral("a/firefox*")}
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << "";
    QTest::newRow("chromium found in the second directory")
        << QStringList{QStringLiteral("b/chromium*")}
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << "b/chromium";
    QTest::newRow("a file without execute permission is skipped")
        << QStringList{QStringLiteral("a/chromium"), QStringLiteral("b/google-chrome*")}
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << "b/google-chrome";
    // google-chrome in the first folder loses to chromium in the second, so a name's rank is
    // weighed before folder order.
    QTest::newRow("chromium preferred over chrome whatever the directory order")
        << QStringList{QStringLiteral("a/google-chrome*"), QStringLiteral("b/chromium*")}
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << "b/chromium";
    // The path order is b, a; both chromium files are runnable, and b's copy is expected.
    QTest::newRow("earlier directory wins for the same name")
        << QStringList{QStringLiteral("a/chromium*"), QStringLiteral("b/chromium*")}
        << QStringList{QStringLiteral("b"), QStringLiteral("a")} << "b/chromium";
    // microsoft-edge is expected although vivaldi lies in the earlier folder a and brave-browser
    // in the same folder b.
    QTest::newRow("edge, brave and vivaldi are found")
        << QStringList{QStringLiteral("a/vivaldi*"), QStringLiteral("b/brave-browser*"),
                       QStringLiteral("b/microsoft-edge*")}
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << "b/microsoft-edge";
    // Only "" and "." are searched, and the working directory is a, which holds a runnable
    // chromium; the empty result shows both entries are skipped rather than resolved.
    QTest::newRow("relative and empty path entries are ignored")
        << QStringList{QStringLiteral("a/chromium*")}
        << QStringList{QStringLiteral(""), QStringLiteral(".")} << "";
    // mkpath makes "a/chromium/" a folder, which lies in the first folder of the path, yet
    // b/chromium is expected.
    QTest::newRow("a directory named like a browser is skipped")
        << QStringList{QStringLiteral("a/chromium/"), QStringLiteral("b/chromium*")}
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << "b/chromium";
}

void TestBrowserFinder::findBrowser() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, path);
    QFETCH(QString, found);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("a")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("b")));
    // Each item is a copy, so chop can drop the marking * without touching the list.
    for (QString file : files) {
        if (file.endsWith(u'/')) {
            QVERIFY(QDir(root.path()).mkpath(file));
            continue;
        }
        const bool executable = file.endsWith(u'*');
        file.chop(executable ? 1 : 0);
        // section(u'/', 0, 0) is the folder letter and section(u'/', 1) the file name.
        makeFile(root.filePath(file.section(u'/', 0, 0)), file.section(u'/', 1), executable);
    }
    QStringList dirs;
    for (const QString& dir : path)
        dirs << (dir.isEmpty() || dir == u"." ? dir : root.filePath(dir));
    // The working directory is a so that any relative entry would resolve to a folder holding an
    // executable chromium.
    QDir::setCurrent(root.filePath(QStringLiteral("a")));

    QCOMPARE(::findBrowser(dirs), found.isEmpty() ? QString() : root.filePath(found));
}

void TestBrowserFinder::defaultBrowser_data() {
    // The files of a desktop's settings, as "path=content" items joined by "|" (paths in
    // the test's folder: config/ is the configuration home, etc/ the other configuration
    // folder, data/ the data folder; "\n" in content is a line break), the desktops of
    // XDG_CURRENT_DESKTOP, BROWSER, the program the x-www-browser alternative links to
    // (none when empty), and the expected result relative to the folder. Installed
    // everywhere: chromium, google-chrome and firefox in bin/, and the desktop entries
    // makeDesktop writes.
    QTest::addColumn<QString>("files");
    QTest::addColumn<QStringList>("desktops");
    QTest::addColumn<QString>("browserVariable");
    QTest::addColumn<QString>("alternative");
    QTest::addColumn<QString>("found");

    // http ends at '=', so each row appends the entry name or names as the value of the key.
    const QString http = QStringLiteral("[Default Applications]\nx-scheme-handler/http=");
    // chromium.desktop has Exec "chromium %U"; its first word is looked up in bin.
    QTest::newRow("mimeapps.list names Chromium: the program of its entry")
        << QStringLiteral("config/mimeapps.list=") + http + QStringLiteral("chromium.desktop")
        << QStringList() << ""
        << ""
        << "bin/chromium";
    // brave's entry has an absolute Exec followed by --incognito %U; the program is its first
    // word, opt/brave-browser.
    QTest::newRow("an absolute Exec with options")
        << QStringLiteral("config/mimeapps.list=") + http + QStringLiteral("brave-browser.desktop")
        << QStringList() << ""
        << ""
        << "opt/brave-browser";
    // A Firefox default is returned as bin/firefox, and the chromium alternative is never reached.
    QTest::newRow("another family's browser, the alternative not asked")
        << QStringLiteral("config/mimeapps.list=") + http + QStringLiteral("firefox.desktop")
        << QStringList() << ""
        << "chromium"
        << "bin/firefox";
    // gone.desktop has no entry, so the next name, chromium.desktop, is taken; the trailing ';'
    // changes nothing.
    QTest::newRow("the first installed entry of the list")
        << QStringLiteral("config/mimeapps.list=") + http +
               QStringLiteral("gone.desktop;chromium.desktop;")
        << QStringList() << ""
        << ""
        << "bin/chromium";
    // The same key under [Added Associations] gives no result, and with no alternative the answer
    // is empty.
    QTest::newRow("only the Default Applications group counts")
        << "config/mimeapps.list=[Added Associations]\nx-scheme-handler/http=chromium.desktop"
        << QStringList() << ""
        << ""
        << "";
    // With the desktops ubuntu and GNOME, gnome-mimeapps.list, named after a desktop in lower
    // case, wins over the plain list that names firefox.
    QTest::newRow("the desktop's own list before the plain one")
        << QStringLiteral("config/gnome-mimeapps.list=") + http +
               QStringLiteral("chromium.desktop|config/mimeapps.list=") + http +
               QStringLiteral("firefox.desktop")
        << QStringList{QStringLiteral("ubuntu"), QStringLiteral("GNOME")} << ""
        << ""
        << "bin/chromium";
    // config is first in configDirs, so its list naming firefox beats the list in etc naming
    // chromium.
    QTest::newRow("the configuration home before the other folders")
        << QStringLiteral("config/mimeapps.list=") + http +
               QStringLiteral("firefox.desktop|etc/mimeapps.list=") + http +
               QStringLiteral("chromium.desktop")
        << QStringList() << ""
        << ""
        << "bin/firefox";
    // The only list lies under data/applications and is reached through dataDirs once config and
    // etc yield nothing.
    QTest::newRow("the data folders' lists after the configuration's")
        << QStringLiteral("data/applications/mimeapps.list=") + http +
               QStringLiteral("chromium.desktop")
        << QStringList() << ""
        << ""
        << "bin/chromium";
    // The https key names firefox first, yet chromium is expected, so the first entry under the
    // http key is the one read.
    QTest::newRow("mimeinfo.cache when no list names one")
        << "data/applications/mimeinfo.cache=[MIME Cache]\nx-scheme-handler/https=firefox."
           "desktop;\nx-scheme-handler/http=chromium.desktop;firefox.desktop;"
        << QStringList() << ""
        << ""
        << "bin/chromium";
    // With KDE among the desktops, the BrowserApplication of kdeglobals, naming chromium.desktop,
    // outranks the mimeapps.list that names firefox.
    QTest::newRow("KDE's own setting before the lists")
        << QStringLiteral("config/kdeglobals=[General]\nBrowserApplication=chromium.desktop|"
                          "config/mimeapps.list=") +
               http + QStringLiteral("firefox.desktop")
        << QStringList{QStringLiteral("KDE")} << ""
        << ""
        << "bin/chromium";
    // The [$e] key with a leading '!' holds a command rather than an entry name; its first word,
    // chromium, is looked up in bin and --incognito is dropped.
    QTest::newRow("KDE's setting as a command")
        << "config/kdeglobals=[General]\nBrowserApplication[$e]=!"
           "chromium --incognito"
        << QStringList{QStringLiteral("KDE")} << ""
        << ""
        << "bin/chromium";
    // helpers.rc sits in config/xfce4, a subfolder the write helper creates, and WebBrowser names
    // the program directly.
    QTest::newRow("Xfce's own setting") << "config/xfce4/helpers.rc=WebBrowser=chromium"
                                        << QStringList{QStringLiteral("XFCE")} << ""
                                        << ""
                                        << "bin/chromium";
    // With no desktop named, BROWSER=chromium outranks the mimeapps.list that names firefox.
    QTest::newRow("BROWSER where the desktop offers no choice")
        << QStringLiteral("config/mimeapps.list=") + http + QStringLiteral("firefox.desktop")
        << QStringList() << "chromium"
        << ""
        << "bin/chromium";
    // The same files with GNOME named: BROWSER is passed over and the list's firefox stands.
    QTest::newRow("BROWSER is not read on GNOME")
        << QStringLiteral("config/mimeapps.list=") + http + QStringLiteral("firefox.desktop")
        << QStringList{QStringLiteral("GNOME")} << "chromium"
        << ""
        << "bin/firefox";
    // With no settings files, the result is the link bin/x-www-browser itself, not the
    // google-chrome it points to.
    QTest::newRow("nothing set: a Chromium-family alternative") << "" << QStringList() << ""
                                                                << "google-chrome"
                                                                << "bin/x-www-browser";
    // The alternative is returned whatever family it points to, here firefox.
    QTest::newRow("nothing set: another family's alternative") << "" << QStringList() << ""
                                                               << "firefox"
                                                               << "bin/x-www-browser";
    // A named entry that is not installed falls through to the alternative.
    QTest::newRow("the named entry is not installed: the alternative")
        << QStringLiteral("config/mimeapps.list=") + http + QStringLiteral("gone.desktop")
        << QStringList() << ""
        << "chromium"
        << "bin/x-www-browser";
}

namespace {
// A desktop's settings under `root`: the programs `installed` in bin/ (a name with "->"
// links to another one there), brave-browser in opt/, desktop entries for chromium,
// firefox, librewolf and epiphany (absolute Exec with options for brave), and `files`
// as defaultBrowser_data describes them.
void makeDesktop(const QTemporaryDir& root, const QStringList& installed, const QString& files,
                 DesktopSettings* desktop) {
    const QDir dir(root.path());
    const QString bin = root.filePath(QStringLiteral("bin"));
    // These folders exist in every row, even when no file is written into config or etc.
    for (const char* name : {"bin", "opt", "config", "etc", "data/applications"})
        QVERIFY(dir.mkpath(QLatin1StringView(name)));
    for (const QString& name : installed) {
        // For "x-www-browser->firefox", section 0 is the link name and section 1 its target;
        // QFile::link takes the target first and the link second.
        if (name.contains(QStringLiteral("->")))
            QVERIFY(QFile::link(bin + u'/' + name.section(QStringLiteral("->"), 1),
                                bin + u'/' + name.section(QStringLiteral("->"), 0, 0)));
        else
            makeFile(bin, name, true);
    }
    makeFile(root.filePath(QStringLiteral("opt")), QStringLiteral("brave-browser"), true);
    // The parent folder of each file is made first, so paths such as config/xfce4/helpers.rc need
    // no setup; a failure inside returns only from the lambda.
    const auto write = [&dir](const QString& path, const QByteArray& content) {
        QVERIFY(dir.mkpath(QFileInfo(dir.filePath(path)).path()));
        QFile file(dir.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // These four entries exist whether or not their programs are installed, so rows can name an
    // entry whose program is missing.
    for (const char* name : {"chromium", "firefox", "librewolf", "epiphany"})
        write(QStringLiteral("data/applications/%1.desktop").arg(QLatin1StringView(name)),
              QByteArray("[Desktop Entry]\nType=Application\nExec=") + name +
                  " %U\n[Desktop Action new-window]\nExec=other\n");
    // brave's entry has no Type line, and its Exec is an absolute path into opt with options.
    write(QStringLiteral("data/applications/brave-browser.desktop"),
          "[Desktop Entry]\nExec=" + root.filePath(QStringLiteral("opt/brave-browser")).toUtf8() +
              " --incognito %U\n");
    // SkipEmptyParts lets an empty files string write nothing; section(u'=', 1) keeps everything
    // after the first '=', so the content may hold further '=' signs, as in http=.
    for (const QString& item : files.split(u'|', Qt::SkipEmptyParts))
        write(item.section(u'=', 0, 0), item.section(u'=', 1).toUtf8());

    // Configuration folders in lookup order: config stands for the configuration home, etc for the
    // others.
    desktop->configDirs =
        QStringList{root.filePath(QStringLiteral("config")), root.filePath(QStringLiteral("etc"))};
    // The first data folder is never created; the expected results show it is passed over and data
    // is still read.
    desktop->dataDirs = QStringList{root.filePath(QStringLiteral("nothing")),
                                    root.filePath(QStringLiteral("data"))};
}
} // namespace

void TestBrowserFinder::defaultBrowser() {
    QFETCH(QString, files);
    QFETCH(QStringList, desktops);
    QFETCH(QString, browserVariable);
    QFETCH(QString, alternative);
    QFETCH(QString, found);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // These three programs are installed in every row.
    QStringList installed{QStringLiteral("chromium"), QStringLiteral("google-chrome"),
                          QStringLiteral("firefox")};
    // The alternative becomes a link named x-www-browser that points to the given program in bin.
    if (!alternative.isEmpty())
        installed << QStringLiteral("x-www-browser->") + alternative;
    DesktopSettings desktop;
    makeDesktop(root, installed, files, &desktop);
    // makeDesktop's QVERIFYs return only from makeDesktop, so the row stops here rather than query
    // a half-built tree.
    if (QTest::currentTestFailed())
        return;
    // makeDesktop fills only the folder lists; the desktops and BROWSER are set for each row here.
    desktop.desktops = desktops;
    desktop.browserVariable = browserVariable;
    const QString bin = root.filePath(QStringLiteral("bin"));
    // bin is the only search folder, and the expected path is made absolute under the root.
    QCOMPARE(::defaultBrowser({bin}, desktop), found.isEmpty() ? QString() : root.filePath(found));
}

void TestBrowserFinder::chooseBrowser_data() {
    // The programs in bin/ and the settings files as for makeDesktop, then the way pages
    // are opened and the program, relative to the test's folder (empty: none).
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("files");
    QTest::addColumn<BrowserChoice::Way>("way");
    QTest::addColumn<QString>("program");

    using Way = BrowserChoice::Way;
    const QString http = QStringLiteral("config/mimeapps.list=[Default Applications]\n"
                                        "x-scheme-handler/http=");
    // noChromium is all without chromium, so rows can show Chromium's presence changing the way a
    // page is opened.
    const QStringList all{QStringLiteral("chromium"), QStringLiteral("firefox"),
                          QStringLiteral("librewolf"), QStringLiteral("epiphany"),
                          QStringLiteral("xdg-open")};
    const QStringList noChromium{QStringLiteral("firefox"), QStringLiteral("librewolf"),
                                 QStringLiteral("epiphany"), QStringLiteral("xdg-open")};
    // A Chromium-family default is started and driven with its own program.
    QTest::newRow("a Chromium-family default is driven")
        << all << http + QStringLiteral("chromium.desktop") << Way::StartedAndDriven
        << "bin/chromium";
    // A chromium on the path outranks a Firefox default, so chromium is driven rather than
    // Firefox.
    QTest::newRow("a Firefox default with Chromium installed: Chromium is driven")
        << all << http + QStringLiteral("firefox.desktop") << Way::StartedAndDriven
        << "bin/chromium";
    // Without chromium, the Firefox default opens a window of its own through its own program.
    QTest::newRow("a Firefox default without Chromium: a window of its own")
        << noChromium << http + QStringLiteral("firefox.desktop") << Way::NewWindow
        << "bin/firefox";
    QTest::newRow("librewolf is of the Firefox family")
        << noChromium << http + QStringLiteral("librewolf.desktop") << Way::NewWindow
        << "bin/librewolf";
    // With no settings files, x-www-browser links to firefox-esr, which is treated as Firefox
    // family, and the program returned is the link path.
    QTest::newRow("firefox-esr behind the x-www-browser alternative")
        << QStringList{QStringLiteral("firefox-esr"), QStringLiteral("x-www-browser->firefox-esr"),
                       QStringLiteral("xdg-open")}
        << "" << Way::NewWindow << "bin/x-www-browser";
    // epiphany belongs to neither family, so the page goes to xdg-open with Way::Desktop.
    QTest::newRow("another family's default: the desktop's opener")
        << noChromium << http + QStringLiteral("epiphany.desktop") << Way::Desktop
        << "bin/xdg-open";
    QTest::newRow("no default at all: the desktop's opener")
        << QStringList{QStringLiteral("xdg-open")} << "" << Way::Desktop << "bin/xdg-open";
    // With nothing in bin, Way::Desktop is still returned, with a null program.
    QTest::newRow("not even the opener: nothing to run")
        << QStringList() << "" << Way::Desktop << "";
}

void TestBrowserFinder::chooseBrowser() {
    QFETCH(QStringList, installed);
    QFETCH(QString, files);
    QFETCH(BrowserChoice::Way, way);
    QFETCH(QString, program);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    DesktopSettings desktop;
    makeDesktop(root, installed, files, &desktop);
    if (QTest::currentTestFailed())
        return;
    // Only bin is searched; desktop carries the folder lists but no desktops and no BROWSER.
    const BrowserChoice choice = ::chooseBrowser({root.filePath(QStringLiteral("bin"))}, desktop);
    QCOMPARE(choice.way, way);
    // An empty expectation means a null program; otherwise the expected path is made absolute
    // under the root.
    QCOMPARE(choice.program, program.isEmpty() ? QString() : root.filePath(program));
}

QTEST_GUILESS_MAIN(TestBrowserFinder)
#include "tst_browser_finder.moc"

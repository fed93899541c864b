/*
 * Tests the browser lookup of browser_command.h against a scratch tree that each row builds in a
 * QTemporaryDir. The tree serves findBrowser as a list of search folders, browserArguments as the
 * launch command line, and defaultBrowser through a fake xdg-settings script, a desktop entry and
 * an x-www-browser link. Each row makes its files first, then points the working directory or the
 * environment at the tree, and only then calls the function. Expected paths are written relative
 * to that root and made absolute with filePath; an empty expectation stands for a null QString.
 */
#include "browser/browser_command.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestBrowserCommand : public QObject {
    Q_OBJECT
private slots:
    void findBrowser_data();
    void findBrowser();
    void arguments_data();
    void arguments();
    void defaultBrowser_data();
    void defaultBrowser();
};

namespace {
// Makes "<dir>/<name>", executable or not.
void makeFile(const QString& dir, const QString& name, bool executable) {
    QFile file(dir + u'/' + name);
    // A failed QVERIFY here returns only from this void helper, not from the test slot; the
    // failure is still recorded against the current row.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The shebang is the whole content; the fake xdg-settings in defaultBrowser appends its echo
    // line after it, so that script runs under sh.
    file.write("#!/bin/sh\n");
    file.close();
    // Owner read and write are always set, and ExeOwner only when asked; the rows use that bit to
    // tell a runnable program from a plain file.
    QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        perms |= QFileDevice::ExeOwner;
    QVERIFY(file.setPermissions(perms));
}
} // namespace

void TestBrowserCommand::findBrowser_data() {
    // Files as "dir/name" (dir a or b; a trailing * marks an executable, a trailing / a
    // directory), the search path as dir letters, the expected hit as "dir/name" or empty.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("found");

    QTest::newRow("nothing installed") << QStringList{"a/firefox*"} << QStringList{"a", "b"} << "";
    QTest::newRow("chromium found in the second directory")
        << QStringList{"b/chromium*"} << QStringList{"a", "b"} << "b/chromium";
    QTest::newRow("a file without execute permission is skipped")
        << QStringList{"a/chromium", "b/google-chrome*"} << QStringList{"a", "b"}
        << "b/google-chrome";
    // Name rank beats folder order: google-chrome sits in the first folder a, yet the expected hit
    // is b/chromium.
    QTest::newRow("chromium preferred over chrome whatever the directory order")
        << QStringList{"a/google-chrome*", "b/chromium*"} << QStringList{"a", "b"} << "b/chromium";
    // The path lists b before a, and both chromium files are runnable, so b's copy is expected:
    // within one name, folder order decides.
    QTest::newRow("earlier directory wins for the same name")
        << QStringList{"a/chromium*", "b/chromium*"} << QStringList{"b", "a"} << "b/chromium";
    // vivaldi lies in the earlier folder a and brave-browser shares folder b, yet microsoft-edge
    // is expected, so edge ranks above both.
    QTest::newRow("edge, brave and vivaldi are found")
        << QStringList{"a/vivaldi*", "b/brave-browser*", "b/microsoft-edge*"}
        << QStringList{"a", "b"} << "b/microsoft-edge";
    // The working directory is set to a, which holds a runnable chromium, so "" or "." resolved
    // against it would find that file; the empty expectation shows both entries are dropped.
    QTest::newRow("relative and empty path entries are ignored")
        << QStringList{"a/chromium*"} << QStringList{"", "."} << "";
    // a/chromium/ becomes a folder named like the browser; the expected b/chromium shows the
    // search passes over it.
    QTest::newRow("a directory named like a browser is skipped")
        << QStringList{"a/chromium/", "b/chromium*"} << QStringList{"a", "b"} << "b/chromium";
}

void TestBrowserCommand::findBrowser() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, path);
    QFETCH(QString, found);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("a")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("b")));
    // Each item is taken by value, so chop can strip the marking * from a copy.
    for (QString file : files) {
        if (file.endsWith(u'/')) {
            // mkpath is relative to the root, so "a/chromium/" becomes root/a/chromium.
            QVERIFY(QDir(root.path()).mkpath(file));
            continue;
        }
        const bool executable = file.endsWith(u'*');
        file.chop(executable ? 1 : 0);
        // For "b/chromium", section 0 gives the folder letter b and section 1 the file name
        // chromium.
        makeFile(root.filePath(file.section(u'/', 0, 0)), file.section(u'/', 1), executable);
    }
    QStringList dirs;
    for (const QString& dir : path)
        dirs << (dir.isEmpty() || dir == u"." ? dir : root.filePath(dir));
    QDir::setCurrent(root.filePath(QStringLiteral("a")));

    // The expected hit is the full path of the file under the root, or a null QString when nothing
    // should be found.
    QCOMPARE(::findBrowser(dirs), found.isEmpty() ? QString() : root.filePath(found));
}

void TestBrowserCommand::arguments_data() {
    QTest::addColumn<bool>("bars");
    QTest::addColumn<bool>("asRoot");
    QTest::addColumn<QStringList>("tail");

    // The space of the file name below arrives encoded as %20, so the command line carries the URL
    // in its encoded form.
    const QString url = QStringLiteral("file:///tmp/a%20b.htm");
    QTest::newRow("without bars: application window")
        << false << false << QStringList{"--app=" + url};
    QTest::newRow("with bars: ordinary window, URL on its own")
        << true << false << QStringList{"--new-window", url};
    QTest::newRow("as root: sandbox off")
        << false << true << QStringList{"--no-sandbox", "--app=" + url};
}

void TestBrowserCommand::arguments() {
    QFETCH(bool, bars);
    QFETCH(bool, asRoot);
    QFETCH(QStringList, tail);

    const QStringList args = browserArguments(
        QStringLiteral("/tmp/p x"), QUrl(QStringLiteral("file:///tmp/a b.htm")), bars, asRoot);
    // mid from size minus tail size compares only the last elements, so the flags before them may
    // come in any order.
    QCOMPARE(args.mid(args.size() - tail.size()), tail);
    // --no-sandbox appears exactly once when run as root and not at all otherwise.
    QCOMPARE(args.count(QStringLiteral("--no-sandbox")), asRoot ? 1 : 0);
    for (const char* needed : {"--user-data-dir=/tmp/p x", "--remote-debugging-pipe",
                               "--window-position=0,0", "--no-first-run"})
        QVERIFY2(args.contains(QLatin1StringView(needed)), needed);
}

void TestBrowserCommand::defaultBrowser_data() {
    // What xdg-settings answers (no xdg-settings when empty), the Exec line of that desktop
    // entry (no entry when empty; ROOT stands for the test's folder), the program the
    // x-www-browser alternative links to (none when empty), the expected result relative
    // to the folder.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("alternative");
    QTest::addColumn<QString>("found");

    // The first word of the Exec line, chromium, is looked up in bin, and the field code %U plays
    // no part.
    QTest::newRow("desktop default is Chromium: found on the path") << "chromium.desktop"
                                                                    << "chromium %U"
                                                                    << ""
                                                                    << "bin/chromium";
    // After ROOT is replaced, the absolute first word of Exec is the program itself; --incognito
    // and %U are dropped, giving opt/brave-browser.
    QTest::newRow("desktop default with an absolute Exec and options")
        << "brave-browser.desktop"
        << "ROOT/opt/brave-browser --incognito %U"
        << ""
        << "opt/brave-browser";
    // A Firefox entry gives no result at all, and the chromium alternative is not consulted once
    // xdg-settings has named a default.
    QTest::newRow("desktop default is another browser: none, the alternative is not asked")
        << "firefox.desktop"
        << "firefox %u"
        << "chromium"
        << "";
    // With no xdg-settings, the expected path is the link bin/x-www-browser itself, not the
    // google-chrome it points to.
    QTest::newRow("no xdg-settings: a Chromium-family alternative") << ""
                                                                    << ""
                                                                    << "google-chrome"
                                                                    << "bin/x-www-browser";
    QTest::newRow("no xdg-settings: another browser as the alternative") << ""
                                                                         << ""
                                                                         << "firefox"
                                                                         << "";
    // gone.desktop is answered but no entry file is written, because exec is empty, so the lookup
    // falls back to the alternative.
    QTest::newRow("desktop entry not installed: the alternative") << "gone.desktop"
                                                                  << ""
                                                                  << "chromium"
                                                                  << "bin/x-www-browser";
}

void TestBrowserCommand::defaultBrowser() {
    QFETCH(QString, answer);
    QFETCH(QString, exec);
    QFETCH(QString, alternative);
    QFETCH(QString, found);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString bin = root.filePath(QStringLiteral("bin"));
    for (const char* dir : {"bin", "opt", "data/applications"})
        QVERIFY(QDir(root.path()).mkpath(QLatin1StringView(dir)));
    // Every row has these three programs in bin, so only the settings decide which one is found.
    for (const char* name : {"chromium", "google-chrome", "firefox"})
        makeFile(bin, QLatin1StringView(name), true);
    makeFile(root.filePath(QStringLiteral("opt")), QStringLiteral("brave-browser"), true);
    // The fake prints the entry name whatever it is asked; with no answer it is never made, which
    // stands for xdg-settings being absent.
    if (!answer.isEmpty()) {
        makeFile(bin, QStringLiteral("xdg-settings"), true);
        QFile script(bin + QStringLiteral("/xdg-settings"));
        // Append mode keeps the shebang that makeFile wrote, and the echo line follows it.
        QVERIFY(script.open(QIODevice::Append));
        script.write("echo " + answer.toUtf8() + "\n");
    }
    if (!exec.isEmpty()) {
        // The entry file is named after the answer, so the name the script prints leads to this
        // file under data/applications.
        QFile entry(root.filePath(QStringLiteral("data/applications/")) + answer);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // The new-window action's Exec=other follows the main group; the expected results show
        // that only the [Desktop Entry] Exec counts.
        entry.write("[Desktop Entry]\nType=Application\nExec=" +
                    exec.replace(QStringLiteral("ROOT"), root.path()).toUtf8() +
                    "\n[Desktop Action new-window]\nExec=other\n");
    }
    // QFile::link takes the target first and the link second: bin/x-www-browser points at the
    // named program.
    if (!alternative.isEmpty())
        QVERIFY(QFile::link(bin + u'/' + alternative, bin + QStringLiteral("/x-www-browser")));
    // XDG_DATA_HOME names a folder that is never created and XDG_DATA_DIRS names data, so entries
    // are looked up only in this tree; qputenv changes the process environment for later rows too,
    // so both variables are set in every row.
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("nothing")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", root.filePath(QStringLiteral("data")).toLocal8Bit());

    // bin is the only search folder.
    QCOMPARE(::defaultBrowser({bin}), found.isEmpty() ? QString() : root.filePath(found));
}

QTEST_GUILESS_MAIN(TestBrowserCommand)
#include "tst_browser_command.moc"

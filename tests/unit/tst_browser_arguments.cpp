// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/browser_arguments.h"

#include <QByteArrayList>
#include <QTest>

#include <algorithm>

class TestBrowserArguments : public QObject {
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
    void firstWindowSize_data();
    void firstWindowSize();
    void rerunArguments_data();
    void rerunArguments();
    void handOverArguments_data();
    void handOverArguments();
};

void TestBrowserArguments::arguments_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<PageWindow>("window");
    QTest::addColumn<bool>("asRoot");
    QTest::addColumn<bool>("xServer");
    QTest::addColumn<QByteArrayList>("tail");

    const QByteArray url = "file:///tmp/a%20b.htm";
    const QUrl page(QStringLiteral("file:///tmp/a b.htm"));
    QTest::newRow("without bars: application window")
        << page << PageWindow::Plain << false << true << QByteArrayList{"--app=" + url};
    QTest::newRow("with bars: ordinary window, URL on its own")
        << page << PageWindow::WithBars << false << true << QByteArrayList{"--new-window", url};
    QTest::newRow("as root: sandbox off")
        << page << PageWindow::Plain << true << true
        << QByteArrayList{"--no-sandbox", "--ozone-platform=x11", "--app=" + url};
    QTest::newRow("with an X server: its client, placed where it asks")
        << page << PageWindow::Plain << false << true
        << QByteArrayList{"--ozone-platform=x11", "--app=" + url};
    QTest::newRow("Wayland without an X server: a Wayland client")
        << page << PageWindow::Plain << false << false
        << QByteArrayList{"--ozone-platform=wayland", "--app=" + url};
    QTest::newRow("no page yet: no window, and nothing that outlives the windows")
        << QUrl() << PageWindow::Plain << false << true
        << QByteArrayList{"--ozone-platform=x11", "--silent-launch"};
}

void TestBrowserArguments::arguments() {
    QFETCH(QUrl, url);
    QFETCH(PageWindow, window);
    QFETCH(bool, asRoot);
    QFETCH(bool, xServer);
    QFETCH(QByteArrayList, tail);

    // A profile folder named in Latin-1 reaches the browser byte for byte.
    const QByteArrayList args = browserArguments("/tmp/\xdc p", url, window, asRoot, xServer, {});
    QCOMPARE(args.mid(args.size() - tail.size()), tail);
    QCOMPARE(args.count("--no-sandbox"), asRoot ? 1 : 0);
    QCOMPARE(args.count("--ozone-platform=x11"), xServer ? 1 : 0);
    QCOMPARE(args.count("--ozone-platform=wayland"), xServer ? 0 : 1);
    for (const char* needed : {"--user-data-dir=/tmp/\xdc p", "--remote-debugging-pipe",
                               "--window-position=0,0", "--no-first-run"})
        QVERIFY2(args.contains(needed), needed);
    // Kept alive by the pipe until told to close, it would stay after the user closed
    // the last window.
    QVERIFY(!args.contains("--no-startup-window"));
}

// Compositors maximise a new window that fills the screen in a direction (KWin) or
// covers four fifths of it (mutter), title bar included; the calculator KWin puts in the
// middle of the screen stays clear of a window no wider than the help page.
void TestBrowserArguments::firstWindowSize_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QByteArray>("size");
    QTest::newRow("1024 x 768: as wide as the page, clear of both with a 37-pixel title bar")
        << QSize(1024, 768) << QByteArray("--window-size=628,640");
    QTest::newRow("1920 x 1080 less a 27-pixel panel: as wide as the page")
        << QSize(1920, 1053) << QByteArray("--window-size=628,878");
    QTest::newRow("narrower than the page: five sixths across")
        << QSize(720, 600) << QByteArray("--window-size=600,500");
    QTest::newRow("screen unknown: the browser's own size") << QSize() << QByteArray();
}

void TestBrowserArguments::firstWindowSize() {
    QFETCH(QSize, screen);
    QFETCH(QByteArray, size);

    const QByteArrayList args = browserArguments("/tmp/p", QUrl(QStringLiteral("file:///a.htm")),
                                                 PageWindow::Plain, false, true, screen);
    QByteArrayList sizes;
    for (const QByteArray& arg : args)
        if (arg.startsWith("--window-size="))
            sizes << arg;
    QCOMPARE(sizes, size.isEmpty() ? QByteArrayList() : QByteArrayList{size});
    if (screen.isEmpty())
        return;
    const QList<QByteArray> numbers = size.mid(size.indexOf('=') + 1).split(',');
    const int width = numbers.at(0).toInt(), height = numbers.at(1).toInt() + 37;
    QVERIFY(height < screen.height());
    QVERIFY(qint64(width) * height < qint64(screen.width()) * screen.height() * 4 / 5);
    // The browser gives later windows of the run the size it was started with (measured
    // on mutter and KWin), so each of them holds the page as the first does.
    QVERIFY(width >= std::min(helpPageWidth, screen.width() * 5 / 6));
}

void TestBrowserArguments::rerunArguments_data() {
    QTest::addColumn<bool>("asRoot");
    QTest::addColumn<bool>("xServer");

    QTest::newRow("with an X server: on the browser's display") << false << true;
    QTest::newRow("Wayland without an X server: on the browser's display") << false << false;
    QTest::newRow("as root: sandbox off, as for the browser") << true << true;
}

void TestBrowserArguments::rerunArguments() {
    QFETCH(bool, asRoot);
    QFETCH(bool, xServer);

    const QByteArray profile = "/tmp/\xdc p";
    const QUrl url(QStringLiteral("file:///tmp/a b.htm"));
    const QByteArrayList args = ::rerunArguments(profile, url, asRoot, xServer);
    QCOMPARE(args.last(), QByteArray("--app=file:///tmp/a%20b.htm"));
    // The process run again must get as far as the browser it hands the page to: the same
    // profile, the same display, the same sandbox; and nothing of a browser of its own.
    for (const QByteArray& arg :
         browserArguments(profile, url, PageWindow::WithBars, asRoot, xServer, QSize())) {
        if (arg.startsWith("--user-data-dir=") || arg.startsWith("--ozone-platform=") ||
            arg == "--no-sandbox")
            QVERIFY2(args.contains(arg), arg);
    }
    QVERIFY(!args.contains("--remote-debugging-pipe"));
}

void TestBrowserArguments::handOverArguments_data() {
    QTest::addColumn<BrowserChoice::Way>("way");

    QTest::newRow("a Firefox-family browser: --new-window, then the address")
        << BrowserChoice::Way::NewWindow;
    QTest::newRow("the desktop's opener: the address alone") << BrowserChoice::Way::Desktop;
}

void TestBrowserArguments::handOverArguments() {
    QFETCH(BrowserChoice::Way, way);

    // Firefox takes the address after --new-window; xdg-open takes it alone.
    const QByteArrayList args =
        ::handOverArguments(way, QUrl(QStringLiteral("file:///tmp/a b.htm")));
    QCOMPARE(args.last(), QByteArray("file:///tmp/a%20b.htm"));
    QCOMPARE(args.size() == 2 && args.first() == "--new-window",
             way == BrowserChoice::Way::NewWindow);
}

QTEST_GUILESS_MAIN(TestBrowserArguments)
#include "tst_browser_arguments.moc"

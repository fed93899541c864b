// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop_platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each slot pair is driven by Qt Test: the _data slot builds a table of rows, and the test slot of
// the same name runs once per row, fetching that row's columns.
class TestDesktopPlatform : public QObject {
    Q_OBJECT
private slots:
    void platform_data();
    void platform();
    void desktopFileName_data();
    void desktopFileName();
};

void TestDesktopPlatform::platform_data() {
    // The first four columns are passed in this order as the fields of platformForDesktop's
    // argument; the last is the expected answer, where an empty value means no platform is forced
    // and Qt picks one.
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QByteArray>("session");
    QTest::addColumn<QByteArray>("platform");

    QTest::newRow("GNOME with Xwayland: X client")
        << QByteArray() << QByteArray(":0") << QByteArray("GNOME") << QByteArray("gnome")
        << QByteArray("xcb;wayland");
    // The desktop list is split at colons and each entry is compared on its own, so GNOME counts
    // as the second entry as well; compare the GNOME-Flashback row, where a whole-entry match is
    // needed.
    QTest::newRow("a flavour of GNOME names it second: X client")
        << QByteArray() << QByteArray(":0") << QByteArray("ubuntu:GNOME") << QByteArray("ubuntu")
        << QByteArray("xcb;wayland");
    QTest::newRow("GNOME Classic: X client")
        << QByteArray() << QByteArray(":1") << QByteArray("GNOME-Classic:GNOME") << QByteArray()
        << QByteArray("xcb;wayland");
    QTest::newRow("only the session desktop says gnome: X client")
        << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray("gnome")
        << QByteArray("xcb;wayland");
    // The session desktop is consulted only when the current desktop is empty: with KDE named as
    // current, a session of gnome forces nothing.
    QTest::newRow("the current desktop outranks the session's")
        << QByteArray() << QByteArray(":0") << QByteArray("KDE") << QByteArray("gnome")
        << QByteArray();
    // With no X display set, no X server can be reached, so xcb is not forced even on GNOME.
    QTest::newRow("GNOME without Xwayland: Qt's choice")
        << QByteArray() << QByteArray() << QByteArray("GNOME") << QByteArray("gnome")
        << QByteArray();
    // Any platform the user chose outranks the desktop rules, and nothing is forced on top of it.
    QTest::newRow("GNOME, the user chose wayland: the user's choice")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray("GNOME") << QByteArray()
        << QByteArray();
    QTest::newRow("Plasma draws title bars for Wayland clients: Qt's choice")
        << QByteArray() << QByteArray(":0") << QByteArray("KDE") << QByteArray("plasmawayland")
        << QByteArray();
    QTest::newRow("a name that merely contains GNOME: Qt's choice")
        << QByteArray() << QByteArray(":0") << QByteArray("GNOME-Flashback") << QByteArray()
        << QByteArray();
    QTest::newRow("no desktop named: Qt's choice")
        << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray() << QByteArray();
}

void TestDesktopPlatform::platform() {
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, session);
    QFETCH(QByteArray, platform);

    // The braces build the argument in field order: chosen, display, current desktop, session
    // desktop.
    QCOMPARE(platformForDesktop({chosen, display, current, session}), platform);
}

void TestDesktopPlatform::desktopFileName_data() {
    // besideProgram names an entry created in a temporary folder that stands in for the program's
    // own folder; empty creates nothing, and a trailing slash creates a folder instead of a file.
    // named tells whether the answer is the full path of that entry.
    QTest::addColumn<QString>("besideProgram");
    QTest::addColumn<bool>("named");

    QTest::newRow("installed, no entry beside the program: the entry's id") << QString() << false;
    QTest::newRow("the build folder's entry beside the program: its path")
        << QStringLiteral("example.tovrik.BruttoNettoRechner.desktop") << true;
    QTest::newRow("another program's entry beside it: the id")
        << QStringLiteral("org.example.Other.desktop") << false;
    QTest::newRow("a folder of the entry's name is no entry: the id")
        << QStringLiteral("example.tovrik.BruttoNettoRechner.desktop/") << false;
}

void TestDesktopPlatform::desktopFileName() {
    QFETCH(QString, besideProgram);
    QFETCH(bool, named);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Creating a folder under the entry's exact name shows that only a regular file beside the
    // program counts as the entry.
    if (besideProgram.endsWith(u'/'))
        QVERIFY(QDir(folder.path()).mkdir(besideProgram));
    else if (!besideProgram.isEmpty())
        QVERIFY(QFile(folder.filePath(besideProgram)).open(QIODevice::WriteOnly));
    const QString id = QStringLiteral("example.tovrik.BruttoNettoRechner");
    // The folder's path is handed over as the program's location; the answer is either that
    // folder's path to the entry, or the bare id.
    QCOMPARE(::desktopFileName(folder.path()), named ? folder.filePath(id) : id);
}

QTEST_GUILESS_MAIN(TestDesktopPlatform)
#include "tst_desktop_platform.moc"

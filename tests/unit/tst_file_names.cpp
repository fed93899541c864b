// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/file_names.h"

#include <QTest>

#include <pwd.h>
#include <unistd.h>

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void folders_data();
    void folders();

private:
    // Read once when the test object is built, before any slot runs, so cleanup restores what the
    // program started with rather than what an earlier row set.
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
};

// Runs after every data row, so one row's HOME or XDG_CACHE_HOME never carries into the next row.
void TestFileNames::cleanup() {
    qputenv("HOME", savedHome);
    qputenv("XDG_CACHE_HOME", savedCache);
}

void TestFileNames::folders_data() {
    // HOME and XDG_CACHE_HOME (a leading "-" leaves it unset), then the home folder and the
    // cache folder; "<passwd>" stands for the home the password database gives.
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("cache");
    QTest::addColumn<QByteArray>("homeFolder");
    QTest::addColumn<QByteArray>("cacheFolder");

    QTest::newRow("HOME as it is set")
        << QByteArray("/h") << QByteArray("-") << QByteArray("/h") << QByteArray("/h/.cache");
    QTest::newRow("no HOME: the password database")
        << QByteArray("-") << QByteArray("-") << QByteArray("<passwd>")
        << QByteArray("<passwd>/.cache");
    QTest::newRow("an empty HOME: the password database")
        << QByteArray("") << QByteArray("-") << QByteArray("<passwd>")
        << QByteArray("<passwd>/.cache");
    // "h" has no leading slash, so it counts like no HOME at all and the password database's home
    // is expected.
    QTest::newRow("a relative HOME: the password database")
        << QByteArray("h") << QByteArray("-") << QByteArray("<passwd>")
        << QByteArray("<passwd>/.cache");
    QTest::newRow("XDG_CACHE_HOME before the home's cache")
        << QByteArray("-") << QByteArray("/c") << QByteArray("<passwd>") << QByteArray("/c");
    QTest::newRow("a relative XDG_CACHE_HOME is ignored")
        << QByteArray("/h") << QByteArray("c") << QByteArray("/h") << QByteArray("/h/.cache");
}

void TestFileNames::folders() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, cache);
    QFETCH(QByteArray, homeFolder);
    QFETCH(QByteArray, cacheFolder);

    // The entry is needed to resolve "<passwd>" in the expected values; without it no row can be
    // checked, so the row is skipped.
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry)
        QSKIP("this user has no entry in the password database");
    const QByteArray passwdHome(entry->pw_dir);
    // With pw_dir "/home/u", "<passwd>/.cache" becomes "/home/u/.cache".
    homeFolder.replace("<passwd>", passwdHome);
    cacheFolder.replace("<passwd>", passwdHome);
    for (const auto& [name, value] : {std::pair{"HOME", home}, {"XDG_CACHE_HOME", cache}}) {
        // The "-" marker unsets the variable, while an empty value like the "an empty HOME" row's
        // is set as empty.
        if (value == "-")
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // The leading :: reaches the global functions, which the local variables of the same names
    // hide.
    QCOMPARE(::homeFolder(), homeFolder);
    QCOMPARE(::cacheFolder(), cacheFolder);
}

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_file_names.moc"

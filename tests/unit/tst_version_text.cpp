// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "info/version_text.h"

#include "version.h"

#include <QTest>

// Registering Release as a metatype lets it serve as a data column in addColumn and be read back
// with QFETCH, so the data-driven test below depends on it.
Q_DECLARE_METATYPE(Release)

class TestVersionText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void composesTheText_data();
    void composesTheText();
    void buildNumbersAreUsed();
};

// A locale with grouping and its own digits rules must not leak into the text.
void TestVersionText::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// Each row pins one formatting rule: the Beta mark ß follows the minor number and Final adds none,
// the revision is zero-padded to four digits (7 becomes 0007) but never cut (12345 stays), and
// large numbers stay ungrouped despite the German default locale.
void TestVersionText::composesTheText_data() {
    QTest::addColumn<Release>("release");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("expected");
    QTest::newRow("with mark") << Release::Beta << 1 << 0 << 0
                               << QStringLiteral("1.0ß (Rev.: 0000)");
    QTest::newRow("without mark") << Release::Final << 1 << 0 << 0
                                  << QStringLiteral("1.0 (Rev.: 0000)");
    QTest::newRow("short revision is padded")
        << Release::Final << 1 << 0 << 7 << QStringLiteral("1.0 (Rev.: 0007)");
    QTest::newRow("long revision is not cut")
        << Release::Final << 1 << 0 << 12345 << QStringLiteral("1.0 (Rev.: 12345)");
    QTest::newRow("minor has no leading zero")
        << Release::Beta << 1 << 12 << 0 << QStringLiteral("1.12ß (Rev.: 0000)");
    QTest::newRow("no grouping in large numbers")
        << Release::Final << 1000 << 0 << 1000000 << QStringLiteral("1000.0 (Rev.: 1000000)");
}

void TestVersionText::composesTheText() {
    QFETCH(Release, release);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, expected);
    // On mismatch QCOMPARE prints both strings, and the row name shows which rule broke.
    QCOMPARE(versionText(release, major, minor, revision), expected);
}

void TestVersionText::buildNumbersAreUsed() {
    // The one-argument overload must give the same text as passing the AppVersion constants
    // explicitly.
    QCOMPARE(versionText(Release::Beta), versionText(Release::Beta, AppVersion::major,
                                                     AppVersion::minor, AppVersion::revision));
    // This also pins those constants to 1, 0 and 0, so changing the build numbers means updating
    // this expected text.
    QCOMPARE(versionText(Release::Beta), QStringLiteral("1.0ß (Rev.: 0000)"));
}

QTEST_GUILESS_MAIN(TestVersionText)
#include "tst_version_text.moc"

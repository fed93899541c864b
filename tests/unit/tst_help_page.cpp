// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_page.h"

#include <QFile>
#include <QTest>

// The help page's bytes against a checked-in copy, and the encoder that makes them.
// After an intended change to help/help_page.htm, replace data/hilfe.htm with the
// page the program writes (`brutto-netto-rechner x` writes hilfe.htm beside itself)
// and look at the difference before committing it.
class TestHelpPage : public QObject {
    Q_OBJECT
private slots:
    void writtenBytesMatchTheGoldenFile();
    void encoding_data();
    void encoding();
    void picturesAreThePagesOwn();
};

void TestHelpPage::writtenBytesMatchTheGoldenFile() {
    QFile golden(QFINDTESTDATA("data/hilfe.htm"));
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
    const QByteArray expected = golden.readAll();
    const QByteArray actual = helpPageBytes();
    if (actual != expected) {
        // Name the first line that differs instead of two 8 kB blobs.
        const QList<QByteArray> want = expected.split('\n');
        const QList<QByteArray> got = actual.split('\n');
        for (qsizetype i = 0; i < qMin(want.size(), got.size()); ++i)
            QCOMPARE(got.at(i), want.at(i));
        QCOMPARE(got.size(), want.size());
    }
    // The golden file itself must stay what a Windows browser of the day read.
    QVERIFY(!expected.contains('\xC3')); // no UTF-8 lead byte for Latin letters
    QCOMPARE(expected.count('\n'), expected.count("\r\n"));
    QVERIFY(expected.contains("st\xE4ndig"));
    QVERIFY(!expected.contains("{{"));
}

void TestHelpPage::encoding_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("encodable");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty text, no bytes") << QString() << true << QByteArray();
    QTest::newRow("empty line still ends") << QStringLiteral("\n") << true << QByteArray("\r\n");
    QTest::newRow("text after the last line end is kept")
        << QStringLiteral("a\nb") << true << QByteArray("a\r\nb");
    QTest::newRow("umlauts and ß are single bytes")
        << QStringLiteral("Ä ö ü ß\n") << true << QByteArray("\xC4 \xF6 \xFC \xDF\r\n");
    QTest::newRow("euro, low quote, quote and copyright map to their bytes")
        << QStringLiteral("€ „x“ ©\nß\n") << true << QByteArray("\x80 \x84x\x93 \xA9\r\n\xDF\r\n");
    QTest::newRow("blanks at the ends of a line are kept")
        << QStringLiteral("  a \n") << true << QByteArray("  a \r\n");
    QTest::newRow("arrow has no byte: refused, no substitute written")
        << QStringLiteral("a\n→\n") << false << QByteArray();
}

void TestHelpPage::encoding() {
    QFETCH(QString, text);
    QFETCH(bool, encodable);
    QFETCH(QByteArray, expected);
    const std::optional<QByteArray> bytes = toWindows1252CrLf(text);
    QCOMPARE(bytes.has_value(), encodable);
    if (bytes)
        QCOMPARE(*bytes, expected);
}

// The pictures the program places beside the page are exactly the ones the page shows.
void TestHelpPage::picturesAreThePagesOwn() {
    QByteArrayList shown;
    const QByteArray page = helpPageBytes();
    for (qsizetype at = page.indexOf("<img "); at >= 0; at = page.indexOf("<img ", at + 1)) {
        const qsizetype src = page.indexOf("src=\"", at) + 5;
        shown << page.mid(src, page.indexOf('"', src) - src);
    }
    QCOMPARE(helpPagePictures(), shown);
}

QTEST_GUILESS_MAIN(TestHelpPage)
#include "tst_help_page.moc"

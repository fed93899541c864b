// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/page_url.h"

#include <QTest>

// Data-driven test: each row of pageUrl_data() feeds one run of pageUrl(), which checks the URL
// built from a target text.
class TestPageUrl : public QObject {
    Q_OBJECT
private slots:
    void pageUrl_data();
    void pageUrl();
};

void TestPageUrl::pageUrl_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("url"); // empty: refused

    // In the rows below, absolute local paths become file URLs, and http, https and file URLs are
    // kept. Relative forms, option-like text and other schemes give an empty URL.
    QTest::newRow("plain path") << "/opt/rechner/hilfe.htm"
                                << "file:///opt/rechner/hilfe.htm";
    // The path is percent-encoded: non-ASCII letters become their UTF-8 bytes, and '#' and '%' are
    // escaped so they are not read as the start of a fragment or as an escape.
    QTest::newRow("space, umlaut, hash and percent in the path are encoded")
        << QStringLiteral("/home/jörg/mein ordner/#1 100%/hilfe.htm")
        << "file:///home/j%C3%B6rg/mein%20ordner/%231%20100%25/hilfe.htm";
    // '.' and '..' segments are resolved before the URL is built. A '..' at the root stays at the
    // root, as the next row shows.
    QTest::newRow("dot-dot segments are resolved") << "/opt/rechner/bin/../share/./hilfe.htm"
                                                   << "file:///opt/rechner/share/hilfe.htm";
    QTest::newRow("dot-dot cannot climb above the root") << "/../etc/hilfe.htm"
                                                         << "file:///etc/hilfe.htm";
    QTest::newRow("http URL kept") << "http://www.example.com/"
                                   << "http://www.example.com/";
    QTest::newRow("https URL with query and fragment kept")
        << "https://example.org/cgi-bin/x.cgi?a=1&b=2#top"
        << "https://example.org/cgi-bin/x.cgi?a=1&b=2#top";
    // The scheme comes back in lower case, and the rest of the URL is kept as it was.
    QTest::newRow("scheme in capitals") << "HTTP://example.com/"
                                        << "http://example.com/";
    QTest::newRow("file URL kept") << "file:///tmp/hilfe.htm"
                                   << "file:///tmp/hilfe.htm";

    QTest::newRow("relative path refused") << "hilfe.htm"
                                           << "";
    QTest::newRow("dot-relative path refused") << "./hilfe.htm"
                                               << "";
    QTest::newRow("home-relative path refused") << "~/hilfe.htm"
                                                << "";
    QTest::newRow("empty refused") << ""
                                   << "";
    QTest::newRow("option-like text refused") << "--headless"
                                              << "";
    // 'http:' with a single slash has no host, so it is refused and not read as a path.
    QTest::newRow("http without host refused") << "http:/hilfe.htm"
                                               << "";
    QTest::newRow("javascript refused") << "javascript:alert(1)"
                                        << "";
    QTest::newRow("data refused") << "data:text/html,<b>x</b>"
                                  << "";
    QTest::newRow("ftp refused") << "ftp://example.com/x"
                                 << "";
    QTest::newRow("browser-internal page refused") << "chrome://settings"
                                                   << "";
    // The file scheme alone is not enough: its path must be absolute as well.
    QTest::newRow("file URL with relative path refused") << "file:hilfe.htm"
                                                         << "";
}

void TestPageUrl::pageUrl() {
    QFETCH(QString, target);
    QFETCH(QString, url);
    // The '::' qualifier is needed because the slot of the same name would otherwise hide the free
    // function.
    const QUrl result = ::pageUrl(target);
    // A refused target gives an empty QUrl, whose string is empty and so matches the empty
    // expected column.
    QCOMPARE(result.toString(QUrl::FullyEncoded), url);
    // This holds on every row, refused ones included. No result starts with '-', so the
    // option-like row cannot come through as an option.
    QVERIFY(!result.toString(QUrl::FullyEncoded).startsWith(u'-'));
}

QTEST_GUILESS_MAIN(TestPageUrl)
#include "tst_page_url.moc"

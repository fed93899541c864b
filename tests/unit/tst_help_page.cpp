#include "common/maker_texts.h"
#include "help/help_page.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray cp1252(const QString& text) {
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// The file split at CR LF; element 0 is line 1.
QList<QByteArray> fileLines() {
    QList<QByteArray> lines = helpPageBytes().split('\n');
    lines.removeLast(); // after the last CR LF
    for (QByteArray& line : lines)
        line.chop(1);
    return lines;
}

} // namespace

class TestHelpPage : public QObject {
    Q_OBJECT
private slots:
    void lineEnds();
    void indents();
    void trailingBlanks();
    void singleByteUmlauts_data();
    void singleByteUmlauts();
    void metaTags_data();
    void metaTags();
    void titleAndMakerLines();
    void downloadLinkFindsItsAnchor();
    void encoding_data();
    void encoding();
};

void TestHelpPage::lineEnds() {
    const QByteArray bytes = helpPageBytes();
    QVERIFY(bytes.endsWith("</html>\r\n"));
    QCOMPARE(bytes.count("\r\n"), 151);
    QCOMPARE(bytes.count('\n'), 151); // no bare LF
    QCOMPARE(bytes.count('\r'), 151); // no bare CR
}

void TestHelpPage::indents() {
    struct Range {
        int first, last, indent; // indent -1: the line is empty
    };
    const Range table[] = {
        {1, 1, 0},      {2, 2, -1},     {3, 4, 0},      {5, 22, 5},     {23, 23, -1},
        {24, 31, 5},    {32, 32, 0},    {33, 33, 5},    {34, 37, -1},   {38, 38, 0},
        {39, 39, -1},   {40, 40, 0},    {41, 41, -1},   {42, 47, 0},    {48, 48, 5},
        {49, 49, 13},   {50, 50, 21},   {51, 56, 0},    {57, 74, 5},    {75, 75, 0},
        {76, 76, 21},   {77, 78, 13},   {79, 80, 5},    {81, 81, 13},   {82, 85, 21},
        {86, 87, 13},   {88, 91, 21},   {92, 94, 29},   {95, 96, 21},   {97, 97, 13},
        {98, 100, 5},   {101, 101, 13}, {102, 114, 21}, {115, 116, 13}, {117, 122, 21},
        {123, 124, 13}, {125, 126, 5},  {127, 127, 13}, {128, 128, 21}, {129, 135, 0},
        {136, 136, 21}, {137, 137, 13}, {138, 138, 5},  {139, 147, 0},  {148, 148, -1},
        {149, 149, 0},  {150, 150, -1}, {151, 151, 0},
    };
    const QList<QByteArray> lines = fileLines();
    QCOMPARE(lines.size(), 151);
    int next = 1;
    for (const Range& r : table) {
        QCOMPARE(r.first, next); // the table covers every line once
        for (int n = r.first; n <= r.last; ++n) {
            const QByteArray& line = lines.at(n - 1);
            if (r.indent < 0) {
                QVERIFY2(line.isEmpty(), qPrintable(u"line %1"_s.arg(n)));
                continue;
            }
            qsizetype blanks = 0;
            while (blanks < line.size() && line.at(blanks) == ' ')
                ++blanks;
            QVERIFY2(blanks == r.indent && blanks < line.size(),
                     qPrintable(u"line %1 has %2 leading blanks"_s.arg(n).arg(blanks)));
        }
        next = r.last + 1;
    }
    QCOMPARE(next, 152);
}

void TestHelpPage::trailingBlanks() {
    const QList<int> withBlank{27, 43,  51,  58,  59,  62,  65,  66,  70, 71,
                               72, 103, 105, 106, 107, 109, 118, 131, 134};
    const QList<QByteArray> lines = fileLines();
    for (int n = 1; n <= lines.size(); ++n) {
        const QByteArray& line = lines.at(n - 1);
        const bool endsWithBlank = line.endsWith(' ');
        QVERIFY2(endsWithBlank == withBlank.contains(n),
                 qPrintable(u"line %1: \"%2\""_s.arg(n).arg(QString::fromLatin1(line))));
        QVERIFY2(!line.endsWith("  "), qPrintable(u"line %1 ends with two blanks"_s.arg(n)));
    }
}

void TestHelpPage::singleByteUmlauts_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ä in line 45") << 45 << QByteArray("st\xE4ndig");
    QTest::newRow("ö and ä in line 59") << 59 << QByteArray("k\xF6nnen");
    QTest::newRow("ß in line 59") << 59
                                  << QByteArray("au\xDF"
                                                "er");
    QTest::newRow("ö in line 94") << 94
                                  << QByteArray("ver\xF6"
                                                "ffentlichte");
    QTest::newRow("ß after the version in line 89") << 89 << QByteArray("1.0.0.0000\xDF<");
    QTest::newRow("capital Ä in line 110") << 110 << QByteArray("\xC4nderungen");
    QTest::newRow("ü in line 119") << 119 << QByteArray("Verkn\xFCpfung");
    QTest::newRow("Ä in line 146") << 146 << QByteArray("letzte \xC4nderung:");
}

void TestHelpPage::singleByteUmlauts() {
    QFETCH(int, line);
    QFETCH(QByteArray, bytes);
    QVERIFY(fileLines().at(line - 1).contains(bytes));
    // Not one UTF-8 lead byte for Latin letters anywhere.
    QVERIFY(!helpPageBytes().contains('\xC3'));
}

void TestHelpPage::metaTags_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    namespace M = MakerTexts;
    auto row = [](int line, const char* attribute, const char* name, QStringView content) {
        QTest::addRow("line %d: %s", line, name) << line << QString::fromLatin1(attribute)
                                                 << QString::fromLatin1(name) << content.toString();
    };
    row(5, "NAME", "keywords", M::keywords);
    row(6, "HTTP-EQUIV", "Keywords", M::keywords);
    row(7, "NAME", "description", M::description);
    row(8, "NAME", "Copyright", M::rights);
    row(9, "NAME", "Author", M::author);
    row(10, "NAME", "Language", u"DE");
    row(11, "NAME", "Content-Language", u"DE");
    row(12, "NAME", "distribution", u"global");
    row(13, "NAME", "Subject", M::keywords);
    row(14, "NAME", "Publisher", M::publisher);
    row(15, "NAME", "audience", M::audience);
    row(16, "NAME", "Page-topic", QString(u"Infos: "_s + M::description.toString()));
    row(17, "NAME", "Page-type", M::pageType);
    row(18, "NAME", "revisit-after", u"2");
    row(19, "NAME", "Generator", M::generator);
    row(20, "HTTP-EQUIV", "Reply-to", M::email);
    row(21, "HTTP-EQUIV", "Content-Type", u"text/html; charset=windows-1252");
    row(22, "HTTP-EQUIV", "Expires", u"0");
}

void TestHelpPage::metaTags() {
    QFETCH(int, line);
    QFETCH(QString, attribute);
    QFETCH(QString, name);
    QFETCH(QString, content);
    const QByteArray actual = fileLines().at(line - 1);
    QCOMPARE(actual,
             cp1252(u"     <META %1=\"%2\" CONTENT=\"%3\">"_s.arg(attribute, name, content)));
    // A quote or angle bracket inside a maker text would break the tag open.
    QCOMPARE(actual.count('"'), 4);
    QCOMPARE(actual.count('<'), 1);
    QCOMPARE(actual.count('>'), 1);
}

void TestHelpPage::titleAndMakerLines() {
    namespace M = MakerTexts;
    const QList<QByteArray> lines = fileLines();
    QCOMPARE(lines.at(3), cp1252(u"<title>Tovrik's Netto-Brutto-Rechner&nbsp; :: "_s +
                                 M::webDisplayed.toString() + u"</title>"_s));
    QCOMPARE(lines.at(50),
             cp1252(u"<p><font face=\"Arial\">e-Mail: &gt;&gt;<a target=\"_self\" href=\""_s +
                    M::mailForm.toString() + u"\">Mail "_s));
    QVERIFY(
        lines.at(50).contains("/cgi-bin/formmanager.php.cgi?action=ext_preview&amp;fid=1\">Mail "));
    QCOMPARE(lines.at(139), cp1252(u"<p align=\"center\"><a href=\""_s + M::webUrl.toString() +
                                   u"\">"_s + M::webDisplayed.toString() + u"</a> </p>"_s));
    QCOMPARE(lines.at(141), cp1252(u"<font size=\"2\">"_s + M::footer1.toString()));
    QCOMPARE(lines.at(142), cp1252(M::footer2.toString() + u" </font> </p>"_s));
}

void TestHelpPage::downloadLinkFindsItsAnchor() {
    const QList<QByteArray> lines = fileLines();
    QVERIFY(lines.at(52).contains("<a href=\"#Download\">"));
    QVERIFY(lines.at(130).startsWith("<a name=\"Download\" href=\"install_ovra.exe\">"));
    QCOMPARE(helpPageBytes().count("name=\"Download\""), 1);
}

void TestHelpPage::encoding_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("encodable");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("the help page itself") << helpPageLines() << true << helpPageBytes();
    QTest::newRow("empty line still ends") << QStringList{QString()} << true << QByteArray("\r\n");
    QTest::newRow("euro, low quote, quote and copyright map to their bytes")
        << QStringList{u"€ „x“ ©"_s, u"ß"_s} << true
        << QByteArray("\x80 \x84x\x93 \xA9\r\n\xDF\r\n");
    QTest::newRow("arrow has no byte: refused, no substitute written")
        << QStringList{u"a"_s, u"→"_s} << false << QByteArray();
}

void TestHelpPage::encoding() {
    QFETCH(QStringList, lines);
    QFETCH(bool, encodable);
    QFETCH(QByteArray, expected);
    const std::optional<QByteArray> bytes = toWindows1252Lines(lines);
    QCOMPARE(bytes.has_value(), encodable);
    if (bytes)
        QCOMPARE(*bytes, expected);
}

QTEST_GUILESS_MAIN(TestHelpPage)
#include "tst_help_page.moc"

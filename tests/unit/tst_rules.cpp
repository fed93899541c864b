#include "calculator/rules.h"

#include <QTest>

using Rule = WrittenAmounts (*)(Fields&, const QLocale&);
Q_DECLARE_METATYPE(Rule)

class TestRules : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void reportsWhatItWrote_data();
    void reportsWhatItWrote();
};

// Each row: a rule, the locale, the four texts before it runs, and the three amounts
// after it ("*": not checked). The rate is never written, so it is not checked after.
void TestRules::rules_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("before"); // netto, steuer, brutto, steuersatz
    QTest::addColumn<QStringList>("after");  // netto, steuer, brutto

    const Rule net = &RecalcFromNet, tax = &RecalcFromTax, gross = &RecalcFromGross;
    auto row = [](const char* name, Rule r, const char* loc, QStringList b, QStringList a) {
        QTest::newRow(name) << r << QString::fromLatin1(loc) << b << a;
    };

    row("net 100 at 19 %", net, "de_DE", {"100", "", "", "19"}, {"100", "19,00", "119,00"});
    row("gross 119 at 19 %", gross, "de_DE", {"", "", "119", "19"}, {"100,00", "19,00", "119"});
    row("tax 19 at 19 %", tax, "de_DE", {"", "19", "", "19"}, {"100,00", "19", "119,00"});
    row("net 10 at 7 %", net, "de_DE", {"10", "", "", "7"}, {"10", "0,70", "10,70"});
    row("net 12,5 at 1 %: tie to even, sum not rounded", net, "de_DE", {"12,5", "", "", "1"},
        {"12,5", "0,12", "12,62"});
    row("negative net", net, "de_DE", {"-100", "", "", "19"}, {"-100", "-19,00", "-119,00"});
    row("net with three decimals: sum formatted, not pre-rounded", net, "de_DE",
        {"10,005", "", "", "0"}, {"10,005", "0,00", "10,01"});
    row("gross to net, 7 %, rounded", gross, "de_DE", {"", "", "10", "7"}, {"9,35", "0,65", "10"});
    row("emptied net: both statements fail", net, "de_DE", {"", "5,00", "7,00", "19"},
        {"", "5,00", "7,00"});
    row("letters in net: both statements fail", net, "de_DE", {"abc", "5,00", "7,00", "19"},
        {"abc", "5,00", "7,00"});
    row("rate 0, tax typed: division by zero keeps net", tax, "de_DE", {"100", "5", "100,00", "0"},
        {"100", "5", "105,00"});
    row("rate 0, tax 0 typed: 0/0 keeps net", tax, "de_DE", {"100", "0", "", "0"},
        {"100", "0", "100,00"});
    row("rate -100, gross typed: division by zero keeps net", gross, "de_DE",
        {"40,00", "", "150", "-100"}, {"40,00", "110,00", "150"});
    row("rate emptied, net typed: tax keeps old text", net, "de_DE", {"200", "19,00", "119,00", ""},
        {"200", "19,00", "219,00"});
    row("rate with decimals", net, "de_DE", {"100", "", "", "7,5"}, {"100", "7,50", "107,50"});
    row("overflow of the product fails the statement", net, "de_DE",
        {QString(300, u'9'), "1,00", "", QString(300, u'9')}, {QString(300, u'9'), "1,00", "*"});
    row("en: net 100 at 19 %", net, "en_US", {"100", "", "", "19"}, {"100", "19.00", "119.00"});
    row("en: gross 119 at 19 %", gross, "en_US", {"", "", "119", "19"}, {"100.00", "19.00", "119"});
    row("en: comma text is not a number", net, "en_US", {"12,5", "", "", "19"}, {"12,5", "", ""});
    row("en: net 12.5 at 1 %", net, "en_US", {"12.5", "", "", "1"}, {"12.5", "0.12", "12.62"});
}

void TestRules::rules() {
    QFETCH(Rule, rule);
    QFETCH(QString, locale);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    Fields f{before[0], before[1], before[2], before[3]};
    rule(f, QLocale(locale));
    const QStringList got{f.netto, f.steuer, f.brutto};
    for (int i = 0; i < 3; ++i) {
        if (after[i] != u"*")
            QCOMPARE(got[i], after[i]);
    }
    QCOMPARE(f.steuersatz, before[3]);

    // Every key release runs the rule again: a second run changes nothing.
    Fields again = f;
    rule(again, QLocale(locale));
    QCOMPARE(QStringList({again.netto, again.steuer, again.brutto}), got);
}

// Each row: a rule, the four texts (German settings) and which amounts it reports as
// written ("net,tax,gross" flags as 0/1).
void TestRules::reportsWhatItWrote_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QStringList>("before"); // netto, steuer, brutto, steuersatz
    QTest::addColumn<QString>("written");

    const Rule net = &RecalcFromNet, tax = &RecalcFromTax, gross = &RecalcFromGross;
    QTest::newRow("both statements write") << net << QStringList{"100", "", "", "19"} << "011";
    QTest::newRow("same text again still counts as written")
        << net << QStringList{"100", "19,00", "119,00", "19"} << "011";
    QTest::newRow("unreadable source: nothing written")
        << gross << QStringList{"1,00", "0,19", "1.2", "19"} << "000";
    QTest::newRow("emptied source: nothing written")
        << tax << QStringList{"1,00", "", "1,19", "19"} << "000";
    QTest::newRow("division by zero: only the second statement writes")
        << tax << QStringList{"100", "5", "", "0"} << "001";
    QTest::newRow("unreadable rate: only the second statement writes")
        << net << QStringList{"200", "19,00", "", "19%"} << "001";
}

void TestRules::reportsWhatItWrote() {
    QFETCH(Rule, rule);
    QFETCH(QStringList, before);
    QFETCH(QString, written);

    Fields f{before[0], before[1], before[2], before[3]};
    const WrittenAmounts w = rule(f, QLocale(QStringLiteral("de_DE")));
    const QString got = QString::number(w.net) + QString::number(w.tax) + QString::number(w.gross);
    QCOMPARE(got, written);
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/rules.h"

#include <QTest>

#include <initializer_list>
#include <utility>

using Rule = WrittenAmounts (*)(AmountTexts&, const QLocale&);
// Registers the rule's function-pointer type with the meta-type system, which QTest::addColumn
// needs in order to store it in a data column.
Q_DECLARE_METATYPE(Rule)

namespace {

// A text of a test table: a UTF-8 literal, or a QString made otherwise.
struct Text {
    // Both constructors are implicit, so a brace list can mix plain literals, read as UTF-8 so
    // non-ASCII text survives, with QStrings built from escapes or repeats.
    Text(const char* utf8) : text(QString::fromUtf8(utf8)) {}
    Text(QString made) : text(std::move(made)) {}
    QString text;
};

// Turns a mixed brace list into the QStringList that a data column holds, keeping its order.
QStringList texts(std::initializer_list<Text> list) {
    QStringList all;
    for (const Text& t : list)
        all << t.text;
    return all;
}

} // namespace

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
    QTest::addColumn<QStringList>("before"); // net, tax, gross, rate
    QTest::addColumn<QStringList>("after");  // net, tax, gross

    // Each rule is named by the field the user typed in, and the rows show it computing the other
    // two fields from that field and the rate.
    const Rule net = &recalcFromNet, tax = &recalcFromTax, gross = &recalcFromGross;
    auto row = [](const char* name, Rule r, const char* loc, std::initializer_list<Text> b,
                  std::initializer_list<Text> a) {
        QTest::newRow(name) << r << QString::fromLatin1(loc) << texts(b) << texts(a);
    };

    // Worked example: 100 × 19 % gives 19,00 tax and a gross of 119,00. The typed field keeps its
    // own text, and results get two decimals in the locale's format.
    row("net 100 at 19 %", net, "de_DE", {"100", "", "", "19"}, {"100", "19,00", "119,00"});
    row("gross 119 at 19 %", gross, "de_DE", {"", "", "119", "19"}, {"100,00", "19,00", "119"});
    row("tax 19 at 19 %", tax, "de_DE", {"", "19", "", "19"}, {"100,00", "19", "119,00"});
    row("net 10 at 7 %", net, "de_DE", {"10", "", "", "7"}, {"10", "0,70", "10,70"});
    // The tax 12,5 × 1 % = 0,125 is an exact tie, so it goes to the even cent 0,12. The gross is
    // 12,5 + 0,12 = 12,62, built from the rounded tax.
    row("net 12,5 at 1 %: tie to even, sum not rounded", net, "de_DE", {"12,5", "", "", "1"},
        {"12,5", "0,12", "12,62"});
    row("negative net", net, "de_DE", {"-100", "", "", "19"}, {"-100", "-19,00", "-119,00"});
    // U+2212 is read as a minus sign on input, while results are written with the ASCII
    // hyphen-minus: 8 × 19 % = 1,52.
    row("net with U+2212 minus", net, "de_DE", {QStringLiteral("\u22128"), "", "", "19"},
        {QStringLiteral("\u22128"), "-1,52", "-9,52"});
    // 10 / 1,07 = 9,3457… rounds to 9,35. The tax is the gross minus that rounded net, 0,65, so
    // net plus tax still gives 10.
    row("gross to net, 7 %, rounded", gross, "de_DE", {"", "", "10", "7"}, {"9,35", "0,65", "10"});

    // Ties are decided on the exact value, not on its binary neighbour.
    row("net 42,50 at 19 %: tax 8,075 ties to 8,08", net, "de_DE", {"42,50", "", "", "19"},
        {"42,50", "8,08", "50,58"});
    // 17,385 has an even last cent and stays at 17,38, while 8,075 above went up to 8,08. Both are
    // ties on the exact value, which a double may store slightly above or below.
    row("net 91,50 at 19 %: tax 17,385 ties to 17,38", net, "de_DE", {"91,50", "", "", "19"},
        {"91,50", "17,38", "108,88"});
    row("tax 2,18 at 16 %: net 13,625 ties to 13,62", tax, "de_DE", {"", "2,18", "", "16"},
        {"13,62", "2,18", "15,80"});
    // The net is 16,21375 / 1,19 = 13,625 exactly, a tie that goes to 13,62. The tax is 16,21375 −
    // 13,62 = 2,59375, which rounds to 2,59.
    row("gross 16,21375 at 19 %: the exact quotient 13,625 ties to 13,62", gross, "de_DE",
        {"", "", "16,21375", "19"}, {"13,62", "2,59", "16,21375"});

    // One rounding everywhere: the second statement's extra decimals go half to even.
    row("net 0,125 at 0 %: gross ties to 0,12", net, "de_DE", {"0,125", "", "", "0"},
        {"0,125", "0,00", "0,12"});
    // At 0 % the gross is the net itself, 10,005, rounded half to even to 10,00 with the same
    // rounding the tax statement uses.
    row("net 10,005 at 0 %: gross ties to 10,00", net, "de_DE", {"10,005", "", "", "0"},
        {"10,005", "0,00", "10,00"});
    // Rate −100 makes net from gross a division by zero, so net keeps 0,005. The tax 0,004 − 0,005
    // = −0,001 rounds to zero and is written without a sign.
    row("gross minus a three-decimal net: no negative zero", gross, "de_DE",
        {"0,005", "", "0,004", "-100"}, {"0,005", "0,00", "0,004"});

    // Every cent of a large amount.
    row("tax 1000000000000 at 7 %: net keeps its last cent", tax, "de_DE",
        {"", "1000000000000", "", "7"},
        {"14285714285714,29", "1000000000000", "15285714285714,29"});
    // Eighteen significant digits are more than a double holds, so the cents survive only with
    // exact decimal arithmetic. The same goes for the row before, where 10^12 / 0,07 =
    // 14285714285714,2857… keeps its last cent, ,29.
    row("net 1234567890123456,78 at 0 %: gross keeps its cents", net, "de_DE",
        {"1234567890123456,78", "", "", "0"},
        {"1234567890123456,78", "0,00", "1234567890123456,78"});
    // The net is 10^300 − 1, and 19 % of it is 0,19 × 10^300 − 0,19: that is 18, then 298 nines,
    // then ,81. The typed tax 1,00 is overwritten.
    const QString nines = QString(300, u'9');
    row("300-digit net and rate: exact to the cent", net, "de_DE", {nines, "1,00", "", "19"},
        {nines, QStringLiteral("18") + QString(298, u'9') + QStringLiteral(",81"),
         QStringLiteral("118") + QString(297, u'9') + QStringLiteral("8,81")});

    // Statements that cannot be computed leave their field alone.
    row("emptied net: both statements fail", net, "de_DE", {"", "5,00", "7,00", "19"},
        {"", "5,00", "7,00"});
    // Neither statement can read its source, so all three fields keep their texts and nothing is
    // blanked.
    row("letters in net: both statements fail", net, "de_DE", {"abc", "5,00", "7,00", "19"},
        {"abc", "5,00", "7,00"});
    // Net from tax divides by the rate, so at 0 % the net stays 100. The second statement still
    // adds that left-over net to the typed tax, giving 105,00.
    row("rate 0, tax typed: division by zero keeps net", tax, "de_DE", {"100", "5", "100,00", "0"},
        {"100", "5", "105,00"});
    row("rate 0, tax 0 typed: 0/0 keeps net", tax, "de_DE", {"100", "0", "", "0"},
        {"100", "0", "100,00"});
    row("rate -100, gross typed: division by zero keeps net", gross, "de_DE",
        {"40,00", "", "150", "-100"}, {"40,00", "110,00", "150"});
    // With no rate the tax cannot be computed and keeps 19,00. The gross is then built from the
    // net of 200 and that left-over tax.
    row("rate emptied, net typed: tax keeps old text", net, "de_DE", {"200", "19,00", "119,00", ""},
        {"200", "19,00", "219,00"});
    row("rate with decimals", net, "de_DE", {"100", "", "", "7,5"}, {"100", "7,50", "107,50"});

    // Amounts as invoices write them: read, and the results written plain.
    row("net grouped with the euro", net, "de_DE",
        {QStringLiteral("1.234,56 \u20AC"), "", "", "19"},
        {QStringLiteral("1.234,56 \u20AC"), "234,57", "1469,13"});
    // Currency codes, symbols and group separators are read on input. 1190 / 1,19 = 1000, and
    // results are written without grouping or currency.
    row("gross with the ISO code in front, negative", gross, "de_DE", {"", "", "EUR -1.190", "19"},
        {"-1000,00", "-190,00", "EUR -1.190"});
    // In de_DE the dot groups thousands, so 12.500 is 12500. The net is 12500 / 0,19 = 65789,47
    // and the gross 78289,47.
    row("tax 12.500: twelve thousand five hundred", tax, "de_DE", {"", "12.500", "", "19"},
        {"65789,47", "12.500", "78289,47"});
    // 12.5 breaks the three-digit grouping, so it is no number. The net keeps 1,00, and the gross
    // stays empty because its sum needs the tax.
    row("tax 12.5: no number, nothing written", tax, "de_DE", {"1,00", "12.5", "", "19"},
        {"1,00", "12.5", ""});
    row("en: gross with the dollar, grouped", gross, "en_US", {"", "", "$1,190.00", "19"},
        {"1000.00", "190.00", "*"});

    row("en: net 100 at 19 %", net, "en_US", {"100", "", "", "19"}, {"100", "19.00", "119.00"});
    row("en: gross 119 at 19 %", gross, "en_US", {"", "", "119", "19"}, {"100.00", "19.00", "119"});
    // In en_US the comma only groups, and 12,5 is not a valid grouping, so nothing is written.
    row("en: comma text is not a number", net, "en_US", {"12,5", "", "", "19"}, {"12,5", "", ""});
    row("en: net 12.5 at 1 %", net, "en_US", {"12.5", "", "", "1"}, {"12.5", "0.12", "12.62"});

    // Locales with their own digits read what they write.
    row("ar_EG: gross in its digits", gross, "ar_EG",
        {"", "", QStringLiteral("\u0661\u0661\u0669"), QStringLiteral("\u0661\u0669")},
        {QStringLiteral("\u0661\u0660\u0660\u066B\u0660\u0660"),
         QStringLiteral("\u0661\u0669\u066B\u0660\u0660"), "*"});
    // ASCII digits are still read in this locale, while the results are written in the locale's
    // own digit and sign forms given in the expected texts.
    row("ar_EG: ASCII digits typed, its digits written", net, "ar_EG", {"-100", "", "", "19"},
        {"-100", QStringLiteral("\u061C-\u0661\u0669\u066B\u0660\u0660"),
         QStringLiteral("\u061C-\u0661\u0661\u0669\u066B\u0660\u0660")});
    row("fa_IR: tax in its digits", tax, "fa_IR", {"", QStringLiteral("\u06F1\u06F9"), "", "19"},
        {QStringLiteral("\u06F1\u06F0\u06F0\u066B\u06F0\u06F0"), "*",
         QStringLiteral("\u06F1\u06F1\u06F9\u066B\u06F0\u06F0")});
    row("bn_BD: net in its digits", net, "bn_BD",
        {QStringLiteral("\u09E7\u09E6\u09E6"), "", "", "19"},
        {"*", QStringLiteral("\u09E7\u09EF.\u09E6\u09E6"),
         QStringLiteral("\u09E7\u09E7\u09EF.\u09E6\u09E6")});
}

void TestRules::rules() {
    QFETCH(Rule, rule);
    QFETCH(QString, locale);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    // The rule works on the four texts in place, as it would on the form's fields.
    AmountTexts texts{before[0], before[1], before[2], before[3]};
    rule(texts, QLocale(locale));
    const QStringList got{texts.net, texts.tax, texts.gross};
    for (int i = 0; i < 3; ++i) {
        if (after[i] != u"*")
            QCOMPARE(got[i], after[i]);
    }
    // The rate is input only: the rule must not change its text.
    QCOMPARE(texts.rate, before[3]);

    // Every key release runs the rule again: a second run changes nothing.
    AmountTexts again = texts;
    rule(again, QLocale(locale));
    QCOMPARE(QStringList({again.net, again.tax, again.gross}), got);
}

// Each row: a rule, the four texts (German settings) and what it reports for net, tax
// and gross: '.' not written, 'c' written from the current texts, 'o' written from a
// field left over from earlier input.
void TestRules::reportsWhatItWrote_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QStringList>("before"); // net, tax, gross, rate
    QTest::addColumn<QString>("written");

    const Rule net = &recalcFromNet, tax = &recalcFromTax, gross = &recalcFromGross;
    QTest::newRow("both statements write") << net
                                           << QStringList{QStringLiteral("100"), QStringLiteral(""),
                                                          QStringLiteral(""), QStringLiteral("19")}
                                           << ".cc";
    // A field counts as written when the rule stored a value, even one equal to the text already
    // there.
    QTest::newRow("same text again still counts as written")
        << net
        << QStringList{QStringLiteral("100"), QStringLiteral("19,00"), QStringLiteral("119,00"),
                       QStringLiteral("19")}
        << ".cc";
    QTest::newRow("grouped and with the euro, both statements write")
        << gross
        << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("1.190,00 \u20AC"),
                       QStringLiteral("19")}
        << "cc.";
    QTest::newRow("unreadable source: nothing written")
        << gross
        << QStringList{QStringLiteral("1,00"), QStringLiteral("0,19"), QStringLiteral("1.2"),
                       QStringLiteral("19")}
        << "...";
    QTest::newRow("emptied source: nothing written")
        << tax
        << QStringList{QStringLiteral("1,00"), QStringLiteral(""), QStringLiteral("1,19"),
                       QStringLiteral("19")}
        << "...";
    // Tax at rate 0 cannot give a net, so only the gross is written, from the net 100 left over in
    // its field, hence 'o'.
    QTest::newRow("division by zero: the gross from the left-over net")
        << tax
        << QStringList{QStringLiteral("100"), QStringLiteral("5"), QStringLiteral(""),
                       QStringLiteral("0")}
        << "..o";
    QTest::newRow("unreadable rate: the gross from the left-over tax")
        << net
        << QStringList{QStringLiteral("200"), QStringLiteral("19,00"), QStringLiteral(""),
                       QStringLiteral("x7")}
        << "..o";
    QTest::newRow("rate -100: the tax from the left-over net")
        << gross
        << QStringList{QStringLiteral("40,00"), QStringLiteral(""), QStringLiteral("150"),
                       QStringLiteral("-100")}
        << ".o.";
    // The left-over tax 'x' is unreadable too, so the second statement writes nothing either.
    QTest::newRow("first statement fails, second cannot read its left-over")
        << net
        << QStringList{QStringLiteral("200"), QStringLiteral("x"), QStringLiteral(""),
                       QStringLiteral("x7")}
        << "...";
}

void TestRules::reportsWhatItWrote() {
    QFETCH(Rule, rule);
    QFETCH(QStringList, before);
    QFETCH(QString, written);

    AmountTexts texts{before[0], before[1], before[2], before[3]};
    const WrittenAmounts w = rule(texts, QLocale(QStringLiteral("de_DE")));
    QString got;
    // Maps each field's report to one letter, in net, tax, gross order, to compare with the row's
    // string.
    for (Written field : {w.net, w.tax, w.gross})
        got += field == Written::No ? u'.' : field == Written::FromCurrent ? u'c' : u'o';
    QCOMPARE(got, written);
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/numbers.h"

#include <QTest>

#include <utility>

// Registers GMP's rational type with Qt's meta-type system so that it can be a QTest data column
// and be read back with QFETCH. Without it, every addColumn<mpq_class> and QFETCH(mpq_class, …) in
// this file fails to compile.
Q_DECLARE_METATYPE(mpq_class)

namespace {

// A text of a test table: a UTF-8 literal, or a QString made otherwise.
struct Text {
    // Implicit on purpose, so that one row parameter takes both a plain literal and a
    // QStringLiteral. A literal is decoded as UTF-8, so non-ASCII characters written directly in a
    // row name or value arrive as the intended characters.
    Text(const char* utf8) : text(QString::fromUtf8(utf8)) {}
    Text(QString made) : text(std::move(made)) {}
    QString text;
};

// An exact value written in C notation, "12.5" or "-1/3", read without the code
// under test.
mpq_class exact(const char* text) {
    // Builds the expected value with GMP alone, so a fault in the parser under test cannot make a
    // row agree with itself.
    QByteArray t(text);
    // A fraction goes straight to GMP's base-10 reader. GMP leaves a fraction read from a string
    // unreduced, and mpq equality needs canonical form, so "2/4" must become 1/2 before any
    // comparison.
    if (t.contains('/')) {
        mpq_class q(t.toStdString(), 10);
        q.canonicalize();
        return q;
    }
    // For a decimal, the count of digits after the point becomes the power of ten in the
    // denominator. "12.5" has its point at 2 in a text of 4, so decimals is 1; "125" over 10
    // reduces to 25/2. "-0.005" becomes "-0005" over 1000, which is -1/200. Without a point,
    // decimals is 0 and the denominator is 1.
    const qsizetype point = t.indexOf('.');
    const qsizetype decimals = point < 0 ? 0 : t.size() - point - 1;
    if (point >= 0)
        t.remove(point, 1);
    mpz_class den;
    mpz_ui_pow_ui(den.get_mpz_t(), 10, static_cast<unsigned long>(decimals));
    mpq_class q(mpz_class(t.toStdString(), 10), den);
    q.canonicalize();
    return q;
}

// Makes the very long digit runs that a literal would spell out by hand, as in the 400-digit row.
QString repeated(const char* digits, int times) {
    return QString::fromLatin1(digits).repeated(times);
}

// Every locale Qt knows, in any language, script and territory. It becomes one data row per locale
// in the tests that must hold everywhere.
const QList<QLocale> allLocales =
    QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);

} // namespace

// Tests the number functions under test: toNumber reads locale text as an exact rational or
// refuses it, and isNumber must agree with it. readableForms describes the accepted forms,
// roundToCents rounds half to even at the cent, and toAmountText writes two decimals ungrouped in
// the locale's own digits. The last test ties writing and reading together.
class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void toNumber_data();
    void toNumber();
    void readsAsThePlainText_data();
    void readsAsThePlainText();
    void readsWhatTheLocaleWrites_data();
    void readsWhatTheLocaleWrites();
    void readableFormsShowTheLocale_data();
    void readableFormsShowTheLocale();
    void roundToCents_data();
    void roundToCents();
    void toAmountText_data();
    void toAmountText();
    void writesWhatQLocaleWrites_data();
    void writesWhatQLocaleWrites();
    void readsBackWhatItWrites_data();
    void readsBackWhatItWrites();
};

void TestNumbers::toNumber_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<mpq_class>("value");

    // A null value marks a row that must be refused. ok is derived from it, and the zero mpq_class
    // stands only to fill the column, since toNumber() compares values only when ok is set.
    auto row = [](const char* name, const char* locale, const Text& text, const char* value) {
        QTest::newRow(name) << QString::fromLatin1(locale) << text.text << (value != nullptr)
                            << (value ? exact(value) : mpq_class());
    };
    row("de: integer", "de_DE", "100", "100");
    row("de: comma decimal", "de_DE", "12,5", "12.5");
    row("de: blanks around", "de_DE", "  7,25 ", "7.25");
    row("de: negative", "de_DE", "-100", "-100");
    row("de: U+2212 minus", "de_DE", QStringLiteral("\u22128"), "-8");
    row("de: plus sign", "de_DE", "+3", "3");
    row("de: trailing separator", "de_DE", "5,", "5");
    row("de: leading separator", "de_DE", ",5", "0.5");
    // The expected value is 7/10 as a fraction. The row holds only if the text is read digit by
    // digit, not through a binary double, which cannot hold 0.7 exactly.
    row("de: 0,7 is exact, not a binary neighbour", "de_DE", "0,7", "7/10");
    // Eighteen significant digits are more than a double keeps, so the cents survive only with an
    // exact reading.
    row("de: 16 digits keep every cent", "de_DE", "1234567890123456,78", "1234567890123456.78");
    // The expected text is the same 400 nines, so exact() takes its no-point branch with a
    // denominator of 1.
    row("de: 400 digits read exactly", "de_DE", repeated("9", 400),
        QByteArray(400, '9').constData());
    // In de_DE the point is a group mark, so a point followed by exactly three digits groups the
    // thousands. Compare the "12.5" row below, where only one digit follows the mark and the text
    // is refused.
    row("de: 12.500 is twelve thousand five hundred", "de_DE", "12.500", "12500");
    row("de: grouped thousands", "de_DE", "1.000,00", "1000");
    row("de: grouped, negative, with the euro behind", "de_DE",
        QStringLiteral("-1.000,00\u00A0\u20AC"), "-1000");
    row("de: point between 12 and 5 is no grouping, refused", "de_DE", "12.5", nullptr);
    // These refusals pin down the grouping rule. The first group has one to three digits and does
    // not start with a zero, and every later group has exactly three. No group mark stands next to
    // another, at either end, or after the decimal mark.
    row("de: group of two before the decimals refused", "de_DE", "1.23,4", nullptr);
    row("de: first group of four refused", "de_DE", "1234.567,00", nullptr);
    row("de: group mark after the decimal mark refused", "de_DE", "12,5.0", nullptr);
    row("de: group mark in the decimals refused", "de_DE", "1,234.567", nullptr);
    row("de: group of two inside refused", "de_DE", "1.23.456", nullptr);
    row("de: group of four at the end refused", "de_DE", "1.2345", nullptr);
    row("de: group mark before the decimal mark refused", "de_DE", "1.,5", nullptr);
    row("de: two group marks in a row refused", "de_DE", "1..234", nullptr);
    row("de: leading group mark refused", "de_DE", ".500", nullptr);
    row("de: leading zero before a group refused", "de_DE", "0.500", nullptr);
    row("de: trailing group mark refused", "de_DE", "1.", nullptr);
    row("de: a blank is no German group mark", "de_DE", "1 000", nullptr);
    row("de: another currency refused", "de_DE", "100 $", nullptr);
    row("de: another currency code refused", "de_DE", "100 USD", nullptr);
    row("de: currency spelt out refused", "de_DE", "100 Euro", nullptr);
    row("de: currency on both sides refused", "de_DE", QStringLiteral("\u20AC 5 \u20AC"), nullptr);
    row("de: currency twice refused", "de_DE", QStringLiteral("5 \u20AC\u20AC"), nullptr);
    row("de: currency alone refused", "de_DE", QStringLiteral("\u20AC"), nullptr);
    row("de: sign after the currency behind refused", "de_DE", QStringLiteral("5 \u20AC-"),
        nullptr);
    row("de: blank between sign and currency refused", "de_DE", QStringLiteral("- \u20AC5"),
        nullptr);
    row("de: two signs around the currency refused", "de_DE", QStringLiteral("-\u20AC -5"),
        nullptr);
    row("de: brackets for a negative amount refused", "de_DE", QStringLiteral("(5 \u20AC)"),
        nullptr);
    row("de: letters after the currency refused", "de_DE", QStringLiteral("5 \u20ACx"), nullptr);
    row("de: empty", "de_DE", "", nullptr);
    row("de: only blanks", "de_DE", "   ", nullptr);
    row("de: letters", "de_DE", "abc", nullptr);
    row("de: digits then letters", "de_DE", "12a", nullptr);
    row("de: lone sign", "de_DE", "-", nullptr);
    row("de: lone separator", "de_DE", ",", nullptr);
    row("de: two separators", "de_DE", "1,2,3", nullptr);
    row("de: two signs", "de_DE", "--5", nullptr);
    row("de: sign after the digits", "de_DE", "5-", nullptr);
    row("de: inner blank", "de_DE", "1 000", nullptr);
    row("de: inf refused", "de_DE", "inf", nullptr);
    row("de: nan refused", "de_DE", "nan", nullptr);
    row("de: exponent refused", "de_DE", "1e3", nullptr);
    row("de: Arabic-Indic digits are not German ones", "de_DE", QStringLiteral("\u0661\u0662"),
        nullptr);
    row("en: point decimal", "en_US", "12.5", "12.5");
    // In en_US the comma is only a group mark, and a single digit after it is no group, so the
    // text is refused rather than read as 12.5.
    row("en: comma refused", "en_US", "12,5", nullptr);
    row("en: grouped", "en_US", "1,000.00", "1000");
    row("en: comma between 12 and 5 refused", "en_US", "12,5", nullptr);
    row("en: group of two before the decimals refused", "en_US", "1,23.4", nullptr);
    row("en: the euro is not the dollar", "en_US", QStringLiteral("5 \u20AC"), nullptr);
    row("fr: no-break space at the wrong place refused", "fr_FR", QStringLiteral("12\u202F34,5"),
        nullptr);
    row("fr: a point is no French group mark", "fr_FR", "1.234,5", nullptr);
    row("de_CH: apostrophe at the wrong place refused", "de_CH", "12'34.5", nullptr);
    row("de_CH: the euro is not the franc", "de_CH", QStringLiteral("5 \u20AC"), nullptr);
    // en_IN groups in twos before the last three digits, so a grouping that en_US accepts is
    // refused here.
    row("en_IN: groups of three before the last refused", "en_IN", "123,456.00", nullptr);
    row("ar_EG: its group mark at the wrong place refused", "ar_EG",
        QStringLiteral("\u0661\u0662\u066C\u0663\u0664"), nullptr);
    row("en: U+2212 minus", "en_US", QStringLiteral("\u22120.5"), "-0.5");
    row("C: point decimal", "C", "0.7", "0.7");
    row("ar_EG: its own digits and decimal mark", "ar_EG",
        QStringLiteral("\u0661\u0662\u0663\u066B\u0664\u0665"), "123.45");
    row("ar_EG: its own minus with a letter mark", "ar_EG", QStringLiteral("\u061C-\u0665"), "-5");
    row("ar_EG: ASCII digits and hyphen", "ar_EG", QStringLiteral("-119\u066B5"), "-119.5");
    // ASCII digits are taken in ar_EG (row above), but the decimal mark must still be the locale's
    // own.
    row("ar_EG: ASCII point is not its decimal mark", "ar_EG", "119.5", nullptr);
    row("fa_IR: its own digits and minus", "fa_IR",
        QStringLiteral("\u200E\u2212\u06F1\u06F9\u066B\u06F0\u06F0"), "-19");
    row("bn_BD: its own digits", "bn_BD", QStringLiteral("\u09E7\u09E7\u09EF.\u09E6\u09EB"),
        "119.05");
    row("ccp: digits outside the BMP", "ccp_BD", QStringLiteral("\U00011137\U00011136.\U0001113B"),
        "10.5");
    // A single unpaired UTF-16 surrogate must be refused, not taken as a digit or half read.
    row("ccp: a lone half of a digit refused", "ccp_BD", QString(QChar(0xD804)), nullptr);
}

// Runs toNumber and isNumber on every row and requires both to give the same verdict. The value is
// checked only for accepted rows. QVERIFY2 prints GMP's text of the wrong value, because QCOMPARE
// cannot print an mpq_class.
void TestNumbers::toNumber() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(mpq_class, value);
    const std::optional<mpq_class> n = ::toNumber(text, QLocale(locale));
    QCOMPARE(n.has_value(), ok);
    QCOMPARE(::isNumber(text, QLocale(locale)), ok);
    if (ok)
        QVERIFY2(*n == value, n->get_str().c_str());
}

// Each row: a text grouped or carrying the currency, and the plain text that must
// read as the same value: grouping and currency never change what is read.
void TestNumbers::readsAsThePlainText_data() {
    // The expected value comes from reading the plain column with the same function, not from a
    // literal. The plain forms themselves are checked against exact values in toNumber_data.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");

    auto row = [](const char* name, const char* locale, const Text& text, const char* plain) {
        QTest::newRow(name) << QString::fromLatin1(locale) << text.text << QString::fromUtf8(plain);
    };
    const QString euro = QStringLiteral("\u20AC");
    row("de: grouped thousands", "de_DE", "1.234,56", "1234,56");
    row("de: two groups", "de_DE", "1.234.567,89", "1234567,89");
    row("de: grouped without decimals", "de_DE", "12.500", "12500");
    row("de: negative grouped", "de_DE", "-1.000,00", "-1000");
    row("de: grouped, U+2212 minus", "de_DE", QStringLiteral("\u22121.000"), "-1000");
    row("de: euro behind after a blank", "de_DE", QStringLiteral("42,50 ") + euro, "42,50");
    row("de: euro behind after a no-break space, as Qt writes it", "de_DE",
        QStringLiteral("1.234,56\u00A0\u20AC"), "1234,56");
    row("de: euro behind without a blank", "de_DE", QStringLiteral("42,50") + euro, "42,50");
    row("de: euro in front after a blank", "de_DE", euro + QStringLiteral(" 100"), "100");
    row("de: euro in front without a blank", "de_DE", euro + QStringLiteral("100"), "100");
    row("de: ISO code behind", "de_DE", "100 EUR", "100");
    row("de: ISO code in front", "de_DE", "EUR 1.234,56", "1234,56");
    row("de: ISO code in small letters", "de_DE", "100 eur", "100");
    row("de: minus before the amount, euro behind", "de_DE", QStringLiteral("-1.000,00 ") + euro,
        "-1000");
    row("de: minus between euro and amount", "de_DE", euro + QStringLiteral(" -5"), "-5");
    row("de: minus before the euro", "de_DE", QStringLiteral("-") + euro + QStringLiteral("5"),
        "-5");
    row("de: plus before the euro", "de_DE", QStringLiteral("+") + euro + QStringLiteral(" 5"),
        "5");
    row("de: blanks around it all", "de_DE",
        QStringLiteral("  ") + euro + QStringLiteral(" 7,25  "), "7,25");
    row("en: grouped thousands", "en_US", "1,234.56", "1234.56");
    row("en: dollar in front, grouped", "en_US", "$1,234.56", "1234.56");
    row("en: minus before the dollar", "en_US", "-$5", "-5");
    row("en: ISO code behind", "en_US", "12.50 USD", "12.5");
    row("fr: narrow no-break space, as Qt writes it", "fr_FR", QStringLiteral("1\u202F234,56"),
        "1234,56");
    row("fr: no-break space", "fr_FR", QStringLiteral("1\u00A0234\u00A0567,89"), "1234567,89");
    row("fr: plain space, as keyboards type it", "fr_FR", "1 234,56", "1234,56");
    row("fr: grouped with the euro behind", "fr_FR", QStringLiteral("1\u202F234,56\u00A0\u20AC"),
        "1234,56");
    row("fr: a blank before the euro is no group mark", "fr_FR", QStringLiteral("5 ") + euro, "5");
    row("de_CH: its apostrophe U+2019", "de_CH", QStringLiteral("1\u2019234.56"), "1234.56");
    row("de_CH: the ASCII apostrophe keyboards type", "de_CH", "1'234'567.89", "1234567.89");
    row("de_CH: francs in front", "de_CH", "CHF 1'234.50", "1234.5");
    row("de_CH: francs behind, negative", "de_CH", QStringLiteral("-1\u2019234.50\u00A0CHF"),
        "-1234.5");
    row("en_IN: groups of two before the last three", "en_IN", "12,34,567.89", "1234567.89");
    row("en_IN: rupee in front", "en_IN", QStringLiteral("\u20B91,23,456"), "123456");
    // The plain text keeps the locale's own decimal mark, because an ASCII point is refused in
    // ar_EG.
    row("ar_EG: its digits and group mark", "ar_EG",
        QStringLiteral("\u0661\u066C\u0662\u0663\u0664\u066B\u0665\u0666"), "1234\u066B56");
    row("ar_EG: ASCII digits and its group mark", "ar_EG", QStringLiteral("1\u066C234"), "1234");
    row("ar_EG: its pound behind, as Qt writes it", "ar_EG",
        QStringLiteral(
            "\u0661\u066C\u0662\u0663\u0664\u066B\u0665\u0666\u00A0\u062C.\u0645.\u200F"),
        "1234\u066B56");
    row("ar_EG: its pound without the direction mark", "ar_EG", QStringLiteral("5 \u062C.\u0645."),
        "5");
    // Qt 6.8 puts direction marks around the whole amount.
    row("ar_EG: between direction marks, as Qt 6.8 writes it", "ar_EG",
        QStringLiteral(
            "\u200F\u0661\u0662\u0663\u066C\u0664\u0665\u0666\u00A0\u062C.\u0645.\u200F"),
        "123456");
    row("ar_EG: negative between direction marks", "ar_EG",
        QStringLiteral("\u200F\u061C-\u0667\u00A0\u062C.\u0645.\u200F"), "-7");
    row("ar_DZ: letter mark first, its dinar right after the digits", "ar_DZ",
        QStringLiteral("\u061C123.456\u062F.\u062C.\u200F"), "123456");
    row("he_IL: negative, marks before the sign and the shekel", "he_IL",
        QStringLiteral("\u200F\u200E-7\u00A0\u200F\u20AA"), "-7");
    row("ar_EG: its minus, ISO code in front", "ar_EG", QStringLiteral("EGP \u061C-\u0665"), "-5");
    row("uz_AF: its minus, marks on both sides, after its afghani", "uz_AF",
        QStringLiteral("\u060B \u200E-\u200E\u06F5"), "-5");
}

// The plain text must read on its own first. Otherwise a refused plain form would leave nothing to
// compare, and the failure would point at the wrong text.
void TestNumbers::readsAsThePlainText() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, plain);
    const QLocale l(locale);
    const std::optional<mpq_class> expected = ::toNumber(plain, l);
    QVERIFY2(expected.has_value(), qPrintable(plain));
    const std::optional<mpq_class> got = ::toNumber(text, l);
    QVERIFY(got.has_value());
    QVERIFY2(*got == *expected, got->get_str().c_str());
    QVERIFY(::isNumber(text, l));
}

// Amounts copied from elsewhere are written the locale's way: grouped, and as money
// with its currency (as Qt writes them: a negative amount in brackets is left out).
void TestNumbers::readsWhatTheLocaleWrites_data() {
    // One row per locale, named by the locale, so a failure names the locale that broke.
    QTest::addColumn<QLocale>("locale");
    for (const QLocale& locale : allLocales)
        QTest::newRow(qPrintable(locale.name())) << locale;
}

void TestNumbers::readsWhatTheLocaleWrites() {
    QFETCH(QLocale, locale);
    // Grouping is turned on explicitly on a copy, so the text carries group marks whatever options
    // the fetched locale held. The reading uses the unchanged locale.
    QLocale grouped = locale;
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    // Six integer digits: Qt 6.4 writes a first group of four in front of longer ones
    // where the locale groups only from five digits up (es_ES "1234.567").
    for (double x : {123456.75, -123456.75, 1234.5}) {
        // The values are binary fractions (.75, .5), which a double holds exactly, so mpq_class(x)
        // is the exact expectation for Qt's two-decimal text.
        const QString text = grouped.toString(x, 'f', 2);
        const std::optional<mpq_class> got = ::toNumber(text, locale);
        QVERIFY2(got && *got == mpq_class(x), qPrintable(text));
    }
    // Each amount is written twice, with the locale's currency symbol and with its ISO code, and
    // both forms must read back as the plain integer.
    const QString code = locale.currencySymbol(QLocale::CurrencyIsoCode);
    for (long x : {123456L, 7L}) {
        const qlonglong amount = x;
        for (const QString& money :
             {locale.toCurrencyString(amount), locale.toCurrencyString(amount, code)}) {
            const std::optional<mpq_class> got = ::toNumber(money, locale);
            QVERIFY2(got && *got == x, qPrintable(money));
        }
    }
}

// The sentence shows the locale's own examples: decimal mark, grouped form and currency. Where
// symbol and code are the same text (de_CH) it is named once, and where groups are not all three
// digits (en_IN) the "three digits" wording is replaced.
void TestNumbers::readableFormsShowTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("de_DE: comma, points, euro")
        << "de_DE"
        << QStringLiteral("Gelesen werden Zahlen wie 1234567,89 und 1.234.567,89, "
                          "Tausendertrennzeichen nur vor je drei Ziffern, auch mit Minus und mit "
                          "\u20AC oder EUR davor oder dahinter.");
    QTest::newRow("en_US: point, commas, dollar")
        << "en_US"
        << QStringLiteral("Gelesen werden Zahlen wie 1234567.89 und 1,234,567.89, "
                          "Tausendertrennzeichen nur vor je drei Ziffern, auch mit Minus und mit "
                          "$ oder USD davor oder dahinter.");
    QTest::newRow("de_CH: symbol and code the same, said once")
        << "de_CH"
        << QStringLiteral("Gelesen werden Zahlen wie 1234567.89 und 1\u2019234\u2019567.89, "
                          "Tausendertrennzeichen nur vor je drei Ziffern, auch mit Minus und mit "
                          "CHF davor oder dahinter.");
    QTest::newRow("en_IN: groups of two shown, not described as three")
        << "en_IN"
        << QStringLiteral("Gelesen werden Zahlen wie 1234567.89 und 12,34,567.89, "
                          "Tausendertrennzeichen nur so gesetzt, auch mit Minus und mit "
                          "\u20B9 oder INR davor oder dahinter.");
}

void TestNumbers::readableFormsShowTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, sentence);
    // An exact string comparison, so any change of wording or punctuation in readableForms breaks
    // this test.
    QCOMPARE(::readableForms(QLocale(locale)), sentence);
}

// Rounding is half to even at the cent, on exact rationals. 8.075 is 807.5 cents, a tie, and 807
// is odd, so the result is 808 and 8.08. 17.385 is 1738.5 cents, and 1738 is already even, so the
// result is 17.38.
void TestNumbers::roundToCents_data() {
    QTest::addColumn<mpq_class>("x");
    QTest::addColumn<mpq_class>("expected");

    auto row = [](const char* name, const char* x, const char* expected) {
        QTest::newRow(name) << exact(x) << exact(expected);
    };
    row("exact half goes down to even", "0.125", "0.12");
    row("exact half goes up to even", "0.375", "0.38");
    row("negative half to even", "-0.125", "-0.12");
    row("negative half away to even", "-0.135", "-0.14");
    // Twenty-five decimals put the value a hair off the tie. Only exact arithmetic sees this,
    // since a double would land on the tie or beyond it.
    row("just above half rounds up", "0.1250000000000000000000001", "0.13");
    row("just below half rounds down", "0.1249999999999999999999999", "0.12");
    row("8,075 is a tie, goes to 8,08", "8.075", "8.08");
    row("17,385 is a tie, goes to 17,38", "17.385", "17.38");
    row("13,625 is a tie, goes to 13,62", "13.625", "13.62");
    row("a third", "1/3", "0.33");
    row("two thirds", "2/3", "0.67");
    row("minus a third", "-1/3", "-0.33");
    row("already two decimals", "19", "19");
    // 1234567890123456789000.5 cents is a tie whose lower neighbour ends in 0, which is even, so
    // the amount keeps its whole value with no cents.
    row("tie on a 20-digit amount", "12345678901234567890.005", "12345678901234567890");
    // -0.5 cents is a tie between -1 and 0, and 0 is the even one, so the result is zero.
    row("half a cent below zero goes to zero", "-0.005", "0");
}

void TestNumbers::roundToCents() {
    QFETCH(mpq_class, x);
    QFETCH(mpq_class, expected);
    const mpq_class got = ::roundToCents(x);
    QVERIFY2(got == expected, got.get_str().c_str());
}

// Writing always gives two decimals, no group marks, and the locale's own digits, decimal mark and
// minus. The value is rounded with roundToCents first.
void TestNumbers::toAmountText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<mpq_class>("x");
    QTest::addColumn<QString>("expected");

    auto row = [](const char* name, const char* locale, const char* x, const Text& expected) {
        QTest::newRow(name) << QString::fromLatin1(locale) << exact(x) << expected.text;
    };
    row("de: two decimals with comma", "de_DE", "119", "119,00");
    row("de: no group separator", "de_DE", "1234567.5", "1234567,50");
    row("de: negative", "de_DE", "-19", "-19,00");
    row("de: small value keeps leading zero", "de_DE", "0.7", "0,70");
    row("de: one cent", "de_DE", "-0.01", "-0,01");
    row("de: zero", "de_DE", "0", "0,00");
    // -0.001 rounds to zero cents, and a zero is written without a minus sign.
    row("de: tiny negative has no sign", "de_DE", "-0.001", "0,00");
    row("de: negative half cent is a zero without sign", "de_DE", "-0.005", "0,00");
    row("de: extra decimals rounded", "de_DE", "12.626", "12,63");
    row("de: extra decimals, tie to even", "de_DE", "0.125", "0,12");
    // 10.135 is 1013.5 cents; 1013 is odd, so the tie goes up to 1014, written 10,14.
    row("de: extra decimals, tie up to even", "de_DE", "10.135", "10,14");
    // More digits than a double keeps, so every digit here shows that no double takes part in the
    // writing.
    row("de: every digit of a large amount", "de_DE", "1234567890123456.78", "1234567890123456,78");
    row("en: point and no group separator", "en_US", "1234.5", "1234.50");
    row("C: point", "C", "19", "19.00");
    row("ar_EG: its digits, mark and minus", "ar_EG", "-1234.5",
        QStringLiteral("\u061C-\u0661\u0662\u0663\u0664\u066B\u0665\u0660"));
    row("fa_IR: its digits and U+2212", "fa_IR", "-19",
        QStringLiteral("\u200E\u2212\u06F1\u06F9\u066B\u06F0\u06F0"));
    row("bn_BD: its digits", "bn_BD", "119.05", QStringLiteral("\u09E7\u09E7\u09EF.\u09E6\u09EB"));
    row("ar_EG: zero has no sign", "ar_EG", "-0.001", QStringLiteral("\u0660\u066B\u0660\u0660"));
    row("ccp: digits outside the BMP", "ccp_BD", "10.5",
        QStringLiteral("\U00011137\U00011136.\U0001113B\U00011136"));
}

void TestNumbers::toAmountText() {
    QFETCH(QString, locale);
    QFETCH(mpq_class, x);
    QFETCH(QString, expected);
    QCOMPARE(::toAmountText(x, QLocale(locale)), expected);
}

// For values a double holds exactly, the text is QLocale's own, in every locale.
void TestNumbers::writesWhatQLocaleWrites_data() {
    QTest::addColumn<QLocale>("locale");
    for (const QLocale& locale : allLocales)
        QTest::newRow(qPrintable(locale.name())) << locale;
}

void TestNumbers::writesWhatQLocaleWrites() {
    QFETCH(QLocale, locale);
    QLocale plain = locale;
    // The reference text is Qt's own ungrouped two-decimal form. toAmountText must match it in
    // every locale for values that convert from double without loss.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Every value here is held exactly by a double, so mpq_class(x) and QLocale::toString start
    // from the same number.
    for (double x : {0.0, 0.5, -0.25, 19.0, -1234567.75, 9007199254740992.0})
        QCOMPARE(::toAmountText(mpq_class(x), locale), plain.toString(x, 'f', 2));
}

// Whatever is written reads back as the value rounded to the cent, in every locale.
void TestNumbers::readsBackWhatItWrites_data() {
    // Reuses the table of one row per locale.
    writesWhatQLocaleWrites_data();
}

void TestNumbers::readsBackWhatItWrites() {
    QFETCH(QLocale, locale);
    // Ties (0.005, -0.015), thirds and a 31-digit amount. -0.015 is -1.5 cents, which goes to the
    // even -2 and is written as -0.02, so the value read back must equal roundToCents(x), not x.
    const char* values[] = {"0",      "0.005",  "-0.005",
                            "-0.015", "12.345", "-1234567.891",
                            "1/3",    "-2/3",   "1000000000000000000000000000000.01",
                            "-7"};
    for (const char* value : values) {
        const mpq_class x = exact(value);
        const QString text = ::toAmountText(x, locale);
        const std::optional<mpq_class> back = ::toNumber(text, locale);
        QVERIFY2(back.has_value(), qPrintable(text));
        QVERIFY2(*back == ::roundToCents(x), qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"

#include "calculator/numbers.h"

#include <QTest>

Q_DECLARE_METATYPE(mpq_class)

namespace {

// An exact value written in C notation, "12.5" or "-1/3", read without the code
// under test.
mpq_class exact(const char* text) {
    QByteArray t(text);
    if (t.contains('/')) {
        mpq_class q(t.toStdString(), 10);
        q.canonicalize();
        return q;
    }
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

QString repeated(const char* digits, int times) {
    return QString::fromLatin1(digits).repeated(times);
}

const QList<QLocale> allLocales =
    QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);

} // namespace

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void toNumber_data();
    void toNumber();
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

    auto row = [](const char* name, const char* locale, const QString& text, const char* value) {
        QTest::newRow(name) << QString::fromLatin1(locale) << text << (value != nullptr)
                            << (value ? exact(value) : mpq_class());
    };
    row("de: integer", "de_DE", "100", "100");
    row("de: comma decimal", "de_DE", "12,5", "12.5");
    row("de: blanks around", "de_DE", "  7,25 ", "7.25");
    row("de: negative", "de_DE", "-100", "-100");
    row("de: U+2212 minus", "de_DE", u"\u22128"_qs, "-8");
    row("de: plus sign", "de_DE", "+3", "3");
    row("de: trailing separator", "de_DE", "5,", "5");
    row("de: leading separator", "de_DE", ",5", "0.5");
    row("de: 0,7 is exact, not a binary neighbour", "de_DE", "0,7", "7/10");
    row("de: 16 digits keep every cent", "de_DE", "1234567890123456,78", "1234567890123456.78");
    row("de: 400 digits read exactly", "de_DE", repeated("9", 400),
        QByteArray(400, '9').constData());
    row("de: point is a group mark, refused", "de_DE", "12.5", nullptr);
    row("de: grouped thousands refused", "de_DE", "1.000,00", nullptr);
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
    row("de: Arabic-Indic digits are not German ones", "de_DE", u"\u0661\u0662"_qs, nullptr);
    row("en: point decimal", "en_US", "12.5", "12.5");
    row("en: comma refused", "en_US", "12,5", nullptr);
    row("en: grouped refused", "en_US", "1,000.00", nullptr);
    row("en: U+2212 minus", "en_US", u"\u22120.5"_qs, "-0.5");
    row("C: point decimal", "C", "0.7", "0.7");
    row("ar_EG: its own digits and decimal mark", "ar_EG",
        u"\u0661\u0662\u0663\u066B\u0664\u0665"_qs, "123.45");
    row("ar_EG: its own minus with a letter mark", "ar_EG", u"\u061C-\u0665"_qs, "-5");
    row("ar_EG: ASCII digits and hyphen", "ar_EG", u"-119\u066B5"_qs, "-119.5");
    row("ar_EG: ASCII point is not its decimal mark", "ar_EG", "119.5", nullptr);
    row("fa_IR: its own digits and minus", "fa_IR",
        u"\u200E\u2212\u06F1\u06F9\u066B\u06F0\u06F0"_qs, "-19");
    row("bn_BD: its own digits", "bn_BD", u"\u09E7\u09E7\u09EF.\u09E6\u09EB"_qs, "119.05");
    row("ccp: digits outside the BMP", "ccp_BD", u"\U00011137\U00011136.\U0001113B"_qs, "10.5");
    row("ccp: a lone half of a digit refused", "ccp_BD", QString(QChar(0xD804)), nullptr);
}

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
    row("just above half rounds up", "0.1250000000000000000000001", "0.13");
    row("just below half rounds down", "0.1249999999999999999999999", "0.12");
    row("8,075 is a tie, goes to 8,08", "8.075", "8.08");
    row("17,385 is a tie, goes to 17,38", "17.385", "17.38");
    row("13,625 is a tie, goes to 13,62", "13.625", "13.62");
    row("a third", "1/3", "0.33");
    row("two thirds", "2/3", "0.67");
    row("minus a third", "-1/3", "-0.33");
    row("already two decimals", "19", "19");
    row("tie on a 20-digit amount", "12345678901234567890.005", "12345678901234567890");
    row("half a cent below zero goes to zero", "-0.005", "0");
}

void TestNumbers::roundToCents() {
    QFETCH(mpq_class, x);
    QFETCH(mpq_class, expected);
    const mpq_class got = ::roundToCents(x);
    QVERIFY2(got == expected, got.get_str().c_str());
}

void TestNumbers::toAmountText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<mpq_class>("x");
    QTest::addColumn<QString>("expected");

    auto row = [](const char* name, const char* locale, const char* x, const QString& expected) {
        QTest::newRow(name) << QString::fromLatin1(locale) << exact(x) << expected;
    };
    row("de: two decimals with comma", "de_DE", "119", "119,00");
    row("de: no group separator", "de_DE", "1234567.5", "1234567,50");
    row("de: negative", "de_DE", "-19", "-19,00");
    row("de: small value keeps leading zero", "de_DE", "0.7", "0,70");
    row("de: one cent", "de_DE", "-0.01", "-0,01");
    row("de: zero", "de_DE", "0", "0,00");
    row("de: tiny negative has no sign", "de_DE", "-0.001", "0,00");
    row("de: negative half cent is a zero without sign", "de_DE", "-0.005", "0,00");
    row("de: extra decimals rounded", "de_DE", "12.626", "12,63");
    row("de: extra decimals, tie to even", "de_DE", "0.125", "0,12");
    row("de: extra decimals, tie up to even", "de_DE", "10.135", "10,14");
    row("de: every digit of a large amount", "de_DE", "1234567890123456.78", "1234567890123456,78");
    row("en: point and no group separator", "en_US", "1234.5", "1234.50");
    row("C: point", "C", "19", "19.00");
    row("ar_EG: its digits, mark and minus", "ar_EG", "-1234.5",
        u"\u061C-\u0661\u0662\u0663\u0664\u066B\u0665\u0660"_qs);
    row("fa_IR: its digits and U+2212", "fa_IR", "-19",
        u"\u200E\u2212\u06F1\u06F9\u066B\u06F0\u06F0"_qs);
    row("bn_BD: its digits", "bn_BD", "119.05", u"\u09E7\u09E7\u09EF.\u09E6\u09EB"_qs);
    row("ar_EG: zero has no sign", "ar_EG", "-0.001", u"\u0660\u066B\u0660\u0660"_qs);
    row("ccp: digits outside the BMP", "ccp_BD", "10.5",
        u"\U00011137\U00011136.\U0001113B\U00011136"_qs);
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
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    for (double x : {0.0, 0.5, -0.25, 19.0, -1234567.75, 9007199254740992.0})
        QCOMPARE(::toAmountText(mpq_class(x), locale), plain.toString(x, 'f', 2));
}

// Whatever is written reads back as the value rounded to the cent, in every locale.
void TestNumbers::readsBackWhatItWrites_data() {
    writesWhatQLocaleWrites_data();
}

void TestNumbers::readsBackWhatItWrites() {
    QFETCH(QLocale, locale);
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

#include "common/numbers.h"

#include <QTest>
#include <limits>

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void toNumber_data();
    void toNumber();
    void round2_data();
    void round2();
    void toAmountText_data();
    void toAmountText();
};

void TestNumbers::toNumber_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("de: integer") << "de_DE"
                                 << "100" << true << 100.0;
    QTest::newRow("de: comma decimal") << "de_DE"
                                       << "12,5" << true << 12.5;
    QTest::newRow("de: blanks around") << "de_DE"
                                       << "  7,25 " << true << 7.25;
    QTest::newRow("de: negative") << "de_DE"
                                  << "-100" << true << -100.0;
    QTest::newRow("de: plus sign") << "de_DE"
                                   << "+3" << true << 3.0;
    QTest::newRow("de: trailing separator") << "de_DE"
                                            << "5," << true << 5.0;
    QTest::newRow("de: leading separator") << "de_DE"
                                           << ",5" << true << 0.5;
    QTest::newRow("de: point is a group mark, refused") << "de_DE"
                                                        << "12.5" << false << 0.0;
    QTest::newRow("de: grouped thousands refused") << "de_DE"
                                                   << "1.000,00" << false << 0.0;
    QTest::newRow("de: empty") << "de_DE"
                               << "" << false << 0.0;
    QTest::newRow("de: only blanks") << "de_DE"
                                     << "   " << false << 0.0;
    QTest::newRow("de: letters") << "de_DE"
                                 << "abc" << false << 0.0;
    QTest::newRow("de: digits then letters") << "de_DE"
                                             << "12a" << false << 0.0;
    QTest::newRow("de: lone sign") << "de_DE"
                                   << "-" << false << 0.0;
    QTest::newRow("de: lone separator") << "de_DE"
                                        << "," << false << 0.0;
    QTest::newRow("de: two separators") << "de_DE"
                                        << "1,2,3" << false << 0.0;
    QTest::newRow("de: inner blank") << "de_DE"
                                     << "1 000" << false << 0.0;
    QTest::newRow("de: inf refused") << "de_DE"
                                     << "inf" << false << 0.0;
    QTest::newRow("de: nan refused") << "de_DE"
                                     << "nan" << false << 0.0;
    QTest::newRow("de: exponent refused") << "de_DE"
                                          << "1e3" << false << 0.0;
    QTest::newRow("de: overflow refused") << "de_DE" << QString(400, u'9') << false << 0.0;
    QTest::newRow("de: large but finite") << "de_DE"
                                          << "123456789012" << true << 123456789012.0;
    QTest::newRow("en: point decimal") << "en_US"
                                       << "12.5" << true << 12.5;
    QTest::newRow("en: comma refused") << "en_US"
                                       << "12,5" << false << 0.0;
    QTest::newRow("en: grouped refused") << "en_US"
                                         << "1,000.00" << false << 0.0;
    QTest::newRow("C: point decimal") << "C"
                                      << "0.7" << true << 0.7;
}

void TestNumbers::toNumber() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const std::optional<double> n = ToNumber(text, QLocale(locale));
    QCOMPARE(n.has_value(), ok);
    if (ok)
        QCOMPARE(*n, value);
}

void TestNumbers::round2_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");

    QTest::newRow("exact half goes down to even") << 0.125 << 0.12;
    QTest::newRow("exact half goes up to even") << 0.375 << 0.38;
    QTest::newRow("negative half to even") << -0.125 << -0.12;
    QTest::newRow("above half rounds up") << 0.1251 << 0.13;
    QTest::newRow("already two decimals") << 19.0 << 19.0;
    QTest::newRow("binary noise on 0.7 vanishes") << 10.0 * 7.0 / 100.0 << 0.7;
    QTest::newRow("large value") << 123456789.126 << 123456789.13;
}

void TestNumbers::round2() {
    QFETCH(double, x);
    QFETCH(double, expected);
    QCOMPARE(Round2(x), expected);
}

void TestNumbers::toAmountText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");

    QTest::newRow("de: two decimals with comma") << "de_DE" << 119.0 << "119,00";
    QTest::newRow("de: no group separator") << "de_DE" << 1234567.5 << "1234567,50";
    QTest::newRow("de: negative") << "de_DE" << -19.0 << "-19,00";
    QTest::newRow("de: small value keeps leading zero") << "de_DE" << 0.7 << "0,70";
    QTest::newRow("de: negative zero has no sign") << "de_DE" << -0.0 << "0,00";
    QTest::newRow("de: tiny negative has no sign") << "de_DE" << -0.001 << "0,00";
    QTest::newRow("de: extra decimals rounded") << "de_DE" << 12.626 << "12,63";
    QTest::newRow("en: point and no group separator") << "en_US" << 1234.5 << "1234.50";
    QTest::newRow("C: point") << "C" << 19.0 << "19.00";
}

void TestNumbers::toAmountText() {
    QFETCH(QString, locale);
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(ToAmountText(x, QLocale(locale)), expected);
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"

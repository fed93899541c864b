#include "calculator/numbers.h"

#include <QStringView>

#include <algorithm>
#include <string>

namespace {

// The locale's zero as one code point: Qt gives it as a string, which is a surrogate
// pair for the digits outside the Basic Multilingual Plane.
char32_t zeroOf(const QLocale& locale) {
    const QString zero = locale.zeroDigit();
    if (zero.isEmpty())
        return U'0';
    return QStringView(zero).toUcs4().value(0, U'0');
}

// Cuts `prefix` off the front of `rest`; false when `rest` does not start with it.
bool take(QStringView& rest, QStringView prefix) {
    // The first unit decides almost always, and this runs once per digit.
    if (prefix.isEmpty() || rest.isEmpty() || rest.front() != prefix.front() ||
        !rest.startsWith(prefix))
        return false;
    rest = rest.mid(prefix.size());
    return true;
}

// The value 0..9 of the digit starting `rest` (ASCII or the locale's), and how many
// UTF-16 units it takes; -1 when it is no digit.
int digitAt(QStringView rest, char32_t zero, qsizetype& units) {
    const QChar first = rest.front();
    char32_t code = first.unicode();
    units = 1;
    if (first.isHighSurrogate() && rest.size() > 1 && rest.at(1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(first, rest.at(1));
        units = 2;
    }
    if (code >= U'0' && code <= U'9')
        return int(code - U'0');
    if (code >= zero && code <= zero + 9)
        return int(code - zero);
    return -1;
}

// x in cents, rounded to a whole number with an exact half going to the even one.
mpz_class wholeCents(const mpq_class& x) {
    const mpz_class scaled = x.get_num() * 100;
    const mpz_class& den = x.get_den(); // always positive
    mpz_class cents, remainder;
    mpz_fdiv_qr(cents.get_mpz_t(), remainder.get_mpz_t(), scaled.get_mpz_t(), den.get_mpz_t());
    // cents <= x * 100 < cents + 1; twice the remainder against the denominator decides.
    const int side = cmp(mpz_class(remainder * 2), den);
    if (side > 0 || (side == 0 && mpz_odd_p(cents.get_mpz_t())))
        ++cents;
    return cents;
}

// A number as typed: its digits in ASCII, without the separator, and where the
// separator stood.
struct TypedNumber {
    std::string digits;
    qsizetype decimals = 0; // digits after the separator
    bool negative = false;
};

// Reads the form toNumber accepts without converting it, which is the costly part
// for a long amount.
std::optional<TypedNumber> scan(const QString& text, const QLocale& locale) {
    QStringView rest = QStringView(text).trimmed();

    // The locale's own signs first: some carry a direction mark before the hyphen.
    TypedNumber typed;
    const QString minuses[] = {locale.negativeSign(), QStringLiteral("-"), QString(QChar(0x2212))};
    for (const QString& minus : minuses) {
        if (take(rest, minus)) {
            typed.negative = true;
            break;
        }
    }
    if (!typed.negative && !take(rest, locale.positiveSign()))
        take(rest, u"+");

    const QString decimal = locale.decimalPoint();
    const char32_t zero = zeroOf(locale);
    typed.digits.reserve(size_t(rest.size()) + 1);
    qsizetype decimals = -1; // -1 while no separator has been seen
    while (!rest.isEmpty()) {
        if (decimals < 0 && take(rest, decimal)) {
            decimals = 0;
            continue;
        }
        qsizetype units = 0;
        const int d = digitAt(rest, zero, units);
        if (d < 0)
            return std::nullopt;
        typed.digits += char('0' + d);
        if (decimals >= 0)
            ++decimals;
        rest = rest.mid(units);
    }
    if (typed.digits.empty())
        return std::nullopt;
    typed.decimals = std::max<qsizetype>(decimals, 0);
    return typed;
}

} // namespace

std::optional<mpq_class> toNumber(const QString& text, const QLocale& locale) {
    const std::optional<TypedNumber> typed = scan(text, locale);
    if (!typed)
        return std::nullopt;
    mpz_class numerator(typed->digits, 10);
    if (typed->negative)
        numerator = -numerator;
    mpz_class denominator;
    mpz_ui_pow_ui(denominator.get_mpz_t(), 10, static_cast<unsigned long>(typed->decimals));
    mpq_class value(numerator, denominator);
    value.canonicalize();
    return value;
}

bool isNumber(const QString& text, const QLocale& locale) {
    return scan(text, locale).has_value();
}

mpq_class roundToCents(const mpq_class& x) {
    mpq_class result(wholeCents(x), 100);
    result.canonicalize();
    return result;
}

QString toAmountText(const mpq_class& x, const QLocale& locale) {
    mpz_class cents = wholeCents(x);
    const bool negative = sgn(cents) < 0; // a zero has no sign
    if (negative)
        cents = -cents;
    std::string digits = cents.get_str(10);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');

    const char32_t zero = zeroOf(locale);
    const qsizetype unitsPerDigit = QChar::requiresSurrogates(zero) ? 2 : 1;
    const QString sign = negative ? locale.negativeSign() : QString();
    const QString decimal = locale.decimalPoint();
    // Filled in place: appending a long amount's digits one by one costs as much as
    // converting it.
    QString text(sign.size() + qsizetype(digits.size()) * unitsPerDigit + decimal.size(),
                 Qt::Uninitialized);
    QChar* out = std::copy(sign.cbegin(), sign.cend(), text.data());
    const size_t point = digits.size() - 2;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i == point)
            out = std::copy(decimal.cbegin(), decimal.cend(), out);
        const char32_t digit = zero + char32_t(digits[i] - '0');
        if (unitsPerDigit == 2) {
            *out++ = QChar(QChar::highSurrogate(digit));
            *out++ = QChar(QChar::lowSurrogate(digit));
        } else {
            *out++ = QChar(char16_t(digit));
        }
    }
    return text;
}

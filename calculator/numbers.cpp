// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/numbers.h"

#include <QStringView>

#include <algorithm>
#include <iterator>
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

// How the locale groups an integer part: the group before the decimal separator has
// `last` digits, each one before it `inner` (3 and 3 almost everywhere, 3 and 2 in
// India's locales), the first one up to `inner`.
struct Grouping {
    qsizetype last = 3;
    qsizetype inner = 3;
};

// Learnt from how QLocale groups a long integer, so it holds for every locale Qt
// knows; nothing where the locale writes no groups.
std::optional<Grouping> groupingOf(const QLocale& locale) {
    QLocale grouping = locale;
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString written = grouping.toString(Q_INT64_C(1234567890123456789));
    const QList<QStringView> groups = QStringView(written).split(grouping.groupSeparator());
    if (groups.size() < 3)
        return std::nullopt;
    return Grouping{groups.last().toUcs4().size(), groups.at(groups.size() - 2).toUcs4().size()};
}

bool isBlankSeparator(char16_t c) {
    return c == u' ' || c == 0x00A0 || c == 0x202F || c == 0x2009;
}

// Cuts the locale's group separator off the front of `rest`, or what a keyboard types
// for it: a plain, narrow or no-break space for a no-break one, an apostrophe for
// U+2019.
bool takeGroupSeparator(QStringView& rest, QStringView group) {
    if (take(rest, group))
        return true;
    if (group.size() != 1 || rest.isEmpty())
        return false;
    const char16_t own = group.front().unicode();
    const char16_t typed = rest.front().unicode();
    if ((isBlankSeparator(own) && isBlankSeparator(typed)) || (own == 0x2019 && typed == u'\'')) {
        rest = rest.mid(1);
        return true;
    }
    return false;
}

bool isDirectionMark(QChar c) {
    return c == QChar(0x200E) || c == QChar(0x200F) || c == QChar(0x061C);
}

// Skips what may stand between a currency and its number: blanks and the invisible
// marks right-to-left scripts put around a currency symbol.
void skipFill(QStringView& rest) {
    while (!rest.isEmpty() && (rest.front().isSpace() || isDirectionMark(rest.front())))
        rest = rest.mid(1);
}

// Cuts the locale's currency off the front of `rest`: its symbol (also without its
// direction marks, which a pasted text may have lost) or its ISO code in any case.
// Only asked for when a text has more than a number: for the system locale each
// look-up goes to the environment.
bool takeCurrency(QStringView& rest, const QLocale& locale) {
    QStringView after = rest;
    while (!after.isEmpty() && isDirectionMark(after.front()))
        after = after.mid(1);
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    QString bare = symbol;
    bare.removeIf(isDirectionMark);
    const QString code = locale.currencySymbol(QLocale::CurrencyIsoCode);
    // The longest first: one may start with another ("kr" and "kr.").
    QStringView candidates[] = {symbol, bare, code};
    std::sort(std::begin(candidates), std::end(candidates),
              [](QStringView a, QStringView b) { return a.size() > b.size(); });
    for (QStringView candidate : candidates) {
        const Qt::CaseSensitivity cs = candidate == code ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (!candidate.isEmpty() && after.startsWith(candidate, cs)) {
            rest = after.mid(candidate.size());
            return true;
        }
    }
    return false;
}

// The locale's sign without the direction marks in front of it, which skipFill() has
// taken when the sign follows a currency.
QStringView withoutLeadingMarks(QStringView sign) {
    while (!sign.isEmpty() && isDirectionMark(sign.front()))
        sign = sign.mid(1);
    return sign;
}

// Cuts a sign off the front of `rest`. The locale's own signs first: some carry
// direction marks around the hyphen.
bool takeSign(QStringView& rest, const QLocale& locale, bool& negative) {
    const QString minus = locale.negativeSign();
    const QStringView minuses[] = {minus, withoutLeadingMarks(minus), u"-", u"\u2212"};
    for (QStringView candidate : minuses) {
        if (take(rest, candidate)) {
            negative = true;
            return true;
        }
    }
    const QString plus = locale.positiveSign();
    return take(rest, plus) || take(rest, withoutLeadingMarks(plus)) || take(rest, u"+");
}

// Reads digits, the decimal separator and group separators off the front of `rest`
// into `typed`, up to the first character that belongs to none of them; false when
// the groups are not where the locale puts them.
bool takeDigits(QStringView& rest, const QLocale& locale, TypedNumber& typed) {
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const char32_t zero = zeroOf(locale);
    typed.digits.reserve(size_t(rest.size()) + 1);
    qsizetype decimals = -1; // -1 while no separator has been seen
    qsizetype run = 0;       // digits of the integer part since the last group separator
    qsizetype separators = 0;
    std::optional<Grouping> grouping; // learnt at the first group separator
    while (!rest.isEmpty()) {
        qsizetype units = 0;
        const int d = digitAt(rest, zero, units);
        if (d >= 0) {
            typed.digits += char('0' + d);
            if (decimals >= 0)
                ++decimals;
            else
                ++run;
            rest = rest.mid(units);
            continue;
        }
        if (decimals < 0 && take(rest, decimal)) {
            decimals = 0;
            continue;
        }
        // A group separator counts only between two digits of the integer part: a
        // blank before a currency is no group separator, even where one is a blank.
        QStringView after = rest;
        if (decimals >= 0 || run == 0 || !takeGroupSeparator(after, group) || after.isEmpty() ||
            digitAt(after, zero, units) < 0)
            break;
        if (!grouping)
            grouping = groupingOf(locale);
        if (!grouping)
            return false;
        // Nobody writes a leading zero in front of a group: "0.500" is no 500.
        const bool fits = separators == 0 ? run <= grouping->inner && typed.digits.front() != '0'
                                          : run == grouping->inner;
        if (!fits)
            return false;
        ++separators;
        run = 0;
        rest = after;
    }
    typed.decimals = std::max<qsizetype>(decimals, 0);
    return separators == 0 || (grouping && run == grouping->last);
}

// Reads the form toNumber accepts without converting it, which is the costly part
// for a long amount.
std::optional<TypedNumber> scan(const QString& text, const QLocale& locale) {
    // Blanks and direction marks around the whole: Qt 6.8 writes money in right-to-left
    // locales between marks ("\u200F123,456\u00A0\u200F\u20AA" in Hebrew).
    QStringView rest = text;
    skipFill(rest);
    while (!rest.isEmpty() && (rest.back().isSpace() || isDirectionMark(rest.back())))
        rest.chop(1);
    TypedNumber typed;
    const bool signedFirst = takeSign(rest, locale, typed.negative);

    // A currency in front: "€ 5", "-€5", "€ -5".
    bool currency = false;
    qsizetype units = 0;
    if (!rest.isEmpty() && digitAt(rest, zeroOf(locale), units) < 0 &&
        !rest.startsWith(locale.decimalPoint())) {
        if (!takeCurrency(rest, locale))
            return std::nullopt;
        currency = true;
        skipFill(rest);
        if (!signedFirst)
            takeSign(rest, locale, typed.negative);
    }

    if (!takeDigits(rest, locale, typed) || typed.digits.empty())
        return std::nullopt;

    // A currency behind: "5 €", "-1.000,00 €".
    if (!rest.isEmpty() && !currency) {
        skipFill(rest);
        if (!takeCurrency(rest, locale))
            return std::nullopt;
        skipFill(rest);
    }
    if (!rest.isEmpty())
        return std::nullopt;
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

QString readableForms(const QLocale& locale) {
    // 1234567,89, and grouped the way the reader takes it.
    const QString plain = toAmountText(mpq_class(123456789, 100), locale);
    QString sentence = QStringLiteral("Gelesen werden Zahlen wie ") + plain;
    if (const std::optional<Grouping> grouping = groupingOf(locale)) {
        const qsizetype point = plain.indexOf(locale.decimalPoint());
        const QList<uint> digits = QStringView(plain).left(point).toUcs4();
        QString grouped;
        for (qsizetype i = 0; i < digits.size(); ++i) {
            const qsizetype left = digits.size() - i; // digits from here to the point
            if (i > 0 &&
                (left == grouping->last ||
                 (left > grouping->last && (left - grouping->last) % grouping->inner == 0)))
                grouped += locale.groupSeparator();
            grouped += QChar::fromUcs4(digits[i]);
        }
        grouped += QStringView(plain).mid(point);
        sentence += QStringLiteral(" und ") + grouped;
        sentence += grouping->last == 3 && grouping->inner == 3
                        ? QStringLiteral(", Tausendertrennzeichen nur vor je drei Ziffern")
                        : QStringLiteral(", Tausendertrennzeichen nur so gesetzt");
    }
    sentence += QStringLiteral(", auch mit Minus");
    QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    symbol.removeIf(isDirectionMark);
    const QString code = locale.currencySymbol(QLocale::CurrencyIsoCode);
    const QString currency = symbol.isEmpty() || symbol == code ? code
                             : code.isEmpty()                   ? symbol
                                              : symbol + QStringLiteral(" oder ") + code;
    if (!currency.isEmpty())
        sentence += QStringLiteral(" und mit ") + currency + QStringLiteral(" davor oder dahinter");
    return sentence + u'.';
}

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the number helpers and the recalculation rules.
//
// An input picks a locale from every one Qt knows (bytes 0-1), a rule (byte 2), and
// spells the four field texts net|tax|gross|rate in a small alphabet that reaches the
// interesting characters quickly (see decode()). Beyond crashes and sanitizer reports
// it checks what must hold for every input:
//   - isNumber says whether toNumber reads a text;
//   - group separators never change a value: a text read reads as the same value with
//     the separators between its digits taken out; a number read, grouped where its
//     locale puts the separators (or a keyboard's stand-in for them), reads as the
//     ungrouped number, and with one separator added or taken away anywhere else in
//     its integer part it is refused;
//   - the locale's currency symbol or ISO code before or after a number read, with or
//     without a blank, the sign before the currency or after a leading one, reads as
//     the plain number;
//   - a number read is written so that it reads back as itself rounded to the cent,
//     and the rounding is half to even at the cent;
//   - a rule never writes the field being edited or the rate, changes only the fields
//     it reports as written, writes only texts that read back as themselves (two
//     decimals, no group separator, no "-0"), and a second run changes nothing; only
//     the second statement's result can be built on a left-over, and only when the
//     first statement failed;
//   - when every field is plain ASCII digits (or empty), the fields hold what an
//     exact reference computes here with 128-bit integers, independently of the code
//     under test; inputs too large for 128 bits are left to the other checks.
#include "calculator/numbers.h"
#include "calculator/rules.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using Int = __int128;

// Field indexes (0 net, 1 tax, 2 gross, 3 rate) that each rule's (net, tax, gross)
// first and second statement write; each rule edits the field of its own index.
constexpr int firstTarget[] = {1, 0, 0};
constexpr int secondTarget[] = {2, 2, 1};

[[noreturn]] void finding(const char* what, const QLocale& locale, const QString& detail) {
    std::fprintf(stderr, "FINDING: %s (locale %s): %s\n", what, qPrintable(locale.name()),
                 detail.toUtf8().constData());
    std::abort();
}

void check(bool ok, const char* what, const QLocale& locale, const QString& detail) {
    if (!ok)
        finding(what, locale, detail);
}

void appendCodePoint(QString& s, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        s += QChar(QChar::highSurrogate(c));
        s += QChar(QChar::lowSurrogate(c));
    } else {
        s += QChar(char16_t(c));
    }
}

char32_t zeroOf(const QLocale& locale) {
    return QStringView(locale.zeroDigit()).toUcs4().value(0, U'0');
}

// '0'-'9' ASCII digits, 'A'-'J' the locale's digits, ',' its decimal mark, 'n' its
// minus, 'p' its plus, 'g' its group separator, 'm' U+2212, 's' its currency symbol,
// 'i' its currency's ISO code, '|' ends a field; bytes
// from 0x80 pick a character that often appears beside numbers (blanks, direction
// marks, other scripts' digits and marks, lone surrogates); any other byte is itself.
std::array<QString, 4> decode(const uint8_t* data, size_t size, const QLocale& locale) {
    static const char16_t special[] = {0x00A0, 0x202F, 0x2009, 0x200E, 0x200F, 0x061C, 0x066B,
                                       0x066C, 0x0660, 0x06F0, 0x0966, 0x09E6, 0xFF10, 0xFF0D,
                                       0xFE63, 0x2212, 0xD804, 0xDD36, 0x00B7, 0x2019, 0x0027};
    const char32_t zero = zeroOf(locale);
    std::array<QString, 4> texts;
    size_t field = 0;
    for (size_t i = 0; i < size && field < texts.size(); ++i) {
        const uint8_t b = data[i];
        QString& t = texts[field];
        if (b == '|')
            ++field;
        else if (b >= 'A' && b <= 'J')
            appendCodePoint(t, zero + char32_t(b - 'A'));
        else if (b == ',')
            t += locale.decimalPoint();
        else if (b == 'n')
            t += locale.negativeSign();
        else if (b == 'p')
            t += locale.positiveSign();
        else if (b == 'g')
            t += locale.groupSeparator();
        else if (b == 'm')
            t += QChar(0x2212);
        else if (b == 's')
            t += locale.currencySymbol(QLocale::CurrencySymbol);
        else if (b == 'i')
            t += locale.currencySymbol(QLocale::CurrencyIsoCode);
        else if (b >= 0x80)
            t += QChar(special[(b - 0x80) % std::size(special)]);
        else
            t += QChar(char16_t(b));
    }
    return texts;
}

// ---- The independent reference: decimals as (integer, decimals), 128-bit checked.

struct Decimal {
    Int digits = 0; // value = digits / 10^places
    int places = 0;
};

// nullopt: overflow, the reference cannot tell.
std::optional<Int> mul(Int a, Int b) {
    Int r;
    if (__builtin_mul_overflow(a, b, &r))
        return std::nullopt;
    return r;
}
std::optional<Int> add(Int a, Int b) {
    Int r;
    if (__builtin_add_overflow(a, b, &r))
        return std::nullopt;
    return r;
}
std::optional<Int> pow10(int k) {
    Int r = 1;
    for (int i = 0; i < k; ++i) {
        const auto next = mul(r, 10);
        if (!next)
            return std::nullopt;
        r = *next;
    }
    return r;
}

// a / b rounded to an integer, an exact half to the even one.
Int roundDiv(Int a, Int b) {
    if (b < 0) {
        a = -a;
        b = -b;
    }
    Int q = a / b, r = a % b;
    if (r < 0) {
        q -= 1;
        r += b;
    }
    if (r > b - r || (r == b - r && q % 2 != 0))
        ++q;
    return q;
}

// What the reference knows about a field: a value, certainly no value, or nothing.
enum class Knowledge { Value, NoValue, Unknown };
struct Known {
    Knowledge state = Knowledge::Unknown;
    Decimal value;
};

// A text of ASCII digits with an optional leading hyphen and at most one decimal mark
// of the locale, or an empty text; anything else is outside the reference.
std::optional<Known> readPlain(const QString& text, const QLocale& locale) {
    if (text.isEmpty())
        return Known{Knowledge::NoValue, {}};
    QStringView rest(text);
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.mid(1);
    const QString mark = locale.decimalPoint();
    bool seenMark = false;
    int digits = 0;
    Decimal d;
    while (!rest.isEmpty()) {
        if (!seenMark && rest.startsWith(mark)) {
            seenMark = true;
            rest = rest.mid(mark.size());
            continue;
        }
        const QChar c = rest.front();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const auto next = mul(d.digits, 10);
        if (!next || d.places > 30)
            return Known{}; // too long for the reference
        d.digits = *next + (c.unicode() - u'0');
        d.places += seenMark ? 1 : 0;
        ++digits;
        rest = rest.mid(1);
    }
    if (digits == 0)
        return Known{Knowledge::NoValue, {}};
    if (negative)
        d.digits = -d.digits;
    return Known{Knowledge::Value, d};
}

Known cents(std::optional<Int> num, std::optional<Int> den) {
    if (!num || !den)
        return {};
    if (*den == 0)
        return Known{Knowledge::NoValue, {}};
    return Known{Knowledge::Value, Decimal{roundDiv(*num, *den), 2}};
}

std::optional<Int> scaled(const Decimal& d, int places) { // d.digits * 10^places
    const auto p = pow10(places);
    return p ? mul(d.digits, *p) : std::nullopt;
}

// a + sign * b, in cents.
Known sum(const Known& a, const Known& b, int sign) {
    if (a.state == Knowledge::NoValue || b.state == Knowledge::NoValue)
        return Known{Knowledge::NoValue, {}};
    if (a.state == Knowledge::Unknown || b.state == Knowledge::Unknown)
        return {};
    const auto x = scaled(a.value, b.value.places), y = scaled(b.value, a.value.places);
    if (!x || !y)
        return {};
    const auto ys = mul(*y, sign);
    const auto total = ys ? add(*x, *ys) : std::nullopt;
    return cents(total ? mul(*total, 100) : std::nullopt, pow10(a.value.places + b.value.places));
}

QString plainText(Int c, const QLocale& locale) {
    const bool negative = c < 0;
    std::string digits;
    for (Int v = negative ? -c : c; v > 0; v /= 10)
        digits.insert(digits.begin(), char('0' + int(v % 10)));
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    const char32_t zero = zeroOf(locale);
    QString s = negative ? locale.negativeSign() : QString();
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i == digits.size() - 2)
            s += locale.decimalPoint();
        appendCodePoint(s, zero + char32_t(digits[i] - '0'));
    }
    return s;
}

// Statement 1 of each rule, in cents.
Known firstStatement(int rule, const Known& edited, const Known& rate) {
    if (edited.state != Knowledge::Value || rate.state != Knowledge::Value)
        return edited.state == Knowledge::Unknown || rate.state == Knowledge::Unknown
                   ? Known{}
                   : Known{Knowledge::NoValue, {}};
    const Decimal& a = edited.value;
    const Decimal& r = rate.value;
    switch (rule) {
    case 0: // tax = net * rate / 100
        return cents(mul(a.digits, r.digits), pow10(a.places + r.places));
    case 1: { // net = tax * 100 / rate
        const auto p = pow10(4 + r.places), q = pow10(a.places);
        return cents(p ? mul(a.digits, *p) : std::nullopt, q ? mul(r.digits, *q) : std::nullopt);
    }
    default: { // net = gross / (rate / 100 + 1)
        const auto p = pow10(4 + r.places), q = pow10(a.places), h = pow10(r.places + 2);
        const auto divisor = h ? add(r.digits, *h) : std::nullopt;
        return cents(p ? mul(a.digits, *p) : std::nullopt,
                     q && divisor ? mul(*divisor, *q) : std::nullopt);
    }
    }
}

// Compares the rule's result with the reference, when all four texts are plain.
void compareWithReference(int rule, const std::array<QString, 4>& before,
                          const std::array<QString, 4>& after, const QLocale& locale,
                          const QString& context) {
    std::array<Known, 4> in;
    for (size_t i = 0; i < 4; ++i) {
        const auto k = readPlain(before[i], locale);
        if (!k)
            return;
        in[i] = *k;
    }
    const int e = rule, t1 = firstTarget[rule], t2 = secondTarget[rule];

    const Known first = firstStatement(rule, in[e], in[3]);
    if (first.state == Knowledge::Unknown)
        return;
    // The second statement reads the first one's field as it stands after it.
    const Known afterFirst = first.state == Knowledge::Value ? first : in[t1];
    Known second;
    if (rule == 0)
        second = sum(afterFirst, in[0], 1); // gross = tax + net
    else if (rule == 1)
        second = sum(in[1], afterFirst, 1); // gross = tax + net
    else
        second = sum(in[2], afterFirst, -1); // tax = gross - net

    const QString firstExpected =
        first.state == Knowledge::Value ? plainText(first.value.digits, locale) : before[t1];
    check(after[t1] == firstExpected, "first statement differs from the reference", locale,
          context + QStringLiteral(" -> ") + after[t1] + QStringLiteral(" expected ") +
              firstExpected);
    if (second.state == Knowledge::Unknown)
        return;
    const QString secondExpected =
        second.state == Knowledge::Value ? plainText(second.value.digits, locale) : before[t2];
    check(after[t2] == secondExpected, "second statement differs from the reference", locale,
          context + QStringLiteral(" -> ") + after[t2] + QStringLiteral(" expected ") +
              secondExpected);
}

// ---- Properties of the helpers and of any rule.

void checkNumber(const QString& text, const QLocale& locale) {
    const std::optional<mpq_class> value = toNumber(text, locale);
    check(isNumber(text, locale) == value.has_value(), "isNumber and toNumber disagree", locale,
          text);
    if (!value)
        return;
    const mpq_class rounded = roundToCents(*value);
    const mpq_class hundredfold = rounded * 100;
    check(hundredfold.get_den() == 1, "rounding leaves a fraction of a cent", locale, text);
    const mpq_class error = abs(*value - rounded) * 200; // in half cents
    check(error <= 1, "rounding moves by more than half a cent", locale, text);
    if (error == 1)
        check(mpz_even_p(hundredfold.get_num().get_mpz_t()), "a tie not rounded to even", locale,
              text);

    const QString written = toAmountText(*value, locale);
    const std::optional<mpq_class> back = toNumber(written, locale);
    check(back && *back == rounded, "written text does not read back", locale,
          text + QStringLiteral(" -> ") + written);
}

// ---- Grouping and currency, checked against a placement computed here.

bool isDigit(QStringView rest, char32_t zero) {
    if (rest.isEmpty())
        return false;
    const char32_t c =
        QStringView(rest.left(rest.front().isHighSurrogate() ? 2 : 1)).toUcs4().value(0);
    return (c >= U'0' && c <= U'9') || (c >= zero && c <= zero + 9);
}

// The texts a reader takes for the locale's group separator: its own, and the blanks
// or the apostrophe a keyboard types instead.
QStringList groupSeparators(const QLocale& locale) {
    const QString own = locale.groupSeparator();
    static const QStringList blanks{QStringLiteral(" "), QStringLiteral("\u00A0"),
                                    QStringLiteral("\u202F"), QStringLiteral("\u2009")};
    if (blanks.contains(own))
        return blanks;
    if (own == u"\u2019")
        return {own, QStringLiteral("'")};
    return {own};
}

// `text` with every group separator that stands between two digits taken out.
QString withoutGroupSeparators(const QString& text, const QLocale& locale) {
    const char32_t zero = zeroOf(locale);
    const QStringList separators = groupSeparators(locale);
    QString out;
    QStringView rest(text);
    bool afterDigit = false;
    while (!rest.isEmpty()) {
        bool dropped = false;
        if (afterDigit) {
            for (const QString& sep : separators) {
                if (rest.startsWith(sep) && isDigit(rest.mid(sep.size()), zero)) {
                    rest = rest.mid(sep.size());
                    dropped = true;
                    break;
                }
            }
        }
        if (dropped)
            continue;
        const qsizetype units = rest.front().isHighSurrogate() && rest.size() > 1 ? 2 : 1;
        afterDigit = isDigit(rest, zero);
        out += rest.left(units);
        rest = rest.mid(units);
    }
    return out;
}

// The sizes of the locale's last and inner groups, as it writes a long integer.
std::optional<std::pair<qsizetype, qsizetype>> groupSizes(const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    const QStringList groups = l.toString(Q_INT64_C(987654321987654321)).split(l.groupSeparator());
    if (groups.size() < 3)
        return std::nullopt;
    return std::pair{QStringView(groups.last()).toUcs4().size(),
                     QStringView(groups.at(groups.size() - 2)).toUcs4().size()};
}

// `value` written plain (no sign), then with separators after the integer digits whose
// indexes are in `at` (0 before the first digit, n after the last).
QString groupedAt(const QString& plain, const QLocale& locale, const QList<qsizetype>& at,
                  const QString& separator) {
    const qsizetype point = plain.indexOf(locale.decimalPoint());
    const QList<uint> digits = QStringView(plain).left(point).toUcs4();
    QString out;
    for (qsizetype i = 0; i <= digits.size(); ++i) {
        if (at.contains(i))
            out += separator;
        if (i < digits.size())
            appendCodePoint(out, digits[i]);
    }
    return out + plain.mid(point);
}

void checkGrouping(const QString& text, const mpq_class& value, const QLocale& locale,
                   uint8_t choice) {
    const std::optional<mpq_class> ungrouped =
        toNumber(withoutGroupSeparators(text, locale), locale);
    check(ungrouped && *ungrouped == value, "group separators changed the value", locale, text);

    const auto sizes = groupSizes(locale);
    if (!sizes)
        return;
    const mpq_class magnitude = abs(roundToCents(value));
    const QString plain = toAmountText(magnitude, locale);
    const qsizetype n =
        QStringView(plain).left(plain.indexOf(locale.decimalPoint())).toUcs4().size();
    QList<qsizetype> right; // where the locale puts them
    for (qsizetype left = sizes->first; left < n; left += sizes->second)
        right.append(n - left);
    const QStringList separators = groupSeparators(locale);
    const QString separator = separators.at(choice % separators.size());
    const QString grouped = groupedAt(plain, locale, right, separator);
    const std::optional<mpq_class> read = toNumber(grouped, locale);
    check(read && *read == magnitude, "well-placed grouping not read as the plain number", locale,
          grouped);

    QList<qsizetype> wrong = right; // one separator more or less
    // A blank before the first digit is one around the number, no group separator.
    const qsizetype first = separator.front().isSpace() ? 1 : 0;
    const qsizetype k = first + (choice / 4) % (n + 1 - first);
    if (wrong.contains(k))
        wrong.removeAll(k);
    else
        wrong.append(k);
    const QString misplaced = groupedAt(plain, locale, wrong, separator);
    const std::optional<mpq_class> misread = toNumber(misplaced, locale);
    if (wrong.isEmpty())
        check(misread && *misread == magnitude, "ungrouped number not read", locale, misplaced);
    else
        check(!misread, "misplaced grouping read", locale,
              misplaced + QStringLiteral(" from ") + plain);
}

void checkCurrency(const mpq_class& value, const QLocale& locale, uint8_t choice) {
    const QString currencies[] = {locale.currencySymbol(QLocale::CurrencySymbol),
                                  locale.currencySymbol(QLocale::CurrencyIsoCode)};
    const QString& currency = currencies[choice % 2];
    if (currency.isEmpty())
        return;
    const mpq_class rounded = roundToCents(value);
    const QString plain = toAmountText(abs(rounded), locale);
    const QString sign =
        sgn(rounded) < 0 ? (choice & 4 ? locale.negativeSign() : QStringLiteral("-")) : QString();
    const QString blank = choice & 8 ? QStringLiteral(" ") : QStringLiteral("\u00A0");
    const QString forms[] = {sign + plain + blank + currency, sign + plain + currency,
                             sign + currency + plain,         sign + currency + blank + plain,
                             currency + blank + sign + plain, currency + sign + plain};
    const QString& money = forms[(choice >> 4) % std::size(forms)];
    const std::optional<mpq_class> read = toNumber(money, locale);
    check(read && *read == rounded, "amount with its currency not read as the plain one", locale,
          money);
}

void checkWritten(const QString& text, const QLocale& locale, const QString& context) {
    const std::optional<mpq_class> value = toNumber(text, locale);
    check(value.has_value(), "rule wrote an unreadable text", locale,
          context + QStringLiteral(" -> ") + text);
    // The canonical text: two decimals, no grouping, no negative zero.
    check(toAmountText(*value, locale) == text, "rule wrote a text in another form", locale,
          context + QStringLiteral(" -> ") + text);
    const QString group = locale.groupSeparator();
    check(group.isEmpty() || !text.contains(group), "rule wrote a group separator", locale,
          context + QStringLiteral(" -> ") + text);
    if (sgn(*value) == 0)
        check(!text.startsWith(locale.negativeSign()) && !text.startsWith(u'-'),
              "rule wrote a negative zero", locale, context + QStringLiteral(" -> ") + text);
}

using Rule = WrittenAmounts (*)(AmountTexts&, const QLocale&);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    if (size < 3)
        return 0;
    const QLocale& locale = locales[((data[0] << 8) | data[1]) % locales.size()];
    const int rule = data[2] % 3;
    const std::array<QString, 4> before = decode(data + 3, size - 3, locale);

    for (size_t i = 0; i < before.size(); ++i) {
        checkNumber(before[i], locale);
        if (const std::optional<mpq_class> value = toNumber(before[i], locale)) {
            const uint8_t choice = uint8_t(data[(i + 1) % size] ^ (size_t(before[i].size()) * 37));
            checkGrouping(before[i], *value, locale, choice);
            checkCurrency(*value, locale, choice);
        }
    }

    static const Rule rules[] = {&recalcFromNet, &recalcFromTax, &recalcFromGross};
    AmountTexts texts{before[0], before[1], before[2], before[3]};
    const WrittenAmounts written = rules[rule](texts, locale);
    const std::array<QString, 4> after{texts.net, texts.tax, texts.gross, texts.rate};
    const QString context = QStringList(before.begin(), before.end()).join(u'|');

    check(after[rule] == before[rule], "rule wrote the field being edited", locale, context);
    check(after[3] == before[3], "rule wrote the rate", locale, context);
    const Written states[] = {written.net, written.tax, written.gross};
    bool flags[3];
    for (size_t i = 0; i < 3; ++i)
        flags[i] = states[i] != Written::No;
    check(!flags[rule], "rule reports the field being edited as written", locale, context);
    check(states[firstTarget[rule]] != Written::FromLeftOver,
          "the first statement's result reported as built on a left-over", locale, context);
    check(states[secondTarget[rule]] != Written::FromLeftOver || !flags[firstTarget[rule]],
          "a result built on a left-over although the first statement wrote", locale, context);
    check(states[secondTarget[rule]] != Written::FromCurrent || flags[firstTarget[rule]],
          "a result built on a left-over reported as current", locale, context);
    for (size_t i = 0; i < 3; ++i) {
        check(flags[i] || after[i] == before[i], "rule changed a field it reports as unwritten",
              locale, context);
        if (flags[i])
            checkWritten(after[i], locale, context);
    }

    AmountTexts again = texts;
    rules[rule](again, locale);
    check(again.net == texts.net && again.tax == texts.tax && again.gross == texts.gross,
          "a second run changed a field", locale, context);

    compareWithReference(rule, before, after, locale, context);
    return 0;
}

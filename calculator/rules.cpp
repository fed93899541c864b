// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The recalculation rules.
//
// Every rule is two statements run in order; each writes one field:
//
//   from net:    tax    <- roundToCents(net * rate / 100)
//                gross  <- tax + net
//   from tax:    net    <- roundToCents(tax * 100 / rate)
//                gross  <- tax + net
//   from gross:  net    <- roundToCents(gross / (rate / 100 + 1))
//                tax    <- gross - net
//
// The texts are read as exact decimals and every statement computes exactly, the
// divisions included, so the only rounding is the one to whole cents when the result
// is written: an exact half cent goes to the even cent. The second statement reads the
// field the first one wrote, as it stands after the first; it only carries more than
// two decimals when the user typed more, and is then rounded the same way.
//
// A statement fails when a text is not a number or it would divide by zero. A failed
// statement leaves its field as it was, says nothing, and the next statement runs all
// the same. The field being edited and the rate are never written. A second statement
// that runs after a failed first one reads the text left over in the first one's
// field, so its result is reported as built on a left-over (Written::FromLeftOver).
//
// Example, German settings, rate 19, the user types 42,50 into the net field:
// 42,50 * 19 / 100 is exactly 8,075, half a cent above 8,07, so the tax becomes the
// even "8,08", and the gross "50,58". Had the rate been 0 and the user typed 5 into the
// tax field with net 100, statement 1 would divide by zero and fail, the net would
// stay "100", and statement 2 would make the gross "105,00".
#include "calculator/rules.h"

#include "calculator/numbers.h"

#include <optional>

namespace {

using Number = std::optional<mpq_class>;

// The statements' arithmetic. An operand that could not be read gives no result, and
// neither does a division by zero; the statement then fails.
Number product(const Number& a, const Number& b) {
    if (!a || !b)
        return std::nullopt;
    return *a * *b;
}

Number sum(const Number& a, const Number& b) {
    if (!a || !b)
        return std::nullopt;
    return *a + *b;
}

Number difference(const Number& a, const Number& b) {
    if (!a || !b)
        return std::nullopt;
    return *a - *b;
}

// The exact quotient, rounded once to whole cents.
Number quotientInCents(const Number& dividend, const Number& divisor) {
    if (!dividend || !divisor || sgn(*divisor) == 0)
        return std::nullopt;
    return roundToCents(*dividend / *divisor);
}

// Gross over net: rate / 100 + 1.
Number grossPerNet(const Number& rate) {
    if (!rate)
        return std::nullopt;
    return *rate / 100 + 1;
}

const Number hundred = mpq_class(100);

// Writes `value` into `target` when the statement produced one, and says what it did:
// `fromLeftOver` when the value was computed from a field whose statement failed.
Written store(QString& target, const Number& value, const QLocale& locale,
              bool fromLeftOver = false) {
    if (!value)
        return Written::No;
    target = toAmountText(*value, locale);
    return fromLeftOver ? Written::FromLeftOver : Written::FromCurrent;
}

// What a field holds after statement 1 computed `written` for it (already in whole
// cents): that value, which its new text reads back as exactly, or, when the
// statement failed, the old text's. Reading a long amount back would cost as much as
// the rest of the rule.
Number fieldAfter(const Number& written, const QString& text, const QLocale& locale) {
    return written ? written : toNumber(text, locale);
}

} // namespace

WrittenAmounts recalcFromNet(AmountTexts& texts, const QLocale& locale) {
    const Number rate = toNumber(texts.rate, locale);
    const Number net = toNumber(texts.net, locale);
    WrittenAmounts written;
    const Number tax = quotientInCents(product(net, rate), hundred);
    written.tax = store(texts.tax, tax, locale);
    written.gross = store(texts.gross, sum(fieldAfter(tax, texts.tax, locale), net), locale, !tax);
    return written;
}

WrittenAmounts recalcFromTax(AmountTexts& texts, const QLocale& locale) {
    const Number rate = toNumber(texts.rate, locale);
    const Number tax = toNumber(texts.tax, locale);
    WrittenAmounts written;
    const Number net = quotientInCents(product(tax, hundred), rate);
    written.net = store(texts.net, net, locale);
    written.gross = store(texts.gross, sum(tax, fieldAfter(net, texts.net, locale)), locale, !net);
    return written;
}

WrittenAmounts recalcFromGross(AmountTexts& texts, const QLocale& locale) {
    const Number rate = toNumber(texts.rate, locale);
    const Number gross = toNumber(texts.gross, locale);
    WrittenAmounts written;
    const Number net = quotientInCents(gross, grossPerNet(rate));
    written.net = store(texts.net, net, locale);
    written.tax =
        store(texts.tax, difference(gross, fieldAfter(net, texts.net, locale)), locale, !net);
    return written;
}

// The recalculation rules.
//
// Every rule is two statements run in order; each writes one field:
//
//   from net:    steuer  <- Round2(netto * satz / 100)
//                brutto  <- steuer + netto
//   from tax:    netto   <- Round2(steuer * 100 / satz)
//                brutto  <- steuer + netto
//   from gross:  netto   <- Round2(brutto / (satz / 100 + 1))
//                steuer  <- brutto - netto
//
// Only the first statement rounds; the second only formats. The second statement
// reads the field the first one wrote, as it stands after the first.
//
// A statement fails when a text is not a number, or the result is not finite
// (division by zero, overflow). A failed statement leaves its field as it was, says
// nothing, and the next statement runs all the same. The field being edited and the
// rate are never written.
//
// Example, German settings, rate 0, net 100, the user types 5 into the tax field:
// statement 1 divides by zero and fails, so the net stays "100"; statement 2 gives
// 5 + 100 and the gross becomes "105,00".
#include "calculator/rules.h"

#include "common/numbers.h"

#include <cmath>
#include <optional>

namespace {

using Number = std::optional<double>;

// Writes `value` into `target` only when it is a finite number; says whether it did.
bool store(QString& target, Number value, const QLocale& locale) {
    if (!value || !std::isfinite(*value))
        return false;
    target = ToAmountText(*value, locale);
    return true;
}

// Applies `op` when all operands were read; a missing operand fails the statement.
template <typename Op, typename... Args> Number compute(Op op, Args... args) {
    if ((!args || ...))
        return std::nullopt;
    return op(*args...);
}

Number rounded(Number x) {
    if (x && std::isfinite(*x))
        return Round2(*x);
    return std::nullopt;
}

} // namespace

WrittenAmounts RecalcFromNet(Fields& f, const QLocale& locale) {
    WrittenAmounts written;
    const Number rate = ToNumber(f.steuersatz, locale);
    written.tax = store(f.steuer,
                        rounded(compute([](double n, double r) { return n * r / 100.0; },
                                        ToNumber(f.netto, locale), rate)),
                        locale);
    written.gross =
        store(f.brutto,
              compute(std::plus<double>(), ToNumber(f.steuer, locale), ToNumber(f.netto, locale)),
              locale);
    return written;
}

WrittenAmounts RecalcFromTax(Fields& f, const QLocale& locale) {
    WrittenAmounts written;
    const Number rate = ToNumber(f.steuersatz, locale);
    written.net = store(f.netto,
                        rounded(compute([](double t, double r) { return t * 100.0 / r; },
                                        ToNumber(f.steuer, locale), rate)),
                        locale);
    written.gross =
        store(f.brutto,
              compute(std::plus<double>(), ToNumber(f.steuer, locale), ToNumber(f.netto, locale)),
              locale);
    return written;
}

WrittenAmounts RecalcFromGross(Fields& f, const QLocale& locale) {
    WrittenAmounts written;
    const Number rate = ToNumber(f.steuersatz, locale);
    written.net = store(f.netto,
                        rounded(compute([](double g, double r) { return g / (r / 100.0 + 1.0); },
                                        ToNumber(f.brutto, locale), rate)),
                        locale);
    written.tax =
        store(f.steuer,
              compute(std::minus<double>(), ToNumber(f.brutto, locale), ToNumber(f.netto, locale)),
              locale);
    return written;
}

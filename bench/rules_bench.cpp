// Nanoseconds per rule run for a typical amount, a 30-digit amount and a
// 1,000-digit amount under German settings. Prints figures only.
#include "calculator/rules.h"

#include <QLocale>
#include <QString>
#include <chrono>
#include <cstdio>

namespace {

using Rule = WrittenAmounts (*)(AmountTexts&, const QLocale&);

double nsPerRun(Rule rule, const AmountTexts& start, const QLocale& locale) {
    using Clock = std::chrono::steady_clock;
    // Enough runs for at least a fifth of a second, so the clock's grain does not show.
    long runs = 1;
    for (;;) {
        const auto begin = Clock::now();
        for (long i = 0; i < runs; ++i) {
            AmountTexts f = start;
            rule(f, locale);
        }
        const auto elapsed = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
        if (elapsed > 2e8)
            return elapsed / double(runs);
        runs *= 2;
    }
}

} // namespace

int main() {
    const QLocale locale(QLocale::German, QLocale::Germany);
    const QString digits30 = QStringLiteral("123456789012345678901234567,89");
    QString digits1000;
    for (int i = 0; i < 998; ++i)
        digits1000 += QChar(u'1' + i % 9);
    digits1000 += QStringLiteral(",45");

    struct Case {
        const char* name;
        QString amount;
    } cases[] = {{"typical (1234,56)", QStringLiteral("1234,56")},
                 {"30 digits", digits30},
                 {"1000 digits", digits1000}};

    std::printf("%-20s %14s %14s %14s\n", "amount", "from net", "from tax", "from gross");
    for (const Case& c : cases) {
        const QString rate = QStringLiteral("19");
        const double net = nsPerRun(&recalcFromNet, AmountTexts{c.amount, {}, {}, rate}, locale);
        const double tax = nsPerRun(&recalcFromTax, AmountTexts{{}, c.amount, {}, rate}, locale);
        const double gross =
            nsPerRun(&recalcFromGross, AmountTexts{{}, {}, c.amount, rate}, locale);
        std::printf("%-20s %11.0f ns %11.0f ns %11.0f ns\n", c.name, net, tax, gross);
    }
    return 0;
}

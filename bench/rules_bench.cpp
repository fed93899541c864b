// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Nanoseconds per rule run for a typical amount, a 30-digit, a 1,000-digit and a
// 40,000-digit amount under German settings, and what a rule's parts cost on them:
// reading an amount text and writing an amount text. Prints figures only.
#include "calculator/numbers.h"
#include "calculator/rules.h"

#include <QLocale>
#include <QString>
#include <chrono>
#include <cstdio>

namespace {

using Rule = WrittenAmounts (*)(AmountTexts&, const QLocale&);

template <typename Work> double nsPerRun(Work work) {
    using Clock = std::chrono::steady_clock;
    // Enough runs for at least a fifth of a second, so the clock's grain does not show.
    long runs = 1;
    for (;;) {
        const auto begin = Clock::now();
        for (long i = 0; i < runs; ++i)
            work();
        const auto elapsed = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
        if (elapsed > 2e8)
            return elapsed / double(runs);
        runs *= 2;
    }
}

double nsPerRun(Rule rule, const AmountTexts& start, const QLocale& locale) {
    return nsPerRun([&] {
        AmountTexts f = start;
        rule(f, locale);
    });
}

QString longAmount(int digits) {
    QString amount;
    for (int i = 0; i < digits - 2; ++i)
        amount += QChar(u'1' + i % 9);
    return amount + QStringLiteral(",45");
}

} // namespace

int main() {
    const QLocale locale(QLocale::German, QLocale::Germany);
    struct Case {
        const char* name;
        QString amount;
    } cases[] = {{"typical (1234,56)", QStringLiteral("1234,56")},
                 {"30 digits", QStringLiteral("123456789012345678901234567,89")},
                 {"1000 digits", longAmount(1000)},
                 {"40000 digits", longAmount(40000)}};

    std::printf("%-20s %14s %14s %14s\n", "amount", "from net", "from tax", "from gross");
    for (const Case& c : cases) {
        const QString rate = QStringLiteral("19");
        const double net = nsPerRun(&recalcFromNet, AmountTexts{c.amount, {}, {}, rate}, locale);
        const double tax = nsPerRun(&recalcFromTax, AmountTexts{{}, c.amount, {}, rate}, locale);
        const double gross =
            nsPerRun(&recalcFromGross, AmountTexts{{}, {}, c.amount, rate}, locale);
        std::printf("%-20s %11.0f ns %11.0f ns %11.0f ns\n", c.name, net, tax, gross);
    }

    std::printf("\n%-20s %14s %14s\n", "amount", "read", "write");
    for (const Case& c : cases) {
        const std::optional<mpq_class> value = toNumber(c.amount, locale);
        if (!value) {
            std::printf("%-20s unreadable\n", c.name);
            return 1;
        }
        const double read = nsPerRun([&] { toNumber(c.amount, locale); });
        const mpq_class& amount = *value;
        const double write = nsPerRun([&] { toAmountText(amount, locale); });
        std::printf("%-20s %11.0f ns %11.0f ns\n", c.name, read, write);
    }
    return 0;
}

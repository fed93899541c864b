// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// The texts of the calculator's four fields, as the rules read and write them.
struct AmountTexts {
    QString net;
    QString tax;
    QString gross;
    QString rate;
};

// What a rule run did to an amount field, so the window can tell a result from a text
// left over from earlier input.
enum class Written {
    No,           // its statement failed (or it is the field being edited)
    FromLeftOver, // computed from a field whose statement failed: no more current than that
    FromCurrent,  // computed from the texts as they are now
};

struct WrittenAmounts {
    Written net = Written::No;
    Written tax = Written::No;
    Written gross = Written::No;
};

// Each rule starts from the field being edited and rewrites the other two amounts.
WrittenAmounts recalcFromNet(AmountTexts& texts, const QLocale& locale);
WrittenAmounts recalcFromTax(AmountTexts& texts, const QLocale& locale);
WrittenAmounts recalcFromGross(AmountTexts& texts, const QLocale& locale);

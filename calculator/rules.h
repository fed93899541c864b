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

// Which amounts a rule run wrote. A statement that failed leaves its field's flag
// false, so the window can tell a result from a text left over from earlier input.
struct WrittenAmounts {
    bool net = false;
    bool tax = false;
    bool gross = false;
};

// Each rule starts from the field being edited and rewrites the other two amounts.
WrittenAmounts recalcFromNet(AmountTexts& texts, const QLocale& locale);
WrittenAmounts recalcFromTax(AmountTexts& texts, const QLocale& locale);
WrittenAmounts recalcFromGross(AmountTexts& texts, const QLocale& locale);

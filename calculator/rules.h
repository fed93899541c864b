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

// Each rule starts from the field being edited and rewrites the other two amounts.
void recalcFromNet(AmountTexts& texts, const QLocale& locale);
void recalcFromTax(AmountTexts& texts, const QLocale& locale);
void recalcFromGross(AmountTexts& texts, const QLocale& locale);

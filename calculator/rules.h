#pragma once

#include <QLocale>
#include <QString>

// The texts of the calculator's four fields, as the rules read and write them.
struct Fields {
    QString netto;
    QString steuer;
    QString brutto;
    QString steuersatz;
};

// Which amounts a rule run wrote. A statement that failed leaves its field's flag
// false, so the window can tell a result from a text left over from earlier input.
struct WrittenAmounts {
    bool net = false;
    bool tax = false;
    bool gross = false;
};

// Each rule starts from the field being edited and rewrites the other two amounts.
WrittenAmounts RecalcFromNet(Fields& f, const QLocale& locale);
WrittenAmounts RecalcFromTax(Fields& f, const QLocale& locale);
WrittenAmounts RecalcFromGross(Fields& f, const QLocale& locale);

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

// Each rule starts from the field being edited and rewrites the other two amounts.
void RecalcFromNet(Fields& f, const QLocale& locale);
void RecalcFromTax(Fields& f, const QLocale& locale);
void RecalcFromGross(Fields& f, const QLocale& locale);

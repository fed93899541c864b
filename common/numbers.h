#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Number helpers shared by the recalculation rules and anything else that reads or
// writes an amount. They take the locale as an argument; the window passes
// QLocale::system().

// Reads a number the way a person types it under `locale`: an optional sign, digits
// and at most one decimal separator (the locale's), with blanks around it allowed.
// Group separators are refused, because under German settings "12.5" would silently
// become 125; exponents, "inf" and "nan" are refused as no amount is typed that way.
// Empty or anything else: no value.
std::optional<double> ToNumber(const QString& text, const QLocale& locale);

// Rounds to two decimals, an exact half going to the even neighbour (12.5 ct -> 12 ct).
double Round2(double x);

// Writes "0.00" with the locale's decimal separator and minus sign, never a group
// separator and never a negative zero. Extra decimals are rounded to the nearest.
QString ToAmountText(double x, const QLocale& locale);

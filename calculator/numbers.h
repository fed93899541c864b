#pragma once

#include <QLocale>
#include <QString>
#include <gmpxx.h>
#include <optional>

// Number helpers shared by the recalculation rules and anything else that reads or
// writes an amount. They take the locale as an argument; the window passes
// QLocale::system().
//
// Amounts are exact rationals: a typed decimal is held exactly however many digits it
// has, so a half cent is a half cent and never a binary approximation of one.

// Reads a number the way a person types it under `locale`: an optional sign, digits
// and at most one decimal separator (the locale's), with blanks around it allowed.
// The digits may be the locale's own or ASCII ones, and the minus may be the
// locale's, an ASCII hyphen or U+2212, since keyboards and pasted text bring all of
// them. Group separators are refused, because under German settings "12.5" would
// silently become 125; exponents, "inf" and "nan" are refused as no amount is typed
// that way. Empty or anything else: no value.
std::optional<mpq_class> toNumber(const QString& text, const QLocale& locale);

// Whether toNumber reads `text`, at a fraction of its cost on a long amount.
bool isNumber(const QString& text, const QLocale& locale);

// Rounds to whole cents, an exact half going to the even neighbour (12.5 ct -> 12 ct).
mpq_class roundToCents(const mpq_class& x);

// Writes "0.00" as QLocale writes it for `locale` (its digits, decimal separator and
// minus sign), never with a group separator and never as a negative zero. A value with
// more than two decimals is rounded like roundToCents.
QString toAmountText(const mpq_class& x, const QLocale& locale);

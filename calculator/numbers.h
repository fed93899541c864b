// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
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

// Reads a number the way a person types or pastes it under `locale`: an optional sign,
// digits and at most one decimal separator (the locale's), with blanks around it
// allowed. The digits may be the locale's own or ASCII ones, and the minus may be the
// locale's, an ASCII hyphen or U+2212, since keyboards and pasted text bring all of
// them.
//
// Amounts copied from an invoice or a bank statement come grouped and with their
// currency, so both are read:
//   - the locale's group separator, where the locale puts it: under German settings
//     "1.234,56" and "12.500" (twelve thousand five hundred), in groups of three
//     digits after a first group of one to three that does not start with 0. Where
//     the separator is a no-break space, a plain or narrow one is read as well, and
//     an ASCII apostrophe for U+2019. A separator anywhere else refuses the whole
//     text: under German settings "12.5" would otherwise be read as 125.
//   - the locale's currency symbol or ISO code ("€", "EUR"), before or after the
//     number, with or without a blank, the sign before the symbol or between it and
//     the number ("-1.000,00 €", "-€5", "€ -5").
// Exponents, "inf", "nan", other letters and brackets around a negative amount are
// refused, as no amount is typed that way. Empty or anything else: no value.
std::optional<mpq_class> toNumber(const QString& text, const QLocale& locale);

// Whether toNumber reads `text`, at a fraction of its cost on a long amount.
bool isNumber(const QString& text, const QLocale& locale);

// Rounds to whole cents, an exact half going to the even neighbour (12.5 ct -> 12 ct).
mpq_class roundToCents(const mpq_class& x);

// Writes "0.00" as QLocale writes it for `locale` (its digits, decimal separator and
// minus sign), never with a group separator and never as a negative zero. A value with
// more than two decimals is rounded like roundToCents.
QString toAmountText(const mpq_class& x, const QLocale& locale);

// A German sentence for the user, saying which forms toNumber reads under `locale`,
// with examples written the locale's way.
QString readableForms(const QLocale& locale);

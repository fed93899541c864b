// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// Text colours that stay readable on whatever background the desktop's palette gives,
// light or dark. Readable means a contrast ratio of at least 4.5:1, the usual bar for
// text of this size.

// The contrast ratio of two colours by their relative luminance: 1 for equal
// colours, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// `preferred` where it is readable on `background`, otherwise `fallback` (a colour the
// palette pairs with that background).
QColor readableColor(const QColor& preferred, const QColor& background, const QColor& fallback);

// A red for text that cannot be read as a number: a dark red on light backgrounds, a
// light red on dark ones.
QColor errorTextColor(const QColor& background);

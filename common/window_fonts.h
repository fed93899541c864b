// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The windows' fonts, as pixel sizes so that they do not depend on the screen's DPI
// setting: 8.25 and 9.75 points at 96 DPI, in the font the layout was measured with.
namespace WindowFonts {
QFont regular();
QFont largeBold();
} // namespace WindowFonts

// While it lives, the windows' regular font is the application's font. The controls
// take their window's font anyway, but a QLineEdit lays its empty text out in the
// application's font while it is made, before its own font applies: built under this,
// the fields never make Qt load the desktop's default font just for that (5 M
// instructions, 6 % of the start-up). The application's own font (message boxes,
// tooltips) is back when it ends, and from then on follows the desktop's font changes
// as it would have without this.
class RegularFontAsDefault {
public:
    RegularFontAsDefault();
    ~RegularFontAsDefault();
    RegularFontAsDefault(const RegularFontAsDefault&) = delete;
    RegularFontAsDefault& operator=(const RegularFontAsDefault&) = delete;

private:
    QFont userFont;
};

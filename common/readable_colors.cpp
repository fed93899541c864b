// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/readable_colors.h"

#include <cmath>

namespace {

// Relative luminance by the sRGB formula: each channel is made linear, then weighted for how
// bright the eye sees red, green and blue.
double relativeLuminance(const QColor& color) {
    const auto linear = [](float channel) {
        // For example, a channel of 0.5 gives ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214.
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The added 0.05 keeps black from dividing by zero: black on white is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableColor(const QColor& preferred, const QColor& background, const QColor& fallback) {
    return contrastRatio(preferred, background) >= 4.5 ? preferred : fallback;
}

QColor errorTextColor(const QColor& background) {
    const QColor darkRed(0xb0, 0x00, 0x00);
    const QColor lightRed(0xff, 0x99, 0x99);
    // Picks whichever red contrasts more, with no 4.5 bar; a tie goes to the dark red.
    return contrastRatio(darkRed, background) >= contrastRatio(lightRed, background) ? darkRed
                                                                                     : lightRed;
}

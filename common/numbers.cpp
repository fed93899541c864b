#include "common/numbers.h"

#include <algorithm>
#include <cmath>

std::optional<double> ToNumber(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;

    // Accept the locale's signs as well as the ASCII ones, so a minus typed on any
    // keyboard works; then rebuild the number in C notation for the conversion.
    int pos = 0;
    bool negative = false;
    for (const QString& minus : {locale.negativeSign(), QStringLiteral("-")}) {
        if (!minus.isEmpty() && t.startsWith(minus)) {
            negative = true;
            pos = minus.size();
            break;
        }
    }
    if (!negative) {
        for (const QString& plus : {locale.positiveSign(), QStringLiteral("+")}) {
            if (!plus.isEmpty() && t.startsWith(plus)) {
                pos = plus.size();
                break;
            }
        }
    }

    const QString decimal = locale.decimalPoint();
    QString c = negative ? QStringLiteral("-") : QString();
    bool seenDecimal = false;
    int digits = 0;
    while (pos < t.size()) {
        if (!seenDecimal && t.mid(pos, decimal.size()) == decimal) {
            seenDecimal = true;
            c += u'.';
            pos += decimal.size();
            continue;
        }
        const QChar ch = t.at(pos);
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        c += ch;
        ++digits;
        ++pos;
    }
    if (digits == 0)
        return std::nullopt;

    bool ok = false;
    const double value = c.toDouble(&ok); // C locale: the text is ours now
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double Round2(double x) {
    // nearbyint follows the default rounding mode, round-half-to-even.
    return std::nearbyint(x * 100.0) / 100.0;
}

QString ToAmountText(double x, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = plain.toString(x, 'f', 2);
    // -0.001 and -0.0 would read "-0,00"; a zero has no sign.
    const bool allZero =
        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (allZero)
        text = plain.toString(0.0, 'f', 2);
    return text;
}

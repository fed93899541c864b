// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/amount_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Whether a line edit would insert the key's text: a printable character, not a
// control code such as the one Backspace or Ctrl+letter carry.
bool typesCharacter(const QKeyEvent* key) {
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const char32_t first = QStringView(text).toUcs4().value(0);
    return QChar::isPrint(first);
}

bool isKeypadDecimal(const QKeyEvent* key) {
    return (key->modifiers() & Qt::KeypadModifier) &&
           (key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma);
}

} // namespace

AmountKeys::AmountKeys(const QLocale& locale, QObject* parent) : QObject(parent), locale(locale) {}

bool AmountKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool altGr = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    if ((modifiers & (Qt::AltModifier | Qt::MetaModifier)) && !altGr)
        return typesCharacter(key);

    const QString mark = locale.decimalPoint();
    if (isKeypadDecimal(key) && key->text() != mark) {
        // The same key with the locale's mark as its text: the field, or the combo
        // box that hands it on, takes it as any typed character.
        QKeyEvent typed(QEvent::KeyPress, key->key(), modifiers, key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), mark, key->isAutoRepeat(),
                        key->count());
        QCoreApplication::sendEvent(watched, &typed);
        return true;
    }
    return false;
}

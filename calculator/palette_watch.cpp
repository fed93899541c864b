// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/palette_watch.h"

#include <QEvent>
#include <QWidget>

PaletteWatch::PaletteWatch(QWidget* widget, std::function<void()> changed, QObject* parent)
    : QObject(parent), changed(std::move(changed)) {
    // The widget is dereferenced here, so it must not be null; every event it receives then passes
    // through eventFilter below.
    widget->installEventFilter(this);
}

bool PaletteWatch::eventFilter(QObject* watched, QEvent* event) {
    // `changed` runs after the widget's new palette is already in place.
    if (event->type() == QEvent::PaletteChange)
        changed();
    // The base returns false, so the widget still gets and handles the palette change itself.
    return QObject::eventFilter(watched, event);
}

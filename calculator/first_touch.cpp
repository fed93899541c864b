// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/first_touch.h"

#include <QEvent>
#include <QWidget>

FirstTouch::FirstTouch(const QList<QWidget*>& widgets, std::function<void()> touched,
                       QObject* parent)
    : QObject(parent), widgets(widgets), touched(std::move(touched)) {
    // Each widget's events pass through eventFilter before the widget itself sees them.
    for (QWidget* widget : widgets)
        widget->installEventFilter(this);
}

bool FirstTouch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
        // The filter leaves every widget before `touched` runs, so `touched` runs only once, even
        // if it sends events to these widgets.
        for (QWidget* widget : std::as_const(widgets))
            widget->removeEventFilter(this);
        touched();
        break;
    default:
        break;
    }
    // The event is never consumed: the widget still gets the key or click that triggered
    // `touched`.
    return QObject::eventFilter(watched, event);
}

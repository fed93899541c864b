// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/rest_watch.h"

#include <QEvent>
#include <QWidget>

RestWatch::RestWatch(QWidget* widget) : QObject(widget), widget(widget) {
    restTimer.setSingleShot(true);
    restTimer.setInterval(moment);
    connect(&restTimer, &QTimer::timeout, this, &RestWatch::tellRest);
    widget->installEventFilter(this);
}

bool RestWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        pointerOver = true;
        followAttention();
        break;
    case QEvent::Leave:
        pointerOver = false;
        followAttention();
        break;
    // Every focus reason counts: the focus that comes back with the window also leaves
    // the widget a key away from being pressed.
    case QEvent::FocusIn:
        focused = true;
        followAttention();
        break;
    case QEvent::FocusOut:
        focused = false;
        followAttention();
        break;
    // A window hidden with the pointer over the widget leaves it no Leave; shown again
    // under the pointer, the widget gets an Enter.
    case QEvent::Hide:
        pointerOver = false;
        followAttention();
        break;
    case QEvent::EnabledChange:
        followAttention();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void RestWatch::followAttention() {
    if (!pointerOver && !focused) {
        restTimer.stop();
        told = false;
        return;
    }
    // A widget that cannot be pressed is not about to be; enabled again under a pointer
    // that stays, it starts a new moment.
    if (!widget->isEnabled() || !widget->isVisible()) {
        restTimer.stop();
        return;
    }
    // The pointer arriving while the focus is there, or the reverse, continues the rest.
    if (!told && !restTimer.isActive())
        restTimer.start();
}

void RestWatch::tellRest() {
    told = true;
    emit rested();
}

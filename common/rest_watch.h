// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QWidget;

// Tells when the mouse pointer or the keyboard focus rests on a widget: a sign that the
// user is about to press it, early enough to start slow work before the press. A
// pointer passing across the widget, or the focus tabbing past it, tells nothing. One
// rest tells once, however long it lasts and whether the pointer, the focus or both
// keep it up; the next rest begins when both have left. A disabled or hidden widget
// tells nothing.
class RestWatch : public QObject {
    Q_OBJECT
public:
    // How long the pointer or the focus stays before it counts as resting: longer than
    // a pointer moving at normal speed takes to cross a button, shorter than the pause
    // of a hand before it clicks. Browsers that fetch a link's page ahead while the
    // pointer hovers over it wait about as long (200 ms).
    static constexpr std::chrono::milliseconds moment{150};

    // Lives as long as `widget`, as its child.
    explicit RestWatch(QWidget* widget);

signals:
    void rested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Starts the moment when the widget has come into the user's attention, and ends
    // the rest when it has left it.
    void followAttention();
    void tellRest();

    QWidget* widget;
    QTimer restTimer;
    bool pointerOver = false;
    bool focused = false;
    // The current rest has been told: stays set until the pointer and the focus have
    // both left.
    bool told = false;
};

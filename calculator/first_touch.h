// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

// Calls `touched` once, at the first event by which the user may be about to change
// one of `widgets` (a key, input method text, a mouse button, a context menu, a drag),
// before the widget sees it; then it leaves the widgets alone. For work that would
// slow every start-up down but must be done before the user's first change.
class FirstTouch : public QObject {
    Q_OBJECT
public:
    FirstTouch(const QList<QWidget*>& widgets, std::function<void()> touched,
               QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> widgets;
    std::function<void()> touched;
};

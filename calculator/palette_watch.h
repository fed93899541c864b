// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Calls `changed` whenever `widget`'s palette has changed: for a widget whose owner
// sets its palette from outside, as a combo box does for its editor.
class PaletteWatch : public QObject {
    Q_OBJECT
public:
    PaletteWatch(QWidget* widget, std::function<void()> changed, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> changed;
};

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A line of the maker's contact details that opens the web site: a label that
// clicks like a link, under a pointing hand. A double click counts once, as a single
// click would, and a click leaves the keyboard focus where it is. Tab brings the focus
// to it (with a focus ring), and Enter or Space then opens the site. Screen readers see
// it as a link, read by its text, whose press action clicks it.
class ContactLine : public QLabel {
    Q_OBJECT
public:
    explicit ContactLine(QWidget* parent = nullptr);

signals:
    // A left click, or the press action of a screen reader.
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Set by the second press of a double click: its release has already been
    // counted with the first click.
    bool releaseEndsDoubleClick = false;
};

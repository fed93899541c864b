// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QStringView>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

// A control's place in its window, in twips, the unit the windows were drawn in:
// 15 twips make one logical pixel (one pixel at 96 DPI; Qt scales logical pixels
// for high-DPI screens itself).
struct TwipsRect {
    int left, top, width, height;
};

constexpr int twipsToPixels(int twips) {
    return twips / 15;
}

// Builds a window's controls: one call per control, in the order they lie on top of
// each other and appear to accessibility tools, each returning the widget so that
// the call reads as a row "member = kind(object name, text, place, accessible name)".
// The object names are the ones scripts and tests find the controls by.
//
// Preferred to Qt Designer forms: the layout is drawn in twips and the fonts are
// pixel sizes, and a .ui file holds neither, so code after setupUi() would redo both;
// here each control's numbers stay in one line, with no build step or file between
// them and the window.
class ControlTable {
public:
    // Gives `window` its fixed size and the regular font (WindowFonts) every control
    // inherits.
    ControlTable(QWidget* window, int widthTwips, int heightTwips);

    QPushButton* button(QStringView objectName, QStringView text, TwipsRect place,
                        QStringView accessibleName = {});
    // Plain text, aligned to the top left like the text of a drawn caption. `Label` is
    // QLabel or a subclass that adds behaviour.
    template <typename Label = QLabel>
    Label* label(QStringView objectName, QStringView text, TwipsRect place,
                 QStringView accessibleName = {}) {
        auto* label = new Label(window);
        setUpLabel(label, objectName, text, place, accessibleName);
        return label;
    }
    QLineEdit* edit(QStringView objectName, TwipsRect place, QStringView accessibleName);
    // Editable: a value can be picked from the list or typed.
    QComboBox* comboBox(QStringView objectName, TwipsRect place, QStringView accessibleName);
    // A one-pixel horizontal line from (left, top) across `width`; its height is unused.
    // Screen readers see it as a separator.
    QFrame* line(QStringView objectName, TwipsRect place);

private:
    void setUpLabel(QLabel* label, QStringView objectName, QStringView text, TwipsRect place,
                    QStringView accessibleName);
    void place(QWidget* widget, QStringView objectName, TwipsRect place,
               QStringView accessibleName);

    QWidget* window;
};

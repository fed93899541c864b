// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/control_table.h"

#include "common/window_fonts.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

// Qt presents a drawn line as a frame, which screen readers take for a window of its
// own; it is a separator.
QAccessibleInterface* accessibleLine(const QString& className, QObject* object) {
    if (className != QLatin1StringView(QFrame::staticMetaObject.className()))
        return nullptr;
    auto* frame = static_cast<QFrame*>(object);
    if (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)
        return new QAccessibleWidget(frame, QAccessible::Separator);
    return nullptr;
}

// A text box holds as much as is typed, pasted or written into it. QLineEdit keeps
// 32,767 characters by default and cuts the rest silently.
void liftLengthLimit(QLineEdit* edit) {
    edit->setMaxLength(std::numeric_limits<int>::max());
}

} // namespace

ControlTable::ControlTable(QWidget* window, int widthTwips, int heightTwips) : window(window) {
    window->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    window->setFont(WindowFonts::regular());
}

QPushButton* ControlTable::button(QStringView objectName, QStringView text, TwipsRect place,
                                  QStringView accessibleName) {
    auto* button = new QPushButton(text.toString(), window);
    this->place(button, objectName, place, accessibleName);
    return button;
}

void ControlTable::setUpLabel(QLabel* label, QStringView objectName, QStringView text,
                              TwipsRect place, QStringView accessibleName) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text.toString());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    this->place(label, objectName, place, accessibleName);
}

QLineEdit* ControlTable::edit(QStringView objectName, TwipsRect place, QStringView accessibleName) {
    auto* edit = new QLineEdit(window);
    liftLengthLimit(edit);
    this->place(edit, objectName, place, accessibleName);
    return edit;
}

QComboBox* ControlTable::comboBox(QStringView objectName, TwipsRect place,
                                  QStringView accessibleName) {
    auto* combo = new QComboBox(window);
    // Placed first: a combo box made editable before it has a size works one out for
    // itself, only to have it replaced.
    this->place(combo, objectName, place, accessibleName);
    combo->setEditable(true);
    liftLengthLimit(combo->lineEdit());
    // On Linux Qt names a combo box by its text and leaves the rest to the label; the
    // editor inside gets the full name.
    combo->lineEdit()->setAccessibleName(accessibleName.toString());
    return combo;
}

QFrame* ControlTable::line(QStringView objectName, TwipsRect place) {
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(accessibleLine);
    auto* line = new QFrame(window);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setObjectName(objectName.toString());
    line->setGeometry(twipsToPixels(place.left), twipsToPixels(place.top),
                      twipsToPixels(place.width), 1);
    return line;
}

void ControlTable::place(QWidget* widget, QStringView objectName, TwipsRect place,
                         QStringView accessibleName) {
    widget->setObjectName(objectName.toString());
    if (!accessibleName.isEmpty())
        widget->setAccessibleName(accessibleName.toString());
    widget->setGeometry(twipsToPixels(place.left), twipsToPixels(place.top),
                        twipsToPixels(place.width), twipsToPixels(place.height));
}

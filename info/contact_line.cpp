// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "info/contact_line.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <utility>

namespace {

// A contact line as a screen reader should see it: a link, read by its text, whose
// press action does what a click does. Like a click it leaves the keyboard focus
// where it is.
class AccessibleContactLine : public QAccessibleWidget {
public:
    explicit AccessibleContactLine(ContactLine* line)
        : QAccessibleWidget(line, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = line()->text();
        return text;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        // Queued: the page is asked for once the screen reader's call has been
        // answered, so starting a browser does not hold up the reader. Like a button, a disabled
        // line does nothing (the fatal-error path disables every window).
        if (actionName == pressAction() && line()->isEnabled())
            QMetaObject::invokeMethod(line(), &ContactLine::clicked, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ContactLine* line() const { return static_cast<ContactLine*>(widget()); }
};

QAccessibleInterface* accessibleContactLine(const QString& className, QObject* object) {
    if (className == QLatin1StringView(ContactLine::staticMetaObject.className()))
        return new AccessibleContactLine(static_cast<ContactLine*>(object));
    return nullptr;
}

} // namespace

ContactLine::ContactLine(QWidget* parent) : QLabel(parent) {
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(accessibleContactLine);
    // By Tab only: a click opens the site and leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void ContactLine::keyPressEvent(QKeyEvent* event) {
    // Enter on the keypad carries the keypad modifier; a key held down opens one page.
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space;
    if (opens && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            emit clicked();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ContactLine::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // A label draws no focus ring of its own. The style draws it where the focus came
    // by keyboard, as it does for a button.
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect ring;
    ring.initFrom(this);
    ring.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, ring);
}

void ContactLine::mousePressEvent(QMouseEvent* event) {
    releaseEndsDoubleClick = false;
    QLabel::mousePressEvent(event);
}

void ContactLine::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class passes the event on as a press, which clears the mark: set it after.
    QLabel::mouseDoubleClickEvent(event);
    releaseEndsDoubleClick = true;
}

void ContactLine::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The second click of a double click belongs to the first: counted again it would
    // open a second window.
    if (std::exchange(releaseEndsDoubleClick, false))
        return;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

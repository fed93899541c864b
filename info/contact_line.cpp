#include "info/contact_line.h"

#include <QMouseEvent>
#include <utility>

ContactLine::ContactLine(QWidget* parent) : QLabel(parent) {}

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
    // Opening the page waits until it has loaded, and the second click of a double
    // click queues up meanwhile: counted again it would open a second window.
    if (std::exchange(releaseEndsDoubleClick, false))
        return;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

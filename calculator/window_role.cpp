#include "calculator/window_role.h"

#include "calculator/calculator_window.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* accessibleWindow(const QString& className, QObject* object) {
    if (className == QLatin1String(CalculatorWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void installCalculatorWindowRole() {
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(accessibleWindow);
}

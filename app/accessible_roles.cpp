#include "app/accessible_roles.h"

#include <QAccessibleWidget>
#include <QFrame>

namespace {

QAccessibleInterface* accessibleRole(const QString& className, QObject* object) {
    if (className == QLatin1String("CalculatorWindow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String("QFrame")) {
        auto* frame = static_cast<QFrame*>(object);
        if (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)
            return new QAccessibleWidget(frame, QAccessible::Separator);
    }
    return nullptr;
}

} // namespace

void installAccessibleRoles() {
    QAccessible::installFactory(accessibleRole);
}

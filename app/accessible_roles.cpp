#include "app/accessible_roles.h"

#include "info/contact_line.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QMetaObject>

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
        // Queued: the page opens once the screen reader's call has been answered, so
        // the wait for it to load does not hold up the reader. Like a button, a disabled
        // line does nothing (the fatal-error path disables every window).
        if (actionName == pressAction() && line()->isEnabled())
            QMetaObject::invokeMethod(line(), &ContactLine::clicked, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ContactLine* line() const { return static_cast<ContactLine*>(widget()); }
};

QAccessibleInterface* accessibleRole(const QString& className, QObject* object) {
    if (className == QLatin1String("CalculatorWindow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String("ContactLine"))
        return new AccessibleContactLine(static_cast<ContactLine*>(object));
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

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/blocked_accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

// Qt's own interfaces for buttons, line edits and combo boxes are internal to QtWidgets and cannot
// be wrapped: an object has one interface, made by the first factory that answers. So
// these stand in for them, as Qt's do, with the blocked window's refusal added.

namespace {

// Whether a modal window keeps input from `widget`'s window: one modal to the whole
// application, or one modal to that window (a dialog opened on it).
bool isBlocked(const QWidget* widget) {
    const QWindow* window = widget->window()->windowHandle();
    const QWindow* modal = QGuiApplication::modalWindow();
    // A widget whose window has no native window yet, a program with no modal window, or a widget
    // inside the modal window itself is never blocked.
    if (!window || !modal || modal == window)
        return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    // A window-modal dialog blocks every window up its chain of transient parents: a dialog opened
    // on a dialog that was opened on the calculator still blocks the calculator, two steps up.
    for (const QWindow* parent = modal->transientParent(); parent;
         parent = parent->transientParent()) {
        if (parent == window)
            return true;
    }
    return false;
}

// What every control here says of itself while blocked: unavailable, as a disabled
// control says, so that a screen reader tells its user before they press.
QAccessible::State withBlock(QAccessible::State state, const QWidget* widget) {
    // This only ever sets disabled and never clears it, so a control that is disabled on its own
    // stays disabled once the block ends.
    if (isBlocked(widget))
        state.disabled = true;
    return state;
}

// Tells screen readers that a control's availability changed when a modal window comes
// or goes: they read the state again only when told. Qt hands the window's blocking to
// each of its widgets.
class BlockWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // This returns false in every case, so the blocking events still reach the widget; the filter
    // only adds the notice.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
            // A state-change event carries which flags changed, not their new values; the screen
            // reader then asks state() again, and withBlock gives it the current answer.
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent change(watched, changed);
            QAccessible::updateAccessibility(&change);
        }
        return false;
    }
};

void watchBlock(QWidget* control) {
    // One filter serves the whole program. Its parent is the application, so it outlives any
    // window, and the QPointer makes a new filter if that one was destroyed.
    static QPointer<BlockWatch> watch;
    if (!watch)
        watch = new BlockWatch(QCoreApplication::instance());
    control->installEventFilter(watch);
}

class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(QPushButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Pressed and default come from the button itself; the block is added on top of them.
        state.pressed = button()->isDown();
        state.defaultButton = button()->isDefault();
        return withBlock(state, widget());
    }

    QStringList actionNames() const override {
        // A blocked button lists no actions at all, not even the base ones, so a tool finds
        // nothing to invoke. A disabled button that is not blocked lists only the base actions.
        if (isBlocked(widget()))
            return {};
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        // The block is checked again here instead of relying on the action list: a tool may call
        // an action by name without asking for the list, or after a modal window has opened.
        if (isBlocked(widget()) || !widget()->isEnabled())
            return;
        if (actionName == pressAction())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
};

class AccessibleLineEdit : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit AccessibleLineEdit(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The text and editable-text interfaces are this same object; any other type falls through
        // to the widget's.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        // Value is the shown text, so a password field reports its echo characters. An empty value
        // falls back to the widget's text for that type, and an empty Description falls back to
        // the placeholder.
        QString text = type == QAccessible::Value ? edit()->displayText() : QString();
        if (text.isEmpty())
            text = QAccessibleWidget::text(type);
        if (text.isEmpty() && type == QAccessible::Description)
            text = edit()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text type, const QString& text) override {
        // Writes to the value reach the field only when it is writable, so a blocked or read-only
        // field ignores them. Other text types go to the widget.
        if (type != QAccessible::Value)
            QAccessibleWidget::setText(type, text);
        else if (writable())
            edit()->setText(text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        // Any echo mode other than Normal counts as a password edit.
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return withBlock(state, widget());
    }

    QStringList actionNames() const override {
        return isBlocked(widget()) ? QStringList() : QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (!isBlocked(widget()))
            QAccessibleWidget::doAction(actionName);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection; any other index, or no selected text, reports the
        // range 0 to 0.
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        // Adding a selection replaces the existing one.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0 && !isBlocked(widget()))
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        // QLineEdit takes a start and a length. A reversed range such as 5 to 2 gives a length of
        // -3, which is a selection running back from 5.
        if (selectionIndex == 0 && !isBlocked(widget()))
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    // Reading stays allowed while blocked; only changes are refused.
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override {
        if (!isBlocked(widget()))
            edit()->setCursorPosition(position);
    }
    QString text(int startOffset, int endOffset) const override {
        // A reversed range yields nothing. mid clips at the end, so 3 to 99 on a five-character
        // text gives its last two characters.
        if (startOffset > endOffset)
            return {};
        return edit()->displayText().mid(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override {
        // An offset of -2 is turned into the cursor position before the base implementation sees
        // it.
        return QAccessibleTextInterface::textBeforeOffset(atCursor(offset), boundaryType,
                                                          startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override {
        return QAccessibleTextInterface::textAfterOffset(atCursor(offset), boundaryType,
                                                         startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override {
        return QAccessibleTextInterface::textAtOffset(atCursor(offset), boundaryType, startOffset,
                                                      endOffset);
    }
    // This counts displayText, the same text that text() and characterRect use, so every offset
    // refers to one string.
    int characterCount() const override { return int(edit()->displayText().size()); }
    QRect characterRect(int offset) const override {
        const QString shown = edit()->displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        // The line edit tells where its cursor is drawn; a character lies as far from
        // there as the text between them is wide.
        const QFontMetrics metrics(edit()->font());
        // Example: the cursor is drawn at x 40 after four characters, and offset 6 is asked for.
        // Then x = 40 + width of the first six characters - width of the first four.
        const QRect cursor = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int cursorAt = edit()->cursorPosition();
        const int x = cursor.x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(cursorAt));
        // The height comes from the cursor rectangle and the width from the single character.
        const QRect box(x, cursor.y(), metrics.horizontalAdvance(shown.at(offset)),
                        cursor.height());
        // Everything up to here is in the edit's own coordinates; accessibility tools expect
        // screen coordinates.
        return box.translated(edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        // The screen point is turned back into edit coordinates before the edit is asked.
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // Moving the cursor first to the end and then to the start makes the edit scroll the end
        // into view and then the start. Both calls go through setCursorPosition, so a blocked
        // field does not move.
        setCursorPosition(endIndex);
        setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // A line edit's text has no attributes.
        *startOffset = *endOffset = offset;
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override {
        // These edit the raw text, not the shown text. setText replaces the whole text: it resets
        // the edit's undo history and emits textChanged, so the window's rules run as they would
        // for a typed change.
        if (writable())
            edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        if (writable())
            edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (writable())
            edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    // Writing needs both conditions; a field that is only read-only refuses writes even when
    // nothing blocks it.
    bool writable() const { return !edit()->isReadOnly() && !isBlocked(widget()); }
    // -2 asks for the text at the cursor.
    int atCursor(int offset) const { return offset == -2 ? edit()->cursorPosition() : offset; }
};

class AccessibleComboBox : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    // The list, and the text field when the box is editable.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        // Index 0 is always the list view. Index 1 is the line edit, and only while the box is
        // editable.
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // This must mirror child(), with the same objects at the same indices; otherwise a tool
        // that walks from a child back to its parent gets a different index.
        if (child->object() == box()->view())
            return 0;
        if (box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Only the line edit can be found by position; the list is never returned here.
        if (box()->isEditable() && box()->lineEdit()->rect().contains(x, y))
            return child(1);
        return nullptr;
    }

    QString text(QAccessible::Text type) const override {
        // On Linux a box is named by its label's relation; its name is its text.
        QString text;
        // An editable box gives what was typed, for example "19", and a fixed box gives its
        // current item. An empty result falls back to the widget's own text.
        if (type == QAccessible::Name || type == QAccessible::Value)
            text = box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        return text.isEmpty() ? QAccessibleWidget::text(type) : text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // The box counts as expanded while its popup view is shown.
        state.expanded = box()->view()->isVisible();
        state.editable = box()->isEditable();
        return withBlock(state, widget());
    }

    QStringList actionNames() const override {
        if (isBlocked(widget()))
            return {};
        // Both actions open or close the list, and they come before the widget's own actions.
        return QStringList{showMenuAction(), pressAction()} << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (isBlocked(widget()))
            return;
        if (actionName == showMenuAction() || actionName == pressAction()) {
            // Either action toggles the popup, closing it when it is open.
            if (box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

// The class of the windows whose controls get these interfaces.
const QMetaObject* blockedWindowClass = nullptr;

QAccessibleInterface* accessibleControl(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Only widgets inside a window of the registered class get these interfaces; returning null
    // leaves every other object to the next factory and so to Qt's own.
    if (!widget || !blockedWindowClass || !blockedWindowClass->cast(widget->window()))
        return nullptr;
    QAccessibleInterface* control = nullptr;
    if (className == QLatin1StringView(QPushButton::staticMetaObject.className()))
        control = new AccessibleButton(static_cast<QPushButton*>(widget));
    else if (className == QLatin1StringView(QLineEdit::staticMetaObject.className()))
        control = new AccessibleLineEdit(static_cast<QLineEdit*>(widget));
    else if (className == QLatin1StringView(QComboBox::staticMetaObject.className()))
        control = new AccessibleComboBox(static_cast<QComboBox*>(widget));
    // Only controls that received an interface are watched, so only their state changes are
    // announced.
    if (control)
        watchBlock(widget);
    return control;
}

} // namespace

void installBlockedAccessibility(const QMetaObject& windowClass) {
    // Each call replaces the class, so only one window class is served at a time.
    blockedWindowClass = &windowClass;
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(accessibleControl);
}

#include "blocked_accessibility.moc"

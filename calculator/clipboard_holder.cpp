// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/clipboard_holder.h"

#include "common/memory_reuse.h"
#include "common/program_end.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Which client owns the clipboard, asked of the X server itself. Qt's own answer
// (QClipboard::ownsClipboard) keeps the time it set the clipboard and ignores a
// takeover stamped with a time no later than that, and it trusts a request the server
// refused because another client's was stamped later. Two copies within the same
// moment meet both cases, and the process that lost would hold on forever.
class X11Clipboard : public QAbstractNativeEventFilter {
public:
    explicit X11Clipboard(xcb_connection_t* connection) : connection(connection) {
        const char name[] = "CLIPBOARD";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                                  nullptr),
            &std::free);
        atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Whether a window of this process owns the clipboard now.
    bool ownedHere() const {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom),
                                          nullptr),
            &std::free);
        if (!reply || reply->owner == XCB_NONE)
            return false;
        // Every id a client makes carries the base the server gave its connection.
        const xcb_setup_t* setup = xcb_get_setup(connection);
        return (reply->owner & ~setup->resource_id_mask) == setup->resource_id_base;
    }

    // Any SelectionClear for the clipboard, whatever its time, makes the holder ask
    // the server again once Qt has seen the event too.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto checkOwner = [this] { endUnlessOwner(); };
        if ((event->response_type & 0x7f) == XCB_SELECTION_CLEAR &&
            reinterpret_cast<const xcb_selection_clear_event_t*>(event)->selection == atom)
            QMetaObject::invokeMethod(qApp, checkOwner, Qt::QueuedConnection);
        return false;
    }

    void endUnlessOwner() const {
        if (!ownedHere())
            QCoreApplication::exit(0);
    }

private:
    xcb_connection_t* connection;
    xcb_atom_t atom = XCB_ATOM_NONE;
};

// Screen readers list every application that Qt's accessibility bridge has announced to
// the accessibility registry, for as long as its connection lasts: the holder would stay
// an application "brutto-netto-rechner" without a visible window. The registry is asked
// to drop it, as it does when an application ends. The bridge keeps its connection, which
// Qt names "a11y", and with it the holder's clipboard; without one, nothing was announced.
void leaveAccessibilityRegistry() {
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    QDBusArgument plug;
    plug.beginStructure();
    plug << bus.baseService() << QDBusObjectPath("/org/a11y/atspi/accessible/root");
    plug.endStructure();
    QDBusMessage unembed = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"),
        QStringLiteral("/org/a11y/atspi/accessible/root"), QStringLiteral("org.a11y.atspi.Socket"),
        QStringLiteral("Unembed"));
    unembed << QVariant::fromValue(plug);
    // The holder lives on, so the registry's answer still reaches it. One that refuses
    // (an older registry without Unembed) or never answers leaves the holder listed:
    // nothing the user could act on, so a line in the log, once.
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(unembed), qApp);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, qApp,
                     [](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         if (call->isError())
                             qWarning("The accessibility registry keeps listing the program: %s",
                                      qPrintable(call->error().message()));
                     });
}

} // namespace

Result<> copyAndEnd(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // setText replaces every format the clipboard held, which is what clearing it
    // first would achieve; an explicit clear() on X11 only adds an ownership round
    // trip whose late notification could be mistaken for losing the clipboard.
    clipboard->setText(text, QClipboard::Clipboard);
    const bool owner = clipboard->ownsClipboard();
    if (!owner && clipboard->text(QClipboard::Clipboard) != text)
        return Failure{QStringLiteral("Die Zwischenablage kann nicht geöffnet werden.")};

    endForUser();
    if (!owner) {
        // A platform whose clipboard keeps the text by itself: nothing to hold.
        QCoreApplication::exit(0);
        return {};
    }
    // No window is left, and none must end the program behind our back.
    QApplication::setQuitOnLastWindowClosed(false);
    leaveAccessibilityRegistry();
    returnFreedMemory();

    // The holder ends as soon as it no longer holds the clipboard. The watch starts
    // before the first look, so a loss is seen whether it came before or after it.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) {
        static X11Clipboard watch(x11->connection());
        qApp->installNativeEventFilter(&watch);
        watch.endUnlessOwner();
        return {};
    }
    // Elsewhere (Wayland) Qt hears of the loss itself: the compositor cancels the
    // data source, which Qt reports as a change.
    QObject::connect(clipboard, &QClipboard::changed, clipboard, [clipboard](QClipboard::Mode m) {
        if (m == QClipboard::Clipboard && !clipboard->ownsClipboard())
            QCoreApplication::exit(0);
    });
    if (!clipboard->ownsClipboard())
        QCoreApplication::exit(0);
    return {};
}

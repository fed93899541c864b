// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/devtools_session.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Both the empty address and about:blank count as the document a new page starts with, so neither
// navigating to it nor probing it counts as the page having loaded.
bool isBlank(const QString& url) {
    return url.isEmpty() || url == u"about:blank";
}
} // namespace

// The session starts in Listing and marked as later. Command ids carry on from `lastCommandId`, so
// every id sent here is above those of an earlier conversation on the same pipe.
DevToolsSession::DevToolsSession(const QUrl& url, PageWindow window, const Placement& placement,
                                 const QStringList& appTargets, int lastCommandId)
    : currentState(State::Listing), lastSentCommandId(lastCommandId), later(true), url(url),
      window(window), placement(placement), appTargets(appTargets) {}

// Target discovery is turned on in every case. For the first page, the targetCreated events it
// brings are all that is needed. For a later page, the getTargets reply is what moves the
// conversation on, through openWindow.
QByteArray DevToolsSession::start() {
    QByteArray out =
        command(QStringLiteral("Target.setDiscoverTargets"), {{QStringLiteral("discover"), true}});
    if (later) {
        // Asked first, so that its answer is there when the window is opened.
        if (placement.first.isNull() && !placement.firstTarget.isEmpty()) {
            out += command(QStringLiteral("Browser.getWindowForTarget"),
                           {{QStringLiteral("targetId"), placement.firstTarget}});
            // The command just sent has the id lastSentCommandId, since command() increments it
            // before use.
            awaited.first = lastSentCommandId;
        }
        out += command(QStringLiteral("Target.getTargets"));
        awaited.list = lastSentCommandId;
    }
    return out;
}

// The chunk is appended to the buffer, and each NUL-ended message is handled in turn. A trailing
// unfinished message stays buffered for the next chunk. Once the session is over, any remaining
// messages are left unread.
QByteArray DevToolsSession::feed(const QByteArray& chunk) {
    buffer += chunk;
    QByteArray out;
    qsizetype end;
    while (!isOver() && (end = buffer.indexOf('\0')) >= 0) {
        const QJsonDocument doc = QJsonDocument::fromJson(buffer.left(end));
        // The message is removed before it is handled, so one that is not a JSON object is simply
        // dropped.
        buffer.remove(0, end + 1);
        if (doc.isObject())
            out += handle(doc.object());
    }
    // An unended remainder over maxMessage (1 << 20 = 1048576 bytes) cannot be one of the
    // browser's messages, so the conversation is treated as broken.
    if (!isOver() && buffer.size() > maxMessage)
        currentState = State::Broken;
    return out;
}

void DevToolsSession::browserEnded() {
    if (!isOver())
        currentState = State::BrowserEnded;
}

void DevToolsSession::deadlinePassed() {
    // Once our page's target has been seen, the window exists and stays open, so the result is
    // TimedOut. Without it, no window turned up.
    if (!isOver())
        currentState = sawPage() ? State::TimedOut : State::NoWindow;
}

QByteArray DevToolsSession::finish() {
    QByteArray out;
    // After Closed, our session is already gone, so only discovery is turned off.
    if (!sessionId.isEmpty() && currentState != State::Closed)
        out += command(QStringLiteral("Target.detachFromTarget"),
                       {{QStringLiteral("sessionId"), sessionId}});
    out +=
        command(QStringLiteral("Target.setDiscoverTargets"), {{QStringLiteral("discover"), false}});
    return out;
}

QByteArray DevToolsSession::handle(const QJsonObject& message) {
    // Events carry no id and read as -1. Replies carry our ids, which are always at least 1.
    const int id = message.value(u"id").toInt(-1);
    if (id >= 0)
        return handleReply(id, message.value(u"result").toObject());
    // Events sent on another session, such as the popup's parent, are not ours.
    const bool ours = !sessionId.isEmpty() && message.value(u"sessionId").toString() == sessionId;
    return handleEvent(message.value(u"method").toString(), message.value(u"params").toObject(),
                       ours);
}

QByteArray DevToolsSession::handleEvent(const QString& method, const QJsonObject& params,
                                        bool ours) {
    if (method == u"Target.targetCreated" || method == u"Target.targetInfoChanged") {
        const QJsonObject info = params.value(u"targetInfo").toObject();
        const QString id = info.value(u"targetId").toString();
        if (info.value(u"type").toString() != u"page" || id.isEmpty())
            return {};
        // While discovering, the first page target reported is taken as ours.
        if (currentState == State::Discovering)
            return attach(id);
        // Only a window that was not there when we asked for ours can be ours.
        if (currentState == State::Opening && !known.contains(id))
            return attach(id);
        return {};
    }
    if (method == u"Target.targetDestroyed" || method == u"Target.targetCrashed") {
        // When our page's target is destroyed or crashes, the window has been closed and there is
        // nothing left to wait for.
        if (!pageTargetId.isEmpty() && params.value(u"targetId").toString() == pageTargetId)
            currentState = State::Closed;
        return {};
    }
    if (method == u"Target.detachedFromTarget") {
        if (!sessionId.isEmpty() && params.value(u"sessionId").toString() == sessionId)
            currentState = State::Closed;
        return {};
    }
    if (ours && method == u"Page.frameNavigated") {
        const QJsonObject frame = params.value(u"frame").toObject();
        // The main frame is the one without parentId.
        if (!frame.contains(u"parentId") && !isBlank(frame.value(u"url").toString()))
            navigated = true;
        return {};
    }
    // A load event counts only after a main-frame navigation away from blank, so the initial blank
    // document's load is not taken for the page.
    if (ours && method == u"Page.loadEventFired" && navigated)
        currentState = State::Loaded;
    return {};
}

QByteArray DevToolsSession::handleReply(int id, const QJsonObject& result) {
    if (id == awaited.first) {
        // No bounds when the first window is closed: then later ones go by the step alone.
        const QJsonObject bounds = result.value(u"bounds").toObject();
        // Missing fields read as 0, so a reply without bounds gives an invalid rectangle and
        // `first` stays null. Example: left 0, top 30, width 1280, height 770 becomes a 1280×770
        // rectangle at (0,30).
        const QRect first(bounds.value(u"left").toInt(), bounds.value(u"top").toInt(),
                          bounds.value(u"width").toInt(), bounds.value(u"height").toInt());
        if (first.isValid())
            placement.first = first;
        return {};
    }
    // Checking the state makes a repeated or late list reply do nothing.
    if (id == awaited.list && currentState == State::Listing)
        return openWindow(result.value(u"targetInfos").toArray());
    if (id == awaited.parentAttach && currentState == State::Opening)
        return openedPopup(result);
    if (id == awaited.popup && currentState == State::Opening) {
        // A blocked popup gives null.
        const QJsonObject opened = result.value(u"result").toObject();
        // Anything but a non-null object, or a thrown exception, means no window opened; the
        // caller then runs the browser again.
        if (opened.value(u"type").toString() != u"object" ||
            opened.value(u"subtype").toString() == u"null" || result.contains(u"exceptionDetails"))
            rerun = true;
        return {};
    }
    if (id == awaited.attach)
        return attached(result);
    if (id == awaited.window) {
        // A reply without windowId leaves the window where the browser put it.
        const int windowId = result.value(u"windowId").toInt(-1);
        if (windowId < 0)
            return {};
        // Example: the first window's content at (0,30) with step (40,40) gives (40,70). Only the
        // position is set, so the size chosen at opening stays.
        const QPoint position = placement.first.topLeft() + placement.step;
        return command(
            QStringLiteral("Browser.setWindowBounds"),
            {{QStringLiteral("windowId"), windowId},
             {QStringLiteral("bounds"), QJsonObject{{QStringLiteral("left"), position.x()},
                                                    {QStringLiteral("top"), position.y()}}}});
    }
    if (id == awaited.probe && currentState == State::Loading) {
        const QJsonArray value = result.value(u"result").toObject().value(u"value").toArray();
        // If the address is still blank, the real page has not begun; its navigation and load
        // events will tell.
        if (isBlank(value.at(1).toString()))
            return {};
        // Past the initial blank document, so the next load event is the page's own.
        navigated = true;
        if (value.at(0).toString() == u"complete")
            currentState = State::Loaded;
    }
    return {};
}

QByteArray DevToolsSession::openedPopup(const QJsonObject& result) {
    parentSessionId = result.value(u"sessionId").toString();
    // No session on the parent window means no popup can be opened from it.
    if (parentSessionId.isEmpty()) {
        rerun = true;
        return {};
    }
    // Without a user gesture the popup blocker would stop it. The blank page is
    // navigated from here, which may go where the parent window's own page could not.
    QString features = QStringLiteral("popup");
    // While the first window is unknown, windowSize() is empty. The features then name no size,
    // and the browser picks one.
    if (const QSize size = windowSize(); !size.isEmpty())
        features += QStringLiteral(",width=%1,height=%2").arg(size.width()).arg(size.height());
    QByteArray out =
        command(QStringLiteral("Runtime.evaluate"),
                {{QStringLiteral("expression"),
                  QStringLiteral("window.open('about:blank', '_blank', '%1')").arg(features)},
                 {QStringLiteral("userGesture"), true}},
                parentSessionId);
    // The popup's reply is tracked by this id. The parent session is detached right after, because
    // only the new window's target matters from here on.
    awaited.popup = lastSentCommandId;
    out += command(QStringLiteral("Target.detachFromTarget"),
                   {{QStringLiteral("sessionId"), parentSessionId}});
    return out;
}

QByteArray DevToolsSession::attached(const QJsonObject& result) {
    sessionId = result.value(u"sessionId").toString();
    if (sessionId.isEmpty()) {
        // The page went away before we got hold of it; wait for the next one.
        pageTargetId.clear();
        // Returning to the waiting state lets the next page target be attached. The vanished one
        // is in `known`, so while Opening it is not attached again.
        currentState = later ? State::Opening : State::Discovering;
        return {};
    }
    currentState = State::Loading;
    QByteArray out = inPage(QStringLiteral("Page.enable"));
    // A plain later page opens on about:blank and is navigated here. After a rerun, the browser
    // was given the address itself. A window with bars was created with it.
    if (later && window == PageWindow::Plain && !rerun)
        out += inPage(QStringLiteral("Page.navigate"),
                      {{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}});
    // Asked after Page.enable, so a load that finished before it is seen here and one
    // that finishes after it sends its event.
    out += inPage(
        QStringLiteral("Runtime.evaluate"),
        {{QStringLiteral("expression"), QStringLiteral("[document.readyState, location.href]")},
         {QStringLiteral("returnByValue"), true}});
    // The probe runs after Page.enable, so a load finished before it is caught here.
    awaited.probe = lastSentCommandId;
    // The run's first window keeps the place the browser gave it.
    if (later && !placement.firstOfRun) {
        out += command(QStringLiteral("Browser.getWindowForTarget"),
                       {{QStringLiteral("targetId"), pageTargetId}});
        awaited.window = lastSentCommandId;
    }
    return out;
}

QByteArray DevToolsSession::openWindow(const QJsonArray& targets) {
    QSet<QString> pages;
    for (const auto& target : targets) {
        const QJsonObject info = target.toObject();
        // Every target already there is known, so while Opening only a target that appears later
        // can be ours.
        known.insert(info.value(u"targetId").toString());
        if (info.value(u"type").toString() == u"page")
            pages.insert(info.value(u"targetId").toString());
    }
    currentState = State::Opening;
    if (window == PageWindow::WithBars) {
        QJsonObject params{{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)},
                           {QStringLiteral("newWindow"), true}};
        if (const QSize size = windowSize(); !size.isEmpty()) {
            params.insert(u"width", size.width());
            params.insert(u"height", size.height());
        }
        return command(QStringLiteral("Target.createTarget"), params);
    }
    // appTargets lists the newest last, so the newest page that still exists becomes the popup's
    // parent.
    for (auto it = appTargets.crbegin(); it != appTargets.crend(); ++it) {
        if (pages.contains(*it)) {
            QByteArray out =
                command(QStringLiteral("Target.attachToTarget"),
                        {{QStringLiteral("targetId"), *it}, {QStringLiteral("flatten"), true}});
            awaited.parentAttach = lastSentCommandId;
            return out;
        }
    }
    // No earlier application window is left. The state stays Opening, so the target from the rerun
    // is attached when it shows up.
    rerun = true;
    return {};
}

// Three quarters of the first window: clear of the size at which desktops maximise a new
// window, and still showing most of a page. Empty while the first window is unknown,
// and then the browser picks the size.
QSize DevToolsSession::windowSize() const {
    // Example: 1280×800 gives 960×600. A null `first` has size 0×0, which stays empty.
    return placement.first.size() * 3 / 4;
}

QByteArray DevToolsSession::attach(const QString& targetId) {
    pageTargetId = targetId;
    known.insert(targetId);
    currentState = State::Attaching;
    QByteArray out =
        command(QStringLiteral("Target.attachToTarget"),
                {{QStringLiteral("targetId"), pageTargetId}, {QStringLiteral("flatten"), true}});
    awaited.attach = lastSentCommandId;
    return out;
}

QByteArray DevToolsSession::command(const QString& method, const QJsonObject& params,
                                    const QString& session) {
    // The id is incremented before use, so lastSentCommandId always holds the id of the command
    // just built.
    QJsonObject message{{QStringLiteral("id"), ++lastSentCommandId},
                        {QStringLiteral("method"), method}};
    if (!params.isEmpty())
        message.insert(u"params", params);
    if (!session.isEmpty())
        message.insert(u"sessionId", session);
    // Each message is compact JSON ended by one NUL byte, the same framing feed() splits on.
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\0';
}

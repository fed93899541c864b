// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/devtools_session.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {
bool isBlank(const QString& url) {
    return url.isEmpty() || url == u"about:blank";
}
} // namespace

DevToolsSession::DevToolsSession(const QUrl& url, PageWindow window, const Placement& placement,
                                 const QStringList& appTargets, int lastId)
    : m_state(State::Listing), m_lastId(lastId), m_later(true), m_url(url), m_window(window),
      m_placement(placement), m_appTargets(appTargets) {}

QByteArray DevToolsSession::start() {
    QByteArray out = command(QStringLiteral("Target.setDiscoverTargets"), {{"discover", true}});
    if (m_later) {
        // Asked first, so that its answer is there when the window is opened.
        if (m_placement.first.isNull() && !m_placement.firstTarget.isEmpty()) {
            out += command(QStringLiteral("Browser.getWindowForTarget"),
                           {{"targetId", m_placement.firstTarget}});
            m_awaited.first = m_lastId;
        }
        out += command(QStringLiteral("Target.getTargets"));
        m_awaited.list = m_lastId;
    }
    return out;
}

QByteArray DevToolsSession::feed(const QByteArray& chunk) {
    m_buffer += chunk;
    QByteArray out;
    qsizetype end;
    while (!isOver() && (end = m_buffer.indexOf('\0')) >= 0) {
        const QJsonDocument doc = QJsonDocument::fromJson(m_buffer.left(end));
        m_buffer.remove(0, end + 1);
        if (doc.isObject())
            out += handle(doc.object());
    }
    if (!isOver() && m_buffer.size() > maxMessage)
        m_state = State::Broken;
    return out;
}

void DevToolsSession::browserEnded() {
    if (!isOver())
        m_state = State::BrowserEnded;
}

void DevToolsSession::deadlinePassed() {
    if (!isOver())
        m_state = sawPage() ? State::TimedOut : State::NoWindow;
}

QByteArray DevToolsSession::finish() {
    QByteArray out;
    if (!m_sessionId.isEmpty() && m_state != State::Closed)
        out += command(QStringLiteral("Target.detachFromTarget"), {{"sessionId", m_sessionId}});
    out += command(QStringLiteral("Target.setDiscoverTargets"), {{"discover", false}});
    return out;
}

QByteArray DevToolsSession::handle(const QJsonObject& message) {
    const int id = message.value(u"id").toInt(-1);
    if (id >= 0)
        return handleReply(id, message.value(u"result").toObject());
    const bool ours =
        !m_sessionId.isEmpty() && message.value(u"sessionId").toString() == m_sessionId;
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
        if (m_state == State::Discovering)
            return attach(id);
        // Only a window that was not there when we asked for ours can be ours.
        if (m_state == State::Opening && !m_known.contains(id))
            return attach(id);
        return {};
    }
    if (method == u"Target.targetDestroyed" || method == u"Target.targetCrashed") {
        if (!m_targetId.isEmpty() && params.value(u"targetId").toString() == m_targetId)
            m_state = State::Closed;
        return {};
    }
    if (method == u"Target.detachedFromTarget") {
        if (!m_sessionId.isEmpty() && params.value(u"sessionId").toString() == m_sessionId)
            m_state = State::Closed;
        return {};
    }
    if (ours && method == u"Page.frameNavigated") {
        const QJsonObject frame = params.value(u"frame").toObject();
        if (!frame.contains(u"parentId") && !isBlank(frame.value(u"url").toString()))
            m_navigated = true;
        return {};
    }
    if (ours && method == u"Page.loadEventFired" && m_navigated)
        m_state = State::Loaded;
    return {};
}

QByteArray DevToolsSession::handleReply(int id, const QJsonObject& result) {
    if (id == m_awaited.first) {
        // No bounds when the first window is closed: then later ones go by the step alone.
        const QJsonObject bounds = result.value(u"bounds").toObject();
        const QRect first(bounds.value(u"left").toInt(), bounds.value(u"top").toInt(),
                          bounds.value(u"width").toInt(), bounds.value(u"height").toInt());
        if (first.isValid())
            m_placement.first = first;
        return {};
    }
    if (id == m_awaited.list && m_state == State::Listing)
        return openWindow(result.value(u"targetInfos").toArray());
    if (id == m_awaited.openerAttach && m_state == State::Opening)
        return openedPopup(result);
    if (id == m_awaited.popup && m_state == State::Opening) {
        // A blocked popup gives null.
        const QJsonObject window = result.value(u"result").toObject();
        if (window.value(u"type").toString() != u"object" ||
            window.value(u"subtype").toString() == u"null" || result.contains(u"exceptionDetails"))
            m_rerun = true;
        return {};
    }
    if (id == m_awaited.attach)
        return attached(result);
    if (id == m_awaited.window) {
        const int window = result.value(u"windowId").toInt(-1);
        if (window < 0)
            return {};
        const QPoint position = m_placement.first.topLeft() + m_placement.step;
        return command(QStringLiteral("Browser.setWindowBounds"),
                       {{"windowId", window},
                        {"bounds", QJsonObject{{"left", position.x()}, {"top", position.y()}}}});
    }
    if (id == m_awaited.probe && m_state == State::Loading) {
        const QJsonArray value = result.value(u"result").toObject().value(u"value").toArray();
        if (isBlank(value.at(1).toString()))
            return {};
        // Past the initial blank document, so the next load event is the page's own.
        m_navigated = true;
        if (value.at(0).toString() == u"complete")
            m_state = State::Loaded;
    }
    return {};
}

QByteArray DevToolsSession::openedPopup(const QJsonObject& result) {
    m_openerSessionId = result.value(u"sessionId").toString();
    if (m_openerSessionId.isEmpty()) {
        m_rerun = true;
        return {};
    }
    // Without a user gesture the popup blocker would stop it. The blank page is
    // navigated from here, which may go where the opener's own page could not.
    QString features = QStringLiteral("popup");
    if (const QSize size = windowSize(); !size.isEmpty())
        features += QStringLiteral(",width=%1,height=%2").arg(size.width()).arg(size.height());
    QByteArray out =
        command(QStringLiteral("Runtime.evaluate"),
                {{"expression", "window.open('about:blank', '_blank', '%1')"_L1.arg(features)},
                 {"userGesture", true}},
                m_openerSessionId);
    m_awaited.popup = m_lastId;
    out += command(QStringLiteral("Target.detachFromTarget"), {{"sessionId", m_openerSessionId}});
    return out;
}

QByteArray DevToolsSession::attached(const QJsonObject& result) {
    m_sessionId = result.value(u"sessionId").toString();
    if (m_sessionId.isEmpty()) {
        // The page went away before we got hold of it; wait for the next one.
        m_targetId.clear();
        m_state = m_later ? State::Opening : State::Discovering;
        return {};
    }
    m_state = State::Loading;
    QByteArray out = inPage(QStringLiteral("Page.enable"));
    if (m_later && m_window == PageWindow::Plain && !m_rerun)
        out +=
            inPage(QStringLiteral("Page.navigate"), {{"url", m_url.toString(QUrl::FullyEncoded)}});
    // Asked after Page.enable, so a load that finished before it is seen here and one
    // that finishes after it sends its event.
    out +=
        inPage(QStringLiteral("Runtime.evaluate"),
               {{"expression", "[document.readyState, location.href]"}, {"returnByValue", true}});
    m_awaited.probe = m_lastId;
    if (m_later) {
        out += command(QStringLiteral("Browser.getWindowForTarget"), {{"targetId", m_targetId}});
        m_awaited.window = m_lastId;
    }
    return out;
}

QByteArray DevToolsSession::openWindow(const QJsonArray& targets) {
    QSet<QString> pages;
    for (const auto& target : targets) {
        const QJsonObject info = target.toObject();
        m_known.insert(info.value(u"targetId").toString());
        if (info.value(u"type").toString() == u"page")
            pages.insert(info.value(u"targetId").toString());
    }
    m_state = State::Opening;
    if (m_window == PageWindow::WithBars) {
        QJsonObject params{{"url", m_url.toString(QUrl::FullyEncoded)}, {"newWindow", true}};
        if (const QSize size = windowSize(); !size.isEmpty()) {
            params.insert(u"width", size.width());
            params.insert(u"height", size.height());
        }
        return command(QStringLiteral("Target.createTarget"), params);
    }
    for (auto it = m_appTargets.crbegin(); it != m_appTargets.crend(); ++it) {
        if (pages.contains(*it)) {
            QByteArray out = command(QStringLiteral("Target.attachToTarget"),
                                     {{"targetId", *it}, {"flatten", true}});
            m_awaited.openerAttach = m_lastId;
            return out;
        }
    }
    m_rerun = true;
    return {};
}

// Three quarters of the first window: clear of the size at which desktops maximise a new
// window, and still showing most of a page. Empty while the first window is unknown,
// and then the browser picks the size.
QSize DevToolsSession::windowSize() const {
    return m_placement.first.size() * 3 / 4;
}

QByteArray DevToolsSession::attach(const QString& targetId) {
    m_targetId = targetId;
    m_known.insert(targetId);
    m_state = State::Attaching;
    QByteArray out = command(QStringLiteral("Target.attachToTarget"),
                             {{"targetId", m_targetId}, {"flatten", true}});
    m_awaited.attach = m_lastId;
    return out;
}

QByteArray DevToolsSession::command(const QString& method, const QJsonObject& params,
                                    const QString& session) {
    QJsonObject message{{"id", ++m_lastId}, {"method", method}};
    if (!params.isEmpty())
        message.insert(u"params", params);
    if (!session.isEmpty())
        message.insert(u"sessionId", session);
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\0';
}

#include "browser/devtools_session.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
bool isBlank(const QString& url) {
    return url.isEmpty() || url == u"about:blank";
}
} // namespace

QByteArray DevToolsSession::start() {
    return command(QStringLiteral("Target.setDiscoverTargets"), {{"discover", true}});
}

QByteArray DevToolsSession::feed(const QByteArray& chunk) {
    m_buffer += chunk;
    QByteArray out;
    qsizetype end;
    while ((end = m_buffer.indexOf('\0')) >= 0) {
        const QJsonDocument doc = QJsonDocument::fromJson(m_buffer.left(end));
        m_buffer.remove(0, end + 1);
        if (doc.isObject() && !isOver())
            out += handle(doc.object());
    }
    return out;
}

QByteArray DevToolsSession::finish() {
    QByteArray out;
    if (!m_sessionId.isEmpty() && m_state != State::Closed)
        out += command(QStringLiteral("Target.detachFromTarget"), {{"sessionId", m_sessionId}});
    out += command(QStringLiteral("Target.setDiscoverTargets"), {{"discover", false}});
    return out;
}

QByteArray DevToolsSession::handle(const QJsonObject& message) {
    const QString method = message.value(u"method").toString();
    const QJsonObject params = message.value(u"params").toObject();
    const bool ours =
        !m_sessionId.isEmpty() && message.value(u"sessionId").toString() == m_sessionId;

    if (method == u"Target.targetCreated" || method == u"Target.targetInfoChanged") {
        const QJsonObject info = params.value(u"targetInfo").toObject();
        if (m_state != State::Discovering || info.value(u"type").toString() != u"page")
            return {};
        m_targetId = info.value(u"targetId").toString();
        m_state = State::Attaching;
        QByteArray out = command(QStringLiteral("Target.attachToTarget"),
                                 {{"targetId", m_targetId}, {"flatten", true}});
        m_attachId = m_lastId;
        return out;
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
    if (ours && method == u"Page.loadEventFired") {
        if (m_navigated)
            m_state = State::Loaded;
        return {};
    }

    const int id = message.value(u"id").toInt(-1);
    if (id >= 0 && id == m_attachId) {
        m_sessionId = message.value(u"result").toObject().value(u"sessionId").toString();
        if (m_sessionId.isEmpty()) {
            // The page went away before we got hold of it; wait for the next one.
            m_targetId.clear();
            m_state = State::Discovering;
            return {};
        }
        m_state = State::Loading;
        QByteArray out = command(QStringLiteral("Page.enable"), {}, true);
        // Asked after Page.enable, so a load that finished before it is seen here and one
        // that finishes after it sends its event.
        out += command(
            QStringLiteral("Runtime.evaluate"),
            {{"expression", "[document.readyState, location.href]"}, {"returnByValue", true}},
            true);
        m_probeId = m_lastId;
        return out;
    }
    if (id >= 0 && id == m_probeId) {
        const QJsonArray value = message.value(u"result")
                                     .toObject()
                                     .value(u"result")
                                     .toObject()
                                     .value(u"value")
                                     .toArray();
        if (isBlank(value.at(1).toString()))
            return {};
        // Past the initial blank document, so the next load event is the page's own.
        m_navigated = true;
        if (value.at(0).toString() == u"complete")
            m_state = State::Loaded;
    }
    return {};
}

QByteArray DevToolsSession::command(const QString& method, const QJsonObject& params,
                                    bool inSession) {
    QJsonObject message{{"id", ++m_lastId}, {"method", method}};
    if (!params.isEmpty())
        message.insert(u"params", params);
    if (inSession)
        message.insert(u"sessionId", m_sessionId);
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\0';
}

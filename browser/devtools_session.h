#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The DevTools conversation that waits for a freshly started browser to load its page,
// without any I/O of its own: bytes from the browser go in, bytes for the browser come
// out. Messages are JSON texts, each ended by a NUL byte.
//
// It discovers the targets, attaches to the first page, enables page events and probes
// the document once. The page counts as loaded when the probe finds a complete document
// other than the initial about:blank, or when a load event follows a navigation of the
// main frame. Error pages (unreachable host, missing file) count as loaded too: their
// load event fires like any other. When the page's target goes away, the window was
// closed and there is nothing left to wait for.
class DevToolsSession {
public:
    enum class State { Discovering, Attaching, Loading, Loaded, Closed };

    // The first command, to send right after the start.
    QByteArray start();
    // Takes a chunk read from the browser; returns what to send back, possibly nothing.
    QByteArray feed(const QByteArray& chunk);
    // Commands that leave the browser alone once loading is over: detach from the page
    // and stop reporting targets, so that no one needs to read from it anymore.
    QByteArray finish();

    State state() const { return m_state; }
    bool isOver() const { return m_state == State::Loaded || m_state == State::Closed; }
    // True once a page target has turned up, i.e. the browser really got going.
    bool sawPage() const { return !m_targetId.isEmpty(); }

private:
    QByteArray handle(const QJsonObject& message);
    QByteArray command(const QString& method, const QJsonObject& params = {},
                       bool inSession = false);

    State m_state = State::Discovering;
    QByteArray m_buffer;
    int m_lastId = 0;
    int m_attachId = -1;
    int m_probeId = -1;
    QString m_targetId;
    QString m_sessionId;
    bool m_navigated = false;
};

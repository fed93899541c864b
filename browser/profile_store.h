#pragma once

#include <QDateTime>
#include <QString>

// Each browser instance gets a fresh profile directory of a few megabytes under one base
// directory. A profile is in use while the browser that holds its lock is alive; the lock
// is the browser's own "SingletonLock" link, which names the host and the process.
namespace ProfileStore {

// Creates a new, empty profile directory under `base`; empty when that fails.
QString create(const QString& base);

// Removes the profiles under `base` that no live browser uses. A profile without a lock
// is only taken when it has been left alone for a minute: its browser may still be
// starting up.
void removeStale(const QString& base, const QDateTime& now);

} // namespace ProfileStore

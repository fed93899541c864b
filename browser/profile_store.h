#pragma once

#include <QByteArray>
#include <QDateTime>

// Each browser instance gets a fresh profile folder of a few megabytes under one base
// folder. A profile is in use while the browser that holds its lock is alive; the lock
// is the browser's own "SingletonLock" link, which names the host and the process.
//
// The base must be a real folder of the user's (not a link): otherwise nothing is
// created or removed in it. Only folders that carry the marker file written at their
// creation are ever removed, and removal never follows a link. Paths are the file
// system's bytes (common/file_names.h).
namespace ProfileStore {

// The file in every profile folder that says this program made it.
inline constexpr char markerName[] = ".brutto-netto-rechner-profile";

// Creates a new profile folder (mode 0700, holding only the marker) under `base`,
// creating `base` if needed; empty when that fails.
QByteArray create(const QByteArray& base);

// Removes the profiles under `base` that no live browser uses. A profile without a lock
// is only taken when it has been left alone for a minute: its browser may still be
// starting up.
void removeStale(const QByteArray& base, const QDateTime& now);

} // namespace ProfileStore

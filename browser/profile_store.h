// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/fd.h"

#include <QByteArray>

#include <optional>
#include <utility>

// The browser's profile folders, a few megabytes each, under one base folder. A browser
// started on a profile it has used before skips its first-run set-up, so a run takes over
// an idle profile of an earlier run and makes a new one only when none is idle.
//
// A profile is in use while a program holds its claim (a lock on its marker file, which
// the kernel drops when the program ends, however it ends) or while a browser on this
// machine holds it (the browser's own "SingletonLock" link, "<host>-<pid>"). The claim
// covers the time until the browser has taken its own lock; two programs never get the
// same profile, since only one of them can hold the marker's lock.
//
// The base must be a real folder of the user's (not a link): otherwise nothing is
// created, taken or removed in it. Only folders that carry the marker file written at
// their creation are ever taken or removed, and removal never follows a link. Paths are
// the file system's bytes (common/file_names.h).
namespace ProfileStore {

// Where the real program keeps its browser profiles: in the user's cache folder.
QByteArray browserProfilesFolder();

// The file in every profile folder that says this program made it.
inline constexpr char markerName[] = ".brutto-netto-rechner-profile";

// A claimed profile: no other program takes it over or removes it while this lives.
class Profile {
public:
    Profile(QByteArray path, Fd lock) : folderPath(std::move(path)), lock(std::move(lock)) {}

    const QByteArray& path() const { return folderPath; }
    // Whether a browser on this machine has taken the profile with its own lock.
    bool browserHolds() const;

private:
    QByteArray folderPath;
    Fd lock; // the marker file, locked
};

// An idle profile under `base`, or else a new one (mode 0700, holding only the marker),
// creating `base` if needed; none when neither can be had.
std::optional<Profile> claim(const QByteArray& base);

// Removes every idle profile under `base`. What stays is one profile for each browser
// running on it and each program holding a claim: after a run used alone, just the one
// the next run takes over. However the program ends meanwhile, a profile is whole with
// its marker or on its way out under another name; a removal cut off half-way is
// finished by the next sweep.
void removeIdle(const QByteArray& base);

} // namespace ProfileStore

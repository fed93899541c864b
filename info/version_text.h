// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether the version carries the beta sign.
enum class Release { Beta, Final };

// The program's version for the information window, e.g. "1.0ß (Rev.: 0000)". The
// "ß" stands in for a beta sign and is added for a Release::Beta.
QString versionText(Release release);

// The same for given numbers; the one-argument form passes the numbers of this build.
QString versionText(Release release, int major, int minor, int revision);

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "info/version_text.h"

#include "version.h"

QString versionText(Release release) {
    return versionText(release, AppVersion::major, AppVersion::minor, AppVersion::revision);
}

QString versionText(Release release, int major, int minor, int revision) {
    // Plain digits without grouping, whatever the locale: the revision is padded to
    // four digits but never cut.
    QString text = QString::number(major) + u'.' + QString::number(minor);
    if (release == Release::Beta)
        text += u'ß';
    text += QStringLiteral(" (Rev.: %1)").arg(revision, 4, 10, QLatin1Char('0'));
    return text;
}

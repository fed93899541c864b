// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/page_url.h"

#include <QDir>

QUrl pageUrl(const QString& target) {
    if (target.startsWith(u'/')) {
        // cleanPath keeps ".." at the root, where the browser would drop it.
        QString path = QDir::cleanPath(target);
        while (path == u"/.." || path.startsWith(u"/../"))
            path.remove(0, 3);
        return QUrl::fromLocalFile(path.isEmpty() ? QStringLiteral("/") : path);
    }

    QUrl url(target, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return {};
    const QString scheme = url.scheme();
    if (scheme == u"file")
        return url.path().startsWith(u'/') ? url : QUrl();
    if ((scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return url;
    return {};
}

// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

// The URL a page target stands for. A full file path becomes a file URL (spaces,
// umlauts, '#' and '%' are encoded, "." and ".." segments resolved); a URL is taken as
// it is. Only file, http and https are opened: anything else, a relative path included,
// gives an empty QUrl.
QUrl pageUrl(const QString& target);

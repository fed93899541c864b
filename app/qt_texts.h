// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Makes Qt's own texts German (a field's context menu, standard buttons and dialogs),
// whatever the user's locale: every other text of the program is German. The
// translation comes from Debian's qt6-translations-l10n; without it, Qt's texts stay
// English. False when it could not be loaded.
bool installGermanQtTexts(QCoreApplication& app);

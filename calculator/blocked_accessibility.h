// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>

// Screen readers and automation tools press buttons and write text through the
// accessibility interface, which no modal window blocks: while the information window
// is up they could still press "Hilfe" or change an amount behind it, which the mouse
// and the keyboard cannot. Gives the buttons, text fields and rate boxes of windows of
// `windowClass` (the calculator window) accessible interfaces that do nothing while a
// modal window blocks them (and offer no actions then, and say they are unavailable, as
// a disabled control does); at any other time they act as Qt's own. The window calls this
// before anything asks.
void installBlockedAccessibility(const QMetaObject& windowClass);

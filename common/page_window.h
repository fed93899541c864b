// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which kind of browser window a page gets: an application window without toolbar
// and status bar, or a normal one with them.
enum class PageWindow {
    Plain,
    WithBars,
};

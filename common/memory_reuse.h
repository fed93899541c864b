// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps memory the program frees for its next allocations instead of handing it back
// to the system at once. Qt lays out a field's whole text again at every change,
// in blocks of a megabyte and more for a long amount; by default glibc returns such
// blocks on free and the next layout faults every page in again, which cost more
// than the layout itself. Call once at start-up.
void reuseFreedMemory();

// Goes back to glibc's own setting and hands the memory the program has freed back to
// the system now. For a process that stays long after its busy part: with the setting
// above, a clipboard holder that once laid out a 40,000-digit amount would keep those
// megabytes for a whole desktop session.
void returnFreedMemory();

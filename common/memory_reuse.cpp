// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/memory_reuse.h"

#include <cstdlib> // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void reuseFreedMemory() {
#if defined(__GLIBC__)
    // Blocks below 8 MB come from the heap, and up to 16 MB of free heap is kept.
    // Both stay far above what the calculator uses for an ordinary amount, and below
    // what would matter on any desktop.
    mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    // glibc's defaults (128 kB each); the mmap threshold no longer adapts, which keeps
    // large blocks out of the heap from here on.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    malloc_trim(0);
#endif
}

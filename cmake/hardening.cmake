# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags, for every target: buffer-size checks on the C library's
# string and memory functions, stack protector canaries, and read-only relocations
# resolved at start-up. _FORTIFY_SOURCE needs the optimiser (glibc warns without
# it), so it is set for the optimised configurations only; the -U keeps a level
# given in CXXFLAGS (dpkg-buildflags) from clashing with ours.
set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>"
                    -fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)

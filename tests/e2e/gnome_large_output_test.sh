# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The first help page on GNOME's compositor, mutter, nested in Xvfb with a 1920 x 1080 output:
# placed at the top-left corner and not maximised. mutter puts the calculator near that
# corner (its frame at (60,26)), where no window at the corner can miss it.
source "$(dirname "$0")/own_session_bus.sh"
own_session_bus "$0" "$@"
source "$E2E_LIB"
source "$E2E_DIR/show_page_lib.sh"
source "$E2E_DIR/desktop_lib.sh"
OUTPUT_WIDTH=1920 OUTPUT_HEIGHT=1080 SCREEN_SIZE=1920x1080
start_x
start_mutter
check_first_page

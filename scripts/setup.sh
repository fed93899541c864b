#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing need on Debian 12 or 13, then configures
# the "release" preset (CMakePresets.json) in build-release/ and builds the program
# alone, or with --test the tests and benchmarks too, after the format and static checks
# (scripts/lint.sh), so that a finding fails before anything is compiled. Used by ./run
# and ./test; `cmake --preset release` configures the same build by hand. With
# --packages after --test (or alone) it installs and stops: scripts/in-debian-root.sh
# installs so, with the network, before it runs the tests without.
set -euo pipefail
cd "$(dirname "$0")/.."

with_tests=
packages_only=
for arg in "$@"; do
    case "$arg" in
        --test) with_tests=1 ;;
        --packages) packages_only=1 ;;
        *) echo "setup.sh: unknown argument $arg (--test, --packages)" >&2; exit 2 ;;
    esac
done

# The few names that differ between the releases, chosen by the release, not by trying.
# shellcheck source=/dev/null
. /etc/os-release
case "${ID:-}:${VERSION_ID:-}" in
    debian:12) clang_version=14 ;;
    debian:13) clang_version=19 ;;
    *) echo "setup.sh: made for Debian 12 and 13, not ${PRETTY_NAME:-this system}" >&2; exit 1 ;;
esac

# Build and runtime; qt6-translations-l10n makes Qt's own texts (context menus,
# standard buttons) German.
pkgs_build=(cmake g++ ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev libgmp-dev
            libxcb1-dev fonts-liberation qt6-wayland qt6-translations-l10n)
# The help page's GIFs: Qt draws them, ImageMagick writes them (Qt has no GIF writer).
pkgs_build+=(imagemagick)
# End-to-end tests: a real X server, input, clipboard, screenshots, a browser.
pkgs_test=(xvfb xauth xdotool xclip x11-utils chromium python3)
# A keymap with keys for the Arabic digits the calculator test types (xmodmap).
pkgs_test+=(x11-xserver-utils)
# The desktop's opener, for the pages without a Chromium-family browser.
pkgs_test+=(xdg-utils)
# Desktop integration: validators, the .deb and its checker, the man page's renderer,
# the accessibility bus, a Wayland compositor, an X11 window manager.
pkgs_test+=(desktop-file-utils appstream librsvg2-bin dpkg-dev lintian man-db weston
            wl-clipboard dbus-daemon at-spi2-core python3-pyatspi openbox)
# GNOME's and Plasma's compositors with their Xwayland, Plasma's title bars, and the GTK
# theme that GNOME makes Qt load (it brings GTK's accessibility bridge along).
pkgs_test+=(mutter kwin-wayland kwin-style-breeze xwayland qt6-gtk-platformtheme)
# The format and static checks.
pkgs_test+=(clang-format clang-tidy)
# Every file's copyright and licence (REUSE), checked by scripts/lint.sh.
pkgs_test+=(reuse)
# Where a program under test hangs, the end-to-end report shows its threads.
pkgs_test+=(gdb)
# The fuzzer: clang with libFuzzer and the sanitizer run-times.
pkgs_test+=(clang "libclang-rt-$clang_version-dev")
# gdbus, to drive KWin's scripting (Debian 12's desktop packages brought it along).
pkgs_test+=(libglib2.0-bin)
# A dark desktop palette for the colour checks, as qt6ct gives it outside KDE.
pkgs_test+=(qt6ct)

want=("${pkgs_build[@]}")
if [ -n "$with_tests" ]; then want+=("${pkgs_test[@]}"); fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi

[ -z "$packages_only" ] || exit 0
if [ -n "$with_tests" ]; then
    cmake --preset release >/dev/null
    scripts/lint.sh build-release
    cmake --build --preset release
else
    # The tests are configured too, but only the program is built.
    [ -f build-release/CMakeCache.txt ] || cmake --preset release >/dev/null
    cmake --build --preset release --target brutto-netto-rechner
fi

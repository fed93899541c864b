#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, then configures
# and builds a Release build in build/. Used by ./run and ./test.
set -euo pipefail
cd "$(dirname "$0")/.."

# Build and runtime.
pkgs_build=(cmake g++ ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev
            fonts-liberation qt6-wayland)
# End-to-end tests: a real X server, input, clipboard, screenshots, a browser.
pkgs_test=(xvfb xauth xdotool xclip x11-utils imagemagick chromium python3)
# Desktop integration: validators, the .deb and its checker, the man page's renderer,
# the accessibility bus, a Wayland compositor, an X11 window manager.
pkgs_test+=(desktop-file-utils appstream librsvg2-bin dpkg-dev lintian man-db weston
            wl-clipboard dbus-daemon at-spi2-core python3-pyatspi openbox)
# A dark desktop palette for the colour checks, as qt6ct gives it outside KDE.
pkgs_test+=(qt6ct)

want=("${pkgs_build[@]}")
if [ "${1:-}" = "--test" ]; then want+=("${pkgs_test[@]}"); fi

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

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build

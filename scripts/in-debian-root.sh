#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command of this checkout (by default ./test) on another Debian release, in a
# root of that release made with mmdebstrap, as sbuild and autopkgtest make theirs.
#
#   scripts/in-debian-root.sh [--prepare] [RELEASE [COMMAND...]]   (as root; RELEASE: trixie)
#
# The root is kept under ${XDG_CACHE_HOME:-~/.cache}/brutto-netto-rechner/roots/RELEASE
# and made anew only when the way it is made changes (the line in its stamp file). Each
# run first brings the project's packages into it with the network (scripts/setup.sh
# --packages, the same list ./test installs, chosen by the root's own /etc/os-release),
# then copies the work tree (what git tracks, and new files it does not ignore) into
# /work/brutto-netto-rechner there, and runs the command in namespaces of its own:
# - no network but its own loopback, so its X servers' abstract sockets and its buses
#   meet neither the host's nor those of a second run;
# - its own process ids, so that nothing it started outlives it;
# - entered with pivot_root, not chroot: in a chrooted process the kernel refuses new
#   user namespaces, and Chromium run by an unprivileged user (the .deb test) then has
#   no sandbox.
# The build folders inside the copy are kept between runs unless FRESH=1 (.ci/run sets
# it). With --prepare it makes the root and installs the packages, and stops: .ci/run
# does that while the suite runs on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."

begun=$SECONDS
prepare_only=
if [ "${1:-}" = --prepare ]; then
    prepare_only=1
    shift
fi
release=${1:-trixie}
shift || true
[ "$#" -gt 0 ] || set -- ./test
case "$release" in
    trixie) ;;
    *) echo "in-debian-root: unknown release '$release' (known: trixie)" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "in-debian-root: run as root (mmdebstrap, namespaces)" >&2; exit 1; }

need=()
for tool in mmdebstrap unshare; do command -v "$tool" >/dev/null || need+=("$tool"); done
if [ "${#need[@]}" -gt 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends mmdebstrap util-linux
fi

cache=${XDG_CACHE_HOME:-$HOME/.cache}/brutto-netto-rechner/roots
root=$cache/$release
# The archive this machine uses, so that a mirror set up here is used there too.
archive=$(sed -n 's/^URIs: *\(.*debian\)\/\?$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
          head -n 1)
archive=${archive:-http://deb.debian.org/debian}
make_line="mmdebstrap --variant=apt --include=ca-certificates,git,locales,iproute2 $release $archive"
stamp=$root/.made-by

if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$make_line" ]; then
    echo "in-debian-root: making the $release root in $root"
    rm -rf "$root.new"
    mkdir -p "$cache"
    # shellcheck disable=SC2086 # the line is the command, word for word
    if ! $make_line "$root.new" >"$cache/$release.log" 2>&1; then
        tail -n 20 "$cache/$release.log" >&2
        echo "in-debian-root: could not make the $release root (no way to the package archive $archive?)" >&2
        exit 1
    fi
    echo "$make_line" >"$root.new/.made-by"
    rm -rf "$root"
    mv "$root.new" "$root"
fi

# The work tree's copy; the build folders stay unless asked for a fresh start.
copy=$root/work/brutto-netto-rechner
mkdir -p "$copy"
if [ "${FRESH:-}" = 1 ]; then
    find "$copy" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
else
    find "$copy" -mindepth 1 -maxdepth 1 ! -name 'build-*' -exec rm -rf {} +
fi
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
    [ -e "$f" ] && printf '%s\0' "$f"
done | tar --null -T - -cf - | tar -xf - -C "$copy"
# A repository of the copy's files, so that the tools that ask git what belongs to the
# project (reuse) see them and not the build folders.
git -C "$copy" init -q
git -C "$copy" add -A

# The packages, with the network; in a mount namespace of its own, so the mounts go
# away with it.
echo "in-debian-root: packages for $release"
unshare --mount --fork bash -euc '
    root=$1
    mount --make-rprivate /
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/tmp"
    mount -t tmpfs tmpfs "$root/run"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        /work/brutto-netto-rechner/scripts/setup.sh --test --packages
' _ "$root"

echo "in-debian-root: $release ready after $((SECONDS - begun)) s"
[ -z "$prepare_only" ] || exit 0

# The command, without the network.
echo "in-debian-root: $* on $release"
exec unshare --net --mount --pid --fork bash -euc '
    root=$1; shift
    mount --make-rprivate /
    mount --rbind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mount -t tmpfs -o mode=755 tmpfs "$root/run"
    mkdir -p "$root/run/lock" && chmod 1777 "$root/run/lock"
    cd "$root"
    mkdir -p mnt
    pivot_root . mnt
    umount -l /mnt
    ip link set lo up
    cd /work/brutto-netto-rechner
    exec env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        CI="${CI:-}" TERM="${TERM:-dumb}" "$@"
' _ "$root" "$@"

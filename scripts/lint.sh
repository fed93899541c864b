#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The format and static checks that ./test runs before it builds: every file's
# copyright and licence (reuse lint: an SPDX header or a .license file beside it, the
# texts in LICENSES/), then clang-format and clang-tidy (.clang-format, .clang-tidy) over
# the project's own C++ sources. Any finding fails. Needs a configured build folder for its compile commands.
# Usage: scripts/lint.sh [BUILD_DIR]   (default: build-release, the "release" preset's)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
folders=(app bench browser calculator common help info tests)
folders_regex=$(IFS='|'; echo "${folders[*]}")

echo "lint: reuse lint"
reuse lint --quiet || {
    reuse lint >&2
    echo "A file without copyright and licence: give it SPDX lines or a .license file." >&2
    exit 1
}

mapfile -t sources < <(find "${folders[@]}" -name '*.cpp' -o -name '*.h' | sort)
mapfile -t headers < <(find "${folders[@]}" -name '*.h' | sort)
echo "lint: clang-format on ${#sources[@]} files"
clang-format --dry-run -Werror "${sources[@]}" || {
    echo "Formatting differs from .clang-format: run clang-format -i on the files above." >&2
    exit 1
}

[ -f "$build/compile_commands.json" ] || { echo "configure $build first" >&2; exit 1; }
# The tests include the .moc files that moc writes; run moc (not the compiler) first.
echo "lint: moc for the tests' .moc files in $build"
mapfile -t autogen < <(grep -o '"file": "[^"]*_autogen/mocs_compilation.cpp"' \
    "$build/compile_commands.json" | sed 's|.*/\([^/]*_autogen\)/mocs_compilation.cpp"|\1|')
cmake --build "$build" --target "${autogen[@]}" >/dev/null
# Only our sources, not moc's or rcc's output, on every core. A file that passed is
# not checked again until it, any of our headers, its compile command or a .clang-tidy
# changes: Qt's headers make each file take seconds.
cache=$build/clang-tidy-passed
mkdir -p "$cache"
shared=$(cat .clang-tidy tests/.clang-tidy "${headers[@]}" | sha256sum | cut -c1-64)
todo=()
total=0
while IFS=$'\t' read -r file command; do
    total=$((total + 1))
    key=$(printf '%s\n%s\n' "$shared" "$command" | cat - "$file" | sha256sum | cut -c1-64)
    [ -e "$cache/$key" ] || todo+=("$file" "$key")
done < <(python3 -c '
import json, re, sys
for e in json.load(open(sys.argv[1])):
    if re.match(sys.argv[2], e["file"]):
        print(e["file"], e.get("command") or " ".join(e["arguments"]), sep="\t")
' "$build/compile_commands.json" "^$PWD/($folders_regex)/")

# Checks file $1; remembers key $2 and says so when it passes, prints the findings
# when not.
check_one() {
    local log
    if log=$(clang-tidy -p "$build" --quiet "$1" 2>&1); then
        touch "$cache/$2"
        echo "lint: clang-tidy ${1#"$PWD"/}: clean"
    else
        printf '%s\n' "$log" >&2
        return 1
    fi
}
export -f check_one
export build cache
echo "lint: clang-tidy on $((${#todo[@]} / 2)) of $total files on $(nproc) cores" \
    "(several seconds each; the rest passed unchanged before)"
if [ "${#todo[@]}" -gt 0 ]; then
    printf '%s\0' "${todo[@]}" | xargs -0 -n2 -P "$(nproc)" bash -c 'check_one "$@"' _ || {
        echo "clang-tidy found the above." >&2
        exit 1
    }
fi
echo "lint: clang-format and clang-tidy: clean"

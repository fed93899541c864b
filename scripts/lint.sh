#!/usr/bin/env bash
# The format and static checks that ./test runs before it builds: clang-format and
# clang-tidy (.clang-format, .clang-tidy) over the project's own C++ sources. Any
# finding fails. Needs a configured build directory for its compile commands.
# Usage: scripts/lint.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
dirs='app|bench|browser|calculator|common|help|info|tests'

mapfile -t sources < <(find app bench browser calculator common help info tests \
    -name '*.cpp' -o -name '*.h' | sort)
clang-format --dry-run -Werror "${sources[@]}" || {
    echo "Formatting differs from .clang-format: run clang-format -i on the files above." >&2
    exit 1
}

[ -f "$build/compile_commands.json" ] || { echo "configure $build first" >&2; exit 1; }
# The tests include the .moc files that moc writes; run moc (not the compiler) first.
mapfile -t autogen < <(grep -o '"file": "[^"]*_autogen/mocs_compilation.cpp"' \
    "$build/compile_commands.json" | sed 's|.*/\([^/]*_autogen\)/mocs_compilation.cpp"|\1|')
cmake --build "$build" --target "${autogen[@]}" >/dev/null
# Only our sources, not moc's or rcc's output; -j for both cores.
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "^$PWD/($dirs)/" >"$build/clang-tidy.log" 2>&1 || {
    grep -E 'error:|warning:' -A3 "$build/clang-tidy.log" >&2 || cat "$build/clang-tidy.log" >&2
    echo "clang-tidy found the above (whole log: $build/clang-tidy.log)." >&2
    exit 1
}
echo "clang-format and clang-tidy: clean"

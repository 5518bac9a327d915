#!/usr/bin/env bash
# Formats the project's C++ with clang-format and the style in .clang-format:
#   scripts/format.sh           rewrites every file that is not formatted
#   scripts/format.sh --check   changes nothing; names each file that is not, and fails
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
case "${1:-}" in
    "") ;;
    --check) mode=(--dry-run --Werror) ;;
    *) echo "format: unknown flag '$1' (use --check or nothing)" >&2; exit 2 ;;
esac
if ! command -v clang-format >/dev/null; then
    echo "format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
fi

# The tracked sources where this is a git checkout, else every source under the tree's folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find bench cmake fuzz host hud settings shell sim tests tools -name '*.cpp' -o -name '*.h')
fi
clang-format --style=file "${mode[@]}" "${files[@]}"

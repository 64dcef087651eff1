#!/usr/bin/env bash
# Fails when a C or C++ file in the repository is not formatted as .clang-format says, and shows the
# first change clang-format would make in each. Only tracked files are checked: the scanner and
# grammar that flex and bison generate live in the build folders. With --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
  clang-format-14 -i "${files[@]}"
else
  clang-format-14 --dry-run -Werror --ferror-limit=1 "${files[@]}"
fi

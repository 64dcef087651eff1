#!/usr/bin/env bash
# Fails when a C or C++ file in the repository is not formatted as .clang-format says, and shows the
# first change clang-format would make in each; and when pyflakes finds a fault in a Python file (an
# unused import or name, an undefined one). Only tracked files are checked: the scanner and grammar
# that flex and bison generate live in the build folders. With --fix, formats the C and C++ files
# instead (pyflakes' findings are mended by hand).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
mapfile -t python < <(git ls-files -- '*.py')
if [ "${1:-}" = "--fix" ]; then
  clang-format-14 -i "${files[@]}"
else
  status=0
  clang-format-14 --dry-run -Werror --ferror-limit=1 "${files[@]}" || status=1
  pyflakes3 "${python[@]}" || status=1
  exit $status
fi

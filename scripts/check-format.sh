#!/usr/bin/env bash
# Fails when a C, C++ or C# file in the repository is not formatted as .clang-format says (clang-format
# shows the first change it would make in each), when a Python file is not as black lays it out
# (pyproject.toml: 120 columns; black names each file it would change), and when pyflakes finds a
# fault in a Python file (an unused import or name, an undefined one). Only tracked files are checked:
# the scanner and grammar that flex and bison generate live in the build folders. With --fix, formats
# them instead (pyflakes' findings are mended by hand).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' '*.cs')
mapfile -t python < <(git ls-files -- '*.py')
if [ "${1:-}" = "--fix" ]; then
  clang-format-14 -i "${files[@]}"
  black --quiet "${python[@]}"
else
  status=0
  clang-format-14 --dry-run -Werror --ferror-limit=1 "${files[@]}" || status=1
  black --check "${python[@]}" 2> >(grep '^would reformat' >&2 || true) || status=1
  pyflakes3 "${python[@]}" || status=1
  exit $status
fi

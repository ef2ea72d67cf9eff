#!/bin/sh
# Fails, naming each one, where a C++ file of the tree is not as clang-format
# (with the project's .clang-format) writes it; `clang-format -i FILE` mends it.
set -eu
cd "$(dirname "$0")/.."
if git rev-parse --git-dir >/dev/null 2>&1; then
  files=$(git ls-files '*.cpp' '*.h')
else
  files=$(find . -path ./out -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
unformatted=""
for file in $files; do
  [ -f "$file" ] || continue # deleted, not yet committed
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted="$unformatted $file"
done
if [ -n "$unformatted" ]; then
  for file in $unformatted; do echo "not as clang-format writes it: $file"; done
  exit 1
fi

#!/usr/bin/env bash
# Every C++ source follows the committed .clang-format. Prints the files that drift and fails on
# any; `clang-format -i FILE` mends one. Usage: format_check.sh [source root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
command -v clang-format >/dev/null || { echo "format_check: clang-format is not installed"; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp')
else
    mapfile -t files < <(find apps bench fuzz src tests -name '*.cpp' -o -name '*.h' -o -name '*.hpp')
fi
existing=()
for file in "${files[@]}"; do [[ -f $file ]] && existing+=("$file"); done
drifting=$(printf '%s\0' "${existing[@]}" | xargs -0 clang-format --dry-run --Werror 2>&1 |
    sed -nE 's/^([^:]+):[0-9]+:[0-9]+: (warning|error):.*/\1/p' | sort -u || true)
if [[ -n $drifting ]]; then
    echo "format_check: not formatted (clang-format -i FILE):"
    echo "$drifting" | sed 's/^/  /'
    exit 1
fi
echo "format_check: ${#existing[@]} files follow .clang-format"

#!/usr/bin/env bash
# Builds a preset with one line of account instead of the build's own hundreds: the whole
# output goes to a log file, and only a failure shows its end.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?a build preset}
log=$(mktemp "${TMPDIR:-/tmp}/dinoroam-build.XXXXXX")
printf 'Building Dinoroam (%s) ... ' "$preset"
if cmake --preset "$preset" >"$log" 2>&1 && cmake --build --preset "$preset" >>"$log" 2>&1; then
    echo "done"
    rm -f "$log"
else
    echo "FAILED; the end of the build's output (all of it is in $log):"
    tail -n 40 "$log"
    exit 1
fi

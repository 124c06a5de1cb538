#!/usr/bin/env bash
# The fuzz targets without a fuzzer: each target's replay program (built in the normal build
# from the same target source) runs over that target's whole seed corpus, so the targets keep
# building and no seed crashes or breaks a promise they check. The long runs are `make fuzz`.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/apps/app_script.bash

bash fuzz/seed_corpus.sh "$work" >/dev/null
failed=0
for seeds in "$work"/*/; do
    target=$(basename "$seeds")
    program="$bin_dir/${target}_fuzz_replay"
    if [[ ! -x "$program" ]]; then
        echo "FAIL: no $program"
        failed=1
    elif out=$("$program" "$seeds" 2>&1); then
        echo "$target: ${out##*$'\n'}"
    else
        echo "FAIL: $target: a seed fails:"
        tail -20 <<<"$out"
        failed=1
    fi
done
exit "$failed"

#!/usr/bin/env bash
# Resident memory of a 10-minute walk: the soak ride (scripts/soak.sh: a loop through the map
# data, tiles built and let go all the time, a jump far away and back once a lap) for ten
# minutes of game time, read every second. Prints the soak's summary line with the peak and the
# growth over the second half, against the goals: peak <= 100 MiB and flat (grows at most 8 MiB
# over the second half). A miss is reported, not failed: the summary table judges it.
#   BIN_DIR=build/bin   the release binaries
#   BENCH_OUT=build/bench
set -uo pipefail
cd "$(dirname "$0")/.."
out="${BENCH_OUT:-build/bench}/walk"
SOAK_MINUTES=10 SOAK_MAX_RSS_MB=100 SOAK_MAX_GROWTH_MB=8 SOAK_OUT="$out" bash scripts/soak.sh
rc=$?
if ((rc != 0)); then
    echo "MISSED walk memory goals (or the ride failed): see the soak lines above"
else
    echo "met    walk memory: peak <= 100 MiB, flat over the second half"
fi
exit 0

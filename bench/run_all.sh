#!/usr/bin/env bash
# make bench: every Google Benchmark program of the release build (one per bench/*_bench.cpp),
# then the comparison scripts beside this one (bench/*.sh), then a short summary and the table
# of the figures against their goals (bench/bench_results.py), which it also writes to
# $BENCH_OUT/results.json as {NAME: {"value", "unit", "goal", "met"}}. Exits non-zero
# when a program is missing, fails, or reports a benchmark that stopped with an error; a script
# that needs a display is skipped with a message where there is none (a script may also exit 77
# to say it was skipped).
#   BIN_DIR=build/bin        the release binaries (cmake --preset release)
#   BENCH_MIN_TIME=0.5       seconds each benchmark runs at least (Google Benchmark's own
#                            default; the whole run stays within ten minutes on two cores)
#   BENCH_OUT=build/bench    where each program's JSON results and each script's output go
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
export BIN_DIR="${BIN_DIR:-build/bin}"
min_time="${BENCH_MIN_TIME:-0.5}"
out="${BENCH_OUT:-build/bench}"
mkdir -p "$out"

rows=()
goals=()
failures=0
row() { rows+=("$(printf '%-22s %-8s %s' "$@")"); }
seconds_since() { echo $(($(date +%s) - $1)); }

# What a benchmark's JSON says: "N" benchmarks, or "error: ..." naming those that stopped.
read_results() {
    python3 - "$1" <<'PY'
import json, sys
try:
    runs = json.load(open(sys.argv[1]))["benchmarks"]
except (OSError, ValueError, KeyError) as e:
    print(f"error: no readable results ({e})")
    sys.exit()
broken = [r["name"] for r in runs if r.get("error_occurred")]
if broken:
    print("error: stopped with an error: " + ", ".join(broken))
elif not runs:
    print("error: no benchmark ran")
else:
    print(len(runs))
PY
}

shopt -s nullglob
for source in bench/*_bench.cpp; do
    name=$(basename "$source" .cpp)
    program="$BIN_DIR/$name"
    if [[ ! -x "$program" ]]; then
        echo "bench: no $program: build the release preset first (cmake --preset release)"
        row "$name" FAILED "not built"
        failures=$((failures + 1))
        continue
    fi
    echo "== $name"
    rm -f "$out/$name.json"  # a program that writes nothing must not pass on an old file
    started=$(date +%s)
    "$program" --benchmark_min_time="$min_time" --benchmark_out="$out/$name.json" \
        --benchmark_out_format=json
    rc=$?
    took=$(seconds_since "$started")
    results=$(read_results "$out/$name.json")
    if ((rc != 0)); then
        row "$name" FAILED "exit $rc after ${took}s"
        failures=$((failures + 1))
    elif [[ "$results" == error:* ]]; then
        row "$name" FAILED "${results#error: }"
        failures=$((failures + 1))
    else
        row "$name" ok "$results benchmarks in ${took}s"
    fi
done

# A script that starts its own X server needs Xvfb; one that only reads DISPLAY needs a display.
display_missing() {
    if grep -q 'Xvfb' "$1"; then
        command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; return 0; }
    elif grep -q 'DISPLAY' "$1"; then
        [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] || { echo "there is no display"; return 0; }
    fi
    return 1
}

for script in bench/*.sh; do
    name=$(basename "$script")
    [[ "$name" == run_all.sh ]] && continue
    if why=$(display_missing "$script"); then
        echo "== $name: skipped, it needs a display and $why"
        row "$name" skipped "$why"
        continue
    fi
    echo "== $name"
    started=$(date +%s)
    bash "$script" 2>&1 | tee "$out/${name%.sh}.txt"
    rc=${PIPESTATUS[0]}
    took=$(seconds_since "$started")
    if ((rc == 77)); then
        row "$name" skipped "it said so after ${took}s"
    elif ((rc != 0)); then
        row "$name" FAILED "exit $rc after ${took}s"
        failures=$((failures + 1))
    else
        row "$name" ok "${took}s"
    fi
    # The goal lines a script prints ("met ...", "MISSED ...", "goal ...: met") are repeated
    # in the summary.
    while IFS= read -r line; do goals+=("$name: $line"); done \
        < <(grep -E -i '^(met|missed)[[:space:]]|^goals?[[:space:]]' "$out/${name%.sh}.txt")
done

echo
echo "bench summary (--benchmark_min_time=$min_time, results in $out):"
printf '  %s\n' "${rows[@]}"
if ((${#goals[@]})); then
    echo "goals:"
    printf '  %s\n' "${goals[@]}"
fi
echo
python3 bench/bench_results.py "$out"
if ((failures)); then
    echo "bench: $failures FAILED"
    exit 1
fi
echo "bench: all ran"

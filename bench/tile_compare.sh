#!/usr/bin/env bash
# Our tile decoding and building against the reference decoder (@mapbox/vector-tile), on the
# same machine, on every San Francisco tile; then the 25-tile window with two workers. Prints
# the figures and the ratios against the goals:
#   decode at least 5x faster than the reference's decode, per tile;
#   decode + full mesh build no slower than the reference's decode alone, per tile;
#   the 25-tile window ready in at most 40 ms with 2 workers.
# A shared machine's load comes and goes, so both sides run in turns, ROUNDS times (default
# 5): each round times ours (the median of 3 repetitions) and then the reference (the median of
# 15 batches), and a tile's ratio is the median of its rounds' ratios. CPU=N pins both to one
# core.
# Needs a release build: cmake --preset release -B build/rel && cmake --build build/rel
#   BIN_DIR=build/rel/bin CPU=3 bash bench/tile_compare.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${BIN_DIR:-build/bin}"
rounds="${ROUNDS:-5}"
[[ -x "$bin/tile_decode_bench" ]] || { echo "no $bin/tile_decode_bench: build the release preset first"; exit 1; }
pin=()
[[ -n "${CPU:-}" ]] && pin=(taskset -c "$CPU")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((r = 0; r < rounds; r++)); do
    "${pin[@]}" "$bin/tile_decode_bench" --benchmark_filter='BM_TileDecode' \
        --benchmark_format=json --benchmark_repetitions=3 --benchmark_min_time=0.2 \
        --benchmark_report_aggregates_only=true >"$work/ours.$r"
    "${pin[@]}" node bench/node/decode_bench.js >"$work/theirs.$r"
done
"${pin[@]}" "$bin/tile_decode_bench" --benchmark_filter='BM_TileWindow' --benchmark_format=json \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$work/window"

python3 - "$work" "$rounds" <<'PY'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])

def us(b):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

def medians(path):
    decode, build, window = {}, {}, None
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"]
        if name.startswith("BM_TileDecodeAndBuild/"):
            build[b["label"]] = us(b)
        elif name.startswith("BM_TileDecode/"):
            decode[b["label"]] = us(b)
        elif name.startswith("BM_TileWindow25TwoWorkers"):
            window = us(b) / 1000.0
    return decode, build, window

runs = []
for r in range(rounds):
    decode, build, _ = medians(f"{work}/ours.{r}")
    theirs = {}
    for line in open(f"{work}/theirs.{r}"):
        row = json.loads(line)
        theirs[row["tile"]] = row["decode_us"]
    runs.append((decode, build, theirs))
window = medians(f"{work}/window")[2]

med = statistics.median
print(f"{rounds} rounds; times are medians over the rounds, ratios medians of the rounds' ratios")
print(f"{'tile':15} {'reference':>10} {'decode':>8} {'ratio':>6} {'dec+build':>10} {'ratio':>6}")
worst_decode, worst_build = float("inf"), float("inf")
for tile in sorted(runs[0][2]):
    ref = med(t[tile] for _, _, t in runs)
    d = med(dec[tile] for dec, _, _ in runs)
    db = med(b[tile] for _, b, _ in runs)
    decode_ratio = med(t[tile] / dec[tile] for dec, _, t in runs)
    build_ratio = med(t[tile] / b[tile] for _, b, t in runs)
    worst_decode = min(worst_decode, decode_ratio)
    worst_build = min(worst_build, build_ratio)
    print(f"{tile:15} {ref:8.0f}us {d:6.0f}us {decode_ratio:5.1f}x {db:8.0f}us {build_ratio:5.2f}x")
print(f"25-tile window, 2 workers: {window:.1f} ms")
print()
goals = [("decode >= 5x the reference's speed on every tile", worst_decode >= 5.0,
          f"worst {worst_decode:.1f}x"),
         ("decode + build no slower than the reference's decode", worst_build >= 1.0,
          f"worst {worst_build:.2f}x"),
         ("25-tile window <= 40 ms", window <= 40.0, f"{window:.1f} ms")]
for goal, met, figure in goals:
    print(f"{'met    ' if met else 'MISSED '} {goal} ({figure})")
PY

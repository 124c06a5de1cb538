#!/usr/bin/env bash
# Our tile decoding and building against the reference decoder (@mapbox/vector-tile), in one
# run on the same machine, on every San Francisco tile; then the 25-tile window with two
# workers. Prints the figures and the ratios against the goals:
#   decode at least 5x faster than the reference's decode, per tile;
#   decode + full mesh build no slower than the reference's decode alone, per tile;
#   the 25-tile window ready in at most 60 ms with 2 workers.
# Needs a release build: cmake --preset release -B build/h-map-rel && cmake --build build/h-map-rel
#   BIN_DIR=build/h-map-rel/bin bash bench/tile_compare.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${BIN_DIR:-build/bin}"
[[ -x "$bin/tile_decode_bench" ]] || { echo "no $bin/tile_decode_bench: build the release preset first"; exit 1; }

ours=$(mktemp)
theirs=$(mktemp)
trap 'rm -f "$ours" "$theirs"' EXIT
"$bin/tile_decode_bench" --benchmark_format=json --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true >"$ours"
node bench/node/decode_bench.js >"$theirs"

python3 - "$ours" "$theirs" <<'PY'
import json, sys
ours = json.load(open(sys.argv[1]))
theirs = {}
for line in open(sys.argv[2]):
    row = json.loads(line)
    theirs[row["tile"]] = row["decode_us"]

def us(b):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

decode, build, window = {}, {}, None
for b in ours["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]
    if name.startswith("BM_TileDecodeAndBuild/"):
        build[b["label"]] = us(b)
    elif name.startswith("BM_TileDecode/"):
        decode[b["label"]] = us(b)
    elif name.startswith("BM_TileWindow25TwoWorkers"):
        window = us(b) / 1000.0

print(f"{'tile':15} {'reference':>10} {'decode':>8} {'ratio':>6} {'dec+build':>10} {'ratio':>6}")
worst_decode, worst_build = float("inf"), float("inf")
for tile in sorted(theirs):
    ref, d, db = theirs[tile], decode[tile], build[tile]
    worst_decode = min(worst_decode, ref / d)
    worst_build = min(worst_build, ref / db)
    print(f"{tile:15} {ref:8.0f}us {d:6.0f}us {ref / d:5.1f}x {db:8.0f}us {ref / db:5.2f}x")
print(f"25-tile window, 2 workers: {window:.1f} ms")
print()
goals = [("decode >= 5x the reference's speed on every tile", worst_decode >= 5.0,
          f"worst {worst_decode:.1f}x"),
         ("decode + build no slower than the reference's decode", worst_build >= 1.0,
          f"worst {worst_build:.2f}x"),
         ("25-tile window <= 60 ms", window <= 60.0, f"{window:.1f} ms")]
for goal, met, figure in goals:
    print(f"{'met    ' if met else 'MISSED '} {goal} ({figure})")
PY

#!/usr/bin/env bash
# dinoroam-tile against the reference decoder: for every San Francisco tile the per-layer
# counts must match what @mapbox/vector-tile reads from the same file, and every fixture the
# suite marks fatal must end in an error message and exit code 1, never a crash.
set -uo pipefail
cd "$(dirname "$0")/../.."
source tests/apps/app_script.bash
tool="$bin_dir/dinoroam-tile"
sf=node_modules/@mapbox/mvt-fixtures/real-world/sanfrancisco
fixtures=node_modules/@mapbox/mvt-fixtures/fixtures
passed=0
failed=0
miss() { echo "FAIL: $*"; failed=$((failed + 1)); }  # counts the failed check and goes on

for file in "$sf"/*.mvt; do
    IFS=- read -r z x y <<<"$(basename "$file" .mvt)"
    ours=$("$tool" stats "$sf/{z}-{x}-{y}.mvt" "$z/$x/$y") || { miss "$file: tool failed"; continue; }
    theirs=$(node bench/node/reference_stats.mjs "$file") || { miss "$file: reference failed"; continue; }
    if python3 - "$ours" "$theirs" <<'PY'
import json, sys
ours, theirs = (json.loads(a) for a in sys.argv[1:3])
if ours["layers"] != theirs["layers"]:
    for name in sorted(set(ours["layers"]) | set(theirs["layers"])):
        a, b = ours["layers"].get(name), theirs["layers"].get(name)
        if a != b:
            print(f"  layer {name}: ours {a} reference {b}")
    sys.exit(1)
assert ours["mesh"]["triangles"] > 0 and ours["decode_ms"] >= 0 and ours["build_ms"] >= 0
PY
    then passed=$((passed + 1)); else miss "$file: counts differ from the reference"; fi
done

for info in "$fixtures"/*/info.json; do
    dir=$(dirname "$info")
    grep -q '"error": "fatal"' "$info" || continue
    err=$("$tool" stats "$dir/tile.mvt" 0/0/0 2>&1 >/dev/null)
    rc=$?
    if [[ $rc -eq 1 && "$err" == *"dinoroam-tile: "* && "$err" != *Sanitizer* ]]; then
        passed=$((passed + 1))
    else
        miss "fixture $(basename "$dir"): exit $rc, stderr: $err"
    fi
done

"$tool" stats "$sf/{z}-{x}-{y}.mvt" 15/1/1 >/dev/null 2>&1
if [[ $? -eq 1 ]]; then passed=$((passed + 1)); else miss "a missing tile must exit 1"; fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]

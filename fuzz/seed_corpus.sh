#!/usr/bin/env bash
# Gathers the seed inputs of every fuzz target into OUT/<target>/: our own seeds (fuzz/seeds),
# the test fixtures by kind, and the vector tile fixture suite with the real-world tiles it
# ships (node_modules/@mapbox/mvt-fixtures, installed by the set-up). Prints how many seeds
# each target got; a target left without any is an error.
#   bash fuzz/seed_corpus.sh OUT
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:?usage: seed_corpus.sh OUT}"
mvt=node_modules/@mapbox/mvt-fixtures
targets=(mvt_decoder gzip gpx nmea settings script promo_descriptor)

rm -rf "$out"
for t in "${targets[@]}"; do mkdir -p "$out/$t"; done

# Copies files into a target's seeds; names keep their folder so equal base names don't clash.
add() {
    local target=$1
    shift
    local file
    for file in "$@"; do
        [[ -f "$file" ]] || continue
        cp "$file" "$out/$target/$(tr '/' '_' <<<"${file#./}")"
    done
}

shopt -s nullglob globstar
for t in gpx nmea settings script promo_descriptor; do add "$t" fuzz/seeds/"$t"/*; done
add gpx tests/fixtures/**/*.gpx
add nmea tests/fixtures/**/*.nmea
add settings tests/fixtures/**/settings*.json
add script tests/fixtures/**/scripts/*.txt tests/fixtures/**/*.script
add mvt_decoder tests/fixtures/**/*.mvt tests/fixtures/**/*.pbf tests/fixtures/**/*.mvt.gz
add gzip tests/fixtures/**/*.gz

if [[ -d "$mvt" ]]; then
    add mvt_decoder "$mvt"/fixtures/*/tile.mvt "$mvt"/real-world/sanfrancisco/*.mvt \
        "$mvt"/real-world/compressed/*.mvt.gz
    add gzip "$mvt"/real-world/compressed/*.mvt.gz
    # Small streams mutate fast: a few fixture tiles, gzipped here.
    python3 - "$out/gzip" "$mvt"/fixtures/00{1,2,3}/tile.mvt <<'PY'
import gzip, os, sys
for path in sys.argv[2:]:
    name = path.split(os.sep)[-2] + ".mvt.gz"
    with open(path, "rb") as f, open(os.path.join(sys.argv[1], name), "wb") as g:
        g.write(gzip.compress(f.read(), mtime=0))
PY
else
    echo "seed_corpus: no $mvt (run scripts/setup.sh): tile targets get only the test fixtures" >&2
fi

empty=0
for t in "${targets[@]}"; do
    n=$(find "$out/$t" -type f | wc -l)
    echo "seed_corpus: $t: $n seeds"
    ((n > 0)) || empty=1
done
((empty == 0)) || { echo "seed_corpus: a target has no seeds" >&2; exit 1; }

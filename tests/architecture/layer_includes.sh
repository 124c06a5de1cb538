#!/usr/bin/env bash
# The layers keep to their dependency rule: each folder of src/ includes only the layers below it
# and the libraries it may know. Prints every include that breaks the rule and fails on any.
# Usage: layer_includes.sh [source root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
broken=0

# forbid LAYER REGEX WHY: no include in src/LAYER whose target starts with REGEX.
forbid() {
    local layer=$1 targets=$2 why=$3 hits
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($targets)" \
        "$root/src/$layer" --include='*.h' --include='*.hpp' --include='*.cpp' || true)
    if [[ -n $hits ]]; then
        echo "src/$layer $why:"
        echo "$hits" | sed "s|^$root/|  |"
        broken=1
    fi
}

window='SDL|GL/|GLES|epoxy/|imgui'  # window, OpenGL and ImGui headers: the client's alone
forbid engine "(map|platform|game|client)/|$window|curl/|gps\.h|nlohmann/|protozero/|zlib\.h" \
    "depends on nothing of ours and no window, network or device library"
forbid map "(platform|game|client)/|$window|gps\.h|nlohmann/" "knows only the engine"
forbid platform "(game|client)/|$window" "knows only the engine and the map"
# The platform's implementations are picked by the apps and the client, never by the game.
implementations='platform/(ads/test_network/|location/(fake|gpsd|track|reachability)/|web/curl)'
forbid game "client/|$implementations|$window|curl/|gps\.h|sqlite3\.h" \
    "knows the engine, the map and the platform's interfaces, and no window, network, gpsd or sqlite header"

if ((broken)); then
    echo "layer_includes: the includes above break the layers' dependency rule"
    exit 1
fi
echo "layer_includes: every layer keeps to its dependencies"

#!/usr/bin/env bash
# The soak in short: five minutes of a random play session (walking, dinosaur taps and throws,
# supply points, shop, lures, boots, panels) with the game's invariants checked after every
# frame, judged as `make soak` judges its two hours. The sanitised build's allocator keeps freed
# memory in quarantine, so the memory bounds are wide here; the release soak holds them tight.
set -euo pipefail
: "${DINOROAM_BIN_DIR:?DINOROAM_BIN_DIR names the folder of the built binaries}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC
BIN_DIR="$DINOROAM_BIN_DIR" SOAK_OUT="$work/soak" SOAK_MINUTES="${SOAK_SHORT_MINUTES:-5}" \
    SOAK_SEED=6 SOAK_SETTLE=10 SOAK_MAX_RSS_MB=4096 SOAK_MAX_GROWTH_MB=1024 \
    bash scripts/soak.sh

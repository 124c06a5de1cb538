# Sourced first by the whole-program tests (and the window benchmark); sourcing it sets
#   app_dir  this folder (client_png.py, client_xvfb.bash)
#   bin_dir  the folder of the built binaries: DINOROAM_BIN_DIR, which must be set, unless the
#            sourcing script chose the folder itself
#   bin      the game in it
#   work     a fresh work folder; the EXIT trap stops the window's Xvfb, calls the script's own
#            `on_exit` when it defines one, and removes the folder
# and gives these functions:
#   fail MESSAGE...          prints "FAIL: MESSAGE" to stderr and ends the script with 1
#   start_window             the private Xvfb for a windowed run, with leak checks off and a
#                            dummy sound device; $fixed_map then names a settings file that
#                            builds the window's tiles in a fixed order and draws without
#                            smoothing, so a seed gives the same dinosaurs as headless and the
#                            same picture however busy the machine is (left to itself, the
#                            window drops its smoothing when frames run long)
#   run_game ARGS...         runs the game; sets $out (stdout and stderr) and $rc (its exit code)
#   run_game_ok WHAT ARGS... the same, failing "WHAT exited with RC: OUT" unless it exits 0
#   run_script NAME ARGS...  runs the game headless on $work/NAME.txt, its events into
#                            $work/NAME.jsonl and its output into $work/NAME.out; fails with the
#                            end of that output unless it exits 0
#   check_events MESSAGE FILE [ARG...] <<'PY'
#                            runs the Python check on stdin (sys.argv[1:] = FILE ARG...) after a
#                            start that imports json and sys and gives `events` (FILE's lines, one
#                            JSON object each), `logs` (the log events' messages), `at(kind,
#                            **fields)` (the events of that kind with those fields) and
#                            `read_events(path)`; fails with MESSAGE when the check does
#   check_pictures MESSAGE <<'PY'
#                            the same for a check of screenshots: json and sys imported,
#                            client_png's `read_png` at hand and `work` naming the work folder
#   png ARGS...              client_png.py's answer (stats, diff, region), one JSON object
#   field JSON KEY           one field of such an answer
#   at_least A B             whether the number A is at least B
#   check_screenshot NAME FILE
#                            fails unless FILE is a screenshot of the 480 x 800 window with 40
#                            colours or more; sets $shot_stats to its stats
#   keep_pictures FILE...    copies the pictures into DINOROAM_SCREENSHOTS when that is set
#   write_store ROWS         a player's store in $work/data holding ROWS, the SQL values of
#                            its preferences: "('DinosaurId4', 0, 1), ('CatchTime4', 2, '3/7/2024')"
app_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin_dir="${bin_dir:-${DINOROAM_BIN_DIR:?DINOROAM_BIN_DIR names the folder of the built binaries}}"
bin="$bin_dir/dinoroam"
source "$app_dir/client_xvfb.bash"
work=$(mktemp -d)

leave_work() {
    stop_xvfb
    if declare -F on_exit >/dev/null; then on_exit || true; fi
    rm -rf "$work"
}
trap leave_work EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_window() {
    # The system's GL driver and D-Bus keep memory until exit; leak checks belong to other tests.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    export SDL_AUDIODRIVER=dummy # a device that accepts sound, so the mixer runs too
    fixed_map="$work/fixed-map.json"
    echo '{"window_tile_workers": 0, "window_smoothing": "none"}' >"$fixed_map"
    start_xvfb
}

run_game() {
    set +e
    out=$("$bin" "$@" 2>&1)
    rc=$?
    set -e
}

run_game_ok() {
    local what=$1
    shift
    run_game "$@"
    [[ $rc == 0 ]] || fail "$what exited with $rc: $out"
}

run_script() {
    local name=$1
    shift
    "$bin" --headless --script "$work/$name.txt" --events "$work/$name.jsonl" "$@" \
        >"$work/$name.out" 2>&1 || fail "the $name run failed: $(tail -5 "$work/$name.out")"
}

events_start='import json, sys
def read_events(path):
    return [json.loads(line) for line in open(path, encoding="utf-8")]
events = read_events(sys.argv[1])
logs = [e["msg"] for e in events if e["kind"] == "log"]
def at(kind, **fields):
    return [e for e in events
            if e["kind"] == kind and all(e.get(k) == v for k, v in fields.items())]'

pictures_start='import json, sys
sys.path.insert(0, sys.argv[1])
from client_png import read_png
work = sys.argv[2]'

# python_check START MESSAGE ARG...: the check on stdin behind START, run with ARG...
python_check() {
    local start=$1 message=$2
    shift 2
    { printf '%s\n' "$start"; cat; } | python3 - "$@" || fail "$message"
}

check_events() {
    local message=$1
    shift
    python_check "$events_start" "$message" "$@"
}

check_pictures() {
    python_check "$pictures_start" "$1" "$app_dir" "$work"
}

png() { python3 "$app_dir/client_png.py" "$@"; }
field() { python3 -c "import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])" "$1" "$2"; }
at_least() {
    python3 -c "import sys; sys.exit(not float(sys.argv[1]) >= float(sys.argv[2]))" "$1" "$2"
}

check_screenshot() {
    [[ -s "$2" ]] || fail "no screenshot $1: ${out:-}"
    shot_stats=$(png stats "$2")
    [[ $(field "$shot_stats" width) == 480 && $(field "$shot_stats" height) == 800 ]] ||
        fail "$1 is not 480 x 800: $shot_stats"
    at_least "$(field "$shot_stats" colors)" 40 || fail "$1 has too few colours: $shot_stats"
}

keep_pictures() {
    [[ -z "${DINOROAM_SCREENSHOTS:-}" ]] || cp "$@" "$DINOROAM_SCREENSHOTS"/
}

write_store() {
    mkdir -p "$work/data"
    python3 - "$work/data/preferences.sqlite3" "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("""
CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL,
  type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), value) WITHOUT ROWID;
PRAGMA application_id = 1146244941;
PRAGMA user_version = 1;
INSERT INTO preferences VALUES """ + sys.argv[2] + ";")
db.commit()
PY
}

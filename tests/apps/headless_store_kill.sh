#!/usr/bin/env bash
# The game killed (SIGKILL) mid-play keeps its store: a script buys in the shop and flips the
# music and sound switches; after a random number of reported preferences writes the game is
# killed, and the store must pass SQLite's integrity check and hold every write the game
# reported (all but the one write whose report the kill may have cut off). Each trial plays on
# the store the previous kill left, with the coins topped up. DINOROAM_GAME_KILLS trials (4).
set -euo pipefail
bin="${DINOROAM_BIN_DIR:?DINOROAM_BIN_DIR names the folder of the built binaries}/dinoroam"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    printf 'scene MapScene\nwait 1.5\npress UIMapController.CloseWarningPanel\n'
    printf 'press UIMapController.ShowShop\nwait 0.1\n'
    for _ in $(seq 400); do
        printf 'press UIShopPanelController.Buy10CatchBall\npress UIShopPanelController.buyItem\n'
        printf 'press UIMapController.MusciSet\npress UIMapController.SoundSet\nwait 0.02\n'
    done
} >"$work/spend.txt"

python3 - "$bin" "$work" "${DINOROAM_GAME_KILLS:-4}" <<'PY'
import json, os, random, sqlite3, subprocess, sys, threading

bin_path, work, trials = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = os.path.join(work, "data")
store = os.path.join(data, "preferences.sqlite3")
fifo = os.path.join(work, "events.fifo")
os.mkfifo(fifo)
draw = random.Random(14)

def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)

def top_up_coins():
    db = sqlite3.connect(store)
    db.execute("INSERT INTO preferences (key, type, value) VALUES ('User_coin', 0, 1000) "
               "ON CONFLICT (key) DO UPDATE SET type = 0, value = 1000")
    db.commit()
    db.close()

reported_total = lost_total = 0
for trial in range(trials):
    if os.path.exists(store):
        top_up_coins()
    # Held open for reading and writing, the pipe never blocks us on a game that failed to
    # start; a watcher says when the game ends by itself.
    events = os.open(fifo, os.O_RDWR)
    log = open(os.path.join(work, f"run{trial}.out"), "w")
    game = subprocess.Popen([bin_path, "--headless", "--seed", str(trial + 1), "--data-dir", data,
                             "--script", os.path.join(work, "spend.txt"), "--events", fifo,
                             "--clock", "2024-05-02T10:00"], stdout=log, stderr=subprocess.STDOUT)
    killed = threading.Event()
    def watch():
        game.wait()
        if not killed.is_set():
            os.write(events, b'{"kind": "ended"}\n')
    threading.Thread(target=watch, daemon=True).start()

    logged = {}  # key -> ("value", v) or ("deleted",)
    reported = 0
    def take(line):
        global reported
        try:
            event = json.loads(line)
        except ValueError:
            return  # a line the kill cut short
        if event.get("kind") == "ended":
            fail(f"trial {trial}: the game ended before the kill: "
                 + open(os.path.join(work, f"run{trial}.out")).read()[-500:])
        if event.get("kind") != "prefs":
            return
        reported += 1
        if event.get("all_keys"):
            logged.clear()
            logged["*"] = ("deleted",)
        elif event.get("deleted"):
            logged[event["key"]] = ("deleted",)
        else:
            logged[event["key"]] = ("value", event["value"])

    wanted = draw.randint(1, 120)
    pending = b""
    with os.fdopen(os.dup(events), "rb", buffering=0) as reader:
        while reported < wanted:
            pending += reader.read(65536)
            *lines, pending = pending.split(b"\n")
            for line in lines:
                take(line)
    killed.set()
    game.kill()
    game.wait()
    if game.returncode != -9:
        fail(f"trial {trial}: the game was not killed (exit {game.returncode})")
    # The game is gone: whatever it wrote waits in the pipe.
    os.set_blocking(events, False)
    while True:
        try:
            chunk = os.read(events, 65536)
        except BlockingIOError:
            break
        pending += chunk
    *lines, pending = pending.split(b"\n")
    for line in lines:
        take(line)
    os.close(events)

    db = sqlite3.connect(store)
    integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
    rows = {key: (kind, value) for key, kind, value in
            db.execute("SELECT key, type, value FROM preferences")}
    db.close()
    if integrity != "ok":
        fail(f"trial {trial}: the integrity check says {integrity}")
    differing = []
    for key, entry in logged.items():
        if key == "*":
            continue
        stored = rows.get(key)
        if entry[0] == "deleted":
            same = stored is None
        elif stored is None:
            same = False
        elif stored[0] == 1:
            same = abs(stored[1] - float(entry[1])) <= 1e-6 * max(1.0, abs(stored[1]))
        else:
            same = stored[1] == entry[1]
        if not same:
            differing.append((key, entry, stored))
    # The kill may fall between a commit and its report: one key may be newer than its report.
    lost = max(0, len(differing) - 1)
    reported_total += reported
    lost_total += lost
    if lost:
        fail(f"trial {trial}: the store lost reported writes: {differing}")
    aside = [name for name in os.listdir(data) if ".corrupt-" in name]
    if aside:
        fail(f"trial {trial}: the store was moved aside: {aside}")
print(f"game kill trials: {trials}, reported preferences writes: {reported_total}, lost: {lost_total}")
PY

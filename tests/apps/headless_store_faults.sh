#!/usr/bin/env bash
# The game's store under faults, in headless runs of a script that buys in the shop and flips
# the music and sound switches:
# - killed (SIGKILL) after a random number of reported preferences writes, the store passes
#   SQLite's integrity check and holds every write the game reported (all but the one write
#   whose report the kill may have cut off); each trial plays on the store the previous kill
#   left, with the coins topped up. DINOROAM_GAME_KILLS trials (4).
# - while another program holds the store's write lock the game plays on with its own values;
#   once the lock goes, the game commits the kept changes between frames, before the run ends.
# - a store the player cannot write (another owner; as root the game runs as nobody) opens
#   read-only: the game shows and spends the stored coins, and the file stays byte for byte.
set -euo pipefail
source "$(dirname "$0")/app_script.bash"

spend_script() {  # ROUNDS [SECONDS of play after them]
    printf 'scene MapScene\nwait 1.5\npress UIMapController.CloseWarningPanel\n'
    printf 'press UIMapController.ShowShop\nwait 0.1\n'
    for _ in $(seq "$1"); do
        printf 'press UIShopPanelController.Buy10CatchBall\npress UIShopPanelController.buyItem\n'
        printf 'press UIMapController.MusciSet\npress UIMapController.SoundSet\nwait 0.02\n'
    done
    printf 'wait %s\n' "${2:-0.1}"
}
spend_script 400 >"$work/spend.txt"
# Ten seconds of play after the writes: the lock goes long before the end, and the store's
# retries (at most two seconds of game time apart) commit what it kept.
spend_script 60 10 >"$work/short.txt"
spend_script 1 >"$work/once.txt"

python3 - "$bin" "$work" "${DINOROAM_GAME_KILLS:-4}" <<'PY'
import hashlib, json, os, random, sqlite3, subprocess, sys, threading

bin_path, work, trials = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = os.path.join(work, "data")
store = os.path.join(data, "preferences.sqlite3")
fifo = os.path.join(work, "events.fifo")
os.mkfifo(fifo)
os.chmod(fifo, 0o666)  # a game run as another user writes to it too

def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)

class Game:
    """One headless run whose events come through a pipe, read as they are written."""

    def __init__(self, name, script, seed, runner=()):
        self.name = name
        # Held open for reading and writing, the pipe never blocks us on a game that failed to
        # start; a watcher says when the game ends.
        self.pipe = os.open(fifo, os.O_RDWR)
        self.out = os.path.join(work, name + ".out")
        self.process = subprocess.Popen(
            [*runner, bin_path, "--headless", "--seed", str(seed), "--data-dir", data, "--script",
             os.path.join(work, script), "--events", fifo, "--clock", "2024-05-02T10:00"],
            stdout=open(self.out, "w"), stderr=subprocess.STDOUT)
        self.killed = threading.Event()
        self.ended = False
        self.pending = b""
        self.prefs = {}  # key -> the last reported value, or None when deleted
        self.reported = 0
        self.logs = []
        self.labels = {}
        threading.Thread(target=self._watch, daemon=True).start()

    def _watch(self):
        self.process.wait()
        if not self.killed.is_set():
            os.write(self.pipe, b'\n{"kind": "ended"}\n')

    def _take(self, line):
        try:
            event = json.loads(line)
        except ValueError:
            return  # a line the kill cut short, or the break before the watcher's line
        kind = event.get("kind")
        if kind == "ended":
            self.ended = True
        elif kind == "log":
            self.logs.append(event["msg"])
        elif kind == "label":
            self.labels[event["name"]] = event["text"]
        elif kind == "prefs":
            self.reported += 1
            if event.get("all_keys"):
                self.prefs = {}
            else:
                self.prefs[event["key"]] = None if event.get("deleted") else event["value"]

    def _feed(self, chunk):
        self.pending += chunk
        *lines, self.pending = self.pending.split(b"\n")
        for line in lines:
            self._take(line)

    def read_until(self, done):
        """Reads events until done() holds or the game ends; whether done() held."""
        while not done() and not self.ended:
            self._feed(os.read(self.pipe, 65536))
        return done()

    def kill(self):
        self.killed.set()
        self.process.kill()
        self.process.wait()
        if self.process.returncode != -9:
            fail(f"{self.name}: the game was not killed (exit {self.process.returncode})")
        # The game is gone: whatever it wrote waits in the pipe.
        os.set_blocking(self.pipe, False)
        try:
            while chunk := os.read(self.pipe, 65536):
                self._feed(chunk)
        except BlockingIOError:
            pass
        os.close(self.pipe)

    def finish(self):
        self.read_until(lambda: False)
        os.close(self.pipe)
        if self.process.returncode != 0:
            fail(f"{self.name}: the game failed: " + open(self.out).read()[-800:])

def stored():
    db = sqlite3.connect(store)
    integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
    rows = {key: value for key, value in db.execute("SELECT key, value FROM preferences")}
    db.close()
    if integrity != "ok":
        fail(f"the integrity check says {integrity}")
    return rows

def differing(game, rows):
    """The keys whose stored value is not the last one the game reported."""
    def same(key, value):
        if value is None or key not in rows:
            return value is None and key not in rows
        if isinstance(value, float):
            return abs(rows[key] - value) <= 1e-6 * max(1.0, abs(value))
        return rows[key] == value
    return [(key, value, rows.get(key)) for key, value in game.prefs.items() if not same(key, value)]

def set_coins(amount):
    db = sqlite3.connect(store)
    db.execute("INSERT INTO preferences (key, type, value) VALUES ('User_coin', 0, ?) "
               "ON CONFLICT (key) DO UPDATE SET type = 0, value = excluded.value", (amount,))
    db.commit()
    db.close()

def check_not_moved_aside(name):
    aside = [entry for entry in os.listdir(data) if ".corrupt-" in entry]
    if aside:
        fail(f"{name}: the store was moved aside: {aside}")

# Kills at random moments.
draw = random.Random(14)
reported = lost = 0
for trial in range(trials):
    if os.path.exists(store):
        set_coins(1000)
    game = Game(f"kill{trial}", "spend.txt", trial + 1)
    wanted = draw.randint(1, 120)
    if not game.read_until(lambda: game.reported >= wanted):
        fail(f"kill{trial}: the game ended before the kill: " + open(game.out).read()[-800:])
    game.kill()
    # The kill may fall between a commit and its report: one key may be newer than its report.
    off = differing(game, stored())
    if len(off) > 1:
        fail(f"kill{trial}: the store lost reported writes: {off}")
    check_not_moved_aside(f"kill{trial}")
    reported += game.reported
    lost += max(0, len(off) - 1)
print(f"game kill trials: {trials}, reported preferences writes: {reported}, lost: {lost}")

# Another program holds the write lock while the game spends.
set_coins(1000)
holder = sqlite3.connect(store, isolation_level=None)
holder.execute("BEGIN IMMEDIATE")
game = Game("locked", "short.txt", 99)
if not game.read_until(lambda: game.reported >= 20):
    fail("locked: the game made fewer than 20 writes: " + open(game.out).read()[-800:])
if game.prefs.get("User_coin", 1000) >= 1000:
    fail(f"locked: the game did not spend: {game.prefs}")
if stored().get("User_coin") != 1000:
    fail("locked: a write got past the lock")
holder.execute("ROLLBACK")
holder.close()
game.finish()
if not any("another program holds the store's write lock" in line for line in game.logs):
    fail("locked: no log line says the lock kept the writes")
saved = [i for i, line in enumerate(game.logs) if "changes kept in memory" in line]
finished = [i for i, line in enumerate(game.logs) if line.startswith("Run finished")]
if not saved or not finished or saved[0] > finished[0]:
    fail(f"locked: the kept changes were not committed while the game ran: {game.logs[-5:]}")
off = differing(game, stored())
if off:
    fail(f"locked: the store does not hold what the game wrote: {off}")
check_not_moved_aside("locked")

# A store of another owner (or, run as that owner, one of mode 444).
set_coins(777)
os.chmod(work, 0o755)
os.chmod(data, 0o777)
if os.geteuid() == 0:
    os.chown(store, 0, 0)
    os.chmod(store, 0o644)
    runner = ("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups")
else:
    os.chmod(store, 0o444)
    runner = ()
digest = hashlib.sha256(open(store, "rb").read()).hexdigest()
game = Game("read-only", "once.txt", 5, runner)
game.finish()
if not any("cannot be written" in line for line in game.logs):
    fail(f"read-only: no log line says the store cannot be written: {game.logs[:10]}")
if game.prefs.get("User_coin") != 727 or game.labels.get("CoinNumberLabel") != "727":
    fail(f"read-only: the stored coins were not shown and spent: {game.prefs}")
if hashlib.sha256(open(store, "rb").read()).hexdigest() != digest:
    fail("read-only: the store changed")
check_not_moved_aside("read-only")
PY

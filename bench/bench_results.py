"""The figures of one `make bench` run against their goals: one table on stdout and one JSON object
{NAME: {"value", "unit", "goal", "met"}} in results.json, read from what the benchmark programs
(their JSON results) and the scripts (their printed lines) left in the output folder. A figure
whose program or script did not run (or was skipped) has the value null and is not met.

    python3 bench/bench_results.py build/bench
"""
import json
import re
import sys
from pathlib import Path

out = Path(sys.argv[1] if len(sys.argv) > 1 else "build/bench")


def benchmarks(program):
    try:
        return json.loads((out / f"{program}.json").read_text())["benchmarks"]
    except (OSError, ValueError, KeyError):
        return []


def run(program, name):
    return next((b for b in benchmarks(program) if b.get("name") == name), None)


def ms(b):
    return b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]


def printed(script, pattern):
    try:
        match = re.search(pattern, (out / f"{script}.txt").read_text(), re.MULTILINE)
    except OSError:
        return None
    return float(match.group(1)) if match else None


def counter(program, name, key):
    b = run(program, name)
    return b.get(key) if b else None


figures = []


def figure(name, value, unit, goal, at_least):
    met = value is not None and (value >= goal if at_least else value <= goal)
    figures.append((name, value, unit, (">= " if at_least else "<= ") + f"{goal:g}", met))


figure("tile_decode_vs_js_peer", printed("tile_compare", r"decode >= 5x.*\(worst ([0-9.]+)x\)"),
       "x", 5, True)
figure("tile_decode_build_vs_js_peer_decode",
       printed("tile_compare", r"decode \+ build no slower.*\(worst ([0-9.]+)x\)"), "x", 1, True)
# The comparison script's median of repeated runs, rather than the single run among the others.
figure("tile_window_25_two_workers",
       printed("tile_compare", r"^25-tile window, 2 workers: ([0-9.]+) ms"), "ms", 40, False)
figure("main_thread_peak_frame_tiles_arriving",
       counter("tile_map_bench", "BM_TileMapWindowReadyCold/manual_time", "frame_max_ms"), "ms",
       1.5, False)
figure("window_frame_median_480x800",
       printed("client_frames", r"^walk \(tiles streaming in\).*median +([0-9.]+) ms"), "ms", 33,
       False)
figure("window_frame_max_480x800",
       printed("client_frames", r"^walk \(tiles streaming in\).*max +([0-9.]+) ms"), "ms", 100,
       False)
frame = 1000.0 / 60
figure("game_tick_median_share_of_60hz",
       None if (t := counter("map_screen_bench", "BM_MapScreenTick/iterations:1", "tick_median_ms"))
       is None else 100 * t / frame, "%", 1, False)
figure("game_tick_p99_share_of_60hz",
       None if (t := counter("map_screen_bench", "BM_MapScreenTick/iterations:1", "tick_p99_ms"))
       is None else 100 * t / frame, "%", 5, False)
small, large = run("engine_frame_bench", "BM_Frame/1000"), run("engine_frame_bench", "BM_Frame/10000")
figure("frame_cost_10000_over_1000_objects", ms(large) / ms(small) if small and large else None,
       "x", 10, False)
figure("startup_to_first_built_tile_headless",
       counter("map_screen_bench", "BM_MapScreenTick/iterations:1", "first_tile_ms"), "ms", 100,
       False)
figure("walk_10_min_peak_rss", printed("walk_memory", r"peak resident memory ([0-9.]+) MiB"),
       "MiB", 100, False)
figure("walk_10_min_rss_growth_second_half",
       printed("walk_memory", r"peak resident memory [0-9.]+ MiB \(([-+0-9.]+) MiB"), "MiB", 8,
       False)
figure("preferences_reads_per_second",
       counter("preferences_bench", "BM_PreferencesRead/real_time", "items_per_second"), "/s",
       200000, True)
figure("preferences_committed_writes_per_second",
       counter("preferences_bench", "BM_PreferencesCommittedWrite/real_time", "items_per_second"),
       "/s", 20000, True)

results = {name: {"value": value, "unit": unit, "goal": goal, "met": met}
           for name, value, unit, goal, met in figures}
(out / "results.json").write_text(json.dumps(results, indent=2) + "\n")

print(f"{'figure':40} {'value':>12} {'unit':5} {'goal':>10}  met")
for name, value, unit, goal, met in figures:
    shown = "-" if value is None else (f"{value:,.0f}" if abs(value) >= 1000 else f"{value:.2f}")
    print(f"{name:40} {shown:>12} {unit:5} {goal:>10}  {'yes' if met else 'NO'}")
print(f"{sum(f[4] for f in figures)} of {len(figures)} goals met; {out / 'results.json'}")

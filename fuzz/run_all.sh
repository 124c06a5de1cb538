#!/usr/bin/env bash
# make fuzz: builds the libFuzzer targets (fuzz/targets) with clang in build/fuzz and runs each
# for a bounded time over its corpus, seeded from fuzz/seeds, the test fixtures and the vector
# tile fixture suite (fuzz/seed_corpus.sh). A crash, a sanitizer report, a timeout or a broken
# promise fails the run; the input that did it stays in build/fuzz/crashes/<target>/ and the
# summary says how to replay it. Reproducers kept from earlier runs are replayed first.
#   FUZZ_SECONDS=60            seconds of fuzzing per target
#   FUZZ_TARGETS="gzip gpx"    only these targets
#   FUZZ_CLANG_VERSION=16      the Debian clang to build with (installed when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
version="${FUZZ_CLANG_VERSION:-16}"
build=build/fuzz
all_targets=(mvt_decoder gzip gpx nmea settings script promo_descriptor)
read -r -a targets <<<"${FUZZ_TARGETS:-${all_targets[*]}}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: FUZZ_SECONDS must be a whole number of seconds"; exit 2; }
[[ "$version" =~ ^[0-9]+$ ]] || { echo "fuzz: FUZZ_CLANG_VERSION must be a number such as 16"; exit 2; }
for t in "${targets[@]}"; do
    [[ " ${all_targets[*]} " == *" $t "* ]] || { echo "fuzz: no target '$t' (${all_targets[*]})"; exit 2; }
done

# clang and its fuzzer runtime are needed only here, so the set-up does not install them. The
# code base uses C++20 that clang 14 does not take (lambdas capturing structured bindings);
# Debian's clang 16 takes all of it.
cxx=clang++-$version
cc=clang-$version
packages=("clang-$version" "libclang-rt-$version-dev")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "fuzz: installing Debian packages: ${missing[*]}"
    sudo=""
    if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$build"
probe="$build/probe"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe.cpp" -o "$probe" 2>"$probe.log"; then
    echo "fuzz: $cxx cannot link a libFuzzer program:"
    cat "$probe.log"
    exit 1
fi

# A cache made with another compiler is started afresh rather than half reused.
if [[ -f "$build/CMakeCache.txt" ]] &&
    ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*$cxx\$" "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
echo "fuzz: building ${targets[*]} with $cxx in $build"
if ! { cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" &&
    cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzz}"; } >"$build/build.log" 2>&1; then
    grep -E -A5 'error|FAILED' "$build/build.log" | head -40
    echo "fuzz: the build failed (all of it in $build/build.log)"
    exit 1
fi

bash fuzz/seed_corpus.sh "$build/seeds"
# Tiles are fuzzed up to 32 KiB: the big real-world tiles cost a hundred times more per run
# while teaching little more (the seed smoke test still replays them whole).
declare -A max_len=([mvt_decoder]=32768 [gzip]=32768)
for t in "${!max_len[@]}"; do
    find "$build/seeds/$t" -type f -size +"${max_len[$t]}"c -delete
done
# Stacks with function names and lines in every report.
symbolizer=$(command -v "llvm-symbolizer-$version" || command -v llvm-symbolizer || true)
[[ -n "$symbolizer" ]] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
mkdir -p "$build/logs"
failed=()
summary=()
for t in "${targets[@]}"; do
    program="$build/${t}_fuzz"
    corpus="$build/corpus/$t"
    crashes="$build/crashes/$t"
    log="$build/logs/$t.log"
    mkdir -p "$corpus" "$crashes"
    options=()
    [[ -f "fuzz/dict/$t.dict" ]] && options+=(-dict="fuzz/dict/$t.dict")
    [[ -n "${max_len[$t]:-}" ]] && options+=(-max_len="${max_len[$t]}")

    # Earlier reproducers first: one that passes now joins the corpus as a regression input.
    shopt -s nullglob
    kept=("$crashes"/*)
    shopt -u nullglob
    still=0
    for input in "${kept[@]}"; do
        if "$program" "$input" >"$log" 2>&1; then
            mv "$input" "$corpus/"
            echo "fuzz: $t: $input passes now, moved into the corpus"
        else
            still=1
            echo "fuzz: $t: $input still fails:"
            grep -E -m3 'ERROR: |broken promise|what\(\)|SUMMARY: ' "$log" || tail -3 "$log"
        fi
    done
    if ((still)); then
        failed+=("$t")
        summary+=("$(printf '%-12s FAILED  an earlier reproducer still fails' "$t")")
        continue
    fi

    echo "fuzz: $t for ${seconds}s"
    # The first folder takes the new inputs; the seeds are read but left as they are.
    set +e
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "${options[@]}" "$corpus" "$build/seeds/$t" >"$log" 2>&1
    rc=$?
    set -e
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
    runs=$(sed -nE 's/^stat::number_of_executed_units: ([0-9]+)/\1/p' "$log" | tail -1)
    cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$done_line")
    if ((rc == 0)); then
        summary+=("$(printf '%-12s ok      %10s runs  cov %-6s corpus %s' "$t" "${runs:-?}" \
            "${cov:-?}" "$(find "$corpus" -type f | wc -l)")")
    else
        failed+=("$t")
        artifact=$(sed -nE 's/.*Test unit written to (.*)$/\1/p' "$log" | tail -1)
        summary+=("$(printf '%-12s FAILED  exit %s, reproducer %s' "$t" "$rc" "${artifact:-none}")")
        grep -E 'ERROR: |broken promise|SUMMARY: ' "$log" | head -5 || true
    fi
done

echo
echo "fuzz summary (${seconds}s per target, logs in $build/logs):"
printf '  %s\n' "${summary[@]}"
if ((${#failed[@]})); then
    echo "fuzz: FAILED: ${failed[*]}. Replay a reproducer: $build/<target>_fuzz FILE"
    exit 1
fi
echo "fuzz: every target ran clean"

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (build/fuzz) and runs each on its committed seed
# corpus for a bounded time. Fails on any crash, leak, timeout or sanitizer
# report; the input that caused it is kept in build/fuzz/artifacts/.
# Usage: scripts/fuzz.sh [seconds per fuzzer, default 60]
# The mutations follow a fixed seed, so that a run from the committed seeds
# is repeatable (a shorter run tries a prefix of the same inputs); set
# VELDTONE_FUZZ_SEED to explore other ground.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
seed="${VELDTONE_FUZZ_SEED:-1}"
build_dir="${VELDTONE_FUZZ_BUILD_DIR:-$root/build/fuzz}"

"$root/scripts/install-deps.sh"

export CCACHE_BASEDIR="$root"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g"
if [[ ! -f "$build_dir/build.ninja" ]]; then
    mkdir -p "$build_dir"
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_C_FLAGS_RELEASE="-O2" -DCMAKE_CXX_FLAGS_RELEASE="-O2" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DVELDTONE_BUILD_FUZZERS=ON -DVELDTONE_BUILD_TESTS=OFF -DVELDTONE_BUILD_BENCHMARKS=OFF \
        -DVELDTONE_WERROR=OFF > "$build_dir/configure.log" 2>&1 || { cat "$build_dir/configure.log"; exit 1; }
fi

# fuzzer name -> seed corpus folder below tests/fuzz/corpus
declare -A corpus=( [StateFuzzer]=state [UiSettingsFuzzer]=ui-settings [ScalaScaleFuzzer]=scala-scale [KeyboardMapFuzzer]=keyboard-map [MidiFileFuzzer]=midi )

# Build output is kept in a log and shown only when the build fails.
if ! cmake --build "$build_dir" --parallel "$(nproc)" --target "${!corpus[@]}" > "$build_dir/build.log" 2>&1; then
    tail -n 80 "$build_dir/build.log"
    echo "fuzz: build in $build_dir FAILED"
    exit 1
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
# Undefined behaviour stops the run at the first report that is not one of
# the framework's listed in tests/sanitizers/ubsan.supp.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/sanitizers/ubsan.supp"

mkdir -p "$build_dir/artifacts"
pids=()
for fuzzer in "${!corpus[@]}"; do
    work="$build_dir/corpus/${corpus[$fuzzer]}"
    mkdir -p "$work"
    # New inputs go to the work folder; the committed seeds are only read.
    "$build_dir/$fuzzer" -max_total_time="$seconds" -seed="$seed" -max_len=1048576 -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$fuzzer-" \
        "$work" "$root/tests/fuzz/corpus/${corpus[$fuzzer]}" > "$build_dir/$fuzzer.log" 2>&1 &
    pids+=("$!:$fuzzer")
done

status=0
for entry in "${pids[@]}"; do
    pid="${entry%%:*}" fuzzer="${entry#*:}"
    if wait "$pid"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build_dir/$fuzzer.log" | tail -n 1)
        features=$(sed -n 's/^stat::new_units_added: *//p' "$build_dir/$fuzzer.log" | tail -n 1)
        echo "fuzz: $fuzzer ran ${runs:-?} inputs in ${seconds} s (${features:-0} new corpus entries): no crash, leak or sanitizer report"
    else
        status=1
        tail -n 60 "$build_dir/$fuzzer.log"
        echo "fuzz: $fuzzer FAILED (log: $build_dir/$fuzzer.log, inputs: $build_dir/artifacts/)"
    fi
done
exit "$status"

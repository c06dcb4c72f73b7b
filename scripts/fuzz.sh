#!/usr/bin/env bash
# The libFuzzer targets, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in the same folder as the sanitized test suite
# (build/asan, see scripts/sanitizer-builds.sh). Fails on any crash, leak,
# timeout or sanitizer report; the input that caused it is kept in
# build/asan/fuzz/artifacts/.
#
# Usage: scripts/fuzz.sh [--runs N | --seconds N]
#   First every committed seed (tests/fuzz/corpus/<fuzzer>/) is run once and
#   must pass. Then each fuzzer explores from those seeds:
#   --runs N     (the default, and what CI runs) a fixed number of inputs per
#                fuzzer, from a fixed seed and an empty work folder, so that a
#                commit gives the same result on every machine however fast;
#                without N, each fuzzer's own count below.
#   --seconds N  for exploring by hand: N seconds per fuzzer, its work folder
#                (build/asan/fuzz/corpus/<fuzzer>/) kept from run to run.
# VELDTONE_FUZZ_SEED (default 1) chooses the mutations: set it to explore
# other ground, in either mode.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/sanitizer-builds.sh"
root="$veldtone_root"
build_dir="$veldtone_asan_dir"
seed="${VELDTONE_FUZZ_SEED:-1}"

mode=runs
limit=
case "${1:-}" in
    "") ;;
    --runs) mode=runs; limit="${2:?--runs needs a number}" ;;
    --seconds) mode=seconds; limit="${2:?--seconds needs a number}" ;;
    *) echo "usage: scripts/fuzz.sh [--runs N | --seconds N]" >&2; exit 2 ;;
esac

# fuzzer name -> seed corpus folder below tests/fuzz/corpus
declare -A corpus=( [StateFuzzer]=state [UiSettingsFuzzer]=ui-settings [ScalaScaleFuzzer]=scala-scale [KeyboardMapFuzzer]=keyboard-map [MidiFileFuzzer]=midi )
# fuzzer name -> inputs it tries in the default run: about a minute of one
# core each under the sanitizers, so that the five side by side take a few
# minutes on two cores.
declare -A default_runs=( [StateFuzzer]=20000 [UiSettingsFuzzer]=25000 [ScalaScaleFuzzer]=400000 [KeyboardMapFuzzer]=400000 [MidiFileFuzzer]=300000 )

"$root/scripts/install-deps.sh"
veldtone_configure_asan
veldtone_build "$build_dir" --target "${!corpus[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
# Undefined behaviour stops the run at the first report that is not one of
# the framework's listed in tests/sanitizers/ubsan.supp.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/sanitizers/ubsan.supp"

# The mutations take values the code compared, addresses among them, so the
# same seed tries the same inputs only where the address layout is the same
# from run to run: without address randomisation, where the system lets us.
fixed_layout=(setarch "$(uname -m)" --addr-no-randomize)
if ! "${fixed_layout[@]}" true 2> /dev/null; then
    echo "fuzz: cannot turn off address randomisation here; runs may differ from machine to machine"
    fixed_layout=()
fi

fuzz_dir="$build_dir/fuzz"
mkdir -p "$fuzz_dir/artifacts"
options=(-seed="$seed" -max_len=1048576 -timeout=20 -rss_limit_mb=4096 -reload=0 -print_final_stats=1)

# The committed seeds, each once: files named on the command line are run,
# not fuzzed.
status=0
for fuzzer in "${!corpus[@]}"; do
    seeds=("$root/tests/fuzz/corpus/${corpus[$fuzzer]}"/*)
    if ! "$build_dir/$fuzzer" -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$fuzz_dir/artifacts/$fuzzer-" \
            "${seeds[@]}" > "$fuzz_dir/$fuzzer-seeds.log" 2>&1; then
        status=1
        tail -n 60 "$fuzz_dir/$fuzzer-seeds.log"
        echo "fuzz: $fuzzer FAILED on a committed seed (log: $fuzz_dir/$fuzzer-seeds.log)"
    else
        echo "fuzz: $fuzzer passed its ${#seeds[@]} committed seeds"
    fi
done
if ((status != 0)); then
    exit "$status"
fi

pids=()
for fuzzer in "${!corpus[@]}"; do
    work="$fuzz_dir/corpus/${corpus[$fuzzer]}"
    if [[ $mode == runs ]]; then
        # The same inputs every time: nothing carried over from an earlier run.
        rm -rf "$work"
        bound=(-runs="${limit:-${default_runs[$fuzzer]}}")
    else
        bound=(-max_total_time="$limit")
    fi
    mkdir -p "$work"
    # New inputs go to the work folder; the committed seeds are only read.
    "${fixed_layout[@]}" "$build_dir/$fuzzer" "${options[@]}" "${bound[@]}" -artifact_prefix="$fuzz_dir/artifacts/$fuzzer-" \
        "$work" "$root/tests/fuzz/corpus/${corpus[$fuzzer]}" > "$fuzz_dir/$fuzzer.log" 2>&1 &
    pids+=("$!:$fuzzer")
done

for entry in "${pids[@]}"; do
    pid="${entry%%:*}" fuzzer="${entry#*:}"
    if wait "$pid"; then
        executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$fuzz_dir/$fuzzer.log" | tail -n 1)
        added=$(sed -n 's/^stat::new_units_added: *//p' "$fuzz_dir/$fuzzer.log" | tail -n 1)
        echo "fuzz: $fuzzer ran ${executed:-?} inputs from seed $seed (${added:-0} new corpus entries): no crash, leak or sanitizer report"
    else
        status=1
        tail -n 60 "$fuzz_dir/$fuzzer.log"
        echo "fuzz: $fuzzer FAILED from seed $seed (log: $fuzz_dir/$fuzzer.log, input: $fuzz_dir/artifacts/$fuzzer-*)"
    fi
done
exit "$status"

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
#                commit gives the same result on every machine however fast
#                and from any clone's path (the same inputs tried, the same
#                corpus found; the line "<fuzzer> found cov: .. ft: ..,
#                corpus digest .." lets two logs be compared); without N,
#                each fuzzer's own count below.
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

# The fuzzers run with nothing of the calling shell's environment and with
# relative paths only, from a folder of their own below the build folder
# (build/asan/fuzz/run/<fuzzer>/, where UiSettingsFuzzer keeps its scratch
# file): the environment's variables and the command line's words are copied
# onto the top of the stack, so their lengths (the clone's path, the user's
# HOME or PWD, anything the shell exported) would move every stack address.
# The committed seeds and the suppressions are reached through links in
# build/asan/fuzz/, so each path has the same length wherever the clone is.
sanitizer_env=(
    PATH=/usr/bin:/bin  # (where the sanitizers find llvm-symbolizer)
    # The allocator keeps the memory it frees rather than handing it back to
    # the system every few seconds of the clock: a hand-back changes where
    # later allocations land, at a point that depends on the machine's speed.
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:allocator_release_to_os_interval_ms=-1"
    # Undefined behaviour stops the run at the first report that is not one
    # of the framework's listed in tests/sanitizers/ubsan.supp.
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=../../ubsan.supp"
)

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
ln -sfn "$root/tests/fuzz/corpus" "$fuzz_dir/seeds"
ln -sfn "$root/tests/sanitizers/ubsan.supp" "$fuzz_dir/ubsan.supp"
options=(-seed="$seed" -max_len=1048576 -timeout=20 -rss_limit_mb=4096 -reload=0 -print_final_stats=1)

# run_fuzzer <fuzzer> <libFuzzer arguments>: in build/asan/fuzz/run/<fuzzer>/,
# where the paths are relative (../../corpus/..., ../../seeds/...).
run_fuzzer() {
    local fuzzer="$1"
    shift
    mkdir -p "$fuzz_dir/run/$fuzzer"
    (cd "$fuzz_dir/run/$fuzzer" && exec env -i "${sanitizer_env[@]}" "${fixed_layout[@]}" \
        "../../../$fuzzer" -artifact_prefix="../../artifacts/$fuzzer-" "$@")
}

# committed_seeds <corpus folder name>: sets seeds to its committed seeds as
# paths from a run folder, in the order of their names in the C locale, the
# same on every machine. (A folder given to a fuzzer is listed in the order
# its file system keeps, which differs from machine to machine, and that
# order decides among seeds of one size which the fuzzer runs first.)
committed_seeds() {
    local LC_ALL=C
    local files=("$root/tests/fuzz/corpus/$1"/*)
    seeds=("${files[@]/#"$root/tests/fuzz/corpus/"/../../seeds/}")
}

# The committed seeds, each once: files named on the command line are run,
# not fuzzed.
status=0
for fuzzer in "${!corpus[@]}"; do
    committed_seeds "${corpus[$fuzzer]}"
    if ! run_fuzzer "$fuzzer" -timeout=20 -rss_limit_mb=4096 "${seeds[@]}" \
            > "$fuzz_dir/$fuzzer-seeds.log" 2>&1; then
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
    # New inputs go to the work folder; the committed seeds are only read,
    # named one by one in a fixed order.
    committed_seeds "${corpus[$fuzzer]}"
    run_fuzzer "$fuzzer" "${options[@]}" "${bound[@]}" -seed_inputs="$(IFS=,; echo "${seeds[*]}")" \
        "../../corpus/${corpus[$fuzzer]}" > "$fuzz_dir/$fuzzer.log" 2>&1 &
    pids+=("$!:$fuzzer")
done

for entry in "${pids[@]}"; do
    pid="${entry%%:*}" fuzzer="${entry#*:}"
    log="$fuzz_dir/$fuzzer.log"
    if wait "$pid"; then
        executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        added=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -n 1)
        # What the run found, in a line two logs can be compared by: the
        # final coverage and feature counts and a digest of the work folder's
        # files. In the default mode, the same for a commit wherever it runs.
        counts=$(sed -n 's/^#[0-9]*[[:space:]]*DONE[[:space:]]*\(cov: [0-9]* ft: [0-9]*\).*/\1/p' "$log" | tail -n 1)
        digest=$(cd "$fuzz_dir/corpus/${corpus[$fuzzer]}" && find . -type f -exec sha1sum {} + | sort | sha1sum | cut -c 1-16)
        echo "fuzz: $fuzzer ran ${executed:-?} inputs from seed $seed (${added:-0} new corpus entries): no crash, leak or sanitizer report"
        echo "fuzz: $fuzzer found ${counts:-?}, corpus digest $digest"
    else
        status=1
        tail -n 60 "$log"
        echo "fuzz: $fuzzer FAILED from seed $seed (log: $log, input: $fuzz_dir/artifacts/$fuzzer-*)"
    fi
done
exit "$status"

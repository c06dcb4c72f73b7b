#!/usr/bin/env bash
# The test suite under the sanitizers, each in a clang build dir of its own
# (see scripts/sanitizer-builds.sh):
#   address  build/asan: every test under AddressSanitizer (with leak checks)
#            and UndefinedBehaviorSanitizer, run with ctest. The same build
#            holds the fuzzers (scripts/fuzz.sh), built here too.
#   thread   build/tsan: the test programs in tsan_test_programs below, and
#            nothing else, under ThreadSanitizer.
# Suppressions (framework code only, each with its reason) live in
# tests/sanitizers/. Fails on any report.
# Usage: scripts/sanitize.sh [address|thread|all]   (default: all)
set -euo pipefail

# The test programs (targets) the ThreadSanitizer run builds and runs: one
# name per line. (ThreadingTests: tests/ConcurrencyTest.cpp and
# tests/ProcessorLifecycleTest.cpp, tests/CMakeLists.txt.)
tsan_test_programs=(
    ThreadingTests
    VeldtoneLifecycleHost
)

source "$(dirname "${BASH_SOURCE[0]}")/sanitizer-builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/test-parallel.sh"
root="$veldtone_root"
which="${1:-all}"
supp="$root/tests/sanitizers"

"$root/scripts/install-deps.sh"

run_address() {
    local build_dir="$veldtone_asan_dir"
    veldtone_configure_asan
    veldtone_build "$build_dir"

    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
    # The instrumented plug-in modules leave the sanitizer runtime's symbols
    # to the program that loads them, so the check for undefined symbols
    # belongs to the plain build only. So does the check of the Debian
    # package: it packs the build's files and reads them with dpkg and
    # lintian (a minute and a half of lintian under two cores) and runs
    # nothing of ours but the renderer's --version; what ships is the plain
    # build's package, which the main suite checks.
    (cd "$build_dir" && ctest --output-on-failure --no-label-summary --parallel "$veldtone_test_parallel" --timeout 1200 \
        -E '^(Binaries\.(Vst3|Lv2)HasNoUndefinedSymbols|Packaging\.DebianPackage)$')
}

run_thread() {
    local build_dir="$veldtone_tsan_dir"
    veldtone_configure_tsan
    veldtone_build "$build_dir" --target "${tsan_test_programs[@]}"

    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp"
    # Every test of a program carries the program's name as its label
    # (tests/CMakeLists.txt), so ctest runs exactly the programs built here,
    # each in the environment the suite gives it.
    local labels
    labels="^($(IFS='|'; echo "${tsan_test_programs[*]}"))\$"
    (cd "$build_dir" && ctest --output-on-failure --no-label-summary --parallel "$veldtone_test_parallel" --timeout 1200 \
        --no-tests=error -L "$labels")
}

case "$which" in
    address) run_address ;;
    thread) run_thread ;;
    all) run_thread; run_address ;;
    *) echo "usage: scripts/sanitize.sh [address|thread|all]" >&2; exit 2 ;;
esac

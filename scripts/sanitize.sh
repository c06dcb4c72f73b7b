#!/usr/bin/env bash
# The test suite under the sanitizers, each in a clang build dir of its own:
#   address  build/asan: every test under AddressSanitizer (with leak checks)
#            and UndefinedBehaviorSanitizer, run with ctest;
#   thread   build/tsan: the concurrency test under ThreadSanitizer.
# Suppressions (framework code only, each with its reason) live in
# tests/sanitizers/. Fails on any report.
# Usage: scripts/sanitize.sh [address|thread|all]   (default: all)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
which="${1:-all}"
supp="$root/tests/sanitizers"

"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root"

configure() {
    local build_dir="$1" flags="$2"
    shift 2
    if [[ ! -f "$build_dir/build.ninja" ]]; then
        mkdir -p "$build_dir"
        cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
            -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
            -DCMAKE_C_FLAGS_RELEASE="-O1" -DCMAKE_CXX_FLAGS_RELEASE="-O1" \
            -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
            -DCMAKE_MODULE_LINKER_FLAGS="$flags" \
            -DVELDTONE_BUILD_BENCHMARKS=OFF -DVELDTONE_WERROR=OFF "$@" \
            > "$build_dir/configure.log" 2>&1 || { cat "$build_dir/configure.log"; exit 1; }
    fi
}

# Build output is kept in a log and shown only when the build fails.
build() {
    local build_dir="$1"
    shift
    if ! cmake --build "$build_dir" --parallel "$(nproc)" "$@" > "$build_dir/build.log" 2>&1; then
        tail -n 80 "$build_dir/build.log"
        echo "sanitize: build in $build_dir FAILED"
        exit 1
    fi
}

run_address() {
    local build_dir="${VELDTONE_ASAN_BUILD_DIR:-$root/build/asan}"
    configure "$build_dir" "-fsanitize=address,undefined -fno-omit-frame-pointer -g"
    # Tools run during the build (the LV2 manifest writer, test discovery)
    # are checked by the run below, not while building.
    ASAN_OPTIONS="detect_leaks=0" build "$build_dir"

    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
    # The instrumented plug-in modules leave the sanitizer runtime's symbols
    # to the program that loads them, so the check for undefined symbols
    # belongs to the plain build only.
    (cd "$build_dir" && ctest --output-on-failure --parallel "$(nproc)" --timeout 1200 \
        -E '^Binaries\.(Vst3|Lv2)HasNoUndefinedSymbols$')
}

run_thread() {
    local build_dir="${VELDTONE_TSAN_BUILD_DIR:-$root/build/tsan}"
    configure "$build_dir" "-fsanitize=thread -fno-omit-frame-pointer -g" -DVELDTONE_BUILD_TESTS=ON
    build "$build_dir" --target ConcurrencyTest

    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp"
    "$build_dir/tests/ConcurrencyTest"
}

case "$which" in
    address) run_address ;;
    thread) run_thread ;;
    all) run_thread; run_address ;;
    *) echo "usage: scripts/sanitize.sh [address|thread|all]" >&2; exit 2 ;;
esac

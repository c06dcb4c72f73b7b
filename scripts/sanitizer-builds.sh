# The clang build folders of the sanitizer and fuzzing runs, shared by
# scripts/sanitize.sh and scripts/fuzz.sh (sourced, not run).
#
#   build/asan  AddressSanitizer + UndefinedBehaviorSanitizer: the whole test
#               suite and the fuzzers. The library carries libFuzzer's coverage
#               instrumentation too (-fsanitize=fuzzer-no-link), so one build
#               of it serves both; only the fuzzers link libFuzzer's driver
#               (cmake/fuzz.cmake).
#   build/tsan  ThreadSanitizer: only the test programs its stage runs.
#
# Neither builds the benchmarks or the tools no test runs. Both are Release
# builds (the framework's flags for it compile at -O3; at -O1 the framework
# compiled hardly faster and the suite ran markedly slower) with line tables
# alone for debug information, which is all a sanitizer's report needs and
# takes a quarter less compile time than -g, and link with lld.

veldtone_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$veldtone_root"

veldtone_asan_dir="${VELDTONE_ASAN_BUILD_DIR:-$veldtone_root/build/asan}"
veldtone_tsan_dir="${VELDTONE_TSAN_BUILD_DIR:-$veldtone_root/build/tsan}"

# veldtone_configure <build dir> <compile flags> <link flags> [cmake options]
# Configures when the folder is new or was configured otherwise (by an older
# version of this script); later runs build incrementally.
veldtone_configure() {
    local build_dir="$1" flags="$2" link_flags="$3"
    shift 3
    local options=(-G Ninja -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags"
        -DCMAKE_EXE_LINKER_FLAGS="$link_flags" -DCMAKE_SHARED_LINKER_FLAGS="$link_flags"
        -DCMAKE_MODULE_LINKER_FLAGS="$link_flags"
        -DVELDTONE_BUILD_BENCHMARKS=OFF -DVELDTONE_BUILD_TOOLS=OFF -DVELDTONE_WERROR=OFF "$@")
    local record="$build_dir/veldtone-configured-with"
    if [[ ! -f "$build_dir/build.ninja" || "$(cat "$record" 2> /dev/null)" != "${options[*]}" ]]; then
        mkdir -p "$build_dir"
        rm -f "$record"
        cmake -S "$veldtone_root" -B "$build_dir" "${options[@]}" \
            > "$build_dir/configure.log" 2>&1 || { cat "$build_dir/configure.log"; exit 1; }
        echo "${options[*]}" > "$record"
    fi
}

# The AddressSanitizer build names its files relative to its build folder
# (., ../../engine/...) wherever the clone is: in __FILE__, the sanitizers'
# source locations and the line tables, so a report names
# ././../../engine/X.cpp for the clone's engine/X.cpp. (ccache, with the
# clone as CCACHE_BASEDIR, already passes the sources by relative paths; the
# maps catch the build folder's own path, which the line tables would
# otherwise hold, and anything named absolutely.) A fuzzer describes each
# function it newly reaches from those tables, in strings on its heap, so a
# path as long as the clone's would move its heap from clone to clone, and
# with it the inputs a fixed seed tries (scripts/fuzz.sh); ccache shares
# these compiles between clones, too. The framework's files keep their
# system-wide path.
veldtone_configure_asan() {
    local root_from_build
    root_from_build="$(realpath -m --relative-to="$veldtone_asan_dir" "$veldtone_root")"
    veldtone_configure "$veldtone_asan_dir" \
        "-fsanitize=address,undefined -fno-omit-frame-pointer -gline-tables-only -ffile-prefix-map=$veldtone_asan_dir=. -ffile-prefix-map=$veldtone_root=$root_from_build" \
        "-fsanitize=address,undefined -fuse-ld=lld" \
        -DVELDTONE_BUILD_TESTS=ON -DVELDTONE_BUILD_FUZZERS=ON
}

veldtone_configure_tsan() {
    veldtone_configure "$veldtone_tsan_dir" \
        "-fsanitize=thread -fno-omit-frame-pointer -gline-tables-only" "-fsanitize=thread -fuse-ld=lld" \
        -DVELDTONE_BUILD_TESTS=ON
}

# veldtone_build <build dir> [cmake --build options]
# Build output is kept in a log and shown only when the build fails. Tools
# run during the build (the LV2 manifest writer, test discovery) are checked
# by the runs, not while building.
veldtone_build() {
    local build_dir="$1"
    shift
    # (No display, as in scripts/build.sh.)
    if ! DISPLAY=:65535 ASAN_OPTIONS="detect_leaks=0" cmake --build "$build_dir" --parallel "$(nproc)" "$@" > "$build_dir/build.log" 2>&1; then
        tail -n 80 "$build_dir/build.log"
        echo "build in $build_dir FAILED (log: $build_dir/build.log)"
        exit 1
    fi
}

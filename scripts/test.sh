#!/usr/bin/env bash
# Installs what is missing, builds Release and runs the whole test suite.
# Exits non-zero on any failure. In CI (CI=true) the build leaves out what no
# test runs: the benchmarks and the tools the tests do not use.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
options=()
if [[ "${CI:-}" == true ]]; then
    options=(-DVELDTONE_BUILD_BENCHMARKS=OFF -DVELDTONE_BUILD_TOOLS=OFF)
fi
"$root/scripts/build.sh" Release "${options[@]}"

source "$root/scripts/test-parallel.sh"
cd "$root/build/release"
ctest --output-on-failure --no-label-summary --parallel "$veldtone_test_parallel" --timeout 600

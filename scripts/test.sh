#!/usr/bin/env bash
# Installs what is missing, builds Release and runs the whole test suite.
# Exits non-zero on any failure.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" Release

cd "$root/build/release"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

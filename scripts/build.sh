#!/usr/bin/env bash
# Configures (once) and builds Veldtone in build/<type>; incremental after the
# first run. Usage: scripts/build.sh [Release|Debug] [extra cmake -D options]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
type="${1:-Release}"
shift || true
build_dir="${VELDTONE_BUILD_DIR:-$root/build/${type,,}}"

"$root/scripts/install-deps.sh"

export CCACHE_BASEDIR="$root"
if [[ ! -f "$build_dir/build.ninja" ]]; then
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
fi
cmake --build "$build_dir" --parallel "$(nproc)"

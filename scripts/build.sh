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
# Nothing the build runs needs a display; without one named, the LV2
# plug-in's manifest writer connects to any X server on :0 (the framework's
# default) and fails the build if that server goes away meanwhile.
DISPLAY=:65535 cmake --build "$build_dir" --parallel "$(nproc)"

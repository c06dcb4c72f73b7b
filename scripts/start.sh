#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the standalone instrument.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" Release
exec "$root/build/release/Veldtone_artefacts/Release/Standalone/Veldtone" "$@"

#!/bin/sh
# Fails when a shared object is missing or has symbols the dynamic linker
# cannot resolve (what a host would hit when loading it).
set -eu
binary="$1"

if [ ! -f "$binary" ]; then
    echo "missing: $binary"
    exit 1
fi

report="$(ldd -r "$binary" 2>&1)"
if printf '%s\n' "$report" | grep -E "undefined symbol|not found"; then
    exit 1
fi
echo "ok: $binary"

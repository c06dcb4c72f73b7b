#!/bin/sh
# Fails unless a shared object's dynamic symbol table defines exactly the
# given symbols (a plug-in binary's entry points), naming any other.
# Usage: check-exports.sh BINARY SYMBOL...
set -eu
binary="$1"
shift

if [ ! -f "$binary" ]; then
    echo "missing: $binary"
    exit 1
fi

expected="$(printf '%s\n' "$@" | sort)"
defined="$(nm -D --defined-only "$binary" | awk '{ print $NF }' | sort)"

if [ "$defined" != "$expected" ]; then
    echo "$binary exports more or less than its entry points:"
    printf '%s\n' "$defined" | grep -vxF "$expected" | head -n 40 || true
    printf '%s\n' "$expected" | grep -vxF "$defined" | sed 's/^/missing: /' || true
    exit 1
fi
echo "ok: $binary"

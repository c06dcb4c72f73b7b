#!/bin/sh
# Runs a command with TMPDIR naming an empty folder of its own; fails when the
# command fails or leaves anything there.
set -eu

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT INT TERM

status=0
TMPDIR="$work" "$@" || status=$?

if [ -n "$(ls -A "$work")" ]; then
    echo "check-leaves-nothing.sh: left in its temporary directory:" >&2
    ls -lA "$work" >&2
    exit 1
fi
exit "$status"

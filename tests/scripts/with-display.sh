#!/bin/sh
# Runs a command with a private X display: starts Xvfb on a free display
# number, runs the command with DISPLAY set, then stops the server.
set -eu

log="$(mktemp)"
Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp -noreset >"$log" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$log"' EXIT INT TERM

tries=0
while [ ! -s "$log" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "with-display.sh: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done

DISPLAY=":$(head -n 1 "$log")"
export DISPLAY
status=0
"$@" || status=$?
exit "$status"

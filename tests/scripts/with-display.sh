#!/bin/sh
# Runs a command with a private X display: starts Xvfb on a free display
# number, runs the command with DISPLAY set, then stops the server.
set -eu

log="$(mktemp)"
Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp -noreset >"$log" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$log"' EXIT INT TERM

# Xvfb prints its display number once it accepts clients. On a busy machine
# that can take seconds: the wait is bounded by the clock, generously.
deadline=$(($(date +%s) + 120))
while [ ! -s "$log" ]; do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "with-display.sh: Xvfb exited before it started" >&2
        exit 1
    fi
    if [ "$(date +%s)" -gt "$deadline" ]; then
        echo "with-display.sh: Xvfb did not start within 120 s" >&2
        exit 1
    fi
    sleep 0.05
done

DISPLAY=":$(head -n 1 "$log")"
export DISPLAY
status=0
"$@" || status=$?
exit "$status"

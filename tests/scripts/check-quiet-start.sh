#!/bin/sh
# Starts the standalone program where no JACK server can be found (a server
# name nobody runs), in an empty home, on the display that with-display.sh
# provides; waits until its window is on screen (the audio and MIDI devices
# have been looked for by then), stops it, and checks that it wrote nothing
# to stderr.
# Usage: with-display.sh sh check-quiet-start.sh <standalone>
set -eu
standalone="$1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

HOME="$work" XDG_CONFIG_HOME="$work/.config" JACK_DEFAULT_SERVER="veldtone-test-no-server-$$" \
    "$standalone" 2> "$work/stderr" &
pid=$!

# Bounded only by the test's timeout: a window that never shows fails it.
until xdotool search --onlyvisible --name '^Veldtone$' > /dev/null 2>&1; do
    if ! kill -0 "$pid" 2> /dev/null; then
        echo "check-quiet-start: the standalone ended before its window showed; its stderr:" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    sleep 0.1
done
kill "$pid"
wait "$pid" 2> /dev/null || true

if [ -s "$work/stderr" ]; then
    echo "check-quiet-start: the standalone wrote to stderr while starting without a JACK server:" >&2
    cat "$work/stderr" >&2
    exit 1
fi
echo "ok: nothing on stderr"

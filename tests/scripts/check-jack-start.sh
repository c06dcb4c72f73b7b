#!/bin/sh
# With a JACK server running (jackd with its dummy driver, under a server
# name of its own) and the standalone's settings choosing JACK, the
# standalone plays through it as it always has: its output ports appear,
# connected to the server's playback ports, and it writes nothing to stderr.
# Usage: with-display.sh sh check-jack-start.sh <standalone>
set -eu
standalone="$1"

work="$(mktemp -d)"
jackd_pid=""
standalone_pid=""
cleanup() {
    for pid in $standalone_pid $jackd_pid; do
        kill "$pid" 2> /dev/null || true
        wait "$pid" 2> /dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "check-jack-start: $*" >&2
    exit 1
}

export HOME="$work" XDG_CONFIG_HOME="$work/.config" JACK_DEFAULT_SERVER="veldtone-test-$$" JACK_NO_START_SERVER=1

jackd --no-realtime -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
jackd_pid=$!
# Each wait below is bounded only by the test's timeout.
until jack_lsp > /dev/null 2>&1; do
    kill -0 "$jackd_pid" 2> /dev/null || fail "jackd did not start: $(cat "$work/jackd.log")"
    sleep 0.1
done

mkdir -p "$work/.config"
cat > "$work/.config/Veldtone.settings" << 'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"/>
  </VALUE>
</PROPERTIES>
SETTINGS

"$standalone" 2> "$work/stderr" &
standalone_pid=$!
until jack_lsp -c Veldtone:out_1 2> /dev/null | grep -q "system:playback_1"; do
    kill -0 "$standalone_pid" 2> /dev/null || fail "the standalone ended before it played through JACK: $(cat "$work/stderr")"
    sleep 0.1
done
jack_lsp -c Veldtone:out_2 2> /dev/null | grep -q "system:playback_2" || fail "Veldtone:out_2 is not connected to system:playback_2"

kill "$standalone_pid"
wait "$standalone_pid" 2> /dev/null || true
standalone_pid=""
if [ -s "$work/stderr" ]; then
    echo "check-jack-start: the standalone wrote to stderr with a JACK server running:" >&2
    cat "$work/stderr" >&2
    exit 1
fi
echo "ok: playing through JACK, nothing on stderr"

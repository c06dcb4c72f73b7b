#!/usr/bin/env bash
# What the instrument costs while its window sits open: starts the built
# standalone (or, with --format vst3|lv2, the built plug-in's editor in a plain
# host window, bench/PluginEditorHost; empty-host: that window with nothing
# in it, what the host alone costs) on a private X server (Xvfb) with a
# private HOME, the given skin and window size written to its UI settings
# file, lets it settle, and prints the process's CPU use over a measuring
# period as a percentage of one core. With --hold-note a bar is held down with
# the mouse while measuring. Last it prints what the same number of wake-ups
# a second cost on this machine with nothing else to do (bench/WakeupCost).
#
# Usage: bench/idle-cpu.sh [--format standalone|vst3|lv2|empty-host]
#                          [--skin cosmic|wooden]
#                          [--size WxH] [--settle S] [--seconds S] [--hold-note]
#                          [--screenshot FILE] [--binary PATH]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
skin=cosmic
size=1280x768
settle=5
seconds=20
hold_note=0
screenshot=""
format=standalone
build="${VELDTONE_BUILD_DIR:-$root/build/release}"
binary=""

while [[ $# -gt 0 ]]; do
    case "$1" in
        --skin) skin="$2"; shift 2 ;;
        --size) size="$2"; shift 2 ;;
        --settle) settle="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --hold-note) hold_note=1; shift ;;
        --screenshot) screenshot="$2"; shift 2 ;;
        --binary) binary="$2"; shift 2 ;;
        --format) format="$2"; shift 2 ;;
        -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done

[[ "$skin" == cosmic || "$skin" == wooden ]] || { echo "skin must be cosmic or wooden" >&2; exit 2; }
[[ "$size" =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "size must be WIDTHxHEIGHT" >&2; exit 2; }
width="${BASH_REMATCH[1]}"
height="${BASH_REMATCH[2]}"
case "$format" in
    standalone) command=("${binary:-$build/Veldtone_artefacts/Release/Standalone/Veldtone}") ;;
    vst3|lv2) command=("${binary:-$build/bench/PluginEditorHost_artefacts/Release/PluginEditorHost}"
                       "${format^^}" "$build/Veldtone_artefacts/Release") ;;
    empty-host) command=("${binary:-$build/bench/PluginEditorHost_artefacts/Release/PluginEditorHost}" EMPTY "$size") ;;
    *) echo "format must be standalone, vst3, lv2 or empty-host" >&2; exit 2 ;;
esac
[[ -x "${command[0]}" ]] || { echo "no ${command[0]} (build first)" >&2; exit 2; }
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "$tool is needed (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup()
{
    [[ -n "$app_pid" ]] && kill "$app_pid" 2> /dev/null && wait "$app_pid" 2> /dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The settings file where the editor looks for it: below the user's
# application-data folder (~/.config on Linux).
export HOME="$work/home"
unset XDG_CONFIG_HOME
mkdir -p "$HOME/.config/Farrowlight/Veldtone"
cat > "$HOME/.config/Farrowlight/Veldtone/ui-settings.xml" << EOF
<?xml version="1.0" encoding="UTF-8"?>

<VeldtoneUI defaultSkin="$skin" windowWidth="$width" windowHeight="$height"/>
EOF

# A display number nobody else on the machine is using.
display=""
for candidate in $(seq 90 160); do
    if [[ ! -e "/tmp/.X11-unix/X$candidate" && ! -e "/tmp/.X$candidate-lock" ]]; then
        display=":$candidate"
        break
    fi
done
[[ -n "$display" ]] || { echo "no free X display" >&2; exit 1; }

Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp -noreset > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do
    xdotool getmouselocation > /dev/null 2>&1 && break
    sleep 0.1
done

"${command[@]}" > "$work/app.log" 2>&1 &
app_pid=$!

window=""
for _ in $(seq 100); do
    window="$(xdotool search --pid "$app_pid" --onlyvisible 2> /dev/null | head -n 1 || true)"
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "the standalone window did not appear" >&2; exit 1; }

if [[ "$format" == lv2 ]]; then
    # Without a window manager nothing configures the new window, and the
    # framework's host side of an LV2 editor keeps the embedded window at
    # 1 x 1 until the window is resized: resize it once and back, as a window
    # manager's first configure would.
    sleep 1
    read -r ww wh < <(xdotool getwindowgeometry --shell "$window" | awk -F= '
        /^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 } END { print w, h }')
    xdotool windowsize "$window" "$(( ww + 1 ))" "$wh"
    sleep 0.5
    xdotool windowsize "$window" "$ww" "$wh"
fi

sleep "$settle"

if [[ "$hold_note" == 1 ]]; then
    # Press and keep holding the A4 bar (bar 5): its middle on the design
    # canvas, scaled to the editor, which fills the window's bottom part below
    # the standalone's title bar.
    read -r wx wy ww wh < <(xdotool getwindowgeometry --shell "$window" | awk -F= '
        /^X=/ { x = $2 } /^Y=/ { y = $2 } /^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 }
        END { print x, y, w, h }')
    if [[ "$skin" == cosmic ]]; then design_x=714; design_y=700; design_h=932; else design_x=678; design_y=730; design_h=971; fi
    editor_top=$(( wh - height ))
    x=$(( wx + design_x * width / 1619 ))
    y=$(( wy + editor_top + design_y * height / design_h ))
    xdotool mousemove "$x" "$y" mousedown 1
    sleep 1
fi

ticks_per_second="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }

# How often the message thread (the process's first thread) went to sleep
# and was woken.
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$app_pid/status"; }

start_ticks="$(cpu_ticks)"
start_wakeups="$(wakeups)"
start_time="$(date +%s.%N)"
sleep "$seconds"
end_ticks="$(cpu_ticks)"
end_wakeups="$(wakeups)"
end_time="$(date +%s.%N)"

if [[ -n "$screenshot" ]]; then
    if command -v xwd > /dev/null && command -v convert > /dev/null; then
        xwd -root -silent -display "$display" | convert xwd:- "$screenshot"
    else
        echo "xwd and convert are needed for a screenshot" >&2
    fi
fi

[[ "$hold_note" == 1 ]] && xdotool mouseup 1

awk -v t0="$start_ticks" -v t1="$end_ticks" -v s0="$start_time" -v s1="$end_time" -v hz="$ticks_per_second" \
    -v skin="$skin" -v size="$size" -v held="$hold_note" -v format="$format" 'BEGIN {
        printf "%s %s %s %s: %.2f %% of a core\n", format, skin, size, held ? "one note held" : "idle", 100 * (t1 - t0) / hz / (s1 - s0)
    }'

rate="$(awk -v w0="$start_wakeups" -v w1="$end_wakeups" -v s0="$start_time" -v s1="$end_time" \
    'BEGIN { printf "%.0f", (w1 - w0) / (s1 - s0) }')"
echo "its message thread woke $rate times a second"
floor="$build/bench/WakeupCost"
if [[ -x "$floor" && "$rate" -gt 0 ]]; then
    "$floor" "$rate" "$(( seconds < 10 ? seconds : 10 ))"
fi

#!/bin/sh
# Checks the LV2 bundle as lilv (Debian's lv2info) reads it: the plug-in is
# found under its URI, takes MIDI on an atom input, has exactly two audio
# outputs and no audio input, and offers the nine parameters with their
# ranges and defaults. The framework publishes the parameters as LV2
# parameters (patch:writable) rather than as control ports, so they are read
# from lilv's description of the plug-in and from the data files it lists.
# The seven factory programs are presets, each naming its program; what each
# sets is checked where a host loads them (the hosting tests).
# Usage: check-lv2info.sh <folder holding Veldtone.lv2> <plug-in URI>
set -eu
LV2_PATH="$1"
export LV2_PATH
uri="$2"

fail() {
    echo "check-lv2info: $*" >&2
    exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

lv2ls > "$work/list" || fail "lv2ls failed"
grep -qx "$uri" "$work/list" || fail "lv2ls does not list $uri"

lv2info "$uri" > "$work/info" || fail "lv2info failed"
lv2info -p "$work/plugin.ttl" "$uri" > /dev/null || fail "lv2info -p failed"
head -n 1 "$work/info" | grep -qx "$uri" || fail "lv2info does not describe $uri"
grep -q "Name: *Veldtone$" "$work/info" || fail "name is not Veldtone"
grep -q "Author: *Farrowlight$" "$work/info" || fail "author is not Farrowlight"
grep -q "Author Homepage: *https://farrowlight.example.invalid/$" "$work/info" || fail "no homepage, or not the company's"
grep -q "Author Email: *mailto:info@farrowlight.example.invalid$" "$work/info" || fail "no e-mail address, or not the company's"

# The bundle's data files, as lv2info names them under "Data URIs".
data_files=$(sed -n 's|^.*\(file://[^ ]*\.ttl\)$|\1|p' "$work/info" | sed 's|^file://||' | sort -u)
[ -n "$data_files" ] || fail "lv2info names no data files"

# Presets: lv2info lists their names below "Presets:", up to the next field.
awk '
    /^\tPresets:/ { on = 1; next }
    on && /^\t[A-Z][^:]*:/ { exit }
    on && NF { sub(/^[ \t]+/, ""); print }
' "$work/info" > "$work/presets"
preset_count=$(wc -l < "$work/presets")
[ "$preset_count" -eq 7 ] || fail "expected 7 presets, found $preset_count"

# Each program by name, with the index of the program it sets (the bundle's
# data holds the preset's label and its program in one statement).
program=0
for name in "Natural Field" "Ghostly Bells" "Hollow Temple" "Dry Bone Keys" "Farrowlight" "Submerged Relic" "Alien Music Box"; do
    grep -qx "$name" "$work/presets" || fail "preset \"$name\" is not listed"
    # shellcheck disable=SC2086
    statement=$(awk -v label="rdfs:label \"$name\"" '
        /a pset:Preset/ { block = "" }
        { block = block $0 "\n" }
        /\.[[:space:]]*$/ { if (index(block, label) > 0) { printf "%s", block; exit } block = "" }
    ' $data_files)
    printf '%s' "$statement" | grep -q "lv2:appliesTo <$uri>" || fail "preset \"$name\" does not apply to $uri"
    printf '%s' "$statement" | grep -q "\"$program\"^^xsd:int" || fail "preset \"$name\" does not set program $program"
    program=$((program + 1))
done

# Ports: the text form lists each port's types on the lines after "Port N:".
awk '
    /^\tPort [0-9]+:/ { if (types != "") print types; types = ""; next }
    /^\t\tType:/ || (/^\t\t  / && types != "") { types = types " " $NF; next }
    /^\t\t[A-Z]/ && types != "" { print types; types = "" }
    END { if (types != "") print types }
' "$work/info" > "$work/ports"

audio_out=$(grep -c "AudioPort.*OutputPort\|OutputPort.*AudioPort" "$work/ports" || true)
audio_in=$(grep -c "AudioPort.*InputPort\|InputPort.*AudioPort" "$work/ports" || true)
[ "$audio_out" -eq 2 ] || fail "expected 2 audio outputs, found $audio_out"
[ "$audio_in" -eq 0 ] || fail "expected no audio input, found $audio_in"

# MIDI input: an input atom port that supports MIDI events.
awk '
    /lv2:port \[/ { inport = 1; port = ""; next }
    inport && /\]/ {
        if (port ~ /midi#MidiEvent/ && port ~ /InputPort/ && port ~ /AtomPort/) found = 1
        port = ""
        next
    }
    inport { port = port $0 }
    END { exit found ? 0 : 1 }
' "$work/plugin.ttl" || fail "no atom input port supporting MIDI events"

# The nine parameters the plug-in lets a host write, and their ranges as
# given in the bundle's data.

check_parameter() {
    id="$1" label="$2" minimum="$3" maximum="$4" default="$5"
    grep -qx "$id" "$work/writable" || fail "parameter $id is not writable"
    # shellcheck disable=SC2086
    block=$(awk -v subject="plug:$id" '
        $1 == subject { on = 1 }
        on { print }
        on && /\.[[:space:]]*$/ { exit }
    ' $data_files)
    [ -n "$block" ] || fail "no description of parameter $id"
    printf '%s\n' "$block" | grep -q "a lv2:Parameter" || fail "$id is not an LV2 parameter"
    printf '%s\n' "$block" | grep -q "rdfs:label \"$label\"" || fail "$id is not labelled $label"
    printf '%s\n' "$block" | grep -Eq "lv2:minimum $minimum( |;|\.|$)" || fail "$id minimum is not $minimum"
    printf '%s\n' "$block" | grep -Eq "lv2:maximum $maximum( |;|\.|$)" || fail "$id maximum is not $maximum"
    printf '%s\n' "$block" | grep -Eq "lv2:default $default( |;|\.|$)" || fail "$id default is not $default"
}

# The objects of patch:writable, one ID a line.
awk -v prefix="<$uri:" '
    /patch#writable>/ { on = 1 }
    on {
        line = $0
        while ((start = index(line, prefix)) > 0) {
            line = substr(line, start + length(prefix))
            print substr(line, 1, index(line, ">") - 1)
        }
    }
    on && /;[[:space:]]*$/ { exit }
' "$work/plugin.ttl" > "$work/writable"
writable=$(wc -l < "$work/writable")
[ "$writable" -eq 9 ] || fail "expected 9 writable parameters, found $writable"

check_parameter velocitySensitivity "Velocity Sensitivity" 0 1 0.86
check_parameter dynamics "Dynamics" 0 1 0.72
check_parameter timbre "Timbre" 0 1 0.5
check_parameter brightness "Brightness" 0 1 0.74
check_parameter malletHardness "Mallet Hardness" 0 1 0.74
check_parameter damping "Damping" 0 1 0.18
check_parameter reverbMix "Reverb Mix" 0 0.75 0.12
check_parameter delayTime "Delay Time" 0 750 0
check_parameter stereoSpread "Stereo Spread" 0 2 1.08

echo "ok: $uri (2 audio outputs, MIDI input, 9 parameters, 7 presets, homepage and e-mail)"

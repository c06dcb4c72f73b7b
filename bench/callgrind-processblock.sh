#!/usr/bin/env bash
# Counts the instructions the audio path spends per stereo frame: runs
# ProcessBlockDriver (24 voices, every stage, 44.1 kHz, blocks of 512) under
# callgrind with collection switched on only inside processBlock, and prints
# the total per frame and the share of each stage.
#
# Usage: bench/callgrind-processblock.sh [build-dir] [blocks] [generic] [midi]
#   generic: count the voices' loop as built for any processor;
#   midi: a pitch-wheel message and a learned controller's move every 8
#   samples over the scene.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$root/build/release}"
blocks="${2:-430}"
shift $(( $# < 2 ? $# : 2 ))
options=("$@")
driver="$build_dir/bench/ProcessBlockDriver"

if [[ ! -x "$driver" ]]; then
    echo "no $driver: build the benchmarks first" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    --toggle-collect='VeldtoneAudioProcessor::processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&)' \
    "$driver" "$blocks" "${options[@]}" > "$work/driver.txt" 2> "$work/valgrind.txt"

frames="$(awk '/^frames/ { print $2 }' "$work/driver.txt")"
voices="$(awk '/^voices/ { print $2 }' "$work/driver.txt")"
build="$(awk '/^loop/ { print $2 }' "$work/driver.txt")"
total="$(awk '/^(summary|totals):/ { print $2; exit }' "$work/callgrind.out")"

echo "frames: $frames (voices sounding throughout: at least $voices; voices' loop: $build)"
awk -v t="$total" -v f="$frames" 'BEGIN { printf "processBlock: %.1f instructions per stereo frame\n", t / f }'

# Inclusive counts of the stages (a stage the compiler inlined into its caller
# shows up under the caller instead).
callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind.out" 2> /dev/null |
    awk -v f="$frames" '
        /^ *[0-9,]+ .*\(/ {
            count = $1; gsub(",", "", count)
            name = $0; sub(/^ *[0-9,]+ *(\([^)]*\))? */, "", name)
            stage = ""
            if (name ~ /VeldtoneVoice::renderNextBlock/) stage = "voices (VeldtoneVoice::renderNextBlock)"
            else if (name ~ /VeldtoneSynth::renderMidiSpan/) stage = "synthesiser (voices, MIDI, allocation)"
            else if (name ~ /VeldtoneAudioProcessor::applyTone/) stage = "tone"
            else if (name ~ /VeldtoneAudioProcessor::processDelay/) stage = "delay"
            else if (name ~ /VeldtoneAudioProcessor::applyReverb/ || name ~ /BlockReverb::process(Stereo|Mono)/) stage = "reverb"
            else if (name ~ /VeldtoneAudioProcessor::applyStereoSpread/) stage = "width"
            else if (name ~ /VeldtoneAudioProcessor::applyOutputStage/) stage = "output"
            else if (name ~ /MidiKeyboardState::processNextMidiBuffer/) stage = "keyboard state"
            if (stage != "" && !(stage in seen)) {
                seen[stage] = 1
                printf "  %-42s %8.1f\n", stage, count / f
            }
        }'

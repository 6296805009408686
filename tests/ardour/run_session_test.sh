#!/usr/bin/env bash
# Runs session_test.lua twice in Debian's ardour7-lua on the LV2 bundles in BUNDLES_FOLDER, with a
# home and a session folder of its own (the first run saves the session, the second loads it),
# then renders each plug-in's input bounce with orvane (on the component bundles in
# COMPONENTS_FOLDER) at the values Ardour holds, and compares that with the plug-in's output
# bounce bit for bit. Passes when the runs say SAVED and PASS and end well, and every output is
# orvane's.
# usage: run_session_test.sh BUNDLES_FOLDER ARDOUR_LUA ORVANE COMPONENTS_FOLDER
set -euo pipefail
bundles=$(realpath "$1") ardour_lua=$2 orvane=$3 components=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
# Ardour's own chatter aside.
chatter='^$|^MIDI Clock|^MTC in|Falling back|Butler drops|direct dispatch|MIDI buffer of size'
for phase in save load; do
    status=0
    ORVANE_ARDOUR_PHASE=$phase HOME=$work/home ORVANE_ARDOUR_SESSION=$work/session \
        ORVANE_ARDOUR_BOUNCES=$work/bounces.txt LV2_PATH="$bundles:/usr/lib/lv2" \
        "$ardour_lua" "$here/session_test.lua" >"$work/$phase.log" 2>&1 || status=$?
    grep -v -E "$chatter" "$work/$phase.log" || true
    last=PASS
    [ "$phase" = save ] && last=SAVED
    if [ "$status" -ne 0 ] || ! grep -q -x "$last" "$work/$phase.log"; then
        exit 1
    fi
done

audio=$(find "$work/session/interchange" -type d -name audiofiles)
# A bounce (one file a channel) as one file of 32-bit float samples: WAV, or raw for .f32.
joined() {
    local format=wav
    [ "${2##*.}" = f32 ] && format=f32le
    if [ -f "$audio/$1%L.wav" ]; then
        ffmpeg -nostdin -y -v error -i "$audio/$1%L.wav" -i "$audio/$1%R.wav" \
            -filter_complex amerge=inputs=2 -c:a pcm_f32le -f "$format" "$2"
    else
        ffmpeg -nostdin -y -v error -i "$audio/$1.wav" -c:a pcm_f32le -f "$format" "$2"
    fi
}
compared=0
while IFS=$'\t' read -r plugin input output settings; do
    IFS=$'\t' read -r -a values <<<"$settings"
    sets=()
    for v in "${values[@]}"; do
        sets+=(--set "$v")
    done
    joined "$input" "$work/in.wav"
    joined "$output" "$work/ardour.f32"
    AUDIO_COMPONENT_PATH=$components "$orvane" render "$plugin" "$work/in.wav" "$work/orvane.wav" \
        "${sets[@]}" >/dev/null
    ffmpeg -nostdin -y -v error -i "$work/orvane.wav" -c:a pcm_f32le -f f32le "$work/orvane.f32"
    # orvane goes on into the tail; Ardour's bounce ends with the input.
    if ! cmp -n "$(stat -c %s "$work/ardour.f32")" "$work/ardour.f32" "$work/orvane.f32"; then
        echo "FAIL: $output is not what orvane renders from $input with ${values[*]}"
        exit 1
    fi
    echo "$output is what orvane renders from $input with ${values[*]}"
    compared=$((compared + 1))
done <"$work/bounces.txt"
[ "$compared" -eq 6 ]

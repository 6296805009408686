#!/usr/bin/env bash
# Runs session_test.lua twice in Debian's ardour7-lua on one edition's plug-ins, with a home and a
# session folder of its own (the first run saves the session, the second loads it), then renders
# each plug-in's input bounce with orvane (on the component bundles in COMPONENTS_FOLDER) at the
# values Ardour holds, and compares that with the plug-in's output bounce bit for bit. The LV2
# edition is the bundles in PLUGINS, a folder on LV2_PATH; the VST 3 edition is the bundle
# PLUGINS, installed as a user installs it, into ~/.vst3, and scanned there with Ardour's
# SCANNER, as Ardour does before it lists plug-ins. Passes when the runs say SAVED and PASS and
# end well, and every output is orvane's.
# usage: run_session_test.sh LV2 BUNDLES_FOLDER ARDOUR_LUA ORVANE COMPONENTS_FOLDER
#        run_session_test.sh VST3 BUNDLE ARDOUR_LUA ORVANE COMPONENTS_FOLDER SCANNER
set -euo pipefail
format=$1 plugins=$(realpath "$2") ardour_lua=$3 orvane=$4 components=$(realpath "$5")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
mkdir "$work/home"
case $format in
LV2) export LV2_PATH="$plugins:/usr/lib/lv2" ;;
VST3)
    mkdir "$work/home/.vst3"
    cp -R "$plugins" "$work/home/.vst3/"
    # Ardour takes a bundle's cache only when it is newer than the bundle by its seconds, as it is
    # when a user installs and Ardour scans later.
    find "$work/home/.vst3" -exec touch -d '1 minute ago' {} +
    HOME=$work/home XDG_CACHE_HOME=$work/home/.cache LD_LIBRARY_PATH=/usr/lib/ardour7 "$6" -q \
        "$work/home/.vst3/$(basename "$plugins")"
    ;;
*)
    echo "usage: $0 LV2|VST3 PLUGINS ARDOUR_LUA ORVANE COMPONENTS_FOLDER [SCANNER]" >&2
    exit 2
    ;;
esac
# Ardour's own chatter aside.
chatter='^$|^MIDI Clock|^MTC in|Falling back|Butler drops|direct dispatch|MIDI buffer of size'
for phase in save load; do
    status=0
    ORVANE_ARDOUR_FORMAT=$format ORVANE_ARDOUR_PHASE=$phase HOME=$work/home \
        XDG_CACHE_HOME=$work/home/.cache ORVANE_ARDOUR_SESSION=$work/session \
        ORVANE_ARDOUR_BOUNCES=$work/bounces.txt "$ardour_lua" "$here/session_test.lua" >"$work/$phase.log" 2>&1 || status=$?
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
while IFS=$'\t' read -r plugin channels input output settings; do
    IFS=$'\t' read -r -a values <<<"$settings"
    sets=()
    for v in "${values[@]}"; do
        sets+=(--set "$v")
    done
    joined "$input" "$work/in.wav"
    if [ "$channels" -eq 2 ] && [ ! -f "$audio/$input%L.wav" ]; then
        # A mono track through a stereo plug-in: the one channel into both its inputs.
        ffmpeg -nostdin -y -v error -i "$work/in.wav" -af 'pan=stereo|c0=c0|c1=c0' -c:a pcm_f32le \
            "$work/in2.wav"
        mv "$work/in2.wav" "$work/in.wav"
    fi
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

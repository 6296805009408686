#!/usr/bin/env bash
# Ardour 7's VST 3 scanner (the program Ardour runs when it looks for plug-ins) on orvane.vst3,
# with a home of its own, as its cache goes there: it must find the three classes, and the cache
# it writes, which is what Ardour's plug-in list shows, must hold each with its name, vendor,
# sub-categories and one stereo input and output, and nothing else.
# usage: run_vst3_scan_test.sh BUNDLE SCANNER
set -euo pipefail
bundle=$(realpath "$1") scanner=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
HOME=$work/home XDG_CACHE_HOME=$work/home/.cache LD_LIBRARY_PATH=/usr/lib/ardour7 \
    "$scanner" -f "$bundle" >"$work/scan.log" 2>&1
cat "$work/scan.log"
caches=("$work"/home/.cache/ardour7/vst/*.v3i)
[ -f "${caches[0]}" ] && [ "${#caches[@]}" -eq 1 ] || {
    echo "FAIL: the scanner wrote no cache of the bundle"
    exit 1
}
cache=${caches[0]}

# class | name
classes=(
    "56656C6D4F72766E565354334F727631|OrvaneOne"
    "56656C6D4F72766E565354334F727632|OrvaneTwo"
    "56656C6D4F72766E565354334F727633|OrvaneThree"
)
common='vendor="Velmor" category="Fx|Dynamics|EQ"'
ports='n_inputs="2" n_outputs="2" n_aux_inputs="0" n_aux_outputs="0" n_midi_inputs="0" n_midi_outputs="0"'
[ "$(grep -c '<VST3Info ' "$cache")" -eq "${#classes[@]}" ] || {
    echo "FAIL: the cache holds $(grep -c '<VST3Info ' "$cache") classes"
    exit 1
}
for entry in "${classes[@]}"; do
    IFS='|' read -r uid name <<<"$entry"
    grep -q -x "\[Info\]: Found Plugin: $name" "$work/scan.log" || {
        echo "FAIL: the scanner does not find $name"
        exit 1
    }
    line=$(grep -F "<VST3Info uid=\"$uid\" " "$cache") || {
        echo "FAIL: no class $uid in the cache"
        exit 1
    }
    for attribute in "name=\"$name\"" $common $ports; do
        [[ $line == *" $attribute"[\ /]* ]] || {
            echo "FAIL: $name is cached without $attribute: $line"
            exit 1
        }
    done
    echo "$name ($uid): $common $ports"
done

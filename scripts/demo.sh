#!/usr/bin/env bash
# Installs what is missing, builds, and renders the built-in demo signal through each of the
# three plug-ins into a folder (default: orvane-demo), with a page that shows and plays it all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
out=${1:-orvane-demo}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel --target orvane OrvaneOne OrvaneTwo OrvaneThree
AUDIO_COMPONENT_PATH="$build/unit${AUDIO_COMPONENT_PATH:+:$AUDIO_COMPONENT_PATH}" \
    "$build/host/orvane" demo --out "$out"
echo "Open file://$(cd "$out" && pwd)/index.html in a browser to see and hear it all."

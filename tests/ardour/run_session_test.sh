#!/usr/bin/env bash
# Runs session_test.lua in Debian's ardour7-lua on the LV2 bundles in BUNDLES_FOLDER, with a home
# and a session folder of its own. Passes when the script says PASS and ends well.
# usage: run_session_test.sh BUNDLES_FOLDER [ARDOUR_LUA]
set -euo pipefail
bundles=$(realpath "$1") ardour_lua=${2:-ardour7-lua}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
status=0
HOME=$work/home ORVANE_ARDOUR_SESSION=$work/session LV2_PATH="$bundles:/usr/lib/lv2" \
    "$ardour_lua" "$here/session_test.lua" >"$work/out.log" 2>&1 || status=$?
# Ardour's own chatter aside.
grep -v -E '^$|^MIDI Clock|^MTC in|Falling back|Butler drops|direct dispatch' "$work/out.log" || true
[ "$status" -eq 0 ] && grep -q -x PASS "$work/out.log"

#!/usr/bin/env bash
# What `cmake --install` and `cpack -G DEB` make of a build folder, in a temporary folder:
#   a user's install (the prefix under HOME): bin/ and lib/ under the prefix, the LV2 bundles in
#     ~/.lv2, the component bundles in ~/.audio-components, orvane.clap in ~/.clap; the installed
#     orvane finds its libraries and the plug-ins there, and Debian's lv2ls finds the LV2 plug-ins;
#   a packager's install (DESTDIR, prefix /usr): usr/bin, usr/lib, usr/lib/lv2,
#     usr/lib/audio-components and usr/lib/clap, and nothing in it leans on the build folder;
#   the package: the same files, and the Debian packages it depends on.
# usage: install_test.sh BUILD_FOLDER CMAKE CPACK
set -euo pipefail
build=$1 cmake=$2 cpack=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
names() { (cd "$1" && ls -d -- $2 2>/dev/null | sort); }

lv2_bundles=$(names "$build/lv2" '*.lv2')
components=$(names "$build/unit" '*.component')
[ -n "$lv2_bundles" ] && [ -n "$components" ] || fail "nothing built in $build"

# A short stereo sine to render.
python3 - "$work/in.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(2); w.setsampwidth(2); w.setframerate(48000)
    w.writeframes(b"".join(struct.pack("<hh", v, v) for v in
                  (int(8000 * math.sin(2 * math.pi * 440 * n / 48000)) for n in range(4800))))
PY

# The installed command, with nothing of the environment pointing anywhere.
orvane_in() {
    local home=$1 bin=$2
    shift 2
    env -u AUDIO_COMPONENT_PATH -u LV2_PATH -u LD_LIBRARY_PATH HOME="$home" "$bin" "$@"
}

# The libraries an ELF file loads must all be found, and none in the build folder.
check_links() {
    local file=$1 expected_folder=$2
    local linked
    linked=$(env -u LD_LIBRARY_PATH ldd "$file")
    ! grep -q "not found" <<<"$linked" || fail "$file: a library is not found: $linked"
    ! grep -q -- "$build" <<<"$linked" || fail "$file loads from the build folder: $linked"
    local path
    for path in $(awk '/liborvane/ {print $3}' <<<"$linked"); do
        [ "$(dirname "$(realpath "$path")")" = "$(realpath "$expected_folder")" ] ||
            fail "$file loads $path, not from $expected_folder"
    done
}

echo "== a user's install"
home=$work/home
HOME=$home "$cmake" --install "$build" --prefix "$home/.local" >"$work/user.log"
[ -x "$home/.local/bin/orvane" ] || fail "no ~/.local/bin/orvane"
for library in plist audiounit gfx ui; do
    [ -f "$home/.local/lib/liborvane_$library.so" ] || fail "no ~/.local/lib/liborvane_$library.so"
done
[ -f "$home/.clap/orvane.clap" ] || fail "no ~/.clap/orvane.clap"
[ "$(names "$home/.lv2" '*')" = "$lv2_bundles" ] || fail "~/.lv2 holds $(ls "$home/.lv2")"
[ "$(names "$home/.audio-components" '*')" = "$components" ] ||
    fail "~/.audio-components holds $(ls "$home/.audio-components")"
runpath=$(readelf --dynamic "$home/.local/bin/orvane" | grep -E 'R(UN)?PATH' || true)
grep -q 'Library runpath: \[\$ORIGIN/../lib\]' <<<"$runpath" || fail "orvane's search path: $runpath"
check_links "$home/.local/bin/orvane" "$home/.local/lib"
for component in $components; do
    check_links "$home/.audio-components/$component/Contents/$(uname -m)-linux/${component%.component}.so" \
        "$home/.local/lib"
done
listed=$(orvane_in "$home" "$home/.local/bin/orvane" list)
for component in $components; do
    grep -q -- "$home/.audio-components/$component" <<<"$listed" || fail "orvane list: $listed"
    name=${component%.component}
    orvane_in "$home" "$home/.local/bin/orvane" render "$name" "$work/in.wav" "$work/$name.wav" \
        --set Drive=40 >/dev/null || fail "the installed orvane cannot render $name"
    [ -s "$work/$name.wav" ] || fail "no $name.wav"
done
found=$(env -u LV2_PATH HOME="$home" lv2ls)
for bundle in $lv2_bundles; do
    grep -q -x -- "https://velmor.com/plugins/${bundle%.lv2}" <<<"$found" || fail "lv2ls: $found"
    grep -q -x -- "https://velmor.com/plugins/${bundle%.lv2}-mono" <<<"$found" || fail "lv2ls: $found"
done

echo "== a packager's install"
stage=$work/stage
DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >"$work/stage.log"
[ "$(cd "$stage" && find . -maxdepth 2 | sort | tr '\n' ' ')" = ". ./usr ./usr/bin ./usr/lib " ] ||
    fail "the stage holds $(cd "$stage" && find . -maxdepth 2)"
[ -f "$stage/usr/lib/clap/orvane.clap" ] || fail "no usr/lib/clap/orvane.clap"
check_links "$stage/usr/lib/clap/orvane.clap" "$stage/usr/lib"
[ "$(names "$stage/usr/lib/lv2" '*')" = "$lv2_bundles" ] || fail "usr/lib/lv2: $(ls "$stage/usr/lib/lv2")"
[ "$(names "$stage/usr/lib/audio-components" '*')" = "$components" ] ||
    fail "usr/lib/audio-components: $(ls "$stage/usr/lib/audio-components")"
check_links "$stage/usr/bin/orvane" "$stage/usr/lib"
for component in $components; do
    check_links "$stage/usr/lib/audio-components/$component/Contents/$(uname -m)-linux/${component%.component}.so" \
        "$stage/usr/lib"
done
! grep -r -l -- "$build" "$stage" || fail "installed files name the build folder"
listed=$(env AUDIO_COMPONENT_PATH="$stage/usr/lib/audio-components" HOME="$work/nobody" \
    "$stage/usr/bin/orvane" list)
for component in $components; do
    grep -q -- "$stage/usr/lib/audio-components/$component" <<<"$listed" || fail "orvane list: $listed"
done

echo "== the package"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/package.log" ||
    fail "cpack: $(cat "$work/package.log")"
deb=$(ls "$work"/package/*.deb)
packaged=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./|/|' | sort)
staged=$(cd "$stage" && find . -type f | sed 's|^\./|/|' | sort)
[ "$packaged" = "$staged" ] || fail "the package's files differ from the install: $(diff <(echo "$packaged") <(echo "$staged"))"
depends=$(dpkg-deb --field "$deb" Depends)
depended=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for package in libc6 libstdc++6 libcairo2 libpango-1.0-0 libpangocairo-1.0-0 libfontconfig1 \
    libx11-6 libplist3 libsndfile1 libgtk-3-0 libasound2; do
    grep -q -x -F "$package" <<<"$depended" || fail "Depends has no $package: $depends"
done
! grep -q orvane <<<"$depends" || fail "the package depends on itself: $depends"
echo "Depends: $depends"
echo "PASS"

#!/usr/bin/env bash
# What `cmake --install` and `cpack -G DEB` make of a build folder, in a temporary folder:
#   a user's install (the prefix under HOME): bin/ and lib/orvane/ under the prefix, the LV2
#     bundles in ~/.lv2, the component bundles in ~/.audio-components, orvane.clap in ~/.clap,
#     orvane.vst3 in ~/.vst3; the installed orvane finds its libraries and the plug-ins there, and
#     Debian's lv2ls finds the LV2 plug-ins;
#   a packager's install (DESTDIR, prefix /usr): usr/bin, the libraries in usr/lib/orvane,
#     usr/lib/lv2, usr/lib/audio-components, usr/lib/clap, usr/lib/vst3, the manual page and the
#     copyright file and changelog, and nothing in it leans on the build folder;
#   the package: the same files, stripped, the Debian packages it depends on, among them those
#     of the panel's faces (ORVANE_PANEL_FACES, fontconfig patterns separated by commas), which
#     fontconfig finds with no fonts but theirs, a description naming every edition, and nothing
#     lintian reports as an error or a warning.
# With PACKAGED_VST3, the package's orvane.vst3 is left there, for Ardour to load as it ships.
# usage: install_test.sh BUILD_FOLDER CMAKE CPACK [PACKAGED_VST3]
set -euo pipefail
build=$1 cmake=$2 cpack=$3 packaged_vst3=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
names() { (cd "$1" && ls -d -- $2 2>/dev/null | sort); }

lv2_bundles=$(names "$build/lv2" '*.lv2')
components=$(names "$build/bundles" '*.component')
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
    [ -f "$home/.local/lib/orvane/liborvane_$library.so" ] ||
        fail "no ~/.local/lib/orvane/liborvane_$library.so"
done
[ -f "$home/.clap/orvane.clap" ] || fail "no ~/.clap/orvane.clap"
[ -f "$home/.vst3/orvane.vst3/Contents/x86_64-linux/orvane.so" ] ||
    fail "no ~/.vst3/orvane.vst3/Contents/x86_64-linux/orvane.so"
[ "$(names "$home/.lv2" '*')" = "$lv2_bundles" ] || fail "~/.lv2 holds $(ls "$home/.lv2")"
[ "$(names "$home/.audio-components" '*')" = "$components" ] ||
    fail "~/.audio-components holds $(ls "$home/.audio-components")"
runpath=$(readelf --dynamic "$home/.local/bin/orvane" | grep -E 'R(UN)?PATH' || true)
grep -q 'Library runpath: \[\$ORIGIN/../lib/orvane\]' <<<"$runpath" ||
    fail "orvane's search path: $runpath"
check_links "$home/.local/bin/orvane" "$home/.local/lib/orvane"
for component in $components; do
    check_links "$home/.audio-components/$component/Contents/$(uname -m)-linux/${component%.component}.so" \
        "$home/.local/lib/orvane"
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
[ "$(cd "$stage" && find . -maxdepth 2 | sort | tr '\n' ' ')" = ". ./usr ./usr/bin ./usr/lib ./usr/share " ] ||
    fail "the stage holds $(cd "$stage" && find . -maxdepth 2)"
# The libraries are the programs' own, in a private folder: none in the public one.
[ -z "$(find "$stage/usr/lib" -maxdepth 1 -name '*.so*')" ] ||
    fail "libraries in usr/lib: $(find "$stage/usr/lib" -maxdepth 1 -name '*.so*')"
[ -f "$stage/usr/lib/clap/orvane.clap" ] || fail "no usr/lib/clap/orvane.clap"
check_links "$stage/usr/lib/clap/orvane.clap" "$stage/usr/lib"
vst3_module=$stage/usr/lib/vst3/orvane.vst3/Contents/x86_64-linux/orvane.so
[ -f "$vst3_module" ] || fail "no usr/lib/vst3/orvane.vst3/Contents/x86_64-linux/orvane.so"
[ "$(cd "$stage/usr/lib/vst3" && find . | sort | tr '\n' ' ')" = \
    ". ./orvane.vst3 ./orvane.vst3/Contents ./orvane.vst3/Contents/x86_64-linux ./orvane.vst3/Contents/x86_64-linux/orvane.so " ] ||
    fail "usr/lib/vst3 holds $(cd "$stage/usr/lib/vst3" && find .)"
check_links "$vst3_module" "$stage/usr/lib"
[ "$(names "$stage/usr/lib/lv2" '*')" = "$lv2_bundles" ] || fail "usr/lib/lv2: $(ls "$stage/usr/lib/lv2")"
[ "$(names "$stage/usr/lib/audio-components" '*')" = "$components" ] ||
    fail "usr/lib/audio-components: $(ls "$stage/usr/lib/audio-components")"
check_links "$stage/usr/bin/orvane" "$stage/usr/lib/orvane"
for component in $components; do
    check_links "$stage/usr/lib/audio-components/$component/Contents/$(uname -m)-linux/${component%.component}.so" \
        "$stage/usr/lib/orvane"
done
# The manual page: the command's help and a section for every command, nested ones included.
manual=$(MANWIDTH=100 man -l "$stage/usr/share/man/man1/orvane.1.gz" 2>&1) || fail "man: $manual"
commands=$(awk '/^[A-Za-z]/ {listing = toupper($0) == "SUBCOMMANDS:"; next}
    listing && /^  [a-z]/ {print $1}' <<<"$("$stage/usr/bin/orvane" --help)")
[ -n "$commands" ] || fail "orvane --help lists no commands"
for command in $commands preset\ save preset\ show; do
    grep -q -- "^   orvane $command\$" <<<"$manual" || fail "the manual has no section for $command"
done
grep -q -- "--version" <<<"$manual" || fail "the manual lacks orvane's options: $manual"
for file in copyright changelog.gz; do
    [ -s "$stage/usr/share/doc/orvane/$file" ] || fail "no usr/share/doc/orvane/$file"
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
# What fontconfig makes of the panel's faces on a machine with no fonts but those the packages
# the package depends on install (as this machine has them installed).
fonts=$work/fonts
mkdir -p "$fonts/files"
while IFS= read -r package; do
    if dpkg-query -W "$package" >/dev/null 2>&1; then
        dpkg -L "$package" | awk '/\.(otf|ttf|ttc|pfb|pfa)$/' | xargs -r cp -t "$fonts/files"
    fi
done < <(tr '|' '\n' <<<"$depended" | tr -d ' ')
cat >"$fonts/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$fonts/files</dir>
  <cachedir>$fonts/cache</cachedir>
</fontconfig>
CONF
IFS=, read -r -a faces <<<"${ORVANE_PANEL_FACES:?no faces named}"
for face in "${faces[@]}"; do
    wanted="${face%%:*}|$(fc-pattern -f '%{weight}' "$face")"
    found=$(FONTCONFIG_FILE=$fonts/fonts.conf fc-match -f '%{family[0]}|%{weight}' "$face" 2>&1) ||
        true
    [ "$found" = "$wanted" ] ||
        fail "fontconfig, with the fonts of the packages depended on alone, gives $found for $face"
done
description=$(dpkg-deb --field "$deb" Description)
for edition in LV2 CLAP "VST 3" "component bundle" "orvane command"; do
    grep -q -- "$edition" <<<"$description" || fail "the description names no $edition: $description"
done
unpacked=$work/unpacked
dpkg-deb --extract "$deb" "$unpacked"
while IFS= read -r file; do
    if file -b "$file" | grep -q '^ELF'; then
        file -b "$file" | grep -q ', stripped' || fail "not stripped: $file"
    fi
done < <(find "$unpacked" -type f)
if [[ -n $packaged_vst3 ]]; then
    rm -rf "$packaged_vst3"
    mkdir -p "$packaged_vst3"
    cp -a "$unpacked/usr/lib/vst3/orvane.vst3" "$packaged_vst3/"
fi
# (It says on its error output that it would rather not run as root.)
report=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>"$work/lintian.log") ||
    fail "lintian: $report $(cat "$work/lintian.log")"
echo "lintian: ${report:-nothing to report}"
echo "PASS"

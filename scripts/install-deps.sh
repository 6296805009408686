#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
#   --peers  also the LV2 plug-ins that bench/peers measures Orvane against
set -euo pipefail

# One package a line. The compressor's vector logarithms and powers: SLEEF. Drawing: cairo and
# pango; the faces behind the panel's fonts: a bold book serif and a geometric sans with a demi
# weight. The editor window: GTK 3; its end-to-end test runs it on a virtual X display, moves
# the mouse and dumps the screen. The LV2 plug-ins: the LV2 headers; their tests load them with
# lilv and run Debian's lv2info, lv2ls and lv2apply. Their editor: Xlib; its tests open it in
# jalv on a dummy JACK server. The host tests: lv2_validate (in lv2-dev), ecasound and Ardour's
# headless Lua tool; the package test: dpkg-dev's dpkg-shlibdeps, which names the package's
# dependencies. The demo's page: its test opens it in a headless chromium.
packages=(
    g++
    cmake
    ninja-build
    pkg-config
    clang-format
    clang-14
    libclang-rt-14-dev
    libgtest-dev
    libbenchmark-dev
    libsndfile1-dev
    libsleef-dev
    libplist-dev
    libcairo2-dev
    libpango1.0-dev
    fonts-linuxlibertine
    fonts-urw-base35
    libgtk-3-dev
    libasound2-dev
    xvfb
    xdotool
    x11-apps
    lv2-dev
    liblilv-dev
    lilv-utils
    libx11-dev
    jalv
    jackd2
    ecasound
    ardour
    dpkg-dev
    chromium
    qtractor
)
if [ "${1:-}" = "--peers" ]; then
    packages+=(lsp-plugins-lv2 calf-plugins x42-plugins)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}. Run this script as root, or install them with apt-get." >&2
    exit 1
fi
echo "Installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"

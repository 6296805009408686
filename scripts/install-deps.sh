#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
#   --demo   only what building the plug-ins and the orvane command needs, for scripts/demo.sh
#   --peers  also the LV2 plug-ins that bench/peers measures Orvane against
set -euo pipefail

# One package a line. What every build needs: the compiler and build tools; CLI11 for the
# command line; cairo and pango for drawing, and the faces behind the panel's fonts (a bold book
# serif and a geometric sans with a demi weight); GTK 3 for the editor window; ALSA for sound;
# the LV2 headers and Xlib for the LV2 plug-ins and their editor.
packages=(
    g++
    cmake
    ninja-build
    pkg-config
    libcli11-dev
    libsndfile1-dev
    libplist-dev
    libcairo2-dev
    libpango1.0-dev
    fonts-linuxlibertine
    fonts-urw-base35
    libgtk-3-dev
    libasound2-dev
    lv2-dev
    libx11-dev
)
# What the tests and benchmarks add: the format check, clang with its sanitizer runtimes,
# GoogleTest and Google Benchmark; a virtual X display with mouse moves and screen dumps for the
# editor window's end-to-end test; lilv and Debian's lv2info, lv2ls and lv2apply for the LV2
# plug-ins; jalv on a dummy JACK server for their editor; lv2_validate (in lv2-dev), ecasound and
# Ardour's headless Lua tool for the host tests, with ffmpeg to join and compare Ardour's bounces;
# dpkg-dev's dpkg-shlibdeps for the package test; a headless chromium for the demo's page;
# Qtractor, whose plug-in scan loads the CLAP plug-ins.
checks=(
    clang-format
    clang-14
    libclang-rt-14-dev
    libgtest-dev
    libbenchmark-dev
    xvfb
    xdotool
    x11-apps
    liblilv-dev
    lilv-utils
    jalv
    jackd2
    ecasound
    ardour
    ffmpeg
    dpkg-dev
    chromium
    qtractor
)
case "${1:-}" in
--demo) ;;
--peers) packages+=("${checks[@]}" lsp-plugins-lv2 calf-plugins x42-plugins) ;;
*) packages+=("${checks[@]}") ;;
esac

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

#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
#   --demo   only what building the plug-ins and the orvane command needs, for scripts/demo.sh
#   --peers  also the LV2 plug-ins that bench/peers measures Orvane against
#   --list   print the packages, one a line, instead of installing them
set -euo pipefail

# One package a line. What every build needs: the compiler and build tools; CLI11 for the
# command line; cairo and pango for drawing, and the faces behind the panel's fonts (a bold
# transitional serif and a geometric sans with a demi weight, cmake/Faces.cmake); GTK 3 for the
# editor window; ALSA for sound; the LV2 headers and Xlib for the LV2 plug-ins and their editor;
# help2man for orvane's manual page.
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
    fonts-urw-base35
    libgtk-3-dev
    libasound2-dev
    lv2-dev
    libx11-dev
    help2man
)
# What the tests and benchmarks add: the format check, clang with its sanitizer runtimes,
# GoogleTest and Google Benchmark; a virtual X display with mouse moves and screen dumps for the
# editor window's end-to-end test; lilv and Debian's lv2info, lv2ls and lv2apply for the LV2
# plug-ins; jalv on a dummy JACK server for their editor; lv2_validate (in lv2-dev) with the
# sord_validate it runs, ecasound and Ardour's headless Lua tool for the host tests; dpkg-dev's
# dpkg-shlibdeps and file, which CPack's package generator runs, for the package test, lintian
# with man-db, which it runs on the package it builds, and fontconfig, whose fc-match finds the
# panel's faces among the fonts of the packages the package depends on; a headless chromium for
# the demo's page; Qtractor, whose plug-in scan loads the CLAP plug-ins; strace, which records
# every program the test command runs, so that each is checked to come from here; GStreamer's
# command-line tools with its LV2 element (in plugins-bad; audioconvert in -base, wavparse and
# wavenc in -good) and ffmpeg, whose lv2 filter the pipeline tests run, whose streams (written to
# a pipe, their length unknown) orvane render reads, and which joins and compares Ardour's
# bounces; the locale sources (locales) from which the build makes the decimal-comma locale
# (localedef, in the essential libc-bin) that the plug-ins and orvane are tested under.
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
    sordi
    jalv
    jackd2
    ecasound
    ardour
    dpkg-dev
    file
    chromium
    qtractor
    strace
    gstreamer1.0-tools
    gstreamer1.0-plugins-base
    gstreamer1.0-plugins-good
    gstreamer1.0-plugins-bad
    ffmpeg
    lintian
    man-db
    locales
    fontconfig
)
set_name=tests list=0
for option in "$@"; do
    case $option in
    --demo | --peers) set_name=${option#--} ;;
    --list) list=1 ;;
    *)
        echo "Unknown option '$option': the options are --demo, --peers and --list." >&2
        exit 2
        ;;
    esac
done
case $set_name in
demo) ;;
peers) packages+=("${checks[@]}" lsp-plugins-lv2 calf-plugins x42-plugins) ;;
tests) packages+=("${checks[@]}") ;;
esac
if [ $list -eq 1 ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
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

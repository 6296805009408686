#!/bin/sh
# Instructions per frame of each case of peers_bench, counted by callgrind case by case over
# one round of SECONDS of signal (default 2). Run from the build folder:
#   ../bench/instructions.sh [seconds] [only peers naming this]
# Valgrind has no AVX-512, so the engine's vector maths run their AVX2 form here.
set -eu
seconds=${1:-2}
only=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=yes --callgrind-out-file="$out/cg" \
    bench/peers_bench "$seconds" 1 "$only" >/dev/null 2>"$out/log" || {
    cat "$out/log" >&2
    exit 1
}
frames=$(awk -v s="$seconds" 'BEGIN { print int(s * 48000 / 256) * 256 }')
for f in $(ls "$out"/cg.* | sort -t. -k2n); do
    awk -v frames="$frames" '
        /^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); name = $0 }
        /^summary: / { total = $2 }
        END { if (name != "") printf "%-58s %8.1f\n", name, total / frames }' "$f"
done

#!/usr/bin/env bash
# scripts/check-programs.sh on a recorded trace (programs.trace beside this file, in strace's
# format, its project's tree at /srv/orvane), with copies of install-deps.sh that drop packages:
# a program whose package is neither listed nor pulled in, or that no package holds, must fail the
# check with the program and the package named; the rest must pass.
# usage: check_programs_test.sh SOURCE_TREE
set -euo pipefail
root=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A project script, which the kernel hands to its interpreter without an execve of its own.
printf '#!/usr/bin/ardour7-lua\nprint("session")\n' >"$work/session.lua"
chmod +x "$work/session.lua"
declare -A added=(
    [leftover]='1 execve("/opt/leftover/bin/tool", [...], 0x7ffd0 /* 3 vars */) = 0'
    [script]="1 execve(\"$work/session.lua\", [...], 0x7ffd0 /* 3 vars */) = 0"
    [relative]='1 execve("bin/tool", [...], 0x7ffd0 /* 3 vars */) = 0'
)

# The trace is the whole recording, its build alone (its first five programs), none of it, or the
# whole with one more program.
# case | install-deps.sh without | option | trace | status | in the output
passed="of the project's own. Checked against install-deps.sh and"
cases=(
    "every program from the lists|||whole|0|$passed"
    "sord_validate without sordi|sordi||whole|1|/usr/bin/sord_validate is run, from the package sordi, which install-deps.sh neither lists nor pulls in"
    "cpack's file without file and lintian, which depends on it|file lintian||whole|1|/usr/bin/file is run, from the package file, which"
    "lv2-dev pulled in by liblilv-dev|lv2-dev||whole|0|$passed"
    "the demo's list lacks the tests' tools||--demo|whole|1|/usr/bin/sord_validate is run, from the package sordi, which install-deps.sh --demo neither"
    "the demo's list has the build's tools||--demo|build|0|Checked against install-deps.sh --demo"
    "the demo's list without g++|g++|--demo|build|1|/usr/bin/c++ is run, from the package g++-12, which install-deps.sh --demo"
    "a program no package holds|||leftover|1|/opt/leftover/bin/tool is run, but no Debian package holds it"
    "a project script's interpreter unlisted|ardour||script|1|/usr/bin/ardour7-lua is run, from the package ardour, which"
    "a project script's interpreter listed|||script|0|$passed"
    "a program run by a relative path|||relative|1|bin/tool is run by a relative path"
    "a trace of nothing|||empty|1|records no program run"
)

failures=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name dropped option recording expected_status expected <<<"$entry"
    scripts=$work/scripts
    rm -rf "$scripts"
    mkdir "$scripts"
    cp "$root/scripts/install-deps.sh" "$root/scripts/check-programs.sh" "$scripts/"
    for package in $dropped; do
        sed -i "/^ *$package\$/d" "$scripts/install-deps.sh"
        ! "$scripts/install-deps.sh" --list | grep -q -x -F "$package" || {
            echo "FAIL $name: $package is still listed" >&2
            exit 1
        }
    done
    trace=$work/programs.trace
    case $recording in
    whole) cp "$here/programs.trace" "$trace" ;;
    build) head -n 5 "$here/programs.trace" >"$trace" ;;
    empty) : >"$trace" ;;
    *) { cat "$here/programs.trace" && echo "${added[$recording]}"; } >"$trace" ;;
    esac
    status=0
    output=$("$scripts/check-programs.sh" $option "$trace" /srv/orvane 2>&1) || status=$?
    if [ "$status" -ne "$expected_status" ] || ! grep -q -F -- "$expected" <<<"$output"; then
        echo "FAIL $name: exit $status, expected $expected_status and '$expected'; got:" >&2
        echo "$output" >&2
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
done
[ $failures -eq 0 ]

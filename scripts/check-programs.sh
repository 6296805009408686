#!/usr/bin/env bash
# Checks that every program a traced run executed would be on a fresh machine: a minimal Debian
# root (its Essential packages and apt) after install-deps.sh. Each program's package must be one
# the script lists or one their Depends and Pre-Depends pull in, not merely one this machine has.
#   usage: check-programs.sh [--demo] TRACE [PROJECT_FOLDER...]
#   --demo          against the packages `install-deps.sh --demo` installs
#   TRACE           the output of strace -f -e trace=execve
#   PROJECT_FOLDER  the source tree, the build folder: programs there, and in /tmp, are the
#                   project's own and come from no package (the interpreters of their scripts
#                   still count)
# A program run by a relative path cannot be placed, and fails the check too.
# Prints each program that fails with its package, and exits 1 when any does.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=()
if [ "${1:-}" = --demo ]; then
    mode=(--demo)
    shift
fi
trace=$1
shift
# /proc/self/exe and the like are a process running its own program again.
project=("$@" /tmp /proc)
script_name="install-deps.sh${mode[*]:+ ${mode[*]}}"

# The programs executed: successful execve calls, by the path they were called with.
mapfile -t called < <(sed -n 's/^[0-9]* *execve("\(\([^"\\]\|\\.\)*\)", .*= 0$/\1/p' "$trace" |
    sort -u)
if [ ${#called[@]} -eq 0 ]; then
    echo "$trace records no program run: it should be the output of strace -f -e trace=execve" >&2
    exit 1
fi

# A script's interpreter runs without an execve of its own.
interpreter() {
    shebang=
    [ -f "$1" ] && [ -r "$1" ] || return 0
    IFS= read -r -n 256 shebang <"$1" 2>/dev/null || true
    if [[ $shebang == '#!'* ]]; then
        read -r shebang _ <<<"${shebang#\#!}"
    else
        shebang=
    fi
}
programs=()
declare -A seen
for p in "${called[@]}"; do
    while [ -n "$p" ] && [ -z "${seen[$p]:-}" ]; do
        seen[$p]=1
        programs+=("$p")
        interpreter "$p"
        p=$shebang
    done
done
failed=0
placed=()
for p in "${programs[@]}"; do
    if [[ $p == /* ]]; then
        placed+=("$p")
    else
        echo "$p is run by a relative path, which this check cannot place" >&2
        failed=1
    fi
done
programs=("${placed[@]}")
resolved=()
[ ${#programs[@]} -eq 0 ] || mapfile -t resolved < <(realpath -m -- "${programs[@]}")

inside() {
    local folder
    for folder in "${project[@]}"; do
        case $1 in "${folder%/}"/*) return 0 ;; esac
    done
    return 1
}

# The paths under which dpkg may know a program: as called and as resolved (alternatives and
# other links), each also with and without /usr, which the merged /usr folds together.
merged() {
    case $1 in
    /usr/bin/* | /usr/sbin/* | /usr/lib/* | /usr/lib32/* | /usr/lib64/* | /usr/libx32/*)
        paths+=" $1 ${1#/usr}"
        ;;
    /bin/* | /sbin/* | /lib/* | /lib32/* | /lib64/* | /libx32/*) paths+=" $1 /usr$1" ;;
    *) paths+=" $1" ;;
    esac
}

checked=() skipped=()
declare -A paths_of
for i in "${!programs[@]}"; do
    p=${programs[$i]} real=${resolved[$i]}
    if inside "$p" || inside "$real"; then
        skipped+=("$p")
        continue
    fi
    checked+=("$p")
    paths=
    merged "$p"
    merged "$real"
    paths_of[$p]=$paths
done

# Who owns each path, in one dpkg query; diversions are not owners.
declare -A owners
if [ ${#checked[@]} -gt 0 ]; then
    while IFS= read -r line; do
        case $line in "diversion by "*) continue ;; esac
        path=${line#*: }
        names=${line%%: /*}
        names=$(sed 's/:[a-z0-9]*//g; s/,//g' <<<"$names")
        owners[$path]="${owners[$path]:-} $names"
    done < <(for p in "${checked[@]}"; do printf '%s\n' ${paths_of[$p]}; done | sort -u |
        sed 's/[][*?\\]/\\&/g' | xargs -d '\n' dpkg-query -S 2>/dev/null || true)
fi

# What a fresh machine holds: the Essential packages and apt, the listed packages, and everything
# their Depends and Pre-Depends pull in. Of alternatives `a | b`, one already held serves;
# otherwise the first installed here is taken, as apt would take it when nothing else decides.
held=$(
    {
        "$here/install-deps.sh" --list "${mode[@]}" | sed 's/^/listed\t/'
        dpkg-query -W -f='package\t${Package}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n'
    } | awk -F'\t' '
    function name(s) { sub(/^ +/, "", s); sub(/[ :(].*/, "", s); return s }
    function has(n,   i, k) {
        if (n in held) return 1
        k = split(providers[n], list, " ")
        for (i = 1; i <= k; i++) if (list[i] in held) return 1
        return 0
    }
    function pick(n,   list) {
        if (n in installed) return n
        split(providers[n], list, " ")
        return list[1]
    }
    function hold(n) { if (n != "" && !(n in held)) { held[n] = 1; changed = 1 } }
    $1 == "listed" { hold($2) }
    $1 == "package" {
        installed[$2] = 1
        depends[$2] = $5
        if ($3 == "yes" || $2 == "apt") hold($2)
        k = split($4, provided, ",")
        for (i = 1; i <= k; i++) if ((n = name(provided[i])) != "") providers[n] = providers[n] " " $2
    }
    END {
        do {
            changed = 0
            # Plain dependencies first, to a fixed point; then one undecided alternative at a time.
            for (p in held) {
                k = split(depends[p], groups, ",")
                for (g = 1; g <= k; g++) {
                    if (groups[g] ~ /\|/ || (n = name(groups[g])) == "" || has(n)) continue
                    hold(pick(n))
                }
            }
            if (changed) continue
            for (p in held) {
                k = split(depends[p], groups, ",")
                for (g = 1; g <= k && !changed; g++) {
                    a = split(groups[g], alternatives, "|")
                    served = 0
                    for (i = 1; i <= a; i++) if (has(name(alternatives[i]))) served = 1
                    for (i = 1; i <= a && !served; i++) {
                        n = pick(name(alternatives[i]))
                        if (n in installed) { hold(n); served = 1 }
                    }
                }
                if (changed) break
            }
        } while (changed)
        for (p in held) print p
    }'
)
declare -A on_fresh_machine
for p in $held; do on_fresh_machine[$p]=1; done

for p in "${checked[@]}"; do
    found=() ok=0
    for path in ${paths_of[$p]}; do
        for package in ${owners[$path]:-}; do
            found+=("$package")
            [ -n "${on_fresh_machine[$package]:-}" ] && ok=1
        done
    done
    [ $ok -eq 1 ] && continue
    failed=1
    if [ ${#found[@]} -eq 0 ]; then
        echo "$p is run, but no Debian package holds it, so a fresh machine has no such program" >&2
    else
        package=$(printf '%s\n' "${found[@]}" | sort -u | paste -sd/)
        echo "$p is run, from the package $package, which $script_name neither lists nor pulls in through Depends" >&2
    fi
done
echo "Programs run: ${#checked[@]} from Debian packages, ${#skipped[@]} of the project's own." \
    "Checked against $script_name and what a minimal Debian root holds."
exit $failed

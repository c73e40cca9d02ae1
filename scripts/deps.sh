#!/usr/bin/env bash
# Installs the Debian packages a task needs when any are missing: bash scripts/deps.sh GROUP...
# Groups: core (native build and tests), fuzz, bench, windows (the 64-bit cross build, Wine,
# Xvfb, fonts), windows32 (the 32-bit cross build and 32-bit Wine), demo (virtual display tools,
# a window manager for the screenshots' title bars, the drag source, the icon tools). Installs
# directly as root, otherwise through sudo; without either it stops and lists what to install.
# 32-bit Wine is an i386 package: the i386 architecture is added to dpkg first when it is not
# there yet.
set -euo pipefail

declare -A group=(
    [core]="g++ cmake ninja-build libgtest-dev googletest clang-format python3"
    [fuzz]="clang libclang-rt-14-dev"
    [bench]="libbenchmark-dev"
    [windows]="g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 xvfb xauth locales fonts-ipafont-gothic util-linux"
    [windows32]="g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine32:i386"
    [demo]="xvfb xauth imagemagick icoutils openbox libx11-dev x11-utils xdotool python3"
)

wanted=()
for g in "$@"; do
    [[ -n "${group[$g]+x}" ]] || { echo "deps.sh: unknown group '$g'" >&2; exit 2; }
    for p in ${group[$g]}; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            wanted+=("$p")
        fi
    done
done

# Packages of another architecture need that architecture in dpkg before apt-get update.
foreign=()
for p in "${wanted[@]}"; do
    if [[ $p == *:* ]] && ! dpkg --print-foreign-architectures | grep -qx "${p#*:}"; then
        foreign+=("${p#*:}")
    fi
done

if ((${#wanted[@]} > 0)); then
    echo "deps.sh: installing missing Debian packages: ${wanted[*]}"
    if [[ $(id -u) -eq 0 ]]; then
        run=()
    elif command -v sudo >/dev/null 2>&1; then
        run=(sudo)
    else
        ((${#foreign[@]} == 0)) || echo "deps.sh: first: dpkg --add-architecture ${foreign[*]}" >&2
        echo "deps.sh: not root and no sudo; please install: ${wanted[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    for a in $(printf '%s\n' "${foreign[@]}" | sort -u); do
        echo "deps.sh: adding the $a architecture to dpkg"
        "${run[@]}" dpkg --add-architecture "$a"
    done
    "${run[@]}" apt-get update -qq
    "${run[@]}" apt-get install -y -qq "${wanted[@]}" >/dev/null
fi

# Wine gives the ANSI code page 932 only when the Japanese UTF-8 locale exists.
if [[ " $* " =~ " windows"(32)?" " ]] && ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    echo "deps.sh: generating the ja_JP.UTF-8 locale"
    if [[ $(id -u) -eq 0 ]]; then run=(); else run=(sudo); fi
    "${run[@]}" sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | "${run[@]}" tee -a /etc/locale.gen >/dev/null
    "${run[@]}" locale-gen >/dev/null
fi

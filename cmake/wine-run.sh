#!/bin/sh
# Runs one Windows executable under Wine: wine-run.sh PREFIX PROGRAM [ARGS...]
# The prefix belongs to the build tree and is made on first use. LANG selects the Japanese
# locale, which gives Wine the ANSI code page 932; LC_ALL or LC_CTYPE would override it.
prefix=$1
shift
unset LC_ALL LC_CTYPE LANGUAGE
export LANG=ja_JP.UTF-8
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer dialogues
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix"
    (
        flock 9
        if [ ! -f "$prefix/system.reg" ]; then
            wine wineboot --init </dev/null >/dev/null 2>&1
            wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
                </dev/null >/dev/null 2>&1
            wineserver -w
        fi
    ) 9>"$prefix.lock"
fi
exec wine "$@"

# The Wine environment of every script that runs a Windows build: source it from bash.
#
#   wine_use ARCH PREFIX     selects the loader for ARCH (win64 or win32) and the prefix, and
#                            exports the environment: Japanese locale (code page 932), no debug
#                            output, no Mono or Gecko installers, and the DLL overrides a test
#                            asks for in VANDREL_WINEDLLOVERRIDES
#   wine_prefix              makes the prefix on first use (once, under a lock) and refuses a
#                            prefix made for the other architecture
#   wine_run PROGRAM ARGS    runs a Windows program in the prefix
#   wine_reg_set KEY NAME TYPE VALUE
#                            sets one value under HKEY_CURRENT_USER\KEY of the prefix
#   wine_unmanaged           hands no window to a window manager (for test runs)
#   wine_dialog_font         draws the dialog font of Japanese Windows with its free look-alike
#   wine_server_warm         keeps one wineserver running for the prefix, stdio detached
#   wine_server_stop         ends every Wine process of the prefix and waits for them
#   wine_build_arch BUILD    prints the architecture a CMake build folder's executables need
#   wine_exe_arch EXE        prints the architecture a Windows executable needs
#   wine_prefix_arch PREFIX  prints the architecture a prefix was made for
#   wine_display CMD ARGS    runs CMD on a virtual X display of its own (WINE_SCREEN: its size)
#
# Each build has a prefix of its own and each prefix one architecture: with Debian's wine32
# installed, a plain `wine` is the 32-bit loader, and a prefix it makes runs no 64-bit program.

wine_use() {
    local arch=$1
    WINE=
    case $arch in
        win64) for WINE in /usr/lib/wine/wine64 "$(command -v wine64)" "$(command -v wine)"; do
                   [[ -x $WINE ]] && break
               done ;;
        win32) for WINE in /usr/lib/wine/wine "$(command -v wine)"; do
                   [[ -x $WINE ]] && break
               done ;;
        *) echo "wine.sh: unknown architecture '$arch' (win64 or win32)" >&2; return 2 ;;
    esac
    [[ -x $WINE ]] || { echo "wine.sh: no Wine loader for $arch (scripts/deps.sh windows)" >&2; return 1; }
    # LANG selects the Japanese locale, which gives Wine the ANSI code page 932; LC_ALL or
    # LC_CTYPE would override it.
    unset LC_ALL LC_CTYPE LANGUAGE
    export LANG=ja_JP.UTF-8
    # Wine takes only an absolute prefix.
    WINEPREFIX=$(realpath -m -- "$2") || return 2
    export WINEARCH=$arch WINEPREFIX WINELOADER=$WINE
    export WINEDEBUG=-all
    # A test may add overrides of its own (VANDREL_WINEDLLOVERRIDES, e.g. from ctest's ENVIRONMENT);
    # a WINEDLLOVERRIDES of the caller's shell would make runs differ and is not taken.
    export WINEDLLOVERRIDES="mscoree,mshtml=${VANDREL_WINEDLLOVERRIDES:+;$VANDREL_WINEDLLOVERRIDES}"
}

wine_prefix() {
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        mkdir -p "$WINEPREFIX"
        (
            flock 9
            if [[ ! -f $WINEPREFIX/system.reg ]]; then
                echo "wine.sh: making the Wine prefix $WINEPREFIX ($WINEARCH), once; it takes" \
                    "about 20 seconds" >&2
                "$WINE" wineboot --init </dev/null >/dev/null 2>&1
                wine_reg_set 'Software\Wine\WineDbg' ShowCrashDialog REG_DWORD 0
                wineserver -w
            fi
        ) 9>"$WINEPREFIX.lock"
    fi
    if ! grep -qx "#arch=$WINEARCH" "$WINEPREFIX/system.reg"; then
        echo "wine.sh: $WINEPREFIX was not made for $WINEARCH; remove it to make it anew" >&2
        return 1
    fi
}

wine_run() {
    "$WINE" "$@"
}

# A hung reg is ended rather than waited for; the caller sees its failure.
wine_reg_set() {
    timeout 60 "$WINE" reg add "HKCU\\$1" /v "$2" /t "$3" /d "$4" /f </dev/null >/dev/null 2>&1
}

# A virtual display has no window manager, and Wine would otherwise wait for one each time a
# window is shown (about two seconds a dialog). Not for runs that rely on focus moving as it
# does on a desktop.
wine_unmanaged() {
    wine_reg_set 'Software\Wine\X11 Driver' Managed REG_SZ N
}

# Japanese Windows draws the dialog's font, ＭＳ Ｐゴシック, which Debian does not have; its free
# look-alike IPA Pゴシック (fonts-ipafont-gothic) stands in. Wine's own fallback is wider and
# draws no underscore in the status line.
wine_dialog_font() {
    wine_reg_set 'Software\Wine\Fonts\Replacements' 'ＭＳ Ｐゴシック' REG_SZ IPAPGothic
}

# A server that inherited a caller's pipe would keep that caller waiting for ever, so its
# standard streams go nowhere.
wine_server_warm() {
    wineserver -p </dev/null >/dev/null 2>&1
    "$WINE" wineboot </dev/null >/dev/null 2>&1
}

# Safe under set -e: with no server left to end, wineserver -k fails, and that is no failure.
wine_server_stop() {
    timeout 20 wineserver -k 2>/dev/null || true
    timeout 20 wineserver -w 2>/dev/null || true
}

wine_build_arch() {
    local arch
    arch=$(sed -n 's/^VANDREL_WINE_ARCH:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null)
    [[ -n $arch ]] || { echo "wine.sh: $1 is no configured Windows build" >&2; return 1; }
    echo "$arch"
}

# The PE header's machine field, found through the offset at 0x3C of the MZ header.
wine_exe_arch() {
    local pe machine
    pe=$(od -An -t u4 -j 60 -N 4 "$1" 2>/dev/null | tr -d ' ')
    [[ $pe =~ ^[0-9]+$ ]] || return 1
    machine=$(od -An -t x1 -j $((pe + 4)) -N 2 "$1" 2>/dev/null | tr -d ' ')
    case $machine in
        6486) echo win64 ;;
        4c01) echo win32 ;;
        *) echo "wine.sh: $1 is no x86 or x86-64 Windows executable" >&2; return 1 ;;
    esac
}

wine_prefix_arch() {
    sed -n 's/^#arch=//p' "$1/system.reg" 2>/dev/null | grep -x 'win32\|win64'
}

wine_display() {
    xvfb-run -a -s "-screen 0 ${WINE_SCREEN:-1280x1024x24}" "$@"
}

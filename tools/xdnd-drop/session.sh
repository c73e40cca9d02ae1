# Shell functions for driving the real Vandrel.exe under Wine on an X display, shared by
# scripts/demo and scripts/package-test. Source it from bash; every wait here is bounded.
#
#   xdnd_build OUTDIR              compiles the drag source into OUTDIR/xdnd-drop
#   vandrel_start EXE CWD PREFIX LOG
#                                  starts EXE under the Wine of its architecture (64-bit or
#                                  32-bit) with CWD as its current directory (so its folder field
#                                  starts there); sets VANDREL_PID
#   vandrel_window                 prints the id of the window titled "Vandrel" once viewable
#   vandrel_drop FILE...           drops the files onto that window (one drop, one batch)
#   vandrel_click WIN CONTROL      left click on a control of the dialog (IDC_TAB, ...), placed
#                                  as res/vandrel.rc places it
#   vandrel_click_du WIN X Y [W H] left click at dialog units X,Y of the window's client area, the
#                                  dialog being W by H units (default: as res/vandrel.rc has it)
#   vandrel_drop_samples WIN SAMPLES TABLES
#                                  drops the sample track lists of folder SAMPLES onto WIN, the
#                                  comma ones together, then the tab one after choosing タブ, and
#                                  compares the tables that appear in TABLES with
#                                  samples/expected; prints "ok: ..." or "FAILED: ..." a check,
#                                  and fails when any check failed
#   await_same FILE EXPECTED SECS  waits until FILE has exactly the bytes of EXPECTED
#   vandrel_stop                   ends every Wine process of the prefix vandrel_start used

session_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../../scripts/lib/wine.sh
source "$session_root/scripts/lib/wine.sh"
XDND_DROP=
VANDREL_PID=

xdnd_build() {
    mkdir -p "$1"
    XDND_DROP=$1/xdnd-drop
    local src=$session_root/tools/xdnd-drop/xdnd-drop.c
    if [[ ! -x $XDND_DROP || $src -nt $XDND_DROP ]]; then
        "${CC:-cc}" -std=c11 -O2 -Wall -Wextra -Werror -Wshadow -Wconversion -Wsign-conversion \
            -o "$XDND_DROP" "$src" -lX11
    fi
}

vandrel_start() {
    local exe=$1 cwd=$2 prefix=$3 log=$4 arch
    arch=$(wine_exe_arch "$exe") && wine_use "$arch" "$prefix" && wine_prefix || return 1
    # Wine's helper processes inherit our standard streams, so they go to a file, never to a pipe.
    (cd "$cwd" && exec "$WINE" "$exe") </dev/null >"$log" 2>&1 &
    VANDREL_PID=$!
}

# A first start also builds the Wine prefix, which takes a while on a slow machine.
vandrel_window() {
    "$XDND_DROP" --find --timeout "${VANDREL_START_TIMEOUT:-90}"
}

vandrel_drop() {
    "$XDND_DROP" --timeout 20 "$@"
}

# Prints the dialog's width and height in dialog units, from the resource script, and with a
# CONTROL a point inside it: the middle of its height, 4 units in from its left edge, where a
# radio button or check box has its circle or box.
vandrel_dialog_du() {
    python3 - "$session_root/res/vandrel.rc" "${1:-}" <<'PY'
import re, sys
rc, name = open(sys.argv[1], encoding="utf-8").read(), sys.argv[2]
dialog = re.search(r"^IDD_MAIN\s+DIALOGEX\s+\d+\s*,\s*\d+\s*,\s*(\d+)\s*,\s*(\d+)", rc, re.M)
if not dialog:
    sys.exit("session.sh: no IDD_MAIN DIALOGEX in res/vandrel.rc")
if not name:
    print(*dialog.groups())
    sys.exit(0)
control = re.search(r'^\s*CONTROL\s+"(?:[^"]|"")*"\s*,\s*' + re.escape(name) +
                    r'\s*,\s*"[^"]*"\s*,\s*[^,]+,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)',
                    rc, re.M)
if not control:
    sys.exit("session.sh: no CONTROL %s in res/vandrel.rc" % name)
x, y, w, h = map(int, control.groups())
print(*dialog.groups(), x + min(4, w // 2), y + h // 2)
PY
}

# With no window manager the dialog's X window is exactly its client area, so a dialog unit is
# the window's width over the dialog's width in units, and likewise for the height.
vandrel_click() {
    local duw duh dux duy
    read -r duw duh dux duy < <(vandrel_dialog_du "$2") && [[ -n $duy ]] || return 1
    vandrel_click_du "$1" "$dux" "$duy" "$duw" "$duh"
}

# The last two arguments, the dialog's size in units, default to the resource script's. With no
# window manager nobody gives a clicked window the keyboard focus either, so it is given here as
# one would give it; the drag source takes it away again, as a file manager does when the user
# starts a drag there.
vandrel_click_du() {
    local win=$1 dux=$2 duy=$3 duw=${4:-} duh=${5:-} x y w h
    if [[ -z $duh ]]; then
        read -r duw duh < <(vandrel_dialog_du) && [[ -n $duh ]] || return 1
    fi
    read -r x y w h < <(xwininfo -id "$win" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
             /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
    timeout 10 xdotool windowfocus --sync "$win" &&
        timeout 10 xdotool mousemove --sync $((x + dux * w / duw)) $((y + duy * h / duh)) click 1
}

# One check of vandrel_drop_samples: vandrel_check NAME COMMAND...
vandrel_check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        return 1
    fi
}

vandrel_drop_samples() {
    local win=$1 samples=$2 tables=$3 failed=0 name expected=$session_root/samples/expected
    # Comma is checked at every start.
    vandrel_check "a drop of two lists is accepted" \
        vandrel_drop "$samples/sample_album.txt" "$samples/sample_omnibus.txt" || failed=1
    for name in sample_album_csv.csv sample_omnibus_csv.csv; do
        vandrel_check "comma table $name is byte-identical to samples/expected" \
            await_same "$tables/$name" "$expected/$name" 20 || failed=1
    done
    vandrel_check "the タブ button takes a click" vandrel_click "$win" IDC_TAB || failed=1
    sleep 0.5
    vandrel_check "a drop after choosing タブ is accepted" \
        vandrel_drop "$samples/sample_tab.txt" || failed=1
    vandrel_check "tab table sample_tab_csv.csv is byte-identical to samples/expected" \
        await_same "$tables/sample_tab_csv.csv" "$expected/sample_tab_csv.csv" 20 || failed=1
    return $failed
}

await_same() {
    local file=$1 expected=$2 secs=$3 i
    for ((i = 0; i < secs * 5; i++)); do
        if cmp -s "$file" "$expected"; then
            return 0
        fi
        sleep 0.2
    done
    cmp "$file" "$expected"
}

vandrel_stop() {
    wine_server_stop
    if [[ -n $VANDREL_PID ]]; then
        timeout 20 tail --pid="$VANDREL_PID" -f /dev/null 2>/dev/null || kill "$VANDREL_PID" 2>/dev/null || true
    fi
    wine_server_stop
}

# Shell functions for driving the real Vandrel.exe under Wine on an X display, shared by
# scripts/demo and scripts/package-test. Source it from bash; every wait here is bounded.
#
#   xdnd_build OUTDIR              compiles the drag source into OUTDIR/xdnd-drop
#   vandrel_start EXE CWD PREFIX LOG
#                                  starts EXE under Wine with CWD as its current directory
#                                  (so its folder field starts there); sets VANDREL_PID
#   vandrel_window                 prints the id of the window titled "Vandrel" once viewable
#   vandrel_drop FILE...           drops the files onto that window (one drop, one batch)
#   vandrel_click_du WIN X Y       left click at dialog units X,Y of the window's client area
#   await_same FILE EXPECTED SECS  waits until FILE has exactly the bytes of EXPECTED
#   vandrel_stop PREFIX            ends every Wine process of PREFIX

session_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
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
    local exe=$1 cwd=$2 prefix=$3 log=$4
    # wine-run.sh makes the prefix on first use and selects code page 932. Wine's helper
    # processes inherit our standard streams, so they go to a file, never to a pipe.
    (cd "$cwd" && exec "$session_root/cmake/wine-run.sh" "$prefix" "$exe") </dev/null >"$log" 2>&1 &
    VANDREL_PID=$!
}

# A first start also builds the Wine prefix, which takes a while on a slow machine.
vandrel_window() {
    "$XDND_DROP" --find --timeout "${VANDREL_START_TIMEOUT:-90}"
}

vandrel_drop() {
    "$XDND_DROP" --timeout 20 "$@"
}

# The dialog is 175 x 175 dialog units and, with no window manager, its X window is exactly its
# client area, so a dialog unit is width/175 by height/175 pixels. With no window manager nobody
# gives a clicked window the keyboard focus either, so it is given here as one would give it; the
# drag source takes it away again, as the file manager does when the user starts a drag there.
vandrel_click_du() {
    local win=$1 dux=$2 duy=$3 x y w h
    read -r x y w h < <(xwininfo -id "$win" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
             /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
    timeout 10 xdotool windowfocus --sync "$win"
    timeout 10 xdotool mousemove --sync $((x + dux * w / 175)) $((y + duy * h / 175)) click 1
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
    WINEPREFIX=$1 timeout 20 wineserver -k 2>/dev/null || true
    if [[ -n $VANDREL_PID ]]; then
        timeout 20 tail --pid="$VANDREL_PID" -f /dev/null 2>/dev/null || kill "$VANDREL_PID" 2>/dev/null || true
    fi
    WINEPREFIX=$1 timeout 20 wineserver -w 2>/dev/null || true
}

#!/usr/bin/env bash
# The real program in a real X server: it opens its 814 x 712 window on a stand-in
# installation with a private settings store, and when the window is closed the store holds
# all 28 keys. Usage: window_under_xvfb.sh PROGRAM STANDIN_INSTALL ARTEFACT_DIR
set -euo pipefail
program="$1" installer="$2" artefacts="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for tool in xvfb-run xwininfo import identify python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# The program must open a real X window, whatever platform the other tests use.
unset QT_QPA_PLATFORM
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$installer" "$work/games" >/dev/null
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/varnok" "$XDG_RUNTIME_DIR" "$artefacts"
chmod 700 "$XDG_RUNTIME_DIR"
store="$XDG_CONFIG_HOME/varnok/quillmark.conf"
printf '[General]\ncrysisPath=%s\ncrysisWarheadPath=%s\n' \
    "$work/games/Crysis" "$work/games/Warhead" >"$store"

inner() {
    "$program" &
    local pid=$! id="" i
    for i in $(seq 300); do
        id="$(xwininfo -root -tree | awk '/"Quillmark"/ {print $1; exit}')"
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "FAIL: no window titled Quillmark appeared"; kill "$pid"; exit 1; }
    sleep 1 # let the first paint and the first tick happen
    import -window "$id" "$artefacts/quillmark-window.png"
    local size
    size="$(identify -format '%wx%h' "$artefacts/quillmark-window.png")"
    [ "$size" = "814x712" ] || { echo "FAIL: window is $size, not 814x712"; kill "$pid"; exit 1; }
    python3 "$here/close_window.py" "$id"
    for i in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the program did not end when its window was closed"
        kill "$pid"
        exit 1
    fi
    wait "$pid"
}
export -f inner
export program artefacts here
xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-screen 0 1024x768x24" bash -c "$(declare -f inner); inner"

keys="$(grep -cE '^[A-Za-z_]+=' "$store")"
[ "$keys" -eq 28 ] || { echo "FAIL: the store holds $keys keys, not 28"; cat "$store"; exit 1; }
grep -q "^crysisPath=$work/games/Crysis\$" "$store" || { echo "FAIL: crysisPath lost"; exit 1; }
echo "PASS: 814x712 window, 28 keys stored; screenshot in $artefacts/quillmark-window.png"

#!/usr/bin/env bash
# The real program in a real X server: it opens its 814 x 712 window on a stand-in
# installation with a private settings store, and when the window is closed the store holds
# all 28 keys. Then once more in German (the language a German desktop's LANGUAGE and
# LC_MESSAGES ask for): the same size, the same store. Each start leaves a screenshot.
# Usage: window_under_xvfb.sh PROGRAM STANDIN_INSTALL ARTEFACT_DIR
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

# inner SCREENSHOT: starts the program, takes the screenshot, closes the window.
inner() {
    local shot="$artefacts/$1"
    "$program" &
    local pid=$! id="" i
    for i in $(seq 300); do
        id="$(xwininfo -root -tree | awk '/"Quillmark"/ {print $1; exit}')"
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "FAIL: no window titled Quillmark appeared"; kill "$pid"; exit 1; }
    sleep 1 # let the first paint and the first tick happen
    import -window "$id" "$shot"
    local size
    size="$(identify -format '%wx%h' "$shot")"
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
# check_store: all 28 keys, the installation's path as it was.
check_store() {
    local keys
    keys="$(grep -cE '^[A-Za-z_]+=' "$store")"
    [ "$keys" -eq 28 ] || { echo "FAIL: the store holds $keys keys, not 28"; cat "$store"; exit 1; }
    grep -q "^crysisPath=$work/games/Crysis\$" "$store" || { echo "FAIL: crysisPath lost"; exit 1; }
}

xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-screen 0 1024x768x24" \
    bash -c "$(declare -f inner); inner quillmark-window.png"
check_store
english="$(grep -E '^[A-Za-z_]+=' "$store")"
LANGUAGE=de LC_MESSAGES=de_DE.UTF-8 xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-screen 0 1024x768x24" \
    bash -c "$(declare -f inner); inner quillmark-window-de.png"
check_store
[ "$(grep -E '^[A-Za-z_]+=' "$store")" = "$english" ] ||
    { echo "FAIL: the German window stored other values"; diff <(echo "$english") "$store"; exit 1; }
echo "PASS: 814x712 window in English and in German, 28 keys stored alike; screenshots in $artefacts"

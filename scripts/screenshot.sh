#!/bin/sh
# Starts an already built program on a virtual X screen, waits, and saves the whole screen
# as a PNG. Builds nothing.
#
#   scripts/screenshot.sh <executable> <output.png> [WIDTHxHEIGHT] [seconds] [-- program arguments]
#
# Example: scripts/screenshot.sh build/program/砚舟-题澜 /tmp/main.png 1366x768 4
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 <executable> <output.png> [WIDTHxHEIGHT] [seconds] [-- args...]" >&2
    exit 2
fi
exe=$1
out=$2
shift 2
size=1920x1080
wait=3
if [ $# -gt 0 ] && [ "$1" != "--" ]; then size=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" != "--" ]; then wait=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" = "--" ]; then shift; fi

case $out in /*) ;; *) out=$(pwd)/$out ;; esac
[ -x "$exe" ] || { echo "not an executable: $exe" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }
command -v import >/dev/null || { echo "import is missing (apt-get install imagemagick)" >&2; exit 2; }

# Inside the virtual display: start the program, give it time to draw, capture, stop it.
xvfb-run -a -s "-screen 0 ${size}x24" sh -c '
    out=$1; wait=$2; exe=$3; shift 3
    QT_QPA_PLATFORM=xcb "$exe" "$@" &
    pid=$!
    sleep "$wait"
    import -window root "$out"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
' screenshot "$out" "$wait" "$exe" "$@"

echo "saved $out"

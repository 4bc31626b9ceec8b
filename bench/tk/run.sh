#!/bin/sh
# Tk under quelmor (headless) and Debian's wish8.6 under Xvfb on the same
# scripts: the best of three times of each, and their ratio.
# Usage: bench/tk/run.sh [build] [runs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
build=$(cd "$build" && pwd)
runs=${2:-3}
work=$build/bench-tk
mkdir -p "$work"
cd "$work"

for program in wish8.6 Xvfb; do
    if ! command -v $program > /dev/null; then
	echo "$program is missing: apt-get install tk8.6 xvfb" >&2
	exit 1
    fi
done

export TCL_LIBRARY=/usr/share/tcltk/tcl8.6 OS2_HOST=none
export TEMP="C:$work" TMP="C:$work"

# An X server of our own for wish, on the first free display number.
number=90
while [ -e /tmp/.X11-unix/X$number ] || [ -e /tmp/.X$number-lock ]; do
    number=$((number + 1))
done
Xvfb :$number -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
while [ ! -e /tmp/.X11-unix/X$number ]; do
    kill -0 $xvfb 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done

# The best wall-clock time of a program, in ms.
best() {
    best=""
    for i in $(seq "$runs"); do
	start=$(date +%s%N)
	"$@" > /dev/null
	end=$(date +%s%N)
	t=$(( (end - start) / 1000000 ))
	if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}

# The best time a script reports itself, in ms.
best_reported() {
    best=""
    for i in $(seq "$runs"); do
	t=$("$@" | tail -1 | tr -d '\r')
	if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}

print_row() {
    ratio=$(awk -v q="$2" -v w="$3" 'BEGIN { printf "%.2f", (w > 0 ? q / w : 0) }')
    printf "%-40s quelmor %7d ms   wish8.6 %7d ms   ratio %s\n" "$1" "$2" "$3" "$ratio"
}

echo "Goal: ratio at most 1.0 (no slower than wish8.6)."
q=$(best "$build/bin/quelmor" "$here/startup.tcl")
w=$(DISPLAY=:$number best wish8.6 "$here/startup.tcl")
print_row "start-up of Tk, then exit" "$q" "$w"
q=$(best_reported "$build/bin/quelmor" "$here/frames.tcl")
w=$(DISPLAY=:$number best_reported wish8.6 "$here/frames.tcl")
print_row "create and destroy 1,000 frames" "$q" "$w"
exit 0

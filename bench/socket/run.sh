#!/bin/sh
# The same socket scripts under quelmor and Debian's tclsh8.6, on the
# loopback address: the best of three wall-clock times of each, and their
# ratio.  Usage: bench/socket/run.sh [build]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
build=$(cd "$build" && pwd)
work=$build/bench-socket
mkdir -p "$work"
cd "$work"

export TCL_LIBRARY=/usr/share/tcltk/tcl8.6 OS2_HOST=none
export TEMP="C:$work" TMP="C:$work"

best() {
    best=""
    for i in 1 2 3; do
	start=$(date +%s%N)
	"$@" > /dev/null
	end=$(date +%s%N)
	t=$(( (end - start) / 1000000 ))
	if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'
}

# row name script args...: prints the row and leaves the times in q and t.
row() {
    name=$1; shift
    q=$(best "$build/bin/quelmor" "$@")
    t=$(best tclsh8.6 "$@")
    printf "%-40s quelmor %6d ms   tclsh8.6 %6d ms   ratio %s\n" \
	"$name" "$q" "$t" "$(ratio "$q" "$t")"
}

echo "Goal: ratio at most 1.3."
row "one connection moving 200 MB" "$here/throughput.tcl"
row "5,000 connect-send-close cycles" "$here/cycles.tcl"
row "20,000 echoes beside 200 idle sockets" "$here/idle.tcl" 100
qIdle=$q; tIdle=$t
row "20,000 echoes alone" "$here/idle.tcl" 0
qAlone=$q; tAlone=$t

# A readiness test that waited its 100 microseconds on each idle socket
# would add 20 ms to every echo.
echo
echo "Time the 200 idle watched sockets add to each echo of the busy one:"
awk -v qi="$qIdle" -v qa="$qAlone" -v ti="$tIdle" -v ta="$tAlone" 'BEGIN {
    printf "  quelmor %.1f us, tclsh8.6 %.1f us (20,000 us if each idle socket waited)\n",
	(qi - qa) * 1000 / 20000, (ti - ta) * 1000 / 20000
}'

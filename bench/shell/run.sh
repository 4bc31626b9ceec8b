#!/bin/sh
# The same scripts under quelmor and Debian's tclsh8.6: the best of three
# wall-clock times of each, and their ratio.  Usage: bench/shell/run.sh [build]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
build=$(cd "$build" && pwd)
work=$build/bench-shell
mkdir -p "$work"
cd "$work"

if [ ! -f big.txt ] || [ "$(stat -c %s big.txt)" -lt 100000000 ]; then
    tclsh8.6 <<'TCL'
set f [open big.txt w]
fconfigure $f -translation lf -buffersize 1048576
set line [string repeat "the quick brown fox jumps over the lazy dog " 2]
for {set n 0} {$n < 1120000} {incr n} {puts $f "$n $line"}
close $f
TCL
fi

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

row() {
    name=$1; shift
    q=$(best "$build/bin/quelmor" "$@")
    t=$(best tclsh8.6 "$@")
    ratio=$(awk -v q="$q" -v t="$t" 'BEGIN { printf "%.2f", (t > 0 ? q / t : 0) }')
    printf "%-34s quelmor %7d ms   tclsh8.6 %7d ms   ratio %s\n" "$name" "$q" "$t" "$ratio"
}

echo "Goal: ratio at most 1.2 (file writes are committed to disk after every"
echo "flush on this system and are reported on their own line)."
row "start-up of a script that exits" "$here/startup.tcl"
row "read 100 MB whole and by lines" "$here/read.tcl" big.txt
row "100,000 after 0 events" "$here/events.tcl"
row "fcopy 100 MB (writes committed)" "$here/copy.tcl" big.txt copy.txt
rm -f copy.txt

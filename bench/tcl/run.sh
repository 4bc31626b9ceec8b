#!/bin/sh
# Pipelines and glob under quelmor and Debian's tclsh8.6: the best of three
# wall-clock times of each script, and their ratio.
# Usage: bench/tcl/run.sh [build]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
build=$(cd "$build" && pwd)
work=$build/bench-tcl
mkdir -p "$work"
cd "$work"

if [ ! -d files ] || [ "$(ls files | wc -l)" -ne 20000 ]; then
    rm -rf files
    mkdir files
    (cd files && seq -f "file%05g.txt" 1 20000 | xargs touch)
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
    printf "%-40s quelmor %7d ms   tclsh8.6 %7d ms   ratio %s\n" "$name" "$q" "$t" "$ratio"
}

echo "Goal: ratio at most 1.3."
row "1,000 exec true" "$here/exec.tcl"
row "100 MB through a three-stage pipeline" "$here/pipeline.tcl"
row "glob of 20,000 files, ten times" "$here/glob.tcl" "$work/files"

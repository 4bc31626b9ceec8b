#!/bin/sh
# Runs the console's benchmark without a display.  Usage:
# bench/console/run.sh [build]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
build=$(cd "$build" && pwd)
work=$build/bench-console
mkdir -p "$work"
cd "$work"
TCL_LIBRARY=$(echo 'puts [info library]' | tclsh8.6)
export TCL_LIBRARY OS2_HOST=none
export TEMP="C:$work" TMP="C:$work" HOME="C:$work"
exec "$build/bin/bench_console"

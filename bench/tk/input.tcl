# Input latency and motion throughput of Tk under quelmor (the desktop in an
# X window) and Debian's wish8.6, on the same X server, driven by xdotool
# with the same script (inputdrive.tcl): the best of three runs of each.
# Run on an X server of its own:
#   tests/xvfb-run.sh tclsh8.6 bench/tk/input.tcl ?build?

set here [file dirname [file normalize [info script]]]
source [file join $here .. bench.tcl]
bench::setup tk-input $argv

if {![info exists env(DISPLAY)] || [auto_execok wish8.6] eq ""
	|| [auto_execok xdotool] eq ""} {
    puts stderr "needs wish8.6, xdotool and an X server:\
	    tests/xvfb-run.sh tclsh8.6 [info script]"
    exit 1
}

# The best of three reported numbers: the smallest, or the largest.
proc bestOf {order args} {
    set all {}
    for {set i 0} {$i < 3} {incr i} {
	lappend all [string trim [lindex [split [string trim \
		[exec {*}$args 2>@stderr]] \n] end]]
    }
    lindex [lsort -integer -$order $all] 0
}

set env(OS2_HOST) x11
set drive [file join $here inputdrive.tcl]
puts "Goal: lower latency and more motion events per second than wish8.6."
set ours [bestOf increasing $build/bin/quelmor $drive click]
set theirs [bestOf increasing wish8.6 $drive click]
puts [format "%-40s quelmor %7d us   wish8.6 %7d us   ratio %.2f" \
    "press to its binding (mean)" $ours $theirs \
    [expr {double($ours) / max($theirs, 1)}]]
set ours [bestOf decreasing $build/bin/quelmor $drive motion]
set theirs [bestOf decreasing wish8.6 $drive motion]
puts [format "%-40s quelmor %7d /s   wish8.6 %7d /s   ratio %.2f" \
    "<Motion> events per second" $ours $theirs \
    [expr {double($ours) / max($theirs, 1)}]]

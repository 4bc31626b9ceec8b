# The same socket scripts under quelmor and Debian's tclsh8.6, on the
# loopback address: the best of three wall-clock times of each, and their
# ratio.  Usage: tclsh8.6 bench/socket/run.tcl ?build?
set here [file dirname [file normalize [info script]]]
set build [file normalize [expr {$argc > 0 ? [lindex $argv 0] : "$here/../../build"}]]
set work $build/bench-socket
file mkdir $work
cd $work
array set env [list TCL_LIBRARY /usr/share/tcltk/tcl8.6 OS2_HOST none \
    TEMP C:$work TMP C:$work]

proc best {args} {
    set best {}
    for {set i 0} {$i < 3} {incr i} {
	set start [clock microseconds]
	exec {*}$args > /dev/null
	set ms [expr {([clock microseconds] - $start) / 1000}]
	if {$best eq "" || $ms < $best} {
	    set best $ms
	}
    }
    return $best
}

# Prints a row; returns the two times.
proc row {name args} {
    set q [best $::build/bin/quelmor {*}$args]
    set t [best tclsh8.6 {*}$args]
    puts [format "%-40s quelmor %6d ms   tclsh8.6 %6d ms   ratio %.2f" \
	$name $q $t [expr {double($q) / max($t, 1)}]]
    return [list $q $t]
}

puts "Goal: ratio at most 1.3."
row "one connection moving 200 MB" $here/throughput.tcl
row "5,000 connect-send-close cycles" $here/cycles.tcl
lassign [row "20,000 echoes beside 200 idle sockets" $here/idle.tcl 100] \
    qIdle tIdle
lassign [row "20,000 echoes alone" $here/idle.tcl 0] qAlone tAlone

# A readiness test that waited its 100 microseconds on each idle socket
# would add 20 ms to every echo.
puts "\nTime the 200 idle watched sockets add to each echo of the busy one:"
puts [format "  quelmor %.1f us, tclsh8.6 %.1f us (20,000 us if each idle socket waited)" \
    [expr {($qIdle - $qAlone) * 1000.0 / 20000}] \
    [expr {($tIdle - $tAlone) * 1000.0 / 20000}]]

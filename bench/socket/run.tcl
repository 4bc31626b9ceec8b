# The same socket scripts under quelmor and Debian's tclsh8.6, on the
# loopback address: the best of three wall-clock times of each, and their
# ratio.  Usage: tclsh8.6 bench/socket/run.tcl ?build?
set here [file dirname [file normalize [info script]]]
source [file join $here .. bench.tcl]
bench::setup socket $argv

puts "Goal: ratio at most 1.3."
bench::compare "one connection moving 200 MB" $here/throughput.tcl
bench::compare "5,000 connect-send-close cycles" $here/cycles.tcl
lassign [bench::compare "20,000 echoes beside 200 idle sockets" $here/idle.tcl 100] \
    qIdle tIdle
lassign [bench::compare "20,000 echoes alone" $here/idle.tcl 0] qAlone tAlone

# A readiness test that waited its 100 microseconds on each idle socket
# would add 20 ms to every echo.
puts "\nTime the 200 idle watched sockets add to each echo of the busy one:"
puts [format "  quelmor %.1f us, tclsh8.6 %.1f us (20,000 us if each idle socket waited)" \
    [expr {($qIdle - $qAlone) * 1000.0 / 20000}] \
    [expr {($tIdle - $tAlone) * 1000.0 / 20000}]]

# A server that holds 500 idle connections and takes 1,000 more in a
# burst: the client (tclsh8.6 for both) reports the burst's time.
puts "\n1,000 connections in a burst against a server holding 500 idle ones:"
foreach {name shell} [list quelmor $::build/bin/quelmor tclsh8.6 [info nameofexecutable]] {
    set best {}
    set lost 0
    for {set i 0} {$i < 3} {incr i} {
	lassign [lindex [split [string trim [exec $shell $here/burst.tcl \
		[info nameofexecutable] $here/burstclient.tcl 2>@stderr]] \n] end] ms failed
	incr lost $failed
	if {$best eq {} || $ms < $best} {
	    set best $ms
	}
    }
    set burst($name) $best
    puts [format "  %-9s %6d ms, %d connections without an answer in 3 runs" $name $best $lost]
}
puts [format "  ratio %.2f" [expr {double($burst(quelmor)) / max($burst(tclsh8.6), 1)}]]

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

# The same scripts under quelmor and Debian's tclsh8.6: the best of three
# wall-clock times of each, and their ratio.
# Usage: tclsh8.6 bench/shell/run.tcl ?build?

set here [file dirname [file normalize [info script]]]
source [file join $here .. bench.tcl]
bench::setup shell $argv

if {![file exists big.txt] || [file size big.txt] < 100000000} {
    set f [open big.txt w]
    fconfigure $f -translation lf -buffersize 1048576
    set line [string repeat "the quick brown fox jumps over the lazy dog " 2]
    for {set n 0} {$n < 1120000} {incr n} {puts $f "$n $line"}
    close $f
}

puts "Goal: ratio at most 1.2 (file writes are committed to disk after every"
puts "flush on this system: write-heavy work is reported as it is and with"
puts "the commits made no-ops; the goal holds for the second)."
# A start is short: the median of ten rounds of 20.
set bench::runs 10
bench::compareRepeated "20 start-ups of a script that exits" 20 \
    $here/startup.tcl
set bench::runs 3
bench::compare "read 100 MB whole and by lines" $here/read.tcl big.txt
bench::compare "100,000 after 0 events" $here/events.tcl
bench::compareCommitted "fcopy 100 MB" $here/copy.tcl big.txt copy.txt
bench::compareCommitted "200,000 puts to a file" $here/write.tcl copy.txt
file delete copy.txt

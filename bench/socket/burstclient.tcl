# The client side of burst.tcl, run by tclsh8.6: IDLE connections that
# stay open, then COUNT connections, at most INFLIGHT at a time, each
# sending a line and reading the answer.  Prints the time of the burst in
# ms and the number of connections that got no answer.
# Usage: burstclient.tcl PORT IDLE COUNT INFLIGHT
lassign $argv port idle count inflight

set idlers {}
for {set i 0} {$i < $idle} {incr i} {
    set chan [socket 127.0.0.1 $port]
    fconfigure $chan -buffering line
    puts $chan idle
    lappend idlers $chan
}
after 200 {set settled 1}
vwait settled

set started 0
set finished 0
set failed 0
proc answer {chan} {
    if {[catch {gets $chan line} n] || ($n < 0 && [eof $chan])} {
	incr ::failed
    } elseif {$n < 0} {
	return
    }
    catch {close $chan}
    incr ::finished
    if {$::finished >= $::count} {
	set ::done 1
    } else {
	next
    }
}
proc next {} {
    if {$::started >= $::count} {
	return
    }
    incr ::started
    if {[catch {socket -async 127.0.0.1 $::port} chan]} {
	incr ::failed
	incr ::finished
	return
    }
    fconfigure $chan -buffering line -blocking 0
    puts $chan "ping $::started"
    fileevent $chan readable [list answer $chan]
}

set start [clock microseconds]
for {set i 0} {$i < $inflight} {incr i} {
    next
}
vwait done
puts "[expr {([clock microseconds] - $start) / 1000}] $failed"

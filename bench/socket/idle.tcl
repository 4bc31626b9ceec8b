# One busy connection echoing 20,000 lines, one at a time, while idle
# connections with readable fileevents on both ends (the argument: how many
# connections, default 100, so 200 watched idle sockets) stay open.
set idle [expr {$argc > 0 ? [lindex $argv 0] : 100}]
set rounds 20000

proc accept {chan addr port} {
    fconfigure $chan -buffering line -blocking 0
    fileevent $chan readable [list serve $chan]
    lappend ::accepted $chan
}
proc serve {chan} {
    if {[gets $chan line] >= 0} {
	puts $chan $line
    } elseif {[eof $chan]} {
	close $chan
    }
}
proc answer {chan} {
    if {[gets $chan line] < 0} {
	return
    }
    if {[incr ::count] >= $::rounds} {
	set ::done 1
    } else {
	puts $chan $::count
    }
}

set accepted {}
set server [socket -server accept -myaddr 127.0.0.1 0]
set port [lindex [fconfigure $server -sockname] 2]
set idlers {}
for {set i 0} {$i < $idle} {incr i} {
    set chan [socket 127.0.0.1 $port]
    fileevent $chan readable [list gets $chan]
    lappend idlers $chan
    while {[llength $accepted] <= $i} {
	vwait accepted
    }
}

set count 0
set busy [socket 127.0.0.1 $port]
fconfigure $busy -buffering line -blocking 0
fileevent $busy readable [list answer $busy]
puts $busy start
vwait done
puts "$count round trips beside [expr {2 * $idle}] idle watched sockets"

# 5,000 cycles of connect, send a line, close; the server reads each line
# through fileevent and closes its end.
set cycles 5000

proc accept {chan addr port} {
    fileevent $chan readable [list take $chan]
}
proc take {chan} {
    if {[gets $chan line] >= 0} {
	incr ::lines
    } elseif {[eof $chan]} {
	close $chan
	incr ::closed
    }
}

set lines 0
set closed 0
set server [socket -server accept -myaddr 127.0.0.1 0]
set port [lindex [fconfigure $server -sockname] 2]
for {set i 1} {$i <= $cycles} {incr i} {
    set client [socket 127.0.0.1 $port]
    puts $client "cycle $i"
    close $client
    while {$closed < $i} {
	vwait closed
    }
}
close $server
puts "$lines lines"

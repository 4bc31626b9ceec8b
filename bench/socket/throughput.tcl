# One loopback connection moving 200 MB from client to server, both ends
# non-blocking and driven by fileevent.
set total [expr {200 * 1024 * 1024}]
set chunk [string repeat x 65536]

proc accept {chan addr port} {
    fconfigure $chan -translation binary -blocking 0 -buffersize 65536
    fileevent $chan readable [list drain $chan]
}
proc drain {chan} {
    incr ::received [string length [read $chan]]
    if {[eof $chan]} {
	close $chan
	set ::done 1
    }
}
proc feed {chan} {
    if {$::sent >= $::total} {
	close $chan
	return
    }
    puts -nonewline $chan $::chunk
    incr ::sent [string length $::chunk]
}

set received 0
set sent 0
set server [socket -server accept -myaddr 127.0.0.1 0]
set client [socket 127.0.0.1 [lindex [fconfigure $server -sockname] 2]]
fconfigure $client -translation binary -blocking 0 -buffersize 65536
fileevent $client writable [list feed $client]
vwait done
close $server
puts "$received bytes"

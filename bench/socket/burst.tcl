# A server under load: a client process (tclsh8.6, burstclient.tcl) holds
# 500 idle connections open and then makes 1,000 connections in a burst,
# 200 at a time, each sending a line and waiting for the answer.  The
# server answers each line and closes; idle connections stay watched.  The
# last line printed is the client's time for the burst, in ms, then how
# many connections failed.  Usage: burst.tcl TCLSH CLIENT-SCRIPT
lassign $argv tclsh client

proc accept {chan addr port} {
    fconfigure $chan -buffering line -blocking 0
    fileevent $chan readable [list serve $chan]
}
proc serve {chan} {
    if {[gets $chan line] >= 0} {
	if {$line ne "idle"} {
	    puts $chan "re $line"
	    close $chan
	}
    } elseif {[eof $chan]} {
	close $chan
    }
}
proc report {pipe} {
    if {[gets $pipe line] >= 0} {
	set ::result $line
    } elseif {[eof $pipe]} {
	set ::done 1
    }
}

set server [socket -server accept -myaddr 127.0.0.1 0]
set port [lindex [fconfigure $server -sockname] 2]
set pipe [open |[list $tclsh $client $port 500 1000 200]]
fconfigure $pipe -blocking 0
fileevent $pipe readable [list report $pipe]
vwait done
close $pipe
puts $result

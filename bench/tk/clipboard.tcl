# A 1 MB clipboard round trip, 10 times: the text appended to Tk's
# clipboard and read back.  Under quelmor the trip goes through PM's
# clipboard both ways (rendered for another program, which then puts the
# same text with CR LF line ends there for Tk to read: the test control
# plays that program); wish8.6 reads its own clipboard.  Prints the time taken in milliseconds.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
set viaPM [expr {![catch {load os2test.dll Os2test}]}]
set text [string repeat "0123456789abcdef\n" 61681]
set theirs [string repeat "0123456789abcdef\r\n" 61681]
update
set start [clock microseconds]
for {set i 0} {$i < 10} {incr i} {
    clipboard clear
    clipboard append $text
    if {$viaPM} {
	if {[string length [os2test::clipboard]] != [string length $text]} {
	    error "the text did not arrive"
	}
	os2test::clipboard set $theirs
	update
    }
    if {[clipboard get] ne $text} {
	error "the text did not come back"
    }
}
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0

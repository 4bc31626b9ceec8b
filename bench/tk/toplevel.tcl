# A toplevel holding 1,000 frames in a grid on the screen.  With the
# argument "toggle" it is withdrawn and shown again ten times, with
# "destroy" it is destroyed; prints the time taken in milliseconds.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
wm withdraw .
toplevel .t
wm geometry .t +0+0
for {set i 0} {$i < 1000} {incr i} {
    frame .t.f$i -width 18 -height 18 -background #808080
    grid .t.f$i -row [expr {$i / 40}] -column [expr {$i % 40}]
}
update
set start [clock microseconds]
if {[lindex $argv 0] eq "destroy"} {
    destroy .t
    update
} else {
    for {set n 0} {$n < 10} {incr n} {
	wm withdraw .t
	update
	wm deiconify .t
	update
    }
}
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0

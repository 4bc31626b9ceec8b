# Creating and destroying 1,000 frames, each shown once; prints the time
# taken in milliseconds.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
update
set start [clock microseconds]
for {set i 0} {$i < 1000} {incr i} {
    frame .f$i -width 5 -height 5 -background #808080
    pack .f$i -side left
}
update
for {set i 0} {$i < 1000} {incr i} {
    destroy .f$i
}
update
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0

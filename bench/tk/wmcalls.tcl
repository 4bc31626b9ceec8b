# 10,000 wm title and 10,000 wm geometry calls on a mapped toplevel;
# prints the time taken in milliseconds.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
update
set start [clock microseconds]
for {set i 0} {$i < 10000} {incr i} {
    wm title . "Title $i"
    wm geometry . [expr {100 + $i % 50}]x80+[expr {$i % 100}]+20
}
update
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0

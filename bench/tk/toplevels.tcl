# 100 toplevels created, mapped, moved and destroyed; prints the time
# taken in milliseconds.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
update
set start [clock microseconds]
for {set i 0} {$i < 100} {incr i} {
    toplevel .t$i -width 80 -height 40
    wm geometry .t$i +[expr {$i * 3}]+[expr {$i * 2}]
}
update
for {set i 0} {$i < 100} {incr i} {
    wm geometry .t$i +[expr {300 - $i * 3}]+[expr {200 - $i * 2}]
}
update
for {set i 0} {$i < 100} {incr i} {
    destroy .t$i
}
update
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0

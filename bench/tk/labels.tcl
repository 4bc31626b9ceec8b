# 1,000 labels with text, created and shown, then destroyed; prints the
# time taken in milliseconds.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
update
set start [clock microseconds]
for {set i 0} {$i < 1000} {incr i} {
    label .l$i -text "Label $i"
    grid .l$i -row [expr {$i / 20}] -column [expr {$i % 20}]
}
update
for {set i 0} {$i < 1000} {incr i} {
    destroy .l$i
}
update
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0

# Creating and destroying 1,000 frames laid out on the screen in a grid of
# 40 columns, each shown once; prints the time taken in milliseconds.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
wm geometry . +0+0
update
set start [clock microseconds]
for {set i 0} {$i < 1000} {incr i} {
    frame .f$i -width 18 -height 18 -background #808080
    grid .f$i -row [expr {$i / 40}] -column [expr {$i % 40}]
}
update
for {set i 0} {$i < 1000} {incr i} {
    destroy .f$i
}
update
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0

# A canvas of 10,000 items (lines, rectangles, ovals and polygons) drawn,
# then redrawn ten times; prints the time taken in milliseconds.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
canvas .c -width 800 -height 600 -background #ffffff
pack .c
update
set start [clock microseconds]
expr {srand(1)}
for {set i 0} {$i < 2500} {incr i} {
    set x [expr {int(rand() * 760)}]
    set y [expr {int(rand() * 560)}]
    set colour [format #%06x [expr {int(rand() * 0xFFFFFF)}]]
    .c create line $x $y [expr {$x + 40}] [expr {$y + 25}] -fill $colour \
	-width 2
    .c create rectangle $x $y [expr {$x + 30}] [expr {$y + 20}] \
	-fill $colour -outline #000000
    .c create oval $x $y [expr {$x + 35}] [expr {$y + 30}] -outline $colour
    .c create polygon $x $y [expr {$x + 20}] [expr {$y + 35}] \
	[expr {$x + 40}] $y -fill $colour
}
update
for {set i 0} {$i < 10} {incr i} {
    .c move all [expr {$i % 2 ? 1 : -1}] 0
    update
}
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0

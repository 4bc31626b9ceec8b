# A toplevel resized in 100 steps, each shown before the next; prints the
# time taken in milliseconds.  Under quelmor the steps are the user's,
# dragging the frame's size border through the test control; wish8.6,
# without a window manager to drag, is given the same sizes with wm
# geometry.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
set drag [expr {![catch {load os2test.dll Os2test}]}]
wm geometry . 200x150+100+100
frame .f -background #808080
pack .f -fill both -expand 1
update
set start [clock microseconds]
for {set i 1} {$i <= 100} {incr i} {
    set w [expr {200 + $i * 2}]
    set h [expr {150 + $i}]
    if {$drag} {
	# The frame's bottom-right corner, in PM's coordinates (y up).
	set x [expr {[winfo rootx .] + [winfo width .] + 2}]
	set y [expr {[winfo screenheight .] - [winfo rooty .]
		- [winfo height .] - 2}]
	os2test::reset
	os2test::drag $x $y [expr {$x + 2}] [expr {$y - 1}]
    } else {
	wm geometry . ${w}x$h
    }
    update
}
if {[winfo width .] != 400 || [winfo height .] != 250} {
    puts stderr "resized to [winfo width .]x[winfo height .], not 400x250"
    exit 1
}
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0

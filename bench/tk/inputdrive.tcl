# Input through Tk's bindings, driven by xdotool on the X server of DISPLAY:
#   click   the latency from a button press to its binding, in
#           microseconds: the mean of 100, each timed from the end of the
#           xdotool run that made it, the press then waiting in the X
#           server (a mean, since the system's clock counts milliseconds)
#   motion  <Motion> events per second while xdotool moves the pointer
#           2,000 times in one run
# Prints the one number on its last line.  Under the system's shell Tk is
# loaded (with OS2_HOST=x11); wish has it already.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
set mode [lindex $argv 0]

wm geometry . 300x300+0+0
frame .f -width 300 -height 300 -background #808080
pack .f
update
proc pause {ms} {
    after $ms {set ::pause 1}
    vwait ::pause
}
proc at {x y} {
    list [expr {[winfo rootx .f] + $x}] [expr {[winfo rooty .f] + $y}]
}
exec xdotool mousemove {*}[at 150 150]
pause 200

switch -- $mode {
    click {
	bind .f <ButtonPress-1> {set ::clicked [clock microseconds]}
	set times {}
	for {set i 0} {$i < 100} {incr i} {
	    # Far enough apart that no two clicks make a double click.
	    exec xdotool mousemove {*}[at [expr {20 + 5 * ($i % 40)}] 150]
	    pause 5
	    # While xdotool runs the press waits in the X server; the time
	    # is from its end to the binding.
	    exec xdotool mousedown 1
	    set start [clock microseconds]
	    vwait ::clicked
	    lappend times [expr {$::clicked - $start}]
	    exec xdotool mouseup 1
	    pause 10
	}
	puts [expr {round([tcl::mathop::+ {*}$times] / double([llength $times]))}]
    }
    motion {
	set ::count 0
	set ::last 0
	bind .f <Motion> {
	    incr ::count
	    if {%x == 290} {set ::last [clock microseconds]}
	}
	# The moves as an xdotool script, one command a line.
	set f [open moves.xdo w]
	for {set i 0} {$i < 2000} {incr i} {
	    puts $f "mousemove [at [expr {10 + $i % 280}] [expr {10 + $i / 10}]]"
	}
	puts $f "mousemove [at 290 290]"
	close $f
	set start [clock microseconds]
	exec xdotool moves.xdo &
	while {$::last == 0} {
	    pause 20
	}
	puts [expr {round($::count * 1e6 / ($::last - $start))}]
    }
}
exit 0

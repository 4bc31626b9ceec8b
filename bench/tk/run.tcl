# Tk under quelmor (without a display) and Debian's wish8.6 on the X server
# of DISPLAY, on the same scripts: the best of three times of each, and
# their ratio.  Run on an X server of its own:
#   tests/xvfb-run.sh tclsh8.6 bench/tk/run.tcl ?build?

set here [file dirname [file normalize [info script]]]
source [file join $here .. bench.tcl]
bench::setup tk $argv

if {![info exists env(DISPLAY)] || [auto_execok wish8.6] eq ""} {
    puts stderr "needs wish8.6 (apt-get install tk8.6) and an X server:\
	    tests/xvfb-run.sh tclsh8.6 [info script]"
    exit 1
}

# A script that reports its own time, under quelmor and under wish8.6.
proc compareReported {title script} {
    global build here
    bench::row $title [bench::bestReported $build/bin/quelmor $here/$script] \
	wish8.6 [bench::bestReported wish8.6 $here/$script]
}

puts "Goal: ratio at most 1.0 (no slower than wish8.6)."
bench::row "start-up of Tk, then exit" \
    [bench::best $build/bin/quelmor $here/startup.tcl] \
    wish8.6 [bench::best wish8.6 $here/startup.tcl]
compareReported "create and destroy 1,000 frames" frames.tcl
compareReported "10,000 winfo rgb of names and # values" colours.tcl
compareReported "100 toplevels created, mapped, moved, destroyed" toplevels.tcl
compareReported "a toplevel resized in 100 steps (dragged here)" resize.tcl
compareReported "10,000 wm title and wm geometry calls" wmcalls.tcl
compareReported "font measure of 10,000 strings" measure.tcl
compareReported "a text widget of 10,000 lines drawn" textlines.tcl
compareReported "1,000 labels created and shown" labels.tcl

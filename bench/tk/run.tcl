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

puts "Goal: ratio at most 1.0 (no slower than wish8.6)."
bench::row "start-up of Tk, then exit" \
    [bench::best $build/bin/quelmor $here/startup.tcl] \
    wish8.6 [bench::best wish8.6 $here/startup.tcl]
bench::row "create and destroy 1,000 frames" \
    [bench::bestReported $build/bin/quelmor $here/frames.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/frames.tcl]
bench::row "withdraw and show 1,000 frames, ten times" \
    [bench::bestReported $build/bin/quelmor $here/toplevel.tcl toggle] \
    wish8.6 [bench::bestReported wish8.6 $here/toplevel.tcl toggle]
bench::row "destroy a toplevel of 1,000 frames" \
    [bench::bestReported $build/bin/quelmor $here/toplevel.tcl destroy] \
    wish8.6 [bench::bestReported wish8.6 $here/toplevel.tcl destroy]
bench::row "10,000 winfo rgb of names and # values" \
    [bench::bestReported $build/bin/quelmor $here/colours.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/colours.tcl]
bench::row "100 toplevels created, mapped, moved, destroyed" \
    [bench::bestReported $build/bin/quelmor $here/toplevels.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/toplevels.tcl]
bench::row "a toplevel resized in 100 steps (dragged here)" \
    [bench::bestReported $build/bin/quelmor $here/resize.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/resize.tcl]
bench::row "10,000 wm title and wm geometry calls" \
    [bench::bestReported $build/bin/quelmor $here/wmcalls.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/wmcalls.tcl]
bench::row "font measure of 10,000 strings" \
    [bench::bestReported $build/bin/quelmor $here/measure.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/measure.tcl]
bench::row "a text widget of 10,000 lines drawn" \
    [bench::bestReported $build/bin/quelmor $here/textlines.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/textlines.tcl]
bench::row "1,000 labels created and shown" \
    [bench::bestReported $build/bin/quelmor $here/labels.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/labels.tcl]
bench::row "a canvas of 10,000 items drawn and redrawn ten times" \
    [bench::bestReported $build/bin/quelmor $here/canvasitems.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/canvasitems.tcl]
bench::row "a 1024x768 photo put ten times, then scrolled" \
    [bench::bestReported $build/bin/quelmor $here/photo.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/photo.tcl]
bench::row "a text widget of 100,000 lines scrolled page by page" \
    [bench::bestReported $build/bin/quelmor $here/textscroll.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/textscroll.tcl]
bench::row "10 round trips of a 1 MB clipboard" \
    [bench::bestReported $build/bin/quelmor $here/clipboard.tcl] \
    wish8.6 [bench::bestReported wish8.6 $here/clipboard.tcl]

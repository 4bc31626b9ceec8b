# Pipelines and glob under quelmor and under the tclsh8.6 that runs this
# script: the best of three wall-clock times of each benchmark, and their
# ratio.  Usage: tclsh8.6 bench/tcl/run.tcl ?build?

set here [file dirname [file normalize [info script]]]
set build [file normalize [expr {$argc ? [lindex $argv 0] : "$here/../../build"}]]
set work $build/bench-tcl
file mkdir $work
cd $work

if {[llength [glob -nocomplain -directory files *]] != 20000} {
    file delete -force files
    file mkdir files
    for {set i 1} {$i <= 20000} {incr i} {
	close [open [format files/file%05d.txt $i] w]
    }
}

set env(TCL_LIBRARY) [info library]
set env(OS2_HOST) none
set env(TEMP) C:$work
set env(TMP) C:$work

proc best {args} {
    set best {}
    for {set i 0} {$i < 3} {incr i} {
	set start [clock milliseconds]
	exec {*}$args >/dev/null 2>@stderr
	set elapsed [expr {[clock milliseconds] - $start}]
	if {$best eq {} || $elapsed < $best} {
	    set best $elapsed
	}
    }
    return $best
}

# The best of three times that a script reports on its last line, in us.
proc reported {args} {
    set best {}
    for {set i 0} {$i < 3} {incr i} {
	set elapsed [lindex [split [string trim [exec {*}$args 2>@stderr]] \n] end]
	if {$best eq {} || $elapsed < $best} {
	    set best $elapsed
	}
    }
    return $best
}

proc compareReported {title args} {
    set ours [reported $::build/bin/quelmor {*}$args]
    set theirs [reported [info nameofexecutable] {*}$args]
    puts [format "%-40s quelmor %7.1f ms   tclsh8.6 %7.1f ms   ratio %.2f" \
	$title [expr {$ours / 1000.0}] [expr {$theirs / 1000.0}] \
	[expr {$theirs > 0 ? double($ours) / $theirs : 0}]]
}

proc compare {title args} {
    set ours [best $::build/bin/quelmor {*}$args]
    set theirs [best [info nameofexecutable] {*}$args]
    puts [format "%-40s quelmor %7d ms   tclsh8.6 %7d ms   ratio %.2f" \
	$title $ours $theirs [expr {$theirs > 0 ? double($ours) / $theirs : 0}]]
}

puts "Goal: ratio at most 1.3."
compare "1,000 exec true" $here/exec.tcl
compare "100 MB through a three-stage pipeline" $here/pipeline.tcl
compare "glob of 20,000 files, ten times" $here/glob.tcl $work/files
compareReported "10,000 file exists, missing names" $here/names.tcl exists $work/files
compareReported "20,000 file stat in 20,000 files" $here/names.tcl stat $work/files
compareReported "create 4,000 files in one directory" $here/names.tcl create $work

# What the benchmarks that compare quelmor with Debian's programs share: the
# work directory and the environment quelmor runs in, the best of several
# wall-clock times, and the row that prints two times and their ratio.
# Sourced by each family's run.tcl, which is run by tclsh8.6.

namespace eval bench {
    variable runs 3
    variable top [file dirname [file dirname [file normalize [info script]]]]
}

# Makes the family's work directory under the build directory (the first
# argument of the script, else build/ of the tree), enters it and sets the
# environment of quelmor's runs.  Sets ::build and ::work.
proc bench::setup {family argv} {
    variable top
    set ::build [file normalize [expr {[llength $argv] ? [lindex $argv 0] : "$top/build"}]]
    set ::work $::build/bench-$family
    file mkdir $::work
    cd $::work
    # Tcl's own script library, as the installed tclsh knows it.
    set ::env(TCL_LIBRARY) [info library]
    set ::env(OS2_HOST) none
    set ::env(TEMP) C:$::work
    set ::env(TMP) C:$::work
}

# The best wall-clock time of a command line, in ms.
proc bench::best {args} {
    variable runs
    set best {}
    for {set i 0} {$i < $runs} {incr i} {
	set best [fastest $best [expr {[timeExec {*}$args] / 1000}]]
    }
    return $best
}

# The wall-clock time of one run of a command line, in microseconds.
proc bench::timeExec {args} {
    set start [clock microseconds]
    exec {*}$args >/dev/null 2>@stderr
    expr {[clock microseconds] - $start}
}

# The smaller of a best time so far ({} for none) and a new one.
proc bench::fastest {best ms} {
    expr {$best eq {} || $ms < $best ? $ms : $best}
}

# The best of the times, in ms, a command line reports on its last line.
proc bench::bestReported {args} {
    variable runs
    set best {}
    for {set i 0} {$i < $runs} {incr i} {
	set ms [string trim [lindex [split [string trim [exec {*}$args 2>@stderr]] \n] end]]
	set best [fastest $best $ms]
    }
    return $best
}

# Prints one row: quelmor's time, the other program's, and their ratio.
proc bench::row {title ours theirName theirs} {
    puts [format "%-40s quelmor %7d ms   %s %7d ms   ratio %.2f" $title \
	$ours $theirName $theirs [expr {double($ours) / max($theirs, 1)}]]
}

# Times one script under quelmor and under this tclsh; prints the row and
# returns the two times.
proc bench::compare {title args} {
    set ours [best $::build/bin/quelmor {*}$args]
    set theirs [best [info nameofexecutable] {*}$args]
    row $title $ours tclsh8.6 $theirs
    return [list $ours $theirs]
}

# The same for n runs of the script in a row, for work too short to time
# once: the median of the rounds.  The two programs take turns run by run,
# so that both are timed in the same moments of a busy machine (work that
# leaves files for the next run to write over is timed with compare
# instead).
proc bench::compareRepeated {title n args} {
    variable runs
    set ours {}
    set theirs {}
    for {set i 0} {$i < $runs} {incr i} {
	set ourRound 0
	set theirRound 0
	for {set j 0} {$j < $n} {incr j} {
	    incr ourRound [timeExec $::build/bin/quelmor {*}$args]
	    incr theirRound [timeExec [info nameofexecutable] {*}$args]
	}
	lappend ours [expr {$ourRound / 1000}]
	lappend theirs [expr {$theirRound / 1000}]
    }
    set ours [median $ours]
    set theirs [median $theirs]
    row $title $ours tclsh8.6 $theirs
    return [list $ours $theirs]
}

proc bench::median {times} {
    lindex [lsort -integer $times] [expr {[llength $times] / 2}]
}

# Write-heavy work, reported twice: as it is, with every write committed to
# the disk, and with the commits made no-ops by a preloaded library, which
# shows the cost beyond them.
proc bench::compareCommitted {title args} {
    compare "$title (committed)" {*}$args
    set shim $::build/bench/libnofsync.so
    if {![file exists $shim]} {
	puts "$title: $shim is not built"
	return
    }
    set ::env(LD_PRELOAD) $shim
    try {
	compare "$title (commits no-op)" {*}$args
    } finally {
	unset ::env(LD_PRELOAD)
    }
}

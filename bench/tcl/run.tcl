# Pipelines and glob under quelmor and under the tclsh8.6 that runs this
# script: the best of three wall-clock times of each benchmark, and their
# ratio.  Usage: tclsh8.6 bench/tcl/run.tcl ?build?

set here [file dirname [file normalize [info script]]]
source [file join $here .. bench.tcl]
bench::setup tcl $argv

if {[llength [glob -nocomplain -directory files *]] != 20000} {
    file delete -force files
    file mkdir files
    for {set i 1} {$i <= 20000} {incr i} {
	close [open [format files/file%05d.txt $i] w]
    }
}

if {[llength [glob -nocomplain -directory few *]] != 2020} {
    file delete -force few
    file mkdir few
    for {set i 1} {$i <= 2020} {incr i} {
	close [open [format few/entry%04d.dat $i] w]
    }
}

puts "Goal: ratio at most 1.3 for exec and the pipeline, 1.2 for glob and the name look-ups."
bench::compare "1,000 exec true" $here/exec.tcl
bench::compare "100 MB through a three-stage pipeline" $here/pipeline.tcl
bench::compare "glob of 20,000 files, ten times" $here/glob.tcl $work/files
bench::compare "glob *.txt of 2,020 files, none match, 100 times" \
    $here/glob.tcl $work/few *.txt 100
foreach {title what dir} {
    "10,000 file exists, missing names" exists files
    "20,000 file exists, present names" present files
    "20,000 file stat in 20,000 files" stat files
    "create 4,000 files in one directory" create .
} {
    bench::row $title \
	[bench::bestReported $build/bin/quelmor $here/names.tcl $what $work/$dir] \
	tclsh8.6 [bench::bestReported [info nameofexecutable] $here/names.tcl $what $work/$dir]
}

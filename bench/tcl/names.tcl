# Name look-ups in a directory of 20,000 files.  Usage: names.tcl what dir
# where what is "exists" (10,000 file exists of missing names; the first
# reads the directory), "present" (file exists of each file), "stat" (file
# stat of each file) or "create" (4,000 new files in an empty directory
# under dir).  Prints the time taken in milliseconds on its last line.
lassign $argv what dir
set start [clock microseconds]
switch -- $what {
    exists {
	for {set i 0} {$i < 10000} {incr i} {
	    file exists $dir/missing$i.txt
	}
    }
    present {
	for {set i 1} {$i <= 20000} {incr i} {
	    file exists [format %s/file%05d.txt $dir $i]
	}
    }
    stat {
	for {set i 1} {$i <= 20000} {incr i} {
	    file stat [format %s/file%05d.txt $dir $i] st
	}
    }
    create {
	set new $dir/new[pid]
	file mkdir $new
	set start [clock microseconds]
	for {set i 0} {$i < 4000} {incr i} {
	    close [open $new/created$i.txt w]
	}
	set elapsed [expr {[clock microseconds] - $start}]
	file delete -force $new
	puts [expr {$elapsed / 1000}]
	exit 0
    }
}
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0

# Lists the directory named by the first argument ten times.
set dir [lindex $argv 0]
for {set i 0} {$i < 10} {incr i} {
    set names [glob -directory $dir *]
}
puts "[llength $names] names"

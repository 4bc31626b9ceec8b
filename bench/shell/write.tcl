# Writes 200,000 lines to the file named by the first argument with puts,
# in the channel's default buffering.
set out [open [lindex $argv 0] w]
for {set i 0} {$i < 200000} {incr i} {
    puts $out "line $i of the benchmark that writes a file"
}
close $out

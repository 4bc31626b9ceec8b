# Copies the file named by the first argument to the second with fcopy.
set in [open [lindex $argv 0] rb]
set out [open [lindex $argv 1] wb]
fconfigure $out -buffersize 1048576
puts "[fcopy $in $out] bytes copied"
close $in
close $out

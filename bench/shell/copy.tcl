# Copies the file named by the first argument to the second with fcopy,
# both channels with large buffers.
set in [open [lindex $argv 0] rb]
set out [open [lindex $argv 1] wb]
fconfigure $in -buffersize 1048576
fconfigure $out -buffersize 1048576
puts "[fcopy $in $out] bytes copied"
close $in
close $out

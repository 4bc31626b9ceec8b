# Reads the file named by the first argument whole, then line by line.
set name [lindex $argv 0]
set f [open $name]
fconfigure $f -buffersize 65536
set data [read $f]
close $f
set f [open $name]
set lines 0
while {[gets $f line] >= 0} {incr lines}
close $f
puts "[string length $data] characters, $lines lines"

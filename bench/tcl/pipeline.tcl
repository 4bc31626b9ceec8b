# Reads 100 MB through a pipeline of three stages.
set p [open "|head -c 104857600 /dev/zero | cat | cat" rb]
fconfigure $p -buffersize 65536
set total 0
while {![eof $p]} {
    incr total [string length [read $p 65536]]
}
close $p
puts "$total bytes"

# A text widget of 100,000 lines scrolled page by page from the top to the
# end; prints the time taken in milliseconds (filling it is not counted).
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
text .t -width 80 -height 40
pack .t
set lines {}
for {set i 1} {$i <= 100000} {incr i} {
    append lines "Line $i: the quick brown fox jumps over the lazy dog\n"
}
.t insert end $lines
update
set start [clock microseconds]
while {[lindex [.t yview] 1] < 1.0} {
    .t yview scroll 1 pages
    update
}
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0

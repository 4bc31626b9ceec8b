# A text widget of 10,000 lines, drawn page by page from the top to the
# end; prints the time taken in milliseconds.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
text .t -width 80 -height 40
pack .t
update
set start [clock microseconds]
for {set i 1} {$i <= 10000} {incr i} {
    .t insert end "Line $i: the quick brown fox jumps over the lazy dog\n"
}
update
while {[lindex [.t yview] 1] < 1.0} {
    .t yview scroll 1 pages
    update
}
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0
